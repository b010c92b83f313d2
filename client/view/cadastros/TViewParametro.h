#pragma once

#include "view/cadastros/TViewCadastroApoio.h"

// Test parameters with their methodology, unit and price.
class TViewParametro final : public TViewTemplate {
    Q_OBJECT
    QUENLORA_UNIT("TViewParametro", "Quenlora.View.Parametros")
public:
    explicit TViewParametro(QWidget *AParent = nullptr);
    void acImprimirExecute() override;
protected:
    std::shared_ptr<IModelEntidade> Entidade() override;

};
