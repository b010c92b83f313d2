/*
 * Runs a procedure on a new QThread for each Thread call and handles that task's end on the
 * user-interface thread. The task, the worker and the end handling share one
 * TControllerThreadTask: the worker stores its error and Finished flag there, and RunOnUiThread,
 * called from inside the task, queues its requests there. The worker's finished signal is queued
 * to the application object and handed to TRequisicaoUi::QuandoLivre, which leads to EndHandling.
 * EndHandling reports any failure, runs or drops the completion procedure, and releases the
 * runner. WaitFor and FinishAll can handle the end earlier; the EndHandled flag makes any later
 * call return at once.
 */
#include "controller/TControllerThread.h"

#include "core/TModelUtilsLog.h"
#include "core/TRequisicaoUi.h"
#include "core/TQuenloraMessage.h"
#include "core/TQuenloraUtilsGlobal.h"
#include "utils/TQuenloraAvisos.h"
#include "utils/TQuenloraExceptions.h"

#include <QCoreApplication>
#include <QList>
#include <QMetaObject>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <QWaitCondition>

namespace {

// One procedure handed to the user-interface thread. On the task path, Done is set under the
// task's Mutex so the waiting worker can see it. On the blocking path, Done stays unused because
// the connection itself waits.
struct TSyncRequest {
    std::function<void()> Proc;
    std::exception_ptr Error;
    bool Done = false;
};

// Set by the worker lambda only while its procedure runs, so an empty pointer tells RunOnUiThread
// that the caller is not inside a task. The pointer is weak, so this thread-local keeps nothing
// alive.
thread_local std::weak_ptr<TControllerThreadTask> tCurrentTask;

// Tasks whose end has not been handled yet, so the program's end can wait for them.
QMutex GLiveMutex;
// Entries are appended in Thread and removed in EndHandling. Because they are weak, a task freed
// elsewhere leaves an expired entry, which EndHandling and FinishAll skip.
QList<std::weak_ptr<TControllerThreadTask>> GLiveTasks;

// Also true when no QCoreApplication exists. Callers then run the procedure directly instead of
// posting it to an application object that is not there.
bool OnUiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

} // namespace

// One task: shared by the worker, the runner and the end handling. Guarded by
// Mutex except EndHandled and OnFinaly, which only the user-interface thread touches.
struct TControllerThreadTask {
    QMutex Mutex;
    QWaitCondition Changed;
    // Finished and Error are written together, under Mutex, only after the worker's procedure has
    // returned or thrown.
    bool Finished = false;
    std::exception_ptr Error;
    // First in, first out. Each request is taken under Mutex, so each one runs exactly once,
    // whichever caller of RunPending gets it.
    QList<std::shared_ptr<TSyncRequest>> Pending;

    bool EndHandled = false;
    std::function<void()> OnFinaly;
    QPointer<QObject> Contexto;
    // Needed because a null Contexto alone cannot tell "no context was given" apart from "the
    // context has been destroyed".
    bool TemContexto = false;
    // A QPointer, so it reads null once the QThread has been deleted, whether by deleteLater or by
    // WaitTask.
    QPointer<QThread> Worker;
    // Keeps the runner alive while the task runs; the runner in turn holds the task in FTask.
    // EndHandling moves this pointer out, which ends that mutual hold.
    std::shared_ptr<TControllerThread> Owner;

    // The lock is released while each Proc runs, so the task's mutex is never held during caller
    // code. Done is set and waiters are woken under the lock. A posted call that finds the queue
    // already emptied does nothing.
    void RunPending()
    {
        QMutexLocker lock(&Mutex);
        while (!Pending.isEmpty()) {
            const std::shared_ptr<TSyncRequest> request = Pending.takeFirst();
            lock.unlock();
            try {
                request->Proc();
            } catch (...) {
                request->Error = std::current_exception();
            }
            lock.relock();
            request->Done = true;
            Changed.wakeAll();
        }
    }
};

// The constructor is private, so make_shared cannot be used here. Ownership by shared_ptr is still
// required, because Thread calls shared_from_this.
std::shared_ptr<iControllerThread> TControllerThread::New()
{
    return std::shared_ptr<TControllerThread>(new TControllerThread());
}

TControllerThread::~TControllerThread() = default;

// Thread clears this flag. EndHandling sets it only when the failed task is still this runner's
// FTask.
bool TControllerThread::GetErroThread() const
{
    return FErro;
}

QThread *TControllerThread::GetThread() const
{
    return FTask ? FTask->Worker.data() : nullptr;
}

iControllerThread &TControllerThread::Mesage(const QString &AValue)
{
    FMesage = AValue;
    return *this;
}

iControllerThread &TControllerThread::OnFinalyProc(std::function<void()> AProc)
{
    FOnFinaly = std::move(AProc);
    return *this;
}

