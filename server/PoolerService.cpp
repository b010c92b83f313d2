#include "PoolerService.h"

#include <QHostAddress>

#include "Database.h"

#include <QFile>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <arpa/inet.h>
#include <poll.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <microhttpd.h>

namespace {

// Request line and headers must fit in this, with the connection's read
// buffer (above it the library answers 431). The library clears it for
// every request: no bigger than needed.
constexpr size_t kConnectionMemory = 40 * 1024;

// TLS 1.2 and 1.3, forward-secret key exchange and AEAD ciphers only: no
// CBC, no SHA-1 MAC, no RSA key transport. Renegotiation is never started
// and a client's attempt ends the connection.
constexpr char kTlsPriorities[] =
    "SECURE128:-VERS-ALL:+VERS-TLS1.3:+VERS-TLS1.2:-CIPHER-ALL:+AES-256-GCM:+AES-128-GCM:+CHACHA20-POLY1305"
    ":-MAC-ALL:+AEAD:-KX-ALL:+ECDHE-RSA:+ECDHE-ECDSA:%SAFE_RENEGOTIATION";

// Bytes of request bodies all connections together may hold while they
// arrive; beyond it a new body's bytes close their connection.
qint64 bodyBudget(qint64 maxBodyBytes)
{
    return qMax<qint64>(256LL << 20, 4 * maxBodyBytes);
}

// Whether a comma-separated header value holds token (parameters after ';'
// ignored), without regard to case.
bool hasToken(const QByteArray &value, const char *token)
{
    for (const QByteArray &part : value.split(',')) {
        const QByteArray item = part.split(';').first().trimmed();
        if (item.compare(token, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The library's own messages, control characters escaped like request
// targets (a CR in a path must not forge a log line).
void logMessage(void *, const char *format, va_list args)
{
    char text[1024];
    std::vsnprintf(text, sizeof text, format, args);
    const QByteArray clean = RequestHandler::printable(QByteArray(text).trimmed());
    qWarning("http: %s", clean.constData());
}

// Targets are passed on as sent: the handler decodes the pooler name itself.
size_t keepEscapes(void *, MHD_Connection *, char *text)
{
    return std::strlen(text);
}

// Reads a TLS file; the key must be private to its owner, as the
// configuration is.
bool readTlsFile(const QString &path, bool secret, QByteArray &out, QString *error)
{
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &st) != 0) {
        *error = QStringLiteral("TLS file not found: %1").arg(path);
        return false;
    }
    if (secret && (st.st_mode & (S_IRWXG | S_IRWXO))) {
        *error = QStringLiteral("%1 must be readable by its owner only (chmod 600 %1)").arg(path);
        return false;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, f.errorString());
        return false;
    }
    out = f.readAll();
    out.append('\0'); // the library takes C strings
    return true;
}

} // namespace

// One request as it arrives.
struct PoolerService::Exchange {
    HttpRequest request;
    int contentLengths = 0;
    qint64 expected = 0;
    qint64 held = 0;      // body bytes counted in FBufferedBodies
    bool answered = false;
};

struct ServiceCallbacks {
    static MHD_Result header(void *cls, MHD_ValueKind, const char *key, const char *value)
    {
        auto *x = static_cast<PoolerService::Exchange *>(cls);
        if (qstricmp(key, "Content-Length") == 0)
            ++x->contentLengths;
        x->request.headers.append({QByteArray(key), QByteArray(value ? value : "")});
        return MHD_YES;
    }

