// The client's query layer over a service whose database connection loses
// an answer, or whose database is restarting: the write is repeated with
// the same request id and lands exactly once without the user seeing a
// failure.

#include "model/config/ConfigPaths.h"
#include "model/config/TModelCriptografia.h"
#include "model/connection/TModelConnectionQueryRDW.h"

#include "FaultProxy.h"
#include "QuenloraTestStack.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestPoolerClientRetry : public QObject {
    Q_OBJECT

    QuenloraTestStack &stack() { return QuenloraTestStack::instance(); }
    QTemporaryDir FDir;

private slots:
    void initTestCase()
    {
        stack().resetDatabase();
        QVERIFY(FDir.isValid());
        QuenloraPaths::SetConfigDir(FDir.path());
    }

    void cleanupTestCase() { stack().restartPooler(); }

    void lostAnswerIsRepeatedOnce_data()
    {
        QTest::addColumn<QByteArray>("trigger");
        QTest::newRow("after the insert") << QByteArray("INSERT INTO cad_bancos");
        QTest::newRow("after the commit") << QByteArray("\x03" "COMMIT");
    }

    void lostAnswerIsRepeatedOnce()
    {
        QFETCH(QByteArray, trigger);
        FaultProxy proxy(stack().dbPort());
        QuenloraPoolerOptions options;
        options.workers = 1;
        options.databasePort = proxy.port();
        stack().restartPooler(options);
        // Every start of the service has its own password.
        const QString hex = TModelCriptografia::New()->Cryptography(stack().password());
        QVERIFY(stack().writeAppConfig(QuenloraPaths::ConfigFilePath(), hex));

        auto query = TModelConnectionQueryRDW::New();
        const QString mark = QStringLiteral("RETRY ") + QString::fromLatin1(QTest::currentDataTag()).toUpper();
        proxy.arm(trigger);
        query->Params(QStringLiteral("b"), mark).ExecuteSQL(QStringLiteral("INSERT INTO cad_bancos SET codCOMPE = '998', banco = :b"));
        QVERIFY(proxy.fired());
        QCOMPARE(stack().scalar(QStringLiteral("select count(*) from cad_bancos where banco = '%1'").arg(mark)),
                 QStringLiteral("1"));
        QCOMPARE(QString::number(query->LastInsertId()),
                 stack().scalar(QStringLiteral("select CODIGO from cad_bancos where banco = '%1'").arg(mark)));
    }

    // The database is down when the write is sent and comes back a few
    // seconds later: the write waits for it and lands once.
    void writeWaitsForTheDatabase()
    {
        stack().restartPooler();
        const QString hex = TModelCriptografia::New()->Cryptography(stack().password());
        QVERIFY(stack().writeAppConfig(QuenloraPaths::ConfigFilePath(), hex));
        auto query = TModelConnectionQueryRDW::New();
        query->OpenSQL(QStringLiteral("select 1")); // the service was reached before

        stack().stopDatabase();
        QTimer::singleShot(2500, [this] { stack().startDatabase(); });
        QElapsedTimer timer;
        timer.start();
        const QString mark = QStringLiteral("RETRY RESTART");
        query->Params(QStringLiteral("b"), mark).ExecuteSQL(QStringLiteral("INSERT INTO cad_bancos SET codCOMPE = '997', banco = :b"));
        QVERIFY(timer.elapsed() >= 2000);
        QCOMPARE(stack().scalar(QStringLiteral("select count(*) from cad_bancos where banco = '%1'").arg(mark)),
                 QStringLiteral("1"));
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TestPoolerClientRetry tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_pooler_client_retry.moc"
