// The pieces every window is built from: the task runner bound to its
// window, guarded buttons, pickers, child pages, the icon column, the
// date-filter combo, the unsaved-edit question, the saved row staying
// selected and the keyboard. Real widgets against the private service.

#include "ClientTestSupport.h"
#include "controller/TControllerThread.h"
#include "controller/events/TEventBus.h"
#include "controller/events/iEvents.h"
#include "controller/TController.h"
#include "controller/events/TEvents.h"
#include "core/ExceptionQuenlora.h"
#include "core/TRequisicaoUi.h"
#include "model/data/TDataSet.h"
#include "model/data/TDataSetModel.h"
#include "model/entities/IModelEntidade.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "view/cadastros/TViewBancos.h"
#include "view/main/TViewMain.h"
#include "view/login/TViewUpdateProgress.h"
#include "view/pesquisa/TViewPesquisa.h"
#include "view/tema/TTema.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSemaphore>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <atomic>

using namespace Qt::StringLiterals;

namespace {

// Banks, with a spare action whose handler fails and a background task the
// test controls.
class JanelaBancos final : public TViewTemplate {
public:
    JanelaBancos()
    {
        setWindowTitle(u"Bancos"_s);
        lblTitulo->setText(u"Cadastro de Bancos"_s);
        FParamsPesquisa = {u"Consulta"_s};
        SetTextosLista({{.Coluna = u"banco"_s}, {.Coluna = u"codCOMPE"_s}});
        CriarCampos({
            {.Legenda = u"Código COMPE *"_s, .Coluna = u"codCOMPE"_s, .Obrigatorio = true, .Hint = u"Código COMPE"_s,
             .Nome = u"edtCodCompe"_s},
            {.Legenda = u"Nome do banco *"_s, .Coluna = u"banco"_s, .Obrigatorio = true, .Hint = u"Nome do Banco"_s,
             .Nome = u"edtBanco"_s},
        });
        AdicionarAcao(acAdicional1, u"Falhar"_s, [] {
            throw ExceptionQuenlora(u"A consulta falhou: sem rede."_s, u"JanelaBancos"_s, u"Teste"_s);
        });
        FormCreate();
    }
    // Starts a task that waits for ALibera and counts its completion.
    void Tarefa(QSemaphore *ALibera, std::atomic<int> *AConcluidas)
    {
        auto tarefa = FControllerThread;
        tarefa->OnFinalyProc([this, AConcluidas] {
                  ++*AConcluidas;
                  Search();
              })
            .Thread([ALibera] { ALibera->acquire(); });
    }
    std::shared_ptr<iControllerThread> Runner() const { return FControllerThread; }

protected:
    std::shared_ptr<IModelEntidade> Entidade() override { return FController->Model()->Entidade()->Bancos(); }
};

// Accounts of one bank, as a child page: the icon column, the picker and
// the parent's parameters.
class JanelaContasDoBanco final : public TViewTemplateFilho {
public:
    JanelaContasDoBanco()
    {
        setObjectName(u"JanelaContasDoBanco"_s);
        setWindowTitle(u"Contas"_s);
        lblTitulo->setText(u"Contas do banco"_s);
        FParamsPesquisa = {u"CONSULTA"_s};
        UsarFiltroStatus(u"STATUS"_s);
        SetTextosLista({{.Coluna = u"NOME_CONTA"_s},
                        {.Coluna = u"CONTA_BANCARIA"_s, .Icones = {{u"1"_s, TIconeLista::Concluido},
                                                                  {u"true"_s, TIconeLista::Concluido}}}});
        CriarCampos({{.Legenda = u"Nome da Conta *"_s, .Coluna = u"NOME_CONTA"_s, .Obrigatorio = true,
                      .Hint = u"Nome da Conta"_s},
                     {.Legenda = u"Banco *"_s, .Coluna = u"banco"_s, .Tipo = TTipoCampo::Pesquisa, .Obrigatorio = true,
                      .Hint = u"Pesquisar Bancos"_s, .ColunaExibicao = u"nomeBanco"_s, .Texto = u"Escolha o banco"_s,
                      .Escolha = {.Tipo = PBancos, .Titulo = u"Pesquisa de Bancos"_s,
                                  .Colunas = {{TValorEscolha::Codigo, u"banco"_s},
                                              {TValorEscolha::Nome, u"nomeBanco"_s}}}}});
        OuvirPai<iEventCliente>(u"ChaveDeTeste"_s, {u"Pai"_s}, [](const iEventCliente &AEvento) {
            return QStringList{QString::number(AEvento.CodigoCliente())};
        });
        FormCreate();
    }
    int Eventos = 0;

protected:
    // The accounts statement knows CONSULTA and STATUS only: the parent's
    // value is kept, not sent.
    void ColetarParametros(IModelEntidade &AEntidade) override { TViewTemplate::ColetarParametros(AEntidade); }
    void AoEventoPai() override { ++Eventos; }
    std::shared_ptr<IModelEntidade> Entidade() override { return FController->Model()->Entidade()->Contas(); }
};

// Payables with the situation combo declared.
class JanelaSituacao final : public TViewTemplate {
public:
    JanelaSituacao()
    {
        setWindowTitle(u"Situação"_s);
        FParamsPesquisa = {u"CONSULTA"_s};
        UsarFiltroData(true);
        DataInicial->setDate(QDate(2000, 1, 1));
        DataFinal->setDate(QDate(2100, 1, 1));
        UsarFiltroCombo({.Parametro = u"SITUACAO"_s,
                         .Opcoes = {{u"TODOS"_s, u"%%"_s}, {u"ABERTO"_s, u"A"_s}, {u"VENCIDO"_s, u"V"_s},
                                    {u"PAGO"_s, u"P"_s}},
                         .Inicial = 1});
        SetTextosLista({{.Coluna = u"Razao_Social"_s}, {.Coluna = u"SITUACAO"_s}});
        FormCreate();
    }

protected:
    std::shared_ptr<IModelEntidade> Entidade() override { return FController->Model()->Entidade()->ContasPagar(); }
};

// Answers the next unsaved-edit question with the button named ABotao.
void Responder(const QString &ABotao, bool *APerguntou)
{
    QTimer::singleShot(0, [ABotao, APerguntou] {
        auto *caixa = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!caixa || caixa->objectName() != u"dlgAlteracoes"_s) {
            Responder(ABotao, APerguntou);
            return;
        }
        *APerguntou = true;
        QTest::mouseClick(caixa->findChild<QPushButton *>(ABotao), Qt::LeftButton);
    });
}

