/*
 * Declares the matrix view, a plain template register with its own entity and its own report.
 */
#pragma once

#include "view/cadastros/TViewCadastroApoio.h"

// Sample matrices.
class TViewMatriz final : public TViewTemplate {
    Q_OBJECT
    QUENLORA_UNIT("TViewMatriz", "Quenlora.View.Matriz")
public:
    explicit TViewMatriz(QWidget *AParent = nullptr);
    void acImprimirExecute() override;
protected:
    std::shared_ptr<IModelEntidade> Entidade() override;

};
