#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/utils/proposta/iModelUtilsProposta.h"

// Copies a resolution's parameter list into a collection point and marks the
// point "S": one read, then the inserts and the mark in one atomic batch.
class TModelUtilsPropostaAddParametrosPortaria final : public iModelUtilsPropostaAddParametrosPortaria {
public:
    QUENLORA_UNIT("TModelUtilsPropostaAddParametrosPortaria", "Quenlora.Model.Utils.Proposta.AddParametrosPortaria")
    [[nodiscard]] static std::shared_ptr<iModelUtilsPropostaAddParametrosPortaria> New();
    iModelUtilsPropostaAddParametrosPortaria &IDProposta(int AValue) override;
    iModelUtilsPropostaAddParametrosPortaria &IDPontoColeta(int AValue) override;
    iModelUtilsPropostaAddParametrosPortaria &IDPesquisaPortaria(int AValue) override;
    iModelUtilsPropostaAddParametrosPortaria &CodIdentificador(const QString &AValue) override;
    iModelUtilsPropostaAddParametrosPortaria &Progress(std::shared_ptr<iModelProgresso> AValue) override;
    // Raises "Erro ao pesquisar a portaria. Retorno do servidor: " + message
    // when the read fails, "Erro ao adicionar parâmetros. Retorno do
    // servidor: " + message when the write is refused (nothing written). A
    // resolution without parameters still marks the point, and the bar is
    // left as it was; otherwise the bar counts the parameters and is hidden
    // at the end.
    void addParametrosPortaria() override;

private:
    TModelUtilsPropostaAddParametrosPortaria();
    std::shared_ptr<iModelConnectionQuery> FQueryPortaria;
    std::shared_ptr<iModelConnectionQuery> FQueryInsert;
    std::shared_ptr<iModelProgresso> FProgress;
    int FIDProposta = 0;
    int FIDPontoColeta = 0;
    int FIDPesquisaPortaria = 0;
    QString FCodIdentificador;
};
