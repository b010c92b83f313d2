/*
 * Turns HTTP requests into JSON replies for the token, session, pooler-list and pooler data
 * operations. `screen` and `checkCredentials` work from a request's head alone: they classify the
 * path, apply the body limit and check credentials, with a cheap check first and the full one as a
 * separate step. `handle` takes the complete request to `route`, which checks sizes again,
 * inflates a deflate body, checks credentials unless the request says they were already checked,
 * and runs the operation. Any `ServiceError` or `std::exception` becomes an `{"error": {...}}`
 * reply. Data operations run as the session user from the session header, with a SHA-256 digest of
 * operation, pooler and body.
 */
#include "RequestHandler.h"

#include "Database.h"
#include "ServiceError.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QUrl>

#include <zlib.h>

namespace {

HttpReply jsonReply(int status, const QJsonObject &body)
{
    HttpReply r;
    r.status = status;
    r.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return r;
}

// The extras go in first, so `code` and `message` overwrite any extra of the same name; the reply
// carries the error's own status.
HttpReply errorReply(const ServiceError &e)
{
    QJsonObject error = e.extra();
    error.insert(QStringLiteral("code"), e.code());
    error.insert(QStringLiteral("message"), e.message());
    QJsonObject body;
    body.insert(QStringLiteral("error"), error);
    return jsonReply(e.status(), body);
}

// zlib stream (RFC 1950), stopping at limit bytes.
QByteArray inflateBody(const QByteArray &in, qint64 limit)
{
    // Zero-initialising leaves `zalloc`, `zfree` and `opaque` null, so `inflateInit` uses zlib's
    // default allocators.
    z_stream s{};
    if (inflateInit(&s) != Z_OK)
        throw ServiceError(500, QStringLiteral("internal"), QStringLiteral("zlib unavailable"));
    // zlib's `next_in` is not const, but `inflate` only reads the input.
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    s.avail_in = uInt(in.size());
    QByteArray out;
    char buffer[65536];
    int rc = Z_OK;
    do {
        s.next_out = reinterpret_cast<Bytef *>(buffer);
        s.avail_out = sizeof buffer;
        rc = inflate(&s, Z_NO_FLUSH);
        // Any result other than `Z_OK` or `Z_STREAM_END` (a bad header, bad data or `Z_BUF_ERROR`)
        // is reported as an invalid stream.
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&s);
            throw ServiceError::badRequest(QStringLiteral("the body is not a valid deflate (zlib) stream"));
        }
        out.append(buffer, qsizetype(sizeof buffer - s.avail_out));
        // The limit is checked after each round of up to 65536 bytes, so at most limit + 65536
        // bytes are held before the 413; exactly limit bytes pass.
        if (out.size() > limit) {
            inflateEnd(&s);
            throw ServiceError(413, QStringLiteral("too_large"),
                               QStringLiteral("the inflated body exceeds %1 bytes").arg(limit));
        }
        // `Z_OK` with all input used and output room left means the stream wants input that does
        // not exist; without this the next round would fail as "not valid" rather than
        // "truncated".
        if (rc == Z_OK && s.avail_in == 0 && s.avail_out != 0) {
            inflateEnd(&s);
            throw ServiceError::badRequest(QStringLiteral("the deflate (zlib) stream is truncated"));
        }
    } while (rc != Z_STREAM_END);
    // The loop ends at the stream's end, so any bytes after it in the body are ignored.
    inflateEnd(&s);
    return out;
}

QByteArray deflateBody(const QByteArray &in)
{
    // `compressBound` is the worst-case size, so one `compress2` call at level 6 suffices; it
    // writes zlib format, matching `inflateBody`. On failure the empty result tells `encode` to
    // keep the plain body.
    uLongf size = compressBound(uLong(in.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(in.constData()),
                  uLong(in.size()), 6)
        != Z_OK)
        return {};
    out.truncate(qsizetype(size));
    return out;
}

