#pragma once

#include "core/ExceptionQuenlora.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// What the general settings show of the laboratory's signing certificate.
struct TCertificadoInfo {
    QString Titular;        // the subject's common name
    QDateTime ValidoAte;
    // "LABORATORIO X LTDA:12345678000190 (válido até 31/12/2027)"
    QString Descricao() const;
};

// Reads a PKCS#12 file (an A1 certificate) with OpenSSL to check, when it is
// configured, that the password opens it and that it holds a key and its
// certificate. Raises ExceptionQuenlora in Portuguese otherwise. Signing
// itself is TReportSigner's.
class TModelCertificado {
public:
    QUENLORA_UNIT("TModelCertificado", "Quenlora.Model.Config.Certificado")

    static TCertificadoInfo Ler(const QByteArray &APkcs12, const QString &ASenha);
};
