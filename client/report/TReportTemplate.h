#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>

#include <memory>

// A report template: the page, the page header and footer, and the body made
// of static bands and data blocks (one row band per row of a data set, with
// headers repeated on every page, footers with totals and nested detail
// blocks). Templates are XML text files with the extension ".qrt"; the format
// is described for the laboratory's staff in reports/README.md.
//
// Lengths are millimetres from the top-left corner of the band; font sizes are
// points.

// Visual attributes of a text, line, frame or image.
struct TReportStyle {
    QString Family = QStringLiteral("DejaVu Sans");
    double Size = 9.0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    Qt::Alignment HAlign = Qt::AlignLeft;
    Qt::Alignment VAlign = Qt::AlignTop;
    bool Justify = false;
    QColor Color = QColor(0, 0, 0);
    QColor Fill;                 // invalid: no background
    QString Border;              // any of "l", "t", "r", "b"; empty for none
    QColor BorderColor = QColor(0, 0, 0);
    double BorderWidth = 0.2;
    double Padding = 0.8;
    bool Wrap = true;
};

// One expression between brackets: alternatives joined by "??" (the first that
// is not empty wins) and an optional format after "|".
struct TReportTerm {
    enum class Kind { Field, Aggregate, Variable, Literal };
    Kind Type = Kind::Literal;
    QString DataSet;   // empty: the innermost data block's data set
    QString Field;
    QString Function;  // SUM, COUNT, AVG, MIN, MAX for aggregates
    QString Text;      // variable name or literal text
};

struct TReportExpression {
    QList<TReportTerm> Alternatives;
    QString Format;
    QString FormatArgument;
    bool Negate = false;          // "!" before a condition
};

// Text with bracketed expressions, compiled once.
struct TReportText {
    struct Segment {
        bool IsExpression = false;
        QString Literal;
        TReportExpression Expression;
    };
    QList<Segment> Segments;
    bool UsesPageNumbers = false;
    bool IsEmpty() const { return Segments.isEmpty(); }
};

struct TReportItem {
    enum class Kind { Text, Line, Rect, Image };
    Kind Type = Kind::Text;
    double X = 0, Y = 0, W = -1, H = -1;   // W < 0: to the right margin; H < 0: one line
    double X2 = 0, Y2 = 0;                 // end point of a line
    double RelX = -1, RelW = -1;           // table cells: fractions of the table's width
    TReportText Text;
    QString Source;                        // image file, resolved at load
    bool Stretch = false;                  // fills the band's height when the band grows
    bool Grow = true;                      // a wrapped text that needs more lines grows and pushes
                                           // the items below it down (stretch="false": fixed box)
    bool Shrink = false;                   // smaller font (down to 60 %) so one line fits the width
    bool HasCondition = false;
    TReportExpression Condition;
    TReportStyle Style;
};

struct TReportBand {
    double Height = 0;
    double MinSpace = 0;                   // room needed below the band's top, or a new page
    bool NewPage = false;                  // always starts a new page
    bool Repeat = true;                    // headers: printed again on each new page
    bool KeepWithNext = false;             // goes to the next page with the band that follows
    bool KeepWithPrevious = false;         // takes the band before it along to a new page
    bool IsTable = false;                  // a band of a <table>: cells placed by RelX/RelW
    double TableX = 0;
    double TableWidth = -1;                // < 0: to the right margin
    bool HasCondition = false;
    TReportExpression Condition;
    QList<TReportItem> Items;
    bool Defined = false;
    QString Name;                          // where the band is written, for messages ("<row> da linha 12")
};

struct TReportDataBlock;

// A body element: a static band or a data block.
struct TReportNode {
    std::shared_ptr<TReportBand> Band;
    std::shared_ptr<TReportDataBlock> Data;
};

struct TReportDataBlock {
    QString DataSet;
    QString LinkChild;                     // column of this data set ...
    QString LinkMaster;                    // ... equal to this column of the enclosing row
    QString LinkMasterDataSet;
    bool PrintIfEmpty = false;             // headers and footers even without rows
    QList<TReportBand> Headers;
    TReportBand Row;
    QList<TReportNode> Children;           // printed after each row
    QList<TReportBand> Footers;
    TReportBand Empty;                     // printed when there are no rows
    TReportBand Continued;                 // printed at the top of a page that a row goes on to,
                                           // so every page names the record it belongs to
};

class TReportTemplate {
public:
    // Loads a template file; a missing, unreadable or malformed file raises
    // ExceptionQuenlora naming the file (and line for format errors).
    static std::shared_ptr<const TReportTemplate> LoadFromFile(const QString &AFileName);
    // Parses template text; ABaseDir resolves images and includes.
    static std::shared_ptr<const TReportTemplate> LoadFromText(const QString &AText,
                                                               const QString &ABaseDir,
                                                               const QString &AFileName = QString());

    QString Title;
    TReportText TitleText;                 // the title with its expressions, for the PDF's title
    QPageSize PageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    QMarginsF Margins = QMarginsF(12, 10, 12, 10);   // left, top, right, bottom (mm)
    TReportBand PageHeader;
    TReportBand PageFooter;
    QList<TReportNode> Body;
    QString FileName;

    // Page size in millimetres with the orientation applied.
    QSizeF PageSizeMm() const;
};
