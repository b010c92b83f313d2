#pragma once

#include "report/TReportTemplate.h"

#include <QLineF>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

class QPainter;
class QFont;
struct TSigningCertificate;

// One drawing instruction of a laid-out page, in millimetres from the page's
// top-left corner.
struct TReportOp {
    enum class Kind { Text, Line, Rect, Image };
    Kind Type = Kind::Text;
    QRectF Rect;
    QLineF Line;
    QString Text;
    const TReportStyle *Style = nullptr;   // owned by the document's template
    QString Source;
    double FontScale = 1.0;                // below 1 for texts shrunk to fit their width
    bool NoWrap = false;                   // numbers: painted on one line, never broken
    // Set by the layout for a text that fits on one line: its width and the
    // font's ascent and height, so painting needs no text layout of its own.
    bool SingleLine = false;
    double TextWidthMm = 0;
    double AscentMm = 0;
    double LineHeightMm = 0;
};

struct TReportPage {
    QList<TReportOp> Ops;
};

// A text that the page does not show whole, found while laying out: cut by
// its box or by the page's end, or a number too wide for its cell; or a
// heading left alone at the foot of a page.
struct TReportProblem {
    enum class Kind { Clipped, NumberTooWide, CutAtPageEnd, Orphan };
    Kind Type = Kind::Clipped;
    int Page = 0;          // 1-based
    QString Text;
    QString Describe() const;
};

// A report laid out in pages, ready to paint on any device (preview image,
// printer, PDF). Keeps its template alive because the operations point into it.
class TReportDocument {
public:
    QString Title;
    QSizeF PageSizeMm;
    QMarginsF MarginsMm;
    std::shared_ptr<const TReportTemplate> Template;
    QList<TReportPage> Pages;
    // Everything the layout could not show whole; empty for a sound template
    // with sound data. Debug builds also warn about each one as it is found.
    QList<TReportProblem> Problems;
    // The laboratory's certificate when the general settings name one: PDFs
    // of this document are then signed (see TReportSigner); printing ignores it.
    std::shared_ptr<const TSigningCertificate> Signing;

    int PageCount() const { return int(Pages.size()); }
    // The page layout to give a printer or PDF writer so that its page matches.
    QPageLayout PageLayout() const;
    // Paints one page; APxPerMm is the device's pixels per millimetre, and the
    // device's logical DPI must agree with it (fonts are sized in points).
    void PaintPage(QPainter &APainter, int APage, double APxPerMm) const;
    // The font that a style describes, for painting and measuring alike.
    static QFont FontFor(const TReportStyle &AStyle);
};
