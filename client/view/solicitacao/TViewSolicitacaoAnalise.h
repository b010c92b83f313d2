#pragma once

#include "view/template/TViewTemplate.h"

class iEventSolicitacao;

// The critical-analysis texts of one request, shown inside the request
// window. A picked analysis brings its text, which the user may then change
// for this request only.
class TViewSolicitacaoAnalise final : public TViewTemplate {
    Q_OBJECT
    QUENLORA_UNIT("TViewSolicitacaoAnalise", "Quenlora.View.Solicitacao.Analise")
public:
    explicit TViewSolicitacaoAnalise(QWidget *AParent = nullptr);

    void onResult(const std::shared_ptr<iEventSolicitacao> &aEvent);
    // The list is filled by events only: the first load shows nothing.
    void SetEntidade() override;
    void Search() override;

    [[nodiscard]] QString IDSolicitacao() const { return FIDSolicitacao; }

protected:
    std::shared_ptr<IModelEntidade> Entidade() override;
    void ColetarParametros(IModelEntidade &AEntidade) override;
    void AntesDePostar() override;
    void AoPesquisar(const QString &AColuna) override;

private:
    QString FIDSolicitacao;
};
