#pragma once

#include "Auth.h"
#include "PoolerConfig.h"
#include "RequestHandler.h"
#include "WorkerPool.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

struct MHD_Daemon;
struct MHD_Connection;

// The HTTP/1.1 service, on GNU libmicrohttpd: a few network threads, each
// waiting on its own epoll set, serve every client connection, so an idle
// or slow connection costs a socket and a little memory, never a thread.
// Limits live in the library (connections in all and per client address,
// the size of the request line and headers) and here (a deadline for a
// request's head and body, a cap on the time a connection stays idle).
//
// The network threads only read, screen and write. A request is screened
// from its headers (path, method, announced size, credentials) before any
// of its body is read; the body is then taken in while it arrives, within
// its limit and a budget shared by every connection. Whatever may take
// long - the database work, and a password hash for credentials not
// verified yet - runs on a bounded pool of workers (WorkerPool) while the
// connection is suspended, so a slow statement or a burst of wrong
// passwords costs a worker, never the other connections. Wrong credentials
// from one client address are answered later and later (a growing delay,
// whatever the user name), without holding a worker meanwhile.
//
// HTTP subset: requests with Content-Length bodies (chunked bodies answer
// 411, two Content-Length headers 400), keep-alive, "Expect: 100-continue";
// TLS 1.2/1.3 with forward-secret AEAD suites only, through GnuTLS.
class PoolerService final {
public:
    explicit PoolerService(const PoolerConfig &config);
    ~PoolerService();
    PoolerService(const PoolerService &) = delete;
    PoolerService &operator=(const PoolerService &) = delete;

    // Sets up authentication, TLS, the database pools and the workers and
    // starts listening. Returns false with a message in *error.
    bool start(QString *error);

    // Stops accepting, lets the queued work end and answer, closes every
    // client connection.
    void stop();

    // Worker threads for `connections` database connections per pooler:
    // one per connection, and two more so that password checks and a
    // request waiting for a busy pool never stand behind slow statements.
    static int workerCount(const PoolerConfig &config);

private:
    friend struct ServiceCallbacks;
    struct Exchange;
    struct Link;
    using Clock = std::chrono::steady_clock;

    bool answer(MHD_Connection *connection, const HttpReply &reply, bool deflate);
    void watchLoop();
    void watchRunning(Clock::time_point now);
    void enforceDeadlines(Clock::time_point now);

    // Growing delay for credentials from an address that sent wrong ones:
    // when to check them, or empty when they are refused unchecked.
    std::optional<Clock::time_point> reserveCheck(const QByteArray &address);
    void noteCheck(const QByteArray &address, bool right);

    const PoolerConfig FConfig;
    Authenticator FAuth;
    std::unique_ptr<RequestHandler> FHandler;
    std::unique_ptr<WorkerPool> FWorkers;
    MHD_Daemon *FDaemon = nullptr;
    QByteArray FTlsCertificate;
    QByteArray FTlsKey;
    std::atomic<qint64> FBufferedBodies{0}; // bytes of request bodies held right now

    // Every client connection, for the watcher: deadlines, and hang-ups of
    // the requests that run on a worker (their statement is then stopped
    // rather than run on for nobody).
    std::mutex FLinksMutex;
    std::set<Link *> FLinks;
    std::thread FWatcher;
    std::atomic<bool> FStopping{false};

    struct Failures {
        int count = 0;
        Clock::time_point next{}; // earliest time of the next check
    };
    std::mutex FThrottleMutex;
    QHash<QByteArray, Failures> FThrottle;
};
