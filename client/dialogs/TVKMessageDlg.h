#pragma once

#include "core/TQuenloraMessage.h"
#include "dialogs/TRoundedDialog.h"

#include <QColor>
#include <QPainterPath>
#include <QString>

#include <memory>

class QLabel;
class QPushButton;

// Builder of the program's message dialog. Every message, confirmation and
// error of the program goes through it:
//   TVKMessageDlg::New()->MsgTitle(u"Quenlora"_s).MsgQuestion({}).MsgBody(text)
//       .MsgIcon(TiError).MsgType(TyOK).DisplayMessage();
//   if (dlg->...MsgType(TyQuestion).DisplayQuestion()) { ... }
// A builder remembers its texts, icon and type until they are set again; each
// display creates and frees its own window. Displays go through
// TQuenloraMessenger when a show proc is installed (the program installs the
// real window; tests install a recorder), and straight to the window otherwise.
class iVKMessageDlg {
public:
    virtual ~iVKMessageDlg() = default;
    virtual iVKMessageDlg &MsgTitle(const QString &AValue) = 0;
    virtual iVKMessageDlg &MsgQuestion(const QString &AValue) = 0;
    virtual iVKMessageDlg &MsgBody(const QString &AValue) = 0;
    // Also selects the symbol and the two colours.
    virtual iVKMessageDlg &MsgIcon(TIcon AValue) = 0;
    virtual iVKMessageDlg &MsgType(TType AValue) = 0;
    // Shows the dialog modally (user-interface thread; other threads wait for it).
    virtual iVKMessageDlg &DisplayMessage() = 0;
    // Shows the dialog modally; true when the user answered yes.
    virtual bool DisplayQuestion() = 0;
};

class TVKMessageDlg final : public iVKMessageDlg {
public:
    [[nodiscard]] static std::shared_ptr<iVKMessageDlg> New();

    iVKMessageDlg &MsgTitle(const QString &AValue) override;
    iVKMessageDlg &MsgQuestion(const QString &AValue) override;
    iVKMessageDlg &MsgBody(const QString &AValue) override;
    iVKMessageDlg &MsgIcon(TIcon AValue) override;
    iVKMessageDlg &MsgType(TType AValue) override;
    iVKMessageDlg &DisplayMessage() override;
    bool DisplayQuestion() override;

    // Creates the window for AMessage, shows it modally, frees it and returns
    // the answer. This is the show proc the program installs at start-up.
    static bool Execute(const TQuenloraMessage &AMessage);

private:
    TVKMessageDlg() = default;
    bool Display();

    TQuenloraMessage FMessage;
    QPainterPath FIconPath;
    QColor FAccent;
    QColor FBackground;
};

// The message window. Enter answers yes while the yes button is shown,
// Escape answers no while the no button is shown (so Escape does nothing in
// an OK dialog); closing it any other way answers no.
class TVKMessageDlgFMX final : public TRoundedDialog {
    Q_OBJECT
public:
    explicit TVKMessageDlgFMX(QWidget *AParent = nullptr);

    // Copies title, texts, symbol, colours and type into the window.
    void Prepare(const TQuenloraMessage &AMessage);
    [[nodiscard]] bool Answer() const { return FAnswer; }

    static constexpr QRgb NoColor = 0xFF086FFB;
    static constexpr QRgb YesColor = 0xFF0CA950;
    static constexpr QRgb TextColor = 0xFF086FFB;

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;

private:
    void btnYesClick();
    void btnNoClick();

    QLabel *lbl_Title = nullptr;
    QLabel *lbl_Question = nullptr;
    QLabel *lbl_BodyMessage = nullptr;
    QWidget *imgIcon = nullptr;
    QWidget *lyYes = nullptr;
    QWidget *lyNo = nullptr;
    QPushButton *btnYes = nullptr;
    QPushButton *btnNo = nullptr;
    QPainterPath FIconPath;
    QColor FAccent;
    bool FAnswer = false;
};
