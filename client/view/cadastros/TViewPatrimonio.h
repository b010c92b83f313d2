#pragma once

#include "view/cadastros/TViewCadastroApoio.h"

// The laboratory's assets, each with the employee responsible for it.
class TViewPatrimonio final : public TViewCadastroStatus {
    Q_OBJECT
    QUENLORA_UNIT("TViewPatrimonio", "Quenlora.View.Patrimonio")
public:
    explicit TViewPatrimonio(QWidget *AParent = nullptr);
    // A new asset is bought and registered now and is not in use.
    void acNovoExecute() override;
    void acImprimirExecute() override;

protected:
    std::shared_ptr<IModelEntidade> Entidade() override;
};
