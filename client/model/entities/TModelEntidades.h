#pragma once

#include "model/entities/TModelEntidade.h"

#include <QVariant>

// The entity catalogue. Each class is its entry in TModelEntidadeCatalogo.cpp
// (update table, list and search statements, joined columns, masks, stamps,
// dependent deletes); only the dispatch entities carry rules of their own.
// Finance entities whose Post runs background work get their own subclass of
// TModelEntidade overriding DoBeforePost, in place of the line here.

// Registrations
QUENLORA_ENTIDADE(TModelEntidadeAnalise)
QUENLORA_ENTIDADE(TModelEntidadeBancos)
QUENLORA_ENTIDADE(TModelEntidadeClientes)
QUENLORA_ENTIDADE(TModelEntidadeClienteEngenheiro)
QUENLORA_ENTIDADE(TModelCondicaoPagamento)
QUENLORA_ENTIDADE(TModelEntidadeConfiguracao)
QUENLORA_ENTIDADE(TModelEntidadeConsideracoes)
QUENLORA_ENTIDADE(TModelContas)
QUENLORA_ENTIDADE(TModelEntidadeEngenheiro)
QUENLORA_ENTIDADE(TModelEntidadeFornecedores)
QUENLORA_ENTIDADE(TModelFormaPagamento)
QUENLORA_ENTIDADE(TModelEntidadeFuncionario)
QUENLORA_ENTIDADE(TModelEntidadeMatriz)
QUENLORA_ENTIDADE(TModelEntidadeParametros)
QUENLORA_ENTIDADE(TModelEntidadePatrimonio)
QUENLORA_ENTIDADE(TModelEntidadePortaria)
QUENLORA_ENTIDADE(TModelEntidadePortariaParams)
QUENLORA_ENTIDADE(TModelEntidadeEmitente)

// Users: login names are unique, and someone active keeps the key to the
// users window; both are checked inside the save's own transaction.
class TModelEntidadeUsuario final : public TModelEntidade {
public:
    [[nodiscard]] static std::shared_ptr<IModelEntidade> New();

protected:
    void AntesDeGravar() override;
    void ExcluirAtual() override;
    QList<TBatchStatement> DeleteStatements() override;

private:
    TModelEntidadeUsuario();
};

// Commercial proposals and test requests
QUENLORA_ENTIDADE(TModelEntidadeProposta)
QUENLORA_ENTIDADE(TModelEntidadePropostaPontoColeta)
QUENLORA_ENTIDADE(TModelEntidadePropostaParametros)
QUENLORA_ENTIDADE(TModelEntidadePropostaConsideracao)
// A request with an open dispatch stays: deleting it would leave the
// dispatch out, its assets in use, pointing to nothing.
class TModelEntidadeSolicitacao final : public TModelEntidade {
public:
    [[nodiscard]] static std::shared_ptr<IModelEntidade> New();

protected:
    // Refuses, naming the dispatch, while one is open for the request; the
    // batch checks it again, so a dispatch saved meanwhile stops it too.
    void ExcluirAtual() override;
    QList<TBatchStatement> DeleteStatements() override;

private:
    TModelEntidadeSolicitacao();
};
QUENLORA_ENTIDADE(TModelEntidadeSolicitacaoPontoColeta)
QUENLORA_ENTIDADE(TModelEntidadeSolicitacaoParametros)
QUENLORA_ENTIDADE(TModelEntidadeSolicitacaoAnalise)

// Equipment dispatch
QUENLORA_ENTIDADE(TModelEntidadeExpedicaoSolicitacao)

// A dispatch keeps its request's in-collection flag right: a new dispatch
// marks its request, a dispatch moved to another request frees the old one,
// a removed dispatch frees its assets and its request.
class TModelEntidadeExpedicao final : public TModelEntidade {
public:
    [[nodiscard]] static std::shared_ptr<IModelEntidade> New();

protected:
    void DoBeforePost() override;
    // The request flags follow the row as saved; the new request is claimed
    // only while no other dispatch holds it.
    void AntesDeGravar() override;
    // The whole removal (TModelUtilsExcluirExpedicao), in one transaction.
    void ExcluirAtual() override;

private:
    TModelEntidadeExpedicao();
};

// A dispatched asset keeps the asset's in-use flag right.
class TModelEntidadeExpedicaoPatrimonio final : public TModelEntidade {
public:
    [[nodiscard]] static std::shared_ptr<IModelEntidade> New();

protected:
    void DoBeforePost() override;
    // The flags follow the row as saved, so that a save refused and
    // corrected (another asset picked) frees and marks the right assets.
    void AntesDeGravar() override;
    QList<TBatchStatement> DeleteStatements() override;

private:
    TModelEntidadeExpedicaoPatrimonio();
};

// Finance
QUENLORA_ENTIDADE(TModelEntidadeContasPagar)
QUENLORA_ENTIDADE(TModelEntidadeContasPagarBaixar)
QUENLORA_ENTIDADE(TModelEntidadeContasReceber)
QUENLORA_ENTIDADE(TModelEntidadeContasReceberBaixar)
QUENLORA_ENTIDADE(TModelEntidadeFaturamento)
QUENLORA_ENTIDADE(TModelEntidadeFaturamentoSolicitacao)
QUENLORA_ENTIDADE(TModelEntidadeFaturamentoPontoColeta)
QUENLORA_ENTIDADE(TModelFinanceiroTransacoes)
QUENLORA_ENTIDADE(TModelFinanceiroTransferenciaContas)
