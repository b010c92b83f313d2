#include "Database.h"

#include "ServiceError.h"
#include "SqlStatement.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonDocument>
#include <QJsonValue>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <thread>
#include <vector>

#include <errmsg.h>
#include <mysql.h>
#include <mysqld_error.h>

#include <poll.h>
#include <sys/socket.h>

namespace {

Database::Limits g_limits;
thread_local Database::Cancellation *t_cancellation = nullptr;
thread_local Database::Identity *t_identity = nullptr;
// Bytes of rows the current request has produced so far: every answer is
// held to the result cap, whatever the operation.
thread_local qint64 t_answerBytes = 0;

// Whether the request's time budget is spent.
bool pastDeadline()
{
    if (!t_cancellation)
        return false;
    std::lock_guard lock(t_cancellation->mutex);
    return t_cancellation->deadline.time_since_epoch().count() != 0
           && std::chrono::steady_clock::now() >= t_cancellation->deadline;
}

bool timedOut()
{
    if (!t_cancellation)
        return false;
    std::lock_guard lock(t_cancellation->mutex);
    return t_cancellation->timedOut;
}

// Thrown when the connection to the database broke. What was sent may or
// may not have run: the request is sent again only where that is safe (a
// read, or a write whose request id tells whether it committed).
struct ConnectionLost {
    QString message;
};

// Thrown when a node of a cluster cannot take requests: it does not answer,
// or it is outside the primary component or not synced. Nothing of the
// request ran there.
struct NodeUnusable {
    QString message;
};

// What Galera answers on a node that left the primary component (or has
// not joined yet): ER_UNKNOWN_COM_ERROR, "WSREP has not yet prepared node
// for application use". The statement was refused, not run.
constexpr unsigned kNodeNotReady = 1047;

bool isConnectionError(unsigned code)
{
    return code == CR_SERVER_GONE_ERROR || code == CR_SERVER_LOST || code == CR_CONNECTION_ERROR
           || code == CR_CONN_HOST_ERROR || code == CR_SERVER_LOST_EXTENDED || code == 1927 /* ER_CONNECTION_KILLED */
           || code == 1053 /* ER_SERVER_SHUTDOWN */;
}

// What a user may not do, in words, from the database's refusal
// ("INSERT command denied to user 'x'@'y' for table `db`.`finan_transacoes`").
QString refusalMessage(const QString &dbMessage)
{
    static const QRegularExpression shape(
        QStringLiteral("^(\\w+) command denied to user .*? for (?:column [`']([^`']+)[`'] in )?table [`']?(?:[^`'.]+[`']?\\.[`']?)?([^`']+)[`']?"));
    const QRegularExpressionMatch m = shape.match(dbMessage);
    if (!m.hasMatch())
        return QStringLiteral("Você não tem permissão para esta operação.");
    const QString command = m.captured(1).toUpper();
    const QString column = m.captured(2);
    const QString table = m.captured(3);
    QString what;
    if (table.startsWith(QLatin1String("finan_")))
        what = QStringLiteral("dados do financeiro");
    else if (table == QLatin1String("cad_usuario") && column.compare(QLatin1String("SENHA"), Qt::CaseInsensitive) == 0)
        what = QStringLiteral("senhas dos usuários");
    else if (table == QLatin1String("cad_usuario") || table == QLatin1String("cad_usuarios_permissoes"))
        what = QStringLiteral("usuários e permissões de usuários");
    else
        what = QStringLiteral("registros da tabela ") + table;
    QString verb;
    if (command == QLatin1String("SELECT"))
        verb = QStringLiteral("consultar");
    else if (command == QLatin1String("INSERT"))
        verb = QStringLiteral("incluir");
    else if (command == QLatin1String("UPDATE"))
        verb = QStringLiteral("alterar");
    else if (command == QLatin1String("DELETE"))
        verb = QStringLiteral("excluir");
    else
        verb = QStringLiteral("mudar");
    return QStringLiteral("Você não tem permissão para %1 %2.").arg(verb, what);
}

class Connection {
public:
    explicit Connection(const PoolerTarget &target, int node = 0) : FTarget(target), FNode(node) {}
    ~Connection() { close(); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    void close()
    {
        if (FHandle)
            mysql_close(FHandle);
        FHandle = nullptr;
    }

    // Opens the connection when closed. Throws ServiceError 503.
    void ensureOpen()
    {
        if (FHandle)
            return;
        MYSQL *m = mysql_init(nullptr);
        if (!m)
            throw ServiceError(503, QStringLiteral("unavailable"), QStringLiteral("out of memory"));
        const unsigned int timeout = FProbe ? 2 : 5;
        const unsigned int off = 0;
        mysql_optionsv(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
        mysql_optionsv(m, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
        if (FProbe) {
            // A node that stopped answering without closing (a cut cable)
            // must not hold the choice of the writer for long.
            const unsigned int probeTimeout = 3;
            mysql_optionsv(m, MYSQL_OPT_READ_TIMEOUT, &probeTimeout);
            mysql_optionsv(m, MYSQL_OPT_WRITE_TIMEOUT, &probeTimeout);
        }
        // A statement must never make the service read its own files.
        mysql_optionsv(m, MYSQL_OPT_LOCAL_INFILE, &off);
        const DatabaseNode node = this->node();
        const QByteArray host = node.host.toUtf8();
        const QByteArray user = FTarget.user.toUtf8();
        const QByteArray password = FTarget.password.toUtf8();
        const QByteArray database = FTarget.database.toUtf8();
        const QByteArray socket = node.socket.toUtf8();
        // No CLIENT_MULTI_STATEMENTS: the server itself refuses stacked
        // statements, whatever the scanner let through. Multiple results
        // (a CALL) are read to their end after every statement.
        if (!mysql_real_connect(m, node.socket.isEmpty() ? host.constData() : "localhost", user.constData(),
                                password.constData(), database.constData(),
                                node.socket.isEmpty() ? unsigned(node.port) : 0,
                                node.socket.isEmpty() ? nullptr : socket.constData(),
                                CLIENT_FOUND_ROWS | CLIENT_MULTI_RESULTS)) {
            const QString message = QString::fromUtf8(mysql_error(m));
            const unsigned code = mysql_errno(m);
            mysql_close(m);
            if (FTarget.clustered() && (isConnectionError(code) || code == 2005 || code == kNodeNotReady))
                throw NodeUnusable{node.label() + QStringLiteral(": ") + message};
            if (isConnectionError(code) || code == 2005 /* unknown host */)
                throw ServiceError(503, QStringLiteral("unavailable"),
                                   QStringLiteral("database unreachable: ") + message);
            throw ServiceError(500, QStringLiteral("database"), message);
        }
        FHandle = m;
        try {
            initSession();
        } catch (const ServiceError &e) {
            if (FTarget.clustered())
                throw NodeUnusable{node.label() + QStringLiteral(": ") + e.message()};
            throw;
        }
        mysql_get_character_set_info(FHandle, &FCharset);
    }

    int nodeIndex() const { return FNode; }
    void makeProbe() { FProbe = true; }
    DatabaseNode node() const { return FTarget.nodes.isEmpty() ? DatabaseNode{FTarget.host, FTarget.port, FTarget.socket}
                                                              : FTarget.nodes.at(FNode); }
    // Points the connection at another node; an open one is closed.
    void moveTo(int node)
    {
        if (node == FNode)
            return;
        close();
        FNode = node;
    }

    // Whether this (cluster) node can take requests: in the primary
    // component, ready and synced. Opens the connection when closed; any
    // failure counts as "no".
    bool healthy(QString *why)
    {
        try {
            ensureOpen();
            query("SHOW GLOBAL STATUS WHERE Variable_name IN ('wsrep_ready', 'wsrep_local_state', 'wsrep_cluster_status')");
            const QList<QStringList> rows = statusRows();
            QHash<QString, QString> status;
            for (const QStringList &r : rows)
                if (r.size() == 2)
                    status.insert(r.at(0).toLower(), r.at(1));
            const bool ok = status.value(QStringLiteral("wsrep_ready")).compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0
                            && status.value(QStringLiteral("wsrep_local_state")) == QLatin1String("4")
                            && status.value(QStringLiteral("wsrep_cluster_status")) == QLatin1String("Primary");
            if (!ok)
                *why = QStringLiteral("%1: ready %2, state %3, component %4")
                           .arg(node().label(), status.value(QStringLiteral("wsrep_ready"), QStringLiteral("?")),
                                status.value(QStringLiteral("wsrep_local_state"), QStringLiteral("?")),
                                status.value(QStringLiteral("wsrep_cluster_status"), QStringLiteral("?")));
            return ok;
        } catch (const ServiceError &e) {
            *why = node().label() + QStringLiteral(": ") + e.message();
        } catch (const NodeUnusable &e) {
            *why = e.message;
        } catch (const ConnectionLost &e) {
            *why = node().label() + QStringLiteral(": ") + e.message;
        }
        close();
        return false;
    }

    // Makes the node apply every write the cluster committed before now,
    // so that what follows reads them. False when it could not.
    bool catchUp()
    {
        try {
            ensureOpen();
            query("SET SESSION wsrep_sync_wait = 1");
            finish();
            query("SELECT 1");
            statusRows();
            query("SET SESSION wsrep_sync_wait = 0");
            finish();
            return true;
        } catch (...) {
            close();
            return false;
        }
    }

    // Reads wait until the node applied what the cluster committed before
    // them (wsrep_sync_wait), for a while after the writing node changed.
    // Set like become(): only when it differs, not counted as a change.
    void syncReads(bool on)
    {
        if (FSyncKnown && on == FSyncReads)
            return;
        const bool changedBefore = FSessionChanged;
        FSyncKnown = false;
        query(on ? QByteArray("SET SESSION wsrep_sync_wait = 1") : QByteArray("SET SESSION wsrep_sync_wait = 0"));
        finish();
        FSyncReads = on;
        FSyncKnown = true;
        FSessionChanged = changedBefore;
    }

    // The session every request starts from, set again after each reset:
    // the server reports any later change of it (session_track_state_change).
    void initSession()
    {
        QByteArray set = "SET SESSION session_track_state_change = ON";
        if (!FTarget.sqlMode.isNull())
            set += ", sql_mode = '" + FTarget.sqlMode.toLatin1() + "'";
        if (FTarget.statementTimeout > 0)
            set += ", max_statement_time = " + QByteArray::number(FTarget.statementTimeout);
        if (mysql_real_query(FHandle, set.constData(), set.size()) != 0) {
            const QString message = QString::fromUtf8(mysql_error(FHandle));
            close();
            throw ServiceError(500, QStringLiteral("database"), message);
        }
        FSessionChanged = false;
        FPending = false;
        FIdentityKnown = false;
        FSyncKnown = !FTarget.clustered(); // a new session does not wait
        FSyncReads = false;
    }

    // Runs with the given role (empty: none) and stamp user (0: none). Only
    // what differs from the connection's present identity is sent: a
    // thread keeps its connection, and so mostly its user. The change is
    // the service's own, so it does not count as one the request made; the
    // next request sets its own identity in turn.
    void become(const QByteArray &role, int userId)
    {
        const bool changedBefore = FSessionChanged;
        if (!FIdentityKnown || role != FRole) {
            FIdentityKnown = false;
            query(role.isEmpty() ? QByteArray("SET ROLE NONE") : "SET ROLE `" + role + '`');
            finish();
            FRole = role;
        }
        if (!FIdentityKnown || userId != FUser) {
            FIdentityKnown = false;
            query(userId > 0 ? "SET @quenlora_usuario = " + QByteArray::number(userId)
                             : QByteArray("SET @quenlora_usuario = NULL"));
            finish();
            FUser = userId;
        }
        FIdentityKnown = true;
        FSessionChanged = changedBefore;
    }

    // An idle connection has nothing to read unless the server closed it
    // (restart, wait_timeout, KILL): found before anything is sent, so
    // that a request never has to be sent twice.
    bool closedByServer()
    {
        if (!FHandle)
            return false;
        // One non-blocking look per request: a database restarted even a
        // moment ago must not cost the next request a 503.
        pollfd p{int(mysql_get_socket(FHandle)), POLLIN | POLLRDHUP, 0};
        return ::poll(&p, 1, 0) != 0;
    }

    MYSQL *handle() const { return FHandle; }
    unsigned mbMaxLen() const { return FCharset.mbmaxlen ? FCharset.mbmaxlen : 4; }

    QByteArray escape(const QByteArray &raw) const
    {
        QByteArray out(raw.size() * 2 + 1, Qt::Uninitialized);
        const unsigned long len = mysql_real_escape_string(FHandle, out.data(), raw.constData(), raw.size());
        out.truncate(qsizetype(len));
        return out;
    }

    // Runs one statement; its first result must then be read (or
    // discarded) and finish() called. Throws ConnectionLost or ServiceError
    // (500, the database's own message).
    void query(const QByteArray &sql)
    {
        if (pastDeadline())
            throw ServiceError(504, QStringLiteral("timeout"), budgetMessage());
        FPending = true;
        if (mysql_real_query(FHandle, sql.constData(), sql.size()) != 0)
            raise();
    }

    // Reads the results a statement gave after its first (a procedure's
    // further selects and its closing status), so that the connection is
    // ready for the next statement, and notes whether the session changed.
    void finish()
    {
        while (mysql_more_results(FHandle)) {
            if (mysql_next_result(FHandle) > 0)
                raise();
            if (MYSQL_RES *extra = mysql_use_result(FHandle))
                mysql_free_result(extra); // reads the rest of it
            else if (mysql_field_count(FHandle) != 0)
                raise();
        }
        FPending = false;
        if (serverStatus() & SERVER_SESSION_STATE_CHANGED)
            FSessionChanged = true;
    }

    [[noreturn]] void raise()
    {
        const unsigned code = mysql_errno(FHandle);
        const QString message = QString::fromUtf8(mysql_error(FHandle));
        if (isConnectionError(code)) {
            close();
            throw ConnectionLost{message};
        }
        if (code == kNodeNotReady && FTarget.clustered()) {
            close();
            throw NodeUnusable{node().label() + QStringLiteral(": ") + message};
        }
        // An error answer ends the statement: the connection is usable.
        FPending = false;
        if (code == ER_LOCK_DEADLOCK)
            // The database has rolled the whole transaction back: the caller
            // may run it again from its start.
            throw ServiceError(500, QStringLiteral("deadlock"), message);
        if (code == ER_TABLEACCESS_DENIED_ERROR || code == ER_COLUMNACCESS_DENIED_ERROR || code == ER_DBACCESS_DENIED_ERROR
            || code == ER_SPECIFIC_ACCESS_DENIED_ERROR || code == ER_PROCACCESS_DENIED_ERROR)
            throw ServiceError(403, QStringLiteral("forbidden"), refusalMessage(message));
        if (code == ER_STATEMENT_TIMEOUT)
            throw ServiceError(504, QStringLiteral("timeout"),
                               QStringLiteral("the statement ran longer than the %1 s this service allows")
                                   .arg(FTarget.statementTimeout));
        if (code == ER_QUERY_INTERRUPTED && timedOut())
            throw ServiceError(504, QStringLiteral("timeout"), budgetMessage());
        throw ServiceError(500, QStringLiteral("database"), message);
    }

    // The request ran something that may outlive it on the session.
    void requireReset() { FSessionChanged = true; }

    // Clears what an earlier request may have left in values the session
    // keeps without reporting them (LAST_INSERT_ID(), FOUND_ROWS()), before
    // a statement that reads them.
    void forgetEarlierRequests()
    {
        if (!FHandle)
            return;
        if (mysql_reset_connection(FHandle) != 0) {
            const QString message = QString::fromUtf8(mysql_error(FHandle));
            close();
            throw ServiceError(503, QStringLiteral("unavailable"), QStringLiteral("connection to the database lost: ") + message);
        }
        initSession();
        // The reset keeps the row count of the last select: a select of
        // no rows sets it to 0.
        query("SELECT 0 FROM DUAL WHERE 0");
        if (MYSQL_RES *none = mysql_store_result(FHandle))
            mysql_free_result(none);
        finish();
    }

    QString budgetMessage() const
    {
        return QStringLiteral("the request ran longer than the %1 s this service allows").arg(FTarget.statementTimeout);
    }

    // Returns the connection to the state every request starts from:
    // no transaction, the service's own session settings, no temporary
    // table, variable or lock left by the request. A connection in any
    // state it cannot vouch for is closed instead (opened again on next use).
    void settle()
    {
        if (!FHandle)
            return;
        if (FPending) {
            close(); // results not read to their end
            return;
        }
        const unsigned status = serverStatus();
        if (!FSessionChanged && (status & SERVER_STATUS_AUTOCOMMIT)) {
            if (status & SERVER_STATUS_IN_TRANS) {
                static const QByteArray sql("ROLLBACK");
                if (mysql_real_query(FHandle, sql.constData(), sql.size()) != 0)
                    close();
            }
            return;
        }
        // Rolls back, drops temporary tables, variables, prepared
        // statements and named locks, and sets every session variable back.
        if (mysql_reset_connection(FHandle) != 0) {
            close();
            return;
        }
        try {
            initSession();
        } catch (const ServiceError &) {
            // closed by initSession
        }
    }

    void rollback()
    {
        query("ROLLBACK");
        finish();
    }

private:
    unsigned serverStatus() const
    {
        unsigned int status = 0;
        mariadb_get_infov(FHandle, MARIADB_CONNECTION_SERVER_STATUS, &status);
        return status;
    }

    // Every row of a small result, as text.
    QList<QStringList> statusRows()
    {
        QList<QStringList> out;
        MYSQL_RES *res = mysql_store_result(FHandle);
        if (!res) {
            if (mysql_field_count(FHandle) != 0)
                raise();
            finish();
            return out;
        }
        const unsigned columns = mysql_num_fields(res);
        while (MYSQL_ROW row = mysql_fetch_row(res)) {
            QStringList values;
            for (unsigned i = 0; i < columns; ++i)
                values << QString::fromUtf8(row[i] ? row[i] : "");
            out << values;
        }
        mysql_free_result(res);
        finish();
        return out;
    }

    const PoolerTarget FTarget;
    int FNode = 0;
    bool FProbe = false;
    MYSQL *FHandle = nullptr;
    MY_CHARSET_INFO FCharset{};
    bool FPending = false;        // a statement's results are not read yet
    bool FSessionChanged = false; // reset before the next request
    bool FIdentityKnown = false;  // FRole and FUser are what the session has
    bool FSyncKnown = true;       // FSyncReads is what the session has
    bool FSyncReads = false;
    QByteArray FRole;
    int FUser = 0;
};

// Connections of one pooler, at most `capacity` at a time; a request waits
// for a free one. Connections are kept open between requests.
//
// Over a cluster, every connection handed out points at one node, the
// writer: the first node in the configured order that is healthy (ready,
// synced, in the primary component). Every service instance thus writes
// through the same node and certification conflicts stay rare. A watcher
// thread looks at the nodes every second, so the pool leaves a node that
// desyncs (a donor) or is cut off and comes back to a preferred node once
// it is synced again; a request that finds its node gone reports it and the
// writer is chosen again at once. After the writer changes, the new one
// first applies whatever the cluster committed (wsrep_sync_wait), and for
// kSyncSeconds every request's reads wait for that too: a write committed
// through the old node just before the change is seen.
class Pool {
public:
    static constexpr qint64 kSyncSeconds = 10;

    Pool(const PoolerTarget &target, int capacity) : FTarget(target), FCapacity(capacity)
    {
        if (!FTarget.clustered())
            return;
        for (int i = 0; i < FTarget.nodes.size(); ++i) {
            FProbes.push_back(std::make_unique<Connection>(FTarget, i));
            FProbes.back()->makeProbe();
        }
        FWriter = -1;
        FWatcher = std::thread([this] {
            std::unique_lock lock(FWatchMutex);
            while (!FStopping) {
                lock.unlock();
                elect();
                lock.lock();
                FWatchWake.wait_for(lock, std::chrono::seconds(1), [this] { return FStopping; });
            }
        });
    }

    ~Pool()
    {
        if (FWatcher.joinable()) {
            {
                std::lock_guard lock(FWatchMutex);
                FStopping = true;
            }
            FWatchWake.notify_all();
            FWatcher.join();
        }
    }

    const PoolerTarget &target() const { return FTarget; }

    // The node requests go to now; for a cluster with no usable node, the
    // nodes are looked at again first, and 503 answers when none is.
    int writer()
    {
        if (!FTarget.clustered())
            return 0;
        int w = FWriter.load();
        if (w < 0) {
            elect();
            w = FWriter.load();
        }
        if (w < 0)
            throw ServiceError(503, QStringLiteral("unavailable"),
                               QStringLiteral("no database node of pooler %1 is synced in the primary component: %2")
                                   .arg(FTarget.name, lastProblem()));
        return w;
    }

    bool syncReads() const
    {
        return FTarget.clustered() && QDateTime::currentMSecsSinceEpoch() < FSyncUntilMs.load();
    }

    // A request found `node` unusable: unless the writer changed meanwhile,
    // the nodes are looked at again now.
    void failed(int node, const QString &why)
    {
        if (!FTarget.clustered())
            return;
        {
            std::lock_guard lock(FProblemMutex);
            FProblem = why;
        }
        if (FWriter.load() == node)
            elect(node);
    }

    // Chooses the writer: the first healthy node in the configured order.
    // `failedNode` is known gone and is not asked again.
    void elect(int failedNode = -1)
    {
        std::lock_guard lock(FElectMutex);
        if (failedNode >= 0 && FWriter.load() != failedNode)
            return; // another request chose already
        // The probes are the pool's, not the request's: its time budget
        // does not apply to them.
        Database::Cancellation *const request = t_cancellation;
        t_cancellation = nullptr;
        struct Restore {
            Database::Cancellation *request;
            ~Restore() { t_cancellation = request; }
        } restore{request};
        int chosen = -1;
        QStringList problems;
        for (int i = 0; i < int(FProbes.size()); ++i) {
            QString why;
            if (i == failedNode) {
                FProbes[size_t(i)]->close();
                continue;
            }
            if (FProbes[size_t(i)]->healthy(&why)) {
                chosen = i;
                break;
            }
            problems << why;
        }
        if (!problems.isEmpty()) {
            std::lock_guard plock(FProblemMutex);
            FProblem = problems.join(QStringLiteral("; "));
        }
        const int before = FWriter.load();
        if (chosen == before)
            return;
        if (chosen >= 0 && !FProbes[size_t(chosen)]->catchUp())
            chosen = -1;
        FSyncUntilMs = QDateTime::currentMSecsSinceEpoch() + kSyncSeconds * 1000;
        FWriter = chosen;
        if (chosen >= 0)
            qInfo("pooler %s: requests go to database node %s", qPrintable(FTarget.name),
                  qPrintable(FTarget.nodes.at(chosen).label()));
        else
            qWarning("pooler %s: no database node is usable (%s)", qPrintable(FTarget.name), qPrintable(lastProblem()));
    }

    // A thread gets back the connection it used last when that one is free:
    // the same service thread and database thread keep talking to each
    // other, as a client with its own connection would, which the
    // scheduler and the caches reward.
    std::unique_ptr<Connection> acquire()
    {
        thread_local std::pair<const Pool *, const Connection *> last{nullptr, nullptr};
        // Chosen before the pool is locked: choosing may wait on nodes.
        const int w = FTarget.clustered() ? writer() : 0;
        std::unique_lock lock(FMutex);
        if (!FFree.wait_for(lock, std::chrono::milliseconds(g_limits.poolWaitMs),
                            [this] { return !FIdle.empty() || FTotal < FCapacity; }))
            throw ServiceError(503, QStringLiteral("unavailable"),
                               QStringLiteral("all %1 database connections of pooler %2 stayed busy for %3 s; try again")
                                   .arg(FCapacity)
                                   .arg(FTarget.name)
                                   .arg(g_limits.poolWaitMs / 1000.0));
        if (FTarget.clustered()) {
            // A connection to another node than the writer is closed and
            // opened again on the writer.
            if (!FIdle.empty()) {
                auto c = std::move(FIdle.back());
                FIdle.pop_back();
                c->moveTo(w);
                return c;
            }
            ++FTotal;
            return std::make_unique<Connection>(FTarget, w);
        }
        if (!FIdle.empty()) {
            auto pick = FIdle.end() - 1;
            if (last.first == this)
                for (auto it = FIdle.begin(); it != FIdle.end(); ++it)
                    if (it->get() == last.second) {
                        pick = it;
                        break;
                    }
            auto c = std::move(*pick);
            FIdle.erase(pick);
            last = {this, c.get()};
            return c;
        }
        ++FTotal;
        auto c = std::make_unique<Connection>(FTarget);
        last = {this, c.get()};
        return c;
    }

    void release(std::unique_ptr<Connection> c)
    {
        std::lock_guard lock(FMutex);
        FIdle.push_back(std::move(c));
        FFree.notify_one();
    }

private:
    QString lastProblem()
    {
        std::lock_guard lock(FProblemMutex);
        return FProblem;
    }

    const PoolerTarget FTarget;
    const int FCapacity;
    std::mutex FMutex;
    std::condition_variable FFree;
    std::vector<std::unique_ptr<Connection>> FIdle;
    int FTotal = 0;

    std::atomic<int> FWriter{0};
    std::atomic<qint64> FSyncUntilMs{0};
    std::mutex FElectMutex; // held while choosing; guards FProbes
    std::vector<std::unique_ptr<Connection>> FProbes;
    std::mutex FProblemMutex;
    QString FProblem;
    std::mutex FWatchMutex;
    std::condition_variable FWatchWake;
    bool FStopping = false;
    std::thread FWatcher;
};

// Pools made by configure() before the service starts are looked up
// without a lock; others (the command-line tools) are made on first use.
std::map<QString, std::unique_ptr<Pool>> g_configuredPools;
std::mutex g_poolsMutex;
std::map<QString, std::unique_ptr<Pool>> g_otherPools;

Pool &poolFor(const PoolerTarget &target)
{
    const auto it = g_configuredPools.find(target.name);
    if (it != g_configuredPools.end())
        return *it->second;
    std::lock_guard lock(g_poolsMutex);
    auto &slot = g_otherPools[target.name];
    if (!slot)
        slot = std::make_unique<Pool>(target, 8);
    return *slot;
}

// A connection borrowed from its pool for one request.
class Lease {
public:
    explicit Lease(const PoolerTarget &target) : FPool(poolFor(target)), FConnection(FPool.acquire()) {}
    explicit Lease(Pool &pool) : FPool(pool), FConnection(FPool.acquire()) {}
    ~Lease() { FPool.release(std::move(FConnection)); }
    Lease(const Lease &) = delete;
    Lease &operator=(const Lease &) = delete;
    Connection &operator*() const { return *FConnection; }

private:
    Pool &FPool;
    std::unique_ptr<Connection> FConnection;
};

void takeIdentity(Connection &c);

// Runs op on a borrowed connection and leaves that connection clean for the
// next request, whatever op did or threw. A statement is sent at most once:
// a connection the server closed while idle is found and opened again before
// anything is sent; one lost after that answers 503 and the client repeats
// the request (with its request id, a write then runs at most once).
//
// Over a cluster, a node found unusable before anything was sent (it does
// not answer, or it refuses as outside the primary component) makes the
// pool choose its writer again and the request goes there. When the node
// goes while the request runs, the request is run again whole on the new
// writer when `again` says that is safe: a read, or a write whose request
// id is looked up first (its recorded answer when it committed).
enum class Again { Never, Whole };

template<typename Op>
auto withConnection(const PoolerTarget &target, Op &&op, Again again = Again::Whole)
    -> decltype(op(std::declval<Connection &>()))
{
    Pool &pool = poolFor(target);
    const int tries = target.clustered() ? int(target.nodes.size()) + 1 : 1;
    for (int attempt = 1;; ++attempt) {
        const Lease lease(pool);
        Connection &c = *lease;
        if (c.closedByServer())
            c.close();
        try {
            c.ensureOpen();
        } catch (const NodeUnusable &gone) {
            pool.failed(c.nodeIndex(), gone.message);
            if (attempt < tries)
                continue;
            throw ServiceError(503, QStringLiteral("unavailable"), QStringLiteral("database unreachable: ") + gone.message);
        }
        // The client may go away while the statement runs: its watcher then
        // stops the statement through another connection.
        struct Watched {
            explicit Watched(const PoolerTarget &t, MYSQL *m, int node)
            {
                if (!t_cancellation)
                    return;
                std::lock_guard lock(t_cancellation->mutex);
                t_cancellation->target = &t;
                t_cancellation->node = node;
                t_cancellation->serverThread = mysql_thread_id(m);
                // The statement time-out bounds the whole request, however
                // many statements it runs.
                if (t.statementTimeout > 0 && t_cancellation->deadline.time_since_epoch().count() == 0)
                    t_cancellation->deadline = std::chrono::steady_clock::now()
                                               + std::chrono::milliseconds(qint64(t.statementTimeout * 1000));
            }
            ~Watched()
            {
                if (!t_cancellation)
                    return;
                std::lock_guard lock(t_cancellation->mutex);
                t_cancellation->serverThread = 0;
            }
        } watched(pool.target(), c.handle(), c.nodeIndex());
        t_answerBytes = 0;
        try {
            if (target.clustered())
                c.syncReads(pool.syncReads());
            takeIdentity(c);
            auto result = op(c);
            c.settle();
            return result;
        } catch (const ConnectionLost &lost) {
            if (target.clustered()) {
                pool.failed(c.nodeIndex(), c.node().label() + QStringLiteral(": ") + lost.message);
                if (again == Again::Whole && attempt < tries)
                    continue;
            }
            throw ServiceError(503, QStringLiteral("unavailable"),
                               QStringLiteral("connection to the database lost: ") + lost.message);
        } catch (const NodeUnusable &gone) {
            // The node refused the statement: nothing of it ran, but earlier
            // statements of the request may have.
            pool.failed(c.nodeIndex(), gone.message);
            if (again == Again::Whole && attempt < tries)
                continue;
            throw ServiceError(503, QStringLiteral("unavailable"), QStringLiteral("database unreachable: ") + gone.message);
        } catch (...) {
            c.settle();
            throw;
        }
    }
}

template<typename Op>
auto withConnection(const PoolerTarget &target, Again again, Op &&op) -> decltype(op(std::declval<Connection &>()))
{
    return withConnection(target, std::forward<Op>(op), again);
}

QByteArray renderValue(const Connection &c, const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QByteArrayLiteral("NULL");
    case QJsonValue::Bool:
        return v.toBool() ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
    case QJsonValue::Double: {
        const double d = v.toDouble();
        if (!std::isfinite(d))
            throw ServiceError::badRequest(QStringLiteral("a number parameter must be finite"));
        if (std::floor(d) == d && std::fabs(d) < 9007199254740992.0)
            return QByteArray::number(qint64(d));
        // The shortest text that reads back as the same double: 0.1, not
        // 0.10000000000000001 (a DECIMAL column would keep the tail).
        return QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::String:
        return '\'' + c.escape(v.toString().toUtf8()) + '\'';
    default:
        throw ServiceError::badRequest(QStringLiteral("a parameter value must be text, a number, a boolean or null"));
    }
}

QJsonObject requireObject(const QJsonObject &request, const QString &key)
{
    const QJsonValue v = request.value(key);
    if (v.isUndefined() || v.isNull())
        return {};
    if (!v.isObject())
        throw ServiceError::badRequest(QStringLiteral("'%1' must be an object").arg(key));
    return v.toObject();
}

QString requireString(const QJsonObject &request, const QString &key)
{
    const QJsonValue v = request.value(key);
    if (!v.isString() || v.toString().trimmed().isEmpty())
        throw ServiceError::badRequest(QStringLiteral("'%1' is missing or not a text").arg(key));
    return v.toString();
}

// What a column holds, decided once per result from its metadata; the
// protocol names it with kindName().
enum class FieldKind { Integer, Boolean, Decimal, Float, Date, DateTime, Time, Text, String, Blob };

const char *kindName(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Integer: return "integer";
    case FieldKind::Boolean: return "boolean";
    case FieldKind::Decimal: return "decimal";
    case FieldKind::Float: return "float";
    case FieldKind::Date: return "date";
    case FieldKind::DateTime: return "datetime";
    case FieldKind::Time: return "time";
    case FieldKind::Text: return "text";
    case FieldKind::String: return "string";
    case FieldKind::Blob: return "blob";
    }
    return "string";
}

FieldKind fieldKind(const MYSQL_FIELD &f)
{
    const bool binary = f.charsetnr == 63;
    switch (f.type) {
    case MYSQL_TYPE_TINY:
        return f.length == 1 ? FieldKind::Boolean : FieldKind::Integer;
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_YEAR:
    case MYSQL_TYPE_BIT:
        return FieldKind::Integer;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        return FieldKind::Decimal;
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
        return FieldKind::Float;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
        return FieldKind::Date;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return FieldKind::DateTime;
    case MYSQL_TYPE_TIME:
        return FieldKind::Time;
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
        return binary ? FieldKind::Blob : FieldKind::Text;
    case MYSQL_TYPE_GEOMETRY:
        return FieldKind::Blob;
    default: // char, varchar, enum, set, json
        return binary ? FieldKind::Blob : FieldKind::String;
    }
}

// Declared size of a column in characters for text, in bytes otherwise.
qint64 fieldSize(const Connection &c, const MYSQL_FIELD &f, FieldKind kind)
{
    const qint64 size = qint64(f.length);
    if ((kind == FieldKind::String || kind == FieldKind::Text) && f.charsetnr != 63)
        return size / c.mbMaxLen();
    return size;
}

QJsonValue cellValue(FieldKind kind, const MYSQL_FIELD &f, const char *data, unsigned long len)
{
    if (!data)
        return QJsonValue::Null;
    const QByteArray raw = QByteArray::fromRawData(data, qsizetype(len));
    if (kind == FieldKind::Integer) {
        if (f.type == MYSQL_TYPE_BIT) {
            quint64 v = 0;
            for (char ch : raw)
                v = (v << 8) | quint8(ch);
            return double(v);
        }
        bool ok = false;
        const qint64 v = raw.toLongLong(&ok);
        if (ok && std::llabs(v) < 9007199254740992LL)
            return double(v);
        return QString::fromLatin1(raw); // beyond a double's exact range
    }
    if (kind == FieldKind::Boolean)
        return raw != "0";
    if (kind == FieldKind::Float)
        return raw.toDouble();
    if (kind == FieldKind::Date || kind == FieldKind::DateTime) {
        // Zero dates (what a non-strict server stores for an empty text)
        // read as null.
        if (raw.startsWith("0000-00-00"))
            return QJsonValue::Null;
        return QString::fromLatin1(raw);
    }
    if (kind == FieldKind::Blob)
        return QString::fromLatin1(raw.toBase64());
    return QString::fromUtf8(raw);
}

// Stops reading a result that went over the cap: the rest is never read,
// the connection goes (and with it any transaction), and the server stops
// the statement when it can no longer send.
[[noreturn]] void refuseLargeResult(Connection &c, MYSQL_RES *res)
{
    ::shutdown(int(mysql_get_socket(c.handle())), SHUT_RDWR);
    mysql_free_result(res);
    c.close();
    throw ServiceError(500, QStringLiteral("too_large"),
                       QStringLiteral("the result exceeds %1 bytes; narrow the query (filter or LIMIT)")
                           .arg(g_limits.maxResultBytes));
}

// Fields and rows of the statement just run; empty when it gave no rows.
// Rows are streamed and counted against the request's result cap.
void readResult(Connection &c, QJsonObject &out)
{
    MYSQL *m = c.handle();
    if (mysql_field_count(m) == 0) {
        c.finish();
        out.insert(QStringLiteral("fields"), QJsonArray());
        out.insert(QStringLiteral("rows"), QJsonArray());
        return;
    }
    MYSQL_RES *res = mysql_use_result(m);
    if (!res)
        c.raise();
    const unsigned count = mysql_num_fields(res);
    const MYSQL_FIELD *fields = mysql_fetch_fields(res);
    std::vector<FieldKind> kinds;
    kinds.reserve(count);
    QJsonArray fieldArray;
    for (unsigned i = 0; i < count; ++i) {
        const MYSQL_FIELD &f = fields[i];
        const FieldKind kind = fieldKind(f);
        kinds.push_back(kind);
        const qint64 size = fieldSize(c, f, kind);
        QJsonObject fo;
        fo.insert(QStringLiteral("name"), QString::fromUtf8(f.name, int(f.name_length)));
        fo.insert(QStringLiteral("type"), QLatin1String(kindName(kind)));
        fo.insert(QStringLiteral("size"), double(size));
        fo.insert(QStringLiteral("nullable"), !(f.flags & NOT_NULL_FLAG));
        fo.insert(QStringLiteral("autoIncrement"), bool(f.flags & AUTO_INCREMENT_FLAG));
        fo.insert(QStringLiteral("primaryKey"), bool(f.flags & PRI_KEY_FLAG));
        fo.insert(QStringLiteral("table"), QString::fromUtf8(f.org_table, int(f.org_table_length)));
        fo.insert(QStringLiteral("decimals"), int(f.decimals));
        fieldArray.append(fo);
    }
    QJsonArray rows;
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
        const unsigned long *lengths = mysql_fetch_lengths(res);
        QJsonArray r;
        // About what the row takes in the JSON answer: its values, their
        // quotes and separators.
        qint64 bytes = 2;
        for (unsigned i = 0; i < count; ++i) {
            r.append(cellValue(kinds[i], fields[i], row[i], lengths[i]));
            bytes += qint64(lengths[i]) + 3;
        }
        t_answerBytes += bytes;
        if (t_answerBytes > g_limits.maxResultBytes)
            refuseLargeResult(c, res);
        rows.append(r);
    }
    const bool failed = mysql_errno(m) != 0;
    mysql_free_result(res);
    if (failed)
        c.raise();
    c.finish();
    out.insert(QStringLiteral("fields"), fieldArray);
    out.insert(QStringLiteral("rows"), rows);
}

// --- the open answer written straight to JSON text (the hot path) ----------

void appendJsonString(QByteArray &out, const char *data, qsizetype len)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    qsizetype start = 0;
    for (qsizetype i = 0; i < len; ++i) {
        const unsigned char ch = static_cast<unsigned char>(data[i]);
        if (ch >= 0x20 && ch != '"' && ch != '\\')
            continue;
        out.append(data + start, i - start);
        switch (ch) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            out += "\\u00";
            out += hex[ch >> 4];
            out += hex[ch & 0xF];
        }
        start = i + 1;
    }
    out.append(data + start, len - start);
    out += '"';
}

