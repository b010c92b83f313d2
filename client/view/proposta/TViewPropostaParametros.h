#pragma once

#include "view/template/TViewTemplate.h"

class iEventProposta;

// The parameters of one collection point, shown inside the points window.
class TViewPropostaParametros final : public TViewTemplate {
    Q_OBJECT
    QUENLORA_UNIT("TViewPropostaParametros", "Quenlora.View.Proposta.Parametros")
public:
    explicit TViewPropostaParametros(QWidget *AParent = nullptr);

    void onResult(const std::shared_ptr<iEventProposta> &aEvent);
    // The list is filled by events only: the first load shows nothing.
    void SetEntidade() override;
    // "Excluir" follows the list, which changes with every event.
    void Search() override;

    [[nodiscard]] QString IDProposta() const { return FIDProposta; }
    [[nodiscard]] QString IDPontoColeta() const { return FIDPontoColeta; }
    [[nodiscard]] QString CodIdentificador() const { return FCodIdentificador; }

protected:
    std::shared_ptr<IModelEntidade> Entidade() override;
    void ColetarParametros(IModelEntidade &AEntidade) override;
    void AntesDePostar() override;
    void AoPesquisar(const QString &AColuna) override;

private:
    QString FIDProposta;
    QString FIDPontoColeta;
    QString FCodIdentificador;
};
