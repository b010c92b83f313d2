#pragma once

#include "view/cadastros/TViewCadastroApoio.h"

// Engineers that clients name as responsible. "Excluir", "Imprimir" and the
// spare actions follow every reload.
class TViewEngenheiro final : public TViewTemplate {
    Q_OBJECT
    QUENLORA_UNIT("TViewEngenheiro", "Quenlora.View.Engenheiro")
public:
    explicit TViewEngenheiro(QWidget *AParent = nullptr);
    void Search() override;
    void SetEntidade() override;
    void acImprimirExecute() override;
protected:
    std::shared_ptr<IModelEntidade> Entidade() override;

};