iControllerThread &TControllerThread::Contexto(QObject *AContext)
{
    FContexto = AContext;
    FTemContexto = AContext != nullptr;
    return *this;
}

bool TControllerThread::Ocupado() const
{
    // Checks only the current task. An earlier task that is still running does not make the runner
    // busy.
    return FTask && !FTask->EndHandled;
}

iControllerThread &TControllerThread::Thread(std::function<void()> AProc)
{
    auto task = std::make_shared<TControllerThreadTask>();
    // The completion procedure is taken over, not copied. A later Thread call without a new
    // OnFinalyProc therefore has no completion.
    task->OnFinaly = std::exchange(FOnFinaly, {});
    task->Contexto = FContexto;
    task->TemContexto = FTemContexto;
    task->Owner = shared_from_this();
    FErro = false;
    FTask = task;

    // The lambda holds the task by shared_ptr, so the task outlives both the runner and the
    // thread. The error is caught locally and stored under Mutex together with Finished; wakeAll
    // then releases WaitTask or WaitFor.
    QThread *worker = QThread::create([task, proc = std::move(AProc)] {
        tCurrentTask = task;
        std::exception_ptr error;
        try {
            if (proc)
                proc();
        } catch (...) {
            error = std::current_exception();
        }
        tCurrentTask.reset();
        QMutexLocker lock(&task->Mutex);
        task->Error = error;
        task->Finished = true;
        task->Changed.wakeAll();
    });
    task->Worker = worker;
    {
        QMutexLocker lock(&GLiveMutex);
        GLiveTasks.append(task);
    }
    // The application object lives on the user-interface thread, so the queued handler runs in
    // that thread's event loop.
    QObject *context = QCoreApplication::instance();
    // A request waiting on the user-interface thread holds the end back:
    // the completion may reload the very window that made the request.
    QObject::connect(worker, &QThread::finished, context,
                     [task] { TRequisicaoUi::QuandoLivre([task] { EndHandling(task); }); }, Qt::QueuedConnection);
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
    return *this;
}

void TControllerThread::Syncronize(const std::function<void()> &AProc)
{
    RunOnUiThread(AProc);
}

void TControllerThread::RunOnUiThread(const std::function<void()> &AProc)
{
    if (OnUiThread()) {
        AProc();
        return;
    }
    auto request = std::make_shared<TSyncRequest>();
    request->Proc = AProc;

    // From inside a task the request is queued on the task and a RunPending call is posted. Either
    // that posted call or a WaitTask on the user-interface thread serves it, whichever comes
    // first. The loop also guards against wakeups meant for other requests or for Finished.
    if (const std::shared_ptr<TControllerThreadTask> task = tCurrentTask.lock()) {
        // Queued on the task so that a WaitFor on the user-interface thread
        // can serve it; the posted call serves it when nobody waits.
        QMutexLocker lock(&task->Mutex);
        task->Pending.append(request);
        task->Changed.wakeAll();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [task] { task->RunPending(); }, Qt::QueuedConnection);
        while (!request->Done)
            task->Changed.wait(&task->Mutex);
    } else {
        // From any other thread the call blocks until the lambda has run on the user-interface
        // thread. The exception is captured inside the lambda so it does not escape into the event
        // loop.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [request] {
                try {
                    request->Proc();
                } catch (...) {
                    request->Error = std::current_exception();
                }
            },
            Qt::BlockingQueuedConnection);
    }
    // Rethrown on the calling thread, so a failure in the user-interface procedure becomes the
    // caller's failure.
    if (request->Error)
        std::rethrow_exception(request->Error);
}

void TControllerThread::WaitFor()
{
    // Waits only for the current task. With no task started, it returns at once.
    const std::shared_ptr<TControllerThreadTask> task = FTask;
    if (!task)
        return;

    // On the user-interface thread the worker's Syncronize calls must be served here, or both
    // threads would wait on each other. The queued finished handler that comes later finds
    // EndHandled already set.
    if (OnUiThread()) {
        WaitTask(task);
        EndHandling(task);
        return;
    }

    {
        // Off the user-interface thread, pending requests are served by the calls RunOnUiThread
        // posted. This thread only waits for Finished, then blocks until EndHandling has run on
        // the user-interface thread.
        QMutexLocker lock(&task->Mutex);
        while (!task->Finished)
            task->Changed.wait(&task->Mutex);
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [task] { EndHandling(task); }, Qt::BlockingQueuedConnection);
}

void TControllerThread::WaitTask(const std::shared_ptr<TControllerThreadTask> &ATask)
{
    QMutexLocker lock(&ATask->Mutex);
    // Pending requests are served before Finished is checked, so a worker waiting on a request is
    // released before this loop can block.
    for (;;) {
        if (!ATask->Pending.isEmpty()) {
            lock.unlock();
            ATask->RunPending();
            lock.relock();
            continue;
        }
        if (ATask->Finished)
            break;
        ATask->Changed.wait(&ATask->Mutex);
    }
    lock.unlock();
    // After the worker function returns the thread still has to exit, so it is joined before
    // deletion. A null Worker means deleteLater has already run.
    if (ATask->Worker) {
        ATask->Worker->wait();
        delete ATask->Worker.data();
    }
}

