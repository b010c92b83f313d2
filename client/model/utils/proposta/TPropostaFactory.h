/*
 * Declares the factory behind the proposal operations, with one cached pointer for each of its
 * seven accessors. The private constructor leaves New as the only way to build it, and the
 * instance is returned through the interface.
 */
#pragma once

#include "model/utils/proposta/iModelUtilsProposta.h"

// The model factory's Proposta(): each operation created on first request and
// handed out again afterwards (with the values last set on it).
class TPropostaFactory final : public iModelUtilsPropostaFactory {
public:
    [[nodiscard]] static std::shared_ptr<iModelUtilsPropostaFactory> New();
    std::shared_ptr<iModelUtilsPropostaAddParametrosPortaria> addParametrosPortaria() override;
    std::shared_ptr<iModelUtilsPropostaExcluirProposta> ExcluirProposta() override;
    std::shared_ptr<iModelUtilsPropostaExcluirPontoColeta> ExcluirPontoColeta() override;
    std::shared_ptr<iModelUtilsPropostaExcluirParametros> ExcluirParametros() override;
    std::shared_ptr<iModelUtilsPropostaExcluirConsideracoes> ExcluirConsideracao() override;
    std::shared_ptr<iModelUtilsPropostaSalvarComo> SalvarComo() override;
    std::shared_ptr<iModelUtilsPropostaUpdatePropostaFactory> UpdateProposta() override;

private:
    TPropostaFactory() = default;
    // Each field starts empty and is filled by its accessor; the factory keeps a reference to the
    // object for as long as the factory lives.
    std::shared_ptr<iModelUtilsPropostaAddParametrosPortaria> FAddParametrosPortaria;
    std::shared_ptr<iModelUtilsPropostaExcluirProposta> FExcluirProposta;
    std::shared_ptr<iModelUtilsPropostaExcluirPontoColeta> FExcluirPontoColeta;
    std::shared_ptr<iModelUtilsPropostaExcluirParametros> FExcluirParametros;
    std::shared_ptr<iModelUtilsPropostaExcluirConsideracoes> FExcluirConsideracao;
    std::shared_ptr<iModelUtilsPropostaSalvarComo> FSalvarComo;
    std::shared_ptr<iModelUtilsPropostaUpdatePropostaFactory> FUpdateProposta;
};
