/*
 * Tests how the shell handles errors. It checks that "message|class|unit" text is split into its
 * parts, that a handled exception shows one dialog and appends a seven-line block to the log, and
 * that the log file is appended block by block and keeps registered secrets out. It also checks
 * that exceptions escaping event handlers, guarded slots and QuenloraRun are caught where they
 * happen. Each test writes to a TTemporaryLog and collects the dialogs it would show in
 * TGravadorMensagens::Mensagens. EAbort is checked to stay silent, and warning-type refusals to
 * appear as attention messages that are never logged.
 */
#include "ShellTestSupport.h"

#include "app/TQuenloraApplication.h"
#include "core/ExceptionQuenlora.h"
#include "core/ExceptionQuenloraAviso.h"
#include "core/TModelUtilsLog.h"
#include "core/TQuenloraUtilsGlobal.h"
#include "utils/TQuenloraExceptions.h"
#include "model/data/TDataSet.h"
#include "utils/validation/EAbort.h"

#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <stdexcept>

class TestShellErrors : public QObject {
    Q_OBJECT
private slots:
    // Clears the warning record before each test so that cleanup only sees warnings raised by that
    // test.
    void init() { ResetUnexpectedWarnings(); }
    // A test fails here if any warning not expected by the support code was raised while it ran.
    void cleanup() { QCOMPARE(UnexpectedWarnings(), QStringList()); }

    void split_data();
    void split();
    void handlerShowsMessageAndLogsBlock();
    void twoErrorsTwoBlocks();
    void logAppendsBlockByBlock();
    void logKeepsSecretsOut();
    void notifyCatchesEventHandlerErrors_data();
    void notifyCatchesEventHandlerErrors();
    void guardedSlot();
    void silentStop();
    void refusalsAreMessages();
    void osUserName();
};

namespace {

// Raises from its event handler, as a window's handler would.
class TFailingObject final : public QObject {
public:
    // Called only for QEvent::User events, so it must be set before such an event is sent. Calling
    // an empty std::function throws std::bad_function_call.
    std::function<void()> Raise;

protected:
    // Raise runs before QObject::event, so its exception leaves event() and travels back into the
    // application's event delivery, which is what these tests exercise.
    bool event(QEvent *AEvent) override
    {
        if (AEvent->type() == QEvent::User)
            Raise();
        return QObject::event(AEvent);
    }
};

// Matches the first line of every log block: a brace, twenty '=' signs, a two-two-four digit date,
// a time to the second, twenty more '=' signs and a closing brace.
QRegularExpression StampPattern()
{
    return QRegularExpression(QStringLiteral(
        R"(^\{={20}\d{2}/\d{2}/\d{4} \d{2}:\d{2}:\d{2}={20}\}$)"));
}

} // namespace

void TestShellErrors::split_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("unitName");

    // Each row gives the input text followed by the expected message, class name and unit name.
    QTest::newRow("three parts") << QStringLiteral("Falhou|TModelX|Quenlora.Model.X") << QStringLiteral("Falhou")
                                 << QStringLiteral("TModelX") << QStringLiteral("Quenlora.Model.X");
    QTest::newRow("plain") << QStringLiteral("Erro simples") << QStringLiteral("Erro simples") << QString()
                           << QString();
    // Any text with a "|" is taken apart as if it carried class and unit.
    QTest::newRow("plain text with a bar") << QStringLiteral("a|b") << QStringLiteral("a") << QStringLiteral("b")
                                           << QString();
    // Nothing is trimmed, so the spaces on either side of the bar stay in the message and the
    // class name.
    QTest::newRow("blanks do not separate") << QStringLiteral("Erro ao salvar | registro")
                                            << QStringLiteral("Erro ao salvar ") << QStringLiteral(" registro")
                                            << QString();
    // Only the first three parts are used. For "m|c|u|x" the "x" is dropped.
    QTest::newRow("extra parts ignored") << QStringLiteral("m|c|u|x") << QStringLiteral("m") << QStringLiteral("c")
                                         << QStringLiteral("u");
    // A null string yields three empty parts rather than failing.
    QTest::newRow("empty") << QString() << QString() << QString() << QString();
}

void TestShellErrors::split()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QString, className);
    QFETCH(QString, unitName);
    // The first part becomes Mensagem, the second ClassName and the third UnitName. Any part that
    // is missing stays empty.
    const TQuenloraErrorParts parts = TQuenloraErrorParts::Split(text);
    QCOMPARE(parts.Mensagem, message);
    QCOMPARE(parts.ClassName, className);
    QCOMPARE(parts.UnitName, unitName);
}

