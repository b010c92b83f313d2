#pragma once

#include "core/TQuenloraMessage.h"

#include <QColor>
#include <QPainterPath>

class QPainter;
class QRectF;

// The five symbols of the message dialog and their two colours. Each symbol
// is one filled path laid out in a 100 x 100 box.
[[nodiscard]] QPainterPath VKIconPath(TIcon AIcon);
// Paints the title strip and the symbol.
[[nodiscard]] QColor VKAccentColor(TIcon AIcon);
// Paints the dialog's background.
[[nodiscard]] QColor VKBackgroundColor(TIcon AIcon);

// Fills APath scaled to fit ABox (keeping its proportions, centred).
void VKPaintPath(QPainter &APainter, const QPainterPath &APath, const QRectF &ABox,
                 const QColor &AColor);