    static MHD_Result request(void *cls, MHD_Connection *connection, const char *url, const char *method,
                              const char *, const char *uploadData, size_t *uploadSize, void **state)
    {
        auto *self = static_cast<PoolerService *>(cls);
        auto *x = static_cast<PoolerService::Exchange *>(*state);
        if (!x) {
            // Headers only: everything that can be refused without the body is.
            x = new PoolerService::Exchange;
            *state = x;
            x->request.method = method;
            x->request.target = url;
            MHD_get_connection_values(connection, MHD_HEADER_KIND, &ServiceCallbacks::header, x);
            auto refuse = [&](int status, const QString &message) {
                x->answered = true;
                return self->answer(connection, RequestHandler::error(status, QStringLiteral("bad_request"), message),
                                    false)
                           ? MHD_YES
                           : MHD_NO;
            };
            if (x->contentLengths > 1) // two lengths: which one a proxy in front believed is anybody's guess
                return refuse(400, QStringLiteral("more than one Content-Length"));
            if (!x->request.header("Transfer-Encoding").isEmpty())
                return refuse(411, QStringLiteral("send the body with a Content-Length"));
            const QByteArray lengthText = x->request.header("Content-Length");
            bool ok = true;
            x->expected = lengthText.isEmpty() ? 0 : lengthText.toLongLong(&ok);
            if (!ok || x->expected < 0)
                return refuse(400, QStringLiteral("invalid Content-Length"));
            if (const auto refusal = self->FHandler->screen(x->request, x->expected)) {
                x->answered = true;
                return self->answer(connection, *refusal, false) ? MHD_YES : MHD_NO;
            }
            return MHD_YES;
        }
        if (*uploadSize > 0) {
            const qint64 n = qint64(*uploadSize);
            *uploadSize = 0;
            if (x->answered)
                return MHD_YES;
            if (x->request.body.size() + n > x->expected)
                return MHD_NO;
            if (self->FBufferedBodies.fetch_add(n) + n > bodyBudget(self->FConfig.maxBodyBytes)) {
                self->FBufferedBodies.fetch_sub(n);
                return MHD_NO; // closes the connection
            }
            x->held += n;
            // The length is already checked against the limit and the
            // credentials: one buffer of that size, whose untouched pages
            // cost nothing, instead of doubling copies that can hold twice
            // what has arrived.
            if (x->request.body.isEmpty())
                x->request.body.reserve(x->expected);
            x->request.body.append(uploadData, n);
            return MHD_YES;
        }
        if (x->answered)
            return MHD_YES;
        x->answered = true;
        x->request.credentialsChecked = true; // by screen(), from the same headers
        if (const MHD_ConnectionInfo *peer = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
            peer && peer->client_addr)
            x->request.peer = QHostAddress(peer->client_addr).toString().toLatin1();
        Database::Cancellation cancellation;
        const MHD_ConnectionInfo *info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        const int fd = info ? int(info->connect_fd) : -1;
        if (fd >= 0) {
            std::lock_guard lock(self->FWatchedMutex);
            self->FWatched[fd] = &cancellation;
        }
        Database::watch(&cancellation);
        const HttpReply reply = self->FHandler->handle(x->request);
        Database::watch(nullptr);
        if (fd >= 0) {
            std::lock_guard lock(self->FWatchedMutex);
            self->FWatched.erase(fd);
        }
        self->FBufferedBodies.fetch_sub(x->held);
        x->held = 0;
        x->request.body = QByteArray();
        const bool deflate = hasToken(x->request.header("Accept-Encoding"), "deflate");
        return self->answer(connection, reply, deflate) ? MHD_YES : MHD_NO;
    }