void Digitar(QWidget *ACampo, const QString &ATexto)
{
    auto *edit = qobject_cast<QLineEdit *>(ACampo);
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, ATexto);
}

// Picks, in the next search dialog, the first row whose name starts with ANome.
void EscolherNaPesquisa(const QString &ANome, int ATentativas = 100)
{
    QTimer::singleShot(20, [ANome, ATentativas] {
        auto *dialogo = qobject_cast<TViewPesquisa *>(QApplication::activeModalWidget());
        if (!dialogo || dialogo->ListView()->count() == 0) {
            if (ATentativas > 0)
                EscolherNaPesquisa(ANome, ATentativas - 1);
            return;
        }
        for (int i = 0; i < dialogo->ListView()->count(); ++i)
            if (dialogo->ListView()->item(i)->data(TViewPesquisa::RoleNome).toString().startsWith(ANome)) {
                dialogo->ListView()->setCurrentRow(i);
                break;
            }
        dialogo->Selecionar();
    });
}

QStringList Corpos()
{
    QStringList corpos;
    for (const auto &m : std::as_const(ClienteTeste::Gravador().Mensagens))
        corpos.append(m.Body);
    return corpos;
}

} // namespace

class TestJanelas : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void tarefaDeJanelaFechadaNaoVolta();
    void tarefaEsperaRequisicaoDaInterface();
    void acaoAdicionalComFalhaMostraMensagem();
    void escolhaDeclaradaPreencheColunas();
    void filhaRecebeOPaiEVolta();
    void comboDeSituacaoDeclarado();
    void fecharAbaComAlteracoes_data();
    void fecharAbaComAlteracoes();
    void sairComAlteracoesPergunta();
    void registroSalvoFicaSelecionado();
    void teclado();
    void cadastroSoPeloTeclado();
    void tabGiraNaPaginaEmOrdemVisual_data();
    void tabGiraNaPaginaEmOrdemVisual();
    void atalhosDaJanelaDeDentro();
    void camposRefluemEmTelaEstreita();
    void colunaLateralLongaRola();
    void folhaComPapeis_data();
    void folhaComPapeis();
    void janelasSemPapelPorResolver();
};

void TestJanelas::initTestCase()
{
    ClienteTeste::LocalePadrao();
    ClienteTeste::IniciarServico();
    ClienteTeste::InstalarGravador();
}

void TestJanelas::init()
{
    ClienteTeste::RecarregarBanco();
    ClienteTeste::Gravador().Mensagens.clear();
    ClienteTeste::Gravador().Resposta = true;
}

