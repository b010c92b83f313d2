// The laboratory on three Galera nodes and two instances of the service,
// driven by the client's own transport under a steady load of writes and
// reads: a writing node killed (kill -9), cut off from the others, and a
// service instance killed. Every acknowledged write must be in the database
// exactly once, the load must go on, and a node outside the primary
// component must receive nothing.
//
// Needs the Galera library and rsync (Debian galera-4, rsync); skipped with
// a message when they are missing. The nodes run as an unprivileged user
// (mysql when the test runs as root), in a folder under /tmp.

#include "model/connection/TModelConnectionClient.h"
#include "model/connection/TModelSessao.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

const QString kSource = QStringLiteral(QUENLORA_TEST_SOURCE_DIR);
const QString kPooler = QStringLiteral(QUENLORA_POOLER_PATH);

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run run(const QString &program, const QStringList &args, int timeoutMs = 180000, const QByteArray &input = {})
{
    QProcess p;
    p.start(program, args);
    if (!input.isEmpty()) {
        p.write(input);
        p.closeWriteChannel();
    }
    Run r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("timed out");
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool portsFree(int first, int count)
{
    for (int port = first; port < first + count; ++port) {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, quint16(port)))
            return false;
    }
    return true;
}

} // namespace

class TestPoolerCluster : public QObject {
    Q_OBJECT

    QTemporaryDir FDir{QStringLiteral("/tmp/qcluster-XXXXXX")};
    QString FCluster;
    int FBase = 0;
    QString FSkip;
    bool FStarted = false;
    QString FConfig;
    QList<quint16> FServicePorts;
    QList<QProcess *> FServices;
    TConnectionSettings FSettings;
    int FNextMark = 0;

    QString tool() const { return kSource + QStringLiteral("/db/quenlora-cluster"); }
    QString admin() const { return QString::fromLocal8Bit(qgetenv("USER").isEmpty() ? "root" : qgetenv("USER")); }

    Run cluster(const QStringList &args) { return run(tool(), QStringList{args.first(), FCluster} + args.mid(1)); }

    int nodePort(int node) const { return FBase + node; }

