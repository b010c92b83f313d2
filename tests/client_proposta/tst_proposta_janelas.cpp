/*
 * Drives the proposal, collection-point, parameter, consideration and resolution windows through
 * their actions, key presses and edit boxes, then checks the lists on screen, the rows written to
 * the database and the messages shown. Each test opens its windows fresh: init restores the
 * proposal tables and creates a new message recorder, and cleanup closes every window before
 * dropping that recorder. Long-running tasks (copies, adding parameters) are awaited by polling
 * the recorder or the database with generous timeouts. The last tests close a window while its
 * task is still running and check that the task's end reaches no window.
 */
#include "model/data/TDataSet.h"
#include "model/data/TDataSetModel.h"
#include "model/data/TField.h"
#include "utils/TViewInput.h"
#include "model/reports/TModelRelatorio.h"
#include "report/TQuenloraExport.h"
#include "report/TReportPreview.h"
#include "view/pesquisa/TViewPesquisa.h"
#include "view/portaria/TViewPortariaParametros.h"
#include "view/portaria/TViewResolucao.h"
#include "view/proposta/TViewPropostaComercial.h"
#include "view/proposta/TViewPropostaConsideracao.h"
#include "view/proposta/TViewPropostaParametros.h"
#include "view/proposta/TViewPropostaPontoColeta.h"

#include "ClientWidgetTestSupport.h"
#include "PropostaTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QSettings>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace Qt::StringLiterals;

// The proposal and resolution windows driven as a user drives them, against
// the private database.
class TestPropostaJanelas : public TTesteJanelas {
    Q_OBJECT
public:
    TestPropostaJanelas() : TTesteJanelas(TabelasProposta()) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listaEAcoesSeguemOPeriodo();
    void listaEmPaginas();
    void pesquisaPorClienteCnpjOuNumero_data();
    void pesquisaPorClienteCnpjOuNumero();
    void novaPropostaComCliente();
    void pontoAddParametrosEVoltar();
    void valorTotalCopiadoSoEmEdicao();
    void imprimirProposta();
    void copiarPropostaPelaJanela();
    void consideracoesDaProposta();
    void resolucaoCopiaEParametros();
    void numeroObrigatorioPeloNome();
    void janelaFechadaDuranteTarefa_data();
    void janelaFechadaDuranteTarefa();
    void copiaFicaSelecionada();
    void pdfComNomeDaProposta();

private:
    TViewPropostaComercial *AbrirProposta(const QString &ANumero);

    // Recreated in init and reset in cleanup, so a test's checks on Mensagens and Corpos see only
    // what that test caused.
    std::unique_ptr<TGravadorMensagens> FGravador;
};

void TestPropostaJanelas::initTestCase()
{
    // The stack must start before the tables are saved, because GuardarTabelas reads them from it;
    // a failed start stops the whole case here.
    QVERIFY(IniciarPilha());
    GuardarTabelas();
    IniciarRelatorios();
}

void TestPropostaJanelas::init()
{
    // Restoring before each test, not after it, also undoes a test that failed halfway through.
    RestaurarTabelas();
    FGravador = std::make_unique<TGravadorMensagens>();
}

void TestPropostaJanelas::cleanup()
{
    // Windows are closed first, while the recorder still exists; the recorder is dropped only
    // after that.
    FecharJanelas();
    FGravador.reset();
}

// Opens the proposal window at a fixed size and, when a number is given, moves the data set to
// that proposal; the result of Locate is not checked, so an unknown number leaves the current row
// where it was.
TViewPropostaComercial *TestPropostaJanelas::AbrirProposta(const QString &ANumero)
{
    auto *janela = AbrirJanela<TViewPropostaComercial>(1100, 720);
    if (!ANumero.isEmpty())
        janela->DataSource->DataSet()->Locate(u"N_PROPOSTA"_s, ANumero);
    return janela;
}

