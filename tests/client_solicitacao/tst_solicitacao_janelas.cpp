/*
 * Drives the request windows the way a user does, with clicks, keys and search dialogs, against a
 * database whose tables are restored before every test. Each test opens a TViewSolicitacao through
 * AbrirSolicitacao, which can also pick a row by clicking it in the list. BotaoLateral finds the
 * side button that belongs to an action, and each test checks both the widgets and the rows that
 * Sql and Um read back. Escolher and ResponderEntrada are always called before the click that
 * opens the dialog they answer, and Listar hooks the next search dialog the same way. FGravador
 * records every message box shown during one test, and cleanup closes windows and removes any
 * trigger added by Gatilho.
 */
#include "controller/forms/TControllerForms.h"
#include "controller/forms/TControllerFormsByEvents.h"
#include "model/data/TDataSet.h"
#include "model/data/TDataSetModel.h"
#include "model/data/TField.h"
#include "model/reports/TModelRelatorio.h"
#include "report/TQuenloraExport.h"
#include "report/TReportPreview.h"
#include "utils/TViewInput.h"
#include "view/pesquisa/TViewPesquisa.h"
#include "view/solicitacao/TViewSolicitacao.h"
#include "view/solicitacao/TViewSolicitacaoAnalise.h"
#include "view/solicitacao/TViewSolicitacaoParametros.h"
#include "view/solicitacao/TViewSolicitacaoPontoColeta.h"

#include "ClientWidgetTestSupport.h"
#include "SolicitacaoTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The names the next search dialog lists (once filled), then closes it.
void Listar(QStringList *ANomes, int ATentativas = 50)
{
    // QuandoAbrir hooks the next search dialog. The callback either reads the list or, while it is
    // still empty, tries again later.
    QuandoAbrir<TViewPesquisa>([ANomes, ATentativas](TViewPesquisa *AJanela) {
        QListWidget *lista = AJanela->ListView();
        // When the list is still empty and tries remain, the callback returns without closing the
        // dialog and calls Listar again 20 ms later with one try fewer. Once the tries reach zero,
        // it reads whatever the list holds, which may be nothing.
        if (ATentativas > 0 && lista->count() == 0) {
            QTimer::singleShot(20, [ANomes, ATentativas] { Listar(ANomes, ATentativas - 1); });
            return;
        }
        // Collects the RoleNome data of each item rather than its display text, so callers compare
        // plain names.
        for (int i = 0; i < lista->count(); ++i)
            ANomes->append(lista->item(i)->data(TViewPesquisa::RoleNome).toString());
        // Rejecting closes the dialog without choosing any entry, so listing never changes the
        // form behind it.
        AJanela->reject();
    });
}

} // namespace

// The request windows driven as a user drives them, against the private
// database.
class TestSolicitacaoJanelas : public TTesteJanelas {
    Q_OBJECT
public:
    // Passes the suite's table set to the base class, which saves and restores those tables around
    // each test.
    TestSolicitacaoJanelas() : TTesteJanelas(TabelasSolicitacao()) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listaEAcoesSeguemOPeriodo();
    void novaSolicitacaoImportaPontosEParametros();
    void engenheiroPrecisaDeCliente();
    void trocarProposta_data();
    void trocarProposta();
    void copiarSolicitacao();
    void analiseCritica();
    void imprimirFO102AeFO049();

private:
    TViewSolicitacao *AbrirSolicitacao(const QString &ANumero);
    QToolButton *BotaoLateral(TViewSolicitacao *AJanela, QAction *AAcao);

    // Recorder of the message boxes shown in one test. It is created in init and reset in cleanup,
    // so counts such as Mensagens.size() start at zero in every test.
    std::unique_ptr<TGravadorMensagens> FGravador;
};

// The stack must start before anything else. GuardarTabelas takes the snapshot that
// RestaurarTabelas returns to before each test, and the reports are set up once for the whole
// suite.
void TestSolicitacaoJanelas::initTestCase()
{
    QVERIFY(IniciarPilha());
    GuardarTabelas();
    IniciarRelatorios();
}

void TestSolicitacaoJanelas::init()
{
    // Restoring first discards rows that earlier tests wrote, such as the SE-0200 request or the
    // SE-0300 copy. The fixed codes and counts in every test assume this restored data.
    RestaurarTabelas();
    FGravador = std::make_unique<TGravadorMensagens>();
}

void TestSolicitacaoJanelas::cleanup()
{
    // Windows are closed while the recorder still exists, so any message they show on closing is
    // recorded and no real box is left open. Triggers are then removed so the next test starts
    // without them.
    FecharJanelas();
    RemoverGatilhos();
    FGravador.reset();
}

