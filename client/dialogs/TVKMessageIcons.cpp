/*
 * Builds the message dialog's symbols as filled paths in a 100 x 100 box. It picks one symbol and
 * two colours for each TIcon, and paints a path scaled into any rectangle. Every symbol is made by
 * uniting and subtracting simple shapes, so holes such as the bubble's text lines come from
 * subtraction. Any TIcon value outside the five cases falls back to the message bubble and its
 * colours.
 */
#include "dialogs/TVKMessageIcons.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QTransform>
#include <QtMath>

namespace {

QPainterPath Bell()
{
    QPainterPath body;
    body.moveTo(50, 12);
    body.cubicTo(33, 12, 25, 25, 25, 41);
    body.lineTo(25, 57);
    body.cubicTo(25, 64, 19, 68, 13, 72);
    body.lineTo(87, 72);
    body.cubicTo(81, 68, 75, 64, 75, 57);
    body.lineTo(75, 41);
    body.cubicTo(75, 25, 67, 12, 50, 12);
    body.closeSubpath();

    QPainterPath extras;
    extras.setFillRule(Qt::WindingFill);
    extras.addEllipse(QPointF(50, 10), 6, 6);
    extras.addRoundedRect(QRectF(9, 70, 82, 8), 4, 4);
    QPainterPath dot;
    dot.addEllipse(QPointF(50, 88), 8, 8);
    // The unions merge the bell body, the knob on top, the rim bar and the clapper below into one
    // path.
    return body.united(extras).united(dot);
}

QPolygonF Octagon(double ARadius)
{
    QPolygonF polygon;
    for (int i = 0; i < 8; ++i) {
        // Starting at 22.5 degrees and stepping by 45 gives flat edges at top, bottom and sides.
        // For i = 0 the vertex is about (50 + 0.924·r, 50 + 0.383·r).
        const double angle = qDegreesToRadians(22.5 + 45.0 * i);
        polygon << QPointF(50 + ARadius * std::cos(angle), 50 + ARadius * std::sin(angle));
    }
    return polygon;
}

QPainterPath ErrorOctagon()
{
    QPainterPath outer;
    outer.addPolygon(Octagon(48));
    outer.closeSubpath();
    QPainterPath inner;
    inner.addPolygon(Octagon(39));
    inner.closeSubpath();

    QPainterPath bar;
    bar.addRoundedRect(QRectF(44, 24, 12, 52), 5, 5);
    const QTransform around = QTransform().translate(50, 50);
    // QTransform products apply left to right: the bar's centre (50, 50) moves to the origin,
    // rotates there, then moves back, so the bar turns about its own middle.
    const QPainterPath one = (QTransform().translate(-50, -50) * QTransform().rotate(45) * around).map(bar);
    const QPainterPath two = (QTransform().translate(-50, -50) * QTransform().rotate(-45) * around).map(bar);
    // The ring is 9 units thick (48 minus 39), and the two crossed bars lie across it.
    return outer.subtracted(inner).united(one).united(two);
}

QPainterPath Thumb()
{
    QPainterPath cuff;
    cuff.addRoundedRect(QRectF(6, 44, 18, 48), 3, 3);

    QPainterPath hand;
    hand.moveTo(30, 48);
    hand.lineTo(43, 29);
    hand.cubicTo(46, 23, 44, 15, 48, 10);
    hand.cubicTo(54, 4, 65, 9, 63, 20);
    hand.lineTo(59, 40);
    hand.lineTo(85, 40);
    hand.cubicTo(94, 40, 96, 51, 89, 54);
    hand.cubicTo(96, 58, 94, 67, 87, 68);
    hand.cubicTo(93, 71, 91, 80, 84, 80);
    hand.cubicTo(89, 84, 86, 92, 79, 92);
    hand.lineTo(30, 92);
    hand.closeSubpath();
    // The cuff is a separate rectangle to the left of the hand, and the union makes them one path.
    return cuff.united(hand);
}

QPainterPath Bubble()
{
    QPainterPath box;
    box.addRoundedRect(QRectF(5, 8, 90, 64), 13, 13);
    QPainterPath tail;
    tail.moveTo(22, 66);
    tail.lineTo(46, 66);
    tail.lineTo(17, 94);
    tail.closeSubpath();
    // The tail's top edge at y 66 lies inside the box, which reaches y 72, so the union has no
    // seam.
    return box.united(tail);
}

QPainterPath MessageBubble()
{
    QPainterPath lines;
    lines.setFillRule(Qt::WindingFill);
    lines.addRoundedRect(QRectF(20, 22, 60, 8), 4, 4);
    lines.addRoundedRect(QRectF(20, 36, 60, 8), 4, 4);
    lines.addRoundedRect(QRectF(20, 50, 38, 8), 4, 4);
    // The three bars are cut out as holes, and the last one is shorter.
    return Bubble().subtracted(lines);
}

QPainterPath QuestionBubble()
{
    QPainterPath hook;
    hook.moveTo(39, 31);
    hook.cubicTo(39, 17, 61, 17, 61, 30);
    hook.cubicTo(61, 39, 50, 40, 50, 50);
    // The stroker turns the hook's centre line into a filled outline 9 units wide with round ends.
    QPainterPathStroker stroker;
    stroker.setWidth(9);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    QPainterPath mark = stroker.createStroke(hook);
    mark.setFillRule(Qt::WindingFill);
    QPainterPath dot;
    dot.addEllipse(QPointF(50, 61), 5, 5);
    // Simplifying the stroke removes its self-overlaps before it is united with the dot and
    // subtracted from the bubble.
    return Bubble().subtracted(mark.simplified().united(dot));
}

} // namespace

