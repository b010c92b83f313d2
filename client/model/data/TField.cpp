#include "model/data/TField.h"
#include "model/data/TDataSet.h"
TField::TField(TDataSet *ADataSet, int AIndex, const TFieldDef &ADef) : FDataSet(ADataSet), FIndex(AIndex), FDef(ADef) {}
QString TField::DisplayLabel() const { return FDisplayLabel.isEmpty() ? FDef.Name : FDisplayLabel; }
TField &TField::SetDisplayLabel(const QString &A) { FDisplayLabel = A; return *this; }
TField &TField::SetDisplayFormat(const QString &A) { FDisplayFormat = A; return *this; }
TField &TField::SetFlags(TFieldFlags A) { FFlags = A; return *this; }
TField &TField::SetFlag(TFieldFlag A, bool On) { FFlags.setFlag(A, On); return *this; }
QVariant TField::Value() const { return {}; }
QVariant TField::OldValue() const { return {}; }
bool TField::IsNull() const { return true; }
QString TField::AsString() const { return {}; }
int TField::AsInteger() const { return 0; }
qint64 TField::AsLargeInt() const { return 0; }
double TField::AsFloat() const { return 0; }
TMoney TField::AsMoney() const { return {}; }
QDateTime TField::AsDateTime() const { return {}; }
QDate TField::AsDate() const { return {}; }
QTime TField::AsTime() const { return {}; }
bool TField::AsBoolean() const { return false; }
QString TField::DisplayText() const { return {}; }
TField &TField::SetValue(const QVariant &) { return *this; }
TField &TField::SetAsString(const QString &) { return *this; }
TField &TField::SetAsInteger(qint64) { return *this; }
TField &TField::SetAsFloat(double) { return *this; }
TField &TField::SetAsMoney(TMoney) { return *this; }
TField &TField::SetAsDateTime(const QDateTime &) { return *this; }
TField &TField::SetAsDate(const QDate &) { return *this; }
TField &TField::SetAsBoolean(bool) { return *this; }
TField &TField::Clear() { return *this; }
