#include "PoolerService.h"

#include <QHostAddress>

#include "Database.h"

#include <QFile>

#include <malloc.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

#include <arpa/inet.h>
#include <poll.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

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
// targets (a CR in a path must not forge a log line). A message that
// repeats (one per connection of an attack) is written a few times a
// minute, then counted.
void logMessage(void *, const char *format, va_list args)
{
    constexpr int kPerMinute = 5;
    static std::mutex mutex;
    struct Seen {
        std::chrono::steady_clock::time_point since;
        int count = 0;
    };
    static std::map<std::string, Seen> seen; // by format: one entry per kind of message
    const auto now = std::chrono::steady_clock::now();
    int suppressed = 0;
    {
        std::lock_guard lock(mutex);
        Seen &s = seen[format];
        if (now - s.since > std::chrono::minutes(1)) {
            suppressed = qMax(0, s.count - kPerMinute);
            s = {now, 0};
        }
        if (++s.count > kPerMinute)
            return;
    }
    char text[1024];
    std::vsnprintf(text, sizeof text, format, args);
    const QByteArray clean = RequestHandler::printable(QByteArray(text).trimmed());
    if (suppressed > 0)
        qWarning("http: %s (and %d more like it in the minute before)", clean.constData(), suppressed);
    else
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
    if (secret && st.st_uid != ::geteuid()) {
        *error = QStringLiteral("%1 must belong to the user the service runs as (chown)").arg(path);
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

// One client connection, as the watcher sees it.
struct PoolerService::Link {
    enum class Phase {
        Idle,      // between requests (or before the first): capped at idleSeconds in all
        Reading,   // request line seen, head and body arriving: capped at requestSeconds
        Waiting,   // suspended for a password check
        Working,   // suspended while a worker runs the request: watched for hang-ups
        Answering, // the answer is queued
    };
    int fd = -1;
    QByteArray address; // the client's address, for the failed-credential delay
    Phase phase = Phase::Idle;
    Clock::time_point since = Clock::now();
    bool closing = false; // shut down by the watcher, the library closes it
    // While Working:
    std::shared_ptr<Database::Cancellation> cancellation;
    bool http11 = true;
    bool probed = false;
};

// One request as it arrives.
struct PoolerService::Exchange {
    enum class Stage {
        Screening,        // headers only, nothing decided
        CheckingPassword, // suspended: a worker checks the credentials
        PasswordChecked,  // resumed: reply holds the refusal, if any
        Receiving,        // the body may come
        Running,          // suspended: a worker runs the request
        Replied,          // resumed: reply holds the answer
        Done,             // an answer is queued
    };
    HttpRequest request;
    Stage stage = Stage::Screening;
    int contentLengths = 0;
    qint64 expected = 0;
    qint64 held = 0;      // body bytes counted in FBufferedBodies
    bool http11 = true;
    std::optional<HttpReply> reply;
};

namespace {

void *linkOf(MHD_Connection *connection)
{
    const MHD_ConnectionInfo *info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info ? info->socket_context : nullptr;
}

// The client's address as the failed-credential delay counts it: an IPv6
// client usually holds a whole /64, so that is one address.
QByteArray addressKey(const sockaddr *sa)
{
    if (!sa)
        return {};
    if (sa->sa_family == AF_INET) {
        const auto *v4 = reinterpret_cast<const sockaddr_in *>(sa);
        return QByteArray(reinterpret_cast<const char *>(&v4->sin_addr), sizeof v4->sin_addr);
    }
    if (sa->sa_family == AF_INET6) {
        const auto *v6 = reinterpret_cast<const sockaddr_in6 *>(sa);
        const auto *bytes = reinterpret_cast<const char *>(&v6->sin6_addr);
        if (IN6_IS_ADDR_V4MAPPED(&v6->sin6_addr))
            return QByteArray(bytes + 12, 4);
        return QByteArray(bytes, 8);
    }
    return {};
}

// Credentials from an address that sent wrong ones wait for their check at
// most this long; beyond it they are refused unchecked (429)...
constexpr auto kLongestCheckWait = std::chrono::seconds(10);
// ... and they are refused this much later, holding no worker meanwhile.
constexpr auto kRefusalDelay = std::chrono::seconds(1);

HttpReply tooManyAttempts()
{
    HttpReply r = RequestHandler::error(429, QStringLiteral("too_many_attempts"),
                                        QStringLiteral("too many wrong credentials from this address; try again in a "
                                                       "few seconds"));
    r.headers.append(qMakePair(QByteArray("Retry-After"), QByteArray("10")));
    return r;
}

// Large answers and bodies leave freed memory the allocator keeps; it goes
// back to the system at once.
constexpr qsizetype kLargeBytes = 8 << 20;

} // namespace

struct ServiceCallbacks {
    using Link = PoolerService::Link;
    using Stage = PoolerService::Exchange::Stage;

    static MHD_Result header(void *cls, MHD_ValueKind, const char *key, const char *value)
    {
        auto *x = static_cast<PoolerService::Exchange *>(cls);
        if (qstricmp(key, "Content-Length") == 0)
            ++x->contentLengths;
        x->request.headers.append({QByteArray(key), QByteArray(value ? value : "")});
        return MHD_YES;
    }

    static void setPhase(PoolerService *self, MHD_Connection *connection, Link::Phase phase,
                         std::shared_ptr<Database::Cancellation> cancellation = {}, bool http11 = true)
    {
        auto *link = static_cast<Link *>(linkOf(connection));
        if (!link)
            return;
        std::lock_guard lock(self->FLinksMutex);
        if (link->phase != phase)
            link->since = PoolerService::Clock::now();
        link->phase = phase;
        link->cancellation = std::move(cancellation);
        link->http11 = http11;
        link->probed = false;
    }

    static void *requestLine(void *cls, const char *, MHD_Connection *connection)
    {
        setPhase(static_cast<PoolerService *>(cls), connection, Link::Phase::Reading);
        return nullptr;
    }

    static void connectionEvent(void *cls, MHD_Connection *connection, void **context,
                                MHD_ConnectionNotificationCode code)
    {
        auto *self = static_cast<PoolerService *>(cls);
        if (code == MHD_CONNECTION_NOTIFY_STARTED) {
            auto *link = new Link;
            if (const MHD_ConnectionInfo *fd = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD))
                link->fd = int(fd->connect_fd);
            if (const MHD_ConnectionInfo *a = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS))
                link->address = addressKey(a->client_addr);
            *context = link;
            std::lock_guard lock(self->FLinksMutex);
            self->FLinks.insert(link);
            return;
        }
        // Closed: taken out before the library closes the socket, so that
        // the watcher never touches a number another connection got since.
        auto *link = static_cast<Link *>(*context);
        if (!link)
            return;
        {
            std::lock_guard lock(self->FLinksMutex);
            self->FLinks.erase(link);
        }
        delete link;
        *context = nullptr;
    }

    // Suspends the connection and runs work on a worker; the connection is
    // resumed when it is done, with the exchange at stage `then`.
    static void offload(PoolerService *self, MHD_Connection *connection, PoolerService::Exchange *x,
                        PoolerService::Clock::time_point due, Stage then, std::function<void()> work)
    {
        MHD_suspend_connection(connection);
        auto job = [self, connection, x, then, work = std::move(work)] {
            work();
            // Out of the watcher's hands before the library may write again.
            setPhase(self, connection, Link::Phase::Answering);
            x->stage = then;
            MHD_resume_connection(connection);
        };
        if (!self->FWorkers->postAt(due, job)) {
            x->reply = RequestHandler::error(503, QStringLiteral("unavailable"), QStringLiteral("the service is stopping"));
            x->stage = Stage::Replied;
            setPhase(self, connection, Link::Phase::Answering);
            MHD_resume_connection(connection);
        }
    }

    static MHD_Result request(void *cls, MHD_Connection *connection, const char *url, const char *method,
                              const char *version, const char *uploadData, size_t *uploadSize, void **state)
    {
        auto *self = static_cast<PoolerService *>(cls);
        auto *x = static_cast<PoolerService::Exchange *>(*state);
        auto reply = [&](const HttpReply &r, bool deflate = false) {
            x->stage = Stage::Done;
            setPhase(self, connection, Link::Phase::Answering);
            return self->answer(connection, r, deflate) ? MHD_YES : MHD_NO;
        };
        if (!x) {
            x = new PoolerService::Exchange;
            *state = x;
            x->request.method = method;
            x->request.target = url;
            x->http11 = version && qstrcmp(version, "HTTP/1.1") == 0;
            MHD_get_connection_values(connection, MHD_HEADER_KIND, &ServiceCallbacks::header, x);
        }
        switch (x->stage) {
        case Stage::Screening: {
            // Headers only: everything that can be refused without the body is.
            auto refuse = [&](int status, const QString &message) {
                return reply(RequestHandler::error(status, QStringLiteral("bad_request"), message));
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
            bool passwordCheck = false;
            if (const auto refusal = self->FHandler->screen(x->request, x->expected, &passwordCheck))
                return reply(*refusal);
            if (!passwordCheck) {
                x->stage = Stage::Receiving;
                return MHD_YES;
            }
            // The slow hash runs on a worker, later and later for an
            // address that keeps sending wrong credentials.
            const auto *link = static_cast<Link *>(linkOf(connection));
            const QByteArray address = link ? link->address : QByteArray();
        x->request.peer = address;
            const auto due = self->reserveCheck(address);
            x->stage = Stage::CheckingPassword;
            setPhase(self, connection, Link::Phase::Waiting);
            if (!due) {
                // Refused unchecked, and not at once: a client that keeps
                // trying gets its refusals a second apart.
                offload(self, connection, x, PoolerService::Clock::now() + kRefusalDelay, Stage::PasswordChecked,
                        [x] { x->reply = tooManyAttempts(); });
                return MHD_YES;
            }
            offload(self, connection, x, *due, Stage::PasswordChecked, [self, x, address] {
                x->reply = self->FHandler->checkCredentials(x->request);
                self->noteCheck(address, !x->reply);
            });
            return MHD_YES;
        }
        case Stage::PasswordChecked:
            if (x->reply)
                return reply(*x->reply);
            x->stage = Stage::Receiving;
            setPhase(self, connection, Link::Phase::Reading);
            return MHD_YES;
        case Stage::Receiving:
            break;
        case Stage::Replied: {
            const bool deflate = hasToken(x->request.header("Accept-Encoding"), "deflate");
            const HttpReply answer = std::move(*x->reply);
            x->reply.reset();
            return reply(answer, deflate);
        }
        case Stage::CheckingPassword:
        case Stage::Running:
        case Stage::Done:
            *uploadSize = 0; // after a refusal the rest of the body is dropped
            return MHD_YES;
        }

        if (*uploadSize > 0) {
            const qint64 n = qint64(*uploadSize);
            *uploadSize = 0;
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

        // The whole request is here: a worker runs it.
        x->stage = Stage::Running;
        x->request.credentialsChecked = true; // by screen() or checkCredentials(), from the same headers
        auto cancellation = std::make_shared<Database::Cancellation>();
        setPhase(self, connection, Link::Phase::Working, cancellation, x->http11);
        const auto *link = static_cast<Link *>(linkOf(connection));
        const QByteArray address = link ? link->address : QByteArray();
        const bool tokenEvent = x->request.path().contains("/token/");
        // The token event checks a key with the slow hash: it waits like a
        // password check.
        const auto due = tokenEvent ? self->reserveCheck(address) : PoolerService::Clock::now();
        if (!due) {
            offload(self, connection, x, PoolerService::Clock::now() + kRefusalDelay, Stage::Replied,
                    [x] { x->reply = tooManyAttempts(); });
            return MHD_YES;
        }
        offload(self, connection, x, *due, Stage::Replied, [self, x, cancellation, tokenEvent, address] {
            Database::watch(cancellation.get());
            x->reply = self->FHandler->handle(x->request);
            Database::watch(nullptr);
            if (tokenEvent)
                self->noteCheck(address, x->reply->status != 401);
            self->FBufferedBodies.fetch_sub(x->held);
            x->held = 0;
            const bool large = x->request.body.size() > kLargeBytes;
            x->request.body = QByteArray();
            if (large)
                ::malloc_trim(0);
        });
        return MHD_YES;
    }

    static void completed(void *cls, MHD_Connection *connection, void **state, MHD_RequestTerminationCode)
    {
        auto *self = static_cast<PoolerService *>(cls);
        setPhase(self, connection, Link::Phase::Idle);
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

int PoolerService::workerCount(const PoolerConfig &config)
{
    return qMax(1, config.workers) * qMax(1, int(config.poolers.size())) + 2;
}

std::optional<PoolerService::Clock::time_point> PoolerService::reserveCheck(const QByteArray &address)
{
    const Clock::time_point now = Clock::now();
    std::lock_guard lock(FThrottleMutex);
    if (FThrottle.size() > 100000) {
        // Addresses quiet for a while are forgotten.
        for (auto it = FThrottle.begin(); it != FThrottle.end();)
            it = it->next < now - std::chrono::minutes(15) ? FThrottle.erase(it) : std::next(it);
    }
    // Each check from an address takes the next free slot: many
    // connections at once from one address get no more checks than one
    // would, and after wrong credentials the slots grow apart. Beyond a
    // short wait the check is not made at all.
    Failures &f = FThrottle[address];
    const auto delay = f.count == 0 ? std::chrono::milliseconds(25)
                                    : std::chrono::milliseconds(qMin<qint64>(qint64(100) << qMin(f.count - 1, 20), 5000));
    const Clock::time_point due = qMax(now, f.next);
    if (due - now > kLongestCheckWait)
        return std::nullopt;
    f.next = due + delay;
    return due;
}

void PoolerService::noteCheck(const QByteArray &address, bool right)
{
    const Clock::time_point now = Clock::now();
    std::lock_guard lock(FThrottleMutex);
    if (right) {
        FThrottle.remove(address);
        return;
    }
    Failures &f = FThrottle[address];
    ++f.count;
    if (f.next < now)
        f.next = now;
}

void PoolerService::enforceDeadlines(Clock::time_point now)
{
    const auto idle = std::chrono::seconds(FConfig.idleSeconds);
    const auto request = std::chrono::milliseconds(qint64(FConfig.requestSeconds * 1000));
    std::lock_guard lock(FLinksMutex);
    for (Link *link : FLinks) {
        if (link->closing || link->fd < 0)
            continue;
        const bool late = (link->phase == Link::Phase::Idle && now - link->since > idle)
                          || (link->phase == Link::Phase::Reading && now - link->since > request);
        if (!late)
            continue;
        // The library notices at its next read and closes the connection
        // itself; the socket stays its own until then.
        ::shutdown(link->fd, SHUT_RDWR);
        link->closing = true;
    }
}

void PoolerService::watchRunning(Clock::time_point now)
{
    struct Watched {
        Link *link;
        int fd;
        bool probed;
        bool http11;
        std::shared_ptr<Database::Cancellation> cancellation;
    };
    std::vector<Watched> watched;
    std::vector<std::pair<std::shared_ptr<Database::Cancellation>, bool>> toCancel; // (which, timed out)
    {
        std::lock_guard lock(FLinksMutex);
        for (Link *link : FLinks)
            if (link->phase == Link::Phase::Working && link->cancellation && link->fd >= 0)
                watched.push_back({link, link->fd, link->probed, link->http11, link->cancellation});
    }
    if (watched.empty()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return;
    }
    for (const Watched &w : watched) {
        std::unique_lock lock(w.cancellation->mutex, std::try_to_lock);
        if (lock.owns_lock() && !w.cancellation->cancelled && w.cancellation->deadline.time_since_epoch().count() != 0
            && now >= w.cancellation->deadline)
            toCancel.emplace_back(w.cancellation, true);
    }
    std::vector<pollfd> fds;
    fds.reserve(watched.size());
    for (const Watched &w : watched)
        fds.push_back({w.fd, short(w.probed ? 0 : POLLRDHUP), 0});
    if (::poll(fds.data(), nfds_t(fds.size()), 100) > 0) {
        const bool tls = !FConfig.tlsCertificate.isEmpty();
        for (size_t i = 0; i < fds.size(); ++i) {
            const Watched &w = watched[i];
            if (fds[i].revents & (POLLHUP | POLLERR)) {
                toCancel.emplace_back(w.cancellation, false);
                continue;
            }
            if (!(fds[i].revents & POLLRDHUP))
                continue;
            // The client sent all it will send: gone, or only done
            // sending (a half-close) and waiting for its answer. An
            // interim "100 Continue", which HTTP/1.1 clients skip, tells
            // them apart: a closed socket answers it with a reset.
            if (tls || !w.http11) {
                toCancel.emplace_back(w.cancellation, false);
                continue;
            }
            std::lock_guard lock(FLinksMutex);
            if (!FLinks.count(w.link) || w.link->cancellation != w.cancellation || w.link->probed)
                continue; // the request ended meanwhile
            w.link->probed = true;
            static const char probe[] = "HTTP/1.1 100 Continue\r\n\r\n";
            if (::send(w.fd, probe, sizeof probe - 1, MSG_NOSIGNAL | MSG_DONTWAIT) < 0 && errno != EAGAIN)
                toCancel.emplace_back(w.cancellation, false);
        }
    }
    for (auto &[cancellation, timedOut] : toCancel)
        Database::cancel(*cancellation, timedOut);
}

void PoolerService::watchLoop()
{
    Clock::time_point lastSweep{};
    while (!FStopping) {
        const Clock::time_point now = Clock::now();
        if (now - lastSweep > std::chrono::milliseconds(250)) {
            enforceDeadlines(now);
            lastSweep = now;
        }
        watchRunning(now);
    }
}

bool PoolerService::answer(MHD_Connection *connection, const HttpReply &reply, bool deflate)
{
    HttpReply encoded = RequestHandler::encode(reply, deflate);
    auto *body = new QByteArray(std::move(encoded.body));
    MHD_Response *response = MHD_create_response_from_buffer_with_free_callback_cls(
        size_t(body->size()), body->data(),
        [](void *held) {
            auto *bytes = static_cast<QByteArray *>(held);
            const bool large = bytes->size() > kLargeBytes;
            delete bytes;
            if (large)
                ::malloc_trim(0);
        },
        body);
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
    // Whoever owns the configuration may change what the service does: it
    // must be the service's own user, also when that is root (a file of
    // another user is not root's to trust). The command-line tools, run by
    // an administrator on the service's file, do not ask this.
    if (FConfig.ownerId != uint(::geteuid())) {
        *error = QStringLiteral("%1 must belong to the user the service runs as (chown)").arg(FConfig.path);
        return false;
    }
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
    FWorkers = std::make_unique<WorkerPool>(workerCount(FConfig));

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
        {MHD_OPTION_NOTIFY_CONNECTION, intptr_t(&ServiceCallbacks::connectionEvent), this},
        {MHD_OPTION_URI_LOG_CALLBACK, intptr_t(&ServiceCallbacks::requestLine), this},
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
    unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_USE_ERROR_LOG | MHD_USE_SUPPRESS_DATE_NO_CLOCK
                     | MHD_ALLOW_SUSPEND_RESUME;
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
    // The queued work ends first and resumes its connections (later
    // requests answer 503): the library stops only connections it holds.
    if (FWorkers)
        FWorkers->shutdown();
    if (FDaemon)
        MHD_stop_daemon(FDaemon);
    FDaemon = nullptr;
    FStopping = true;
    if (FWatcher.joinable())
        FWatcher.join();
}
