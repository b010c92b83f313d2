/*
 * A hand-built HTTP/1.1 exchange over one QTcpSocket: request() connects when needed, writes the
 * request line, headers and body, then readReply() parses the answer into a PoolerHttpReply. The
 * socket stays open between calls unless the reply carries Connection: close. If the first attempt
 * gets no status, the request is sent once more on a new connection. Deflate is used in both
 * directions when asked: the body is compressed before sending, and a reply marked deflate is
 * inflated.
 */
#pragma once

// A small blocking HTTP/1.1 client over one keep-alive connection, usable
// from any thread (QNetworkAccessManager needs an event loop and caps
// parallel connections per host). Used by the service tests and benchmark.

#include <QByteArray>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QTcpSocket>

#include <memory>
#include <optional>

#include <zlib.h>

struct PoolerHttpReply {
    int status = 0;              // 0: no answer (connection failed)
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;             // inflated when the answer was deflated
    // The body bytes exactly as read from the socket, before any inflate.
    QByteArray rawBody;
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
    // Returns the value of the first header whose name matches case-insensitively, or an empty
    // array when none does.
    QByteArray header(const QByteArray &name) const
    {
        for (const auto &h : headers)
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return h.second;
        return {};
    }
    // Reads error.code from the JSON body; empty when the body is not a JSON object or has no such
    // field.
    QString errorCode() const { return json().value(QStringLiteral("error")).toObject().value(QStringLiteral("code")).toString(); }
    QString errorMessage() const { return json().value(QStringLiteral("error")).toObject().value(QStringLiteral("message")).toString(); }
};

class PoolerHttpClient {
public:
    PoolerHttpClient(QString host, quint16 port) : FHost(std::move(host)), FPort(port) {}

    void setAuthorization(const QByteArray &value) { FAuthorization = value; }
    // The signed-in session sent with every request (X-Quenlora-Session);
    // by default the test stack's administrator session. Empty: none.
    void setSession(const QByteArray &token) { FSession = token; }
    void setBasic(const QString &user, const QString &password)
    {
        // The credentials are joined as user:password in UTF-8 and base64-encoded, so user "a"
        // with password "b" gives "Basic YTpi".
        FAuthorization = "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64();
    }

    static QByteArray deflate(const QByteArray &in)
    {
        // compressBound gives the worst-case output size; compress2 then lowers size to the real
        // length, and the buffer is cut to it.
        uLongf size = compressBound(uLong(in.size()));
        QByteArray out(qsizetype(size), Qt::Uninitialized);
        compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(in.constData()),
                  uLong(in.size()), 6);
        out.truncate(qsizetype(size));
        return out;
    }
    static QByteArray inflate(const QByteArray &in)
    {
        QByteArray out;
        z_stream s{};
        inflateInit(&s);
        s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
        s.avail_in = uInt(in.size());
        char buf[65536];
        int rc;
        // Inflates in 64 KiB chunks while zlib reports progress and input remains, so it stops at
        // stream end or on the first error, keeping whatever output came before.
        do {
            s.next_out = reinterpret_cast<Bytef *>(buf);
            s.avail_out = sizeof buf;
            rc = ::inflate(&s, Z_NO_FLUSH);
            out.append(buf, qsizetype(sizeof buf - s.avail_out));
        } while (rc == Z_OK && s.avail_in > 0);
        inflateEnd(&s);
        return out;
    }

    PoolerHttpReply post(const QString &path, const QJsonObject &body, bool compress = false)
    {
        return request("POST", path, QJsonDocument(body).toJson(QJsonDocument::Compact), compress);
    }

    PoolerHttpReply request(const QByteArray &method, const QString &path, const QByteArray &body,
                            bool compress = false, const QList<QPair<QByteArray, QByteArray>> &extra = {})
    {
        // A failed connect returns status 0 at once, with no second attempt; only a request that
        // got no reply is repeated.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (FSocket.state() != QAbstractSocket::ConnectedState) {
                FSocket.abort();
                FSocket.connectToHost(FHost, FPort);
                if (!FSocket.waitForConnected(10000))
                    return {};
            }
            const QByteArray payload = compress ? deflate(body) : body;
            QByteArray out = method + ' ' + path.toUtf8() + " HTTP/1.1\r\nHost: " + FHost.toUtf8() + "\r\n";
            out += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(payload.size()) + "\r\n";
            if (!FAuthorization.isEmpty())
                out += "Authorization: " + FAuthorization + "\r\n";
            // When the caller passes its own X-Quenlora-Session in extra, the default session is
            // not added, so the header is not sent twice.
            bool sessionGiven = false;
            for (const auto &h : extra)
                sessionGiven = sessionGiven || h.first.compare("X-Quenlora-Session", Qt::CaseInsensitive) == 0;
            // An unset session falls back to the environment; a session set to empty suppresses
            // the header.
            const QByteArray session = FSession ? *FSession : qgetenv("QUENLORA_SESSION_TOKEN");
            if (!sessionGiven && !session.isEmpty())
                out += "X-Quenlora-Session: " + session + "\r\n";
            if (compress)
                out += "Content-Encoding: deflate\r\nAccept-Encoding: deflate\r\n";
            for (const auto &h : extra)
                out += h.first + ": " + h.second + "\r\n";
            out += "\r\n" + payload;
            FSocket.write(out);
            PoolerHttpReply reply = readReply();
            if (reply.status != 0 || attempt == 1)
                return reply;
            FSocket.abort(); // the service closed an idle connection: retry once
        }
        return {};
    }

