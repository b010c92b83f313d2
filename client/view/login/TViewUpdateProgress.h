#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// The update's progress window: the description, the version being
// installed, the current state and the download progress. It cannot be
// closed by the user while the update runs.
class TViewUpdateProgress final : public QDialog {
    Q_OBJECT
public:
    explicit TViewUpdateProgress(QWidget *AParent = nullptr);

    void SetDescription(const QString &AText);
    // Shows "Versão %s".
    void SetVersion(const QString &AVersion);
    void SetState(const QString &AState);
    // ATotal < 0: size unknown (busy bar).
    void SetProgress(qint64 AReceived, qint64 ATotal);
    // Lets the window close (at the end of the update).
    void AllowClose() { FAllowClose = true; }

    [[nodiscard]] QString State() const;

protected:
    void closeEvent(QCloseEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;

private:
    QLabel *FDescription = nullptr;
    QLabel *FVersion = nullptr;
    QLabel *FState = nullptr;
    QProgressBar *FBar = nullptr;
    bool FAllowClose = false;
};