QPainterPath VKIconPath(TIcon AIcon)
{
    switch (AIcon) {
    case TiAttention: return Bell();
    case TiError: return ErrorOctagon();
    case TiLike: return Thumb();
    case TiMessage: return MessageBubble();
    case TiQuestion: return QuestionBubble();
    }
    // Reached only for values that match no case.
    return MessageBubble();
}

QColor VKAccentColor(TIcon AIcon)
{
    switch (AIcon) {
    case TiAttention: return QColor(0xFF, 0xBE, 0x2E);
    case TiError: return QColor(0xD5, 0x43, 0x09);
    case TiLike: return QColor(0x00, 0xBD, 0xE3);
    case TiMessage: return QColor(0x9C, 0x3D, 0x10);
    case TiQuestion: return QColor(0x00, 0xBD, 0xE3);
    }
    return QColor(0x9C, 0x3D, 0x10);
}

QColor VKBackgroundColor(TIcon AIcon)
{
    switch (AIcon) {
    case TiAttention: return QColor(0xFA, 0xF3, 0xD1);
    case TiError: return QColor(0xF4, 0xE3, 0xDB);
    case TiLike: return QColor(0xE7, 0xF6, 0xF8);
    case TiMessage: return QColor(0xE7, 0xF6, 0xF8);
    case TiQuestion: return QColor(0xF4, 0xE3, 0xDB);
    }
    return QColor(0xE7, 0xF6, 0xF8);
}

void VKPaintPath(QPainter &APainter, const QPainterPath &APath, const QRectF &ABox,
                 const QColor &AColor)
{
    const QRectF bounds = APath.boundingRect();
    // An empty bounding box or target would make the scale a division by zero or zero, so nothing
    // is painted.
    if (bounds.isEmpty() || ABox.isEmpty())
        return;
    // Taking the smaller ratio keeps the proportions. For example, bounds of 90 x 86 in a 64 x 64
    // box give min(0.711, 0.744) = 0.711.
    const double scale = std::min(ABox.width() / bounds.width(), ABox.height() / bounds.height());
    QTransform transform;
    // These apply to points in reverse order of the calls: the path's centre goes to the origin,
    // is scaled, then lands on the box's centre.
    transform.translate(ABox.center().x(), ABox.center().y());
    transform.scale(scale, scale);
    transform.translate(-bounds.center().x(), -bounds.center().y());
    // save and restore leave the caller's pen, brush and render hints as they were.
    APainter.save();
    APainter.setRenderHint(QPainter::Antialiasing);
    APainter.setPen(Qt::NoPen);
    APainter.setBrush(AColor);
    APainter.drawPath(transform.map(APath));
    APainter.restore();
}
