/*
 * Tests the per-user access keys: loading a user's rows from cad_usuarios_permissoes, applying
 * them to the main window's menus, actions and side buttons, switching everything off when the
 * keys cannot be read, and the login applying the signed-in user's keys. Each test first writes
 * the user's rows through the shared test stack with GrantKeys, then builds or reaches the main
 * window and checks every guarded entry with CheckWindow. initTestCase must run first: it points
 * the configuration at a temporary folder, resets the database, gives admin, vendas (60) and
 * visitante (61) one password, and silences message dialogs. cleanup clears the session and
 * deletes any leftover login or main window, so each test starts with no window.
 */
#include "ClientTestSupport.h"
#include "app/TQuenloraApplication.h"
#include "controller/access/TControllerControleAcesso.h"
#include "core/ExceptionQuenlora.h"
#include "core/TQuenloraMessage.h"
#include "model/access/TModelControleAcessoPermissoes.h"
#include "model/config/ConfigPaths.h"
#include "model/connection/TModelSessao.h"
#include "model/config/TModelCriptografia.h"
#include "model/connection/iModelConnectionQuery.h"
#include "view/login/TQuenloraViewLogin.h"
#include "view/main/TViewMain.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QMenuBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// The single password given to all three login users in initTestCase, stored in its encrypted form
// so the login view can check what is typed.
const QString kPassword = u"Segredo1"_s;

// Every guarded entry of the main window: menu items (pop-up items included)
// and the eight shared actions.
const QStringList kMenuKeys = {
    u"Cadastro"_s, u"Analise"_s, u"Consideracao"_s, u"Sub_Financeiro"_s, u"Sub_Bancos"_s,
    u"Sub_CondicaoPagamento"_s, u"Sub_FormaPagamento"_s, u"Sub_Contas"_s, u"Matriz"_s,
    u"Sub_Pessoas"_s, u"Sub_Clientes"_s, u"Sub_Engenheiro"_s, u"Sub_Fornecedores"_s,
    u"Sub_Funcionario"_s, u"Parametro"_s, u"Sub_Patrimonio"_s, u"Resolucao"_s, u"Movimentacao"_s,
    u"ExpedicaoSaida"_s, u"Proposta"_s, u"Solicitacao"_s, u"Financeiro"_s, u"ContasPagar"_s,
    u"ContasReceber"_s, u"Faturamento"_s, u"Transacoes"_s, u"TransferenciaConta"_s,
    u"Configuracao"_s, u"Emitente"_s, u"Servidor"_s, u"Sub_Seguranca"_s, u"Sub_Usuario"_s,
    u"Gerais"_s, u"PMSistemaLogoff"_s, u"PMSistemaFechar"_s};
const QStringList kActionKeys = {
    u"acExpedicaoSaida"_s, u"acPropostaComercial"_s, u"acSolicitacao"_s, u"acContasPagar"_s,
    u"acContasReceber"_s, u"acFaturamento"_s, u"acEngenheiro"_s, u"acCliente"_s};

// Delivers pending deleteLater requests first and then the other posted events, so windows the
// code under test has closed are really gone before the test looks up TViewMain::Current() or the
// next test starts.
void FlushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Replaces the user's rows by AKeys (the text goes through SQL quoting of the
// fixture's own rows: the keys of these tests hold no quote).
void GrantKeys(int AUser, const QStringList &AKeys)
{
    // The statements run in order: the DELETE first, so an empty AKeys leaves the user with no
    // rows at all, as the "no keys" rows need.
    auto &stack = QuenloraTestStack::instance();
    stack.execSql(u"DELETE FROM cad_usuarios_permissoes WHERE ID_USUARIO = %1"_s.arg(AUser));
    for (const QString &key : AKeys)
        stack.execSql(u"INSERT INTO cad_usuarios_permissoes (ID_USUARIO, ACESSO) VALUES (%1, '%2')"_s
                          .arg(AUser)
                          .arg(key));
}

// The union of both lists, which is the expected state for the administrator. Being a QSet it has
// no order, so values() gives the keys in any order; that is enough because every check only tests
// membership.
QSet<QString> AllKeys()
{
    QSet<QString> all(kMenuKeys.cbegin(), kMenuKeys.cend());
    for (const QString &key : kActionKeys)
        all.insert(key);
    return all;
}

