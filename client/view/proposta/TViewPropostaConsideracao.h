#pragma once

#include "view/template/TViewTemplate.h"

class iEventProposta;

// The considerations printed with one proposal, shown inside the proposal
// window; each keeps its own copy of the text.
class TViewPropostaConsideracao final : public TViewTemplate {
    Q_OBJECT
    QUENLORA_UNIT("TViewPropostaConsideracao", "Quenlora.View.Proposta.Consideracao")
public:
    explicit TViewPropostaConsideracao(QWidget *AParent = nullptr);

    void onResult(const std::shared_ptr<iEventProposta> &aEvent);
    // The list is filled by events only: the first load shows nothing.
    void SetEntidade() override;
    // "Excluir" follows the list, which changes with every event.
    void Search() override;

    [[nodiscard]] QString IDProposta() const { return FIDProposta; }

protected:
    std::shared_ptr<IModelEntidade> Entidade() override;
    void ColetarParametros(IModelEntidade &AEntidade) override;
    void AntesDePostar() override;
    void AoPesquisar(const QString &AColuna) override;

private:
    QString FIDProposta;
};
