#pragma once

#include "Auth.h"
#include "PoolerConfig.h"
#include "RequestHandler.h"

#include <QString>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace Database {
struct Cancellation;
}

struct MHD_Daemon;
struct MHD_Connection;

// The HTTP/1.1 service, on GNU libmicrohttpd: a few threads, each waiting on
// its own epoll set, serve every client connection, so an idle or slow
// connection costs a socket and a little memory, never a thread. Limits
// live in the library: connections in all and per client address, an
// inactivity time-out, the size of the request line and headers.
//
// A request is screened from its headers (path, method, announced size,
// credentials) before any of its body is read; the body is then taken in
// while it arrives, within its limit and a budget shared by every
// connection. The database work then runs on the thread that read the
// request, with a connection borrowed from the pooler's pool (Database);
// there are as many such threads as database connections per pooler, so
// that, as before, every database connection can be busy at once.
// (Handing the work to other threads measured 40% slower; a slow statement
// is bounded by the pooler's statement time-out instead.)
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

    // Sets up authentication, TLS and the database pools and starts
    // listening. Returns false with a message in *error.
    bool start(QString *error);

    // Stops accepting, closes every client connection and waits for the
    // requests in progress to end.
    void stop();

private:
    friend struct ServiceCallbacks;
    struct Exchange;
    bool answer(MHD_Connection *connection, const HttpReply &reply, bool deflate);
    void watchLoop();

    const PoolerConfig FConfig;
    Authenticator FAuth;
    std::unique_ptr<RequestHandler> FHandler;
    MHD_Daemon *FDaemon = nullptr;
    QByteArray FTlsCertificate;
    QByteArray FTlsKey;
    std::atomic<qint64> FBufferedBodies{0}; // bytes of request bodies held right now

    // Client sockets of the requests running a statement: when one hangs
    // up, its statement is stopped rather than run on for nobody.
    std::mutex FWatchedMutex;
    std::map<int, Database::Cancellation *> FWatched;
    std::thread FWatcher;
    std::atomic<bool> FStopping{false};
};
