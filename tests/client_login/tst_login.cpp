/*
 * Drives the login window end to end with simulated keys and clicks against the test database and
 * service. The cases cover logins that succeed or are refused, an unreachable or incomplete server
 * configuration, the remembered name, the version and update notice, log-off, and the overdue
 * refresh of each new main window. initTestCase points the config directory at a temporary folder,
 * seeds the users with the enciphered password and sends the update check to a local HTTP server.
 * init then resets the update model, the settings hook and the config file before every case, and
 * cleanup deletes whatever login or main window the case left behind. Shown messages are collected
 * by a TGravadorMensagens recorder that each case inspects.
 */
#include "LoginTestSupport.h"
#include "QuenloraTestStack.h"
#include "TestHttpServer.h"

#include "app/TQuenloraApplication.h"
#include "controller/login/TControllerUpdate.h"
#include "model/config/ConfigPaths.h"
#include "model/config/TLocalCache.h"
#include "model/config/TModelCriptografia.h"
#include "model/update/TModelUpdate.h"
#include "dialogs/TVKMessageDlg.h"
#include "utils/TQuenloraExceptions.h"
#include "view/login/TQuenloraViewLogin.h"
#include "view/main/TViewMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTcpServer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// Plain password stored, enciphered, for both admin and the inactive user in initTestCase. Only
// this exact case logs in: refusedCredentials shows that the lower-case variant is refused even
// though the user name ignores case.
const QString kPassword = u"Segredo1"_s;
// These message bodies are compared verbatim, so any change to the wording in the application must
// be repeated here.
const QString kInvalid = u"Usuário ou senha INVÁLIDOS. Tente novamente!"_s;
const QString kEmpty = u"Usuário e Senha precisa ser preenchido!"_s;
const QString kNoServer = u"Sistema sem conexão com o servidor. Verifique as configurações!"_s;

// Delivers pending deleteLater requests first and then the other queued events. A window closed by
// the last action is then really gone before a case asks TQuenloraViewLogin::Current or
// TViewMain::Current.
void FlushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Returns the file's raw bytes, or an empty array when it cannot be opened. Byte-for-byte
// comparisons therefore also cover the case where the config file does not exist.
QByteArray FileBytes(const QString &APath)
{
    QFile f(APath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}

class TestLogin : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loginAnyCaseOfName_data();
    void loginAnyCaseOfName();
    void refusedCredentials_data();
    void refusedCredentials();
    void unreachableServerAnswersSoon();
    void loginAfterCorrectingSettings();
    void rememberedName_data();
    void rememberedName();
    void emptyFields_data();
    void emptyFields();
    void unconfiguredNeverOverwrites_data();
    void unconfiguredNeverOverwrites();
    void settingsIconChecksAgain();
    void enterAndEscape();
    void versionAndUpdateNotice();
    void logOff_data();
    void logOff();
    void overdueRefreshForEveryMainWindow();

private:
    TQuenloraViewLogin *NewLogin();
    bool WriteConfig(const QMap<QString, QString> &AOverrides = {});
    QString ConfigPath() const { return QuenloraPaths::ConfigFilePath(); }

    // Set once as the config directory in initTestCase, so it must outlive every case; the config
    // file itself is removed and rewritten per case.
    QTemporaryDir FDir;
    // Counts calls to the quit hook installed in initTestCase, so Escape and the close icon can be
    // checked without ending the test process; init sets it back to zero.
    int FQuits = 0;
    // Parented to the test object in initTestCase, so it keeps listening for the whole run.
    TestHttpServer *FServer = nullptr;
};