// The log block records the window that is active when the error is handled. That is why the form
// must be shown and active before anything is thrown.
void TestShellErrors::handlerShowsMessageAndLogsBlock()
{
    TTemporaryLog log;
    TGravadorMensagens recorder(false);

    QWidget form;
    form.setObjectName(QStringLiteral("ViewBancos"));
    form.setWindowTitle(QStringLiteral("Cadastro de Bancos"));
    form.show();
    form.activateWindow();
    // Without this wait, the "Formulário" and "Titulo do Formulário" lines could name some other
    // window or be empty.
    QVERIFY(QTest::qWaitForWindowActive(&form));

    try {
        throw ExceptionQuenlora(QStringLiteral("Erro ao executar o SQL. Retorno do servidor: tabela inexistente"),
                                QStringLiteral("TModelEntidadeBancos"), QStringLiteral("Quenlora.Model.Entidade.Bancos"));
    } catch (...) {
        // Called from inside the catch block, so the handler works on the exception currently
        // being handled and receives no argument.
        TQuenloraExceptions::HandleCurrentException();
    }

    QCOMPARE(recorder.Mensagens.size(), 1);
    const TQuenloraMessage &shown = recorder.Mensagens.first();
    QCOMPARE(shown.Title, QStringLiteral("Quenlora - Erros internos do sistema"));
    QCOMPARE(shown.Question, QStringLiteral("Para ver o erro completo acesse o arquivo de log."));
    // Only the message: class and unit go to the log.
    QCOMPARE(shown.Body, QStringLiteral("Erro ao executar o SQL. Retorno do servidor: tabela inexistente"));
    QCOMPARE(shown.Icon, TiError);
    QCOMPARE(shown.Type, TyOK);

    // The block holds seven lines in this order: stamp, OS user, exception class, active form
    // name, form title, unit and message.
    const QStringList lines = log.Lines();
    QCOMPARE(lines.size(), 7);
    QVERIFY2(StampPattern().match(lines.at(0)).hasMatch(), qPrintable(lines.at(0)));
    // Compared against the same provider the handler uses, so the test passes on any machine and
    // under any account.
    QCOMPARE(lines.at(1), QStringLiteral("Usuário do Windows.......: ") + TQuenloraUtilsGlobal::New()->ObterNomeUsuario());
    QCOMPARE(lines.at(2), QStringLiteral("Classe Exceção...........: TModelEntidadeBancos"));
    QCOMPARE(lines.at(3), QStringLiteral("Formulário...............: ViewBancos"));
    QCOMPARE(lines.at(4), QStringLiteral("Titulo do Formulário.....: Cadastro de Bancos"));
    QCOMPARE(lines.at(5), QStringLiteral("Unit.....................: Quenlora.Model.Entidade.Bancos"));
    QCOMPARE(lines.at(6), QStringLiteral("Mensagem.................: Erro ao executar o SQL. Retorno do servidor: tabela inexistente"));
}

// Each handled exception appends a block of its own. Two errors give 14 lines, with the stamps at
// 0 and 7.
void TestShellErrors::twoErrorsTwoBlocks()
{
    TTemporaryLog log;
    TGravadorMensagens recorder(false);
    TQuenloraExceptions::HandleException(std::make_exception_ptr(ExceptionQuenlora(QStringLiteral("primeiro"))));
    // A standard exception is handled as well, and its what() text becomes the message.
    TQuenloraExceptions::HandleException(std::make_exception_ptr(std::runtime_error("segundo")));

    const QStringList lines = log.Lines();
    QCOMPARE(lines.size(), 14);
    QVERIFY(StampPattern().match(lines.at(0)).hasMatch());
    QVERIFY(StampPattern().match(lines.at(7)).hasMatch());
    QCOMPARE(lines.at(2), QStringLiteral("Classe Exceção...........: "));
    QCOMPARE(lines.at(6), QStringLiteral("Mensagem.................: primeiro"));
    QCOMPARE(lines.at(13), QStringLiteral("Mensagem.................: segundo"));
    QCOMPARE(recorder.Mensagens.size(), 2);
}

