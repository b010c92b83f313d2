/*
 * Drives the finance windows (receivables, payables, invoicing, the settlement dialogs, transfers
 * and the account journal) through real clicks and keystrokes, then checks both what the widgets
 * show and what the SQL tables hold afterwards. initTestCase starts the stack and saves the
 * tables, and init puts them back before every test function and every data row, so rows one test
 * inserts, deletes or rebalances never reach the next. Tests that need a slow or counted link
 * point the client at a TRequestRelay through ConfigurarCliente and use a scope guard to restore
 * the default configuration however they end. TGravadorMensagens records the messages a window
 * raises, so their bodies, titles and types can be compared as data. The error handler installed
 * once for the run routes refusals raised while typing to TQuenloraExceptions::HandleException.
 */
#include "model/data/TDataSet.h"
#include "model/data/TDataSetModel.h"
#include "model/reports/TModelRelatorio.h"
#include "report/TQuenloraExport.h"
#include "core/MoneyInput.h"
#include "core/QuenloraFormat.h"
#include "model/utils/financeiro/TModelUtilsFinanceiroParcelas.h"
#include "model/utils/financeiro/TModelUtilsFinanceiroTransacoes.h"
#include "core/TRequisicaoUi.h"
#include "view/cadastros/TViewCondicaoPagamento.h"
#include "view/financeiro/TViewContasBaixar.h"
#include "view/financeiro/TViewContasParcelas.h"
#include "view/financeiro/TViewFaturamento.h"
#include "view/financeiro/TViewTransacoes.h"
#include "view/pesquisa/TViewPesquisa.h"
#include "view/tema/TTema.h"
#include "utils/TQuenloraExceptions.h"
#include "view/binding/TDataBinder.h"
#include "core/ExceptionQuenloraAviso.h"

#include "ClientWidgetTestSupport.h"
#include "FinanceiroTestSupport.h"
#include "TRequestRelay.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QFileInfo>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

// The finance windows driven through their real widgets against the private
// database.
class TestFinanceiroJanelas : public TTesteCliente {
    Q_OBJECT
public:
    TestFinanceiroJanelas() : TTesteCliente(TabelasFinanceiro()) {}

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    // The first group drives the windows end to end; the group from camposDeDinheiro on covers
    // money typed into fields and the refusals and questions that follow from it.
    void novaContaReceberEmTresParcelas();
    void previaSemCondicaoAvisa();
    void previaComCondicaoSemParcelasAvisa();
    void totaisContamCadaSituacao();
    void filtroPesquisaUmaVez();
    // Each slot ending in _data feeds rows to the slot of the same name, which QtTest runs once
    // per row, with init called before each row.
    void pesquisaCancelada_data();
    void pesquisaCancelada();
    void listagemEmPaginas();
    void editarParcelaPagaMudaSoALinha();
    void baixarDesabilitadoParaPaga();
    void faturarSolicitacao();
    void faturarNaoPrendeAJanela();
    void gravacaoNaoPrendeAJanela_data();
    void gravacaoNaoPrendeAJanela();
    void faturamentoEmTelaPequena();
    void baixarPeloDialogo();
    void cancelarBaixaNaoMudaNada();
    void transferenciaMesmaContaRecusada();
    void diarioListaAConta();
    void relatorioContasReceber();

    void camposDeDinheiro_data();
    void camposDeDinheiro();
    void valorInvalidoEhMensagemComALegenda();
    void valorInvalidoNaPreviaAvisaUmaVez();
    void transferenciaNegativaRecusada();
    void transferenciaQueDeixaNegativoPergunta_data();
    void transferenciaQueDeixaNegativoPergunta();
    void baixaDaParcelaDaSerieMoveOTotalGuardado();
    void baixaComTotalDigitado_data();
    void baixaComTotalDigitado();
    void pesquisaDeContaDaBaixaComFechoVisivel();
    void pesquisarNaLinhaDasDatas_data();
    void pesquisarNaLinhaDasDatas();

private:
    // Types into any control, replacing what a line edit held.
    static void Digitar(QWidget *ACampo, const QString &ATexto);
    // Clicks the centre of one row of a list view (column 0), scrolling it into view first.
    static void SelecionarLinha(QListView *AList, int ALinha);
};

void TestFinanceiroJanelas::initTestCase()
{
    // If the stack does not start, initTestCase fails and QtTest runs no test function; the tables
    // are saved only once the stack is up.
    QVERIFY(IniciarPilha());
    GuardarTabelas();
    // As the program does: a value refused while typing is handled the
    // application-wide way (a message for a refusal), not rethrown into Qt.
    TDataBinder::SetErrorHandler([](const ExceptionQuenlora &AError) {
        // std::make_exception_ptr copies its argument by its static type, so passing AError alone
        // would keep only the ExceptionQuenlora part; the dynamic_cast keeps an
        // ExceptionQuenloraAviso as that type, so HandleException can still tell a refusal from
        // other errors.
        if (const auto *aviso = dynamic_cast<const ExceptionQuenloraAviso *>(&AError))
            TQuenloraExceptions::HandleException(std::make_exception_ptr(*aviso));
        else
            TQuenloraExceptions::HandleException(std::make_exception_ptr(AError));
    });
}

void TestFinanceiroJanelas::cleanupTestCase()
{
    // An empty handler clears the one set in initTestCase, so it does not stay installed after
    // this class's tests.
    TDataBinder::SetErrorHandler({});
}

void TestFinanceiroJanelas::init()
{
    // Restores the saved rows before every test function and data row, so the demo rows are the
    // starting point each time.
    RestaurarTabelas();
}

void TestFinanceiroJanelas::Digitar(QWidget *ACampo, const QString &ATexto)
{
    QVERIFY(ACampo);
    // Focus comes first so the keys reach this control; on a QLineEdit, selecting all makes the
    // typed text replace the old value rather than being added to it, while other controls receive
    // the keys as they are.
    ACampo->setFocus();
    if (auto *edit = qobject_cast<QLineEdit *>(ACampo))
        edit->selectAll();
    QTest::keyClicks(ACampo, ATexto);
}

void TestFinanceiroJanelas::SelecionarLinha(QListView *AList, int ALinha)
{
    const QModelIndex index = AList->model()->index(ALinha, 0);
    // Without the scroll, a row outside the visible area would have a visual rectangle outside the
    // viewport and the click would miss it.
    AList->scrollTo(index);
    QTest::mouseClick(AList->viewport(), Qt::LeftButton, {}, AList->visualRect(index).center());
}

// Creates a receivable through the form with a three-installment condition, then checks the
// preview, the background save and the stored series.
void TestFinanceiroJanelas::novaContaReceberEmTresParcelas()
{
    TGravadorMensagens mensagens;
    TViewContasReceber janela;
    janela.resize(1100, 800);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    // The count before saving, so the new rows are checked as a difference of three rather than as
    // an absolute number.
    const int antes = Conta(u"select count(*) from finan_contas_receber"_s);

    QTest::mouseClick(janela.btnNovo, Qt::LeftButton);
    QCOMPARE(janela.State(), TSInsert);
    // A new entry falls due a week from now.
    QCOMPARE(janela.Dados().FieldByName(u"DATA_VENCIMENTO"_s).AsDate(),
             QDate::currentDate().addDays(7));
    janela.EscolherPessoa(u"1"_s, u"Laticínios Vale Verde Ltda."_s);
    // The fifth argument is the number of installments: with "0" the preview refuses (see
    // previaComCondicaoSemParcelasAvisa), and "3" here yields the rows 1/3, 2/3 and 3/3 checked
    // below.
    janela.EscolherCondicao(u"3"_s, u"3X MENSAL - BOLETO"_s, u"2"_s, u"BOLETO BANCÁRIO"_s, u"3"_s);
    Digitar(janela.Campo(u"NUMERO_NFSE"_s), u"2026/000300"_s);
    Digitar(janela.Campo(u"VALORTOTAL"_s), u"1000,00"_s);
    Digitar(janela.Campo(u"JUROSMULTA"_s), u"10,00"_s);
    // Tab leaves the interest field, which is what runs the preview, so VALOR is read only after
    // it.
    QTest::keyClick(janela.Campo(u"JUROSMULTA"_s), Qt::Key_Tab);
    // The preview: 1000 / 3 + 10.
    QCOMPARE(janela.Dados().FieldByName(u"VALOR"_s).AsMoney(), TMoney::FromString(u"343.3333"_s));
    Foto(&janela, u"receber_novo"_s);

    // The click returns before the rows exist; QTRY_COMPARE keeps the event loop turning until the
    // message that the task's end brings has been recorded.
    QTest::mouseClick(janela.btnSalvar, Qt::LeftButton);
    // The series is stored by a background task; its end brings the message.
    QTRY_COMPARE(mensagens.Corpos(), QStringList{u"Parcelas geradas com Sucesso! Verifique Contas a Receber."_s});
    QCOMPARE(janela.State(), TSNone);
    QCOMPARE(Conta(u"select count(*) from finan_contas_receber"_s), antes + 3);
    // The last installment takes the remainder: the series adds up to the total.
    QCOMPARE(FStack->execSql(u"select VALOR, JUROSMULTA, QTDPARCELAS, SITUACAO, NUMERO_NFSE from finan_contas_receber "
                             "where NUMERO_NFSE = '2026/000300' order by CODIGO"_s).trimmed(),
             u"343.33\t10.00\t1/3\tA\t2026/000300\n343.33\t10.00\t2/3\tA\t2026/000300\n"
             "343.34\t10.00\t3/3\tA\t2026/000300"_s);
}

