/*
 * Keeps widgets and the fields of one data set in step, in both directions. Data-set signals
 * (reset, row move, state change, row or field change on the current row) lead to Show, which
 * fills widgets from the current row. Widget signals lead to Write, which puts the data set into
 * edit and stores the widget's value; line-edit text goes through EscreverLinha. FUpdating stops
 * Show's own widget changes from being written back, and FWriting stops the binding being written
 * from being refilled. A widget property records that a refusal was already shown, so each refused
 * text is reported once, including by Flush.
 */
#include "view/binding/TDataBinder.h"

#include "core/ExceptionQuenlora.h"
#include "core/ExceptionQuenloraAviso.h"
#include "core/MoneyInput.h"
#include "utils/validation/EAbort.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace {
// This is a function-local static, so one handler serves the whole process. It stays empty until
// SetErrorHandler; while empty, Report rethrows.
std::function<void(const ExceptionQuenlora &)> &ErrorHandler()
{
    static std::function<void(const ExceptionQuenlora &)> handler;
    return handler;
}

// What the user calls the field: the caption the required-field check uses
// (the control's Hint), else its tool tip. Never the column's name.
QString Legenda(const QWidget *AWidget)
{
    // A missing property converts to an empty string. A blank-only hint counts as absent, and the
    // tool tip is used instead.
    const QString hint = AWidget->property("Hint").toString();
    if (!hint.trimmed().isEmpty())
        return hint.trimmed();
    return AWidget->toolTip().trimmed();
}

// A line edit's text into its field. Money goes through the one parser of
// money typed by a person (TMoneyInput: "1.000" is one thousand); the rest
// through the field's conversion. A refusal names ACaption, the field as the
// user knows it, never its column (ExceptionQuenloraAviso).
void EscreverLinha(TField &AField, const QString &AText, const QString &ACaption)
{
    // The text is parsed before anything is written, so a refusal leaves the field untouched. A
    // blank text then clears the field to null instead of storing a parsed value. Without a
    // caption, the refusal calls the field "Valor".
    if (AField.DataType() == TFieldType::Decimal) {
        const TMoney valor = TMoneyInput::LerCampo(AText, ACaption.isEmpty() ? u"Valor"_s : ACaption);
        if (AText.trimmed().isEmpty())
            AField.Clear();
        else
            AField.SetAsMoney(valor);
        return;
    }
    // An ExceptionQuenloraAviso is already worded for the user and leaves unchanged. Any other
    // ExceptionQuenlora is rewritten to name the caption, or rethrown as is when there is no
    // caption.
    try {
        AField.SetValue(AText);
    } catch (const ExceptionQuenloraAviso &) {
        throw;
    } catch (const ExceptionQuenlora &) {
        // The data set's own text names the column; the user knows the
        // field by its caption.
        if (ACaption.isEmpty())
            throw;
        // Example: caption "Data de entrega" and text " 31/02 " give: O campo, Data de entrega,
        // não contém um valor válido: "31/02".
        throw ExceptionQuenloraAviso(u"O campo, %1, não contém um valor válido: \"%2\"."_s.arg(ACaption, AText.trimmed()));
    }
}

// A refusal already shown for the text a line edit holds: whatever stops on
// it again (a save, leaving the field) stops silently instead of showing it
// twice. Typing clears it.
const char *const kRecusaMostrada = "quenloraRecusaMostrada";

// Sets the flag for the guard's lifetime and restores the old value, not false. Nested Show calls
// and exceptions thrown from a switch branch leave FUpdating as it was.
class TUpdating {
public:
    explicit TUpdating(bool &AFlag) : FFlag(AFlag), FOld(AFlag) { FFlag = true; }
    ~TUpdating() { FFlag = FOld; }
private:
    bool &FFlag;
    bool FOld;
};
}

void TDataBinder::SetErrorHandler(std::function<void(const ExceptionQuenlora &)> AHandler)
{
    ErrorHandler() = std::move(AHandler);
}

