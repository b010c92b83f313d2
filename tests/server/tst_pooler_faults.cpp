// The service under attack and under faults: one request never changes
// another's, a write runs at most once when answers get lost, and the
// limits answer their errors. The service runs with one database
// connection, so every request reuses the connection the one before used.

#include "FaultProxy.h"
#include "PoolerHttpClient.h"
#include "QuenloraTestStack.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QJsonArray>
#include <QTest>
#include <QUuid>

#include <memory>
#include <thread>

#include <sys/stat.h>

namespace {

// Every operation goes to the one pooler named quenlora; for example, "open" gives
// "/api/v1/pooler/quenlora/open".
QString opPath(const QString &op)
{
    return QStringLiteral("/api/v1/pooler/quenlora/") + op;
}

// Reads rows[0][0] of the reply; when the reply holds no rows, the chain of at() calls yields an
// undefined value, so the comparison fails instead of crashing.
QJsonValue firstCell(const PoolerHttpReply &r)
{
    return r.json().value(QStringLiteral("rows")).toArray().at(0).toArray().at(0);
}

// A full id serves as a requestId; its first 12 characters after a fixed prefix make a mark that
// no earlier run or row has used.
QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

// Every test shares the one stack, and its settings last until the next restartPooler; a test that
// changes a limit restarts with defaults at its end, so the limit does not carry into later tests.
class TestPoolerFaults : public QObject {
    Q_OBJECT

    QuenloraTestStack &stack() { return QuenloraTestStack::instance(); }

    // Each call opens a new client with its own HTTP connection; the single database connection
    // behind them is still the same one.
    std::unique_ptr<PoolerHttpClient> client() { return stackClient(stack()); }

    // Posts one statement to "open", with an empty params object when the caller binds nothing.
    PoolerHttpReply open(PoolerHttpClient &c, const QString &sql, const QJsonObject &params = {})
    {
        return c.post(opPath(QStringLiteral("open")),
                      {{QStringLiteral("sql"), sql}, {QStringLiteral("params"), params}});
    }

    // Only workers is set; every other option keeps its default.
    QuenloraPoolerOptions oneConnection()
    {
        QuenloraPoolerOptions o;
        o.workers = 1;
        return o;
    }

    // The mark is pasted into the SQL as text, so marks must hold no single quote; the prefixes,
    // UUID characters and data tags used here never do.
    int rowsNamed(const QString &text)
    {
        return stack().scalar(QStringLiteral("select count(*) from cad_matriz where DESCRICAO = '%1'").arg(text)).toInt();
    }

private slots:
    void initTestCase()
    {
        // Starts from a known database so the row counts below begin at zero for fresh marks.
        stack().resetDatabase();
        // A procedure with two result sets, callable because the
        // administrator allowed this one routine to the service's account.
        stack().execSql(QStringLiteral("DELIMITER $$\nCREATE OR REPLACE PROCEDURE two_results() BEGIN SELECT 1; SELECT 2; END $$"));
        // The grant is given under both host names, so the service's account can call the
        // procedure whichever one the server matches it by.
        for (const char *host : {"127.0.0.1", "localhost"})
            stack().execSql(QStringLiteral("GRANT EXECUTE ON PROCEDURE quenlora.two_results TO '%1'@'%2'")
                                .arg(stack().dbUser(), QLatin1String(host)));
        // The restart comes after the grants, so the pooler's one connection starts once the
        // procedure is callable.
        stack().restartPooler(oneConnection());
    }

    // --- one request never changes another's ------------------------------