// On the payables form with no payment condition chosen, leaving the total field gives one warning
// titled "Contas a Pagar" and VALOR stays zero, so no preview ran.
void TestFinanceiroJanelas::previaSemCondicaoAvisa()
{
    TGravadorMensagens mensagens;
    TViewContasPagar janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QTest::mouseClick(janela.btnNovo, Qt::LeftButton);
    Digitar(janela.Campo(u"VALORTOTAL"_s), u"500"_s);
    QTest::keyClick(janela.Campo(u"VALORTOTAL"_s), Qt::Key_Tab);
    QCOMPARE(mensagens.Corpos(), QStringList{u"Por favor, selecione uma forma de pagamento para inserir o valor."_s});
    QCOMPARE(mensagens.Mensagens.first().Title, u"Contas a Pagar"_s);
    QVERIFY(janela.Dados().FieldByName(u"VALOR"_s).AsMoney().IsZero());
}

// A condition with "0" installments: the expected text comes from
// TModelUtilsFinanceiroPlano::MensagemSemParcelas itself, so wording changes there do not break
// the test.
void TestFinanceiroJanelas::previaComCondicaoSemParcelasAvisa()
{
    TGravadorMensagens mensagens;
    TViewContasReceber janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QTest::mouseClick(janela.btnNovo, Qt::LeftButton);
    janela.EscolherCondicao(u"3"_s, u"X"_s, u"2"_s, u"BOLETO"_s, u"0"_s);
    Digitar(janela.Campo(u"VALORTOTAL"_s), u"500"_s);
    QTest::keyClick(janela.Campo(u"VALORTOTAL"_s), Qt::Key_Tab);
    QCOMPARE(mensagens.Corpos(), QStringList{TModelUtilsFinanceiroPlano::MensagemSemParcelas()});
}

void TestFinanceiroJanelas::totaisContamCadaSituacao()
{
    // Only these four rows remain, all due today, so each total below comes from known numbers.
    FStack->execSql(u"delete from finan_contas_receber"_s);
    FStack->execSql(u"insert into finan_contas_receber (DATA_VENCIMENTO, CLIENTE, VALOR, VALORTOTAL, QTDPARCELAS, SITUACAO) values "
                    "(CURRENT_DATE, 1, 100.00, 100.00, '1/1', 'A'),"
                    "(CURRENT_DATE, 1, 1200.50, 1200.50, '1/1', 'A'),"
                    "(CURRENT_DATE, 1, 30.25, 99.00, '1/1', 'V'),"
                    "(CURRENT_DATE, 1, 40.00, 40.00, '1/1', 'P')"_s);
    TViewContasReceber janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    janela.cbFiltro->setCurrentText(u"TODOS"_s);
    QCOMPARE(janela.Situacao(), u"%%"_s);
    QCOMPARE(janela.DataSource->rowCount(), 4);
    // VALOR, not VALORTOTAL; a 'V' row counts as owed and as overdue.
    QCOMPARE(janela.txtsaldo->text(), u"Total a receber: R$ 1.330,75"_s);
    QCOMPARE(janela.txtContasVencer->text(), u"Total vencido: R$ 30,25"_s);
    QCOMPARE(janela.txtContasAberto->text(), u"Total aberto: R$ 1.300,50"_s);
    QCOMPARE(janela.txtValorPago->text(), u"Total pago: R$ 40,00"_s);
    janela.resize(1100, 760);
    Foto(&janela, u"receber_lista"_s);
    // Changing the filter reloads at once: only the 'V' row is left, with the same overdue total.
    janela.cbFiltro->setCurrentText(u"VENCIDO"_s);
    QCOMPARE(janela.DataSource->rowCount(), 1);
    QCOMPARE(janela.txtContasVencer->text(), u"Total vencido: R$ 30,25"_s);
}

// Counts, through a relay, the requests each user action sends, to check that only a real change
// of filter reaches the service.
void TestFinanceiroJanelas::filtroPesquisaUmaVez()
{
    // The relay sits between the client and the stack's port and counts requests; the client is
    // pointed at it by the PoolerPort setting, and the scope guard restores the default
    // configuration on every exit.
    TRequestRelay relay(FStack->port());
    QVERIFY(ConfigurarCliente({{u"PoolerPort"_s, QString::number(relay.Port())}}));
    const auto voltar = qScopeGuard([this] { ConfigurarCliente(); });
    TViewContasReceber janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    // Looked up by object name first, and failing that as the tool button whose default action is
    // acPesquisar.
    QToolButton *pesquisar = janela.findChild<QToolButton *>(u"acPesquisar"_s);
    if (!pesquisar)
        for (auto *botao : janela.findChildren<QToolButton *>())
            if (botao->defaultAction() == janela.acPesquisar)
                pesquisar = botao;
    QVERIFY(pesquisar);

    // Each step, in order, and the requests it sends: only a filter that
    // differs from the one whose rows are on the list reaches the service.
    const QList<std::pair<QString, std::function<void()>>> passos = {
        {u"Situação mudada: pesquisa na hora"_s, [&] { janela.cbFiltro->setCurrentText(u"TODOS"_s); }},
        {u"Pesquisar depois: nada"_s, [&] { QTest::mouseClick(pesquisar, Qt::LeftButton); }},
        {u"Enter na pesquisa: nada"_s, [&] { QTest::keyClick(janela.edtPesquisa, Qt::Key_Return); }},
        {u"texto novo e Enter"_s, [&] { QTest::keyClicks(janela.edtPesquisa, u"Vale"_s);
                                         QTest::keyClick(janela.edtPesquisa, Qt::Key_Return); }},
        {u"Pesquisar com o mesmo texto: nada"_s, [&] { QTest::mouseClick(pesquisar, Qt::LeftButton); }},
        {u"data mudada, Pesquisar"_s, [&] { janela.DataInicial->setDate(janela.DataInicial->date().addDays(-1));
                                             QTest::mouseClick(pesquisar, Qt::LeftButton); }},
        {u"a mesma situação escolhida de novo: nada"_s, [&] { janela.cbFiltro->setCurrentText(u"TODOS"_s); }},
    };
    const QList<int> esperadas = {1, 0, 0, 1, 0, 1, 0};
    for (qsizetype i = 0; i < passos.size(); ++i) {
        // Zeroed before each step, so Requests() holds that step's requests alone.
        relay.ResetCounts();
        passos[i].second();
        // On failure the message names the step and the count actually seen.
        QVERIFY2(relay.Requests() == esperadas[i],
                 qPrintable(passos[i].first + u": "_s + QString::number(relay.Requests())));
    }
}

void TestFinanceiroJanelas::pesquisaCancelada_data()
{
    QTest::addColumn<bool>("peloTeclado");
    // Two ways to cancel a running search: the "Cancelar pesquisa" button, or Esc on the list.
    QTest::newRow("Cancelar pesquisa") << false;
    QTest::newRow("Esc") << true;
}

