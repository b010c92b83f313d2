/*
 * Tests the server settings window, TViewConfiguracaoServidor, and the general settings window,
 * TViewConfiguracaoGerais, against a test stack whose pooler service also offers an extra pooler,
 * laboratorio2. Each server-settings case starts from a config file that WriteConfig writes into a
 * temporary directory. It drives the window through its actions and widgets and then reads the INI
 * back with ReadIni. The general-settings cases instead edit row 1 of the configuracoes table and
 * query it through the stack, waiting on Gravando() because those saves run in the background.
 * Shown messages are collected by TGravadorMensagens, so each case can demand that there are none
 * or exactly the expected ones.
 */
#include "LoginTestSupport.h"
#include "QuenloraTestStack.h"

#include "app/TQuenloraApplication.h"
#include "model/config/ConfigPaths.h"
#include "model/config/TModelCriptografia.h"
#include "utils/TQuenloraExceptions.h"
#include "view/config/TViewConfiguracaoGerais.h"
#include "view/config/TViewConfiguracaoServidor.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// Returns the texts of every combo item in their order, for comparison with an expected list.
QStringList Items(const QComboBox *ACombo)
{
    QStringList result;
    for (int i = 0; i < ACombo->count(); ++i)
        result << ACombo->itemText(i);
    return result;
}
}

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void comboValueSurvivesOpenAndSave_data();
    void comboValueSurvivesOpenAndSave();
    void saveChecks_data();
    void saveChecks();
    void passwordStoredEnciphered();
    void newThenEdit();
    void authLayouts_data();
    void authLayouts();
    void searchServersTwice();
    void serviceDownKeepsStoredValues();
    void keyFileAndEnter();
    void generalSettingsEditRowOne();
    void generalSettingsKeepMailPasswordEnciphered();
    void generalSettingsCheckTheCertificate();

private:
    std::unique_ptr<TViewConfiguracaoServidor> NewWindow();
    bool WriteConfig(const QMap<QString, QString> &AOverrides = {});
    QString ConfigPath() const { return QuenloraPaths::ConfigFilePath(); }
    // Holds the config directory for the whole run, because initTestCase hands its path to
    // QuenloraPaths only once.
    QTemporaryDir FDir;
};

void TestSettings::initTestCase()
{
    QVERIFY(FDir.isValid());
    // Must come before any config is written, because ConfigPath resolves against this directory.
    QuenloraPaths::SetConfigDir(FDir.path());
    QuenloraPoolerOptions options;
    // Restarts the pooler service with one more pooler, so searchServersTwice can find exactly two
    // names.
    options.extraPoolers = {u"laboratorio2"_s};
    QuenloraTestStack::instance().restartPooler(options);
}

void TestSettings::init()
{
    // Every case starts from a freshly written working config, which cleanup removes again.
    QVERIFY(WriteConfig());
}

void TestSettings::cleanup()
{
    QFile::remove(ConfigPath());
}

bool TestSettings::WriteConfig(const QMap<QString, QString> &AOverrides)
{
    // Every combo holds one of its items, so that open-and-save may change
    // nothing at all.
    QMap<QString, QString> values{{u"TokenType"_s, u"rdwPersonal"_s},
                                  {u"TokenRequestType"_s, u"rdwtRequest"_s},
                                  {u"Encoding"_s, u"esASCII"_s}};
    // Overrides replace defaults with the same key. For example, {{"Encoding", "esUtf8"}} replaces
    // esASCII, and the other two defaults stay as they are.
    values.insert(AOverrides);
    return ConfigurarCliente(QuenloraTestStack::instance(), FDir.path(), values);
}

std::unique_ptr<TViewConfiguracaoServidor> TestSettings::NewWindow()
{
    // Returned as a unique_ptr, so the window is destroyed when the case ends.
    auto window = std::make_unique<TViewConfiguracaoServidor>();
    // The window is shown, so the isVisible checks on its layouts reflect the current combo
    // choice.
    window->resize(1100, 900);
    window->show();
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window.get());
    return window;
}