// JSON numbers are doubles: an integer beyond 2^53 would reach the
// database rounded (12345678901234567890 as ...567000). Such integers are
// turned into texts before parsing, which the database converts back
// exactly where a number is needed.
QByteArray exactIntegers(const QByteArray &json)
{
    QByteArray out;
    bool inString = false;
    qsizetype copied = 0;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char ch = json.at(i);
        // Inside a string, a backslash skips the next character, so an escaped quote does not end
        // the string and digits in strings are never touched.
        if (inString) {
            if (ch == '\\')
                ++i;
            else if (ch == '"')
                inString = false;
            continue;
        }
        if (ch == '"') {
            inString = true;
            continue;
        }
        // Only a minus or a digit can start a number; the letters of true, false and null and all
        // punctuation pass unchanged.
        if (ch != '-' && (ch < '0' || ch > '9'))
            continue;
        qsizetype end = i + (ch == '-' ? 1 : 0);
        while (end < json.size() && json.at(end) >= '0' && json.at(end) <= '9')
            ++end;
        // Numbers with a fraction or exponent are left as they are: they are doubles anyway.
        const bool fraction = end < json.size() && (json.at(end) == '.' || json.at(end) == 'e' || json.at(end) == 'E');
        const qsizetype digits = end - i - (ch == '-' ? 1 : 0);
        // Every integer of 15 digits or fewer is below 2^53 (9007199254740992, 16 digits), so only
        // longer ones are parsed; `digits` leaves out the minus sign.
        if (!fraction && digits >= 16) {
            const QByteArray number = json.mid(i, end - i);
            bool ok = false;
            const qint64 value = number.toLongLong(&ok);
            // `toLongLong` fails beyond the qint64 range, so those are quoted too. For example,
            // 9007199254740993 and -9007199254740992 become texts, while 9007199254740991 stays a
            // number.
            if (!ok || value >= (qint64(1) << 53) || value <= -(qint64(1) << 53)) {
                // Copies the untouched JSON between the previous replacement and this number, then
                // the quoted number.
                out += json.mid(copied, i - copied);
                out += '"' + number + '"';
                copied = end;
            }
        }
        // The scan resumes after the digits, and the loop below also skips fraction and exponent
        // characters, so in 1.5e+20 the digits 5 and 20 are not read as new numbers.
        i = end - 1;
        while (i + 1 < json.size() && ((json.at(i + 1) >= '0' && json.at(i + 1) <= '9') || json.at(i + 1) == '.'
                                       || json.at(i + 1) == 'e' || json.at(i + 1) == 'E' || json.at(i + 1) == '+'
                                       || json.at(i + 1) == '-'))
            ++i; // the rest of a fractional number
    }
    // Nothing was replaced, so the input is returned as it is.
    if (copied == 0)
        return json;
    out += json.mid(copied);
    return out;
}

// Anything but an object (an array, a scalar, or text that does not parse) is a 400, with the
// parser's message and byte offset.
QJsonObject parseBody(const QByteArray &body)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        throw ServiceError::badRequest(QStringLiteral("malformed JSON body: %1 at offset %2")
                                           .arg(error.errorString())
                                           .arg(error.offset));
    if (!doc.isObject())
        throw ServiceError::badRequest(QStringLiteral("the body must be a JSON object"));
    return doc.object();
}

} // namespace

QByteArray HttpRequest::path() const
{
    // The path is everything before the first '?'; a target that starts with '?' gives an empty
    // path.
    const qsizetype query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

QByteArray HttpRequest::header(const QByteArray &name) const
{
    // Names compare case-insensitively and the first match wins. An absent header and an empty one
    // both give an empty array.
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

HttpReply RequestHandler::error(int status, const QString &code, const QString &message)
{
    return errorReply(ServiceError(status, code, message));
}

HttpReply RequestHandler::encode(HttpReply reply, bool deflate)
{
    // Empty bodies are never compressed. If `deflateBody` fails, the body stays plain and no
    // `Content-Encoding` header is added.
    if (deflate && !reply.body.isEmpty()) {
        const QByteArray packed = deflateBody(reply.body);
        if (!packed.isEmpty()) {
            reply.body = packed;
            reply.headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("deflate")));
        }
    }
    return reply;
}

QByteArray RequestHandler::printable(const QByteArray &text)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto u = static_cast<unsigned char>(ch);
        // Control bytes, DEL and the backslash become \xHH, for example a newline becomes \x0A.
        // Escaping the backslash keeps a literal "\x41" in the input apart from an escape; bytes
        // from 0x80 up pass unchanged.
        if (u < 0x20 || u == 0x7F || u == '\\') {
            out += "\\x";
            out += hex[u >> 4];
            out += hex[u & 0xF];
        } else {
            out += ch;
        }
    }
    return out;
}

