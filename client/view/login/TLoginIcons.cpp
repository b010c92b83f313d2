/*
 * Draws small line icons from an SVG body chosen by kind. The body is wrapped in an svg element
 * whose stroke takes the requested colour and rendered into a transparent pixmap sized for the
 * screen's pixel ratio. Icon pairs that pixmap with a disabled one drawn in the theme's
 * disabled-menu colour.
 */
#include "view/login/TLoginIcons.h"

#include "view/tema/TTema.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

namespace TLoginIcons {
namespace {
// Holds only the inner shapes of each kind, on a 24-unit grid; colour, width and line caps come
// from the wrapper built in Pixmap.
QString Body(TKind AKind)
{
    switch (AKind) {
    case TKind::Close:
        return QStringLiteral("<path d='M6 6l12 12M18 6L6 18'/>");
    case TKind::Settings:
        return QStringLiteral("<circle cx='12' cy='12' r='3.2'/>"
                              "<path d='M12 2.5v2.6M12 18.9v2.6M2.5 12h2.6M18.9 12h2.6M5.3 5.3l1.8 1.8M16.9 16.9l1.8 1.8"
                              "M5.3 18.7l1.8-1.8M16.9 7.1l1.8-1.8'/><circle cx='12' cy='12' r='6.6'/>");
    case TKind::Update:
        return QStringLiteral("<path d='M12 3v11M7.5 9.5L12 14l4.5-4.5'/><path d='M4 15v4.5h16V15'/>");
    case TKind::Eye:
        return QStringLiteral("<path d='M2 12s3.6-6.5 10-6.5S22 12 22 12s-3.6 6.5-10 6.5S2 12 2 12z'/>"
                              "<circle cx='12' cy='12' r='3'/>");
    case TKind::EyeOff:
        return QStringLiteral("<path d='M2 12s3.6-6.5 10-6.5S22 12 22 12s-3.6 6.5-10 6.5S2 12 2 12z'/>"
                              "<circle cx='12' cy='12' r='3'/><path d='M4 4l16 16'/>");
    case TKind::Folder:
        return QStringLiteral("<path d='M3 6.5h6l2 2h10v10H3z'/>");
    case TKind::Refresh:
        return QStringLiteral("<path d='M19.5 12a7.5 7.5 0 1 1-2.2-5.3'/><path d='M19.5 4v4h-4'/>");
    case TKind::User:
        return QStringLiteral("<circle cx='12' cy='8' r='4'/><path d='M4 21c0-4.4 3.6-7 8-7s8 2.6 8 7'/>");
    case TKind::Lock:
        return QStringLiteral("<rect x='5' y='10.5' width='14' height='10' rx='2'/><path d='M8 10.5V7.5a4 4 0 0 1 8 0v3'/>");
    case TKind::Server:
        return QStringLiteral("<rect x='3.5' y='4' width='17' height='6.5' rx='1.5'/><rect x='3.5' y='13.5' width='17' height='6.5' rx='1.5'/>"
                              "<path d='M7 7.2h.01M7 16.7h.01'/>");
    case TKind::Logo:
        // A drop over waves: water and soil samples.
        return QStringLiteral("<path d='M12 2.5C9 7 6.5 10 6.5 13.2a5.5 5.5 0 0 0 11 0C17.5 10 15 7 12 2.5z'/>"
                              "<path d='M2.5 20c2-1.2 3.5-1.2 5 0s3.5 1.2 5 0 3.5-1.2 5 0 3 1.2 4 0'/>");
    }
    // A kind not handled above gives an empty body, which renders as a blank transparent pixmap.
    return {};
}
}

// The 24-unit viewBox is scaled to fill the pixmap. For example, ASize 24 at ratio 2 gives 48×48
// device pixels, and setting the ratio on the pixmap makes it lay out as 24×24. Without an
// application object the ratio falls back to 1.
QPixmap Pixmap(TKind AKind, const QColor &AColor, int ASize)
{
    const QString svg = QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24' fill='none' "
                                       "stroke='%1' stroke-width='1.8' stroke-linecap='round' stroke-linejoin='round'>%2</svg>")
                            .arg(AColor.name(), Body(AKind));
    QSvgRenderer renderer(svg.toUtf8());
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(int(ASize * ratio), int(ASize * ratio));
    // A new pixmap's contents are undefined, so it is cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    // The painter is ended before the pixmap is changed and returned.
    painter.end();
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

// The enabled state uses the given colour and the disabled state uses the theme colour, so buttons
// grey out without extra code.
QIcon Icon(TKind AKind, const QColor &AColor, int ASize)
{
    QIcon icon(Pixmap(AKind, AColor, ASize));
    icon.addPixmap(Pixmap(AKind, TTema::Cor(TTema::TCor::MenuDesativado), ASize), QIcon::Disabled);
    return icon;
}
}
