#include "model/reports/TReportData.h"

TReportTable::TReportTable(const QString &AName, const QStringList &AColumns)
    : FName(AName), FColumns(AColumns)
{
    for (int i = 0; i < FColumns.size(); ++i) {
        // The first of two same-named columns wins, as in a SQL result read by name.
        const QString key = FColumns.at(i).toUpper();
        if (!FIndex.contains(key))
            FIndex.insert(key, i);
    }
}

int TReportTable::ColumnIndex(const QString &AColumn) const
{
    return FIndex.value(AColumn.toUpper(), -1);
}

QVariant TReportTable::Value(int ARow, int AColumn) const
{
    if (ARow < 0 || ARow >= FRows.size() || AColumn < 0)
        return {};
    const QVariantList &row = FRows.at(ARow);
    return AColumn < row.size() ? row.at(AColumn) : QVariant();
}

void TReportTable::AppendRow(QVariantList ARow)
{
    const auto columns = FColumns.size();
    if (ARow.size() > columns)
        ARow.resize(columns);
    while (ARow.size() < columns)
        ARow.append(QVariant());
    FRows.append(std::move(ARow));
}

TReportTable &TReportData::Add(const QString &AName, const QStringList &AColumns)
{
    Add(TReportTable(AName, AColumns));
    for (auto &table : FTables)
        if (table.Name().compare(AName, Qt::CaseInsensitive) == 0)
            return table;
    return FTables.last();
}

void TReportData::Add(TReportTable ATable)
{
    for (auto &table : FTables) {
        if (table.Name().compare(ATable.Name(), Qt::CaseInsensitive) == 0) {
            table = std::move(ATable);
            return;
        }
    }
    FTables.append(std::move(ATable));
}

const TReportTable *TReportData::Find(const QString &AName) const
{
    for (const auto &table : FTables)
        if (table.Name().compare(AName, Qt::CaseInsensitive) == 0)
            return &table;
    return nullptr;
}
