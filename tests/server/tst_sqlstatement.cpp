// The named-parameter scanner: what counts as a parameter, what is left
// alone, and which statements are refused before reaching the database.

#include "ServiceError.h"
#include "SqlStatement.h"

#include <QJsonObject>
#include <QTest>

class TestSqlStatement : public QObject {
    Q_OBJECT

private:
    // Renders every value as <value> so that the output shows where each
    // parameter landed.
    static QByteArray bindMarked(const SqlStatement &st, const QJsonObject &params)
    {
        // Every value is turned into text and wrapped in angle brackets, so a bound parameter
        // shows up as <A>.
        return st.bind(params, [](const QJsonValue &v) -> QByteArray { return "<" + v.toString().toUtf8() + ">"; });
    }

private slots:
    void binding_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        const QString p = QStringLiteral("P");
        Q_UNUSED(p);
        QTest::newRow("plain") << "select * from t where a = :a" << "select * from t where a = <A>";
        // Names match without regard to case: ":A" and ":a" both take parameter "a", and ":Aa"
        // takes "aa".
        QTest::newRow("case-insensitive names") << "select :A, :a, :Aa" << "select <A>, <A>, <AA>";
        QTest::newRow("single quotes") << "select ':a', :a" << "select ':a', <A>";
        // A backslash-escaped quote stays inside the text, so the ":a" after it is not bound.
        QTest::newRow("escaped quote") << R"(select 'it\'s :a', :a)" << R"(select 'it\'s :a', <A>)";
        QTest::newRow("doubled quote") << "select 'it''s :a', :a" << "select 'it''s :a', <A>";
        QTest::newRow("double quotes") << R"(select ":a", :a)" << R"(select ":a", <A>)";
        QTest::newRow("backticks") << "select `:a` from t where x = :a" << "select `:a` from t where x = <A>";
        QTest::newRow("line comment") << "select :a -- :aa\n" << "select <A> -- :aa\n";
        QTest::newRow("hash comment") << "select :a # :aa" << "select <A> # :aa";
        QTest::newRow("block comment") << "select /* :aa */ :a" << "select /* :aa */ <A>";
        // A doubled colon is not a parameter, and neither is ":=" in the next row.
        QTest::newRow("double colon") << "select a::text, :a" << "select a::text, <A>";
        QTest::newRow("assignment") << "select @x:=1, :a" << "select @x:=1, <A>";
        QTest::newRow("time literal") << "select '10:30:00', :a" << "select '10:30:00', <A>";
        // "--" with no blank or control byte after it is not a comment, so the ":a" after it is
        // still bound.
        QTest::newRow("minus minus without blank") << "select 1--:a" << "select 1--<A>";
        // A final semicolon, with any blanks or comment after it, is dropped from the output.
        QTest::newRow("trailing semicolon") << "select :a;  " << "select <A>";
        QTest::newRow("trailing comment after semicolon") << "select :a; -- done" << "select <A>";
        QTest::newRow("semicolon in text") << "select ';drop', :a" << "select ';drop', <A>";
        QTest::newRow("non-ASCII") << "select 'ação', :a" << "select 'ação', <A>";
        // MariaDB starts a comment at "--" before any ASCII control, DEL too.
        QTest::newRow("dashes before DEL") << "select :a --\x7f :aa\n" << "select <A> --\x7f :aa\n";
        QTest::newRow("dashes before tab") << "select :a --\t:aa" << "select <A> --\t:aa";
        QTest::newRow("dashes before control") << "select :a --\x01:aa" << "select <A> --\x01:aa";
    }

    void binding()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        const SqlStatement st(sql);
        // Both "a" and "aa" are given, so a row that wrongly binds inside text or a comment shows
        // <AA> or <A> where the expected text has none.
        QJsonObject params{{QStringLiteral("a"), QStringLiteral("A")}, {QStringLiteral("aa"), QStringLiteral("AA")}};
        QCOMPARE(QString::fromUtf8(bindMarked(st, params)), expected);
    }

    void refused_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("stacked") << "select 1; select 2";
        // Any statement after a semicolon makes the whole text refused, whether it comes after a
        // comment or is only a quoted value.
        QTest::newRow("stacked drop") << "select * from t where a = :a; drop table t";
        QTest::newRow("stacked after comment") << "select 1; /* x */ delete from t";
        QTest::newRow("stacked quoted text") << "select 1; 'x'";
        QTest::newRow("empty") << "   ";
        QTest::newRow("only comment") << "-- nothing\n";
        QTest::newRow("executable comment") << "select 1 /*!50000 ; drop table t */";
        QTest::newRow("mariadb executable comment") << "/*M! set names gbk */ select 1";
        // The "--" plus DEL comment runs to the line end, so the quote inside it opens no text,
        // and "; set autocommit = 0" is a second statement.
        QTest::newRow("DEL comment hides a second statement") << "select 1 --\x7f '\n; set autocommit = 0";
        // "--" followed by a non-breaking space must also be refused, not taken as a comment.
        QTest::newRow("dashes before a non-breaking space") << QStringLiteral("select 1 --\u00a0x");
    }

    void refused()
    {
        QFETCH(QString, sql);
        try {
            // Refusal happens in the constructor, so reaching QFAIL means the text was accepted.
            SqlStatement st(sql);
            QFAIL("accepted");
        } catch (const ServiceError &e) {
            QCOMPARE(e.status(), 400);
        }
    }

    void missingParameter()
    {
        const SqlStatement st(QStringLiteral("select :Codigo"));
        try {
            // Binding with no values must throw a 400 whose message names the missing parameter as
            // it was written, "Codigo".
            bindMarked(st, {});
            QFAIL("bound without a value");
        } catch (const ServiceError &e) {
            QCOMPARE(e.status(), 400);
            QVERIFY(e.message().contains(QLatin1String("Codigo")));
        }
    }

    void keywords_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<bool>("session");
        QTest::addColumn<bool>("implicitCommit");
        QTest::addColumn<bool>("touches"); // reset the connection after it
        QTest::newRow("select") << "  select 1" << "SELECT" << false << false << false;
        // The first keyword is given in upper case after any leading blanks and comments are
        // skipped.
        QTest::newRow("after comment") << "/* why */ insert into t set a = 1" << "INSERT" << false << false << false;
        QTest::newRow("set names") << "SET NAMES gbk" << "SET" << true << false << true;
        QTest::newRow("commit") << "commit" << "COMMIT" << true << false << true;
        QTest::newRow("start") << "start transaction" << "START" << true << false << true;
        QTest::newRow("use") << "use mysql" << "USE" << true << false << true;
        QTest::newRow("drop") << "drop table t" << "DROP" << false << true << true;
        QTest::newRow("insert ... set") << "INSERT INTO t SET a = :a" << "INSERT" << false << false << false;
        // A compound statement counts as changing the session.
        QTest::newRow("compound statement") << "IF 1 THEN SELECT 1 END IF" << "IF" << true << false << true;
        // A user variable or a named lock does not change the session, but it still touches the
        // connection.
        QTest::newRow("user variable") << "select @v := 1" << "SELECT" << false << false << true;
        QTest::newRow("named lock") << "select get_lock('x', 0)" << "SELECT" << false << false << true;
        QTest::newRow("temporary table") << "create temporary table t (a int)" << "CREATE" << false << true << true;
        QTest::newRow("call") << "call p()" << "CALL" << false << false << true;
        // A lock function named inside quoted text does not count.
        QTest::newRow("lock word in a text") << "select 'get_lock(1)'" << "SELECT" << false << false << false;
    }

    void keywords()
    {
        QFETCH(QString, sql);
        QFETCH(QString, keyword);
        QFETCH(bool, session);
        QFETCH(bool, implicitCommit);
        QFETCH(bool, touches);
        const SqlStatement st(sql);
        QCOMPARE(st.touchesSession(), touches);
        QCOMPARE(st.firstKeyword(), keyword);
        QCOMPARE(st.changesSession(), session);
        QCOMPARE(st.commitsImplicitly(), implicitCommit);
    }
};

QTEST_GUILESS_MAIN(TestSqlStatement)
#include "tst_sqlstatement.moc"