void TestFinanceiroJanelas::pesquisaCancelada()
{
    QFETCH(bool, peloTeclado);
    TGravadorMensagens mensagens;
    TRequestRelay relay(FStack->port());
    QVERIFY(ConfigurarCliente({{u"PoolerPort"_s, QString::number(relay.Port())}}));
    const auto voltar = qScopeGuard([this] { ConfigurarCliente(); });
    TViewContasReceber janela;
    janela.resize(1100, 760);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    janela.cbFiltro->setCurrentText(u"TODOS"_s);
    const int todas = janela.DataSource->rowCount();
    const QString total = janela.txtsaldo->text();
    QVERIFY(todas > 1);
    // Paid rows within the window's date range, each bound widened to the whole day: what PAGO
    // should list once the search really runs.
    const int pagas = Conta(u"select count(*) from finan_contas_receber where SITUACAO = 'P' "
                            "and DATA_VENCIMENTO between '%1 00:00:00' and '%2 23:59:59'"_s
                                .arg(janela.DataInicial->date().toString(Qt::ISODate),
                                     janela.DataFinal->date().toString(Qt::ISODate)));
    QVERIFY(pagas != todas);

    // The answer takes seconds; meanwhile the window shows it is searching,
    // holds "Novo" back, and lets the search be cancelled.
    relay.SetRoundTripMs(6000);
    bool barraVisivel = false;
    QTimer::singleShot(700, &janela, [&] {
        barraVisivel = janela.LayoutPesquisando->isVisible() && janela.btnCancelarPesquisa->isVisible();
        QTest::mouseClick(janela.btnNovo, Qt::LeftButton);
        if (peloTeclado)
            QTest::keyClick(janela.ListView, Qt::Key_Escape);
        else
            QTest::mouseClick(janela.btnCancelarPesquisa, Qt::LeftButton);
    });
    // Starts the slow search; the checks that follow rely on it having ended through the cancel
    // fired from the timer.
    janela.cbFiltro->setCurrentText(u"PAGO"_s);
    QVERIFY(barraVisivel);
    // Novo, clicked while the search ran, did not open an insert.
    QCOMPARE(janela.State(), TSNone);
    QVERIFY(!janela.LayoutPesquisando->isVisible());
    // The previous rows and totals stay, and the window says why.
    QCOMPARE(janela.DataSource->rowCount(), todas);
    QCOMPARE(janela.txtsaldo->text(), total);
    QVERIFY(janela.lblAvisoPesquisa->isVisible());
    QCOMPARE(janela.lblAvisoPesquisa->text(), u"Pesquisa cancelada: a lista mostra o resultado da pesquisa anterior."_s);
    // A cancel raises no message box; on failure every recorded text is printed.
    QVERIFY2(mensagens.Corpos().isEmpty(), qPrintable(mensagens.Textos().join(u'\n')));

    // "Pesquisar" then runs the filter shown, though it did not change.
    relay.SetRoundTripMs(0);
    // The filter still reads PAGO, unchanged since the cancel, yet triggering must search because
    // the list holds the previous result.
    janela.acPesquisar->trigger();
    QCOMPARE(janela.DataSource->rowCount(), pagas);
    QVERIFY(!janela.lblAvisoPesquisa->isVisible());
}

void TestFinanceiroJanelas::listagemEmPaginas()
{
    // 1,234 installments due today, more than two pages of 500; the open
    // ones alone more than one page.
    FStack->execSql(u"delete from finan_contas_receber"_s);
    // seq runs from 1 to 1234; VALOR = 1.25 + seq mod 7 spans 1.25 to 7.25, and elt is 1-based, so
    // seq mod 4 of 0 or 1 gives 'A', 2 gives 'V' and 3 gives 'P': 308 + 309 = 617 open rows.
    FStack->execSql(u"insert into finan_contas_receber (DATA_VENCIMENTO, CLIENTE, VALOR, VALORTOTAL, QTDPARCELAS, SITUACAO) "
                    "select CURRENT_DATE, 1, 1.25 + (seq mod 7), 10, '1/1', elt(1 + seq mod 4, 'A', 'A', 'V', 'P') "
                    "from seq_1_to_1234"_s);
    // Builds the expected label text: the database sums VALOR for the condition and the sum is
    // formatted with the window's mask; coalesce yields 0 instead of NULL when no row matches.
    const auto esperado = [this](const QString &ASituacao) {
        const QString soma = Um(u"select coalesce(sum(VALOR), 0) from finan_contas_receber where "_s + ASituacao);
        return TQuenloraFormat::FormatMask(u"R$ ###,###,##0.00"_s, TMoney::FromString(soma));
    };
    // CODIGO of every row the window's dataset holds, in dataset order, to compare with the
    // database's own ordering.
    const auto codigos = [](TViewContasReceber &AJanela) {
        QStringList lista;
        TDataSet &dados = AJanela.Dados();
        for (int linha = 0; linha < dados.RecordCount(); ++linha)
            lista.append(dados.Value(linha, dados.FieldIndex(u"CODIGO"_s)).toString());
        return lista;
    };
    TRequestRelay relay(FStack->port());
    QVERIFY(ConfigurarCliente({{u"PoolerPort"_s, QString::number(relay.Port())}}));
    const auto voltar = qScopeGuard([this] { ConfigurarCliente(); });
    TViewContasReceber janela;
    janela.resize(1100, 760);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));

    // Zeroed just before the filter change, so the count covers only the first page and the
    // totals.
    relay.ResetCounts();
    janela.cbFiltro->setCurrentText(u"TODOS"_s);
    // The first page and the totals of every row: one request.
    QCOMPARE(relay.Requests(), 1);
    QCOMPARE(janela.DataSource->rowCount(), 500);
    const QStringList totais = {u"Total a receber: "_s + esperado(u"SITUACAO <> 'P'"_s),
                                u"Total vencido: "_s + esperado(u"SITUACAO = 'V'"_s),
                                u"Total aberto: "_s + esperado(u"SITUACAO = 'A'"_s),
                                u"Total pago: "_s + esperado(u"SITUACAO = 'P'"_s)};
    // All four labels compared in one list, so a failure shows them side by side.
    const auto confereTotais = [&] {
        QCOMPARE(QStringList({janela.txtsaldo->text(), janela.txtContasVencer->text(), janela.txtContasAberto->text(),
                              janela.txtValorPago->text()}),
                 totais);
    };
    confereTotais();

    // Scrolling to the end reads the next page, and the one after; the
    // totals stay those of the whole filter.
    janela.ListView->setFocus();
    // Each End asks for the next page: 500 becomes 1000, then 1234; the third End finds nothing
    // left and the count must stay 1234. QTRY_COMPARE waits because each page arrives later.
    for (const int linhas : {1000, 1234, 1234}) {
        QTest::keyClick(janela.ListView, Qt::Key_End);
        QTRY_COMPARE(janela.DataSource->rowCount(), linhas);
    }
    // The model itself must report that no rows are left to fetch.
    QVERIFY(!janela.DataSource->canFetchMore({}));
    confereTotais();
    // Every row once, in the listing's order.
    QCOMPARE(codigos(janela).join(u'\n'),
             Sql(u"select CODIGO from finan_contas_receber order by DATA_VENCIMENTO, CODIGO"_s));

    // Another filter starts again from its first page.
    janela.cbFiltro->setCurrentText(u"ABERTO"_s);
    // ABERTO reloads from a first page of 500 of its 617 rows, and its totals follow the new
    // filter, so overdue reads zero.
    QCOMPARE(janela.DataSource->rowCount(), 500);
    QCOMPARE(janela.txtContasAberto->text(), u"Total aberto: "_s + esperado(u"SITUACAO = 'A'"_s));
    QCOMPARE(janela.txtContasVencer->text(), u"Total vencido: R$ 0,00"_s);
    QTest::keyClick(janela.ListView, Qt::Key_End);
    // One End then reads the other 117 open rows, fewer than a page.
    QTRY_COMPARE(janela.DataSource->rowCount(), Conta(u"select count(*) from finan_contas_receber where SITUACAO = 'A'"_s));
}

// Editing a paid installment of a three-part series must change only that row: no new
// installments, status and "2/3" kept, and the change stamped.
void TestFinanceiroJanelas::editarParcelaPagaMudaSoALinha()
{
    FStack->execSql(u"delete from finan_contas_pagar"_s);
    FStack->execSql(u"insert into finan_contas_pagar (DATA_VENCIMENTO, FORNECEDOR, TIPO_DESPESA, VALOR, VALORTOTAL, "
                    "QTDPARCELAS, SITUACAO, DATA_PAGAMENTO, CONDICAO_PAGAMENTO, FORMA_PAGAMENTO) values "
                    "(CURRENT_DATE, 1, 'REAGENTES', 420.00, 420.00, '2/3', 'P', CURRENT_DATE, 3, 2)"_s);
    TViewContasPagar janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    janela.cbFiltro->setCurrentText(u"PAGO"_s);
    QCOMPARE(janela.DataSource->rowCount(), 1);
    SelecionarLinha(janela.ListView, 0);
    QTest::mouseDClick(janela.ListView->viewport(), Qt::LeftButton, {},
                       janela.ListView->visualRect(janela.DataSource->index(0, 0)).center());
    QTest::mouseClick(janela.btnEditar, Qt::LeftButton);
    QCOMPARE(janela.State(), TSEdit);
    Digitar(janela.Campo(u"TIPO_DESPESA"_s), u"REAGENTES E VIDRARIA"_s);
    QTest::mouseClick(janela.btnSalvar, Qt::LeftButton);
    // The save runs as a background task; state and database are read only after Gravando clears.
    QTRY_VERIFY(!janela.Gravando());
    QCOMPARE(janela.State(), TSNone);
    // Still one row, so each max() reads its values: the new expense type, 'P', "2/3",
    // DATA_ALTERACAO set (1) and ID_USUARIO 1.
    QCOMPARE(FStack->execSql(u"select count(*), max(TIPO_DESPESA), max(SITUACAO), max(QTDPARCELAS), "
                             "max(DATA_ALTERACAO is not null), max(ID_USUARIO) from finan_contas_pagar"_s).trimmed(),
             u"1\tREAGENTES E VIDRARIA\tP\t2/3\t1\t1"_s);
}

