#pragma once

#include "view/template/TViewTemplate.h"

// The assets of one dispatch, a page inside the dispatch window. An asset
// added here is in use until it comes back or its row is deleted; the asset
// search offers only assets not in use.
class TViewSaidaPatrimonio final : public TViewTemplateFilho {
    Q_OBJECT
    QUENLORA_UNIT("TViewSaidaPatrimonio", "Quenlora.View.Expedicao.Saida.Patrimonio")
public:
    explicit TViewSaidaPatrimonio(QWidget *AParent = nullptr);

    void acNovoExecute() override;

    // The dispatch the page shows, as the dispatch event gave it.
    [[nodiscard]] QString IDExpedicao() const { return ParametroPai(QStringLiteral("Consulta")); }

protected:
    std::shared_ptr<IModelEntidade> Entidade() override;
    void ColetarParametros(IModelEntidade &AEntidade) override;
    void AntesDePostar() override;
};
