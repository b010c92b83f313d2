#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>

class QNetworkAccessManager;

// Where one instance of the service listens.
struct TServiceAddress {
    QString Host;
    int Port = 0;
};

// Settings of one connection to the service, as read from "appConfig.ini".
struct TConnectionSettings {
    enum class TAuth { None, Basic, Bearer, Token };
    enum class TTextEncoding { ASCII, Utf8, ANSI };

    QString Host;
    int Port = 0;
    // Every instance of the service, in the order given (see
    // ParseServiceAddresses); empty: Host and Port only.
    QList<TServiceAddress> Services;
    QString PoolerName;
    TAuth Auth = TAuth::Basic;
    QString UserName;
    QString Password;        // plain
    QString Key;             // bearer/token key
    QString TokenEvent;      // name of the service's token event
    bool TokenIsJWT = false;
    QString FixedToken;      // pooler-list request only
    bool Compression = false;
    TTextEncoding Encoding = TTextEncoding::Utf8;
    bool UseTls = false;     // https when the environment asks for it
    int TimeoutMs = 0;       // 0: QUENLORA_HTTP_TIMEOUT_MS or 120000
};

// Reads the "PoolerService" text into AOut: one service address, or several
// instances of the service separated by commas, each "host" (on ADefaultPort,
// the "PoolerPort" setting) or "host:port" ("[v6 address]:port"); a leading
// "https://" on any of them turns TLS on. Host and Port become the first one.
void ParseServiceAddresses(const QString &AText, int ADefaultPort, TConnectionSettings *AOut);

// Failure of one request, with the text the user sees after "Retorno do
// servidor: " (the service's own message when it answered one).
class TTransportError final {
public:
    TTransportError(int AStatus, const QString &ACode, const QString &AMessage, int AStatement = -1)
        : Status(AStatus), Code(ACode), Message(AMessage), Statement(AStatement) {}
    // The failure of a connection's first contact with the service: not
    // reached, credentials or token refused. Callers report it as a failure
    // to connect, as when connections were checked up front.
    [[nodiscard]] bool Connecting() const { return FirstContact && (Status == 0 || Status == 401 || Token); }
    int Status;       // HTTP status; 0 when the service was not reached
    QString Code;     // protocol error code ("database", "unauthenticated", ...); "timeout" when no answer came in time
    QString Message;
    // Index of the refused statement of a batch or change of an apply, as the
    // service reported it; -1 when the failure belongs to no single one.
    int Statement;
    // The row as the service holds it now, for a refused (conflicting)
    // change: {"fields": [...], "row": [...] or null}. Empty otherwise.
    QJsonObject Current;
    bool FirstContact = false;   // no answer had come on this connection yet
    bool Token = false;          // failed while asking for a token
};

// One connection: settings plus a synchronous HTTP transport. Calls block the
// calling thread (with a local event loop) until the answer arrives. A
// connection is used by one thread at a time. The HTTP channel below it is
// shared: every connection of a thread sends through that thread's one
// network access manager, so requests reuse its keep-alive sockets and TLS
// sessions instead of opening their own.
class TModelConnectionClient final {
public:
    explicit TModelConnectionClient(const TConnectionSettings &ASettings);
    ~TModelConnectionClient();
    TModelConnectionClient(const TModelConnectionClient &) = delete;
    TModelConnectionClient &operator=(const TModelConnectionClient &) = delete;

    [[nodiscard]] const TConnectionSettings &Settings() const { return FSettings; }
    // The calling thread's shared network access manager (made on first use,
    // deleted with the thread or the application).
    static QNetworkAccessManager &SharedManager();

    // Checks the settings locally, without a round trip: host and port
    // present, token event named for bearer/token. Throws TTransportError.
    // An unreachable or refusing service is found by the first request,
    // whose TTransportError then says Connecting(). The token of the
    // bearer/token modes is fetched by that first request.
    void Activate();
    [[nodiscard]] bool Active() const { return FActive; }
    void Deactivate();

    // POSTs ABody to APath (relative to /api/v1/) with authentication and
    // compression, and returns the answer's JSON object. With several
    // service addresses, one that does not take the request (refused, no
    // connection, or the connection dropped before an answer) is left for
    // the next, in turn, with the same body; the process keeps sending to
    // the one that answered. A time-out is not sent elsewhere: the request
    // may still be running. Throws
    // TTransportError for an unreachable service, a non-200 answer or a body
    // that is not a JSON object. A 401 in bearer/token mode fetches a new
    // token and retries once.
    QJsonObject Post(const QString &APath, const QJsonObject &ABody);
    // The same for pooler operations: path "pooler/<PoolerName>/<AOperation>".
    // A write carries a request id; when its answer is lost (no answer, or
    // 503 unavailable) it is sent again with that id, for about 30 s
    // (QUENLORA_WRITE_RETRY_MS) with growing pauses, so that a write the
    // database committed before it went away is never reported failed. A
    // read is sent again once.
    QJsonObject PoolerCall(const QString &AOperation, const QJsonObject &ABody);
    // Uses the fixed "Token" setting instead of the token event (pooler list).
    void SetUseFixedToken(bool AOn) { FUseFixedToken = AOn; }

private:
    QByteArray Send(const QString &APath, const QByteArray &ABody, bool AWithAuth, int *AStatus);
    QByteArray SendTo(const TServiceAddress &AAddress, const QString &APath, const QByteArray &ABody, bool AWithAuth,
                      int *AStatus);
    void FetchToken();
    bool UsesTokenEvent() const;

    TConnectionSettings FSettings;
    QString FToken;
    bool FReached = false;
    bool FActive = false;
    bool FUseFixedToken = false;
};
