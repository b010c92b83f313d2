#pragma once

#include "model/data/TDataSet.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class ExceptionQuenlora;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

// How a check box stores its state in the field.
enum class TCheckStore {
    Boolean,   // true / false
    OneZero,   // 1 / 0
    SN,        // "S" / "N"
    SimNao     // "SIM" / "NÃO"
};

// Binds widgets to fields of one data set, both ways, like data-aware
// controls: a user edit puts the data set into edit state (or appends a row
// when it is empty) and writes the field; moving the current row, posting,
// cancelling, refreshing or a field changed by code update the widgets.
// Widgets of read-only fields are made read-only (edits, memos) or have their
// user changes undone (the others); while the data set is closed user changes
// are undone.
//
// Line edits write on every edit. A text that does not convert yet (a
// half-typed number or date) stays in the widget and is written, or its error
// reported, when editing finishes or Flush() is called; nothing typed is lost.
// Other widgets write on every change.
//
// Errors of a write are handed to the error handler (SetErrorHandler; the
// application installs one that shows and logs them); without one they are
// rethrown.
//
// The binder does not own the data set nor the widgets; either may go first.
class TDataBinder final : public QObject {
    Q_OBJECT
public:
    explicit TDataBinder(TDataSet *ADataSet, QObject *AParent = nullptr);

    TDataBinder &Bind(QLineEdit *AEdit, const QString &AField);
    TDataBinder &Bind(QPlainTextEdit *AEdit, const QString &AField);
    TDataBinder &Bind(QTextEdit *AEdit, const QString &AField);   // plain text
    // The combo's current text is the field's value; an editable combo takes
    // any text, a fixed one selects the matching item (none when absent).
    TDataBinder &Bind(QComboBox *ACombo, const QString &AField);
    // A null date shows blank (the widget's minimum date with a " " special
    // text); choosing the minimum date writes null.
    TDataBinder &Bind(QDateEdit *AEdit, const QString &AField);
    TDataBinder &Bind(QDateTimeEdit *AEdit, const QString &AField);
    TDataBinder &Bind(QCheckBox *ABox, const QString &AField, TCheckStore AStore = TCheckStore::Boolean);
    // Shows the field's DisplayText (one way).
    TDataBinder &Bind(QLabel *ALabel, const QString &AField);

    // Pushes every field's value into its widget.
    void Refresh();
    // Writes line edits whose text has not been written yet; raises
    // ExceptionQuenlora for the first one that does not convert (always, also
    // with an error handler installed). Call before Post.
    void Flush();
    [[nodiscard]] TDataSet *DataSet() const { return FDataSet; }

    // Process-wide handler for write errors raised inside widget signals.
    static void SetErrorHandler(std::function<void(const ExceptionQuenlora &)> AHandler);

private:
    enum class TKind { Line, Plain, Rich, Combo, Date, DateTime, Check, Label };
    struct TBinding {
        TKind Kind;
        QPointer<QWidget> Widget;
        QString Field;
        TCheckStore Store = TCheckStore::Boolean;
        bool Dirty = false;         // text not yet written (line edits)
        bool MadeReadOnly = false;  // read-only set by the binder
    };
    TDataBinder &Add(TKind AKind, QWidget *AWidget, const QString &AField, TCheckStore AStore = TCheckStore::Boolean);
    void Show(int AIndex);
    enum class TOnError { Keep, Report, Throw };
    // Writes binding AIndex; returns false when the value was refused.
    bool Write(int AIndex, TOnError AOnError);
    QVariant WidgetValue(const TBinding &ABinding) const;
    void OnFieldChanged(int ARow, int AField);
    void Report(const ExceptionQuenlora &AError);

    QPointer<TDataSet> FDataSet;
    QList<TBinding> FBindings;
    bool FUpdating = false;   // true while widgets are filled from the data set
    int FWriting = -1;        // binding being written (not re-shown)
};