void TestShellErrors::logAppendsBlockByBlock()
{
    // The file is given one line first, to prove that saving appends to it rather than overwriting
    // it.
    TTemporaryLog log;
    {
        // The inner scope closes the file, so "linha antiga" is on disk before either logger opens
        // it.
        QFile file(log.Path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("linha antiga\n");
    }
    // Two copies of the program share the file: each appends its own block
    // and neither erases what the other wrote in between.
    auto first = TModelUtilsLog::New(log.Path());
    // Both loggers point at the same path. Lines only reach the file when SalvarLog is called, and
    // each save writes just the lines collected since the previous save. Traced: old line,
    // second's stamp, "segundo", first's stamp, "primeiro", then "terceiro" with no stamp of its
    // own, because no new AddTimesTamp came before it.
    auto second = TModelUtilsLog::New(log.Path());
    first->AddTimesTamp().LogMensage(QStringLiteral("primeiro"));
    second->AddTimesTamp().LogMensage(QStringLiteral("segundo")).SalvarLog();
    first->SalvarLog();
    second->LogMensage(QStringLiteral("terceiro")).SalvarLog();

    const QStringList lines = log.Lines();
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines.at(0), QStringLiteral("linha antiga"));
    QCOMPARE(lines.at(2), QStringLiteral("segundo"));
    QCOMPARE(lines.at(4), QStringLiteral("primeiro"));
    QCOMPARE(lines.at(5), QStringLiteral("terceiro"));
}

void TestShellErrors::logKeepsSecretsOut()
{
    TTemporaryLog log;
    TGravadorMensagens recorder(false);
    // A registered secret is replaced by "******" both in the dialog body and in the log block.
    TModelUtilsLog::RegisterSecret(QStringLiteral("s3nh@-do-servidor"));
    TQuenloraExceptions::HandleException(std::make_exception_ptr(ExceptionQuenlora(
        QStringLiteral("Erro ao se conectar no servidor. Retorno do servidor: senha s3nh@-do-servidor recusada"))));
    // Cleared before the checks, so the secret stays unregistered for later tests even if a check
    // below fails.
    TModelUtilsLog::ClearSecrets();

    QCOMPARE(recorder.Mensagens.size(), 1);
    QVERIFY(!recorder.Mensagens.first().Body.contains(QStringLiteral("s3nh@")));
    const QString text = log.Lines().join(u'\n');
    QVERIFY(!text.contains(QStringLiteral("s3nh@")));
    QVERIFY(text.contains(QStringLiteral("senha ****** recusada")));
}

void TestShellErrors::notifyCatchesEventHandlerErrors_data()
{
    // 0 throws ExceptionQuenlora, 1 a standard exception whose what() becomes the body, and 2 an
    // int. A type that is not recognised is shown as "Erro desconhecido.".
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("body");
    QTest::newRow("program error") << 0 << QStringLiteral("Falha na tela");
    QTest::newRow("standard error") << 1 << QStringLiteral("vector::at");
    QTest::newRow("anything else") << 2 << QStringLiteral("Erro desconhecido.");
}

void TestShellErrors::notifyCatchesEventHandlerErrors()
{
    QFETCH(int, kind);
    QFETCH(QString, body);
    TTemporaryLog log;
    TGravadorMensagens recorder(false);

    TFailingObject failing;
    failing.Raise = [kind] {
        if (kind == 0)
            throw ExceptionQuenlora(QStringLiteral("Falha na tela"), QStringLiteral("TViewX"), QStringLiteral("Quenlora.View.X"));
        if (kind == 1)
            throw std::out_of_range("vector::at");
        throw 42;
    };
    QEvent event(QEvent::User);
    // QCoreApplication::sendEvent passes through the application's notify. The exception from
    // Raise must be caught there and neither escape to the test nor end the program.
    QCoreApplication::sendEvent(&failing, &event);

    QCOMPARE(recorder.Mensagens.size(), 1);
    QCOMPARE(recorder.Mensagens.first().Body, body);
    // Even the int case writes a full seven-line block.
    QCOMPARE(log.Lines().size(), 7);
    // The program goes on: the same object handles the next event normally.
    failing.Raise = [] {};
    QEvent next(QEvent::User);
    QCoreApplication::sendEvent(&failing, &next);
    QCOMPARE(recorder.Mensagens.size(), 1);
}

