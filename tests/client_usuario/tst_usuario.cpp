/*
 * Qt Test cases for user administration: the permission trees built from the main menu and the
 * side actions, how permissions are saved, password hashing and change, and the users and
 * permissions windows. Pure tree tests feed granted keys through an in-memory permission source.
 * Saving, login and window tests run against the test database and the service, writing rows with
 * the helpers below and reading them back. Each test signs back into the fixture's administrator
 * session in cleanup. That session is also what Entrar tears down before it drives the login
 * window. The menu and action lists are captured once in initTestCase and reused by every tree
 * test.
 */
#include "CadastrosTestSupport.h"
#include "QuenloraTestStack.h"
#include "app/TQuenloraApplication.h"
#include "controller/access/TControllerControleAcesso.h"
#include "controller/events/TEvents.h"
#include "core/ExceptionQuenlora.h"
#include "model/access/TModelControleAcesso.h"
#include "model/access/TModelControleAcessoAction.h"
#include "model/access/TModelControleAcessoMenu.h"
#include "model/access/TModelSenha.h"
#include "model/access/iModelControleAcessoPermissoes.h"
#include "model/config/TLocalCache.h"
#include "model/config/TModelCriptografia.h"
#include "model/connection/TModelConnectionQueryRDW.h"
#include "model/connection/TModelSessao.h"
#include "model/login/TModelLogin.h"
#include "utils/TQuenloraExceptions.h"
#include "view/login/TQuenloraViewLogin.h"
#include "view/main/TViewMain.h"
#include "view/usuario/TViewUsuario.h"
#include "view/usuario/TViewUsuarioMudarSenha.h"
#include "view/usuario/TViewUsuarioPermissoes.h"

#include <QAction>
#include <QImage>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace Qt::StringLiterals;
using namespace CadastrosTest;

namespace {

// Every menu key under "Cadastro", parents and leaves, in tree order; 17 entries. The test "top
// parent on sets every descendant" expects exactly this list saved once the top parent is switched
// on.
const QStringList kCadastro = {
    u"Cadastro"_s,           u"Analise"_s,         u"Consideracao"_s,
    u"Sub_Financeiro"_s,     u"Sub_Bancos"_s,      u"Sub_CondicaoPagamento"_s,
    u"Sub_FormaPagamento"_s, u"Sub_Contas"_s,      u"Matriz"_s,
    u"Sub_Pessoas"_s,        u"Sub_Clientes"_s,    u"Sub_Engenheiro"_s,
    u"Sub_Fornecedores"_s,   u"Sub_Funcionario"_s, u"Parametro"_s,
    u"Sub_Patrimonio"_s,     u"Resolucao"_s};
// "Cadastro" with the financial branch and its four leaves; mid(0, 5) drops the last entry,
// Sub_Contas, to give the "one child revoked" state.
const QStringList kFinanceiroCadastro = {u"Cadastro"_s,           u"Sub_Financeiro"_s,
                                         u"Sub_Bancos"_s,         u"Sub_CondicaoPagamento"_s,
                                         u"Sub_FormaPagamento"_s, u"Sub_Contas"_s};
// The 43 keys the tests treat as guarded: the 17 of kCadastro, 16 other menu keys, the two
// PMSistema pop-up items and the eight side actions. arvoreMenuConstruida derives the menu tree
// size from it as 43 - 2 - 8 = 33.
const QStringList kGuardadas =
    kCadastro + QStringList{u"Movimentacao"_s,     u"ExpedicaoSaida"_s,
                            u"Proposta"_s,         u"Solicitacao"_s,
                            u"Financeiro"_s,       u"ContasPagar"_s,
                            u"ContasReceber"_s,    u"Faturamento"_s,
                            u"Transacoes"_s,       u"TransferenciaConta"_s,
                            u"Configuracao"_s,     u"Emitente"_s,
                            u"Servidor"_s,         u"Sub_Seguranca"_s,
                            u"Sub_Usuario"_s,      u"Gerais"_s,
                            u"PMSistemaLogoff"_s,  u"PMSistemaFechar"_s,
                            u"acExpedicaoSaida"_s, u"acPropostaComercial"_s,
                            u"acSolicitacao"_s,    u"acContasPagar"_s,
                            u"acContasReceber"_s,  u"acFaturamento"_s,
                            u"acEngenheiro"_s,     u"acCliente"_s};

// Granted keys handed to the trees without a database.
class TChaves final : public iModelControleAcessoPermissoes {
public:
    // Stands in for the database-backed permissions; the user id is ignored and loading does
    // nothing, so only the given list decides.
    explicit TChaves(QStringList AChaves)
        : FChaves(std::move(AChaves)) {}
    iModelControleAcessoPermissoes &IdUsuario(const QString &) override { return *this; }
    [[nodiscard]] QString IdUsuario() const override { return {}; }
    iModelControleAcessoPermissoes &CarregarPermissoes() override { return *this; }
    [[nodiscard]] bool TemPermissoes() const override { return !FChaves.isEmpty(); }
    // QStringList::contains is case-sensitive by default, which the "keys compare exactly" row
    // relies on.
    [[nodiscard]] bool Concedido(const QString &AKey) const override {
        return FChaves.contains(AKey);
    }
    [[nodiscard]] QStringList Permissoes() const override { return FChaves; }

private:
    QStringList FChaves;
};

// The service's real query, except that the statement AIndice of a batch
// goes to a table that does not exist: the database refuses it after the
// statements before it have run in the same transaction.
class TQueryFalhaNoMeio final : public iModelConnectionQuery {
public:
    // AIndice is zero-based; 3 means the fourth statement of the batch.
    explicit TQueryFalhaNoMeio(int AIndice)
        : FReal(TModelConnectionQueryRDW::New())
        , FIndice(AIndice) {}
    iModelConnectionQuery &AddSQL(const QString &ASQL) override {
        FReal->AddSQL(ASQL);
        return *this;
    }
    TDataSet &DataSet() override { return FReal->DataSet(); }
    iModelConnectionQuery &ExecuteSQL(const QString &ASQL) override {
        FReal->ExecuteSQL(ASQL);
        return *this;
    }
    iModelConnectionQuery &OpenSQL(const QString &ASQL) override {
        FReal->OpenSQL(ASQL);
        return *this;
    }
    iModelConnectionQuery &OpenSQL() override {
        FReal->OpenSQL();
        return *this;
    }
    iModelConnectionQuery &OpenTable(const QString &AName) override {
        FReal->OpenTable(AName);
        return *this;
    }
    iModelConnectionQuery &Params(const QString &AName, const QString &AValue) override {
        FReal->Params(AName, AValue);
        return *this;
    }
    iModelConnectionQuery &ParamNull(const QString &AName) override {
        FReal->ParamNull(AName);
        return *this;
    }
    [[nodiscard]] qint64 RowsAffected() const override { return FReal->RowsAffected(); }
    [[nodiscard]] qint64 LastInsertId() const override { return FReal->LastInsertId(); }
    // Only the chosen statement is altered, and only if its SQL names the permissions table; an
    // index past the end leaves the batch as given. The copy keeps the caller's list untouched.
    QList<TBatchResult> ExecuteBatch(const QList<TBatchStatement> &AStatements) override {
        QList<TBatchStatement> lote = AStatements;
        if (FIndice < lote.size())
            lote[FIndice].SQL.replace(u"cad_usuarios_permissoes"_s, u"tabela_inexistente"_s);
        return FReal->ExecuteBatch(lote);
    }

private:
    std::shared_ptr<iModelConnectionQuery> FReal;
    int FIndice;
};

// Returns the picture of the first node with that name, or -1 when no node has it, so a missing
// key fails a comparison instead of crashing.
int Imagem(const QList<TNoAcesso> &ANos, const QString &ANome) {
    for (const auto &no : ANos)
        if (no.Nome == ANome)
            return no.Imagem;
    return -1;
}

// Rows come back in CODIGO order, so the comparisons also check the order in which the permissions
// were written.
QStringList Linhas(int AUsuario) {
    const QString texto = CadastrosTest::Linhas(
        u"SELECT ACESSO FROM cad_usuarios_permissoes WHERE ID_USUARIO = %1 ORDER BY CODIGO"_s.arg(
            AUsuario));
    return texto.split(u'\n', Qt::SkipEmptyParts);
}

// Replaces the user's rows: the delete first means an empty list leaves the user with no
// permissions at all, as the cleanup of ultimoAdministrador uses.
void Conceder(int AUsuario, const QStringList &AChaves) {
    Executar(u"DELETE FROM cad_usuarios_permissoes WHERE ID_USUARIO = %1"_s.arg(AUsuario));
    for (const QString &chave : AChaves)
        Executar(u"INSERT INTO cad_usuarios_permissoes (ID_USUARIO, ACESSO) VALUES (%1, '%2')"_s
                     .arg(AUsuario)
                     .arg(chave));
}

// A user with a hashed password (the hash holds no quote).
void NovoUsuario(int ACodigo, const QString &ALogin, const QString &ASenha, int AStatus = 1) {
    // Deleting first lets the same code be reused by reruns and by several tests without a
    // duplicate-key error.
    Executar(u"DELETE FROM cad_usuario WHERE CODIGO = %1"_s.arg(ACodigo));
    Executar(u"INSERT INTO cad_usuario (CODIGO, USUARIO, SENHA, NOME_COMPLETO, FUNCAO, "
             u"FUNCIONARIO, STATUS) "
             "VALUES (%1, '%2', '%3', 'Pessoa %2', 'Analista', 3, %4)"_s.arg(ACodigo)
                 .arg(ALogin, TModelSenha::Gerar(ASenha, 1000))
                 .arg(AStatus));
}

// Returns the stored SENHA column as text, hash or legacy form alike, so tests can compare it
// before and after an action.
QString Senha(int ACodigo) {
    return Escalar(u"SELECT SENHA FROM cad_usuario WHERE CODIGO = %1"_s.arg(ACodigo));
}

// Windows removed with deleteLater are only destroyed when deferred-delete events are delivered;
// without this, Current() could still return a window about to die.
void Descartar() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Matches on the key kept in the item's UserRole data, not on the caption, and walks every level
// of the tree.
QTreeWidgetItem *ItemDe(QTreeWidget *AArvore, const QString &ANome) {
    for (QTreeWidgetItemIterator it(AArvore); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == ANome)
            return *it;
    return nullptr;
}

// Scrolling first makes visualItemRect valid for items below the fold; the single click before the
// double click selects the item as a real user would.
void DuploClique(QTreeWidget *AArvore, const QString &ANome) {
    QTreeWidgetItem *item = ItemDe(AArvore, ANome);
    QVERIFY2(item, qPrintable(ANome));
    AArvore->scrollToItem(item);
    const QPoint ponto = AArvore->visualItemRect(item).center();
    QTest::mouseClick(AArvore->viewport(), Qt::LeftButton, {}, ponto);
    QTest::mouseDClick(AArvore->viewport(), Qt::LeftButton, {}, ponto);
}

// The guarded entries of the main window that are switched on.
QSet<QString> Ligadas(TViewMain *AMain) {
    // An action absent from the window, hidden or disabled is left out, so the set holds only
    // entries the signed-in user can actually use.
    QSet<QString> ligadas;
    for (const QString &chave : kGuardadas) {
        auto *item = AMain->findChild<QAction *>(chave);
        if (item && item->isVisible() && item->isEnabled())
            ligadas.insert(chave);
    }
    return ligadas;
}

// A double click as a user makes it: the press first, then the double click.
void AbrirLinha(QListView *ALista, const QPoint &APonto) {
    // The press selects the row before the double click opens it; some views only react to a
    // double click on the current row.
    QTest::mouseClick(ALista->viewport(), Qt::LeftButton, {}, APonto);
    QTest::mouseDClick(ALista->viewport(), Qt::LeftButton, {}, APonto);
}

// Does nothing unless QUENLORA_SHOT_DIR is set, so the screenshots cost nothing in ordinary runs.
void SalvarImagem(QWidget *AJanela, const QString &ANome) {
    const QByteArray pasta = qgetenv("QUENLORA_SHOT_DIR");
    if (pasta.isEmpty())
        return;
    AJanela->grab().save(QDir(QString::fromLocal8Bit(pasta)).filePath(ANome));
}

} // namespace

