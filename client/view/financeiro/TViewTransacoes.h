#pragma once

#include "view/template/TViewTemplate.h"

class QLabel;

// The account journal, read-only: the movements of the month on the account
// chosen in the "Conta" combo, each with the balances around it.
class TViewTransacoes final : public TViewTemplate {
    Q_OBJECT
    QUENLORA_UNIT("TViewTransacoes", "Quenlora.View.Transacoes")
public:
    explicit TViewTransacoes(QWidget *AParent = nullptr);
    void acImprimirExecute() override;
    [[nodiscard]] QString IdConta() const { return ValorFiltro(); }

protected:
    std::shared_ptr<IModelEntidade> Entidade() override;

private:
    QList<TOpcaoFiltro> Contas();
};

// Transfers between accounts: the month's transfers, and a new one that
// debits one account and credits the other in one batch. Deleting removes
// the transfer row only; balances and journal stay as they are.
class TViewTransferenciaContas final : public TViewTemplate {
    Q_OBJECT
    QUENLORA_UNIT("TViewTransferenciaContas", "Quenlora.View.Transferencia.Contas")
public:
    explicit TViewTransferenciaContas(QWidget *AParent = nullptr);
    void acNovoExecute() override;
    void acSalvarExecute() override;
    void acImprimirExecute() override;
    // What a pick in the account search does (true: the source side).
    void EscolherConta(bool ASai, const QString &ACodigo, const QString &ANome, const QString &ASaldo);

    QLabel *lblSaldoSai = nullptr;
    QLabel *lblSaldoEntra = nullptr;

protected:
    std::shared_ptr<IModelEntidade> Entidade() override;
    void AoPesquisar(const QString &AColuna) override;
};
