// The registration template (driven through the banks window and a
// status-filtered window), the form managers and the search dialog, with
// real widgets against the private service.

#include "ClientTestSupport.h"
#include "controller/TController.h"
#include "controller/events/TEventBus.h"
#include "controller/events/iEvents.h"
#include "controller/forms/TControllerForms.h"
#include "controller/forms/TControllerFormsByEvents.h"
#include "model/data/TDataSet.h"
#include "model/data/TDataSetModel.h"
#include "model/entities/IModelEntidade.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "view/cadastros/TViewBancos.h"
#include "view/main/TViewMain.h"
#include "view/pesquisa/TViewPesquisa.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

// Payment forms: a window with the active-status filter.
class JanelaFormaPagamento final : public TViewTemplate {
public:
    // The steps run in this order: title, search parameters, status filter, list columns, fields.
    // FormCreate comes last, after everything it builds from is declared.
    JanelaFormaPagamento()
    {
        setWindowTitle(u"Forma Pagamento"_s);
        lblTitulo->setText(u"Cadastro de formas de pagamento"_s);
        FParamsPesquisa = {u"CONSULTA"_s};
        // Declaring the status filter makes LayoutFiltro visible and the list load only rows whose
        // STATUS matches the checkbox; filtroDeStatus checks both states.
        UsarFiltroStatus(u"STATUS"_s);
        SetTextosLista({{.Coluna = u"FORMA_PAGAMENTO"_s}, {.Coluna = u"CODIGO"_s}});
        CriarCampos({{.Legenda = u"Descrição da Forma de Pagamento *"_s, .Coluna = u"FORMA_PAGAMENTO"_s,
                      .Obrigatorio = true, .Hint = u"Descrição da Forma de Pagamento"_s}});
        FormCreate();
    }

protected:
    // The override picks which model entity the template lists and saves, here payment forms.
    std::shared_ptr<IModelEntidade> Entidade() override { return FController->Model()->Entidade()->FormaPagamento(); }
};

// A child window that reloads for the client it is told about.
class JanelaFilha final : public QWidget {
public:
    JanelaFilha()
    {
        setWindowTitle(u"Cad Engenheiro"_s);
        // Criadas counts constructions across all instances; filhaNoPaiEEvento expects 1 to prove
        // the child page is reused.
        ++Criadas;
        TEventBus::Default().Subscribe<iEventCliente>(this, [this](const std::shared_ptr<iEventCliente> &e) {
            Cliente = e->CodigoCliente();
        });
    }
    int Cliente = 0;
    static inline int Criadas = 0;
};

class TestForms : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void abreNaLista();
    void novoECancelar();
    void novoESalvarPeloTeclado();
    void editarComObrigatorioVazio();
    void gravacaoRecusadaFicaEmEdicao();
    void excluirPergunta_data();
    void excluirPergunta();
    void listaVaziaDesligaBotoes();
    void filtroDeStatus();
    void umaPaginaPorChave();
    void filhaNoPaiEEvento();
    void pesquisaListaEEscolhe();
    void pesquisaVaziaEEsc();
    void imagens();
};

// Runs once: fixed locale, the service started, and the message recorder installed so message
// boxes are captured instead of shown.
void TestForms::initTestCase()
{
    ClienteTeste::LocalePadrao();
    ClienteTeste::IniciarServico();
    ClienteTeste::InstalarGravador();
}

// Runs before every test: the database is reloaded to its seed, so counts like 5 banks hold.
// Recorded messages are cleared, and confirmations default to yes.
void TestForms::init()
{
    ClienteTeste::RecarregarBanco();
    ClienteTeste::Gravador().Mensagens.clear();
    ClienteTeste::Gravador().Resposta = true;
}