void TestSettings::comboValueSurvivesOpenAndSave_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("combo");
    // One row per option of each combo, each named after its key and value, for example "Encoding
    // esANSI".
    for (const QString &v : {u"esUtf8"_s, u"esASCII"_s, u"esANSI"_s})
        QTest::addRow("Encoding %s", qPrintable(v)) << u"Encoding"_s << v << u"cbEncoding"_s;
    for (const QString &v : {u"rdwJWT"_s, u"rdwPersonal"_s, u"rdwTS"_s})
        QTest::addRow("TokenType %s", qPrintable(v)) << u"TokenType"_s << v << u"cbTokenType"_s;
    for (const QString &v : {u"rdwtHeader"_s, u"rdwtRequest"_s})
        QTest::addRow("TokenRequestType %s", qPrintable(v)) << u"TokenRequestType"_s << v << u"cbTokenRequestType"_s;
    // Basic is the service's mode here; the other options are only stored.
    for (const QString &v : {u"rdwAONone"_s, u"rdwAOBasic"_s, u"rdwAOBearer"_s, u"rdwAOToken"_s})
        QTest::addRow("AuthOptions %s", qPrintable(v)) << u"AuthOptions"_s << v << u"cbAuthOptions"_s;
}

void TestSettings::comboValueSurvivesOpenAndSave()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, combo);
    // The pooler list is asked for on demand only, so any option opens and
    // saves without the service.
    QMap<QString, QString> overrides{{key, value}};
    QVERIFY(WriteConfig(overrides));
    const auto before = ReadIni(ConfigPath());
    TGravadorMensagens messages(false);
    auto window = NewWindow();
    // The stored value must be selected when the window opens.
    QCOMPARE(window->findChild<QComboBox *>(combo)->currentText(), value);
    // Edit and then save with nothing changed, so any value that gets lost while loading or saving
    // shows up in the comparison below.
    QTest::mouseClick(window->findChild<QToolButton *>(u"btnEditar"_s), Qt::LeftButton);
    QTest::mouseClick(window->findChild<QToolButton *>(u"btnSalvar"_s), Qt::LeftButton);
    QVERIFY2(messages.Mensagens.isEmpty(), qPrintable(messages.Corpos().join(u" / ")));
    // A successful save leaves edit mode.
    QVERIFY(!window->Editing());
    const auto after = ReadIni(ConfigPath());
    // Keys are read back as "RDW/" plus the name, for example "RDW/Encoding".
    QCOMPARE(after.value(u"RDW/"_s + key), value);
    // Everything else shown by the window comes back as it was; the token
    // event is also written as the grant code.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (it.key() != u"RDW/GrantCodeEvent")
            QCOMPARE(after.value(it.key()), it.value());
}

void TestSettings::saveChecks_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    QTest::newRow("port") << u"edtPoolerPort"_s << u"Porta do Servidor precisa ser preenchido."_s;
    // The field column holds a widget name, optionally followed by "=" and the text to put in it.
    // "edtPoolerPort=80a" types "80a" into the port field, while a bare name empties the line edit
    // or clears the combo.
    QTest::newRow("port not a number") << u"edtPoolerPort=80a"_s << u"Porta do Servidor precisa ser um número entre 1 e 65535."_s;
    QTest::newRow("host") << u"edtPoolerService"_s << u"IP do Servidor precisa ser preenchido."_s;
    QTest::newRow("authentication") << u"cbAuthOptions"_s << u"Selecione uma opção de autorização."_s;
}