    // Rows of SQL run as the administrator on one node (tab-separated).
    QStringList sql(int node, const QString &statement)
    {
        const Run r = run(QStringLiteral("mariadb"),
                          {QStringLiteral("--no-defaults"),
                           QStringLiteral("--socket=%1/node%2/mariadb.sock").arg(FCluster).arg(node),
                           QStringLiteral("--user=") + currentUser(), QStringLiteral("-N"), QStringLiteral("-B"),
                           QStringLiteral("quenlora"), QStringLiteral("-e"), statement},
                          30000);
        if (r.exitCode != 0)
            qWarning("node %d: %s: %s", node, qPrintable(statement), qPrintable(r.err));
        return r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    static QString currentUser()
    {
        const Run r = run(QStringLiteral("id"), {QStringLiteral("-un")}, 5000);
        return r.out.trimmed();
    }

    void startService(int index)
    {
        auto *p = new QProcess(this);
        p->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->setStandardOutputFile(FDir.filePath(QStringLiteral("pooler%1.log").arg(index)), QIODevice::Append);
        p->start(kPooler, {QStringLiteral("--config"), FConfig, QStringLiteral("--port"),
                           QString::number(FServicePorts.at(index))});
        QVERIFY(p->waitForStarted());
        FServices[index] = p;
        QTRY_VERIFY_WITH_TIMEOUT(serviceListens(index), 20000);
    }

    bool serviceListens(int index)
    {
        QFile log(FDir.filePath(QStringLiteral("pooler%1.log").arg(index)));
        return log.open(QIODevice::ReadOnly) && log.readAll().contains("listening");
    }

    // One step of the load: a write with a mark of its own, then a read of
    // the node answering. The write goes through the client's transport,
    // which repeats it (same request id) while the service answers 503 and
    // moves to the other service instance when one does not answer.
    struct Load {
        QSet<QString> acknowledged;
        QStringList failures;
        QList<qint64> answerTimes; // ms since the load began
        QSet<int> portsRead;
        QElapsedTimer clock;
    };

    void step(TModelConnectionClient &client, Load &load)
    {
        const QString mark = QStringLiteral("carga-%1").arg(++FNextMark, 5, 10, QLatin1Char('0'));
        try {
            const QJsonObject answer = client.PoolerCall(
                QStringLiteral("execute"),
                QJsonObject{{QStringLiteral("sql"), QStringLiteral("INSERT INTO cad_bancos (codCOMPE, banco) VALUES ('900', :b)")},
                            {QStringLiteral("params"), QJsonObject{{QStringLiteral("b"), mark}}}});
            if (answer.value(QStringLiteral("rowsAffected")).toInt() == 1)
                load.acknowledged.insert(mark);
            else
                load.failures << mark + QStringLiteral(": ") + QString::fromUtf8(QJsonDocument(answer).toJson());
            load.answerTimes << load.clock.elapsed();
            const QJsonObject read = client.PoolerCall(
                QStringLiteral("open"), QJsonObject{{QStringLiteral("sql"), QStringLiteral("SELECT @@port")}});
            load.portsRead.insert(read.value(QStringLiteral("rows")).toArray().at(0).toArray().at(0).toInt());
            load.answerTimes << load.clock.elapsed();
        } catch (const TTransportError &e) {
            load.failures << mark + QStringLiteral(": ") + e.Message;
        }
    }

    // Runs the load while `fault` runs (it starts now, in the background)
    // and for `after` more steps once it ended.
    void loadThrough(TModelConnectionClient &client, Load &load, const QStringList &fault, int after)
    {
        QProcess faulting;
        faulting.start(tool(), fault);
        QVERIFY(faulting.waitForStarted());
        while (faulting.state() != QProcess::NotRunning)
            step(client, load);
        QCOMPARE(faulting.exitCode(), 0);
        for (int i = 0; i < after; ++i)
            step(client, load);
    }

    qint64 longestGap(const Load &load) const
    {
        qint64 gap = 0;
        for (qsizetype i = 1; i < load.answerTimes.size(); ++i)
            gap = qMax(gap, load.answerTimes.at(i) - load.answerTimes.at(i - 1));
        return gap;
    }

    // Every acknowledged write once on the node, nothing else of the load.
    void verifyWrites(int node, const Load &load)
    {
        QStringList rows = sql(node, QStringLiteral("SET SESSION wsrep_sync_wait = 1; SELECT banco, COUNT(*) FROM cad_bancos "
                                                    "WHERE banco LIKE 'carga-%' GROUP BY banco"));
        QSet<QString> found;
        for (const QString &row : std::as_const(rows)) {
            const QStringList cells = row.split(QLatin1Char('\t'));
            QCOMPARE(cells.value(1), QStringLiteral("1")); // never doubled
            found.insert(cells.value(0));
        }
        for (const QString &mark : load.acknowledged)
            QVERIFY2(found.contains(mark), qPrintable(QStringLiteral("acknowledged write %1 is missing on node %2").arg(mark).arg(node)));
    }

    int writerPort(TModelConnectionClient &client)
    {
        const QJsonObject read = client.PoolerCall(
            QStringLiteral("open"), QJsonObject{{QStringLiteral("sql"), QStringLiteral("SELECT @@port")}});
        return read.value(QStringLiteral("rows")).toArray().at(0).toArray().at(0).toInt();
    }

private slots:
    void initTestCase()
    {
        if (!QFile::exists(QStringLiteral("/usr/lib/galera/libgalera_smm.so"))
            && !QFile::exists(QStringLiteral("/usr/lib/libgalera_smm.so")))
            QSKIP("Galera is not installed (Debian package galera-4): the cluster tests need it");
        if (findRsync().isEmpty())
            QSKIP("rsync is not installed (Debian package rsync): the cluster's nodes need it to join");
        QVERIFY(FDir.isValid());
        // The nodes' user (mysql under root) must reach the folder.
        QFile::setPermissions(FDir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                               | QFileDevice::ExeGroup | QFileDevice::ExeOther);
        FCluster = FDir.filePath(QStringLiteral("nodes"));
        for (int attempt = 0; attempt < 50 && FBase == 0; ++attempt) {
            const int base = 20000 + int(QRandomGenerator::global()->bounded(800)) * 50;
            if (portsFree(base + 1, 34))
                FBase = base;
        }
        QVERIFY(FBase > 0);

        Run r = cluster({QStringLiteral("start"), QStringLiteral("--base-port"), QString::number(FBase),
                         QStringLiteral("--buffer-pool"), QStringLiteral("64M")});
        FStarted = true;
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));