void TestLogin::initTestCase()
{
    QVERIFY(FDir.isValid());
    // Must come before any config read or write, because ConfigPath and WriteConfig both resolve
    // against this directory.
    QuenloraPaths::SetConfigDir(FDir.path());
    auto &stack = QuenloraTestStack::instance();
    stack.resetDatabase();
    // The password is enciphered with the same model the application uses, so typing kPassword in
    // the login window matches the stored value.
    const QString hex = TModelCriptografia::New()->Cryptography(kPassword);
    // The enciphered password is hex digits only, so it can stand in the text.
    stack.execSql(u"UPDATE cad_usuario SET SENHA = '%1' WHERE USUARIO = 'admin'"_s.arg(hex));
    // A second user with STATUS 0 and the same password backs the "inactive user" row of
    // refusedCredentials.
    stack.execSql(u"INSERT INTO cad_usuario (CODIGO, USUARIO, SENHA, NOME_COMPLETO, STATUS) VALUES "
                  "(50, 'inativo', '%1', 'Usuário Inativo', 0)"_s.arg(hex));

    // The update check must not reach the internet: a local address that
    // answers 404 keeps it quick.
    FServer = new TestHttpServer;
    FServer->setParent(this);
    // Both variables are set before any login window exists. The update URL names the local
    // server, which answers 404 for every path until versionAndUpdateNotice registers
    // /Quenlora.ini.
    qputenv("QUENLORA_UPDATE_ALLOW_HTTP", "1");
    qputenv("QUENLORA_UPDATE_URL", FServer->Url(u"/Quenlora.ini"_s).toUtf8());
    // Replaces the quit procedure, so Escape and the close icon only count here instead of ending
    // the process.
    TControllerUpdate::QuitProc = [this] { ++FQuits; };
}

void TestLogin::init()
{
    FQuits = 0;
    // Drops registered bodies and hit counts, so the update notice appears only in the case that
    // registers the INI.
    FServer->Clear();
    // Without this reset, an update result fetched in an earlier case would carry over to the next
    // login window.
    TModelUpdate::Instance()->Reset();
    // Empties the settings hook, because the lambdas of settingsIconChecksAgain capture a local by
    // reference that no longer exists after that case.
    TQuenloraViewLogin::OpenServerSettings = {};
    QVERIFY(WriteConfig());
}

void TestLogin::cleanup()
{
    // Covers refused logins and cases that end with the login window still open; a successful
    // login already removed it.
    if (auto *login = TQuenloraViewLogin::Current())
        delete login;
    if (auto *main = TViewMain::Current()) {
        // As a log-off does: the window's overdue refresh must not end, and
        // report, in the middle of the next case.
        main->AguardarTarefas();
        delete main;
    }
    // Flushes the deletions before the config file is removed, so no window still holds on to the
    // old settings while the file goes away.
    FlushDeletes();
    QFile::remove(ConfigPath());
}

bool TestLogin::WriteConfig(const QMap<QString, QString> &AOverrides)
{
    // Writes a working client config for the test stack into FDir, with AOverrides replacing
    // single keys. An override with an empty value leaves that key blank, which is how
    // unconfiguredNeverOverwrites builds an incomplete file.
    return ConfigurarCliente(QuenloraTestStack::instance(), FDir.path(), AOverrides);
}

TQuenloraViewLogin *TestLogin::NewLogin()
{
    // The window is not deleted here: either a login closes it, or cleanup deletes it through
    // TQuenloraViewLogin::Current.
    auto *login = new TQuenloraViewLogin();
    login->ShowLogin();
    // Only a warning, because the case's own checks show whether the window is usable.
    if (!QTest::qWaitForWindowExposed(login))
        qWarning("login window not exposed");
    login->activateWindow();
    // Activation is best effort on the offscreen platform; the keys go to the widget anyway.
    (void)QTest::qWaitForWindowActive(login);
    return login;
}

void TestLogin::loginAnyCaseOfName_data()
{
    QTest::addColumn<QString>("name");
    // The rows differ only in letter case, so each one proves the name comparison ignores case.
    QTest::newRow("as stored") << u"admin"_s;
    QTest::newRow("upper") << u"ADMIN"_s;
    QTest::newRow("mixed") << u"AdMiN"_s;
}