namespace {

int Linhas(TViewTemplate &AJanela)
{
    return AJanela.DataSource->rowCount();
}

// Browsing: Novo, Editar, Excluir, Voltar on; Salvar, Cancelar off; fields locked.
void ConfereNavegacao(TViewTemplate &AJanela)
{
    // acExcluir is not checked here because it depends on whether the list has rows; callers check
    // it where that is known.
    QVERIFY(AJanela.acNovo->isEnabled());
    QVERIFY(AJanela.acEditar->isEnabled());
    QVERIFY(AJanela.acVoltar->isEnabled());
    QVERIFY(!AJanela.acSalvar->isEnabled());
    QVERIFY(!AJanela.acCancelar->isEnabled());
    QVERIFY(!AJanela.LayoutCadastroEdit->isEnabled());
}

// Editing turns every navigation action off, including Excluir, and unlocks the field layout.
void ConfereEdicao(TViewTemplate &AJanela)
{
    QVERIFY(!AJanela.acNovo->isEnabled());
    QVERIFY(!AJanela.acEditar->isEnabled());
    QVERIFY(!AJanela.acExcluir->isEnabled());
    QVERIFY(!AJanela.acVoltar->isEnabled());
    QVERIFY(AJanela.acSalvar->isEnabled());
    QVERIFY(AJanela.acCancelar->isEnabled());
    QVERIFY(AJanela.LayoutCadastroEdit->isEnabled());
}

} // namespace

void TestForms::abreNaLista()
{
    TViewBancos janela;
    QCOMPARE(janela.windowTitle(), u"Cadastro de Bancos"_s);
    QCOMPARE(janela.lblTitulo->text(), u"Cadastro de Bancos"_s);
    QCOMPARE(janela.State(), TSNone);
    QCOMPARE(janela.TabControl->currentWidget(), janela.TabLista);
    // Five rows come from the seeded cad_bancos table that init reloads.
    QCOMPARE(Linhas(janela), 5);
    QVERIFY(janela.acExcluir->isEnabled());
    QVERIFY(janela.acImprimir->isEnabled());
    QVERIFY(janela.LayoutFiltro->isHidden());
    QVERIFY(janela.lyFiltroData->isHidden());
    QCOMPARE(janela.edtPesquisa->placeholderText(), u"Digite algo e pressione ENTER"_s);
    ConfereNavegacao(janela);
    // Campo finds a field by its column name ("banco") as well as by its widget name ("edtBanco"
    // elsewhere).
    QCOMPARE(janela.Campo(u"banco"_s)->property("Tag").toInt(), 2);
    QCOMPARE(janela.Campo(u"banco"_s)->property("Hint").toString(), u"Nome do Banco"_s);
}

void TestForms::novoECancelar()
{
    TViewBancos janela;
    janela.acNovo->trigger();
    QCOMPARE(janela.State(), TSInsert);
    QCOMPARE(janela.TabControl->currentWidget(), janela.TabCadastro);
    ConfereEdicao(janela);

    janela.acCancelar->trigger();
    QCOMPARE(janela.State(), TSNone);
    QCOMPARE(janela.TabControl->currentWidget(), janela.TabLista);
    ConfereNavegacao(janela);
    QVERIFY(janela.acExcluir->isEnabled());
    QCOMPARE(Linhas(janela), 5);
    // Cancelling an insert writes nothing: the table still holds its 5 seeded rows.
    QCOMPARE(ClienteTeste::Escalar(u"select count(*) from cad_bancos"_s), u"5"_s);
}