void TestShellErrors::guardedSlot()
{
    TTemporaryLog log;
    TGravadorMensagens recorder(false);
    QPushButton button(QStringLiteral("Salvar"));
    int after = 0;
    // QuenloraGuard wraps the slot so that its exception is handled inside the slot. The second
    // connection, made after it, runs afterwards in the same emission.
    QObject::connect(&button, &QPushButton::clicked, &button, QuenloraGuard([] {
        throw ExceptionQuenlora(QStringLiteral("Não salvou"), QStringLiteral("TViewX"), QStringLiteral("Quenlora.View.X"));
    }));
    QObject::connect(&button, &QPushButton::clicked, &button, [&after] { ++after; });
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QTest::mouseClick(&button, Qt::LeftButton);

    QCOMPARE(recorder.Mensagens.size(), 1);
    QCOMPARE(recorder.Mensagens.first().Body, QStringLiteral("Não salvou"));
    // The error stayed inside its slot: the other receivers still ran.
    QCOMPARE(after, 1);
    // QuenloraRun returns true when the callable returns normally, and false once a thrown
    // exception has been handled.
    QVERIFY(QuenloraRun([] {}));
    QVERIFY(!QuenloraRun([] { throw std::runtime_error("x"); }));
}

void TestShellErrors::silentStop()
{
    TTemporaryLog log;
    TGravadorMensagens recorder(false);
    // A required-field check has already told the user: nothing more is shown or logged.
    TFailingObject failing;
    // EAbort is thrown both through event delivery and through QuenloraRun. Neither shows or logs
    // anything, yet QuenloraRun still reports failure.
    failing.Raise = [] { throw EAbort(); };
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&failing, &event);
    QVERIFY(!QuenloraRun([] { throw EAbort(); }));
    QVERIFY(recorder.Mensagens.isEmpty());
    QVERIFY(log.Lines().isEmpty());
}

// A refusal the user can act on (a value typed wrong, a wrong password,
// another user's change) is a message in the dialog's style, not an
// internal error, and is not logged as a fault.
void TestShellErrors::refusalsAreMessages()
{
    TTemporaryLog log;
    TGravadorMensagens recorder(false);
    TFailingObject failing;
    failing.Raise = [] {
        // Raised from an event handler, this refusal is shown with its own text as the body.
        throw ExceptionQuenloraAviso(QStringLiteral("O campo, Valor Total, precisa ser maior que zero."),
                                     QStringLiteral("TModelUtilsFinanceiroBaixar"),
                                     QStringLiteral("Quenlora.Model.Utils.Financeiro.Baixar"));
    };
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&failing, &event);
    QVERIFY(!QuenloraRun([] {
        // A conflict exception raised inside QuenloraRun is also shown as a plain message, and the
        // call returns false.
        throw ExceptionQuenloraConflito(QStringLiteral("Este registro foi alterado por outro usuário."), 0, {}, {});
    }));
    QVERIFY(!QuenloraRun([] {
        // With two arguments, the second text becomes the dialog's Title, as the check on message
        // 2 confirms.
        throw ExceptionQuenloraAviso(QStringLiteral("Você não pode selecionar a mesma conta. Verifique e tente novamente!"),
                                     QStringLiteral("Transferência entre contas"));
    }));

    QCOMPARE(recorder.Mensagens.size(), 3);
    QCOMPARE(recorder.Mensagens.at(0).Body, QStringLiteral("O campo, Valor Total, precisa ser maior que zero."));
    QCOMPARE(recorder.Mensagens.at(1).Body, QStringLiteral("Este registro foi alterado por outro usuário."));
    QCOMPARE(recorder.Mensagens.at(2).Title, QStringLiteral("Transferência entre contas"));
    // No refusal may reuse the internal-error title or question, and each one uses the attention
    // icon with a single OK button.
    for (const TQuenloraMessage &m : std::as_const(recorder.Mensagens)) {
        QVERIFY(m.Title != TQuenloraExceptions::Title);
        QVERIFY(m.Question != TQuenloraExceptions::Question);
        QCOMPARE(m.Icon, TiAttention);
        QCOMPARE(m.Type, TyOK);
    }
    // Refusals are never written to the log.
    QVERIFY(log.Lines().isEmpty());
}

void TestShellErrors::osUserName()
{
    const QString name = TQuenloraUtilsGlobal::New()->ObterNomeUsuario();
    QVERIFY(!name.isEmpty());
    // Only a non-empty name of at most 1024 characters is required. The actual account name is not
    // checked.
    QVERIFY(name.size() <= 1024);
}

// The macro builds main() with TQuenloraApplication as the application type, so event-handler
// errors go through its notify. The .moc include is needed because a Q_OBJECT class is declared in
// this .cpp file.
QUENLORA_SHELL_TEST_MAIN(TestShellErrors, TQuenloraApplication)
#include "tst_shell_errors.moc"
