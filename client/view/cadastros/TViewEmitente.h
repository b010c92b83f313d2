#pragma once

#include "view/cadastros/TViewCadastroApoio.h"

// The laboratory's own company data. Existing rows are edited only: no
// search, no new row (Editar on an empty table begins the first one), no
// delete and no printout.
class TViewEmitente final : public TViewTemplate {
    Q_OBJECT
    QUENLORA_UNIT("TViewEmitente", "Quenlora.View.Emitente")
public:
    explicit TViewEmitente(QWidget *AParent = nullptr);
    // The look-ups raise before anything is written when they fail.
    void recCEPClick();
    void recCNPJClick();

    QToolButton *recCEP = nullptr;
    QToolButton *recCNPJ = nullptr;

protected:
    std::shared_ptr<IModelEntidade> Entidade() override;
    void ColetarParametros(IModelEntidade &AEntidade) override;
};