TDataBinder::TDataBinder(TDataSet *ADataSet, QObject *AParent)
    : QObject(AParent)
    , FDataSet(ADataSet)
{
    // With no data set, no signal is connected, and Show and Write treat every binding as having
    // no field.
    if (!ADataSet)
        return;
    connect(ADataSet, &TDataSet::wasReset, this, &TDataBinder::Refresh);
    connect(ADataSet, &TDataSet::currentRowChanged, this, &TDataBinder::Refresh);
    connect(ADataSet, &TDataSet::stateChanged, this, &TDataBinder::Refresh);
    // A change to any other row cannot alter what the widgets show. FDataSet is a QPointer, so it
    // is checked in case the data set is gone.
    connect(ADataSet, &TDataSet::rowChanged, this, [this](int ARow) {
        if (FDataSet && ARow == FDataSet->CurrentRow())
            Refresh();
    });
    // Reacts to one field changed by code: only the bindings of that field are refreshed.
    connect(ADataSet, &TDataSet::fieldChanged, this, &TDataBinder::OnFieldChanged);
}

TDataBinder &TDataBinder::Bind(QLineEdit *AEdit, const QString &AField)
{
    Add(TKind::Line, AEdit, AField);
    // Bindings are only ever appended, so the index captured by the lambdas keeps pointing at this
    // binding. The lambdas use this as the context object, so they are dropped when the binder
    // dies.
    const int i = int(FBindings.size()) - 1;
    // textEdited fires for typing only, not for Show's setText. The Keep mode writes silently: a
    // half-typed value that fails stays in the edit with Dirty still set.
    connect(AEdit, &QLineEdit::textEdited, this, [this, i] {
        FBindings[i].Dirty = true;
        if (QWidget *w = FBindings[i].Widget)
            w->setProperty(kRecusaMostrada, false);
        Write(i, TOnError::Keep);
    });
    connect(AEdit, &QLineEdit::editingFinished, this, [this, i] {
        // Only an unwritten text is written again, this time reporting its error.
        if (FBindings[i].Dirty)
            Write(i, TOnError::Report);
    });
    // Each Bind fills the widget at once from the current row.
    Show(i);
    return *this;
}

TDataBinder &TDataBinder::Bind(QPlainTextEdit *AEdit, const QString &AField)
{
    Add(TKind::Plain, AEdit, AField);
    const int i = int(FBindings.size()) - 1;
    // textChanged also fires for Show's setPlainText, but FUpdating makes that Write return at
    // once.
    connect(AEdit, &QPlainTextEdit::textChanged, this, [this, i] { Write(i, TOnError::Report); });
    Show(i);
    return *this;
}

TDataBinder &TDataBinder::Bind(QTextEdit *AEdit, const QString &AField)
{
    Add(TKind::Rich, AEdit, AField);
    const int i = int(FBindings.size()) - 1;
    connect(AEdit, &QTextEdit::textChanged, this, [this, i] { Write(i, TOnError::Report); });
    Show(i);
    return *this;
}

TDataBinder &TDataBinder::Bind(QComboBox *ACombo, const QString &AField)
{
    Add(TKind::Combo, ACombo, AField);
    const int i = int(FBindings.size()) - 1;
    connect(ACombo, &QComboBox::currentTextChanged, this, [this, i] { Write(i, TOnError::Report); });
    Show(i);
    return *this;
}

TDataBinder &TDataBinder::Bind(QDateEdit *AEdit, const QString &AField)
{
    // The edit shows its special text when the date equals the minimum. A single blank makes a
    // null date look empty. A special text the window set is kept.
    if (AEdit->specialValueText().isEmpty())
        AEdit->setSpecialValueText(QStringLiteral(" "));
    Add(TKind::Date, AEdit, AField);
    const int i = int(FBindings.size()) - 1;
    connect(AEdit, &QDateEdit::dateChanged, this, [this, i] { Write(i, TOnError::Report); });
    Show(i);
    return *this;
}

TDataBinder &TDataBinder::Bind(QDateTimeEdit *AEdit, const QString &AField)
{
    if (AEdit->specialValueText().isEmpty())
        AEdit->setSpecialValueText(QStringLiteral(" "));
    Add(TKind::DateTime, AEdit, AField);
    const int i = int(FBindings.size()) - 1;
    connect(AEdit, &QDateTimeEdit::dateTimeChanged, this, [this, i] { Write(i, TOnError::Report); });
    Show(i);
    return *this;
}

