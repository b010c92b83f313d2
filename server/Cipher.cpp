/*
 * Reversible hex cipher shared with the client. effectiveKey() takes the environment variable
 * first, then the configured key, then a built-in default. encipher() XORs each character's low
 * byte with the key character at the same index modulo the key length, and decipher() undoes it.
 * An empty key gives empty text.
 */
#include "Cipher.h"

#include <QByteArray>

namespace QuenloraCipher {

QString effectiveKey(const QString &configured)
{
    const QByteArray env = qgetenv("QUENLORA_CIPHER_KEY");
    if (!env.isEmpty())
        return QString::fromUtf8(env);
    if (!configured.isEmpty())
        return configured;
    return QStringLiteral("Qu3nl0r@-V3lkr1n#19");
}

QString encipher(const QString &text, const QString &key)
{
    QString out;
    if (key.isEmpty())
        return out;
    out.reserve(text.size() * 2);
    static const char digits[] = "0123456789abcdef";
    for (qsizetype i = 0; i < text.size(); ++i) {
        // 'A' (0x41) with key character 'a' (0x61) gives 0x20, written "20".
        const unsigned value = (text.at(i).unicode() & 0xFF) ^ (key.at(i % key.size()).unicode() & 0xFF);
        out += QLatin1Char(digits[value >> 4]);
        out += QLatin1Char(digits[value & 0xF]);
    }
    return out;
}

QString decipher(const QString &hex, const QString &key)
{
    QString out;
    if (key.isEmpty())
        return out;
    // A trailing odd digit is ignored, and a pair that is not hex is taken as 32 before the XOR.
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2) {
        bool ok = false;
        unsigned value = hex.mid(i, 2).toUInt(&ok, 16);
        if (!ok)
            value = 32;
        const qsizetype pos = i / 2;
        out += QChar(char16_t((value & 0xFF) ^ (key.at(pos % key.size()).unicode() & 0xFF)));
    }
    return out;
}

} // namespace QuenloraCipher
