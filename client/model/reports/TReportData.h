#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

// One named, read-only table of a report: column names and rows of values.
// This is what the report engine prints; the report queries fill it from the
// data sets they open, tests and benchmarks may fill it by hand.
class TReportTable {
public:
    TReportTable() = default;
    TReportTable(const QString &AName, const QStringList &AColumns);

    const QString &Name() const { return FName; }
    const QStringList &Columns() const { return FColumns; }
    const QList<QVariantList> &Rows() const { return FRows; }
    int RowCount() const { return int(FRows.size()); }

    // Column position by name, without regard to letter case; -1 when absent.
    int ColumnIndex(const QString &AColumn) const;
    // Value of a column in a row; an invalid QVariant when either is absent.
    QVariant Value(int ARow, int AColumn) const;

    // Appends a row; short rows are padded with nulls, long ones cut.
    void AppendRow(QVariantList ARow);
    void Clear() { FRows.clear(); }

private:
    QString FName;
    QStringList FColumns;
    QHash<QString, int> FIndex;   // upper-cased column name -> position
    QList<QVariantList> FRows;
};

// The named tables a report receives (the data-set names of the catalogue).
// Tables keep their address while the data lives, so a reference returned by
// Add stays valid when more tables are added; copies share the (read-only)
// tables.
class TReportData {
public:
    // Adds (or replaces) a table and returns it for filling.
    TReportTable &Add(const QString &AName, const QStringList &AColumns);
    void Add(TReportTable ATable);

    // Table by name without regard to letter case; nullptr when absent.
    const TReportTable *Find(const QString &AName) const;
    QStringList Names() const;

private:
    QList<std::shared_ptr<TReportTable>> FTables;
};
