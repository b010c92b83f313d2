#pragma once

#include "Auth.h"
#include "PoolerConfig.h"

#include <QAbstractHttpServer>
#include <QList>
#include <QSslConfiguration>

#include <memory>

class QTcpSocket;
class QThread;

// One worker of the service: serves the connections that reach its own
// listening socket, on its own thread, and runs each request's database work
// right there with the thread's own connections (Database). Wire format:
// docs/protocol.md.
class PoolerWorker final : public QAbstractHttpServer {
    Q_OBJECT
public:
    // config and auth are owned by the PoolerService and outlive the worker.
    PoolerWorker(const PoolerConfig &config, Authenticator &auth, QObject *parent = nullptr);

    struct Reply {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
    };

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    void send(QTcpSocket *socket, const Reply &reply, bool deflate, bool close);

    const PoolerConfig &FConfig;
    Authenticator &FAuth;
};

// The service: the main thread accepts connections and hands each to the
// least busy of `workers` threads, each running a PoolerWorker. A connection
// stays with its worker; a long statement delays only the other connections
// of that worker.
class PoolerService final {
public:
    explicit PoolerService(const PoolerConfig &config);
    ~PoolerService();
    PoolerService(const PoolerService &) = delete;
    PoolerService &operator=(const PoolerService &) = delete;

    // Sets up authentication and TLS and starts the workers. Returns false
    // with a message in *error.
    bool start(QString *error);
    void stop();

    // Called by the acceptor for each new connection.
    void dispatch(qintptr socketDescriptor);

private:
    const PoolerConfig FConfig;
    Authenticator FAuth;
    QList<QThread *> FThreads;
    QList<class WorkerTcpServer *> FServers;   // owned by their threads
    std::unique_ptr<class Acceptor> FAcceptor;
    std::unique_ptr<QSslConfiguration> FTls;   // null without TLS
};
