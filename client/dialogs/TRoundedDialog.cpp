/*
 * Draws and drives a borderless modal dialog. The constructor stacks the title strip over a
 * content layout inside a root layout. paintEvent fills a rounded shape with the background
 * colour, paints the strip's area in the title colour clipped to that shape, and strokes the frame
 * line over both. The event filter on the strip turns a left press into a window move, asking the
 * window system first and otherwise tracking FDragging and FDragOffset across move and release
 * events. AnswerKey is a helper for the key handlers of subclasses.
 */
#include "dialogs/TRoundedDialog.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

TRoundedDialog::TRoundedDialog(QWidget *AParent)
    : QDialog(AParent, Qt::Dialog | Qt::FramelessWindowHint)
{
    // A translucent background keeps the corners outside the rounded path see-through, since
    // paintEvent fills only that path.
    setAttribute(Qt::WA_TranslucentBackground);
    setModal(true);

    auto *root = new QVBoxLayout(this);
    // The one-pixel margins keep the strip and the content inside the frame line drawn along the
    // widget's edge.
    root->setContentsMargins(1, 1, 1, 1);
    root->setSpacing(0);

    FTitleStrip = new QWidget(this);
    FTitleStrip->setObjectName(QStringLiteral("recTitle"));
    FTitleStrip->setMinimumHeight(42);
    FTitleStrip->setCursor(Qt::SizeAllCursor);
    // The dialog handles the strip's mouse events in eventFilter, so the strip needs no class of
    // its own.
    FTitleStrip->installEventFilter(this);
    root->addWidget(FTitleStrip);

    FContent = new QVBoxLayout;
    FContent->setContentsMargins(22, 16, 22, 18);
    FContent->setSpacing(10);
    // Stretch factor 1 gives all extra height to the content, while the strip keeps its minimum of
    // 42 pixels.
    root->addLayout(FContent, 1);
}

void TRoundedDialog::SetBackgroundColor(const QColor &AColor)
{
    FBackground = AColor;
    update();
}

void TRoundedDialog::SetTitleColor(const QColor &AColor)
{
    FTitleColor = AColor;
    update();
}

void TRoundedDialog::CentreOn(const QWidget *AOver)
{
    // adjustSize runs first so that width() and height() are the laid-out size. For example, a 460
    // x 200 dialog over an area centred at (800, 450) moves to (570, 350).
    adjustSize();
    QRect area;
    if (AOver && AOver->isVisible())
        area = AOver->frameGeometry();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // With no visible AOver and no primary screen, the area stays empty and the dialog keeps its
    // position.
    if (!area.isEmpty())
        move(area.center() - QPoint(width() / 2, height() / 2));
}

void TRoundedDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel frame stroke on pixel centres, so the widget's edge
    // does not cut it.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(frame, Radius, Radius);

    painter.fillPath(shape, FBackground);
    painter.save();
    // Clipping to the rounded shape makes the strip's top corners follow the rounding. The
    // rectangle grows one pixel left, right and up to cover the layout's margin.
    painter.setClipPath(shape);
    painter.fillRect(FTitleStrip->geometry().adjusted(-1, -1, 1, 0), FTitleColor);
    painter.restore();
    painter.setPen(QPen(QColor::fromRgba(FrameColor), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

bool TRoundedDialog::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == FTitleStrip) {
        switch (AEvent->type()) {
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(AEvent);
            if (mouse->button() != Qt::LeftButton)
                break;
            // The window manager moves the window best; where it cannot
            // (offscreen, some Wayland setups) we follow the mouse ourselves.
            if (windowHandle() && windowHandle()->startSystemMove())
                return true;
            // This is the fallback path. The cursor's offset from the window's top-left is kept so
            // that the window does not jump its corner to the cursor.
            FDragging = true;
            FDragOffset = mouse->globalPosition().toPoint() - frameGeometry().topLeft();
            // Returning true consumes the press, so the strip itself never sees it.
            return true;
        }
        case QEvent::MouseMove:
            if (FDragging) {
                auto *mouse = static_cast<QMouseEvent *>(AEvent);
                move(mouse->globalPosition().toPoint() - FDragOffset);
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (FDragging) {
                FDragging = false;
                return true;
            }
            break;
        default:
            break;
        }
    }
    // Other objects and unhandled events go on to QDialog's filter.
    return QDialog::eventFilter(AWatched, AEvent);
}

bool TRoundedDialog::AnswerKey(QKeyEvent *AEvent, const QWidget *AEnterArea, const std::function<void()> &AOnEnter,
                               const QWidget *AEscapeArea, const std::function<void()> &AOnEscape)
{
    switch (AEvent->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The key is accepted even when the area is hidden, so it is swallowed rather than passed
        // on. Both area pointers must be non-null.
        if (!AEnterArea->isHidden())
            AOnEnter();
        break;
    case Qt::Key_Escape:
        if (!AEscapeArea->isHidden())
            AOnEscape();
        break;
    default:
        // Other keys return false without being accepted, so the caller can hand them to the base
        // handler.
        return false;
    }
    AEvent->accept();
    return true;
}
