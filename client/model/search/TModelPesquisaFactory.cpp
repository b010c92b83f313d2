/*
 * Implements the search factory with one lazily filled member per search kind. Each getter builds
 * its search on the first call and stores it, so every later call returns the same object. That
 * object carries its pending parameters and open data set. Two callers using the same getter
 * therefore share parameters and results.
 */
#include "model/search/TModelPesquisaFactory.h"
#include "model/search/TModelPesquisa.h"

std::shared_ptr<iModelPesquisaFactory> TModelPesquisaFactory::New()
{
    // Plain new, because the constructor is private.
    return std::shared_ptr<iModelPesquisaFactory>(new TModelPesquisaFactory());
}

// The null check alone decides creation; once set, a field is never replaced for the factory's
// lifetime.
#define QUENLORA_GETTER(Getter, Field, TClass)                                                       \
    std::shared_ptr<iModelPesquisa> TModelPesquisaFactory::Getter()                                 \
    {                                                                                               \
        if (!Field)                                                                                 \
            Field = TClass::New();                                                                  \
        return Field;                                                                               \
    }

// Getter and field names need not match the class; for example, PesquisaCliente stores a
// TModelPesquisaClientes in FCliente.
QUENLORA_GETTER(PesquisaAnalise, FAnalise, TModelPesquisaAnalise)
QUENLORA_GETTER(PesquisaBancos, FBancos, TModelPesquisaBancos)
QUENLORA_GETTER(PesquisaCondicaoPagamento, FCondicaoPagamento, TModelPesquisaCondicaoPagamento)
QUENLORA_GETTER(PesquisaConsideracao, FConsideracao, TModelPesquisaConsideracao)
QUENLORA_GETTER(PesquisaContas, FContas, TModelPesquisaContas)
QUENLORA_GETTER(PesquisaCliente, FCliente, TModelPesquisaClientes)
QUENLORA_GETTER(PesquisaClienteEngenheiro, FClienteEngenheiro, TModelPesquisaClientesEngenheiro)
QUENLORA_GETTER(PesquisaEngenheiro, FEngenheiro, TModelPesquisaEngenheiro)
QUENLORA_GETTER(PesquisaFormaPagamento, FFormaPagamento, TModelPesquisaFormaPagamento)
QUENLORA_GETTER(PesquisaFornecedores, FFornecedores, TModelPesquisaFornecedores)
QUENLORA_GETTER(PesquisaFuncionario, FFuncionario, TModelPesquisaFuncionario)
QUENLORA_GETTER(PesquisaGenerica, FGenerica, TModelPesquisaGenerica)
QUENLORA_GETTER(PesquisaMatriz, FMatriz, TModelPesquisaMatriz)
QUENLORA_GETTER(PesquisaParametro, FParametro, TModelPesquisaParametro)
QUENLORA_GETTER(PesquisaPatrimonio, FPatrimonio, TModelPesquisaPatrimonio)
QUENLORA_GETTER(PesquisaPortaria, FPortaria, TModelPesquisaPortaria)
QUENLORA_GETTER(PesquisaProposta, FProposta, TModelPesquisaProposta)
QUENLORA_GETTER(PesquisaSolicitacao, FSolicitacao, TModelPesquisaSolicitacao)
