#pragma once

#include "Auth.h"
#include "PoolerConfig.h"
#include "SignIn.h"

#include <QByteArray>
#include <QList>
#include <QPair>

#include <optional>

using HttpHeaderList = QList<QPair<QByteArray, QByteArray>>;

struct HttpRequest {
    QByteArray method;  // "POST"
    QByteArray target;  // "/api/v1/pooler/quenlora/open" (query text allowed)
    HttpHeaderList headers;
    QByteArray body;    // as received (possibly deflated)
    bool credentialsChecked = false; // screen() let these headers through
    QByteArray peer;    // the client's address, as text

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
// handle() and checkCredentials() may take long (statements, password
// hashes): the transport calls them off its network threads.
// Wire format: docs/protocol.md.
class RequestHandler {
public:
    // config and auth must outlive the handler.
    RequestHandler(const PoolerConfig &config, Authenticator &auth) : FConfig(config), FAuth(auth), FSignIn(config) {}

    HttpReply handle(const HttpRequest &request) const;

    // What can be refused from the request line and headers alone, before
    // any of the body is read: unknown path or method, an announced body
    // above the limit (the token event takes small bodies only), missing or
    // wrong credentials. Empty when the body may come. Never runs a
    // password hash: when the credentials need one, *passwordCheck is set
    // and checkCredentials() must let the request through first.
    std::optional<HttpReply> screen(const HttpRequest &head, qint64 announcedLength, bool *passwordCheck) const;

    // The 401 answer for head's credentials, or empty when they are right.
    // Runs the slow password hash.
    std::optional<HttpReply> checkCredentials(const HttpRequest &head) const;

    // The JSON error answer for a failure found by the transport itself
    // (body too large before it was read, bad request line…).
    static HttpReply error(int status, const QString &code, const QString &message);

    // The reply with its body deflated (and said so in its headers) when
    // the client accepts it and it gets smaller.
    static HttpReply encode(HttpReply reply, bool deflate);

    // A request target as it may go to a log: control bytes escaped.
    static QByteArray printable(const QByteArray &text);

private:
    HttpReply route(const HttpRequest &request) const;
    HttpReply session(const QByteArray &op, const PoolerTarget &target, const HttpRequest &request,
                      const QByteArray &body) const;
    std::optional<HttpReply> screened(const HttpRequest &head, qint64 announcedLength, bool *passwordCheck) const;
    void logRefusal(const HttpRequest &head, const HttpReply &refusal) const;

    const PoolerConfig &FConfig;
    Authenticator &FAuth;
    mutable SignIn FSignIn;
};