// Test slots run in declaration order; later tests rely on state left by earlier ones, such as the
// admin password reset in fluxoDaJanela after administradorInicial.
class TestUsuario : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void arvoreMenu_data();
    void arvoreMenu();
    void arvoreMenuConstruida();
    void arvoreAcoes();

    void salvarDuasVezes();
    void tudoRevogado();
    void falhaNoMeioMantemLinhas();
    void ultimoAdministrador();

    void senhaLegadaAtualizada();
    void administradorInicial();
    void mudarSenha_data();
    void mudarSenha();
    void usuarioAbertoSemSenha();
    void excluirUsuario();
    void fluxoDaJanela();

private:
    TViewMain *NovaPrincipal();
    TViewMain *Entrar(const QString &ALogin, const QString &ASenha);
    TViewUsuario *AbrirUsuarios(TViewMain *AMain);

    // Menu and side-action descriptions taken from a real main window in initTestCase and shared
    // by all tree and saving tests.
    QList<TItemMenuAcesso> FMenu;
    QList<TItemAcaoAcesso> FAcoes;
};

void TestUsuario::initTestCase() {
    Iniciar();
    // The login's update check must not leave this machine.
    qputenv("QUENLORA_UPDATE_ALLOW_HTTP", "1");
    qputenv("QUENLORA_UPDATE_URL", "http://127.0.0.1:9/Quenlora.ini");
    // A real main window is built once only to read its menu and actions, then deleted, so every
    // test compares against the live menu structure.
    TViewMain *main = NovaPrincipal();
    FMenu = TControllerControleAcesso::ItensMenu(main->MainMenu());
    FAcoes = TControllerControleAcesso::ItensAcao(main);
    delete main;
    QVERIFY(!FMenu.isEmpty());
    // Eight side actions, matching the eight "ac" keys in kGuardadas.
    QCOMPARE(FAcoes.size(), 8);
}

