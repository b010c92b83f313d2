/*
 * Implements the message builder and its window. TVKMessageDlg collects the title, texts, icon and
 * type into FMessage through chained setters. Display then hands FMessage to TQuenloraMessenger,
 * either through the installed show proc or together with Execute. Execute builds a
 * TVKMessageDlgFMX on the stack, fills it with Prepare, centres it, runs it modally and returns
 * Answer. In the window, the buttons and the Enter and Escape keys all end in btnYesClick or
 * btnNoClick, which set FAnswer before closing.
 */
#include "dialogs/TVKMessageDlg.h"

#include "dialogs/TVKMessageIcons.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Paints the symbol; the path and colour come from the window.
class TVKIconBox final : public QWidget {
public:
    // The box keeps pointers to the window's path and colour fields, not copies, so whatever
    // Prepare assigns is used on the next paint. The window is its parent and outlives it.
    TVKIconBox(QWidget *AParent, const QPainterPath *APath, const QColor *AColor)
        : QWidget(AParent), FPath(APath), FColor(AColor)
    {
        // The box is 72 pixels square, and the 4-pixel inset in paintEvent leaves a 64-pixel
        // square for the symbol.
        setFixedSize(72, 72);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        VKPaintPath(painter, *FPath, QRectF(rect()).adjusted(4, 4, -4, -4), *FColor);
    }

private:
    const QPainterPath *FPath;
    const QColor *FColor;
};

QString ButtonStyle(QRgb AColor)
{
    const QColor base = QColor::fromRgba(AColor);
    // %1 is the base colour, %2 is lighter by factor 112 for hover, and %3 is darker by factor 115
    // for pressed.
    return QStringLiteral("QPushButton { background-color: %1; color: white; border: none;"
                          " border-radius: 6px; padding: 8px 18px; font-weight: bold; }"
                          "QPushButton:hover { background-color: %2; }"
                          "QPushButton:pressed { background-color: %3; }")
        .arg(base.name(), base.lighter(112).name(), base.darker(115).name());
}

// The holder has no margins, so hiding it takes the button out of the row. AnswerKey tests these
// holders' visibility.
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

std::shared_ptr<iVKMessageDlg> TVKMessageDlg::New()
{
    // The constructor is private, which rules out make_shared, so the object is created with new
    // inside the shared_ptr.
    auto dlg = std::shared_ptr<TVKMessageDlg>(new TVKMessageDlg());
    // TiMessage is the default, so a builder that never calls MsgIcon still has a symbol and
    // colours.
    dlg->MsgIcon(TiMessage);
    return dlg;
}

iVKMessageDlg &TVKMessageDlg::MsgTitle(const QString &AValue)
{
    FMessage.Title = AValue;
    return *this;
}

iVKMessageDlg &TVKMessageDlg::MsgQuestion(const QString &AValue)
{
    FMessage.Question = AValue;
    return *this;
}

iVKMessageDlg &TVKMessageDlg::MsgBody(const QString &AValue)
{
    FMessage.Body = AValue;
    return *this;
}

iVKMessageDlg &TVKMessageDlg::MsgIcon(TIcon AValue)
{
    FMessage.Icon = AValue;
    // Display passes on only FMessage; the window works out its own path and colours from
    // FMessage.Icon in Prepare.
    FIconPath = VKIconPath(AValue);
    FAccent = VKAccentColor(AValue);
    FBackground = VKBackgroundColor(AValue);
    return *this;
}

iVKMessageDlg &TVKMessageDlg::MsgType(TType AValue)
{
    FMessage.Type = AValue;
    return *this;
}

iVKMessageDlg &TVKMessageDlg::DisplayMessage()
{
    // The answer is dropped so that the call can be chained.
    Display();
    return *this;
}

bool TVKMessageDlg::DisplayQuestion()
{
    return Display();
}

bool TVKMessageDlg::Display()
{
    // An installed show proc takes precedence. Otherwise Execute is handed to ShowWith along with
    // the message.
    if (TQuenloraMessenger::HasShowProc())
        return TQuenloraMessenger::Show(FMessage);
    return TQuenloraMessenger::ShowWith(&TVKMessageDlg::Execute, FMessage);
}

bool TVKMessageDlg::Execute(const TQuenloraMessage &AMessage)
{
    // No owner: the window must survive whatever window happens to be active.
    TVKMessageDlgFMX window;
    // Prepare runs before CentreOn, so that adjustSize measures the filled-in texts and the
    // visibility of the no button.
    window.Prepare(AMessage);
    window.CentreOn(nullptr);
    window.exec();
    // Answer is read after exec returns and before the stack window is destroyed at the end of the
    // scope.
    return window.Answer();
}

