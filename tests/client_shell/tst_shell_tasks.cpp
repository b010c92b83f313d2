/*
 * Exercises the background-task runner inside a test application. Each test creates a runner and
 * may chain a progress message and a completion procedure. It then starts a task on a worker
 * thread and either waits for it or lets the event loop report the end. A temporary log and a
 * message recorder capture what the runner writes and shows, so tests can check the failure flag,
 * the log block and the dialog for each kind of exception. Other tests cover calls back to the
 * user-interface thread while it waits, waiting from a third thread, runner lifetime, shutdown,
 * and the single instances handed out by the controller and the memory trimmer.
 */
#include "ShellTestSupport.h"

#include "app/TQuenloraApplication.h"
#include "controller/TClearMemory.h"
#include "controller/TController.h"
#include "controller/TControllerThread.h"
#include "core/ExceptionQuenlora.h"
#include "core/ExceptionQuenloraAviso.h"
#include "core/TQuenloraUtilsGlobal.h"
#include "dialogs/TVKMessageDlg.h"
#include "utils/validation/EAbort.h"

#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <stdexcept>

class TestShellTasks : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { ResetUnexpectedWarnings(); }
    // Runs after every test and data row; any warning collected since init makes that row fail.
    void cleanup() { QCOMPARE(UnexpectedWarnings(), QStringList()); }

    void endHandling_data();
    void endHandling();
    void endHandlingWithoutWaiting();
    void refusalInTaskIsAMessage();
    void nextTaskResetsFlag();
    void waitForServesSyncronize();
    void syncronizeRaisesInTask();
    void questionFromTaskWhileWaiting();
    void waitForFromAnotherThread();
    void runnerKeptAliveUntilEnd();
    void programEndWaitsForTasks();
    void controllerCreatesOnce();
    void clearMemory();
};

namespace {

// Stored as int in the data table; RunOutcome maps each value to one kind of throw, and Success
// throws nothing.
enum TOutcome { Success, ProgramError, StandardError, UnknownError, SilentStop };

// Throws the exception chosen by the outcome; the default branch, Success included, returns
// normally so the task ends without error. For example, UnknownError throws the int 7, which the
// table expects to be reported as "Erro desconhecido.".
void RunOutcome(int AOutcome)
{
    switch (AOutcome) {
    case ProgramError:
        throw ExceptionQuenlora(QStringLiteral("Falha ao gerar parcelas"), QStringLiteral("TModelUtilsParcelas"),
                                QStringLiteral("Quenlora.Model.Utils.Parcelas"));
    case StandardError:
        throw std::runtime_error("disco cheio");
    case UnknownError:
        throw 7;
    case SilentStop:
        throw EAbort();
    default:
        break;
    }
}

} // namespace

void TestShellTasks::initTestCase()
{
    // Fixes the system user name so the "Usuário do Sistema" log line has a known value to
    // compare.
    TQuenloraUtilsGlobal::SetNomeUsuarioSistemaProvider([] { return QStringLiteral("Maria da Silva"); });
}

// Each row gives the outcome, whether the failure flag must end up set, and the class, unit and
// message expected in the log and dialog, left empty where the exception carries none.
void TestShellTasks::endHandling_data()
{
    QTest::addColumn<int>("outcome");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("unitName");
    QTest::addColumn<QString>("message");

    QTest::newRow("success") << int(Success) << false << QString() << QString() << QString();
    QTest::newRow("program error") << int(ProgramError) << true << QStringLiteral("TModelUtilsParcelas")
                                   << QStringLiteral("Quenlora.Model.Utils.Parcelas")
                                   << QStringLiteral("Falha ao gerar parcelas");
    // Any other exception is a failure too, reported the same way.
    QTest::newRow("standard error") << int(StandardError) << true << QString() << QString()
                                    << QStringLiteral("disco cheio");
    QTest::newRow("unknown error") << int(UnknownError) << true << QString() << QString()
                                   << QStringLiteral("Erro desconhecido.");
    // Already reported to the user: a failure, but nothing more is shown or logged.
    QTest::newRow("silent stop") << int(SilentStop) << true << QString() << QString() << QString();
}