void TestPropostaJanelas::listaEAcoesSeguemOPeriodo()
{
    TViewPropostaComercial *janela = AbrirProposta({});
    // The demo proposals are from the last seven days, newest number first.
    QCOMPARE(Coluna(janela, u"N_PROPOSTA"_s), (QStringList{u"002/2025"_s, u"001/2025"_s}));
    // Every action here depends on a proposal being selected, so this list is checked twice: all
    // enabled with rows, all disabled with none.
    const QList<QAction *> acoes{janela->acAdicional1, janela->acAdicional2, janela->acAdicional3,
                                janela->acImprimirProposta, janela->acImprimirValorParametro,
                                janela->acImprimirValorPonto, janela->acImprimirValorFinal,
                                janela->acImprimirAssinatura};
    for (QAction *a : acoes)
        QVERIFY(a->isEnabled());

    // A period without proposals: empty list, every action off.
    janela->DataInicial->setDate(QDate(2001, 1, 1));
    janela->DataFinal->setDate(QDate(2001, 1, 31));
    // Return in the search box reloads the list using the search text and both dates.
    QTest::keyClick(janela->edtPesquisa, Qt::Key_Return);
    QCOMPARE(janela->DataSource->rowCount(), 0);
    for (QAction *a : acoes)
        QVERIFY(!a->isEnabled());

    // The search text matches the client's name, the CNPJ or the number.
    janela->DataInicial->setDate(QDate::currentDate().addDays(-7));
    janela->DataFinal->setDate(QDate::currentDate());
    // The search box is still empty at this point, so the text typed is exactly "002/".
    QTest::keyClicks(janela->edtPesquisa, u"002/"_s);
    QTest::keyClick(janela->edtPesquisa, Qt::Key_Return);
    QCOMPARE(Coluna(janela, u"N_PROPOSTA"_s), QStringList{u"002/2025"_s});
}

void TestPropostaJanelas::listaEmPaginas()
{
    // 1,100 proposals of today beside the demo's two, many sharing a number
    // and the time: pages of 500 must still neither repeat nor skip one.
    Sql(u"insert into proposta_comercial (N_PROPOSTA, COD_CLIENTE, DATA) "
        "select concat(lpad(seq mod 300, 3, '0'), '/2026'), 1, now() - interval 1 hour from seq_1_to_1100"_s);
    // seq mod 300 gives the numbers 000 to 299: residues 1 to 200 appear four times and the rest
    // three times. Together with one shared time, only CODIGO can tell many rows apart, which is
    // why the expected order below ends in CODIGO desc.
    TViewPropostaComercial *janela = AbrirProposta({});
    QCOMPARE(janela->DataSource->rowCount(), 500);
    janela->ListView->setFocus();
    // Each End key asks for the next page of 500: 500 becomes 1000, and then 1102, which is every
    // row (1100 inserted plus the demo's two).
    for (const int linhas : {1000, 1102}) {
        QTest::keyClick(janela->ListView, Qt::Key_End);
        QTRY_COMPARE(janela->DataSource->rowCount(), linhas);
    }
    // The codes on screen, one per line, must match the query's rows in the same order; a
    // duplicated or skipped row between pages would break this.
    QCOMPARE(Coluna(janela, u"CODIGO"_s).join(u'\n'),
             Sql(u"select CODIGO from proposta_comercial order by N_PROPOSTA desc, DATA desc, CODIGO desc"_s));

    // A new search starts again from its first page.
    QTest::keyClicks(janela->edtPesquisa, u"/2026"_s);
    QTest::keyClick(janela->edtPesquisa, Qt::Key_Return);
    QCOMPARE(janela->DataSource->rowCount(), 500);
    // Ordered by N_PROPOSTA desc, the highest number made by mod 300 is 299, so that row comes
    // first.
    QCOMPARE(Coluna(janela, u"N_PROPOSTA"_s).first(), u"299/2026"_s);
}

void TestPropostaJanelas::pesquisaPorClienteCnpjOuNumero_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("numeros");
    // The rows expected here come in N_PROPOSTA desc order: "ZETA-01" sorts before "777/2026", and
    // 778/2026 is missing because it is 400 days old and outside the 30-day period.
    QTest::newRow("client name") << u"saneamento"_s << QStringList{u"ZETA-01"_s, u"777/2026"_s};
    // Matched by its number and by its client: listed once.
    QTest::newRow("name or number") << u"zeta"_s << QStringList{u"ZETA-9"_s, u"ZETA-01"_s, u"777/2026"_s};
    QTest::newRow("CNPJ") << u"333/0001"_s << QStringList{u"ZETA-01"_s, u"777/2026"_s};
    QTest::newRow("number only") << u"777/"_s << QStringList{u"777/2026"_s};
    // A text matching nothing leaves an empty list, and the client-name check below is skipped for
    // it.
    QTest::newRow("nothing") << u"xyzzy"_s << QStringList{};
}