        const QString socket = FCluster + QStringLiteral("/node1/mariadb.sock");
        r = run(kSource + QStringLiteral("/db/quenlora-migrate"),
                {QStringLiteral("--socket"), socket, QStringLiteral("--user"), currentUser(), QStringLiteral("--dir"),
                 kSource + QStringLiteral("/db"), QStringLiteral("--create"), QStringLiteral("--demo")});
        QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
        QFile roles(kSource + QStringLiteral("/db/roles.sql"));
        QVERIFY(roles.open(QIODevice::ReadOnly));
        QString password;
        for (int i = 0; i < 24; ++i)
            password += QLatin1Char("abcdefghijkmnpqrstuvwxyz23456789"[QRandomGenerator::global()->bounded(32)]);
        const QByteArray setup = "CREATE OR REPLACE USER 'quenlora'@'localhost' IDENTIFIED BY '" + password.toLatin1()
                                 + "';\nCREATE OR REPLACE USER 'quenlora'@'127.0.0.1' IDENTIFIED BY '" + password.toLatin1()
                                 + "';\nSET @quenlora_conta = 'quenlora', @quenlora_hosts = 'localhost,127.0.0.1';\n"
                                 + roles.readAll();
        r = run(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + socket,
                                            QStringLiteral("--user=") + currentUser(), QStringLiteral("quenlora")},
                60000, setup);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));

        FConfig = FDir.filePath(QStringLiteral("pooler.conf"));
        QFile conf(FConfig);
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write(QStringLiteral("[server]\naddress = 127.0.0.1\nport = 1\nworkers = 4\n[auth]\nmode = none\n"
                                  "[pooler:quenlora]\nnodes = 127.0.0.1:%1, 127.0.0.1:%2, 127.0.0.1:%3\n"
                                  "database = quenlora\nuser = quenlora\npassword = %4\n")
                       .arg(nodePort(1))
                       .arg(nodePort(2))
                       .arg(nodePort(3))
                       .arg(password)
                       .toUtf8());
        conf.close();
        QFile::setPermissions(FConfig, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        FServicePorts = {freePort(), freePort()};
        FServices = {nullptr, nullptr};
        startService(0);
        startService(1);

        // A signed-in administrator's session, valid on both instances: it
        // lives in the replicated database.
        const QString token = QStringLiteral("cluster-session-%1").arg(FBase);
        const QByteArray hash = QCryptographicHash::hash(token.toLatin1(), QCryptographicHash::Sha256).toHex();
        sql(1, QStringLiteral("INSERT INTO pooler_session (TOKEN_HASH, USER_ID, ROLE_NAME, CREATED_AT, LAST_SEEN) "
                              "VALUES ('%1', 1, 'quenlora_gestor', NOW(), NOW())")
                   .arg(QString::fromLatin1(hash)));
        TModelSessao::Definir(token);

        FSettings.PoolerName = QStringLiteral("quenlora");
        FSettings.Auth = TConnectionSettings::TAuth::None;
        FSettings.TimeoutMs = 30000;
        ParseServiceAddresses(QStringLiteral("127.0.0.1:%1, 127.0.0.1:%2").arg(FServicePorts.at(0)).arg(FServicePorts.at(1)),
                              8082, &FSettings);
        QCOMPARE(FSettings.Services.size(), 2);
    }

    void cleanupTestCase()
    {
        for (QProcess *p : std::as_const(FServices))
            if (p) {
                p->kill();
                p->waitForFinished();
            }
        if (FStarted)
            cluster({QStringLiteral("stop")});
    }

    // kill -9 of the node every request goes through, in the middle of the
    // load: the load goes on through another node within seconds; the
    // killed node rejoins, catches up, and takes the requests again (it is
    // the first in the configured order).
    void writingNodeKilled()
    {
        TModelConnectionClient client(FSettings);
        client.Activate();
        QCOMPARE(writerPort(client), nodePort(1));
        const int firstMark = FNextMark;
        Load load;
        load.clock.start();
        for (int i = 0; i < 15; ++i)
            step(client, load);
        loadThrough(client, load, {QStringLiteral("kill-node"), FCluster, QStringLiteral("1")}, 25);
        QVERIFY2(load.failures.isEmpty(), qPrintable(load.failures.join(QLatin1Char('\n'))));
        QCOMPARE(load.acknowledged.size(), FNextMark - firstMark);
        QVERIFY(load.portsRead.contains(nodePort(2)));
        const qint64 gap = longestGap(load);
        qInfo("longest wait for an answer across the kill: %lld ms", gap);
        QVERIFY2(gap < 15000, qPrintable(QStringLiteral("the load stopped for %1 ms").arg(gap)));
        verifyWrites(2, load);
        verifyWrites(3, load);

        const Run r = cluster({QStringLiteral("start-node"), QStringLiteral("1")});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        verifyWrites(1, load);
        QTRY_COMPARE_WITH_TIMEOUT(writerPort(client), nodePort(1), 10000);
    }

    // The writing node cut off from the other two (isolated from the group,
    // still running): it leaves the primary component and is never written
    // to; the load goes on through the others; back in the group, it
    // catches up.
    void cutOffNodeNeverWritten()
    {
        TModelConnectionClient client(FSettings);
        client.Activate();
        QTRY_COMPARE_WITH_TIMEOUT(writerPort(client), nodePort(1), 10000);
        Load load;
        load.clock.start();
        for (int i = 0; i < 5; ++i)
            step(client, load);
        sql(1, QStringLiteral("SET GLOBAL wsrep_provider_options = 'gmcast.isolate=1'"));
        QTRY_COMPARE_WITH_TIMEOUT(sql(1, QStringLiteral("SHOW STATUS LIKE 'wsrep_cluster_status'")).value(0).section(QLatin1Char('\t'), 1),
                                  QStringLiteral("non-Primary"), 15000);
        const QString before = sql(1, QStringLiteral("SET SESSION wsrep_dirty_reads = 1; SELECT COUNT(*) FROM cad_bancos")).value(0);
        for (int i = 0; i < 15; ++i)
            step(client, load);
        QVERIFY2(load.failures.isEmpty(), qPrintable(load.failures.join(QLatin1Char('\n'))));
        QCOMPARE(load.acknowledged.size(), 20);
        QVERIFY(!load.portsRead.isEmpty());
        // Cut off, it received nothing of the writes made meanwhile.
        QCOMPARE(sql(1, QStringLiteral("SET SESSION wsrep_dirty_reads = 1; SELECT COUNT(*) FROM cad_bancos")).value(0), before);
        verifyWrites(2, load);

        sql(1, QStringLiteral("SET GLOBAL wsrep_provider_options = 'gmcast.isolate=0'"));
        QTRY_COMPARE_WITH_TIMEOUT(sql(1, QStringLiteral("SHOW STATUS LIKE 'wsrep_local_state'")).value(0).section(QLatin1Char('\t'), 1),
                                  QStringLiteral("4"), 60000);
        verifyWrites(1, load);
    }

    // One of the two service instances killed under the load: the client
    // goes on with the other, the same request ids, nothing lost or doubled.
    void serviceInstanceKilled()
    {
        TModelConnectionClient client(FSettings);
        client.Activate();
        Load load;
        load.clock.start();
        for (int i = 0; i < 10; ++i)
            step(client, load);
        ::kill(pid_t(FServices.at(0)->processId()), SIGKILL);
        for (int i = 0; i < 15; ++i)
            step(client, load);
        QVERIFY2(load.failures.isEmpty(), qPrintable(load.failures.join(QLatin1Char('\n'))));
        QCOMPARE(load.acknowledged.size(), 25);
        verifyWrites(3, load);
        // A new client starts on the instance that answered.
        TModelConnectionClient later(FSettings);
        later.Activate();
        QElapsedTimer t;
        t.start();
        writerPort(later);
        QVERIFY(t.elapsed() < 2000);
        FServices.at(0)->waitForFinished();
        startService(0);
    }

private:
    static QString findRsync()
    {
        for (const char *dir : {"/usr/bin", "/bin", "/usr/local/bin"})
            if (QFile::exists(QString::fromLatin1(dir) + QStringLiteral("/rsync")))
                return QString::fromLatin1(dir) + QStringLiteral("/rsync");
        return {};
    }
};

QTEST_GUILESS_MAIN(TestPoolerCluster)
#include "tst_pooler_cluster.moc"
