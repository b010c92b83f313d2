#pragma once

#include "view/template/TViewTemplate.h"

// The general settings: the single row 1 of "configuracoes" with the texts
// printed on proposals and the revision labels of the quality forms. The
// list holds that row only, so the window offers no new row, no delete and
// no print.
class TViewConfiguracaoGerais final : public TViewTemplate {
    Q_OBJECT
    QUENLORA_UNIT("TViewConfiguracaoGerais", "Quenlora.View.Configuracao.Gerais")
public:
    explicit TViewConfiguracaoGerais(QWidget *AParent = nullptr);

protected:
    std::shared_ptr<IModelEntidade> Entidade() override;
    void ColetarParametros(IModelEntidade &AEntidade) override;
};
