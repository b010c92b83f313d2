#pragma once

#include "view/cadastros/TViewCadastroApoio.h"

// Employees. A new employee starts inactive; the registration date is set
// when the employee is created.
class TViewFuncionario final : public TViewCadastroStatus {
    Q_OBJECT
    QUENLORA_UNIT("TViewFuncionario", "Quenlora.View.Funcionario")
public:
    explicit TViewFuncionario(QWidget *AParent = nullptr);
    void acNovoExecute() override;
    void acImprimirExecute() override;
    // Writes the address found for the typed CEP (no state: the table has none).
    void recCEPClick();

    QToolButton *recCEP = nullptr;

protected:
    std::shared_ptr<IModelEntidade> Entidade() override;
    bool StatusAtivo(const TDataSet &ADataSet) const override;
    void AntesDePostar() override;
};
