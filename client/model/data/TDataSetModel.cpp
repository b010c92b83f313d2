/*
 * Adapts a TDataSet to Qt's table model: the model's rows are the data set's rows, and its columns
 * come from a list, built by Rebuild, that maps each model column to a field index. SetDataSet
 * connects each data-set signal to the matching begin/end call of QAbstractTableModel, so that
 * views follow resets, inserts, appends, removals and cell changes. The connections are stored so
 * that switching data sets drops the old ones first. data and setData go through the data set's
 * Value and DisplayText and the field's SetValue; setData moves the current row and calls Edit
 * before it writes. Paging is handed to two callbacks, with a guard against re-entry.
 */
#include "model/data/TDataSetModel.h"

#include "core/ExceptionQuenlora.h"
#include "model/data/TDataSet.h"

#include <QScopeGuard>

TDataSetModel::TDataSetModel(QObject *AParent)
    : QAbstractTableModel(AParent)
{
}

TDataSetModel::TDataSetModel(TDataSet *ADataSet, QObject *AParent)
    : QAbstractTableModel(AParent)
{
    SetDataSet(ADataSet);
}

// Drops only the connections this model made; other receivers of the data set keep theirs.
void TDataSetModel::Disconnect()
{
    for (const auto &c : std::as_const(FConnections))
        disconnect(c);
    FConnections.clear();
}

void TDataSetModel::SetDataSet(TDataSet *ADataSet)
{
    // The reset spans the whole switch, so a view never sees one data set's columns with another's
    // rows; Disconnect runs before FDataSet changes, so no later signal from the old set reaches
    // the new column list.
    beginResetModel();
    Disconnect();
    FDataSet = ADataSet;
    Rebuild();
    endResetModel();
    // With no data set the model stays empty and connects nothing.
    if (!ADataSet)
        return;
    // aboutToBeReset and wasReset form one pair: the reset begins here and ends in the wasReset
    // handler, after Rebuild, because the columns may have changed.
    FConnections << connect(ADataSet, &TDataSet::aboutToBeReset, this, [this] { beginResetModel(); })
                 << connect(ADataSet, &TDataSet::wasReset, this, [this] {
                        Rebuild();
                        endResetModel();
                    })
                 << connect(ADataSet, &TDataSet::rowAboutToBeInserted, this,
                            [this](int ARow) { beginInsertRows({}, ARow, ARow); })
                 << connect(ADataSet, &TDataSet::rowInserted, this, [this] { endInsertRows(); })
                 << connect(ADataSet, &TDataSet::rowsAboutToBeAppended, this,
                            [this](int AFirst, int ALast) { beginInsertRows({}, AFirst, ALast); })
                 << connect(ADataSet, &TDataSet::rowsAppended, this, [this] { endInsertRows(); })
                 << connect(ADataSet, &TDataSet::rowAboutToBeRemoved, this,
                            [this](int ARow) { beginRemoveRows({}, ARow, ARow); })
                 << connect(ADataSet, &TDataSet::rowRemoved, this, [this] { endRemoveRows(); })
                 << connect(ADataSet, &TDataSet::rowChanged, this,
                            [this](int ARow) {
                                // Ignores a row outside the model and a model with no columns,
                                // where index(ARow, -1) would be invalid.
                                if (ARow >= 0 && ARow < rowCount() && columnCount() > 0)
                                    emit dataChanged(index(ARow, 0), index(ARow, columnCount() - 1));
                            })
                 << connect(ADataSet, &TDataSet::fieldChanged, this,
                            [this](int ARow, int AField) {
                                // A field that is not shown (Hidden, or left out by SetColumns)
                                // maps to -1 and emits nothing.
                                const int column = int(FColumns.indexOf(AField));
                                if (ARow >= 0 && ARow < rowCount() && column >= 0)
                                    emit dataChanged(index(ARow, column), index(ARow, column));
                            })
                 << connect(ADataSet, &QObject::destroyed, this, [this] {
                        // Emptying the columns inside a reset leaves the view with nothing to
                        // show.
                        beginResetModel();
                        FColumns.clear();
                        endResetModel();
                    });
}

void TDataSetModel::SetPaginas(std::function<bool()> ATem, std::function<void()> ABuscar)
{
    FTemPagina = std::move(ATem);
    FBuscarPagina = std::move(ABuscar);
}

bool TDataSetModel::canFetchMore(const QModelIndex &AParent) const
{
    // Only the top level pages; false while a fetch runs, when either callback is missing, or when
    // ATem says no page is left.
    return !AParent.isValid() && !FBuscando && FTemPagina && FBuscarPagina && FTemPagina();
}

