#pragma once

#include "view/template/TViewTemplate.h"

// The parameters of one resolution, shown inside the resolution window; the
// resolution comes with each resolution event.
class TViewPortariaParametros final : public TViewTemplateFilho {
    Q_OBJECT
    QUENLORA_UNIT("TViewPortariaParametros", "Quenlora.View.Portaria.Parametros")
public:
    explicit TViewPortariaParametros(QWidget *AParent = nullptr);

    [[nodiscard]] QString Codigo() const { return ParametroPai(QStringLiteral("Codigo")); }

protected:
    std::shared_ptr<IModelEntidade> Entidade() override;
};
