#include "PoolerService.h"

#include "Database.h"

#include <QElapsedTimer>
#include <QStringList>

#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/ssl.h>

namespace {

constexpr qsizetype kMaxHeaderBytes = 64 * 1024;
constexpr int kMaxConnections = 2000;
constexpr int kIdleSeconds = 600;     // an idle keep-alive connection is closed after this
constexpr int kSendTimeoutSeconds = 60;

// One client connection's byte stream, plain or TLS.
class Stream {
public:
    Stream(int fd, SSL *ssl) : FFd(fd), FSsl(ssl) {}
    ~Stream()
    {
        if (FSsl) {
            SSL_shutdown(FSsl);
            SSL_free(FSsl);
        }
    }
    Stream(const Stream &) = delete;
    Stream &operator=(const Stream &) = delete;

    // Appends what arrives; false on end of stream, error or time-out.
    // Reads straight into the buffer's free room: no bounce copy.
    bool readMore(QByteArray &buffer)
    {
        constexpr qsizetype kChunk = 16384;
        const qsizetype old = buffer.size();
        buffer.resize(old + kChunk);
        for (;;) {
            const qsizetype n = FSsl ? qsizetype(SSL_read(FSsl, buffer.data() + old, int(kChunk)))
                                     : qsizetype(::recv(FFd, buffer.data() + old, size_t(kChunk), 0));
            if (n > 0) {
                buffer.resize(old + n);
                return true;
            }
            if (!FSsl && n < 0 && errno == EINTR)
                continue;
            buffer.resize(old);
            return false;
        }
    }

    bool writeAll(const QByteArray &data)
    {
        qsizetype done = 0;
        while (done < data.size()) {
            const qsizetype n = FSsl ? qsizetype(SSL_write(FSsl, data.constData() + done, int(data.size() - done)))
                                     : qsizetype(::send(FFd, data.constData() + done, size_t(data.size() - done),
                                                        MSG_NOSIGNAL));
            if (n > 0) {
                done += n;
                continue;
            }
            if (!FSsl && n < 0 && errno == EINTR)
                continue;
            return false;
        }
        return true;
    }

private:
    int FFd;
    SSL *FSsl;
};

// Blanks (space, tab, CR) trimmed off both ends of data[begin, end).
void trimRange(const char *data, qsizetype &begin, qsizetype &end)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (begin < end && blank(data[begin]))
        ++begin;
    while (end > begin && blank(data[end - 1]))
        --end;
}

// The request line and headers in buffer[0, headEnd). False when malformed.
// Scans in place: only the pieces kept are copied.
bool parseHead(const QByteArray &buffer, qsizetype headEnd, HttpRequest &request, bool &http10)
{
    const char *data = buffer.constData();
    qsizetype lineEnd = buffer.indexOf('\n');
    if (lineEnd < 0 || lineEnd > headEnd)
        lineEnd = headEnd;
    qsizetype begin = 0, end = lineEnd;
    trimRange(data, begin, end);
    // Exactly three parts separated by single spaces.
    const qsizetype sp1 = buffer.indexOf(' ', begin);
    if (sp1 < 0 || sp1 >= end)
        return false;
    const qsizetype sp2 = buffer.indexOf(' ', sp1 + 1);
    const qsizetype sp3 = sp2 < 0 ? -1 : buffer.indexOf(' ', sp2 + 1);
    if (sp2 < 0 || sp2 >= end || (sp3 >= 0 && sp3 < end))
        return false;
    const QByteArrayView version(data + sp2 + 1, end - sp2 - 1);
    if (!version.startsWith("HTTP/1."))
        return false;
    request.method = QByteArray(data + begin, sp1 - begin);
    request.target = QByteArray(data + sp1 + 1, sp2 - sp1 - 1);
    http10 = version == QByteArrayView("HTTP/1.0");
    request.headers.clear();
    qsizetype pos = lineEnd + 1;
    while (pos < headEnd) {
        qsizetype next = buffer.indexOf('\n', pos);
        if (next < 0 || next > headEnd)
            next = headEnd;
        qsizetype b = pos, e = next;
        pos = next + 1;
        trimRange(data, b, e);
        if (b == e)
            continue;
        const qsizetype colon = buffer.indexOf(':', b);
        if (colon < 0 || colon >= e || colon == b)
            return false;
        qsizetype nb = b, ne = colon, vb = colon + 1, ve = e;
        trimRange(data, nb, ne);
        trimRange(data, vb, ve);
        request.headers.append({QByteArray(data + nb, ne - nb), QByteArray(data + vb, ve - vb)});
    }
    return true;
}

