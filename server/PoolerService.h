#pragma once

#include "Auth.h"
#include "PoolerConfig.h"
#include "RequestHandler.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

typedef struct ssl_ctx_st SSL_CTX;

// The HTTP/1.1 service. A thread accepts connections; each connection is
// served by a thread of its own with plain blocking reads and writes (TLS
// through OpenSSL when configured), which runs every request's work right
// there: no event loop and no hop between threads per request. Database
// connections come from a pool of `workers` per pooler (Database), so many
// idle client connections hold no database connection.
//
// HTTP subset: requests with Content-Length bodies (no chunked bodies),
// keep-alive by default (HTTP/1.1), "Expect: 100-continue" honoured, a body
// above the configured limit refused from its Content-Length before it is
// read.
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
    void acceptLoop();
    void serve(int fd);
    bool trackConnection(int fd);
    void untrackConnection(int fd);

    const PoolerConfig FConfig;
    Authenticator FAuth;
    std::unique_ptr<RequestHandler> FHandler;
    SSL_CTX *FTls = nullptr;
    int FListenFd = -1;
    std::thread FAcceptThread;
    std::atomic<bool> FStopping{false};

    std::mutex FMutex;
    std::condition_variable FAllClosed;
    std::set<int> FOpen; // client sockets being served
};
