#pragma once

#include "view/template/TViewTemplate.h"

class QProgressBar;

// Resolutions: their descriptions, the way into their parameter lists, the
// copy of a resolution with its parameters, and its printout.
class TViewResolucao final : public TViewTemplate {
    Q_OBJECT
    QUENLORA_UNIT("TViewResolucao", "Quenlora.View.Resolucao")
public:
    explicit TViewResolucao(QWidget *AParent = nullptr);

    void acImprimirExecute() override;
    // "Add Parâmetros": opens the parameters of the selected resolution.
    void acAdicional1Execute();
    // "Copiar Resolução": asks the new description and copies in the background.
    void acAdicional3Execute();

    QProgressBar *Progresso = nullptr;

protected:
    std::shared_ptr<IModelEntidade> Entidade() override;
};
