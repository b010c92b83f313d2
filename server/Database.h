#pragma once

#include "PoolerConfig.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>

#include <chrono>
#include <functional>
#include <mutex>

// The four database operations of the service. Each runs on the calling
// thread with a connection borrowed from the pooler's pool (at most the
// configured number of connections per pooler, opened on first use and kept), and
// either returns the answer's JSON body or throws ServiceError. Every
// operation leaves the connection outside any transaction.
//
// A connection the database closed while it sat idle in the pool (restart,
// wait_timeout) is opened again before the request sends anything; one lost
// after a statement was sent answers 503, and nothing is sent twice.
//
// A pooler may name the nodes of a Galera cluster: every request then goes
// to the first node (configured order) that is ready, synced and in the
// primary component, the same for every service instance. When that node
// fails, the next healthy one takes over: a read in flight is run again
// there, and so is a write that carries a request id - its record tells
// whether it committed before the node went, and answers it if so; a write
// without one answers 503 as above. For a while after the node changed,
// reads wait until the node has applied every committed write
// (wsrep_sync_wait). Every
// request leaves its connection as it found it: no transaction, no session
// change (reset when the server reports one or the statement may have made
// one), every result read; a connection in doubt is closed.
//
// execute, apply and batch take an optional "requestId": the answer is
// recorded in the same transaction as the write (table pooler_request), and
// a request repeating a committed id answers that record without writing.
// Every answer is held to the result cap as its rows are read, and the
// pooler's statement time-out bounds the whole request.
namespace Database {

// The answer's JSON text: open results can be large and are written
// straight from the rows.
QByteArray open(const PoolerTarget &target, const QJsonObject &request);
// Several read-only statements in one read-only transaction (one snapshot);
// the answer is {"results":[<open answer>, ...]} in the order given.
QByteArray openMany(const PoolerTarget &target, const QJsonObject &request);
// digest: what the request id stands for (operation and body); a repeat of
// a committed id with another digest answers 409 request_id_reused.
QJsonObject execute(const PoolerTarget &target, const QJsonObject &request, const QByteArray &digest = {});
QJsonObject apply(const PoolerTarget &target, const QJsonObject &request, const QByteArray &digest = {});
QJsonObject batch(const PoolerTarget &target, const QJsonObject &request, const QByteArray &digest = {});

// For --init-admin: runs plain SQL on a fresh connection (no parameters).
// Throws ServiceError.
// asService: as the service's role (the administrator's password); otherwise
// with the account's own few rights (the schema version check).
QJsonObject runOnce(const PoolerTarget &target, const QByteArray &sql, bool returnRows, bool asService = false);
QByteArray quote(const PoolerTarget &target, const QString &text);

struct Limits {
    int poolWaitMs = 10000;                 // wait for a free connection, then 503
    qint64 maxResultBytes = 256LL << 20;    // an open answer above this is refused
};

// Makes the pools of the service's poolers, `connections` each, before any
// request runs (not thread-safe).
void configure(const QList<PoolerTarget> &poolers, int connections, const Limits &limits = {});

// Closes every pooled connection (at exit, once no request runs).
void closeAll();

// Lets another thread stop the statement a request is running, when its
// client went away: the transport makes one per request, installs it on the
// request's thread for the time of the request (watch), and calls cancel()
// from its watcher. cancel() is a no-op when no statement runs.
// The same stops a request whose time budget (the pooler's statement
// time-out, set as deadline when the request takes its connection) ran out:
// the watcher calls cancel(…, true) and the request answers 504.
struct Cancellation {
    std::mutex mutex;
    const PoolerTarget *target = nullptr;
    int node = 0;                   // which of the target's nodes
    unsigned long serverThread = 0; // the database's id of the connection in use
    bool cancelled = false;
    bool timedOut = false;
    std::chrono::steady_clock::time_point deadline{}; // zero: none yet
};
void watch(Cancellation *cancellation); // nullptr: stop watching
void cancel(Cancellation &cancellation, bool timedOut = false);

// Who a request runs as. The request handler installs one on the request's
// thread for the time of the request (act), like watch(). With a session,
// every connection the request borrows first finds the session in table
// pooler_session (throws ServiceError 401 "session" when it is unknown,
// ended or expired), then switches to the session's MariaDB role and puts
// the user's code in @quenlora_usuario, which the database stamps on the
// rows written. A request id is then answered from its record only for the
// same user and body. Service work (sign-in) runs as the service's role.
struct Identity {
    enum class Kind { Unchanged, Service, Session };
    Kind kind = Kind::Unchanged;
    QByteArray tokenHash;   // session: hex SHA-256 of the session's token
    int idleSeconds = 8 * 3600;
    int maxSeconds = 24 * 3600;
    QByteArray bodyHash;    // hex SHA-256 of the request's body
    // Found with the session:
    int userId = 0;
    QString role;
};
void act(Identity *identity); // nullptr: stop
// Sessions found lately are trusted for two seconds without a lookup; a
// session ended through this service is forgotten at once with this.
void forgetSessions();

// The MariaDB role of the service's own work (sign-in, password changes,
// the daily overdue refresh): the only one that reads or writes passwords.
inline constexpr const char *kServiceRole = "quenlora_servico";

// Plain SQL for the service's own work, on one connection, as kServiceRole.
// Text values must be passed through quote(). Throws ServiceError.
class ServiceSql {
public:
    virtual ~ServiceSql() = default;
    // Every row, every value as text (a null as a null QString).
    virtual QList<QStringList> rows(const QByteArray &sql) = 0;
    // Rows affected.
    virtual qint64 run(const QByteArray &sql) = 0;
    virtual QByteArray quote(const QString &text) = 0;
};
// Runs work on a borrowed connection as the service; the connection is
// left clean (a transaction work opened and did not commit is rolled back).
void asService(const PoolerTarget &target, const std::function<void(ServiceSql &)> &work);

} // namespace Database
