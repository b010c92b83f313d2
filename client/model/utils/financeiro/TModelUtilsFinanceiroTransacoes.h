#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/utils/financeiro/iModelUtilsFinanceiro.h"

#include <optional>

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
    // The amount moved and stored: the "Valor Total" the user sees, as it
    // stands (the dialog recomputes it from VALOR + JUROSMULTA only when
    // "Juros/Multa" is left; a series installment's VALOR already holds its
    // interest, so the stored total is never rebuilt here). When never set,
    // VALOR + JUROSMULTA.
    TModelUtilsFinanceiroBaixar &ValorTotal(TMoney AValue);
    TModelUtilsFinanceiroBaixar &IDConta(const QString &AValue);
    // The client (receivables) or supplier (payables) of the journal row.
    TModelUtilsFinanceiroBaixar &IDPessoa(const QString &AValue);
    TModelUtilsFinanceiroBaixar &Descricao(const QString &AValue);
    // Refuses with ExceptionQuenloraAviso: a total of zero ("O campo valor da
    // transação não pode ser vazio."), a negative total, an installment value
    // of zero or less, a negative interest -- naming the field. Baixar checks
    // it again before anything is sent.
    void Validar() const;
    void Baixar();

private:
    explicit TModelUtilsFinanceiroBaixar(TTipo ATipo) : FTipo(ATipo) {}
    [[nodiscard]] TMoney Total() const;
    TTipo FTipo;
    std::shared_ptr<iModelConnectionQuery> FQuery;
    QString FCodigo;
    QDate FDataPagamento;
    TMoney FValor;
    TMoney FJurosMulta;
    std::optional<TMoney> FValorTotal;
    QString FIDConta;
    QString FIDPessoa = QStringLiteral("0");
    QString FDescricao;
};

// An account's balance as it stands, and the question before a debit that
// takes it below zero. Negative balances are allowed; they are only never
// reached without the user saying so.
class TModelUtilsFinanceiroSaldo final {
public:
    QUENLORA_UNIT("TModelUtilsFinanceiroSaldo", "Quenlora.Model.Utils.Financeiro.Saldo")
    // SALDO_ATUAL of account ACodigo; zero when there is no such account.
    [[nodiscard]] static TMoney Atual(const QString &ACodigo);
    // True when debiting AValor leaves the account at zero or above, or when
    // the user answers yes to the question naming ANome and the balance
    // that would result.
    [[nodiscard]] static bool ConfirmarDebito(const QString &ACodigo, const QString &ANome, TMoney AValor);
    [[nodiscard]] static QString MensagemSaldoNegativo(const QString &ANome, TMoney ASaldo, TMoney AValor);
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
    // Refuses the same account on both sides and an amount of zero or less
    // (ExceptionQuenloraAviso). Transferir checks it again.
    void Validar() const;
    // Returns the new transfer row's code.
    qint64 Transferir();

    [[nodiscard]] static QString MensagemMesmaConta();

private:
    TModelUtilsFinanceiroTransferir() = default;
    std::shared_ptr<iModelConnectionQuery> FQuery;
    QString FContaSai, FNomeSai, FContaEntra, FNomeEntra, FDescricao;
    TMoney FValor;
};
