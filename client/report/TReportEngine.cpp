/*
 * Turns a report template and its data sets into pages of drawing operations. TLayout walks the
 * template's body tree. Plain bands are placed directly. Each data block pushes a Frame holding
 * its table's rows, filtered by a master link when it has one, so field expressions read the
 * current row of the innermost frame. Each band is first measured at 1200 dpi, with texts fitted,
 * shrunk or grown. It is then placed on the page, moved with its headings to a new page, or split
 * across pages at line boundaries. Page numbers are left as marks, filled in at the end or page by
 * page when streaming.
 */
#include "report/TReportEngine.h"

#include "core/ExceptionQuenlora.h"
#include "report/TReportSigner.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QLocale>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Measurements are made at 1200 dpi, the resolution the PDF writer paints at,
// so that line breaks are the same in the measured and the painted text.
constexpr double MeasureDpi = 1200.0;
// About 47.24 pixels per millimetre. Every font-metric result in pixels is divided by this to get
// millimetres.
constexpr double PxPerMm = MeasureDpi / 25.4;
constexpr double VerticalPaddingFactor = 0.6;   // as painted by TReportDocument

// Characters that Term returns for the Page and Pages variables. ResolvePage replaces them with
// the page number and the page count once those are known.
const QChar PageMark(0xE000);
const QChar PagesMark(0xE001);

// The locale for every number and localised date: comma as the decimal separator, dot between
// thousands. It is built once.
QLocale Brazil()
{
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

// Uses QChar::isDigit, so digits of other scripts are kept as well.
QString Digits(const QString &AText)
{
    QString digits;
    for (const QChar c : AText)
        if (c.isDigit())
            digits += c;
    return digits;
}

// Each '0' in the mask takes the next digit, and any other mask character is copied. For example,
// "12345678" with "00000-000" and 8 gives "12345-678". Text whose digit count differs from ADigits
// comes back unchanged, so the indexing never runs past the digits.
QString Mask(const QString &AText, const QString &AMask, int ADigits)
{
    const QString digits = Digits(AText);
    if (digits.size() != ADigits)
        return AText;
    QString result;
    int next = 0;
    for (const QChar m : AMask)
        result += m == QLatin1Char('0') ? digits.at(next++) : m;
    return result;
}

// Real date and datetime values are taken as they are. Text tries the date-time formats first and
// then the date-only ones, at midnight. fromString needs the whole text to match, so a date-only
// text fails every date-time format. AHasTime reports whether a time was read.
bool ToDateTime(const QVariant &AValue, QDateTime &ADateTime, bool &AHasTime)
{
    AHasTime = false;
    switch (AValue.typeId()) {
    case QMetaType::QDate:
        ADateTime = QDateTime(AValue.toDate(), QTime(0, 0));
        return ADateTime.isValid();
    case QMetaType::QDateTime:
        ADateTime = AValue.toDateTime();
        AHasTime = true;
        return ADateTime.isValid();
    default:
        break;
    }
    const QString text = AValue.toString().trimmed();
    if (text.isEmpty())
        return false;
    static const char *const dateTimeFormats[] = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm",
                                                  "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm"};
    for (const char *format : dateTimeFormats) {
        const QDateTime dt = QDateTime::fromString(text, QString::fromLatin1(format));
        if (dt.isValid()) {
            ADateTime = dt;
            AHasTime = true;
            return true;
        }
    }
    static const char *const dateFormats[] = {"yyyy-MM-dd", "dd/MM/yyyy"};
    for (const char *format : dateFormats) {
        const QDate d = QDate::fromString(text, QString::fromLatin1(format));
        if (d.isValid()) {
            ADateTime = QDateTime(d, QTime(0, 0));
            return true;
        }
    }
    return false;
}

// The display text used when an expression has no format. Null or invalid values give an empty
// string, and a datetime at exactly midnight shows only its date. Doubles use the shortest exact
// form with a comma, e.g. 2.5 gives "2,5".
QString PlainText(const QVariant &AValue)
{
    if (AValue.isNull() || !AValue.isValid())
        return QString();
    switch (AValue.typeId()) {
    case QMetaType::QDate:
        return AValue.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = AValue.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    }
    case QMetaType::QTime:
        return AValue.toTime().toString(QStringLiteral("HH:mm"));
    case QMetaType::Bool:
        return AValue.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    case QMetaType::Double:
    case QMetaType::Float:
        return Brazil().toString(AValue.toDouble(), 'f', QLocale::FloatingPointShortest);
    default: {
        QString text = AValue.toString();
        if (text.contains(QLatin1Char('\r'))) {
            // CRLF is replaced first so that it becomes one line feed, not two.
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        }
        return text;
    }
    }
}

// AAmount is in ten-thousandths, as produced by ToAmount. For example, 12345000 with 2 decimals is
// 1234.5, printed as "1.234,50".
QString AmountText(qint64 AAmount, int ADecimals)
{
    return Brazil().toString(double(AAmount) / 10000.0, 'f', ADecimals);
}

// Amounts, dates (with their time), codes and percentages: printed on one
// line, with a smaller font if need be, and never broken inside a group of
// digits.
bool IsNumber(const QString &AText)
{
    // Accepts an optional "R$", a sign, and a run that starts with a digit and continues with
    // digits and . , / : % -. An optional second such run may follow after a single space, as in a
    // date followed by its time. Any letter fails the match.
    static const QRegularExpression number(
        QStringLiteral(R"(^\s*(R\$\s?)?[-+]?\d[\d.,/:%-]*( \d[\d.,/:%-]*)?\s*$)"));
    return number.match(AText).hasMatch();
}

