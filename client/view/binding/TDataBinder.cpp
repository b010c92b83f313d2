#include "view/binding/TDataBinder.h"
#include "model/data/TDataSet.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
TDataBinder::TDataBinder(TDataSet *ADataSet, QObject *AParent) : QObject(AParent), FDataSet(ADataSet) {}
TDataBinder &TDataBinder::Bind(QLineEdit *W, const QString &F, bool) { return Add(TKind::Line, W, F); }
TDataBinder &TDataBinder::Bind(QPlainTextEdit *W, const QString &F) { return Add(TKind::Plain, W, F); }
TDataBinder &TDataBinder::Bind(QTextEdit *W, const QString &F) { return Add(TKind::Rich, W, F); }
TDataBinder &TDataBinder::Bind(QComboBox *W, const QString &F) { return Add(TKind::Combo, W, F); }
TDataBinder &TDataBinder::Bind(QDateEdit *W, const QString &F) { return Add(TKind::Date, W, F); }
TDataBinder &TDataBinder::Bind(QDateTimeEdit *W, const QString &F) { return Add(TKind::DateTime, W, F); }
TDataBinder &TDataBinder::Bind(QCheckBox *W, const QString &F, TCheckStore S) { return Add(TKind::Check, W, F, S); }
TDataBinder &TDataBinder::Bind(QLabel *W, const QString &F) { return Add(TKind::Label, W, F); }
TDataBinder &TDataBinder::Add(TKind K, QWidget *W, const QString &F, TCheckStore S) { FBindings.append({K, W, F, S, false}); return *this; }
void TDataBinder::Refresh() {}
void TDataBinder::Flush() {}
void TDataBinder::Show(TBinding &) {}
void TDataBinder::Write(TBinding &) {}
void TDataBinder::WriteAt(int) {}
void TDataBinder::OnFieldChanged(int, int) {}
