#pragma once

#include "Auth.h"
#include "PoolerConfig.h"

#include <QByteArray>
#include <QList>
#include <QPair>

using HttpHeaderList = QList<QPair<QByteArray, QByteArray>>;

struct HttpRequest {
    QByteArray method;  // "POST"
    QByteArray target;  // "/api/v1/pooler/quenlora/open" (query text allowed)
    HttpHeaderList headers;
    QByteArray body;    // as received (possibly deflated)

    QByteArray header(const QByteArray &name) const;
    QByteArray path() const; // target without its query text
};

struct HttpReply {
    int status = 200;
    QByteArray body;    // JSON
    HttpHeaderList headers;
};

// The service's operations, independent of the transport: routes a request,
// checks its size, encoding and credentials, runs the database work on the
// calling thread and returns the answer. Never throws. Thread-safe.
// Wire format: docs/protocol.md.
class RequestHandler {
public:
    // config and auth must outlive the handler.
    RequestHandler(const PoolerConfig &config, Authenticator &auth) : FConfig(config), FAuth(auth) {}

    HttpReply handle(const HttpRequest &request) const;

    // The JSON error answer for a failure found by the transport itself
    // (body too large before it was read, bad request line…).
    static HttpReply error(int status, const QString &code, const QString &message);

    // Status line, headers and body, deflated when the client accepts it.
    static QByteArray serialize(const HttpReply &reply, bool deflate, bool close);

private:
    HttpReply route(const HttpRequest &request) const;

    const PoolerConfig &FConfig;
    Authenticator &FAuth;
};
