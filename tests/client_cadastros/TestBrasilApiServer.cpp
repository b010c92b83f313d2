/*
 * Implements the local data service declared in the header. The constructor wires each accepted
 * connection to a request handler and starts listening on a free localhost port; Set and Clear
 * manage the canned answers, the silent paths and the request log; Base builds the URL the client
 * is pointed at; Data loads reply bodies from the test data folder.
 */
#include "TestBrasilApiServer.h"

#include <QFile>
#include <QTcpSocket>

TestBrasilApiServer::TestBrasilApiServer()
{
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // The data is only peeked until the blank line that ends the header has arrived; a
                // request split over several reads waits for the next readyRead, and only then is
                // the data consumed.
                const QByteArray head = socket->peek(socket->bytesAvailable());
                if (!head.contains("\r\n\r\n"))
                    return;
                socket->readAll();
                // Only the second word of the request line is used, e.g. "GET /api/cep/v2/01001000
                // HTTP/1.1" gives "/api/cep/v2/01001000"; the method and any body are ignored.
                const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
                const QString path = words.size() > 1 ? QString::fromUtf8(words.at(1)) : QString();
                FRequests.append(path);
                if (FSilent.contains(path))
                    return;
                const TAnswer answer = FAnswers.value(path, TAnswer{404, QByteArrayLiteral("{}")});
                // The reason text is "OK" only for status 200 and "Error" for any other.
                const QByteArray reason = answer.Status == 200 ? QByteArrayLiteral("OK") : QByteArrayLiteral("Error");
                socket->write("HTTP/1.1 " + QByteArray::number(answer.Status) + ' ' + reason
                              + "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: "
                              + QByteArray::number(answer.Body.size()) + "\r\nConnection: close\r\n\r\n"
                              + answer.Body);
                socket->disconnectFromHost();
            });
        }
    });
    // Port 0 lets the system choose a free port, which Base reads back through serverPort. The
    // result of listen is not checked here; the tests check isListening.
    listen(QHostAddress::LocalHost, 0);
}

void TestBrasilApiServer::Set(const QString &APath, int AStatus, const QByteArray &ABody)
{
    FAnswers.insert(APath, TAnswer{AStatus, ABody});
}

void TestBrasilApiServer::Clear()
{
    FAnswers.clear();
    FSilent.clear();
    FRequests.clear();
}

QString TestBrasilApiServer::Base() const
{
    return QStringLiteral("http://127.0.0.1:%1/api").arg(serverPort());
}

QByteArray TestBrasilApiServer::Data(const QString &AName)
{
    QFile file(QStringLiteral(CADASTROS_DATA_DIR "/") + AName);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing test data %s", qPrintable(file.fileName()));
    return file.readAll();
}
