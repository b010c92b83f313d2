#pragma once

#include "dialogs/TDialogoTema.h"

class QLineEdit;

// "Sessão encerrada": asks the signed-in user's password again when the
// service ended the session while a window held typed work. OK (Enter)
// answers with what was typed, Cancelar (Escape) gives up.
class TDialogoSenhaSessao final : public TDialogoTema {
    Q_OBJECT
public:
    explicit TDialogoSenhaSessao(const QString &AUsuario, QWidget *AParent = nullptr);

    // Shows the dialog modally; true with the typed password in ASenha when
    // the user confirmed.
    static bool Pedir(QWidget *AParent, const QString &AUsuario, QString &ASenha);

    QLineEdit *edtSenha = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancelar = nullptr;

protected:
    void showEvent(QShowEvent *AEvent) override;
};
