/*
 * Declares the point and proposal updaters, with private constructors so New is the only way to
 * create them, and the factory that hands out one of each. Every updater keeps its target code,
 * its new value and its own lazily opened query.
 */
#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/utils/proposta/iModelUtilsProposta.h"

class TModelUtilsPropostaUpdatePontoColeta final : public iModelUtilsPropostaUpdatePontoColeta {
public:
    QUENLORA_UNIT("TModelUtilsPropostaUpdatePontoColeta", "Quenlora.Model.Utils.Proposta.Update.PontoColeta")
    [[nodiscard]] static std::shared_ptr<iModelUtilsPropostaUpdatePontoColeta> New();
    iModelUtilsPropostaUpdatePontoColeta &IDPontoColeta(int AValue) override;
    iModelUtilsPropostaUpdatePontoColeta &UpdateValue(const QString &AValue) override;
    void UpdatePontoColeta() override;
    /* Const, and it does not touch FQuery: it only builds the statement. */
    TBatchStatement Instrucao() const override;

private:
    TModelUtilsPropostaUpdatePontoColeta() = default;
    /* Opened by the first update and reused by later ones. */
    std::shared_ptr<iModelConnectionQuery> FQuery;
    /* Stays 0 until IDPontoColeta is called. */
    int FIDPontoColeta = 0;
    QString FUpdateValue;
};

class TModelUtilsPropostaUpdateProposta final : public iModelUtilsPropostaUpdateProposta {
public:
    QUENLORA_UNIT("TModelUtilsPropostaUpdateProposta", "Quenlora.Model.Utils.Proposta.Update.Proposta")
    [[nodiscard]] static std::shared_ptr<iModelUtilsPropostaUpdateProposta> New();
    iModelUtilsPropostaUpdateProposta &IDProposta(int AValue) override;
    iModelUtilsPropostaUpdateProposta &UpdateValue(const QString &AValue) override;
    void UpdateProposta() override;

private:
    TModelUtilsPropostaUpdateProposta() = default;
    std::shared_ptr<iModelConnectionQuery> FQuery;
    int FIDProposta = 0;
    QString FUpdateValue;
};

class TModelUtilsPropostaUpdatePropostaFactory final : public iModelUtilsPropostaUpdatePropostaFactory {
public:
    [[nodiscard]] static std::shared_ptr<iModelUtilsPropostaUpdatePropostaFactory> New();
    std::shared_ptr<iModelUtilsPropostaUpdatePontoColeta> UpdatePontoColeta() override;
    std::shared_ptr<iModelUtilsPropostaUpdateProposta> UpdateProposta() override;

private:
    TModelUtilsPropostaUpdatePropostaFactory() = default;
    /* Both fields stay empty until the matching accessor is first called. */
    std::shared_ptr<iModelUtilsPropostaUpdatePontoColeta> FUpdatePontoColeta;
    std::shared_ptr<iModelUtilsPropostaUpdateProposta> FUpdateProposta;
};
