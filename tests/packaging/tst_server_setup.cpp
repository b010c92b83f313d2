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

// QtTest runs the slots in declaration order, and they share state. firstStartAndAgain creates the
// database, the files and the marker row 990 that later slots read, and changedOptionsTakeEffect
// expects its port 18099. clusterRequestsRefused needs the pooler configuration to exist.
// Reordering the slots or running one alone therefore breaks the rest.
class TestServerSetup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void firstStartAndAgain();
    void changedOptionsTakeEffect();
    void upgradesAnOlderDatabase();
    void clusterRequestsRefused_data();
    void clusterRequestsRefused();
    void clusterNode_data();
    void clusterNode();

private:
    QTemporaryDir FDir;
    QString Run(const QStringList &AArguments, int *AExitCode);
    QString ReadFile(const QString &APath);
    // Where Run's QUENLORA_SETUP_GALERA_DIR sends the node file; its absence proves that a refused
    // request wrote nothing.
    QString GaleraFile() const { return FDir.filePath(QStringLiteral("galera/61-quenlora-galera.cnf")); }
};

// Removes the test database and the setup account on every host the cluster rows create it for, so
// each run starts and ends without them.
static const QString DropAccounts = QStringLiteral(
    "DROP DATABASE IF EXISTS quenlora_setup; DROP USER IF EXISTS 'quenlora_setup'@'localhost', "
    "'quenlora_setup'@'10.0.0.12', 'quenlora_setup'@'db1.lab';");

void TestServerSetup::initTestCase()
{
    QVERIFY(FDir.isValid());
    auto &stack = QuenloraTestStack::instance();
    // Dropping first keeps leftovers from an interrupted run from making the first start look like
    // a second one.
    stack.execSql(DropAccounts);
}

void TestServerSetup::cleanupTestCase()
{
    QuenloraTestStack::instance().execSql(DropAccounts);
}

