/*
 * Declares the four request-update operations and the factory that caches one of each. Every
 * operation holds its own lazily created query and its last set values, and builds its statement
 * from them on demand; private constructors leave New as the only way to make one, always behind a
 * shared pointer to its interface.
 */
#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/utils/solicitacao/iModelUtilsUpdateSolicitacao.h"

class TModelUtilsUpdateSolicitacaoImportProposta final : public IModelUtilsUpdateSolicitacaoImportProposta {
public:
    QUENLORA_UNIT("TModelUtilsUpdateSolicitacaoImportProposta", "Quenlora.Model.Utils.Update.Solicitacao.ImportProposta")
    [[nodiscard]] static std::shared_ptr<IModelUtilsUpdateSolicitacaoImportProposta> New();
    IModelUtilsUpdateSolicitacaoImportProposta &IdSolicitacao(const QString &AValue) override;
    IModelUtilsUpdateSolicitacaoImportProposta &Value(const QString &AValue) override;
    void Update() override;
    IModelUtilsUpdateSolicitacaoImportProposta &AddAoLote(TModelUtilsLote &ALote) override;
    TBatchStatement Instrucao() const override;

private:
    /* Private, so instances exist only through New, which returns them already owned by a shared
       pointer. */
    TModelUtilsUpdateSolicitacaoImportProposta() = default;
    /* Null until the first Update; then kept and reused for every later send. */
    std::shared_ptr<iModelConnectionQuery> FQuery;
    /* Starts at "0", so a statement built before IdSolicitacao targets request code 0. */
    QString FIdSolicitacao = QStringLiteral("0");
    QString FValue;
};

class TModelUtilsSolicitacaoStatusColeta final : public iModelUtilsSolicitacaoStatusColeta {
public:
    QUENLORA_UNIT("TModelUtilsSolicitacaoStatusColeta", "Quenlora.Model.Utils.Solicitacao.StatusColeta")
    [[nodiscard]] static std::shared_ptr<iModelUtilsSolicitacaoStatusColeta> New();
    iModelUtilsSolicitacaoStatusColeta &IdSolicitacao(const QString &AValue) override;
    iModelUtilsSolicitacaoStatusColeta &EmColeta(bool AValue) override;
    void Update() override;
    iModelUtilsSolicitacaoStatusColeta &AddAoLote(TModelUtilsLote &ALote) override;
    TBatchStatement Instrucao() const override;

private:
    TModelUtilsSolicitacaoStatusColeta() = default;
    std::shared_ptr<iModelConnectionQuery> FQuery;
    QString FIdSolicitacao = QStringLiteral("0");
    /* False until EmColeta is called, which Instrucao writes as "0". */
    bool FEmColeta = false;
};

class TModelUtilsSolicitacaoStatusFinanceiro final : public iModelUtilsSolicitacaoStatusFinanceiro {
public:
    QUENLORA_UNIT("TModelUtilsSolicitacaoStatusFinanceiro", "Quenlora.Model.Utils.Solicitacao.StatusFinanceiro")
    [[nodiscard]] static std::shared_ptr<iModelUtilsSolicitacaoStatusFinanceiro> New();
    iModelUtilsSolicitacaoStatusFinanceiro &IdSolicitacao(const QString &AValue) override;
    iModelUtilsSolicitacaoStatusFinanceiro &Status(const QString &AValue) override;
    void Update() override;
    iModelUtilsSolicitacaoStatusFinanceiro &AddAoLote(TModelUtilsLote &ALote) override;
    TBatchStatement Instrucao() const override;

private:
    TModelUtilsSolicitacaoStatusFinanceiro() = default;
    std::shared_ptr<iModelConnectionQuery> FQuery;
    QString FIdSolicitacao = QStringLiteral("0");
    QString FStatus;
};

class TModelUtilsUpdateSolicitacaoStatusPontoColeta final : public iModelUtilsUpdateSolicitacaoStatusPontoColeta {
public:
    QUENLORA_UNIT("TModelUtilsUpdateSolicitacaoStatusPontoColeta", "Quenlora.Model.Utils.Update.Solicitacao.StatusPontoColeta")
    [[nodiscard]] static std::shared_ptr<iModelUtilsUpdateSolicitacaoStatusPontoColeta> New();
    iModelUtilsUpdateSolicitacaoStatusPontoColeta &IDPontoColeta(int AValue) override;
    iModelUtilsUpdateSolicitacaoStatusPontoColeta &UpdateValue(const QString &AValue) override;
    /* Named UpdatePontoColeta rather than Update, but sends the same way the other operations'
       Update does. */
    void UpdatePontoColeta() override;
    iModelUtilsUpdateSolicitacaoStatusPontoColeta &AddAoLote(TModelUtilsLote &ALote) override;
    TBatchStatement Instrucao() const override;

private:
    TModelUtilsUpdateSolicitacaoStatusPontoColeta() = default;
    std::shared_ptr<iModelConnectionQuery> FQuery;
    /* 0 until IDPontoColeta is called; the statement sends the text of this number. */
    int FIDPontoColeta = 0;
    QString FUpdateValue;
};

/* Each accessor creates its operation on first use and returns that same instance afterwards, so
   an operation's values and query are shared by every caller of one factory. */
class TModelUtilsUpdateSolicitacaoFactory final : public iModelUtilsUpdateSolicitacaoFactory {
public:
    [[nodiscard]] static std::shared_ptr<iModelUtilsUpdateSolicitacaoFactory> New();
    std::shared_ptr<IModelUtilsUpdateSolicitacaoImportProposta> ImportProposta() override;
    std::shared_ptr<iModelUtilsSolicitacaoStatusColeta> StatusColetaSolicitacao() override;
    std::shared_ptr<iModelUtilsUpdateSolicitacaoStatusPontoColeta> StatusPontoColeta() override;
    std::shared_ptr<iModelUtilsSolicitacaoStatusFinanceiro> StatusFinanceiro() override;

private:
    TModelUtilsUpdateSolicitacaoFactory() = default;
    /* All four start null; a field stays null until its accessor is first called. */
    std::shared_ptr<IModelUtilsUpdateSolicitacaoImportProposta> FImportProposta;
    std::shared_ptr<iModelUtilsSolicitacaoStatusColeta> FStatusColeta;
    std::shared_ptr<iModelUtilsUpdateSolicitacaoStatusPontoColeta> FStatusPontoColeta;
    std::shared_ptr<iModelUtilsSolicitacaoStatusFinanceiro> FStatusFinanceiro;
};
