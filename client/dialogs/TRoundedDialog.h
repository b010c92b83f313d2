#pragma once

#include <QColor>
#include <QDialog>
#include <QPoint>

#include <functional>

class QKeyEvent;
class QLabel;
class QVBoxLayout;

// A borderless dialog with rounded corners, a thin frame line and a coloured
// title strip at the top; pressing the left mouse button on the strip moves
// the window with the mouse. Subclasses put their controls into
// ContentLayout().
class TRoundedDialog : public QDialog {
    Q_OBJECT
public:
    explicit TRoundedDialog(QWidget *AParent = nullptr);

    void SetBackgroundColor(const QColor &AColor);
    void SetTitleColor(const QColor &AColor);
    [[nodiscard]] QColor BackgroundColor() const { return FBackground; }
    [[nodiscard]] QColor TitleColor() const { return FTitleColor; }

    // The strip at the top; the subclass puts its title label into it.
    [[nodiscard]] QWidget *TitleStrip() const { return FTitleStrip; }
    [[nodiscard]] QVBoxLayout *ContentLayout() const { return FContent; }

    // Places the dialog in the middle of AOver's frame, or of the screen.
    void CentreOn(const QWidget *AOver);

    static constexpr QRgb FrameColor = 0xFFB0B5BB;
    static constexpr int Radius = 12;

protected:
    void paintEvent(QPaintEvent *AEvent) override;
    // The answer keys of a question dialog: Enter runs AOnEnter while
    // AEnterArea is shown, Escape runs AOnEscape while AEscapeArea is shown;
    // both keys are taken either way. False for any other key.
    bool AnswerKey(QKeyEvent *AEvent, const QWidget *AEnterArea, const std::function<void()> &AOnEnter,
                   const QWidget *AEscapeArea, const std::function<void()> &AOnEscape);
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    QWidget *FTitleStrip = nullptr;
    QVBoxLayout *FContent = nullptr;
    QColor FBackground = Qt::white;
    QColor FTitleColor = QColor(0x08, 0x6F, 0xFB);
    bool FDragging = false;
    QPoint FDragOffset;
};
