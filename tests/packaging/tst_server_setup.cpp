// quenlora-server-setup, the package's first-start helper, run against the
// tests' private MariaDB (a database and account of its own, no systemd):
// it creates the schema, the account, a 0600 configuration the service
// accepts, the client file and the administrator; run again, it keeps them.
#include "QuenloraTestStack.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestServerSetup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void firstStartAndAgain();
    void changedOptionsTakeEffect();
    void upgradesAnOlderDatabase();

private:
    QTemporaryDir FDir;
    QString Run(const QStringList &AArguments, int *AExitCode);
};

void TestServerSetup::initTestCase()
{
    QVERIFY(FDir.isValid());
    auto &stack = QuenloraTestStack::instance();
    stack.execSql(QStringLiteral("DROP DATABASE IF EXISTS quenlora_setup; DROP USER IF EXISTS 'quenlora_setup'@'localhost';"));
}

void TestServerSetup::cleanupTestCase()
{
    QuenloraTestStack::instance().execSql(
        QStringLiteral("DROP DATABASE IF EXISTS quenlora_setup; DROP USER IF EXISTS 'quenlora_setup'@'localhost';"));
}

QString TestServerSetup::Run(const QStringList &AArguments, int *AExitCode)
{
    auto &stack = QuenloraTestStack::instance();
    QProcess helper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUENLORA_SETUP_ETC"), FDir.filePath(QStringLiteral("etc")));
    environment.insert(QStringLiteral("QUENLORA_SETUP_STATE"), FDir.filePath(QStringLiteral("state")));
    environment.insert(QStringLiteral("QUENLORA_SETUP_SHARE"), QStringLiteral(QUENLORA_TEST_SOURCE_DIR "/db"));
    environment.insert(QStringLiteral("QUENLORA_SETUP_POOLER"), stack.poolerExecutable());
    environment.insert(QStringLiteral("QUENLORA_SETUP_SOCKET"), stack.dbSocket());
    environment.insert(QStringLiteral("QUENLORA_SETUP_DBADMIN"), QStringLiteral("root"));
    environment.insert(QStringLiteral("QUENLORA_SETUP_DATABASE"), QStringLiteral("quenlora_setup"));
    environment.insert(QStringLiteral("QUENLORA_SETUP_DBUSER"), QStringLiteral("quenlora_setup"));
    environment.insert(QStringLiteral("QUENLORA_SETUP_NO_SYSTEMD"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QUENLORA_SETUP_MIGRATE"), QStringLiteral(QUENLORA_TEST_SOURCE_DIR "/db/quenlora-migrate"));
    environment.insert(QStringLiteral("QUENLORA_SETUP_MARIADB_CONF"), FDir.filePath(QStringLiteral("60-quenlora.cnf")));
    helper.setProcessEnvironment(environment);
    helper.setProcessChannelMode(QProcess::MergedChannels);
    helper.start(QStringLiteral("bash"), QStringList{QStringLiteral(QUENLORA_TEST_SOURCE_DIR
                                                                    "/packaging/quenlora-server-setup")}
                                             + AArguments);
    helper.waitForFinished(180000);
    *AExitCode = helper.exitStatus() == QProcess::NormalExit ? helper.exitCode() : -1;
    return QString::fromUtf8(helper.readAll());
}

void TestServerSetup::firstStartAndAgain()
{
    auto &stack = QuenloraTestStack::instance();
    int code = -1;
    const QString first = Run({QStringLiteral("--demo"), QStringLiteral("--port"), QStringLiteral("18099")}, &code);
    QVERIFY2(code == 0, qPrintable(first));
    QCOMPARE(stack.scalar(QStringLiteral("SELECT COUNT(*) FROM quenlora_setup.proposta_comercial")), QStringLiteral("2"));
    QCOMPARE(stack.scalar(QStringLiteral("SELECT COUNT(*) FROM mysql.user WHERE User = 'quenlora_setup'")),
             QStringLiteral("1"));

    const QString conf = FDir.filePath(QStringLiteral("etc/quenlora-pooler.conf"));
    QCOMPARE(QFileInfo(conf).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup
                                              | QFile::WriteOther),
             QFileDevice::Permissions());
    QFile file(conf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(text.contains(QStringLiteral("port = 18099")));
    QVERIFY(text.contains(QStringLiteral("database = quenlora_setup")));
    QVERIFY(!text.contains(QStringLiteral("REPLACE")));
    // The password and the service password were printed once; the client file
    // holds the service password enciphered, never in clear.
    const QString password = first.section(QStringLiteral("password: "), 1).section(QLatin1Char(' '), 0, 0).trimmed();
    QVERIFY2(password.size() >= 16, qPrintable(first));
    QFile client(FDir.filePath(QStringLiteral("etc/appConfig.ini")));
    QVERIFY(client.open(QIODevice::ReadOnly));
    const QString ini = QString::fromUtf8(client.readAll());
    QVERIFY(ini.contains(QStringLiteral("PoolerPort=18099")));
    QVERIFY(!ini.contains(password));
    QVERIFY(ini.contains(QStringLiteral("Password=")));

    // The service accepts the file and reaches the database with its account.
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(stack.poolerExecutable(), {QStringLiteral("--config"), conf, QStringLiteral("--check")});
    QVERIFY(check.waitForFinished(60000));
    QVERIFY2(check.exitCode() == 0, check.readAll().constData());

    // Again: data and credentials are kept, nothing secret is printed.
    stack.execSql(QStringLiteral("INSERT INTO quenlora_setup.cad_bancos (CODIGO, BANCO) VALUES (990, 'Mantido')"));
    const QString again = Run({}, &code);
    QVERIFY2(code == 0, qPrintable(again));
    QVERIFY(!again.contains(QStringLiteral("password:")));
    QCOMPARE(stack.scalar(QStringLiteral("SELECT BANCO FROM quenlora_setup.cad_bancos WHERE CODIGO = 990")),
             QStringLiteral("Mantido"));
    QFile after(conf);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(after.readAll()), text);
}

// The setup run again with another port or public name rewrites both files
// and says so, instead of printing an address that is not in effect.
void TestServerSetup::changedOptionsTakeEffect()
{
    int code = -1;
    const QString out = Run({QStringLiteral("--port"), QStringLiteral("18100"), QStringLiteral("--public-name"),
                             QStringLiteral("lab-server")},
                            &code);
    QVERIFY2(code == 0, qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("Changed: port 18099 -> 18100")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("http://127.0.0.1:18100")), qPrintable(out));
    QFile conf(FDir.filePath(QStringLiteral("etc/quenlora-pooler.conf")));
    QVERIFY(conf.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(conf.readAll());
    QVERIFY(text.contains(QStringLiteral("\nport = 18100\n")));
    QVERIFY(text.contains(QStringLiteral("password = "))); // credentials kept
    QFile client(FDir.filePath(QStringLiteral("etc/appConfig.ini")));
    QVERIFY(client.open(QIODevice::ReadOnly));
    const QString ini = QString::fromUtf8(client.readAll());
    QVERIFY(ini.contains(QStringLiteral("PoolerPort=18100")));
    QVERIFY(ini.contains(QStringLiteral("PoolerService=lab-server")));
    QVERIFY(!ini.contains(QStringLiteral("Password=\n")));

    // The account can do almost nothing by itself: no right on the whole
    // database, its own tables of sessions and request records, and the
    // users' roles it switches into per request.
    auto &stack = QuenloraTestStack::instance();
    QCOMPARE(stack.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMA_PRIVILEGES "
                                         "WHERE GRANTEE = \"'quenlora_setup'@'localhost'\"")),
             QStringLiteral("0"));
    QCOMPARE(stack.scalar(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT TABLE_NAME ORDER BY TABLE_NAME) FROM "
                                         "information_schema.TABLE_PRIVILEGES WHERE GRANTEE = "
                                         "\"'quenlora_setup'@'localhost'\"")),
             QStringLiteral("pooler_request,pooler_session,schema_migration"));
    QCOMPARE(stack.scalar(QStringLiteral("SELECT GROUP_CONCAT(Role ORDER BY Role) FROM mysql.roles_mapping "
                                         "WHERE User = 'quenlora_setup' AND Host = 'localhost'")),
             QStringLiteral("quenlora_financeiro,quenlora_gestor,quenlora_operador,quenlora_servico,quenlora_usuarios"));

    const QString bad = Run({QStringLiteral("--port"), QStringLiteral("99999")}, &code);
    QCOMPARE(code, 1);
    QVERIFY(bad.contains(QStringLiteral("--port must be a number")));
}

