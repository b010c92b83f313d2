#pragma once

#include "core/Money.h"

#include <QDate>
#include <QString>
#include <memory>

class TLoteFinanceiro;

// The finance operations. Every one that writes more than one row sends its
// rows as one atomic batch: either the whole series, settlement or transfer
// is stored or nothing is. Setters store their argument and return the same
// interface; failures raise ExceptionQuenlora with the operation's class,
// unit and message.

// Receivable installments of one entry (or of one invoice).
class iModelUtilsFinanceiroParcelasContasReceber {
public:
    virtual ~iModelUtilsFinanceiroParcelasContasReceber() = default;
    virtual iModelUtilsFinanceiroParcelasContasReceber &DataVencimento(const QDate &AValue) = 0;
    virtual iModelUtilsFinanceiroParcelasContasReceber &IdCliente(const QString &AValue) = 0;
    virtual iModelUtilsFinanceiroParcelasContasReceber &Descricao(const QString &AValue) = 0;
    // "0" when the trimmed value is empty.
    virtual iModelUtilsFinanceiroParcelasContasReceber &IdSolicitacao(const QString &AValue) = 0;
    virtual iModelUtilsFinanceiroParcelasContasReceber &NFSe(const QString &AValue) = 0;
    virtual iModelUtilsFinanceiroParcelasContasReceber &IdFormaPag(const QString &AValue) = 0;
    virtual iModelUtilsFinanceiroParcelasContasReceber &IdCondicaoPag(const QString &AValue) = 0;
    // The entry's total, in the locale's number form ("1.000,00") or plain ("1000.00").
    virtual iModelUtilsFinanceiroParcelasContasReceber &Valor(const QString &AValue) = 0;
    // Empty counts as zero; text that is not a number raises.
    virtual iModelUtilsFinanceiroParcelasContasReceber &JurosMulta(const QString &AValue) = 0;
    // "Parcela Gerada pelo sistema" when the trimmed value is empty.
    virtual iModelUtilsFinanceiroParcelasContasReceber &Observacao(const QString &AValue) = 0;
    // Plans the series (one read of the payment condition) and stores it in
    // one atomic batch. With AContadorParcelas 0 and a request code other
    // than "0" the batch also claims the request (FINANCEIRO "NÃO" -> "SIM");
    // a request already invoiced is refused and nothing is written.
    virtual void GerarParcelasContasReceber(int AContadorParcelas, int ANumeroParcelas) = 0;
    // The same statements appended to a caller's batch, which the caller sends.
    virtual void AddAoLote(TLoteFinanceiro &ALote, int AContadorParcelas, int ANumeroParcelas) = 0;
};

// Payable installments of one entry.
class iModelUtilsFinanceiroParcelasContasPagar {
public:
    virtual ~iModelUtilsFinanceiroParcelasContasPagar() = default;
    virtual iModelUtilsFinanceiroParcelasContasPagar &DataVencimento(const QDate &AValue) = 0;
    virtual iModelUtilsFinanceiroParcelasContasPagar &TipoDespesa(const QString &AValue) = 0;
    virtual iModelUtilsFinanceiroParcelasContasPagar &Descricao(const QString &AValue) = 0;
    virtual iModelUtilsFinanceiroParcelasContasPagar &NFe(const QString &AValue) = 0;
    virtual iModelUtilsFinanceiroParcelasContasPagar &Fornecedor(const QString &AValue) = 0;
    virtual iModelUtilsFinanceiroParcelasContasPagar &IdFormaPag(const QString &AValue) = 0;
    virtual iModelUtilsFinanceiroParcelasContasPagar &IdCondicaoPag(const QString &AValue) = 0;
    virtual iModelUtilsFinanceiroParcelasContasPagar &Valor(const QString &AValue) = 0;
    virtual iModelUtilsFinanceiroParcelasContasPagar &JurosMulta(const QString &AValue) = 0;
    // Stored as given: payables have no default text.
    virtual iModelUtilsFinanceiroParcelasContasPagar &Observacao(const QString &AValue) = 0;
    virtual void GerarParcelasContasPagar() = 0;
};

