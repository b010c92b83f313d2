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

#include "GaleraTestCluster.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <csignal>
#include <memory>

class TestPoolerCluster : public QObject {
    Q_OBJECT

    std::unique_ptr<GaleraTestCluster> FCluster;
    TConnectionSettings FSettings;
    int FNextMark = 0;

    int nodePort(int node) const { return FCluster->nodePort(node); }
    QStringList sql(int node, const QString &statement) const { return FCluster->sql(node, statement); }
    QString status(int node, const QString &name) const
    {
        return sql(node, QStringLiteral("SHOW STATUS LIKE '%1'").arg(name)).value(0).section(QLatin1Char('\t'), 1);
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
        faulting.start(FCluster->tool(), fault);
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
        const QString why = GaleraTestCluster::unavailableReason();
        if (!why.isEmpty())
            QSKIP(qPrintable(why + QStringLiteral(": the cluster tests need it")));
        FCluster = std::make_unique<GaleraTestCluster>(2);
        QString error;
        QVERIFY2(FCluster->start(&error), qPrintable(error));
        TModelSessao::Definir(FCluster->sessionToken());
        FSettings.PoolerName = QStringLiteral("quenlora");
        FSettings.Auth = TConnectionSettings::TAuth::Basic;
        FSettings.UserName = QStringLiteral("quenlora");
        FSettings.Password = FCluster->servicePassword();
        FSettings.TimeoutMs = 30000;
        ParseServiceAddresses(FCluster->serviceAddresses(), 8082, &FSettings);
        QCOMPARE(FSettings.Services.size(), 2);
    }

    void cleanupTestCase() { FCluster.reset(); }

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
        loadThrough(client, load, FCluster->nodeCommand(QStringLiteral("kill-node"), 1), 25);
        QVERIFY2(load.failures.isEmpty(), qPrintable(load.failures.join(QLatin1Char('\n'))));
        QCOMPARE(load.acknowledged.size(), FNextMark - firstMark);
        QVERIFY(load.portsRead.contains(nodePort(2)));
        const qint64 gap = longestGap(load);
        qInfo("longest wait for an answer across the kill: %lld ms", gap);
        QVERIFY2(gap < 15000, qPrintable(QStringLiteral("the load stopped for %1 ms").arg(gap)));
        verifyWrites(2, load);
        verifyWrites(3, load);

        QString error;
        QVERIFY2(FCluster->runNodeCommand(QStringLiteral("start-node"), 1, &error), qPrintable(error));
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
        QTRY_COMPARE_WITH_TIMEOUT(status(1, QStringLiteral("wsrep_cluster_status")), QStringLiteral("non-Primary"), 15000);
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
        QTRY_COMPARE_WITH_TIMEOUT(status(1, QStringLiteral("wsrep_local_state")), QStringLiteral("4"), 60000);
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
        ::kill(pid_t(FCluster->serviceProcessId(0)), SIGKILL);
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
        QString error;
        QVERIFY2(FCluster->startService(0, &error), qPrintable(error));
    }

};

QTEST_GUILESS_MAIN(TestPoolerCluster)
#include "tst_pooler_cluster.moc"