void TDataSetModel::fetchMore(const QModelIndex &AParent)
{
    if (!canFetchMore(AParent))
        return;
    // A view may ask again while the page is on its way.
    FBuscando = true;
    // The guard clears FBuscando even when ABuscar throws; while it is set, a re-entrant fetchMore
    // triggered by the append signals returns at once.
    const auto fim = qScopeGuard([this] { FBuscando = false; });
    FBuscarPagina();
}

void TDataSetModel::SetColumns(const QStringList &AFieldNames)
{
    beginResetModel();
    FWanted = AFieldNames;
    Rebuild();
    endResetModel();
}

void TDataSetModel::Rebuild()
{
    FColumns.clear();
    if (!FDataSet)
        return;
    // Fields named with SetColumns keep the given order and unknown names drop out:
    // {"Nome","X","id"} with no X gives two columns.
    if (FWanted.isEmpty()) {
        for (int i = 0; i < FDataSet->FieldCount(); ++i)
            if (!FDataSet->Field(i).HasFlag(TFieldFlag::Hidden))
                FColumns.append(i);
        return;
    }
    for (const QString &name : std::as_const(FWanted)) {
        const int i = FDataSet->FieldIndex(name);
        if (i >= 0)
            FColumns.append(i);
    }
}

int TDataSetModel::FieldIndexOfColumn(int AColumn) const
{
    return AColumn >= 0 && AColumn < FColumns.size() ? FColumns[AColumn] : -1;
}

int TDataSetModel::ColumnOfField(const QString &AFieldName) const
{
    if (!FDataSet)
        return -1;
    // An unknown name gives FieldIndex -1, which FColumns never holds, so the result is -1 too.
    return int(FColumns.indexOf(FDataSet->FieldIndex(AFieldName)));
}

int TDataSetModel::rowCount(const QModelIndex &AParent) const
{
    if (AParent.isValid() || !FDataSet)
        return 0;
    return FDataSet->RecordCount();
}

int TDataSetModel::columnCount(const QModelIndex &AParent) const
{
    if (AParent.isValid() || !FDataSet)
        return 0;
    return int(FColumns.size());
}

QVariant TDataSetModel::data(const QModelIndex &AIndex, int ARole) const
{
    // checkIndex keeps the column below columnCount, so FColumns[column] is in range.
    if (!FDataSet || !checkIndex(AIndex, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int field = FColumns[AIndex.column()];
    switch (ARole) {
    case Qt::DisplayRole:
        return FDataSet->DisplayText(AIndex.row(), field);
    case Qt::EditRole: {
        const QVariant v = FDataSet->Value(AIndex.row(), field);
        // Editors get a TMoney as a double; Qt::UserRole still returns the stored TMoney.
        if (v.metaType() == QMetaType::fromType<TMoney>())
            return v.value<TMoney>().ToDouble();
        return v;
    }
    case Qt::UserRole:
        return FDataSet->Value(AIndex.row(), field);
    case Qt::TextAlignmentRole:
        switch (FDataSet->Field(field).DataType()) {
        case TFieldType::Integer:
        case TFieldType::Decimal:
        case TFieldType::Float:
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        }
    default:
        return {};
    }
}

bool TDataSetModel::setData(const QModelIndex &AIndex, const QVariant &AValue, int ARole)
{
    if (ARole != Qt::EditRole || !FDataSet
        || !checkIndex(AIndex, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    TField &field = FDataSet->Field(FColumns[AIndex.column()]);
    // A read-only field is refused before the current row moves, so no edit is started.
    if (field.ReadOnly())
        return false;
    // Moving posts any pending insert or edit on the previous row before this one goes into Edit.
    if (FDataSet->CurrentRow() != AIndex.row())
        FDataSet->SetCurrentRow(AIndex.row());
    FDataSet->Edit();
    // A value the field cannot convert raises ExceptionQuenlora out of setData; nothing is posted
    // here.
    field.SetValue(AValue);
    return true;
}

QVariant TDataSetModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    if (ARole != Qt::DisplayRole || !FDataSet)
        return QAbstractTableModel::headerData(ASection, AOrientation, ARole);
    if (AOrientation == Qt::Horizontal) {
        if (ASection < 0 || ASection >= FColumns.size())
            return {};
        return FDataSet->Field(FColumns[ASection]).DisplayLabel();
    }
    // Vertical header: 1-based row number.
    return ASection + 1;
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex &AIndex) const
{
    if (!FDataSet || !AIndex.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    // Mirrors setData's refusal, so views offer no editor on read-only fields.
    if (!FDataSet->Field(FColumns[AIndex.column()]).ReadOnly())
        f |= Qt::ItemIsEditable;
    return f;
}

void TDataSetModel::SetCurrentFromIndex(const QModelIndex &AIndex)
{
    // Skips the current row, so clicking it again does not post its pending edit.
    if (FDataSet && AIndex.isValid() && AIndex.row() != FDataSet->CurrentRow())
        FDataSet->SetCurrentRow(AIndex.row());
}
