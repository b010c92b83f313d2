/*
 * Changes the logged-in user's password in a modal dialog. The user name shown comes from
 * TLocalCache, and the user id is read from the same cache when saving. Three masked fields are
 * built alike, and their Enter keys are routed through eventFilter, so Enter in the last field and
 * the "Mudar Senha" button both reach acSalvarExecute through acSalvar. There, the fields are
 * validated, the model is filled through its chained setters, and the dialog is accepted only when
 * TModelUsuarioMudarSenha::MudarSenha returns true.
 */
#include "view/usuario/TViewUsuarioMudarSenha.h"

#include "model/access/TModelUsuarioMudarSenha.h"
#include "model/config/TLocalCache.h"
#include "utils/TQuenloraExceptions.h"
#include "utils/validation/EAbort.h"
#include "utils/validation/TValidFilds.h"
#include "view/main/TViewMain.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TViewUsuarioMudarSenha::TViewUsuarioMudarSenha(QWidget *AParent)
    : TDialogoTema(AParent)
    , FModel(TModelUsuarioMudarSenha::New()) {
    setObjectName(u"TViewUsuarioMudarSenha"_s);
    setWindowTitle(u"Mudança de Senha"_s);
    setModal(true);
    resize(440, 300);
    setMinimumSize(440, 300);

    lblTitulo = Titulo();
    lblTitulo->setText(u"Mudando a senha do usuário: "_s +
                       TLocalCache::Instance().GetItem(u"Login"_s, u"UserName"_s));

    LayoutCampos = new QWidget(this);
    LayoutCampos->setObjectName(u"LayoutCampos"_s);
    auto *campos = new QVBoxLayout(LayoutCampos);
    campos->setContentsMargins(0, 0, 0, 0);
    campos->setSpacing(4);
    const auto campo = [this, campos](const QString &ALegenda, const QString &ANome,
                                      const QString &AHint) {
        auto *rotulo = new QLabel(ALegenda, LayoutCampos);
        // The label is named "lbl" plus the field name without its first three characters, so
        // "edtSenhaAtual" gives "lblSenhaAtual".
        rotulo->setObjectName(u"lbl"_s + ANome.mid(3));
        auto *edit = new QLineEdit(LayoutCampos);
        edit->setObjectName(ANome);
        edit->setEchoMode(QLineEdit::Password);
        edit->setMaxLength(128);
        // Every field gets Tag 2, the same value TViewUsuario uses for a required password. The
        // filter is installed on each field so Enter can be intercepted.
        edit->setProperty("Tag", 2);
        edit->setProperty("Hint", AHint);
        edit->installEventFilter(this);
        campos->addWidget(rotulo);
        campos->addWidget(edit);
        campos->addSpacing(4);
        return edit;
    };
    edtSenhaAtual = campo(u"Senha Atual *"_s, u"edtSenhaAtual"_s, u"Senha Atual"_s);
    edtNovaSenha = campo(u"Nova Senha *"_s, u"edtNovaSenha"_s, u"Nova Senha"_s);
    edtConfirmaSenha = campo(u"Confirma Senha *"_s, u"edtConfirmaSenha"_s, u"Confirma Senha"_s);

    acSalvar = new QAction(u"Mudar Senha"_s, this);
    acSalvar->setObjectName(u"acSalvar"_s);
    acCancelar = new QAction(u"Cancelar"_s, this);
    acCancelar->setObjectName(u"acCancelar"_s);
    btnCancelar = Botao(acCancelar->text(), TEstilo::Perigo, u"btnCancelar"_s);
    btnSalvar = Botao(acSalvar->text(), TEstilo::Sucesso, u"btnSalvar"_s);
    for (QPushButton *botao : {btnSalvar, btnCancelar}) {
        // With autoDefault off, no button becomes the dialog's default, so Enter is left to
        // eventFilter and does not press a button.
        botao->setAutoDefault(false);
        botao->setMinimumWidth(130);
    }
    Conteudo()->addWidget(LayoutCampos);
    Conteudo()->addStretch(1);

    // The buttons only trigger the actions, so clicks and the Enter key in the last field run the
    // same handlers.
    connect(btnSalvar, &QPushButton::clicked, acSalvar, &QAction::trigger);
    connect(btnCancelar, &QPushButton::clicked, acCancelar, &QAction::trigger);
    connect(acSalvar, &QAction::triggered, this, QuenloraGuard([this] { acSalvarExecute(); }));
    connect(acCancelar, &QAction::triggered, this, QuenloraGuard([this] { acCancelarExecute(); }));

    CentreOn(TViewMain::Current());
}

TViewUsuarioMudarSenha::~TViewUsuarioMudarSenha() = default;

void TViewUsuarioMudarSenha::showEvent(QShowEvent *AEvent) {
    TDialogoTema::showEvent(AEvent);
    // Focus is set after the base showEvent so the first field is ready when the dialog opens.
    edtSenhaAtual->setFocus(Qt::ActiveWindowFocusReason);
}

bool TViewUsuarioMudarSenha::eventFilter(QObject *AWatched, QEvent *AEvent) {
    // Enter moves on as Tab does; in the last field it changes the password.
    if (AEvent->type() == QEvent::KeyPress && qobject_cast<QLineEdit *>(AWatched)) {
        const int tecla = static_cast<QKeyEvent *>(AEvent)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (AWatched == edtConfirmaSenha)
                acSalvar->trigger();
            else
                focusNextChild();
            // Returning true consumes the key, so the line edit and the dialog never see this
            // Enter.
            return true;
        }
    }
    return TDialogoTema::eventFilter(AWatched, AEvent);
}

void TViewUsuarioMudarSenha::acSalvarExecute() {
    try {
        // A validation failure raises EAbort and leaves the dialog open with its fields as typed;
        // any other exception passes through.
        TValidFilds::New()->CheckFilds(LayoutCampos);
    } catch (const EAbort &) {
        return;
    }
    FModel->SenhaAtual(edtSenhaAtual->text())
        .NovaSenha(edtNovaSenha->text())
        .ConfirmaSenha(edtConfirmaSenha->text())
        .IdUsuario(TLocalCache::Instance().GetItem(u"Login"_s, u"UserNameID"_s));
    // A false result keeps the dialog open; only success closes it with accept().
    if (FModel->MudarSenha())
        accept();
}

void TViewUsuarioMudarSenha::acCancelarExecute() {
    reject();
}
