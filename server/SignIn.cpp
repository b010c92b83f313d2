/*
 * Signs users in against cad_usuario, issues session tokens that are kept in pooler_session only
 * as SHA-256 hashes, signs sessions out and changes passwords. signIn throttles by user name and
 * by client address through FAttempts, guarded by FMutex. It reads the candidate rows in one
 * service connection and checks the password with no connection open. A second connection then
 * rehashes legacy passwords, derives the role, inserts the session and does housekeeping. The
 * mutex is never held across database work, and failures are counted only after that work. signOut
 * and changePassword both end with Database::forgetSessions.
 */
#include "SignIn.h"

#include "Auth.h"
#include "Cipher.h"
#include "ServiceError.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QSet>
#include <QStringList>

#include <openssl/crypto.h>

namespace {

// Permission keys (cad_usuarios_permissoes.ACESSO) that open the finance
// tables and the user tables for writing; docs/access-control.md holds the
// same table for people.
const QSet<QString> &financeKeys()
{
    // A user holding any one of these keys counts as finance in roleFor.
    static const QSet<QString> keys{
        QStringLiteral("Financeiro"),    QStringLiteral("ContasPagar"),        QStringLiteral("ContasReceber"),
        QStringLiteral("Faturamento"),   QStringLiteral("Transacoes"),         QStringLiteral("TransferenciaConta"),
        QStringLiteral("acContasPagar"), QStringLiteral("acContasReceber"),    QStringLiteral("acFaturamento")};
    return keys;
}

const QSet<QString> &usersKeys()
{
    static const QSet<QString> keys{QStringLiteral("Sub_Usuario")};
    return keys;
}

// The four roles roleFor can return; the manager role is finance and users together.
const QString kRoleOperator = QStringLiteral("quenlora_operador");
const QString kRoleFinance = QStringLiteral("quenlora_financeiro");
const QString kRoleUsers = QStringLiteral("quenlora_usuarios");
const QString kRoleManager = QStringLiteral("quenlora_gestor");

// Only these two roles may set another user's password in changePassword.
bool administersUsers(const QString &role)
{
    return role == kRoleUsers || role == kRoleManager;
}

// The same answer for an unknown user, a wrong password and an out-of-range length, so the reply
// does not tell which one it was.
const QString kWrongLogin = QStringLiteral("Usuário ou senha INVÁLIDOS. Tente novamente!");

// A hash to spend the same time on when the user name is unknown, so that
// the answer's delay does not tell which names exist.
const QString &decoyHash()
{
    static const QString hash = QuenloraSecret::hash(QStringLiteral("decoy"));
    return hash;
}

QString text(const QJsonObject &body, const QString &key)
{
    // A missing key, a number or null is a 400; an empty string passes, and callers check for
    // emptiness themselves.
    const QJsonValue v = body.value(key);
    if (!v.isString())
        throw ServiceError::badRequest(QStringLiteral("'%1' must be a text").arg(key));
    return v.toString();
}

enum class Match { No, Hash, Legacy };

// Legacy tells signIn that the stored value should be replaced by a hash.
Match matches(const QString &password, const QString &stored, const QString &cipherKey)
{
    // An empty stored value never matches, whatever the password.
    if (password.isEmpty() || stored.isEmpty())
        return Match::No;
    if (stored.startsWith(QLatin1String("pbkdf2-sha256$")))
        return QuenloraSecret::verify(password, stored) ? Match::Hash : Match::No;
    // Rows written before hashing hold the password in the client's old
    // reversible cipher, which is deterministic.
    const QByteArray given = QuenloraCipher::encipher(password, cipherKey).toUtf8();
    const QByteArray kept = stored.toUtf8();
    // The lengths are compared first because CRYPTO_memcmp compares a fixed count of bytes, in
    // constant time.
    return given.size() == kept.size() && CRYPTO_memcmp(given.constData(), kept.constData(), size_t(given.size())) == 0
               ? Match::Legacy
               : Match::No;
}

// Overdue installments, once a day, whoever signs in first: the stamp in
// table verify is the one the desktop's own refresh reads, so a desktop
// signed in afterwards finds the day done.
void refreshOverdue(Database::ServiceSql &sql)
{
    struct Kind {
        const char *stamp;
        const char *table;
    };
    for (const Kind &k : {Kind{"LastUpdateFinanCRVencimento", "finan_contas_receber"},
                          Kind{"LastUpdateFinanCPVencimento", "finan_contas_pagar"}}) {
        const QByteArray stamp(k.stamp);
        // A row means this kind was already refreshed today; each kind is checked and stamped on
        // its own.
        const QList<QStringList> due =
            sql.rows("SELECT 1 FROM verify WHERE Codigo = 1 AND " + stamp + " = CURDATE()");
        if (!due.isEmpty())
            continue;
        // The stamp and the status change commit together.
        sql.run("START TRANSACTION");
        // The upsert creates the Codigo 1 row when it does not exist yet.
        sql.run("INSERT INTO verify (Codigo, " + stamp + ") VALUES (1, CURDATE()) ON DUPLICATE KEY UPDATE " + stamp
                + " = CURDATE()");
        // Only rows with SITUACAO 'A' and no payment date whose due date lies within the last 30
        // days get SITUACAO 'V'.
        sql.run("UPDATE " + QByteArray(k.table)
                + " SET SITUACAO = 'V', DATA_ALTERACAO = CURDATE() WHERE DATA_VENCIMENTO BETWEEN CURDATE() - INTERVAL "
                  "30 DAY AND CURDATE() AND SITUACAO = 'A' AND DATA_PAGAMENTO IS NULL");
        sql.run("COMMIT");
    }
}

} // namespace

