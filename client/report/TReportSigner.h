#pragma once

#include "core/ExceptionQuenlora.h"

#include <QByteArray>
#include <QString>

#include <memory>

class TReportData;

// The laboratory's signing certificate as the general settings keep it: a
// PKCS#12 file (Brazilian A1 certificates come so) and its password, already
// deciphered. Lives only in memory, for the export that needs it.
struct TSigningCertificate {
    QByteArray Pkcs12;
    QString Password;
    QString Location;      // city printed in the signature ("Curitiba")
};

// Signs finished PDFs with a detached CMS signature through poppler, whose
// cryptography is NSS: the certificate is imported into a private NSS
// database made for this run (removed at exit), never into the user's own,
// and the signature is one that any PDF reader (and poppler's pdfsig)
// verifies. Nothing here computes a digest or a signature itself.
class TReportSigner {
public:
    QUENLORA_UNIT("TReportSigner", "Quenlora.Report.Signer")

    // Whether this build can sign at all (poppler built with NSS).
    static bool Available();

    // The certificate of the general settings ("DBConfiguracoes":
    // CERTIFICADO_PFX in Base64, CERTIFICADO_SENHA enciphered), or nullptr
    // when none is configured: exports then stay unsigned.
    static std::shared_ptr<const TSigningCertificate> FromSettings(const TReportData &AData);

    // Signs a complete PDF and returns the signed file. Raises
    // ExceptionQuenlora in Portuguese on a wrong password, an unreadable
    // certificate, a build without signing or a failed signature; the input
    // is never returned unsigned in place of a signed one.
    static QByteArray Sign(const QByteArray &APdf, const TSigningCertificate &ACertificate,
                           const QString &AReason = QStringLiteral("Documento emitido pelo laboratório"));
};