// A package upgrade over a database that lacks the newest migrations: the
// setup copies the tables first, applies what is pending, keeps the data, and
// the service accepts the database again.
void TestServerSetup::upgradesAnOlderDatabase()
{
    auto &stack = QuenloraTestStack::instance();
    stack.execSql(QStringLiteral("DELETE FROM quenlora_setup.schema_migration WHERE VERSION = "
                                 "(SELECT MAX(VERSION) FROM quenlora_setup.schema_migration)"));
    const QString conf = FDir.filePath(QStringLiteral("etc/quenlora-pooler.conf"));
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(stack.poolerExecutable(), {QStringLiteral("--config"), conf, QStringLiteral("--check")});
    QVERIFY(check.waitForFinished(60000));
    QCOMPARE(check.exitCode(), 1);
    QVERIFY(check.readAll().contains("pending"));

    int code = -1;
    const QString out = Run({}, &code);
    QVERIFY2(code == 0, qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("Backing up")), qPrintable(out));
    QVERIFY(!QDir(FDir.filePath(QStringLiteral("state/backups"))).entryList({QStringLiteral("*.sql.gz")}).isEmpty());
    QCOMPARE(stack.scalar(QStringLiteral("SELECT BANCO FROM quenlora_setup.cad_bancos WHERE CODIGO = 990")),
             QStringLiteral("Mantido"));
    check.start(stack.poolerExecutable(), {QStringLiteral("--config"), conf, QStringLiteral("--check")});
    QVERIFY(check.waitForFinished(60000));
    QVERIFY2(check.exitCode() == 0, check.readAll().constData());
}

QTEST_GUILESS_MAIN(TestServerSetup)
#include "tst_server_setup.moc"
