/*
 * Declares the concrete search factory: a non-copyable-by-construction type reachable only through
 * New, holding one cached search per getter.
 */
#pragma once

#include "model/search/iModelPesquisa.h"

class TModelPesquisaFactory final : public iModelPesquisaFactory {
public:
    /* The only way to obtain a factory; each call yields a separate factory with its own cache. */
    [[nodiscard]] static std::shared_ptr<iModelPesquisaFactory> New();
    std::shared_ptr<iModelPesquisa> PesquisaAnalise() override;
    std::shared_ptr<iModelPesquisa> PesquisaBancos() override;
    std::shared_ptr<iModelPesquisa> PesquisaCondicaoPagamento() override;
    std::shared_ptr<iModelPesquisa> PesquisaConsideracao() override;
    std::shared_ptr<iModelPesquisa> PesquisaContas() override;
    std::shared_ptr<iModelPesquisa> PesquisaCliente() override;
    std::shared_ptr<iModelPesquisa> PesquisaClienteEngenheiro() override;
    std::shared_ptr<iModelPesquisa> PesquisaEngenheiro() override;
    std::shared_ptr<iModelPesquisa> PesquisaFormaPagamento() override;
    std::shared_ptr<iModelPesquisa> PesquisaFornecedores() override;
    std::shared_ptr<iModelPesquisa> PesquisaFuncionario() override;
    std::shared_ptr<iModelPesquisa> PesquisaGenerica() override;
    std::shared_ptr<iModelPesquisa> PesquisaMatriz() override;
    std::shared_ptr<iModelPesquisa> PesquisaParametro() override;
    std::shared_ptr<iModelPesquisa> PesquisaPatrimonio() override;
    std::shared_ptr<iModelPesquisa> PesquisaPortaria() override;
    std::shared_ptr<iModelPesquisa> PesquisaProposta() override;
    std::shared_ptr<iModelPesquisa> PesquisaSolicitacao() override;

private:
    /* Private, so instances exist only behind the shared pointer from New. */
    TModelPesquisaFactory() = default;
    /* All start empty; each getter fills its own field on first use. */
    std::shared_ptr<iModelPesquisa> FAnalise, FBancos, FCondicaoPagamento, FConsideracao, FContas,
        FCliente, FClienteEngenheiro, FEngenheiro, FFormaPagamento, FFornecedores, FFuncionario,
        FGenerica, FMatriz, FParametro, FPatrimonio, FPortaria, FProposta, FSolicitacao;
};
