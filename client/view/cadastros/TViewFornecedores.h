#pragma once

#include "view/cadastros/TViewCadastroApoio.h"

// Suppliers, with the address and company look-ups.
class TViewFornecedores final : public TViewCadastroStatus {
    Q_OBJECT
    QUENLORA_UNIT("TViewFornecedores", "Quenlora.View.Fornedores")
public:
    explicit TViewFornecedores(QWidget *AParent = nullptr);
    void acImprimirExecute() override;
    // The look-ups write the answer into the row being edited; a failure
    // raises before anything is written.
    void recCEPClick();
    void recCNPJClick();

    QToolButton *recCEP = nullptr;
    QToolButton *recCNPJ = nullptr;

protected:
    std::shared_ptr<IModelEntidade> Entidade() override;
};