void TestUsuario::init() {
    // Each test starts with no recorded messages and with every confirmation question answered
    // yes.
    Gravador().Mensagens.clear();
    Gravador().Resposta = true;
}

void TestUsuario::cleanup() {
    // A test that signed somebody in goes back to the administrator's
    // session the fixture gives.
    TModelSessao::Limpar();
    // The login window is deleted before the main window, and Descartar then flushes any deferred
    // deletion so the next test finds neither.
    if (auto *login = TQuenloraViewLogin::Current())
        delete login;
    if (auto *main = TViewMain::Current())
        delete main;
    Descartar();
}

// Waiting for exposure makes geometry-based clicks reliable; a failure only warns because some
// tests do not click on this window.
TViewMain *TestUsuario::NovaPrincipal() {
    auto *main = new TViewMain;
    main->show();
    if (!QTest::qWaitForWindowExposed(main))
        qWarning("main window not exposed");
    return main;
}

// Starts from cleanup so a window or session from an earlier step cannot answer for this login.
// The user name is typed key by key while the password is set directly. Returns null when no
// visible main window follows, which the tests read as a refused login.
TViewMain *TestUsuario::Entrar(const QString &ALogin, const QString &ASenha) {
    cleanup();
    auto *login = new TQuenloraViewLogin();
    login->ShowLogin();
    if (!QTest::qWaitForWindowExposed(login))
        return nullptr;
    QTest::keyClicks(login->edtUsuario, ALogin);
    login->edtSenha->setText(ASenha);
    QTest::mouseClick(login->recbtnLogin, Qt::LeftButton);
    Descartar();
    TViewMain *main = TViewMain::Current();
    return main && main->isVisible() ? main : nullptr;
}

TViewUsuario *TestUsuario::AbrirUsuarios(TViewMain *AMain) {
    // Triggering the "Sub_Usuario" entry is expected to open the users view inside the main
    // window; findChild returns null if it did not.
    AMain->findChild<QAction *>(u"Sub_Usuario"_s)->trigger();
    return AMain->findChild<TViewUsuario *>();
}

// ------------------------------------------------------------- the trees

void TestUsuario::arvoreMenu_data() {
    // Keys loaded as granted before any change.
    QTest::addColumn<QStringList>("concedidas");
    // Keys toggled with SelecionaItem, in order.
    QTest::addColumn<QStringList>("alternar");
    QTest::addColumn<QStringList>("imagens"); // "Key=picture"
    // The exact list SalvarPermissoes must return, in tree order.
    QTest::addColumn<QStringList>("salvas");

    const QStringList financeiroMenosContas = kFinanceiroCadastro.mid(0, 5);
    // In these rows a granted leaf expects 0 and an ungranted one 1, while a parent with every
    // child granted expects 2.
    QTest::newRow("all children granted")
        << kFinanceiroCadastro << QStringList{}
        << QStringList{u"Sub_Financeiro=2"_s, u"Sub_Bancos=0"_s, u"Cadastro=0"_s, u"Matriz=1"_s}
        << kFinanceiroCadastro;
    QTest::newRow("one child revoked")
        << financeiroMenosContas << QStringList{}
        << QStringList{u"Sub_Financeiro=0"_s, u"Sub_Contas=1"_s, u"Cadastro=0"_s}
        << financeiroMenosContas;
    // The parent's own row does not count once it has children.
    QTest::newRow("no child granted")
        << QStringList{u"Cadastro"_s, u"Sub_Financeiro"_s, u"Matriz"_s} << QStringList{}
        << QStringList{u"Sub_Financeiro=1"_s, u"Matriz=0"_s, u"Cadastro=0"_s}
        << QStringList{u"Cadastro"_s, u"Matriz"_s};
    // Toggling Sub_Contas off turns its parent from 2 to 0 and removes only that leaf from the
    // saved list.
    QTest::newRow("revoking one child in the tree")
        << kFinanceiroCadastro << QStringList{u"Sub_Contas"_s}
        << QStringList{u"Sub_Financeiro=0"_s, u"Sub_Contas=1"_s, u"Cadastro=0"_s}
        << financeiroMenosContas;
    QTest::newRow("granting the last child")
        << financeiroMenosContas << QStringList{u"Sub_Contas"_s}
        << QStringList{u"Sub_Financeiro=2"_s, u"Sub_Contas=0"_s, u"Cadastro=0"_s}
        << kFinanceiroCadastro;
    QTest::newRow("top parent on sets every descendant")
        << QStringList{u"Movimentacao"_s} << QStringList{u"Cadastro"_s}
        << QStringList{u"Cadastro=2"_s, u"Sub_Financeiro=2"_s, u"Sub_Pessoas=2"_s,
                       u"Sub_Bancos=0"_s, u"Movimentacao=1"_s}
        << kCadastro;
    QTest::newRow("top parent off clears every descendant")
        << kCadastro << QStringList{u"Cadastro"_s}
        << QStringList{u"Cadastro=1"_s, u"Sub_Financeiro=1"_s, u"Sub_Bancos=1"_s, u"Resolucao=1"_s}
        << QStringList{};
    // Starting from nothing, one leaf switched on pulls in both ancestors, and Sub_Financeiro
    // expects 0 because only one of its four leaves is set.
    QTest::newRow("a leaf recomputes all its ancestors")
        << QStringList{} << QStringList{u"Sub_Bancos"_s}
        << QStringList{u"Sub_Bancos=0"_s, u"Sub_Financeiro=0"_s, u"Cadastro=0"_s}
        << QStringList{u"Cadastro"_s, u"Sub_Financeiro"_s, u"Sub_Bancos"_s};
    // Sub_Usuario is the only child of Sub_Seguranca, so that one grant fills the branch (2) while
    // Configuracao, with other children unset, expects 0.
    QTest::newRow("the only leaf of a branch")
        << QStringList{u"Sub_Usuario"_s} << QStringList{}
        << QStringList{u"Sub_Usuario=0"_s, u"Sub_Seguranca=2"_s, u"Configuracao=0"_s}
        << QStringList{u"Configuracao"_s, u"Sub_Seguranca"_s, u"Sub_Usuario"_s};
    // The lowercase keys match nothing; only Matriz counts, and it brings its parent Cadastro into
    // the saved list.
    QTest::newRow("keys compare exactly")
        << QStringList{u"cadastro"_s, u"sub_bancos"_s, u"Matriz"_s} << QStringList{}
        << QStringList{u"Sub_Bancos=1"_s, u"Matriz=0"_s, u"Cadastro=0"_s}
        << QStringList{u"Cadastro"_s, u"Matriz"_s};
}

void TestUsuario::arvoreMenu() {
    QFETCH(QStringList, concedidas);
    QFETCH(QStringList, alternar);
    QFETCH(QStringList, imagens);
    QFETCH(QStringList, salvas);

    auto menu = TModelControleAcessoMenu::NewInstancy();
    // The permissions are loaded only after the tree is built, since they are applied to its
    // nodes.
    menu->MainMenu(FMenu).ConstroirArvoreMenu().CarregarPermissoesMenu(TChaves(concedidas));
    for (const QString &chave : alternar)
        menu->SelecionaItem(chave);
    for (const QString &esperada : imagens) {
        const QStringList partes = esperada.split(u'=');
        // The expected text is rebuilt as "Key=picture" so a failure names the key and shows the
        // actual picture next to the expected one.
        QCOMPARE(u"%1=%2"_s.arg(partes.at(0)).arg(Imagem(menu->Arvore(), partes.at(0))), esperada);
    }
    QCOMPARE(menu->SalvarPermissoes(), salvas);
}