HttpReply RequestHandler::handle(const HttpRequest &request) const
{
    QElapsedTimer timer;
    // The timer runs only when requests are logged.
    if (FConfig.logRequests)
        timer.start();
    HttpReply reply;
    try {
        // Exceptions that are neither `ServiceError` nor `std::exception` are not caught here.
        reply = route(request);
    } catch (const ServiceError &e) {
        reply = errorReply(e);
    } catch (const std::exception &e) {
        reply = errorReply(ServiceError(500, QStringLiteral("internal"), QString::fromLocal8Bit(e.what())));
    }
    if (FConfig.logRequests) {
        // Method and path go through `printable`, so request text cannot break the log line; the
        // query string is never logged.
        const QByteArray method = printable(request.method);
        const QByteArray path = printable(request.path());
        qInfo("%s %s %d %lldms", method.constData(), path.constData(), reply.status, timer.elapsed());
    }
    return reply;
}

namespace {

enum class Kind { PoolerList, Token, Pooler, Session };

// The header that carries a signed-in user's session token, beside the
// machine's own credentials in Authorization.
constexpr char kSessionHeader[] = "X-Quenlora-Session";

// Installs who the request runs as for the time of the request.
struct Acting {
    // The destructor clears the identity even when the operation throws, so it never outlives the
    // request.
    explicit Acting(Database::Identity *who) { Database::act(who); }
    ~Acting() { Database::act(nullptr); }
    Acting(const Acting &) = delete;
    Acting &operator=(const Acting &) = delete;
};

Database::Identity sessionOf(const HttpRequest &request, const PoolerConfig &config)
{
    // The token is only hashed here; a missing or blank header is a 401 with code "session", and
    // whether the session is valid is left to the database with the idle and maximum times from
    // the config.
    const QByteArray token = request.header(kSessionHeader).trimmed();
    if (token.isEmpty())
        throw ServiceError(401, QStringLiteral("session"),
                           QStringLiteral("Nenhum usuário conectado: entre com seu usuário e senha."));
    Database::Identity who;
    who.kind = Database::Identity::Kind::Session;
    who.tokenHash = SignIn::tokenHash(token);
    who.idleSeconds = config.sessionIdleSeconds;
    who.maxSeconds = config.sessionMaxSeconds;
    return who;
}

// The operation a path names; throws 404/405.
Kind classify(const HttpRequest &request, QList<QByteArray> &parts)
{
    const QByteArray path = request.path();
    parts = path.split('/');
    // Empty segments are dropped, so "/api//v1/x/" reads like "/api/v1/x". For example,
    // "/api/v1/pooler/main/execute" gives five parts, with the pooler name at index 3 and the
    // operation at index 4.
    parts.removeAll(QByteArray());
    const bool api = parts.size() >= 3 && parts[0] == "api" && parts[1] == "v1";
    Kind kind;
    if (api && parts.size() == 3 && parts[2] == "GetPoolerList") {
        kind = Kind::PoolerList;
        // Only the pooler list also accepts GET.
        if (request.method != "POST" && request.method != "GET")
            throw ServiceError(405, QStringLiteral("method_not_allowed"), QStringLiteral("use POST or GET"));
    } else if (api && parts.size() == 4 && parts[2] == "token") {
        kind = Kind::Token;
    } else if (api && parts.size() == 5 && parts[2] == "session"
               && (parts[4] == "login" || parts[4] == "logout" || parts[4] == "password")) {
        kind = Kind::Session;
    } else if (api && parts.size() == 5 && parts[2] == "pooler"
               && (parts[4] == "open" || parts[4] == "openMany" || parts[4] == "execute" || parts[4] == "apply" || parts[4] == "batch")) {
        kind = Kind::Pooler;
    } else {
        throw ServiceError(404, QStringLiteral("not_found"),
                           QStringLiteral("no such operation: %1").arg(QString::fromUtf8(RequestHandler::printable(path))));
    }
    // The method is checked only after the path matched, so an unknown path gets 404 whatever its
    // method.
    if (kind != Kind::PoolerList && request.method != "POST")
        throw ServiceError(405, QStringLiteral("method_not_allowed"), QStringLiteral("use POST"));
    return kind;
}

// A token request is {"key": "..."}: nobody needs more to ask for a token,
// and nobody unauthenticated gets to send more.
constexpr qint64 kMaxTokenBodyBytes = 8 * 1024;

} // namespace