QByteArray SignIn::tokenHash(const QByteArray &token)
{
    // 64 hex characters; only this value is stored, and the token itself goes only to the client.
    return QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex();
}

QString SignIn::roleFor(const QStringList &keys)
{
    // Any key in a set raises its flag: {"Financeiro", "Sub_Usuario"} gives the manager role, and
    // no keys gives the operator role.
    bool finance = false;
    bool users = false;
    for (const QString &k : keys) {
        finance = finance || financeKeys().contains(k);
        users = users || usersKeys().contains(k);
    }
    if (finance && users)
        return kRoleManager;
    if (finance)
        return kRoleFinance;
    if (users)
        return kRoleUsers;
    return kRoleOperator;
}

qint64 SignIn::waitMs(const QString &key, qint64 now)
{
    const auto it = FAttempts.constFind(key);
    // 0 for a key never seen and for a deadline already past.
    return it == FAttempts.constEnd() ? 0 : qMax<qint64>(0, it->untilMs - now);
}

void SignIn::failed(const QString &key, qint64 now, int delayAfter, int lockAfter)
{
    // Old entries go when the table grows: a key nobody tried for a day
    // starts again from nothing.
    if (FAttempts.size() > 20000) {
        // Pruning runs only above 20000 entries and drops those whose deadline ended more than
        // 86400000 ms (a day) ago.
        for (auto it = FAttempts.begin(); it != FAttempts.end();)
            it = it->untilMs < now - 86400000 ? FAttempts.erase(it) : std::next(it);
    }
    Attempts &a = FAttempts[key];
    ++a.failures;
    if (a.failures >= lockAfter) {
        a.untilMs = now + 15 * 60 * 1000;
        qWarning("sign-in: %s locked for 15 minutes after %d failed attempts", qPrintable(key), a.failures);
    } else if (a.failures >= delayAfter) {
        // The delay doubles from 1 s and is capped at 60 s. With delayAfter 5, failures 5 to 9
        // wait 1, 2, 4, 8 and 16 s, and the tenth locks the key. For the address (20, 100),
        // failure 26 onward waits 60 s.
        a.untilMs = now + 1000LL * qMin(60, 1 << qMin(6, a.failures - delayAfter));
        qInfo("sign-in: %s waits %llds after %d failed attempts", qPrintable(key),
              static_cast<long long>((a.untilMs - now) / 1000), a.failures);
    }
}