// Whether a comma-separated header value holds token (parameters after ';'
// ignored), without regard to case.
bool hasToken(const QByteArray &value, const char *token)
{
    const QByteArrayView wanted(token);
    const char *data = value.constData();
    qsizetype pos = 0;
    while (pos <= value.size()) {
        qsizetype comma = value.indexOf(',', pos);
        if (comma < 0)
            comma = value.size();
        qsizetype b = pos, e = comma;
        const qsizetype semicolon = value.indexOf(';', pos);
        if (semicolon >= 0 && semicolon < e)
            e = semicolon;
        trimRange(data, b, e);
        if (QByteArrayView(data + b, e - b).compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
        pos = comma + 1;
    }
    return false;
}

int listenOn(const QHostAddress &address, quint16 port, QString *error)
{
    const bool v6 = address.protocol() == QAbstractSocket::IPv6Protocol;
    const int fd = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    }
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    int rc;
    if (v6) {
        sockaddr_in6 sa{};
        sa.sin6_family = AF_INET6;
        sa.sin6_port = htons(port);
        const Q_IPV6ADDR a = address.toIPv6Address();
        std::memcpy(&sa.sin6_addr, &a, sizeof a);
        rc = ::bind(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa);
    } else {
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(port);
        sa.sin_addr.s_addr = htonl(address.toIPv4Address());
        rc = ::bind(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa);
    }
    if (rc != 0 || ::listen(fd, 512) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return -1;
    }
    return fd;
}

QString sslError()
{
    char text[256];
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    return QString::fromLatin1(text);
}

} // namespace

PoolerService::PoolerService(const PoolerConfig &config) : FConfig(config) {}

PoolerService::~PoolerService()
{
    stop();
    if (FTls)
        SSL_CTX_free(FTls);
}

bool PoolerService::start(QString *error)
{
    if (!FAuth.init(FConfig, error))
        return false;
    if (!FConfig.tlsCertificate.isEmpty()) {
        FTls = SSL_CTX_new(TLS_server_method());
        SSL_CTX_set_min_proto_version(FTls, TLS1_2_VERSION);
        const QByteArray cert = FConfig.tlsCertificate.toLocal8Bit();
        const QByteArray key = FConfig.tlsKey.toLocal8Bit();
        if (SSL_CTX_use_certificate_chain_file(FTls, cert.constData()) != 1
            || SSL_CTX_use_PrivateKey_file(FTls, key.constData(), SSL_FILETYPE_PEM) != 1
            || SSL_CTX_check_private_key(FTls) != 1) {
            *error = QStringLiteral("TLS certificate or key not usable: %1").arg(sslError());
            return false;
        }
    }
    Database::Limits limits;
    limits.poolWaitMs = int(FConfig.poolWaitSeconds * 1000);
    limits.maxResultBytes = FConfig.maxResultBytes;
    Database::configure(FConfig.poolers, FConfig.workers, limits);
    FHandler = std::make_unique<RequestHandler>(FConfig, FAuth);
    FListenFd = listenOn(FConfig.address, FConfig.port, error);
    if (FListenFd < 0) {
        *error = QStringLiteral("cannot listen on %1:%2: %3").arg(FConfig.address.toString()).arg(FConfig.port).arg(*error);
        return false;
    }
    FStopping = false;
    FAcceptThread = std::thread([this] { acceptLoop(); });
    return true;
}

void PoolerService::stop()
{
    if (FListenFd < 0)
        return;
    FStopping = true;
    // Wakes the blocked accept(); then every connection's blocked read.
    ::shutdown(FListenFd, SHUT_RDWR);
    if (FAcceptThread.joinable())
        FAcceptThread.join();
    ::close(FListenFd);
    FListenFd = -1;
    std::unique_lock lock(FMutex);
    for (int fd : FOpen)
        ::shutdown(fd, SHUT_RDWR);
    FAllClosed.wait(lock, [this] { return FOpen.empty(); });
}

bool PoolerService::trackConnection(int fd)
{
    std::lock_guard lock(FMutex);
    if (FStopping || FOpen.size() >= size_t(kMaxConnections))
        return false;
    FOpen.insert(fd);
    return true;
}

