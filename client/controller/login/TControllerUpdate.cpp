/*
 * Drives one update at a time through a singleton. Start opens the progress window, then RunOnce
 * runs the updater's Install on a new QThread and relays state and progress back to this object's
 * thread through queued calls. When the thread finishes, HandleOutcome picks a path by outcome
 * kind: restart on success, a retry question on connection, download or corruption errors, or a
 * message for the rest. End is the one way out: it closes the window, clears the flag and the
 * updater, and emits Finished.
 */
#include "controller/login/TControllerUpdate.h"

#include "dialogs/TVKMessageDlg.h"
#include "view/login/TViewUpdateProgress.h"

#include <QApplication>
#include <QProcess>
#include <QThread>

namespace {
const QString kTitle = QStringLiteral("Atualização do sistema");

// Returns the dialog's answer, true meaning the user accepted the retry.
bool Ask(const QString &AQuestion, const QString &ADetails)
{
    return TVKMessageDlg::New()
        ->MsgTitle(kTitle)
        .MsgQuestion(AQuestion)
        .MsgBody(ADetails)
        .MsgIcon(TiQuestion)
        .MsgType(TyQuestion)
        .DisplayQuestion();
}

void Tell(const QString &ABody, TIcon AIcon)
{
    // The question line is emptied so only the body shows under the title.
    TVKMessageDlg::New()->MsgTitle(kTitle).MsgQuestion(QString()).MsgBody(ABody).MsgIcon(AIcon).MsgType(TyOK)
        .DisplayMessage();
}
}

TControllerUpdate &TControllerUpdate::Instance()
{
    // Built on the first call; every later call returns the same object.
    static TControllerUpdate *instance = new TControllerUpdate;
    return *instance;
}

bool TControllerUpdate::Running()
{
    return Instance().FRunning;
}

void TControllerUpdate::Terminate()
{
    // While an update runs this does nothing, so the program stays open until End clears FRunning.
    if (Running())
        return;
    if (QuitProc)
        QuitProc();
    else
        QCoreApplication::quit();
}

TControllerUpdate::TControllerUpdate()
    : FRestart(&TControllerUpdate::DefaultRestart)
{
    // The program's end waits for a running install: stopping it half-way
    // would leave the folder neither old nor new.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            // FThread is a QPointer and becomes null once the finished handler's deleteLater has
            // run; otherwise this blocks quit until Install returns.
            if (FThread)
                FThread->wait();
        });
}

void TControllerUpdate::DefaultRestart()
{
    // mid(1) drops the program path, so the new process gets the same options as this one.
    QProcess::startDetached(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
    QCoreApplication::quit();
}

void TControllerUpdate::Start(std::shared_ptr<iModelUpdate> AUpdater, const QString &AVersionUpdate)
{
    // A second Start while one runs, or an empty updater, is ignored without opening a window.
    if (FRunning || !AUpdater)
        return;
    FRunning = true;
    FUpdater = std::move(AUpdater);

    FProgress = new TViewUpdateProgress;
    // Closing deletes the window, and the QPointer FProgress then reads null; every later use
    // checks it.
    FProgress->setAttribute(Qt::WA_DeleteOnClose);
    FProgress->SetDescription(FUpdater->GetDescription());
    FProgress->SetVersion(AVersionUpdate);
    FProgress->SetState(QStringLiteral("Aguardando..."));
    FProgress->show();
    RunOnce();
}

void TControllerUpdate::RunOnce()
{
    // The outcome lives on the heap and is shared between the worker, which writes it, and the
    // finished handler, which reads it after the thread has ended.
    auto outcome = std::make_shared<TModelUpdateOutcome>();
    // A local copy keeps the updater alive for the worker even if End resets FUpdater.
    std::shared_ptr<iModelUpdate> updater = FUpdater;
    QPointer<TControllerUpdate> self(this);
    auto onState = [self](const QString &AState) {
        // Install calls these on the worker thread; the queued call moves the widget update onto
        // this object's thread.
        QMetaObject::invokeMethod(self, [self, AState] {
            if (self && self->FProgress)
                self->FProgress->SetState(AState);
        }, Qt::QueuedConnection);
    };
    auto onProgress = [self](qint64 AReceived, qint64 ATotal) {
        QMetaObject::invokeMethod(self, [self, AReceived, ATotal] {
            if (self && self->FProgress)
                self->FProgress->SetProgress(AReceived, ATotal);
        }, Qt::QueuedConnection);
    };
    QThread *thread = QThread::create([updater, outcome, onState, onProgress] {
        *outcome = updater->Install(onState, onProgress);
    });
    FThread = thread;
    // Queued, so HandleOutcome runs on this object's thread, and the QThread is freed only after
    // its finished signal has been delivered.
    connect(thread, &QThread::finished, this, [this, thread, outcome] {
        thread->deleteLater();
        HandleOutcome(*outcome);
    }, Qt::QueuedConnection);
    thread->start();
}

void TControllerUpdate::HandleOutcome(const TModelUpdateOutcome &AOutcome)
{
    using K = TModelUpdateOutcome::TKind;
    QString question;
    switch (AOutcome.Kind) {
    case K::Done:
        if (FProgress)
            FProgress->SetState(QStringLiteral("Feito!"));
        // End runs before the dialog, so the progress window closes and FRunning is already false
        // when the restart proc quits the program.
        End(int(AOutcome.Kind));
        Tell(QStringLiteral("Atualização bem-sucedida! Por favor, reinicie o aplicativo."), TiLike);
        if (FRestart)
            FRestart();
        return;
    case K::ConnectionError:
        question = QStringLiteral("Erro na conexão, cheque a sua conexão com a internet. Tentar novamente?");
        break;
    case K::DownloadError:
        question = QStringLiteral("Erro no Download. Tentar novamente?");
        break;
    case K::Corrupt:
        question = QStringLiteral("Arquivos corrompidos. Tentar novamente?");
        break;
    case K::NotNewer:
        End(int(AOutcome.Kind));
        Tell(AOutcome.Message, TiMessage);
        return;
    case K::Refused:
    case K::Failed:
        End(int(AOutcome.Kind));
        Tell(AOutcome.Message, TiError);
        return;
    }
    // Only the three retryable kinds reach here. A yes reruns Install with the same updater and
    // the same window; a no ends with that kind.
    if (Ask(question, AOutcome.Message)) {
        if (FProgress)
            FProgress->SetState(QStringLiteral("Aguardando..."));
        RunOnce();
        return;
    }
    End(int(AOutcome.Kind));
}

void TControllerUpdate::End(int AKind)
{
    if (FProgress) {
        // The window refuses to close until AllowClose is called.
        FProgress->AllowClose();
        FProgress->close();
    }
    FRunning = false;
    FUpdater.reset();
    emit Finished(AKind);
}
