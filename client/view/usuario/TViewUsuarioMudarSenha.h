#pragma once

#include "core/ExceptionQuenlora.h"
#include "dialogs/TDialogoTema.h"

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class iModelUsuarioMudarSenha;

// The logged-in user's password change: a borderless modal window, moved by
// its title strip. "Mudar Senha" closes it only after the change succeeded;
// a wrong current password or a mismatching confirmation leaves it open with
// what was typed.
class TViewUsuarioMudarSenha final : public TDialogoTema {
    Q_OBJECT
    QUENLORA_UNIT("TViewUsuarioMudarSenha", "Quenlora.View.Usuario.MudarSenha")
public:
    explicit TViewUsuarioMudarSenha(QWidget *AParent = nullptr);
    ~TViewUsuarioMudarSenha() override;

    void acSalvarExecute();
    void acCancelarExecute();

    QLabel *lblTitulo = nullptr;
    QLineEdit *edtSenhaAtual = nullptr;
    QLineEdit *edtNovaSenha = nullptr;
    QLineEdit *edtConfirmaSenha = nullptr;
    QWidget *LayoutCampos = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QAction *acSalvar = nullptr;
    QAction *acCancelar = nullptr;

protected:
    void showEvent(QShowEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    std::shared_ptr<iModelUsuarioMudarSenha> FModel;
};
