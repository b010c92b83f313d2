#pragma once

#include "view/template/TViewTemplate.h"

class QProgressBar;

// The collection points of one request, shown inside the request window.
// "Add Parâmetros" copies the point's resolution parameters when that was
// not done yet, then opens the point's parameters.
class TViewSolicitacaoPontoColeta final : public TViewTemplateFilho {
    Q_OBJECT
    QUENLORA_UNIT("TViewSolicitacaoPontoColeta", "Quenlora.View.Solicitacao.PontoColeta")
public:
    explicit TViewSolicitacaoPontoColeta(QWidget *AParent = nullptr);

    void acAdicional1Execute();

    [[nodiscard]] QString IDSolicitacao() const { return ParametroPai(QStringLiteral("Codigo")); }
    QProgressBar *Progress = nullptr;

protected:
    std::shared_ptr<IModelEntidade> Entidade() override;

private:
    void AbrirParametros(int ASolicitacao, int APonto, const QString &AIdentificador, const QString &ALocal = {});
};