void TestShellTasks::endHandling()
{
    QFETCH(int, outcome);
    QFETCH(bool, failed);
    QFETCH(QString, className);
    QFETCH(QString, unitName);
    QFETCH(QString, message);

    TTemporaryLog log;
    TGravadorMensagens recorder(false);
    auto runner = TControllerThread::New();
    int completions = 0;
    // Starts at the opposite of the expected flag, so the comparison below only passes if the
    // completion really stored the flag.
    bool flagInCompletion = !failed;
    bool completionOnUiThread = false;
    bool ranOnWorker = false;
    runner->Mesage(QStringLiteral("Gerando parcelas"))
        .OnFinalyProc([&] {
            ++completions;
            // Read inside the completion, which shows the flag is already set before the
            // completion runs.
            flagInCompletion = runner->GetErroThread();
            completionOnUiThread = QThread::currentThread() == qApp->thread();
        })
        .Thread([&ranOnWorker, outcome] {
            ranOnWorker = QThread::currentThread() != qApp->thread();
            RunOutcome(outcome);
        });
    // Blocks until the task and its completion are done, so every check below sees the final
    // state.
    runner->WaitFor();

    QVERIFY(ranOnWorker);
    QCOMPARE(completions, 1);
    QVERIFY(completionOnUiThread);
    QCOMPARE(flagInCompletion, failed);
    QCOMPARE(runner->GetErroThread(), failed);
    // After the end the runner no longer holds a worker thread.
    QVERIFY(runner->GetThread() == nullptr);

    const QStringList lines = log.Lines();
    // A silent stop counts as a failure yet writes no log and shows no message.
    if (!failed || outcome == SilentStop) {
        QVERIFY(lines.isEmpty());
        QVERIFY(recorder.Mensagens.isEmpty());
    } else {
        // Seven log lines: a framed header, a title, two user lines, then class, unit and message;
        // class and unit stay empty for non-program errors.
        QCOMPARE(lines.size(), 7);
        // Opening brace, twenty equals signs, any text, twenty equals signs, closing brace.
        QVERIFY(QRegularExpression(QStringLiteral(R"(^\{={20}.+={20}\}$)")).match(lines.at(0)).hasMatch());
        QCOMPARE(lines.at(1), QStringLiteral("............ERRO DE THREAD............"));
        QVERIFY(lines.at(2).startsWith(QStringLiteral("Usuário do Windows.......: ")));
        QCOMPARE(lines.at(3), QStringLiteral("Usuário do Sistema.......: Maria da Silva"));
        QCOMPARE(lines.at(4), QStringLiteral("Classe Exceção...........: ") + className);
        QCOMPARE(lines.at(5), QStringLiteral("Unit.....................: ") + unitName);
        QCOMPARE(lines.at(6), QStringLiteral("Erro.....................: ") + message);
        QCOMPARE(recorder.Mensagens.size(), 1);
        QCOMPARE(recorder.Mensagens.first().Title, QStringLiteral("Quenlora - Erros internos do sistema"));
        QCOMPARE(recorder.Mensagens.first().Question, QStringLiteral("Para ver o erro completo acesse o arquivo de log."));
        QCOMPARE(recorder.Mensagens.first().Body, message);
        QCOMPARE(recorder.Mensagens.first().Icon, TiError);
    }
    // The completion procedure is forgotten once it has run.
    runner->Thread([] {});
    // This second task sets no completion, so the count staying at one shows the earlier procedure
    // was dropped.
    runner->WaitFor();
    QCOMPARE(completions, 1);
}

void TestShellTasks::endHandlingWithoutWaiting()
{
    TTemporaryLog log;
    TGravadorMensagens recorder(false);
    auto runner = TControllerThread::New();
    bool done = false;
    runner->OnFinalyProc([&] { done = true; }).Thread([] { RunOutcome(ProgramError); });
    // Nobody waits: the end is reported through the event loop.
    QTRY_VERIFY(done);
    // By the time the completion has run, the flag is set and the error dialog has already been
    // recorded.
    QVERIFY(runner->GetErroThread());
    QCOMPARE(recorder.Mensagens.size(), 1);
}

