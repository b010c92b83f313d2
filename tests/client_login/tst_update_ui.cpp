/*
 * Drives the update from the login controller through the update controller and its progress
 * window. A local HTTP server serves the catalogue and the archive, and the install goes into a
 * temporary folder. Restart and quit are replaced by counters, and TGravadorMensagens records the
 * message boxes and supplies scripted answers. Each test waits on the controller's Finished
 * signal, because the work runs on a worker while this thread keeps serving it.
 */
#include "LoginTestSupport.h"
#include "TestHttpServer.h"

#include "app/TQuenloraApplication.h"
#include "controller/login/TControllerLogin.h"
#include "controller/login/TControllerUpdate.h"
#include "model/update/TModelUpdate.h"
#include "model/update/TModelUpdateInstaller.h"
#include "view/login/TViewUpdateProgress.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
const QString kTitle = u"Atualização do sistema"_s;

QByteArray ReadFile(const QString &APath)
{
    QFile f(APath);
    // Empty bytes when the file cannot be opened, which never equals the expected contents.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Counts visible top-level progress windows. It shows that repeated requests open no second window
// and that the window closes once the update ends.
int ProgressWindows()
{
    int count = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<TViewUpdateProgress *>(w) && w->isVisible())
            ++count;
    return count;
}
}

class TestUpdateUi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void installsAndRestarts();
    void retryQuestions_data();
    void retryQuestions();
    void refusedArchive();

private:
    void Serve(const QByteArray &AArchive, const QString &ASha, bool ACatalogue = true, bool AArchiveServed = true);

    TestHttpServer *FServer = nullptr;
    QTemporaryDir FDir;
    // Stand in for the real restart and quit; they are hooked up in initTestCase and reset in
    // init.
    int FRestarts = 0;
    int FQuits = 0;
    QByteArray FGood;
};

void TestUpdateUi::initTestCase()
{
    QVERIFY(FDir.isValid());
    FServer = new TestHttpServer;
    FServer->setParent(this);
    qputenv("QUENLORA_UPDATE_ALLOW_HTTP", "1");
    // The catalogue address comes from the environment and is set before any controller runs.
    qputenv("QUENLORA_UPDATE_URL", FServer->Url(u"/Quenlora.ini"_s).toUtf8());
    // The shared updater instance installs into the temporary folder for every test.
    TModelUpdate::Instance()->TargetDir(FDir.path());
    TControllerUpdate::Instance().SetRestart([this] { ++FRestarts; });
    TControllerUpdate::QuitProc = [this] { ++FQuits; };
    FGood = TestZip::Make({{u"quenlora"_s, "new program", 0755, true, false},
                           {u"reports/FO047.qrt"_s, "new report", 0644, true, false}});
}

void TestUpdateUi::init()
{
    FServer->Clear();
    FRestarts = 0;
    FQuits = 0;
    // The shared updater is reset, and quenlora is rewritten with its old contents, so each test
    // starts from the same state.
    TModelUpdate::Instance()->Reset();
    QFile f(FDir.filePath(u"quenlora"_s));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("old program");
}

void TestUpdateUi::Serve(const QByteArray &AArchive, const QString &ASha, bool ACatalogue, bool AArchiveServed)
{
    if (AArchiveServed)
        FServer->Set(u"/Quenlora.zip"_s, AArchive);
    if (ACatalogue)
        FServer->Set(u"/Quenlora.ini"_s, "[Quenlora.Client]\nVersion=99.0.0.1\nDownload="
                                             + FServer->Url(u"/Quenlora.zip"_s).toUtf8() + "\nSHA256="
                                             + ASha.toUtf8() + "\n");
}

