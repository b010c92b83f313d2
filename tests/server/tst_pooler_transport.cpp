// The service's HTTP transport: keep-alive, early refusal of large bodies,
// "Expect: 100-continue", malformed requests, HTTP/1.0 and TLS.

#include "ProcessMemory.h"
#include "PoolerHttpClient.h"
#include "QuenloraTestStack.h"

#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QFile>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Sends raw bytes and reads until the service closes the connection or
// the answer is complete.
QByteArray exchange(QTcpSocket &socket, const QByteArray &data, int waitMs = 5000)
{
    // Writes the whole request at once, then collects the reply until the headers and a body of
    // the announced length have arrived, the service closes, or waitMs runs out. The caller keeps
    // the socket afterwards.
    socket.write(data);
    socket.flush();
    QByteArray answer;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < waitMs) {
        // Waits for more data in 200 ms steps so that a closed connection is noticed quickly. A
        // socket that is still connected but silent keeps waiting until waitMs runs out.
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(200)) {
            if (socket.state() != QAbstractSocket::ConnectedState)
                break;
            continue;
        }
        answer += socket.readAll();
        // A blank line ends the headers, and only then can the answer be complete.
        const qsizetype headEnd = answer.indexOf("\r\n\r\n");
        if (headEnd >= 0) {
            const qsizetype cl = answer.indexOf("Content-Length: ");
            // Offset 16 is the length of "Content-Length: ", so "Content-Length: 42\r\n" yields
            // 42. With no such header the body is taken as empty, and the loop stops right after
            // the headers.
            const qsizetype length = cl >= 0 ? answer.mid(cl + 16, answer.indexOf('\r', cl) - cl - 16).toLongLong() : 0;
            // For example, with the headers ending at offset 100 and a length of 42, the loop
            // stops once 146 bytes are in.
            if (answer.size() >= headEnd + 4 + length)
                break;
        }
    }
    return answer;
}

QByteArray authHeader()
{
    // Reuses the shared stack's user, password and session token, so every request built here is
    // authenticated as the same signed-in user.
    auto &s = QuenloraTestStack::instance();
    // The machine's credentials and a signed-in user's session, as every data
    // request carries them.
    return "Authorization: Basic " + (s.user() + QLatin1Char(':') + s.password()).toUtf8().toBase64()
           + "\r\nX-Quenlora-Session: " + s.sessionToken().toLatin1() + "\r\n";
}

// Plain loopback sockets, many of them, without Qt objects per socket.
std::vector<int> openSockets(quint16 port, int count)
{
    std::vector<int> fds;
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Stops at the first socket or connect failure and returns the sockets opened so far. Callers
    // check the count against what they asked for.
    for (int i = 0; i < count; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) != 0) {
            if (fd >= 0)
                ::close(fd);
            break;
        }
        fds.push_back(fd);
    }
    return fds;
}

void closeSockets(std::vector<int> &fds)
{
    // Closes every descriptor and empties the vector, so calling it twice closes nothing twice.
    for (int fd : fds)
        ::close(fd);
    fds.clear();
}

// Whether the service closed the socket (end of stream) within waitMs.
bool closedByPeer(int fd, int waitMs)
{
    // Splits the wait into seconds and microseconds, so 1500 ms becomes {1, 500000}.
    timeval tv{waitMs / 1000, (waitMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        // An orderly close (recv returns 0) and a reset both count as closed by the service.
        if (n == 0 || (n < 0 && errno == ECONNRESET))
            return true;
        // Any other failure, usually the SO_RCVTIMEO expiry, counts as still open. Received data
        // is read and dropped and the loop waits again, so a refusal message followed by a close
        // still counts as closed.
        if (n < 0)
            return false; // time-out
    }
}

} // namespace

class TestPoolerTransport : public QObject {
    Q_OBJECT

    QuenloraTestStack &stack() { return QuenloraTestStack::instance(); }

private slots:
    // Touching the stack here builds the shared fixture before the first test is timed.
    void initTestCase() { stack(); }

    // One client sends 50 requests in a row. No answer may announce "Connection: close", so the
    // same connection keeps serving.
    void keepAliveServesManyRequests()
    {
        PoolerHttpClient c(stack().host(), stack().port());
        c.setBasic(stack().user(), stack().password());
        for (int i = 0; i < 50; ++i) {
            const PoolerHttpReply r = c.post(QStringLiteral("/api/v1/GetPoolerList"), {});
            QCOMPARE(r.status, 200);
            QVERIFY(r.header("Connection").compare("close", Qt::CaseInsensitive) != 0);
        }
    }

