#pragma once

#include "view/cadastros/TViewCadastroApoio.h"

// Clients. "Add Engenheiro" opens the client's engineers as a page of this
// window; "Copiar Cliente" copies the current client with its engineer links
// in the background. The CEP and CNPJ look-ups fill the row being edited.
class TViewCliente final : public TViewTemplate {
    Q_OBJECT
    QUENLORA_UNIT("TViewCliente", "Quenlora.View.Cliente")
public:
    explicit TViewCliente(QWidget *AParent = nullptr);

    void acImprimirExecute() override;
    // "Add Engenheiro": the engineer page for the current client.
    void acAdicional1Execute();
    // "Copiar Cliente".
    void acAdicional3Execute();
    // The look-ups raise before anything is written when they fail.
    void recCEPClick();
    void recCNPJClick();

    QToolButton *recCEP = nullptr;
    QToolButton *recCNPJ = nullptr;

    void acNovoExecute() override;
    void acEditarExecute() override;

    // "00.000.000/0000-00" for 14 digits, "000.000.000-00" for 11; other
    // texts unchanged.
    [[nodiscard]] static QString FormatarDocumento(const QString &AValor);

protected:
    std::shared_ptr<IModelEntidade> Entidade() override;
    // A CNPJ (14 digits) or CPF (11) typed in this edit must pass its check
    // digits; it is saved formatted. A number kept from before is not
    // checked again.
    void AntesDePostar() override;

private:
    QString FDocumentoAntes;
};
