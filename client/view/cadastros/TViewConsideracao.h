#pragma once

#include "view/cadastros/TViewCadastroApoio.h"

// Standard considerations printed on proposals. "Excluir", "Imprimir" and the
// spare actions follow every reload.
class TViewConsideracao final : public TViewTemplate {
    Q_OBJECT
    QUENLORA_UNIT("TViewConsideracao", "Quenlora.View.Consideracoes")
public:
    explicit TViewConsideracao(QWidget *AParent = nullptr);
    void Search() override;
    void SetEntidade() override;
    void acImprimirExecute() override;
protected:
    std::shared_ptr<IModelEntidade> Entidade() override;

};
