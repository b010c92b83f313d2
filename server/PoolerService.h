#pragma once

#include "Auth.h"
#include "PoolerConfig.h"

#include <QAbstractHttpServer>
#include <QThreadPool>

class QTcpSocket;

// The HTTP service: reads requests on the main thread, runs the database
// work on a pool of worker threads (each with its own database connections)
// and writes the answers back on the main thread. Wire format:
// docs/protocol.md.
class PoolerService final : public QAbstractHttpServer {
    Q_OBJECT
public:
    explicit PoolerService(const PoolerConfig &config, QObject *parent = nullptr);
    ~PoolerService() override;

    // Sets up authentication and TLS and starts listening. Returns false
    // with a message in *error.
    bool start(QString *error);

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

    PoolerConfig FConfig;
    Authenticator FAuth;
    QThreadPool FPool;
};
