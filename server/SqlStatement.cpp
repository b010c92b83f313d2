#include "SqlStatement.h"

#include "ServiceError.h"

#include <QHash>
#include <QSet>

namespace {

bool isNameStart(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
           || c == QLatin1Char('_');
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// MariaDB starts a "--" comment when the next byte is a blank or a control
// character of ASCII, DEL included; nothing else (a non-breaking space is two
// UTF-8 bytes that the server reads as the start of a name).
bool dashCommentAfter(QChar c)
{
    return c.unicode() <= 0x20 || c.unicode() == 0x7F;
}

// Index just past the comment or quoted text starting at i, or i when none
// starts there.
qsizetype skipQuotedOrComment(const QString &s, qsizetype i)
{
    const qsizetype n = s.size();
    const QChar c = s.at(i);
    if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
        const bool backslash = c != QLatin1Char('`');
        qsizetype j = i + 1;
        while (j < n) {
            const QChar d = s.at(j);
            if (backslash && d == QLatin1Char('\\')) {
                j += 2;
                continue;
            }
            if (d == c) {
                if (j + 1 < n && s.at(j + 1) == c) { // doubled quote
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return n; // unterminated: the database will say so
    }
    if (c == QLatin1Char('#'))
        return [&] {
            const qsizetype e = s.indexOf(QLatin1Char('\n'), i);
            return e < 0 ? n : e + 1;
        }();
    if (c == QLatin1Char('-') && i + 1 < n && s.at(i + 1) == QLatin1Char('-') && (i + 2 >= n || dashCommentAfter(s.at(i + 2)))) {
        const qsizetype e = s.indexOf(QLatin1Char('\n'), i);
        return e < 0 ? n : e + 1;
    }
    if (c == QLatin1Char('/') && i + 1 < n && s.at(i + 1) == QLatin1Char('*')) {
        const qsizetype e = s.indexOf(QStringLiteral("*/"), i + 2);
        return e < 0 ? n : e + 2;
    }
    return i;
}

// The service's own tables (sessions, recorded answers of writes) are read
// with the account's rights, which stay in force under every user's role:
// a client statement naming one would read other users' answers. Dynamic
// SQL is refused elsewhere, so a table can only be named in plain sight.
void refuseServiceTable(QStringView name)
{
    static const QSet<QString> tables = {QStringLiteral("pooler_request"), QStringLiteral("pooler_session")};
    if (tables.contains(name.toString().toLower()))
        throw ServiceError::badRequest(QStringLiteral("the table %1 belongs to the service").arg(name.toString().toLower()));
}

// The text between a quoted identifier's quotes, doubled quotes undone.
QString unquoted(QStringView quoted)
{
    if (quoted.size() < 2)
        return {};
    const QChar q = quoted.front();
    QString inner = quoted.mid(1, quoted.back() == q ? quoted.size() - 2 : quoted.size() - 1).toString();
    return inner.replace(QString(2, q), QString(q));
}

} // namespace

SqlStatement::SqlStatement(const QString &sql)
{
    const qsizetype n = sql.size();
    QString literal;
    qsizetype i = 0;
    bool sawCode = false;
    while (i < n) {
        const qsizetype skipped = skipQuotedOrComment(sql, i);
        if (skipped != i) {
            // Executable comments run their content: a way to hide a second
            // statement or a session change from the checks below.
            if (sql.mid(i, 3) == QLatin1String("/*!") || sql.mid(i, 4) == QLatin1String("/*M!"))
                throw ServiceError::badRequest(QStringLiteral("executable comments are not accepted"));
            const QChar c = sql.at(i);
            if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`'))
                sawCode = true;
            if (c == QLatin1Char('`') || c == QLatin1Char('"')) // "…" names a table under ANSI_QUOTES
                refuseServiceTable(unquoted(QStringView(sql).mid(i, skipped - i)));
            literal += QStringView(sql).mid(i, skipped - i);
            i = skipped;
            continue;
        }
        const QChar c = sql.at(i);
        // "--" before a character outside ASCII is a comment or not depending
        // on the connection's character set: refused rather than guessed.
        if (c == QLatin1Char('-') && i + 2 < n && sql.at(i + 1) == QLatin1Char('-') && sql.at(i + 2).unicode() > 0x7F)
            throw ServiceError::badRequest(QStringLiteral("'--' must be followed by a blank to start a comment"));
        if (c == QLatin1Char('@')) {
            FTouchesSession = true; // user variables outlive the statement
            // The service's own variables (who is signed in) are set by the
            // service alone, whatever the quoting of their name.
            qsizetype j = i + 1;
            if (j < n && (sql.at(j) == QLatin1Char('\'') || sql.at(j) == QLatin1Char('"') || sql.at(j) == QLatin1Char('`')))
                ++j;
            if (QStringView(sql).mid(j).startsWith(QLatin1String("quenlora"), Qt::CaseInsensitive))
                throw ServiceError::badRequest(QStringLiteral("the variables @quenlora… belong to the service"));
        }
        if (c == QLatin1Char(';')) {
            // Only blanks, comments and further ';' may follow.
            qsizetype j = i + 1;
            while (j < n) {
                if (sql.at(j).isSpace() || sql.at(j) == QLatin1Char(';')) {
                    ++j;
                    continue;
                }
                const qsizetype k = skipQuotedOrComment(sql, j);
                const QChar d = sql.at(j);
                if (k != j && d != QLatin1Char('\'') && d != QLatin1Char('"') && d != QLatin1Char('`')) {
                    j = k;
                    continue;
                }
                throw ServiceError::badRequest(
                    QStringLiteral("only one statement per request: text found after ';'"));
            }
            break;
        }
        if (c == QLatin1Char(':')) {
            if (i + 1 < n && sql.at(i + 1) == QLatin1Char(':')) {
                literal += QStringLiteral("::");
                i += 2;
                continue;
            }
            if (i + 1 < n && isNameStart(sql.at(i + 1))) {
                qsizetype j = i + 1;
                while (j < n && isNameChar(sql.at(j)))
                    ++j;
                if (!literal.isEmpty())
                    FPieces.append({false, literal, literal.toUtf8(), {}});
                literal.clear();
                const QString name = sql.mid(i + 1, j - i - 1);
                FPieces.append({true, name, {}, name.toLower()});
                sawCode = true;
                i = j;
                continue;
            }
        }
        if (isNameStart(c) && (i == 0 || !isNameChar(sql.at(i - 1)))) {
            qsizetype j = i;
            while (j < n && isNameChar(sql.at(j)))
                ++j;
            const QString word = sql.mid(i, j - i).toUpper();
            refuseServiceTable(QStringView(sql).mid(i, j - i));
            if (!sawCode) {
                qsizetype k = i;
                while (k < n && sql.at(k).isLetter())
                    ++k;
                FFirstKeyword = sql.mid(i, k - i).toUpper();
            }
            // Locks (GET_LOCK, LOCK TABLES), temporary tables and dynamic
            // SQL can outlive the statement on the connection.
            if (word.contains(QLatin1String("LOCK")) || word == QLatin1String("TEMPORARY")
                || word == QLatin1String("EXECUTE") || word == QLatin1String("PREPARE")
                || word == QLatin1String("IMMEDIATE"))
                FTouchesSession = true;
            sawCode = true;
            literal += QStringView(sql).mid(i, j - i);
            i = j;
            continue;
        }
        if (!c.isSpace())
            sawCode = true;
        literal += c;
        ++i;
    }
    if (!literal.isEmpty())
        FPieces.append({false, literal, literal.toUtf8(), {}});
    if (!sawCode)
        throw ServiceError::badRequest(QStringLiteral("empty statement"));
    static const QSet<QString> plain = {QStringLiteral("SELECT"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
                                        QStringLiteral("DELETE"), QStringLiteral("REPLACE"), QStringLiteral("SHOW"),
                                        QStringLiteral("DESCRIBE"), QStringLiteral("DESC"), QStringLiteral("EXPLAIN"),
                                        QStringLiteral("WITH"), QStringLiteral("VALUES"), QStringLiteral("TABLE")};
    if (!plain.contains(FFirstKeyword))
        FTouchesSession = true;
}

QStringList SqlStatement::parameterNames() const
{
    QStringList names;
    for (const Piece &p : FPieces)
        if (p.isParam)
            names << p.text;
    return names;
}

bool SqlStatement::changesSession() const
{
    static const QSet<QString> words = {
        QStringLiteral("BEGIN"),   QStringLiteral("START"),  QStringLiteral("COMMIT"),
        QStringLiteral("ROLLBACK"), QStringLiteral("SAVEPOINT"), QStringLiteral("RELEASE"),
        QStringLiteral("XA"),      QStringLiteral("SET"),    QStringLiteral("USE"),
        QStringLiteral("LOCK"),    QStringLiteral("UNLOCK"), QStringLiteral("HANDLER"),
        QStringLiteral("PREPARE"), QStringLiteral("EXECUTE"), QStringLiteral("DEALLOCATE"),
        QStringLiteral("SHUTDOWN"), QStringLiteral("KILL"),
        // Compound statements run whatever they hold, past every check here.
        QStringLiteral("IF"), QStringLiteral("CASE"), QStringLiteral("WHILE"), QStringLiteral("REPEAT"),
        QStringLiteral("LOOP"), QStringLiteral("FOR"), QStringLiteral("DECLARE")};
    return words.contains(FFirstKeyword);
}

bool SqlStatement::commitsImplicitly() const
{
    static const QSet<QString> words = {
        QStringLiteral("CREATE"), QStringLiteral("ALTER"),   QStringLiteral("DROP"),
        QStringLiteral("RENAME"), QStringLiteral("TRUNCATE"), QStringLiteral("GRANT"),
        QStringLiteral("REVOKE"), QStringLiteral("FLUSH"),   QStringLiteral("OPTIMIZE"),
        QStringLiteral("ANALYZE"), QStringLiteral("REPAIR"), QStringLiteral("LOAD"),
        QStringLiteral("INSTALL"), QStringLiteral("UNINSTALL")};
    return words.contains(FFirstKeyword);
}

QByteArray SqlStatement::bind(const QJsonObject &params, const Renderer &render) const
{
    QHash<QString, QJsonValue> byName;
    for (auto it = params.begin(); it != params.end(); ++it) {
        const QString key = it.key().toLower();
        if (byName.contains(key))
            throw ServiceError::badRequest(QStringLiteral("parameter %1 given twice").arg(it.key()));
        byName.insert(key, it.value());
    }
    QByteArray out;
    for (const Piece &p : FPieces) {
        if (!p.isParam) {
            out += p.utf8;
            continue;
        }
        const auto it = byName.constFind(p.key);
        if (it == byName.constEnd())
            throw ServiceError::badRequest(QStringLiteral("parameter %1 has no value").arg(p.text));
        out += render(*it);
    }
    return out;
}