void TestUsuario::arvoreMenuConstruida() {
    auto menu = TModelControleAcessoMenu::NewInstancy();
    // A two-level menu with a separator (empty name, caption "-") and captions carrying "&"
    // accelerators, to see how they are turned into nodes.
    const QList<TItemMenuAcesso> itens = {{.Nome = u"Arquivo"_s,
                                           .Texto = u"&Arquivo"_s,
                                           .Itens = {{.Nome = u"Abrir"_s, .Texto = u"A&brir"_s},
                                                     {.Nome = {}, .Texto = u"-"_s},
                                                     {.Nome = u"Salvar"_s, .Texto = u"&Salvar"_s}}},
                                          {.Nome = u"Ajuda"_s, .Texto = u"A&juda"_s}};
    menu->MainMenu(itens).ConstroirArvoreMenu();
    QStringList textos;
    for (const auto &no : menu->Arvore())
        textos.append(no.Texto);
    // The separator gives no node and the "&" marks are stripped from the captions.
    QCOMPARE(textos, (QStringList{u"Arquivo"_s, u"Abrir"_s, u"Salvar"_s, u"Ajuda"_s}));
    // Pai is the index of the parent node in Arvore: Salvar, at index 2, hangs from Arquivo at
    // index 0.
    QCOMPARE(menu->Arvore().at(2).Pai, 0);
    QVERIFY(menu->Registros().at(0).SubMenuItem);
    QVERIFY(!menu->Registros().at(3).SubMenuItem);
    // A top-level leaf changes only itself.
    menu->SelecionaItem(u"Ajuda"_s);
    QCOMPARE(menu->SalvarPermissoes(), QStringList{u"Ajuda"_s});
    // Arquivo keeps its unselected picture because selecting a top-level leaf does not touch
    // siblings.
    QCOMPARE(Imagem(menu->Arvore(), u"Arquivo"_s), 1);
    QCOMPARE(Imagem(menu->Arvore(), u"Ajuda"_s), 0);

    // The real menu: captions without "&", the pop-up items are not offered.
    menu->MainMenu(FMenu).ConstroirArvoreMenu();
    // 43 guarded keys minus the two pop-up items and the eight side actions gives 33 menu nodes.
    QCOMPARE(menu->Arvore().size(), kGuardadas.size() - 2 - 8);
    QCOMPARE(menu->Arvore().first().Texto, u"Cadastro"_s);
    for (const auto &no : menu->Arvore()) {
        QVERIFY2(!no.Texto.contains(u'&'), qPrintable(no.Texto));
        QVERIFY(!no.Nome.startsWith(u"PMSistema"_s));
    }
}

void TestUsuario::arvoreAcoes() {
    auto acoes = TModelControleAcessoAction::NewInstancy();
    // "Cadastro" is a menu key; in the action tree only acCliente matches, so it is the only
    // granted action.
    acoes->ActionList(FAcoes).ConstroirArvoreActionList().CarregarPermissoesActionList(
        TChaves({u"acCliente"_s, u"Cadastro"_s}));
    QStringList categorias;
    for (const auto &no : acoes->Arvore())
        if (no.Tag == TModelControleAcessoAction::kCategoria) {
            categorias.append(no.Texto);
            QCOMPARE(no.Imagem, 2);
        }
    QCOMPARE(categorias, (QStringList{u"Movimentações"_s, u"Financeiro"_s, u"Pessoas"_s}));
    QCOMPARE(Imagem(acoes->Arvore(), u"acCliente"_s), 0);
    QCOMPARE(Imagem(acoes->Arvore(), u"acEngenheiro"_s), 1);
    // acEngenheiro goes on, acCliente goes off, and selecting the Financeiro category is expected
    // to change nothing.
    acoes->SelecionaItem(u"acEngenheiro"_s)
        .SelecionaItem(u"acCliente"_s)
        .SelecionaItem(u"Financeiro"_s);
    QCOMPARE(Imagem(acoes->Arvore(), u"Financeiro"_s), 2);
    // Categories are not saved; only acEngenheiro remains.
    QCOMPARE(acoes->SalvarPermissoes(), QStringList{u"acEngenheiro"_s});
}

// ------------------------------------------------------------- saving

void TestUsuario::salvarDuasVezes() {
    NovoUsuario(70, u"duasvezes"_s, u"x1"_s);
    Conceder(70, {u"Matriz"_s, u"Cadastro"_s});
    auto controle = TModelControleAcesso::New();
    // The user id, menu and actions must be set before the permissions are loaded.
    controle->IdUsuario(u"70"_s).MainMenu(FMenu).ActionList(FAcoes);
    controle->CarregarPermissoesActionList().CarregarPermissoesMainMenu();
    // Turning on Sub_Bancos adds its parent Sub_Financeiro; Cadastro and Matriz were already
    // granted.
    controle->SelecionaItemMainMenu(u"Sub_Bancos"_s).SelecionaItemActionList(u"acCliente"_s);
    controle->SalvarPermissoes();
    // Action keys come first, then menu keys in tree order.
    const QStringList esperadas = {u"acCliente"_s, u"Cadastro"_s, u"Sub_Financeiro"_s,
                                   u"Sub_Bancos"_s, u"Matriz"_s};
    QCOMPARE(Linhas(70), esperadas);
    // A second save of the same state must give the same rows, not duplicates.
    controle->SalvarPermissoes();
    QCOMPARE(Linhas(70), esperadas);

    // Read back by a new object: the same trees.
    auto outro = TModelControleAcesso::New();
    outro->IdUsuario(u"70"_s).MainMenu(FMenu).ActionList(FAcoes);
    outro->CarregarPermissoesActionList().CarregarPermissoesMainMenu();
    // A fresh object loaded from the saved rows shows Sub_Financeiro as granted, and saving again
    // writes the same list.
    QCOMPARE(Imagem(outro->Menu().Arvore(), u"Sub_Financeiro"_s), 0);
    QCOMPARE(Imagem(outro->Action().Arvore(), u"acCliente"_s), 0);
    outro->SalvarPermissoes();
    QCOMPARE(Linhas(70), esperadas);
}

void TestUsuario::tudoRevogado() {
    NovoUsuario(71, u"revogado"_s, u"Revogado1"_s);
    Conceder(71, {u"Cadastro"_s, u"Matriz"_s, u"acCliente"_s, u"Movimentacao"_s, u"Proposta"_s});
    auto controle = TModelControleAcesso::New();
    controle->IdUsuario(u"71"_s).MainMenu(FMenu).ActionList(FAcoes);
    controle->CarregarPermissoesActionList().CarregarPermissoesMainMenu();
    // Switching Cadastro off clears Matriz under it and switching Movimentacao off clears
    // Proposta, so with acCliente off nothing is left to save.
    controle->SelecionaItemMainMenu(u"Cadastro"_s)
        .SelecionaItemMainMenu(u"Movimentacao"_s)
        .SelecionaItemActionList(u"acCliente"_s);
    controle->SalvarPermissoes();
    QCOMPARE(Linhas(71), QStringList{});

    // A user with no permission rows can still log in, but none of the guarded entries are on.
    TViewMain *main = Entrar(u"revogado"_s, u"Revogado1"_s);
    QVERIFY(main);
    QCOMPARE(Ligadas(main), QSet<QString>{});
}