// Baixar follows the selected row's status: enabled on the open row, disabled on the paid one;
// both are due today, so the list shows them in CODIGO order, the open one first.
void TestFinanceiroJanelas::baixarDesabilitadoParaPaga()
{
    FStack->execSql(u"delete from finan_contas_receber"_s);
    FStack->execSql(u"insert into finan_contas_receber (DATA_VENCIMENTO, CLIENTE, VALOR, VALORTOTAL, QTDPARCELAS, SITUACAO) values "
                    "(CURRENT_DATE, 1, 10.00, 10.00, '1/1', 'A'), (CURRENT_DATE, 1, 20.00, 20.00, '1/1', 'P')"_s);
    TViewContasReceber janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    janela.cbFiltro->setCurrentText(u"TODOS"_s);
    SelecionarLinha(janela.ListView, 0);
    QVERIFY(janela.btnBaixar->isEnabled());
    SelecionarLinha(janela.ListView, 1);
    QVERIFY(!janela.btnBaixar->isEnabled());
}

void TestFinanceiroJanelas::faturarSolicitacao()
{
    TGravadorMensagens mensagens;
    TViewFaturamento janela;
    janela.resize(1200, 800);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    // The start date goes back 30 days before searching, so the range covers the last month.
    janela.DataInicial->setDate(QDate::currentDate().addDays(-30));
    QTest::mouseClick(janela.findChild<QToolButton *>(u"btnPesquisar"_s), Qt::LeftButton);
    // Requests 1 and 2 are waiting; 3 was invoiced already.
    QCOMPARE(janela.DataSource->rowCount(), 2);
    QVERIFY(janela.btnNovo->isEnabled());
    SelecionarLinha(janela.ListView, 0);
    // Return on the selected request opens the invoice form in TSInsert with that request's
    // collection points.
    QTest::keyClick(janela.ListView, Qt::Key_Return);
    QCOMPARE(janela.State(), TSInsert);
    QCOMPARE(janela.lblPontos->text(), u"Pontos de coleta da solicitação nº: SE-0101/2025"_s);
    QCOMPARE(janela.dsPontos->rowCount(), 2);
    Foto(&janela, u"faturamento_lista"_s);

    // btnCopiar fills AMOSTRAS with the request number and then each point, each line ending in a
    // carriage return.
    QTest::mouseClick(janela.btnCopiar, Qt::LeftButton);
    QCOMPARE(janela.Fatura()->DataSet().FieldByName(u"AMOSTRAS"_s).AsString(),
             u"Solicitação Nº: SE-0101/2025\rRio Barigui - Montante\rSaída da ETE\r"_s);
    janela.EscolherCondicao(u"3"_s, u"3X MENSAL - BOLETO"_s, u"2"_s, u"BOLETO BANCÁRIO"_s);
    Digitar(janela.edtNFSe, u"2026/000401"_s);
    // 900.00 over three installments: 300.00 each, with no remainder to move to the last one.
    Digitar(janela.edtValor, u"900,00"_s);
    Foto(&janela, u"faturamento_fatura"_s);
    QTest::mouseClick(janela.btnSalvar, Qt::LeftButton);

    QTRY_COMPARE(mensagens.Corpos(), QStringList{u"Parcelas geradas com Sucesso! Verifique Contas a Receber."_s});
    // The first installment falls due on the invoice's first due date, now + 5 days.
    QCOMPARE(FStack->execSql(u"select VALOR, QTDPARCELAS, NUMERO_NFSE, DATA_VENCIMENTO = CURRENT_DATE + INTERVAL 5 DAY "
                             "from finan_contas_receber where SOLICITACAO = 1 order by CODIGO"_s).section(u'\n', 0, 0),
             u"300.00\t1/3\t2026/000401\t1"_s);
    // All three installments of request 1 at 300.00.
    QCOMPARE(Conta(u"select count(*) from finan_contas_receber where SOLICITACAO = 1 and VALOR = 300.00"_s), 3);
    // The request is marked invoiced with one invoice row, and the list drops to the one request
    // still waiting.
    QCOMPARE(Um(u"select FINANCEIRO from solicitacao_ensaio where CODIGO = 1"_s), u"SIM"_s);
    QCOMPARE(Conta(u"select count(*) from finan_faturamento where COD_SOLICITACAO = 1"_s), 1);
    QCOMPARE(janela.State(), TSNone);
    QCOMPARE(janela.DataSource->rowCount(), 1);
}

// Over a slow link the invoice is stored by a background task: the window
// keeps answering, cannot save twice and does not close under the save.
void TestFinanceiroJanelas::faturarNaoPrendeAJanela()
{
    TGravadorMensagens mensagens;
    TRequestRelay relay(FStack->port());
    QVERIFY(ConfigurarCliente({{u"PoolerPort"_s, QString::number(relay.Port())}}));
    const auto voltarAoServico = qScopeGuard([this] { ConfigurarCliente(); });
    TViewFaturamento janela;
    janela.resize(1200, 800);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    janela.DataInicial->setDate(QDate::currentDate().addDays(-30));
    QTest::mouseClick(janela.findChild<QToolButton *>(u"btnPesquisar"_s), Qt::LeftButton);
    SelecionarLinha(janela.ListView, 0);
    QTest::keyClick(janela.ListView, Qt::Key_Return);
    QCOMPARE(janela.State(), TSInsert);
    QTest::mouseClick(janela.btnCopiar, Qt::LeftButton);
    janela.EscolherCondicao(u"3"_s, u"3X MENSAL - BOLETO"_s, u"2"_s, u"BOLETO BANCÁRIO"_s);
    Digitar(janela.edtNFSe, u"2026/000402"_s);
    Digitar(janela.edtValor, u"900,00"_s);

    // Each round trip now takes 1500 ms; the timer ticks every 20 ms with the window as context,
    // counting event-loop turns while the save waits.
    relay.SetRoundTripMs(1500);
    int voltas = 0;
    QTimer relogio;
    connect(&relogio, &QTimer::timeout, &janela, [&voltas] { ++voltas; });
    relogio.start(20);
    QTest::mouseClick(janela.btnSalvar, Qt::LeftButton);
    // Checked straight after the click: the save is running, Save is disabled and the edit area
    // locked.
    QVERIFY(janela.Gravando());
    QVERIFY(!janela.acSalvar->isEnabled());
    QVERIFY(!janela.LayoutCadastroEdit->isEnabled());
    // A second click starts nothing.
    QTest::mouseClick(janela.btnSalvar, Qt::LeftButton);
    // Closing is refused with a word to the user while the save runs.
    QVERIFY(janela.TemAlteracoes());
    // TemAlteracoes stays true while saving, and PodeFechar refuses with a single message, the
    // only one recorded so far.
    QVERIFY(!janela.PodeFechar());
    const QString aguarde = u"Aguarde o término da gravação para fechar esta janela."_s;
    QCOMPARE(mensagens.Corpos(), QStringList{aguarde});
    // Up to 60 s for the success message to arrive as the second message.
    QTRY_COMPARE_WITH_TIMEOUT(mensagens.Corpos().size(), 2, 60000);
    QCOMPARE(mensagens.Corpos().last(), u"Parcelas geradas com Sucesso! Verifique Contas a Receber."_s);
    // About 50 turns a second meanwhile; a loop held by the save would give one or two.
    QVERIFY2(voltas >= 20, qPrintable(QString::number(voltas)));
    QVERIFY(!janela.Gravando());
    QCOMPARE(janela.State(), TSNone);
    // One invoice and three installments despite the second click.
    QCOMPARE(Conta(u"select count(*) from finan_faturamento where COD_SOLICITACAO = 1"_s), 1);
    QCOMPARE(Conta(u"select count(*) from finan_contas_receber where NUMERO_NFSE = '2026/000402'"_s), 3);
    relay.SetRoundTripMs(0);
    // With the save over and the link fast again, closing is allowed.
    QVERIFY(janela.PodeFechar());
}

// Every window that saves, deletes or settles does it as a background task
// over a slow link: the click returns to the event loop at once, no request
// waits on the user-interface thread, a second click (or Ctrl+S) sends
// nothing more, closing is refused meanwhile, and the result is shown when
// the service answers.
void TestFinanceiroJanelas::gravacaoNaoPrendeAJanela_data()
{
    QTest::addColumn<QString>("janela");
    // Two operations on the payment-conditions register and one settlement dialog, all driven by
    // the same timing checks below.
    QTest::addRow("cadastro: salvar") << u"salvar"_s;
    QTest::addRow("cadastro: excluir") << u"excluir"_s;
    QTest::addRow("baixa de conta a receber") << u"baixar"_s;
}

