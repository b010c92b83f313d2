#pragma once

#include "view/template/TViewTemplate.h"

class QCheckBox;
class QLineEdit;
class QToolButton;

// The users of the program. A user is made from an employee (the search
// fills the full name), has a login, a job title, a password and a status;
// "Permissões" opens the permissions of the selected user as a page of this
// window.
//
// The password is never shown: the field is empty whenever a row is opened,
// an empty field on save keeps the stored password, a typed one is stored as
// a salted hash. The last active user holding "Usuários" cannot be
// deactivated or deleted.
class TViewUsuario final : public TViewTemplate {
    Q_OBJECT
    QUENLORA_UNIT("TViewUsuario", "Quenlora.View.Usuario")
public:
    explicit TViewUsuario(QWidget *AParent = nullptr);

    void acNovoExecute() override;
    void acEditarExecute() override;
    void acCancelarExecute() override;
    void acSalvarExecute() override;
    void acExcluirExecute() override;
    // "Permissões": the permissions page for the selected user.
    void acAdicional1Execute();

    [[nodiscard]] QString StatusSalvar() const { return FStatusSalvar; }

    QLineEdit *edtSenha = nullptr;
    QCheckBox *CheckBoxStatus = nullptr;
    QToolButton *recFuncionario = nullptr;

protected:
    std::shared_ptr<IModelEntidade> Entidade() override;
    void AntesDePostar() override;
    void AposGravar() override;

private:
    // The status box shows the current row.
    void MostrarStatus();
    void StatusAlterado(bool AChecked);
    // Password required only for a new user.
    void SenhaObrigatoria(bool AObrigatoria);

    QString FStatusSalvar = QStringLiteral("1");
    QString FSenhaAGravar;   // typed when Salvar was pressed, sent once the row is saved
};