void TestJanelas::tarefaDeJanelaFechadaNaoVolta()
{
    QSemaphore libera;
    std::atomic<int> concluidas = 0;
    auto *janela = new JanelaBancos();
    janela->Tarefa(&libera, &concluidas);
    const std::shared_ptr<iControllerThread> runner = janela->Runner();
    QVERIFY(runner->Ocupado());
    // Closed mid-task, as a tab closed or a log-off does.
    delete janela;
    libera.release();
    QTRY_VERIFY(!runner->Ocupado());
    QCoreApplication::sendPostedEvents();
    QCOMPARE(concluidas.load(), 0);
    QVERIFY(ClienteTeste::Gravador().Mensagens.isEmpty());

    // A window that stays gets its completion.
    JanelaBancos aberta;
    aberta.Tarefa(&libera, &concluidas);
    libera.release();
    QTRY_COMPARE(concluidas.load(), 1);
}

void TestJanelas::tarefaEsperaRequisicaoDaInterface()
{
    QSemaphore libera;
    std::atomic<int> concluidas = 0;
    JanelaBancos janela;
    janela.Tarefa(&libera, &concluidas);
    {
        // A request waits on the user-interface thread: the task ends
        // meanwhile, but its completion (which reloads the list) waits.
        const TRequisicaoUi requisicao;
        libera.release();
        QTRY_VERIFY(!janela.Runner()->GetThread() || janela.Runner()->GetThread()->isFinished());
        QTest::qWait(50);
        QCOMPARE(concluidas.load(), 0);
        QVERIFY(TRequisicaoUi::Ocupada());
    }
    QVERIFY(!TRequisicaoUi::Ocupada());
    QTRY_COMPARE(concluidas.load(), 1);
}

void TestJanelas::acaoAdicionalComFalhaMostraMensagem()
{
    JanelaBancos janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    auto *botao = janela.LayoutBotoesLista->findChild<QToolButton *>(u"btnAdicional1"_s);
    QVERIFY(botao);
    QCOMPARE(botao->text(), u"Falhar"_s);
    QTest::mouseClick(botao, Qt::LeftButton);
    QCOMPARE(Corpos(), QStringList{u"A consulta falhou: sem rede."_s});
    // The window goes on working.
    janela.acNovo->trigger();
    QCOMPARE(janela.State(), TSInsert);
}

void TestJanelas::escolhaDeclaradaPreencheColunas()
{
    JanelaContasDoBanco janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    janela.acNovo->trigger();
    // The picker's field is named by its caption, not by its button's hint.
    QCOMPARE(janela.Campo(u"banco"_s)->property("Hint").toString(), u"Banco"_s);
    EscolherNaPesquisa(u"BRADESCO"_s);
    QToolButton *pesquisar = nullptr;
    for (auto *b : janela.LayoutCadastroEdit->findChildren<QToolButton *>())
        if (b->toolTip() == u"Pesquisar Bancos"_s)
            pesquisar = b;
    QVERIFY(pesquisar);
    QTest::mouseClick(pesquisar, Qt::LeftButton);
    TDataSet &dados = *janela.DataSource->DataSet();
    const QString codigo = dados.FieldByName(u"banco"_s).AsString();
    QVERIFY(!codigo.isEmpty());
    QCOMPARE(dados.FieldByName(u"nomeBanco"_s).AsString(),
             ClienteTeste::Escalar(u"select banco from cad_bancos where CODIGO = "_s + codigo));
    janela.acCancelar->trigger();
}

