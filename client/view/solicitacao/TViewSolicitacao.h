#pragma once

#include "controller/events/TExecuteOnClose.h"
#include "view/template/TViewTemplate.h"

class QCheckBox;
class QProgressBar;

// Test requests: the list of a date range, the header's edit page, the way
// into critical analyses and collection points (importing the proposal's
// points first when that is still pending), the copy of a request and the
// nine quality-form printouts.
class TViewSolicitacao final : public TViewTemplate {
    Q_OBJECT
    QUENLORA_UNIT("TViewSolicitacao", "Quenlora.View.Solicitacao")
public:
    explicit TViewSolicitacao(QWidget *AParent = nullptr);
    ~TViewSolicitacao() override;

    // Back notification of the child windows: shows this window's own page.
    Q_INVOKABLE EventToBack void ExecuteOnEnventClose();

    void Search() override;
    void SetEntidade() override;
    void acNovoExecute() override;
    void acEditarExecute() override;
    void acSalvarExecute() override;

    // "Análise Crítica", "Ponto de Coleta", "Copiar Solicita.".
    void acAdicional1Execute();
    void acAdicional2Execute();
    void acAdicional3Execute();

    QAction *acImprimirFO1002B = nullptr;
    QAction *acImprimirFO1002A = nullptr;
    QAction *acImprimirFO49AIn = nullptr;
    QAction *acImprimirFO49Dec = nullptr;
    QAction *acImprimirFO49A = nullptr;
    QAction *acImprimirFO005 = nullptr;
    QAction *acImprimirFO49 = nullptr;
    QAction *acImprimirFO1002C = nullptr;
    QAction *acImprimirFO1002D = nullptr;
    QCheckBox *ckCopiarProposta = nullptr;
    QProgressBar *Progress = nullptr;

    [[nodiscard]] bool CopiarProposta() const { return FCopiarProposta; }

protected:
    std::shared_ptr<IModelEntidade> Entidade() override;
    void AntesDePostar() override;
    void AoPesquisar(const QString &AColuna) override;

private:
    void CriarBotoesLaterais();
    void HabilitarAcoes();
    void NotificarSolicitacao();
    void AtualizarLegendaCopiar(bool AMarcado);
    // True while a background operation of this window runs.
    [[nodiscard]] bool Ocupada() const;
    QString CodigoAtual();
    QList<QAction *> FAcoesLista;
    bool FCopiarProposta = false;
    int FOldIdProposta = 0;
};
