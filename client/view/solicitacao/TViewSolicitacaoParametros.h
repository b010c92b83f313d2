#pragma once

#include "view/template/TViewTemplate.h"

class iEventSolicitacao;

// The parameters of one request point, shown inside the points window.
class TViewSolicitacaoParametros final : public TViewTemplate {
    Q_OBJECT
    QUENLORA_UNIT("TViewSolicitacaoParametros", "Quenlora.View.Solicitacao.Parametros")
public:
    explicit TViewSolicitacaoParametros(QWidget *AParent = nullptr);

    void onResult(const std::shared_ptr<iEventSolicitacao> &aEvent);
    // The list is filled by events only: the first load shows nothing.
    void SetEntidade() override;
    // "Excluir" follows the list, which changes with every event.
    void Search() override;

    [[nodiscard]] QString IDSolicitacao() const { return FIDSolicitacao; }
    [[nodiscard]] QString IDPontoColeta() const { return FIDPontoColeta; }
    [[nodiscard]] QString CodIdentificador() const { return FCodIdentificador; }

protected:
    std::shared_ptr<IModelEntidade> Entidade() override;
    void ColetarParametros(IModelEntidade &AEntidade) override;
    void AntesDePostar() override;
    void AoPesquisar(const QString &AColuna) override;

private:
    QString FIDSolicitacao;
    QString FIDPontoColeta;
    QString FCodIdentificador;
};
