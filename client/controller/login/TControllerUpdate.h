#pragma once

#include "model/update/iModelUpdate.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QThread;
class TViewUpdateProgress;

// Runs the program's update: the progress window, the download and install
// on a worker thread, the retry questions and the restart. One update at a
// time in the process; while it runs the program does not terminate (the
// progress window refuses to close, and the end of the program waits for the
// worker).
class TControllerUpdate final : public QObject {
    Q_OBJECT
public:
    // The process-wide runner.
    static TControllerUpdate &Instance();
    [[nodiscard]] static bool Running();
    // Ends the program unless an update runs.
    static void Terminate();
    // How Terminate ends the program (default: the application's quit);
    // tests replace it.
    static inline std::function<void()> QuitProc;

    // Starts an update with the process-wide updater, already given its
    // catalogue, product key and version. Does nothing while one runs.
    void Start(std::shared_ptr<iModelUpdate> AUpdater, const QString &AVersionUpdate);

    // What happens after a successful install (default: start the program
    // again and end this one). Tests replace it.
    void SetRestart(std::function<void()> AProc) { FRestart = std::move(AProc); }

signals:
    // The update has ended, whatever the outcome (after the last dialog).
    void Finished(int AKind);

private:
    TControllerUpdate();
    void RunOnce();
    void HandleOutcome(const TModelUpdateOutcome &AOutcome);
    void End(int AKind);
    static void DefaultRestart();

    std::shared_ptr<iModelUpdate> FUpdater;
    QPointer<TViewUpdateProgress> FProgress;
    QPointer<QThread> FThread;
    std::function<void()> FRestart;
    bool FRunning = false;
};
