/*
 * Fills and reads in-memory report tables. A table builds a case-insensitive column index once,
 * when it is constructed, and forces every appended row to the column count. TReportData holds its
 * tables through shared pointers in insertion order. It matches table names without regard to case
 * and replaces a table in place.
 */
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
    // The lookup key is upper-cased the same way the index was built, so "nome" finds a column
    // named "Nome".
    return FIndex.value(AColumn.toUpper(), -1);
}

QVariant TReportTable::Value(int ARow, int AColumn) const
{
    // Column indexes past the end are caught on the next line. Since AppendRow sizes every row to
    // the column count, that check fires exactly when AColumn is at or above Columns().size().
    if (ARow < 0 || ARow >= FRows.size() || AColumn < 0)
        return {};
    const QVariantList &row = FRows.at(ARow);
    return AColumn < row.size() ? row.at(AColumn) : QVariant();
}

void TReportTable::AppendRow(QVariantList ARow)
{
    // With three columns, a five-value row is cut to its first three values, and a one-value row
    // gets two null QVariants appended.
    const auto columns = FColumns.size();
    if (ARow.size() > columns)
        ARow.resize(columns);
    while (ARow.size() < columns)
        ARow.append(QVariant());
    FRows.append(std::move(ARow));
}

TReportTable &TReportData::Add(const QString &AName, const QStringList &AColumns)
{
    auto table = std::make_shared<TReportTable>(AName, AColumns);
    for (auto &existing : FTables) {
        // A replacement keeps the old slot, so Names() order is unchanged. The old table is
        // dropped here, and a reference obtained earlier stays valid only while another copy of
        // the data still shares it.
        if (existing->Name().compare(AName, Qt::CaseInsensitive) == 0) {
            existing = table;
            return *table;
        }
    }
    FTables.append(table);
    return *table;
}

void TReportData::Add(TReportTable ATable)
{
    const QString name = ATable.Name();
    // This creates an empty slot under the name and then move-assigns the whole table into it,
    // bringing its columns, index and rows.
    Add(name, {}) = std::move(ATable);
}

const TReportTable *TReportData::Find(const QString &AName) const
{
    // Add never keeps two tables whose names differ only by case, so the first match is the only
    // one.
    for (const auto &table : FTables)
        if (table->Name().compare(AName, Qt::CaseInsensitive) == 0)
            return table.get();
    return nullptr;
}

QStringList TReportData::Names() const
{
    QStringList names;
    for (const auto &table : FTables)
        names.append(table->Name());
    return names;
}