void TestLogin::loginAnyCaseOfName()
{
    QFETCH(QString, name);
    TGravadorMensagens messages(false);
    // Seeds a stale user id, 77. The checks at the end then prove that a successful login
    // overwrites it with the admin's id, 1.
    TLocalCache::Instance().SetItem(u"Login"_s, u"UserNameID"_s, u"77"_s);
    TQuenloraViewLogin *login = NewLogin();
    QVERIFY(login->lyBtnLogin->isVisible());
    QTest::keyClicks(login->edtUsuario, name);
    QTest::keyClicks(login->edtSenha, kPassword);
    QTest::keyClick(login->edtSenha, Qt::Key_Return);
    // The login closes its window through a deferred delete, so Current() is only empty after this
    // flush.
    FlushDeletes();

    // On failure, prints every recorded message body joined by slashes.
    QVERIFY2(messages.Mensagens.isEmpty(), qPrintable(messages.Corpos().join(u" / ")));
    QVERIFY(!TQuenloraViewLogin::Current());
    QVERIFY(TViewMain::Current());
    QVERIFY(TViewMain::Current()->isVisible());
    QCOMPARE(TLocalCache::Instance().GetItem(u"Login"_s, u"UserNameID"_s), u"1"_s);
    QCOMPARE(TLocalCache::Instance().GetItem(u"Login"_s, u"UserName"_s), u"Administrador"_s);
}

void TestLogin::refusedCredentials_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("body");
    QTest::newRow("password in other case") << u"admin"_s << u"segredo1"_s << kInvalid;
    QTest::newRow("wrong password") << u"admin"_s << u"Segredo"_s << kInvalid;
    // An unknown user gets the same message as a wrong password, so the answer does not reveal
    // which names exist.
    QTest::newRow("unknown user") << u"ninguem"_s << kPassword << kInvalid;
    // Deactivating a user revokes the access; the service says so, but only
    // to whoever knows the password.
    QTest::newRow("inactive user") << u"inativo"_s << kPassword
                                   << u"Este usuário está desativado. Procure o administrador do sistema."_s;
}

void TestLogin::refusedCredentials()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, body);
    TGravadorMensagens messages(false);
    // The stale id must still be 77 at the end, proving that a refused login leaves the cache
    // alone.
    TLocalCache::Instance().SetItem(u"Login"_s, u"UserNameID"_s, u"77"_s);
    TQuenloraViewLogin *login = NewLogin();
    QTest::keyClicks(login->edtUsuario, name);
    QTest::keyClicks(login->edtSenha, password);
    // Clicks the button instead of pressing Enter, so both ways of submitting are covered across
    // the cases.
    QTest::mouseClick(login->recbtnLogin, Qt::LeftButton);
    FlushDeletes();

    // Exactly one message per refused attempt, with the title, icon and button type checked below.
    QCOMPARE(messages.Mensagens.size(), 1);
    const TQuenloraMessage &shown = messages.Mensagens.first();
    QCOMPARE(shown.Title, u"Login"_s);
    QCOMPARE(shown.Body, body);
    QCOMPARE(shown.Icon, TiError);
    QCOMPARE(shown.Type, TyOK);
    // The same window object stays current, so the user retries in place instead of in a new
    // window.
    QCOMPARE(TQuenloraViewLogin::Current(), login);
    QVERIFY(login->isVisible());
    // The main window is built before the check and kept hidden.
    QVERIFY(TViewMain::Current());
    QVERIFY(!TViewMain::Current()->isVisible());
    QCOMPARE(TLocalCache::Instance().GetItem(u"Login"_s, u"UserNameID"_s), u"77"_s);
    // The password is emptied, ready for the next try; the name stays.
    QVERIFY(login->edtSenha->text().isEmpty());
    QCOMPARE(login->edtUsuario->text(), name);
    QCOMPARE(QApplication::focusWidget(), login->edtSenha);
}