void PoolerService::untrackConnection(int fd)
{
    std::lock_guard lock(FMutex);
    FOpen.erase(fd);
    ::close(fd);
    if (FOpen.empty())
        FAllClosed.notify_all();
}

void PoolerService::acceptLoop()
{
    while (!FStopping) {
        const int fd = ::accept4(FListenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED || errno == EMFILE || errno == ENFILE) {
                if (errno == EMFILE || errno == ENFILE)
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                continue;
            }
            break; // the listening socket was shut down
        }
        if (!trackConnection(fd)) {
            const QByteArray busy = RequestHandler::serialize(
                RequestHandler::error(503, QStringLiteral("unavailable"), QStringLiteral("too many connections")),
                false, true);
            (void)::send(fd, busy.constData(), size_t(busy.size()), MSG_NOSIGNAL);
            ::close(fd);
            continue;
        }
        std::thread([this, fd] {
            serve(fd);
            untrackConnection(fd);
        }).detach();
    }
}

void PoolerService::serve(int fd)
{
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    timeval idle{kIdleSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &idle, sizeof idle);
    timeval sendTimeout{kSendTimeoutSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);

    SSL *ssl = nullptr;
    if (FTls) {
        ssl = SSL_new(FTls);
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) != 1) {
            SSL_free(ssl);
            ERR_clear_error();
            return;
        }
    }
    Stream stream(fd, ssl);
    // Answers a request that cannot be read to its end, then closes. What
    // the client still sends is read and dropped for a moment: closing with
    // unread data would reset the connection and could lose the answer.
    auto fail = [&](int status, const QString &code, const QString &message) {
        if (!stream.writeAll(RequestHandler::serialize(RequestHandler::error(status, code, message), false, true)))
            return;
        if (!ssl)
            ::shutdown(fd, SHUT_WR);
        timeval linger{2, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &linger, sizeof linger);
        QByteArray drain;
        qint64 dropped = 0;
        while (dropped < 256LL * 1024 * 1024 && stream.readMore(drain)) {
            dropped += drain.size();
            drain.clear();
        }
    };

    QByteArray buffer;
    HttpRequest request;
    while (!FStopping) {
        qsizetype headEnd;
        while ((headEnd = buffer.indexOf("\r\n\r\n")) < 0) {
            if (buffer.size() > kMaxHeaderBytes)
                return fail(431, QStringLiteral("bad_request"), QStringLiteral("request headers too large"));
            if (!stream.readMore(buffer))
                return; // closed, idle too long, or shut down
        }
        bool http10 = false;
        if (!parseHead(buffer, headEnd, request, http10))
            return fail(400, QStringLiteral("bad_request"), QStringLiteral("malformed request"));
        const QByteArray connection = request.header("Connection");
        const bool close = http10 ? !hasToken(connection, "keep-alive") : hasToken(connection, "close");
        if (!request.header("Transfer-Encoding").isEmpty())
            return fail(411, QStringLiteral("bad_request"), QStringLiteral("send the body with a Content-Length"));
        const QByteArray lengthText = request.header("Content-Length");
        bool ok = true;
        const qint64 length = lengthText.isEmpty() ? 0 : lengthText.toLongLong(&ok);
        if (!ok || length < 0)
            return fail(400, QStringLiteral("bad_request"), QStringLiteral("invalid Content-Length"));
        if (length > FConfig.maxBodyBytes)
            return fail(413, QStringLiteral("too_large"),
                        QStringLiteral("the body exceeds %1 bytes").arg(FConfig.maxBodyBytes));
        if (length > 0 && hasToken(request.header("Expect"), "100-continue")
            && buffer.size() < headEnd + 4 + length && !stream.writeAll("HTTP/1.1 100 Continue\r\n\r\n"))
            return;
        while (buffer.size() < headEnd + 4 + length)
            if (!stream.readMore(buffer))
                return;
        request.body = buffer.mid(headEnd + 4, qsizetype(length));
        buffer.remove(0, headEnd + 4 + qsizetype(length));

        const HttpReply reply = FHandler->handle(request);
        const bool deflate = hasToken(request.header("Accept-Encoding"), "deflate");
        if (!stream.writeAll(RequestHandler::serialize(reply, deflate, close)) || close)
            return;
    }
}