// Opens the list window at 1180 by 760. With an empty number it returns the window as opened and
// leaves the list's own current row.
TViewSolicitacao *TestSolicitacaoJanelas::AbrirSolicitacao(const QString &ANumero)
{
    auto *janela = AbrirJanela<TViewSolicitacao>(1180, 760);
    if (!ANumero.isEmpty()) {
        QModelIndex linha;
        TDataSet *dados = janela->DataSource->DataSet();
        // Scans every loaded row for the number. If several rows match, the last one is clicked;
        // if none match, nothing is clicked and the list stays as it opened.
        for (int i = 0; i < dados->RecordCount(); ++i)
            if (dados->Value(i, dados->FieldIndex(u"NUMERO_SOLICIT"_s)).toString() == ANumero)
                linha = janela->DataSource->index(i, 0);
        // Chosen in the list, as the user does.
        if (linha.isValid())
            QTest::mouseClick(janela->ListView->viewport(), Qt::LeftButton, {},
                              janela->ListView->visualRect(linha).center());
    }
    // The returned window is owned by the harness and closed in cleanup by FecharJanelas.
    return janela;
}

QToolButton *TestSolicitacaoJanelas::BotaoLateral(TViewSolicitacao *AJanela, QAction *AAcao)
{
    // The side button's name is "btn" plus the action's object name without its first two
    // characters. For example, an action named acAdicional2 gives btnAdicional2. The result is
    // null when no such button exists under TabLista.
    return AJanela->TabLista->findChild<QToolButton *>(u"btn"_s + AAcao->objectName().mid(2));
}

void TestSolicitacaoJanelas::listaEAcoesSeguemOPeriodo()
{
    // The menu entry and the side button open the window of this key; the
    // child windows open under theirs.
    QVERIFY(TControllerForms::Classe(u"Solicitação"_s));
    // The three child windows are registered under their own keys, separate from the main window's
    // menu key.
    for (const QString &chave : {u"SolicitacaoPontoColeta"_s, u"SolicitacaoParametros"_s, u"SolicitacaoAnalise"_s})
        QVERIFY2(TControllerFormsByEvents::Classe(chave), qPrintable(chave));

    // With no number given, the window keeps its default period, which is why only the two recent
    // requests are listed.
    TViewSolicitacao *janela = AbrirSolicitacao({});
    // SE-0095 is 20 days old: outside the last seven days.
    QCOMPARE(Coluna(janela, u"NUMERO_SOLICIT"_s), (QStringList{u"SE-0102/2025"_s, u"SE-0101/2025"_s}));
    // The check box starts unchecked, and its text carries the current answer in quotes.
    QCOMPARE(janela->ckCopiarProposta->text(), u"Copiar Proposta? \"Não\""_s);
    // These twelve actions should all be enabled while the list has rows, and each one should have
    // a matching side button.
    const QList<QAction *> acoes{janela->acAdicional1, janela->acAdicional2, janela->acAdicional3,
                                janela->acImprimirFO1002B, janela->acImprimirFO1002A, janela->acImprimirFO49AIn,
                                janela->acImprimirFO49Dec, janela->acImprimirFO49A, janela->acImprimirFO005,
                                janela->acImprimirFO49, janela->acImprimirFO1002C, janela->acImprimirFO1002D};
    for (QAction *a : acoes) {
        QVERIFY(a->isEnabled());
        QVERIFY(BotaoLateral(janela, a));
    }
    Foto(janela, u"solicitacao-lista"_s);

    // A period in 2001 holds no request. Return in the search field runs the search again, and
    // with zero rows every one of the twelve actions must turn disabled.
    janela->DataInicial->setDate(QDate(2001, 1, 1));
    janela->DataFinal->setDate(QDate(2001, 1, 31));
    QTest::keyClick(janela->edtPesquisa, Qt::Key_Return);
    QCOMPARE(janela->DataSource->rowCount(), 0);
    for (QAction *a : acoes)
        QVERIFY(!a->isEnabled());

    // Widening the period to 30 days brings the 20-day-old SE-0095 back into range. The search
    // field is empty at this point, so the typed "0095" is the whole text.
    janela->DataInicial->setDate(QDate::currentDate().addDays(-30));
    janela->DataFinal->setDate(QDate::currentDate());
    QTest::keyClicks(janela->edtPesquisa, u"0095"_s);
    QTest::keyClick(janela->edtPesquisa, Qt::Key_Return);
    QCOMPARE(Coluna(janela, u"NUMERO_SOLICIT"_s), QStringList{u"SE-0095/2025"_s});

    // A piece of the client's name or CNPJ finds that client's requests of
    // the period, as the plain OR of the three conditions would.
    const QString cliente = u"from solicitacao_ensaio s join cad_clientes C on C.CODIGO = s.SOLICIT_CLIENTE "
                            "where s.NUMERO_SOLICIT = 'SE-0095/2025'"_s;
    // Builds search texts from the middle of SE-0095's client data: 6 characters of the company
    // name from position 3, then 7 characters of the CNPJ from position 4. Neither piece starts at
    // the beginning of its field.
    for (const QString &texto : {Um(u"select substr(C.RAZAO_SOCIAL, 3, 6) "_s + cliente),
                                 Um(u"select substr(C.CNPJ, 4, 7) "_s + cliente)}) {
        janela->edtPesquisa->setText(texto); // names may hold letters a key event cannot type
        QTest::keyClick(janela->edtPesquisa, Qt::Key_Return);
        // The expected list comes from SQL using the same window as the screen: from 30 days back
        // to tomorrow, an OR over name, CNPJ and number, and the same sort order. Rows are joined
        // with newlines to match Sql's output.
        const QString esperado = Sql(
            u"select s.NUMERO_SOLICIT from solicitacao_ensaio s left join cad_clientes C on C.CODIGO = s.SOLICIT_CLIENTE "
            "where s.DATA between curdate() - interval 30 day and curdate() + interval 1 day "
            "and (C.RAZAO_SOCIAL like '%%1%' or C.CNPJ like '%%1%' or s.NUMERO_SOLICIT like '%%1%') "
            "order by s.NUMERO_SOLICIT desc, s.DATA desc, s.CODIGO desc"_s.arg(texto));
        // Makes sure the expected result really contains the request the text came from, so the
        // comparison below cannot pass on two empty lists.
        QVERIFY(esperado.contains(u"SE-0095/2025"_s));
        QCOMPARE(Coluna(janela, u"NUMERO_SOLICIT"_s).join(u'\n'), esperado);
    }

    // "Coleta": the requests a dispatch holds, with a text and without.
    const QString emColeta = u"select s.NUMERO_SOLICIT from solicitacao_ensaio s where s.EM_COLETA = 1 "
                             "and s.DATA between curdate() - interval 30 day and curdate() + interval 1 day "
                             "and s.NUMERO_SOLICIT like '%%1%' order by s.NUMERO_SOLICIT desc"_s;
    // Setting the text does not search by itself. Changing the combo to EM COLETA does, using the
    // text already in the field.
    janela->edtPesquisa->setText(u"SE-01"_s);
    janela->cbFiltro->setCurrentText(u"EM COLETA"_s);   // the combo searches at once
    QCOMPARE(Coluna(janela, u"NUMERO_SOLICIT"_s).join(u'\n'), Sql(emColeta.arg(u"SE-01"_s)));
    // The filtered list must not be empty; otherwise an empty window and an empty query would
    // agree without proving anything.
    QVERIFY(!Coluna(janela, u"NUMERO_SOLICIT"_s).isEmpty());
    janela->edtPesquisa->clear();
    QTest::keyClick(janela->edtPesquisa, Qt::Key_Return);
    // With an empty text the pattern becomes like '%%', which matches every number, so this
    // expects every request in collection within the period.
    QCOMPARE(Coluna(janela, u"NUMERO_SOLICIT"_s).join(u'\n'), Sql(emColeta.arg(QString())));
    janela->cbFiltro->setCurrentText(u"TODAS"_s);
}

