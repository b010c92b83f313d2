#pragma once

#include "view/template/TViewTemplate.h"

class iEventExpedicao;

// The assets of one dispatch, shown inside the dispatch window. An asset
// added here is in use until it comes back or its row is deleted; the asset
// search offers only assets not in use.
class TViewSaidaPatrimonio final : public TViewTemplate {
    Q_OBJECT
    QUENLORA_UNIT("TViewSaidaPatrimonio", "Quenlora.View.Expedicao.Saida.Patrimonio")
public:
    explicit TViewSaidaPatrimonio(QWidget *AParent = nullptr);
    ~TViewSaidaPatrimonio() override;

    // The dispatch event: shows that dispatch's assets.
    void onResult(const std::shared_ptr<iEventExpedicao> &aEvent);

    // The list is filled by events only: the first load shows nothing.
    void SetEntidade() override;
    void Search() override;
    void acNovoExecute() override;

    [[nodiscard]] QString IDExpedicao() const { return FIDExpedicao; }

protected:
    std::shared_ptr<IModelEntidade> Entidade() override;
    void ColetarParametros(IModelEntidade &AEntidade) override;
    void AntesDePostar() override;
    void AoPesquisar(const QString &AColuna) override;

private:
    // "Excluir" is there for a selected asset while browsing.
    void HabilitarAcoes();
    QString FIDExpedicao;
};
