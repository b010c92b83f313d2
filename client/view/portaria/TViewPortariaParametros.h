#pragma once

#include "view/template/TViewTemplate.h"

class iEventPortaria;

// The parameters of one resolution, shown inside the resolution window; the
// resolution comes with each resolution event.
class TViewPortariaParametros final : public TViewTemplate {
    Q_OBJECT
    QUENLORA_UNIT("TViewPortariaParametros", "Quenlora.View.Portaria.Parametros")
public:
    explicit TViewPortariaParametros(QWidget *AParent = nullptr);

    // Shows the parameters of the event's resolution, whatever was shown.
    void onResult(const std::shared_ptr<iEventPortaria> &aEvent);
    void Search() override;
    // The list is filled by events only: the first load shows nothing.
    void SetEntidade() override;

    [[nodiscard]] QString Codigo() const { return FCodigo; }

protected:
    std::shared_ptr<IModelEntidade> Entidade() override;
    void ColetarParametros(IModelEntidade &AEntidade) override;
    void AntesDePostar() override;
    void AoPesquisar(const QString &AColuna) override;

private:
    QString FCodigo;
};