void TestPropostaJanelas::pesquisaPorClienteCnpjOuNumero()
{
    QFETCH(QString, texto);
    QFETCH(QStringList, numeros);
    // replace into lets the two clients be written whether or not rows 901 and 902 already exist.
    Sql(u"replace into cad_clientes (CODIGO, RAZAO_SOCIAL, CNPJ) values "
        "(901, 'Zeta Saneamento Ltda', '11.222.333/0001-81'), (902, 'Omega Águas', '44.555.666/0001-12')"_s);
    // The last proposal of Zeta is outside the period searched.
    Sql(u"insert into proposta_comercial (N_PROPOSTA, COD_CLIENTE, DATA) values "
        "('ZETA-01', 901, now()), ('777/2026', 901, now()), ('ZETA-9', 902, now()), "
        "('778/2026', 901, now() - interval 400 day)"_s);
    TViewPropostaComercial *janela = AbrirProposta({});
    janela->DataInicial->setDate(QDate::currentDate().addDays(-30));
    janela->DataFinal->setDate(QDate::currentDate());
    QTest::keyClicks(janela->edtPesquisa, texto);
    QTest::keyClick(janela->edtPesquisa, Qt::Key_Return);
    QCOMPARE(Coluna(janela, u"N_PROPOSTA"_s), numeros);
    // The first row's client is checked as well: only "ZETA-9" belongs to the second client.
    if (!numeros.isEmpty())
        QCOMPARE(Coluna(janela, u"Razao_Social"_s).first(),
                 numeros.first() == u"ZETA-9"_s ? u"Omega Águas"_s : u"Zeta Saneamento Ltda"_s);
}

void TestPropostaJanelas::novaPropostaComCliente()
{
    TViewPropostaComercial *janela = AbrirProposta({});
    janela->acNovo->trigger();
    // acNovo switches to the edit tab and fills DATA with today.
    QCOMPARE(janela->TabControl->currentWidget(), janela->TabCadastro);
    QCOMPARE(qobject_cast<QDateEdit *>(janela->Campo(u"DATA"_s))->date(), QDate::currentDate());
    Digitar(janela->Campo(u"N_PROPOSTA"_s), u"003/2025"_s);
    // Escolher is called before the click that opens the client picker.
    Escolher(Um(u"select RAZAO_SOCIAL from cad_clientes where codigo = 2"_s));
    Clicar(janela->LayoutCadastroEdit, u"recFuncionario"_s);
    QCOMPARE(janela->findChild<QLabel *>(u"lblRazaoSocial"_s)->text(),
             Um(u"select RAZAO_SOCIAL from cad_clientes where codigo = 2"_s));
    // The amount is typed with a decimal comma; the database query below expects it stored as
    // 1500.50.
    Digitar(janela->Campo(u"VLOR_PROPOSTA"_s), u"1500,50"_s);
    Foto(janela, u"proposta-edicao"_s);
    janela->acSalvar->trigger();
    EsperarGravacao(janela);
    Foto(janela, u"proposta-lista"_s);

    QCOMPARE(janela->TabControl->currentWidget(), janela->TabLista);
    // Expected columns, tab-separated: client 2, the amount, user 1, and 1 for a date of today.
    QCOMPARE(FStack->execSql(u"select COD_CLIENTE, VLOR_PROPOSTA, ID_USUARIO, date(DATA) = curdate() "
                             "from proposta_comercial where N_PROPOSTA = '003/2025'"_s).trimmed(),
             u"2\t1500.50\t1\t1"_s);
    QVERIFY(Coluna(janela, u"N_PROPOSTA"_s).contains(u"003/2025"_s));
}

