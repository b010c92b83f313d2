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
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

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

    // The client file names two instances of the service. The first does
    // not take the write, or takes it and loses its answer: the same
    // request, with the same request id, goes to the second, and the write
    // lands once.
    void nextServiceInstance_data()
    {
        QTest::addColumn<bool>("loseAnswer");
        QTest::newRow("first refuses the connection") << false;
        QTest::newRow("first loses the answer") << true;
    }

    void nextServiceInstance()
    {
        QFETCH(bool, loseAnswer);
        stack().restartPooler();
        std::unique_ptr<FaultProxy> proxy;
        quint16 first = 0;
        if (loseAnswer) {
            proxy = std::make_unique<FaultProxy>(stack().port());
            proxy->arm("codCOMPE = '996'");
            first = proxy->port();
        } else {
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
            first = closed.serverPort(); // nobody listens once it goes
        }
        const QString services = QStringLiteral("127.0.0.1:%1, 127.0.0.1:%2").arg(first).arg(stack().port());
        const QString hex = TModelCriptografia::New()->Cryptography(stack().password());
        QVERIFY(stack().writeAppConfig(QuenloraPaths::ConfigFilePath(), hex,
                                       {{QStringLiteral("PoolerService"), services},
                                        {QStringLiteral("Compression"), QStringLiteral("False")}}));

        auto query = TModelConnectionQueryRDW::New();
        const QString mark = QStringLiteral("NEXT ") + QString::fromLatin1(QTest::currentDataTag()).toUpper();
        query->Params(QStringLiteral("b"), mark).ExecuteSQL(QStringLiteral("INSERT INTO cad_bancos SET codCOMPE = '996', banco = :b"));
        if (proxy)
            QVERIFY(proxy->fired());
        QCOMPARE(stack().scalar(QStringLiteral("select count(*) from cad_bancos where banco = '%1'").arg(mark)),
                 QStringLiteral("1"));
        query->OpenSQL(QStringLiteral("select 1")); // later requests go on there
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TestPoolerClientRetry tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_pooler_client_retry.moc"
