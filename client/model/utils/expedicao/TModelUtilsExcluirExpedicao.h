#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/utils/expedicao/iModelUtilsExpedicao.h"

class TModelUtilsLote;
class iModelUtilsSolicitacaoStatusColeta;

// Removes a dispatch with everything that hangs from it, in one transaction:
// each asset still out is released and each asset row deleted, the request
// leaves collection, and the dispatch row goes. A dispatch without asset
// rows still frees its request.
class TModelUtilsExcluirExpedicao final : public iModelUtilsExcluirExpedicao {
public:
    QUENLORA_UNIT("TModelUtilsExcluirExpedicao", "Quenlora.Model.Utils.Expedicao.Excluir")
    [[nodiscard]] static std::shared_ptr<iModelUtilsExcluirExpedicao> New();
    iModelUtilsExcluirExpedicao &CodigoExpedicao(const QString &AValue) override;
    iModelUtilsExcluirExpedicao &CodigoSolicitacao(const QString &AValue) override;
    void Excluir() override;

private:
    TModelUtilsExcluirExpedicao();
    // Reads the dispatch's asset rows and adds every statement of the
    // removal to ALote, each with the prefix of its step.
    void Montar(TModelUtilsLote &ALote);
    std::shared_ptr<iModelConnectionQuery> FQuery;
    std::shared_ptr<iModelUtilsPatrimonioUpdate> FPatrimonio;
    // The request's StatusColetaSolicitacao, as a step of the batch.
    std::shared_ptr<iModelUtilsSolicitacaoStatusColeta> FColeta;
    QString FCodigoExpedicao = QStringLiteral("0");
    QString FCodigoSolicitacao;
};