void RequestHandler::logRefusal(const HttpRequest &head, const HttpReply &refusal) const
{
    // Refusals come before any work, so they are logged as 0ms.
    if (!FConfig.logRequests)
        return;
    const QByteArray method = printable(head.method);
    const QByteArray path = printable(head.path());
    qInfo("%s %s %d 0ms", method.constData(), path.constData(), refusal.status);
}

std::optional<HttpReply> RequestHandler::screen(const HttpRequest &head, qint64 announcedLength, bool *passwordCheck) const
{
    *passwordCheck = false;
    // `*passwordCheck` was reset first, so it is false on every refusal and for token requests.
    std::optional<HttpReply> refusal = screened(head, announcedLength, passwordCheck);
    if (refusal)
        logRefusal(head, *refusal);
    return refusal;
}

namespace {

HttpReply unauthenticated(const Authenticator &auth)
{
    HttpReply r = errorReply(
        ServiceError(401, QStringLiteral("unauthenticated"), QStringLiteral("missing or wrong credentials")));
    // Every 401 for credentials carries the authenticator's challenge.
    r.headers.append({"WWW-Authenticate", auth.challenge()});
    return r;
}

} // namespace

std::optional<HttpReply> RequestHandler::screened(const HttpRequest &head, qint64 announcedLength,
                                                  bool *passwordCheck) const
{
    try {
        QList<QByteArray> parts;
        const Kind kind = classify(head, parts);
        // Token and session bodies are capped at 8 KiB whatever the configuration says; the
        // announced length is checked now, and the received body is checked again in `route`.
        const qint64 limit = kind == Kind::Token || kind == Kind::Session ? kMaxTokenBodyBytes : FConfig.maxBodyBytes;
        if (announcedLength > limit)
            throw ServiceError(413, QStringLiteral("too_large"), QStringLiteral("the body exceeds %1 bytes").arg(limit));
        if (kind != Kind::Token) {
            // An empty verdict means the credentials need the full (password) check, which the
            // caller is told to run; false refuses at once and true passes. Token requests skip
            // this, since a token request carries no credentials.
            const std::optional<bool> verdict = FAuth.quickCheck(head.header("Authorization"), kind == Kind::PoolerList);
            if (!verdict)
                *passwordCheck = true;
            else if (!*verdict)
                return unauthenticated(FAuth);
        }
    } catch (const ServiceError &e) {
        return errorReply(e);
    }
    return std::nullopt;
}

std::optional<HttpReply> RequestHandler::checkCredentials(const HttpRequest &head) const
{
    QList<QByteArray> parts;
    Kind kind;
    try {
        // A path that does not classify gets its error reply unlogged here, unlike a wrong
        // password below.
        kind = classify(head, parts);
    } catch (const ServiceError &e) {
        return errorReply(e);
    }
    if (kind == Kind::Token || FAuth.check(head.header("Authorization"), kind == Kind::PoolerList))
        return std::nullopt;
    HttpReply refusal = unauthenticated(FAuth);
    logRefusal(head, refusal);
    return refusal;
}