private:
    PoolerHttpReply readReply()
    {
        PoolerHttpReply r;
        QByteArray buffer;
        QElapsedTimer timer;
        timer.start();
        qsizetype headerEnd = -1;
        // Each wait for more bytes allows up to 60 s; the reply is empty only when the wait ends
        // with nothing buffered.
        while ((headerEnd = buffer.indexOf("\r\n\r\n")) < 0) {
            if (!FSocket.waitForReadyRead(60000) && FSocket.bytesAvailable() == 0)
                return {};
            buffer += FSocket.readAll();
        }
        // Lines split on '\n' keep their '\r', which trimmed() removes; the status is the second
        // word, so "HTTP/1.1 503 Service Unavailable" gives 503.
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> status = lines.first().trimmed().split(' ');
        r.status = status.size() > 1 ? status.at(1).toInt() : 0;
        qsizetype length = 0;
        bool close = false;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            // Skips the status line and any line without a name before the colon.
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            r.headers.append({name, value});
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                length = value.toLongLong();
            if (name.compare("Connection", Qt::CaseInsensitive) == 0 && value.compare("close", Qt::CaseInsensitive) == 0)
                close = true;
        }
        QByteArray body = buffer.mid(headerEnd + 4);
        // Without Content-Length the length stays 0, so the body is only what arrived with the
        // headers; a timeout leaves the body short.
        while (body.size() < length) {
            if (!FSocket.waitForReadyRead(60000) && FSocket.bytesAvailable() == 0)
                break;
            body += FSocket.readAll();
        }
        r.rawBody = body;
        r.body = r.header("Content-Encoding").compare("deflate", Qt::CaseInsensitive) == 0 ? inflate(body) : body;
        // The socket is closed here so the next request() sees it disconnected and reconnects.
        if (close)
            FSocket.disconnectFromHost();
        return r;
    }

    QString FHost;
    quint16 FPort;
    // Kept optional so that "never set" (use the environment) differs from "set to empty" (send
    // none).
    std::optional<QByteArray> FSession;
    QByteArray FAuthorization;
    QTcpSocket FSocket;
};

// A client of the test stack's service with its basic credentials.
template <typename Stack>
std::unique_ptr<PoolerHttpClient> stackClient(Stack &stack)
{
    auto c = std::make_unique<PoolerHttpClient>(stack.host(), stack.port());
    c->setBasic(stack.user(), stack.password());
    return c;
}
