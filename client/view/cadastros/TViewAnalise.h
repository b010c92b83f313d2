#pragma once

#include "view/cadastros/TViewCadastroApoio.h"

// Critical-analysis texts: an internal code and the text.
class TViewAnalise final : public TViewTemplate {
    Q_OBJECT
    QUENLORA_UNIT("TViewAnalise", "Quenlora.View.Analise")
public:
    explicit TViewAnalise(QWidget *AParent = nullptr);
    void acImprimirExecute() override;
protected:
    std::shared_ptr<IModelEntidade> Entidade() override;

};