HttpReply RequestHandler::route(const HttpRequest &request) const
{
    QList<QByteArray> parts;
    const Kind kind = classify(request, parts);

    // Body: size limit (before and after inflating), then encoding.
    QByteArray body = request.body;
    // The same limit is applied to the received body and then, through `inflateBody`, to the
    // inflated one.
    const qint64 limit = kind == Kind::Token || kind == Kind::Session ? kMaxTokenBodyBytes : FConfig.maxBodyBytes;
    if (body.size() > limit)
        throw ServiceError(413, QStringLiteral("too_large"), QStringLiteral("the body exceeds %1 bytes").arg(limit));
    const QByteArray encoding = request.header("Content-Encoding");
    // An empty encoding or "identity" means the body is taken as it is, "deflate" means a zlib
    // stream, and anything else is a 415 with code "bad_request".
    if (!encoding.isEmpty() && encoding.compare("identity", Qt::CaseInsensitive) != 0) {
        if (encoding.compare("deflate", Qt::CaseInsensitive) != 0)
            throw ServiceError(415, QStringLiteral("bad_request"),
                               QStringLiteral("unsupported Content-Encoding: %1").arg(QString::fromLatin1(encoding)));
        body = inflateBody(body, limit);
    }

    if (kind == Kind::Token) {
        const QJsonObject o = parseBody(body);
        bool known = false;
        // The percent-decoded fourth segment names the token event. An unknown event is a 404, and
        // a known event with a wrong key yields an empty token and a 401.
        const QByteArray token = FAuth.issueToken(QUrl::fromPercentEncoding(parts[3]),
                                                  o.value(QStringLiteral("key")).toString(), &known);
        if (!known)
            throw ServiceError(404, QStringLiteral("not_found"), QStringLiteral("no such token event"));
        if (token.isEmpty())
            throw ServiceError(401, QStringLiteral("unauthenticated"), QStringLiteral("wrong key"));
        QJsonObject out;
        out.insert(QStringLiteral("token"), QString::fromLatin1(token));
        out.insert(QStringLiteral("expiresIn"), FAuth.tokenLifetime());
        return jsonReply(200, out);
    }

    // Every other operation, the pooler list included, checks credentials
    // first.
    if (!request.credentialsChecked && !FAuth.check(request.header("Authorization"), kind == Kind::PoolerList))
        return unauthenticated(FAuth);

    if (kind == Kind::PoolerList) {
        QStringList names;
        for (const PoolerTarget &t : std::as_const(FConfig.poolers))
            names << t.name;
        QJsonObject out;
        // Names are joined in configuration order; for poolers "a" and "b" the body is
        // `{"Result":"a|b"}`.
        out.insert(QStringLiteral("Result"), names.join(QLatin1Char('|')));
        return jsonReply(200, out);
    }

    const QString poolerName = QUrl::fromPercentEncoding(parts[3]);
    const PoolerTarget *target = FConfig.pooler(poolerName);
    if (!target)
        throw ServiceError(404, QStringLiteral("unknown_pooler"), QStringLiteral("unknown pooler: %1").arg(poolerName));
    // Session operations branch off before any identity is required, since login has no session
    // yet.
    if (kind == Kind::Session)
        return session(parts[4], *target, request, body);
    // Every data operation runs as a signed-in user.
    Database::Identity who = sessionOf(request, FConfig);
    // `acting` lives until the return, so every `Database` call below runs as the session user.
    const Acting acting(&who);
    // Long integers are quoted before parsing, so they reach the database exact.
    QJsonObject payload = parseBody(exactIntegers(body));
    const QByteArray &op = parts[4];
    // What a request id stands for: this operation with this body. A
    // repeat of the id with anything else is another request.
    QJsonObject described = payload;
    // `QJsonObject` keeps its keys sorted, so the digest does not depend on key order in the body;
    // `requestId` is taken out and the header's id is added only after the digest, so neither
    // changes it.
    described.remove(QStringLiteral("requestId"));
    const QByteArray material =
        op + '\n' + poolerName.toUtf8() + '\n' + QJsonDocument(described).toJson(QJsonDocument::Compact);
    const QByteArray digest = QCryptographicHash::hash(material, QCryptographicHash::Sha256).toHex();
    const QByteArray requestId = request.header("X-Request-Id");
    // A `requestId` in the body wins over the `X-Request-Id` header.
    if (!requestId.isEmpty() && !payload.contains(QStringLiteral("requestId")))
        payload.insert(QStringLiteral("requestId"), QString::fromLatin1(requestId));
    if (op == "open") {
        // `open` and `openMany` reply with the database's bytes as the body and `HttpReply`'s
        // default status.
        HttpReply r;
        r.body = Database::open(*target, payload);
        return r;
    }
    if (op == "openMany") {
        HttpReply r;
        r.body = Database::openMany(*target, payload);
        return r;
    }
    if (op == "execute")
        return jsonReply(200, Database::execute(*target, payload, digest));
    if (op == "apply")
        return jsonReply(200, Database::apply(*target, payload, digest));
    // `classify` admits only five operations, so what reaches this line is "batch".
    return jsonReply(200, Database::batch(*target, payload, digest));
}

HttpReply RequestHandler::session(const QByteArray &op, const PoolerTarget &target, const HttpRequest &request,
                                  const QByteArray &body) const
{
    // An empty or whitespace-only body counts as an empty object. Login needs no session and
    // passes the client's peer address; logout and password change require the session header, and
    // both answer `{"ok":true}`.
    const QJsonObject payload = body.trimmed().isEmpty() ? QJsonObject() : parseBody(body);
    if (op == "login")
        return jsonReply(200, FSignIn.signIn(target, payload, request.peer));
    Database::Identity who = sessionOf(request, FConfig);
    if (op == "logout")
        FSignIn.signOut(target, who.tokenHash);
    else
        FSignIn.changePassword(target, who, payload);
    return jsonReply(200, QJsonObject{{QStringLiteral("ok"), true}});
}
