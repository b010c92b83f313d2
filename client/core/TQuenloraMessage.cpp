/*
 * Sends messages to a replaceable show proc kept in globals under one mutex, or falls back to a
 * stderr line that answers "no". ShowWith calls the proc directly on the user-interface thread, or
 * when no application exists. Otherwise it hands the call to the installed runner or to a blocking
 * queued call on the application object, then returns the answer that call stored.
 */
#include "core/TQuenloraMessage.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QThread>

#include <cstdio>

namespace {

QMutex GProcMutex;
TQuenloraMessenger::TShowProc GShowProc;
TQuenloraMessenger::TUiRunner GUiRunner;

bool ShowOnStderr(const TQuenloraMessage &AMessage)
{
    QString text = AMessage.Title;
    if (!AMessage.Question.isEmpty())
        text += QStringLiteral(" - ") + AMessage.Question;
    // Printed as "Title - Question: Body"; the " - Question" part is left out when the question is
    // empty.
    text += QStringLiteral(": ") + AMessage.Body + u'\n';
    std::fputs(text.toLocal8Bit().constData(), stderr);
    return false;
}

} // namespace

TQuenloraMessenger::TShowProc TQuenloraMessenger::SetShowProc(TShowProc AProc)
{
    QMutexLocker lock(&GProcMutex);
    TShowProc previous = std::move(GShowProc);
    GShowProc = std::move(AProc);
    return previous;
}

bool TQuenloraMessenger::HasShowProc()
{
    QMutexLocker lock(&GProcMutex);
    return bool(GShowProc);
}

bool TQuenloraMessenger::Show(const TQuenloraMessage &AMessage)
{
    TShowProc proc;
    {
        QMutexLocker lock(&GProcMutex);
        // The proc is copied and the lock released before showing, so a modal dialog never holds
        // the mutex and the proc may call SetShowProc itself.
        proc = GShowProc;
    }
    if (!proc)
        return ShowOnStderr(AMessage);
    return ShowWith(proc, AMessage);
}

bool TQuenloraMessenger::ShowWith(const TShowProc &AProc, const TQuenloraMessage &AMessage)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return AProc(AMessage);

    TUiRunner runner;
    {
        QMutexLocker lock(&GProcMutex);
        runner = GUiRunner;
    }
    bool answer = false;
    // Captures answer by reference. It is read after the runner or the blocking call returns, and
    // it stays false unless show has run by then.
    const std::function<void()> show = [&] { answer = AProc(AMessage); };
    if (runner)
        runner(show);
    else
        QMetaObject::invokeMethod(app, show, Qt::BlockingQueuedConnection);
    return answer;
}

void TQuenloraMessenger::SetUiRunner(TUiRunner ARunner)
{
    QMutexLocker lock(&GProcMutex);
    GUiRunner = std::move(ARunner);
}
