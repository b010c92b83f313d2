/*
 * Password prompt built on TDialogoTema: a plain-text label naming the user, a masked line edit
 * and OK/Cancelar buttons. Pedir creates it on the stack, runs it modally, and copies the typed
 * text out only when the dialog was accepted. showEvent moves focus to the field each time the
 * dialog appears.
 */
#include "dialogs/TDialogoSenhaSessao.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TDialogoSenhaSessao::TDialogoSenhaSessao(const QString &AUsuario, QWidget *AParent)
    : TDialogoTema(AParent)
{
    setObjectName(u"dlgSenhaSessao"_s);
    SetTitulo(u"Sessão encerrada"_s);
    setMinimumWidth(440);
    setMaximumWidth(600);

    // PlainText shows the user name literally, so any markup in it is not rendered.
    auto *texto = new QLabel(u"Sua sessão terminou. Digite a senha de %1 para continuar:"_s.arg(AUsuario), this);
    texto->setObjectName(u"lblTexto"_s);
    texto->setTextFormat(Qt::PlainText);
    texto->setWordWrap(true);
    edtSenha = new QLineEdit(this);
    edtSenha->setObjectName(u"edtSenha"_s);
    edtSenha->setEchoMode(QLineEdit::Password);
    // Input stops at 128 characters.
    edtSenha->setMaxLength(128);
    auto *campos = new QVBoxLayout;
    campos->addWidget(texto);
    campos->addWidget(edtSenha);
    auto *corpo = new QHBoxLayout;
    corpo->setSpacing(16);
    corpo->addWidget(Icone(TiAttention, 48), 0, Qt::AlignTop);
    corpo->addLayout(campos, 1);
    Conteudo()->addLayout(corpo);

    btnCancelar = Botao(u"Cancelar"_s, TEstilo::Normal, u"btnCancelar"_s);
    // Created after Cancelar, so OK sits rightmost in the button row.
    btnOK = Botao(u"OK"_s, TEstilo::Primario, u"btnOK"_s);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TDialogoSenhaSessao::showEvent(QShowEvent *AEvent)
{
    TDialogoTema::showEvent(AEvent);
    // Runs after the base show handling, so the password field holds focus when the dialog
    // appears.
    edtSenha->setFocus(Qt::ActiveWindowFocusReason);
}

bool TDialogoSenhaSessao::Pedir(QWidget *AParent, const QString &AUsuario, QString &ASenha)
{
    TDialogoSenhaSessao dialogo(AUsuario, AParent);
    dialogo.CentreOn(AParent);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    // A rejected dialog leaves ASenha untouched; an accepted one can give an empty password.
    ASenha = dialogo.edtSenha->text();
    return true;
}
