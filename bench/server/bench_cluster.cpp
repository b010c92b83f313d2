// The service over one database node and over three Galera nodes, in the
// same run, through the client's own transport (TModelConnectionClient):
//
//   - write latency: one client, one INSERT per request (with its request id)
//   - read latency: one client, one indexed SELECT per request
//   - write throughput: N clients writing for S seconds, and its ratio
//     cluster / single node
//   - failover: one client writing without pause while the writing node is
//     killed (kill -9): the longest time between two answers, and whether
//     every acknowledged write is there once
//
//   bench_cluster [seconds = 5] [clients = 8]
//
// Starts its own private MariaDB and service (tests/fixture) and its own
// cluster (GaleraTestCluster: needs galera-4 and rsync).

#include "model/connection/TModelConnectionClient.h"
#include "model/connection/TModelSessao.h"

#include "GaleraTestCluster.h"
#include "QuenloraTestStack.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

struct Latency {
    double p50 = 0;
    double p99 = 0;
};

Latency percentiles(std::vector<double> ms)
{
    if (ms.empty())
        return {};
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99))]};
}

std::atomic<long> g_mark{0};

QJsonObject writeOne(TModelConnectionClient &client, const QString &prefix)
{
    return client.PoolerCall(
        QStringLiteral("execute"),
        QJsonObject{{QStringLiteral("sql"), QStringLiteral("INSERT INTO cad_bancos (codCOMPE, banco) VALUES ('901', :b)")},
                    {QStringLiteral("params"),
                     QJsonObject{{QStringLiteral("b"), QString(prefix + QString::number(g_mark.fetch_add(1)))}}}});
}

QJsonObject readOne(TModelConnectionClient &client)
{
    return client.PoolerCall(QStringLiteral("open"),
                             QJsonObject{{QStringLiteral("sql"), QStringLiteral("SELECT CODIGO, banco FROM cad_bancos WHERE CODIGO = :c")},
                                         {QStringLiteral("params"), QJsonObject{{QStringLiteral("c"), 1}}}});
}

struct Figures {
    Latency write;
    Latency read;
    double writesPerSecond = 0;
    long errors = 0;
};

Figures measure(const TConnectionSettings &settings, int seconds, int clients)
{
    Figures f;
    TModelConnectionClient client(settings);
    client.Activate();
    for (int i = 0; i < 20; ++i) // warm: connections, sessions, caches
        readOne(client);
    std::vector<double> writes;
    std::vector<double> reads;
    for (int i = 0; i < 300; ++i) {
        QElapsedTimer t;
        t.start();
        writeOne(client, QStringLiteral("lat-"));
        writes.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        readOne(client);
        reads.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    f.write = percentiles(writes);
    f.read = percentiles(reads);

    std::atomic<long> done{0};
    std::atomic<long> errors{0};
    std::vector<std::thread> threads;
    QElapsedTimer wall;
    wall.start();
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&] {
            TModelConnectionClient own(settings);
            own.Activate();
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < qint64(seconds) * 1000) {
                try {
                    writeOne(own, QStringLiteral("tp-"));
                    ++done;
                } catch (const TTransportError &) {
                    ++errors;
                }
            }
        });
    for (auto &t : threads)
        t.join();
    f.writesPerSecond = double(done) / (double(wall.elapsed()) / 1000.0);
    f.errors = errors;
    return f;
}