void TestLogin::unreachableServerAnswersSoon()
{
    // A port nobody listens on: the login answers at once, names the
    // address and leaves no busy cursor behind.
    QTcpServer probe;
    // Port 0 lets the system pick a free port. Closing the probe right away leaves a port with
    // nothing listening, for the config to point at.
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const QString port = QString::number(probe.serverPort());
    probe.close();
    QVERIFY(WriteConfig({{u"PoolerService"_s, u"127.0.0.1"_s}, {u"PoolerPort"_s, port}}));
    TGravadorMensagens messages(false);
    TQuenloraViewLogin *login = NewLogin();
    QTest::keyClicks(login->edtUsuario, u"admin"_s);
    QTest::keyClicks(login->edtSenha, kPassword);
    QElapsedTimer relogio;
    relogio.start();
    QTest::mouseClick(login->recbtnLogin, Qt::LeftButton);
    // The connection refusal must come back within 10 s, and the elapsed time is printed if it
    // does not.
    QVERIFY2(relogio.elapsed() < 10000, qPrintable(QString::number(relogio.elapsed())));
    QCOMPARE(messages.Mensagens.size(), 1);
    QVERIFY2(messages.Mensagens.first().Body.contains(u"127.0.0.1:"_s + port), qPrintable(messages.Corpos().join(u" / "_s)));
    QVERIFY(login->isVisible());
    // Any busy cursor set during the attempt must have been restored, even though the attempt
    // failed.
    QVERIFY(!QGuiApplication::overrideCursor());
    // Screenshots are taken only when QUENLORA_SHOTS_DIR is set; otherwise this block does
    // nothing.
    if (const QString pasta = qEnvironmentVariable("QUENLORA_SHOTS_DIR"); !pasta.isEmpty()) {
        // The message as the user sees it, over the login window.
        TVKMessageDlgFMX dialogo(login);
        dialogo.Prepare(messages.Mensagens.first());
        dialogo.show();
        QTest::qWait(100);
        login->grab().save(pasta + u"/login-servidor-inalcancavel.png"_s);
        dialogo.grab().save(pasta + u"/login-servidor-inalcancavel-mensagem.png"_s);
    }
}

void TestLogin::loginAfterCorrectingSettings()
{
    // A wrong port first: the attempt fails with the address named.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const QString port = QString::number(probe.serverPort());
    probe.close();
    // Only the port is overridden; the host stays the test stack's, so the message is checked for
    // ":" plus the port alone.
    QVERIFY(WriteConfig({{u"PoolerPort"_s, port}}));
    TGravadorMensagens messages(false);
    TQuenloraViewLogin *login = NewLogin();
    QTest::keyClicks(login->edtUsuario, u"admin"_s);
    QTest::keyClicks(login->edtSenha, kPassword);
    QTest::mouseClick(login->recbtnLogin, Qt::LeftButton);
    QCOMPARE(messages.Mensagens.size(), 1);
    QVERIFY2(messages.Mensagens.first().Body.contains(u":"_s + port), qPrintable(messages.Corpos().join(u" / "_s)));
    QVERIFY(login->isVisible());

    // Corrected from the login window: the next attempt uses the new settings.
    TQuenloraViewLogin::OpenServerSettings = [this] { QVERIFY(WriteConfig()); };
    QTest::mouseClick(login->imgConfiguracao, Qt::LeftButton);
    // The refused attempt emptied the password field, as refusedCredentials checks, so it is
    // filled again before retrying.
    login->edtSenha->setText(kPassword);
    QTest::mouseClick(login->recbtnLogin, Qt::LeftButton);
    FlushDeletes();
    // The count stays at one, which means the second attempt added no message and succeeded.
    QCOMPARE(messages.Mensagens.size(), 1);
    QVERIFY(TViewMain::Current());
    QVERIFY(TViewMain::Current()->isVisible());
}

void TestLogin::rememberedName_data()
{
    QTest::addColumn<bool>("remember");
    QTest::addColumn<QString>("password");
    // The four rows cross ticking or unticking the box with a failing or succeeding login, to show
    // that saving the name does not depend on the login result.
    QTest::newRow("kept, login fails") << true << u"errada"_s;
    QTest::newRow("kept, login succeeds") << true << kPassword;
    QTest::newRow("forgotten, login fails") << false << u"errada"_s;
    QTest::newRow("forgotten, login succeeds") << false << kPassword;
}