void appendJsonText(QByteArray &out, const char *data, qsizetype len)
{
    // Text that is not valid UTF-8 (a column in another character set) is
    // repaired the way a JSON library would, with replacement characters.
    for (qsizetype i = 0; i < len; ++i) {
        if (static_cast<unsigned char>(data[i]) >= 0x80) {
            const QByteArray clean = QString::fromUtf8(data, len).toUtf8();
            appendJsonString(out, clean.constData(), clean.size());
            return;
        }
    }
    appendJsonString(out, data, len);
}

void appendCell(QByteArray &out, FieldKind kind, const MYSQL_FIELD &f, const char *data, unsigned long len)
{
    if (!data) {
        out += "null";
        return;
    }
    const QJsonValue v = (kind == FieldKind::String || kind == FieldKind::Text)
                             ? QJsonValue(QJsonValue::Undefined)
                             : cellValue(kind, f, data, len);
    switch (v.type()) {
    case QJsonValue::Undefined:
        appendJsonText(out, data, qsizetype(len));
        return;
    case QJsonValue::Null:
        out += "null";
        return;
    case QJsonValue::Bool:
        out += v.toBool() ? "true" : "false";
        return;
    case QJsonValue::Double:
        if (kind == FieldKind::Integer && f.type != MYSQL_TYPE_BIT)
            out.append(data, qsizetype(len)); // the database's own digits
        else
            out += QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
        return;
    default: {
        const QByteArray text = v.toString().toUtf8();
        appendJsonString(out, text.constData(), text.size());
    }
    }
}