void TestJanelas::filhaRecebeOPaiEVolta()
{
    JanelaContasDoBanco janela;
    QVERIFY(!janela.btnImprimir->isVisibleTo(&janela));
    QVERIFY(janela.findChild<QToolButton *>(u"btnVoltarForm"_s));
    QCOMPARE(janela.ParametroPai(u"Pai"_s), QString());
    const int linhas = janela.DataSource->rowCount();

    // An edit left open is dropped when another parent arrives.
    janela.acNovo->trigger();
    QCOMPARE(janela.State(), TSInsert);
    auto evento = TEventCliente::New();
    evento->CodigoCliente(7).NomeCliente(u"Sete"_s);
    TEventBus::Default().Post(evento);
    QCOMPARE(janela.State(), TSNone);
    QCOMPARE(janela.TabControl->currentWidget(), janela.TabLista);
    QCOMPARE(janela.ParametroPai(u"Pai"_s), u"7"_s);
    QCOMPARE(janela.Eventos, 1);
    QCOMPARE(janela.DataSource->rowCount(), linhas);
    // "Excluir" and the spare actions follow the rows while browsing.
    QCOMPARE(janela.acExcluir->isEnabled(), linhas > 0);
    janela.SetNomePai(u"Cliente Sete"_s);
    QVERIFY(janela.lblTitulo->text().endsWith(u"Cliente Sete"_s));

    // "Voltar" notifies the parent's key: unregistered, it says so.
    janela.acVoltarForm->trigger();
    QCOMPARE(Corpos(), QStringList{u"ChaveDeTeste Não registrado para receber o evento!"_s});
    // A registered parent shows its own page again.
    ClienteTeste::Gravador().Mensagens.clear();
    JanelaBancos pai;
    QTabWidget *abas = pai.TabControlMain;
    auto *outra = new QWidget();
    abas->addTab(outra, u"Filha"_s);
    abas->setCurrentWidget(outra);
    TExecuteOnClose::Default().RegisterEventToBack(u"ChaveDeTeste"_s, &pai);
    janela.acVoltarForm->trigger();
    QCOMPARE(abas->currentWidget(), pai.TabItemMain);
    TExecuteOnClose::Default().UnRegisterEventToBack(u"ChaveDeTeste"_s, &pai);
    QVERIFY(Corpos().isEmpty());
}

void TestJanelas::comboDeSituacaoDeclarado()
{
    ClienteTeste::Executar(u"insert into finan_contas_pagar (DESCRICAO, FORNECEDOR, SITUACAO, DATA_VENCIMENTO, VALOR) "
                            "values ('a', 1, 'A', '2026-01-10', 1), ('p', 1, 'P', '2026-01-11', 2), "
                            "('v', 1, 'V', '2026-01-12', 3)"_s);
    JanelaSituacao janela;
    QVERIFY(janela.cbFiltro->isVisibleTo(&janela));
    QCOMPARE(janela.lblFiltro->text(), u"Situação"_s);
    QCOMPARE(janela.cbFiltro->currentText(), u"ABERTO"_s);
    const auto situacoes = [&janela] {
        QStringList lista;
        for (int i = 0; i < janela.DataSource->rowCount(); ++i)
            lista.append(janela.DataSource->index(i, 1).data().toString());
        lista.removeDuplicates();
        lista.sort();
        return lista;
    };
    QCOMPARE(situacoes(), QStringList{u"A"_s});
    // Every change of the choice reloads.
    janela.cbFiltro->setCurrentIndex(3);
    QCOMPARE(janela.ValorFiltro(), u"P"_s);
    QCOMPARE(situacoes(), QStringList{u"P"_s});
    janela.cbFiltro->setCurrentIndex(0);
    QVERIFY(situacoes().size() >= 3);
}

void TestJanelas::fecharAbaComAlteracoes_data()
{
    QTest::addColumn<QString>("resposta");
    QTest::addColumn<bool>("fechada");
    QTest::addColumn<QString>("gravado");
    QTest::newRow("cancel keeps the edit") << u"btnCancelar"_s << false << u"0"_s;
    QTest::newRow("discard closes") << u"btnDescartar"_s << true << u"0"_s;
    QTest::newRow("save saves and closes") << u"btnSalvar"_s << true << u"1"_s;
}

void TestJanelas::fecharAbaComAlteracoes()
{
    QFETCH(QString, resposta);
    QFETCH(bool, fechada);
    QFETCH(QString, gravado);
    TViewMain principal;
    principal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principal));
    QPointer<JanelaBancos> janela = new JanelaBancos();
    principal.AddPage(u"Bancos"_s, janela->windowTitle(), janela);
    janela->acNovo->trigger();
    Digitar(janela->Campo(u"edtCodCompe"_s), u"999"_s);
    Digitar(janela->Campo(u"edtBanco"_s), u"BANCO NOVO"_s);

    bool perguntou = false;
    Responder(resposta, &perguntou);
    principal.ClosePage(u"Bancos"_s);
    QVERIFY(perguntou);
    QCOMPARE(principal.FindPage(u"Bancos"_s) == nullptr, fechada);
    QCOMPARE(ClienteTeste::Escalar(u"select count(*) from cad_bancos where codCOMPE = '999'"_s), gravado);
    if (!fechada) {
        // Everything as it was: still inserting, the typed values there.
        QVERIFY(janela);
        QCOMPARE(janela->State(), TSInsert);
        QCOMPARE(qobject_cast<QLineEdit *>(janela->Campo(u"edtBanco"_s))->text(), u"BANCO NOVO"_s);
        janela->acCancelar->trigger();
    }
    // Nothing typed: no question.
    if (!fechada) {
        perguntou = false;
        principal.ClosePage(u"Bancos"_s);
        QVERIFY(!principal.FindPage(u"Bancos"_s));
    }
}