void TestSolicitacaoJanelas::novaSolicitacaoImportaPontosEParametros()
{
    TViewSolicitacao *janela = AbrirSolicitacao({});
    // The window must be active before focus can be checked after Novo.
    QVERIFY(QTest::qWaitForWindowActive(janela));
    // Novo switches to the edit page with today's date and puts focus on the number field.
    Clicar(janela->btnNovo);
    QCOMPARE(janela->TabControl->currentWidget(), janela->TabCadastro);
    QVERIFY(janela->Campo(u"NUMERO_SOLICIT"_s)->hasFocus());
    QCOMPARE(qobject_cast<QDateEdit *>(janela->Campo(u"DATA"_s))->date(), QDate::currentDate());
    Digitar(janela->Campo(u"NUMERO_SOLICIT"_s), u"SE-0200/2025"_s);

    // The proposal brings its client, distance and number of samples.
    Escolher(u"001/2025"_s);
    Clicar(janela->LayoutCadastroEdit, u"rcProposta"_s);
    QCOMPARE(janela->findChild<QLabel *>(u"lblRazaoSocial"_s)->text(),
             Um(u"select RAZAO_SOCIAL from cad_clientes where codigo = 1"_s));
    QCOMPARE(qobject_cast<QLineEdit *>(janela->Campo(u"DIST_APRO_LAB"_s))->text(), u"35 km"_s);
    QCOMPARE(qobject_cast<QLineEdit *>(janela->Campo(u"QTD_AMOSTRA"_s))->text(), u"2"_s);

    // Clicking 8 px from the left at mid-height hits the check indicator itself. Checking it
    // rewrites the text to show "Sim".
    QTest::mouseClick(janela->ckCopiarProposta, Qt::LeftButton, {}, QPoint(8, janela->ckCopiarProposta->height() / 2));
    QVERIFY(janela->ckCopiarProposta->isChecked());
    QCOMPARE(janela->ckCopiarProposta->text(), u"Copiar proposta? \"Sim\""_s);

    // Required: the engineer (named by its hint) and the payment form.
    Clicar(janela->btnSalvar);
    QCOMPARE(janela->TabControl->currentWidget(), janela->TabCadastro);
    QVERIFY2(FGravador->Corpos().join(u' ').contains(QRegularExpression(u"Forma (de )?Pagamento"_s)),
             qPrintable(FGravador->Corpos().join(u" | "_s)));
    Escolher(u"PIX"_s);
    Clicar(janela->LayoutCadastroEdit, u"rcFomaPagamento"_s);
    Escolher(u"Eng.ª Patrícia"_s);
    Clicar(janela->LayoutCadastroEdit, u"rcEngenheiro"_s);
    QCOMPARE(janela->findChild<QLabel *>(u"lblEngenheiro"_s)->text(), u"Eng.ª Patrícia Gomes"_s);
    // The value is typed with a decimal comma; it is stored as 1075.50.
    Digitar(janela->Campo(u"VALOR_TOTAL"_s), u"1075,50"_s);
    Foto(janela, u"solicitacao-edicao"_s);
    Clicar(janela->btnSalvar);
    QCOMPARE(janela->TabControl->currentWidget(), janela->TabLista);
    const QString codigo = Um(u"select CODIGO from solicitacao_ensaio where NUMERO_SOLICIT = 'SE-0200/2025'"_s);
    // The expected row reads: client 1, engineer 2, proposal 1, "001/2025", copy flag 1, PROPOSTA
    // 'N' (nothing imported yet), payment 3 with "PIX", 1075.50 and user 1.
    QCOMPARE(Sql(u"select SOLICIT_CLIENTE, ID_ENGENHEIRO, COD_PROPOSTA_COMERCIAL, PROP_COMERCIAL, COPIARPROPOSTA, "
                 "PROPOSTA, COD_FORMA_PAGAMENTO, FORMA_PAGAMENTO, VALOR_TOTAL, ID_USUARIO from solicitacao_ensaio "
                 "where codigo = %1"_s.arg(codigo)),
             u"1\t2\t1\t001/2025\t1\tN\t3\tPIX\t1075.50\t1"_s);

    // "Ponto de Coleta" on it imports the proposal first.
    QVERIFY(janela->DataSource->DataSet()->Locate(u"CODIGO"_s, codigo.toInt()));
    // The flag read back from the form must be on, since the next click depends on it.
    QVERIFY(janela->CopiarProposta());
    // Because PROPOSTA is still 'N', this first click imports the proposal and reports it instead
    // of opening the points. The import runs with a progress bar, so the test waits up to 30 s for
    // the success message.
    Clicar(BotaoLateral(janela, janela->acAdicional2));
    const QString corpo = u"Dados da Proposta nº: 001/2025 copiados com sucesso para a Solicitação nº: SE-0200/2025"_s;
    QTRY_VERIFY_WITH_TIMEOUT(FGravador->Corpos().contains(corpo), 30000);
    QCOMPARE(FGravador->Mensagens.last().Title, u"Importação da proposta para solicitação"_s);
    QCOMPARE(FGravador->Mensagens.last().Icon, TiLike);
    QVERIFY(!janela->Progress->isVisible());
    QCOMPARE(Um(u"select PROPOSTA from solicitacao_ensaio where codigo = %1"_s.arg(codigo)), u"S"_s);
    // The proposal's two points bring 14 parameters with them, and the request is now marked 'S'.
    QCOMPARE(Um(u"select count(*) from solicitacao_parametro where COD_SOLICITACAO_ENSAIO = %1"_s.arg(codigo)), u"14"_s);
    QVERIFY(!janela->findChild<TViewSolicitacaoPontoColeta *>());

    // The second click opens the points.
    QTRY_VERIFY(janela->DataSource->DataSet()->Locate(u"CODIGO"_s, codigo.toInt()));
    // Now that PROPOSTA is 'S', the same button opens the points as a child of the main window.
    Clicar(BotaoLateral(janela, janela->acAdicional2));
    auto *pontos = janela->findChild<TViewSolicitacaoPontoColeta *>();
    QVERIFY(pontos);
    // The child window receives the request's CODIGO as text, not its number.
    QCOMPARE(pontos->IDSolicitacao(), codigo);
    // The page says which request it belongs to; its parameters page, which
    // request and which point.
    const QString solicitacao =
        u"Solicitação "_s + Um(u"select NUMERO_SOLICIT from solicitacao_ensaio where codigo = %1"_s.arg(codigo));
    // The points page title ends with " — Solicitação " followed by the request number read from
    // the database.
    QVERIFY2(pontos->lblTitulo->text().endsWith(u" — "_s + solicitacao), qPrintable(pontos->lblTitulo->text()));
    QCOMPARE(Coluna(pontos, u"LOCAL_COLETA"_s), (QStringList{u"Rio Barigui - Montante"_s, u"Saída da ETE"_s}));
    Foto(janela, u"solicitacao-pontos"_s);

    // A new point with a resolution, then "Add Parâmetros".
    Clicar(pontos->btnNovo);
    Digitar(pontos->Campo(u"LOCAL_COLETA"_s), u"Poco de monitoramento"_s);
    Escolher(u"ÁGUA SUBTERRÂNEA"_s);
    Clicar(pontos->LayoutCadastroEdit, u"recMatriz"_s);
    Escolher(u"CONAMA 357"_s);
    Clicar(pontos->LayoutCadastroEdit, u"redPortaria"_s);
    Digitar(pontos->Campo(u"ID_FRASCO"_s), u"F09"_s);
    Digitar(pontos->Campo(u"VALOR_AMOSTRA"_s), u"445,50"_s);
    Digitar(pontos->Campo(u"COORD_LAT"_s), u"-25.41"_s);
    Foto(janela, u"solicitacao-ponto-edicao"_s);
    Clicar(pontos->btnSalvar);
    const QString ponto = Um(u"select CODIGO from solicitacao_ponto_coleta where ID_FRASCO = 'F09'"_s);
    // Expected: the request code, matrix 2, resolution 1, ADD_PARAMETRO 'N', 445.50, -25.41, and a
    // generated identifier 6 characters long.
    QCOMPARE(Sql(u"select COD_SOLICITACAO_ENSAIO, COD_MATRIZ, COD_PORTARIA, ADD_PARAMETRO, VALOR_AMOSTRA, COORD_LAT, "
                 "length(COD_IDENTIFICADOR) from solicitacao_ponto_coleta where codigo = %1"_s.arg(ponto)),
             u"%1\t2\t1\tN\t445.50\t-25.41\t6"_s.arg(codigo));
    // Selects the new point so that "Add Parâmetros" acts on it.
    QVERIFY(pontos->DataSource->DataSet()->Locate(u"ID_FRASCO"_s, u"F09"_s));
    Clicar(pontos->TabLista, u"btnAdicional1"_s);
    // Adding parameters reports success through a message before the parameters window is looked
    // for.
    QTRY_VERIFY_WITH_TIMEOUT(FGravador->Corpos().contains(u"Parâmetros adicionado com sucesso!"_s), 30000);
    QCOMPARE(FGravador->Mensagens.last().Title, u"Adicionando parâmetros atravéz da portaria"_s);
    auto *parametros = pontos->findChild<TViewSolicitacaoParametros *>();
    QTRY_VERIFY(parametros);
    // The parameters window is bound to the point's CODIGO, and its identifier matches the point's
    // stored one.
    QCOMPARE(parametros->IDPontoColeta(), ponto);
    QVERIFY2(parametros->lblTitulo->text().endsWith(u" — "_s + solicitacao + u" — Ponto: Poco de monitoramento"_s),
             qPrintable(parametros->lblTitulo->text()));
    // The long title wraps: the page still fits beside the menu of a 1024 px screen.
    QVERIFY2(janela->minimumSizeHint().width() <= 780, qPrintable(QString::number(janela->minimumSizeHint().width())));
    QCOMPARE(parametros->CodIdentificador(),
             Um(u"select COD_IDENTIFICADOR from solicitacao_ponto_coleta where codigo = %1"_s.arg(ponto)));
    // Resolution 1 brings 8 parameters, and the point is marked 'S' so it will not add them again.
    QCOMPARE(Coluna(parametros, u"PARAMETRO"_s).size(), 8);
    QCOMPARE(Um(u"select ADD_PARAMETRO from solicitacao_ponto_coleta where codigo = %1"_s.arg(ponto)), u"S"_s);
    Foto(janela, u"solicitacao-parametros"_s);

    // "Voltar" twice: to the points, then to the requests.
    Clicar(parametros->TabLista, u"btnVoltarForm"_s);
    QCOMPARE(pontos->TabControlMain->currentWidget(), pontos->TabItemMain);
    Clicar(pontos->TabLista, u"btnVoltarForm"_s);
    QCOMPARE(janela->TabControlMain->currentWidget(), janela->TabItemMain);
}

