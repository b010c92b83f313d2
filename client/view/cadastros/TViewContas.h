#pragma once

#include "view/cadastros/TViewCadastroApoio.h"

// Money accounts. A bank account ("Conta Bancária") shows the bank area,
// whose four fields are then required. The balances are typed when the
// account is created and locked while it is edited.
class TViewContas final : public TViewCadastroStatus {
    Q_OBJECT
    QUENLORA_UNIT("TViewContas", "Quenlora.View.Contas")
public:
    explicit TViewContas(QWidget *AParent = nullptr);
    void acEditarExecute() override;
    void acCancelarExecute() override;
    void acSalvarExecute() override;
    void acImprimirExecute() override;

    QCheckBox *ckContaBancaria = nullptr;
    QWidget *LayoutContaBancaria = nullptr;
    QLineEdit *edtBanco = nullptr;
    QLineEdit *edtAgencia = nullptr;
    QLineEdit *edtNumeroConta = nullptr;
    QLineEdit *edtLimiteConta = nullptr;
    QLineEdit *edtSaldoInicial = nullptr;
    QLineEdit *edtSaldoAtual = nullptr;

protected:
    std::shared_ptr<IModelEntidade> Entidade() override;
    QString TextoStatus(bool AAtivo) const override;
    void AposGravar() override;

private:
    void CriarContaBancaria();
    void SetContaBancaria(bool AContaBancaria);
    void TravarSaldos(bool ATravar);
    QLabel *FNomeBanco = nullptr;
};