void TestJanelas::sairComAlteracoesPergunta()
{
    TViewMain principal;
    principal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principal));
    auto *janela = new JanelaBancos();
    principal.AddPage(u"Bancos"_s, janela->windowTitle(), janela);
    principal.AddPage(u"Outra"_s, u"Outra"_s, new QWidget());
    QCOMPARE(principal.ActivePageKey(), u"Outra"_s);
    janela->acNovo->trigger();
    Digitar(janela->Campo(u"edtBanco"_s), u"BANCO NOVO"_s);

    // Log-off cancelled: every page stays, the edited one is shown.
    bool perguntou = false;
    int logoffs = 0;
    connect(&principal, &TViewMain::LogOffRequested, this, [&logoffs] { ++logoffs; });
    Responder(u"btnCancelar"_s, &perguntou);
    principal.PMSistemaLogoffClick();
    QVERIFY(perguntou);
    QCOMPARE(logoffs, 0);
    QCOMPARE(principal.PageKeys(), (QStringList{u"Bancos"_s, u"Outra"_s}));
    QCOMPARE(principal.ActivePageKey(), u"Bancos"_s);
    QCOMPARE(janela->State(), TSInsert);

    // Closing the main window asks as well; discarding lets it go.
    perguntou = false;
    Responder(u"btnCancelar"_s, &perguntou);
    QVERIFY(!principal.close());
    QVERIFY(perguntou);
    perguntou = false;
    Responder(u"btnDescartar"_s, &perguntou);
    principal.PMSistemaLogoffClick();
    QVERIFY(perguntou);
    QCOMPARE(logoffs, 1);
    QVERIFY(principal.PageKeys().isEmpty());
}

void TestJanelas::registroSalvoFicaSelecionado()
{
    JanelaBancos janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    // A name that does not sort first.
    janela.acNovo->trigger();
    Digitar(janela.Campo(u"edtCodCompe"_s), u"998"_s);
    Digitar(janela.Campo(u"edtBanco"_s), u"ZZ BANCO NOVO"_s);
    janela.acSalvar->trigger();
    QTRY_VERIFY(!janela.Gravando());
    QCOMPARE(janela.State(), TSNone);
    TDataSet &dados = *janela.DataSource->DataSet();
    QCOMPARE(dados.FieldByName(u"codCOMPE"_s).AsString(), u"998"_s);
    QCOMPARE(janela.ListView->currentIndex().row(), dados.CurrentRow());
    QCOMPARE(janela.ListView->currentIndex().data().toString(), u"ZZ BANCO NOVO"_s);

    // An edit of another row keeps that row.
    janela.ListView->setCurrentIndex(janela.DataSource->index(1, 0));
    const QString codigo = dados.FieldByName(u"CODIGO"_s).AsString();
    janela.ChangeTab(janela.TabCadastro);
    janela.acEditar->trigger();
    Digitar(janela.Campo(u"edtBanco"_s), u"AAA PRIMEIRO"_s);
    janela.acSalvar->trigger();
    QTRY_VERIFY(!janela.Gravando());
    QCOMPARE(dados.FieldByName(u"CODIGO"_s).AsString(), codigo);
    QCOMPARE(janela.ListView->currentIndex().data().toString(), u"AAA PRIMEIRO"_s);
}

