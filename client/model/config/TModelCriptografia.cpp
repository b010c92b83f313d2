/*
 * Turns a text into hex and back with a 19-character XOR key chosen at construction and repeated
 * along the text; the same key must be used in both directions.
 */
#include "model/config/TModelCriptografia.h"

#include "QuenloraBuildSettings.h"

namespace {
constexpr int KeyLength = 19;

int HexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}
}

std::shared_ptr<iModelCriptografia> TModelCriptografia::New()
{
    return std::make_shared<TModelCriptografia>(CipherKey());
}

std::shared_ptr<iModelCriptografia> TModelCriptografia::New(const QString &AKey)
{
    return std::make_shared<TModelCriptografia>(AKey);
}

QString TModelCriptografia::CipherKey()
{
    const QString fromEnv = qEnvironmentVariable("QUENLORA_CIPHER_KEY");
    // A QUENLORA_CIPHER_KEY of any other length is ignored, not truncated or padded.
    if (fromEnv.size() == KeyLength)
        return fromEnv;
    return QStringLiteral(QUENLORA_CIPHER_KEY);
}

TModelCriptografia::TModelCriptografia(const QString &AKey)
    : FKey(AKey.size() == KeyLength ? AKey : QStringLiteral(QUENLORA_CIPHER_KEY))
{
}

QString TModelCriptografia::Cryptography(const QString &AValue)
{
    static constexpr char digits[] = "0123456789abcdef";
    QString out;
    out.reserve(AValue.size() * 2);
    for (qsizetype i = 0; i < AValue.size(); ++i) {
        // Example: a character with low byte 0x41 at a position whose key byte is 0x20 gives 0x61,
        // written "61". The key repeats every 19 characters.
        const int b = (AValue[i].unicode() & 0xFF) ^ (FKey[i % KeyLength].unicode() & 0xFF);
        out += QLatin1Char(digits[b >> 4]);
        out += QLatin1Char(digits[b & 0xF]);
    }
    return out;
}

QString TModelCriptografia::Decryption(const QString &AValue)
{
    QString out;
    out.reserve(AValue.size() / 2);
    // Reads two digits per character; a trailing odd digit is dropped.
    for (qsizetype i = 0; i + 1 < AValue.size(); i += 2) {
        const int hi = HexValue(AValue[i]);
        const int lo = HexValue(AValue[i + 1]);
        // A pair that is not hex becomes 32 before the XOR, so the output keeps one character per
        // pair.
        const int b = (hi < 0 || lo < 0) ? 32 : (hi << 4 | lo);
        out += QChar(char16_t((b & 0xFF) ^ (FKey[(i / 2) % KeyLength].unicode() & 0xFF)));
    }
    return out;
}