// A warning exception still marks the task as failed, but it is shown as an attention message
// titled "Sistema" and nothing goes to the log.
void TestShellTasks::refusalInTaskIsAMessage()
{
    TTemporaryLog log;
    TGravadorMensagens recorder(false);
    auto runner = TControllerThread::New();
    bool flagInCompletion = false;
    runner->Mesage(QStringLiteral("Transferindo"))
        .OnFinalyProc([&] { flagInCompletion = runner->GetErroThread(); })
        .Thread([] {
            throw ExceptionQuenloraAviso(QStringLiteral("O campo, Valor da transferência, precisa ser maior que zero."));
        });
    runner->WaitFor();
    // Still a failure: the caller must not go on...
    QVERIFY(flagInCompletion);
    QVERIFY(runner->GetErroThread());
    // ...but the user reads a message, and the log holds no fault.
    QCOMPARE(recorder.Mensagens.size(), 1);
    QCOMPARE(recorder.Mensagens.first().Title, QStringLiteral("Sistema"));
    QCOMPARE(recorder.Mensagens.first().Body, QStringLiteral("O campo, Valor da transferência, precisa ser maior que zero."));
    QCOMPARE(recorder.Mensagens.first().Icon, TiAttention);
    QVERIFY(log.Lines().isEmpty());
}

void TestShellTasks::nextTaskResetsFlag()
{
    TTemporaryLog log;
    TGravadorMensagens recorder(false);
    auto runner = TControllerThread::New();
    runner->Thread([] { RunOutcome(ProgramError); });
    runner->WaitFor();
    QVERIFY(runner->GetErroThread());

    QSemaphore release;
    // The task blocks on the semaphore, so the check below proves the flag is cleared when a task
    // starts, not when it ends.
    runner->Thread([&release] { release.acquire(); });
    QVERIFY(!runner->GetErroThread());
    release.release();
    runner->WaitFor();
    QVERIFY(!runner->GetErroThread());
}

void TestShellTasks::waitForServesSyncronize()
{
    TTemporaryLog log;
    TGravadorMensagens recorder(false);
    auto runner = TControllerThread::New();
    QStringList seen;
    // Each Syncronize call from the worker must run on the user-interface thread while that thread
    // sits in WaitFor; the recorded order 0, 1, 2 shows the calls run in sequence.
    runner->Thread([&] {
        for (int i = 0; i < 3; ++i)
            runner->Syncronize([&seen, i] {
                QVERIFY(QThread::currentThread() == qApp->thread());
                seen.append(QString::number(i));
            });
    });
    // The task needs the user-interface thread while that thread waits for it.
    runner->WaitFor();
    QCOMPARE(seen, QStringList({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}));
    QVERIFY(!runner->GetErroThread());
}

void TestShellTasks::syncronizeRaisesInTask()
{
    TTemporaryLog log;
    TGravadorMensagens recorder(false);
    auto runner = TControllerThread::New();
    bool afterSync = false;
    runner->Thread([&] {
        // The exception raised on the user-interface thread comes back into the task, so the line
        // after it never runs and the failure is reported with its message.
        runner->Syncronize([] { throw ExceptionQuenlora(QStringLiteral("Tela fechada")); });
        afterSync = true;
    });
    runner->WaitFor();
    QVERIFY(!afterSync);
    QVERIFY(runner->GetErroThread());
    QCOMPARE(recorder.Mensagens.size(), 1);
    QCOMPARE(recorder.Mensagens.first().Body, QStringLiteral("Tela fechada"));
}

void TestShellTasks::questionFromTaskWhileWaiting()
{
    TTemporaryLog log;
    bool shownOnUiThread = false;
    // Replaces the message display with one that records its thread and answers yes; the previous
    // procedure is restored after the wait.
    const auto previous = TQuenloraMessenger::SetShowProc([&](const TQuenloraMessage &) {
        shownOnUiThread = QThread::currentThread() == qApp->thread();
        return true;
    });
    auto runner = TControllerThread::New();
    bool answer = false;
    runner->Thread([&answer] {
        answer = TVKMessageDlg::New()
                     ->MsgTitle(QStringLiteral("Cópia"))
                     .MsgBody(QStringLiteral("Substituir os parâmetros do ponto?"))
                     .MsgIcon(TiQuestion)
                     .MsgType(TyQuestion)
                     .DisplayQuestion();
    });
    // The dialog needs the user-interface thread, which is waiting here.
    runner->WaitFor();
    TQuenloraMessenger::SetShowProc(previous);
    QVERIFY(answer);
    QVERIFY(shownOnUiThread);
    QVERIFY(!runner->GetErroThread());
}