void TestLogin::rememberedName()
{
    QFETCH(bool, remember);
    QFETCH(QString, password);
    // A name remembered earlier comes back with the box ticked and the focus
    // on the password.
    {
        QFile f(ConfigPath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(f.readAll());
        f.close();
        // A plain text replace of the lines WriteConfig writes by default. If that layout changes,
        // the replace does nothing and the isChecked check below fails.
        text.replace(u"[LOGIN]\nUserName=\nLembrarLogin=0"_s, u"[LOGIN]\nUserName=anterior\nLembrarLogin=-1"_s);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }
    // Snapshot of every key, so the RDW section can be compared after the attempt.
    const auto before = ReadIni(ConfigPath());
    TGravadorMensagens messages(false);
    TQuenloraViewLogin *login = NewLogin();
    QVERIFY(login->ckLembrarLogin->isChecked());
    QCOMPARE(login->edtUsuario->text(), u"anterior"_s);
    QCOMPARE(QApplication::focusWidget(), login->edtSenha);

    login->ckLembrarLogin->setChecked(remember);
    login->edtUsuario->clear();
    QTest::keyClicks(login->edtUsuario, u"admin"_s);
    QTest::keyClicks(login->edtSenha, password);
    // Key_Enter, the keypad key, is tested here, while other cases use Key_Return.
    QTest::keyClick(login->edtSenha, Qt::Key_Enter);
    FlushDeletes();

    const auto after = ReadIni(ConfigPath());
    // With the box ticked the typed name is stored and LembrarLogin becomes -1; with it unticked
    // the name is emptied and LembrarLogin becomes 0. This holds whether or not the login
    // succeeded.
    QCOMPARE(after.value(u"LOGIN/UserName"_s), remember ? u"admin"_s : QString());
    QCOMPARE(after.value(u"LOGIN/LembrarLogin"_s), remember ? u"-1"_s : u"0"_s);
    // The login may rewrite only the LOGIN section; every RDW key must come back unchanged.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (it.key().startsWith(u"RDW/"_s))
            QCOMPARE(after.value(it.key()), it.value());
    // Only the wrong password produces a message.
    QCOMPARE(messages.Mensagens.size(), password == kPassword ? 0 : 1);
}

void TestLogin::emptyFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::newRow("no name") << QString() << kPassword;
    QTest::newRow("no password") << u"admin"_s << QString();
    QTest::newRow("neither") << QString() << QString();
}

void TestLogin::emptyFields()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    const QByteArray before = FileBytes(ConfigPath());
    TGravadorMensagens messages(false);
    TQuenloraViewLogin *login = NewLogin();
    // The box is ticked so that the unchanged config file proves nothing is stored even when
    // remembering was asked for.
    login->ckLembrarLogin->setChecked(true);
    QTest::keyClicks(login->edtUsuario, name);
    QTest::keyClicks(login->edtSenha, password);
    QTest::mouseClick(login->recbtnLogin, Qt::LeftButton);
    FlushDeletes();

    QCOMPARE(messages.Mensagens.size(), 1);
    QCOMPARE(messages.Mensagens.first().Title, TQuenloraExceptions::Title);
    QCOMPARE(messages.Mensagens.first().Body, kEmpty);
    QCOMPARE(FileBytes(ConfigPath()), before);
    // Unlike refused credentials, where the main window is built and kept hidden, empty fields
    // stop before any main window is built.
    QVERIFY(!TViewMain::Current());
}

void TestLogin::unconfiguredNeverOverwrites_data()
{
    QTest::addColumn<QString>("emptyKey");
    QTest::newRow("no file") << QString();
    QTest::newRow("no pooler name") << u"PoolerName"_s;
    QTest::newRow("no user name") << u"UserName"_s;
    QTest::newRow("no password") << u"Password"_s;
}

void TestLogin::unconfiguredNeverOverwrites()
{
    QFETCH(QString, emptyKey);
    // An empty key stands for the "no file" row: the config is removed instead of written with a
    // blank key.
    if (emptyKey.isEmpty())
        QFile::remove(ConfigPath());
    else
        QVERIFY(WriteConfig({{emptyKey, QString()}}));
    const QByteArray before = FileBytes(ConfigPath());

    TGravadorMensagens messages(false);
    TQuenloraViewLogin *login = NewLogin();
    // With an incomplete config the login button is hidden and the notice is shown instead.
    QVERIFY(login->lyBtnLogin->isHidden());
    QVERIFY(login->LyInfoConfig->isVisible());
    QCOMPARE(login->txtInformacao->text(), kNoServer);

    // The button is hidden, but Enter in the password still tries.
    QTest::keyClicks(login->edtUsuario, u"admin"_s);
    QTest::keyClicks(login->edtSenha, kPassword);
    QTest::keyClick(login->edtSenha, Qt::Key_Return);
    FlushDeletes();
    // A notice of the login window, not an error of the program.
    QVERIFY2(messages.Corpos().isEmpty(), qPrintable(messages.Corpos().join(u" / "_s)));
    QVERIFY(login->LyInfoConfig->isVisible());
    QCOMPARE(login->txtInformacao->text(), kNoServer);
    QCOMPARE(FileBytes(ConfigPath()), before);
    // The login never creates the file when it is missing, and never changes it when it exists.
    QCOMPARE(QFile::exists(ConfigPath()), !emptyKey.isEmpty());
    QVERIFY(!TViewMain::Current());
}

