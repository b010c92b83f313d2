#pragma once

#include "view/template/TViewTemplate.h"

class QLabel;

// The dispatch register: the open dispatches (equipment handed to an
// employee for a request's sample collection), the dispatch's edit page with
// the picked request's summary, the way into the dispatch's assets, their
// return and finalization, and the dispatch report.
class TViewExpedicaoSaida final : public TViewTemplate {
    Q_OBJECT
    QUENLORA_UNIT("TViewExpedicaoSaida", "Quenlora.View.Expedicao.Saida")
public:
    explicit TViewExpedicaoSaida(QWidget *AParent = nullptr);

    void Search() override;
    void SetEntidade() override;
    void acNovoExecute() override;
    void acEditarExecute() override;
    void acCancelarExecute() override;
    void acImprimirExecute() override;

    // "Inserir Patrimônio": opens the assets page for the selected dispatch.
    void acAdicional1Execute();
    // "Finalizar Expedição": the return and finalization window, modally;
    // the list is searched again when it closes.
    void acAdicional3Execute();

    QToolButton *btnInserirPatrimonio = nullptr;
    QToolButton *btnFinalizarExpedicao = nullptr;
    // The picked request's summary under "Informações adicionais da solicitação".
    QLabel *lblCliente = nullptr;
    QLabel *lblPrazoColeta = nullptr;
    QLabel *lblQtdAmostra = nullptr;
    QLabel *lblDataSolicitacao = nullptr;

protected:
    void AposGravar() override;
    std::shared_ptr<IModelEntidade> Entidade() override;

private:
    void CriarResumo();
    void HabilitarAcoes();
    // Opens the request summary of ASolicitacao and shows it; while the
    // dispatch is inserted or edited the request's client is copied into it.
    void CarregarResumo(const QString &ASolicitacao);
    void LimparResumo();
    void SeguirDispatch();
    QString CodigoAtual();
};