// {"fields":[…],"rows":[…]} of the statement just run, as JSON text.
// Rows are streamed from the database (not stored first) and the answer is
// capped: a huge result costs the cap, not the whole table.
QByteArray resultJson(Connection &c)
{
    MYSQL *m = c.handle();
    if (mysql_field_count(m) == 0) {
        const QByteArray out = "{\"fields\":[],\"rows\":[],\"rowsAffected\":"
                               + QByteArray::number(qint64(mysql_affected_rows(m))) + '}';
        c.finish();
        return out;
    }
    MYSQL_RES *res = mysql_use_result(m);
    if (!res)
        c.raise();
    const unsigned count = mysql_num_fields(res);
    const MYSQL_FIELD *fields = mysql_fetch_fields(res);
    std::vector<FieldKind> kinds;
    kinds.reserve(count);
    QByteArray out;
    out.reserve(4096);
    out += "{\"fields\":[";
    for (unsigned i = 0; i < count; ++i) {
        const MYSQL_FIELD &f = fields[i];
        const FieldKind kind = fieldKind(f);
        kinds.push_back(kind);
        const qint64 size = fieldSize(c, f, kind);
        if (i)
            out += ',';
        out += "{\"name\":";
        appendJsonText(out, f.name, qsizetype(f.name_length));
        out += QByteArray(",\"type\":\"") + kindName(kind) + "\",\"size\":" + QByteArray::number(size);
        out += (f.flags & NOT_NULL_FLAG) ? ",\"nullable\":false" : ",\"nullable\":true";
        out += (f.flags & AUTO_INCREMENT_FLAG) ? ",\"autoIncrement\":true" : ",\"autoIncrement\":false";
        out += (f.flags & PRI_KEY_FLAG) ? ",\"primaryKey\":true" : ",\"primaryKey\":false";
        out += ",\"table\":";
        appendJsonText(out, f.org_table, qsizetype(f.org_table_length));
        out += ",\"decimals\":" + QByteArray::number(f.decimals) + '}';
    }
    out += "],\"rows\":[";
    bool firstRow = true;
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
        const unsigned long *lengths = mysql_fetch_lengths(res);
        out += firstRow ? "[" : ",[";
        firstRow = false;
        for (unsigned i = 0; i < count; ++i) {
            if (i)
                out += ',';
            appendCell(out, kinds[i], fields[i], row[i], lengths[i]);
        }
        out += ']';
        if (t_answerBytes + out.size() > g_limits.maxResultBytes)
            refuseLargeResult(c, res);
    }
    const bool failed = mysql_errno(m) != 0;
    mysql_free_result(res);
    if (failed)
        c.raise();
    c.finish();
    out += "]}";
    t_answerBytes += out.size();
    return out;
}