void TestUpdateUi::installsAndRestarts()
{
    Serve(FGood, TModelUpdateInstaller::Sha256(FGood));
    TGravadorMensagens messages(false);
    QSignalSpy finished(&TControllerUpdate::Instance(), &TControllerUpdate::Finished);
    auto login = TControllerLogin::New();
    QVERIFY(login->GetUpdate());
    login->UpdateNow();

    // The worker needs this thread to serve it, so the update is still
    // running here: a second request and the program's end are refused.
    QVERIFY(TControllerUpdate::Running());
    QCOMPARE(ProgressWindows(), 1);
    // Repeated requests, from the same login controller and from a new one, must not open a second
    // window.
    login->UpdateNow();
    TControllerLogin::New()->UpdateNow();
    QCOMPARE(ProgressWindows(), 1);
    // While the update is running, Terminate must not call the quit procedure.
    TControllerUpdate::Terminate();
    QCOMPARE(FQuits, 0);

    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), int(TModelUpdateOutcome::TKind::Done));
    QVERIFY(!TControllerUpdate::Running());
    QCOMPARE(ReadFile(FDir.filePath(u"quenlora"_s)), QByteArray("new program"));
    QCOMPARE(ReadFile(FDir.filePath(u"reports/FO047.qrt"_s)), QByteArray("new report"));
    QCOMPARE(messages.Mensagens.size(), 1);
    QCOMPARE(messages.Mensagens.first().Title, kTitle);
    QCOMPARE(messages.Mensagens.first().Body, u"Atualização bem-sucedida! Por favor, reinicie o aplicativo."_s);
    QCOMPARE(FRestarts, 1);
    QCOMPARE(FServer->Hits(u"/Quenlora.zip"_s), 1);
    QTRY_COMPARE(ProgressWindows(), 0);
    // Once the update is idle, Terminate reaches the quit procedure exactly once.
    TControllerUpdate::Terminate();
    QCOMPARE(FQuits, 1);
}

void TestUpdateUi::retryQuestions_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("question");
    QTest::newRow("no catalogue") << u"catalogue"_s
                                  << u"Erro na conexão, cheque a sua conexão com a internet. Tentar novamente?"_s;
    QTest::newRow("no archive") << u"archive"_s << u"Erro no Download. Tentar novamente?"_s;
    QTest::newRow("damaged archive") << u"damaged"_s << u"Arquivos corrompidos. Tentar novamente?"_s;
}

void TestUpdateUi::retryQuestions()
{
    QFETCH(QString, fault);
    QFETCH(QString, question);
    QByteArray archive = TestZip::Make({{u"quenlora"_s, "new program, stored", 0755, false, false}});
    if (fault == u"damaged")
        archive[40] = char(archive.at(40) ^ 0x55);
    Serve(archive, TModelUpdateInstaller::Sha256(archive), fault != u"catalogue", fault != u"archive");

    TGravadorMensagens messages(false);
    messages.Respostas = {true, false};   // try again once, then give up
    QSignalSpy finished(&TControllerUpdate::Instance(), &TControllerUpdate::Finished);
    TControllerLogin::New()->UpdateNow();
    QVERIFY(finished.wait(20000));

    QCOMPARE(messages.Mensagens.size(), 2);
    for (const TQuenloraMessage &shown : std::as_const(messages.Mensagens)) {
        QCOMPARE(shown.Title, kTitle);
        QCOMPARE(shown.Question, question);
        QCOMPARE(shown.Type, TyQuestion);
    }
    // One read for the version the progress window shows, then each try
    // starts again from the catalogue.
    QCOMPARE(FServer->Hits(u"/Quenlora.ini"_s), 3);
    QCOMPARE(FRestarts, 0);
    QCOMPARE(ReadFile(FDir.filePath(u"quenlora"_s)), QByteArray("old program"));
    QVERIFY(!TControllerUpdate::Running());
}

void TestUpdateUi::refusedArchive()
{
    // The digest is of different bytes, so the archive is refused: one error message, no retry
    // question and no restart.
    Serve(FGood, TModelUpdateInstaller::Sha256(FGood + "other build"));
    TGravadorMensagens messages(false);
    QSignalSpy finished(&TControllerUpdate::Instance(), &TControllerUpdate::Finished);
    TControllerLogin::New()->UpdateNow();
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.first().first().toInt(), int(TModelUpdateOutcome::TKind::Refused));
    QCOMPARE(messages.Mensagens.size(), 1);
    QCOMPARE(messages.Mensagens.first().Icon, TiError);
    QVERIFY(messages.Mensagens.first().Body.contains(u"não confere com o SHA256"_s));
    QCOMPARE(FRestarts, 0);
    QCOMPARE(ReadFile(FDir.filePath(u"quenlora"_s)), QByteArray("old program"));
}

int main(int argc, char *argv[])
{
    TQuenloraApplication app(argc, argv);
    TestUpdateUi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_update_ui.moc"
