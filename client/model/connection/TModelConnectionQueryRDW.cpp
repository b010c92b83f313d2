#include "model/connection/TModelConnectionQueryRDW.h"
#include "model/connection/TModelConnectionClient.h"
#include "model/connection/TModelConnectionRDW.h"
std::shared_ptr<iModelConnectionQuery> TModelConnectionQueryRDW::New() { return New(TModelConnectionRDW::New()); }
std::shared_ptr<iModelConnectionQuery> TModelConnectionQueryRDW::New(std::shared_ptr<iModelConnection> A) { return std::make_shared<TModelConnectionQueryRDW>(std::move(A)); }
TModelConnectionQueryRDW::TModelConnectionQueryRDW(std::shared_ptr<iModelConnection> A) : FConnection(std::move(A)), FDataSet(new TDataSet) { FDataSet->SetProvider(this); }
TModelConnectionQueryRDW::~TModelConnectionQueryRDW() { delete FDataSet; }
iModelConnectionQuery &TModelConnectionQueryRDW::AddSQL(const QString &A) { FSQL << A; return *this; }
TDataSet &TModelConnectionQueryRDW::DataSet() { return *FDataSet; }
iModelConnectionQuery &TModelConnectionQueryRDW::ExecuteSQL(const QString &) { return *this; }
iModelConnectionQuery &TModelConnectionQueryRDW::OpenSQL(const QString &) { return *this; }
iModelConnectionQuery &TModelConnectionQueryRDW::OpenSQL() { return *this; }
iModelConnectionQuery &TModelConnectionQueryRDW::OpenTable(const QString &) { return *this; }
iModelConnectionQuery &TModelConnectionQueryRDW::Params(const QString &, const QString &) { return *this; }
iModelConnectionQuery &TModelConnectionQueryRDW::ParamNull(const QString &) { return *this; }
QList<TBatchResult> TModelConnectionQueryRDW::ExecuteBatch(const QList<TBatchStatement> &) { return {}; }
QList<QVariant> TModelConnectionQueryRDW::ApplyChanges(const QString &, const QString &, const QJsonArray &) { return {}; }
void TModelConnectionQueryRDW::RefreshDataSet() {}
void TModelConnectionQueryRDW::ParseRows(const QJsonObject &, QList<TFieldDef> &, QList<QVariantList> &) {}
QJsonObject TModelConnectionQueryRDW::ParamsAsJson() const { return {}; }
void TModelConnectionQueryRDW::Open(const QString &, const QString &) {}
