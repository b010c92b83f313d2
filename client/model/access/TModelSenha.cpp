/*
 * Hashes and checks passwords with PBKDF2-HMAC-SHA256 from OpenSSL, writing prefix, iteration
 * count, salt and result as one "$"-separated text. Gerar and Conferir share Derivar, so both use
 * the same digest and hash size; Conferir falls back to the client cipher for values without the
 * prefix.
 */
#include "model/access/TModelSenha.h"

#include "model/config/TModelCriptografia.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

const QString kPrefixo = QStringLiteral("pbkdf2-sha256");
constexpr int kTamanhoHash = 32;

// Gives 32 derived bytes, or an empty array when OpenSSL reports failure; callers treat empty as
// failure.
QByteArray Derivar(const QByteArray &ASegredo, const QByteArray &ASal, int AIteracoes) {
    QByteArray out(kTamanhoHash, '\0');
    if (PKCS5_PBKDF2_HMAC(ASegredo.constData(), int(ASegredo.size()),
                          reinterpret_cast<const unsigned char *>(ASal.constData()),
                          int(ASal.size()), AIteracoes, EVP_sha256(), int(out.size()),
                          reinterpret_cast<unsigned char *>(out.data())) != 1)
        return {};
    return out;
}

// Compares in time independent of where the bytes differ; empty input never matches, so a failed
// derivation can never pass.
bool Iguais(const QByteArray &A, const QByteArray &B) {
    return A.size() == B.size() && !A.isEmpty() &&
           CRYPTO_memcmp(A.constData(), B.constData(), size_t(A.size())) == 0;
}

} // namespace

QString TModelSenha::Gerar(const QString &APassword, int AIteracoes) {
    // A fresh 16-byte salt per call makes two hashes of the same password differ.
    QByteArray sal(16, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(sal.data()), int(sal.size())) != 1)
        QUENLORA_RAISE(QStringLiteral("Não foi possível gerar a senha: sem números aleatórios."));
    const QByteArray hash = Derivar(APassword.toUtf8(), sal, AIteracoes);
    if (hash.isEmpty())
        QUENLORA_RAISE(QStringLiteral("Não foi possível gerar a senha."));
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kPrefixo)
        .arg(AIteracoes)
        .arg(QString::fromLatin1(sal.toBase64()), QString::fromLatin1(hash.toBase64()));
}

bool TModelSenha::EhHash(const QString &AStored) {
    return AStored.startsWith(kPrefixo + QLatin1Char('$'));
}

TModelSenha::TConferencia TModelSenha::Conferir(const QString &APassword, const QString &AStored) {
    if (APassword.isEmpty() || AStored.isEmpty())
        return TConferencia::Invalida;
    if (!EhHash(AStored)) {
        // The old form: the cipher is deterministic, so enciphering the typed
        // password gives the stored text exactly.
        const QString cifrada = TModelCriptografia::New()->Cryptography(APassword);
        return Iguais(cifrada.toUtf8(), AStored.toUtf8()) ? TConferencia::Legada
                                                          : TConferencia::Invalida;
    }
    // A valid value splits into exactly four fields, e.g. "pbkdf2-sha256$120000$<salt>$<hash>"
    // gives prefix, 120000, salt and hash; base64 has no "$", so any other count means a damaged
    // value.
    const QStringList partes = AStored.split(QLatin1Char('$'));
    if (partes.size() != 4)
        return TConferencia::Invalida;
    bool ok = false;
    const int iteracoes = partes.at(1).toInt(&ok);
    // Bounds keep a damaged row from costing minutes (or nothing at all).
    if (!ok || iteracoes < 1000 || iteracoes > 10000000)
        return TConferencia::Invalida;
    const QByteArray sal = QByteArray::fromBase64(partes.at(2).toLatin1());
    const QByteArray esperado = QByteArray::fromBase64(partes.at(3).toLatin1());
    // The expected hash must be 32 bytes, the size Derivar yields; anything else could never
    // match.
    if (sal.isEmpty() || esperado.size() != kTamanhoHash)
        return TConferencia::Invalida;
    return Iguais(Derivar(APassword.toUtf8(), sal, iteracoes), esperado) ? TConferencia::Valida
                                                                         : TConferencia::Invalida;
}