class iModelUtilsFinanceiroParcelasFactory {
public:
    virtual ~iModelUtilsFinanceiroParcelasFactory() = default;
    virtual std::shared_ptr<iModelUtilsFinanceiroParcelasContasPagar> ParcelasContasPagar() = 0;
    virtual std::shared_ptr<iModelUtilsFinanceiroParcelasContasReceber> ParcelasContasReceber() = 0;
};

// A balance change of one account, made on the server
// (saldo_atual = saldo_atual +/- value) so that concurrent movements add up.
// An inactive or unknown account is refused.
class iModelUtilsFinanceiroUpdateValorConta {
public:
    virtual ~iModelUtilsFinanceiroUpdateValorConta() = default;
    virtual iModelUtilsFinanceiroUpdateValorConta &IDConta(const QString &AValue) = 0;
    virtual iModelUtilsFinanceiroUpdateValorConta &Valor(TMoney AValue) = 0;
    // Changes the balance by itself and returns the new balance.
    virtual TMoney Credito() = 0;
    virtual TMoney Debito() = 0;
    // Appends the change (and its guard) to a caller's batch.
    virtual void AddAoLote(TLoteFinanceiro &ALote, bool ACredito) = 0;
};

// One movement of the account journal: the balance change and its journal
// row, whose SALDO_ANTERIOR / SALDO_ATUAL are the balances around that very
// change.
class iModelUtilsFinanceiroTransacoes {
public:
    virtual ~iModelUtilsFinanceiroTransacoes() = default;
    virtual iModelUtilsFinanceiroTransacoes &IDCliente(const QString &aID) = 0;
    virtual iModelUtilsFinanceiroTransacoes &IDFornecedor(const QString &aID) = 0;
    // Raises "O campo Id da conta não pode ser vazio." on an empty value.
    virtual iModelUtilsFinanceiroTransacoes &IDConta(const QString &aID) = 0;
    // Raises "O campo Tipo da transação não pode ser vazio." on an empty value.
    virtual iModelUtilsFinanceiroTransacoes &Tipo(const QString &aTipo) = 0;
    virtual iModelUtilsFinanceiroTransacoes &Descricao(const QString &aDescricao) = 0;
    // Raises "O campo valor da transação não pode ser vazio." on zero.
    virtual iModelUtilsFinanceiroTransacoes &Valor(TMoney aValor) = 0;
    // Sends the movement by itself (one atomic batch).
    virtual void GerarTrasacao() = 0;
    virtual void AddAoLote(TLoteFinanceiro &ALote) = 0;
};

// The daily overdue refresh of one kind of installment.
class iModelUtilsFinanceiroContasReceber {
public:
    virtual ~iModelUtilsFinanceiroContasReceber() = default;
    virtual iModelUtilsFinanceiroContasReceber &Verificar() = 0;
    virtual iModelUtilsFinanceiroContasReceber &DataInicial(const QString &AValue) = 0;
    virtual iModelUtilsFinanceiroContasReceber &DataFinal(const QString &AValue) = 0;
};

class iModelUtilsFinanceiroContasPagar {
public:
    virtual ~iModelUtilsFinanceiroContasPagar() = default;
    virtual iModelUtilsFinanceiroContasPagar &Verificar() = 0;
    virtual iModelUtilsFinanceiroContasPagar &DataInicial(const QString &AValue) = 0;
    virtual iModelUtilsFinanceiroContasPagar &DataFinal(const QString &AValue) = 0;
};

class iModelUtilsFinanceiroFactory {
public:
    virtual ~iModelUtilsFinanceiroFactory() = default;
    virtual std::shared_ptr<iModelUtilsFinanceiroTransacoes> Transacao() = 0;
    virtual std::shared_ptr<iModelUtilsFinanceiroUpdateValorConta> UpdateValorConta() = 0;
    virtual std::shared_ptr<iModelUtilsFinanceiroContasPagar> UpdateContasPagar() = 0;
    virtual std::shared_ptr<iModelUtilsFinanceiroContasReceber> UpdateContasReceber() = 0;
    virtual std::shared_ptr<iModelUtilsFinanceiroParcelasFactory> GerarParcelas() = 0;
};