void TestSettings::saveChecks()
{
    QFETCH(QString, field);
    QFETCH(QString, message);
    // Byte snapshot of the config, to prove that a refused save writes nothing.
    const QByteArray before = [&] { QFile f(ConfigPath()); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    TGravadorMensagens messages(false);
    auto window = NewWindow();
    window->acEditar->trigger();
    QVERIFY(window->Editing());
    // For "edtPoolerPort=80a", section 0 gives "edtPoolerPort" and section 1 gives "80a". A bare
    // name has no "=", so the text is empty.
    const QString name = field.section(u'=', 0, 0);
    QWidget *control = window->findChild<QWidget *>(name);
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(field.section(u'=', 1));
    else
        qobject_cast<QComboBox *>(control)->setCurrentIndex(-1);
    // The focus is moved away first, so the check below proves that the save moved it back to the
    // offending field.
    window->edtPassword->setFocus();
    window->acSalvar->trigger();

    // Exactly one message, with this body.
    QCOMPARE(messages.Corpos(), QStringList{message});
    QCOMPARE(messages.Mensagens.first().Title, TQuenloraExceptions::Title);
    QCOMPARE(QApplication::focusWidget(), control);
    // A refused save stays in edit mode with Save still available, so the user can correct the
    // field.
    QVERIFY(window->Editing());
    QVERIFY(window->acSalvar->isEnabled());
    QFile f(ConfigPath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

void TestSettings::passwordStoredEnciphered()
{
    auto window = NewWindow();
    // The password field is masked, and it opens empty even though a password is stored.
    QCOMPARE(window->edtPassword->echoMode(), QLineEdit::Password);
    // The stored password is never shown; saving with the field empty keeps it.
    QVERIFY(window->edtPassword->text().isEmpty());
    const QString antes = ReadIni(ConfigPath()).value(u"RDW/Password"_s);
    window->acEditar->trigger();
    // Toggles another field so the save really writes, and the stored password can be shown to
    // survive an empty password field.
    window->ckCompression->setChecked(!window->ckCompression->isChecked());
    window->acSalvar->trigger();
    QCOMPARE(ReadIni(ConfigPath()).value(u"RDW/Password"_s), antes);
    QVERIFY(window->edtPassword->text().isEmpty());
    window->acEditar->trigger();
    window->edtPassword->clear();
    QTest::keyClicks(window->edtPassword, u"Nova#Senha"_s);
    window->acSalvar->trigger();
    const auto after = ReadIni(ConfigPath());
    // The stored value equals what TModelCriptografia produces for the typed password, which
    // requires the encipherment to give the same output for the same input.
    QCOMPARE(after.value(u"RDW/Password"_s), TModelCriptografia::New()->Cryptography(u"Nova#Senha"_s));
    QVERIFY(!QFile(ConfigPath()).open(QIODevice::ReadOnly) || true);
    QFile f(ConfigPath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The plain password must not appear anywhere in the raw file.
    QVERIFY(!f.readAll().contains("Nova#Senha"));
}

void TestSettings::newThenEdit()
{
    // Without a config file the window is "not configured" and only New is enabled.
    QFile::remove(ConfigPath());
    TGravadorMensagens messages(false);
    auto window = NewWindow();
    QVERIFY(!window->Configured());
    QVERIFY(window->acNovo->isEnabled());
    QVERIFY(!window->acEditar->isEnabled());
    QVERIFY(!window->acSalvar->isEnabled());
    QVERIFY(!window->acCancelar->isEnabled());
    QVERIFY(!window->lyCampos->isEnabled());

    window->acNovo->trigger();
    QVERIFY(window->lyCampos->isEnabled());
    QVERIFY(!window->acNovo->isEnabled());
    QVERIFY(window->acSalvar->isEnabled());
    auto &stack = QuenloraTestStack::instance();
    window->edtPoolerPort->setText(QString::number(stack.port()));
    window->edtPoolerService->setText(stack.host());
    // Index 1 is Basic, which is saved below as rdwAOBasic.
    window->cbAuthOptions->setCurrentIndex(1);
    window->edtUserName->setText(stack.user());
    window->edtPassword->setText(stack.password());
    window->acSalvar->trigger();
    // Saved, with a warning: without "Nome do Servidor" nobody can log in yet.
    QCOMPARE(messages.Mensagens.size(), 1);
    QVERIFY2(messages.Mensagens.first().Body.startsWith(u"As configurações foram salvas, mas sem o Nome do Servidor"_s),
             qPrintable(messages.Corpos().join(u" / ")));
    QCOMPARE(messages.Mensagens.first().Icon, TiAttention);

    QVERIFY(window->Configured());
    QVERIFY(!window->acNovo->isEnabled());
    QVERIFY(window->acEditar->isEnabled());
    QVERIFY(!window->acSalvar->isEnabled());
    QVERIFY(!window->lyCampos->isEnabled());
    const auto saved = ReadIni(ConfigPath());
    QCOMPARE(saved.value(u"RDW/PoolerPort"_s), QString::number(stack.port()));
    QCOMPARE(saved.value(u"RDW/AuthOptions"_s), u"rdwAOBasic"_s);
    // A new config takes the window's own defaults, Compression False and Encoding esUtf8, not the
    // defaults of WriteConfig.
    QCOMPARE(saved.value(u"RDW/Compression"_s), u"False"_s);
    QCOMPARE(saved.value(u"RDW/Encoding"_s), u"esUtf8"_s);

    // "Cancelar" reloads what is stored.
    window->acEditar->trigger();
    window->edtPoolerService->setText(u"outro.host"_s);
    window->acCancelar->trigger();
    // Cancelling discards "outro.host" and shows the stored host again.
    QCOMPARE(window->edtPoolerService->text(), stack.host());
    QVERIFY(!window->Editing());
}

void TestSettings::authLayouts_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("basic");
    QTest::addColumn<bool>("token");
    // Combo index to layouts: None shows neither, Basic shows the basic fields, and Bearer and
    // Token both show the token fields.
    QTest::newRow("none") << 0 << false << false;
    QTest::newRow("basic") << 1 << true << false;
    QTest::newRow("bearer") << 2 << false << true;
    QTest::newRow("token") << 3 << false << true;
}

void TestSettings::authLayouts()
{
    QFETCH(int, index);
    QFETCH(bool, basic);
    QFETCH(bool, token);
    auto window = NewWindow();
    // Edit mode first, so the combo change reaches the layouts as a user change would.
    window->acEditar->trigger();
    window->cbAuthOptions->setCurrentIndex(index);
    QCOMPARE(window->lyBasic->isVisible(), basic);
    QCOMPARE(window->lyToken->isVisible(), token);
}

void TestSettings::searchServersTwice()
{
    TGravadorMensagens messages(false);
    auto window = NewWindow();
    // The service is asked for its poolers on demand only.
    QCOMPARE(Items(window->cbPoolerName), QStringList({u"quenlora"_s}));
    QCOMPARE(window->cbPoolerName->currentText(), u"quenlora"_s);
    // Searching is disabled outside edit mode.
    QVERIFY(!window->btnRecarregarPooler->isEnabled());
    window->acEditar->trigger();
    // The first search fills the list from the service.
    QTest::mouseClick(window->btnRecarregarPooler, Qt::LeftButton);
    window->cbPoolerName->setCurrentIndex(1);
    // A second search must keep the selection the user made between the two searches.
    QTest::mouseClick(window->btnRecarregarPooler, Qt::LeftButton);
    QVERIFY2(messages.Mensagens.isEmpty(), qPrintable(messages.Corpos().join(u" / ")));
    QCOMPARE(Items(window->cbPoolerName), QStringList({u"quenlora"_s, u"laboratorio2"_s}));
    QCOMPARE(window->cbPoolerName->currentText(), u"laboratorio2"_s);
    // The search saves the settings first.
    QCOMPARE(ReadIni(ConfigPath()).value(u"RDW/PoolerName"_s), u"laboratorio2"_s);
}

void TestSettings::serviceDownKeepsStoredValues()
{
    // Nobody answers on this port: the list cannot be filled.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const QString port = QString::number(probe.serverPort());
    probe.close();
    // Points the config at a port with nothing listening; the probe only finds a free port and
    // then closes.
    QVERIFY(WriteConfig({{u"PoolerPort"_s, port}}));
    TGravadorMensagens messages(false);
    auto window = NewWindow();
    // Opening does not wait for the service; the search names what failed.
    QVERIFY(messages.Mensagens.isEmpty());
    QCOMPARE(window->edtPoolerPort->text(), port);
    window->acEditar->trigger();
    QTest::mouseClick(window->btnRecarregarPooler, Qt::LeftButton);
    QCOMPARE(messages.Mensagens.size(), 1);
    QVERIFY2(messages.Mensagens.first().Body.startsWith(u"Erro ao carregar servidores. Retorno do Servidor: "_s),
             qPrintable(messages.Mensagens.first().Body));
    // The message names the failing port, for example ":54321".
    QVERIFY2(messages.Mensagens.first().Body.contains(u":"_s + port), qPrintable(messages.Mensagens.first().Body));
    // Cancel ends the failed edit before a new edit starts.
    window->acCancelar->trigger();
    // Saving other settings keeps the stored pooler name.
    window->acEditar->trigger();
    window->ckCompression->setChecked(true);
    window->acSalvar->trigger();
    const auto saved = ReadIni(ConfigPath());
    // The pooler name stored earlier survives a save made while the list could not be loaded.
    QCOMPARE(saved.value(u"RDW/PoolerName"_s), QuenloraTestStack::instance().poolerName());
    QCOMPARE(saved.value(u"RDW/Compression"_s), u"True"_s);
}

void TestSettings::keyFileAndEnter()
{
    // Token authentication, so the key and token fields are the ones in use.
    QVERIFY(WriteConfig({{u"AuthOptions"_s, u"rdwAOToken"_s}}));
    TGravadorMensagens messages(false);
    auto window = NewWindow();
    window->acEditar->trigger();
    // The hook replaces the file dialog, and the chosen path goes straight into edtKey.
    window->KeyFileChooser = [] { return u"/etc/quenlora/servidor.Key"_s; };
    QTest::mouseClick(window->btnKey, Qt::LeftButton);
    QCOMPARE(window->edtKey->text(), u"/etc/quenlora/servidor.Key"_s);

    window->edtPoolerPort->setFocus();
    // Return moves the focus to the next field: from the port to the pooler name, and from the
    // token to the token hash.
    QTest::keyClick(window->edtPoolerPort, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), window->cbPoolerName);
    window->edtToken->setFocus();
    QTest::keyClick(window->edtToken, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), window->edtTokenHash);
}

void TestSettings::generalSettingsEditRowOne()
{
    auto &stack = QuenloraTestStack::instance();
    // A second row must never show: the window edits row 1 only.
    stack.execSql(u"INSERT INTO configuracoes (CODIGO, EMPRESA) VALUES (2, 'Outra')"_s);
    TGravadorMensagens messages(false);
    TViewConfiguracaoGerais window;
    window.resize(1100, 900);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), u"Configurações Gerais do Sistema"_s);
    QVERIFY(window.btnNovo->isHidden());
    QVERIFY(window.btnExcluir->isHidden());
    // Only row 1 is listed, although the table now holds two rows.
    QCOMPARE(window.ListView->model()->rowCount(), 1);

    window.ListView->setFocus();
    window.ListView->setCurrentIndex(window.ListView->model()->index(0, 0));
    // Return on the selected row opens it in the form tab.
    QTest::keyClick(window.ListView, Qt::Key_Return);
    QCOMPARE(window.TabControl->currentWidget(), window.TabCadastro);
    // Campo returns the form widget for a column name; the qobject_cast gives null if that widget
    // is not a line edit.
    auto *rev = qobject_cast<QLineEdit *>(window.Campo(u"FO_047"_s));
    QVERIFY(rev);
    const QString before = rev->text();
    QCOMPARE(before, stack.scalar(u"select FO_047 from configuracoes where codigo = 1"_s));

    // Cancel leaves the row as it was.
    QTest::mouseClick(window.btnEditar, Qt::LeftButton);
    // Selecting all first makes the typed text replace the old value instead of being added to it.
    rev->selectAll();
    QTest::keyClicks(rev, u"Rev. 99"_s);
    QTest::mouseClick(window.btnCancelar, Qt::LeftButton);
    // Cancelling must leave the database value as it was.
    QCOMPARE(stack.scalar(u"select FO_047 from configuracoes where codigo = 1"_s), before);

    // The row is reopened before editing again, as a user would do.
    window.ListView->setCurrentIndex(window.ListView->model()->index(0, 0));
    QTest::keyClick(window.ListView, Qt::Key_Return);
    QTest::mouseClick(window.btnEditar, Qt::LeftButton);
    rev->selectAll();
    QTest::keyClicks(rev, u"Rev. 12"_s);
    auto *declaracao = qobject_cast<QPlainTextEdit *>(window.Campo(u"SOLICITACAO_DECLARACAO"_s));
    QVERIFY(declaracao);
    declaracao->setPlainText(u"Declaro que as amostras\nforam coletadas."_s);
    QTest::mouseClick(window.btnSalvar, Qt::LeftButton);
    // Polls for up to 60 s until the background save ends, and only then checks the messages and
    // the database.
    QTRY_VERIFY_WITH_TIMEOUT(!window.Gravando(), 60000); // the save runs in the background
    QVERIFY2(messages.Mensagens.isEmpty(), qPrintable(messages.Corpos().join(u" / ")));
    QCOMPARE(stack.scalar(u"select FO_047 from configuracoes where codigo = 1"_s), u"Rev. 12"_s);
    // Row 2 and the row count are untouched, so the save wrote row 1 only.
    QCOMPARE(stack.scalar(u"select EMPRESA from configuracoes where codigo = 2"_s), u"Outra"_s);
    QCOMPARE(stack.scalar(u"select count(*) from configuracoes"_s), u"2"_s);
}