// Codes with letters ("F02", "SE-0101/2025", "PT-13A"): one word holding a
// digit, treated like a number so that it is never broken at random.
bool IsCode(const QString &AText)
{
    if (IsNumber(AText))
        return true;
    // The lookahead demands at least one digit. The body is 1 to 40 word characters or - . / : #,
    // with no spaces.
    static const QRegularExpression code(QStringLiteral(R"(^(?=[^\d\s]*\d)[\w\-./:#]{1,40}$)"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    return code.match(AText.trimmed()).hasMatch();
}

// Empty text, "0" and "false" in any case are false; any other text is true.
bool Truthy(const QString &AText)
{
    const QString text = AText.trimmed();
    return !text.isEmpty() && text != u"0" && text.compare(u"false", Qt::CaseInsensitive) != 0;
}

// ---------------------------------------------------------------------------

class TLayout {
public:
    QUENLORA_UNIT("TReportEngine", "Quenlora.Report.Engine")

    TLayout(const std::shared_ptr<const TReportTemplate> &ATemplate, const TReportData &AData,
            const std::optional<TReportPageSetup> &ASetup)
        : FTemplate(ATemplate), T(*ATemplate), FData(AData)
    {
        // The document keeps the template alive because every op's Style points into it.
        FDocument.Template = ATemplate;
        FDocument.Title = T.Title;
        // A page setup given by the caller overrides the template's own size and margins.
        FDocument.PageSizeMm = ASetup ? ASetup->PageSizeMm : T.PageSizeMm();
        FDocument.MarginsMm = ASetup ? ASetup->MarginsMm : T.Margins;
        // A 1×1 image used only as the paint device for font metrics. Its dots per metre, 1200 /
        // 0.0254 ≈ 47244, set the measuring resolution.
        FMeasure = QImage(1, 1, QImage::Format_RGB32);
        FMeasure.setDotsPerMeterX(qRound(MeasureDpi / 0.0254));
        FMeasure.setDotsPerMeterY(qRound(MeasureDpi / 0.0254));
        FLeft = FDocument.MarginsMm.left();
        FTop = FDocument.MarginsMm.top();
        FWidth = FDocument.PageSizeMm.width() - FDocument.MarginsMm.left() - FDocument.MarginsMm.right();
        FPageBottom = FDocument.PageSizeMm.height() - FDocument.MarginsMm.bottom();
        // A printable area narrower than 20 mm or shorter than 30 mm raises before any layout
        // starts.
        if (FWidth < 20 || FPageBottom - FTop < 30)
            QUENLORA_RAISE(QStringLiteral("As margens não deixam espaço para imprimir na página."));
    }

    // Order matters. The footer's height must be known before the first page so that FLimit leaves
    // room for it. Run moves FDocument out, so it can be called only once per TLayout.
    TReportDocument Run()
    {
        FFooterHeight = T.PageFooter.Defined ? MeasureBand(T.PageFooter).Height : 0;
        FLimit = FPageBottom - FFooterHeight;
        // The title is re-evaluated here from TitleText with whitespace collapsed, replacing the
        // T.Title copied in the constructor.
        FDocument.Title = Text(T.TitleText).simplified();
        NewPage();
        for (const TReportNode &node : T.Body)
            EmitNode(node);
        ClosePage();
        // When streaming, the last page is handed off like the others. Without a sink, every page
        // is kept and its marks are resolved here.
        if (FSink)
            HandOff(PageIndex());
        else
            ResolvePageNumbers();
        return std::move(FDocument);
    }

    // Streamed layout: every finished page goes to ASink and is dropped;
    // ATotal (the page count, from a first pass) fills "of N", or -1 to leave
    // the marks (a counting pass).
    void SetSink(const TReportEngine::TPageSink *ASink, int ATotal)
    {
        // The sink is not owned and must outlive Run.
        FSink = ASink;
        FTotal = ATotal;
    }

private:
    // One running data block. Rows lists table row indexes, after any link filter, and Position is
    // the index into Rows of the current row.
    struct Frame {
        const TReportDataBlock *Block = nullptr;
        const TReportTable *Table = nullptr;
        QList<int> Rows;
        int Position = 0;
        // True while new pages must repeat this block's headers marked Repeat.
        bool HeadersPrinted = false;
        int RowPage = -1;      // page (0-based) where the current row began; -1 between rows
        int Serial = 0;        // tells apart two runs of the same block
    };

    // An item as measured. Text is the evaluated text, possibly rebroken into lines by WrapCode.
    struct Placed {
        const TReportItem *Item;
        QRectF Rect;        // relative to the band's top-left, in mm
        QString Text;
        double FontScale = 1.0;
        bool SingleLine = false;
        double TextWidth = 0;
        bool NoWrap = false;
    };
    struct Measured {
        double Height = 0;
        QList<Placed> Items;
        QList<TReportProblem> Problems;   // reported when the band is placed
    };
    // What a body band is to its data block: headers stay with what follows
    // them, and a row that goes on to a new page names itself there.
    enum class Role { Other, Header, Row };
    // The body bands placed on the current page, so that bands that must not
    // stand alone can take their predecessors along to the next page.
    struct PlacedBand {
        // Where this band's ops start on the page and its problems start in the document.
        // BreakPage cuts from these indexes to move the band.
        qsizetype FirstOp = 0;
        qsizetype FirstProblem = 0;
        double Top = 0;
        double Height = 0;
        bool KeepWithNext = false;
        Role Kind = Role::Other;
        int FrameSerial = 0;
        const TReportBand *Band = nullptr;
    };
    // Cleared by every NewPage, so it holds only bands on the current page.
    QList<PlacedBand> FPlaced;
    int FNextSerial = 0;

    std::shared_ptr<const TReportTemplate> FTemplate;
    const TReportTemplate &T;
    const TReportData &FData;
    TReportDocument FDocument;
    QImage FMeasure;
    // Keyed by style address. The styles live in the template, which FTemplate keeps alive.
    QHash<const TReportStyle *, std::shared_ptr<QFontMetricsF>> FMetrics;
    // For each "table, line feed, upper-case field" key, the table's rows grouped by the plain
    // text of that field. Built once per layout.
    QHash<QString, QHash<QString, QList<int>>> FLinkIndex;
    // A stack of running blocks, with the innermost last. Lookups search from the end.
    QList<Frame> FFrames;

    double FLeft = 0, FTop = 0, FWidth = 0, FPageBottom = 0, FLimit = 0, FFooterHeight = 0;
    double FY = 0;
    // Below the page header, repeated headers and continuation bands. A band at this height is at
    // the page top, and BreakPage moves nothing that starts here.
    double FBodyTop = 0;     // where the body of the current page starts (after repeated headers)
    bool FRepeating = false;

    // ---- data access ----------------------------------------------------

    const TReportTable &Table(const QString &ADataSet) const
    {
        // A missing data set raises with the template's file name.
        const TReportTable *table = FData.Find(ADataSet);
        if (!table)
            QUENLORA_RAISE(QStringLiteral("O modelo \"%1\" usa o conjunto de dados \"%2\", que este relatório não tem.")
                               .arg(T.FileName, ADataSet));
        return *table;
    }

    int Column(const TReportTable &ATable, const QString &AField) const
    {
        const int column = ATable.ColumnIndex(AField);
        if (column < 0)
            QUENLORA_RAISE(QStringLiteral("O modelo \"%1\" usa o campo \"%2.%3\", que não existe nos dados.")
                               .arg(T.FileName, ATable.Name(), AField));
        return column;
    }

    // The innermost running block over this table.
    const Frame *FrameOf(const TReportTable &ATable) const
    {
        for (auto it = FFrames.crbegin(); it != FFrames.crend(); ++it)
            if (it->Table == &ATable)
                return &*it;
        return nullptr;
    }

    // Inside a block, the row at Position. Outside any block over the table, its first row, so
    // header bands can read single-row data sets. Returns -1 when there are no rows.
    int CurrentRow(const TReportTable &ATable) const
    {
        if (const Frame *frame = FrameOf(ATable))
            return frame->Rows.isEmpty() ? -1 : frame->Rows.at(std::min(frame->Position, int(frame->Rows.size()) - 1));
        return ATable.RowCount() > 0 ? 0 : -1;
    }

    // The data set of an unqualified field: the innermost block's data set
    // that has such a column.
    const TReportTable &TableForField(const QString &AField) const
    {
        // Raises when no running block has the field, telling the author to qualify it with the
        // data set name.
        for (auto it = FFrames.crbegin(); it != FFrames.crend(); ++it)
            if (it->Table->ColumnIndex(AField) >= 0)
                return *it->Table;
        QUENLORA_RAISE(QStringLiteral("O modelo \"%1\" usa o campo \"%2\" fora de um bloco de dados que o tenha; "
                                      "escreva o nome do conjunto de dados antes dele, como DBDados.%2.")
                           .arg(T.FileName, AField));
    }

    // Picks the table: the named one, else the one the field resolves to, else the innermost
    // block's. Inside a block only that block's rows count, so a footer totals just its linked
    // rows; otherwise all rows count. Values are added as integer ten-thousandths so decimals sum
    // exactly, e.g. "1.10" and "2.205" give 11000 + 22050 = 33050, returned as 3.305. Nulls and
    // non-numeric values are skipped.
    QVariant Aggregate(const TReportTerm &ATerm) const
    {
        const TReportTable *table = nullptr;
        if (!ATerm.DataSet.isEmpty())
            table = &Table(ATerm.DataSet);
        else if (!ATerm.Field.isEmpty())
            table = &TableForField(ATerm.Field);
        else if (!FFrames.isEmpty())
            table = FFrames.last().Table;
        else
            QUENLORA_RAISE(QStringLiteral("O modelo \"%1\" usa COUNT() fora de um bloco de dados.").arg(T.FileName));

        QList<int> all;
        const QList<int> *rows = nullptr;
        if (const Frame *frame = FrameOf(*table)) {
            rows = &frame->Rows;
        } else {
            all.reserve(table->RowCount());
            for (int i = 0; i < table->RowCount(); ++i)
                all.append(i);
            rows = &all;
        }
        // COUNT counts rows, null values included, and needs no column.
        if (ATerm.Function == u"COUNT")
            return int(rows->size());

        const int column = Column(*table, ATerm.Field);
        qint64 sum = 0;
        int count = 0;
        QVariant best;
        qint64 bestAmount = 0;
        for (const int row : *rows) {
            const QVariant value = table->Value(row, column);
            qint64 amount = 0;
            if (value.isNull() || !TReportEngine::ToAmount(value, amount))
                continue;
            ++count;
            sum += amount;
            // MIN keeps the smallest amount; every other function name keeps the largest.
            if (!best.isValid() || (ATerm.Function == u"MIN" ? amount < bestAmount : amount > bestAmount)) {
                best = value;
                bestAmount = amount;
            }
        }
        // SUM over no values is 0. AVG, MIN and MAX over no values are null, which formats as
        // empty text.
        if (ATerm.Function == u"SUM")
            return double(sum) / 10000.0;
        if (ATerm.Function == u"AVG")
            return count == 0 ? QVariant() : QVariant(double(sum) / 10000.0 / count);
        return count == 0 ? QVariant() : QVariant(double(bestAmount) / 10000.0);
    }

    QVariant Term(const TReportTerm &ATerm) const
    {
        switch (ATerm.Type) {
        case TReportTerm::Kind::Literal:
            return ATerm.Text;
        case TReportTerm::Kind::Variable:
            if (ATerm.Text == u"Page")
                return QString(PageMark);
            if (ATerm.Text == u"Pages")
                return QString(PagesMark);
            // Date is returned as a QDate so that date formats apply to it. Time and Now are
            // already text.
            if (ATerm.Text == u"Date")
                return QDate::currentDate();
            if (ATerm.Text == u"Time")
                return QTime::currentTime().toString(QStringLiteral("HH:mm"));
            if (ATerm.Text == u"Now")
                return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
            // Any other variable is the line number: the 1-based position in the innermost block,
            // or 0 outside every block.
            return FFrames.isEmpty() ? 0 : FFrames.last().Position + 1;   // Line
        case TReportTerm::Kind::Aggregate:
            return Aggregate(ATerm);
        case TReportTerm::Kind::Field: {
            const TReportTable &table = ATerm.DataSet.isEmpty() ? TableForField(ATerm.Field) : Table(ATerm.DataSet);
            const int column = Column(table, ATerm.Field);
            const int row = CurrentRow(table);
            return row < 0 ? QVariant() : table.Value(row, column);
        }
        }
        return {};
    }

    // Alternatives are tried in order, and the first whose plain text is not blank wins. For
    // example, an empty field followed by the literal "-" gives "-". When all are blank, the last
    // one's value is formatted.
    QString Evaluate(const TReportExpression &AExpression) const
    {
        QVariant value;
        for (const TReportTerm &term : AExpression.Alternatives) {
            value = Term(term);
            if (!PlainText(value).trimmed().isEmpty())
                break;
        }
        return TReportEngine::FormatValue(value, AExpression.Format, AExpression.FormatArgument);
    }

    bool Condition(const TReportExpression &AExpression) const
    {
        const bool value = Truthy(Evaluate(AExpression));
        return AExpression.Negate ? !value : value;
    }

    QString Text(const TReportText &AText) const
    {
        QString result;
        for (const auto &segment : AText.Segments)
            result += segment.IsExpression ? Evaluate(segment.Expression) : segment.Literal;
        return result;
    }

    // ---- measuring ------------------------------------------------------

    const QFontMetricsF &Metrics(const TReportStyle &AStyle)
    {
        // operator[] inserts a null pointer on the first lookup, which is then filled. The metrics
        // are held by pointer so the returned reference survives the hash growing.
        auto &metrics = FMetrics[&AStyle];
        if (!metrics)
            metrics = std::make_shared<QFontMetricsF>(TReportDocument::FontFor(AStyle), &FMeasure);
        return *metrics;
    }

    double LineHeight(const TReportStyle &AStyle)
    {
        // One line's font height plus top and bottom padding, in mm. It is the height of an item
        // whose H is negative.
        return Metrics(AStyle).height() / PxPerMm + 2 * AStyle.Padding * VerticalPaddingFactor;
    }

    QFont ScaledFont(const TReportStyle &AStyle, double AScale) const
    {
        QFont font = TReportDocument::FontFor(AStyle);
        if (AScale != 1.0)
            font.setPointSizeF(AStyle.Size * AScale);
        return font;
    }

    // Where each line of a text starts, as the painter will break it: at
    // word boundaries, inside a word only when the word alone is wider than
    // the cell (long e-mails).
    QList<int> LineStarts(const TReportStyle &AStyle, const QString &AText, double AWidth, double AScale = 1.0,
                          bool ANoWrap = false)
    {
        QString text = AText;
        text.replace(QLatin1Char('\n'), QChar::LineSeparator);
        QTextLayout layout(text, ScaledFont(AStyle, AScale), &FMeasure);
        QTextOption option(AStyle.HAlign);
        const bool wrap = AStyle.Wrap && !ANoWrap;
        option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::ManualWrap);
        layout.setTextOption(option);
        // The width excludes the left and right padding and is at least one pixel, so a zero-width
        // cell still lays out.
        const double width = std::max(1.0, (AWidth - 2 * AStyle.Padding) * PxPerMm);
        QList<int> starts;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            starts.append(line.textStart());
        }
        layout.endLayout();
        // Empty text still counts as one line starting at 0.
        if (starts.isEmpty())
            starts.append(0);
        return starts;
    }

    double LineSpacing(const TReportStyle &AStyle, double AScale)
    {
        if (AScale == 1.0)
            return Metrics(AStyle).lineSpacing() / PxPerMm;
        return QFontMetricsF(ScaledFont(AStyle, AScale), &FMeasure).lineSpacing() / PxPerMm;
    }

    // Empty text, and text on one line that either fits or may not wrap, is one font height plus
    // padding. Any other text takes its line count from LineStarts times the line spacing, plus
    // padding.
    double TextHeight(const TReportStyle &AStyle, const QString &AText, double AWidth, double AScale = 1.0,
                      bool ANoWrap = false)
    {
        std::unique_ptr<QFontMetricsF> scaled;
        if (AScale != 1.0)
            scaled = std::make_unique<QFontMetricsF>(ScaledFont(AStyle, AScale), &FMeasure);
        const QFontMetricsF &metrics = scaled ? *scaled : Metrics(AStyle);
        const bool wrap = AStyle.Wrap && !ANoWrap;
        const double pad = 2 * AStyle.Padding * VerticalPaddingFactor;
        if (AText.isEmpty())
            return metrics.height() / PxPerMm + pad;
        const double width = std::max(1.0, (AWidth - 2 * AStyle.Padding) * PxPerMm);
        if (!AText.contains(QLatin1Char('\n')) && (!wrap || metrics.horizontalAdvance(AText) <= width))
            return metrics.height() / PxPerMm + pad;
        const auto lines = LineStarts(AStyle, AText, AWidth, AScale, ANoWrap).size();
        return double(std::max<qsizetype>(1, lines)) * metrics.lineSpacing() / PxPerMm + pad;
    }

    // A code still too wide at the smallest readable size goes on more lines,
    // broken after its separators ("0001234567890123-" / "4") and, only where
    // a piece alone is too wide, between characters. Returns the lines joined
    // by line feeds.
    QString WrapCode(const TReportStyle &AStyle, const QString &AText, double AWidth, double AScale)
    {
        const QFontMetricsF metrics(ScaledFont(AStyle, AScale), &FMeasure);
        // A little narrower than the cell, so that the check for clipped
        // texts, which scales the full-size measure, agrees.
        const double width = std::max(1.0, (AWidth - 2 * AStyle.Padding) * PxPerMm * 0.98);
        // Splits after each separator, which stays at the end of its piece. For example,
        // "0001234567890123-4" gives "0001234567890123-" and "4".
        QStringList pieces;
        QString piece;
        for (const QChar c : AText) {
            piece += c;
            if (c == u'-' || c == u'/' || c == u'.' || c == u',' || c == u':' || c == u' ') {
                pieces << piece;
                piece.clear();
            }
        }
        if (!piece.isEmpty())
            pieces << piece;
        QStringList lines;
        QString line;
        for (const QString &part : std::as_const(pieces)) {
            // Greedy: pieces are joined onto the current line while it fits the width.
            if (metrics.horizontalAdvance(line + part) <= width) {
                line += part;
                continue;
            }
            if (!line.isEmpty())
                lines << line.trimmed();
            line.clear();
            // A piece too wide even on a line of its own is broken between characters. Each line
            // keeps at least one character.
            for (const QChar c : part) {
                if (!line.isEmpty() && metrics.horizontalAdvance(line + c) > width) {
                    lines << line;
                    line.clear();
                }
                line += c;
            }
        }
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
        return lines.join(QLatin1Char('\n'));
    }

    // The font scale at which the text's longest line fits the width.
    double ShrinkScale(const TReportStyle &AStyle, const QString &AText, double AWidth)
    {
        const double width = (AWidth - 2 * AStyle.Padding) * PxPerMm;
        double longest = 0;
        for (const QString &line : AText.split(QLatin1Char('\n')))
            longest = std::max(longest, Metrics(AStyle).horizontalAdvance(line));
        if (longest <= width || longest <= 0)
            return 1.0;
        return std::max(0.6, width / longest * 0.98);
    }

    // The font scale at which the longest word fits the width, so that a
    // title wraps between words and never inside one.
    double WordScale(const TReportStyle &AStyle, const QString &AText, double AWidth)
    {
        const double width = (AWidth - 2 * AStyle.Padding) * PxPerMm;
        double longest = 0;
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        for (const QString &word : AText.split(blanks, Qt::SkipEmptyParts))
            longest = std::max(longest, Metrics(AStyle).horizontalAdvance(word));
        if (longest <= width || longest <= 0)
            return 1.0;
        return std::max(0.6, width / longest * 0.98);
    }

    // Scales the full-size measure linearly rather than measuring again with the scaled font.
    double TextWidthMm(const TReportStyle &AStyle, const QString &AText, double AScale)
    {
        double longest = 0;
        for (const QString &line : AText.split(QLatin1Char('\n')))
            longest = std::max(longest, Metrics(AStyle).horizontalAdvance(line));
        return longest * AScale / PxPerMm;
    }

    // Page stays 0 here; Emit sets it when the band lands on a page.
    void Problem(Measured &ABand, TReportProblem::Kind AKind, const QString &AText)
    {
        TReportProblem problem;
        problem.Type = AKind;
        problem.Text = AText;
        ABand.Problems.append(problem);
    }

    // In a table band, an item's position and width are fractions of the table's width. A negative
    // TableWidth means the rest of the printable width from TableX. For example, FWidth 180,
    // TableX 10, RelX 0.25 and RelW 0.5 give x = 52.5 and w = 85. Elsewhere a negative W runs to
    // the right margin. A negative H is one line tall.
    QRectF ItemRect(const TReportBand &ABand, const TReportItem &AItem)
    {
        double x = AItem.X;
        double w = AItem.W;
        if (ABand.IsTable) {
            const double tableWidth = ABand.TableWidth < 0 ? FWidth - ABand.TableX : ABand.TableWidth;
            x = ABand.TableX + AItem.RelX * tableWidth;
            w = AItem.RelW * tableWidth;
        } else if (w < 0) {
            w = FWidth - x;
        }
        double h = AItem.H;
        if (h < 0)
            h = LineHeight(AItem.Style);
        return QRectF(x, AItem.Y, std::max(0.0, w), h);
    }

    // Measures a band as it will print: every text gets its box; a wrapped
    // text that needs more lines than its box holds grows, and pushes down
    // what stands below it (the frames around it grow with it). Numbers
    // never wrap: they get a smaller font instead. Whatever still does not
    // fit is recorded as a problem.
    Measured MeasureBand(const TReportBand &ABand)
    {
        Measured result;
        struct Growth {
            double Bottom;
            double Amount;
        };
        QList<Growth> growths;
        for (const TReportItem &item : ABand.Items) {
            // Conditions read the current row, so whether an item is shown can change from row to
            // row.
            if (item.HasCondition && !Condition(item.Condition))
                continue;
            Placed placed{&item, {}, {}};
            if (item.Type == TReportItem::Kind::Line) {
                // A negative X2 runs the line to the printable width.
                const double x2 = item.X2 < 0 ? FWidth : item.X2;
                placed.Rect = QRectF(QPointF(item.X, item.Y), QPointF(x2, item.Y2));
            } else {
                placed.Rect = ItemRect(ABand, item);
                if (item.Type == TReportItem::Kind::Text)
                    FitText(placed, result, growths);
            }
            result.Items.append(placed);
        }

        // Growths at the same line (cells of one row) count once, the largest.
        std::sort(growths.begin(), growths.end(), [](const Growth &a, const Growth &b) { return a.Bottom < b.Bottom; });
        QList<Growth> merged;
        for (const Growth &growth : growths) {
            if (!merged.isEmpty() && growth.Bottom - merged.last().Bottom < 0.05)
                merged.last().Amount = std::max(merged.last().Amount, growth.Amount);
            else
                merged.append(growth);
        }
        // An edge at AY moves down by every growth whose bottom is at or above it. A growing
        // item's own bottom therefore moves too. For example, a cell at 0–6 mm with growth (6, 4)
        // ends at 10, an item at 6–8 mm moves to 10–12, and a band of 8 mm becomes 12.
        auto offset = [&merged](double AY) {
            double total = 0;
            for (const Growth &growth : merged)
                if (growth.Bottom <= AY + 0.01)
                    total += growth.Amount;
            return total;
        };

        result.Height = ABand.Height + offset(ABand.Height);
        for (Placed &placed : result.Items) {
            if (placed.Item->Type == TReportItem::Kind::Line) {
                const double y1 = placed.Rect.top() + offset(placed.Rect.top());
                const double y2 = placed.Rect.bottom() + offset(placed.Rect.bottom());
                placed.Rect = QRectF(QPointF(placed.Rect.left(), y1), QPointF(placed.Rect.right(), y2));
                result.Height = std::max(result.Height, std::max(y1, y2));
                continue;
            }
            const double top = placed.Rect.top() + offset(placed.Rect.top());
            const double bottom = placed.Rect.bottom() + offset(placed.Rect.bottom());
            placed.Rect = QRectF(placed.Rect.left(), top, placed.Rect.width(), bottom - top);
            result.Height = std::max(result.Height, bottom);
        }
        // Stretching items that reach the band's foot fill it, so the cells
        // of a table row keep one height.
        for (Placed &placed : result.Items)
            if (placed.Item->Stretch && placed.Item->Type != TReportItem::Kind::Line
                && placed.Item->Y + (placed.Item->H < 0 ? 0 : placed.Item->H) >= ABand.Height - 0.01)
                placed.Rect.setBottom(std::max(placed.Rect.bottom(), result.Height));
        return result;
    }

    template <typename TGrowths>
    void FitText(Placed &APlaced, Measured &ABand, TGrowths &AGrowths)
    {
        const TReportItem &item = *APlaced.Item;
        const TReportStyle &style = item.Style;
        // The text is evaluated here, against the current row, and stored for Emit and Split.
        APlaced.Text = Text(item.Text);
        const QString &text = APlaced.Text;
        if (text.isEmpty())
            return;
        const double inner = APlaced.Rect.width() - 2 * style.Padding;
        const double natural = TextWidthMm(style, text, 1.0);

        // Shrink items never wrap and get a smaller font. At the 0.6 floor a single-line text that
        // is still too wide is broken into lines by WrapCode instead of being cut.
        if (item.Shrink) {
            APlaced.FontScale = ShrinkScale(style, text, APlaced.Rect.width());
            APlaced.NoWrap = true;
            // Too long even at the smallest size (a laboratory's long name):
            // more lines rather than a cut.
            if (!text.contains(QLatin1Char('\n')) && natural * APlaced.FontScale > inner + 0.05)
                APlaced.Text = WrapCode(style, text, APlaced.Rect.width(), APlaced.FontScale);
        } else if (IsCode(text) && !text.contains(QLatin1Char('\n'))) {
            APlaced.NoWrap = true;
            if (natural > inner + 0.01)
                APlaced.FontScale = ShrinkScale(style, text, APlaced.Rect.width());
            if (natural * APlaced.FontScale > inner + 0.05)
                APlaced.Text = WrapCode(style, text, APlaced.Rect.width(), APlaced.FontScale);
        } else if (style.Wrap) {
            APlaced.FontScale = WordScale(style, text, APlaced.Rect.width());
        }

        // The fast path: full size, not justified, one line, and fits. PaintPage then draws it
        // from the stored width without a text layout.
        if (APlaced.FontScale == 1.0 && !style.Justify && !text.contains(QLatin1Char('\n')) && natural <= inner) {
            APlaced.SingleLine = true;
            APlaced.TextWidth = natural;
            return;
        }
        // A non-wrapping text wider than its box is recorded as clipped. A one-line one cannot
        // grow, so measuring stops there.
        if (APlaced.NoWrap || !style.Wrap) {
            if (TextWidthMm(style, text, APlaced.FontScale) > inner + 0.05)
                Problem(ABand, TReportProblem::Kind::Clipped, text);
            if (!text.contains(QLatin1Char('\n')))
                return;
        }
        const double needed = TextHeight(style, text, APlaced.Rect.width(), APlaced.FontScale, APlaced.NoWrap);
        if (needed <= APlaced.Rect.height() + 0.05)
            return;
        // A Grow item asks to lengthen by the missing height at its bottom edge; any other item
        // records a clipped problem.
        if (item.Grow)
            AGrowths.append({APlaced.Rect.bottom(), needed - APlaced.Rect.height()});
        else
            Problem(ABand, TReportProblem::Kind::Clipped, text);
    }

    // ---- placing --------------------------------------------------------

    void Emit(const Measured &ABand, double ATop)
    {
        auto &ops = FDocument.Pages.last().Ops;
        for (const Placed &placed : ABand.Items) {
            TReportOp op;
            op.Style = &placed.Item->Style;
            switch (placed.Item->Type) {
            case TReportItem::Kind::Line:
                op.Type = TReportOp::Kind::Line;
                op.Line = QLineF(FLeft + placed.Rect.left(), ATop + placed.Rect.top(), FLeft + placed.Rect.right(),
                                 ATop + placed.Rect.bottom());
                break;
            case TReportItem::Kind::Rect:
                op.Type = TReportOp::Kind::Rect;
                break;
            case TReportItem::Kind::Image:
                op.Type = TReportOp::Kind::Image;
                op.Source = placed.Item->Source;
                break;
            case TReportItem::Kind::Text:
                op.Type = TReportOp::Kind::Text;
                op.Text = placed.Text;
                op.FontScale = placed.FontScale;
                op.NoWrap = placed.NoWrap;
                // The fast path required FontScale 1, so the style's full-size metrics give the
                // ascent and height.
                if (placed.SingleLine) {
                    const QFontMetricsF &metrics = Metrics(*op.Style);
                    op.SingleLine = true;
                    op.TextWidthMm = placed.TextWidth;
                    op.AscentMm = metrics.ascent() / PxPerMm;
                    op.LineHeightMm = metrics.height() / PxPerMm;
                }
                break;
            }
            if (op.Type != TReportOp::Kind::Line)
                op.Rect = placed.Rect.translated(FLeft, ATop);
            ops.append(op);
        }
        for (TReportProblem problem : ABand.Problems) {
            problem.Page = int(FDocument.Pages.size());
#ifndef NDEBUG
            qWarning("%s: %s", qPrintable(T.FileName), qPrintable(problem.Describe()));
#endif
            FDocument.Problems.append(problem);
        }
    }

    void ClosePage()
    {
        if (T.PageFooter.Defined && !FDocument.Pages.isEmpty()) {
            // Measured again on each page, so its expressions read the state at this page.
            const Measured footer = MeasureBand(T.PageFooter);
            Emit(footer, FPageBottom - FFooterHeight);
        }
    }

    // 0-based; -1 before the first page.
    int PageIndex() const { return int(FDocument.Pages.size()) - 1; }

    // Serials identify a block run even when two runs use the same table. The pointer stays valid
    // only until FFrames changes.
    Frame *FrameBySerial(int ASerial)
    {
        for (Frame &frame : FFrames)
            if (frame.Serial == ASerial)
                return &frame;
        return nullptr;
    }

    void NewPage()
    {
        if (!FDocument.Pages.isEmpty()) {
            // A heading that could not go along with what follows it.
            if (!FPlaced.isEmpty() && FPlaced.last().KeepWithNext && FPlaced.last().Band) {
                TReportProblem problem;
                problem.Type = TReportProblem::Kind::Orphan;
                problem.Page = PageIndex() + 1;
                problem.Text = FPlaced.last().Band->Name;
                FDocument.Problems.append(problem);
            }
            ClosePage();
            // Handed off before the next page is appended, so PageIndex still names the page that
            // was just closed.
            if (FSink)
                HandOff(PageIndex());
        }
        FDocument.Pages.append(TReportPage());
        FPlaced.clear();
        FY = FTop;
        if (T.PageHeader.Defined && (!T.PageHeader.HasCondition || Condition(T.PageHeader.Condition))) {
            const Measured header = MeasureBand(T.PageHeader);
            Emit(header, FY);
            FY += header.Height;
        }
        // Headers of the tables that go on from the previous page, and the
        // name of each record that goes on.
        FRepeating = true;
        const int page = PageIndex();
        for (const Frame &frame : FFrames) {
            // The frames are visited outermost first, so nested tables' headers stack in order.
            if (frame.HeadersPrinted) {
                for (const TReportBand &band : frame.Block->Headers) {
                    if (!band.Repeat || (band.HasCondition && !Condition(band.Condition)))
                        continue;
                    const Measured measured = MeasureBand(band);
                    Emit(measured, FY);
                    FY += measured.Height;
                }
            }
            const TReportBand &continued = frame.Block->Continued;
            // A continuation band is printed only when the current row started on an earlier page.
            // RowPage is -1 between rows, which excludes them.
            if (continued.Defined && frame.RowPage >= 0 && frame.RowPage < page
                && (!continued.HasCondition || Condition(continued.Condition))) {
                const Measured measured = MeasureBand(continued);
                Emit(measured, FY);
                FY += measured.Height;
            }
        }
        FRepeating = false;
        FBodyTop = FY;
    }

    bool AtPageTop() const { return FY <= FBodyTop + 0.01; }

    // Starts a new page. A heading (keep-with-next) or, when the band that
    // breaks asks for it, whatever band stands last on the page goes along
    // (with the headings before it), so that no heading ends a page and no
    // signature or last row stands alone. Nothing moves when that would
    // empty the page.
    void BreakPage(bool APullPrevious)
    {
        qsizetype from = FPlaced.size();
        if (!FPlaced.isEmpty() && (APullPrevious || FPlaced.last().KeepWithNext)) {
            from = FPlaced.size() - 1;
            while (from > 0 && FPlaced.at(from - 1).KeepWithNext)
                --from;
            // When the chain starts at the body top, moving it would leave the page empty, so
            // nothing moves.
            if (FPlaced.at(from).Top <= FBodyTop + 0.01)
                from = FPlaced.size();
        }
        if (from == FPlaced.size()) {
            NewPage();
            return;
        }
        const QList<PlacedBand> bands = FPlaced.mid(from);
        auto &ops = FDocument.Pages.last().Ops;
        const qsizetype firstOp = bands.first().FirstOp;
        const qsizetype firstProblem = bands.first().FirstProblem;
        // Bands record their start indexes in order, so everything from the first moved band's
        // index onward belongs to the moved bands.
        QList<TReportOp> moved = ops.mid(firstOp);
        ops.remove(firstOp, ops.size() - firstOp);
        QList<TReportProblem> problems = FDocument.Problems.mid(firstProblem);
        FDocument.Problems.remove(firstProblem, FDocument.Problems.size() - firstProblem);
        FPlaced.resize(from);

        // A header or a row that moves is printed by the move, not again by
        // the new page as a repeated header or a continuation.
        QList<Frame *> headers;
        QList<Frame *> rows;
        for (const PlacedBand &band : bands) {
            Frame *frame = band.Kind == Role::Other ? nullptr : FrameBySerial(band.FrameSerial);
            if (!frame)
                continue;
            // Cleared before NewPage so the new page does not repeat headers that arrive with the
            // move. Set again right after it.
            if (band.Kind == Role::Header && frame->HeadersPrinted) {
                frame->HeadersPrinted = false;
                headers.append(frame);
            } else if (band.Kind == Role::Row && frame->RowPage >= 0) {
                frame->RowPage = -1;
                rows.append(frame);
            }
        }
        NewPage();
        for (Frame *frame : headers)
            frame->HeadersPrinted = true;
        for (Frame *frame : rows)
            frame->RowPage = PageIndex();

        // For example, a band at 250 mm moving to a body top of 40 mm gives dy = -210.
        const double dy = FY - bands.first().Top;
        auto &page = FDocument.Pages.last().Ops;
        const qsizetype opBase = page.size();
        for (TReportOp &op : moved) {
            op.Rect.translate(0, dy);
            // Both the rect and the line are shifted; only the one that matches the op's type is
            // painted.
            op.Line.translate(0, dy);
            page.append(op);
        }
        const qsizetype problemBase = FDocument.Problems.size();
        for (TReportProblem &problem : problems) {
            problem.Page = PageIndex() + 1;
            FDocument.Problems.append(problem);
        }
        for (PlacedBand band : bands) {
            // Indexes are rebased from the old page's positions to the new page's.
            band.FirstOp = opBase + band.FirstOp - firstOp;
            band.FirstProblem = problemBase + band.FirstProblem - firstProblem;
            band.Top += dy;
            FPlaced.append(band);
        }
        // Layout resumes below the last moved band.
        FY = FPlaced.last().Top + FPlaced.last().Height;
    }

    // The record being printed, for messages: the innermost row that has a
    // code, else its position.
    QString CurrentRecord() const
    {
        for (auto it = FFrames.crbegin(); it != FFrames.crend(); ++it) {
            if (it->Rows.isEmpty())
                continue;
            const int row = it->Rows.at(std::min(it->Position, int(it->Rows.size()) - 1));
            const int column = it->Table->ColumnIndex(QStringLiteral("CODIGO"));
            if (column >= 0)
                return QStringLiteral("%1 código %2").arg(it->Table->Name(), PlainText(it->Table->Value(row, column)));
            return QStringLiteral("%1 linha %2").arg(it->Table->Name()).arg(it->Position + 1);
        }
        return QString();
    }

    // Raises with the band's name and the current record, which marks where the template or the
    // data needs a change.
    [[noreturn]] void FailToFit(const TReportBand &ABand) const
    {
        const QString record = CurrentRecord();
        QUENLORA_RAISE(QStringLiteral("O relatório \"%1\" não pôde ser montado: a faixa %2%3 não cabe na página "
                                      "nem dividida. Nada foi gravado.")
                           .arg(QFileInfo(T.FileName).completeBaseName(), ABand.Name,
                                record.isEmpty() ? QString() : QStringLiteral(" (registro %1)").arg(record)));
    }

    // Cuts a laid-out band at most AAvailable millimetres below its top, at a
    // line boundary of every text the cut crosses; what is below goes to
    // ARest, measured from its own top. False when nothing fits above the
    // cut (the first line of a text, an image).
    bool Split(Measured &ABand, double AAvailable, Measured &ARest)
    {
        struct Cut {
            QList<int> Starts;
            double Spacing = 0;
            double Pad = 0;
            int Lines = 0;     // lines above the cut
        };
        auto linesAbove = [&](const Placed &APlaced, double ACut, Cut &AInfo) {
            const TReportStyle &style = APlaced.Item->Style;
            AInfo.Starts = LineStarts(style, APlaced.Text, APlaced.Rect.width(), APlaced.FontScale, APlaced.NoWrap);
            AInfo.Spacing = LineSpacing(style, APlaced.FontScale);
            AInfo.Pad = 2 * style.Padding * VerticalPaddingFactor;
            // Padding is subtracted once, and a 0.01 tolerance keeps an exact fit. For example,
            // top 0, pad 1.2, spacing 4 and cut 10 give floor(8.81 / 4) = 2 lines, and the cut
            // becomes 0 + 2 * 4 + 1.2 = 9.2.
            AInfo.Lines = int(std::floor((ACut - APlaced.Rect.top() - AInfo.Pad + 0.01) / AInfo.Spacing));
            AInfo.Lines = std::clamp(AInfo.Lines, 0, int(AInfo.Starts.size()));
        };
        auto crosses = [](const QRectF &ARect, double ACut) {
            const QRectF r = ARect.normalized();
            return r.top() < ACut - 0.01 && r.bottom() > ACut + 0.01;
        };

        double cut = AAvailable;
        for (int round = 0; round < 16; ++round) {
            double next = cut;
            for (const Placed &placed : std::as_const(ABand.Items)) {
                if (!crosses(placed.Rect, cut))
                    continue;
                const QRectF r = placed.Rect.normalized();
                switch (placed.Item->Type) {
                case TReportItem::Kind::Line:
                    if (std::abs(placed.Rect.left() - placed.Rect.right()) > 0.01)
                        next = std::min(next, r.top());
                    break;
                case TReportItem::Kind::Image:
                    next = std::min(next, r.top());
                    break;
                case TReportItem::Kind::Rect:
                    break;
                case TReportItem::Kind::Text:
                    if (!placed.Text.isEmpty()) {
                        Cut info;
                        linesAbove(placed, cut, info);
                        // Only a text with lines left below the cut moves it. When none of its
                        // lines fit, the whole text goes to the next piece.
                        if (info.Lines < info.Starts.size())
                            next = std::min(next, info.Lines == 0 ? r.top()
                                                                   : r.top() + info.Lines * info.Spacing + info.Pad);
                    }
                    break;
                }
            }
            if (next >= cut - 0.001)
                break;
            cut = next;
        }
        // Less than 1 mm above the cut counts as nothing fitting.
        if (cut < 1.0)
            return false;

        // What lies below the cut moves up to the top of the next piece; the
        // lower halves of cut items open it (frames close again at its top),
        // and all of it moves down by the padding a cut text's first line needs.
        double shift = 0;
        QList<Placed> first;
        QList<Placed> rest;
        QList<qsizetype> opened;   // indexes in rest of the lower halves
        for (const Placed &placed : std::as_const(ABand.Items)) {
            const QRectF r = placed.Rect.normalized();
            // Items entirely above the cut stay, items below it move, and items it crosses are
            // halved.
            if (r.bottom() <= cut + 0.01) {
                first.append(placed);
                continue;
            }
            if (r.top() >= cut - 0.01) {
                rest.append(placed);
                continue;
            }
            Placed above = placed;
            Placed below = placed;
            if (placed.Item->Type == TReportItem::Kind::Line) {
                const double x = placed.Rect.left();
                above.Rect = QRectF(QPointF(x, r.top()), QPointF(x, cut));
                below.Rect = QRectF(QPointF(x, cut), QPointF(x, r.bottom()));
            } else {
                above.Rect.setBottom(cut);
                below.Rect = QRectF(r.left(), cut, r.width(), r.bottom() - cut);
                if (placed.Item->Type == TReportItem::Kind::Text && !placed.Text.isEmpty()) {
                    Cut info;
                    linesAbove(placed, cut, info);
                    above.SingleLine = false;
                    below.SingleLine = false;
                    // When all of a text's lines fit above, the lower half keeps its box but has
                    // no text.
                    if (info.Lines >= info.Starts.size()) {
                        below.Text.clear();
                    } else {
                        const int at = info.Starts.at(info.Lines);
                        QString head = placed.Text.left(at);
                        // Trailing spaces from the line break are dropped from the upper half.
                        while (!head.isEmpty() && head.back().isSpace())
                            head.chop(1);
                        above.Text = head;
                        below.Text = placed.Text.mid(at);
                        // The room the rest of the text needs, padding included. For example, 3
                        // lines × 4 mm + 1.2 = 13.2 mm against a lower half of 10 mm shifts the
                        // next piece down 3.2 mm.
                        const double needed = double(info.Starts.size() - info.Lines) * info.Spacing + info.Pad;
                        shift = std::max(shift, needed - below.Rect.height());
                    }
                }
            }
            first.append(above);
            opened.append(rest.size());
            rest.append(below);
        }
        for (Placed &placed : rest) {
            if (placed.Item->Type == TReportItem::Kind::Line) {
                placed.Rect = QRectF(QPointF(placed.Rect.left(), placed.Rect.top() - cut + shift),
                                     QPointF(placed.Rect.right(), placed.Rect.bottom() - cut + shift));
            } else {
                // Moved up by the cut and down by the shift.
                placed.Rect.translate(0, shift - cut);
            }
        }
        // Lower halves start at 0, so their frames reach the top of the piece rather than starting
        // at the shift.
        for (const qsizetype index : std::as_const(opened)) {
            Placed &placed = rest[index];
            if (placed.Item->Type == TReportItem::Kind::Line)
                placed.Rect = QRectF(QPointF(placed.Rect.left(), 0), placed.Rect.bottomRight());
            else
                placed.Rect.setTop(0);
        }

        ARest = Measured();
        ARest.Items = std::move(rest);
        ARest.Height = std::max(0.0, ABand.Height - cut + shift);
        ABand.Items = std::move(first);
        ABand.Height = cut;
        return true;
    }

    // Called before Emit so that FirstOp and FirstProblem point at this band's first op and
    // problem. The band belongs to the innermost running block.
    void Record(const TReportBand &ABand, Role ARole, bool AKeepWithNext)
    {
        PlacedBand placed;
        placed.FirstOp = FDocument.Pages.last().Ops.size();
        placed.FirstProblem = FDocument.Problems.size();
        placed.Top = FY;
        placed.KeepWithNext = AKeepWithNext;
        placed.Kind = ARole;
        placed.FrameSerial = FFrames.isEmpty() ? 0 : FFrames.last().Serial;
        placed.Band = &ABand;
        FPlaced.append(placed);
    }

    // Places a body band: on this page when it fits, else on a new page; a
    // band taller than a page is split at line boundaries and goes on over
    // as many pages as it needs, each with the page header and the repeated
    // headers. A band that cannot be split raises ExceptionQuenlora.
    void Place(const TReportBand &ABand, Role ARole = Role::Other, bool APullPrevious = false)
    {
        if (ABand.HasCondition && !Condition(ABand.Condition))
            return;
        if (ABand.NewPage && !AtPageTop())
            NewPage();
        Measured measured = MeasureBand(ABand);
        // MinSpace asks for at least that much room below, even when the band itself is shorter.
        const double needed = std::max(measured.Height, ABand.MinSpace);
        // Headers, and a row that heads detail blocks (a point and its
        // parameters), stay with what follows them.
        const bool keepWithNext = ABand.KeepWithNext || ARole == Role::Header
                                  || (ARole == Role::Row && !FFrames.last().Block->Children.isEmpty());
        if (FY + needed > FLimit + 0.01 && !AtPageTop()) {
            // What a new page holds goes there whole; a taller band starts
            // here, unless only a sliver of the page is left.
            constexpr double LeastStart = 15.0;
            // For example, with a 250 mm body, a 300 mm band starts here when 40 mm is left. With
            // only 10 mm left it goes to a new page first.
            if (measured.Height <= FLimit - FBodyTop + 0.01 || FLimit - FY < LeastStart)
                BreakPage(ABand.KeepWithPrevious || APullPrevious);
        }
        bool firstPiece = true;
        while (FY + measured.Height > FLimit + 0.01) {
            Measured rest;
            // If even its first line fails at the page top, nothing can place the band, so it
            // raises. On a later page, the first piece takes its heading along; later pieces just
            // continue.
            if (!Split(measured, FLimit - FY, rest)) {
                if (AtPageTop())
                    FailToFit(ABand);
                // Not even its first line fits here: the band starts on the
                // next page, with the heading before it.
                if (firstPiece)
                    BreakPage(ABand.KeepWithPrevious || APullPrevious);
                else
                    NewPage();
                continue;
            }
            // Each piece except the last is recorded without keep-with-next, so BreakPage never
            // drags it along.
            Record(ABand, ARole, false);
            Emit(measured, FY);
            FY += measured.Height;
            FPlaced.last().Height = measured.Height;
            // RowPage is set by the first piece, so the pages after it show the row's continuation
            // band.
            if (firstPiece && ARole == Role::Row)
                FFrames.last().RowPage = PageIndex();
            firstPiece = false;
            NewPage();
            measured = std::move(rest);
        }
        Record(ABand, ARole, keepWithNext);
        Emit(measured, FY);
        FY += measured.Height;
        FPlaced.last().Height = measured.Height;
        if (firstPiece && ARole == Role::Row)
            FFrames.last().RowPage = PageIndex();
    }

    void EmitNode(const TReportNode &ANode)
    {
        if (ANode.Band)
            Place(*ANode.Band);
        else if (ANode.Data)
            EmitData(*ANode.Data);
    }

    // Without a link, every row in table order. With a link, the rows whose child field has the
    // same plain text as the master field in the master's current row; none when the master has no
    // row. The match is exact text.
    QList<int> RowsOf(const TReportDataBlock &ABlock, const TReportTable &ATable)
    {
        QList<int> rows;
        if (ABlock.LinkChild.isEmpty()) {
            rows.reserve(ATable.RowCount());
            for (int i = 0; i < ATable.RowCount(); ++i)
                rows.append(i);
            return rows;
        }
        // The master row: the named data set, or the enclosing block's.
        const TReportTable *master = nullptr;
        if (!ABlock.LinkMasterDataSet.isEmpty())
            master = &Table(ABlock.LinkMasterDataSet);
        else if (!FFrames.isEmpty())
            master = FFrames.last().Table;
        else
            QUENLORA_RAISE(QStringLiteral("O bloco de \"%1\" tem link mas não está dentro de um bloco mestre; "
                                          "escreva link=\"CAMPO=DBMestre.CAMPO\".")
                               .arg(ABlock.DataSet));
        const int masterColumn = Column(*master, ABlock.LinkMaster);
        const int masterRow = CurrentRow(*master);
        if (masterRow < 0)
            return rows;
        const QString key = PlainText(master->Value(masterRow, masterColumn));

        const int childColumn = Column(ATable, ABlock.LinkChild);
        // The field name is upper-cased, so differently cased references share one index.
        const QString indexKey = ATable.Name() + QLatin1Char('\n') + ABlock.LinkChild.toUpper();
        auto it = FLinkIndex.find(indexKey);
        if (it == FLinkIndex.end()) {
            QHash<QString, QList<int>> index;
            for (int i = 0; i < ATable.RowCount(); ++i)
                index[PlainText(ATable.Value(i, childColumn))].append(i);
            it = FLinkIndex.insert(indexKey, index);
        }
        // A key with no rows gives an empty list.
        return it->value(key);
    }

    // Opens a frame, places the headers, then each row followed by its nested nodes, then the
    // footers, and closes the frame. Nested nodes run while this frame is on the stack, so they
    // see its current row.
    void EmitData(const TReportDataBlock &ABlock)
    {
        const TReportTable &table = Table(ABlock.DataSet);
        Frame frame;
        frame.Block = &ABlock;
        frame.Table = &table;
        frame.Rows = RowsOf(ABlock, table);
        frame.Serial = ++FNextSerial;
        FFrames.append(frame);

        const bool empty = FFrames.last().Rows.isEmpty();
        // An empty block that is not printed when empty shows only its Empty band, with no headers
        // or footers.
        if (empty && !ABlock.PrintIfEmpty) {
            if (ABlock.Empty.Defined)
                Place(ABlock.Empty);
            FFrames.removeLast();
            return;
        }

        // The headers go with the first row (or the empty note), or with as
        // much of a tall first row as starts the page: never alone at its foot.
        double needed = 0;
        for (const TReportBand &band : ABlock.Headers)
            if (!band.HasCondition || Condition(band.Condition))
                needed += std::max(MeasureBand(band).Height, band.MinSpace);
        double first = 0;
        if (!empty && ABlock.Row.Defined)
            first = MeasureBand(ABlock.Row).Height;
        else if (empty && ABlock.Empty.Defined)
            first = MeasureBand(ABlock.Empty).Height;
        needed += std::min(first, std::max(15.0, (FLimit - FBodyTop) / 4));
        if (FY + needed > FLimit + 0.01 && !AtPageTop())
            BreakPage(false);
        for (const TReportBand &band : ABlock.Headers)
            Place(band, Role::Header);
        // Set only after the headers are placed, so a break among them does not repeat them on the
        // page they continue to.
        FFrames.last().HeadersPrinted = true;

        if (empty) {
            if (ABlock.Empty.Defined)
                Place(ABlock.Empty);
        } else {
            const int count = int(FFrames.last().Rows.size());
            for (int i = 0; i < count; ++i) {
                FFrames.last().Position = i;
                // Reset for each row, so a continuation band refers only to the current row.
                FFrames.last().RowPage = -1;
                // The last of several plain rows never opens a page alone.
                const bool last = i == count - 1 && count > 1 && ABlock.Children.isEmpty();
                if (ABlock.Row.Defined)
                    Place(ABlock.Row, Role::Row, last);
                else
                    FFrames.last().RowPage = PageIndex();
                for (const TReportNode &child : ABlock.Children)
                    EmitNode(child);
            }
        }
        // Footers (totals) no longer repeat the headers if they open a page.
        FFrames.last().HeadersPrinted = false;
        FFrames.last().RowPage = -1;
        for (const TReportBand &band : ABlock.Footers)
            Place(band);
        FFrames.removeLast();
    }

    void ResolvePageNumbers()
    {
        for (int p = 0; p < FDocument.Pages.size(); ++p)
            ResolvePage(p, int(FDocument.Pages.size()));
    }

    // Only text ops can hold the marks.
    void ResolvePage(int APage, int ATotal)
    {
        const QString total = QString::number(ATotal);
        const QString number = QString::number(APage + 1);
        for (TReportOp &op : FDocument.Pages[APage].Ops) {
            if (op.Type != TReportOp::Kind::Text)
                continue;
            if (op.Text.contains(PageMark))
                op.Text.replace(PageMark, number);
            if (op.Text.contains(PagesMark))
                op.Text.replace(PagesMark, total);
        }
    }

    // Nothing reads a page's drawing once the page is closed (a band that
    // moves on is taken off the page before it closes), so it can go.
    void HandOff(int APage)
    {
        if (FTotal >= 0)
            ResolvePage(APage, FTotal);
        (*FSink)(FDocument, APage);
        FDocument.Pages[APage] = TReportPage();
    }

    const TReportEngine::TPageSink *FSink = nullptr;
    int FTotal = -1;
};

} // namespace