    // status: the answer's; empty when closing without one is right too.
    // ours: the answer is the service's JSON error (the others come from the
    // HTTP library, with a short text of its own).
    void malformedRequests_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<bool>("ours");
        const QByteArray list = "POST /api/v1/GetPoolerList HTTP/1.1\r\nHost: x\r\n";
        // No status is expected here, so either a refusal or a close without any answer passes.
        QTest::newRow("bad request line") << QByteArray("HELLO\r\n\r\n") << QByteArray() << false;
        QTest::newRow("HTTP/2 preface") << QByteArray("PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n") << QByteArray("505") << false;
        // A chunked body must be refused with 411 and the service's own JSON error, not handled by
        // the HTTP library.
        QTest::newRow("chunked body") << list + "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n" << QByteArray("411") << true;
        QTest::newRow("negative length") << list + "Content-Length: -5\r\n\r\n" << QByteArray("400") << false;
        // Two different Content-Length values make the body's extent ambiguous, so the request
        // must be refused outright.
        QTest::newRow("two lengths") << list + "Content-Length: 2\r\nContent-Length: 7\r\n\r\n{}\"x\":1}"
                                     << QByteArray("400") << false;
        QTest::newRow("same length twice") << list + "Content-Length: 2\r\nContent-Length: 2\r\n\r\n{}"
                                           << QByteArray("400") << false;
        QTest::newRow("header without colon") << QByteArray("POST / HTTP/1.1\r\nNoColonHere\r\n\r\n") << QByteArray("400")
                                              << false;
        // About 100 KiB of header padding must bring 431 rather than being buffered.
        QTest::newRow("headers over the limit")
            << list + "X-Padding: " + QByteArray(100 * 1024, 'a') + "\r\n\r\n" << QByteArray("431") << false;
        QTest::newRow("carriage return in the path") << QByteArray("GET /api/v1/Get\rPoolerList HTTP/1.1\r\nHost: x\r\n\r\n")
                                                     << QByteArray() << false;
        QTest::newRow("bare line feeds") << QByteArray("GET /api/v1/GetPoolerList HTTP/1.1\nHost: x\n\n")
                                         << QByteArray() << false;
        // A million-byte body is announced but never sent. The 401 must come without waiting for
        // it, which shows credentials are checked before the body is read.
        QTest::newRow("no credentials, body never read")
            << list + "Content-Length: 1000000\r\n\r\n" << QByteArray("401") << true;
    }

    void malformedRequests()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, status);
        QFETCH(bool, ours);
        QTcpSocket socket;
        socket.connectToHost(stack().host(), stack().port());
        QVERIFY(socket.waitForConnected(5000));
        QElapsedTimer timer;
        timer.start();
        const QByteArray answer = exchange(socket, request, 4000);
        // An empty status stands for the rows where closing without an answer is also accepted.
        if (status.isEmpty()) {
            // Answered with a refusal, or closed - promptly, not at the idle time-out.
            QVERIFY2(answer.startsWith("HTTP/1.1 4") || answer.isEmpty(), answer.constData());
            // An empty answer passes only if the socket is already closed or closes within another
            // second.
            QVERIFY(answer.size() > 0 || socket.state() != QAbstractSocket::ConnectedState || socket.waitForDisconnected(1000));
            // This bound sits below exchange's own 4000 ms limit, so it fails when the only thing
            // that ended the wait was the time-out.
            QVERIFY(timer.elapsed() < 3000);
            return;
        }
        // Only the first 300 bytes go into the failure message, because a reply may be long.
        QVERIFY2(answer.startsWith(QByteArray("HTTP/1.1 " + status)), answer.left(300).constData());
        if (ours)
            QVERIFY(answer.contains("\"error\""));
    }

    // Restarts the service with request logging on, then sends two paths that carry an escape
    // sequence, DEL and a carriage return.
    void controlBytesNeverReachTheLogRaw()
    {
        QuenloraPoolerOptions options;
        options.logRequests = true;
        stack().restartPooler(options);
        QByteArray answers;
        for (const QByteArray &target : {QByteArray("/api/v1/\x1b[2J\x7f-forged"), QByteArray("/api/v1/a\rb-forged")}) {
            QTcpSocket socket;
            socket.connectToHost(stack().host(), stack().port());
            QVERIFY(socket.waitForConnected(5000));
            // The first 40 bytes of each answer are kept only to explain a failure.
            answers += exchange(socket, "GET " + target + " HTTP/1.1\r\nHost: x\r\n\r\n", 2000).left(40) + " | ";
        }
        // Gives the service time to write its log before the file is read.
        QTest::qWait(300);
        QFile log(stack().poolerLogPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        // The log must show the control bytes as upper-case \xNN escapes, not drop them or write
        // them raw.
        QVERIFY2(text.contains("\\x1B[2J\\x7F-forged"), QByteArray(answers + text.right(500)).constData());
        QVERIFY(!text.contains('\x1b'));
        QVERIFY(!text.contains('\x7f'));
        QVERIFY(!text.contains('\r'));
        // Restarts with default options so later tests do not run with logging on.
        stack().restartPooler();
    }

    void hugeBodyRefusedBeforeItIsSent()
    {
        // Only the headers go out: the answer must not wait for a gigabyte.
        QTcpSocket socket;
        socket.connectToHost(stack().host(), stack().port());
        QVERIFY(socket.waitForConnected(5000));
        // Announces a 1 GiB body but sends only seven bytes of it. A 413 with "too_large"
        // therefore has to be decided from the headers alone.
        const QByteArray answer = exchange(socket, "POST /api/v1/pooler/quenlora/open HTTP/1.1\r\n" + authHeader()
                                                       + "Content-Length: 1073741824\r\n\r\n{\"sql\":");
        QVERIFY2(answer.startsWith("HTTP/1.1 413"), answer.constData());
        QVERIFY(answer.contains("too_large"));
    }

    void expectContinue()
    {
        QTcpSocket socket;
        socket.connectToHost(stack().host(), stack().port());
        QVERIFY(socket.waitForConnected(5000));
        const QByteArray body = R"({"sql":"select 41 + 1"})";
        // Sends only the headers with "Expect: 100-continue" and holds the body back until the
        // service asks for it.
        socket.write("POST /api/v1/pooler/quenlora/open HTTP/1.1\r\n" + authHeader() + "Expect: 100-continue\r\nContent-Length: "
                     + QByteArray::number(body.size()) + "\r\n\r\n");
        QVERIFY(socket.waitForReadyRead(5000));
        // The interim answer must be exactly the bare 100 status line with no headers, and nothing
        // else may be sent before the body.
        QCOMPARE(socket.readAll(), QByteArray("HTTP/1.1 100 Continue\r\n\r\n"));
        // The body goes out only after the 100, and "select 41 + 1" must come back as the row
        // [[42]].
        const QByteArray answer = exchange(socket, body);
        QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.constData());
        QVERIFY(answer.contains("[[42]]"));
    }

    void pipelinedRequestsAndConnectionTokens()
    {
        // Two requests in one write are answered in order; a token list
        // holding "close" (any case, with blanks) ends the connection.
        QTcpSocket socket;
        socket.connectToHost(stack().host(), stack().port());
        QVERIFY(socket.waitForConnected(5000));
        const QByteArray one = "GET /api/v1/GetPoolerList HTTP/1.1\r\n" + authHeader() + "\r\n";
        const QByteArray two = "GET /api/v1/GetPoolerList HTTP/1.1\r\n" + authHeader()
                               + "Connection:  Keep-Alive ,  CLOSE \r\n\r\n";
        socket.write(one + two);
        socket.flush();
        QByteArray answers;
        // Reads until the service closes or falls silent for 5 s. The readAll after the loop
        // collects bytes that arrived together with the close.
        while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000))
            answers += socket.readAll();
        answers += socket.readAll();
        QCOMPARE(answers.count("HTTP/1.1 200"), 2);
        QCOMPARE(answers.count("Connection: close"), 1);
        // Searching from offset 1 skips the first status line and finds the second, so "close"
        // must belong to the second answer.
        QVERIFY2(answers.indexOf("Connection: close") > answers.indexOf("HTTP/1.1 200", 1), answers.constData());
    }

    void http10ClosesAfterAnswer()
    {
        QTcpSocket socket;
        socket.connectToHost(stack().host(), stack().port());
        QVERIFY(socket.waitForConnected(5000));
        // An HTTP/1.0 request still gets an HTTP/1.1 status line, and it must carry "Connection:
        // close".
        const QByteArray answer = exchange(socket, "GET /api/v1/GetPoolerList HTTP/1.0\r\n" + authHeader() + "\r\n");
        QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.constData());
        QVERIFY(answer.contains("Connection: close"));
        // The socket must end up closed, or close within 5 s.
        QVERIFY(socket.state() == QAbstractSocket::UnconnectedState || socket.waitForDisconnected(5000));
    }

    // --- a transport that cannot be starved --------------------------------

    void idleAndTricklingConnectionsDoNotStarve()
    {
        // Raises the soft open-file limit to the hard limit. 2,000 idle plus 100 trickling
        // sockets, with a margin, need at least 2,400 descriptors.
        rlimit files{};
        ::getrlimit(RLIMIT_NOFILE, &files);
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
        if (files.rlim_cur < 2400)
            QSKIP("open-file limit too low for 2,000 connections");
        QuenloraPoolerOptions options;
        options.maxConnectionsPerAddress = 0; // every test connection comes from 127.0.0.1
        stack().restartPooler(options);

        std::vector<int> idle = openSockets(stack().port(), 2000);
        QCOMPARE(int(idle.size()), 2000);
        std::vector<int> trickling = openSockets(stack().port(), 100);
        QCOMPARE(int(trickling.size()), 100);
        std::atomic<bool> stop{false};
        // Each trickling socket gets an unfinished header line and then one more byte every 100
        // ms, so its headers never end. MSG_NOSIGNAL keeps a socket the service closed from
        // raising SIGPIPE.
        std::thread trickle([&] {
            const QByteArray head = "POST /api/v1/GetPoolerList HTTP/1.1\r\nHost: x\r\nX-Slow: ";
            for (int fd : trickling)
                (void)::send(fd, head.constData(), size_t(head.size()), MSG_NOSIGNAL);
            while (!stop) {
                for (int fd : trickling)
                    (void)::send(fd, "a", 1, MSG_NOSIGNAL);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });

        PoolerHttpClient c(stack().host(), stack().port());
        c.setBasic(stack().user(), stack().password());
        qint64 slowest = 0;
        // Thirty real queries, timed one by one while all the other connections stay open. Only
        // the slowest one is kept.
        for (int i = 0; i < 30; ++i) {
            QElapsedTimer timer;
            timer.start();
            const PoolerHttpReply r = c.post(QStringLiteral("/api/v1/pooler/quenlora/open"),
                                             {{QStringLiteral("sql"), QStringLiteral("select 1")}});
            slowest = qMax(slowest, timer.elapsed());
            QCOMPARE(r.status, 200);
        }
        // The thread is stopped and joined before any check that can return early, because
        // destroying a std::thread that is still joinable calls std::terminate.
        stop = true;
        trickle.join();
        closeSockets(idle);
        closeSockets(trickling);
        // This test checks the slowest of the 30 answers against a 2 s bound.
        QVERIFY2(slowest < 2000, qPrintable(QString::number(slowest)));
        stack().restartPooler();
    }

    void connectionsPerAddressAreLimited()
    {
        QuenloraPoolerOptions options;
        options.maxConnectionsPerAddress = 20;
        stack().restartPooler(options);
        // Opens 30 sockets against a limit of 20, from the same loopback address.
        std::vector<int> fds = openSockets(stack().port(), 30);
        int closed = 0;
        for (int fd : fds)
            closed += closedByPeer(fd, 100) ? 1 : 0;
        closeSockets(fds);
        // Ten over the limit are refused; one more when a connection of an
        // earlier request (the fixture's readiness probe) is still counted.
        QVERIFY2(closed == 10 || closed == 11, qPrintable(QString::number(closed)));
        // Gives the service time to see the closes, so that a fresh connection fits under the
        // limit again.
        QTest::qWait(200);
        PoolerHttpClient c(stack().host(), stack().port());
        c.setBasic(stack().user(), stack().password());
        // A normal client must still be served once the extra sockets are gone.
        QCOMPARE(c.post(QStringLiteral("/api/v1/GetPoolerList"), {}).status, 200);
        stack().restartPooler();
    }

    void stalledRequestsAreClosedInTime()
    {
        QuenloraPoolerOptions options;
        options.idleSeconds = 2;
        stack().restartPooler(options);
        // Measures the service process's memory before any data arrives, as the baseline for the
        // bound further down.
        const qint64 before = processStatusKb(stack().poolerProcessId());
        std::vector<int> fds = openSockets(stack().port(), 5);
        QCOMPARE(int(fds.size()), 5);
        // Half a request line; then four authenticated 16 MB bodies that
        // stop one byte short.
        (void)::send(fds[0], "POST /api/v1/Get", 16, MSG_NOSIGNAL);
        const QByteArray head = "POST /api/v1/pooler/quenlora/execute HTTP/1.1\r\nHost: x\r\n" + authHeader()
                                + "Content-Length: 16777216\r\n\r\n";
        // The body is one byte short of the announced 16777216, so no request ever completes and
        // only the idle limit can end these connections.
        const QByteArray body(16777215, ' ');
        // These are blocking sockets, so each send loop waits until the service side has taken the
        // bytes. A failed or zero send stops feeding that socket.
        for (size_t i = 1; i < fds.size(); ++i) {
            (void)::send(fds[i], head.constData(), size_t(head.size()), MSG_NOSIGNAL);
            qsizetype sent = 0;
            while (sent < body.size()) {
                const ssize_t n = ::send(fds[i], body.constData() + sent, size_t(body.size() - sent), MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += n;
            }
        }
        const qint64 holding = processStatusKb(stack().poolerProcessId());
        QElapsedTimer timer;
        timer.start();
        // Every one of the five sockets, the half request line included, must be closed by the
        // service.
        for (int fd : fds)
            QVERIFY(closedByPeer(fd, 8000));
        // The 8 s bound covers all five closes together, not each one.
        QVERIFY2(timer.elapsed() < 8000, qPrintable(QString::number(timer.elapsed())));
        closeSockets(fds);
        // What the bodies held is what arrived, not more.
        QVERIFY2(holding - before < 4 * 16384 * 2, qPrintable(QStringLiteral("%1 -> %2 kB").arg(before).arg(holding)));
        stack().restartPooler();
    }

    void tls()
    {
        if (!QSslSocket::supportsSsl())
            QSKIP("no TLS in this Qt build");
        QTemporaryDir dir;
        const QString cert = dir.filePath(QStringLiteral("cert.pem"));
        const QString key = dir.filePath(QStringLiteral("key.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                       QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-keyout"), key,
                       QStringLiteral("-out"), cert, QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                       QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
        // Skips the test, rather than failing it, when the openssl program cannot be started.
        if (!openssl.waitForStarted(5000))
            QSKIP("openssl command not available");
        QVERIFY(openssl.waitForFinished(60000));
        QCOMPARE(openssl.exitCode(), 0);

        QuenloraPoolerOptions options;
        options.tlsCertificate = cert;
        options.tlsKey = key;
        stack().restartPooler(options);
        QVERIFY(stack().baseUrl().startsWith(QLatin1String("https://")));

        QSslSocket socket;
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        // Trusts only the generated certificate as a CA, so the handshake succeeds only against
        // that certificate.
        config.setCaCertificates(QSslCertificate::fromPath(cert));
        socket.setSslConfiguration(config);
        socket.connectToHostEncrypted(stack().host(), stack().port());
        QVERIFY2(socket.waitForEncrypted(10000), qPrintable(socket.errorString()));
        // "Content-Length: 0" marks the POST as having an empty body.
        const QByteArray answer = exchange(socket, "POST /api/v1/GetPoolerList HTTP/1.1\r\n" + authHeader() + "Content-Length: 0\r\n\r\n");
        QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.constData());
        QVERIFY(answer.contains("\"Result\":\"quenlora\""));

        // Plain HTTP on the TLS port gets no answer.
        QTcpSocket plain;
        plain.connectToHost(stack().host(), stack().port());
        QVERIFY(plain.waitForConnected(5000));
        // A plain request on the TLS port may fail or stay unanswered, but it must never get a
        // 200.
        QVERIFY(!exchange(plain, "GET /api/v1/GetPoolerList HTTP/1.1\r\n\r\n", 2000).startsWith("HTTP/1.1 200"));

        // Goes back to the default plain-HTTP service for later tests.
        stack().restartPooler();
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestPoolerTransport)
#include "tst_pooler_transport.moc"