void TControllerThread::FinishAll()
{
    for (;;) {
        std::shared_ptr<TControllerThreadTask> task;
        {
            QMutexLocker lock(&GLiveMutex);
            // Pops live tasks one at a time, skipping expired entries, and releases GLiveMutex
            // before waiting, because EndHandling takes that same mutex again. The loop ends when
            // no live entry remains.
            while (!GLiveTasks.isEmpty() && !task)
                task = GLiveTasks.takeFirst().lock();
        }
        if (!task)
            return;
        WaitTask(task);
        EndHandling(task, true);
    }
}

void TControllerThread::EndHandling(const std::shared_ptr<TControllerThreadTask> &ATask, bool AShutdown)
{
    // Runs only on the user-interface thread, which is the only reader and writer of EndHandled. A
    // second call for the same task therefore returns here.
    if (ATask->EndHandled)
        return;
    ATask->EndHandled = true;
    {
        QMutexLocker lock(&GLiveMutex);
        GLiveTasks.removeIf([&ATask](const std::weak_ptr<TControllerThreadTask> &AEntry) {
            const auto entry = AEntry.lock();
            return !entry || entry == ATask;
        });
    }
    // A Syncronize call cannot be left behind (the worker waited for each),
    // but serve any stragglers before reporting.
    ATask->RunPending();

    std::exception_ptr error;
    {
        QMutexLocker lock(&ATask->Mutex);
        error = ATask->Error;
    }
    // The local copy keeps the runner alive until the completion procedure has returned, even if
    // the task's hold was the last one.
    const std::shared_ptr<TControllerThread> owner = std::move(ATask->Owner);
    // The window the task worked for was closed meanwhile: nobody is left to
    // call back or to show a dialog for.
    const bool orfa = ATask->TemContexto && !ATask->Contexto;
    if (error) {
        // A newer Thread call has its own fresh flag, so this failure is not written into it.
        if (owner && owner->FTask == ATask)
            owner->FErro = true;
        // A refusal is the user's to fix, not a fault: shown as a message
        // (when someone is left to read it) and never logged.
        const bool mostrar = !AShutdown && !orfa;
        if (TQuenloraAvisos::EhAviso(error)) {
            if (mostrar)
                TQuenloraAvisos::Mostrar(error);
        } else if (!TQuenloraExceptions::IsSilent(error)) {
            ReportFailure(error, mostrar);
        }
    }
    // At shutdown, or when the window is gone, the completion procedure is dropped without
    // running.
    if (AShutdown || orfa) {
        ATask->OnFinaly = nullptr;
        return;
    }
    if (ATask->OnFinaly) {
        // Cleared before it runs, so the task no longer holds the procedure once it has been used.
        const std::function<void()> proc = std::move(ATask->OnFinaly);
        ATask->OnFinaly = nullptr;
        QuenloraRun(proc);
    }
}

void TControllerThread::ReportFailure(const std::exception_ptr &AError, bool AShowDialog)
{
    // Secrets are masked before the text is split, so both the log and the dialog get the masked
    // text.
    const TQuenloraErrorParts parts =
        TQuenloraErrorParts::Split(TModelUtilsLog::MaskSecrets(TQuenloraExceptions::ExceptionText(AError)));

    QString osUser;
    // Any failure to read the operating-system user is swallowed and leaves that log field empty,
    // so the failure is still logged.
    try {
        osUser = TQuenloraUtilsGlobal::New()->ObterNomeUsuario();
    } catch (...) {
    }
    const QString systemUser = TQuenloraUtilsGlobal::NomeUsuarioSistema();

    TModelUtilsLog::Instance()
        ->AddTimesTamp()
        .LogMensage(QStringLiteral("............ERRO DE THREAD............"))
        .LogMensage(QStringLiteral("Usuário do Windows.......: ") + osUser)
        .LogMensage(QStringLiteral("Usuário do Sistema.......: ") + systemUser)
        .LogMensage(QStringLiteral("Classe Exceção...........: ") + parts.ClassName)
        .LogMensage(QStringLiteral("Unit.....................: ") + parts.UnitName)
        .LogMensage(QStringLiteral("Erro.....................: ") + parts.Mensagem)
        .SalvarLog();

    // The failure is logged before this check, so it reaches the log even when no dialog is shown.
    if (!AShowDialog)
        return;
    TQuenloraMessenger::Show({TQuenloraExceptions::Title, TQuenloraExceptions::Question,
                              parts.Mensagem, TiError, TyOK});
}