void TestFinanceiroJanelas::gravacaoNaoPrendeAJanela()
{
    QFETCH(QString, janela);
    TGravadorMensagens mensagens;
    // A condition named "PARA EXCLUIR" for the delete row and an open 100.00 receivable with NFSe
    // "NF7" for the settlement row; both are inserted whichever row runs.
    FStack->execSql(u"insert into cad_condicao_pagamento (CONDICAO_PAGAMENTO, FORMA_PAGAMENTO, MAX_PARCELA, "
                    "PERIODICIDADE, STATUS, ID_USUARIO) values ('PARA EXCLUIR', 1, 1, 'MENSAL', 1, 1)"_s);
    FStack->execSql(u"insert into finan_contas_receber (DATA_VENCIMENTO, CLIENTE, VALOR, JUROSMULTA, VALORTOTAL, "
                    "QTDPARCELAS, SITUACAO, NUMERO_NFSE) values (CURRENT_DATE, 1, 100.00, 0, 100.00, '1/1', 'A', 'NF7')"_s);
    // The highest CODIGO is the installment just inserted.
    const QString parcela = Um(u"select max(CODIGO) from finan_contas_receber"_s);
    // Deletes conditions with CODIGO above 3 and names code 1 "À VISTA" again, undoing what the
    // delete and save rows can leave, on every exit.
    const auto limpar = qScopeGuard([this] {
        FStack->execSql(u"delete from cad_condicao_pagamento where CODIGO > 3"_s);
        FStack->execSql(u"update cad_condicao_pagamento set CONDICAO_PAGAMENTO = 'À VISTA' where CODIGO = 1"_s);
    });
    TRequestRelay relay(FStack->port());
    QVERIFY(ConfigurarCliente({{u"PoolerPort"_s, QString::number(relay.Port())}}));
    const auto voltarAoServico = qScopeGuard([this] { ConfigurarCliente(); });

    // The window, made ready on a fast link; then what starts the work, what
    // says it is running, what asks to close it, and what it must have done.
    std::unique_ptr<QWidget> tela;
    QToolButton *botao = nullptr;
    std::function<bool()> gravando;
    std::function<void()> fechar;
    std::function<void()> atalho;
    std::function<void()> conferir;
    if (janela == u"baixar"_s) {
        // The settlement dialog for the new installment with account 1 chosen; Esc is its close
        // attempt and Space on its button the repeat.
        auto *dialogo = new TViewContasReceberBaixar(parcela);
        tela.reset(dialogo);
        dialogo->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialogo));
        dialogo->EscolherConta(u"1"_s, u"Caixa Interno"_s);
        botao = dialogo->btnBaixar;
        gravando = [dialogo] { return dialogo->Gravando(); };
        fechar = [dialogo] { QTest::keyClick(dialogo, Qt::Key_Escape); };
        atalho = [dialogo] { QTest::keyClick(dialogo->btnBaixar, Qt::Key_Space); };
        // The dialog accepted, the installment paid, and exactly one transaction whose description
        // names NF7.
        conferir = [this, dialogo, parcela] {
            QCOMPARE(dialogo->result(), int(QDialog::Accepted));
            QCOMPARE(Um(u"select SITUACAO from finan_contas_receber where CODIGO = %1"_s.arg(parcela)), u"P"_s);
            QCOMPARE(Conta(u"select count(*) from finan_transacoes where DESCRICAO like '%NFSe nº: NF7,%'"_s), 1);
        };
    } else {
        // The payment-conditions register; its close attempt calls PodeFechar, which must refuse
        // while the work runs.
        auto *cadastro = new TViewCondicaoPagamento();
        tela.reset(cadastro);
        cadastro->resize(1000, 700);
        cadastro->show();
        QVERIFY(QTest::qWaitForWindowExposed(cadastro));
        gravando = [cadastro] { return cadastro->Gravando(); };
        fechar = [cadastro] { QVERIFY(!cadastro->PodeFechar()); };
        if (janela == u"salvar"_s) {
            // The first listed row, which conferir expects to be code 1, is renamed; Ctrl+S in the
            // name field is the repeat.
            SelecionarLinha(cadastro->ListView, 0);
            QTest::mouseClick(cadastro->btnEditar, Qt::LeftButton);
            QCOMPARE(cadastro->State(), TSEdit);
            Digitar(cadastro->Campo(u"CONDICAO_PAGAMENTO"_s), u"À VISTA NO BALCÃO"_s);
            botao = cadastro->btnSalvar;
            atalho = [cadastro] { QTest::keyClick(cadastro->Campo(u"CONDICAO_PAGAMENTO"_s), Qt::Key_S, Qt::ControlModifier); };
            conferir = [this, cadastro] {
                QCOMPARE(cadastro->State(), TSNone);
                QCOMPARE(Um(u"select CONDICAO_PAGAMENTO from cad_condicao_pagamento where CODIGO = 1"_s),
                         u"À VISTA NO BALCÃO"_s);
                QCOMPARE(cadastro->DataSource->DataSet()->FieldByName(u"CONDICAO_PAGAMENTO"_s).AsString(),
                         u"À VISTA NO BALCÃO"_s);
            };
        } else {
            // The condition inserted above is found by search and selected; triggering acExcluir
            // is the repeat.
            cadastro->edtPesquisa->setText(u"PARA EXCLUIR"_s);
            cadastro->Pesquisar();
            QCOMPARE(cadastro->DataSource->rowCount(), 1);
            SelecionarLinha(cadastro->ListView, 0);
            botao = cadastro->btnExcluir;
            atalho = [cadastro] { cadastro->acExcluir->trigger(); };
            conferir = [this, cadastro] {
                QCOMPARE(Conta(u"select count(*) from cad_condicao_pagamento where CONDICAO_PAGAMENTO = 'PARA EXCLUIR'"_s), 0);
                QCOMPARE(cadastro->DataSource->rowCount(), 0);
            };
        }
    }

    // The link slows only now, once the window was prepared on a fast one; counts restart so only
    // the work's requests are seen.
    relay.SetRoundTripMs(1500);
    relay.ResetCounts();
    // Turns of the event loop while the work runs, and turns spent inside a
    // request waiting on this thread (a nested loop: the window frozen).
    int voltas = 0;
    int presas = 0;
    int pedidos = 0;
    QTimer relogio;
    // Counts only ticks taken while the work runs: voltas shows the loop turning, presas counts
    // ticks where TRequisicaoUi::Ocupada() reports a request held on this thread, and pedidos
    // keeps the relay's count seen during the work, so requests sent after it ends are left out.
    connect(&relogio, &QTimer::timeout, tela.get(), [&] {
        if (!gravando())
            return;
        ++voltas;
        if (TRequisicaoUi::Ocupada())
            ++presas;
        pedidos = relay.Requests();
    });
    relogio.start(20);
    QTest::mouseClick(botao, Qt::LeftButton);
    // Back from the click before the service could answer.
    QVERIFY(gravando());
    QVERIFY(!botao->isEnabled());
    // A second click, or the key, starts nothing.
    QTest::mouseClick(botao, Qt::LeftButton);
    atalho();
    // Closing is refused with a word to the user while the work runs.
    fechar();
    // The refusal comes exactly once, and the window stays open.
    QCOMPARE(mensagens.Corpos().count(u"Aguarde o término da gravação para fechar esta janela."_s), 1);
    QVERIFY(tela->isVisible());
    // Up to 60 s for the work to finish; the timer then stops, so later ticks cannot move the
    // counters.
    QTRY_VERIFY_WITH_TIMEOUT(!gravando(), 60000);
    relogio.stop();
    QVERIFY2(voltas >= 20, qPrintable(QString::number(voltas)));
    // No tick found a request waiting on this thread.
    QCOMPARE(presas, 0);
    // One request for the work, however often it was asked for.
    QCOMPARE(pedidos, 1);
    relay.SetRoundTripMs(0);
    conferir();
    // QCOMPARE inside conferir only returns from the lambda, so its failure is checked here before
    // the message checks.
    if (QTest::currentTestFailed())
        return;
    // Nothing went wrong: besides the delete's question and the word about
    // closing, no message.
    QStringList outras = mensagens.Corpos();
    outras.removeAll(u"Aguarde o término da gravação para fechar esta janela."_s);
    outras.removeAll(u"Caso confirme, o registro será excluído permanentemente do banco de dados."_s);
    QVERIFY2(outras.isEmpty(), qPrintable(mensagens.Textos().join(u" | "_s)));
}

// On a 1024 x 700 screen the window gets about 790 x 620: the form must
// keep every field whole (no sideways scrolling), the points going below it.
void TestFinanceiroJanelas::faturamentoEmTelaPequena()
{
    // A window of 790 x 620 with an invoice open in TSInsert.
    TViewFaturamento janela;
    janela.resize(790, 620);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    janela.DataInicial->setDate(QDate::currentDate().addDays(-30));
    QTest::mouseClick(janela.findChild<QToolButton *>(u"btnPesquisar"_s), Qt::LeftButton);
    SelecionarLinha(janela.ListView, 0);
    QTest::keyClick(janela.ListView, Qt::Key_Return);
    QCOMPARE(janela.State(), TSInsert);
    auto *rolagem = janela.TabCadastro->findChild<QScrollArea *>();
    QVERIFY(rolagem);
    // Retried because the layout settles after show and the switch to insert.
    QTRY_VERIFY(!rolagem->horizontalScrollBar()->isVisible());
    // The points list's top edge lies below the form's scroll area, so the points sit under the
    // form.
    QVERIFY(janela.ListPontos->mapTo(&janela, QPoint()).y() > rolagem->mapTo(&janela, QPoint()).y());
    Foto(&janela, u"faturamento_1024"_s);
    // With room, the points stand beside the form again.
    janela.resize(1400, 800);
    // At 1400 x 800 the points list moves to the right of the form, still with no sideways
    // scrolling.
    QTRY_VERIFY(janela.ListPontos->mapTo(&janela, QPoint()).x() > rolagem->mapTo(&janela, QPoint()).x());
    QVERIFY(!rolagem->horizontalScrollBar()->isVisible());
    // Cancel leaves the insert.
    janela.acCancelar->trigger();
}