void TestForms::novoESalvarPeloTeclado()
{
    TViewBancos janela;
    janela.resize(900, 600);
    janela.show();
    // The window must be shown and exposed for keyboard focus and key clicks to work.
    QVERIFY(QTest::qWaitForWindowExposed(&janela));

    janela.acNovo->trigger();
    auto *compe = qobject_cast<QLineEdit *>(janela.Campo(u"edtCodCompe"_s));
    auto *nome = qobject_cast<QLineEdit *>(janela.Campo(u"edtBanco"_s));
    // Focus reaches the first field after the event loop runs, hence QTRY instead of a plain
    // compare.
    QTRY_COMPARE(QApplication::focusWidget(), compe);
    QTest::keyClicks(compe, u"260"_s);
    // Enter moves on as Tab does.
    QTest::keyClick(compe, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), nome);
    QTest::keyClicks(nome, u"NU PAGAMENTOS S.A."_s);
    QTest::keyClick(nome, Qt::Key_Return);
    janela.acSalvar->trigger();
    // The save runs as a background task; Gravando turns false when it is done, and only then are
    // the results checked.
    QTRY_VERIFY(!janela.Gravando());

    QCOMPARE(ClienteTeste::Escalar(u"select banco from cad_bancos where codCOMPE = '260'"_s), u"NU PAGAMENTOS S.A."_s);
    QCOMPARE(ClienteTeste::Escalar(u"select ID_USUARIO from cad_bancos where codCOMPE = '260'"_s), u"1"_s);
    QCOMPARE(janela.State(), TSNone);
    QCOMPARE(janela.TabControl->currentWidget(), janela.TabLista);
    // The new bank makes 6 rows: the list is reloaded after a successful save.
    QCOMPARE(Linhas(janela), 6);
    ConfereNavegacao(janela);
}

void TestForms::editarComObrigatorioVazio()
{
    TViewBancos janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    janela.ListView->setFocus();
    janela.ListView->setCurrentIndex(janela.DataSource->index(1, 0));
    // Enter on a list row opens that record on the registration tab.
    QTest::keyClick(janela.ListView, Qt::Key_Return);
    QCOMPARE(janela.TabControl->currentWidget(), janela.TabCadastro);

    auto *nome = qobject_cast<QLineEdit *>(janela.Campo(u"banco"_s));
    const QString original = nome->text();
    QVERIFY(!original.isEmpty());
    janela.acEditar->trigger();
    QCOMPARE(janela.State(), TSEdit);
    nome->setFocus();
    nome->selectAll();
    // Deleting the text empties the required name field, so the save below must be refused.
    QTest::keyClick(nome, Qt::Key_Delete);
    janela.acSalvar->trigger();

    // Exactly one message, naming the field by its Hint, not by its caption "Nome do banco *".
    QCOMPARE(ClienteTeste::Gravador().Mensagens.size(), 1);
    QCOMPARE(ClienteTeste::Gravador().Mensagens.first().Body, u"O campo, Nome do Banco, precisa ser preenchido!"_s);
    QCOMPARE(janela.State(), TSEdit);
    QCOMPARE(janela.TabControl->currentWidget(), janela.TabCadastro);
    // Focus goes back to the empty field so the user can fill it in.
    QTRY_COMPARE(QApplication::focusWidget(), nome);
    ConfereEdicao(janela);
    // The refused save left the stored row unchanged: the original name is still there once.
    QCOMPARE(ClienteTeste::Escalar(u"select count(*) from cad_bancos where banco = '%1'"_s.arg(original)), u"1"_s);

    janela.acCancelar->trigger();
    ConfereNavegacao(janela);
}

void TestForms::gravacaoRecusadaFicaEmEdicao()
{
    TViewBancos janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    janela.acNovo->trigger();
    QTest::keyClicks(janela.Campo(u"codCOMPE"_s), u"208"_s);
    QTest::keyClicks(janela.Campo(u"banco"_s), u"BANCO BTG PACTUAL S.A."_s);
    // Renaming the table makes the server reject the insert without touching the window's state.
    ClienteTeste::Executar(u"RENAME TABLE cad_bancos TO cad_bancos_fora"_s);
    janela.btnSalvar->click();
    QTRY_VERIFY(!janela.Gravando());
    // The name is restored before the checks, so a failing check cannot leave the table renamed
    // for later tests.
    ClienteTeste::Executar(u"RENAME TABLE cad_bancos_fora TO cad_bancos"_s);

    // The refusal reaches the error display; nothing the user typed is lost.
    QCOMPARE(ClienteTeste::Gravador().Mensagens.size(), 1);
    QVERIFY(ClienteTeste::Gravador().Mensagens.first().Body.contains(u"Erro ao salvar o registro:"_s));
    QCOMPARE(janela.State(), TSInsert);
    QCOMPARE(janela.TabControl->currentWidget(), janela.TabCadastro);
    ConfereEdicao(janela);
    QCOMPARE(qobject_cast<QLineEdit *>(janela.Campo(u"banco"_s))->text(), u"BANCO BTG PACTUAL S.A."_s);

    // The same typed values are saved again once the table exists; one row with code 208 proves
    // nothing was lost.
    janela.btnSalvar->click();
    QTRY_VERIFY(!janela.Gravando());
    QCOMPARE(ClienteTeste::Escalar(u"select count(*) from cad_bancos where codCOMPE = '208'"_s), u"1"_s);
    QCOMPARE(janela.State(), TSNone);
    QCOMPARE(Linhas(janela), 6);
}