QJsonObject SignIn::signIn(const PoolerTarget &target, const QJsonObject &body, const QByteArray &address)
{
    const QString user = text(body, QStringLiteral("user")).trimmed();
    const QString password = text(body, QStringLiteral("password"));
    // Length limits: 60 characters for the name and 1024 for the password. These are answered like
    // a wrong login but are not counted against any key.
    if (user.isEmpty() || password.isEmpty() || user.size() > 60 || password.size() > 1024)
        throw ServiceError(401, QStringLiteral("login_failed"), kWrongLogin);
    // Lowercased, so case variants of one name share a counter, just as the query compares names
    // with UPPER.
    const QString userKey = QStringLiteral("user ") + user.toLower();
    const QString addressKey = QStringLiteral("address ") + QString::fromLatin1(address);
    {
        // Held only to read the deadlines, and released before any database work.
        std::lock_guard lock(FMutex);
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const qint64 wait = qMax(waitMs(userKey, now), waitMs(addressKey, now));
        if (wait > 0)
            throw ServiceError(429, QStringLiteral("throttled"),
                               QStringLiteral("Muitas tentativas de login sem sucesso. Aguarde %1 segundos e tente "
                                              "novamente.")
                                   .arg((wait + 999) / 1000));
    }

    // The slow hash runs with no database connection held.
    QList<QStringList> rows;
    Database::asService(target, [&](Database::ServiceSql &sql) {
        // The case-insensitive match can return several rows. The first, by CODIGO, whose password
        // matches wins, and a NULL STATUS counts as 1.
        rows = sql.rows("SELECT CODIGO, SENHA, NOME_COMPLETO, COALESCE(STATUS, 1) FROM cad_usuario WHERE UPPER(USUARIO) = "
                        "UPPER(" + sql.quote(user) + ") ORDER BY CODIGO");
    });
    const QString cipherKey = QuenloraCipher::effectiveKey(FConfig.cipherKey);
    const QStringList *found = nullptr;
    Match how = Match::No;
    for (const QStringList &row : std::as_const(rows)) {
        how = matches(password, row.at(1), cipherKey);
        if (how != Match::No) {
            found = &row;
            break;
        }
    }
    // Only when no row exists; rows that were tried have already spent their verify time.
    if (rows.isEmpty())
        (void)QuenloraSecret::verify(password, decoyHash());
    const bool wrong = !found;
    // Checked only after the password matched, so a wrong password for an inactive user still gets
    // 401.
    const bool inactive = found && found->at(3) == QLatin1String("0");

    QJsonObject out;
    if (found && !inactive) {
        const QByteArray userId = found->at(0).toLatin1();
        // Hashed before the second connection opens, so the slow hash holds no connection.
        const QString upgraded = how == Match::Legacy ? QuenloraSecret::hash(password) : QString();
        Database::asService(target, [&](Database::ServiceSql &sql) {
            if (!upgraded.isEmpty())
                // Guarded by the old value: a password changed meanwhile stays.
                sql.run("UPDATE cad_usuario SET SENHA = " + sql.quote(upgraded) + " WHERE CODIGO = " + userId
                        + " AND SENHA = " + sql.quote(found->at(1)));
            QStringList keys;
            for (const QStringList &k :
                 sql.rows("SELECT ACESSO FROM cad_usuarios_permissoes WHERE ID_USUARIO = " + userId))
                keys << k.at(0);
            const QString role = roleFor(keys);

            // 32 random bytes in base64url without padding, which is 43 characters.
            const QByteArray token = QuenloraSecret::randomBytes(32).toBase64(QByteArray::Base64UrlEncoding
                                                                              | QByteArray::OmitTrailingEquals);
            // The address is cut to 64 bytes.
            sql.run("INSERT INTO pooler_session (TOKEN_HASH, USER_ID, ROLE_NAME, CREATED_AT, LAST_SEEN, ADDRESS) VALUES ('"
                    + tokenHash(token) + "', " + userId + ", " + sql.quote(role) + ", NOW(), NOW(), "
                    + sql.quote(QString::fromLatin1(address.left(64))) + ")");
            // Housekeeping rides on sign-ins, the only work done with the
            // right to delete: ended sessions and request records past any
            // retry.
            sql.run("DELETE FROM pooler_session WHERE LAST_SEEN < NOW() - INTERVAL "
                    + QByteArray::number(FConfig.sessionIdleSeconds) + " SECOND OR CREATED_AT < NOW() - INTERVAL "
                    + QByteArray::number(FConfig.sessionMaxSeconds) + " SECOND LIMIT 1000");
            sql.run("DELETE FROM pooler_request WHERE CREATED_AT < NOW() - INTERVAL 7 DAY LIMIT 1000");
            // Runs on every successful sign-in; the stamp check makes repeats within a day a
            // single query per kind.
            refreshOverdue(sql);

            out.insert(QStringLiteral("token"), QString::fromLatin1(token));
            out.insert(QStringLiteral("userId"), found->at(0).toInt());
            out.insert(QStringLiteral("fullName"), found->at(2));
            out.insert(QStringLiteral("role"), role);
            out.insert(QStringLiteral("idleSeconds"), FConfig.sessionIdleSeconds);
            out.insert(QStringLiteral("maxSeconds"), FConfig.sessionMaxSeconds);
        });
    }

    // Reached only when the database work did not throw, so a database failure counts as no
    // attempt.
    std::lock_guard lock(FMutex);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (wrong) {
        // A wrong login counts against both keys; a success below clears only the user key.
        failed(userKey, now, 5, 10);
        // One address may hold many users (a shared office): it is slowed
        // down later than a single name.
        failed(addressKey, now, 20, 100);
        throw ServiceError(401, QStringLiteral("login_failed"), kWrongLogin);
    }
    // Cleared even for an inactive user whose password matched.
    FAttempts.remove(userKey);
    if (inactive)
        throw ServiceError(403, QStringLiteral("inactive"),
                           QStringLiteral("Este usuário está desativado. Procure o administrador do sistema."));
    return out;
}