void TestUsuario::falhaNoMeioMantemLinhas() {
    NovoUsuario(72, u"falha"_s, u"x1"_s);
    Conceder(72, {u"Matriz"_s, u"acCliente"_s});
    // The fourth statement of the save batch fails, after the ones before it have already run.
    auto controle = TModelControleAcesso::New(std::make_shared<TQueryFalhaNoMeio>(3));
    controle->IdUsuario(u"72"_s).MainMenu(FMenu).ActionList(FAcoes);
    controle->CarregarPermissoesActionList().CarregarPermissoesMainMenu();
    // Changes that would be saved if the batch went through; the assertion below expects the old
    // rows kept, so the earlier statements must be undone.
    controle->SelecionaItemMainMenu(u"Gerais"_s).SelecionaItemActionList(u"acEngenheiro"_s);
    bool recusado = false;
    try {
        controle->SalvarPermissoes();
    } catch (const ExceptionQuenlora &AErro) {
        // Only a failure caused by the altered statement counts; any other exception leaves
        // recusado false.
        recusado = AErro.Message().contains(u"tabela_inexistente"_s);
    }
    QVERIFY(recusado);
    QCOMPARE(Linhas(72), (QStringList{u"Matriz"_s, u"acCliente"_s}));
}

void TestUsuario::ultimoAdministrador() {
    // The fixture's administrator, user 1, is expected to hold Sub_Usuario and be its only active
    // holder.
    const QStringList antes = Linhas(1);
    QVERIFY(antes.contains(u"Sub_Usuario"_s));
    QVERIFY(TModelControleAcesso::UltimoAdministrador(u"1"_s));

    // Through the screen: revoke "Usuários" and save.
    auto *tela = new TViewUsuarioPermissoes;
    TViewMain *main = NovaPrincipal();
    tela->show();
    QVERIFY(QTest::qWaitForWindowExposed(tela));
    auto evento = TEventUsuario::New();
    evento->CodigoUsuario(u"1"_s);
    // The event loads user 1's permissions into the screen.
    tela->OnEventUsuario(evento);
    Clicar(tela, u"acEditar"_s);
    // Double-clicking Sub_Usuario in edit mode turns it off (picture 1) before the save attempt.
    DuploClique(tela->TvMenuPrincipal, u"Sub_Usuario"_s);
    QCOMPARE(Imagem(tela->ControleAcesso().Menu().Arvore(), u"Sub_Usuario"_s), 1);
    Clicar(tela, u"acSalvar"_s);
    // Saving is refused with the last-administrator message and no row changes.
    QCOMPARE(Gravador().TirarCorpos(), QStringList{TModelControleAcesso::MensagemUltimoAdministrador()});
    QCOMPARE(Linhas(1), antes);
    // Still in edit mode with the choice kept.
    QVERIFY(tela->acSalvar->isEnabled());
    QVERIFY(!tela->acVoltarForm->isEnabled());

    // With another active holder the same save goes through.
    NovoUsuario(73, u"segundo"_s, u"x1"_s);
    // User 73 gets the whole branch leading to Sub_Usuario, making it a second active holder, so
    // the same save now succeeds.
    Conceder(73, {u"Configuracao"_s, u"Sub_Seguranca"_s, u"Sub_Usuario"_s});
    Clicar(tela, u"acSalvar"_s);
    QCOMPARE(Gravador().TirarCorpos(), QStringList{});
    QVERIFY(!Linhas(1).contains(u"Sub_Usuario"_s));
    // After user 1 lost it, user 73 is the only active holder.
    QVERIFY(TModelControleAcesso::UltimoAdministrador(u"73"_s));
    // An inactive holder does not count.
    Executar(u"UPDATE cad_usuario SET STATUS = 0 WHERE CODIGO = 73"_s);
    // With STATUS 0 user 73 no longer counts as a holder.
    QVERIFY(!TModelControleAcesso::UltimoAdministrador(u"73"_s));
    delete tela;
    delete main;
    // Restores user 1's rows and removes user 73 with its rows so later tests see the fixture's
    // state.
    Conceder(1, antes);
    Executar(u"DELETE FROM cad_usuario WHERE CODIGO = 73"_s);
    Conceder(73, {});
}

// ------------------------------------------------------------- passwords

void TestUsuario::senhaLegadaAtualizada() {
    // A password stored in the older enciphered form, as rows written before hashing would hold.
    const QString legada = TModelCriptografia::New()->Cryptography(u"Antiga#1"_s);
    NovoUsuario(75, u"legado"_s, u"x"_s);
    Executar(u"UPDATE cad_usuario SET SENHA = '%1' WHERE CODIGO = 75"_s.arg(legada));
    QStringList recusas;
    const auto notificar = [&recusas](const QString &, const QString &ABody) {
        recusas.append(ABody);
    };

    // The password is compared with its case, so the wrong case fails and the stored value stays
    // as it was.
    QVERIFY(!TModelLogin::New(notificar)->Usuario(u"legado"_s).Senha(u"antiga#1"_s).Logar());
    QCOMPARE(Senha(75), legada);
    // The user name is matched regardless of case; a successful login replaces the legacy value
    // with a hash.
    QVERIFY(TModelLogin::New(notificar)->Usuario(u"LEGADO"_s).Senha(u"Antiga#1"_s).Logar());
    const QString hash = Senha(75);
    QVERIFY2(TModelSenha::EhHash(hash), qPrintable(hash));
    QCOMPARE(TModelSenha::Conferir(u"Antiga#1"_s, hash), TModelSenha::TConferencia::Valida);
    // The enciphered text no longer logs in in place of the password.
    QVERIFY(!TModelLogin::New(notificar)->Usuario(u"legado"_s).Senha(legada).Logar());
    QVERIFY(TModelLogin::New(notificar)->Usuario(u"legado"_s).Senha(u"Antiga#1"_s).Logar());
    QCOMPARE(Senha(75), hash);
    // Only the two refused logins notify.
    QCOMPARE(recusas.size(), 2);
    // Two hashes of one password differ (salted).
    QVERIFY(TModelSenha::Gerar(u"Antiga#1"_s, 1000) != TModelSenha::Gerar(u"Antiga#1"_s, 1000));
}

