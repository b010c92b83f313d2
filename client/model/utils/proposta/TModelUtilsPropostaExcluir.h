#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/utils/proposta/iModelUtilsProposta.h"

// Deleters of the rows that hang from a proposal or a point.

class TModelUtilsPropostaExcluirPontoColeta final : public iModelUtilsPropostaExcluirPontoColeta {
public:
    QUENLORA_UNIT("TModelUtilsPropostaExcluirPontoColeta", "Quenlora.Model.Utils.Proposta.Excluir.PontoColeta")
    [[nodiscard]] static std::shared_ptr<iModelUtilsPropostaExcluirPontoColeta> New();
    iModelUtilsPropostaExcluirPontoColeta &Proposta(const QString &AValue) override;
    // Raises "Erro ao deletar ponto coleta. Retorno do servidor: " + message.
    void Excluir() override;
    TBatchStatement Instrucao() const override;

private:
    TModelUtilsPropostaExcluirPontoColeta() = default;
    std::shared_ptr<iModelConnectionQuery> FQuery;
    QString FProposta = QStringLiteral("0");
};

class TModelUtilsPropostaExcluirParametros final : public iModelUtilsPropostaExcluirParametros {
public:
    QUENLORA_UNIT("TModelUtilsPropostaExcluirParametros", "Quenlora.Model.Utils.Proposta.Excluir.Parametros")
    [[nodiscard]] static std::shared_ptr<iModelUtilsPropostaExcluirParametros> New();
    iModelUtilsPropostaExcluirParametros &Proposta(const QString &AValue) override;
    // Both raise "Erro ao deletar parâmetros. Retorno do servidor: " + message.
    void Excluir() override;
    void ExcluirIdProposta() override;
    TBatchStatement Instrucao() const override;
    TBatchStatement InstrucaoIdProposta() const override;

private:
    TModelUtilsPropostaExcluirParametros() = default;
    void Executar(const TBatchStatement &AInstrucao);
    std::shared_ptr<iModelConnectionQuery> FQuery;
    QString FProposta = QStringLiteral("0");
};

class TModelUtilsPropostaExcluirConsideracoes final : public iModelUtilsPropostaExcluirConsideracoes {
public:
    QUENLORA_UNIT("TModelUtilsPropostaExcluirConsideracoes", "Quenlora.Model.Utils.Proposta.Excluir.Consideracoes")
    [[nodiscard]] static std::shared_ptr<iModelUtilsPropostaExcluirConsideracoes> New();
    iModelUtilsPropostaExcluirConsideracoes &Proposta(const QString &AValue) override;
    // Raises "Erro ao deletar consideração. Retorno do servidor: " + message.
    void Excluir() override;
    TBatchStatement Instrucao() const override;

private:
    TModelUtilsPropostaExcluirConsideracoes() = default;
    std::shared_ptr<iModelConnectionQuery> FQuery;
    QString FProposta = QStringLiteral("0");
};

class TModelUtilsPropostaExcluirProposta final : public iModelUtilsPropostaExcluirProposta {
public:
    QUENLORA_UNIT("TModelUtilsPropostaExcluirProposta", "Quenlora.Model.Utils.Proposta.Excluir.Proposta")
    [[nodiscard]] static std::shared_ptr<iModelUtilsPropostaExcluirProposta> New();
    iModelUtilsPropostaExcluirProposta &Proposta(const QString &AValue) override;
    // Considerations, parameters (by proposal), points, in one transaction.
    // Raises "Erro ao deletar proposta. Retorno do servidor: " + message;
    // nothing is deleted then.
    void Excluir() override;
    QList<TBatchStatement> Instrucoes() const override;

private:
    TModelUtilsPropostaExcluirProposta();
    std::shared_ptr<iModelConnectionQuery> FQuery;
    std::shared_ptr<iModelUtilsPropostaExcluirConsideracoes> FConsideracoes;
    std::shared_ptr<iModelUtilsPropostaExcluirParametros> FParametros;
    std::shared_ptr<iModelUtilsPropostaExcluirPontoColeta> FPontoColeta;
};
