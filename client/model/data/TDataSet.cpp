#include "model/data/TDataSet.h"
#include "core/ExceptionQuenlora.h"
TDataSet::TDataSet(QObject *AParent) : QObject(AParent) {}
TDataSet::~TDataSet() = default;
void TDataSet::Load(const QList<TFieldDef> &, QList<QVariantList>) {}
TDataSet &TDataSet::AddFieldDef(const TFieldDef &) { return *this; }
TDataSet &TDataSet::AddFieldDef(const QString &, TFieldType, int) { return *this; }
TDataSet &TDataSet::CreateDataSet() { return *this; }
void TDataSet::Close() {}
TField &TDataSet::Field(int AIndex) const { return *FFields.at(size_t(AIndex)); }
TField &TDataSet::FieldByName(const QString &AName) const { auto *f = FindField(AName); if (!f) throw ExceptionQuenlora(AName); return *f; }
TField *TDataSet::FindField(const QString &) const { return nullptr; }
int TDataSet::FieldIndex(const QString &) const { return -1; }
QList<TFieldDef> TDataSet::FieldDefs() const { return {}; }
void TDataSet::SetRecNo(int) {}
void TDataSet::SetCurrentRow(int) {}
void TDataSet::First() {}
void TDataSet::Next() {}
void TDataSet::Prior() {}
void TDataSet::Last() {}
bool TDataSet::Locate(const QString &, const QVariant &, TLocateOptions) { return false; }
QVariant TDataSet::Value(int, int) const { return {}; }
QString TDataSet::DisplayText(int, int) const { return {}; }
void TDataSet::Insert() {}
void TDataSet::Append() {}
void TDataSet::Edit() {}
void TDataSet::Post() {}
void TDataSet::Cancel() {}
void TDataSet::Delete() {}
void TDataSet::SetAutoIncFieldName(const QString &A) { FAutoIncField = A; }
QString TDataSet::KeyFieldName() const { return FAutoIncField; }
QJsonArray TDataSet::ChangesAsJson() const { return {}; }
bool TDataSet::ApplyUpdates() { return false; }
void TDataSet::MergeChangeLog() {}
void TDataSet::CancelUpdates() {}
void TDataSet::Refresh() {}
void TDataSet::DisableControls() { ++FDisabled; }
void TDataSet::EnableControls() { --FDisabled; }
