/*
 * Declares the abstract entity factory and its one concrete class. The concrete class is generated
 * from the single name list in QUENLORA_ENTIDADE_GETTERS. One expansion declares an override per
 * name and a second declares a same-named F-prefixed cache field, which the .cpp's QUENLORA_GETTER
 * reads and fills. Adding an entity takes three edits in step: a pure virtual here, a name in the
 * list, and a QUENLORA_GETTER line pairing the name with its class.
 */
#pragma once

#include "model/entities/IModelEntidade.h"

#include <memory>

// Hands out the entities of one window. Each getter creates its entity on the
// first request and returns the same one afterwards, so the data set a window
// bound is the one it later posts and applies.
class IModelEntidadeFactory {
public:
    virtual ~IModelEntidadeFactory() = default;
    virtual std::shared_ptr<IModelEntidade> Analise() = 0;
    virtual std::shared_ptr<IModelEntidade> Bancos() = 0;
    virtual std::shared_ptr<IModelEntidade> Clientes() = 0;
    virtual std::shared_ptr<IModelEntidade> ClientesEngenheiro() = 0;
    virtual std::shared_ptr<IModelEntidade> CondicaoPagamento() = 0;
    virtual std::shared_ptr<IModelEntidade> Configuracao() = 0;
    virtual std::shared_ptr<IModelEntidade> Consideracoes() = 0;
    virtual std::shared_ptr<IModelEntidade> Contas() = 0;
    virtual std::shared_ptr<IModelEntidade> ContasReceber() = 0;
    virtual std::shared_ptr<IModelEntidade> ContasReceberBaixar() = 0;
    virtual std::shared_ptr<IModelEntidade> ContasPagar() = 0;
    virtual std::shared_ptr<IModelEntidade> ContasPagarBaixar() = 0;
    virtual std::shared_ptr<IModelEntidade> Emitente() = 0;
    virtual std::shared_ptr<IModelEntidade> Engenheiro() = 0;
    virtual std::shared_ptr<IModelEntidade> Expedicao() = 0;
    virtual std::shared_ptr<IModelEntidade> ExpedicaoPatrimonio() = 0;
    virtual std::shared_ptr<IModelEntidade> ExpedicaoSolicitacao() = 0;
    virtual std::shared_ptr<IModelEntidade> Faturamento() = 0;
    virtual std::shared_ptr<IModelEntidade> FaturamentoPontoColeta() = 0;
    virtual std::shared_ptr<IModelEntidade> FaturamentoSolicitacao() = 0;
    virtual std::shared_ptr<IModelEntidade> Fornecedores() = 0;
    virtual std::shared_ptr<IModelEntidade> FormaPagamento() = 0;
    virtual std::shared_ptr<IModelEntidade> Funcionario() = 0;
    virtual std::shared_ptr<IModelEntidade> Matriz() = 0;
    virtual std::shared_ptr<IModelEntidade> Patrimonio() = 0;
    virtual std::shared_ptr<IModelEntidade> Parametro() = 0;
    virtual std::shared_ptr<IModelEntidade> Portaria() = 0;
    virtual std::shared_ptr<IModelEntidade> PortariaParams() = 0;
    virtual std::shared_ptr<IModelEntidade> Proposta() = 0;
    virtual std::shared_ptr<IModelEntidade> PropostaConsideracao() = 0;
    virtual std::shared_ptr<IModelEntidade> PropostaPontoColeta() = 0;
    virtual std::shared_ptr<IModelEntidade> PropostaParametros() = 0;
    virtual std::shared_ptr<IModelEntidade> Solicitacao() = 0;
    virtual std::shared_ptr<IModelEntidade> SolicitacaoAnalise() = 0;
    virtual std::shared_ptr<IModelEntidade> SolicitacaoPontoColeta() = 0;
    virtual std::shared_ptr<IModelEntidade> SolicitacaoParametros() = 0;
    virtual std::shared_ptr<IModelEntidade> Usuario() = 0;
    virtual std::shared_ptr<IModelEntidade> Transacoes() = 0;
    virtual std::shared_ptr<IModelEntidade> TransferenciaContas() = 0;
};

// The X-macro list takes a macro X and applies it to every getter name. Because the overrides are
// marked override, a name listed here without a matching pure virtual above fails to compile. A
// name with no QUENLORA_GETTER line in the .cpp leaves its getter undefined at link time.
#define QUENLORA_ENTIDADE_GETTERS(X)                                                                 \
    X(Analise) X(Bancos) X(Clientes) X(ClientesEngenheiro) X(CondicaoPagamento) X(Configuracao)     \
    X(Consideracoes) X(Contas) X(ContasReceber) X(ContasReceberBaixar) X(ContasPagar)               \
    X(ContasPagarBaixar) X(Emitente) X(Engenheiro) X(Expedicao) X(ExpedicaoPatrimonio)              \
    X(ExpedicaoSolicitacao) X(Faturamento) X(FaturamentoPontoColeta) X(FaturamentoSolicitacao)      \
    X(Fornecedores) X(FormaPagamento) X(Funcionario) X(Matriz) X(Patrimonio) X(Parametro)          \
    X(Portaria) X(PortariaParams) X(Proposta) X(PropostaConsideracao) X(PropostaPontoColeta)       \
    X(PropostaParametros) X(Solicitacao) X(SolicitacaoAnalise) X(SolicitacaoPontoColeta)           \
    X(SolicitacaoParametros) X(Usuario) X(Transacoes) X(TransferenciaContas)

class TModelEntidadeFactory final : public IModelEntidadeFactory {
public:
    // This is the only way to create the factory. It hands back the interface type, so callers
    // never depend on the concrete class.
    [[nodiscard]] static std::shared_ptr<IModelEntidadeFactory> New();
// The first expansion declares one override per listed name, which must match the interface's
// return type exactly.
#define X(Name) std::shared_ptr<IModelEntidade> Name() override;
    QUENLORA_ENTIDADE_GETTERS(X)
#undef X

private:
    // Keeping the constructor private forces creation through New(), which always returns the
    // instance in a shared_ptr.
    TModelEntidadeFactory() = default;
// The second expansion declares the cache fields, e.g. FClientes for Clientes. They start empty,
// and an empty pointer is what tells a getter to create the entity.
#define X(Name) std::shared_ptr<IModelEntidade> F##Name;
    QUENLORA_ENTIDADE_GETTERS(X)
#undef X
};