void TestSolicitacaoJanelas::engenheiroPrecisaDeCliente()
{
    TViewSolicitacao *janela = AbrirSolicitacao({});
    Clicar(janela->btnNovo);
    // With no client yet, opening the engineer search is refused with exactly one attention
    // message.
    Clicar(janela->LayoutCadastroEdit, u"rcEngenheiro"_s);
    QCOMPARE(FGravador->Mensagens.size(), 1);
    QCOMPARE(FGravador->Mensagens.last().Title, u"Solicitação"_s);
    QCOMPARE(FGravador->Mensagens.last().Body, u"Selecione um cliente para poder pesquisar o engenheiro!"_s);
    QCOMPARE(FGravador->Mensagens.last().Icon, TiAttention);

    // The search lists the chosen client's engineers only.
    const auto engenheirosListados = [janela] {
        QStringList nomes;
        Listar(&nomes);
        Clicar(janela->LayoutCadastroEdit, u"rcEngenheiro"_s);
        nomes.sort();
        return nomes;
    };
    // Reads the client's engineers from the database. Empty lines are skipped, so a client with no
    // engineers gives an empty list.
    const auto engenheirosDoCliente = [this](int ACliente) {
        QStringList nomes = Sql(u"select NOME_ENGENHEIRO from cad_clientes_engenheiro where ID_CLIENTE = %1"_s.arg(ACliente))
                                .split(u'\n', Qt::SkipEmptyParts);
        nomes.sort();
        return nomes;
    };

    // Picking a client clears the engineer picked before.
    Escolher(Um(u"select RAZAO_SOCIAL from cad_clientes where codigo = 1"_s));
    Clicar(janela->LayoutCadastroEdit, u"recCliente"_s);
    // Client 1 has two engineers, which makes the comparison meaningful rather than one-to-one by
    // chance.
    QCOMPARE(engenheirosListados(), engenheirosDoCliente(1));
    QCOMPARE(engenheirosDoCliente(1).size(), 2);
    Escolher(u"Eng. Ricardo"_s);
    Clicar(janela->LayoutCadastroEdit, u"rcEngenheiro"_s);
    // The engineer picked for client 1 is stored as ID 1 in the record being edited.
    QCOMPARE(janela->DataSource->DataSet()->FieldByName(u"ID_ENGENHEIRO"_s).AsInteger(), 1);
    Escolher(Um(u"select RAZAO_SOCIAL from cad_clientes where codigo = 2"_s));
    // Switching to client 2 must null ID_ENGENHEIRO and blank its label, because the old engineer
    // belongs to another client.
    Clicar(janela->LayoutCadastroEdit, u"recCliente"_s);
    QVERIFY(janela->DataSource->DataSet()->FieldByName(u"ID_ENGENHEIRO"_s).IsNull());
    QCOMPARE(janela->findChild<QLabel *>(u"lblEngenheiro"_s)->text(), QString());
    QCOMPARE(engenheirosListados(), QStringList{u"Eng. Marcelo Pires"_s});
    // Cancel throws away the unsaved request so nothing of it reaches the tables.
    Clicar(janela->btnCancelar);
}