// Fails on the first key whose state is not the expected one.
void CheckWindow(TViewMain *AMain, const QSet<QString> &AOn)
{
    // Each entry must exist as a QAction child and be visible and enabled exactly when it is in
    // AOn. QVERIFY2 returns from this helper at the first mismatch, so a caller that goes on with
    // other checks tests QTest::currentTestFailed() first.
    for (const QString &key : kMenuKeys + kActionKeys) {
        auto *item = AMain->findChild<QAction *>(key);
        QVERIFY2(item, qPrintable(key));
        const bool on = AOn.contains(key);
        QVERIFY2(item->isVisible() == on, qPrintable(u"visible: "_s + key));
        QVERIFY2(item->isEnabled() == on, qPrintable(u"enabled: "_s + key));
    }
    // The side buttons follow their actions; "Sair" and "LogOff" always stay.
    for (QAction *action : AMain->ActionListMenu()) {
        // The button name is "btn" plus the action's name from its third character, e.g.
        // "acCliente" gives "btnCliente". Only visibility is checked for these buttons, not the
        // enabled state.
        auto *button = AMain->findChild<QToolButton *>(u"btn"_s + action->objectName().mid(2));
        QVERIFY2(button, qPrintable(action->objectName()));
        QVERIFY2(button->isVisible() == AOn.contains(action->objectName()), qPrintable(action->objectName()));
    }
    // These two are checked visible and enabled whatever AOn holds, the empty set included.
    for (const QString &name : {u"btnSair"_s, u"btnLogOff"_s}) {
        auto *button = AMain->findChild<QToolButton *>(name);
        QVERIFY2(button && button->isVisible() && button->isEnabled(), qPrintable(name));
    }
}

// A query that cannot reach the service.
class TFailingQuery final : public iModelConnectionQuery {
public:
    // Building a statement works (AddSQL, Params and ParamNull just return the query itself),
    // while every call that would run or read it throws ExceptionQuenlora with "sem conexão", and
    // both counters report 0.
    iModelConnectionQuery &AddSQL(const QString &) override { return *this; }
    TDataSet &DataSet() override { throw ExceptionQuenlora(u"sem conexão"_s); }
    iModelConnectionQuery &ExecuteSQL(const QString &) override { throw ExceptionQuenlora(u"sem conexão"_s); }
    iModelConnectionQuery &OpenSQL(const QString &) override { throw ExceptionQuenlora(u"sem conexão"_s); }
    iModelConnectionQuery &OpenSQL() override { throw ExceptionQuenlora(u"sem conexão"_s); }
    iModelConnectionQuery &OpenTable(const QString &) override { throw ExceptionQuenlora(u"sem conexão"_s); }
    iModelConnectionQuery &Params(const QString &, const QString &) override { return *this; }
    iModelConnectionQuery &ParamNull(const QString &) override { return *this; }
    [[nodiscard]] qint64 RowsAffected() const override { return 0; }
    [[nodiscard]] qint64 LastInsertId() const override { return 0; }
    QList<TBatchResult> ExecuteBatch(const QList<TBatchStatement> &) override
    {
        throw ExceptionQuenlora(u"sem conexão"_s);
    }
};

} // namespace

// QTest runs the private slots in declaration order, each *_data slot feeding rows to the test of
// the same name. FDir lives for the whole run because initTestCase points the client's
// configuration directory at it.
class TestAccess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void keysOfUser_data();
    void keysOfUser();
    void applyToMainWindow_data();
    void applyToMainWindow();
    void unreadableKeysSwitchEverythingOff();
    void loginAppliesTheUsersKeys_data();
    void loginAppliesTheUsersKeys();

private:
    TViewMain *NewMain();
    QTemporaryDir FDir;
};

void TestAccess::initTestCase()
{
    QVERIFY(FDir.isValid());
    QuenloraPaths::SetConfigDir(FDir.path());
    auto &stack = QuenloraTestStack::instance();
    // The database starts from the fixture's data; admin's password is then replaced and users 60
    // and 61 are added with the same encrypted text, so the login test can sign in as any of the
    // three.
    stack.resetDatabase();
    const QString hex = TModelCriptografia::New()->Cryptography(kPassword);
    stack.execSql(u"UPDATE cad_usuario SET SENHA = '%1' WHERE USUARIO = 'admin'"_s.arg(hex));
    stack.execSql(u"INSERT INTO cad_usuario (CODIGO, USUARIO, SENHA, NOME_COMPLETO, STATUS) VALUES "
                  "(60, 'vendas', '%1', 'Usuária de Vendas', 1), "
                  "(61, 'visitante', '%1', 'Visitante', 1)"_s.arg(hex));
    // If this fails initTestCase fails, and QTest then skips every test of the run.
    QVERIFY(ConfigurarCliente(stack, FDir.path()));
    // The update check of the login must not leave this machine.
    qputenv("QUENLORA_UPDATE_ALLOW_HTTP", "1");
    qputenv("QUENLORA_UPDATE_URL", "http://127.0.0.1:9/Quenlora.ini");
    // Every message is answered with false at once instead of showing a dialog, so no step waits
    // for a click.
    TQuenloraMessenger::SetShowProc([](const TQuenloraMessage &) { return false; });
}

