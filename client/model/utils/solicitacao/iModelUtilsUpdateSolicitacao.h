#pragma once

#include "model/connection/iModelConnection.h"

#include <QString>
#include <memory>

class TModelUtilsLote;

// The one-column updates that move a test request (and its points) along.
// Dispatch sets the in-collection flag, invoicing the financial status, the
// import marks the proposal as brought in and add-parameters marks a point.
//
// Each object can be used two ways:
//  - standalone: Update()/UpdatePontoColeta() sends the one statement by
//    itself, stamped with the time of the call;
//  - inside a caller's atomic batch: AddAoLote(lote) appends the statement,
//    with this operation's failure prefix, to a batch the caller sends (so
//    the status moves together with the caller's own rows, or not at all);
//    Instrucao() gives the bare statement for callers that build their own
//    list of TBatchStatement.
//
// Values set stay in the object until set again, so set every value before
// each use. A request or point code given as empty text is sent as "0",
// which matches no row. Failures raise ExceptionQuenlora with the
// operation's prefix followed by the lower layer's message.

// Marks the request's proposal as imported ("S") or pending ("N"): PROPOSTA.
// Prefix "Erro ao atualizar solicitação. Retorno do servidor: ".
class IModelUtilsUpdateSolicitacaoImportProposta {
public:
    virtual ~IModelUtilsUpdateSolicitacaoImportProposta() = default;
    virtual IModelUtilsUpdateSolicitacaoImportProposta &IdSolicitacao(const QString &AValue) = 0;
    virtual IModelUtilsUpdateSolicitacaoImportProposta &Value(const QString &AValue) = 0;
    virtual void Update() = 0;
    virtual IModelUtilsUpdateSolicitacaoImportProposta &AddAoLote(TModelUtilsLote &ALote) = 0;
    [[nodiscard]] virtual TBatchStatement Instrucao() const = 0;
};

// The in-collection flag EM_COLETA: "1" when true, "0" when false.
// Prefix "Erro ao atualizar o status solicitação. Retorno do servidor: ".
class iModelUtilsSolicitacaoStatusColeta {
public:
    virtual ~iModelUtilsSolicitacaoStatusColeta() = default;
    virtual iModelUtilsSolicitacaoStatusColeta &IdSolicitacao(const QString &AValue) = 0;
    virtual iModelUtilsSolicitacaoStatusColeta &EmColeta(bool AValue) = 0;
    virtual void Update() = 0;
    virtual iModelUtilsSolicitacaoStatusColeta &AddAoLote(TModelUtilsLote &ALote) = 0;
    [[nodiscard]] virtual TBatchStatement Instrucao() const = 0;
};

// The financial status FINANCEIRO ("NÃO" / "SIM").
// Prefix "Erro ao atualizar o status do financeiro na solicitação. Retorno do servidor: ".
class iModelUtilsSolicitacaoStatusFinanceiro {
public:
    virtual ~iModelUtilsSolicitacaoStatusFinanceiro() = default;
    virtual iModelUtilsSolicitacaoStatusFinanceiro &IdSolicitacao(const QString &AValue) = 0;
    virtual iModelUtilsSolicitacaoStatusFinanceiro &Status(const QString &AValue) = 0;
    virtual void Update() = 0;
    virtual iModelUtilsSolicitacaoStatusFinanceiro &AddAoLote(TModelUtilsLote &ALote) = 0;
    [[nodiscard]] virtual TBatchStatement Instrucao() const = 0;
};

// A request point's ADD_PARAMETRO ("S" / "N"); the statement carries no date.
// Prefix "Erro ao atualizar o status do ponto de coleta na solicitação. Retorno do servidor: ".
class iModelUtilsUpdateSolicitacaoStatusPontoColeta {
public:
    virtual ~iModelUtilsUpdateSolicitacaoStatusPontoColeta() = default;
    virtual iModelUtilsUpdateSolicitacaoStatusPontoColeta &IDPontoColeta(int AValue) = 0;
    virtual iModelUtilsUpdateSolicitacaoStatusPontoColeta &UpdateValue(const QString &AValue) = 0;
    virtual void UpdatePontoColeta() = 0;
    virtual iModelUtilsUpdateSolicitacaoStatusPontoColeta &AddAoLote(TModelUtilsLote &ALote) = 0;
    [[nodiscard]] virtual TBatchStatement Instrucao() const = 0;
};

// One cached instance of each update.
class iModelUtilsUpdateSolicitacaoFactory {
public:
    virtual ~iModelUtilsUpdateSolicitacaoFactory() = default;
    virtual std::shared_ptr<IModelUtilsUpdateSolicitacaoImportProposta> ImportProposta() = 0;
    virtual std::shared_ptr<iModelUtilsSolicitacaoStatusColeta> StatusColetaSolicitacao() = 0;
    virtual std::shared_ptr<iModelUtilsUpdateSolicitacaoStatusPontoColeta> StatusPontoColeta() = 0;
    virtual std::shared_ptr<iModelUtilsSolicitacaoStatusFinanceiro> StatusFinanceiro() = 0;
};
