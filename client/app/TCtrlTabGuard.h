#pragma once

#include <QObject>

// Keeps Ctrl+Tab (and Ctrl+Shift+Tab) from reaching any widget of the
// program, so it can never switch the pages of a tab control. Tab alone and
// Ctrl with any other key pass untouched. It is an event filter on the
// application object: it sees every key event before any widget does.
class TCtrlTabGuard final : public QObject {
    Q_OBJECT
public:
    // Installs the guard once; a second call while it is installed does nothing.
    static void Install();
    static void Uninstall();
    [[nodiscard]] static bool IsInstalled();

    // True for the key events the guard swallows.
    [[nodiscard]] static bool IsCtrlTab(const QEvent *AEvent);

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    explicit TCtrlTabGuard(QObject *AParent);
};
