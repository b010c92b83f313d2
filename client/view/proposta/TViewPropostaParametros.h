/*
 * Declares the parameters page, which keeps the proposal code and identifier of the last point
 * event in two fields, while the point's own code is read back from the parent parameter "codigo".
 */
#pragma once

#include "view/template/TViewTemplate.h"

// The parameters of one collection point, shown inside the points window.
class TViewPropostaParametros final : public TViewTemplateFilho {
    Q_OBJECT
    QUENLORA_UNIT("TViewPropostaParametros", "Quenlora.View.Proposta.Parametros")
public:
    explicit TViewPropostaParametros(QWidget *AParent = nullptr);

    [[nodiscard]] QString IDProposta() const { return FIDProposta; }
    [[nodiscard]] QString IDPontoColeta() const { return ParametroPai(QStringLiteral("codigo")); }
    [[nodiscard]] QString CodIdentificador() const { return FCodIdentificador; }

protected:
    std::shared_ptr<IModelEntidade> Entidade() override;
    void AntesDePostar() override;

private:
    QString FIDProposta;
    QString FCodIdentificador;
};