void TestSettings::generalSettingsKeepMailPasswordEnciphered()
{
    auto &stack = QuenloraTestStack::instance();
    TGravadorMensagens messages(false);
    TViewConfiguracaoGerais window;
    window.resize(1100, 900);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.ListView->setFocus();
    window.ListView->setCurrentIndex(window.ListView->model()->index(0, 0));
    QTest::keyClick(window.ListView, Qt::Key_Return);
    QTest::mouseClick(window.btnEditar, Qt::LeftButton);
    auto *host = qobject_cast<QLineEdit *>(window.Campo(u"SMTP_HOST"_s));
    auto *security = qobject_cast<QComboBox *>(window.Campo(u"SMTP_SEGURANCA"_s));
    // All three fields must exist before any of them is used.
    QVERIFY(host && security && window.edtSmtpSenha);
    QCOMPARE(window.edtSmtpSenha->echoMode(), QLineEdit::Password);
    host->selectAll();
    QTest::keyClicks(host, u"smtp.aqualab.com.br"_s);
    security->setCurrentText(u"TLS"_s);
    QTest::keyClicks(window.edtSmtpSenha, u"senha do e-mail"_s);
    QTest::mouseClick(window.btnSalvar, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!window.Gravando(), 60000); // the save runs in the background
    QVERIFY2(messages.Mensagens.isEmpty(), qPrintable(messages.Corpos().join(u" / ")));
    QCOMPARE(stack.scalar(u"select SMTP_HOST from configuracoes where codigo = 1"_s), u"smtp.aqualab.com.br"_s);
    QCOMPARE(stack.scalar(u"select SMTP_SEGURANCA from configuracoes where codigo = 1"_s), u"TLS"_s);
    // Stored enciphered, never in clear.
    const QString stored = stack.scalar(u"select SMTP_SENHA from configuracoes where codigo = 1"_s);
    // The stored text is neither empty nor contains the typed words, and decrypting it gives the
    // typed password back.
    QVERIFY(!stored.isEmpty() && !stored.contains(u"senha"_s));
    QCOMPARE(TModelCriptografia::New()->Decryption(stored), u"senha do e-mail"_s);
    // After saving, the password field is emptied, just as the server settings window does.
    QVERIFY(window.edtSmtpSenha->text().isEmpty());

    // Saving again with the box empty keeps the stored password.
    window.ListView->setCurrentIndex(window.ListView->model()->index(0, 0));
    QTest::keyClick(window.ListView, Qt::Key_Return);
    QTest::mouseClick(window.btnEditar, Qt::LeftButton);
    host->selectAll();
    QTest::keyClicks(host, u"smtp2.aqualab.com.br"_s);
    QTest::mouseClick(window.btnSalvar, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!window.Gravando(), 60000); // the save runs in the background
    QCOMPARE(stack.scalar(u"select SMTP_HOST from configuracoes where codigo = 1"_s), u"smtp2.aqualab.com.br"_s);
    // A save with the password field empty keeps the stored encipherment unchanged.
    QCOMPARE(stack.scalar(u"select SMTP_SENHA from configuracoes where codigo = 1"_s), stored);
}