void TestForms::excluirPergunta_data()
{
    QTest::addColumn<bool>("resposta");
    QTest::addColumn<int>("restantes");
    QTest::newRow("declined") << false << 5;
    // Declining keeps all 5 rows; confirming deletes one, leaving 4.
    QTest::newRow("confirmed") << true << 4;
}

void TestForms::excluirPergunta()
{
    QFETCH(bool, resposta);
    QFETCH(int, restantes);
    // The recorder answers the delete confirmation with this row's value.
    ClienteTeste::Gravador().Resposta = resposta;
    TViewBancos janela;
    // The selected row goes, not the first one.
    janela.ListView->setCurrentIndex(janela.DataSource->index(2, 0));
    // The name is read before the delete so the database can be checked for it afterwards.
    const QString escolhido = janela.DataSource->index(2, 0).data().toString();
    janela.acExcluir->trigger();
    QTRY_VERIFY(!janela.Gravando());
    // The one message is the confirmation question, asked in both rows.
    QCOMPARE(ClienteTeste::Gravador().Mensagens.size(), 1);
    QCOMPARE(Linhas(janela), restantes);
    QCOMPARE(ClienteTeste::Escalar(u"select count(*) from cad_bancos where banco = '%1'"_s.arg(escolhido)),
             resposta ? u"0"_s : u"1"_s);
    QCOMPARE(janela.TabControl->currentWidget(), janela.TabLista);
}

void TestForms::listaVaziaDesligaBotoes()
{
    // With no rows, the window must switch off the actions that need a record.
    ClienteTeste::Executar(u"delete from cad_bancos"_s);
    TViewBancos janela;
    QCOMPARE(Linhas(janela), 0);
    QVERIFY(!janela.acExcluir->isEnabled());
    QVERIFY(!janela.acImprimir->isEnabled());
    QVERIFY(!janela.acAdicional1->isEnabled());
    // ChekRecord reports false when there is no current record.
    QVERIFY(!janela.ChekRecord());
}

void TestForms::filtroDeStatus()
{
    // One row is set inactive first, so both filter states have rows to count.
    ClienteTeste::Executar(u"update cad_forma_pagamento set STATUS = 0 where CODIGO = 1"_s);
    const int ativos = ClienteTeste::Escalar(u"select count(*) from cad_forma_pagamento where STATUS = 1"_s).toInt();
    const int inativos = ClienteTeste::Escalar(u"select count(*) from cad_forma_pagamento where STATUS = 0"_s).toInt();
    QVERIFY(ativos > 0 && inativos > 0);
    JanelaFormaPagamento janela;
    QVERIFY(!janela.LayoutFiltro->isHidden());
    QCOMPARE(janela.chkStatus->text(), u"Filtrar/Status Ativo"_s);
    QCOMPARE(Linhas(janela), ativos);

    // The first click switches the filter to inactive rows; Status() then gives "0" and the list
    // reloads.
    janela.chkStatus->click();
    QCOMPARE(janela.chkStatus->text(), u"Filtrar/Status Desativado"_s);
    QCOMPARE(janela.Status(), u"0"_s);
    QCOMPARE(Linhas(janela), inativos);

    // A second click switches back to active rows.
    janela.chkStatus->click();
    QCOMPARE(janela.chkStatus->text(), u"Filtrar/Status Ativo"_s);
    QCOMPARE(Linhas(janela), ativos);
}

