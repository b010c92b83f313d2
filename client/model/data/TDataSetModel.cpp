#include "model/data/TDataSetModel.h"
#include "model/data/TDataSet.h"
TDataSetModel::TDataSetModel(QObject *AParent) : QAbstractTableModel(AParent) {}
TDataSetModel::TDataSetModel(TDataSet *ADataSet, QObject *AParent) : QAbstractTableModel(AParent) { SetDataSet(ADataSet); }
void TDataSetModel::SetDataSet(TDataSet *ADataSet) { FDataSet = ADataSet; }
void TDataSetModel::SetColumns(const QStringList &A) { FWanted = A; }
int TDataSetModel::FieldIndexOfColumn(int) const { return -1; }
int TDataSetModel::ColumnOfField(const QString &) const { return -1; }
int TDataSetModel::rowCount(const QModelIndex &) const { return 0; }
int TDataSetModel::columnCount(const QModelIndex &) const { return 0; }
QVariant TDataSetModel::data(const QModelIndex &, int) const { return {}; }
bool TDataSetModel::setData(const QModelIndex &, const QVariant &, int) { return false; }
QVariant TDataSetModel::headerData(int, Qt::Orientation, int) const { return {}; }
Qt::ItemFlags TDataSetModel::flags(const QModelIndex &) const { return {}; }
void TDataSetModel::SetCurrentFromIndex(const QModelIndex &) {}
void TDataSetModel::Rebuild() {}
void TDataSetModel::Disconnect() {}