QString TestServerSetup::Run(const QStringList &AArguments, int *AExitCode)
{
    auto &stack = QuenloraTestStack::instance();
    // Every path the helper would use is redirected by environment into FDir or the fixture, so it
    // works only on the test's files and the fixture's server.
    QProcess helper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUENLORA_SETUP_ETC"), FDir.filePath(QStringLiteral("etc")));
    environment.insert(QStringLiteral("QUENLORA_SETUP_STATE"), FDir.filePath(QStringLiteral("state")));
    // QUENLORA_TEST_SOURCE_DIR is a string macro, joined with the literal at compile time.
    environment.insert(QStringLiteral("QUENLORA_SETUP_SHARE"), QStringLiteral(QUENLORA_TEST_SOURCE_DIR "/db"));
    environment.insert(QStringLiteral("QUENLORA_SETUP_POOLER"), stack.poolerExecutable());
    environment.insert(QStringLiteral("QUENLORA_SETUP_SOCKET"), stack.dbSocket());
    // The helper administers the fixture's MariaDB as root over its socket and creates the
    // dedicated database and account named here.
    environment.insert(QStringLiteral("QUENLORA_SETUP_DBADMIN"), QStringLiteral("root"));
    environment.insert(QStringLiteral("QUENLORA_SETUP_DATABASE"), QStringLiteral("quenlora_setup"));
    environment.insert(QStringLiteral("QUENLORA_SETUP_DBUSER"), QStringLiteral("quenlora_setup"));
    environment.insert(QStringLiteral("QUENLORA_SETUP_NO_SYSTEMD"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QUENLORA_SETUP_MIGRATE"), QStringLiteral(QUENLORA_TEST_SOURCE_DIR "/db/quenlora-migrate"));
    environment.insert(QStringLiteral("QUENLORA_SETUP_MARIADB_CONF"), FDir.filePath(QStringLiteral("60-quenlora.cnf")));
    environment.insert(QStringLiteral("QUENLORA_SETUP_GALERA_DIR"), FDir.filePath(QStringLiteral("galera")));
    // The file is written and checked; no bootstrap, no restart of the
    // fixture's MariaDB.
    environment.insert(QStringLiteral("QUENLORA_SETUP_NO_CLUSTER_RESTART"), QStringLiteral("1"));
    helper.setProcessEnvironment(environment);
    // Merged channels put error messages written to stderr into the returned text that the tests
    // search.
    helper.setProcessChannelMode(QProcess::MergedChannels);
    // The script is run through bash, so its own file mode does not matter; the arguments follow
    // the script path.
    helper.start(QStringLiteral("bash"), QStringList{QStringLiteral(QUENLORA_TEST_SOURCE_DIR
                                                                    "/packaging/quenlora-server-setup")}
                                             + AArguments);
    // Waits up to 180 s. A crash is reported as -1 instead of an exit code.
    helper.waitForFinished(180000);
    *AExitCode = helper.exitStatus() == QProcess::NormalExit ? helper.exitCode() : -1;
    return QString::fromUtf8(helper.readAll());
}

void TestServerSetup::firstStartAndAgain()
{
    auto &stack = QuenloraTestStack::instance();
    int code = -1;
    // First start with demo data and a fixed port, which changedOptionsTakeEffect later changes.
    const QString first = Run({QStringLiteral("--demo"), QStringLiteral("--port"), QStringLiteral("18099")}, &code);
    QVERIFY2(code == 0, qPrintable(first));
    // The demo data yields two proposals, and exactly one account row exists for the setup user.
    QCOMPARE(stack.scalar(QStringLiteral("SELECT COUNT(*) FROM quenlora_setup.proposta_comercial")), QStringLiteral("2"));
    QCOMPARE(stack.scalar(QStringLiteral("SELECT COUNT(*) FROM mysql.user WHERE User = 'quenlora_setup'")),
             QStringLiteral("1"));

    const QString conf = FDir.filePath(QStringLiteral("etc/quenlora-pooler.conf"));
    // Masking the mode with the group and other read and write bits must leave nothing: only the
    // owner may read or write the file.
    QCOMPARE(QFileInfo(conf).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup
                                              | QFile::WriteOther),
             QFileDevice::Permissions());
    QFile file(conf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(text.contains(QStringLiteral("port = 18099")));
    QVERIFY(text.contains(QStringLiteral("database = quenlora_setup")));
    // The written file must not contain the text REPLACE anywhere.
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
    // --check makes the pooler validate the file and its database access and then exit; 0 means
    // accepted.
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
    // The configuration must come back byte for byte identical after the rerun.
    QCOMPARE(QString::fromUtf8(after.readAll()), text);
}

// The setup run again with another port or public name rewrites both files
// and says so, instead of printing an address that is not in effect.
void TestServerSetup::changedOptionsTakeEffect()
{
    int code = -1;
    // Relies on the configuration left by firstStartAndAgain: the printed change names the old
    // port 18099.
    const QString out = Run({QStringLiteral("--port"), QStringLiteral("18100"), QStringLiteral("--public-name"),
                             QStringLiteral("lab-server")},
                            &code);
    QVERIFY2(code == 0, qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("Changed: port 18099 -> 18100")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("http://127.0.0.1:18100")), qPrintable(out));
    QFile conf(FDir.filePath(QStringLiteral("etc/quenlora-pooler.conf")));
    QVERIFY(conf.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(conf.readAll());
    // The surrounding newlines make this match a whole line, not a longer port.
    QVERIFY(text.contains(QStringLiteral("\nport = 18100\n")));
    QVERIFY(text.contains(QStringLiteral("password = "))); // credentials kept
    QFile client(FDir.filePath(QStringLiteral("etc/appConfig.ini")));
    QVERIFY(client.open(QIODevice::ReadOnly));
    const QString ini = QString::fromUtf8(client.readAll());
    QVERIFY(ini.contains(QStringLiteral("PoolerPort=18100")));
    QVERIFY(ini.contains(QStringLiteral("PoolerService=lab-server")));
    // An empty Password entry would mean that the rerun dropped the enciphered service password.
    QVERIFY(!ini.contains(QStringLiteral("Password=\n")));

    // The account can do almost nothing by itself: no right on the whole
    // database, its own tables of sessions and request records, and the
    // users' roles it switches into per request.
    auto &stack = QuenloraTestStack::instance();
    // The grantee string is quoted exactly as information_schema stores it, with the user and the
    // host each in single quotes.
    QCOMPARE(stack.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMA_PRIVILEGES "
                                         "WHERE GRANTEE = \"'quenlora_setup'@'localhost'\"")),
             QStringLiteral("0"));
    // Exactly these three tables, sorted by name, and in the next query exactly these five roles:
    // any extra grant changes the concatenated string.
    QCOMPARE(stack.scalar(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT TABLE_NAME ORDER BY TABLE_NAME) FROM "
                                         "information_schema.TABLE_PRIVILEGES WHERE GRANTEE = "
                                         "\"'quenlora_setup'@'localhost'\"")),
             QStringLiteral("pooler_request,pooler_session,schema_migration"));
    QCOMPARE(stack.scalar(QStringLiteral("SELECT GROUP_CONCAT(Role ORDER BY Role) FROM mysql.roles_mapping "
                                         "WHERE User = 'quenlora_setup' AND Host = 'localhost'")),
             QStringLiteral("quenlora_financeiro,quenlora_gestor,quenlora_operador,quenlora_servico,quenlora_usuarios"));

    // A port above 65535 exits with code 1 and a message naming the option.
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
    // Forgetting the newest applied migration makes the database look one version older than the
    // package.
    stack.execSql(QStringLiteral("DELETE FROM quenlora_setup.schema_migration WHERE VERSION = "
                                 "(SELECT MAX(VERSION) FROM quenlora_setup.schema_migration)"));
    const QString conf = FDir.filePath(QStringLiteral("etc/quenlora-pooler.conf"));
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(stack.poolerExecutable(), {QStringLiteral("--config"), conf, QStringLiteral("--check")});
    QVERIFY(check.waitForFinished(60000));
    // Before the upgrade the pooler refuses to run: it exits with 1 and reports a pending
    // migration.
    QCOMPARE(check.exitCode(), 1);
    QVERIFY(check.readAll().contains("pending"));

    int code = -1;
    const QString out = Run({}, &code);
    QVERIFY2(code == 0, qPrintable(out));
    // The helper must back up before migrating and leave at least one gzipped SQL dump under the
    // state directory.
    QVERIFY2(out.contains(QStringLiteral("Backing up")), qPrintable(out));
    QVERIFY(!QDir(FDir.filePath(QStringLiteral("state/backups"))).entryList({QStringLiteral("*.sql.gz")}).isEmpty());
    QCOMPARE(stack.scalar(QStringLiteral("SELECT BANCO FROM quenlora_setup.cad_bancos WHERE CODIGO = 990")),
             QStringLiteral("Mantido"));
    // The same QProcess is started again after its first run finished, and the pooler must now
    // accept the database.
    check.start(stack.poolerExecutable(), {QStringLiteral("--config"), conf, QStringLiteral("--check")});
    QVERIFY(check.waitForFinished(60000));
    QVERIFY2(check.exitCode() == 0, check.readAll().constData());
}

