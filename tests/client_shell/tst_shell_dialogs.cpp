/*
 * Qt Test suite that drives the message box (TVKMessageDlgFMX and the TVKMessageDlg builder), the
 * text input dialog (TViewInput and TUtilsInputMensagem) and two themed dialogs with real key
 * presses and clicks. Modal dialogs are handled by a zero-delay timer queued before the blocking
 * call, so it fires inside the dialog's event loop and acts on QApplication::activeModalWidget().
 * init and cleanup wrap every test in the warning trap, so any unexpected Qt warning fails the
 * test that caused it. Child aborts the run when a named widget is missing, so renaming object
 * names in the dialogs breaks these tests. The screenshots test runs only when an environment
 * variable names a folder.
 */
#include "ShellTestSupport.h"

#include "dialogs/TDialogoAlteracoes.h"
#include "dialogs/TDialogoSenhaSessao.h"
#include "dialogs/TVKMessageDlg.h"
#include "dialogs/TVKMessageIcons.h"
#include "utils/TUtilsInputMensagem.h"
#include "utils/TViewInput.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class TestShellDialogs : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetUnexpectedWarnings(); }
    // Compared as lists so that a failure prints the warnings that were caught.
    void cleanup() { QCOMPARE(UnexpectedWarnings(), QStringList()); }

    void messageKeys_data();
    void messageKeys();
    void messageClosedByFrameIsNo();
    void messageTexts_data();
    void messageTexts();
    void builderGoesThroughMessenger();
    void builderWithoutMessengerShowsWindow();

    void inputKeys_data();
    void inputKeys();
    void inputRefusesBlank_data();
    void inputRefusesBlank();
    void showInputKeepsAnswer();

    void themedDialogsAnswer_data();
    void themedDialogsAnswer();

    void screenshots();
};

namespace {

// Fields go in the order title, question, body, icon, type, as the recorder checks below confirm;
// only type and icon vary between callers.
TQuenloraMessage Message(TType AType, TIcon AIcon = TiQuestion)
{
    return {QStringLiteral("Quenlora"), QStringLiteral("Deseja continuar?"),
            QStringLiteral("O registro será excluído."), AIcon, AType};
}

template <class T>
T *Child(QWidget *AParent, const char *AName)
{
    // QVERIFY returns with no value, so it cannot be used in a function that returns a pointer;
    // qFatal stops the whole run instead and names the missing child.
    T *child = AParent->findChild<T *>(QString::fromLatin1(AName));
    if (!child)
        qFatal("missing child %s", AName);
    return child;
}

} // namespace

void TestShellDialogs::messageKeys_data()
{
    // Enum values are stored as int columns and cast back with TType and Qt::Key in the test.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("answer");

    QTest::newRow("ok: Enter answers yes") << int(TyOK) << int(Qt::Key_Return) << true << true;
    QTest::newRow("ok: keypad Enter answers yes") << int(TyOK) << int(Qt::Key_Enter) << true << true;
    // Only the OK button is shown, and Escape acts only while "no" is shown.
    QTest::newRow("ok: Escape does nothing") << int(TyOK) << int(Qt::Key_Escape) << false << false;
    QTest::newRow("question: Enter answers yes") << int(TyQuestion) << int(Qt::Key_Return) << true << true;
    QTest::newRow("question: Escape answers no") << int(TyQuestion) << int(Qt::Key_Escape) << true << false;
    // Any key other than Enter or Escape leaves the question open with no answer.
    QTest::newRow("question: other keys do nothing") << int(TyQuestion) << int(Qt::Key_A) << false << false;
}

void TestShellDialogs::messageKeys()
{
    QFETCH(int, type);
    QFETCH(int, key);
    QFETCH(bool, closes);
    QFETCH(bool, answer);

    TVKMessageDlgFMX window;
    window.Prepare(Message(TType(type)));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The key goes to the window itself, so the dialog's own key handling decides what happens.
    QTest::keyClick(&window, Qt::Key(key));
    QCOMPARE(window.isVisible(), !closes);
    QCOMPARE(window.Answer(), answer);
    // Checked only on closing rows: for example, question plus Escape gives closes true and answer
    // false, so the result must be Rejected.
    if (closes)
        QCOMPARE(window.result(), answer ? int(QDialog::Accepted) : int(QDialog::Rejected));
}