// Settles a 100.00 receivable with 5.00 of interest into account 1, whose balance starts at
// 1000.00.
void TestFinanceiroJanelas::baixarPeloDialogo()
{
    TGravadorMensagens mensagens;
    FStack->execSql(u"update cad_contas set SALDO_ATUAL = 1000.00 where CODIGO = 1"_s);
    FStack->execSql(u"insert into finan_contas_receber (DATA_VENCIMENTO, CLIENTE, VALOR, JUROSMULTA, VALORTOTAL, "
                    "QTDPARCELAS, SITUACAO, NUMERO_NFSE) values (CURRENT_DATE, 1, 100.00, 0, 100.00, '1/1', 'A', 'NF9')"_s);
    const QString codigo = Um(u"select max(CODIGO) from finan_contas_receber"_s);
    TViewContasReceberBaixar dialogo(codigo);
    dialogo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialogo));
    Digitar(dialogo.edtJurosMulta, u"5,00"_s);
    QTest::keyClick(dialogo.edtJurosMulta, Qt::Key_Tab);
    // 100,00 + 5,00 shows as 105,00 once the interest field is left.
    QCOMPARE(dialogo.edtValorTotal->text(), u"105,00"_s);
    dialogo.EscolherConta(u"1"_s, u"Caixa Interno"_s);
    Foto(&dialogo, u"baixar_receber"_s);
    QTest::mouseClick(dialogo.btnBaixar, Qt::LeftButton);
    QTRY_VERIFY(!dialogo.Gravando());
    QCOMPARE(dialogo.result(), int(QDialog::Accepted));
    QCOMPARE(mensagens.Corpos(), QStringList());
    // Stored: status 'P', total 105.00, account 1.
    QCOMPARE(FStack->execSql(u"select SITUACAO, VALORTOTAL, ID_CONTA from finan_contas_receber where CODIGO = %1"_s.arg(codigo)).trimmed(),
             u"P\t105.00\t1"_s);
    // Newest transaction: credit 'C', balance 1000.00 before, 105.00 moved, 1105.00 after; the
    // request number in the description is empty since the installment has none.
    QCOMPARE(FStack->execSql(u"select TIPO, SALDO_ANTERIOR, VALOR_TRANSACAO, SALDO_ATUAL, DESCRICAO from finan_transacoes "
                             "order by CODIGO desc limit 1"_s).trimmed(),
             u"C\t1000.00\t105.00\t1105.00\tRecebimento do cliente: Laticínios Vale Verde Ltda., Ref Solicitação nº: , "
             "NFSe nº: NF9, Parcela paga nº: 1/1"_s);
}

void TestFinanceiroJanelas::cancelarBaixaNaoMudaNada()
{
    FStack->execSql(u"insert into finan_contas_pagar (DATA_VENCIMENTO, FORNECEDOR, VALOR, VALORTOTAL, QTDPARCELAS, SITUACAO) "
                    "values (CURRENT_DATE, 1, 200.00, 200.00, '1/1', 'A')"_s);
    const QString codigo = Um(u"select max(CODIGO) from finan_contas_pagar"_s);
    // The text Fotografia returns before the dialog opens, compared after Esc.
    const QString antes = Fotografia();
    TViewContasPagarBaixar dialogo(codigo);
    dialogo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialogo));
    Digitar(dialogo.edtJurosMulta, u"7"_s);
    dialogo.EscolherConta(u"2"_s, u"Banco"_s);
    // Esc after interest and account were set: the dialog is rejected and Fotografia must read as
    // before.
    QTest::keyClick(&dialogo, Qt::Key_Escape);
    QCOMPARE(dialogo.result(), int(QDialog::Rejected));
    QCOMPARE(Fotografia(), antes);
}

void TestFinanceiroJanelas::transferenciaMesmaContaRecusada()
{
    TGravadorMensagens mensagens;
    TViewTransferenciaContas janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QTest::mouseClick(janela.btnNovo, Qt::LeftButton);
    // The first argument picks the side: true the source, whose balance shows in lblSaldoSai,
    // false the destination.
    janela.EscolherConta(true, u"2"_s, u"Banco do Brasil - Movimento"_s, u"27480.00"_s);
    QCOMPARE(janela.lblSaldoSai->text(), u"R$ 27.480,00"_s);
    // The same account as destination is refused with one message titled "Transferência entre
    // contas", and no destination balance is shown.
    janela.EscolherConta(false, u"2"_s, u"Banco do Brasil - Movimento"_s, u"27480.00"_s);
    QCOMPARE(mensagens.Corpos(), QStringList{u"Você não pode selecionar a mesma conta. Verifique e tente novamente!"_s});
    QCOMPARE(mensagens.Mensagens.first().Title, u"Transferência entre contas"_s);
    QVERIFY(janela.lblSaldoEntra->text().isEmpty());

    // 100.00 from account 2 (27,480.00) to account 1 (1,350.00) leaves 27,380.00 and 1,450.00,
    // with one transfer row of that description.
    janela.EscolherConta(false, u"1"_s, u"Caixa Interno"_s, u"1350.00"_s);
    Digitar(janela.Campo(u"DESCRICAO"_s), u"Suprimento do caixa"_s);
    Digitar(janela.Campo(u"VALOR_TRANS"_s), u"100,00"_s);
    Foto(&janela, u"transferencia_nova"_s);
    QTest::mouseClick(janela.btnSalvar, Qt::LeftButton);
    QTRY_COMPARE(janela.State(), TSNone);
    QCOMPARE(Um(u"select SALDO_ATUAL from cad_contas where CODIGO = 1"_s), u"1450.00"_s);
    QCOMPARE(Um(u"select SALDO_ATUAL from cad_contas where CODIGO = 2"_s), u"27380.00"_s);
    QCOMPARE(Conta(u"select count(*) from finan_trans_contas where DESCRICAO = 'Suprimento do caixa'"_s), 1);
}

void TestFinanceiroJanelas::diarioListaAConta()
{
    TViewTransacoes janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    janela.DataInicial->setDate(QDate::currentDate().addDays(-30));
    QTest::mouseClick(janela.findChild<QToolButton *>(u"btnPesquisar"_s), Qt::LeftButton);
    // Three accounts in the filter; the first, Caixa Interno, lists one transaction in the last 30
    // days, and choosing account 2 sets IdConta to "2" and lists three.
    QCOMPARE(janela.cbFiltro->count(), 3);
    QCOMPARE(janela.cbFiltro->currentText(), u"Caixa Interno"_s);
    QCOMPARE(janela.DataSource->rowCount(), 1);
    janela.cbFiltro->setCurrentText(u"Banco do Brasil - Movimento"_s);
    QCOMPARE(janela.IdConta(), u"2"_s);
    QCOMPARE(janela.DataSource->rowCount(), 3);
    janela.resize(1100, 760);
    Foto(&janela, u"transacoes"_s);
}

void TestFinanceiroJanelas::relatorioContasReceber()
{
    const QDate hoje = QDate::currentDate();
    const QString arquivo = FDir.filePath(u"contas_receber.pdf"_s);
    TQuenloraExport exportacao;   // what the program creates at start-up
    // Report definitions are read from "reports" under the directory in QUENLORA_SOURCE_DIR.
    TModelRelatorio::SetReportsDir(QString::fromLocal8Bit(qgetenv("QUENLORA_SOURCE_DIR")) + u"/reports"_s);
    auto relatorio = TModelRelatoriosFactory::New()->RelatorioFinanContasReceber();
    relatorio->Params(u"DataInicial"_s, hoje.addDays(-30).toString(u"dd/MM/yyyy"_s))
        .Params(u"DataFinal"_s, hoje.addDays(60).toString(u"dd/MM/yyyy"_s))
        .Params(u"Situacao"_s, u"%%"_s);
    relatorio->ExportPDF(arquivo);
    // Only a size above 1000 bytes is checked, not the content.
    QVERIFY(QFileInfo(arquivo).size() > 1000);
    // When QUENLORA_FOTOS is set, the PDF is also copied there.
    const QString pasta = qEnvironmentVariable("QUENLORA_FOTOS");
    if (!pasta.isEmpty())
        QFile::copy(arquivo, pasta + u"/contas_receber.pdf"_s);
}

// ------------------------------------------------------------------ money typed, refusals

