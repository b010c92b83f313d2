#pragma once

#include "view/template/TViewTemplate.h"

class QProgressBar;

// The collection points of one proposal, shown inside the proposal window.
// "Add Parâmetros" copies the point's resolution parameters when that was
// not done yet, then opens the point's parameters.
class TViewPropostaPontoColeta final : public TViewTemplateFilho {
    Q_OBJECT
    QUENLORA_UNIT("TViewPropostaPontoColeta", "Quenlora.View.Proposta.PontoColeta")
public:
    explicit TViewPropostaPontoColeta(QWidget *AParent = nullptr);

    void acAdicional1Execute();

    [[nodiscard]] QString IDProposta() const { return ParametroPai(QStringLiteral("codigo")); }
    QProgressBar *Progress = nullptr;

protected:
    std::shared_ptr<IModelEntidade> Entidade() override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void AbrirParametros(int AProposta, int APonto, const QString &AIdentificador, const QString &ANome);
};