TReportDocument TReportEngine::Run(const std::shared_ptr<const TReportTemplate> &ATemplate, const TReportData &AData,
                                   const std::optional<TReportPageSetup> &APageSetup)
{
    TLayout layout(ATemplate, AData, APageSetup);
    TReportDocument document = layout.Run();
    // The signing certificate comes from the data's settings; layout does not use it.
    document.Signing = TReportSigner::FromSettings(AData);
    return document;
}

// Lays the report out twice. The first pass only counts the pages it hands off and discards them.
// The second fills "of N" with that count and hands each page to APage as soon as it closes. The
// returned document keeps the page slots, but each handed-off page's ops are emptied.
TReportDocument TReportEngine::Stream(const std::shared_ptr<const TReportTemplate> &ATemplate,
                                      const TReportData &AData, const TPageSink &APage,
                                      const std::optional<TReportPageSetup> &APageSetup)
{
    int total = 0;
    {
        const TPageSink contar = [&total](const TReportDocument &, int) { ++total; };
        TLayout counting(ATemplate, AData, APageSetup);
        counting.SetSink(&contar, -1);
        counting.Run();
    }
    TLayout layout(ATemplate, AData, APageSetup);
    layout.SetSink(&APage, total);
    TReportDocument document = layout.Run();
    document.Signing = TReportSigner::FromSettings(AData);
    return document;
}