QString TestServerSetup::ReadFile(const QString &APath)
{
    QFile file(APath);
    // A missing or unreadable file reads as empty, which clusterRequestsRefused uses to insist
    // that the configuration exists before each row.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Addresses go into MariaDB's configuration and the service's: anything that
// is not a host or an IP address (with a port) is refused, as are requests
// that make no sense, and a shared server is not made a node without
// consent. Nothing is written in any of these cases.
void TestServerSetup::clusterRequestsRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const QString start = QStringLiteral("--cluster-start");
    const QString join = QStringLiteral("--cluster-join");
    const QString node = QStringLiteral("--node-address");
    const QString consent = QStringLiteral("--restart-mariadb");
    const QString notAddress = QStringLiteral("is not a host name or an IP address");
    // The rows up to "own instance" combine options that cannot go together or that lack
    // --node-address.
    QTest::newRow("start and join") << QStringList{start, join, QStringLiteral("10.0.0.11"), node, QStringLiteral("10.0.0.12")}
                                    << QStringLiteral("one or the other");
    QTest::newRow("join without node address") << QStringList{join, QStringLiteral("10.0.0.11")}
                                               << QStringLiteral("--node-address is needed with --cluster-join: this node");
    QTest::newRow("start without node address") << QStringList{start} << QStringLiteral("--node-address is needed with --cluster-start: this node");
    QTest::newRow("node address alone") << QStringList{node, QStringLiteral("10.0.0.12")} << QStringLiteral("go with --cluster-start");
    QTest::newRow("demo on a joining node") << QStringList{join, QStringLiteral("10.0.0.11"), node, QStringLiteral("10.0.0.12"),
                                                           QStringLiteral("--demo")}
                                            << QStringLiteral("--demo and --cluster-join");
    QTest::newRow("own instance") << QStringList{QStringLiteral("--own-instance"), start, node, QStringLiteral("10.0.0.11")}
                                  << QStringLiteral("--own-instance and a cluster");
    // The next three rows try to pass a newline, a shell separator or a command substitution
    // through the node address, and each is refused as not an address.
    QTest::newRow("line break into the file") << QStringList{start, node, QStringLiteral("10.0.0.11\nwsrep_on = OFF")} << notAddress;
    QTest::newRow("command") << QStringList{start, node, QStringLiteral("10.0.0.11;reboot")} << notAddress;
    QTest::newRow("substitution") << QStringList{start, node, QStringLiteral("$(reboot)")} << notAddress;
    // The message quotes the offending peer as given, stray quote included, followed by the common
    // refusal text.
    QTest::newRow("quote in a peer") << QStringList{join, QStringLiteral("10.0.0.11,db2.lab'"), node, QStringLiteral("10.0.0.12")}
                                     << QStringLiteral("--cluster-join: 'db2.lab'' ") + notAddress;
    // Range checks: an octet above 255 and a port above 65535 are refused, as are a URL scheme, a
    // label starting with a dash and an empty entry between commas.
    QTest::newRow("octet above 255") << QStringList{start, node, QStringLiteral("10.0.0.256")} << notAddress;
    QTest::newRow("port above 65535") << QStringList{start, node, QStringLiteral("10.0.0.11:65536")} << notAddress;
    QTest::newRow("url") << QStringList{join, QStringLiteral("gcomm://10.0.0.11"), node, QStringLiteral("10.0.0.12")} << notAddress;
    QTest::newRow("label starting with -") << QStringList{start, node, QStringLiteral("-db1.lab")} << notAddress;
    QTest::newRow("empty peer") << QStringList{join, QStringLiteral("10.0.0.11,,10.0.0.13"), node, QStringLiteral("10.0.0.12")}
                                << notAddress;
    // IPv6 forms with two :: groups or an unclosed bracket are refused.
    QTest::newRow("IPv6 two ::") << QStringList{start, node, QStringLiteral("fd00::1::2")} << notAddress;
    QTest::newRow("IPv6 unclosed") << QStringList{start, node, QStringLiteral("[fd00::1:4567")} << notAddress;
    // The wildcard address cannot name this node. In the next row, a peer equal to the node
    // address, port aside, is refused as this node itself.
    QTest::newRow("any address") << QStringList{start, node, QStringLiteral("0.0.0.0")} << QStringLiteral("this node's own address");
    QTest::newRow("joins itself") << QStringList{join, QStringLiteral("10.0.0.12:4567"), node, QStringLiteral("10.0.0.12")}
                                  << QStringLiteral("is this node");
    // A name containing a quote and a semicolon is refused with the rule for cluster names.
    QTest::newRow("cluster name") << QStringList{start, node, QStringLiteral("10.0.0.11"), QStringLiteral("--cluster-name"),
                                                 QStringLiteral("lab'; x")}
                                  << QStringLiteral("--cluster-name: letters");
    // The fixture's server holds other databases: joining would replace them
    // with the cluster's copy, starting restarts MariaDB under their clients.
    QTest::newRow("join a shared server") << QStringList{join, QStringLiteral("10.0.0.11"), node, QStringLiteral("10.0.0.12")}
                                          << QStringLiteral("they would be lost");
    // Without --restart-mariadb, starting a cluster on this shared server asks to be run again
    // with that option.
    QTest::newRow("start on a shared server") << QStringList{start, node, QStringLiteral("10.0.0.11")}
                                              << QStringLiteral("Run again with ") + consent;
}