void TestPropostaJanelas::pontoAddParametrosEVoltar()
{
    TViewPropostaComercial *janela = AbrirProposta(u"002/2025"_s);
    janela->acAdicional2->trigger();
    auto *pontos = janela->findChild<TViewPropostaPontoColeta *>();
    QVERIFY(pontos);
    // Proposal 002/2025 is the demo row whose CODIGO is 2, so the points page is bound to code
    // "2".
    QCOMPARE(pontos->IDProposta(), u"2"_s);
    // The page says which proposal it belongs to; its parameters page, which
    // proposal and which point.
    const QString proposta = u"Proposta "_s + Um(u"select N_PROPOSTA from proposta_comercial where codigo = 2"_s);
    QVERIFY2(pontos->lblTitulo->text().endsWith(u" — "_s + proposta), qPrintable(pontos->lblTitulo->text()));
    QCOMPARE(Coluna(pontos, u"LOCAL_COLETA"_s), QStringList{u"Rio Itaqui - Ponte da PR-090"_s});
    // The page opened empty and got its rows from the parent: the history of
    // the selected point is there to see.
    QVERIFY(pontos->acHistorico->isEnabled());

    // A new point with a matrix and a resolution.
    pontos->acNovo->trigger();
    Digitar(pontos->Campo(u"LOCAL_COLETA"_s), u"Poco de monitoramento 2"_s);
    Escolher(Um(u"select DESCRICAO from cad_matriz where codigo = 2"_s));
    Clicar(pontos->LayoutCadastroEdit, u"recMatriz"_s);
    Escolher(Um(u"select DESCRICAO from cad_portaria where codigo = 1"_s));
    Clicar(pontos->LayoutCadastroEdit, u"redPortaria"_s);
    Digitar(pontos->Campo(u"ID_FRASCO"_s), u"F09"_s);
    Digitar(pontos->Campo(u"VLR_UNITARIO"_s), u"445,00"_s);
    Digitar(pontos->Campo(u"VLR_TOTAL"_s), u"445,00"_s);
    Foto(janela, u"ponto-edicao"_s);
    pontos->acSalvar->trigger();
    EsperarGravacao(pontos);
    Foto(janela, u"ponto-lista"_s);
    const QString codigo = Um(u"select CODIGO from proposta_ponto_coleta where ID_FRASCO = 'F09'"_s);
    // Expected: proposal 2, matrix 2, resolution 1, ADD_PARAMETRO still "N" because no parameters
    // were added yet, and an identifier six characters long.
    QCOMPARE(FStack->execSql(u"select COD_PROPOSTA_COMERCIAL, COD_MATRIZ, COD_PORTARIA, ADD_PARAMETRO, length(COD_IDENTIFICADOR) "
                             "from proposta_ponto_coleta where codigo = %1"_s.arg(codigo)).trimmed(),
             u"2\t2\t1\tN\t6"_s);
    // The demo point shows image 1 and the new point, which has no parameters, shows image 2.
    QCOMPARE(Coluna(pontos, u"ICONE"_s), (QStringList{u"1"_s, u"2"_s}));

    // "Add Parâmetros" on it: the resolution's parameters, then the list.
    QVERIFY(pontos->DataSource->DataSet()->Locate(u"ID_FRASCO"_s, u"F09"_s));
    QVERIFY(pontos->acAdicional1->isEnabled());
    pontos->acAdicional1->trigger();
    // Adding parameters runs as a task, so the success message is polled for up to 30 seconds; on
    // timeout every message shown is printed.
    QTRY_VERIFY2_WITH_TIMEOUT(FGravador->Corpos().contains(u"Parâmetros adicionado com sucesso!"_s),
                              qPrintable(FGravador->Corpos().join(u" | "_s)), 30000);
    QCOMPARE(FGravador->Mensagens.last().Title, u"Adicionando parâmetros atravéz da portaria"_s);
    QCOMPARE(FGravador->Mensagens.last().Icon, TiLike);
    QVERIFY(!pontos->Progress->isVisible());
    auto *parametros = pontos->findChild<TViewPropostaParametros *>();
    QVERIFY(parametros);
    // The parameters page must sit on the tab that is now current, not merely exist.
    QCOMPARE(pontos->TabControlMain->currentWidget()->findChild<TViewPropostaParametros *>(), parametros);
    QCOMPARE(parametros->IDPontoColeta(), codigo);
    QVERIFY2(parametros->lblTitulo->text().endsWith(u" — "_s + proposta + u" — Ponto: Poco de monitoramento 2"_s),
             qPrintable(parametros->lblTitulo->text()));
    QCOMPARE(parametros->CodIdentificador(), Um(u"select COD_IDENTIFICADOR from proposta_ponto_coleta where codigo = %1"_s.arg(codigo)));
    QStringList esperados = FStack->execSql(u"select p.PARAMETRO from cad_portaria_param pp join cad_parametros p "
                                            "on p.CODIGO = pp.COD_PARAM where pp.COD_PORTARIA = 1 order by p.PARAMETRO"_s)
                                .trimmed().split(u'\n');
    // The point's parameters must be those of resolution 1, in parameter-name order.
    QCOMPARE(Coluna(parametros, u"PARAMETRO"_s), esperados);
    Foto(janela, u"ponto-parametros"_s);
    // Its list came with the event: a parameter can be deleted from it.
    QVERIFY(parametros->acExcluir->isEnabled());
    // Deletes the selected parameter; the following checks expect both the list and the table to
    // hold one fewer.
    parametros->acExcluir->trigger();
    EsperarGravacao(parametros);
    QCOMPARE(Coluna(parametros, u"PARAMETRO"_s).size(), esperados.size() - 1);
    QCOMPARE(Um(u"select count(*) from proposta_parametro where COD_PROPOSTA_PONTO_COLETA = %1"_s.arg(codigo)),
             QString::number(esperados.size() - 1));
    // The points list reloaded with the event: the point now shows image 1.
    QCOMPARE(Coluna(pontos, u"ICONE"_s), (QStringList{u"1"_s, u"1"_s}));

    // "Voltar" twice: to the points, then to the proposals.
    parametros->acVoltarForm->trigger();
    // Each acVoltarForm goes up one level: the parameters page back to the points list, then the
    // points page back to the proposal list.
    QCOMPARE(pontos->TabControlMain->currentWidget(), pontos->TabItemMain);
    pontos->acVoltarForm->trigger();
    QCOMPARE(janela->TabControlMain->currentWidget(), janela->TabItemMain);

    // A point marked "S" goes straight to its parameters, nothing added again.
    pontos->DataSource->DataSet()->Locate(u"ID_FRASCO"_s, u"F09"_s);
    // With ADD_PARAMETRO now "S" a second trigger shows no message and adds nothing, so the
    // message count and the 7 parameters left (8 from the resolution minus the one deleted) stay
    // the same.
    const int mensagens = FGravador->Mensagens.size();
    pontos->acAdicional1->trigger();
    QCOMPARE(FGravador->Mensagens.size(), mensagens);
    QCOMPARE(Um(u"select count(*) from proposta_parametro where COD_PROPOSTA_PONTO_COLETA = %1"_s.arg(codigo)), u"7"_s);

    // Deleting the point takes its parameters with it (the event reloaded
    // the list, so the point is chosen again).
    QVERIFY(pontos->DataSource->DataSet()->Locate(u"ID_FRASCO"_s, u"F09"_s));
    // The delete asks for confirmation; the question is read back from the recorder below.
    pontos->acExcluir->trigger();
    EsperarGravacao(pontos);
    QCOMPARE(FGravador->Mensagens.last().Question, u"Deseja realmente excluir este registro?"_s);
    QCOMPARE(Um(u"select count(*) from proposta_parametro where COD_PROPOSTA_PONTO_COLETA = %1"_s.arg(codigo)), u"0"_s);
    QCOMPARE(Um(u"select count(*) from proposta_ponto_coleta where codigo = %1"_s.arg(codigo)), u"0"_s);
    // Only the demo point, F01, is left in the list.
    QCOMPARE(Coluna(pontos, u"ID_FRASCO"_s), QStringList{u"F01"_s});
}

