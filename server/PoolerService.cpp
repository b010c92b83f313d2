#include "PoolerService.h"

#include "Database.h"
#include "ServiceError.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpSocket>
#include <QUrl>
#include <QThread>
#include <QTcpServer>
#if QT_CONFIG(ssl)
#include <QSslConfiguration>
#include <QSslSocket>
#endif

#include <atomic>

#include <unistd.h>

#include <zlib.h>

namespace {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

QByteArray header(const HeaderList &headers, const QByteArray &name)
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second.trimmed();
    return {};
}

bool headerHasToken(const QByteArray &value, const QByteArray &token)
{
    const QList<QByteArray> parts = value.split(',');
    for (const QByteArray &p : parts) {
        const QByteArray t = p.split(';').first().trimmed();
        if (t.compare(token, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Payload Too Large";
    case 415: return "Unsupported Media Type";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

PoolerWorker::Reply jsonReply(int status, const QJsonObject &body)
{
    PoolerWorker::Reply r;
    r.status = status;
    r.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return r;
}

PoolerWorker::Reply errorReply(const ServiceError &e)
{
    QJsonObject error = e.extra();
    error.insert(QStringLiteral("code"), e.code());
    error.insert(QStringLiteral("message"), e.message());
    QJsonObject body;
    body.insert(QStringLiteral("error"), error);
    return jsonReply(e.status(), body);
}

// zlib stream (RFC 1950), stopping at limit bytes.
QByteArray inflateBody(const QByteArray &in, qint64 limit)
{
    z_stream s{};
    if (inflateInit(&s) != Z_OK)
        throw ServiceError(500, QStringLiteral("internal"), QStringLiteral("zlib unavailable"));
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    s.avail_in = uInt(in.size());
    QByteArray out;
    char buffer[65536];
    int rc = Z_OK;
    do {
        s.next_out = reinterpret_cast<Bytef *>(buffer);
        s.avail_out = sizeof buffer;
        rc = inflate(&s, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&s);
            throw ServiceError::badRequest(QStringLiteral("the body is not a valid deflate (zlib) stream"));
        }
        out.append(buffer, qsizetype(sizeof buffer - s.avail_out));
        if (out.size() > limit) {
            inflateEnd(&s);
            throw ServiceError(413, QStringLiteral("too_large"),
                               QStringLiteral("the inflated body exceeds %1 bytes").arg(limit));
        }
        if (rc == Z_OK && s.avail_in == 0 && s.avail_out != 0) {
            inflateEnd(&s);
            throw ServiceError::badRequest(QStringLiteral("the deflate (zlib) stream is truncated"));
        }
    } while (rc != Z_STREAM_END);
    inflateEnd(&s);
    return out;
}

QByteArray deflateBody(const QByteArray &in)
{
    uLongf size = compressBound(uLong(in.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(in.constData()),
                  uLong(in.size()), 6)
        != Z_OK)
        return {};
    out.truncate(qsizetype(size));
    return out;
}

QJsonObject parseBody(const QByteArray &body)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        throw ServiceError::badRequest(QStringLiteral("malformed JSON body: %1 at offset %2")
                                           .arg(error.errorString())
                                           .arg(error.offset));
    if (!doc.isObject())
        throw ServiceError::badRequest(QStringLiteral("the body must be a JSON object"));
    return doc.object();
}

} // namespace

PoolerWorker::PoolerWorker(const PoolerConfig &config, Authenticator &auth, QObject *parent)
    : QAbstractHttpServer(parent), FConfig(config), FAuth(auth)
{
}

void PoolerWorker::send(QTcpSocket *socket, const Reply &reply, bool deflate, bool close)
{
    QByteArray body = reply.body;
    bool deflated = false;
    if (deflate && !body.isEmpty()) {
        const QByteArray packed = deflateBody(body);
        if (!packed.isEmpty()) {
            body = packed;
            deflated = true;
        }
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    out += "Content-Type: application/json; charset=utf-8\r\n";
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    if (deflated)
        out += "Content-Encoding: deflate\r\n";
    for (const auto &h : reply.headers)
        out += h.first + ": " + h.second + "\r\n";
    out += close ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    out += "\r\n";
    out += body;
    socket->write(out);
    // Write now rather than on the next turn of the event loop: one system
    // call instead of a write notifier round.
    socket->flush();
    if (close)
        socket->disconnectFromHost();
}

bool PoolerWorker::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    QElapsedTimer timer;
    timer.start();
    const HeaderList headers = request.headers();
    const QString path = request.url().path();
    const auto method = request.method();
    const bool close = header(headers, "Connection").compare("close", Qt::CaseInsensitive) == 0;
    const bool acceptsDeflate = headerHasToken(header(headers, "Accept-Encoding"), "deflate");
    const bool logRequests = FConfig.logRequests;
    auto logLine = [path, logRequests, timer](int status) {
        if (logRequests)
            qInfo("%s %d %lldms", qPrintable(path), status, timer.elapsed());
    };

    auto answer = [&](const Reply &reply) {
        logLine(reply.status);
        send(socket, reply, acceptsDeflate, close);
        return true;
    };

    try {
        const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        enum class Kind { PoolerList, Token, Pooler } kind;
        if (parts.size() == 3 && parts[0] == QLatin1String("api") && parts[1] == QLatin1String("v1")
            && parts[2] == QLatin1String("GetPoolerList")) {
            kind = Kind::PoolerList;
            if (method != QHttpServerRequest::Method::Post && method != QHttpServerRequest::Method::Get)
                throw ServiceError(405, QStringLiteral("method_not_allowed"), QStringLiteral("use POST or GET"));
        } else if (parts.size() == 4 && parts[0] == QLatin1String("api") && parts[1] == QLatin1String("v1")
                   && parts[2] == QLatin1String("token")) {
            kind = Kind::Token;
        } else if (parts.size() == 5 && parts[0] == QLatin1String("api") && parts[1] == QLatin1String("v1")
                   && parts[2] == QLatin1String("pooler")
                   && QStringList({QStringLiteral("open"), QStringLiteral("execute"), QStringLiteral("apply"),
                                   QStringLiteral("batch")})
                          .contains(parts[4])) {
            kind = Kind::Pooler;
        } else {
            throw ServiceError(404, QStringLiteral("not_found"), QStringLiteral("no such operation: %1").arg(path));
        }
        if (kind != Kind::PoolerList && method != QHttpServerRequest::Method::Post)
            throw ServiceError(405, QStringLiteral("method_not_allowed"), QStringLiteral("use POST"));

        // Body: size limit (before and after inflating), then encoding.
        QByteArray body = request.body();
        if (body.size() > FConfig.maxBodyBytes)
            throw ServiceError(413, QStringLiteral("too_large"),
                               QStringLiteral("the body exceeds %1 bytes").arg(FConfig.maxBodyBytes));
        const QByteArray encoding = header(headers, "Content-Encoding");
        if (!encoding.isEmpty() && encoding.compare("identity", Qt::CaseInsensitive) != 0) {
            if (encoding.compare("deflate", Qt::CaseInsensitive) != 0)
                throw ServiceError(415, QStringLiteral("bad_request"),
                                   QStringLiteral("unsupported Content-Encoding: %1").arg(QString::fromLatin1(encoding)));
            body = inflateBody(body, FConfig.maxBodyBytes);
        }

        if (kind == Kind::Token) {
            const QJsonObject o = parseBody(body);
            bool known = false;
            const QByteArray token = FAuth.issueToken(QUrl::fromPercentEncoding(parts[3].toUtf8()),
                                                      o.value(QStringLiteral("key")).toString(), &known);
            if (!known)
                throw ServiceError(404, QStringLiteral("not_found"), QStringLiteral("no such token event"));
            if (token.isEmpty())
                throw ServiceError(401, QStringLiteral("unauthenticated"), QStringLiteral("wrong key"));
            QJsonObject out;
            out.insert(QStringLiteral("token"), QString::fromLatin1(token));
            out.insert(QStringLiteral("expiresIn"), FAuth.tokenLifetime());
            return answer(jsonReply(200, out));
        }

        // Every other operation, the pooler list included, checks
        // credentials first.
        if (!FAuth.check(header(headers, "Authorization"), kind == Kind::PoolerList)) {
            ServiceError e(401, QStringLiteral("unauthenticated"), QStringLiteral("missing or wrong credentials"));
            Reply r = errorReply(e);
            r.headers.append({"WWW-Authenticate", FAuth.challenge()});
            return answer(r);
        }

        if (kind == Kind::PoolerList) {
            QStringList names;
            for (const PoolerTarget &t : std::as_const(FConfig.poolers))
                names << t.name;
            QJsonObject out;
            out.insert(QStringLiteral("Result"), names.join(QLatin1Char('|')));
            return answer(jsonReply(200, out));
        }

        const QString poolerName = QUrl::fromPercentEncoding(parts[3].toUtf8());
        const PoolerTarget *target = FConfig.pooler(poolerName);
        if (!target)
            throw ServiceError(404, QStringLiteral("unknown_pooler"), QStringLiteral("unknown pooler: %1").arg(poolerName));
        const QJsonObject payload = parseBody(body);
        const QString op = parts[4];

        // The database work runs right here, on this worker's thread and
        // with its connection: no hop between threads per request.
        Reply reply;
        try {
            QJsonObject result;
            if (op == QLatin1String("open")) {
                reply.body = Database::open(*target, payload);
                return answer(reply);
            }
            if (op == QLatin1String("execute"))
                result = Database::execute(*target, payload);
            else if (op == QLatin1String("apply"))
                result = Database::apply(*target, payload);
            else
                result = Database::batch(*target, payload);
            reply = jsonReply(200, result);
        } catch (const ServiceError &e) {
            reply = errorReply(e);
        } catch (const std::exception &e) {
            reply = errorReply(ServiceError(500, QStringLiteral("internal"), QString::fromLocal8Bit(e.what())));
        }
        return answer(reply);
    } catch (const ServiceError &e) {
        return answer(errorReply(e));
    }
}

void PoolerWorker::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const Reply r = errorReply(ServiceError(404, QStringLiteral("not_found"),
                                            QStringLiteral("no such operation: %1").arg(request.url().path())));
    send(socket, r, false, false);
}