TDataBinder &TDataBinder::Bind(QCheckBox *ABox, const QString &AField, TCheckStore AStore)
{
    Add(TKind::Check, ABox, AField, AStore);
    const int i = int(FBindings.size()) - 1;
    connect(ABox, &QCheckBox::toggled, this, [this, i] { Write(i, TOnError::Report); });
    Show(i);
    return *this;
}

// No signal is connected, so a label only displays.
TDataBinder &TDataBinder::Bind(QLabel *ALabel, const QString &AField)
{
    Add(TKind::Label, ALabel, AField);
    Show(int(FBindings.size()) - 1);
    return *this;
}

// The widget is held in a QPointer, which becomes null when the widget is destroyed; Show and
// Write then skip the binding.
TDataBinder &TDataBinder::Add(TKind AKind, QWidget *AWidget, const QString &AField, TCheckStore AStore)
{
    TBinding b;
    b.Kind = AKind;
    b.Widget = AWidget;
    b.Field = AField;
    b.Store = AStore;
    FBindings.append(b);
    return *this;
}

void TDataBinder::Refresh()
{
    // The binding being written is skipped: the stateChanged raised by its own Edit() must not
    // overwrite the text being typed.
    for (int i = 0; i < FBindings.size(); ++i)
        if (i != FWriting)
            Show(i);
}

void TDataBinder::OnFieldChanged(int ARow, int AField)
{
    // Changes on other rows, or with an index outside the field list, are ignored.
    if (!FDataSet || ARow != FDataSet->CurrentRow() || AField < 0 || AField >= FDataSet->FieldCount())
        return;
    // Bindings match the field name in any letter case.
    const QString &name = FDataSet->Field(AField).FieldName();
    for (int i = 0; i < FBindings.size(); ++i)
        if (i != FWriting && FBindings[i].Field.compare(name, Qt::CaseInsensitive) == 0)
            Show(i);
}