void TestSettings::generalSettingsCheckTheCertificate()
{
    // The signing certificate: a wrong password is refused when saving,
    // the right one stores the file and the password enciphered.
    auto &stack = QuenloraTestStack::instance();
    // The folder and the generated certificate files are removed when the case ends.
    QTemporaryDir folder;
    const QString key = folder.filePath(u"chave.pem"_s);
    const QString certificate = folder.filePath(u"cert.pem"_s);
    const QString file = folder.filePath(u"a1.pfx"_s);
    // Needs the openssl command on the PATH. It creates a self-signed certificate valid for 30
    // days with the subject name checked later.
    QProcess openssl;
    openssl.start(u"openssl"_s, {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-keyout"_s, key,
                                 u"-out"_s, certificate, u"-days"_s, u"30"_s, u"-subj"_s, u"/CN=LABORATORIO A1"_s});
    QVERIFY(openssl.waitForFinished(60000) && openssl.exitCode() == 0);
    // Packs the key and the certificate into a PKCS#12 file protected by the password "certa".
    openssl.start(u"openssl"_s, {u"pkcs12"_s, u"-export"_s, u"-inkey"_s, key, u"-in"_s, certificate, u"-passout"_s,
                                 u"pass:certa"_s, u"-out"_s, file});
    QVERIFY(openssl.waitForFinished(60000) && openssl.exitCode() == 0);

    TGravadorMensagens messages(false);
    TViewConfiguracaoGerais window;
    window.resize(1100, 900);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.ListView->setCurrentIndex(window.ListView->model()->index(0, 0));
    QTest::keyClick(window.ListView, Qt::Key_Return);
    QTest::mouseClick(window.btnEditar, Qt::LeftButton);
    QVERIFY(window.edtCertificadoSenha);
    QCOMPARE(window.edtCertificadoSenha->echoMode(), QLineEdit::Password);
    // Gives the path directly instead of opening a file dialog.
    window.EscolherCertificado(file);
    QTest::keyClicks(window.edtCertificadoSenha, u"errada"_s);
    QTest::mouseClick(window.btnSalvar, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!window.Gravando(), 60000); // the save runs in the background
    // The save must be refused with a message saying the password does not open the certificate.
    QVERIFY2(messages.TirarCorpos().join(u" / "_s).contains(u"senha informada não abre o certificado"_s),
             qPrintable(messages.Textos().join(u" / "_s)));
    // After the refusal, nothing is stored for the certificate.
    QVERIFY(stack.scalar(u"select coalesce(CERTIFICADO_PFX, '') from configuracoes where codigo = 1"_s).isEmpty());

    window.edtCertificadoSenha->clear();
    QTest::keyClicks(window.edtCertificadoSenha, u"certa"_s);
    QTest::mouseClick(window.btnSalvar, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!window.Gravando(), 60000); // the save runs in the background
    QVERIFY2(messages.Mensagens.isEmpty(), qPrintable(messages.Textos().join(u" / "_s)));
    QFile pfx(file);
    QVERIFY(pfx.open(QIODevice::ReadOnly));
    // The certificate is stored as the Base64 text of the file's bytes.
    QCOMPARE(stack.scalar(u"select CERTIFICADO_PFX from configuracoes where codigo = 1"_s),
             QString::fromLatin1(pfx.readAll().toBase64()));
    const QString stored = stack.scalar(u"select CERTIFICADO_SENHA from configuracoes where codigo = 1"_s);
    // The password is stored enciphered: the stored text differs from "certa" and decrypts back to
    // it.
    QVERIFY(!stored.isEmpty() && stored != u"certa"_s);
    QCOMPARE(TModelCriptografia::New()->Decryption(stored), u"certa"_s);
    // The display name is the certificate's common name followed by its validity.
    QVERIFY(stack.scalar(u"select CERTIFICADO_NOME from configuracoes where codigo = 1"_s)
                .startsWith(u"LABORATORIO A1 (válido até "_s));

    // Removed and saved: PDFs are no longer signed.
    window.RemoverCertificado();
    QTest::mouseClick(window.btnSalvar, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!window.Gravando(), 60000); // the save runs in the background
    QVERIFY2(messages.Mensagens.isEmpty(), qPrintable(messages.Textos().join(u" / "_s)));
    // After removal and a save, the stored certificate is empty again.
    QVERIFY(stack.scalar(u"select coalesce(CERTIFICADO_PFX, '') from configuracoes where codigo = 1"_s).isEmpty());
}

int main(int argc, char *argv[])
{
    // The application object must exist before any widget is created; qExec then runs every
    // private slot in declaration order.
    TQuenloraApplication app(argc, argv);
    TestSettings test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settings.moc"
