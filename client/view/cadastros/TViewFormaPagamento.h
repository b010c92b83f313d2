/*
 * Declares the payment-form view, a register with an active flag, its own entity and its own
 * report printout.
 */
#pragma once

#include "view/cadastros/TViewCadastroApoio.h"

// Payment forms, active or not.
class TViewFormaPagamento final : public TViewCadastroStatus {
    Q_OBJECT
    QUENLORA_UNIT("TViewFormaPagamento", "Quenlora.View.Forma.Pagamento")
public:
    explicit TViewFormaPagamento(QWidget *AParent = nullptr);
    void acImprimirExecute() override;
protected:
    std::shared_ptr<IModelEntidade> Entidade() override;

};
