/*
 * Paints one laid-out report page onto any QPainter device, and supplies the font and the page
 * layout that match what the layout engine measured. PaintPage walks the page's operations in
 * order and multiplies their millimetre coordinates by the device's pixels per millimetre. Images
 * go through a process-wide cache under one mutex, so a file is loaded once. Texts that the layout
 * marked as single-line are placed from the width, ascent and height it stored. Other texts go
 * through a clipped, formatted drawText. FontFor is the only place fonts are built, so painting
 * and measuring agree.
 */
#include "report/TReportDocument.h"

#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextOption>

namespace {

// Images are decoded once per process: the same logo is painted on every page
// of every report.
struct TImageCache {
    // Held for the whole of PaintImage, including the render itself, so a cached renderer or image
    // is never used by two painters at once.
    QMutex Lock;
    // Keyed by file path. A file that fails to load is stored as a null image, so it is tried only
    // once and then skipped.
    QHash<QString, QImage> Raster;
    // Invalid renderers are kept too, for the same reason. value() hands out a copy of the shared
    // pointer, not of the renderer.
    QHash<QString, std::shared_ptr<QSvgRenderer>> Vector;
};

// A function-local static: built on the first call, and its initialisation is thread-safe in
// C++11.
TImageCache &Images()
{
    static TImageCache cache;
    return cache;
}

// Scales the file to fit inside ARect with its aspect ratio kept, anchored at the top-left corner
// rather than centred. For example, a 200×100 image in a 50×50 rect is drawn 50×25 along the
// rect's top edge.
void PaintImage(QPainter &APainter, const QString &AFile, const QRectF &ARect)
{
    auto &cache = Images();
    QMutexLocker locker(&cache.Lock);
    // Only names ending in ".svg", in any case, are rendered as vectors; anything else is loaded
    // as a raster image.
    if (AFile.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        auto renderer = cache.Vector.value(AFile);
        if (!renderer) {
            renderer = std::make_shared<QSvgRenderer>(AFile);
            cache.Vector.insert(AFile, renderer);
        }
        if (!renderer->isValid())
            return;
        QSizeF size = renderer->defaultSize();
        size.scale(ARect.size(), Qt::KeepAspectRatio);
        renderer->render(&APainter, QRectF(ARect.topLeft(), size));
        return;
    }
    auto it = cache.Raster.find(AFile);
    if (it == cache.Raster.end())
        it = cache.Raster.insert(AFile, QImage(AFile));
    if (it->isNull())
        return;
    QSizeF size = it->size();
    size.scale(ARect.size(), Qt::KeepAspectRatio);
    APainter.drawImage(QRectF(ARect.topLeft(), size), *it);
}

} // namespace

// Builds a Portuguese message of the form page, kind, quoted text, with the text cut to 80
// characters. The last branch covers CutAtPageEnd.
QString TReportProblem::Describe() const
{
    const QString what = Type == Kind::Clipped         ? QStringLiteral("texto cortado pela caixa")
                       : Type == Kind::NumberTooWide ? QStringLiteral("número maior que a célula")
                       : Type == Kind::Orphan        ? QStringLiteral("título sozinho no fim da página")
                                                       : QStringLiteral("texto cortado no fim da página");
    return QStringLiteral("página %1: %2: \"%3\"").arg(Page).arg(what, Text.left(80));
}