void TestJanelas::teclado()
{
    TViewMain principal;
    principal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principal));
    principal.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&principal));
    auto *janela = new JanelaBancos();
    principal.AddPage(u"Bancos"_s, janela->windowTitle(), janela);
    QWidget *compe = janela->Campo(u"edtCodCompe"_s);

    // Escape leaves an edit without changes at once...
    janela->acNovo->trigger();
    QTRY_COMPARE(QApplication::focusWidget(), compe);
    QTest::keyClick(compe, Qt::Key_Escape);
    QCOMPARE(janela->State(), TSNone);
    QCOMPARE(janela->TabControl->currentWidget(), janela->TabLista);

    // ...and asks when there are; Enter in the last field stays on the page.
    janela->acNovo->trigger();
    Digitar(janela->Campo(u"edtCodCompe"_s), u"997"_s);
    QTest::keyClick(janela->Campo(u"edtCodCompe"_s), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), janela->Campo(u"edtBanco"_s));
    QTest::keyClick(janela->Campo(u"edtBanco"_s), Qt::Key_Return);
    QVERIFY(janela->LayoutCadastroEdit->isAncestorOf(QApplication::focusWidget()));
    bool perguntou = false;
    Responder(u"btnCancelar"_s, &perguntou);
    QTest::keyClick(janela->Campo(u"edtBanco"_s), Qt::Key_Escape);
    QVERIFY(perguntou);
    QCOMPARE(janela->State(), TSInsert);

    // Ctrl+W closes the tab under the same rules.
    perguntou = false;
    Responder(u"btnDescartar"_s, &perguntou);
    // The question's dialog took the activation; the user is back in the window.
    principal.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&principal));
    janela->Campo(u"edtBanco"_s)->setFocus();
    QTest::keyClick(janela->Campo(u"edtBanco"_s), Qt::Key_W, Qt::ControlModifier);
    QVERIFY(perguntou);
    QVERIFY(!principal.FindPage(u"Bancos"_s));
    // Ctrl+F4 on a page without changes closes it straight away.
    principal.AddPage(u"Outra"_s, u"Outra"_s, new QLineEdit());
    auto *outra = principal.FindPage(u"Outra"_s)->findChild<QLineEdit *>();
    principal.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&principal));
    outra->setFocus();
    QTest::keyClick(outra, Qt::Key_F4, Qt::ControlModifier);
    QVERIFY(!principal.FindPage(u"Outra"_s));
}