void TestUsuario::administradorInicial() {
    // What run.sh does at first start: the service gives "admin" a password
    // and stores its hash.
    auto &stack = QuenloraTestStack::instance();
    const QString antes = Senha(1);
    QProcess pooler;
    pooler.start(stack.poolerExecutable(),
                 {u"--config"_s, stack.poolerConfigPath(), u"--init-admin"_s, u"--force"_s});
    // Waits up to 60 seconds for the process to end.
    QVERIFY(pooler.waitForFinished(60000));
    QCOMPARE(pooler.exitCode(), 0);
    const QString saida = QString::fromUtf8(pooler.readAllStandardOutput());
    // The generated password is read from the process output after "password: ".
    const auto achado = QRegularExpression(u"password: (\\S+)"_s).match(saida);
    QVERIFY2(achado.hasMatch(), qPrintable(saida));
    const QString senha = achado.captured(1);
    QVERIFY(Senha(1) != antes);
    QVERIFY2(TModelSenha::EhHash(Senha(1)), qPrintable(Senha(1)));
    // The stored value is a hash and does not carry the plain password.
    QVERIFY(!Senha(1).contains(senha));
    QVERIFY(TModelLogin::New([](const QString &, const QString &) {})
                ->Usuario(u"admin"_s)
                .Senha(senha)
                .Logar());
}

void TestUsuario::mudarSenha_data() {
    QTest::addColumn<bool>("legada");
    QTest::addColumn<QString>("atual");
    QTest::addColumn<QString>("nova");
    QTest::addColumn<QString>("confirma");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<bool>("mudou");

    QTest::newRow("wrong current") << false << u"Errada1"_s << u"Nova#22"_s << u"Nova#22"_s
                                   << u"Senha atual incorreta!"_s << false;
    // The current password is checked with its case.
    QTest::newRow("current in other case") << false << u"minha#1"_s << u"Nova#22"_s << u"Nova#22"_s
                                           << u"Senha atual incorreta!"_s << false;
    QTest::newRow("confirmation differs") << false << u"Minha#1"_s << u"Nova#22"_s << u"Nova#23"_s
                                          << u"As senhas não são iguais!"_s << false;
    // An empty confirmation means the field is never typed into.
    QTest::newRow("empty confirmation")
        << false << u"Minha#1"_s << u"Nova#22"_s << QString()
        << u"O campo, Confirma Senha, precisa ser preenchido!"_s << false;
    QTest::newRow("new one") << false << u"Minha#1"_s << u"Nova#22"_s << u"Nova#22"_s
                             << u"Senha alterada com sucesso!"_s << true;
    // Reusing the old password as the new one is accepted.
    QTest::newRow("same as the old one") << false << u"Minha#1"_s << u"Minha#1"_s << u"Minha#1"_s
                                         << u"Senha alterada com sucesso!"_s << true;
    // The row is switched to the legacy form before the window opens, and the change must still
    // succeed and store a hash.
    QTest::newRow("stored in the old form") << true << u"Minha#1"_s << u"Nova#22"_s << u"Nova#22"_s
                                            << u"Senha alterada com sucesso!"_s << true;
}

void TestUsuario::mudarSenha() {
    QFETCH(bool, legada);
    QFETCH(QString, atual);
    QFETCH(QString, nova);
    QFETCH(QString, confirma);
    QFETCH(QString, mensagem);
    QFETCH(bool, mudou);

    NovoUsuario(76, u"mudanca"_s, u"Minha#1"_s);
    if (legada)
        Executar(u"UPDATE cad_usuario SET SENHA = '%1' WHERE CODIGO = 76"_s.arg(
            TModelCriptografia::New()->Cryptography(u"Minha#1"_s)));
    const QString antes = Senha(76);
    // The password changed is the signed-in user's own.
    TModelSessao::Definir(QuenloraTestStack::instance().createSession(76, u"quenlora_operador"_s));
    TLocalCache::Instance().SetItem(u"Login"_s, u"UserNameID"_s, u"76"_s);
    TLocalCache::Instance().SetItem(u"Login"_s, u"UserName"_s, u"Pessoa mudanca"_s);

    auto *janela = new TViewUsuarioMudarSenha;
    janela->show();
    QVERIFY(QTest::qWaitForWindowExposed(janela));
    QVERIFY(janela->windowFlags() & Qt::FramelessWindowHint);
    // The title is expected to carry the cached UserName.
    QCOMPARE(janela->lblTitulo->text(), u"Mudando a senha do usuário: Pessoa mudanca"_s);
    QCOMPARE(janela->edtSenhaAtual->echoMode(), QLineEdit::Password);
    Digitar(janela->edtSenhaAtual, atual);
    Digitar(janela->edtNovaSenha, nova);
    if (!confirma.isEmpty())
        Digitar(janela->edtConfirmaSenha, confirma);
    QTest::mouseClick(janela->btnSalvar, Qt::LeftButton);

    // A wrong or mismatched password is the user's to fix: a message, not
    // the internal-error dialog.
    QVERIFY(!Gravador().Mensagens.isEmpty());
    // Every outcome, failure included, is expected as an ordinary message and never under the
    // internal-error title.
    QVERIFY(Gravador().Mensagens.last().Title != TQuenloraExceptions::Title);
    QCOMPARE(Gravador().TirarCorpos(), QStringList{mensagem});
    // The dialog closes only when the password was changed.
    QCOMPARE(janela->isVisible(), !mudou);
    if (mudou) {
        QCOMPARE(janela->result(), int(QDialog::Accepted));
        QVERIFY(TModelSenha::EhHash(Senha(76)));
        QCOMPARE(TModelSenha::Conferir(nova, Senha(76)), TModelSenha::TConferencia::Valida);
    } else {
        QCOMPARE(Senha(76), antes);
        // What was typed stays for a second try.
        QCOMPARE(janela->edtNovaSenha->text(), nova);
    }
    delete janela;
}

// ------------------------------------------------------------- the users window