void TestForms::umaPaginaPorChave()
{
    TViewMain principal;
    QTabWidget *abas = principal.TabControlForms();
    const int inicial = abas->count();
    principal.Sub_BancosClick();
    // A second click with the same key adds no tab; the existing page becomes current.
    principal.Sub_BancosClick();
    QCOMPARE(abas->count(), inicial + 1);
    // A QPointer turns null when the window is destroyed, so its deletion can be observed.
    QPointer<QWidget> janela = abas->currentWidget()->findChild<TViewBancos *>();
    QVERIFY(janela);
    QCOMPARE(abas->tabText(abas->currentIndex()), u"Cadastro de Bancos"_s);
    QCOMPARE(abas->currentWidget()->objectName(), u"Bancos"_s);

    auto *fechar = qobject_cast<QToolButton *>(abas->tabBar()->tabButton(abas->currentIndex(), QTabBar::RightSide));
    QVERIFY(fechar);
    QCOMPARE(fechar->property("TagString").toString(), u"Bancos"_s);
    // The tab's close button carries the page key in TagString; clicking it closes that page and
    // shows the home tab.
    fechar->click();
    QCOMPARE(abas->count(), inicial);
    QCOMPARE(abas->currentWidget(), principal.TabHome());
    // The window is destroyed only after the event loop runs, hence QTRY.
    QTRY_VERIFY(janela.isNull());

    // Opening again creates a new window.
    principal.Sub_BancosClick();
    QCOMPARE(abas->count(), inicial + 1);
}

void TestForms::filhaNoPaiEEvento()
{
    // The factory is registered under the key GetForm uses; the counter is reset after, so only
    // windows made in this test are counted.
    TControllerFormsByEvents::RegistrarClasse(u"ClienteEngenheiro"_s, [] { return new JanelaFilha; });
    JanelaFilha::Criadas = 0;
    TViewBancos pai;
    // The event controller is bound to the parent's TabControlMain, where child pages are added as
    // tabs.
    auto eventos = TController::New()->Events(pai.TabControlMain);
    for (const int cliente : {1, 2}) {
        // The child page must exist before the notify so its subscription is in place when the
        // event is posted.
        eventos->GetViewCliente(&pai);
        eventos->GetEvent()->EventCliente()->NomeCliente(u"Cliente"_s).CodigoCliente(cliente).NotifyCliente();
        auto *filha = static_cast<JanelaFilha *>(eventos->GetForm(u"ClienteEngenheiro"_s));
        QCOMPARE(filha->Cliente, cliente);
        QCOMPARE(pai.TabControlMain->currentWidget()->objectName(), u"ClienteEngenheiro"_s);
        pai.TabControlMain->setCurrentWidget(pai.TabItemMain);   // "Voltar"
    }
    // The same child page served both clients.
    QCOMPARE(JanelaFilha::Criadas, 1);
    // Two tabs: the parent's own page and the single child page.
    QCOMPARE(pai.TabControlMain->count(), 2);
    // Removing the child takes its tab out; GetForm then gives nullptr for the key.
    eventos->RemoveViewCliente();
    QCOMPARE(pai.TabControlMain->count(), 1);
    QCOMPARE(eventos->GetForm(u"ClienteEngenheiro"_s), nullptr);
}