// Converts a value to an integer in ten-thousandths. Integers are multiplied by 10000, and doubles
// are rounded to the nearest unit. Text must be a plain decimal with a dot and no grouping, or it
// returns false. For example, "-1500.56789": its fifth decimal 8 rounds up, giving 15000000 + 5678
// + 1 = 15005679, then -15005679.
bool TReportEngine::ToAmount(const QVariant &AValue, qint64 &AAmount)
{
    switch (AValue.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        AAmount = AValue.toLongLong() * 10000;
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        AAmount = std::llround(AValue.toDouble() * 10000.0);
        return true;
    default:
        break;
    }
    // Decimal text as the service sends it ("-1500.5"), read exactly.
    const QString text = AValue.toString().trimmed();
    static const QRegularExpression decimal(QStringLiteral(R"(^([+-]?)(\d+)(?:\.(\d*))?$)"));
    const auto match = decimal.match(text);
    if (!match.hasMatch())
        return false;
    QString fraction = match.captured(3);
    // Only the fifth decimal decides rounding, and it rounds the magnitude, so negatives round
    // away from zero.
    const bool roundUp = fraction.size() > 4 && fraction.at(4) >= QLatin1Char('5');
    // Short fractions are padded, e.g. ".5" becomes "5000".
    fraction = fraction.left(4).leftJustified(4, QLatin1Char('0'));
    qint64 amount = match.captured(2).toLongLong() * 10000 + fraction.toLongLong() + (roundUp ? 1 : 0);
    AAmount = match.captured(1) == u"-" ? -amount : amount;
    return true;
}