void TestFinanceiroJanelas::camposDeDinheiro_data()
{
    // digitado is what is typed, texto what the field must then show, valor the stored money as a
    // plain decimal, or empty for NULL.
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("valor");
    // Letters never get into a money field.
    QTest::newRow("letters dropped") << u"abc12x,5"_s << u"12,5"_s << u"12.5"_s;
    // Every letter is dropped and only the space is kept, so the field shows " " and VALORTOTAL
    // stays NULL.
    QTest::newRow("words dropped") << u"mil reais"_s << u" "_s << QString();
    // "1.000" is one thousand, as typed in Brazil.
    QTest::newRow("thousand") << u"1.000"_s << u"1.000"_s << u"1000"_s;
    QTest::newRow("grouped with cents") << u"1.000,50"_s << u"1.000,50"_s << u"1000.5"_s;
    QTest::newRow("currency sign") << u"R$ 1.234,56"_s << u"R$ 1.234,56"_s << u"1234.56"_s;
}

void TestFinanceiroJanelas::camposDeDinheiro()
{
    QFETCH(QString, digitado);
    QFETCH(QString, texto);
    QFETCH(QString, valor);
    TGravadorMensagens mensagens;
    TViewContasPagar janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QTest::mouseClick(janela.btnNovo, Qt::LeftButton);
    auto *campo = qobject_cast<QLineEdit *>(janela.Campo(u"VALORTOTAL"_s));
    QVERIFY(campo);
    campo->setFocus();
    QTest::keyClicks(campo, digitado);
    QCOMPARE(campo->text(), texto);
    // Flush moves what the field holds into the dataset, so VALORTOTAL can be read without leaving
    // the field.
    janela.Binder()->Flush();
    const TField &total = janela.Dados().FieldByName(u"VALORTOTAL"_s);
    if (valor.isEmpty())
        QVERIFY(total.IsNull());
    else
        QCOMPARE(total.AsMoney(), TMoney::FromString(valor));
    // Filtering while typing raises no message for any row.
    QCOMPARE(mensagens.Corpos(), QStringList());
}

void TestFinanceiroJanelas::valorInvalidoEhMensagemComALegenda()
{
    TGravadorMensagens mensagens;
    TViewTransferenciaContas janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QTest::mouseClick(janela.btnNovo, Qt::LeftButton);
    janela.EscolherConta(true, u"2"_s, u"Banco do Brasil - Movimento"_s, u"27480.00"_s);
    janela.EscolherConta(false, u"1"_s, u"Caixa Interno"_s, u"1350.00"_s);
    Digitar(janela.Campo(u"DESCRICAO"_s), u"Suprimento do caixa"_s);
    // "1.00" is no amount as typed in Brazil (the point groups thousands).
    Digitar(janela.Campo(u"VALOR_TRANS"_s), u"1.00"_s);
    // Snapshot taken after typing, so the failed save must leave the tables as they were.
    const QString antes = Fotografia();
    QTest::mouseClick(janela.btnSalvar, Qt::LeftButton);
    // The expected text comes from TMoneyInput::MensagemInvalido with the field's caption and the
    // text as typed.
    QCOMPARE(mensagens.Corpos(), QStringList{TMoneyInput::MensagemInvalido(u"Valor da transferência"_s, u"1.00"_s)});
    // A message to the user, not an internal error, and nothing is lost.
    QCOMPARE(mensagens.Mensagens.first().Title, u"Sistema"_s);
    QCOMPARE(mensagens.Mensagens.first().Icon, TiAttention);
    // Still in TSInsert, with "1.00" still in the field and the tables unchanged.
    QCOMPARE(janela.State(), TSInsert);
    QCOMPARE(qobject_cast<QLineEdit *>(janela.Campo(u"VALOR_TRANS"_s))->text(), u"1.00"_s);
    QCOMPARE(Fotografia(), antes);

    // Corrected, it goes through.
    Digitar(janela.Campo(u"VALOR_TRANS"_s), u"1.000,00"_s);
    QTest::mouseClick(janela.btnSalvar, Qt::LeftButton);
    QTRY_COMPARE(janela.State(), TSNone);
    QCOMPARE(Um(u"select SALDO_ATUAL from cad_contas where CODIGO = 1"_s), u"2350.00"_s);
}

void TestFinanceiroJanelas::valorInvalidoNaPreviaAvisaUmaVez()
{
    TGravadorMensagens mensagens;
    TViewContasReceber janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QTest::mouseClick(janela.btnNovo, Qt::LeftButton);
    janela.EscolherCondicao(u"3"_s, u"3X MENSAL - BOLETO"_s, u"2"_s, u"BOLETO BANCÁRIO"_s, u"3"_s);
    // A comma before a point: no amount in the Brazilian reading, where the comma separates cents.
    Digitar(janela.Campo(u"VALORTOTAL"_s), u"1,000.50"_s);
    // Leaving the field runs the preview and ends the edit: one message.
    QTest::keyClick(janela.Campo(u"VALORTOTAL"_s), Qt::Key_Tab);
    QCOMPARE(mensagens.Corpos(), QStringList{TMoneyInput::MensagemInvalido(u"Valor Total"_s, u"1,000.50"_s)});
    // Not titled as an internal error.
    QVERIFY(mensagens.Mensagens.first().Title != TQuenloraExceptions::Title);
}

void TestFinanceiroJanelas::transferenciaNegativaRecusada()
{
    TGravadorMensagens mensagens;
    TViewTransferenciaContas janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QTest::mouseClick(janela.btnNovo, Qt::LeftButton);
    janela.EscolherConta(true, u"2"_s, u"Banco do Brasil - Movimento"_s, u"27480.00"_s);
    janela.EscolherConta(false, u"1"_s, u"Caixa Interno"_s, u"1350.00"_s);
    Digitar(janela.Campo(u"DESCRICAO"_s), u"Estorno"_s);
    // -50 is refused with MensagemPositivo's text, the form stays in TSInsert and the tables stay
    // as they were.
    Digitar(janela.Campo(u"VALOR_TRANS"_s), u"-50"_s);
    const QString antes = Fotografia();
    QTest::mouseClick(janela.btnSalvar, Qt::LeftButton);
    QCOMPARE(mensagens.Corpos(), QStringList{TMoneyInput::MensagemPositivo(u"Valor da transferência"_s)});
    QCOMPARE(mensagens.Mensagens.first().Title, u"Sistema"_s);
    QCOMPARE(janela.State(), TSInsert);
    QCOMPARE(Fotografia(), antes);
}

void TestFinanceiroJanelas::transferenciaQueDeixaNegativoPergunta_data()
{
    QTest::addColumn<bool>("resposta");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestFinanceiroJanelas::transferenciaQueDeixaNegativoPergunta()
{
    QFETCH(bool, resposta);
    // The recorder is given the answer for questions: yes in the first row, no in the second.
    TGravadorMensagens mensagens(resposta);
    TViewTransferenciaContas janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QTest::mouseClick(janela.btnNovo, Qt::LeftButton);
    janela.EscolherConta(true, u"1"_s, u"Caixa Interno"_s, u"1350.00"_s);
    janela.EscolherConta(false, u"2"_s, u"Banco do Brasil - Movimento"_s, u"27480.00"_s);
    Digitar(janela.Campo(u"DESCRICAO"_s), u"Pagamento grande"_s);
    // 2,000.00 out of account 1's 1,350.00 would leave -650.00, so a question names the account,
    // its balance and the amount.
    Digitar(janela.Campo(u"VALOR_TRANS"_s), u"2.000,00"_s);
    const QString antes = Fotografia();
    QTest::mouseClick(janela.btnSalvar, Qt::LeftButton);
    QCOMPARE(mensagens.Corpos(),
             QStringList{TModelUtilsFinanceiroSaldo::MensagemSaldoNegativo(u"Caixa Interno"_s, TMoney(1350), TMoney(2000))});
    // A question, not a warning: the answer decides whether the save goes on.
    QCOMPARE(mensagens.Mensagens.first().Type, TyQuestion);
    if (resposta) {
        // Negative balances stay allowed once the user said so.
        QTRY_COMPARE(janela.State(), TSNone);
        QCOMPARE(Um(u"select SALDO_ATUAL from cad_contas where CODIGO = 1"_s), u"-650.00"_s);
    } else {
        // Answered no: the form stays in TSInsert and nothing is stored.
        QCOMPARE(janela.State(), TSInsert);
        QCOMPARE(Fotografia(), antes);
    }
}

void TestFinanceiroJanelas::baixaDaParcelaDaSerieMoveOTotalGuardado()
{
    TGravadorMensagens mensagens;
    FStack->execSql(u"update cad_contas set SALDO_ATUAL = 1000.00 where CODIGO = 1"_s);
    // Installment 1/3 of 1000 with 10 of interest: its value holds the interest.
    FStack->execSql(u"insert into finan_contas_receber (DATA_VENCIMENTO, CLIENTE, VALOR, JUROSMULTA, VALORTOTAL, "
                    "QTDPARCELAS, SITUACAO, NUMERO_NFSE) values (CURRENT_DATE, 1, 343.33, 10.00, 343.33, '1/3', 'A', "
                    "'NF10')"_s);
    const QString codigo = Um(u"select max(CODIGO) from finan_contas_receber"_s);
    TViewContasReceberBaixar dialogo(codigo);
    dialogo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialogo));
    // VALOR and VALORTOTAL both 343.33 with the 10.00 of interest already inside, so 343,33 shows.
    QCOMPARE(dialogo.edtValorTotal->text(), u"343,33"_s);
    // Passing through "Juros/Multa" without changing it keeps the total.
    dialogo.edtJurosMulta->setFocus();
    QTest::keyClick(dialogo.edtJurosMulta, Qt::Key_Tab);
    // Adding the interest again on leaving the field would show 353,33.
    QCOMPARE(dialogo.edtValorTotal->text(), u"343,33"_s);
    dialogo.EscolherConta(u"1"_s, u"Caixa Interno"_s);
    QTest::mouseClick(dialogo.btnBaixar, Qt::LeftButton);
    QTRY_VERIFY(!dialogo.Gravando());
    QCOMPARE(dialogo.result(), int(QDialog::Accepted));
    QCOMPARE(mensagens.Corpos(), QStringList());
    // The stored total, the amount moved and the balance all follow 343.33: 1,000.00 + 343.33 =
    // 1,343.33.
    QCOMPARE(Um(u"select VALORTOTAL from finan_contas_receber where CODIGO = %1"_s.arg(codigo)), u"343.33"_s);
    QCOMPARE(Um(u"select VALOR_TRANSACAO from finan_transacoes order by CODIGO desc limit 1"_s), u"343.33"_s);
    QCOMPARE(Um(u"select SALDO_ATUAL from cad_contas where CODIGO = 1"_s), u"1343.33"_s);
}