void discardResult(Connection &c)
{
    if (mysql_field_count(c.handle()) != 0) {
        MYSQL_RES *res = mysql_use_result(c.handle());
        if (!res)
            c.raise();
        mysql_free_result(res);
    }
    c.finish();
}

double rowsAffected(Connection &c)
{
    const my_ulonglong n = mysql_affected_rows(c.handle());
    return n == my_ulonglong(-1) ? 0.0 : double(n);
}

// Every row of a statement's result, as text.
QList<QStringList> textRows(Connection &c)
{
    QList<QStringList> out;
    if (mysql_field_count(c.handle()) == 0) {
        c.finish();
        return out;
    }
    MYSQL_RES *res = mysql_store_result(c.handle());
    if (!res)
        c.raise();
    const unsigned columns = mysql_num_fields(res);
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
        const unsigned long *lengths = mysql_fetch_lengths(res);
        QStringList values;
        for (unsigned i = 0; i < columns; ++i)
            values << (row[i] ? QString::fromUtf8(row[i], qsizetype(lengths[i])) : QString());
        out << values;
    }
    mysql_free_result(res);
    c.finish();
    return out;
}

const QString kSessionEnded = QStringLiteral("Sua sessão terminou (tempo esgotado, saída do sistema ou senha "
                                             "alterada). Entre novamente com seu usuário e senha.");