void TestShellDialogs::messageClosedByFrameIsNo()
{
    TVKMessageDlgFMX window;
    window.Prepare(Message(TyQuestion));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // close() returns true only when the dialog accepts the close event; closing this way must
    // leave Answer false, as Escape does.
    QVERIFY(window.close());
    QVERIFY(!window.Answer());
}

void TestShellDialogs::messageTexts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("yesText");
    QTest::addColumn<bool>("noShown");
    QTest::addColumn<QColor>("accent");
    // Every row checks one accent and background pair against both the window and the free
    // VKAccentColor and VKBackgroundColor functions, so the two sources must agree.
    QTest::addColumn<QColor>("background");

    QTest::newRow("ok, attention") << int(TyOK) << int(TiAttention) << QStringLiteral("Atenção")
                                   << QStringLiteral("OK (ENTER)") << false << QColor(0xFFBE2E) << QColor(0xFAF3D1);
    QTest::newRow("ok, error, empty question")
        << int(TyOK) << int(TiError) << QString() << QStringLiteral("OK (ENTER)") << false
        << QColor(0xD54309) << QColor(0xF4E3DB);
    QTest::newRow("ok, like") << int(TyOK) << int(TiLike) << QStringLiteral("Pronto")
                              << QStringLiteral("OK (ENTER)") << false << QColor(0x00BDE3) << QColor(0xE7F6F8);
    QTest::newRow("ok, message") << int(TyOK) << int(TiMessage) << QStringLiteral("Aviso")
                                 << QStringLiteral("OK (ENTER)") << false << QColor(0x9C3D10) << QColor(0xE7F6F8);
    // Only the question type shows the no side and captions yes as "SIM (ENTER)".
    QTest::newRow("question") << int(TyQuestion) << int(TiQuestion) << QStringLiteral("Confirma?")
                              << QStringLiteral("SIM (ENTER)") << true << QColor(0x00BDE3) << QColor(0xF4E3DB);
}

void TestShellDialogs::messageTexts()
{
    QFETCH(int, type);
    QFETCH(int, icon);
    QFETCH(QString, question);
    QFETCH(QString, yesText);
    QFETCH(bool, noShown);
    QFETCH(QColor, accent);
    QFETCH(QColor, background);

    TVKMessageDlgFMX window;
    window.Prepare({QStringLiteral("Título"), question, QStringLiteral("Corpo da mensagem"), TIcon(icon), TType(type)});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(Child<QLabel>(&window, "lbl_Title")->text(), QStringLiteral("Título"));
    // An empty question still takes its line above the body.
    QCOMPARE(Child<QLabel>(&window, "lbl_Question")->text(), question);
    QVERIFY(Child<QLabel>(&window, "lbl_Question")->isVisible());
    QCOMPARE(Child<QLabel>(&window, "lbl_BodyMessage")->text(), QStringLiteral("Corpo da mensagem"));
    QCOMPARE(Child<QPushButton>(&window, "btnYes")->text(), yesText);
    // The no caption is checked on every row, even where its container is hidden.
    QCOMPARE(Child<QPushButton>(&window, "btnNo")->text(), QStringLiteral("NÃO (ESC)"));
    // Visibility is read from the lyNo container, not from btnNo.
    QCOMPARE(Child<QWidget>(&window, "lyNo")->isVisible(), noShown);
    QCOMPARE(window.TitleColor(), accent);
    QCOMPARE(window.BackgroundColor(), background);
    QCOMPARE(VKAccentColor(TIcon(icon)), accent);
    QCOMPARE(VKBackgroundColor(TIcon(icon)), background);
    QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));

    // The symbol is painted in the accent colour somewhere in its box.
    const QImage shot = Child<QWidget>(&window, "imgIcon")->grab().toImage();
    bool found = false;
    // QColor::rgb() forces alpha to opaque, so the check needs at least one pixel painted exactly
    // in the accent colour; anti-aliased edges alone would not match.
    for (int y = 0; y < shot.height() && !found; ++y)
        for (int x = 0; x < shot.width() && !found; ++x)
            found = shot.pixelColor(x, y).rgb() == accent.rgb();
    QVERIFY(found);
}

