#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/utils/financeiro/iModelUtilsFinanceiro.h"

class iModelConnectionQuery;

// The balance change of one account. The new balance is computed by the
// database inside the batch, never read, changed and written back by the
// client: two movements on one account at the same moment both count.
class TModelUtilsFinanceiroUpdateValorConta final : public iModelUtilsFinanceiroUpdateValorConta {
public:
    QUENLORA_UNIT("TModelUtilsFinanceiroUpdateValorConta", "Quenlora.Model.Utils.Financeiro.Update.Valor.Conta")
    [[nodiscard]] static std::shared_ptr<iModelUtilsFinanceiroUpdateValorConta> New();

    iModelUtilsFinanceiroUpdateValorConta &IDConta(const QString &AValue) override;
    iModelUtilsFinanceiroUpdateValorConta &Valor(TMoney AValue) override;
    TMoney Credito() override;
    TMoney Debito() override;
    void AddAoLote(TLoteFinanceiro &ALote, bool ACredito) override;

    // What an inactive or unknown account is refused with.
    [[nodiscard]] static QString MensagemContaInativa();

private:
    TModelUtilsFinanceiroUpdateValorConta() = default;
    TMoney Movimentar(bool ACredito);

    std::shared_ptr<iModelConnectionQuery> FQueryConta;
    std::shared_ptr<iModelConnectionQuery> FQueryValorConta;
    QString FIDConta;
    TMoney FValor;
};

class TModelUtilsFinanceiroTransacoes final : public iModelUtilsFinanceiroTransacoes {
public:
    QUENLORA_UNIT("TModelUtilsFinanceiroTransacoes", "Quenlora.Model.Utils.Financeiro.Transacoes")
    [[nodiscard]] static std::shared_ptr<iModelUtilsFinanceiroTransacoes> New();

    iModelUtilsFinanceiroTransacoes &IDCliente(const QString &aID) override;
    iModelUtilsFinanceiroTransacoes &IDFornecedor(const QString &aID) override;
    iModelUtilsFinanceiroTransacoes &IDConta(const QString &aID) override;
    iModelUtilsFinanceiroTransacoes &Tipo(const QString &aTipo) override;
    iModelUtilsFinanceiroTransacoes &Descricao(const QString &aDescricao) override;
    iModelUtilsFinanceiroTransacoes &Valor(TMoney aValor) override;
    void GerarTrasacao() override;
    void AddAoLote(TLoteFinanceiro &ALote) override;

private:
    TModelUtilsFinanceiroTransacoes() = default;

    std::shared_ptr<iModelConnectionQuery> FQueryTransacoes;
    std::shared_ptr<iModelConnectionQuery> FQueryConta;
    QString FIDCliente = QStringLiteral("0");
    QString FIDFornecedor = QStringLiteral("0");
    QString FIDConta;
    QString FTipo;
    QString FDescricao;
    TMoney FValor;
};

// Settles one installment: the installment becomes 'P' with its payment
// date, amounts and account, and the account gets the movement and its
// journal row -- one atomic batch. An installment already paid (by another
// user, a moment ago) is refused and nothing changes.
class TModelUtilsFinanceiroBaixar final {
public:
    QUENLORA_UNIT("TModelUtilsFinanceiroBaixar", "Quenlora.Model.Utils.Financeiro.Baixar")
    enum class TTipo { Receber, Pagar };

    [[nodiscard]] static std::shared_ptr<TModelUtilsFinanceiroBaixar> New(TTipo ATipo);
    TModelUtilsFinanceiroBaixar &Codigo(const QString &AValue);
    TModelUtilsFinanceiroBaixar &DataPagamento(const QDate &AValue);
    TModelUtilsFinanceiroBaixar &Valor(TMoney AValue);
    TModelUtilsFinanceiroBaixar &JurosMulta(TMoney AValue);
    // Settles VALOR + JUROSMULTA; the value typed in "Valor Total" is
    // overwritten by that sum.
    TModelUtilsFinanceiroBaixar &IDConta(const QString &AValue);
    // The client (receivables) or supplier (payables) of the journal row.
    TModelUtilsFinanceiroBaixar &IDPessoa(const QString &AValue);
    TModelUtilsFinanceiroBaixar &Descricao(const QString &AValue);
    void Baixar();

private:
    explicit TModelUtilsFinanceiroBaixar(TTipo ATipo) : FTipo(ATipo) {}
    TTipo FTipo;
    std::shared_ptr<iModelConnectionQuery> FQuery;
    QString FCodigo;
    QDate FDataPagamento;
    TMoney FValor;
    TMoney FJurosMulta;
    QString FIDConta;
    QString FIDPessoa = QStringLiteral("0");
    QString FDescricao;
};

// A transfer between two accounts: debit, credit, their journal rows and the
// transfer row, in one atomic batch.
class TModelUtilsFinanceiroTransferir final {
public:
    QUENLORA_UNIT("TModelUtilsFinanceiroTransferir", "Quenlora.Model.Utils.Financeiro.Transferir")
    [[nodiscard]] static std::shared_ptr<TModelUtilsFinanceiroTransferir> New();
    TModelUtilsFinanceiroTransferir &ContaSai(const QString &ACodigo, const QString &ANome);
    TModelUtilsFinanceiroTransferir &ContaEntra(const QString &ACodigo, const QString &ANome);
    TModelUtilsFinanceiroTransferir &Descricao(const QString &AValue);
    TModelUtilsFinanceiroTransferir &Valor(TMoney AValue);
    // Returns the new transfer row's code.
    qint64 Transferir();

    [[nodiscard]] static QString MensagemMesmaConta();

private:
    TModelUtilsFinanceiroTransferir() = default;
    std::shared_ptr<iModelConnectionQuery> FQuery;
    QString FContaSai, FNomeSai, FContaEntra, FNomeEntra, FDescricao;
    TMoney FValor;
};