// Sessions found lately: a lookup per request would double the database's
// work for a small statement. A session ended through this service (log-off,
// password change) is forgotten at once; one ended elsewhere (another
// instance, a user deactivated in the database) within kSessionRecheckMs.
constexpr qint64 kSessionRecheckMs = 2000;
struct KnownSession {
    int userId = 0;
    QString role;
    qint64 checkedMs = 0;
};
std::shared_mutex g_sessionsMutex;
QHash<QByteArray, KnownSession> g_sessions;

// The request's identity on this connection.
void takeIdentity(Connection &c)
{
    Database::Identity *who = t_identity;
    if (!who || who->kind == Database::Identity::Kind::Unchanged)
        return;
    if (who->kind == Database::Identity::Kind::Service) {
        c.become(Database::kServiceRole, 0);
        return;
    }
    if (who->userId == 0) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        std::shared_lock lock(g_sessionsMutex);
        const auto it = g_sessions.constFind(who->tokenHash);
        if (it != g_sessions.constEnd() && now - it->checkedMs < kSessionRecheckMs) {
            who->userId = it->userId;
            who->role = it->role;
        }
    }
    if (who->userId == 0) {
        c.query("SELECT USER_ID, ROLE_NAME, LAST_SEEN < NOW() - INTERVAL 60 SECOND FROM pooler_session WHERE TOKEN_HASH = '"
                + c.escape(who->tokenHash) + "' AND LAST_SEEN > NOW() - INTERVAL "
                + QByteArray::number(who->idleSeconds) + " SECOND AND CREATED_AT > NOW() - INTERVAL "
                + QByteArray::number(who->maxSeconds) + " SECOND");
        const QList<QStringList> found = textRows(c);
        if (found.isEmpty())
            throw ServiceError(401, QStringLiteral("session"), kSessionEnded);
        who->userId = found.at(0).at(0).toInt();
        who->role = found.at(0).at(1);
        // Idle time is counted by the minute: one write a minute per
        // session, not one per request.
        if (found.at(0).at(2) == QLatin1String("1")) {
            c.query("UPDATE pooler_session SET LAST_SEEN = NOW() WHERE TOKEN_HASH = '" + c.escape(who->tokenHash) + "'");
            discardResult(c);
        }
        std::unique_lock lock(g_sessionsMutex);
        if (g_sessions.size() > 10000)
            g_sessions.clear();
        g_sessions.insert(who->tokenHash, KnownSession{who->userId, who->role, QDateTime::currentMSecsSinceEpoch()});
    }
    c.become(who->role.toUtf8(), who->userId);
}

// Clients repeat the same few statements with other parameters, so the
// scanned form of short statements is kept, shared by every connection
// thread and bounded in size. Every check below still runs on each
// request; text the scanner refused is never kept.
std::shared_mutex g_scannedMutex;
QHash<QString, SqlStatement> g_scanned;
constexpr qsizetype kScannedEntries = 512;
constexpr qsizetype kScannedLength = 4096;

SqlStatement scanStatement(const QString &sql)
{
    if (sql.size() > kScannedLength)
        return SqlStatement(sql);
    {
        std::shared_lock lock(g_scannedMutex);
        const auto it = g_scanned.constFind(sql);
        if (it != g_scanned.constEnd())
            return *it;
    }
    SqlStatement st(sql);
    std::unique_lock lock(g_scannedMutex);
    if (g_scanned.size() >= kScannedEntries)
        g_scanned.clear();
    g_scanned.insert(sql, st);
    return st;
}