void SignIn::signOut(const PoolerTarget &target, const QByteArray &tokenHash)
{
    Database::asService(target, [&](Database::ServiceSql &sql) {
        sql.run("DELETE FROM pooler_session WHERE TOKEN_HASH = " + sql.quote(QString::fromLatin1(tokenHash)));
    });
    Database::forgetSessions();
}

void SignIn::changePassword(const PoolerTarget &target, Database::Identity &session, const QJsonObject &body)
{
    // Checked and hashed before any connection opens.
    const QString fresh = text(body, QStringLiteral("new"));
    if (fresh.isEmpty() || fresh.size() > 1024)
        throw ServiceError(400, QStringLiteral("empty_password"), QStringLiteral("A nova senha precisa ser preenchida."));
    // Without userId the change is for the caller's own password, and 'current' is then required.
    const bool own = !body.contains(QStringLiteral("userId"));
    const QString current = own ? text(body, QStringLiteral("current")) : QString();
    const QString hashed = QuenloraSecret::hash(fresh);
    bool wrong = false;
    bool forbidden = false;
    bool missing = false;
    bool mismatch = false;
    bool changedMeanwhile = false;
    Database::asService(target, [&](Database::ServiceSql &sql) {
        const QByteArray hash = sql.quote(QString::fromLatin1(session.tokenHash));
        // The session is checked again against its own idle and maximum windows, not just trusted
        // from the request.
        const QList<QStringList> me = sql.rows(
            "SELECT USER_ID, ROLE_NAME FROM pooler_session WHERE TOKEN_HASH = " + hash + " AND LAST_SEEN > NOW() - INTERVAL "
            + QByteArray::number(session.idleSeconds) + " SECOND AND CREATED_AT > NOW() - INTERVAL "
            + QByteArray::number(session.maxSeconds) + " SECOND");
        if (me.isEmpty())
            throw ServiceError(401, QStringLiteral("session"),
                               QStringLiteral("Sua sessão terminou. Entre novamente com seu usuário e senha."));
        QByteArray userId = me.at(0).at(0).toLatin1();
        // For another user the caller needs an administering role; the flag defers the 403 until
        // the connection is released.
        if (!own) {
            if (!administersUsers(me.at(0).at(1))) {
                forbidden = true;
                return;
            }
            const QJsonValue id = body.value(QStringLiteral("userId"));
            // It must be a JSON number of at least 1; a fraction is truncated, so 3.7 becomes user
            // 3.
            if (!id.isDouble() || id.toDouble() < 1)
                throw ServiceError::badRequest(QStringLiteral("'userId' must be a user's code"));
            userId = QByteArray::number(qint64(id.toDouble()));
        }
        const QList<QStringList> row = sql.rows("SELECT SENHA FROM cad_usuario WHERE CODIGO = " + userId);
        if (row.isEmpty()) {
            missing = true;
            return;
        }
        // Only a change of one's own password needs the current one; an administrator sets another
        // user's password without it.
        if (own && matches(current, row.at(0).at(0), QuenloraCipher::effectiveKey(FConfig.cipherKey)) == Match::No) {
            wrong = true;
            return;
        }
        // 'confirm' is optional and is compared only when present.
        if (body.contains(QStringLiteral("confirm")) && body.value(QStringLiteral("confirm")).toString() != fresh) {
            mismatch = true;
            return;
        }
        sql.run("START TRANSACTION");
        // Only over the password that was checked: two changes from the
        // same old password (two stations) must not both pass.
        const QString checked = row.at(0).at(0);
        // The null-safe <=> also matches a NULL stored password. Any count other than 1 means the
        // row changed or was deleted after it was read.
        if (sql.run("UPDATE cad_usuario SET SENHA = " + sql.quote(hashed) + " WHERE CODIGO = " + userId
                    + " AND SENHA <=> " + (checked.isNull() ? QByteArray("NULL") : sql.quote(checked)))
            != 1) {
            sql.run("ROLLBACK");
            changedMeanwhile = true;
            return;
        }
        // Whoever held the old password is signed out everywhere; the
        // session that changed it goes on.
        sql.run("DELETE FROM pooler_session WHERE USER_ID = " + userId + " AND TOKEN_HASH <> " + hash);
        sql.run("COMMIT");
    });
    Database::forgetSessions();
    // Each flag is set just before the lambda returns, so at most one of these fires.
    if (forbidden)
        throw ServiceError(403, QStringLiteral("forbidden"),
                           QStringLiteral("Você não tem permissão para alterar a senha de outro usuário."));
    if (wrong)
        throw ServiceError(403, QStringLiteral("wrong_password"), QStringLiteral("Senha atual incorreta!"));
    if (changedMeanwhile)
        throw ServiceError(409, QStringLiteral("conflict"),
                           QStringLiteral("A senha deste usuário foi alterada (ou o usuário excluído) em outra estação "
                                          "desde que a senha atual foi conferida. Nada foi alterado; confira a senha "
                                          "atual e tente novamente."));
    if (mismatch)
        throw ServiceError(400, QStringLiteral("mismatch"), QStringLiteral("As senhas não são iguais!"));
    if (missing)
        throw ServiceError(404, QStringLiteral("not_found"), QStringLiteral("Usuário não encontrado."));
}
