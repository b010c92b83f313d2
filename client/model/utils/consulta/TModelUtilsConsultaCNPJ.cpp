#include "model/utils/consulta/TModelUtilsConsultaCNPJ.h"
#include "model/utils/consulta/TModelUtilsBrasilAPI.h"

#include <QJsonObject>

namespace {
const QString kErro = QStringLiteral("Ocorreu um erro na chamada do serviço externo! Retorno do servidor: ");
}

std::shared_ptr<iModelUtilsConsultaCNPJ> TModelUtilsConsultaCNPJ::New()
{
    return std::shared_ptr<iModelUtilsConsultaCNPJ>(new TModelUtilsConsultaCNPJ());
}

iModelUtilsConsultaCNPJ &TModelUtilsConsultaCNPJ::Buscar(const QString &ACNPJ)
{
    // A CNPJ is typed with dots, a slash and a hyphen; the service wants the
    // 14 digits alone.
    const QString cnpj = TModelUtilsBrasilAPI::Digitos(ACNPJ);
    if (cnpj.size() != 14)
        QUENLORA_RAISE(kErro + QStringLiteral("CNPJ inválido (\"%1\"): informe os 14 dígitos do CNPJ.").arg(ACNPJ.trimmed()));

    QJsonObject resposta;
    QString erro;
    if (!TModelUtilsBrasilAPI::Get(QStringLiteral("cnpj/v1/") + cnpj, resposta, erro))
        QUENLORA_RAISE(kErro + erro);

    using TModelUtilsBrasilAPI::Texto;
    FRazaoSocial = Texto(resposta, QStringLiteral("razao_social"));
    FFantasia = Texto(resposta, QStringLiteral("nome_fantasia"));
    FTelefone = Texto(resposta, QStringLiteral("ddd_telefone_1"));
    // The service keeps the kind of street ("AVENIDA") apart from its name;
    // an address reads with both, as the CEP look-up's street does.
    const QString tipo = Texto(resposta, QStringLiteral("descricao_tipo_de_logradouro"));
    const QString logradouro = Texto(resposta, QStringLiteral("logradouro"));
    FLogradouro = tipo.isEmpty() || logradouro.isEmpty()
                          || logradouro.startsWith(tipo + u' ', Qt::CaseInsensitive)
                      ? logradouro
                      : tipo + u' ' + logradouro;
    FNumero = Texto(resposta, QStringLiteral("numero"));
    FBairro = Texto(resposta, QStringLiteral("bairro"));
    FCEP = Texto(resposta, QStringLiteral("cep"));
    FMunicipio = Texto(resposta, QStringLiteral("municipio"));
    FUF = Texto(resposta, QStringLiteral("uf"));
    FComplemento = Texto(resposta, QStringLiteral("complemento"));
    FCNPJ = Texto(resposta, QStringLiteral("cnpj"));
    return *this;
}