void TestServerSetup::clusterRequestsRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const QString conf = FDir.filePath(QStringLiteral("etc/quenlora-pooler.conf"));
    const QString before = ReadFile(conf);
    QVERIFY(!before.isEmpty());
    int code = -1;
    const QString out = Run(arguments, &code);
    // Every row is refused with exit code 1.
    QCOMPARE(code, 1);
    QVERIFY2(out.contains(message), qPrintable(out));
    // Bash reports its own errors with "line N:", so that text would mean the script failed
    // instead of refusing.
    QVERIFY2(!out.contains(QStringLiteral("line ")), qPrintable(out)); // a refusal, not a shell error
    // Nothing is written: neither the galera directory nor its file exists, and the pooler
    // configuration is unchanged.
    QVERIFY(!QFileInfo::exists(GaleraFile()));
    QVERIFY(!QFileInfo::exists(FDir.filePath(QStringLiteral("galera"))));
    QCOMPARE(ReadFile(conf), before);
}

// Each node's galera file and the service's nodes, in the same order on
// every node. A joining node takes the database from the cluster: nothing is
// migrated there, so a missing migration stays missing; the first node
// applies it.
void TestServerSetup::clusterNode_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("galeraLines");
    QTest::addColumn<QString>("nodes");
    QTest::addColumn<QString>("accountHost");
    QTest::addColumn<bool>("migrates");
    // Peers are normalised: spaces are dropped, a bare IPv6 address is bracketed and this node is
    // appended last. In nodes each peer's port becomes 3306, so the bracketed peer given with 4567
    // appears with 3306.
    QTest::newRow("join") << QStringList{QStringLiteral("--cluster-join"), QStringLiteral("10.0.0.11, [fd00::13]:4567,fd00::14"),
                                         QStringLiteral("--node-address"), QStringLiteral("10.0.0.12"),
                                         QStringLiteral("--restart-mariadb")}
                          << QStringList{QStringLiteral("# Written by quenlora-server-setup --cluster-join: this server is a node of"),
                                         QStringLiteral("wsrep_cluster_name       = quenlora"),
                                         QStringLiteral("wsrep_cluster_address    = gcomm://10.0.0.11,[fd00::13]:4567,[fd00::14],10.0.0.12"),
                                         QStringLiteral("wsrep_node_address       = 10.0.0.12")}
                          << QStringLiteral("10.0.0.11:3306, [fd00::13]:3306, [fd00::14]:3306, 10.0.0.12:3306") << QStringLiteral("10.0.0.12")
                          << false;
    // A starting node is the whole cluster address by itself. The --cluster-name value replaces
    // the default name, and the account host drops the :4567 port.
    QTest::newRow("start") << QStringList{QStringLiteral("--cluster-start"), QStringLiteral("--node-address"),
                                          QStringLiteral("db1.lab:4567"), QStringLiteral("--cluster-name"),
                                          QStringLiteral("lab_sul-2"), QStringLiteral("--restart-mariadb")}
                           << QStringList{QStringLiteral("wsrep_cluster_name       = lab_sul-2"),
                                          QStringLiteral("wsrep_cluster_address    = gcomm://db1.lab:4567"),
                                          QStringLiteral("wsrep_node_address       = db1.lab:4567")}
                           << QStringLiteral("db1.lab:3306") << QStringLiteral("db1.lab") << true;
}