void TestLogin::settingsIconChecksAgain()
{
    QFile::remove(ConfigPath());
    TQuenloraViewLogin *login = NewLogin();
    QVERIFY(login->lyBtnLogin->isHidden());

    int opened = 0;
    // Captures opened by reference, which is why init empties the hook before the next case.
    TQuenloraViewLogin::OpenServerSettings = [&] {
        ++opened;
        QVERIFY(WriteConfig());
    };
    QTest::mouseClick(login->imgConfiguracao, Qt::LeftButton);
    QCOMPARE(opened, 1);
    // After a complete config is written, the same click checks the config again and shows the
    // button.
    QVERIFY(login->lyBtnLogin->isVisible());
    QVERIFY(login->LyInfoConfig->isHidden());

    TQuenloraViewLogin::OpenServerSettings = [&] {
        ++opened;
        // A blank PoolerName is enough to make the config incomplete again, so the button hides
        // and the notice returns.
        QVERIFY(WriteConfig({{u"PoolerName"_s, QString()}}));
    };
    QTest::mouseClick(login->imgConfiguracao, Qt::LeftButton);
    QCOMPARE(opened, 2);
    QVERIFY(login->lyBtnLogin->isHidden());
    QVERIFY(login->LyInfoConfig->isVisible());
}

void TestLogin::enterAndEscape()
{
    TGravadorMensagens messages(false);
    TQuenloraViewLogin *login = NewLogin();
    // The name field starts with the focus when no name is remembered.
    QCOMPARE(QApplication::focusWidget(), login->edtUsuario);
    QTest::keyClicks(login->edtUsuario, u"admin"_s);
    // Return in the name field moves the focus to the password and does not try to log in, so no
    // message and no main window appear.
    QTest::keyClick(login->edtUsuario, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), login->edtSenha);
    QVERIFY(messages.Mensagens.isEmpty());
    QVERIFY(!TViewMain::Current());

    // Escape ends the program at once, from either field, with no question.
    QTest::keyClick(login->edtSenha, Qt::Key_Escape);
    // Each Escape or close-icon click calls the quit hook once, so the count rises one by one from
    // zero.
    QCOMPARE(FQuits, 1);
    QTest::keyClick(login->edtUsuario, Qt::Key_Escape);
    QCOMPARE(FQuits, 2);
    QTest::mouseClick(login->imgClose, Qt::LeftButton);
    QCOMPARE(FQuits, 3);
    QVERIFY(messages.Mensagens.isEmpty());
}

void TestLogin::versionAndUpdateNotice()
{
    {
        TQuenloraViewLogin *login = NewLogin();
        // QUENLORA_VERSION comes from the build, so the label follows whatever version the program
        // was built with.
        QCOMPARE(login->txtVersao->text(), u"Versão: "_s + QStringLiteral(QUENLORA_VERSION));
        // The local server answers 404 for the INI by default, so no update is offered.
        QVERIFY(login->LyInfoUpdate->isHidden());
        delete login;
    }
    // Registers an update description on the local server under the path the update URL names.
    FServer->Set(u"/Quenlora.ini"_s, "[Quenlora.Client]\nVersion=99.1\nDownload=http://127.0.0.1/x.zip\n");
    // Without the reset, the model would keep the earlier 404 result and the new login would show
    // no notice.
    TModelUpdate::Instance()->Reset();
    TQuenloraViewLogin *login = NewLogin();
    QVERIFY(login->LyInfoUpdate->isVisible());
    QCOMPARE(login->txtUpdateInfo->text(), u"Existe um atualização para o sistema. Versão disponível: 99.1.0.0"_s);
    QCOMPARE(login->SvgUpdate->toolTip(), u"Atualizar o Sistema"_s);
}