// The keys of a real registration window docked in the main window, as a
// user without a mouse meets them.
void TestJanelas::cadastroSoPeloTeclado()
{
    TViewMain principal;
    principal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principal));
    principal.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&principal));
    auto *janela = new TViewBancos();
    principal.AddPage(u"Bancos"_s, janela->windowTitle(), janela);
    janela->edtPesquisa->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), janela->edtPesquisa);
    const auto tecla = [](Qt::Key ATecla, Qt::KeyboardModifiers AModificador = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), ATecla, AModificador);
    };
    const auto digitar = [](const QString &ATexto) { QTest::keyClicks(QApplication::focusWidget(), ATexto); };

    // Ctrl+S outside an edit does nothing; Ctrl+N opens a new record on its
    // first field.
    tecla(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(janela->State(), TSNone);
    tecla(Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(janela->State(), TSInsert);
    QCOMPARE(QApplication::focusWidget(), janela->Campo(u"edtCodCompe"_s));

    // A save with a required field empty is refused by its name and keeps
    // what was typed.
    digitar(u"998"_s);
    tecla(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(janela->State(), TSInsert);
    QVERIFY2(Corpos().join(u' ').contains(u"Nome do Banco"_s), qPrintable(Corpos().join(u" | "_s)));
    QCOMPARE(qobject_cast<QLineEdit *>(janela->Campo(u"edtCodCompe"_s))->text(), u"998"_s);

    // Enter moves on to the next field; Ctrl+S saves and the list shows the
    // new bank selected.
    janela->Campo(u"edtCodCompe"_s)->setFocus();
    tecla(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), janela->Campo(u"edtBanco"_s));
    digitar(u"BANCO DO TECLADO"_s);
    tecla(Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(!janela->Gravando());
    QCOMPARE(janela->State(), TSNone);
    QCOMPARE(janela->TabControl->currentWidget(), janela->TabLista);
    QCOMPARE(ClienteTeste::Escalar(u"select codCOMPE from cad_bancos where banco = 'BANCO DO TECLADO'"_s), u"998"_s);
    QCOMPARE(janela->ListView->currentIndex().data().toString(), u"BANCO DO TECLADO"_s);

    // F5 and Ctrl+R bring in what another user saved meanwhile.
    const int linhas = janela->DataSource->rowCount();
    ClienteTeste::Executar(u"insert into cad_bancos (codCOMPE, banco) values ('996', 'BANCO DE OUTRO USUARIO')"_s);
    janela->ListView->setFocus();
    tecla(Qt::Key_F5);
    QCOMPARE(janela->DataSource->rowCount(), linhas + 1);
    ClienteTeste::Executar(u"insert into cad_bancos (codCOMPE, banco) values ('995', 'BANCO DE MAIS UM')"_s);
    tecla(Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(janela->DataSource->rowCount(), linhas + 2);
}

void TestJanelas::tabGiraNaPaginaEmOrdemVisual_data()
{
    QTest::addColumn<bool>("edicao");
    QTest::addColumn<bool>("paraTras");
    QTest::newRow("lista, Tab") << false << false;
    QTest::newRow("lista, Shift+Tab") << false << true;
    QTest::newRow("edição, Tab") << true << false;
    QTest::newRow("edição, Shift+Tab") << true << true;
}

// Tab never leaves the page (the old fault: focus went on into the main
// window and another tab became active), and it meets the fields as the eye
// reads them, whatever order they were created in.
// A form too wide for its page goes to one column and scrolls down rather
// than cutting fields on the right; it goes back to two when there is room.
void TestJanelas::camposRefluemEmTelaEstreita()
{
    JanelaBancos janela;
    // The name field needs 400 px: two columns need about 830.
    janela.Campo(u"edtBanco"_s)->setMinimumWidth(400);
    janela.resize(1200, 600);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    janela.acNovo->trigger();
    QWidget *codigo = janela.Campo(u"edtCodCompe"_s);
    QWidget *banco = janela.Campo(u"edtBanco"_s);
    auto *rolagem = janela.TabCadastro->findChild<QScrollArea *>();
    QVERIFY(rolagem);
    const auto lado = [&] {
        return codigo->mapTo(&janela, QPoint()).y() == banco->mapTo(&janela, QPoint()).y()
            && banco->mapTo(&janela, QPoint()).x() > codigo->mapTo(&janela, QPoint()).x();
    };
    QTRY_VERIFY(lado());

    for (const int largura : {700, 560}) {
        janela.resize(largura, 600);
        QTRY_VERIFY(banco->mapTo(&janela, QPoint()).y() > codigo->mapTo(&janela, QPoint()).y());
        QCOMPARE(banco->mapTo(&janela, QPoint()).x(), codigo->mapTo(&janela, QPoint()).x());
        QVERIFY(!rolagem->horizontalScrollBar()->isVisible());
        // Inside the page, the whole field shows.
        QVERIFY(banco->mapTo(rolagem->viewport(), QPoint(banco->width(), 0)).x() <= rolagem->viewport()->width());
        // Tab follows the new order: code, then name.
        const QList<QWidget *> ordem = janela.OrdemDeFoco(janela.TabCadastro);
        QCOMPARE(ordem.indexOf(codigo) + 1, ordem.indexOf(banco));
    }
    janela.resize(1200, 600);
    QTRY_VERIFY(lado());
    janela.acCancelar->trigger();
}

// Many buttons beside the list scroll rather than make the window taller
// than a 700-pixel screen.
void TestJanelas::colunaLateralLongaRola()
{
    class JanelaComBotoes final : public TViewTemplate {
    public:
        JanelaComBotoes()
        {
            FParamsPesquisa = {u"Consulta"_s};
            SetTextosLista({{.Coluna = u"banco"_s}});
            ColunaLateral(150, 5);
            FAcoes.resize(24);
            for (int i = 0; i < FAcoes.size(); ++i)
                AcaoLateral(FAcoes[i], u"acLateral%1"_s.arg(i), u"Ação %1"_s.arg(i), {}, [] {});
            FormCreate();
        }

    protected:
        std::shared_ptr<IModelEntidade> Entidade() override { return FController->Model()->Entidade()->Bancos(); }

    private:
        QList<QAction *> FAcoes;
    };
    JanelaComBotoes janela;
    janela.resize(800, 520);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QVERIFY2(janela.minimumSizeHint().height() < 520, qPrintable(QString::number(janela.minimumSizeHint().height())));
    QCOMPARE(janela.height(), 520);
    auto *rolagem = janela.findChild<QScrollArea *>(u"RolagemBotoesLaterais"_s);
    QVERIFY(rolagem);
    QTRY_VERIFY(rolagem->verticalScrollBar()->isVisible());
}

void TestJanelas::tabGiraNaPaginaEmOrdemVisual()
{
    QFETCH(bool, edicao);
    QFETCH(bool, paraTras);
    TViewMain principal;
    principal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principal));
    principal.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&principal));
    auto *janela = new JanelaBancos();
    principal.AddPage(u"Bancos"_s, janela->windowTitle(), janela);
    QWidget *pagina = janela->TabLista;
    QWidget *inicio = janela->edtPesquisa;
    if (edicao) {
        janela->acNovo->trigger();
        pagina = janela->TabCadastro;
        inicio = janela->Campo(u"edtCodCompe"_s);
        // Created after the name field, drawn before it: the eye's order wins.
        QWidget::setTabOrder(janela->Campo(u"edtBanco"_s), janela->Campo(u"edtCodCompe"_s));
    }
    inicio->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), inicio);
    const QList<QWidget *> ordem = janela->OrdemDeFoco(pagina);
    QVERIFY(ordem.size() >= 3);
    if (edicao)
        QVERIFY(ordem.indexOf(janela->Campo(u"edtCodCompe"_s)) + 1 == ordem.indexOf(janela->Campo(u"edtBanco"_s)));

    QList<QWidget *> visitados;
    for (int i = 0; i < ordem.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), paraTras ? Qt::Key_Backtab : Qt::Key_Tab,
                        paraTras ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget *foco = QApplication::focusWidget();
        QVERIFY2(foco && pagina->isAncestorOf(foco), qPrintable(foco ? foco->objectName() : u"nenhum"_s));
        visitados.append(foco);
    }
    QCOMPARE(principal.ActivePageKey(), u"Bancos"_s);
    // Round the page once, back where it started.
    QCOMPARE(visitados.last(), inicio);
    QList<QWidget *> esperado;
    const qsizetype de = ordem.indexOf(inicio);
    for (qsizetype i = 1; i <= ordem.size(); ++i)
        esperado.append(ordem.at((de + (paraTras ? -i : i) + ordem.size() * 2) % ordem.size()));
    QCOMPARE(visitados, esperado);
}