void TestShellTasks::waitForFromAnotherThread()
{
    TTemporaryLog log;
    TGravadorMensagens recorder(false);
    auto runner = TControllerThread::New();
    std::atomic<bool> completed{false};
    runner->OnFinalyProc([&] { completed = true; }).Thread([] { RunOutcome(StandardError); });

    std::atomic<bool> sawCompletion{false};
    std::atomic<bool> sawFlag{false};
    // A separate plain thread does the waiting, and atomics carry the results across threads.
    // QTRY_VERIFY keeps processing events on this thread until the waiter finishes.
    QThread *waiter = QThread::create([&] {
        runner->WaitFor();
        sawCompletion = completed.load();
        sawFlag = runner->GetErroThread();
    });
    waiter->start();
    QTRY_VERIFY(waiter->isFinished());
    delete waiter;
    QVERIFY(sawCompletion);
    QVERIFY(sawFlag);
}

void TestShellTasks::runnerKeptAliveUntilEnd()
{
    TTemporaryLog log;
    TGravadorMensagens recorder(false);
    bool done = false;
    QSemaphore release;
    {
        // The only local reference goes away at the end of this block while the task is still
        // blocked; done still becomes true, so the runner outlives its caller until the task ends.
        auto runner = TControllerThread::New();
        runner->OnFinalyProc([&done] { done = true; }).Thread([&release] { release.acquire(); });
    }
    release.release();
    QTRY_VERIFY(done);
}

void TestShellTasks::programEndWaitsForTasks()
{
    TTemporaryLog log;
    TGravadorMensagens recorder(false);
    bool completed = false;
    std::atomic<bool> finished{false};
    std::weak_ptr<iControllerThread> watch;
    {
        auto runner = TControllerThread::New();
        watch = runner;
        // The yield gives FinishAll a chance to be called before the task has finished, so the
        // test shows that FinishAll waits for it.
        runner->OnFinalyProc([&completed] { completed = true; }).Thread([&finished] {
            QThread::yieldCurrentThread();
            finished = true;
            RunOutcome(ProgramError);
        });
    }
    // Blocks until running tasks end; their failures are only logged, completions are skipped and
    // the runners are released, as the expired weak pointer shows.
    TControllerThread::FinishAll();
    QVERIFY(finished);
    // The windows are gone by then: the failure is logged, nothing is shown
    // and no completion runs.
    QVERIFY(!completed);
    QVERIFY(recorder.Mensagens.isEmpty());
    QCOMPARE(log.Lines().size(), 7);
    QVERIFY(watch.expired());
    // Even after pending events are processed, the completion still does not run.
    QCoreApplication::processEvents();
    QVERIFY(!completed);
}

void TestShellTasks::controllerCreatesOnce()
{
    auto controller = TController::New();
    // Thread() returns the same object on every call for one controller, and a different object
    // for another controller.
    QCOMPARE(controller->Thread().get(), controller->Thread().get());
    QVERIFY(controller->Thread().get() != TController::New()->Thread().get());
}

void TestShellTasks::clearMemory()
{
    TTemporaryLog log;
    TGravadorMensagens recorder(false);
    auto trimmer = TClearMemory::Instance();
    // Instance returns one shared object; calling ClearResidualMemory twice shows no message.
    QCOMPARE(trimmer.get(), TClearMemory::Instance().get());
    trimmer->ClearResidualMemory();
    trimmer->ClearResidualMemory();
    QVERIFY(recorder.Mensagens.isEmpty());
}

// Builds the test main for this class on top of the application type.
QUENLORA_SHELL_TEST_MAIN(TestShellTasks, TQuenloraApplication)
#include "tst_shell_tasks.moc"