TVKMessageDlgFMX::TVKMessageDlgFMX(QWidget *AParent)
    : TRoundedDialog(AParent)
{
    setObjectName(QStringLiteral("VKMessageDlgFMX"));
    // The width is held between 460 and 640, so long word-wrapped texts make the dialog taller,
    // not wider.
    setMinimumWidth(460);
    setMaximumWidth(640);

    // Server and user texts may look like markup: always shown as typed.
    lbl_Title = new QLabel(TitleStrip());
    lbl_Title->setTextFormat(Qt::PlainText);
    lbl_Title->setObjectName(QStringLiteral("lbl_Title"));
    lbl_Title->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 11pt;"));
    auto *strip = new QHBoxLayout(TitleStrip());
    strip->setContentsMargins(18, 8, 18, 8);
    strip->addWidget(lbl_Title);

    // The box receives the addresses of FIconPath and FAccent, which Prepare later assigns.
    imgIcon = new TVKIconBox(this, &FIconPath, &FAccent);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));

    const QString textStyle = QStringLiteral("color: %1;").arg(QColor::fromRgba(TextColor).name());
    lbl_Question = new QLabel(this);
    lbl_Question->setTextFormat(Qt::PlainText);
    lbl_Question->setObjectName(QStringLiteral("lbl_Question"));
    lbl_Question->setWordWrap(true);
    lbl_Question->setStyleSheet(textStyle + QStringLiteral(" font-weight: bold;"));
    lbl_BodyMessage = new QLabel(this);
    lbl_BodyMessage->setTextFormat(Qt::PlainText);
    lbl_BodyMessage->setObjectName(QStringLiteral("lbl_BodyMessage"));
    lbl_BodyMessage->setWordWrap(true);
    // Only the body text can be selected with the mouse; the question label cannot.
    lbl_BodyMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbl_BodyMessage->setStyleSheet(textStyle + QStringLiteral(" font-size: 10.5pt;"));

    auto *texts = new QVBoxLayout;
    texts->setSpacing(8);
    texts->addWidget(lbl_Question);
    texts->addWidget(lbl_BodyMessage);
    // The stretch keeps both texts at the top when the symbol is taller than they are.
    texts->addStretch(1);

    auto *body = new QHBoxLayout;
    body->setSpacing(18);
    body->addWidget(imgIcon, 0, Qt::AlignTop);
    body->addLayout(texts, 1);
    ContentLayout()->addLayout(body, 1);

    btnYes = new QPushButton(this);
    btnYes->setObjectName(QStringLiteral("btnYes"));
    // This text is set again in Prepare, each time a message is shown.
    btnNo = new QPushButton(QStringLiteral("NÃO (ESC)"), this);
    btnNo->setObjectName(QStringLiteral("btnNo"));
    for (QPushButton *button : {btnYes, btnNo}) {
        // The dialog itself takes Enter and Escape; a focused button must not
        // turn Enter into "no".
        button->setFocusPolicy(Qt::NoFocus);
        // With neither autoDefault nor default set, QDialog never presses a button on Enter by
        // itself.
        button->setAutoDefault(false);
        button->setDefault(false);
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumWidth(130);
    }
    btnYes->setStyleSheet(ButtonStyle(YesColor));
    btnNo->setStyleSheet(ButtonStyle(NoColor));
    // The no holder is added to the row first, so the row reads no, then yes, pushed to the right
    // by the stretch.
    lyNo = ButtonHolder(this, QStringLiteral("lyNo"), btnNo);
    lyYes = ButtonHolder(this, QStringLiteral("lyYes"), btnYes);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    buttons->addWidget(lyNo);
    buttons->addWidget(lyYes);
    ContentLayout()->addSpacing(6);
    ContentLayout()->addLayout(buttons);

    connect(btnYes, &QPushButton::clicked, this, &TVKMessageDlgFMX::btnYesClick);
    connect(btnNo, &QPushButton::clicked, this, &TVKMessageDlgFMX::btnNoClick);
    // The window takes focus itself because its buttons cannot, so keyPressEvent receives Enter
    // and Escape.
    setFocusPolicy(Qt::StrongFocus);
}

void TVKMessageDlgFMX::Prepare(const TQuenloraMessage &AMessage)
{
    // Resetting the answer lets a reused window start at no.
    FAnswer = false;
    setWindowTitle(AMessage.Title);
    lbl_Title->setText(AMessage.Title);
    lbl_Question->setText(AMessage.Question);
    lbl_BodyMessage->setText(AMessage.Body);
    FIconPath = VKIconPath(AMessage.Icon);
    FAccent = VKAccentColor(AMessage.Icon);
    // The icon chooses the background, and the accent paints both the title strip and the symbol.
    SetBackgroundColor(VKBackgroundColor(AMessage.Icon));
    SetTitleColor(FAccent);
    btnNo->setText(QStringLiteral("NÃO (ESC)"));
    // TyOK hides the no holder, so Escape is swallowed without an answer and Enter answers yes.
    // Every other type shows both buttons.
    if (AMessage.Type == TyOK) {
        lyNo->setVisible(false);
        btnYes->setText(QStringLiteral("OK (ENTER)"));
    } else {
        lyNo->setVisible(true);
        btnYes->setText(QStringLiteral("SIM (ENTER)"));
    }
    btnYes->setStyleSheet(ButtonStyle(YesColor));
    imgIcon->update();
}

void TVKMessageDlgFMX::showEvent(QShowEvent *AEvent)
{
    // FAnswer stays false from the moment of showing until btnYesClick runs, so a close by any
    // other route answers no.
    FAnswer = false;
    TRoundedDialog::showEvent(AEvent);
    setFocus(Qt::ActiveWindowFocusReason);
}

void TVKMessageDlgFMX::keyPressEvent(QKeyEvent *AEvent)
{
    // The holders serve as the shown-areas, so each key follows its button's visibility. Any other
    // key goes to the base handler.
    if (!AnswerKey(AEvent, lyYes, [this] { btnYesClick(); }, lyNo, [this] { btnNoClick(); }))
        TRoundedDialog::keyPressEvent(AEvent);
}

void TVKMessageDlgFMX::btnYesClick()
{
    // The answer is set before accept, because exec returns as the dialog closes and Execute reads
    // Answer at once.
    FAnswer = true;
    accept();
}

void TVKMessageDlgFMX::btnNoClick()
{
    // The answer is set false explicitly, even though show already cleared it.
    FAnswer = false;
    reject();
}
