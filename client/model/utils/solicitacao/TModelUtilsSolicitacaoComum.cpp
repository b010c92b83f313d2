/*
 * Helpers shared by the request operations: code normalisation and a read wrapped with a failure
 * prefix on a query created when first needed.
 */
#include "model/utils/solicitacao/TModelUtilsSolicitacaoComum.h"

#include "model/utils/proposta/TModelUtilsComum.h"

using namespace Qt::StringLiterals;

namespace TModelUtilsSolicitacaoComum {

QString CodigoOuZero(const QString &AValue)
{
    // Trimming first means " 12 " gives "12" and "   " gives "0".
    const QString codigo = AValue.trimmed();
    return codigo.isEmpty() ? u"0"_s : codigo;
}

void Abrir(std::shared_ptr<iModelConnectionQuery> &AQuery, const QString &ASQL,
           const QList<QPair<QString, QString>> &AParams, const QString &APrefixo, const QString &AClassName,
           const QString &AUnitName)
{
    TModelUtilsComum::Envolver(APrefixo, AClassName, AUnitName, [&] {
        if (!AQuery)
            AQuery = TModelUtilsComum::NovaQuery();
        // Parameters are bound again before OpenSQL on every call, because the same query may be
        // reused across calls.
        for (const auto &p : AParams)
            AQuery->Params(p.first, p.second);
        AQuery->OpenSQL(ASQL);
    });
}

} // namespace TModelUtilsSolicitacaoComum
