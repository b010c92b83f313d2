#pragma once

#include "model/reports/TReportData.h"
#include "report/TReportDocument.h"
#include "report/TReportTemplate.h"

#include <QMarginsF>
#include <QSizeF>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

// Page settings chosen by the user in the preview's page setup, which take the
// place of the template's own.
struct TReportPageSetup {
    QSizeF PageSizeMm;
    QMarginsF MarginsMm;
};

// Lays a template out over the report's data: evaluates the bracketed
// expressions, repeats table headers on every page, prints footers with totals,
// keeps headers with their first row and numbers the pages.
class TReportEngine {
public:
    // Raises ExceptionQuenlora when the template names a data set or column
    // that the data does not have.
    static TReportDocument Run(const std::shared_ptr<const TReportTemplate> &ATemplate, const TReportData &AData,
                               const std::optional<TReportPageSetup> &APageSetup = std::nullopt);

    // Receives each finished page of a streamed layout: the document (title,
    // size, template; of its pages only APage holds a drawing now) and the
    // page's index (0-based).
    using TPageSink = std::function<void(const TReportDocument &ADocument, int APage)>;
    // As Run, but hands each page to APage as soon as it is laid out, its
    // page number and page count already in its texts, and drops its drawing
    // afterwards: a long listing holds one page at a time, never all of
    // them. The layout runs twice (the first pass counts the pages). Returns
    // the document with every page empty (title, size, problems, signature
    // settings). Raises as Run does, and whatever APage raises.
    static TReportDocument Stream(const std::shared_ptr<const TReportTemplate> &ATemplate, const TReportData &AData,
                                  const TPageSink &APage,
                                  const std::optional<TReportPageSetup> &APageSetup = std::nullopt);

    // Formats one value the way templates ask for it ("money", "date", ...).
    static QString FormatValue(const QVariant &AValue, const QString &AFormat, const QString &AArgument = QString());
    // Reads amounts given as numbers or as decimal text ("1500.50"), in
    // ten-thousandths; false when the value is no number.
    static bool ToAmount(const QVariant &AValue, qint64 &AAmount);
};