void TestPropostaJanelas::imprimirProposta()
{
    TViewPropostaComercial *janela = AbrirProposta(u"001/2025"_s);
    // "Proposta" previews FO047 of the selected proposal.
    bool mostrou = false;
    // The handler is registered before the action is triggered, so it runs on the preview as soon
    // as it opens; reject closes it without printing.
    QuandoAbrir<TReportPreview>([&mostrou](TReportPreview *APrevia) {
        mostrou = true;
        APrevia->resize(900, 700);
        Foto(APrevia, u"fo047-previa"_s);
        APrevia->reject();
    });
    janela->acImprimirProposta->trigger();
    QVERIFY(mostrou);
    // An empty recorder shows the report ran without any error message.
    QVERIFY2(FGravador->Mensagens.isEmpty(), qPrintable(FGravador->Corpos().join(u" | "_s)));

    // The same report exported as a PDF.
    const QString arquivo = FDir.filePath(u"FO047.pdf"_s);
    // The same FO047 report is built directly through the report factory, passing only the
    // proposal code 1.
    TModelRelatoriosFactory::New()->RelatorioProposta()->FO047()->Params(u"Codigo"_s, u"1"_s).ExportPDF(arquivo);
    // More than 1000 bytes is taken as a file with real content, not an empty PDF.
    QVERIFY(QFileInfo(arquivo).size() > 1000);
}

void TestPropostaJanelas::valorTotalCopiadoSoEmEdicao()
{
    TViewPropostaComercial *janela = AbrirProposta(u"002/2025"_s);
    janela->acAdicional2->trigger();
    auto *pontos = janela->findChild<TViewPropostaPontoColeta *>();
    // The window must be active before fields get focus, or the Tab key below would not leave the
    // field.
    QVERIFY(QTest::qWaitForWindowActive(janela));
    pontos->ChangeTab(pontos->TabCadastro);
    auto *unitario = qobject_cast<QLineEdit *>(pontos->Campo(u"VLR_UNITARIO"_s));
    auto *total = qobject_cast<QLineEdit *>(pontos->Campo(u"VLR_TOTAL"_s));

    // Browsing: leaving the field changes nothing.
    const QString antes = total->text();
    // Leaving the unit price while browsing must not touch the total.
    unitario->setFocus();
    QTest::keyClick(unitario, Qt::Key_Tab);
    QCOMPARE(total->text(), antes);

    // Only after acEditar does leaving the unit price copy it into VLR_TOTAL.
    pontos->acEditar->trigger();
    Digitar(unitario, u"12,50"_s);
    QTest::keyClick(unitario, Qt::Key_Tab);
    TDataSet *dados = pontos->DataSource->DataSet();
    QCOMPARE(dados->FieldByName(u"VLR_TOTAL"_s).AsMoney(), TMoney::FromString(u"12,50"_s));
    // The edit box shows the amount with the decimal comma, as it was typed.
    QCOMPARE(total->text(), u"12,50"_s);
    // The total may then be overwritten.
    Digitar(total, u"30,00"_s);
    pontos->acSalvar->trigger();
    EsperarGravacao(pontos);
    // Point 3 keeps its unit price, 12.50, and the total typed over the copy, 30.00.
    QCOMPARE(FStack->execSql(u"select VLR_UNITARIO, VLR_TOTAL from proposta_ponto_coleta where codigo = 3"_s).trimmed(),
             u"12.50\t30.00"_s);
}

