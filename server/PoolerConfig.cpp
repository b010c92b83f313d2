/*
 * Reads the service's configuration file into PoolerConfig, over the defaults its members already
 * hold. The file's permissions are checked before anything is parsed. Then each line is read in
 * turn and sorted into [server], [auth] or [pooler:NAME] sections, with every value checked as it
 * is read; the first bad line stops the load with a "path:line: message" error. Once the whole
 * file is read, load checks that required settings are present, fills the worker and thread counts
 * from the processor count, and makes file paths absolute against the configuration's directory.
 * pooler() finds a pooler by name, both while parsing, to refuse duplicate names, and for callers
 * afterwards.
 */
#include "PoolerConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QThread>

#include <sys/stat.h>

namespace {

// A word outside the four accepted ones, such as "enabled" or "y", gives false rather than an
// error, so such a setting is simply off.
bool parseBool(const QString &v)
{
    const QString s = v.trimmed().toLower();
    return s == QLatin1String("1") || s == QLatin1String("true") || s == QLatin1String("yes")
           || s == QLatin1String("on");
}

} // namespace

// Every failure path writes *error without checking it, so error must not be null. A failed load
// may leave the object holding part of the file.
bool PoolerConfig::load(const QString &filePath, QString *error)
{
    path = QFileInfo(filePath).absoluteFilePath();
    // ::stat gives both the permission bits and the owner's uid, which the checks below need.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        *error = QStringLiteral("configuration file not found: %1").arg(path);
        return false;
    }
    // The file holds database passwords and hashes: like ssh keys, refuse
    // it when anybody but its owner may read it.
    if (st.st_mode & (S_IRWXG | S_IRWXO)) {
        *error = QStringLiteral("%1 must be readable by its owner only (chmod 600 %1)").arg(path);
        return false;
    }
    ownerId = st.st_uid;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }

    QString section;
    PoolerTarget *target = nullptr;
    int lineNo = 0;
    // The whole file is read at once. A CRLF line keeps its CR here, and trimmed() below removes
    // it.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString line : lines) {
        ++lineNo;
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        // lineNo counts every line, blank and comment lines too, so the message points at the real
        // line, for example "/etc/pooler.conf:12: expected key = value". The lambda returns false
        // so that "return fail(...)" leaves load.
        auto fail = [&](const QString &what) {
            *error = QStringLiteral("%1:%2: %3").arg(path).arg(lineNo).arg(what);
            return false;
        };
        if (line.startsWith(QLatin1Char('['))) {
            if (!line.endsWith(QLatin1Char(']')))
                return fail(QStringLiteral("unterminated section name"));
            section = line.mid(1, line.size() - 2).trimmed();
            // Cleared at every header, so keys after [server] or [auth] never go to the pooler
            // before it.
            target = nullptr;
            if (section.startsWith(QLatin1String("pooler:"))) {
                PoolerTarget t;
                t.name = section.mid(7).trimmed();
                if (t.name.isEmpty() || t.name.contains(QLatin1Char('/')) || t.name.contains(QLatin1Char('|')))
                    return fail(QStringLiteral("a pooler name must be non-empty, without '/' or '|'"));
                // Only poolers appended so far are searched, so the second section with a name is
                // the one refused.
                if (pooler(t.name))
                    return fail(QStringLiteral("pooler %1 given twice").arg(t.name));
                poolers.append(t);
                // target points into poolers, and the list only grows at a header, where target is
                // set again. The pointer is therefore never used after an append that could move
                // the list.
                target = &poolers.last();
            } else if (section != QLatin1String("server") && section != QLatin1String("auth")) {
                return fail(QStringLiteral("unknown section [%1]").arg(section));
            }
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // eq is -1 when there is no '=', and 0 when the line starts with one (an empty key).
        // Splitting at the first '=' lets a value such as a password hold '=' itself.
        if (eq <= 0)
            return fail(QStringLiteral("expected key = value"));
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        bool ok = true;
        if (section == QLatin1String("server")) {
            if (key == QLatin1String("address")) {
                ok = address.setAddress(value);
            } else if (key == QLatin1String("port")) {
                const uint p = value.toUInt(&ok);
                ok = ok && p > 0 && p < 65536;
                port = quint16(p);
            } else if (key == QLatin1String("tlsCertificate")) {
                tlsCertificate = value;
            } else if (key == QLatin1String("tlsKey")) {
                tlsKey = value;
            } else if (key == QLatin1String("workers")) {
                workers = value.toInt(&ok);
                // 0 means "derive it": it is filled in after the loop.
                ok = ok && workers >= 0 && workers <= 256;
            } else if (key == QLatin1String("maxBodyBytes")) {
                maxBodyBytes = value.toLongLong(&ok);
                ok = ok && maxBodyBytes > 0;
            } else if (key == QLatin1String("maxResultBytes")) {
                maxResultBytes = value.toLongLong(&ok);
                ok = ok && maxResultBytes > 0;
            } else if (key == QLatin1String("poolWaitSeconds")) {
                poolWaitSeconds = value.toDouble(&ok);
                // A fraction is allowed, for example 0.5; the service turns it into milliseconds.
                ok = ok && poolWaitSeconds > 0 && poolWaitSeconds <= 3600;
            } else if (key == QLatin1String("threads")) {
                threads = value.toInt(&ok);
                ok = ok && threads >= 0 && threads <= 256;
            } else if (key == QLatin1String("maxConnections")) {
                maxConnections = value.toInt(&ok);
                ok = ok && maxConnections >= 16;
            } else if (key == QLatin1String("maxConnectionsPerAddress")) {
                maxConnectionsPerAddress = value.toInt(&ok);
                ok = ok && maxConnectionsPerAddress >= 0;
            } else if (key == QLatin1String("requestSeconds")) {
                requestSeconds = value.toDouble(&ok);
                ok = ok && requestSeconds >= 1 && requestSeconds <= 3600;
            } else if (key == QLatin1String("idleSeconds")) {
                idleSeconds = value.toInt(&ok);
                ok = ok && idleSeconds >= 1 && idleSeconds <= 86400;
            } else if (key == QLatin1String("logRequests")) {
                logRequests = parseBool(value);
            } else if (key == QLatin1String("cipherKey")) {
                cipherKey = value;
            } else {
                return fail(QStringLiteral("unknown key %1 in [server]").arg(key));
            }
        } else if (section == QLatin1String("auth")) {
            if (key == QLatin1String("mode")) {
                // Lowercased before the check, so "Basic" is accepted and stored as "basic".
                authMode = value.toLower();
                ok = QStringList{QStringLiteral("none"), QStringLiteral("basic"), QStringLiteral("bearer"),
                                 QStringLiteral("token")}
                         .contains(authMode);
            } else if (key == QLatin1String("basicUser")) {
                basicUser = value;
            } else if (key == QLatin1String("basicPasswordHash")) {
                basicPasswordHash = value;
            } else if (key == QLatin1String("tokenEvent")) {
                tokenEvent = value;
            } else if (key == QLatin1String("tokenKeyHash")) {
                tokenKeyHash = value;
            } else if (key == QLatin1String("tokenSecretFile")) {
                tokenSecretFile = value;
            } else if (key == QLatin1String("tokenLifetime")) {
                tokenLifetime = value.toInt(&ok);
                ok = ok && tokenLifetime > 0;
            } else if (key == QLatin1String("fixedToken")) {
                fixedToken = value;
            } else if (key == QLatin1String("sessionIdleSeconds")) {
                sessionIdleSeconds = value.toInt(&ok);
                ok = ok && sessionIdleSeconds >= 60;
            } else if (key == QLatin1String("sessionMaxSeconds")) {
                sessionMaxSeconds = value.toInt(&ok);
                ok = ok && sessionMaxSeconds >= 60;
            } else {
                return fail(QStringLiteral("unknown key %1 in [auth]").arg(key));
            }
        } else if (target) {
            if (key == QLatin1String("host")) {
                target->host = value;
            } else if (key == QLatin1String("port")) {
                target->port = value.toInt(&ok);
                ok = ok && target->port > 0 && target->port < 65536;
            } else if (key == QLatin1String("socket")) {
                target->socket = value;
            } else if (key == QLatin1String("nodes")) {
                // host:port, [v6]:port or /path/to/socket, comma-separated.
                target->nodes.clear();
                for (const QString &entry : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                    const QString e = entry.trimmed();
                    DatabaseNode node;
                    if (e.startsWith(QLatin1Char('/'))) {
                        node.socket = e;
                    } else {
                        // Splitting at the last colon lets "[fe80::1]:3307" give host "fe80::1"
                        // and port 3307. An entry ending in ']' has no port and is refused.
                        const qsizetype colon = e.lastIndexOf(QLatin1Char(':'));
                        if (colon <= 0 || e.endsWith(QLatin1Char(']')))
                            return fail(QStringLiteral("a node is host:port or a socket path, not %1").arg(e));
                        node.host = e.left(colon);
                        if (node.host.startsWith(QLatin1Char('[')) && node.host.endsWith(QLatin1Char(']')))
                            node.host = node.host.mid(1, node.host.size() - 2);
                        node.port = e.mid(colon + 1).toInt(&ok);
                        ok = ok && node.port > 0 && node.port < 65536 && !node.host.isEmpty();
                        if (!ok)
                            return fail(QStringLiteral("a node is host:port or a socket path, not %1").arg(e));
                    }
                    target->nodes.append(node);
                }
                // A value such as ",," leaves no entries, and that counts as invalid.
                ok = !target->nodes.isEmpty();
            } else if (key == QLatin1String("database")) {
                target->database = value;
            } else if (key == QLatin1String("user")) {
                target->user = value;
            } else if (key == QLatin1String("password")) {
                target->password = value;
            } else if (key == QLatin1String("statementTimeout")) {
                target->statementTimeout = value.toDouble(&ok);
                // 0 is accepted and means no limit.
                ok = ok && target->statementTimeout >= 0 && target->statementTimeout <= 86400;
            } else if (key == QLatin1String("sqlMode")) {
                // Spliced into SET SESSION sql_mode: only mode names.
                static const QRegularExpression modes(QStringLiteral("^[A-Za-z_,]*$"));
                target->sqlMode = value;
                // The pattern also matches an empty value. The value is stored before the check,
                // but a mismatch ends the load anyway.
                ok = modes.match(value).hasMatch();
            } else {
                return fail(QStringLiteral("unknown key %1 in [%2]").arg(key, section));
            }
        } else {
            return fail(QStringLiteral("key outside a section"));
        }
        if (!ok)
            return fail(QStringLiteral("invalid value for %1").arg(key));
    }

    // These checks run after the whole file, so the order of keys within a section does not
    // matter.
    if (poolers.isEmpty()) {
        *error = QStringLiteral("%1: no [pooler:NAME] section").arg(path);
        return false;
    }
    for (PoolerTarget &t : poolers) {
        // Without a nodes key, the pooler gets one node built from its host, port and socket. When
        // nodes is given, those three keys are not used.
        if (t.nodes.isEmpty())
            t.nodes.append(DatabaseNode{t.host, t.port, t.socket});
        if (t.database.isEmpty() || t.user.isEmpty()) {
            *error = QStringLiteral("%1: pooler %2 needs database and user").arg(path, t.name);
            return false;
        }
    }
    // Only the chosen mode's fields are required; mode "none" needs none.
    if (authMode == QLatin1String("basic") && (basicUser.isEmpty() || basicPasswordHash.isEmpty())) {
        *error = QStringLiteral("%1: basic authentication needs basicUser and basicPasswordHash").arg(path);
        return false;
    }
    if ((authMode == QLatin1String("bearer") || authMode == QLatin1String("token"))
        && (tokenEvent.isEmpty() || tokenKeyHash.isEmpty())) {
        *error = QStringLiteral("%1: %2 authentication needs tokenEvent and tokenKeyHash").arg(path, authMode);
        return false;
    }
    if (tlsCertificate.isEmpty() != tlsKey.isEmpty()) {
        *error = QStringLiteral("%1: TLS needs both tlsCertificate and tlsKey").arg(path);
        return false;
    }
    // For example, 2 cores give 8 workers, 8 cores give 32, and 32 cores give 128, which is
    // bounded down to 64.
    if (workers == 0)
        workers = qBound(8, 4 * QThread::idealThreadCount(), 64);
    // The network threads only read and write: a few serve every
    // connection, the database work has workers of its own.
    if (threads == 0)
        threads = qBound(2, QThread::idealThreadCount(), 8);
    const QDir dir = QFileInfo(path).absoluteDir();
    // Relative paths are resolved against the configuration's directory, not the working
    // directory. An absolute path comes back unchanged.
    if (tokenSecretFile.isEmpty())
        tokenSecretFile = dir.filePath(QStringLiteral("quenlora-pooler.jwt"));
    else
        tokenSecretFile = dir.absoluteFilePath(tokenSecretFile);
    // The check at 371 means that when a certificate is set, a key is set too.
    if (!tlsCertificate.isEmpty()) {
        tlsCertificate = dir.absoluteFilePath(tlsCertificate);
        tlsKey = dir.absoluteFilePath(tlsKey);
    }
    return true;
}

// A linear, case-sensitive search by exact name. The pointer it returns stays valid only while
// poolers is not changed.
const PoolerTarget *PoolerConfig::pooler(const QString &name) const
{
    for (const PoolerTarget &t : poolers)
        if (t.name == name)
            return &t;
    return nullptr;
}
