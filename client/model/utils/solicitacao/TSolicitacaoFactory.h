/*
 * Declares the factory behind the test request operations, with one cached pointer per operation,
 * including a nested factory for the single-column updates. Its accessors return shared pointers,
 * so an operation stays alive while a caller holds it, even after the factory is destroyed.
 */
#pragma once

#include "model/utils/solicitacao/iModelUtilsSolicitacao.h"

// Each operation created on first request and handed out again afterwards
// (with the values last set on it).
class TSolicitacaoFactory final : public iModelUtilsSolicitacaoFactory {
public:
    [[nodiscard]] static std::shared_ptr<iModelUtilsSolicitacaoFactory> New();
    std::shared_ptr<iModelUtilsSolicitacaoAddParametrosPortaria> AddParametrosPortaria() override;
    std::shared_ptr<iModelUtilsSolicitacaoExcluirAnalise> ExcluirAnalise() override;
    std::shared_ptr<iModelUtilsSolicitacaoExcluirParametros> ExcluirParametros() override;
    std::shared_ptr<iModelUtilsSolicitacaoExcluirPontoColeta> ExcluirPontoColeta() override;
    std::shared_ptr<iModelUtilsSolicitacaoExcluirSolicitacao> ExcluirSolicitacao() override;
    std::shared_ptr<iModelUtilsSolicitacaoSalvarComo> SalvarComo() override;
    std::shared_ptr<iModelUtilsUpdateSolicitacaoFactory> UpdateSolicitacao() override;
    std::shared_ptr<IModelUtilsSolicitacaoImportPropostaPontoColeta> ImportProposta() override;
    std::shared_ptr<iModelUtilsSolicitacaoTrocarProposta> TrocarProposta() override;

private:
    // Private, so the factory is made only through New.
    TSolicitacaoFactory() = default;
    std::shared_ptr<iModelUtilsSolicitacaoAddParametrosPortaria> FAddParametrosPortaria;
    std::shared_ptr<iModelUtilsSolicitacaoExcluirAnalise> FExcluirAnalise;
    std::shared_ptr<iModelUtilsSolicitacaoExcluirParametros> FExcluirParametros;
    std::shared_ptr<iModelUtilsSolicitacaoExcluirPontoColeta> FExcluirPontoColeta;
    std::shared_ptr<iModelUtilsSolicitacaoExcluirSolicitacao> FExcluirSolicitacao;
    std::shared_ptr<iModelUtilsSolicitacaoSalvarComo> FSalvarComo;
    // Holds the nested update factory, which itself caches one instance of each update operation.
    std::shared_ptr<iModelUtilsUpdateSolicitacaoFactory> FUpdateSolicitacao;
    std::shared_ptr<IModelUtilsSolicitacaoImportPropostaPontoColeta> FImportProposta;
    // Null until TrocarProposta is first called.
    std::shared_ptr<iModelUtilsSolicitacaoTrocarProposta> FTrocarProposta;
};
