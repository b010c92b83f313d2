#pragma once

#include "model/connection/iModelConnection.h"

#include <QList>
#include <QString>
#include <memory>

// The operations behind the dispatch windows. Each object keeps the values
// given to its setters (they return the object, so calls chain) until they
// are set again, and talks to the service through a query of its own.
//
// Every change of more than one row is one atomic batch of the service: a
// refused statement leaves every row and flag as it was. The statements of
// each step are also handed out (Instrucao/Instrucoes) so that a caller can
// send them inside a batch of its own, next to the row they belong to.
//
// Failures raise ExceptionQuenlora with the operation's prefix followed by
// the server's text.

// The in-use flag of an asset of the asset register.
class iModelUtilsPatrimonioUpdate {
public:
    virtual ~iModelUtilsPatrimonioUpdate() = default;
    virtual iModelUtilsPatrimonioUpdate &IdPatrimonio(const QString &AValue) = 0;
    // true: "1" (out with a dispatch), false: "0".
    virtual iModelUtilsPatrimonioUpdate &UsoPatrimonio(bool AValue) = 0;
    // Raises "Erro ao atualizar o patrimônio. Retorno do servidor: " + text.
    virtual void Update() = 0;
    // The statement of Update, stamped now.
    [[nodiscard]] virtual TBatchStatement Instrucao() const = 0;
};

// The state of a dispatch: "1" open, "0" finalized, with the return date-time
// and user stamped.
class iModelUtilsExpedicaoStatus {
public:
    virtual ~iModelUtilsExpedicaoStatus() = default;
    virtual iModelUtilsExpedicaoStatus &CodigoExpedicao(const QString &AValue) = 0;
    virtual iModelUtilsExpedicaoStatus &Status(bool AValue) = 0;
    // Raises "Erro ao atualizar solicitação. Retorno do servidor: " + text.
    virtual void Update() = 0;
    [[nodiscard]] virtual TBatchStatement Instrucao() const = 0;
};

// Removal of a whole dispatch: its assets released, its asset rows deleted,
// its request freed and the dispatch row deleted, in one transaction.
class iModelUtilsExcluirExpedicao {
public:
    virtual ~iModelUtilsExcluirExpedicao() = default;
    virtual iModelUtilsExcluirExpedicao &CodigoExpedicao(const QString &AValue) = 0;
    // The request the dispatch holds in collection ("" for none).
    virtual iModelUtilsExcluirExpedicao &CodigoSolicitacao(const QString &AValue) = 0;
    // Raises with the prefix of the step the service refused: the assets
    // ("Erro ao tentar excluir os Patrimônios. Retorno do servidor: "), the
    // request's flag or the dispatch row. Nothing is written then.
    virtual void Excluir() = 0;
};

// The return of one dispatched asset (a row of expedicao_patrimonio): the
// row is marked back with the user and the time, and its asset is free
// again, in one statement that only a row not yet back matches, so that two
// users returning the same asset at once return it once.
class iModelUtilsExpedicaoRetorno {
public:
    virtual ~iModelUtilsExpedicaoRetorno() = default;
    // CODIGO of the expedicao_patrimonio row.
    virtual iModelUtilsExpedicaoRetorno &CodigoPatrimonioExpedicao(const QString &AValue) = 0;
    // true when this call returned the asset; false when it was back
    // already (or the row is gone). Raises "Erro ao atualizar o patrimônio.
    // Retorno do servidor: " + text.
    virtual bool Retornar() = 0;
};

// The model factory's Expedicao(): one cached instance of each operation.
class iModelUtilsExpedicaoFactory {
public:
    virtual ~iModelUtilsExpedicaoFactory() = default;
    virtual std::shared_ptr<iModelUtilsExcluirExpedicao> ExcluirExpedicao() = 0;
    virtual std::shared_ptr<iModelUtilsExpedicaoStatus> UpdateExpedicao() = 0;
    virtual std::shared_ptr<iModelUtilsExpedicaoRetorno> RetornoPatrimonio() = 0;
};