void TestServerSetup::clusterNode()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, galeraLines);
    QFETCH(QString, nodes);
    QFETCH(QString, accountHost);
    QFETCH(bool, migrates);
    auto &stack = QuenloraTestStack::instance();
    // Each row first forgets the newest migration, so that migrates can show whether this run
    // reapplied it.
    const QString last = stack.scalar(QStringLiteral("SELECT MAX(VERSION) FROM quenlora_setup.schema_migration"));
    stack.execSql(QStringLiteral("DELETE FROM quenlora_setup.schema_migration WHERE VERSION = '%1'").arg(last));

    int code = -1;
    const QString out = Run(arguments, &code);
    QVERIFY2(code == 0, qPrintable(out));
    // The output names the ports the node needs opened.
    QVERIFY2(out.contains(QStringLiteral("4567 (TCP and UDP), 4568 and 4444")), qPrintable(out));

    const QString galera = ReadFile(GaleraFile());
    QStringList expected = galeraLines;
    // Settings that every node file must contain, compared as whole lines in any order after the
    // row's own lines.
    expected << QStringLiteral("wsrep_on                 = ON")
             << QStringLiteral("wsrep_provider           = /usr/lib/galera/libgalera_smm.so")
             << QStringLiteral("wsrep_sst_method         = rsync") << QStringLiteral("binlog_format            = ROW")
             << QStringLiteral("default_storage_engine   = InnoDB") << QStringLiteral("innodb_autoinc_lock_mode = 2")
             << QStringLiteral("system_versioning_alter_history = KEEP");
    const QStringList lines = galera.split(QLatin1Char('\n'));
    for (const QString &line : expected)
        QVERIFY2(lines.contains(line), qPrintable(line + QStringLiteral(" not in:\n") + galera));

    const QString conf = ReadFile(FDir.filePath(QStringLiteral("etc/quenlora-pooler.conf")));
    QVERIFY2(conf.contains(QStringLiteral("\nnodes = ") + nodes + QLatin1Char('\n')), qPrintable(conf));
    // With a nodes list, the configuration must not keep a socket setting.
    QVERIFY(!conf.contains(QStringLiteral("socket =")));
    // The other nodes' services reach this node's account over the network.
    QCOMPARE(stack.scalar(QStringLiteral("SELECT COUNT(*) FROM mysql.roles_mapping WHERE User = 'quenlora_setup' "
                                         "AND Host = '%1' AND Role = 'quenlora_operador'")
                              .arg(accountHost)),
             QStringLiteral("1"));
    // The count is 1 only where the row expects the migration to be applied.
    QCOMPARE(stack.scalar(QStringLiteral("SELECT COUNT(*) FROM quenlora_setup.schema_migration WHERE VERSION = '%1'")
                              .arg(last)),
             migrates ? QStringLiteral("1") : QStringLiteral("0"));
    // The marker row from firstStartAndAgain survives both cluster runs.
    QCOMPARE(stack.scalar(QStringLiteral("SELECT BANCO FROM quenlora_setup.cad_bancos WHERE CODIGO = 990")),
             QStringLiteral("Mantido"));
}

// Runs under QCoreApplication; the tests drive only processes and SQL.
QTEST_GUILESS_MAIN(TestServerSetup)
#include "tst_server_setup.moc"
