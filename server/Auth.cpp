/*
 * Checks each request's Authorization header against the configured mode and issues HS256 tokens
 * for the bearer and token modes. init() must run first: it copies the configuration, draws a
 * per-process cache salt and loads or creates the signing secret. check() sends basic credentials
 * through verifyCached(), which runs the slow PBKDF2 hash only when FVerified, shared under
 * FMutex, lacks the salted digest. Tokens are checked against FSecret. quickCheck() answers from
 * that cache alone and leaves the rest to check().
 */
#include "Auth.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <mutex>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A length mismatch returns at once, so timing shows only the length; equal lengths go through
// CRYPTO_memcmp, whose time does not depend on where the bytes differ.
bool constantTimeEquals(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    return CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

QByteArray pbkdf2(const QByteArray &secret, const QByteArray &salt, int iterations)
{
    // 32 bytes is the SHA-256 output size; verify() refuses stored digests of any other size.
    QByteArray out(32, '\0');
    PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
                      int(salt.size()), iterations, EVP_sha256(), int(out.size()),
                      reinterpret_cast<unsigned char *>(out.data()));
    return out;
}

QByteArray hmacSha256(const QByteArray &key, const QByteArray &data)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    HMAC(EVP_sha256(), key.constData(), int(key.size()), reinterpret_cast<const unsigned char *>(data.constData()),
         size_t(data.size()), out, &len);
    return QByteArray(reinterpret_cast<const char *>(out), int(len));
}

// JWT segments are base64url without trailing '=', both when signing and when decoding.
constexpr auto b64url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

} // namespace

namespace QuenloraSecret {

QByteArray randomBytes(int count)
{
    QByteArray out(count, '\0');
    // A failure ends the process, so no caller ever gets bytes that RAND_bytes did not fill.
    if (RAND_bytes(reinterpret_cast<unsigned char *>(out.data()), count) != 1)
        qFatal("no random bytes from OpenSSL");
    return out;
}

QString hash(const QString &secret, int iterations)
{
    // A fresh salt per call makes two hashes of the same secret differ; verify() reads the salt
    // back from the text.
    const QByteArray salt = randomBytes(16);
    const QByteArray digest = pbkdf2(secret.toUtf8(), salt, iterations);
    // With 120000 iterations this gives "pbkdf2-sha256$120000$" followed by 24 base64 characters
    // of salt, then '$' and 44 characters of digest.
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(digest.toBase64()));
}

bool verify(const QString &secret, const QString &encoded)
{
    // The standard base64 alphabet has no '$', so a text made by hash() splits into exactly four
    // parts.
    const QStringList parts = encoded.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != QLatin1String("pbkdf2-sha256"))
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    // A non-numeric count fails toInt. Bounds keep a stored text from demanding an unbounded hash
    // on every request.
    if (!ok || iterations < 1000 || iterations > 10000000)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts.at(3).toLatin1());
    if (salt.isEmpty() || expected.size() != 32)
        return false;
    return constantTimeEquals(pbkdf2(secret.toUtf8(), salt, iterations), expected);
}

} // namespace QuenloraSecret