void print(const char *what, const Figures &f)
{
    std::printf("%-22s write p50 %6.2f ms  p99 %6.2f ms | read p50 %6.2f ms  p99 %6.2f ms | %7.0f writes/s (%ld errors)\n",
                what, f.write.p50, f.write.p99, f.read.p50, f.read.p99, f.writesPerSecond, f.errors);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const int clients = argc > 2 ? std::max(1, atoi(argv[2])) : 8;
    qputenv("QUENLORA_WRITE_RETRY_MS", "30000");

    const QString why = GaleraTestCluster::unavailableReason();
    if (!why.isEmpty()) {
        std::fprintf(stderr, "bench_cluster: %s\n", qPrintable(why));
        return 1;
    }
    std::printf("%d clients for %d s per throughput run, 300 sequential writes and reads per latency run\n", clients,
                seconds);

    auto &stack = QuenloraTestStack::instance();
    stack.resetDatabase();
    TConnectionSettings single;
    single.Host = stack.host();
    single.Port = stack.port();
    single.PoolerName = stack.poolerName();
    single.Auth = TConnectionSettings::TAuth::Basic;
    single.UserName = stack.user();
    single.Password = stack.password();
    TModelSessao::Definir(stack.sessionToken());
    const Figures one = measure(single, seconds, clients);
    print("single node", one);

    GaleraTestCluster cluster(1);
    QString error;
    if (!cluster.start(&error)) {
        std::fprintf(stderr, "bench_cluster: %s\n", qPrintable(error));
        return 1;
    }
    TConnectionSettings three;
    three.PoolerName = QStringLiteral("quenlora");
    three.Auth = TConnectionSettings::TAuth::Basic;
    three.UserName = QStringLiteral("quenlora");
    three.Password = cluster.servicePassword();
    ParseServiceAddresses(cluster.serviceAddresses(), 8082, &three);
    TModelSessao::Definir(cluster.sessionToken());
    const Figures many = measure(three, seconds, clients);
    print("three Galera nodes", many);
    std::printf("throughput ratio cluster / single: %.2f; write p50 ratio %.2f\n",
                many.writesPerSecond / std::max(1.0, one.writesPerSecond), many.write.p50 / std::max(0.001, one.write.p50));

    // Failover: one client writes without pause; the writing node is killed.
    TModelConnectionClient client(three);
    client.Activate();
    QSet<QString> acknowledged;
    QElapsedTimer clock;
    clock.start();
    qint64 killedAt = -1;
    qint64 lastAnswer = 0;
    qint64 gapFrom = 0;
    qint64 gap = 0;
    long failures = 0;
    QProcess killer;
    for (long i = 0; clock.elapsed() < 12000; ++i) {
        // The kill runs beside the load, which goes on meanwhile.
        if (killedAt < 0 && clock.elapsed() > 3000) {
            killer.start(cluster.tool(), cluster.nodeCommand(QStringLiteral("kill-node"), 1));
            killer.waitForStarted();
            killedAt = clock.elapsed();
        }
        const QString mark = QStringLiteral("fo-%1").arg(i);
        try {
            const QJsonObject answer = client.PoolerCall(
                QStringLiteral("execute"),
                QJsonObject{{QStringLiteral("sql"), QStringLiteral("INSERT INTO cad_bancos (codCOMPE, banco) VALUES ('902', :b)")},
                            {QStringLiteral("params"), QJsonObject{{QStringLiteral("b"), mark}}}});
            if (answer.value(QStringLiteral("rowsAffected")).toInt() == 1)
                acknowledged.insert(mark);
        } catch (const TTransportError &) {
            ++failures;
        }
        // The failover time: the longest wait between two answers once the
        // kill began (the last answer before the node died to the first
        // one through the next node).
        const qint64 now = clock.elapsed();
        if (killedAt >= 0 && now - lastAnswer > gap) {
            gap = now - lastAnswer;
            gapFrom = lastAnswer;
        }
        lastAnswer = now;
    }
    killer.waitForFinished();
    std::printf("failover: kill -9 of the writer at %.2f s; longest wait between answers %.2f s (from %.2f s)\n",
                double(killedAt) / 1000, double(gap) / 1000, double(gapFrom) / 1000);
    const QStringList rows = cluster.sql(2, QStringLiteral("SET SESSION wsrep_sync_wait = 1; SELECT banco, COUNT(*) FROM "
                                                           "cad_bancos WHERE banco LIKE 'fo-%' GROUP BY banco"));
    QSet<QString> found;
    long doubled = 0;
    for (const QString &row : rows) {
        found.insert(row.section(QLatin1Char('\t'), 0, 0));
        if (row.section(QLatin1Char('\t'), 1) != QLatin1String("1"))
            ++doubled;
    }
    long lost = 0;
    for (const QString &mark : std::as_const(acknowledged))
        if (!found.contains(mark))
            ++lost;
    std::printf("failover: %lld writes acknowledged, %ld lost, %ld doubled, %ld failed at the client\n",
                qint64(acknowledged.size()), lost, doubled, failures);
    return 0;
}