void TestUsuario::usuarioAbertoSemSenha() {
    NovoUsuario(77, u"aberto"_s, u"Aberta#1"_s);
    auto *janela = new TViewUsuario;
    janela->show();
    QVERIFY(QTest::qWaitForWindowExposed(janela));
    Digitar(janela->edtPesquisa, u"aberto"_s);
    QTest::keyClick(janela->edtPesquisa, Qt::Key_Return);
    QCOMPARE(janela->ListView->model()->rowCount(), 1);
    const QString antes = Senha(77);
    const QRect linha = janela->ListView->visualRect(janela->ListView->model()->index(0, 0));
    AbrirLinha(janela->ListView, linha.center());
    // Opening the row switches to the form tab.
    QCOMPARE(janela->TabControl->currentWidget(), janela->TabCadastro);
    // The stored hash is never shown; the field stays empty.
    QCOMPARE(janela->edtSenha->text(), QString());
    QCOMPARE(janela->CheckBoxStatus->text(), u"Ativado"_s);
    // The show-password button stands out from the white field (it was
    // once drawn white on white) and shows what is typed.
    auto *mostrar = janela->findChild<QAction *>(u"acMostrarSenha"_s);
    QVERIFY(mostrar);
    const QImage icone = mostrar->icon().pixmap(18, 18).toImage();
    // Counts pixels that are mostly opaque and darker than light grey; more than 10 of the 324 in
    // an 18x18 icon means the drawing is visible on a white field.
    int tracos = 0;
    for (int y = 0; y < icone.height(); ++y)
        for (int x = 0; x < icone.width(); ++x)
            if (qAlpha(icone.pixel(x, y)) > 128 && qGray(icone.pixel(x, y)) < 200)
                ++tracos;
    QVERIFY2(tracos > 10, qPrintable(QString::number(tracos)));
    mostrar->toggle();
    QCOMPARE(janela->edtSenha->echoMode(), QLineEdit::Normal);
    mostrar->toggle();
    QCOMPARE(janela->edtSenha->echoMode(), QLineEdit::Password);

    // Saved without touching the password: the stored one stays.
    Clicar(janela, u"acEditar"_s);
    // Edit mode also leaves the field empty, so nothing is sent unless a password is typed.
    QCOMPARE(janela->edtSenha->text(), QString());
    Digitar(janela->Campo(u"edtFuncao"_s), u"Coordenadora"_s);
    Clicar(janela, u"acSalvar"_s);
    QCOMPARE(Gravador().TirarCorpos(), QStringList{});
    QCOMPARE(Escalar(u"SELECT FUNCAO FROM cad_usuario WHERE CODIGO = 77"_s), u"Coordenadora"_s);
    QCOMPARE(Senha(77), antes);

    // A typed password replaces it, hashed.
    AbrirLinha(janela->ListView, linha.center());
    Clicar(janela, u"acEditar"_s);
    Digitar(janela->edtSenha, u"Trocada#2"_s);
    Clicar(janela, u"acSalvar"_s);
    QVERIFY(TModelSenha::EhHash(Senha(77)));
    QCOMPARE(TModelSenha::Conferir(u"Trocada#2"_s, Senha(77)), TModelSenha::TConferencia::Valida);
    // After saving, the typed password is cleared from the field.
    QCOMPARE(janela->edtSenha->text(), QString());

    // The only administrator cannot be deactivated.
    Digitar(janela->edtPesquisa, u"admin"_s);
    QTest::keyClick(janela->edtPesquisa, Qt::Key_Return);
    QCOMPARE(janela->ListView->model()->rowCount(), 1);
    AbrirLinha(janela->ListView, linha.center());
    Clicar(janela, u"acEditar"_s);
    QVERIFY(janela->CheckBoxStatus->isEnabled());
    QVERIFY(janela->CheckBoxStatus->isVisible());
    QVERIFY(janela->CheckBoxStatus->isChecked());
    // The click lands 8 pixels from the left, on the indicator, since a wide checkbox only toggles
    // when the press falls on its indicator or label.
    QTest::mouseClick(janela->CheckBoxStatus, Qt::LeftButton, {},
                      QPoint(8, janela->CheckBoxStatus->height() / 2));
    QCOMPARE(janela->CheckBoxStatus->text(), u"Desativado"_s);
    Clicar(janela, u"acSalvar"_s);
    QCOMPARE(Gravador().TirarCorpos(), QStringList{TModelControleAcesso::MensagemUltimoAdministrador()});
    // The refused save leaves the administrator active.
    QCOMPARE(Escalar(u"SELECT STATUS FROM cad_usuario WHERE CODIGO = 1"_s), u"1"_s);
    // Cancel leaves edit mode so the window can be deleted.
    Clicar(janela, u"acCancelar"_s);
    delete janela;
}

void TestUsuario::excluirUsuario() {
    NovoUsuario(78, u"saindo"_s, u"x1"_s);
    Conceder(78, {u"Matriz"_s, u"acCliente"_s});
    auto *janela = new TViewUsuario;
    janela->show();
    QVERIFY(QTest::qWaitForWindowExposed(janela));
    Digitar(janela->edtPesquisa, u"saindo"_s);
    QTest::keyClick(janela->edtPesquisa, Qt::Key_Return);
    QCOMPARE(janela->ListView->model()->rowCount(), 1);
    janela->ListView->setCurrentIndex(janela->ListView->model()->index(0, 0));
    // The confirmation question is answered yes, as set in init, so the row goes away with its
    // permission rows.
    Clicar(janela, u"acExcluir"_s);
    QCOMPARE(Gravador().TirarCorpos(),
             QStringList{
                 u"Caso confirme, o registro será excluído permanentemente do banco de dados."_s});
    QCOMPARE(Escalar(u"SELECT COUNT(*) FROM cad_usuario WHERE CODIGO = 78"_s), u"0"_s);
    QCOMPARE(Linhas(78), QStringList{});

    // The only administrator cannot be deleted: no question, nothing written.
    Digitar(janela->edtPesquisa, u"admin"_s);
    QTest::keyClick(janela->edtPesquisa, Qt::Key_Return);
    janela->ListView->setCurrentIndex(janela->ListView->model()->index(0, 0));
    const QStringList antes = Linhas(1);
    // For the only administrator the question is never asked; the last-administrator message comes
    // instead and nothing is deleted.
    Clicar(janela, u"acExcluir"_s);
    QCOMPARE(Gravador().TirarCorpos(), QStringList{TModelControleAcesso::MensagemUltimoAdministrador()});
    QCOMPARE(Escalar(u"SELECT COUNT(*) FROM cad_usuario WHERE CODIGO = 1"_s), u"1"_s);
    QCOMPARE(Linhas(1), antes);
    delete janela;
}

