#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/utils/solicitacao/iModelUtilsSolicitacao.h"

// Copies a resolution's parameter list into a request point and marks the
// point "S": one read, then the inserts and the mark in one atomic batch.
class TModelUtilsSolicitacaoAddParametrosPortaria final : public iModelUtilsSolicitacaoAddParametrosPortaria {
public:
    QUENLORA_UNIT("TModelUtilsSolicitacaoAddParametrosPortaria", "Quenlora.Model.Utils.Solicitacao.AddParametrosPortaria")
    [[nodiscard]] static std::shared_ptr<iModelUtilsSolicitacaoAddParametrosPortaria> New();
    iModelUtilsSolicitacaoAddParametrosPortaria &IdSolicitacao(const QString &AValue) override;
    iModelUtilsSolicitacaoAddParametrosPortaria &IdPontoColeta(const QString &AValue) override;
    iModelUtilsSolicitacaoAddParametrosPortaria &CodIdentificador(const QString &AValue) override;
    iModelUtilsSolicitacaoAddParametrosPortaria &IdPortaria(const QString &AValue) override;
    iModelUtilsSolicitacaoAddParametrosPortaria &Progress(std::shared_ptr<iModelProgresso> AValue) override;
    // Raises "Erro ao pesquisar a portaria" + line break + message when the
    // read fails, "Erro ao adicionar parâmetros. Retorno do servidor: " +
    // message when the write is refused (nothing written). A resolution
    // without parameters still marks the point, and the bar is left as it
    // was; otherwise the bar counts the parameters and is hidden at the end.
    void AddParametros() override;

private:
    TModelUtilsSolicitacaoAddParametrosPortaria();
    std::shared_ptr<iModelConnectionQuery> FQueryPortaria;
    std::shared_ptr<iModelConnectionQuery> FQueryInsert;
    std::shared_ptr<iModelProgresso> FProgress;
    QString FIdSolicitacao = QStringLiteral("0");
    QString FIdPontoColeta = QStringLiteral("0");
    QString FCodIdentificador;
    QString FIdPortaria = QStringLiteral("0");
};
