#pragma once

#include "controller/events/TExecuteOnClose.h"
#include "view/cadastros/TViewCadastroApoio.h"

// Clients. "Add Engenheiro" opens the client's engineers as a page of this
// window; "Copiar Cliente" copies the current client with its engineer links
// in the background. The CEP and CNPJ look-ups fill the row being edited.
class TViewCliente final : public TViewTemplate {
    Q_OBJECT
    QUENLORA_UNIT("TViewCliente", "Quenlora.View.Cliente")
public:
    explicit TViewCliente(QWidget *AParent = nullptr);
    ~TViewCliente() override;

    void acImprimirExecute() override;
    // "Add Engenheiro": the engineer page for the current client.
    void acAdicional1Execute();
    // "Copiar Cliente".
    void acAdicional3Execute();
    // The look-ups raise before anything is written when they fail.
    void recCEPClick();
    void recCNPJClick();

    // The engineer page's "Voltar" brings the list back.
    Q_INVOKABLE EventToBack void ExecuteOnEnventClose();

    QToolButton *recCEP = nullptr;
    QToolButton *recCNPJ = nullptr;

protected:
    std::shared_ptr<IModelEntidade> Entidade() override;
};