void TestShellDialogs::builderGoesThroughMessenger()
{
    // The recorder catches messages sent through the messenger, and Resposta is the answer it
    // hands back to questions.
    TGravadorMensagens recorder(false);
    recorder.Resposta = true;
    auto dlg = TVKMessageDlg::New();
    dlg->MsgTitle(QStringLiteral("Excluir")).MsgQuestion(QStringLiteral("Confirma?"))
        .MsgBody(QStringLiteral("Banco 001")).MsgIcon(TiQuestion).MsgType(TyQuestion);
    QVERIFY(dlg->DisplayQuestion());
    recorder.Resposta = false;
    // The builder remembers everything until it is set again.
    QVERIFY(!dlg->DisplayQuestion());
    // The third message keeps the same texts, with only the type switched to OK.
    dlg->MsgType(TyOK).DisplayMessage();

    // Two questions and one message were recorded; index 1 is the second question, which shows the
    // texts survive a display.
    QCOMPARE(recorder.Mensagens.size(), 3);
    QCOMPARE(recorder.Mensagens.at(1).Title, QStringLiteral("Excluir"));
    QCOMPARE(recorder.Mensagens.at(1).Body, QStringLiteral("Banco 001"));
    QCOMPARE(recorder.Mensagens.at(1).Icon, TiQuestion);
    QCOMPARE(recorder.Mensagens.at(2).Type, TyOK);
}

void TestShellDialogs::builderWithoutMessengerShowsWindow()
{
    // With no show procedure the builder opens a real window; the previous procedure is returned
    // so it can be put back.
    const auto previous = TQuenloraMessenger::SetShowProc({});
    QString shownBody;
    // Queued with zero delay, the lambda runs once the modal loop spins; it reads the body and
    // presses Return, and the blocking call then returns.
    QTimer::singleShot(0, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        shownBody = Child<QLabel>(modal, "lbl_BodyMessage")->text();
        QTest::keyClick(modal, Qt::Key_Return);
    });
    const bool answer = TVKMessageDlg::New()
                            ->MsgTitle(QStringLiteral("Quenlora"))
                            .MsgQuestion(QStringLiteral("Salvar?"))
                            .MsgBody(QStringLiteral("Dados alterados"))
                            .MsgIcon(TiQuestion)
                            .MsgType(TyQuestion)
                            .DisplayQuestion();
    // Restored before the checks below, so a failing check cannot leave later tests without the
    // messenger procedure.
    TQuenloraMessenger::SetShowProc(previous);
    QVERIFY(answer);
    QCOMPARE(shownBody, QStringLiteral("Dados alterados"));
}

void TestShellDialogs::inputKeys_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("answer");

    QTest::newRow("Enter confirms") << QStringLiteral("Amostra danificada") << int(Qt::Key_Return) << true
                                    << QStringLiteral("Amostra danificada");
    // The answer is not trimmed: blanks around the text survive as typed.
    QTest::newRow("surrounding blanks are kept") << QStringLiteral("  motivo  ") << int(Qt::Key_Enter) << true
                                                 << QStringLiteral("  motivo  ");
    // Escape gives a false result and an empty answer, even with text typed.
    QTest::newRow("Escape cancels") << QStringLiteral("texto") << int(Qt::Key_Escape) << false << QString();
}

void TestShellDialogs::inputKeys()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(bool, result);
    QFETCH(QString, answer);

    TViewInput window;
    window.SetTexts(QStringLiteral("Motivo"), QStringLiteral("Informe o motivo"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The input window opens at a fixed 500 by 190.
    QCOMPARE(window.size(), QSize(500, 190));
    auto *edit = Child<QPlainTextEdit>(&window, "edtInput");
    // Focus is set first so that the typed keys reach the edit.
    edit->setFocus();
    QTest::keyClicks(edit, typed);
    // Return and Enter in the edit close the window and confirm the text instead of adding a line
    // break.
    QTest::keyClick(edit, Qt::Key(key));
    QVERIFY(!window.isVisible());
    QCOMPARE(window.Result(), result);
    QCOMPARE(window.Resposta(), answer);
    QCOMPARE(Child<QLabel>(&window, "lblTitulo")->text(), QStringLiteral("Motivo"));
    QCOMPARE(Child<QLabel>(&window, "lblDescricao")->text(), QStringLiteral("Informe o motivo"));
}

void TestShellDialogs::inputRefusesBlank_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QStringLiteral("    ");
    QTest::newRow("tab and blanks") << QStringLiteral(" \t ");
}

