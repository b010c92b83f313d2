#pragma once

#include "view/cadastros/TViewCadastroApoio.h"

// Payment conditions: the number of installments, their periodicity and the
// payment form, picked in the search dialog.
class TViewCondicaoPagamento final : public TViewCadastroStatus {
    Q_OBJECT
    QUENLORA_UNIT("TViewCondicaoPagamento", "Quenlora.View.Condicao.Pagamento")
public:
    explicit TViewCondicaoPagamento(QWidget *AParent = nullptr);
    void acImprimirExecute() override;
protected:
    std::shared_ptr<IModelEntidade> Entidade() override;
};
