#include "model/utils/consulta/TModelUtilsConsultaCEP.h"
#include "model/utils/consulta/TModelUtilsBrasilAPI.h"

#include <QJsonObject>

namespace {
const QString kErro = QStringLiteral("Ocorreu um erro na chamada do serviço externo! Retorno do servidor: ");
}

std::shared_ptr<iModelUtilsConsultaCEP> TModelUtilsConsultaCEP::New()
{
    return std::shared_ptr<iModelUtilsConsultaCEP>(new TModelUtilsConsultaCEP());
}

iModelUtilsConsultaCEP &TModelUtilsConsultaCEP::Buscar(const QString &ACEP)
{
    // Typed CEPs carry a hyphen or dots; anything that is not 8 digits once
    // they are gone would only earn an error from the service.
    const QString cep = TModelUtilsBrasilAPI::Digitos(ACEP);
    if (cep.size() != 8)
        QUENLORA_RAISE(kErro + QStringLiteral("CEP inválido (\"%1\"): informe os 8 dígitos do CEP.").arg(ACEP.trimmed()));

    QJsonObject resposta;
    QString erro;
    if (!TModelUtilsBrasilAPI::Get(QStringLiteral("cep/v2/") + cep, resposta, erro))
        QUENLORA_RAISE(kErro + erro);

    using TModelUtilsBrasilAPI::Texto;
    FRua = Texto(resposta, QStringLiteral("street"));
    FBairro = Texto(resposta, QStringLiteral("neighborhood"));
    FCEP = Texto(resposta, QStringLiteral("cep"));
    FCidade = Texto(resposta, QStringLiteral("city"));
    FUF = Texto(resposta, QStringLiteral("state"));
    return *this;
}
