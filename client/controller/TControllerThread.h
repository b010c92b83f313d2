#pragma once

#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <memory>

class QObject;
class QThread;
struct TControllerThreadTask;

// Runs work on a background thread and reports its end on the user-interface
// thread. Callers follow one pattern:
//   FThread->Mesage(u"Gerando parcelas"_s)
//       .OnFinalyProc([this] { if (!FThread->GetErroThread()) Refresh(); })
//       .Thread([=] { GenerateInstallments(); });
// When the task ends, on the user-interface thread: a failure (any exception)
// sets the error flag, is logged ("ERRO DE THREAD" block) and shown in the
// error dialog (a silent stop, EAbort, only sets the flag); then the
// completion procedure runs once and is forgotten.
// Work that touches widgets from inside the task goes through Syncronize.
//
// A runner given a context object (the window it works for) drops the
// completion procedure of a task that ends after that object is gone, so a
// closed window is never called back; the task's failure is still logged.
// The template gives every window's FControllerThread its window.
//
// The runner follows one task at a time: starting another one resets the
// error flag and follows the new thread (the previous task still ends and is
// reported). A running task keeps its runner alive until its end is handled.
class iControllerThread {
public:
    virtual ~iControllerThread() = default;
    // True when the last task followed ended with an exception; valid inside
    // the completion procedure and after WaitFor.
    [[nodiscard]] virtual bool GetErroThread() const = 0;
    // The running thread, or null once it has ended.
    [[nodiscard]] virtual QThread *GetThread() const = 0;
    // A description of the task (kept for diagnostics, shown nowhere).
    virtual iControllerThread &Mesage(const QString &AValue) = 0;
    // What to run on the user-interface thread when the next task ends.
    virtual iControllerThread &OnFinalyProc(std::function<void()> AProc) = 0;
    // The object the completions belong to (not owned): tasks started from
    // now on skip their completion procedure, and show no dialog, when it has
    // been destroyed by the time they end.
    virtual iControllerThread &Contexto(QObject *AContext) = 0;
    // True while a task started by this runner has not been handled yet.
    [[nodiscard]] virtual bool Ocupado() const = 0;
    // Runs AProc on the user-interface thread and waits until it has run. An
    // exception raised by AProc is raised again in the calling thread.
    virtual void Syncronize(const std::function<void()> &AProc) = 0;
    // Starts AProc on a new thread.
    virtual iControllerThread &Thread(std::function<void()> AProc) = 0;
    // Waits until the task has ended and its end handling has run. On the
    // user-interface thread it serves the task's Syncronize calls while it
    // waits and runs the end handling itself, so it never deadlocks.
    virtual void WaitFor() = 0;
};

class TControllerThread final : public iControllerThread,
                                public std::enable_shared_from_this<TControllerThread> {
public:
    [[nodiscard]] static std::shared_ptr<iControllerThread> New();
    ~TControllerThread() override;

    bool GetErroThread() const override;
    QThread *GetThread() const override;
    iControllerThread &Mesage(const QString &AValue) override;
    iControllerThread &OnFinalyProc(std::function<void()> AProc) override;
    iControllerThread &Contexto(QObject *AContext) override;
    bool Ocupado() const override;
    void Syncronize(const std::function<void()> &AProc) override;
    iControllerThread &Thread(std::function<void()> AProc) override;
    void WaitFor() override;

    [[nodiscard]] QString GetMesage() const { return FMesage; }

    // Syncronize without a runner: runs AProc on the user-interface thread
    // and waits. Called from inside a task, a WaitFor on that task serves it.
    static void RunOnUiThread(const std::function<void()> &AProc);

    // Program end: waits for the tasks still running, logs their failures
    // (no dialog, no completion procedure: their windows are gone) and frees
    // them. Called on the user-interface thread by the application object.
    static void FinishAll();

private:
    TControllerThread() = default;
    static void EndHandling(const std::shared_ptr<TControllerThreadTask> &ATask, bool AShutdown = false);
    static void WaitTask(const std::shared_ptr<TControllerThreadTask> &ATask);
    static void ReportFailure(const std::exception_ptr &AError, bool AShowDialog);

    QString FMesage;
    std::function<void()> FOnFinaly;
    QPointer<QObject> FContexto;
    bool FTemContexto = false;
    std::shared_ptr<TControllerThreadTask> FTask;
    bool FErro = false;
};