void TestPropostaJanelas::copiarPropostaPelaJanela()
{
    TViewPropostaComercial *janela = AbrirProposta(u"001/2025"_s);
    // The reply for the new number's input box is set up before the action that asks for it.
    ResponderEntrada(u"123/2025"_s);
    janela->acAdicional3->trigger();
    const QString corpo = u"Dados da Proposta Comercial nº: 001/2025 copiados com sucesso para a Proposta Comercial nº: 123/2025"_s;
    QTRY_VERIFY_WITH_TIMEOUT(FGravador->Corpos().contains(corpo), 30000);
    QCOMPARE(FGravador->Mensagens.last().Title, u"Salvar Como - Proposta Comercial"_s);
    // The final message is plain information, so it has no question.
    QVERIFY(FGravador->Mensagens.last().Question.isEmpty());
    // The list reloads after the copy and shows the new proposal.
    QTRY_VERIFY(Coluna(janela, u"N_PROPOSTA"_s).contains(u"123/2025"_s));
    QVERIFY(!janela->Progress->isVisible());
    const QString nova = Um(u"select CODIGO from proposta_comercial where N_PROPOSTA = '123/2025'"_s);
    // The copy carries all 14 parameters of proposal 1.
    QCOMPARE(Um(u"select count(*) from proposta_parametro where COD_PROPOSTA_COMERCIAL = %1"_s.arg(nova)), u"14"_s);
}

