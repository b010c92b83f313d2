#pragma once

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

    void Search() override;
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

private:
    void CriarBotoesLaterais();
    void NotificarSolicitacao();
    void AtualizarLegendaCopiar(bool AMarcado);
    // The request's client ("" or "0" before one is chosen).
    QString Cliente();
    // Engineers are searched among the client's: false (after telling the
    // user) while there is no client.
    bool TemCliente();
    void EsquecerEngenheiro();
    // A proposal picked for a new request brings its client.
    void ClienteDaProposta(const iExecuteInterface &AEscolha);
    QString CodigoAtual();
    bool FCopiarProposta = false;
    int FOldIdProposta = 0;
};