void TestShellDialogs::inputRefusesBlank()
{
    QFETCH(QString, typed);
    // The refusal goes through the messenger as a message, so the recorder catches it instead of a
    // modal box blocking the test.
    TGravadorMensagens recorder(false);
    TViewInput window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *edit = Child<QPlainTextEdit>(&window, "edtInput");
    edit->setPlainText(typed);
    // A line break typed as the text itself must not pass as content either.
    edit->appendPlainText(QString());
    QTest::mouseClick(Child<QPushButton>(&window, "btnOK"), Qt::LeftButton);

    // The window stays open because empty or whitespace-only text is refused.
    QVERIFY(window.isVisible());
    QCOMPARE(recorder.Mensagens.size(), 1);
    const TQuenloraMessage &shown = recorder.Mensagens.first();
    QCOMPARE(shown.Title, QStringLiteral("Quenlora"));
    QCOMPARE(shown.Question, QString());
    QCOMPARE(shown.Body, QStringLiteral("Preencha uma descrição por favor!"));
    QCOMPARE(shown.Icon, TiError);
    QCOMPARE(shown.Type, TyOK);
    // After the refusal, focus goes back to the edit.
    QCOMPARE(QApplication::focusWidget(), edit);
}

void TestShellDialogs::showInputKeepsAnswer()
{
    auto input = TUtilsInputMensagem::New();
    input->Titulo(QStringLiteral("Cancelamento")).Descricao(QStringLiteral("Descreva o motivo"));

    QTimer::singleShot(0, this, [] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        // Typing goes to the modal's focused widget, so the input edit must have focus when the
        // dialog opens.
        QTest::keyClicks(modal->focusWidget(), QStringLiteral("Cliente desistiu"));
        QTest::keyClick(modal->focusWidget(), Qt::Key_Return);
    });
    // The builder keeps the answer after the dialog has closed.
    QVERIFY(input->ShowInput());
    QCOMPARE(input->GetResposta(), QStringLiteral("Cliente desistiu"));

    QTimer::singleShot(0, this, [] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    // A cancelled second show clears the answer from the first one instead of keeping it.
    QVERIFY(!input->ShowInput());
    QCOMPARE(input->GetResposta(), QString());
}

// The unsaved-changes question and the session password prompt share the
// styled base and keep their keys: Enter takes the main answer, Escape
// cancels, a button click answers as its caption says.
void TestShellDialogs::themedDialogsAnswer_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("action");   // a key name or a button's object name
    QTest::addColumn<QString>("answer");

    QTest::newRow("changes: Enter saves") << u"changes"_s << u"Enter"_s << u"Salvar"_s;
    QTest::newRow("changes: Escape cancels") << u"changes"_s << u"Escape"_s << u"Cancelar"_s;
    QTest::newRow("changes: Descartar") << u"changes"_s << u"btnDescartar"_s << u"Descartar"_s;
    QTest::newRow("changes: Cancelar") << u"changes"_s << u"btnCancelar"_s << u"Cancelar"_s;
    // The session rows type the password inside the lambda; "(none)" is the marker this test
    // writes when Pedir returns false.
    QTest::newRow("session: Enter confirms") << u"session"_s << u"Enter"_s << u"s3nh@ typed"_s;
    QTest::newRow("session: OK confirms") << u"session"_s << u"btnOK"_s << u"s3nh@ typed"_s;
    QTest::newRow("session: Escape gives up") << u"session"_s << u"Escape"_s << u"(none)"_s;
}

