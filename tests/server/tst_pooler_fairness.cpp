// One client never holds up the others: slow statements and wrong
// passwords run off the network threads, heads and bodies have a
// deadline, every answer is capped, a request id names one request, and
// nothing of one request shows in the next.

#include "PoolerHttpClient.h"
#include "QuenloraTestStack.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QJsonArray>
#include <QTest>
#include <QUuid>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

QString opPath(const QString &op)
{
    return QStringLiteral("/api/v1/pooler/quenlora/") + op;
}

QJsonObject stmt(const QString &sql, const QJsonObject &params = {})
{
    return {{QStringLiteral("sql"), sql}, {QStringLiteral("params"), params}};
}

QJsonValue firstCell(const PoolerHttpReply &r)
{
    return r.json().value(QStringLiteral("rows")).toArray().at(0).toArray().at(0);
}

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

int connectTo(quint16 port)
{
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool sendAll(int fd, const QByteArray &data)
{
    qsizetype sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.constData() + sent, size_t(data.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

// Everything the service sends until it closes the connection or waitMs pass.
QByteArray readUntilClosed(int fd, int waitMs)
{
    timeval tv{0, 100 * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    QByteArray out;
    QElapsedTimer timer;
    timer.start();
    char buffer[4096];
    while (timer.elapsed() < waitMs) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n == 0 || (n < 0 && errno == ECONNRESET))
            break;
        if (n > 0)
            out.append(buffer, n);
    }
    return out;
}

} // namespace

class TestPoolerFairness : public QObject {
    Q_OBJECT

    QuenloraTestStack &stack() { return QuenloraTestStack::instance(); }

    std::unique_ptr<PoolerHttpClient> client() { return stackClient(stack()); }

    QByteArray basicHeader()
    {
        // The service answers a request only within a signed-in session.
        return "Authorization: Basic " + (stack().user() + QLatin1Char(':') + stack().password()).toUtf8().toBase64()
               + "\r\nX-Quenlora-Session: " + stack().sessionToken().toUtf8() + "\r\n";
    }

    QuenloraPoolerOptions connections(int workers)
    {
        QuenloraPoolerOptions o;
        o.workers = workers;
        return o;
    }

private slots:
    void initTestCase() { stack().resetDatabase(); }

    // --- slow work off the network threads -------------------------------

    // Slow statements hold all database connections but one, and the one
    // network thread serves every connection: a normal client, on its kept
    // connection and on new ones, is answered long before they end.
    void slowStatementsDoNotStallOthers()
    {
        QuenloraPoolerOptions options = connections(3);
        options.threads = 1;
        stack().restartPooler(options);
        auto warm = client();
        QCOMPARE(warm->post(opPath(QStringLiteral("open")), stmt(QStringLiteral("select 1"))).status, 200);

        QElapsedTimer clock;
        clock.start();
        std::atomic<qint64> slowEnded{-1};
        std::vector<std::thread> slow;
        for (int i = 0; i < 2; ++i)
            slow.emplace_back([&] {
                auto c = client();
                c->post(opPath(QStringLiteral("open")), stmt(QStringLiteral("select sleep(6)")));
                qint64 expected = -1;
                slowEnded.compare_exchange_strong(expected, clock.elapsed());
            });
        QTest::qWait(700); // every slow statement is running
        qint64 lastQuick = 0;
        for (int i = 0; i < 10; ++i) {
            auto fresh = client(); // a new connection lands on any network thread
            const bool kept = i % 2 == 0;
            const PoolerHttpReply r = (kept ? *warm : *fresh).post(opPath(QStringLiteral("open")),
                                                                  stmt(QStringLiteral("select :n"), {{QStringLiteral("n"), i}}));
            QCOMPARE(r.status, 200);
            QCOMPARE(firstCell(r).toInt(), i);
            lastQuick = clock.elapsed();
        }
        for (std::thread &t : slow)
            t.join();
        QVERIFY2(slowEnded >= 5000, qPrintable(QString::number(slowEnded)));
        QVERIFY2(lastQuick < slowEnded - 2000,
                 qPrintable(QStringLiteral("quick ones done at %1 ms, slow ones at %2 ms").arg(lastQuick).arg(slowEnded)));
    }

    // The statement time-out bounds a request, not each of its statements.
    void requestTimeBudget_data()
    {
        QTest::addColumn<QString>("op");
        QTest::newRow("openMany") << "openMany";
        QTest::newRow("batch") << "batch";
    }

    void requestTimeBudget()
    {
        QFETCH(QString, op);
        QuenloraPoolerOptions options = connections(1);
        options.statementTimeout = 2;
        stack().restartPooler(options);
        QJsonArray statements;
        for (int i = 0; i < 4; ++i)
            statements.append(stmt(QStringLiteral("select sleep(1.5)"))); // each within the time-out, not together
        auto c = client();
        QElapsedTimer timer;
        timer.start();
        const PoolerHttpReply r = c->post(opPath(op), {{QStringLiteral("statements"), statements}});
        const qint64 took = timer.elapsed();
        QCOMPARE(r.status, 504);
        QCOMPARE(r.errorCode(), QStringLiteral("timeout"));
        QVERIFY2(took < 4500, qPrintable(QString::number(took))); // 6 s when each statement has its own
        // The one connection serves the next request.
        QCOMPARE(firstCell(c->post(opPath(QStringLiteral("open")), stmt(QStringLiteral("select 4")))).toInt(), 4);
    }

    // --- wrong passwords ---------------------------------------------------

    // Many clients sending wrong passwords from one address get later and
    // later answers, then refusals without a check, and cost few password
    // hashes; a client whose credentials were verified before is answered
    // meanwhile.
    void wrongPasswordBursts()
    {
        stack().restartPooler(connections(2));
        auto normal = client();
        QCOMPARE(normal->post(opPath(QStringLiteral("open")), stmt(QStringLiteral("select 1"))).status, 200);

        std::atomic<bool> stop{false};
        std::atomic<int> refused{0}; // checked and found wrong
        std::atomic<int> throttled{0};
        std::atomic<int> other{0};
        std::vector<std::thread> attackers;
        for (int i = 0; i < 16; ++i)
            attackers.emplace_back([&, i] {
                PoolerHttpClient c(stack().host(), stack().port());
                c.setBasic(stack().user(), QStringLiteral("wrong-%1").arg(i));
                while (!stop) {
                    const int status = c.post(QStringLiteral("/api/v1/GetPoolerList"), {}).status;
                    (status == 401 ? refused : status == 429 ? throttled : other)++;
                }
            });
        QTest::qWait(500);
        qint64 slowest = 0;
        for (int i = 0; i < 20; ++i) {
            QElapsedTimer timer;
            timer.start();
            QCOMPARE(normal->post(opPath(QStringLiteral("open")), stmt(QStringLiteral("select 2"))).status, 200);
            slowest = qMax(slowest, timer.elapsed());
            QTest::qWait(100);
        }
        const int refusedWhileRunning = refused;
        stop = true;
        stack().restartPooler(); // answers the delayed checks at once
        for (std::thread &t : attackers)
            t.join();
        QVERIFY2(other <= 16, qPrintable(QString::number(other))); // the restart may cut one request each
        QVERIFY(throttled > 0);
        // Without the delay 16 clients get dozens of hashes a second.
        QVERIFY2(refusedWhileRunning < 40, qPrintable(QString::number(refusedWhileRunning)));
        // Loose: the figures under load are the benchmark's.
        QVERIFY2(slowest < 3000, qPrintable(QString::number(slowest)));
    }

    // --- deadlines for what a client sends ---------------------------------

    void tricklingHeadIsClosed_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<int>("idleSeconds");
        QTest::addColumn<double>("requestSeconds");
        QTest::newRow("headers trickle after the request line")
            << QByteArray("POST /api/v1/GetPoolerList HTTP/1.1\r\nX-Slow: ") << 30 << 2.0;
        QTest::newRow("the request line trickles") << QByteArray("POST /api/v1/") << 2 << 30.0;
    }

    void tricklingHeadIsClosed()
    {
        QFETCH(QByteArray, start);
        QFETCH(int, idleSeconds);
        QFETCH(double, requestSeconds);
        QuenloraPoolerOptions options;
        options.idleSeconds = idleSeconds;
        options.requestSeconds = requestSeconds;
        stack().restartPooler(options);
        const int fd = connectTo(stack().port());
        QVERIFY(fd >= 0);
        QVERIFY(sendAll(fd, start));
        QElapsedTimer timer;
        timer.start();
        bool open = true;
        while (open && timer.elapsed() < 10000) {
            QTest::qWait(300);
            open = ::send(fd, "a", 1, MSG_NOSIGNAL) == 1;
            char byte;
            if (open && ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0)
                open = false;
        }
        ::close(fd);
        QVERIFY2(!open, "still open after 10 s of trickling");
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
        stack().restartPooler();
    }

    // A client that ends its sending side after the request still gets
    // its answer.
    void halfClosedClientIsAnswered()
    {
        stack().restartPooler();
        const int fd = connectTo(stack().port());
        QVERIFY(fd >= 0);
        const QByteArray body = R"({"sql":"select sleep(0.5) + 5"})";
        QVERIFY(sendAll(fd, "POST /api/v1/pooler/quenlora/open HTTP/1.1\r\nHost: x\r\n" + basicHeader()
                                + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body));
        ::shutdown(fd, SHUT_WR);
        const QByteArray answer = readUntilClosed(fd, 5000);
        ::close(fd);
        const qsizetype final = answer.indexOf("HTTP/1.1 2");
        QVERIFY2(final >= 0 && answer.mid(final).startsWith("HTTP/1.1 200"), answer.constData());
        QVERIFY2(answer.contains("[[5]]"), answer.constData());
    }

    // --- every answer is capped --------------------------------------------

    void answersOverTheCapAreRefused_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QJsonObject>("body");
        // Each statement alone is under the cap; together they are over.
        const QString rows = QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 150) "
                                            "select i, repeat('x', 100) from n");
        QJsonArray many;
        for (int i = 0; i < 5; ++i)
            many.append(stmt(rows));
        QTest::newRow("openMany") << "openMany" << QJsonObject{{QStringLiteral("statements"), many}};
        QJsonArray batch;
        for (int i = 0; i < 5; ++i) {
            QJsonObject o = stmt(rows);
            o.insert(QStringLiteral("returnRows"), true);
            batch.append(o);
        }
        QTest::newRow("batch returnRows") << "batch" << QJsonObject{{QStringLiteral("statements"), batch}};
    }

    void answersOverTheCapAreRefused()
    {
        QFETCH(QString, op);
        QFETCH(QJsonObject, body);
        QuenloraPoolerOptions options = connections(1);
        options.maxResultBytes = 40000;
        stack().restartPooler(options);
        auto c = client();
        const PoolerHttpReply r = c->post(opPath(op), body);
        QCOMPARE(r.status, 500);
        QCOMPARE(r.errorCode(), QStringLiteral("too_large"));
        QVERIFY(r.errorMessage().contains(QLatin1String("40000")));
        // One statement of the kind is answered, and the connection is fine.
        QJsonArray one{body.value(QStringLiteral("statements")).toArray().at(0)};
        QCOMPARE(c->post(opPath(op), {{QStringLiteral("statements"), one}}).status, 200);
        stack().restartPooler();
    }

    // --- a request id names one request ------------------------------------

    void reusedIdWithAnotherBody_data()
    {
        QTest::addColumn<QString>("op");
        QTest::newRow("execute") << "execute";
        QTest::newRow("batch") << "batch";
    }

    void reusedIdWithAnotherBody()
    {
        QFETCH(QString, op);
        stack().restartPooler(connections(1));
        const QString first = QStringLiteral("id-a-") + newId().left(12);
        const QString second = QStringLiteral("id-b-") + newId().left(12);
        auto write = [&](const QString &mark) {
            const QJsonObject insert = stmt(QStringLiteral("insert into cad_matriz (DESCRICAO) values (:d)"),
                                            {{QStringLiteral("d"), mark}});
            QJsonObject body = op == QLatin1String("execute")
                                   ? insert
                                   : QJsonObject{{QStringLiteral("statements"), QJsonArray{insert}}};
            return body;
        };
        const QString id = newId();
        auto c = client();
        QJsonObject one = write(first);
        one.insert(QStringLiteral("requestId"), id);
        const PoolerHttpReply done = c->post(opPath(op), one);
        QCOMPARE(done.status, 200);

        QJsonObject other = write(second);
        other.insert(QStringLiteral("requestId"), id);
        const PoolerHttpReply refused = c->post(opPath(op), other);
        QCOMPARE(refused.status, 409);
        QCOMPARE(refused.errorCode(), QStringLiteral("request_id_reused"));
        QVERIFY2(refused.errorMessage().contains(id), qPrintable(refused.errorMessage()));
        QCOMPARE(stack().scalar(QStringLiteral("select count(*) from cad_matriz where DESCRICAO = '%1'").arg(second)),
                 QStringLiteral("0"));

        // The same request again still gets its own answer.
        const PoolerHttpReply again = c->post(opPath(op), one);
        QCOMPARE(again.status, 200);
        QCOMPARE(again.json(), done.json());
        QCOMPARE(stack().scalar(QStringLiteral("select count(*) from cad_matriz where DESCRICAO = '%1'").arg(first)),
                 QStringLiteral("1"));
    }

    // --- nothing of one request shows in the next ---------------------------

    void carriedSessionValues_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("LAST_INSERT_ID(expr)") << "select last_insert_id(777)" << "select last_insert_id()";
        QTest::newRow("an insert's key") << "insert into cad_matriz (DESCRICAO) values ('carried')"
                                         << "select @@identity";
        QTest::newRow("FOUND_ROWS()") << "select sql_calc_found_rows CODIGO from cad_matriz limit 1"
                                      << "select found_rows()";
    }

    void carriedSessionValues()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        stack().restartPooler(connections(1)); // the same database connection serves both
        auto c = client();
        const bool write = before.startsWith(QLatin1String("insert"));
        QCOMPARE(c->post(opPath(write ? QStringLiteral("execute") : QStringLiteral("open")), stmt(before)).status, 200);
        const PoolerHttpReply r = c->post(opPath(QStringLiteral("open")), stmt(after));
        QCOMPARE(r.status, 200);
        QCOMPARE(firstCell(r).toInteger(), 0);
        // Within one batch the value still carries from statement to statement.
        const PoolerHttpReply batch = c->post(
            opPath(QStringLiteral("batch")),
            {{QStringLiteral("statements"),
              QJsonArray{stmt(QStringLiteral("select last_insert_id(55)")),
                         QJsonObject{{QStringLiteral("sql"), QStringLiteral("select last_insert_id()")},
                                     {QStringLiteral("returnRows"), true}}}}});
        QCOMPARE(batch.status, 200);
        QCOMPARE(batch.json().value(QStringLiteral("results")).toArray().at(1).toObject().value(QStringLiteral("rows"))
                     .toArray().at(0).toArray().at(0).toInt(), 55);
    }

    // --- numbers -------------------------------------------------------------

    void integersBeyondDoublesStayExact_data()
    {
        QTest::addColumn<QByteArray>("number");
        QTest::newRow("above 2^64") << QByteArray("12345678901234567890");
        QTest::newRow("just above 2^53") << QByteArray("9007199254740993");
        QTest::newRow("negative") << QByteArray("-9223372036854775807");
        QTest::newRow("within 2^53") << QByteArray("9007199254740991");
    }

    void integersBeyondDoublesStayExact()
    {
        QFETCH(QByteArray, number);
        auto c = client();
        const QByteArray body = R"({"sql":"select cast(:v as char), :w","params":{"v":)" + number
                                + R"(,"w":"12345678901234567890 as text"}})";
        const PoolerHttpReply r = c->request("POST", opPath(QStringLiteral("open")), body);
        QCOMPARE(r.status, 200);
        QCOMPARE(firstCell(r).toString().toLatin1(), number);
        QCOMPARE(r.json().value(QStringLiteral("rows")).toArray().at(0).toArray().at(1).toString(),
                 QStringLiteral("12345678901234567890 as text"));
    }

    // --- configuration -------------------------------------------------------

    // A private configuration of another user is not the service's to
    // trust, not even when it runs as root (the administrator's tools, run
    // as root on the service user's file, still read it).
    void configurationOfAnotherUserIsRefused()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to give the file to another user");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pooler.conf"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The running service's port: a start that gets past the file stops
        // at listening.
        f.write(QStringLiteral("[server]\naddress = 127.0.0.1\nport = %1\n[auth]\nmode = none\n"
                               "[pooler:quenlora]\ndatabase = quenlora\nuser = nobody\n")
                    .arg(stack().port())
                    .toUtf8());
        f.close();
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0600), 0);
        for (const uid_t owner : {uid_t(65534), ::geteuid()}) {
            QCOMPARE(::chown(QFile::encodeName(path).constData(), owner, gid_t(-1)), 0);
            QProcess pooler;
            pooler.start(stack().poolerExecutable(), {QStringLiteral("--config"), path});
            QVERIFY(pooler.waitForFinished(30000));
            QCOMPARE(pooler.exitCode(), 1);
            const QString out = QString::fromLocal8Bit(pooler.readAllStandardError() + pooler.readAllStandardOutput());
            QVERIFY2(out.contains(QLatin1String("must belong to")) == (owner != ::geteuid()), qPrintable(out));
        }
    }
};

QTEST_GUILESS_MAIN(TestPoolerFairness)
#include "tst_pooler_fairness.moc"