// The layout measures with this same font at 1200 dpi. Any change here therefore changes line
// breaks as well as looks. Sizes are in points, so they depend on the device's DPI.
QFont TReportDocument::FontFor(const TReportStyle &AStyle)
{
    QFont font(AStyle.Family);
    font.setPointSizeF(AStyle.Size);
    font.setBold(AStyle.Bold);
    font.setItalic(AStyle.Italic);
    font.setUnderline(AStyle.Underline);
    // No ligatures: "fi" must stay two letters so that text copied or
    // searched in the PDF reads as typed.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

QPageLayout TReportDocument::PageLayout() const
{
    // A page wider than it is tall is passed as its portrait size plus Landscape orientation, e.g.
    // 297×210 mm becomes a 210×297 page turned. FuzzyMatch lets a size close to a standard one
    // take that standard's name. Margins are zero because op coordinates already include the
    // report's margins.
    const bool landscape = PageSizeMm.width() > PageSizeMm.height();
    const QSizeF portrait = landscape ? PageSizeMm.transposed() : PageSizeMm;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

void TReportDocument::PaintPage(QPainter &APainter, int APage, double APxPerMm) const
{
    // A page number outside the document paints nothing.
    if (APage < 0 || APage >= Pages.size())
        return;
    const double k = APxPerMm;
    auto scaled = [k](const QRectF &r) { return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k); };

    APainter.save();
    APainter.setRenderHint(QPainter::Antialiasing, true);
    APainter.setRenderHint(QPainter::TextAntialiasing, true);
    // The style whose font the painter currently holds, so consecutive texts of one style do not
    // rebuild the QFont. It is reset to null whenever the painter's font no longer matches a
    // style.
    const TReportStyle *currentFont = nullptr;
    for (const TReportOp &op : Pages.at(APage).Ops) {
        const TReportStyle &style = *op.Style;
        switch (op.Type) {
        case TReportOp::Kind::Line: {
            QPen pen(style.BorderColor.isValid() ? style.BorderColor : style.Color);
            // At least half a device pixel, so a zero border width still draws a visible hairline.
            pen.setWidthF(std::max(style.BorderWidth * k, 0.5));
            pen.setCapStyle(Qt::FlatCap);
            APainter.setPen(pen);
            APainter.drawLine(QLineF(op.Line.p1() * k, op.Line.p2() * k));
            break;
        }
        case TReportOp::Kind::Image:
            PaintImage(APainter, op.Source, scaled(op.Rect));
            break;
        case TReportOp::Kind::Rect:
        case TReportOp::Kind::Text: {
            const QRectF r = scaled(op.Rect);
            if (style.Fill.isValid())
                APainter.fillRect(r, style.Fill);
            if (op.Type == TReportOp::Kind::Text && !op.Text.isEmpty()) {
                // A shrunk text gets a one-off font at its scaled size.
                if (op.FontScale != 1.0) {
                    QFont font = FontFor(style);
                    font.setPointSizeF(style.Size * op.FontScale);
                    APainter.setFont(font);
                    currentFont = nullptr;
                } else if (currentFont != &style) {
                    APainter.setFont(FontFor(style));
                    currentFont = &style;
                }
                APainter.setPen(style.Color);
                const double pad = style.Padding * k;
                const QRectF inner = r.adjusted(pad, pad * 0.6, -pad, -pad * 0.6);
                // Alignment is computed by hand here. For example, right-aligned with the inner
                // right edge at 100 px and a 30 px text gives x = 70.
                if (op.SingleLine) {
                    // Most cells: one line placed by the layout's measures,
                    // much cheaper than a formatted text.
                    double x = inner.left();
                    if (style.HAlign & Qt::AlignRight)
                        x = inner.right() - op.TextWidthMm * k;
                    else if (style.HAlign & Qt::AlignHCenter)
                        x = inner.left() + (inner.width() - op.TextWidthMm * k) / 2;
                    double y = inner.top();
                    if (style.VAlign & Qt::AlignBottom)
                        y = inner.bottom() - op.LineHeightMm * k;
                    else if (style.VAlign & Qt::AlignVCenter)
                        y = inner.top() + (inner.height() - op.LineHeightMm * k) / 2;
                    // drawText at a point places the baseline there, so the ascent is added to the
                    // box's top.
                    APainter.drawText(QPointF(x, y + op.AscentMm * k), op.Text);
                } else {
                    // Justify replaces the horizontal alignment but keeps the vertical one.
                    QTextOption option(style.Justify ? (Qt::AlignJustify | style.VAlign)
                                                     : (style.HAlign | style.VAlign));
                    option.setWrapMode(style.Wrap && !op.NoWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                                                : QTextOption::ManualWrap);
                    APainter.save();
                    // The clip keeps text that overflows its box from painting over neighbouring
                    // cells. IntersectClip preserves any clip the caller set.
                    APainter.setClipRect(r, Qt::IntersectClip);
                    APainter.drawText(inner, op.Text, option);
                    APainter.restore();
                    currentFont = nullptr;   // restore() brought the previous font back
                }
            }
            // Border holds side letters l, t, r and b. Any four-letter value draws the whole
            // rectangle and leaves the switch through the break.
            if (!style.Border.isEmpty()) {
                QPen pen(style.BorderColor);
                pen.setWidthF(std::max(style.BorderWidth * k, 0.5));
                pen.setCapStyle(Qt::SquareCap);
                APainter.setPen(pen);
                if (style.Border.size() == 4) {
                    // No brush, so drawRect does not paint over the fill and text just drawn.
                    APainter.setBrush(Qt::NoBrush);
                    APainter.drawRect(r);
                    break;
                }
                if (style.Border.contains(QLatin1Char('l')))
                    APainter.drawLine(r.topLeft(), r.bottomLeft());
                if (style.Border.contains(QLatin1Char('t')))
                    APainter.drawLine(r.topLeft(), r.topRight());
                if (style.Border.contains(QLatin1Char('r')))
                    APainter.drawLine(r.topRight(), r.bottomRight());
                if (style.Border.contains(QLatin1Char('b')))
                    APainter.drawLine(r.bottomLeft(), r.bottomRight());
            }
            break;
        }
        }
    }
    APainter.restore();
}