void TestSolicitacaoJanelas::trocarProposta_data()
{
    // Runs the proposal swap once for each answer to the confirmation question.
    QTest::addColumn<bool>("sim");
    QTest::newRow("yes clears and re-imports") << true;
    QTest::newRow("no keeps the points") << false;
}

void TestSolicitacaoJanelas::trocarProposta()
{
    QFETCH(bool, sim);
    // The recorder answers question boxes with this value, standing in for the user's Yes or No.
    FGravador->Resposta = sim;
    // SE-0101/2025 is request code 1, which has points and parameters from proposal 1.
    TViewSolicitacao *janela = AbrirSolicitacao(u"SE-0101/2025"_s);
    QCOMPARE(janela->DataSource->DataSet()->FieldByName(u"CODIGO"_s).AsInteger(), 1);
    janela->ChangeTab(janela->TabCadastro);
    Clicar(janela->btnEditar);
    Escolher(u"002/2025"_s);
    Clicar(janela->LayoutCadastroEdit, u"rcProposta"_s);
    // The client of a saved request stays.
    QCOMPARE(janela->DataSource->DataSet()->FieldByName(u"SOLICIT_CLIENTE"_s).AsInteger(), 1);
    Clicar(janela->btnSalvar);
    QCOMPARE(janela->TabControl->currentWidget(), janela->TabLista);
    // The question is searched among all messages rather than taken as the last one, because on
    // Yes a deletion notice follows it.
    const auto pergunta = std::find_if(FGravador->Mensagens.cbegin(), FGravador->Mensagens.cend(),
                                       [](const TQuenloraMessage &m) { return m.Title == u"Alteração de proposta"_s; });
    QVERIFY(pergunta != FGravador->Mensagens.cend());
    QCOMPARE(pergunta->Question, u"Deseja mudar a proposta?"_s);
    QCOMPARE(pergunta->Type, TyQuestion);
    // The header takes proposal 2 whatever the answer; only the points and parameters depend on
    // the answer.
    QCOMPARE(Sql(u"select COD_PROPOSTA_COMERCIAL, PROP_COMERCIAL, SOLICIT_CLIENTE from solicitacao_ensaio where codigo = 1"_s),
             u"2\t002/2025\t1"_s);
    // With No, the 2 points, the 14 parameters and PROPOSTA 'S' all stay as they were.
    if (!sim) {
        QCOMPARE(Um(u"select count(*) from solicitacao_ponto_coleta where COD_SOLICITACAO_ENSAIO = 1"_s), u"2"_s);
        QCOMPARE(Um(u"select count(*) from solicitacao_parametro where COD_SOLICITACAO_ENSAIO = 1"_s), u"14"_s);
        QCOMPARE(Um(u"select PROPOSTA from solicitacao_ensaio where codigo = 1"_s), u"S"_s);
        return;
    }
    QCOMPARE(FGravador->Mensagens.last().Title, u"Deletando dados anteriores da Solicitação"_s);
    QCOMPARE(FGravador->Mensagens.last().Body, u"Dados excluidos com sucesso"_s);
    // With Yes, PROPOSTA returns to 'N' and the children are deleted, so the next "Ponto de
    // Coleta" imports again.
    QCOMPARE(Sql(u"select PROPOSTA, COPIARPROPOSTA from solicitacao_ensaio where codigo = 1"_s), u"N\t1"_s);
    QCOMPARE(Um(u"select count(*) from solicitacao_ponto_coleta where COD_SOLICITACAO_ENSAIO = 1"_s), u"0"_s);
    QCOMPARE(Um(u"select count(*) from solicitacao_parametro where COD_SOLICITACAO_ENSAIO = 1"_s), u"0"_s);

    // "Ponto de Coleta" now brings proposal 2's point.
    QVERIFY(janela->DataSource->DataSet()->Locate(u"CODIGO"_s, 1));
    Clicar(BotaoLateral(janela, janela->acAdicional2));
    QTRY_VERIFY_WITH_TIMEOUT(FGravador->Corpos().contains(
                                 u"Dados da Proposta nº: 002/2025 copiados com sucesso para a Solicitação nº: SE-0101/2025"_s),
                             30000);
    QCOMPARE(Sql(u"select LOCAL_COLETA from solicitacao_ponto_coleta where COD_SOLICITACAO_ENSAIO = 1"_s),
             u"Rio Itaqui - Ponte da PR-090"_s);
    QCOMPARE(Um(u"select count(*) from solicitacao_parametro where COD_SOLICITACAO_ENSAIO = 1"_s), u"8"_s);
}