void TestLogin::logOff_data()
{
    QTest::addColumn<int>("pages");
    QTest::newRow("no open pages") << 0;
    QTest::newRow("two open pages") << 2;
}

void TestLogin::logOff()
{
    QFETCH(int, pages);
    TGravadorMensagens messages(false);
    // Two rounds prove that logging in again after a log-off works. The second round reuses the
    // login window that the log-off showed.
    for (int round = 0; round < 2; ++round) {
        TQuenloraViewLogin *login = TQuenloraViewLogin::Current();
        if (!login)
            login = NewLogin();
        login->edtUsuario->setText(u"admin"_s);
        login->edtSenha->setText(kPassword);
        QTest::mouseClick(login->recbtnLogin, Qt::LeftButton);
        FlushDeletes();
        TViewMain *main = TViewMain::Current();
        QVERIFY(main);
        QVERIFY(main->isVisible());
        QVERIFY(!TQuenloraViewLogin::Current());

        for (int i = 0; i < pages; ++i)
            main->AddPage(u"Pagina%1"_s.arg(i), u"Página %1"_s.arg(i), new QWidget);
        QCOMPARE(main->PageKeys().size(), pages);
        main->PMSistemaLogoffClick();
        FlushDeletes();

        QVERIFY(!TViewMain::Current());
        QVERIFY(TQuenloraViewLogin::Current());
        QVERIFY(TQuenloraViewLogin::Current()->isVisible());
    }
    QVERIFY2(messages.Mensagens.isEmpty(), qPrintable(messages.Corpos().join(u" / ")));
}

// Log off and on again the next day, in the same process: the new main
// window runs the overdue refresh again (the day stamp decides, not the
// process).
void TestLogin::overdueRefreshForEveryMainWindow()
{
    auto &stack = QuenloraTestStack::instance();
    TGravadorMensagens messages(false);
    // Logs in as admin through the current login window, creating one only if none is shown.
    const auto logIn = [&] {
        TQuenloraViewLogin *login = TQuenloraViewLogin::Current();
        if (!login)
            login = NewLogin();
        login->edtUsuario->setText(u"admin"_s);
        login->edtSenha->setText(kPassword);
        QTest::mouseClick(login->recbtnLogin, Qt::LeftButton);
        FlushDeletes();
        QVERIFY(TViewMain::Current() && TViewMain::Current()->isVisible());
    };
    // Reads the status of the seeded receivable row, which the refresh changes from "A" to "V".
    const auto vencida = [&] {
        return stack.scalar(u"SELECT SITUACAO FROM finan_contas_receber WHERE OBSERVACAO = 'vence ontem'"_s);
    };
    for (int round = 0; round < 2; ++round) {
        // "Yesterday" the refresh ran already; since then a row fell due.
        stack.execSql(u"UPDATE verify SET LastUpdateFinanCRVencimento = CURRENT_DATE - INTERVAL 1 DAY, "
                      "LastUpdateFinanCPVencimento = CURRENT_DATE - INTERVAL 1 DAY"_s);
        // Reseeds the row each round with status "A" and yesterday's due date, so the second round
        // must change it again.
        stack.execSql(u"DELETE FROM finan_contas_receber WHERE OBSERVACAO = 'vence ontem'; "
                      "INSERT INTO finan_contas_receber (OBSERVACAO, DATA_VENCIMENTO, SITUACAO) "
                      "VALUES ('vence ontem', CURRENT_DATE - INTERVAL 1 DAY, 'A')"_s);
        logIn();
        // The refresh runs after the main window opens, so the status is polled for up to 20 s.
        QTRY_COMPARE_WITH_TIMEOUT(vencida(), u"V"_s, 20000);
        TViewMain::Current()->PMSistemaLogoffClick();
        FlushDeletes();
    }
    // Removes the seeded row so other suites do not see it.
    stack.execSql(u"DELETE FROM finan_contas_receber WHERE OBSERVACAO = 'vence ontem'"_s);
    QVERIFY2(messages.Mensagens.isEmpty(), qPrintable(messages.Corpos().join(u" / ")));
}

int main(int argc, char *argv[])
{
    // The application object must exist before any widget is created; qExec then runs every
    // private slot in declaration order.
    TQuenloraApplication app(argc, argv);
    TestLogin test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_login.moc"
