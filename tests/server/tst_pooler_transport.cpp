// The service's HTTP transport: keep-alive, early refusal of large bodies,
// "Expect: 100-continue", malformed requests, HTTP/1.0 and TLS.

#include "PoolerHttpClient.h"
#include "QuenloraTestStack.h"

#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Sends raw bytes and reads until the service closes the connection or
// the answer is complete.
QByteArray exchange(QTcpSocket &socket, const QByteArray &data, int waitMs = 5000)
{
    socket.write(data);
    socket.flush();
    QByteArray answer;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < waitMs) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(200)) {
            if (socket.state() != QAbstractSocket::ConnectedState)
                break;
            continue;
        }
        answer += socket.readAll();
        const qsizetype headEnd = answer.indexOf("\r\n\r\n");
        if (headEnd >= 0) {
            const qsizetype cl = answer.indexOf("Content-Length: ");
            const qsizetype length = cl >= 0 ? answer.mid(cl + 16, answer.indexOf('\r', cl) - cl - 16).toLongLong() : 0;
            if (answer.size() >= headEnd + 4 + length)
                break;
        }
    }
    return answer;
}

QByteArray authHeader()
{
    auto &s = QuenloraTestStack::instance();
    return "Authorization: Basic " + (s.user() + QLatin1Char(':') + s.password()).toUtf8().toBase64() + "\r\n";
}

} // namespace

class TestPoolerTransport : public QObject {
    Q_OBJECT

    QuenloraTestStack &stack() { return QuenloraTestStack::instance(); }

private slots:
    void initTestCase() { stack(); }

    void keepAliveServesManyRequests()
    {
        PoolerHttpClient c(stack().host(), stack().port());
        c.setBasic(stack().user(), stack().password());
        for (int i = 0; i < 50; ++i) {
            const PoolerHttpReply r = c.post(QStringLiteral("/api/v1/GetPoolerList"), {});
            QCOMPARE(r.status, 200);
            QCOMPARE(r.header("Connection"), QByteArray("keep-alive"));
        }
    }

    void malformedRequests_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("status");
        QTest::newRow("bad request line") << QByteArray("HELLO\r\n\r\n") << QByteArray("400");
        QTest::newRow("HTTP/2 preface") << QByteArray("PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n") << QByteArray("400");
        QTest::newRow("chunked body") << QByteArray("POST /api/v1/GetPoolerList HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n")
                                      << QByteArray("411");
        QTest::newRow("negative length") << QByteArray("POST /api/v1/GetPoolerList HTTP/1.1\r\nContent-Length: -5\r\n\r\n")
                                         << QByteArray("400");
        QTest::newRow("header without colon") << QByteArray("POST / HTTP/1.1\r\nNoColonHere\r\n\r\n") << QByteArray("400");
        QTest::newRow("four-part request line") << QByteArray("GET /api/v1/GetPoolerList x HTTP/1.1\r\n\r\n")
                                               << QByteArray("400");
        QTest::newRow("header without name") << QByteArray("POST / HTTP/1.1\r\n: value\r\n\r\n") << QByteArray("400");
    }

    void malformedRequests()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, status);
        QTcpSocket socket;
        socket.connectToHost(stack().host(), stack().port());
        QVERIFY(socket.waitForConnected(5000));
        const QByteArray answer = exchange(socket, request);
        QVERIFY2(answer.startsWith(QByteArray("HTTP/1.1 " + status)), answer.constData());
        QVERIFY(answer.contains("\"error\""));
    }

    void hugeBodyRefusedBeforeItIsSent()
    {
        // Only the headers go out: the answer must not wait for a gigabyte.
        QTcpSocket socket;
        socket.connectToHost(stack().host(), stack().port());
        QVERIFY(socket.waitForConnected(5000));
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
        socket.write("POST /api/v1/pooler/quenlora/open HTTP/1.1\r\n" + authHeader() + "Expect: 100-continue\r\nContent-Length: "
                     + QByteArray::number(body.size()) + "\r\n\r\n");
        QVERIFY(socket.waitForReadyRead(5000));
        QCOMPARE(socket.readAll(), QByteArray("HTTP/1.1 100 Continue\r\n\r\n"));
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
        while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000))
            answers += socket.readAll();
        answers += socket.readAll();
        QCOMPARE(answers.count("HTTP/1.1 200"), 2);
        QCOMPARE(answers.count("Connection: keep-alive"), 1);
        QVERIFY2(answers.indexOf("Connection: close") > answers.indexOf("Connection: keep-alive"), answers.constData());
    }

    void http10ClosesAfterAnswer()
    {
        QTcpSocket socket;
        socket.connectToHost(stack().host(), stack().port());
        QVERIFY(socket.waitForConnected(5000));
        const QByteArray answer = exchange(socket, "GET /api/v1/GetPoolerList HTTP/1.0\r\n" + authHeader() + "\r\n");
        QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.constData());
        QVERIFY(answer.contains("Connection: close"));
        QVERIFY(socket.state() == QAbstractSocket::UnconnectedState || socket.waitForDisconnected(5000));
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
        config.setCaCertificates(QSslCertificate::fromPath(cert));
        socket.setSslConfiguration(config);
        socket.connectToHostEncrypted(stack().host(), stack().port());
        QVERIFY2(socket.waitForEncrypted(10000), qPrintable(socket.errorString()));
        const QByteArray answer = exchange(socket, "POST /api/v1/GetPoolerList HTTP/1.1\r\n" + authHeader() + "Content-Length: 0\r\n\r\n");
        QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.constData());
        QVERIFY(answer.contains("\"Result\":\"quenlora\""));

        // Plain HTTP on the TLS port gets no answer.
        QTcpSocket plain;
        plain.connectToHost(stack().host(), stack().port());
        QVERIFY(plain.waitForConnected(5000));
        QVERIFY(!exchange(plain, "GET /api/v1/GetPoolerList HTTP/1.1\r\n\r\n", 2000).startsWith("HTTP/1.1 200"));

        stack().restartPooler();
    }
};

QTEST_GUILESS_MAIN(TestPoolerTransport)
#include "tst_pooler_transport.moc"
