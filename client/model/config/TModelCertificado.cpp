/*
 * Checks a PKCS#12 bundle held in memory with OpenSSL and returns the holder's common name and
 * expiry for display. Ler raises on the first check that fails, in this order: empty input, not
 * PKCS#12, wrong password, no key or certificate, expired. Descricao then formats the result.
 */
#include "model/config/TModelCertificado.h"

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <memory>

QString TCertificadoInfo::Descricao() const
{
    // With no expiry, the text is just the holder name, which may be empty.
    if (!ValidoAte.isValid())
        return Titular;
    return QStringLiteral("%1 (válido até %2)").arg(Titular, ValidoAte.toString(QStringLiteral("dd/MM/yyyy")));
}

TCertificadoInfo TModelCertificado::Ler(const QByteArray &APkcs12, const QString &ASenha)
{
    if (APkcs12.isEmpty())
        QUENLORA_RAISE(QStringLiteral("O arquivo do certificado digital está vazio."));
    std::unique_ptr<BIO, decltype(&BIO_free)> input(BIO_new_mem_buf(APkcs12.constData(), int(APkcs12.size())),
                                                    &BIO_free);
    // Each OpenSSL object goes into a unique_ptr with its own free function, so any later raise
    // still releases it.
    std::unique_ptr<PKCS12, decltype(&PKCS12_free)> pkcs12(d2i_PKCS12_bio(input.get(), nullptr), &PKCS12_free);
    if (!pkcs12) {
        ERR_clear_error();
        QUENLORA_RAISE(QStringLiteral("O arquivo escolhido não é um certificado digital PKCS#12 (.pfx ou .p12)."));
    }
    EVP_PKEY *key = nullptr;
    X509 *certificate = nullptr;
    const QByteArray password = ASenha.toUtf8();
    // The extra CA certificates are not requested (null out pointer); only the key and its
    // certificate are read.
    const bool opened = PKCS12_parse(pkcs12.get(), password.constData(), &key, &certificate, nullptr) == 1;
    // Ownership is taken before any check, so a partial result is freed when a check raises.
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> ownKey(key, &EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> ownCertificate(certificate, &X509_free);
    // Clears the thread's OpenSSL error queue so failures here do not surface in later OpenSSL
    // calls.
    ERR_clear_error();
    if (!opened)
        QUENLORA_RAISE(QStringLiteral("A senha informada não abre o certificado digital."));
    if (!key || !certificate)
        QUENLORA_RAISE(QStringLiteral("O certificado digital não traz a chave de assinatura junto do certificado."));

    TCertificadoInfo info;
    char name[512] = {};
    if (X509_NAME_get_text_by_NID(X509_get_subject_name(certificate), NID_commonName, name, sizeof name) > 0)
        info.Titular = QString::fromUtf8(name);
    tm end{};
    if (ASN1_TIME_to_tm(X509_get0_notAfter(certificate), &end) == 1)
        info.ValidoAte = QDateTime(QDate(end.tm_year + 1900, end.tm_mon + 1, end.tm_mday),
                                   QTime(end.tm_hour, end.tm_min, end.tm_sec), Qt::UTC);
    // Without a readable expiry the date check is skipped; the message shows the date in local
    // time.
    if (info.ValidoAte.isValid() && info.ValidoAte < QDateTime::currentDateTimeUtc())
        QUENLORA_RAISE(QStringLiteral("O certificado digital venceu em %1.")
                           .arg(info.ValidoAte.toLocalTime().toString(QStringLiteral("dd/MM/yyyy"))));
    return info;
}