void TestAccess::cleanup()
{
    // Back to the administrator's session the fixture gives.
    TModelSessao::Limpar();
    // Either view may be left open by a test; deleting whichever is current and then flushing lets
    // the next NewMain or login start from no window.
    if (auto *login = TQuenloraViewLogin::Current())
        delete login;
    if (auto *main = TViewMain::Current())
        delete main;
    FlushDeletes();
}

// A window that is never exposed only logs a warning; the checks still run on it. The window is
// not deleted here: cleanup removes it through TViewMain::Current().
TViewMain *TestAccess::NewMain()
{
    auto *main = new TViewMain;
    main->show();
    if (!QTest::qWaitForWindowExposed(main))
        qWarning("main window not exposed");
    return main;
}

// "user" is the text given to IdUsuario, while "rows" are always written for user 62. So in the
// "id with SQL" and "empty id" rows user 62 does hold a Matriz row, and the model must still find
// no key and no rows. "case differs" shows keys are compared case-sensitively: "cadastro" does not
// grant "Cadastro".
void TestAccess::keysOfUser_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("granted");
    QTest::addColumn<bool>("any");

    QTest::newRow("granted key") << u"62"_s << QStringList{u"Matriz"_s, u"acCliente"_s} << u"acCliente"_s
                                 << true << true;
    QTest::newRow("other key") << u"62"_s << QStringList{u"Matriz"_s} << u"Resolucao"_s << false << true;
    QTest::newRow("case differs") << u"62"_s << QStringList{u"cadastro"_s} << u"Cadastro"_s << false << true;
    QTest::newRow("no rows") << u"62"_s << QStringList{} << u"Cadastro"_s << false << false;
    // Only a whole number names a user: the database would read "62 OR 1=1"
    // as 62, and pasting it into the statement would grant every row.
    QTest::newRow("id with SQL") << u"62 OR 1=1"_s << QStringList{u"Matriz"_s} << u"Matriz"_s << false
                                 << false;
    QTest::newRow("empty id") << QString() << QStringList{u"Matriz"_s} << u"Matriz"_s << false << false;
}

void TestAccess::keysOfUser()
{
    QFETCH(QString, user);
    QFETCH(QStringList, rows);
    QFETCH(QString, key);
    QFETCH(bool, granted);
    QFETCH(bool, any);
    GrantKeys(62, rows);

    auto permissoes = TModelControleAcessoPermissoes::New();
    permissoes->IdUsuario(user).CarregarPermissoes();
    QCOMPARE(permissoes->Concedido(key), granted);
    QCOMPARE(permissoes->TemPermissoes(), any);
    // Only for the real id is the raw list compared, and QCOMPARE on QStringList also checks that
    // the rows come back in the order they were inserted.
    if (user == u"62"_s)
        QCOMPARE(permissoes->Permissoes(), rows);
}

// User 1 is the administrator, whose rows are never written and who gets every key. In "a few
// keys", acSolicitacao brings the Solicitacao menu item on though its key is not a row. In "action
// without its menu key", acContasPagar switches on ContasPagar, but Financeiro has no row, so no
// top menu shows.
void TestAccess::applyToMainWindow_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("on");

    const QStringList every = AllKeys().values();
    QTest::newRow("administrator") << 1 << QStringList{} << every;
    QTest::newRow("a few keys")
        << 62
        << QStringList{u"Cadastro"_s, u"Sub_Pessoas"_s, u"Sub_Clientes"_s, u"acCliente"_s, u"Movimentacao"_s,
                       u"acSolicitacao"_s, u"PMSistemaLogoff"_s}
        << QStringList{u"Cadastro"_s, u"Sub_Pessoas"_s, u"Sub_Clientes"_s, u"acCliente"_s, u"Movimentacao"_s,
                       u"acSolicitacao"_s, u"Solicitacao"_s, u"PMSistemaLogoff"_s};
    // A linked menu item follows its action, not its own key.
    QTest::newRow("menu key without its action")
        << 62 << QStringList{u"Cadastro"_s, u"Sub_Pessoas"_s, u"Sub_Clientes"_s, u"Sub_Engenheiro"_s}
        << QStringList{u"Cadastro"_s, u"Sub_Pessoas"_s};
    QTest::newRow("action without its menu key")
        << 62 << QStringList{u"acContasPagar"_s} << QStringList{u"acContasPagar"_s, u"ContasPagar"_s};
    QTest::newRow("no keys") << 62 << QStringList{} << QStringList{};
    QTest::newRow("key in another case") << 62 << QStringList{u"cadastro"_s, u"ACCLIENTE"_s} << QStringList{};
}

