/*
 * Declares the proposal-switch save, made only through New; it keeps the request code and a query
 * created by the first Salvar and reused by later ones.
 */
#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/utils/solicitacao/iModelUtilsSolicitacao.h"

class TModelUtilsSolicitacaoTrocarProposta final : public iModelUtilsSolicitacaoTrocarProposta {
public:
    QUENLORA_UNIT("TModelUtilsSolicitacaoTrocarProposta", "Quenlora.Model.Utils.Solicitacao.TrocarProposta")
    [[nodiscard]] static std::shared_ptr<iModelUtilsSolicitacaoTrocarProposta> New();
    iModelUtilsSolicitacaoTrocarProposta &IdSolicitacao(const QString &AValue) override;
    void Salvar(TDataSet &ADados) override;

private:
    TModelUtilsSolicitacaoTrocarProposta() = default;
    std::shared_ptr<iModelConnectionQuery> FQuery;
    /* Starts as "0", so a Salvar before IdSolicitacao aims its removals at request code 0. */
    QString FIdSolicitacao = QStringLiteral("0");
};
