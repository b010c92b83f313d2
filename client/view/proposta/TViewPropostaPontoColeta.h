#pragma once

#include "controller/events/TExecuteOnClose.h"
#include "view/template/TViewTemplate.h"

class QProgressBar;
class iEventProposta;

// The collection points of one proposal, shown inside the proposal window.
// "Add Parâmetros" copies the point's resolution parameters when that was
// not done yet, then opens the point's parameters.
class TViewPropostaPontoColeta final : public TViewTemplate {
    Q_OBJECT
    QUENLORA_UNIT("TViewPropostaPontoColeta", "Quenlora.View.Proposta.PontoColeta")
public:
    explicit TViewPropostaPontoColeta(QWidget *AParent = nullptr);
    ~TViewPropostaPontoColeta() override;

    void onResult(const std::shared_ptr<iEventProposta> &aEvent);
    // Back notification of the parameters window.
    Q_INVOKABLE EventToBack void ExecuteOnCloseEvent();

    // The list is filled by events only: the first load shows nothing.
    void SetEntidade() override;
    void Search() override;
    void acNovoExecute() override;
    void acEditarExecute() override;
    void acAdicional1Execute();

    [[nodiscard]] QString IDProposta() const { return FIDProposta; }
    QProgressBar *Progress = nullptr;

protected:
    std::shared_ptr<IModelEntidade> Entidade() override;
    void ColetarParametros(IModelEntidade &AEntidade) override;
    void AntesDePostar() override;
    void AoPesquisar(const QString &AColuna) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void AbrirParametros(int AProposta, int APonto, const QString &AIdentificador);
    // "Add Parâmetros" and "Excluir" are there for a selected point while
    // browsing: the list of a child window changes with every event.
    void HabilitarAddParametros();
    QString FIDProposta;
};
