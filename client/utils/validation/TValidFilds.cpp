/*
 * Checks the required fields of a form. CheckFilds walks the direct children of a parent and asks
 * Vazio whether each is a required control left empty. At the first one it shows an error through
 * the message dialog made in the constructor, moves focus to that control and throws EAbort. Hint
 * supplies the control's name for the message.
 */
#include "utils/validation/TValidFilds.h"
#include "dialogs/TVKMessageDlg.h"
#include "utils/validation/EAbort.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimeEdit>

std::shared_ptr<iValidFilds> TValidFilds::New()
{
    return std::shared_ptr<iValidFilds>(new TValidFilds());
}

// One message dialog per validator, created with it and reused by every check.
TValidFilds::TValidFilds() : FMensagem(TVKMessageDlg::New()) {}

QString TValidFilds::Hint(const QWidget *AControl)
{
    const QVariant hint = AControl->property("Hint");
    // A "Hint" property that is set at all wins, even when blank; only a missing one falls back to
    // the tool tip.
    return hint.isValid() ? hint.toString() : AControl->toolTip();
}

bool TValidFilds::Vazio(const QWidget *AControl)
{
    // A control without a "Tag" property reads as 0, so it is never treated as required.
    if (AControl->property("Tag").toInt() != 2)
        return false;
    // A text of blanks only is not empty here: the check is about a field
    // left untouched, not about its content.
    if (const auto *edit = qobject_cast<const QLineEdit *>(AControl))
        return edit->text().isEmpty();
    if (const auto *combo = qobject_cast<const QComboBox *>(AControl))
        return combo->currentIndex() < 0;
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(AControl))
        return memo->toPlainText().isEmpty();
    if (const auto *memo = qobject_cast<const QTextEdit *>(AControl))
        return memo->toPlainText().isEmpty();
    // QTimeEdit must be tested before QDateTimeEdit: it derives from QDateTimeEdit, as QDateEdit
    // does, and the later branch would catch it with the date mask.
    if (const auto *time = qobject_cast<const QTimeEdit *>(AControl))
        return time->text() == QStringLiteral("__:__:__");
    // This branch also catches QDateEdit and QDateTimeEdit. Emptiness means the text still equals
    // the blank date mask.
    if (const auto *date = qobject_cast<const QDateTimeEdit *>(AControl))
        return date->text() == QStringLiteral("__/__/____");
    return false;
}

iValidFilds &TValidFilds::CheckFilds(QWidget *aParent)
{
    // With a null parent, nothing is checked and the chain continues.
    if (!aParent)
        return *this;
    // Direct children only: controls in nested containers are not checked.
    const auto children = aParent->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *control : children) {
        if (!Vazio(control))
            continue;
        FMensagem->MsgTitle(QStringLiteral("Sistema"))
            .MsgQuestion(QStringLiteral("Campos obrigatórios."))
            .MsgBody(QStringLiteral("O campo, ") + Hint(control) + QStringLiteral(", precisa ser preenchido!"))
            .MsgIcon(TiError)
            .MsgType(TyOK)
            .DisplayMessage();
        control->setFocus();
        // The message has already been shown, so EAbort just stops the caller's action; later
        // controls are not checked.
        throw EAbort();
    }
    return *this;
}