void TestFinanceiroJanelas::baixaComTotalDigitado_data()
{
    QTest::addColumn<bool>("resposta");
    QTest::newRow("goes negative, yes") << true;
    QTest::newRow("goes negative, no") << false;
}

void TestFinanceiroJanelas::baixaComTotalDigitado()
{
    QFETCH(bool, resposta);
    TGravadorMensagens mensagens(resposta);
    FStack->execSql(u"update cad_contas set SALDO_ATUAL = 1000.00 where CODIGO = 1"_s);
    FStack->execSql(u"insert into finan_contas_pagar (DATA_VENCIMENTO, FORNECEDOR, VALOR, VALORTOTAL, QTDPARCELAS, SITUACAO) "
                    "values (CURRENT_DATE, 1, 5000.00, 5000.00, '1/1', 'A')"_s);
    const QString codigo = Um(u"select max(CODIGO) from finan_contas_pagar"_s);
    TViewContasPagarBaixar dialogo(codigo);
    dialogo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialogo));
    // 4,000.00 typed over a 5,000.00 payable, from account 1 with 1,000.00: that would leave
    // -3,000.00, so the question comes.
    Digitar(dialogo.edtValorTotal, u"4.000,00"_s);
    dialogo.EscolherConta(u"1"_s, u"Caixa Interno"_s);
    const QString antes = Fotografia();
    QTest::mouseClick(dialogo.btnBaixar, Qt::LeftButton);
    // Gravando clears once the question is answered, either way.
    QTRY_VERIFY(!dialogo.Gravando());
    QCOMPARE(mensagens.Corpos(),
             QStringList{TModelUtilsFinanceiroSaldo::MensagemSaldoNegativo(u"Caixa Interno"_s, TMoney(1000), TMoney(4000))});
    if (resposta) {
        // Answered yes: status 'P', VALOR kept at 5000.00, VALORTOTAL the 4000.00 typed, and the
        // balance at 1,000.00 - 4,000.00.
        QCOMPARE(dialogo.result(), int(QDialog::Accepted));
        // The total typed is what moves and what is stored.
        QCOMPARE(FStack->execSql(u"select SITUACAO, VALOR, VALORTOTAL from finan_contas_pagar where CODIGO = %1"_s.arg(codigo))
                     .trimmed(),
                 u"P\t5000.00\t4000.00"_s);
        QCOMPARE(Um(u"select SALDO_ATUAL from cad_contas where CODIGO = 1"_s), u"-3000.00"_s);
    } else {
        // Answered no: the dialog stays open and the tables are as before.
        QVERIFY(dialogo.isVisible());
        QCOMPARE(Fotografia(), antes);
    }
}


// The account search opened from the settlement dialog sits under that
// dialog's style sheet, which paints its buttons white: the search's close
// button must still show on its title bar, white on the title colour.
void TestFinanceiroJanelas::pesquisaDeContaDaBaixaComFechoVisivel()
{
    FStack->execSql(u"insert into finan_contas_receber (DATA_VENCIMENTO, CLIENTE, VALOR, JUROSMULTA, VALORTOTAL, "
                    "QTDPARCELAS, SITUACAO, NUMERO_NFSE) values (CURRENT_DATE, 1, 100.00, 0, 100.00, '1/1', 'A', 'NF8')"_s);
    const QString codigo = Um(u"select max(CODIGO) from finan_contas_receber"_s);
    TViewContasReceberBaixar dialogo(codigo);
    dialogo.show();
    dialogo.activateWindow();
    // Active, not only exposed, before the account search is opened from it.
    QVERIFY(QTest::qWaitForWindowActive(&dialogo));
    bool visto = false;
    // QuandoAbrir runs the lambda when a TViewPesquisa opens; the guard rejects that window on
    // every exit, a failed check included, so the click below returns.
    QuandoAbrir<TViewPesquisa>([&](TViewPesquisa *AJanela) {
        const auto fechar = qScopeGuard([AJanela] { AJanela->reject(); });
        // The search is parented to the dialog, which puts it under that dialog's style sheet.
        QCOMPARE(AJanela->parentWidget(), &dialogo);
        auto *fecho = AJanela->findChild<QToolButton *>(u"btnFechar"_s);
        QVERIFY(fecho && fecho->isVisible());
        const QImage imagem = AJanela->grab().toImage();
        const QRect area(fecho->mapTo(AJanela, QPoint(0, 0)), fecho->size());
        const QColor titulo = TTema::Cor(TTema::TCor::Titulo);
        // Two pixels in from the button's top-left corner the title colour shows, so the button is
        // not painted white.
        QCOMPARE(imagem.pixelColor(area.left() + 2, area.top() + 2), titulo);
        // White pixels counted across the button's whole rectangle.
        int brancos = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                brancos += imagem.pixelColor(x, y) == QColor(Qt::white) ? 1 : 0;
        // The cross is drawn, and it is not a white box.
        QVERIFY2(brancos > 0 && brancos < area.width() * area.height() / 3, qPrintable(QString::number(brancos)));
        Foto(AJanela, u"baixar_pesquisa_conta"_s);
        visto = true;
    });
    QTest::mouseClick(dialogo.btnPesquisarConta, Qt::LeftButton);
    // Proves the lambda ran, so its checks were made.
    QVERIFY(visto);
}

void TestFinanceiroJanelas::pesquisarNaLinhaDasDatas_data()
{
    QTest::addColumn<bool>("transferencia");
    QTest::newRow("Transações") << false;
    QTest::newRow("Transferência") << true;
}

// Windows listed by their dates alone: no search box, and "Pesquisar" (the
// only way to apply typed dates) stands in the dates' row, after them.
void TestFinanceiroJanelas::pesquisarNaLinhaDasDatas()
{
    QFETCH(bool, transferencia);
    // Both windows are handled through their TViewTemplate base, which holds the date row and
    // search box.
    std::unique_ptr<TViewTemplate> janela;
    if (transferencia)
        janela = std::make_unique<TViewTransferenciaContas>();
    else
        janela = std::make_unique<TViewTransacoes>();
    janela->resize(1024, 700);
    janela->show();
    QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
    auto *pesquisar = janela->findChild<QToolButton *>(u"btnPesquisar"_s);
    QVERIFY(pesquisar && pesquisar->isVisible());
    QVERIFY(!janela->edtPesquisa->isVisible());
    // The button lives in the date row, starts right of DataFinal, and its centre is within 3
    // pixels of DataFinal's.
    QCOMPARE(pesquisar->parentWidget(), janela->lyFiltroData);
    QVERIFY(pesquisar->x() > janela->DataFinal->geometry().right());
    QVERIFY(qAbs(pesquisar->geometry().center().y() - janela->DataFinal->geometry().center().y()) <= 3);
    // Nothing is left alone in the row above the dates.
    QVERIFY2(janela->lyFiltroData->y() < 12, qPrintable(QString::number(janela->lyFiltroData->y())));
    Foto(janela.get(), transferencia ? u"transferencia_lista"_s : u"transacoes_lista"_s);
}

// Builds main for this class under a QApplication, since every test drives widgets.
QUENLORA_CLIENT_TEST_MAIN(TestFinanceiroJanelas, QApplication)
#include "tst_financeiro_janelas.moc"