void TestUsuario::fluxoDaJanela() {
    Executar(u"DELETE FROM cad_usuario WHERE USUARIO = 'colega'"_s);
    // Gives admin a known password, since administradorInicial may have left a generated one.
    Executar(u"UPDATE cad_usuario SET SENHA = '%1' WHERE CODIGO = 1"_s.arg(
        TModelSenha::Gerar(u"Admin#1"_s, 1000)));
    TViewMain *main = Entrar(u"admin"_s, u"Admin#1"_s);
    QVERIFY(main);
    TViewUsuario *janela = AbrirUsuarios(main);
    QVERIFY(janela);
    QCOMPARE(janela->windowTitle(), u"Usuários"_s);
    QCOMPARE(janela->lblTitulo->text(), u"Cadastro de Usuários"_s);
    SalvarImagem(janela, u"usuarios-lista.png"_s);

    // A new user made from an employee.
    Clicar(janela, u"acNovo"_s);
    Digitar(janela->Campo(u"edtUsuario"_s), u"colega"_s);
    Digitar(janela->Campo(u"edtFuncao"_s), u"Analista de Laboratório"_s);
    QVERIFY(janela->recFuncionario);
    // Picks the employee from the search dialog by typing "João"; the name label then shows that
    // employee's full name.
    EscolherNaPesquisa([janela] { QTest::mouseClick(janela->recFuncionario, Qt::LeftButton); },
                       u"João"_s);
    QCOMPARE(qobject_cast<QLabel *>(janela->Campo(u"NOME_COMPLETO"_s))->text(),
             u"João Pedro Almeida"_s);
    // A new user needs a password.
    Clicar(janela, u"acSalvar"_s);
    QCOMPARE(Gravador().TirarCorpos(), QStringList{u"O campo, Senha, precisa ser preenchido!"_s});
    Digitar(janela->edtSenha, u"Colega#1"_s);
    SalvarImagem(janela, u"usuarios-edicao.png"_s);
    Clicar(janela, u"acSalvar"_s);
    QCOMPARE(Gravador().TirarCorpos(), QStringList{});
    const QString codigo = Escalar(u"SELECT CODIGO FROM cad_usuario WHERE USUARIO = 'colega'"_s);
    QVERIFY(!codigo.isEmpty());
    // The new row links employee 2, copies the employee's full name and is active.
    QCOMPARE(
        Escalar(
            u"SELECT CONCAT(FUNCIONARIO, '|', NOME_COMPLETO, '|', STATUS) FROM cad_usuario WHERE CODIGO = "_s +
            codigo),
        u"2|João Pedro Almeida|1"_s);

    // Two menus granted in the permissions page.
    Digitar(janela->edtPesquisa, u"colega"_s);
    QTest::keyClick(janela->edtPesquisa, Qt::Key_Return);
    janela->ListView->setCurrentIndex(janela->ListView->model()->index(0, 0));
    // The first extra action opens the permissions page for the selected user inside the main tab
    // control.
    Clicar(janela, u"acAdicional1"_s);
    auto *tela = janela->findChild<TViewUsuarioPermissoes *>();
    QVERIFY(tela);
    QCOMPARE(tela->IdUsuario(), codigo);
    QCOMPARE(janela->TabControlMain->currentWidget()->findChild<TViewUsuarioPermissoes *>(), tela);
    // Outside edit mode the permissions area is disabled, so the double click below changes
    // nothing.
    QVERIFY(!tela->lyPermissoes->isEnabled());
    // Outside the edit mode a double click changes nothing.
    DuploClique(tela->TvMenuPrincipal, u"Matriz"_s);
    QCOMPARE(Imagem(tela->ControleAcesso().Menu().Arvore(), u"Matriz"_s), 1);
    Clicar(tela, u"acEditar"_s);
    QVERIFY(!tela->acVoltarForm->isEnabled());
    DuploClique(tela->TvMenuPrincipal, u"Matriz"_s);
    DuploClique(tela->TvMenuPrincipal, u"Emitente"_s);
    DuploClique(tela->TvPermissoesMenuLateral, u"acCliente"_s);
    // "Cancelar" reads the rows again: nothing granted.
    Clicar(tela, u"acCancelar"_s);
    QCOMPARE(Imagem(tela->ControleAcesso().Menu().Arvore(), u"Matriz"_s), 1);
    QCOMPARE(Imagem(tela->ControleAcesso().Action().Arvore(), u"acCliente"_s), 1);
    Clicar(tela, u"acEditar"_s);
    DuploClique(tela->TvMenuPrincipal, u"Matriz"_s);
    DuploClique(tela->TvMenuPrincipal, u"Emitente"_s);
    // With only Matriz among its children, Cadastro shows 0.
    QCOMPARE(Imagem(tela->ControleAcesso().Menu().Arvore(), u"Cadastro"_s), 0);
    SalvarImagem(tela, u"usuarios-permissoes.png"_s);
    Clicar(tela, u"acSalvar"_s);
    QCOMPARE(Gravador().TirarCorpos(), QStringList{});
    // Granting Matriz and Emitente also saves their parents, in tree order.
    QCOMPARE(Linhas(codigo.toInt()),
             (QStringList{u"Cadastro"_s, u"Matriz"_s, u"Configuracao"_s, u"Emitente"_s}));
    Clicar(tela, u"acVoltarForm"_s);
    QCOMPARE(janela->TabControlMain->currentWidget(), janela->TabItemMain);

    // The colleague sees exactly those.
    main = Entrar(u"colega"_s, u"Colega#1"_s);
    QVERIFY(main);
    QCOMPARE(Ligadas(main),
             (QSet<QString>{u"Cadastro"_s, u"Matriz"_s, u"Configuracao"_s, u"Emitente"_s}));

    // ... and changes their own password from the home page.
    bool aberta = false;
    // Clicking the button opens a modal dialog whose event loop blocks mouseClick; this timer
    // fires inside that loop to fill in the dialog.
    QTimer vigia;
    vigia.setInterval(10);
    connect(&vigia, &QTimer::timeout, this, [&] {
        auto *dialogo = qobject_cast<TViewUsuarioMudarSenha *>(QApplication::activeModalWidget());
        if (!dialogo || !dialogo->isVisible())
            return;
        // Stopped first so the handler runs once even though typing below spins the event loop.
        vigia.stop();
        aberta = true;
        QCOMPARE(dialogo->lblTitulo->text(), u"Mudando a senha do usuário: João Pedro Almeida"_s);
        SalvarImagem(dialogo, u"mudar-senha.png"_s);
        Digitar(dialogo->edtSenhaAtual, u"Colega#1"_s);
        Digitar(dialogo->edtNovaSenha, u"Colega#2"_s);
        Digitar(dialogo->edtConfirmaSenha, u"Colega#2"_s);
        // Return saves. If the dialog is still open, rejecting it ends its loop so mouseClick
        // returns and the test can fail on the message check.
        QTest::keyClick(dialogo->edtConfirmaSenha, Qt::Key_Return);
        if (dialogo->isVisible())
            dialogo->reject();
    });
    vigia.start();
    auto *botao = main->findChild<QToolButton *>(u"BtnMudarSenha"_s);
    QVERIFY(botao);
    QTest::mouseClick(botao, Qt::LeftButton);
    vigia.stop();
    // Proves the dialog really opened and the handler ran.
    QVERIFY(aberta);
    QCOMPARE(Gravador().TirarCorpos(), QStringList{u"Senha alterada com sucesso!"_s});
    // The new password now logs in.
    QVERIFY(Entrar(u"colega"_s, u"Colega#2"_s));

    // The administrator deactivates the colleague, who can no longer log in.
    main = Entrar(u"admin"_s, u"Admin#1"_s);
    QVERIFY(main);
    janela = AbrirUsuarios(main);
    QVERIFY(janela);
    Digitar(janela->edtPesquisa, u"colega"_s);
    QTest::keyClick(janela->edtPesquisa, Qt::Key_Return);
    QCOMPARE(janela->ListView->model()->rowCount(), 1);
    AbrirLinha(janela->ListView,
               janela->ListView->visualRect(janela->ListView->model()->index(0, 0)).center());
    Clicar(janela, u"acEditar"_s);
    QTest::mouseClick(janela->CheckBoxStatus, Qt::LeftButton, {},
                      QPoint(8, janela->CheckBoxStatus->height() / 2));
    Clicar(janela, u"acSalvar"_s);
    QCOMPARE(Gravador().TirarCorpos(), QStringList{});
    QCOMPARE(Escalar(u"SELECT STATUS FROM cad_usuario WHERE CODIGO = "_s + codigo), u"0"_s);
    // After deactivation the search for "colega" is expected to return no rows.
    QCOMPARE(janela->ListView->model()->rowCount(), 0);
    // A deactivated user is told so, once the password is right.
    QVERIFY(!Entrar(u"colega"_s, u"Colega#2"_s));
    QCOMPARE(Gravador().TirarCorpos(),
             QStringList{u"Este usuário está desativado. Procure o administrador do sistema."_s});
}

QUENLORA_CLIENT_TEST_MAIN(TestUsuario, TQuenloraApplication)

#include "tst_usuario.moc"