void TestSolicitacaoJanelas::copiarSolicitacao()
{
    // Request 2 loses its engineer, so copying it must fail before anything is written.
    Sql(u"update solicitacao_ensaio set ID_ENGENHEIRO = null where codigo = 2"_s);
    TViewSolicitacao *janela = AbrirSolicitacao(u"SE-0102/2025"_s);
    Clicar(BotaoLateral(janela, janela->acAdicional3));
    // The refusal is the only message, shown as an error.
    QCOMPARE(FGravador->Mensagens.size(), 1);
    QCOMPARE(FGravador->Mensagens.last().Title, u"Salvar como - Solicitação"_s);
    QCOMPARE(FGravador->Mensagens.last().Body, u"Engenheiro não informado. Informe o engenheiro e tente novamente."_s);
    QCOMPARE(FGravador->Mensagens.last().Icon, TiError);

    // SE-0101 has an engineer. The new number is queued for the input dialog before the click that
    // asks for it.
    QVERIFY(janela->DataSource->DataSet()->Locate(u"NUMERO_SOLICIT"_s, u"SE-0101/2025"_s));
    ResponderEntrada(u"SE-0300/2025"_s);
    Clicar(BotaoLateral(janela, janela->acAdicional3));
    const QString corpo = u"Dados da Solicitação nº: SE-0101/2025 copiados com sucesso para a Solicitação nº: SE-0300/2025"_s;
    QTRY_VERIFY_WITH_TIMEOUT(FGravador->Corpos().contains(corpo), 30000);
    // The list refreshes after the copy, so the test retries until the new number appears in it.
    QTRY_VERIFY(Coluna(janela, u"NUMERO_SOLICIT"_s).contains(u"SE-0300/2025"_s));
    QVERIFY(!janela->Progress->isVisible());
    const QString nova = Um(u"select CODIGO from solicitacao_ensaio where NUMERO_SOLICIT = 'SE-0300/2025'"_s);
    // The copy starts with FINANCEIRO 'NÃO' and EM_COLETA 0, whatever the source holds, and brings
    // all 14 parameters along.
    QCOMPARE(Sql(u"select FINANCEIRO, EM_COLETA from solicitacao_ensaio where codigo = %1"_s.arg(nova)), u"NÃO\t0"_s);
    QCOMPARE(Um(u"select count(*) from solicitacao_parametro where COD_SOLICITACAO_ENSAIO = %1"_s.arg(nova)), u"14"_s);

    // A refused copy shows its failure and no success.
    Gatilho(u"solicitacao_analise"_s, u"insert"_s, u"1 = 1"_s);
    const int antes = Um(u"select count(*) from solicitacao_ensaio"_s).toInt();
    ResponderEntrada(u"SE-0301/2025"_s);
    QVERIFY(janela->DataSource->DataSet()->Locate(u"NUMERO_SOLICIT"_s, u"SE-0101/2025"_s));
    const int mensagens = FGravador->Mensagens.size();
    Clicar(BotaoLateral(janela, janela->acAdicional3));
    // Waits for a new message, then gives 200 ms more so that any later success message would also
    // arrive before the checks.
    QTRY_VERIFY_WITH_TIMEOUT(FGravador->Mensagens.size() > mensagens, 30000);
    QTest::qWait(200);
    // The trigger is lifted as soon as the failure is seen, so the counts below are read without
    // it.
    RemoverPrimeiroGatilho();
    // A success message would name SE-0301, so its absence shows no success was reported.
    QVERIFY2(!FGravador->Corpos().join(u' ').contains(u"SE-0301/2025"_s), qPrintable(FGravador->Corpos().join(u" | "_s)));
    QVERIFY2(FGravador->Mensagens.last().Body.contains(u"Erro ao adicionar as análises. Retorno do servidor: "_s),
             qPrintable(FGravador->Mensagens.last().Body));
    // The request count is unchanged, so the failed copy left no header behind.
    QCOMPARE(Um(u"select count(*) from solicitacao_ensaio"_s).toInt(), antes);
}

