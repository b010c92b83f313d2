#pragma once

#include "core/ExceptionQuenlora.h"
#include "core/Money.h"

#include <QDate>
#include <QString>
#include <memory>

class iModelConnectionQuery;

// Invoices one test request: the request is claimed (FINANCEIRO "NÃO" ->
// "SIM"), the invoice row and the receivable series of the payment
// condition are written -- all in one atomic batch. A request that another
// user invoiced meanwhile is refused with a clear message and nothing is
// written.
class TModelUtilsFinanceiroFaturar final {
public:
    QUENLORA_UNIT("TModelUtilsFinanceiroFaturar", "Quenlora.Model.Utils.Financeiro.Faturar")
    [[nodiscard]] static std::shared_ptr<TModelUtilsFinanceiroFaturar> New();

    TModelUtilsFinanceiroFaturar &IdSolicitacao(const QString &AValue);
    TModelUtilsFinanceiroFaturar &IdCliente(const QString &AValue);
    TModelUtilsFinanceiroFaturar &NFSe(const QString &AValue);
    TModelUtilsFinanceiroFaturar &Valor(const QString &AValue);
    TModelUtilsFinanceiroFaturar &VencimentoBoleto(const QDate &AValue);
    TModelUtilsFinanceiroFaturar &Amostras(const QString &AValue);
    TModelUtilsFinanceiroFaturar &Obs(const QString &AValue);
    TModelUtilsFinanceiroFaturar &IdFormaPag(const QString &AValue);
    TModelUtilsFinanceiroFaturar &IdCondicaoPag(const QString &AValue);
    // Returns the new invoice row's code.
    qint64 Faturar();

private:
    TModelUtilsFinanceiroFaturar() = default;
    std::shared_ptr<iModelConnectionQuery> FQuery;
    QString FIdSolicitacao, FIdCliente, FNFSe, FValor, FAmostras, FObs, FIdFormaPag, FIdCondicaoPag;
    QDate FVencimentoBoleto;
};
