#pragma once

#include "controller/events/TExecuteOnClose.h"
#include "view/template/TViewTemplate.h"

class QProgressBar;
class iEventSolicitacao;

// The collection points of one request, shown inside the request window.
// "Add Parâmetros" copies the point's resolution parameters when that was
// not done yet, then opens the point's parameters.
class TViewSolicitacaoPontoColeta final : public TViewTemplate {
    Q_OBJECT
    QUENLORA_UNIT("TViewSolicitacaoPontoColeta", "Quenlora.View.Solicitacao.PontoColeta")
public:
    explicit TViewSolicitacaoPontoColeta(QWidget *AParent = nullptr);
    ~TViewSolicitacaoPontoColeta() override;

    void onResult(const std::shared_ptr<iEventSolicitacao> &aEvent);
    // Back notification of the parameters window.
    Q_INVOKABLE EventToBack void ExecuteOnEnventClose();

    // The list is filled by events only: the first load shows nothing.
    void SetEntidade() override;
    void Search() override;
    void acNovoExecute() override;
    void acEditarExecute() override;
    void acAdicional1Execute();

    [[nodiscard]] QString IDSolicitacao() const { return FIDSolicitacao; }
    QProgressBar *Progress = nullptr;

protected:
    std::shared_ptr<IModelEntidade> Entidade() override;
    void ColetarParametros(IModelEntidade &AEntidade) override;
    void AntesDePostar() override;
    void AoPesquisar(const QString &AColuna) override;

private:
    void AbrirParametros(int ASolicitacao, int APonto, const QString &AIdentificador);
    // "Add Parâmetros" and "Excluir" are there for a selected point while
    // browsing: the list of a child window changes with every event.
    void HabilitarAddParametros();
    QString FIDSolicitacao;
};
