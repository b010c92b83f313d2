// The same small indexed SELECT, run by N concurrent clients for a fixed
// time, first directly against MariaDB (Connector/C, text protocol, one
// connection per client), then through quenlora-pooler (HTTP keep-alive, one
// connection per client). Prints both throughputs, their ratio and the
// p50/p99 latencies.
//
//   bench_pooler [seconds per run = 10] [clients = 8]
//
// Then one normal client alone, and while others attack the service:
// 1,000 idle connections; 8 connections running 10 s statements; 16
// clients sending wrong machine passwords; 16 signing in with wrong user
// passwords; 2,000 connections trickling their
// heads. Prints the normal client's p50/p99 and the service's resident
// memory after each.
//
// Starts its own private MariaDB and service (tests/fixture).

#include "ProcessMemory.h"
#include "QuenloraTestStack.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include <mysql.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// CPU time (user + system) a process has used so far, in seconds.
double processCpuSeconds(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray stat = f.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    // utime and stime are fields 14 and 15 of the line, 12 and 13 after the name
    return double(fields.value(11).toLongLong() + fields.value(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

double threadCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// CPU seconds spent by the client threads, the service and the database.
struct CpuUse {
    std::atomic<double> clients{0};
    double service = 0;
    double database = 0;
};

struct Figures {
    double perSecond = 0;
    double p50Ms = 0;
    double p99Ms = 0;
    long errors = 0;
    long requests = 0;
};

Figures summarize(std::vector<std::vector<qint64>> &latencies, double seconds, long errors)
{
    std::vector<qint64> all;
    for (auto &l : latencies)
        all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    Figures f;
    f.requests = long(all.size());
    f.errors = errors;
    f.perSecond = double(all.size()) / seconds;
    if (!all.empty()) {
        f.p50Ms = double(all[all.size() / 2]) / 1e6;
        f.p99Ms = double(all[std::min(all.size() - 1, size_t(double(all.size()) * 0.99))]) / 1e6;
    }
    return f;
}

// Runs the worker on every client for a slice of time, adding latencies
// and errors to what earlier slices gathered.
template<typename Worker>
void runSlice(int clients, double seconds, Worker worker, std::vector<std::vector<qint64>> &latencies,
              std::atomic<long> &errors, CpuUse &cpu, qint64 poolerPid, qint64 dbPid)
{
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    const double service0 = poolerPid ? processCpuSeconds(poolerPid) : 0;
    const double database0 = processCpuSeconds(dbPid);
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            const double start = threadCpuSeconds();
            worker(c, stop, latencies[size_t(c)], errors);
            double expected = cpu.clients.load();
            while (!cpu.clients.compare_exchange_weak(expected, expected + threadCpuSeconds() - start)) {
            }
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(qint64(seconds * 1000)));
    stop = true;
    for (auto &t : threads)
        t.join();
    if (poolerPid)
        cpu.service += processCpuSeconds(poolerPid) - service0;
    cpu.database += processCpuSeconds(dbPid) - database0;
}

// A lean HTTP/1.1 keep-alive client on a plain blocking socket, so that the
// client's own cost stays as small as the C connector's in the direct run.
class RawHttpClient {
public:
    RawHttpClient(const QByteArray &host, quint16 port)
    {
        FFd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(port);
        ::inet_pton(AF_INET, host.constData(), &sa.sin_addr);
        if (::connect(FFd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) != 0) {
            ::close(FFd);
            FFd = -1;
        }
        const int on = 1;
        if (FFd >= 0)
            ::setsockopt(FFd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    ~RawHttpClient()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    // Sends one request and reads its answer; true for a 200 whose body
    // holds one row.
    bool roundTrip(const QByteArray &request)
    {
        if (FFd < 0 || ::send(FFd, request.constData(), size_t(request.size()), 0) != request.size())
            return false;
        FBuffer.clear();
        qsizetype headerEnd = -1;
        qsizetype length = -1;
        char chunk[16384];
        for (;;) {
            if (headerEnd < 0) {
                headerEnd = FBuffer.indexOf("\r\n\r\n");
                if (headerEnd >= 0) {
                    const qsizetype cl = FBuffer.indexOf("Content-Length: ");
                    length = cl >= 0 && cl < headerEnd ? FBuffer.mid(cl + 16, FBuffer.indexOf('\r', cl) - cl - 16).toLongLong() : 0;
                }
            }
            if (headerEnd >= 0 && FBuffer.size() >= headerEnd + 4 + length)
                break;
            const ssize_t n = ::recv(FFd, chunk, sizeof chunk, 0);
            if (n <= 0)
                return false;
            FBuffer.append(chunk, qsizetype(n));
        }
        return FBuffer.startsWith("HTTP/1.1 200") && FBuffer.indexOf("\"rows\":[[", headerEnd) > 0;
    }

private:
    int FFd = -1;
    QByteArray FBuffer;
};

void print(const char *name, const Figures &f)
{
    std::printf("%-8s %10.0f req/s   p50 %7.3f ms   p99 %7.3f ms   (%ld requests, %ld errors)\n", name, f.perSecond,
                f.p50Ms, f.p99Ms, f.requests, f.errors);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? QByteArray(argv[1]).toDouble() : 10.0;
    const int clients = argc > 2 ? QByteArray(argv[2]).toInt() : 8;
    mysql_library_init(0, nullptr, nullptr);

    auto &stack = QuenloraTestStack::instance();
    const QByteArray host = stack.dbHost().toUtf8();
    const QByteArray user = stack.dbUser().toUtf8();
    const QByteArray password = stack.dbPassword().toUtf8();
    const QByteArray db = stack.dbName().toUtf8();
    const unsigned dbPort = stack.dbPort();
    const QString sql = QStringLiteral("select CODIGO, RAZAO_SOCIAL, CNPJ, CIDADE from cad_clientes where CODIGO = :c");

    std::printf("%d clients, %.0f s per run, %d processor cores: \"%s\"\n", clients, seconds,
                QThread::idealThreadCount(), qPrintable(sql));

    // The service reaches the database through its unix socket, as run.sh
    // sets it up on the lab's server.
    QuenloraPoolerOptions options;
    options.databaseSocket = qEnvironmentVariableIsEmpty("BENCH_DB_TCP");
    // The service's default worker count unless BENCH_WORKERS says otherwise.
    options.workers = qEnvironmentVariableIntValue("BENCH_WORKERS");
    options.threads = qEnvironmentVariableIntValue("BENCH_THREADS"); // HTTP threads; 0: the default
    // Every benchmark connection comes from 127.0.0.1. (BENCH_OLD_CONFIG:
    // a build of the service from before that setting existed.)
    if (qEnvironmentVariableIsEmpty("BENCH_OLD_CONFIG"))
        options.maxConnectionsPerAddress = 0;
    stack.restartPooler(options);

    auto directWorker = [&](int c, std::atomic<bool> &stop, std::vector<qint64> &lat,
                                                     std::atomic<long> &errors) {
        MYSQL *m = mysql_init(nullptr);
        mysql_optionsv(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
        if (!mysql_real_connect(m, host.constData(), user.constData(), password.constData(), db.constData(), dbPort,
                                nullptr, 0)) {
            ++errors;
            mysql_close(m);
            return;
        }
        // The account reads the data through a user's role, as the service
        // does per request.
        if (mysql_real_query(m, "SET ROLE quenlora_operador", 26) != 0) {
            ++errors;
            mysql_close(m);
            return;
        }
        QElapsedTimer t;
        for (long i = 0; !stop; ++i) {
            const QByteArray q = "select CODIGO, RAZAO_SOCIAL, CNPJ, CIDADE from cad_clientes where CODIGO = '"
                                 + QByteArray::number(1 + (i + c) % 4) + "'";
            t.start();
            if (mysql_real_query(m, q.constData(), q.size()) != 0) {
                ++errors;
                continue;
            }
            MYSQL_RES *res = mysql_store_result(m);
            while (mysql_fetch_row(res)) {
            }
            mysql_free_result(res);
            lat.push_back(t.nsecsElapsed());
        }
        mysql_close(m);
    };

    const QByteArray path = "/api/v1/pooler/" + stack.poolerName().toUtf8() + "/open";
    // Every start of the service has its own password: set again after each.
    QByteArray auth = "Basic " + (stack.user() + QLatin1Char(':') + stack.password()).toUtf8().toBase64();
    auto restart = [&](const QuenloraPoolerOptions &o) {
        stack.restartPooler(o);
        auth = "Basic " + (stack.user() + QLatin1Char(':') + stack.password()).toUtf8().toBase64();
    };
    // A signed-in user's session, as every data request carries.
    const QByteArray session = stack.sessionToken().toLatin1();
    const QByteArray poolerHost = stack.host().toUtf8();
    const quint16 poolerPort = stack.port();
    auto serviceWorker = [&](int c, std::atomic<bool> &stop, std::vector<qint64> &lat,
                                                     std::atomic<long> &errors) {
        RawHttpClient client(poolerHost, poolerPort);
        QElapsedTimer t;
        for (long i = 0; !stop; ++i) {
            const QByteArray body = "{\"sql\":\"select CODIGO, RAZAO_SOCIAL, CNPJ, CIDADE from cad_clientes where CODIGO = :c\","
                                    "\"params\":{\"c\":\"" + QByteArray::number(1 + (i + c) % 4) + "\"}}";
            const QByteArray request = "POST " + path + " HTTP/1.1\r\nHost: " + poolerHost + "\r\nAuthorization: " + auth
                                       + "\r\nX-Quenlora-Session: " + session + "\r\nContent-Type: application/json\r\nContent-Length: "
                                       + QByteArray::number(body.size()) + "\r\n\r\n" + body;
            t.start();
            if (!client.roundTrip(request)) {
                ++errors;
                if (errors > 100)
                    return;
                continue;
            }
            lat.push_back(t.nsecsElapsed());
        }
    };

    // Alternating one-second slices, so that a change in the machine's load
    // (other programs) weighs on both sides alike.
    std::vector<std::vector<qint64>> directLat(static_cast<size_t>(clients)), serviceLat(static_cast<size_t>(clients));
    std::atomic<long> directErrors{0}, serviceErrors{0};
    CpuUse directCpu, serviceCpu;
    const int slices = std::max(1, int(seconds));
    const qint64 poolerPid = stack.poolerProcessId();
    const qint64 dbPid = stack.dbProcessId();
    for (int i = 0; i < slices; ++i) {
        runSlice(clients, seconds / slices, directWorker, directLat, directErrors, directCpu, 0, dbPid);
        runSlice(clients, seconds / slices, serviceWorker, serviceLat, serviceErrors, serviceCpu, poolerPid, dbPid);
    }
    const Figures direct = summarize(directLat, seconds, directErrors);
    const Figures pooled = summarize(serviceLat, seconds, serviceErrors);
    print("direct", direct);
    std::printf("(service: %s workers, database through its unix socket; direct: TCP on 127.0.0.1)\n",
                options.workers ? qPrintable(QString::number(options.workers)) : "default");
    print("service", pooled);
    std::printf("ratio service/direct: %.2f\n", direct.perSecond > 0 ? pooled.perSecond / direct.perSecond : 0.0);

    // CPU per request, which does not depend on what else the machine runs:
    // on a machine busy only with this work, throughput follows its inverse.
    auto perRequest = [](double seconds_, long requests) { return requests ? seconds_ * 1e6 / double(requests) : 0.0; };
    const double dClient = perRequest(directCpu.clients, direct.requests);
    const double dDb = perRequest(directCpu.database, direct.requests);
    const double sClient = perRequest(serviceCpu.clients, pooled.requests);
    const double sService = perRequest(serviceCpu.service, pooled.requests);
    const double sDb = perRequest(serviceCpu.database, pooled.requests);
    std::printf("CPU per request (us): direct = client %.1f + database %.1f = %.1f;"
                " service = client %.1f + service %.1f + database %.1f = %.1f\n",
                dClient, dDb, dClient + dDb, sClient, sService, sDb, sClient + sService + sDb);
    if (sClient + sService + sDb > 0)
        std::printf("CPU-bound ratio service/direct: %.2f\n", (dClient + dDb) / (sClient + sService + sDb));

    // One normal client alone, then while BENCH_IDLE (default 1,000) other
    // connections sit open and send nothing: what idle clients cost the
    // ones at work.
    const int idleCount = qEnvironmentVariableIsSet("BENCH_IDLE") ? qEnvironmentVariableIntValue("BENCH_IDLE") : 1000;
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    auto single = [&](const char *label) {
        std::vector<std::vector<qint64>> lat(1);
        std::atomic<long> errors{0};
        CpuUse cpu;
        runSlice(1, seconds / 2, serviceWorker, lat, errors, cpu, 0, 0);
        print(label, summarize(lat, seconds / 2, errors));
        return errors.load();
    };
    long singleErrors = single("one client");
    std::vector<int> idle;
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(poolerPort);
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < idleCount; ++i) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0 || connect(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) != 0) {
            if (fd >= 0)
                close(fd);
            break;
        }
        idle.push_back(fd);
    }
    QThread::msleep(500);
    const QByteArray label = "one client, " + QByteArray::number(idle.size()) + " idle";
    singleErrors += single(label.constData());
    for (int fd : idle)
        close(fd);

    // --- attacks ----------------------------------------------------------
    // Loads that run on their own threads while the normal client is
    // measured; each gets `stop` and returns once it is set.
    auto rawRequest = [&](const QByteArray &target, const QByteArray &authorization, const QByteArray &body) -> QByteArray {
        return "POST " + target + " HTTP/1.1\r\nHost: " + poolerHost + "\r\nAuthorization: " + authorization
               + "\r\nX-Quenlora-Session: " + session + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    };
    auto underAttack = [&](const char *what, int attackers, auto attack) {
        {
            // The normal client was verified before the attack began (its
            // credentials are then never held back with the attacker's,
            // which here come from the same address).
            RawHttpClient warm(poolerHost, poolerPort);
            warm.roundTrip(rawRequest(path, auth, R"x({"sql":"select 1"})x"));
        }
        std::atomic<bool> stop{false};
        std::vector<std::thread> threads;
        for (int a = 0; a < attackers; ++a)
            threads.emplace_back([&, a] { attack(a, stop); });
        QThread::msleep(1000); // the attack is under way
        const long errors = single(what);
        stop = true;
        for (auto &t : threads)
            t.join();
        std::printf("         service resident memory afterwards: %lld MiB\n",
                    processStatusKb(stack.poolerProcessId()) / 1024);
        return errors;
    };

    // (a) Slow statements on 8 connections. The service gets 12 database
    // connections here, so that the 8 leave some free: what is measured is
    // whether the others' connections are held up, not the pool's size.
    QuenloraPoolerOptions attacked = options;
    attacked.workers = std::max(12, options.workers);
    restart(attacked);
    singleErrors += underAttack("one client, 8 running 10 s statements", 8, [&](int, std::atomic<bool> &stop) {
        const QByteArray request = rawRequest(path, auth, R"x({"sql":"select sleep(10)"})x");
        while (!stop) {
            RawHttpClient slow(poolerHost, poolerPort);
            slow.roundTrip(request);
        }
    });
    restart(options);

    // (b) Wrong passwords from 16 clients, a new connection each time.
    singleErrors += underAttack("one client, 16 sending wrong passwords", 16, [&](int a, std::atomic<bool> &stop) {
        const QByteArray wrong =
            "Basic " + (stack.user() + QStringLiteral(":wrong-%1").arg(a)).toUtf8().toBase64();
        const QByteArray request = rawRequest("/api/v1/GetPoolerList", wrong, QByteArray());
        while (!stop) {
            RawHttpClient attacker(poolerHost, poolerPort);
            attacker.roundTrip(request);
        }
    });

    // (b') Wrong user passwords from 16 clients at the sign-in: the
    // hashing runs on the worker pool and the throttle answers the rest, so
    // the normal client must not wait behind them.
    const QByteArray signIn = "/api/v1/session/" + stack.poolerName().toUtf8() + "/login";
    singleErrors += underAttack("one client, 16 signing in with wrong passwords", 16, [&](int a, std::atomic<bool> &stop) {
        const QByteArray request =
            rawRequest(signIn, auth, R"x({"user":"admin","password":"wrong-)x" + QByteArray::number(a) + R"x("})x");
        while (!stop) {
            RawHttpClient attacker(poolerHost, poolerPort);
            attacker.roundTrip(request);
        }
    });

    // (c) 2,000 connections trickling their heads, a byte each per second;
    // one closed by the service is opened again.
    const int trickling = qEnvironmentVariableIsSet("BENCH_TRICKLE") ? qEnvironmentVariableIntValue("BENCH_TRICKLE") : 2000;
    singleErrors += underAttack("one client, 2000 trickling heads", 1, [&](int, std::atomic<bool> &stop) {
        const QByteArray start = "POST " + path + " HTTP/1.1\r\nHost: " + poolerHost + "\r\nX-Slow: ";
        auto openOne = [&] {
            const int fd = socket(AF_INET, SOCK_STREAM, 0);
            if (fd >= 0 && (connect(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) != 0
                            || send(fd, start.constData(), size_t(start.size()), MSG_NOSIGNAL) != start.size())) {
                close(fd);
                return -1;
            }
            return fd;
        };
        std::vector<int> fds;
        for (int i = 0; i < trickling && !stop; ++i)
            fds.push_back(openOne());
        while (!stop) {
            for (int &fd : fds) {
                if (fd < 0 || send(fd, "a", 1, MSG_NOSIGNAL) != 1) {
                    if (fd >= 0)
                        close(fd);
                    fd = openOne();
                }
            }
            for (int i = 0; i < 10 && !stop; ++i)
                QThread::msleep(100);
        }
        for (int fd : fds)
            if (fd >= 0)
                close(fd);
    });

    mysql_library_end();
    return direct.errors + pooled.errors + singleErrors == 0 ? 0 : 1;
}