void TestForms::pesquisaListaEEscolhe()
{
    // The chosen row's code, name and id are written into this object when the user picks.
    auto escolha = TExecuteInterface::New();
    int chamadas = 0;
    TViewPesquisa dialogo;
    dialogo.SetTipoPesquisa(PBancos)
        .SetTitulo(u"Pesquisa de Bancos"_s)
        .SetParamStatus(sInativo, true)
        .SetInterface(escolha)
        .SetExecuteOnClose([&](const std::shared_ptr<iExecuteInterface> &) { ++chamadas; });
    dialogo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialogo));
    // The dialog opens at a fixed 800 by 500.
    QCOMPARE(dialogo.size(), QSize(800, 500));
    QCOMPARE(dialogo.txtTitulo()->text(), u"Pesquisa de Bancos"_s);
    // Opening lists the matches of the empty text at once.
    QCOMPARE(dialogo.ListView()->count(), 5);

    dialogo.edtPesquisa()->setFocus();
    QTest::keyClicks(dialogo.edtPesquisa(), u"ITA"_s);
    QTest::keyClick(dialogo.edtPesquisa(), Qt::Key_Return);
    // Enter filters by the typed text; "ITA" leaves one bank.
    QCOMPARE(dialogo.ListView()->count(), 1);
    // With matches, focus moves to the list so Enter can pick straight away.
    QTRY_COMPARE(QApplication::focusWidget(), dialogo.ListView());
    // Enter on the list picks the row: the callback runs once, the choice is filled in, and the
    // dialog hides.
    QTest::keyClick(dialogo.ListView(), Qt::Key_Return);
    QCOMPARE(chamadas, 1);
    QCOMPARE(escolha->Codigo(), u"4"_s);
    QCOMPARE(escolha->Nome(), u"ITAÚ UNIBANCO S.A."_s);
    QCOMPARE(escolha->Id(), u"0"_s);
    QVERIFY(!dialogo.isVisible());
}

void TestForms::pesquisaVaziaEEsc()
{
    int chamadas = 0;
    TViewPesquisa dialogo;
    dialogo.SetTipoPesquisa(PClientesEngenheiro)
        .SetIdPesquisa(u"1"_s)
        .SetInterface(TExecuteInterface::New())
        .SetExecuteOnClose([&](const std::shared_ptr<iExecuteInterface> &) { ++chamadas; });
    dialogo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialogo));
    QCOMPARE(dialogo.ListView()->count(), 2);   // only client 1's engineers

    QTest::keyClicks(dialogo.edtPesquisa(), u"zzz"_s);
    QTest::keyClick(dialogo.edtPesquisa(), Qt::Key_Return);
    QCOMPARE(dialogo.ListView()->count(), 0);
    // Enter on an empty list picks nothing; the dialog stays open and the callback is not run.
    QTest::keyClick(dialogo.ListView(), Qt::Key_Return);
    QVERIFY(dialogo.isVisible());
    QCOMPARE(chamadas, 0);

    // Escape closes the dialog without a choice, so the callback is still not run.
    QTest::keyClick(&dialogo, Qt::Key_Escape);
    QVERIFY(!dialogo.isVisible());
    QCOMPARE(chamadas, 0);
}

// With QUENLORA_SCREENSHOT_DIR set, saves pictures of the banks window and
// the search dialog for a person to look at.
void TestForms::imagens()
{
    const QString pasta = qEnvironmentVariable("QUENLORA_SCREENSHOT_DIR");
    if (pasta.isEmpty())
        QSKIP("QUENLORA_SCREENSHOT_DIR not set");
    TViewMain principal;
    principal.resize(1280, 800);
    principal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principal));
    principal.Sub_BancosClick();
    auto *janela = principal.TabControlForms()->currentWidget()->findChild<TViewBancos *>();
    janela->ListView->setCurrentIndex(janela->DataSource->index(1, 0));
    // The short waits let the window repaint before each picture is grabbed.
    QTest::qWait(50);
    principal.grab().save(pasta + u"/bancos-lista.png"_s);
    janela->acEditar->trigger();
    // After starting the edit, the registration tab is switched to explicitly before the second
    // picture is grabbed.
    janela->ChangeTab(janela->TabCadastro);
    QTest::qWait(50);
    principal.grab().save(pasta + u"/bancos-edicao.png"_s);
    janela->acCancelar->trigger();

    // The dialog is a child of the main window, so its picture shows it over the main window.
    TViewPesquisa dialogo(&principal);
    dialogo.SetTipoPesquisa(PClientes).SetTitulo(u"Pesquisa de Clientes"_s).SetInterface(TExecuteInterface::New());
    dialogo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialogo));
    QTest::qWait(50);
    dialogo.grab().save(pasta + u"/pesquisa-clientes.png"_s);
}

QTEST_MAIN(TestForms)
#include "tst_framework_forms.moc"
