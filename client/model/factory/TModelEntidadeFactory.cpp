/*
 * Hands out one lazily created entity object per getter name and keeps it for the life of this
 * factory. Each getter body comes from the macro below. It checks the matching F-prefixed cache
 * field declared in the header, fills it through the entity class's own New() on the first call,
 * and returns that same pointer on every later call. The window that binds an entity's data set
 * and the code that later posts it therefore work on one object.
 */
#include "model/factory/TModelEntidadeFactory.h"
#include "model/entities/TModelEntidades.h"

// Builds with a plain new because the default constructor is private, so std::make_shared could
// not reach it and New() is the only way to get an instance.
std::shared_ptr<IModelEntidadeFactory> TModelEntidadeFactory::New()
{
    return std::shared_ptr<IModelEntidadeFactory>(new TModelEntidadeFactory());
}

// The F##Name paste ties each getter to the cache field of the same name that the header's X-macro
// declares. An empty pointer means the entity is not created yet. A non-empty one is returned as
// is, so the second Clientes() call gets the object the first call created.
#define QUENLORA_GETTER(Name, TClass)                                                                \
    std::shared_ptr<IModelEntidade> TModelEntidadeFactory::Name()                                   \
    {                                                                                               \
        if (!F##Name)                                                                               \
            F##Name = TClass::New();                                                                \
        return F##Name;                                                                             \
    }

// The concrete class is named per getter because the names do not follow one pattern. Parametro
// builds TModelEntidadeParametros and CondicaoPagamento builds TModelCondicaoPagamento, so a new
// entry has to name its class explicitly.
QUENLORA_GETTER(Analise, TModelEntidadeAnalise)
QUENLORA_GETTER(Bancos, TModelEntidadeBancos)
QUENLORA_GETTER(Clientes, TModelEntidadeClientes)
QUENLORA_GETTER(ClientesEngenheiro, TModelEntidadeClienteEngenheiro)
QUENLORA_GETTER(CondicaoPagamento, TModelCondicaoPagamento)
QUENLORA_GETTER(Configuracao, TModelEntidadeConfiguracao)
QUENLORA_GETTER(Consideracoes, TModelEntidadeConsideracoes)
QUENLORA_GETTER(Contas, TModelContas)
QUENLORA_GETTER(ContasReceber, TModelEntidadeContasReceber)
QUENLORA_GETTER(ContasReceberBaixar, TModelEntidadeContasReceberBaixar)
QUENLORA_GETTER(ContasPagar, TModelEntidadeContasPagar)
QUENLORA_GETTER(ContasPagarBaixar, TModelEntidadeContasPagarBaixar)
QUENLORA_GETTER(Emitente, TModelEntidadeEmitente)
QUENLORA_GETTER(Engenheiro, TModelEntidadeEngenheiro)
QUENLORA_GETTER(Expedicao, TModelEntidadeExpedicao)
QUENLORA_GETTER(ExpedicaoPatrimonio, TModelEntidadeExpedicaoPatrimonio)
QUENLORA_GETTER(ExpedicaoSolicitacao, TModelEntidadeExpedicaoSolicitacao)
QUENLORA_GETTER(Faturamento, TModelEntidadeFaturamento)
QUENLORA_GETTER(FaturamentoPontoColeta, TModelEntidadeFaturamentoPontoColeta)
QUENLORA_GETTER(FaturamentoSolicitacao, TModelEntidadeFaturamentoSolicitacao)
QUENLORA_GETTER(Fornecedores, TModelEntidadeFornecedores)
QUENLORA_GETTER(FormaPagamento, TModelFormaPagamento)
QUENLORA_GETTER(Funcionario, TModelEntidadeFuncionario)
QUENLORA_GETTER(Matriz, TModelEntidadeMatriz)
QUENLORA_GETTER(Patrimonio, TModelEntidadePatrimonio)
QUENLORA_GETTER(Parametro, TModelEntidadeParametros)
QUENLORA_GETTER(Portaria, TModelEntidadePortaria)
QUENLORA_GETTER(PortariaParams, TModelEntidadePortariaParams)
QUENLORA_GETTER(Proposta, TModelEntidadeProposta)
QUENLORA_GETTER(PropostaConsideracao, TModelEntidadePropostaConsideracao)
QUENLORA_GETTER(PropostaPontoColeta, TModelEntidadePropostaPontoColeta)
QUENLORA_GETTER(PropostaParametros, TModelEntidadePropostaParametros)
QUENLORA_GETTER(Solicitacao, TModelEntidadeSolicitacao)
QUENLORA_GETTER(SolicitacaoAnalise, TModelEntidadeSolicitacaoAnalise)
QUENLORA_GETTER(SolicitacaoPontoColeta, TModelEntidadeSolicitacaoPontoColeta)
QUENLORA_GETTER(SolicitacaoParametros, TModelEntidadeSolicitacaoParametros)
QUENLORA_GETTER(Usuario, TModelEntidadeUsuario)
QUENLORA_GETTER(Transacoes, TModelFinanceiroTransacoes)
QUENLORA_GETTER(TransferenciaContas, TModelFinanceiroTransferenciaContas)
