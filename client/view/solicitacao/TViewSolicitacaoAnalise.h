#pragma once

#include "view/template/TViewTemplate.h"

// The critical-analysis texts of one request, shown inside the request
// window. A picked analysis brings its text, which the user may then change
// for this request only.
class TViewSolicitacaoAnalise final : public TViewTemplateFilho {
    Q_OBJECT
    QUENLORA_UNIT("TViewSolicitacaoAnalise", "Quenlora.View.Solicitacao.Analise")
public:
    explicit TViewSolicitacaoAnalise(QWidget *AParent = nullptr);

    [[nodiscard]] QString IDSolicitacao() const { return ParametroPai(QStringLiteral("CODIGO")); }

protected:
    std::shared_ptr<IModelEntidade> Entidade() override;
};
