#pragma once

#include "Database.h"
#include "PoolerConfig.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>

#include <mutex>

// Signing users in and out, and their passwords (docs/protocol.md,
// "Sessions"). A session is a random token of 256 bits given to the client
// once; the database keeps only its SHA-256 (table pooler_session), so that
// every instance of the service shares the sessions and a copy of the table
// opens none. All of it runs as the service's own database role, the only
// one that can read or write cad_usuario.SENHA. Thread-safe.
class SignIn {
public:
    explicit SignIn(const PoolerConfig &config) : FConfig(config) {}

    // {"user", "password"} → {"token", "userId", "fullName", "role",
    // "idleSeconds", "maxSeconds"}. The user name is compared without
    // regard to case. Throws ServiceError: 401 "login_failed" (wrong
    // password or unknown user, one message for both), 403 "inactive",
    // 429 "throttled" after repeated failures for the name or the address.
    // A password still in the old enciphered form is replaced by its hash.
    // The first sign-in of a day also runs the daily overdue refresh.
    QJsonObject signIn(const PoolerTarget &target, const QJsonObject &body, const QByteArray &address);

    // Ends the session (no error when it already ended).
    void signOut(const PoolerTarget &target, const QByteArray &tokenHash);

    // {"current", "new"}: the session's own password, checked against the
    // current one (403 "wrong_password"). {"userId", "new"}: another
    // user's, for holders of the users-administration right (403
    // "forbidden" otherwise). Every other session of that user ends.
    void changePassword(const PoolerTarget &target, Database::Identity &session, const QJsonObject &body);

    // The hex SHA-256 the database keeps for a token.
    static QByteArray tokenHash(const QByteArray &token);

    // The role a set of permission keys gives (docs/access-control.md).
    static QString roleFor(const QStringList &keys);

private:
    struct Attempts {
        int failures = 0;
        qint64 untilMs = 0; // no sign-in for this key before then
    };
    qint64 waitMs(const QString &key, qint64 now);
    void failed(const QString &key, qint64 now, int delayAfter, int lockAfter);

    const PoolerConfig &FConfig;
    std::mutex FMutex;
    QHash<QString, Attempts> FAttempts;
};
