#pragma once

#include "view/template/TViewTemplate.h"

class QCheckBox;
class QLabel;
class QToolButton;
class TDataSet;
class iModelUtilsConsultaCEP;
class iModelUtilsConsultaCNPJ;

// A registration window with an "active" check box on its edit page.
//
// The check box is not bound to STATUS: it shows the current row's status
// (FStatusEdit keeps it as "1" or "0") and the save copies FStatusEdit into
// STATUS after the required-field check. It follows the user's clicks and the
// list's current row; a new row starts active.
class TViewCadastroStatus : public TViewTemplate {
    Q_OBJECT
public:
    explicit TViewCadastroStatus(QWidget *AParent = nullptr);

    // Sets the check box (text and state) and FStatusEdit.
    void SetStatusEdit(bool AAtivo);
    [[nodiscard]] QString StatusEdit() const { return FStatusEdit; }
    QCheckBox *ckStatus = nullptr;

protected:
    // The check box, as a field of the window's CriarCampos list.
    [[nodiscard]] static TCampo CampoStatus(const QString &ALegenda = QStringLiteral("Status"),
                                            const QString &ATexto = QStringLiteral("Ativo"));
    // Finds the check box and makes it follow the user and the list; call
    // after FormCreate.
    void LigarStatus();
    // The check box's text for a state (default "Ativado" / "Desativado").
    virtual QString TextoStatus(bool AAtivo) const;
    // True unless the row's STATUS reads as inactive (default: "0").
    virtual bool StatusAtivo(const TDataSet &ADataSet) const;
    void AntesDePostar() override;

    QString FStatusEdit = QStringLiteral("1");
};

namespace TViewCadastroApoio {

// Keeps AEdit's text to at most ATamanho characters. The binder sets a line
// edit's maximum length from its column's size, so a shorter limit of the
// window is kept by a validator.
void LimitarTamanho(QWidget *AEdit, int ATamanho);

// Shows ATexto in a picker's name label while the row has no name (before
// a choice). Call after FormCreate.
void TextoSemEscolha(QLabel *ARotulo, TDataSet &ADataSet, const QString &ATexto);

// Writes a CEP look-up into the current row: ENDERECO, BAIRRO, CEP, CIDADE,
// UF (when AComUF), COMPLEMENTO, in that order.
void EscreverCEP(TDataSet &ADataSet, const iModelUtilsConsultaCEP &AConsulta, bool AComUF = true);
// Writes a CNPJ look-up into the current row: RAZAO_SOCIAL, NOME_FANTASIA,
// CELULAR, the e-mail column, ENDERECO, NUMERO, BAIRRO, CEP, CIDADE, UF,
// COMPLEMENTO, CNPJ, in that order.
void EscreverCNPJ(TDataSet &ADataSet, const iModelUtilsConsultaCNPJ &AConsulta,
                  const QString &AColunaEmail = QStringLiteral("EMAIL"));

} // namespace TViewCadastroApoio
