/*
 * Builds the free-text prompt: a title label in the rounded dialog's title strip, a wrapped
 * description, a text box taking the spare height, and Cancel and OK buttons at the right. Enter
 * and Escape reach the same two handlers by two routes, the event filter on the text box and
 * keyPressEvent through AnswerKey for other keys. Only btnOKClick sets FResult true and stores the
 * text, and only for non-blank input, before accept; btnCancelarClick clears both and rejects.
 */
#include "utils/TViewInput.h"

#include "dialogs/TVKMessageDlg.h"
#include "view/tema/TTema.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Hover uses the base colour at 112 % brightness and pressed at 115 % darker, so all states derive
// from the one colour passed in.
QString ButtonStyle(const QColor &ABase)
{
    return QStringLiteral("QPushButton { background-color: %1; color: white; border: none;"
                          " border-radius: 6px; padding: 6px 16px; font-weight: bold; }"
                          "QPushButton:hover { background-color: %2; }"
                          "QPushButton:pressed { background-color: %3; }")
        .arg(ABase.name(), ABase.lighter(112).name(), ABase.darker(115).name());
}

// Each button sits in its own named holder so the key handling can test the holder's visibility,
// as with lyCancelar->isHidden().
QWidget *ButtonHolder(QWidget *AParent, const QString &AName, QPushButton *AButton)
{
    auto *holder = new QWidget(AParent);
    holder->setObjectName(AName);
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(AButton);
    return holder;
}

} // namespace

TViewInput::TViewInput(QWidget *AParent)
    : TRoundedDialog(AParent)
{
    setObjectName(QStringLiteral("ViewInput"));
    setWindowTitle(QStringLiteral("Input"));
    SetBackgroundColor(QColor::fromRgba(Background));
    SetTitleColor(QColor(0x3A, 0x44, 0x52));
    resize(500, 190);
    setMinimumSize(500, 190);

    lblTitulo = new QLabel(TitleStrip());

    // Plain-text format keeps a caller's title from being read as rich-text markup.
    lblTitulo->setTextFormat(Qt::PlainText);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    auto *strip = new QHBoxLayout(TitleStrip());
    strip->setContentsMargins(16, 4, 16, 4);
    strip->addWidget(lblTitulo);
    TitleStrip()->setMinimumHeight(32);

    lblDescricao = new QLabel(this);

    lblDescricao->setTextFormat(Qt::PlainText);
    lblDescricao->setObjectName(QStringLiteral("lblDescricao"));
    lblDescricao->setWordWrap(true);
    lblDescricao->setStyleSheet(TTema::Folha(QStringLiteral("color: @Texto;")));

    edtInput = new QPlainTextEdit(this);
    edtInput->setObjectName(QStringLiteral("edtInput"));
    // Tab moves focus instead of inserting a tab character.
    edtInput->setTabChangesFocus(true);
    edtInput->setStyleSheet(TTema::Folha(QStringLiteral(
        "QPlainTextEdit { background: @Branco; border: 1px solid @Borda; border-radius: 4px; }")));
    // QPlainTextEdit would take Return as a new line; the filter intercepts it first so Enter
    // confirms instead.
    edtInput->installEventFilter(this);

    btnOK = new QPushButton(QStringLiteral("OK (ENTER)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar (ESC)"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    for (QPushButton *button : {btnOK, btnCancelar}) {
        // Without focus and auto-default, neither button grabs the focus or catches Enter as the
        // dialog's default button, so keys keep reaching the text box.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumWidth(120);
    }
    btnOK->setStyleSheet(ButtonStyle(QColor::fromRgba(TVKMessageDlgFMX::YesColor)));
    btnCancelar->setStyleSheet(ButtonStyle(QColor::fromRgba(TVKMessageDlgFMX::NoColor)));
    lyCancelar = ButtonHolder(this, QStringLiteral("lyCancelar"), btnCancelar);
    lyOK = ButtonHolder(this, QStringLiteral("lyOK"), btnOK);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(lyCancelar);
    buttons->addWidget(lyOK);

    ContentLayout()->setContentsMargins(16, 8, 16, 12);
    ContentLayout()->setSpacing(6);
    ContentLayout()->addWidget(lblDescricao);
    ContentLayout()->addWidget(edtInput, 1);
    ContentLayout()->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &TViewInput::btnOKClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TViewInput::btnCancelarClick);
    edtInput->setFocus();
}

void TViewInput::SetTexts(const QString &ATitulo, const QString &ADescricao)
{
    lblTitulo->setText(ATitulo);
    lblDescricao->setText(ADescricao);
}

void TViewInput::showEvent(QShowEvent *AEvent)
{
    TRoundedDialog::showEvent(AEvent);
    // Focus is set again once the window is shown, so the text box holds it as the dialog opens.
    edtInput->setFocus(Qt::ActiveWindowFocusReason);
}

bool TViewInput::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == edtInput && AEvent->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(AEvent);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            btnOKClick();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            // Escape is consumed even when the cancel holder is hidden, so the dialog cannot be
            // closed by Escape then.
            if (!lyCancelar->isHidden())
                btnCancelarClick();
            return true;
        }
    }
    return TRoundedDialog::eventFilter(AWatched, AEvent);
}

void TViewInput::keyPressEvent(QKeyEvent *AEvent)
{
    // Keys pressed outside the text box go to AnswerKey with each holder and its handler; when it
    // returns false the base dialog handles the key.
    if (!AnswerKey(AEvent, lyOK, [this] { btnOKClick(); }, lyCancelar, [this] { btnCancelarClick(); }))
        TRoundedDialog::keyPressEvent(AEvent);
}

void TViewInput::btnOKClick()
{
    const QString text = edtInput->toPlainText();
    // Whitespace-only text such as "  \n" counts as blank and is refused; accepted text is stored
    // untrimmed.
    if (text.trimmed().isEmpty()) {
        TVKMessageDlg::New()
            ->MsgTitle(QStringLiteral("Quenlora"))
            .MsgQuestion(QString())
            .MsgBody(QStringLiteral("Preencha uma descrição por favor!"))
            .MsgIcon(TiError)
            .MsgType(TyOK)
            .DisplayMessage();
        edtInput->setFocus();
        return;
    }
    // Result and answer are set before accept so the caller reads them once exec returns.
    FResult = true;
    FResposta = text;
    accept();
}

void TViewInput::btnCancelarClick()
{
    FResult = false;
    // Cleared so Resposta is empty after a cancel.
    FResposta.clear();
    reject();
}
