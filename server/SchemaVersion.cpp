/*
 * Compares the migrations recorded in a pooler database's schema_migration table with the list
 * compiled into this build, and turns the result into one line of text. read() first asks
 * information_schema whether that table exists. Without it, every known migration counts as
 * pending. Otherwise the recorded versions are split into unknown ones and missing known ones, and
 * current becomes the highest recorded. A ServiceError from either query is caught and its message
 * kept in the Status. upToDate() and describe() only read a Status.
 */
#include "SchemaVersion.h"

#include "Database.h"
#include "SchemaVersions.h"
#include "ServiceError.h"

#include <QJsonArray>

namespace SchemaVersion {

namespace {

// Zero-padded to four digits: 7 gives "0007", while 12345 stays "12345".
QString number(int version)
{
    return QStringLiteral("%1").arg(version, 4, 10, QLatin1Char('0'));
}

// For example {3, 7} gives "0003, 0007".
QString numbers(const QList<int> &versions)
{
    QStringList out;
    for (int v : versions)
        out << number(v);
    return out.join(QStringLiteral(", "));
}

} // namespace

const QList<int> &known()
{
    // Built once from the build's macro list; describe() treats last() as the newest migration
    // this build knows.
    static const QList<int> versions = {QUENLORA_SCHEMA_VERSIONS};
    return versions;
}

Status read(const PoolerTarget &target)
{
    Status s;
    try {
        const QJsonObject found = Database::runOnce(
            target,
            "SELECT COUNT(*) FROM information_schema.TABLES "
            "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'schema_migration'",
            true);
        // Set as soon as the first query answers.
        s.reachable = true;
        // The COUNT(*) result is the first cell of the first row.
        s.versioned = found.value(QStringLiteral("rows")).toArray().at(0).toArray().at(0).toVariant().toInt() > 0;
        if (!s.versioned) {
            s.pending = known();
            return s;
        }
        const QJsonObject recorded
            = Database::runOnce(target, "SELECT VERSION FROM schema_migration ORDER BY VERSION", true);
        QList<int> there;
        for (const QJsonValue &row : recorded.value(QStringLiteral("rows")).toArray())
            there << row.toArray().at(0).toVariant().toInt();
        // Unknown versions also raise current: recorded {1, 2, 5} against known {1, 2, 3, 4} gives
        // unknown {5}, current 5 and pending {3, 4}.
        for (int v : there) {
            if (!known().contains(v))
                s.unknown << v;
            s.current = qMax(s.current, v);
        }
        for (int v : known())
            if (!there.contains(v))
                s.pending << v;
    } catch (const ServiceError &e) {
        s.error = e.message();
    }
    return s;
}

bool upToDate(const Status &status)
{
    return status.reachable && status.versioned && status.pending.isEmpty() && status.unknown.isEmpty();
}

QString describe(const PoolerTarget &target, const Status &s)
{
    const QString where = QStringLiteral("pooler %1: database %2").arg(target.name, target.database);
    if (!s.reachable)
        return where + QStringLiteral(": ") + s.error;
    // Unknown is checked before pending, so a database with both is reported as newer than the
    // service.
    if (!s.unknown.isEmpty())
        return where
               + QStringLiteral(" is at schema version %1, newer than this service (%2): it was upgraded by a "
                                "newer Quenlora (migration %3 unknown here). Install that version of the service.")
                     .arg(number(s.current), number(known().last()), numbers(s.unknown));
    if (!s.versioned)
        return where
               + QStringLiteral(" has no schema version (made before versions were kept): upgrade it with "
                                "quenlora-server-setup (packages) or ./run.sh, which run quenlora-migrate.");
    if (!s.pending.isEmpty())
        return where
               + QStringLiteral(" is at schema version %1, this service needs %2 (pending: %3): upgrade it with "
                                "quenlora-server-setup (packages) or ./run.sh, which run quenlora-migrate.")
                     .arg(number(s.current), number(known().last()), numbers(s.pending));
    return where + QStringLiteral(" reachable, schema version %1 (up to date)").arg(number(s.current));
}

} // namespace SchemaVersion
