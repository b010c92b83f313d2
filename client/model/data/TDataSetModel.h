#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

#include <functional>

#include "model/data/TDataSet.h"

// A table model over a TDataSet for list views. Columns are the data set's
// fields (or the ones named with SetColumns); DisplayRole gives the field's
// DisplayText, EditRole its value, Qt::UserRole the raw stored value. Edits
// through setData go into the data set (Edit on the row, write the field; the
// caller posts). The model follows the data set's signals; selecting a row in a
// view does not move the data set's current row unless the view's selection is
// connected to SetCurrentFromIndex.
//
// The data set is not owned and may be destroyed first (the model then shows
// nothing).
class TDataSetModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDataSetModel(QObject *AParent = nullptr);
    TDataSetModel(TDataSet *ADataSet, QObject *AParent = nullptr);

    void SetDataSet(TDataSet *ADataSet);
    [[nodiscard]] TDataSet *DataSet() const { return FDataSet; }
    // Shows only these fields, in this order (names case-insensitive; unknown
    // names are skipped). An empty list shows every field not flagged Hidden.
    void SetColumns(const QStringList &AFieldNames);
    // The data set field index of a model column; -1 when out of range.
    [[nodiscard]] int FieldIndexOfColumn(int AColumn) const;
    [[nodiscard]] int ColumnOfField(const QString &AFieldName) const;

    int rowCount(const QModelIndex &AParent = {}) const override;
    int columnCount(const QModelIndex &AParent = {}) const override;
    QVariant data(const QModelIndex &AIndex, int ARole = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &AIndex, const QVariant &AValue, int ARole = Qt::EditRole) override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &AIndex) const override;
    // A listing read in pages: views ask for the next page when scrolled to
    // the end. ATem says whether one is left; ABuscar appends it to the data
    // set (and must not throw: views call it from their own frames).
    void SetPaginas(std::function<bool()> ATem, std::function<void()> ABuscar);
    bool canFetchMore(const QModelIndex &AParent) const override;
    void fetchMore(const QModelIndex &AParent) override;

public slots:
    // Moves the data set's current row to AIndex's row.
    void SetCurrentFromIndex(const QModelIndex &AIndex);

private:
    void Rebuild();
    void Disconnect();
    QPointer<TDataSet> FDataSet;
    QStringList FWanted;
    QList<int> FColumns;   // model column -> field index
    QList<QMetaObject::Connection> FConnections;
    std::function<bool()> FTemPagina;
    std::function<void()> FBuscarPagina;
    bool FBuscando = false;
};