// --- PoolerService ------------------------------------------------------------

// Takes connections accepted on the main thread into a worker's thread.
class WorkerTcpServer final : public QTcpServer {
public:
    std::atomic<int> connections{0};

    // Runs on the worker's thread.
    // The acceptor counted the connection already.
    void adopt(qintptr fd, const QSslConfiguration *tls)
    {
        QTcpSocket *socket = nullptr;
#if QT_CONFIG(ssl)
        if (tls) {
            auto *ssl = new QSslSocket(this);
            ssl->setSslConfiguration(*tls);
            socket = ssl;
        }
#else
        Q_UNUSED(tls);
#endif
        if (!socket)
            socket = new QTcpSocket(this);
        connect(socket, &QObject::destroyed, this, [this] { --connections; });
        if (!socket->setSocketDescriptor(fd)) {
            ::close(int(fd));
            delete socket; // counts the connection off
            return;
        }
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
#if QT_CONFIG(ssl)
        if (auto *ssl = qobject_cast<QSslSocket *>(socket)) {
            // Handed to the HTTP layer once encrypted; dropped on failure.
            connect(ssl, &QSslSocket::encrypted, this, [this, ssl] { hand(ssl); });
            connect(ssl, &QSslSocket::errorOccurred, ssl, &QObject::deleteLater);
            connect(ssl, &QAbstractSocket::disconnected, ssl, &QObject::deleteLater);
            ssl->startServerEncryption();
            return;
        }
#endif
        hand(socket);
    }

private:
    void hand(QTcpSocket *socket)
    {
        addPendingConnection(socket);
        emit newConnection();
    }
};