// A window docked inside another (a child page) answers the keys while its
// page shows; the outer window neither steals them nor makes them ambiguous.
void TestJanelas::atalhosDaJanelaDeDentro()
{
    JanelaBancos pai;
    pai.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pai));
    pai.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&pai));
    auto *filha = new JanelaBancos();
    filha->setObjectName(u"filha"_s);
    pai.TabControlMain->addTab(filha, u"Filha"_s);
    pai.TabControlMain->setCurrentWidget(filha);
    filha->edtPesquisa->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), filha->edtPesquisa);
    QTest::keyClick(filha->edtPesquisa, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(filha->State(), TSInsert);
    QCOMPARE(pai.State(), TSNone);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(filha->State(), TSNone);

    // Back on its own page, the outer window has its keys again.
    pai.TabControlMain->setCurrentWidget(pai.TabItemMain);
    pai.edtPesquisa->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), pai.edtPesquisa);
    QTest::keyClick(pai.edtPesquisa, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(pai.State(), TSInsert);
    QCOMPARE(filha->State(), TSNone);
}

void TestJanelas::folhaComPapeis_data()
{
    using TTema::Hex;
    using TTema::TCor;
    QTest::addColumn<QString>("folha");
    QTest::addColumn<QString>("esperada");
    // Role names that begin with another role's name must not be cut short.
    QTest::newRow("prefixos") << u"a { color: @Primaria; background: @PrimariaEscura; }"_s
                              << u"a { color: %1; background: %2; }"_s.arg(Hex(TCor::Primaria), Hex(TCor::PrimariaEscura));
    QTest::newRow("abas") << u"@AbaFecharRealce @AbaRealce @Aba"_s
                          << u"%1 %2 %3"_s.arg(Hex(TCor::AbaFecharRealce), Hex(TCor::AbaRealce), Hex(TCor::Aba));
    QTest::newRow("degrade") << u"stop:0 @Marinho, stop:1 @MarinhoEscuro)"_s
                             << u"stop:0 %1, stop:1 %2)"_s.arg(Hex(TCor::Marinho), Hex(TCor::MarinhoEscuro));
    QTest::newRow("sem papel") << u"a { color: white; }"_s << u"a { color: white; }"_s;
}

void TestJanelas::folhaComPapeis()
{
    QFETCH(QString, folha);
    QFETCH(QString, esperada);
    QCOMPARE(TTema::Folha(folha), esperada);
}

void TestJanelas::janelasSemPapelPorResolver()
{
    // A misspelt role stays in the sheet, where Qt would silently drop the
    // whole rule: the theme says so, and the windows must not trigger it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"unknown colour role @Primria"_s));
    QCOMPARE(TTema::Folha(u"a { color: @Primria; }"_s), u"a { color: @Primria; }"_s);

    QTest::failOnWarning(QRegularExpression(u"unknown colour role"_s));
    TViewMain principal;
    TViewUpdateProgress progresso;
    QList<QWidget *> janelas = {&principal, &progresso};
    janelas += principal.findChildren<QWidget *>();
    for (const QWidget *w : std::as_const(janelas))
        QVERIFY2(!w->styleSheet().contains(u'@'), qPrintable(w->objectName()));
}

QTEST_MAIN(TestJanelas)
#include "tst_framework_janelas.moc"