// Applies the named format to a value. An empty or unknown format gives PlainText's result.
QString TReportEngine::FormatValue(const QVariant &AValue, const QString &AFormat, const QString &AArgument)
{
    if (AFormat.isEmpty())
        return PlainText(AValue);
    const QString plain = PlainText(AValue);

    // Null or empty values give empty text, and non-numeric ones come back as plain text. "number"
    // takes its decimals from the argument, clamped to 0–4, or 2 when the argument is not an
    // integer. "currency" adds "R$ " before the two-decimal text.
    if (AFormat == u"money" || AFormat == u"currency" || AFormat == u"number" || AFormat == u"int") {
        qint64 amount = 0;
        if (AValue.isNull() || plain.isEmpty())
            return QString();
        if (!ToAmount(AValue, amount))
            return plain;
        if (AFormat == u"int")
            return Brazil().toString(double(std::llround(double(amount) / 10000.0)), 'f', 0);
        if (AFormat == u"number") {
            bool ok = false;
            const int decimals = AArgument.toInt(&ok);
            return AmountText(amount, ok ? std::clamp(decimals, 0, 4) : 2);
        }
        const QString text = AmountText(amount, 2);
        return AFormat == u"currency" ? QStringLiteral("R$ ") + text : text;
    }
    // An unreadable date comes back as plain text. An argument is used as a QLocale date pattern,
    // so month and day names come out in Portuguese.
    if (AFormat == u"date" || AFormat == u"datetime" || AFormat == u"time") {
        QDateTime dt;
        bool hasTime = false;
        if (!ToDateTime(AValue, dt, hasTime))
            return plain;
        if (!AArgument.isEmpty())
            return Brazil().toString(dt, AArgument);
        if (AFormat == u"date")
            return dt.toString(QStringLiteral("dd/MM/yyyy"));
        if (AFormat == u"time")
            return dt.toString(QStringLiteral("HH:mm"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    }
    if (AFormat == u"upper")
        return plain.toUpper();
    if (AFormat == u"lower")
        return plain.toLower();
    // The masks apply only when the digit count is exact, whatever punctuation the value already
    // has.
    if (AFormat == u"cnpj")
        return Mask(plain, QStringLiteral("00.000.000/0000-00"), 14);
    if (AFormat == u"cpf")
        return Mask(plain, QStringLiteral("000.000.000-00"), 11);
    if (AFormat == u"cep")
        return Mask(plain, QStringLiteral("00000-000"), 8);
    if (AFormat == u"yesno") {
        if (plain.isEmpty())
            return QString();
        // Empty stays empty. 1, S, SIM, TRUE and Y in any case are yes; anything else is no.
        const QString upper = plain.trimmed().toUpper();
        const bool yes = upper == u"1" || upper == u"S" || upper == u"SIM" || upper == u"TRUE" || upper == u"Y";
        return yes ? QStringLiteral("Sim") : QStringLiteral("Não");
    }
    if (AFormat == u"odd" || AFormat == u"even") {
        bool ok = false;
        const qint64 n = plain.toLongLong(&ok);
        if (!ok)
            return QString();
        // Gives "1" when the parity matches and empty otherwise, which Truthy reads as false, so
        // these formats suit conditions. For example, "3" with odd gives "1".
        return ((n % 2 != 0) == (AFormat == u"odd")) ? QStringLiteral("1") : QString();
    }
    // The affix is added only to a non-empty value, so an empty field prints nothing at all.
    if (AFormat == u"prefix")
        return plain.isEmpty() ? QString() : AArgument + plain;
    if (AFormat == u"suffix")
        return plain.isEmpty() ? QString() : plain + AArgument;
    if (AFormat == u"map") {
        // map:A=ABERTO;V=VENCIDO;*=OUTRO
        QString fallback = plain;
        // Pairs are split on ';' and each at its first '='; pairs without '=' are skipped. The
        // first key equal, ignoring case, to the trimmed value wins. With no match and no '*', the
        // value is returned as it is.
        for (const QString &pair : AArgument.split(QLatin1Char(';'))) {
            const int eq = pair.indexOf(QLatin1Char('='));
            if (eq < 0)
                continue;
            const QString key = pair.left(eq).trimmed();
            if (key == u"*")
                fallback = pair.mid(eq + 1);
            else if (key.compare(plain.trimmed(), Qt::CaseInsensitive) == 0)
                return pair.mid(eq + 1);
        }
        return fallback;
    }
    return plain;
}
