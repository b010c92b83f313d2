#pragma once

#include "view/template/TViewTemplate.h"

// The considerations printed with one proposal, shown inside the proposal
// window; each keeps its own copy of the text.
class TViewPropostaConsideracao final : public TViewTemplateFilho {
    Q_OBJECT
    QUENLORA_UNIT("TViewPropostaConsideracao", "Quenlora.View.Proposta.Consideracao")
public:
    explicit TViewPropostaConsideracao(QWidget *AParent = nullptr);

    [[nodiscard]] QString IDProposta() const { return ParametroPai(QStringLiteral("CODIGO")); }

protected:
    std::shared_ptr<IModelEntidade> Entidade() override;
};