void TestSolicitacaoJanelas::analiseCritica()
{
    TViewSolicitacao *janela = AbrirSolicitacao(u"SE-0101/2025"_s);
    // The first side button opens the analyses of request 1, which start with two rows.
    Clicar(BotaoLateral(janela, janela->acAdicional1));
    auto *analises = janela->findChild<TViewSolicitacaoAnalise *>();
    QVERIFY(analises);
    QCOMPARE(analises->IDSolicitacao(), u"1"_s);
    QCOMPARE(Coluna(analises, u"COD_ANALISE"_s).size(), 2);
    Clicar(analises->btnNovo);
    // Queues the analysis with the lowest internal code. Choosing it fills the critical-analysis
    // text, which must not be empty.
    Escolher(Um(u"select COD_INTERNO from cad_analise order by COD_INTERNO limit 1"_s));
    Clicar(analises->LayoutCadastroEdit, u"recAnaliseCritica"_s);
    auto *texto = qobject_cast<QPlainTextEdit *>(analises->Campo(u"ANALISE_CRITICA"_s));
    QVERIFY(!texto->toPlainText().isEmpty());
    // Focus and a cursor at the end make the typed words append to the filled text instead of
    // replacing it.
    texto->setFocus();
    texto->moveCursor(QTextCursor::End);
    QTest::keyClicks(texto, u" Apenas nesta."_s);
    Foto(janela, u"solicitacao-analise"_s);
    Clicar(analises->btnSalvar);
    QCOMPARE(Coluna(analises, u"COD_ANALISE"_s).size(), 3);
    // Exactly one saved row for request 1 and analysis 1 ends with the appended words.
    QCOMPARE(Um(u"select count(*) from solicitacao_analise where COD_SOLICITACAO = 1 and COD_ANALISE = 1 and ANALISE_CRITICA like '%Apenas nesta.'"_s),
             u"1"_s);
    Clicar(analises->TabLista, u"btnVoltarForm"_s);
    QCOMPARE(janela->TabControlMain->currentWidget(), janela->TabItemMain);
}