    static void completed(void *cls, MHD_Connection *, void **state, MHD_RequestTerminationCode)
    {
        auto *self = static_cast<PoolerService *>(cls);
        auto *x = static_cast<PoolerService::Exchange *>(*state);
        if (!x)
            return;
        self->FBufferedBodies.fetch_sub(x->held);
        delete x;
        *state = nullptr;
    }
};

PoolerService::PoolerService(const PoolerConfig &config) : FConfig(config) {}

PoolerService::~PoolerService()
{
    stop();
}

void PoolerService::watchLoop()
{
    std::vector<pollfd> fds;
    while (!FStopping) {
        fds.clear();
        {
            std::lock_guard lock(FWatchedMutex);
            for (const auto &[fd, cancellation] : FWatched)
                fds.push_back({fd, POLLRDHUP, 0});
        }
        if (fds.empty() || ::poll(fds.data(), nfds_t(fds.size()), 100) <= 0) {
            if (fds.empty())
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
        }
        for (const pollfd &p : fds) {
            if (!(p.revents & (POLLRDHUP | POLLHUP | POLLERR)))
                continue;
            // Under the lock: the request cannot end and free its
            // cancellation meanwhile.
            std::lock_guard lock(FWatchedMutex);
            const auto it = FWatched.find(p.fd);
            if (it != FWatched.end())
                Database::cancel(*it->second);
        }
    }
}

bool PoolerService::answer(MHD_Connection *connection, const HttpReply &reply, bool deflate)
{
    HttpReply encoded = RequestHandler::encode(reply, deflate);
    auto *body = new QByteArray(std::move(encoded.body));
    MHD_Response *response = MHD_create_response_from_buffer_with_free_callback_cls(
        size_t(body->size()), body->data(), [](void *held) { delete static_cast<QByteArray *>(held); }, body);
    if (!response) {
        delete body;
        return false;
    }
    MHD_add_response_header(response, "Content-Type", "application/json; charset=utf-8");
    for (const auto &h : std::as_const(encoded.headers))
        MHD_add_response_header(response, h.first.constData(), h.second.constData());
    const MHD_Result rc = MHD_queue_response(connection, unsigned(encoded.status), response);
    MHD_destroy_response(response);
    return rc == MHD_YES;
}

bool PoolerService::start(QString *error)
{
    if (!FAuth.init(FConfig, error))
        return false;
    const bool tls = !FConfig.tlsCertificate.isEmpty();
    if (tls && (!readTlsFile(FConfig.tlsCertificate, false, FTlsCertificate, error)
                || !readTlsFile(FConfig.tlsKey, true, FTlsKey, error)))
        return false;
    Database::Limits limits;
    limits.poolWaitMs = int(FConfig.poolWaitSeconds * 1000);
    limits.maxResultBytes = FConfig.maxResultBytes;
    Database::configure(FConfig.poolers, FConfig.workers, limits);
    FHandler = std::make_unique<RequestHandler>(FConfig, FAuth);

    // Every connection is a file: take what the system allows, and keep
    // room for the database connections and files.
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    if (files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
        ::getrlimit(RLIMIT_NOFILE, &files);
    }
    const qint64 reserve = 64 + qint64(FConfig.workers) * FConfig.poolers.size();
    const unsigned connectionLimit =
        unsigned(qBound(qint64(16), qint64(files.rlim_cur) - reserve, qint64(FConfig.maxConnections)));

    sockaddr_in v4{};
    sockaddr_in6 v6{};
    const bool ipv6 = FConfig.address.protocol() == QAbstractSocket::IPv6Protocol;
    const sockaddr *address;
    if (ipv6) {
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(FConfig.port);
        const Q_IPV6ADDR a = FConfig.address.toIPv6Address();
        std::memcpy(&v6.sin6_addr, &a, sizeof a);
        address = reinterpret_cast<const sockaddr *>(&v6);
    } else {
        v4.sin_family = AF_INET;
        v4.sin_port = htons(FConfig.port);
        v4.sin_addr.s_addr = htonl(FConfig.address.toIPv4Address());
        address = reinterpret_cast<const sockaddr *>(&v4);
    }

    std::vector<MHD_OptionItem> options = {
        {MHD_OPTION_EXTERNAL_LOGGER, intptr_t(&logMessage), nullptr}, // first, or early messages miss it
        {MHD_OPTION_SOCK_ADDR, 0, const_cast<sockaddr *>(address)},
        {MHD_OPTION_THREAD_POOL_SIZE, FConfig.threads, nullptr},
        {MHD_OPTION_CONNECTION_LIMIT, intptr_t(connectionLimit), nullptr},
        {MHD_OPTION_PER_IP_CONNECTION_LIMIT, FConfig.maxConnectionsPerAddress, nullptr},
        {MHD_OPTION_CONNECTION_TIMEOUT, FConfig.idleSeconds, nullptr},
        {MHD_OPTION_CONNECTION_MEMORY_LIMIT, intptr_t(kConnectionMemory), nullptr},
        {MHD_OPTION_LISTEN_BACKLOG_SIZE, 1024, nullptr},
        {MHD_OPTION_NOTIFY_COMPLETED, intptr_t(&ServiceCallbacks::completed), this},
        {MHD_OPTION_UNESCAPE_CALLBACK, intptr_t(&keepEscapes), nullptr},
        {MHD_OPTION_SIGPIPE_HANDLED_BY_APP, 1, nullptr},
    };
    if (tls) {
        options.push_back({MHD_OPTION_HTTPS_MEM_CERT, 0, FTlsCertificate.data()});
        options.push_back({MHD_OPTION_HTTPS_MEM_KEY, 0, FTlsKey.data()});
        options.push_back({MHD_OPTION_HTTPS_PRIORITIES, 0, const_cast<char *>(kTlsPriorities)});
    }
    options.push_back({MHD_OPTION_END, 0, nullptr});

    FStopping = false;
    FWatcher = std::thread([this] { watchLoop(); });

    // No Date header: nobody reads it, and it costs a clock read and a
    // formatted time per answer.
    unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_USE_ERROR_LOG | MHD_USE_SUPPRESS_DATE_NO_CLOCK;
    if (tls)
        flags |= MHD_USE_TLS;
    if (ipv6)
        flags |= MHD_USE_IPv6;
    FDaemon = MHD_start_daemon(flags, FConfig.port, nullptr, nullptr, &ServiceCallbacks::request, this,
                               MHD_OPTION_ARRAY, options.data(), MHD_OPTION_END);
    if (!FDaemon) {
        *error = QStringLiteral("cannot listen on %1:%2 (address in use, or TLS certificate or key not usable)")
                     .arg(FConfig.address.toString())
                     .arg(FConfig.port);
        return false;
    }
    return true;
}

void PoolerService::stop()
{
    if (FDaemon)
        MHD_stop_daemon(FDaemon); // waits for the requests in progress
    FDaemon = nullptr;
    FStopping = true;
    if (FWatcher.joinable())
        FWatcher.join();
}
