/*
 * Declares the parameters page of one request point. Its request code and identifier come from the
 * points page's event, and its point code comes from the parent key.
 */
#pragma once

#include "view/template/TViewTemplate.h"

// The parameters of one request point, shown inside the points window.
class TViewSolicitacaoParametros final : public TViewTemplateFilho {
    Q_OBJECT
    QUENLORA_UNIT("TViewSolicitacaoParametros", "Quenlora.View.Solicitacao.Parametros")
public:
    explicit TViewSolicitacaoParametros(QWidget *AParent = nullptr);

    [[nodiscard]] QString IDSolicitacao() const { return FIDSolicitacao; }
    [[nodiscard]] QString IDPontoColeta() const { return ParametroPai(QStringLiteral("codigo")); }
    [[nodiscard]] QString CodIdentificador() const { return FCodIdentificador; }

protected:
    std::shared_ptr<IModelEntidade> Entidade() override;
    void AntesDePostar() override;

private:
    // Empty until the first event arrives.
    QString FIDSolicitacao;
    QString FCodIdentificador;
};