void TestSolicitacaoJanelas::imprimirFO102AeFO049()
{
    TViewSolicitacao *janela = AbrirSolicitacao(u"SE-0101/2025"_s);
    // Each print action must open a preview and show no message.
    for (QAction *acao : {janela->acImprimirFO1002A, janela->acImprimirFO49}) {
        bool mostrou = false;
        // The hook marks that a preview opened, takes a screenshot named after the action's text,
        // and rejects the preview so the click can return.
        QuandoAbrir<TReportPreview>([&mostrou, acao](TReportPreview *APrevia) {
            mostrou = true;
            APrevia->resize(900, 700);
            Foto(APrevia, acao->text() + u"-previa"_s);
            APrevia->reject();
        });
        Clicar(BotaoLateral(janela, acao));
        // The flag is checked right after the click, so the preview must open during that click.
        QVERIFY(mostrou);
        QVERIFY2(FGravador->Mensagens.isEmpty(), qPrintable(FGravador->Corpos().join(u" | "_s)));
    }
    // The same two reports are also exported straight to PDF for request 1 in the harness's
    // folder. More than 1000 bytes shows the files hold real content.
    auto relatorios = TModelRelatoriosFactory::New()->RelatorioSolicitacao();
    const QString fo102a = FDir.filePath(u"FO102A.pdf"_s);
    const QString fo049 = FDir.filePath(u"FO049.pdf"_s);
    relatorios->FO102A()->Params(u"Codigo"_s, u"1"_s).ExportPDF(fo102a);
    relatorios->FO049()->Params(u"Codigo"_s, u"1"_s).ExportPDF(fo049);
    QVERIFY(QFileInfo(fo102a).size() > 1000);
    QVERIFY(QFileInfo(fo049).size() > 1000);
    // When the screenshot folder variable is set, the PDFs are also copied there beside the
    // screenshots.
    if (const QString pasta = qEnvironmentVariable("QUENLORA_SCREENSHOTS"); !pasta.isEmpty()) {
        QFile::copy(fo102a, pasta + u"/FO102A.pdf"_s);
        QFile::copy(fo049, pasta + u"/FO049.pdf"_s);
    }
}

// Uses QApplication because these tests create widgets.
QUENLORA_CLIENT_TEST_MAIN(TestSolicitacaoJanelas, QApplication)
#include "tst_solicitacao_janelas.moc"