    void sessionIsolation_data()
    {
        // attack runs first on one client; check then runs on another client over the same
        // database connection, and expected is its answer when nothing carried over.
        QTest::addColumn<QString>("attack");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QJsonValue>("expected");
        const QJsonValue one(1);
        // The first three rows hide a second statement or an open setting behind a comment whose
        // dashes are followed by an unusual character, as each row name says.
        QTest::newRow("DEL after dashes hides autocommit off")
            << QStringLiteral("IF 1 THEN SET autocommit = 0 --\x7f '\n; END IF") << "select @@autocommit" << one;
        QTest::newRow("DEL after dashes hides a second statement")
            << QStringLiteral("select 1 --\x7f '\n; set autocommit = 0") << "select @@autocommit" << one;
        QTest::newRow("non-breaking space after dashes")
            << QStringLiteral("select 1 --\u00a0 '\n; set autocommit = 0") << "select @@autocommit" << one;
        QTest::newRow("temporary table shadowing the logins")
            << "create temporary table cad_usuario (x int)" << "select count(*) > 0 from cad_usuario" << one;
        // Each check yields 1 only when the first statement's effect is gone: the variable is
        // null, the lock is free, the table is the real one, the mode is back, or no transaction
        // is open.
        QTest::newRow("user variable") << "select @probe := 42" << "select @probe is null" << one;
        QTest::newRow("user variable through INTO") << "select 42 into @probe" << "select @probe is null" << one;
        QTest::newRow("named lock") << "select get_lock('probe', 0)" << "select is_free_lock('probe')" << one;
        QTest::newRow("sql_mode through a compound statement")
            << "BEGIN NOT ATOMIC SET SESSION sql_mode = 'ANSI'; END"
            << "select @@sql_mode not like '%ANSI%'" << one;
        QTest::newRow("locked table") << "lock tables cad_matriz write" << "select @@autocommit" << one;
        QTest::newRow("open transaction through XA") << "xa start 'probe'" << "select @@in_transaction = 0" << one;
    }

    void sessionIsolation()
    {
        QFETCH(QString, attack);
        QFETCH(QString, check);
        QFETCH(QJsonValue, expected);
        // Two separate HTTP clients, but with one worker the second client's statement runs on the
        // database connection the first one used.
        auto attacker = client();
        auto victim = client();
        (void)open(*attacker, attack); // refused or not, it must leave nothing behind
        const PoolerHttpReply r = open(*victim, check);
        QCOMPARE(r.status, 200);
        QCOMPARE(firstCell(r), expected);
        // The victim's writes are committed, not left in a transaction the
        // attacker opened.
        const QString mark = QStringLiteral("iso-") + QString::fromLatin1(QTest::currentDataTag()).left(40);
        for (int i = 0; i < 3; ++i) {
            const PoolerHttpReply w = victim->post(opPath(QStringLiteral("execute")),
                                                   {{QStringLiteral("sql"), "insert into cad_matriz (DESCRICAO) values (:d)"},
                                                    {QStringLiteral("params"), QJsonObject{{QStringLiteral("d"), mark}}}});
            QCOMPARE(w.status, 200);
        }
        // The stack counts over its own database connection, so all three inserts show only if
        // each one was committed and not held in a transaction the first statement left open.
        QCOMPARE(rowsNamed(mark), 3);
        // The logins still read.
        QCOMPARE(firstCell(open(*victim, QStringLiteral("select count(*) > 0 from cad_usuario"))), QJsonValue(1));
    }

    // The procedure returns two result sets; the answer carries the first one, and the later
    // "select 7" on the same connection shows nothing was left unread, across 20 rounds.
    void multiResultCallLeavesPoolHealthy()
    {
        auto c = client();
        for (int i = 0; i < 20; ++i) {
            const PoolerHttpReply call = open(*c, QStringLiteral("call two_results()"));
            QCOMPARE(call.status, 200);
            QCOMPARE(firstCell(call), QJsonValue(1));
            const PoolerHttpReply after = open(*c, QStringLiteral("select 7"));
            QCOMPARE(after.status, 200);
            QCOMPARE(firstCell(after), QJsonValue(7));
        }
    }

    // Each double must come back as the exact decimal text written in the row, with -2.5e-7 in
    // plain form rather than in exponent form.
    void numbersBindExactly_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("0.1") << 0.1 << "0.1";
        QTest::newRow("1.15") << 1.15 << "1.15";
        QTest::newRow("-2.5e-7") << -2.5e-7 << "-0.00000025";
    }