void TDataBinder::Show(int AIndex)
{
    TBinding &b = FBindings[AIndex];
    QWidget *w = b.Widget;
    if (!w)
        return;
    // The setters below emit widget signals that would call Write; the guard turns those calls
    // into no-ops.
    TUpdating guard(FUpdating);
    // Showing the data replaces any unwritten line-edit text. For example, moving the row drops a
    // half-typed value.
    b.Dirty = false;
    // There is no field while the data set is closed or has no current row, so the widgets are
    // cleared. readOnly does not need a current row, so an empty data set still locks read-only
    // fields.
    TField *field = (FDataSet && FDataSet->Active() && FDataSet->CurrentRow() >= 0)
        ? FDataSet->FindField(b.Field) : nullptr;
    const QVariant value = field ? field->Value() : QVariant();
    const bool readOnly = FDataSet && FDataSet->Active() && FDataSet->FindField(b.Field)
        && FDataSet->FindField(b.Field)->ReadOnly();

    switch (b.Kind) {
    case TKind::Line: {
        auto *e = static_cast<QLineEdit *>(w);
        QString text = field ? field->AsString() : QString();
        // Amounts are typed and read with the decimal comma; no thousands
        // separator, so the text reads back unambiguously.
        if (field && field->DataType() == TFieldType::Decimal)
            text.replace(u'.', u',');
        // setText moves the cursor and clears the undo history, so an equal text is not set again.
        if (e->text() != text)
            e->setText(text);
        if (FDataSet && FDataSet->FindField(b.Field)) {
            const TField &f = *FDataSet->FindField(b.Field);
            // Money fields take digits, separators and "R$" only: a letter
            // never gets in to be refused later.
            if (f.DataType() == TFieldType::Decimal && !e->validator())
                e->setValidator(new QRegularExpressionValidator(
                    QRegularExpression(TMoneyInput::PadraoDigitacao()), e));
            // A window may hold an edit to less than the column allows (a
            // formatted tax number); never widen what it set.
            if (f.DataType() == TFieldType::String && f.Size() > 0 && f.Size() < e->maxLength())
                e->setMaxLength(f.Size());
        }
        // Read-only is turned on when the field is read-only. It is turned off only while
        // MadeReadOnly says the binder turned it on. An edit the window made read-only, with no
        // binder involvement, stays that way.
        if (readOnly != b.MadeReadOnly && (readOnly || e->isReadOnly())) {
            e->setReadOnly(readOnly);
            b.MadeReadOnly = readOnly;
        }
        break;
    }
    case TKind::Plain: {
        auto *e = static_cast<QPlainTextEdit *>(w);
        const QString text = field ? field->AsString() : QString();
        if (e->toPlainText() != text)
            e->setPlainText(text);
        if (readOnly != b.MadeReadOnly && (readOnly || e->isReadOnly())) {
            e->setReadOnly(readOnly);
            b.MadeReadOnly = readOnly;
        }
        break;
    }
    case TKind::Rich: {
        auto *e = static_cast<QTextEdit *>(w);
        const QString text = field ? field->AsString() : QString();
        if (e->toPlainText() != text)
            e->setPlainText(text);
        if (readOnly != b.MadeReadOnly && (readOnly || e->isReadOnly())) {
            e->setReadOnly(readOnly);
            b.MadeReadOnly = readOnly;
        }
        break;
    }
    case TKind::Combo: {
        auto *c = static_cast<QComboBox *>(w);
        const QString text = field ? field->AsString() : QString();
        if (c->isEditable()) {
            if (c->currentText() != text)
                c->setEditText(text);
        } else {
            // findText returns -1 for a text that is not in the list, and empty text also gives
            // -1, so nothing is selected.
            c->setCurrentIndex(text.isEmpty() ? -1 : c->findText(text));
        }
        break;
    }
    case TKind::Date: {
        auto *e = static_cast<QDateEdit *>(w);
        const QDate d = field && !value.isNull() ? field->AsDate() : QDate();
        // The minimum date marks null: it shows the blank special text, and WidgetValue reads it
        // back as a null value.
        e->setDate(d.isValid() ? d : e->minimumDate());
        break;
    }
    case TKind::DateTime: {
        auto *e = static_cast<QDateTimeEdit *>(w);
        const QDateTime dt = field && !value.isNull() ? field->AsDateTime() : QDateTime();
        e->setDateTime(dt.isValid() ? dt : e->minimumDateTime());
        break;
    }
    case TKind::Check: {
        auto *c = static_cast<QCheckBox *>(w);
        // A missing field shows the box unchecked.
        c->setChecked(field && field->AsBoolean());
        break;
    }
    case TKind::Label:
        static_cast<QLabel *>(w)->setText(field ? field->DisplayText() : QString());
        break;
    }
}

QVariant TDataBinder::WidgetValue(const TBinding &ABinding) const
{
    QWidget *w = ABinding.Widget;
    switch (ABinding.Kind) {
    case TKind::Line:
        return static_cast<QLineEdit *>(w)->text();
    case TKind::Plain:
        return static_cast<QPlainTextEdit *>(w)->toPlainText();
    case TKind::Rich:
        return static_cast<QTextEdit *>(w)->toPlainText();
    case TKind::Combo:
        return static_cast<QComboBox *>(w)->currentText();
    case TKind::Date: {
        auto *e = static_cast<QDateEdit *>(w);
        // The minimum date is the null marker that Show writes.
        return e->date() == e->minimumDate() ? QVariant() : QVariant(e->date());
    }
    case TKind::DateTime: {
        auto *e = static_cast<QDateTimeEdit *>(w);
        return e->dateTime() == e->minimumDateTime() ? QVariant() : QVariant(e->dateTime());
    }
    case TKind::Check: {
        const bool on = static_cast<QCheckBox *>(w)->isChecked();
        switch (ABinding.Store) {
        case TCheckStore::Boolean:
            return on;
        case TCheckStore::OneZero:
            // A number here; Write stores it as "1" or "0" when the column is text.
            return qlonglong(on ? 1 : 0);
        case TCheckStore::SN:
            return on ? QStringLiteral("S") : QStringLiteral("N");
        case TCheckStore::SimNao:
            return on ? QStringLiteral("SIM") : QStringLiteral("NÃO");
        }
        // Reached only with a TCheckStore value outside the four listed.
        return on;
    }
    case TKind::Label:
        break;
    }
    return {};
}