bool Authenticator::init(const PoolerConfig &config, QString *error)
{
    FMode = config.authMode;
    FUser = config.basicUser;
    FPasswordHash = config.basicPasswordHash;
    FTokenEvent = config.tokenEvent;
    FTokenKeyHash = config.tokenKeyHash;
    FFixedToken = config.fixedToken;
    FLifetime = config.tokenLifetime;
    FCacheSalt = QuenloraSecret::randomBytes(32);
    if (!tokensEnabled())
        return true;

    const QString path = config.tokenSecretFile;
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // lstat does not follow links, so a symbolic link fails S_ISREG and is refused, as is any
    // group or other permission bit.
    if (::lstat(name.constData(), &st) == 0) {
        // Anybody else who may read the secret can sign tokens; anybody who
        // may write it can replace it.
        if (!S_ISREG(st.st_mode) || (st.st_mode & (S_IRWXG | S_IRWXO))) {
            *error = QStringLiteral("%1 must be a file that only its owner may read or write (chmod 600 %1)").arg(path);
            return false;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read %1").arg(path);
            return false;
        }
        // The file holds hex text, and trimmed() drops the newline written below. Content that
        // decodes to fewer than 32 bytes falls into the branch below and is overwritten.
        FSecret = QByteArray::fromHex(file.readAll().trimmed());
    }
    if (FSecret.size() < 32) {
        // First start: a new signing secret, kept for later starts and for
        // other service instances that share the file. Created private:
        // never readable by others, not even for a moment.
        FSecret = QuenloraSecret::randomBytes(32);
        // O_NOFOLLOW refuses a link as the last path part. The creation mode applies only to a new
        // file, so fchmod also narrows an existing one before the secret is written.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
        const QByteArray text = FSecret.toHex() + '\n';
        // A short write counts as a failure, as does a failed open or fchmod.
        const bool written = fd >= 0 && ::fchmod(fd, 0600) == 0
                             && ::write(fd, text.constData(), size_t(text.size())) == ssize_t(text.size());
        if (fd >= 0)
            ::close(fd);
        if (!written) {
            *error = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
    }
    return true;
}

QByteArray Authenticator::cacheDigest(const QString &user, const QString &secret, const QString &encoded) const
{
    // NUL separators keep the fields apart, so user "ab" with secret "c" differs from "a" with
    // "bc". The salt changes on every start, so digests never carry over.
    const QByteArray material = FCacheSalt + user.toUtf8() + '\0' + secret.toUtf8() + '\0' + encoded.toUtf8();
    return QCryptographicHash::hash(material, QCryptographicHash::Sha256);
}

bool Authenticator::verifyCached(const QString &user, const QString &secret, const QString &encoded, bool userOk)
{
    const QByteArray digest = cacheDigest(user, secret, encoded);
    // Only a whole right credential is ever remembered: a right password
    // under a wrong name runs the slow hash every time, like any wrong one,
    // so the time of the answer tells nothing about the password.
    if (userOk) {
        std::shared_lock lock(FMutex);
        if (FVerified.contains(digest))
            return true;
    }
    if (!QuenloraSecret::verify(secret, encoded) || !userOk)
        return false;
    std::unique_lock lock(FMutex);
    // Over 4096 entries the whole set is cleared, and each credential then pays the hash once
    // more.
    if (FVerified.size() > 4096)
        FVerified.clear();
    FVerified.insert(digest);
    return true;
}

bool Authenticator::checkJwt(const QByteArray &token) const
{
    const QList<QByteArray> parts = token.split('.');
    if (parts.size() != 3)
        return false;
    // The signature over "header.payload" is recomputed and compared before any JSON is decoded.
    const QByteArray expected = hmacSha256(FSecret, QByteArray(parts.at(0) + '.' + parts.at(1))).toBase64(b64url);
    if (!constantTimeEquals(expected, parts.at(2)))
        return false;
    const QJsonObject header = QJsonDocument::fromJson(QByteArray::fromBase64(parts.at(0), b64url)).object();
    if (header.value(QStringLiteral("alg")).toString() != QLatin1String("HS256"))
        return false;
    const QJsonObject claims = QJsonDocument::fromJson(QByteArray::fromBase64(parts.at(1), b64url)).object();
    if (claims.value(QStringLiteral("iss")).toString() != QLatin1String("quenlora-pooler"))
        return false;
    // A missing or non-numeric exp reads as 0 and so counts as expired.
    const qint64 exp = qint64(claims.value(QStringLiteral("exp")).toDouble());
    return exp > QDateTime::currentSecsSinceEpoch();
}

bool Authenticator::check(const QByteArray &authorization, bool poolerList)
{
    if (FMode == QLatin1String("none"))
        return true;
    // No space, or a space at the start, is refused. "Basic dXNlcjpwYXNz" gives scheme "basic" and
    // the base64 value after the space.
    const qsizetype space = authorization.indexOf(' ');
    if (space <= 0)
        return false;
    const QByteArray scheme = authorization.left(space).toLower();
    const QByteArray value = authorization.mid(space + 1).trimmed();
    if (FMode == QLatin1String("basic")) {
        if (scheme != "basic")
            return false;
        const QByteArray decoded = QByteArray::fromBase64(value);
        // The split is at the first colon, so a password may itself contain colons.
        const qsizetype colon = decoded.indexOf(':');
        if (colon < 0)
            return false;
        const QString user = QString::fromUtf8(decoded.left(colon));
        const QString password = QString::fromUtf8(decoded.mid(colon + 1));
        // The name's result is passed on rather than returned early: verifyCached() still runs the
        // hash for a wrong name.
        const bool userOk = constantTimeEquals(user.toUtf8(), FUser.toUtf8());
        return verifyCached(user, password, FPasswordHash, userOk);
    }
    // Any mode other than none, basic or bearer expects the "Token" scheme here.
    const QByteArray wanted = FMode == QLatin1String("bearer") ? QByteArray("bearer") : QByteArray("token");
    if (scheme != wanted)
        return false;
    // The fixed token is accepted only in token mode, only for GetPoolerList, and only when one is
    // configured.
    if (FMode == QLatin1String("token") && poolerList && !FFixedToken.isEmpty()
        && constantTimeEquals(value, FFixedToken.toUtf8()))
        return true;
    return checkJwt(value);
}

std::optional<bool> Authenticator::quickCheck(const QByteArray &authorization, bool poolerList)
{
    if (FMode != QLatin1String("basic"))
        return check(authorization, poolerList); // no slow hash in these modes
    const qsizetype space = authorization.indexOf(' ');
    // A malformed basic header gets the same false as check() would give, with no hash.
    if (space <= 0 || authorization.left(space).toLower() != "basic")
        return false;
    const QByteArray decoded = QByteArray::fromBase64(authorization.mid(space + 1).trimmed());
    const qsizetype colon = decoded.indexOf(':');
    if (colon < 0)
        return false;
    const QString user = QString::fromUtf8(decoded.left(colon));
    if (!constantTimeEquals(user.toUtf8(), FUser.toUtf8()))
        return std::nullopt; // a wrong name costs the hash, like a wrong password
    // A right name whose credential is not cached yet yields nullopt, and the caller must then run
    // check().
    const QByteArray digest = cacheDigest(user, QString::fromUtf8(decoded.mid(colon + 1)), FPasswordHash);
    std::shared_lock lock(FMutex);
    if (FVerified.contains(digest))
        return true;
    return std::nullopt;
}

QByteArray Authenticator::issueToken(const QString &event, const QString &key, bool *known)
{
    *known = tokensEnabled() && event == FTokenEvent;
    if (!*known)
        return {};
    // The key goes through the same cache under a fixed name starting with a control byte, with
    // userOk true, so a right key is hashed once.
    if (!verifyCached(QStringLiteral("\x01token"), key, FTokenKeyHash, true))
        return {};
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QByteArray header = QByteArray(R"({"alg":"HS256","typ":"JWT"})").toBase64(b64url);
    QJsonObject claims;
    claims.insert(QStringLiteral("iss"), QStringLiteral("quenlora-pooler"));
    claims.insert(QStringLiteral("iat"), double(now));
    // With the default lifetime of 3600 and now = 1000, exp is 4600, and checkJwt accepts the
    // token while the clock is below that.
    claims.insert(QStringLiteral("exp"), double(now + FLifetime));
    const QByteArray payload = QJsonDocument(claims).toJson(QJsonDocument::Compact).toBase64(b64url);
    const QByteArray signature = hmacSha256(FSecret, QByteArray(header + '.' + payload)).toBase64(b64url);
    return header + '.' + payload + '.' + signature;
}

QByteArray Authenticator::challenge() const
{
    // Modes other than basic and bearer, including none, get the Token challenge.
    if (FMode == QLatin1String("basic"))
        return QByteArrayLiteral("Basic realm=\"quenlora-pooler\", charset=\"UTF-8\"");
    if (FMode == QLatin1String("bearer"))
        return QByteArrayLiteral("Bearer realm=\"quenlora-pooler\"");
    return QByteArrayLiteral("Token realm=\"quenlora-pooler\"");
}