void TestPropostaJanelas::consideracoesDaProposta()
{
    TViewPropostaComercial *janela = AbrirProposta(u"001/2025"_s);
    janela->acAdicional1->trigger();
    auto *consideracoes = janela->findChild<TViewPropostaConsideracao *>();
    QVERIFY(consideracoes);
    // Proposal 1 starts with considerations 1 and 2.
    QCOMPARE(Coluna(consideracoes, u"COD_CONSIDERACAO"_s), (QStringList{u"1"_s, u"2"_s}));

    consideracoes->acNovo->trigger();
    // "C03" is chosen in the picker that the next click opens; the text loaded must be that of
    // registry row 3.
    Escolher(u"C03"_s);
    Clicar(consideracoes->LayoutCadastroEdit, u"recConsideracao"_s);
    auto *texto = qobject_cast<QPlainTextEdit *>(consideracoes->Campo(u"CONSIDERACAO"_s));
    QCOMPARE(texto->toPlainText(), Um(u"select CONSIDERACAO from cad_consideracoes where codigo = 3"_s));
    // The text may be changed for this proposal only.
    texto->setFocus();
    // The cursor goes to the end so the typed words are appended to the loaded text, not inserted
    // at its start.
    texto->moveCursor(QTextCursor::End);
    QTest::keyClicks(texto, u" Prazo combinado."_s);
    consideracoes->acSalvar->trigger();
    EsperarGravacao(consideracoes);
    // Only the proposal's own copy is checked for the appended words; the like test returns 1 when
    // the text ends with them.
    QCOMPARE(Um(u"select CONSIDERACAO like '%Prazo combinado.' from proposta_consideracao where COD_PROPOSTA = 1 and COD_CONSIDERACAO = 3"_s),
             u"1"_s);
    QCOMPARE(Coluna(consideracoes, u"COD_CONSIDERACAO"_s), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    Foto(janela, u"consideracoes"_s);

    // Another proposal's event reloads the same page for it.
    janela->acVoltar->trigger();
    // Both levels are left before another proposal is selected.
    consideracoes->acVoltarForm->trigger();
    janela->DataSource->DataSet()->Locate(u"N_PROPOSTA"_s, u"002/2025"_s);
    janela->acAdicional1->trigger();
    // The page is reused, not created again: still one child, now bound to proposal 2, which has
    // only consideration 1.
    QCOMPARE(janela->findChildren<TViewPropostaConsideracao *>().size(), 1);
    QCOMPARE(consideracoes->IDProposta(), u"2"_s);
    QCOMPARE(Coluna(consideracoes, u"COD_CONSIDERACAO"_s), QStringList{u"1"_s});
}

void TestPropostaJanelas::resolucaoCopiaEParametros()
{
    // Resolution code 2 is the source of the copy.
    auto *janela = AbrirJanela<TViewResolucao>(900, 600);
    QVERIFY(janela->DataSource->DataSet()->Locate(u"CODIGO"_s, 2));
    const QString antiga = Um(u"select DESCRICAO from cad_portaria where codigo = 2"_s);

    // The description of the copy is answered in advance to the input box.
    ResponderEntrada(u"Resolução copiada"_s);
    janela->acAdicional3->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(FGravador->Corpos().contains(u"Dados da Resolução: "_s + antiga
                                                          + u" copiados com sucesso para a Resolução: Resolução copiada"_s),
                             30000);
    // For the resolution the final message carries the text in Question, unlike the proposal copy.
    QCOMPARE(FGravador->Mensagens.last().Question, u"Criação de Resolução"_s);
    QTRY_VERIFY(Coluna(janela, u"DESCRICAO"_s).contains(u"Resolução copiada"_s));
    Foto(janela, u"resolucao-lista"_s);

    QVERIFY(janela->DataSource->DataSet()->Locate(u"DESCRICAO"_s, u"Resolução copiada"_s));
    janela->acAdicional1->trigger();
    auto *parametros = janela->findChild<TViewPortariaParametros *>();
    QVERIFY(parametros);
    // The copy's methodologies must match the source's, in the same parameter order.
    QCOMPARE(Coluna(parametros, u"METODOLOGIA"_s),
             FStack->execSql(u"select METODOLOGIA from cad_portaria_param where COD_PORTARIA = 2 order by PARAMETRO"_s)
                 .trimmed().split(u'\n'));

    // A parameter picked from the registry, saved into this resolution.
    parametros->acNovo->trigger();
    Escolher(u"Turbidez"_s);
    Clicar(parametros->LayoutCadastroEdit, u"rcParametro"_s);
    // Choosing "Turbidez" fills its unit from the registry.
    QCOMPARE(qobject_cast<QLineEdit *>(parametros->Campo(u"UNIDADE"_s))->text(), u"UNT"_s);
    Foto(janela, u"resolucao-parametro"_s);
    parametros->acSalvar->trigger();
    EsperarGravacao(parametros);
    // The new parameter's methodology must be stored in the resolution now open in the parameters
    // page.
    QCOMPARE(Um(u"select count(*) from cad_portaria_param where COD_PORTARIA = %1 and PARAMETRO = 'Turbidez' "
                "and METODOLOGIA = 'SMWW 2130 B'"_s.arg(parametros->Codigo())),
             u"1"_s);
    parametros->acVoltarForm->trigger();
    QCOMPARE(janela->TabControlMain->currentWidget(), janela->TabItemMain);
}

void TestPropostaJanelas::numeroObrigatorioPeloNome()
{
    TViewPropostaComercial *janela = AbrirProposta({});
    janela->acNovo->trigger();
    // Saving a new proposal with no number must be refused with exactly one message.
    janela->acSalvar->trigger();
    EsperarGravacao(janela);
    // Named by its caption, not by the hint copied from another control.
    QCOMPARE(FGravador->Corpos(), QStringList{u"O campo, Número Proposta, precisa ser preenchido!"_s});
    QCOMPARE(janela->Campo(u"N_PROPOSTA"_s)->toolTip(), u"Número Proposta"_s);
    // Cancel leaves the edit state so cleanup can close the window.
    janela->acCancelar->trigger();
}

void TestPropostaJanelas::janelaFechadaDuranteTarefa_data()
{
    QTest::addColumn<int>("caso");
    QTest::newRow("proposal copy") << 0;
    QTest::newRow("resolution copy") << 1;
    QTest::newRow("point's Add Parâmetros") << 2;
}

void TestPropostaJanelas::janelaFechadaDuranteTarefa()
{
    QFETCH(int, caso);
    QString pronto;
    // QPointer becomes null if the window is destroyed by some other path, so the delete below
    // never touches a freed object.
    QPointer<QWidget> janela;
    if (caso == 0) {
        TViewPropostaComercial *proposta = AbrirProposta(u"001/2025"_s);
        janela = proposta;
        ResponderEntrada(u"321/2025"_s);
        proposta->acAdicional3->trigger();
        pronto = u"select count(*) from proposta_parametro p join proposta_comercial c "
                 "on c.CODIGO = p.COD_PROPOSTA_COMERCIAL where c.N_PROPOSTA = '321/2025'"_s;
    } else if (caso == 1) {
        // The resolution window is created and shown directly, so the delete below destroys it.
        auto *resolucao = new TViewResolucao();
        janela = resolucao;
        resolucao->show();
        QVERIFY(resolucao->DataSource->DataSet()->Locate(u"CODIGO"_s, 2));
        ResponderEntrada(u"Resolução fechada"_s);
        resolucao->acAdicional3->trigger();
        pronto = u"select count(*) from cad_portaria_param p join cad_portaria c on c.CODIGO = p.COD_PORTARIA "
                 "where c.DESCRICAO = 'Resolução fechada'"_s;
    } else {
        // Point 3 is reset to "N" with no parameters, so acAdicional1 really starts the add task
        // instead of opening the existing parameters.
        FStack->execSql(u"update proposta_ponto_coleta set ADD_PARAMETRO = 'N' where CODIGO = 3; "
                        "delete from proposta_parametro where COD_PROPOSTA_PONTO_COLETA = 3"_s);
        TViewPropostaComercial *proposta = AbrirProposta(u"002/2025"_s);
        janela = proposta;
        proposta->acAdicional2->trigger();
        auto *pontos = proposta->findChild<TViewPropostaPontoColeta *>();
        QVERIFY(pontos->DataSource->DataSet()->Locate(u"CODIGO"_s, 3));
        pontos->acAdicional1->trigger();
        pronto = u"select count(*) from proposta_parametro where COD_PROPOSTA_PONTO_COLETA = 3"_s;
    }
    // Closed while its task runs (a tab closed, a log-off).
    QTest::qWait(1);
    // The window is deleted a moment after its task starts, while the task is still running.
    delete janela.data();
    // The task is still expected to finish its writes: the count of new rows is polled until it is
    // above zero.
    QTRY_VERIFY_WITH_TIMEOUT(Um(pronto).toInt() > 0, 30000);
    // The task's end is handled and dropped: no call into the closed window,
    // no success message for a window that is gone.
    QTest::qWait(300);
    // Delivers any events posted by the task's end, so a late success message would be recorded
    // before the check.
    QCoreApplication::sendPostedEvents();
    QVERIFY2(FGravador->Mensagens.isEmpty(), qPrintable(FGravador->Corpos().join(u" | "_s)));
}

void TestPropostaJanelas::copiaFicaSelecionada()
{
    TViewPropostaComercial *janela = AbrirProposta(u"001/2025"_s);
    // "000/2025" sorts last in the list's descending order, so the test shows the copy is selected
    // even when it is far from the top.
    ResponderEntrada(u"000/2025"_s);
    janela->acAdicional3->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!FGravador->Mensagens.isEmpty(), 30000);
    // The new proposal is the selected one, whatever its place in the list.
    QTRY_COMPARE(janela->DataSource->DataSet()->FieldByName(u"N_PROPOSTA"_s).AsString(), u"000/2025"_s);
    // The view's current row must follow the data set's row.
    QCOMPARE(janela->ListView->currentIndex().row(), janela->DataSource->DataSet()->CurrentRow());

    // Points page names its proposal.
    janela->acAdicional2->trigger();
    auto *pontos = janela->findChild<TViewPropostaPontoColeta *>();
    QVERIFY(pontos->lblTitulo->text().endsWith(u"Proposta 000/2025"_s));
}