SqlStatement parseForSharedConnection(const QString &sql)
{
    const SqlStatement st = scanStatement(sql);
    if (st.changesSession())
        throw ServiceError::badRequest(
            QStringLiteral("%1 statements are not accepted: connections are shared between clients")
                .arg(st.firstKeyword()));
    return st;
}

// Whether a statement reads what the session keeps from earlier statements
// without reporting it: another request's generated key or row count must
// never show through. Literals count too: a needless reset costs little.
bool readsCarriedState(const QString &sql)
{
    static const QRegularExpression carried(
        QStringLiteral("(last_insert_id|found_rows|row_count)\\s*\\(|@@(session\\s*\\.\\s*)?`?(identity|last_insert_id)"),
        QRegularExpression::CaseInsensitiveOption);
    return carried.match(sql).hasMatch();
}

// The value an insert gives for a column (names compare without case).
QJsonValue values(const QJsonObject &change, const QString &name)
{
    const QJsonObject given = change.value(QStringLiteral("values")).toObject();
    for (auto it = given.begin(); it != given.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    return QJsonValue::Null;
}

QString quoteIdentifier(const QString &name)
{
    QString n = name;
    n.replace(QLatin1Char('`'), QStringLiteral("``"));
    return QLatin1Char('`') + n + QLatin1Char('`');
}

// Runs a statement whose results are not wanted.
void run(Connection &c, const QByteArray &sql)
{
    c.query(sql);
    discardResult(c);
}

// --- request ids: a write runs at most once ---------------------------------

// The write request's id ("requestId", or the X-Request-Id header the
// handler copies in), or an empty text when it carries none.
QString requestIdOf(const QJsonObject &request)
{
    const QJsonValue v = request.value(QStringLiteral("requestId"));
    if (v.isUndefined() || v.isNull())
        return {};
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9._:{}-]{8,64}$"));
    if (!v.isString() || !shape.match(v.toString()).hasMatch())
        throw ServiceError::badRequest(
            QStringLiteral("'requestId' must be 8 to 64 letters, digits or . _ : - { }"));
    return v.toString();
}

// The signed-in user a request id is recorded for ("NULL" for the
// service's own tools): an id is answered only to the user who sent it.
QByteArray requesterSql()
{
    const Database::Identity *who = t_identity;
    return who && who->userId > 0 ? QByteArray::number(who->userId) : QByteArray("NULL");
}

// A request id and what it stands for (a digest of the operation and its
// body): the id names one request, never another's.
struct RequestKey {
    QString id;
    QByteArray digest;
    bool isEmpty() const { return id.isEmpty(); }
};

RequestKey requestKeyOf(const QJsonObject &request, const QByteArray &digest)
{
    return {requestIdOf(request), digest};
}

// The answer recorded for a request id, when that request was committed.
// A record of another request under the same id is refused (409): its
// outcome is not this request's.
std::optional<QJsonObject> recordedAnswer(Connection &c, const RequestKey &key)
{
    if (key.isEmpty())
        return std::nullopt;
    c.query("SELECT ANSWER, REQUEST_DIGEST, USER_ID <=> " + requesterSql() + " FROM pooler_request WHERE ID = '"
            + c.escape(key.id.toUtf8()) + "'");
    QJsonObject found;
    readResult(c, found);
    const QJsonArray rows = found.value(QStringLiteral("rows")).toArray();
    if (rows.isEmpty())
        return std::nullopt;
    const QJsonArray row = rows.at(0).toArray();
    // Answers recorded before ids were bound to their body have no digest.
    const QJsonValue digest = row.at(1);
    if ((!digest.isNull() && digest.toString().toLatin1() != key.digest) || row.at(2).toVariant().toInt() != 1)
        throw ServiceError(409, QStringLiteral("request_id_reused"),
                           QStringLiteral("O identificador desta gravação (%1) já foi usado por outro usuário ou em outra "
                                          "requisição; nada foi gravado.")
                               .arg(key.id));
    return QJsonDocument::fromJson(row.at(0).toString().toUtf8()).object();
}

// Records the answer in the open transaction. False when a request with the
// same id committed meanwhile (sent twice at once): the caller rolls back
// and answers the recorded outcome.
bool recordAnswer(Connection &c, const RequestKey &key, const QJsonObject &answer)
{
    if (key.isEmpty())
        return true;
    const QByteArray digest = key.digest.isEmpty() ? QByteArray("NULL") : '\'' + c.escape(key.digest) + '\'';
    try {
        run(c, "INSERT INTO pooler_request (ID, ANSWER, REQUEST_DIGEST, USER_ID, CREATED_AT) VALUES ('"
                   + c.escape(key.id.toUtf8()) + "', '" + c.escape(QJsonDocument(answer).toJson(QJsonDocument::Compact))
                   + "', " + digest + ", " + requesterSql() + ", NOW())");
    } catch (const ServiceError &e) {
        if (mysql_errno(c.handle()) == ER_DUP_ENTRY)
            return false;
        throw;
    }
    return true;
}

// A write runs again whole after its node failed only when its request id
// tells whether the first run committed.
Again againFor(const RequestKey &key)
{
    return key.isEmpty() ? Again::Never : Again::Whole;
}

// Commits the write with its answer recorded, or, when the same id won the
// race, rolls it back and answers what that one recorded.
QJsonObject commitRecorded(Connection &c, const RequestKey &key, const QJsonObject &answer)
{
    if (!recordAnswer(c, key, answer)) {
        c.rollback();
        if (const auto recorded = recordedAnswer(c, key))
            return *recorded;
        throw ServiceError(503, QStringLiteral("unavailable"), QStringLiteral("request %1 is still running").arg(key.id));
    }
    run(c, "COMMIT");
    return answer;
}

} // namespace

