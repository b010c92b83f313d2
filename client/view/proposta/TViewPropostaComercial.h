#pragma once

#include "view/template/TViewTemplate.h"

class QProgressBar;

// Commercial proposals: the list of a date range, the header's edit page, the
// way into considerations and collection points, the copy of a proposal and
// the five printouts of the proposal form.
class TViewPropostaComercial final : public TViewTemplate {
    Q_OBJECT
    QUENLORA_UNIT("TViewPropostaComercial", "Quenlora.View.Proposta.Comercial")
public:
    explicit TViewPropostaComercial(QWidget *AParent = nullptr);

    void acNovoExecute() override;

    // "Considerações" and "Ponto de Coleta": open the child window and tell it
    // the selected proposal.
    void acAdicional1Execute();
    void acAdicional2Execute();
    // "Copiar Proposta": asks the new number and copies in the background.
    void acAdicional3Execute();

    QAction *acImprimirProposta = nullptr;
    QAction *acImprimirValorParametro = nullptr;
    QAction *acImprimirValorPonto = nullptr;
    QAction *acImprimirValorFinal = nullptr;
    QAction *acImprimirAssinatura = nullptr;
    QProgressBar *Progress = nullptr;

protected:
    std::shared_ptr<IModelEntidade> Entidade() override;

private:
    void CriarBotoesLaterais();
    void NotificarProposta(TViewTemplateFilho *AFilho);
    QString CodigoAtual();
};
