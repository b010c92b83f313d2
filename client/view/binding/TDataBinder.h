#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QWidget;
#include "model/data/TDataSet.h"

// How a check box stores its state in the field.
enum class TCheckStore {
    Boolean,   // true / false
    OneZero,   // 1 / 0
    SN,        // "S" / "N"
    SimNao     // "SIM" / "NÃO"
};

// Binds widgets to fields of one data set, both ways, like data-aware
// controls: a user edit puts the data set into edit state (or inserts a row
// when it is empty) and writes the field; moving the current row, posting,
// cancelling, refreshing or a field changed by code update the widgets.
// Widgets stay read-only while the data set is inactive or the field is
// read-only.
//
// The binder does not own the data set nor the widgets (both may go first).
// Write errors (a text that does not convert) restore the widget from the
// field and are re-raised as ExceptionQuenlora to the application handler.
class TDataBinder final : public QObject {
    Q_OBJECT
public:
    explicit TDataBinder(TDataSet *ADataSet, QObject *AParent = nullptr);

    // Line edits write when editing finishes (focus out or Enter), so the
    // user's text is converted once; set AImmediate to write on every change.
    TDataBinder &Bind(QLineEdit *AEdit, const QString &AField, bool AImmediate = false);
    TDataBinder &Bind(QPlainTextEdit *AEdit, const QString &AField);
    TDataBinder &Bind(QTextEdit *AEdit, const QString &AField);   // plain text
    // The combo's current text is the field's value; an editable combo takes
    // any text, a fixed one selects the matching item (none when absent).
    TDataBinder &Bind(QComboBox *ACombo, const QString &AField);
    TDataBinder &Bind(QDateEdit *AEdit, const QString &AField);
    TDataBinder &Bind(QDateTimeEdit *AEdit, const QString &AField);
    TDataBinder &Bind(QCheckBox *ABox, const QString &AField, TCheckStore AStore = TCheckStore::Boolean);
    // Shows the field's DisplayText (one way).
    TDataBinder &Bind(QLabel *ALabel, const QString &AField);

    // Pushes every field's value into its widget.
    void Refresh();
    // Writes line edits that have not yet reported the end of editing (call
    // before Post so that the text being typed is not lost).
    void Flush();
    [[nodiscard]] TDataSet *DataSet() const { return FDataSet; }

private:
    enum class TKind { Line, Plain, Rich, Combo, Date, DateTime, Check, Label };
    struct TBinding {
        TKind Kind;
        QPointer<QWidget> Widget;
        QString Field;
        TCheckStore Store = TCheckStore::Boolean;
        bool Dirty = false;
    };
    TDataBinder &Add(TKind AKind, QWidget *AWidget, const QString &AField, TCheckStore AStore = TCheckStore::Boolean);
    void Show(TBinding &ABinding);
    void Write(TBinding &ABinding);
    void WriteAt(int AIndex);
    void OnFieldChanged(int ARow, int AField);

    QPointer<TDataSet> FDataSet;
    QList<TBinding> FBindings;
    bool FUpdating = false;   // true while widgets are filled from the data set
};
