#pragma once

#include "PoolerConfig.h"

#include <QByteArray>
#include <optional>
#include <shared_mutex>
#include <QSet>
#include <QString>

// Salted password hashes for the configuration file:
// "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>".
namespace QuenloraSecret {
QString hash(const QString &secret, int iterations = 120000);
bool verify(const QString &secret, const QString &encoded);
QByteArray randomBytes(int count);
} // namespace QuenloraSecret

// Checks the credentials of every request against the configured mode and
// issues the signed tokens of the bearer/token modes. Thread-safe.
class Authenticator {
public:
    // Loads (or creates, mode 0600) the token signing secret in bearer and
    // token modes. Returns false with a message when that fails.
    bool init(const PoolerConfig &config, QString *error);

    // authorization: the request's Authorization header (may be empty).
    // poolerList: the request is GetPoolerList, which in token mode may
    // carry the configured fixed token instead of a signed one.
    bool check(const QByteArray &authorization, bool poolerList);

    // check()'s verdict when it needs no slow password hash (no
    // authentication, a token, a credential already verified, a malformed
    // header); empty when only check() can tell.
    std::optional<bool> quickCheck(const QByteArray &authorization, bool poolerList);

    // Token event: the signed token for a right event name and key, or an
    // empty text. *known tells whether the event name exists.
    QByteArray issueToken(const QString &event, const QString &key, bool *known);

    QByteArray challenge() const; // WWW-Authenticate value for a 401
    int tokenLifetime() const { return FLifetime; }
    bool tokensEnabled() const { return FMode == QLatin1String("bearer") || FMode == QLatin1String("token"); }

private:
    bool verifyCached(const QString &user, const QString &secret, const QString &encoded, bool userOk);
    QByteArray cacheDigest(const QString &user, const QString &secret, const QString &encoded) const;
    bool checkJwt(const QByteArray &token) const;

    QString FMode;
    QString FUser;
    QString FPasswordHash;
    QString FTokenEvent;
    QString FTokenKeyHash;
    QString FFixedToken;
    QByteArray FSecret;
    int FLifetime = 3600;

    // Digests of credentials already verified, so that the slow hash runs
    // once per credential and not once per request.
    std::shared_mutex FMutex;
    QByteArray FCacheSalt;
    QSet<QByteArray> FVerified;
};