void TestPropostaJanelas::pdfComNomeDaProposta()
{
    TViewPropostaComercial *janela = AbrirProposta(u"002/2025"_s);
    // Clearing the saved last folder makes the first proposal depend only on the proposal's name.
    QSettings(u"Quenlora"_s, u"Quenlora"_s).remove(u"Exportacao/UltimaPasta"_s);
    QString proposto;
    const QString escolhido = FDir.filePath(u"exportados/Minha proposta.pdf"_s);
    QVERIFY(QDir().mkpath(FDir.filePath(u"exportados"_s)));
    // The hook returns a fixed path and keeps the name proposed, so no file dialog is opened.
    TReportPreview::EscolherArquivo = [&proposto, escolhido](const QString &AProposto) {
        proposto = AProposto;
        return escolhido;
    };
    QuandoAbrir<TReportPreview>([](TReportPreview *APrevia) {
        APrevia->acExportarPDF->trigger();
        APrevia->reject();
    });
    janela->acImprimirProposta->trigger();
    // The slash in 002/2025 becomes a hyphen in the proposed file name.
    QCOMPARE(QFileInfo(proposto).fileName(), u"Proposta 002-2025.pdf"_s);
    QVERIFY(QFileInfo(escolhido).size() > 1000);
    // Where the file went is confirmed.
    QCOMPARE(FGravador->Corpos(), QStringList{QDir::toNativeSeparators(escolhido)});
    // The next export proposes the last folder.
    QuandoAbrir<TReportPreview>([](TReportPreview *APrevia) {
        APrevia->acExportarPDF->trigger();
        APrevia->reject();
    });
    // The second export runs with the hook still set, so proposto now holds the second proposal.
    janela->acImprimirProposta->trigger();
    // The hook captures locals of this test, so it is cleared before they go out of scope.
    TReportPreview::EscolherArquivo = {};
    QCOMPARE(QFileInfo(proposto).absolutePath(), QFileInfo(escolhido).absolutePath());
}

QUENLORA_CLIENT_TEST_MAIN(TestPropostaJanelas, QApplication)

#include "tst_proposta_janelas.moc"