// Accepts on the main thread and passes each connection, as a plain
// descriptor, to the worker serving the fewest connections.
class Acceptor final : public QTcpServer {
public:
    explicit Acceptor(PoolerService &service) : FService(service) {}

protected:
    void incomingConnection(qintptr fd) override { FService.dispatch(fd); }

private:
    PoolerService &FService;
};

PoolerService::PoolerService(const PoolerConfig &config) : FConfig(config) {}

PoolerService::~PoolerService()
{
    stop();
}

bool PoolerService::start(QString *error)
{
    if (!FAuth.init(FConfig, error))
        return false;
    if (!FConfig.tlsCertificate.isEmpty()) {
#if QT_CONFIG(ssl)
        QFile certFile(FConfig.tlsCertificate);
        QFile keyFile(FConfig.tlsKey);
        if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read the TLS certificate or key");
            return false;
        }
        const QList<QSslCertificate> chain = QSslCertificate::fromDevice(&certFile, QSsl::Pem);
        QSslKey key(&keyFile, QSsl::Rsa, QSsl::Pem);
        if (key.isNull()) {
            keyFile.seek(0);
            key = QSslKey(&keyFile, QSsl::Ec, QSsl::Pem);
        }
        if (chain.isEmpty() || key.isNull()) {
            *error = QStringLiteral("the TLS certificate or key is not valid PEM");
            return false;
        }
        FTls = std::make_unique<QSslConfiguration>(QSslConfiguration::defaultConfiguration());
        FTls->setLocalCertificateChain(chain);
        FTls->setPrivateKey(key);
        FTls->setPeerVerifyMode(QSslSocket::VerifyNone);
#else
        *error = QStringLiteral("this build has no TLS support");
        return false;
#endif
    }

    for (int i = 0; i < FConfig.workers; ++i) {
        auto *thread = new QThread;
        thread->setObjectName(QStringLiteral("worker-%1").arg(i));
        auto *server = new WorkerTcpServer;
        server->moveToThread(thread);
        QObject::connect(thread, &QThread::finished, server, &QObject::deleteLater);
        thread->start();
        QMetaObject::invokeMethod(
            server,
            [this, server] {
                auto *worker = new PoolerWorker(FConfig, FAuth, server);
                worker->bind(server);
            },
            Qt::BlockingQueuedConnection);
        FThreads.append(thread);
        FServers.append(server);
    }

    FAcceptor = std::make_unique<Acceptor>(*this);
    if (!FAcceptor->listen(FConfig.address, FConfig.port)) {
        *error = QStringLiteral("cannot listen on %1:%2: %3")
                     .arg(FConfig.address.toString())
                     .arg(FConfig.port)
                     .arg(FAcceptor->errorString());
        stop();
        return false;
    }
    return true;
}

void PoolerService::dispatch(qintptr fd)
{
    WorkerTcpServer *best = FServers.first();
    for (WorkerTcpServer *server : std::as_const(FServers))
        if (server->connections.load() < best->connections.load())
            best = server;
    ++best->connections; // now, so that a burst of connections spreads out
    const QSslConfiguration *tls = FTls.get();
    QMetaObject::invokeMethod(best, [best, fd, tls] { best->adopt(fd, tls); }, Qt::QueuedConnection);
}

void PoolerService::stop()
{
    FAcceptor.reset();
    for (QThread *thread : std::as_const(FThreads)) {
        thread->quit();
        thread->wait();
        delete thread;
    }
    FThreads.clear();
    FServers.clear();
}
