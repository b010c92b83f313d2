/*
 * Localhost test fixtures: a tiny HTTP server and an in-memory ZIP writer. The server listens on a
 * port the OS picks and answers each request from FFiles, which maps request path to body. Unknown
 * paths get an empty 404, and FHits counts every request per path, including misses. Url joins a
 * path to the chosen port for clients. TestZip::Make builds a complete archive from items, with
 * stored or raw-deflated entries and optional Unix modes.
 */
#include "TestHttpServer.h"

#include <QTcpSocket>

#include <zlib.h>

TestHttpServer::TestHttpServer()
{
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // peek leaves the bytes buffered, so a head that arrives in pieces is re-examined
                // on the next readyRead until the blank line that ends the headers shows up.
                // Request bodies are never waited for.
                const QByteArray head = socket->peek(socket->bytesAvailable());
                if (!head.contains("\r\n\r\n"))
                    return;
                socket->readAll();
                // For "GET /f.zip HTTP/1.1" the second word is "/f.zip", used verbatim, including
                // any query string, as the key into FFiles and FHits.
                const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
                const QString path = words.size() > 1 ? QString::fromUtf8(words.at(1)) : QString();
                FHits[path] += 1;
                QByteArray answer;
                if (FFiles.contains(path)) {
                    const QByteArray body = FFiles.value(path);
                    answer = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
                             + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
                } else {
                    answer = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                }
                socket->write(answer);
                // Each answer ends the connection, matching the Connection: close header; the
                // socket then deletes itself on disconnect.
                socket->disconnectFromHost();
            });
        }
    });
    // Port 0 lets the OS choose a free port, which Url reads back through serverPort.
    listen(QHostAddress::LocalHost, 0);
}

QString TestHttpServer::Url(const QString &APath) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(APath);
}

namespace {
void Put16(QByteArray &A, quint32 AValue)
{
    // Little-endian, as ZIP fields require: 0x1234 is written as 0x34 then 0x12; bits above 16 are
    // dropped.
    A.append(char(AValue & 0xFF));
    A.append(char((AValue >> 8) & 0xFF));
}
void Put32(QByteArray &A, quint32 AValue)
{
    Put16(A, AValue & 0xFFFF);
    Put16(A, AValue >> 16);
}
QByteArray RawDeflate(const QByteArray &AData)
{
    z_stream zs{};
    // Negative window bits make zlib emit raw deflate data with no zlib header or trailer, which
    // ZIP method 8 expects.
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // Sizing by deflateBound lets one Z_FINISH call finish the stream; the buffer is then cut to
    // total_out.
    QByteArray out(int(deflateBound(&zs, uLong(AData.size()))) + 16, '\0');
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(AData.constData()));
    zs.avail_in = uInt(AData.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(qsizetype(zs.total_out));
    deflateEnd(&zs);
    return out;
}
}

QByteArray TestZip::Make(const QList<TItem> &AItems)
{
    QByteArray body;
    QByteArray central;
    for (const TItem &item : AItems) {
        const QByteArray name = item.Name.toUtf8();
        const bool dir = item.Name.endsWith(u'/');
        // Names ending in '/' are directories and are always stored with method 0, even when
        // Deflate is set.
        const QByteArray stored = (item.Deflate && !dir) ? RawDeflate(item.Data) : item.Data;
        const quint16 method = (item.Deflate && !dir) ? 8 : 0;
        // The CRC and the uncompressed size are taken over the original Data, while the compressed
        // size uses the stored bytes.
        const quint32 crc = quint32(crc32(crc32(0L, Z_NULL, 0),
                                          reinterpret_cast<const Bytef *>(item.Data.constData()),
                                          uInt(item.Data.size())));
        // The local header's offset is captured before it is written, because the central record
        // below must point at it.
        const quint32 offset = quint32(body.size());

        Put32(body, 0x04034b50);
        Put16(body, 20);
        Put16(body, 0x0800);
        Put16(body, method);
        Put16(body, 0);
        Put16(body, 0x21);
        Put32(body, crc);
        Put32(body, quint32(stored.size()));
        Put32(body, quint32(item.Data.size()));
        Put16(body, quint32(name.size()));
        Put16(body, 0);
        body += name;
        body += stored;

        quint32 mode = 0;
        if (item.UnixMode)
            mode = (item.IsSymLink ? 0120000u : dir ? 0040000u : 0100000u) | quint32(item.UnixMode);
        Put32(central, 0x02014b50);
        Put16(central, item.UnixMode ? (3 << 8) | 20 : 20);
        Put16(central, 20);
        Put16(central, 0x0800);
        Put16(central, method);
        Put16(central, 0);
        Put16(central, 0x21);
        Put32(central, crc);
        Put32(central, quint32(stored.size()));
        Put32(central, quint32(item.Data.size()));
        Put16(central, quint32(name.size()));
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0);
        Put32(central, mode << 16);
        Put32(central, offset);
        central += name;
    }
    // The central directory goes after every local entry, and the end record that follows gives
    // its entry count, size and offset, so readers can find it from the end of the archive.
    const quint32 cdOffset = quint32(body.size());
    body += central;
    Put32(body, 0x06054b50);
    Put16(body, 0);
    Put16(body, 0);
    Put16(body, quint32(AItems.size()));
    Put16(body, quint32(AItems.size()));
    Put32(body, quint32(central.size()));
    Put32(body, cdOffset);
    Put16(body, 0);
    return body;
}
