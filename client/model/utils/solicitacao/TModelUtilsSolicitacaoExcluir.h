/*
 * Declares the request deleters: three single-table parts, and a request deleter that owns one of
 * each and forwards its code to them. All of them are built only through New, which returns the
 * interface. Each keeps a query of its own.
 */
#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/utils/solicitacao/iModelUtilsSolicitacao.h"

class TModelUtilsSolicitacaoExcluirAnalise final : public iModelUtilsSolicitacaoExcluirAnalise {
public:
    QUENLORA_UNIT("TModelUtilsSolicitacaoExcluirAnalise", "Quenlora.Model.Utils.Solicitacao.Excluir.Analise")
    [[nodiscard]] static std::shared_ptr<iModelUtilsSolicitacaoExcluirAnalise> New();
    iModelUtilsSolicitacaoExcluirAnalise &IdSolicitacao(const QString &AValue) override;
    // Raises "Erro ao deletar as análises. Retorno do servidor: " + message.
    void Excluir() override;
    // Builds the statement without running it, for callers that put it in a batch of their own.
    TBatchStatement Instrucao() const override;

private:
    TModelUtilsSolicitacaoExcluirAnalise() = default;
    // Created on the first Excluir and reused by the later ones.
    std::shared_ptr<iModelConnectionQuery> FQuery;
    // Starts as "0", so an Excluir before IdSolicitacao matches no row.
    QString FIdSolicitacao = QStringLiteral("0");
};

class TModelUtilsSolicitacaoExcluirParametros final : public iModelUtilsSolicitacaoExcluirParametros {
public:
    QUENLORA_UNIT("TModelUtilsSolicitacaoExcluirParametros", "Quenlora.Model.Utils.Solicitacao.Excluir.Parametros")
    [[nodiscard]] static std::shared_ptr<iModelUtilsSolicitacaoExcluirParametros> New();
    iModelUtilsSolicitacaoExcluirParametros &IdSolicitacao(const QString &AValue) override;
    // Both raise "Erro ao deletar os parâmetros. Retorno do servidor: " + message.
    void Excluir() override;
    void ExcluirIdSolicitacao() override;
    // Deletes by COD_SOLICITACAO_PONTO_COLETA, so the stored code must be a point's.
    TBatchStatement Instrucao() const override;
    // Deletes by COD_SOLICITACAO_ENSAIO, so the stored code must be a request's.
    TBatchStatement InstrucaoIdSolicitacao() const override;

private:
    TModelUtilsSolicitacaoExcluirParametros() = default;
    std::shared_ptr<iModelConnectionQuery> FQuery;
    QString FIdSolicitacao = QStringLiteral("0");
};

class TModelUtilsSolicitacaoExcluirPontoColeta final : public iModelUtilsSolicitacaoExcluirPontoColeta {
public:
    QUENLORA_UNIT("TModelUtilsSolicitacaoExcluirPontoColeta", "Quenlora.Model.Utils.Solicitacao.Excluir.PontoColeta")
    [[nodiscard]] static std::shared_ptr<iModelUtilsSolicitacaoExcluirPontoColeta> New();
    iModelUtilsSolicitacaoExcluirPontoColeta &IdSolicitacao(const QString &AValue) override;
    // Both raise "Erro ao deletar ponto de coleta. Retorno do servidor: " + message.
    void Excluir() override;
    // Does exactly what Excluir does.
    void ExcluirIdSolcitacao() override;
    TBatchStatement Instrucao() const override;

private:
    TModelUtilsSolicitacaoExcluirPontoColeta() = default;
    std::shared_ptr<iModelConnectionQuery> FQuery;
    QString FIdSolicitacao = QStringLiteral("0");
};

class TModelUtilsSolicitacaoExcluirSolicitacao final : public iModelUtilsSolicitacaoExcluirSolicitacao {
public:
    QUENLORA_UNIT("TModelUtilsSolicitacaoExcluirSolicitacao", "Quenlora.Model.Utils.Solicitacao.Excluir.Solicitacao")
    [[nodiscard]] static std::shared_ptr<iModelUtilsSolicitacaoExcluirSolicitacao> New();
    // Sets the code on all three parts; this object keeps no code of its own.
    iModelUtilsSolicitacaoExcluirSolicitacao &IdSolicitacao(const QString &AValue) override;
    // Raises "Erro ao deletar solicitação. Retorno do servidor: " followed by
    // the refused part's own message; nothing is deleted then.
    void Excluir() override;
    // Adds the three statements to a caller's batch, in the order Excluir uses, so a larger
    // deletion can include the request's children atomically.
    void AddAoLote(TModelUtilsLote &ALote) const override;

private:
    TModelUtilsSolicitacaoExcluirSolicitacao();
    // Used only by Excluir for the composed batch; the parts' own queries stay unused on that
    // path.
    std::shared_ptr<iModelConnectionQuery> FQuery;
    std::shared_ptr<iModelUtilsSolicitacaoExcluirAnalise> FAnalise;
    std::shared_ptr<iModelUtilsSolicitacaoExcluirParametros> FParametros;
    std::shared_ptr<iModelUtilsSolicitacaoExcluirPontoColeta> FPontoColeta;
};