namespace Database {

QByteArray open(const PoolerTarget &target, const QJsonObject &request)
{
    const QString text = requireString(request, QStringLiteral("sql"));
    const SqlStatement st = parseForSharedConnection(text);
    const QJsonObject params = requireObject(request, QStringLiteral("params"));
    return withConnection(target, [&](Connection &c) {
        if (readsCarriedState(text))
            c.forgetEarlierRequests();
        const QByteArray sql = st.bind(params, [&](const QJsonValue &v) { return renderValue(c, v); });
        if (st.touchesSession())
            c.requireReset();
        c.query(sql);
        return resultJson(c);
    });
}

QByteArray openMany(const PoolerTarget &target, const QJsonObject &request)
{
    const QJsonValue listValue = request.value(QStringLiteral("statements"));
    if (!listValue.isArray() || listValue.toArray().isEmpty())
        throw ServiceError::badRequest(QStringLiteral("'statements' is missing or empty"));
    const QJsonArray list = listValue.toArray();
    std::vector<std::pair<SqlStatement, QJsonObject>> items;
    items.reserve(size_t(list.size()));
    bool carried = false;
    for (qsizetype i = 0; i < list.size(); ++i) {
        try {
            if (!list.at(i).isObject())
                throw ServiceError::badRequest(QStringLiteral("a statement must be an object"));
            const QJsonObject o = list.at(i).toObject();
            const QString text = requireString(o, QStringLiteral("sql"));
            carried = carried || readsCarriedState(text);
            SqlStatement st = parseForSharedConnection(text);
            // The read-only transaction below refuses writes; statements that
            // would end it by themselves are refused here.
            const QString first = st.firstKeyword().toLower();
            if (st.commitsImplicitly()
                || (first != QLatin1String("select") && first != QLatin1String("with") && first != QLatin1String("(")))
                throw ServiceError::badRequest(
                    QStringLiteral("only SELECT statements can be opened together (got %1)").arg(st.firstKeyword()));
            items.emplace_back(std::move(st), requireObject(o, QStringLiteral("params")));
        } catch (ServiceError &e) {
            throw e.with(QStringLiteral("statement"), double(i));
        }
    }
    return withConnection(target, [&](Connection &c) {
        if (carried)
            c.forgetEarlierRequests();
        // One snapshot for every statement: the data sets of a report agree
        // with each other.
        run(c, "START TRANSACTION READ ONLY");
        QByteArray out = "{\"results\":[";
        for (size_t i = 0; i < items.size(); ++i) {
            try {
                const QByteArray sql =
                    items[i].first.bind(items[i].second, [&](const QJsonValue &v) { return renderValue(c, v); });
                if (items[i].first.touchesSession())
                    c.requireReset();
                c.query(sql);
                if (i)
                    out += ',';
                out += resultJson(c);
            } catch (ServiceError &e) {
                throw e.with(QStringLiteral("statement"), double(i));
            }
        }
        run(c, "COMMIT");
        out += "]}";
        return out;
    });
}

QJsonObject execute(const PoolerTarget &target, const QJsonObject &request, const QByteArray &digest)
{
    const QString text = requireString(request, QStringLiteral("sql"));
    const SqlStatement st = parseForSharedConnection(text);
    const QJsonObject params = requireObject(request, QStringLiteral("params"));
    const RequestKey requestId = requestKeyOf(request, digest);
    return withConnection(target, againFor(requestId), [&](Connection &c) {
        if (const auto recorded = recordedAnswer(c, requestId))
            return *recorded;
        if (readsCarriedState(text))
            c.forgetEarlierRequests();
        const QByteArray sql = st.bind(params, [&](const QJsonValue &v) { return renderValue(c, v); });
        if (st.touchesSession())
            c.requireReset();
        // With an id the statement and its record commit together; a
        // statement that commits by itself can only be recorded after.
        const bool atomic = !requestId.isEmpty() && !st.commitsImplicitly();
        if (atomic)
            run(c, "START TRANSACTION");
        c.query(sql);
        discardResult(c);
        QJsonObject out;
        out.insert(QStringLiteral("rowsAffected"), rowsAffected(c));
        out.insert(QStringLiteral("lastInsertId"), double(mysql_insert_id(c.handle())));
        if (atomic)
            return commitRecorded(c, requestId, out);
        if (!requestId.isEmpty())
            recordAnswer(c, requestId, out);
        return out;
    });
}

QJsonObject apply(const PoolerTarget &target, const QJsonObject &request, const QByteArray &digest)
{
    const QString table = requireString(request, QStringLiteral("table"));
    const QString keyField = requireString(request, QStringLiteral("keyField"));
    const QJsonValue changesValue = request.value(QStringLiteral("changes"));
    if (!changesValue.isArray())
        throw ServiceError::badRequest(QStringLiteral("'changes' is missing or not a list"));
    const QJsonArray changes = changesValue.toArray();

    // The shape of every change is checked before anything reaches the
    // database.
    for (qsizetype i = 0; i < changes.size(); ++i) {
        const QJsonObject ch = changes.at(i).toObject();
        const QString op = ch.value(QStringLiteral("op")).toString();
        auto bad = [&](const QString &what) {
            return ServiceError::badRequest(QStringLiteral("change %1: %2").arg(i).arg(what)).with(
                QStringLiteral("change"), double(i));
        };
        if (!changes.at(i).isObject())
            throw bad(QStringLiteral("not an object"));
        if (op != QLatin1String("insert") && op != QLatin1String("update") && op != QLatin1String("delete"))
            throw bad(QStringLiteral("'op' must be insert, update or delete"));
        if (op != QLatin1String("delete") && !ch.value(QStringLiteral("values")).isObject()
            && !(op == QLatin1String("insert") && ch.value(QStringLiteral("values")).isUndefined()))
            throw bad(QStringLiteral("'values' must be an object"));
        if (op != QLatin1String("insert")) {
            const QJsonValue key = ch.value(QStringLiteral("key"));
            if (!key.isString() && !key.isDouble())
                throw bad(QStringLiteral("'key' must be a text or a number"));
        }
    }

    const RequestKey requestId = requestKeyOf(request, digest);
    return withConnection(target, againFor(requestId), [&](Connection &c) {
        if (const auto recorded = recordedAnswer(c, requestId))
            return *recorded;
        // Names are taken from the database's catalogue, never from the
        // request: an unknown name stops the batch before any SQL is built.
        c.query("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND "
                "LOWER(TABLE_NAME) = LOWER('"
                + c.escape(table.toUtf8()) + "')");
        QJsonObject found;
        readResult(c, found);
        const QJsonArray tableRows = found.value(QStringLiteral("rows")).toArray();
        if (tableRows.isEmpty())
            throw ServiceError::badRequest(QStringLiteral("unknown table %1").arg(table));
        const QString tableName = tableRows.at(0).toArray().at(0).toString();

        c.query("SELECT COLUMN_NAME, EXTRA, PRIVILEGES FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
                "TABLE_NAME = '"
                + c.escape(tableName.toUtf8()) + "' ORDER BY ORDINAL_POSITION");
        QJsonObject cols;
        readResult(c, cols);
        QHash<QString, QString> columns; // lower-case name -> catalogue name
        // The rows given back are read through the columns the role may
        // read, never "*", so that a column nobody may read (a password) is
        // never asked for.
        QByteArray readable;
        bool hasAutoIncrement = false;
        for (const QJsonValue &row : cols.value(QStringLiteral("rows")).toArray()) {
            const QString name = row.toArray().at(0).toString();
            columns.insert(name.toLower(), name);
            if (row.toArray().at(2).toString().split(QLatin1Char(',')).contains(QLatin1String("select"))) {
                if (!readable.isEmpty())
                    readable += ", ";
                readable += quoteIdentifier(name).toUtf8();
            }
            if (row.toArray().at(1).toString().contains(QLatin1String("auto_increment"), Qt::CaseInsensitive))
                hasAutoIncrement = true;
        }
        auto column = [&](const QString &name) {
            const auto it = columns.constFind(name.toLower());
            if (it == columns.constEnd())
                throw ServiceError::badRequest(QStringLiteral("unknown column %1 in table %2").arg(name, tableName));
            return quoteIdentifier(*it);
        };
        const QString key = column(keyField);
        const QString quotedTable = quoteIdentifier(tableName);

        // "where": the values the client read; the change is written only
        // while the row still holds them (<=> so that null matches null).
        auto conditions = [&](const QJsonObject &ch) {
            QByteArray out;
            const QJsonObject where = ch.value(QStringLiteral("where")).toObject();
            for (auto it = where.begin(); it != where.end(); ++it)
                out += " AND " + column(it.key()).toUtf8() + " <=> " + renderValue(c, it.value());
            return out;
        };
        auto keyCondition = [&](const QJsonObject &ch) -> QByteArray {
            return " WHERE " + key.toUtf8() + " = " + renderValue(c, ch.value(QStringLiteral("key")));
        };
        auto assignmentsOf = [&](const QJsonObject &values) {
            QByteArray assignments;
            for (auto it = values.begin(); it != values.end(); ++it) {
                if (!assignments.isEmpty())
                    assignments += ", ";
                assignments += column(it.key()).toUtf8() + " = " + renderValue(c, it.value());
            }
            return assignments;
        };

        struct Planned {
            QByteArray stamp;   // deletes: the user column set first, in the same transaction
            QByteArray sql;
            bool guarded = false;
        };
        std::vector<Planned> statements;
        for (const QJsonValue &value : changes) {
            const QJsonObject ch = value.toObject();
            const QString op = ch.value(QStringLiteral("op")).toString();
            const QJsonObject values = ch.value(QStringLiteral("values")).toObject();
            Planned p;
            p.guarded = ch.value(QStringLiteral("where")).isObject()
                        && !ch.value(QStringLiteral("where")).toObject().isEmpty();
            if (op == QLatin1String("insert")) {
                // A null value on insert means "not given": the column's
                // default applies, as for a row the client never filled in.
                QByteArray names, literals;
                for (auto it = values.begin(); it != values.end(); ++it) {
                    const QByteArray name = column(it.key()).toUtf8();
                    if (it.value().isNull())
                        continue;
                    if (!names.isEmpty()) {
                        names += ", ";
                        literals += ", ";
                    }
                    names += name;
                    literals += renderValue(c, it.value());
                }
                p.sql = "INSERT INTO " + quotedTable.toUtf8() + " (" + names + ") VALUES (" + literals + ")";
            } else if (op == QLatin1String("update")) {
                const QByteArray assignments = assignmentsOf(values);
                if (!assignments.isEmpty())
                    p.sql = "UPDATE " + quotedTable.toUtf8() + " SET " + assignments + keyCondition(ch)
                            + conditions(ch);
            } else {
                // Values given with a delete (the user who deletes) are
                // written first, so the row's last version names them.
                // The stamp checks the values read and locks the row; the
                // delete that follows in the same transaction needs no check.
                const QByteArray assignments = assignmentsOf(values);
                if (!assignments.isEmpty())
                    p.stamp = "UPDATE " + quotedTable.toUtf8() + " SET " + assignments + keyCondition(ch)
                              + conditions(ch);
                p.sql = "DELETE FROM " + quotedTable.toUtf8() + keyCondition(ch)
                        + (assignments.isEmpty() ? conditions(ch) : QByteArray());
            }
            statements.push_back(std::move(p));
        }
        const bool returnRows = request.value(QStringLiteral("returnRows")).toBool();
        QJsonArray rowFields;
        // The row as it stands now (null when it is gone), in the same
        // transaction: the answer to a save and the reload after a conflict.
        auto currentRow = [&](const QJsonValue &keyValue) -> QJsonValue {
            c.query("SELECT " + readable + " FROM " + quotedTable.toUtf8() + " WHERE " + key.toUtf8() + " = "
                    + renderValue(c, keyValue));
            QJsonObject res;
            readResult(c, res);
            rowFields = res.value(QStringLiteral("fields")).toArray();
            const QJsonArray rows = res.value(QStringLiteral("rows")).toArray();
            return rows.isEmpty() ? QJsonValue(QJsonValue::Null) : rows.at(0);
        };

        run(c, "START TRANSACTION");
        QJsonArray results;
        for (qsizetype i = 0; i < qsizetype(statements.size()); ++i) {
            const Planned &p = statements.at(size_t(i));
            const QJsonObject ch = changes.at(i).toObject();
            const bool insert = ch.value(QStringLiteral("op")).toString() == QLatin1String("insert");
            QJsonObject r;
            if (p.sql.isEmpty()) {
                r.insert(QStringLiteral("rowsAffected"), 0);
                r.insert(QStringLiteral("generatedKey"), QJsonValue::Null);
                if (returnRows)
                    r.insert(QStringLiteral("row"), currentRow(ch.value(QStringLiteral("key"))));
                results.append(r);
                continue;
            }
            double affected = 0;
            try {
                double stamped = -1;
                if (!p.stamp.isEmpty()) {
                    run(c, p.stamp);
                    stamped = rowsAffected(c);
                }
                run(c, p.sql);
                affected = stamped >= 0 ? std::min(stamped, rowsAffected(c)) : rowsAffected(c);
            } catch (ServiceError &e) {
                throw e.with(QStringLiteral("change"), double(i));
            }
            if (p.guarded && affected == 0) {
                const QJsonValue now = currentRow(ch.value(QStringLiteral("key")));
                throw ServiceError(409, QStringLiteral("conflict"),
                                   QStringLiteral("change %1: the row was changed or deleted by someone else since it was read")
                                       .arg(i))
                    .with(QStringLiteral("change"), double(i))
                    .with(QStringLiteral("fields"), rowFields)
                    .with(QStringLiteral("row"), now);
            }
            r.insert(QStringLiteral("rowsAffected"), affected);
            const my_ulonglong id = mysql_insert_id(c.handle());
            const QJsonValue generated =
                insert && hasAutoIncrement && id ? QJsonValue(double(id)) : QJsonValue(QJsonValue::Null);
            r.insert(QStringLiteral("generatedKey"), generated);
            if (returnRows && ch.value(QStringLiteral("op")).toString() != QLatin1String("delete")) {
                const QJsonValue keyValue = insert ? (generated.isNull() ? values(ch, keyField) : generated)
                                                   : ch.value(QStringLiteral("key"));
                if (!keyValue.isNull())
                    r.insert(QStringLiteral("row"), currentRow(keyValue));
            }
            results.append(r);
        }
        QJsonObject out;
        out.insert(QStringLiteral("results"), results);
        if (returnRows)
            out.insert(QStringLiteral("fields"), rowFields);
        return commitRecorded(c, requestId, out);
    });
}


template<typename Items>
QJsonObject runBatchOnce(Connection &c, Items &items, const RequestKey &requestId);

QJsonObject batch(const PoolerTarget &target, const QJsonObject &request, const QByteArray &digest)
{
    const QJsonValue listValue = request.value(QStringLiteral("statements"));
    if (!listValue.isArray() || listValue.toArray().isEmpty())
        throw ServiceError::badRequest(QStringLiteral("'statements' is missing or empty"));
    const QJsonArray list = listValue.toArray();

    struct Item {
        SqlStatement statement;
        QJsonObject params;
        QHash<QString, int> refs; // parameter -> index of the statement whose key it takes
        bool returnRows = false;
        int expectRows = -1;      // a guarded change: anything else is a conflict
    };
    std::vector<Item> items;
    items.reserve(size_t(list.size()));
    bool carried = false;
    for (qsizetype i = 0; i < list.size(); ++i) {
        try {
            if (!list.at(i).isObject())
                throw ServiceError::badRequest(QStringLiteral("a statement must be an object"));
            const QJsonObject o = list.at(i).toObject();
            const QString text = requireString(o, QStringLiteral("sql"));
            carried = carried || readsCarriedState(text);
            SqlStatement st = parseForSharedConnection(text);
            if (st.commitsImplicitly())
                throw ServiceError::badRequest(
                    QStringLiteral("%1 statements commit by themselves and cannot be part of an atomic batch")
                        .arg(st.firstKeyword()));
            Item item{std::move(st), requireObject(o, QStringLiteral("params")), {},
                      o.value(QStringLiteral("returnRows")).toBool(), -1};
            if (o.contains(QStringLiteral("expectRows"))) {
                const QJsonValue expect = o.value(QStringLiteral("expectRows"));
                if (!expect.isDouble() || expect.toInt(-1) < 0)
                    throw ServiceError::badRequest(QStringLiteral("'expectRows' must be a number of rows"));
                item.expectRows = expect.toInt();
            }
            for (auto it = item.params.begin(); it != item.params.end(); ++it) {
                if (!it.value().isObject())
                    continue;
                const QJsonValue ref = it.value().toObject().value(QStringLiteral("ref"));
                const int index = ref.toInt(-1);
                if (!ref.isDouble() || index < 0 || index >= i)
                    throw ServiceError::badRequest(
                        QStringLiteral("parameter %1: 'ref' must name an earlier statement").arg(it.key()));
                item.refs.insert(it.key(), index);
            }
            items.push_back(std::move(item));
        } catch (ServiceError &e) {
            throw e.with(QStringLiteral("statement"), double(i));
        }
    }

    const RequestKey requestId = requestKeyOf(request, digest);
    return withConnection(target, againFor(requestId), [&](Connection &c) {
        if (const auto recorded = recordedAnswer(c, requestId))
            return *recorded;
        // Writers of the same rows (several settlements on one account) can
        // meet in a deadlock; the database then undoes the whole batch, so
        // it is run again from its start, a few times, before giving up.
        for (int attempt = 1;; ++attempt) {
            try {
                if (carried)
                    c.forgetEarlierRequests();
                return runBatchOnce(c, items, requestId);
            } catch (const ServiceError &e) {
                if (e.code() != u"deadlock" || attempt >= 5)
                    throw;
                run(c, "ROLLBACK");
            }
        }
    });
}

template<typename Items>
QJsonObject runBatchOnce(Connection &c, Items &items, const RequestKey &requestId)
{
    {
        run(c, "START TRANSACTION");
        QJsonArray results;
        std::vector<double> insertIds;
        for (size_t i = 0; i < items.size(); ++i) {
            auto &item = items[i];
            QJsonObject params = item.params;
            for (auto it = item.refs.constBegin(); it != item.refs.constEnd(); ++it)
                params.insert(it.key(), insertIds.at(size_t(it.value())));
            QJsonObject r;
            try {
                const QByteArray sql =
                    item.statement.bind(params, [&](const QJsonValue &v) { return renderValue(c, v); });
                if (item.statement.touchesSession())
                    c.requireReset();
                c.query(sql);
                if (item.returnRows)
                    readResult(c, r);
                else
                    discardResult(c);
            } catch (ServiceError &e) {
                throw e.with(QStringLiteral("statement"), double(i));
            }
            const double affected = rowsAffected(c);
            if (item.expectRows >= 0 && affected != double(item.expectRows))
                throw ServiceError(409, QStringLiteral("conflict"),
                                   QStringLiteral("statement %1 changed %2 rows instead of %3: the rows were changed "
                                                  "by someone else since they were read")
                                       .arg(i)
                                       .arg(affected)
                                       .arg(item.expectRows))
                    .with(QStringLiteral("statement"), double(i));
            r.insert(QStringLiteral("rowsAffected"), affected);
            const double id = double(mysql_insert_id(c.handle()));
            r.insert(QStringLiteral("lastInsertId"), id);
            insertIds.push_back(id);
            results.append(r);
        }
        QJsonObject out;
        out.insert(QStringLiteral("results"), results);
        return commitRecorded(c, requestId, out);
    }
}

QJsonObject runOnce(const PoolerTarget &target, const QByteArray &sql, bool returnRows, bool asService)
{
    Identity service;
    service.kind = asService ? Identity::Kind::Service : Identity::Kind::Unchanged;
    Identity *const outer = t_identity;
    t_identity = &service;
    struct Restore {
        Identity *outer;
        ~Restore() { t_identity = outer; }
    } restore{outer};
    return withConnection(target, Again::Never, [&](Connection &c) {
        c.query(sql);
        QJsonObject out;
        if (returnRows)
            readResult(c, out);
        else
            discardResult(c);
        out.insert(QStringLiteral("rowsAffected"), rowsAffected(c));
        return out;
    });
}

QByteArray quote(const PoolerTarget &target, const QString &text)
{
    return withConnection(target, [&](Connection &c) -> QByteArray { return '\'' + c.escape(text.toUtf8()) + '\''; });
}

void configure(const QList<PoolerTarget> &poolers, int connections, const Limits &limits)
{
    g_limits = limits;
    g_configuredPools.clear();
    for (const PoolerTarget &t : poolers)
        g_configuredPools[t.name] = std::make_unique<Pool>(t, qMax(1, connections));
}

void closeAll()
{
    g_configuredPools.clear();
    std::lock_guard lock(g_poolsMutex);
    g_otherPools.clear();
}

void watch(Cancellation *cancellation)
{
    t_cancellation = cancellation;
}

void cancel(Cancellation &cancellation, bool timedOut)
{
    // Held while the statement is stopped: the request cannot hand its
    // connection back meanwhile, so the id never names another request's.
    std::lock_guard lock(cancellation.mutex);
    if (!cancellation.target || !cancellation.serverThread || cancellation.cancelled)
        return;
    cancellation.cancelled = true;
    cancellation.timedOut = timedOut;
    // A connection of its own, never a pooled one: the pool may be all busy.
    // The service's account may stop its own statements.
    Connection killer(*cancellation.target, cancellation.node);
    try {
        killer.ensureOpen();
        run(killer, "KILL QUERY " + QByteArray::number(qulonglong(cancellation.serverThread)));
    } catch (...) {
        // The statement ends by itself, or at the statement time-out (or
        // its node is gone).
    }
}

void forgetSessions()
{
    std::unique_lock lock(g_sessionsMutex);
    g_sessions.clear();
}

void act(Identity *identity)
{
    t_identity = identity;
}

void asService(const PoolerTarget &target, const std::function<void(ServiceSql &)> &work)
{
    class Sql final : public ServiceSql {
    public:
        explicit Sql(Connection &c) : FC(c) {}
        QList<QStringList> rows(const QByteArray &sql) override
        {
            FC.query(sql);
            return textRows(FC);
        }
        qint64 run(const QByteArray &sql) override
        {
            FC.query(sql);
            discardResult(FC);
            return qint64(rowsAffected(FC));
        }
        QByteArray quote(const QString &text) override { return '\'' + FC.escape(text.toUtf8()) + '\''; }

    private:
        Connection &FC;
    };
    Identity service;
    service.kind = Identity::Kind::Service;
    Identity *const outer = t_identity;
    t_identity = &service;
    try {
        withConnection(target, Again::Never, [&](Connection &c) {
            Sql sql(c);
            work(sql);
            return 0;
        });
    } catch (...) {
        t_identity = outer;
        throw;
    }
    t_identity = outer;
}

} // namespace Database
