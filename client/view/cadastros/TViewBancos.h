#pragma once

#include "view/template/TViewTemplate.h"

// Banks: COMPE code and name.
class TViewBancos final : public TViewTemplate {
    Q_OBJECT
    QUENLORA_UNIT("TViewBancos", "Quenlora.View.Bancos")
public:
    explicit TViewBancos(QWidget *AParent = nullptr);

protected:
    std::shared_ptr<IModelEntidade> Entidade() override;

public:
    // The bank listing.
    void acImprimirExecute() override;
};