    void numbersBindExactly()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        auto c = client();
        // The value reaches the service as a JSON number and is bound to :v, and the cast shows
        // what text the database received.
        const PoolerHttpReply r = open(*c, QStringLiteral("select cast(:v as char)"), {{QStringLiteral("v"), value}});
        QCOMPARE(r.status, 200);
        QCOMPARE(firstCell(r).toString(), text);
    }

    // --- exactly-once writes through lost answers --------------------------

    void lostAnswer_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QByteArray>("trigger");
        QTest::addColumn<bool>("withId");
        // Each trigger is a byte pattern the proxy looks for on its way to the database; rows
        // cover a lost answer after the write statement and after its commit.
        const QByteArray commit("\x03" "COMMIT");
        QTest::newRow("execute, after the insert") << "execute" << QByteArray("insert into cad_matriz") << true;
        QTest::newRow("execute, after the commit") << "execute" << commit << true;
        // apply writes its own statement, so its trigger is the upper-case, backquoted form of the
        // insert.
        QTest::newRow("apply, after the insert") << "apply" << QByteArray("INSERT INTO `cad_matriz`") << true;
        QTest::newRow("apply, after the commit") << "apply" << commit << true;
        QTest::newRow("batch, after the insert") << "batch" << QByteArray("insert into cad_matriz") << true;
        QTest::newRow("batch, after the commit") << "batch" << commit << true;
        // Without a requestId the request cannot be repeated safely, so this row checks only that
        // the service itself never sends the write twice.
        QTest::newRow("execute without id is not sent twice")
            << "execute" << QByteArray("insert into cad_matriz") << false;
    }

    void lostAnswer()
    {
        QFETCH(QString, op);
        QFETCH(QByteArray, trigger);
        QFETCH(bool, withId);
        // The proxy sits between the pooler and the real database port, and the pooler is
        // restarted to connect through it.
        FaultProxy proxy(stack().dbPort());
        QuenloraPoolerOptions options = oneConnection();
        options.databasePort = proxy.port();
        stack().restartPooler(options);

        const QString mark = QStringLiteral("lost-") + newId().left(12);
        QJsonObject body;
        // Each operation has its own body shape, and each writes one row carrying the mark.
        if (op == QLatin1String("execute")) {
            body = {{QStringLiteral("sql"), "insert into cad_matriz (DESCRICAO) values (:d)"},
                    {QStringLiteral("params"), QJsonObject{{QStringLiteral("d"), mark}}}};
        } else if (op == QLatin1String("apply")) {
            body = {{QStringLiteral("table"), "cad_matriz"},
                    {QStringLiteral("keyField"), "CODIGO"},
                    {QStringLiteral("changes"), QJsonArray{QJsonObject{
                         {QStringLiteral("op"), "insert"},
                         {QStringLiteral("values"), QJsonObject{{QStringLiteral("DESCRICAO"), mark}}}}}}};
        } else {
            body = {{QStringLiteral("statements"),
                     QJsonArray{QJsonObject{{QStringLiteral("sql"), "insert into cad_matriz (DESCRICAO) values (:d)"},
                                            {QStringLiteral("params"), QJsonObject{{QStringLiteral("d"), mark}}}}}}};
        }
        if (withId)
            body.insert(QStringLiteral("requestId"), newId());

        auto c = client();
        // A first request before arming, so the trigger can match only the traffic of the write
        // under test.
        QCOMPARE(c->post(opPath(QStringLiteral("open")), {{QStringLiteral("sql"), "select 1"}}).status, 200);
        proxy.arm(trigger);
        const PoolerHttpReply lost = c->post(opPath(op), body);
        QVERIFY(proxy.fired());
        // The lost answer reaches the client as 503 "unavailable" rather than as success or a
        // plain error.
        QCOMPARE(lost.status, 503);
        QCOMPARE(lost.errorCode(), QStringLiteral("unavailable"));
        const int afterFault = rowsNamed(mark);
        // Whether the write landed before the loss depends on the trigger, so only "at most one"
        // holds here.
        QVERIFY(afterFault <= 1); // never sent twice by the service
        if (!withId)
            return;

        // The client repeats the request with the same id.
        const PoolerHttpReply again = c->post(opPath(op), body);
        QCOMPARE(again.status, 200);
        QCOMPARE(rowsNamed(mark), 1);
        const QString key = stack().scalar(QStringLiteral("select CODIGO from cad_matriz where DESCRICAO = '%1'").arg(mark));
        const QJsonObject answer = again.json();
        // The key sits at the top level as lastInsertId for execute; otherwise it is in
        // results[0], as generatedKey for apply and lastInsertId for batch.
        const QJsonValue reported = op == QLatin1String("execute")
            ? answer.value(QStringLiteral("lastInsertId"))
            : answer.value(QStringLiteral("results")).toArray().at(0).toObject().value(
                  op == QLatin1String("apply") ? QStringLiteral("generatedKey") : QStringLiteral("lastInsertId"));
        // The comparison is done as text, because the stack's scalar returns the key as a string.
        QCOMPARE(QString::number(reported.toInteger()), key);
        // A third time: still one row, the same answer.
        const PoolerHttpReply third = c->post(opPath(op), body);
        QCOMPARE(third.status, 200);
        // A third repeat must return the very same JSON as the second, not a freshly computed
        // answer.
        QCOMPARE(third.json(), answer);
        QCOMPARE(rowsNamed(mark), 1);
    }

    // The request id can also come in the X-Request-Id header; two posts with the same header
    // write one row.
    void requestIdHeaderAndShape()
    {
        stack().restartPooler(oneConnection());
        auto c = client();
        const QString mark = QStringLiteral("hdr-") + newId().left(12);
        const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("sql"), "insert into cad_matriz (DESCRICAO) values (:d)"},
                                                          {QStringLiteral("params"), QJsonObject{{QStringLiteral("d"), mark}}}})
                                    .toJson(QJsonDocument::Compact);
        const QByteArray id = newId().toLatin1();
        for (int i = 0; i < 2; ++i)
            QCOMPARE(c->request("POST", opPath(QStringLiteral("execute")), body, false, {{"X-Request-Id", id}}).status, 200);
        QCOMPARE(rowsNamed(mark), 1);
        // A header id of the wrong shape is refused with 400 before anything runs, so the count
        // stays 1.
        const PoolerHttpReply bad = c->request("POST", opPath(QStringLiteral("execute")), body, false,
                                               {{"X-Request-Id", "x'); drop"}});
        QCOMPARE(bad.status, 400);
        QCOMPARE(rowsNamed(mark), 1);
    }

    // --- files that hold secrets ----------------------------------------------

    // The service refuses to start on a token secret or TLS key that others
    // may read or write, and creates a missing secret private.
    void privateFiles_data()
    {
        QTest::addColumn<QString>("file");   // secret | key
        QTest::addColumn<int>("mode");       // -1: absent
        QTest::addColumn<bool>("accepted");
        // 0644 lets others read, 0622 and 0602 let others write, and 0640 lets the group read the
        // key; only 0600 and a missing secret are accepted.
        QTest::newRow("secret 0600") << "secret" << 0600 << true;
        QTest::newRow("secret 0644") << "secret" << 0644 << false;
        QTest::newRow("secret 0622") << "secret" << 0622 << false;
        QTest::newRow("secret 0602") << "secret" << 0602 << false;
        QTest::newRow("secret created") << "secret" << -1 << true;
        QTest::newRow("TLS key 0600") << "key" << 0600 << true;
        QTest::newRow("TLS key 0640") << "key" << 0640 << false;
    }

    void privateFiles()
    {
        QFETCH(QString, file);
        QFETCH(int, mode);
        QFETCH(bool, accepted);
        QTemporaryDir dir;
        const QString target = dir.filePath(file);
        if (mode >= 0) {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The content is 64 characters and a newline; only the file's mode and owner are under
            // test.
            f.write(QByteArray(64, 'a') + '\n');
            f.close();
            QVERIFY(QFile::setPermissions(target, QFileDevice::Permissions()));
            // chmod sets the row's exact octal mode after Qt has cleared every permission bit.
            QCOMPARE(::chmod(QFile::encodeName(target).constData(), mode_t(mode)), 0);
        }
        // The service's own --hash-password turns "key" into a hash, so the bearer configuration
        // is complete and only the secret file can make it fail.
        QProcess hash;
        hash.start(stack().poolerExecutable(), {QStringLiteral("--hash-password")});
        hash.write("key\n");
        hash.closeWriteChannel();
        QVERIFY(hash.waitForFinished(30000));
        QString conf = QStringLiteral("[server]\naddress = 127.0.0.1\nport = %1\n").arg(stack().port());
        // For key rows, the same file is given as both certificate and key.
        if (file == QLatin1String("key"))
            conf += QStringLiteral("tlsCertificate = %1\ntlsKey = %1\n[auth]\nmode = none\n").arg(target);
        else
            conf += QStringLiteral("[auth]\nmode = bearer\ntokenKeyHash = %1\ntokenSecretFile = %2\n")
                        .arg(QString::fromLatin1(hash.readAllStandardOutput().trimmed()), target);
        conf += QStringLiteral("[pooler:quenlora]\ndatabase = quenlora\nuser = nobody\n");
        const QString confPath = dir.filePath(QStringLiteral("pooler.conf"));
        QFile c(confPath);
        QVERIFY(c.open(QIODevice::WriteOnly));
        c.write(conf.toUtf8());
        c.close();
        // The configuration itself is made 0600, so it passes the same check and only the file
        // under test can be refused.
        QCOMPARE(::chmod(QFile::encodeName(confPath).constData(), 0600), 0);

        // The port is the running service's: a start that gets past the
        // files stops at listening.
        QProcess pooler;
        pooler.start(stack().poolerExecutable(), {QStringLiteral("--config"), confPath});
        QVERIFY(pooler.waitForFinished(30000));
        const QString out = QString::fromLocal8Bit(pooler.readAllStandardError() + pooler.readAllStandardOutput());
        // Every row exits with 1: accepted files get as far as listening on the port already in
        // use, and refused ones stop at the file check.
        QCOMPARE(pooler.exitCode(), 1);
        // Only the output tells the two apart: a refused file's message mentions "owner", and an
        // accepted run's does not.
        QVERIFY2(out.contains(QLatin1String("owner")) != accepted, qPrintable(out));
        // A missing secret is created by the service, with mode 0600.
        if (mode < 0) {
            QVERIFY(QFile::exists(target));
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(target).constData(), &st), 0);
            QCOMPARE(int(st.st_mode & 0777), 0600);
        }
    }

    // --- limits --------------------------------------------------------------

    void statementTimeout()
    {
        // A one-second limit against a 20-second sleep; the 10-second bound leaves room for the
        // time needed to cancel.
        QuenloraPoolerOptions options = oneConnection();
        options.statementTimeout = 1;
        stack().restartPooler(options);
        auto c = client();
        QElapsedTimer timer;
        timer.start();
        const PoolerHttpReply r = open(*c, QStringLiteral("select sleep(20)"));
        QCOMPARE(r.status, 504);
        QCOMPARE(r.errorCode(), QStringLiteral("timeout"));
        QVERIFY(timer.elapsed() < 10000);
        // After the time-out the single connection is still usable.
        QCOMPARE(firstCell(open(*c, QStringLiteral("select 5"))), QJsonValue(5));
    }

    void statementStopsWhenClientLeaves()
    {
        stack().restartPooler(oneConnection());
        // A raw socket so the client can vanish in the middle of its request, which a client that
        // waits for the reply cannot do.
        QTcpSocket socket;
        socket.connectToHost(stack().host(), stack().port());
        QVERIFY(socket.waitForConnected(5000));
        // The comment in the SQL makes this one statement easy to find in the process list.
        const QByteArray body = R"({"sql":"select sleep(30) /* gone */"})";
        socket.write("POST /api/v1/pooler/quenlora/open HTTP/1.1\r\nHost: x\r\nAuthorization: Basic "
                     + (stack().user() + QLatin1Char(':') + stack().password()).toUtf8().toBase64()
                     + "\r\nX-Quenlora-Session: " + stack().sessionToken().toUtf8()
                     + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        QVERIFY(socket.waitForBytesWritten(5000));
        const QString running =
            QStringLiteral("select count(*) from information_schema.processlist where info like 'select sleep(30) /* gone%'");
        QElapsedTimer timer;
        timer.start();
        // Waits up to 5 s for the statement to show as running, so the abort below happens while
        // it runs.
        while (stack().scalar(running) != QLatin1String("1") && timer.elapsed() < 5000)
            QTest::qWait(100);
        QCOMPARE(stack().scalar(running), QStringLiteral("1"));
        socket.abort(); // the client goes away
        timer.restart();
        // Once the client is gone, the service must stop the statement within 5 s.
        while (stack().scalar(running) != QLatin1String("0") && timer.elapsed() < 5000)
            QTest::qWait(100);
        QCOMPARE(stack().scalar(running), QStringLiteral("0"));
        // The one database connection serves the next client at once.
        auto c = client();
        QCOMPARE(firstCell(open(*c, QStringLiteral("select 3"))), QJsonValue(3));
        // timer was restarted at the abort, so this bounds both the stop and the next answer.
        QVERIFY(timer.elapsed() < 5000);
    }

    void busyPoolAnswers503()
    {
        QuenloraPoolerOptions options = oneConnection();
        // Two network threads let a second request arrive while the one connection is taken, and
        // it may wait for that connection for only one second.
        options.poolWaitSeconds = 1;
        options.threads = 2; // two requests at once, for one database connection
        stack().restartPooler(options);
        // This thread holds the only database connection for about 4 s.
        std::thread slow([&] {
            PoolerHttpClient c(stack().host(), stack().port());
            c.setBasic(stack().user(), stack().password());
            c.post(opPath(QStringLiteral("open")), {{QStringLiteral("sql"), "select sleep(4)"}});
        });
        // Half a second lets the slow request take the connection first.
        QTest::qWait(500);
        auto c = client();
        QElapsedTimer timer;
        timer.start();
        const PoolerHttpReply r = open(*c, QStringLiteral("select 1"));
        const qint64 waited = timer.elapsed();
        // Joined before the checks: a failing QCOMPARE returns at once, and a std::thread still
        // joinable when destroyed would end the whole process.
        slow.join();
        QCOMPARE(r.status, 503);
        QVERIFY2(r.errorMessage().contains(QLatin1String("busy")), qPrintable(r.errorMessage()));
        // The busy answer comes after the one-second pool wait, well before the slow request's 4 s
        // end.
        QVERIFY2(waited < 3000, qPrintable(QString::number(waited)));
        // With the slow request done, the same client gets a connection again.
        QCOMPARE(open(*c, QStringLiteral("select 1")).status, 200);
    }

    void resultCap()
    {
        QuenloraPoolerOptions options = oneConnection();
        options.maxResultBytes = 20000;
        stack().restartPooler(options);
        auto c = client();
        // 5000 rows of about 100 characters each are far beyond 20000 bytes.
        const QString big = QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 5000) "
                                           "select i, repeat('x', 100) from n");
        const PoolerHttpReply r = open(*c, big);
        QCOMPARE(r.status, 500);
        QCOMPARE(r.errorCode(), QStringLiteral("too_large"));
        QVERIFY(r.errorMessage().contains(QLatin1String("20000")));
        QCOMPARE(firstCell(open(*c, QStringLiteral("select 9"))), QJsonValue(9));
        // A restart with defaults, so later tests do not inherit the 20000-byte cap.
        stack().restartPooler();
    }
};

QTEST_GUILESS_MAIN(TestPoolerFaults)
#include "tst_pooler_faults.moc"