void TestShellDialogs::themedDialogsAnswer()
{
    QFETCH(QString, dialog);
    QFETCH(QString, action);
    QFETCH(QString, answer);

    bool seen = false;
    QTimer::singleShot(0, [&] {
        // The cast gives null unless the modal dialog derives from TDialogoTema.
        auto *window = qobject_cast<TDialogoTema *>(QApplication::activeModalWidget());
        QVERIFY(window);
        seen = true;
        QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
        if (dialog == u"session"_s) {
            QCOMPARE(window->windowTitle(), u"Sessão encerrada"_s);
            auto *edit = Child<QLineEdit>(window, "edtSenha");
            QCOMPARE(edit->echoMode(), QLineEdit::Password);
            QTest::keyClicks(edit, u"s3nh@ typed"_s);
        } else {
            QCOMPARE(window->windowTitle(), u"Alterações não salvas"_s);
            QVERIFY(window->findChild<QLabel *>(u"lblTexto"_s)->text().contains(u"Cadastro de Bancos"_s));
        }
        // Keys go to the focused child when there is one, so the password edit handles them as it
        // would for a user.
        QWidget *target = window->focusWidget() ? window->focusWidget() : window;
        if (action == u"Enter"_s)
            QTest::keyClick(target, Qt::Key_Return);
        else if (action == u"Escape"_s)
            QTest::keyClick(target, Qt::Key_Escape);
        else
            QTest::mouseClick(Child<QPushButton>(window, action.toLatin1().constData()), Qt::LeftButton);
    });
    QString got;
    if (dialog == u"session"_s) {
        QString password;
        got = TDialogoSenhaSessao::Pedir(nullptr, u"ana"_s, password) ? password : u"(none)"_s;
    } else {
        const char *names[] = {"Salvar", "Descartar", "Cancelar"};
        // Perguntar's return value is used as an index into names: 0 Salvar, 1 Descartar, 2
        // Cancelar; for example, Escape must give 2.
        got = QString::fromLatin1(names[TDialogoAlteracoes::Perguntar(nullptr, u"Cadastro de Bancos"_s)]);
    }
    // Shows that the lambda ran, which needs the dialog to have been open as the active modal
    // widget.
    QVERIFY(seen);
    QCOMPARE(got, answer);
}

void TestShellDialogs::screenshots()
{
    const QString folder = qEnvironmentVariable("QUENLORA_SHOT_DIR");
    if (folder.isEmpty())
        QSKIP("set QUENLORA_SHOT_DIR to save pictures of the dialogs");
    QDir().mkpath(folder);
    // Each kind gives one picture; the like row has an empty question, so its question line is
    // empty.
    const struct {
        const char *Name;
        TIcon Icon;
        TType Type;
        const char *Question;
        const char *Body;
    } kinds[] = {
        {"attention", TiAttention, TyOK, "Atenção", "Existem parcelas vencidas para este cliente."},
        {"error", TiError, TyOK, "Para ver o erro completo acesse o arquivo de log.",
         "Erro ao se conectar no servidor. Retorno do servidor: Connection refused"},
        {"like", TiLike, TyOK, "", "Registro salvo com sucesso!"},
        {"message", TiMessage, TyOK, "Informação", "A proposta foi copiada."},
        {"question", TiQuestion, TyQuestion, "Deseja realmente excluir o registro?", "Banco 001 - Banco do Brasil"},
    };
    for (const auto &kind : kinds) {
        TVKMessageDlgFMX window;
        window.Prepare({QStringLiteral("Quenlora"), QString::fromUtf8(kind.Question),
                        QString::fromUtf8(kind.Body), kind.Icon, kind.Type});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Files are named dialog-<name>.png inside the folder, for example dialog-error.png.
        QVERIFY(window.grab().save(folder + QStringLiteral("/dialog-") + QString::fromLatin1(kind.Name)
                                   + QStringLiteral(".png")));
    }
    TViewInput input;
    input.SetTexts(QStringLiteral("Cancelamento"), QStringLiteral("Descreva o motivo do cancelamento"));
    input.show();
    QVERIFY(QTest::qWaitForWindowExposed(&input));
    // findChild with no name takes the first QPlainTextEdit found, which is the input edit in this
    // window.
    input.findChild<QPlainTextEdit *>()->setPlainText(QStringLiteral("Cliente desistiu da análise"));
    QVERIFY(input.grab().save(folder + QStringLiteral("/dialog-input.png")));
}

// QApplication, not QCoreApplication, because the tests show widgets.
QUENLORA_SHELL_TEST_MAIN(TestShellDialogs, QApplication)
#include "tst_shell_dialogs.moc"