void TestAccess::applyToMainWindow()
{
    QFETCH(int, user);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, on);
    // The administrator's rows are left as the fixture has them; the expected state for user 1 is
    // every key regardless.
    if (user != 1)
        GrantKeys(user, rows);

    TViewMain *main = NewMain();
    // The user id goes in as text, together with the menu bar and the window whose actions and
    // buttons are switched.
    TControllerControleAcesso::Aplicar(QString::number(user), main->MainMenu(), main);
    CheckWindow(main, QSet<QString>(on.cbegin(), on.cend()));
    // CheckWindow stops at its first mismatch, so the test stops here too instead of adding a
    // second report for the same fault.
    if (QTest::currentTestFailed())
        return;
    // The menu bar shows just the granted top menus.
    QStringList shown;
    // Only the top-level actions of the menu bar are read. The comparison is order-sensitive, so
    // the bar must hold them in the order of the list below: Cadastro, Movimentacao, Financeiro,
    // Configuracao.
    for (QAction *top : main->MainMenu()->actions())
        if (top->isVisible())
            shown.append(top->objectName());
    QStringList expected;
    for (const QString &key : {u"Cadastro"_s, u"Movimentacao"_s, u"Financeiro"_s, u"Configuracao"_s})
        if (on.contains(key))
            expected.append(key);
    QCOMPARE(shown, expected);

    // Applying the administrator afterwards turns everything back on.
    TControllerControleAcesso::Aplicar(u"1"_s, main->MainMenu(), main);
    CheckWindow(main, AllKeys());
}

// Even for the administrator, a query that cannot be read must make Aplicar rethrow its
// ExceptionQuenlora and leave every guarded entry off. startsWith lets the message carry text
// after "sem conexão".
void TestAccess::unreadableKeysSwitchEverythingOff()
{
    TViewMain *main = NewMain();
    bool raised = false;
    try {
        TControllerControleAcesso::Aplicar(u"1"_s, main->MainMenu(), main, std::make_shared<TFailingQuery>());
    } catch (const ExceptionQuenlora &AError) {
        raised = true;
        QVERIFY2(AError.Message().startsWith(u"sem conexão"_s), qPrintable(AError.Message()));
    }
    QVERIFY(raised);
    CheckWindow(main, {});
}

// The names are login names; their rows are written by the test itself, not by this data function.
void TestAccess::loginAppliesTheUsersKeys_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("on");

    QTest::newRow("administrator") << u"admin"_s << AllKeys().values();
    QTest::newRow("a few keys") << u"vendas"_s
                                << QStringList{u"Movimentacao"_s, u"Proposta"_s, u"acPropostaComercial"_s,
                                               u"PMSistemaFechar"_s};
    QTest::newRow("no keys") << u"visitante"_s << QStringList{};
}

void TestAccess::loginAppliesTheUsersKeys()
{
    QFETCH(QString, name);
    QFETCH(QStringList, on);
    // Both users' rows are rewritten for every data row, so each login sees the same state
    // whatever earlier tests granted.
    GrantKeys(60, {u"Movimentacao"_s, u"Proposta"_s, u"acPropostaComercial"_s, u"PMSistemaFechar"_s});
    GrantKeys(61, {});

    auto *login = new TQuenloraViewLogin();
    login->ShowLogin();
    QVERIFY(QTest::qWaitForWindowExposed(login));
    // The name is typed key by key as a user would; the password is set directly.
    QTest::keyClicks(login->edtUsuario, name);
    login->edtSenha->setText(kPassword);
    QTest::mouseClick(login->recbtnLogin, Qt::LeftButton);
    // Whatever the click posted, deferred deletions included, runs before the main window is
    // looked up.
    FlushDeletes();

    TViewMain *main = TViewMain::Current();
    QVERIFY(main);
    QVERIFY(main->isVisible());
    CheckWindow(main, QSet<QString>(on.cbegin(), on.cend()));
}

// The application object comes before the test object, and Portuguese (Brazil) is the default
// locale for every test.
int main(int argc, char *argv[])
{
    TQuenloraApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    TestAccess test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_access.moc"