bool TDataBinder::Write(int AIndex, TOnError AReport)
{
    // A change made by Show, or an index outside the list, writes nothing and counts as accepted.
    if (FUpdating || AIndex < 0 || AIndex >= FBindings.size())
        return true;
    TBinding &b = FBindings[AIndex];
    if (!b.Widget || b.Kind == TKind::Label)
        return true;
    // With the data set closed, the field unknown or the field read-only, Show puts back the
    // field's value, which undoes the user's change.
    TField *field = FDataSet && FDataSet->Active() ? FDataSet->FindField(b.Field) : nullptr;
    if (!field || field->ReadOnly()) {
        // Nothing to write to: the widget goes back to what the data holds.
        Show(AIndex);
        return true;
    }
    // The previous value is kept because writing a field can lead to another widget's Write. Both
    // exits restore it.
    const int previous = FWriting;
    FWriting = AIndex;
    try {
        // Edit is needed only from browse. In insert or edit state, the row is already open for
        // writing.
        if (FDataSet->State() == TDataSetState::dsBrowse)
            FDataSet->Edit();
        // Edit may have appended a row; the field object stays the same.
        const QVariant value = WidgetValue(b);
        if (b.Kind == TKind::Line)
            EscreverLinha(*field, value.toString(), Legenda(b.Widget));
        else if (b.Kind == TKind::Check && b.Store == TCheckStore::OneZero
            && (field->DataType() == TFieldType::String || field->DataType() == TFieldType::Text))
            field->SetValue(value.toLongLong() ? QStringLiteral("1") : QStringLiteral("0"));
        else
            field->SetValue(value);
        // Dirty is cleared only after the value was accepted.
        b.Dirty = false;
    } catch (const ExceptionQuenlora &e) {
        FWriting = previous;
        // Non-line widgets are reset to the field's value after a refusal. Line edits keep the
        // typed text so nothing is lost.
        if (b.Kind != TKind::Line)
            Show(AIndex);
        // Flush uses Throw. Keep returns false without a message.
        if (AReport == TOnError::Throw)
            throw;
        if (AReport == TOnError::Report) {
            // One message per text typed: leaving the field after a save
            // (or a preview) already refused it says nothing again.
            if (b.Kind == TKind::Line && b.Widget) {
                // Example: a save calls Flush, which fails and sets this property while the caller
                // shows the error. When focus then leaves the edit, editingFinished calls Write,
                // which finds the property set and stays silent.
                if (b.Widget->property(kRecusaMostrada).toBool())
                    return false;
                b.Widget->setProperty(kRecusaMostrada, true);
            }
            Report(e);
        }
        return false;
    }
    FWriting = previous;
    return true;
}

void TDataBinder::Flush()
{
    // Only pending bindings are written, in binding order, and the first failure stops the loop.
    for (int i = 0; i < FBindings.size(); ++i) {
        if (!FBindings[i].Dirty)
            continue;
        try {
            Write(i, TOnError::Throw);
        } catch (...) {
            QWidget *w = FBindings[i].Widget;
            if (w)
                w->setFocus();
            // Told already (when the field was left, or by an earlier
            // Flush): the action just stops. Otherwise the caller shows it.
            if (w && w->property(kRecusaMostrada).toBool())
                throw EAbort();
            // The error is about to be shown by the caller, so it is marked as shown for line
            // edits. The editingFinished that follows will then not repeat it.
            if (w && FBindings[i].Kind == TKind::Line)
                w->setProperty(kRecusaMostrada, true);
            throw;
        }
    }
}

void TDataBinder::Report(const ExceptionQuenlora &AError)
{
    // Without a handler, the error is rethrown. The dynamic_cast keeps the ExceptionQuenloraAviso
    // type, which throw AError would slice to a plain ExceptionQuenlora copy.
    if (ErrorHandler())
        ErrorHandler()(AError);
    else if (const auto *aviso = dynamic_cast<const ExceptionQuenloraAviso *>(&AError))
        throw *aviso;
    else
        throw AError;
}
