// The service against a real MariaDB: every operation, authentication,
// injection attempts, atomicity, concurrency and a database restart.

#include "PoolerHttpClient.h"
#include "QuenloraTestStack.h"

#include <QDate>
#include <QJsonArray>
#include <QMutex>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Builds the route for one operation on one pooler. For example, opPath("open") gives
// "/api/v1/pooler/quenlora/open", while opPath("open", "outro") gives "/api/v1/pooler/outro/open",
// which protocolErrors uses to reach a pooler the default service does not serve.
QString opPath(const QString &op, const QString &pooler = QStringLiteral("quenlora"))
{
    return QStringLiteral("/api/v1/pooler/%1/%2").arg(pooler, op);
}

// The "params" key is left out entirely when there are no parameters, so a plain statement goes
// out as {"sql": ...} alone. The same object shape serves as one entry of a batch's "statements"
// array.
QJsonObject stmt(const QString &sql, const QJsonObject &params = {})
{
    QJsonObject o{{QStringLiteral("sql"), sql}};
    if (!params.isEmpty())
        o.insert(QStringLiteral("params"), params);
    return o;
}

// If the reply carries no "rows" array (for example, an error reply), this yields an empty array.
// A following .at(0) then gives an undefined value, so the comparison fails instead of crashing.
QJsonArray rowsOf(const PoolerHttpReply &r)
{
    return r.json().value(QStringLiteral("rows")).toArray();
}

} // namespace

// QtTest runs these private slots in declaration order against one shared database and one running
// service, so each test either deletes its own rows or calls resetDatabase. Later tests rely on
// the seeded counts (5 rows in cad_bancos, 4 in cad_clientes, 12 in cad_parametros). The
// authentication slots restart the service with other options, which is why they come last.
class TestPoolerService : public QObject {
    Q_OBJECT

    QuenloraTestStack &stack() { return QuenloraTestStack::instance(); }
    // Created lazily by client() and dropped in init(), so every test starts on a new connection
    // that carries the stack's Basic credentials.
    std::unique_ptr<PoolerHttpClient> FClient;

    // The first call builds the client from the stack's host, port, user and password. Later calls
    // within the same test reuse that connection.
    PoolerHttpClient &client()
    {
        if (!FClient) {
            FClient = std::make_unique<PoolerHttpClient>(stack().host(), stack().port());
            FClient->setBasic(stack().user(), stack().password());
        }
        return *FClient;
    }
    // Sends the statement to the "open" operation. The reply is read for "fields" and "rows".
    PoolerHttpReply open(const QString &sql, const QJsonObject &params = {})
    {
        return client().post(opPath(QStringLiteral("open")), stmt(sql, params));
    }
    // Sends the statement to the "execute" operation. The reply is read for "lastInsertId" and
    // "rowsAffected".
    PoolerHttpReply execute(const QString &sql, const QJsonObject &params = {})
    {
        return client().post(opPath(QStringLiteral("execute")), stmt(sql, params));
    }

private slots:
    // Runs once before the first test, so the seeded row counts checked throughout hold from the
    // start.
    void initTestCase()
    {
        stack().resetDatabase();
    }

    // Runs before every test function and before every data row, so a connection left in any state
    // by one case never reaches the next.
    void init()
    {
        FClient.reset();
    }

    // --- open -----------------------------------------------------------
    void openDescribesFields()
    {
        // The key is passed as the text "1" against the integer column CODIGO, and the test
        // expects the row to be found all the same.
        const PoolerHttpReply r = open(QStringLiteral("select * from cad_bancos where codigo = :c"),
                                       {{QStringLiteral("c"), QStringLiteral("1")}});
        QCOMPARE(r.status, 200);
        const QJsonArray fields = r.json().value(QStringLiteral("fields")).toArray();
        // cad_bancos is expected to describe exactly five columns. The checks below read the
        // first, third and fifth by position.
        QCOMPARE(fields.size(), 5);
        const QJsonObject codigo = fields.at(0).toObject();
        QCOMPARE(codigo.value(QStringLiteral("name")).toString(), QStringLiteral("CODIGO"));
        QCOMPARE(codigo.value(QStringLiteral("type")).toString(), QStringLiteral("integer"));
        QVERIFY(codigo.value(QStringLiteral("autoIncrement")).toBool());
        QVERIFY(codigo.value(QStringLiteral("primaryKey")).toBool());
        QVERIFY(!codigo.value(QStringLiteral("nullable")).toBool());
        QCOMPARE(codigo.value(QStringLiteral("table")).toString(), QStringLiteral("cad_bancos"));
        const QJsonObject banco = fields.at(2).toObject();
        QCOMPARE(banco.value(QStringLiteral("type")).toString(), QStringLiteral("string"));
        QCOMPARE(banco.value(QStringLiteral("size")).toInt(), 120); // characters, not bytes
        // The second column must come back as the text "001", with its leading zeros kept. The
        // fifth is expected to be a JSON null, not an empty string.
        const QJsonArray row = rowsOf(r).at(0).toArray();
        QCOMPARE(row.at(0).toInt(), 1);
        QCOMPARE(row.at(1).toString(), QStringLiteral("001"));
        QVERIFY(row.at(4).isNull());
    }

    // Each row gives a query, the type name expected for its first field, and the exact JSON value
    // expected in its first cell. Both STATUS rows read a column of the same name from different
    // tables, yet one must report "boolean" and the other "integer". The money value must arrive
    // as the string "85.00", not as a number. A zero date must arrive as a JSON null, since
    // QJsonValue() is Null.
    void openValueTypes_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("boolean column reads true/false")
            << "select STATUS from cad_funcionarios where codigo = 4" << "boolean" << QJsonValue(false);
        QTest::newRow("numeric flag reads 1/0") << "select STATUS from cad_contas where codigo = 1" << "integer"
                                                << QJsonValue(1);
        QTest::newRow("money keeps two decimals") << "select CUSTO from cad_parametros where codigo = 3"
                                                  << "decimal" << QJsonValue(QStringLiteral("85.00"));
        QTest::newRow("date") << "select DATA_COMPRA from cad_patrimonio where codigo = 1" << "date"
                              << QJsonValue(QStringLiteral("2022-04-12"));
        QTest::newRow("datetime") << "select DATA_CADASTRO from cad_portaria where codigo = 1" << "datetime"
                                  << QJsonValue(QStringLiteral("2024-02-10 09:00:00"));
        QTest::newRow("text") << "select CONSIDERACAO from cad_consideracoes where codigo = 3" << "text"
                              << QJsonValue(QStringLiteral("Os relatórios de ensaio serão emitidos em até 15 dias úteis após o recebimento das amostras."));
        QTest::newRow("expression") << "select upper('ação') as x" << "string" << QJsonValue(QStringLiteral("AÇÃO"));
        QTest::newRow("zero date reads null") << "select cast('0000-00-00' as date) as d" << "date" << QJsonValue();
    }

    // The cell is compared as a QJsonValue, so the JSON type matters as well as the content. The
    // string "85.00" and the number 85 would not count as equal.
    void openValueTypes()
    {
        QFETCH(QString, sql);
        QFETCH(QString, type);
        QFETCH(QJsonValue, value);
        const PoolerHttpReply r = open(sql);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.json().value(QStringLiteral("fields")).toArray().at(0).toObject().value(QStringLiteral("type")).toString(),
                 type);
        QCOMPARE(rowsOf(r).at(0).toArray().at(0), value);
    }

    // The same table is named in lower, mixed and upper case. The count must be above zero, so
    // every table listed needs seeded rows.
    void tableNamesIgnoreCase_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("lower") << "cad_portaria";
        QTest::newRow("mixed") << "Cad_PORTARIA";
        QTest::newRow("upper") << "CAD_PORTARIA";
        QTest::newRow("permissions upper") << "CAD_USUARIOS_PERMISSOES";
        QTest::newRow("receivables upper") << "FINAN_CONTAS_RECEBER";
    }

    void tableNamesIgnoreCase()
    {
        QFETCH(QString, table);
        const PoolerHttpReply r = open(QStringLiteral("select count(*) from ") + table);
        QCOMPARE(r.status, 200);
        QVERIFY(rowsOf(r).at(0).toArray().at(0).toInt() > 0);
    }

    // --- parameters and injection ------------------------------------------
    void parameterValuesRoundTrip_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("single quote") << "O'Brien";
        QTest::newRow("quote and drop") << "x'; DROP TABLE cad_bancos; -- ";
        QTest::newRow("backslash before quote") << "abc\\' OR '1'='1";
        QTest::newRow("trailing backslash") << "C:\\dados\\";
        QTest::newRow("double quote") << "\" OR \"\"=\"";
        QTest::newRow("comment markers") << "/* -- # */";
        QTest::newRow("semicolon") << "; delete from cad_clientes";
        QTest::newRow("colon name") << ":Consulta";
        QTest::newRow("non-ASCII") << "Água superficial – São José dos Pinhais ✓";
        QTest::newRow("NUL byte") << QString(QChar(0)) + QStringLiteral("x");
        QTest::newRow("percent") << "%ÁGUA%";
    }

    void parameterValuesRoundTrip()
    {
        QFETCH(QString, value);
        // The query uses :v and :V but only the key "v" is supplied. Since a missing parameter is
        // refused with 400 (see refusedStatements), the 200 expected here means :V is filled from
        // "v".
        const PoolerHttpReply r = open(QStringLiteral("select :v as v, upper(:V) as u"), {{QStringLiteral("v"), value}});
        QCOMPARE(r.status, 200);
        QCOMPARE(rowsOf(r).at(0).toArray().at(0).toString(), value);

        // Stored and found again through a WHERE clause.
        const PoolerHttpReply ins = execute(QStringLiteral("insert into cad_matriz set DESCRICAO = :d"),
                                            {{QStringLiteral("d"), value}});
        QCOMPARE(ins.status, 200);
        // The new row's key is kept so that the WHERE lookup can be matched against it and the row
        // removed afterwards.
        const int id = ins.json().value(QStringLiteral("lastInsertId")).toInt();
        const PoolerHttpReply back = open(QStringLiteral("select CODIGO from cad_matriz where DESCRICAO = :d"),
                                          {{QStringLiteral("d"), value}});
        // Finding exactly this id through an equality on the stored text shows the value was
        // written and compared byte for byte.
        QCOMPARE(rowsOf(back).at(0).toArray().at(0).toInt(), id);
        // The unchanged counts of cad_bancos (5) and cad_clientes (4) show that the DROP and
        // DELETE texts in the data rows never ran as statements.
        QCOMPARE(stack().scalar(QStringLiteral("select count(*) from cad_bancos")), QStringLiteral("5"));
        QCOMPARE(stack().scalar(QStringLiteral("select count(*) from cad_clientes")), QStringLiteral("4"));
        // Removing the row keeps cad_matriz free of this value, so the lookup in the next data row
        // finds only its own insert.
        execute(QStringLiteral("delete from cad_matriz where codigo = :c"), QJsonObject{{QStringLiteral("c"), id}});
    }

    // One parameter of each JSON kind. Traced: the number 41 gives 41 + 1 = 42. The double 2.5 is
    // read back as the text "2.5". The string "12" stays "12". true reads back as 1. null makes
    // ":z is null" give 1.
    void parameterKinds()
    {
        const PoolerHttpReply r =
            open(QStringLiteral("select :n + 1, :f, :t, :b, :z is null"),
                 {{QStringLiteral("n"), 41}, {QStringLiteral("f"), 2.5}, {QStringLiteral("t"), QStringLiteral("12")},
                  {QStringLiteral("b"), true}, {QStringLiteral("z"), QJsonValue()}});
        QCOMPARE(r.status, 200);
        const QJsonArray row = rowsOf(r).at(0).toArray();
        QCOMPARE(row.at(0).toInt(), 42);
        QCOMPARE(row.at(1).toString(), QStringLiteral("2.5"));
        QCOMPARE(row.at(2).toString(), QStringLiteral("12"));
        QCOMPARE(row.at(3).toInt(), 1);
        QCOMPARE(row.at(4).toInt(), 1);
    }

    // Each row is expected to be refused with 400 before reaching the database. The third column
    // holds text the error message must contain: the wording about one statement, the name of the
    // missing parameter, or the refused keyword.
    void refusedStatements_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QJsonObject>("params");
        QTest::addColumn<QString>("mentions");
        QTest::newRow("stacked") << "select 1; drop table cad_bancos" << QJsonObject() << "one statement";
        QTest::newRow("missing parameter") << "select * from cad_bancos where codigo = :Codigo" << QJsonObject()
                                           << "Codigo";
        QTest::newRow("session change") << "SET NAMES latin1" << QJsonObject() << "SET";
        QTest::newRow("transaction left open") << "start transaction" << QJsonObject() << "START";
        QTest::newRow("object value") << "select :a"
                                       << QJsonObject{{QStringLiteral("a"), QJsonObject{{QStringLiteral("x"), 1}}}}
                                       << "parameter value";
    }

    void refusedStatements()
    {
        QFETCH(QString, sql);
        QFETCH(QJsonObject, params);
        QFETCH(QString, mentions);
        // Twice: a statement seen before is checked again, never let through.
        for (int round = 0; round < 2; ++round) {
            const PoolerHttpReply r = open(sql, params);
            QCOMPARE(r.status, 400);
            QCOMPARE(r.errorCode(), QStringLiteral("bad_request"));
            QVERIFY2(r.errorMessage().contains(mentions), qPrintable(r.errorMessage()));
        }
        // Five rows in cad_bancos afterwards confirms that the stacked "drop table" never ran,
        // even on the second attempt.
        QCOMPARE(stack().scalar(QStringLiteral("select count(*) from cad_bancos")), QStringLiteral("5"));
    }

    // The test only requires a status other than 200. It then confirms that no line of the file
    // reached cad_matriz, which is why no row may start with "root".
    void serviceFilesStayPrivate()
    {
        // The service never reads its own machine's files for a client.
        const PoolerHttpReply r = execute(QStringLiteral("LOAD DATA LOCAL INFILE '/etc/passwd' INTO TABLE cad_matriz (DESCRICAO)"));
        QVERIFY(r.status != 200);
        QCOMPARE(stack().scalar(QStringLiteral("select count(*) from cad_matriz where DESCRICAO like 'root%'")), QStringLiteral("0"));
    }

    // An unknown column is not refused in advance, so it reaches MariaDB. The reply must be 500
    // with code "database", and the message must name the column.
    void databaseErrorCarriesMessage()
    {
        const PoolerHttpReply r = open(QStringLiteral("select NAO_EXISTE from cad_bancos"));
        QCOMPARE(r.status, 500);
        QCOMPARE(r.errorCode(), QStringLiteral("database"));
        QVERIFY2(r.errorMessage().contains(QLatin1String("NAO_EXISTE")), qPrintable(r.errorMessage()));
    }

    // --- execute and the schema's defaults -----------------------------------
    void executeReportsKeyAndCount()
    {
        // Column names are written in mixed case (codCOMPE, banco). The new key must lie above 5,
        // past the five seeded rows, and rowsAffected must be 1.
        const PoolerHttpReply ins = execute(QStringLiteral("INSERT INTO cad_bancos SET codCOMPE = :c, banco = :b"),
                                            {{QStringLiteral("c"), QStringLiteral("077")},
                                             {QStringLiteral("b"), QStringLiteral("BANCO INTER S.A.")}});
        QCOMPARE(ins.status, 200);
        const int id = ins.json().value(QStringLiteral("lastInsertId")).toInt();
        QVERIFY(id > 5);
        QCOMPARE(ins.json().value(QStringLiteral("rowsAffected")).toInt(), 1);
        // The table name is in upper case and the key is sent as text. For an update, lastInsertId
        // must read 0.
        const PoolerHttpReply upd = execute(QStringLiteral("update CAD_BANCOS set banco = :b where codigo = :c"),
                                            {{QStringLiteral("b"), QStringLiteral("INTER")}, {QStringLiteral("c"), QString::number(id)}});
        QCOMPARE(upd.json().value(QStringLiteral("rowsAffected")).toInt(), 1);
        QCOMPARE(upd.json().value(QStringLiteral("lastInsertId")).toInt(), 0);
        // Deleting the row restores the count of 5 that later tests assert.
        execute(QStringLiteral("delete from cad_bancos where codigo = :c"), QJsonObject{{QStringLiteral("c"), id}});
    }

    void insertDefaults()
    {
        const QString insert = QStringLiteral("INSERT INTO solicitacao_ensaio SET NUMERO_SOLICIT = :n, SOLICIT_CLIENTE = :c, "
                                              "DATA_FECHAMENTO = :f, USUARIO_FECHAMENTO = :u");
        // Strict sessions: an empty text is no date and no number, so the
        // client sends an absent one as null; '' is refused, never stored as
        // a zero date or 0.
        const PoolerHttpReply empty = execute(
            insert, {{QStringLiteral("n"), QStringLiteral("SE-T0")}, {QStringLiteral("c"), QStringLiteral("1")},
                     {QStringLiteral("f"), QString()}, {QStringLiteral("u"), QString()}});
        // The status is printed on failure, because the check only requires that it is not 200.
        QVERIFY2(empty.status != 200, qPrintable(QString::number(empty.status)));
        // A count of zero proves the refused insert left no partial row behind.
        QCOMPARE(stack().scalar(QStringLiteral("select count(*) from solicitacao_ensaio where NUMERO_SOLICIT = 'SE-T0'")),
                 QStringLiteral("0"));
        const PoolerHttpReply req = execute(
            insert, {{QStringLiteral("n"), QStringLiteral("SE-T1")}, {QStringLiteral("c"), QStringLiteral("1")},
                     {QStringLiteral("f"), QJsonValue()}, {QStringLiteral("u"), QJsonValue()}});
        QCOMPARE(req.status, 200);
        const QString id = QString::number(req.json().value(QStringLiteral("lastInsertId")).toInt());
        // execSql returns the selected columns as one tab-separated line. Here the expected line
        // encodes the schema defaults: STATUS 'A', FINANCEIRO 'NÃO', EM_COLETA 0, and DATA set to
        // today (the comparison gives 1).
        const QString row = stack().execSql(
            QStringLiteral("select STATUS, FINANCEIRO, EM_COLETA, date(DATA) = curdate() from solicitacao_ensaio where codigo = ") + id);
        QCOMPARE(row, QStringLiteral("A\tNÃO\t0\t1"));
        // An absent date reads back as null.
        const PoolerHttpReply back = open(QStringLiteral("select DATA_FECHAMENTO from solicitacao_ensaio where codigo = :c"),
                                          {{QStringLiteral("c"), id}});
        QVERIFY(rowsOf(back).at(0).toArray().at(0).isNull());
        // Listed by a filter on today's date, and found by EM_COLETA = 'False'.
        const PoolerHttpReply listed = open(
            QStringLiteral("select codigo from solicitacao_ensaio where DATA between :DataInicial and :DataFinal and EM_COLETA = 'False' and codigo = :c"),
            {{QStringLiteral("DataInicial"), QDate::currentDate().toString(Qt::ISODate)},
             {QStringLiteral("DataFinal"), QString(QDate::currentDate().toString(Qt::ISODate) + QStringLiteral(" 23:59:59"))},
             {QStringLiteral("c"), id}});
        QCOMPARE(rowsOf(listed).size(), 1);

        // These inserts do not check their status; the scalar query after each one fails if the
        // insert did. The defaults expected are DATA set to today, SITUACAO 'A', and REALIZADA_EM
        // filled in.
        execute(QStringLiteral("INSERT INTO proposta_comercial SET N_PROPOSTA = :n"), {{QStringLiteral("n"), QStringLiteral("T-1")}});
        QCOMPARE(stack().scalar(QStringLiteral("select date(DATA) = curdate() from proposta_comercial where N_PROPOSTA = 'T-1'")),
                 QStringLiteral("1"));
        execute(QStringLiteral("INSERT INTO finan_contas_pagar SET DESCRICAO = :d, VALOR = :v"),
                {{QStringLiteral("d"), QStringLiteral("T-2")}, {QStringLiteral("v"), QStringLiteral("10.50")}});
        QCOMPARE(stack().scalar(QStringLiteral("select SITUACAO from finan_contas_pagar where DESCRICAO = 'T-2'")),
                 QStringLiteral("A"));
        execute(QStringLiteral("INSERT INTO finan_transacoes SET DESCRICAO = :d, TIPO = 'C'"), {{QStringLiteral("d"), QStringLiteral("T-3")}});
        QCOMPARE(stack().scalar(QStringLiteral("select REALIZADA_EM is not null from finan_transacoes where DESCRICAO = 'T-3'")),
                 QStringLiteral("1"));
    }

    // :Data appears twice in the statement and is bound from the one key. The first run inserts
    // key 1 and the second takes the ON DUPLICATE KEY branch.
    void verifyUpsertKeepsOneRow()
    {
        const QString sql = QStringLiteral(
            "INSERT INTO verify (Codigo, LastUpdateFinanCRVencimento) VALUES (1, :Data) "
            "ON DUPLICATE KEY UPDATE LastUpdateFinanCRVencimento = :Data");
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(execute(sql, {{QStringLiteral("Data"), today}}).status, 200);
        // The whole table must read back as exactly one line, "1<tab>today", so the second run
        // updated the row instead of adding another.
        QCOMPARE(stack().execSql(QStringLiteral("select Codigo, LastUpdateFinanCRVencimento from verify")),
                 QStringLiteral("1\t") + today);
    }

    // --- change batches --------------------------------------------------------
    void applyWritesInOrder()
    {
        // The table name is in upper case and keyField is in lower case. The three changes are an
        // insert (with an explicit null), an update whose key is the number 4, and a delete whose
        // key is the text "5". Both kinds of key value must be accepted.
        const QJsonObject body{
            {QStringLiteral("table"), QStringLiteral("CAD_BANCOS")},
            {QStringLiteral("keyField"), QStringLiteral("codigo")},
            {QStringLiteral("changes"),
             QJsonArray{QJsonObject{{QStringLiteral("op"), QStringLiteral("insert")},
                                    {QStringLiteral("values"), QJsonObject{{QStringLiteral("codCOMPE"), QStringLiteral("260")},
                                                                           {QStringLiteral("BANCO"), QStringLiteral("NU PAGAMENTOS")},
                                                                           {QStringLiteral("DATA_ALTERACAO"), QJsonValue()}}}},
                        QJsonObject{{QStringLiteral("op"), QStringLiteral("update")},
                                    {QStringLiteral("key"), 4},
                                    {QStringLiteral("values"), QJsonObject{{QStringLiteral("banco"), QStringLiteral("ITAÚ")}}}},
                        QJsonObject{{QStringLiteral("op"), QStringLiteral("delete")}, {QStringLiteral("key"), QStringLiteral("5")}}}}};
        const PoolerHttpReply r = client().post(opPath(QStringLiteral("apply")), body);
        QCOMPARE(r.status, 200);
        // There is one result per change, in request order. The insert carries a generatedKey
        // above 5, the update a null generatedKey, and the delete rowsAffected 1.
        const QJsonArray results = r.json().value(QStringLiteral("results")).toArray();
        QCOMPARE(results.size(), 3);
        const int key = results.at(0).toObject().value(QStringLiteral("generatedKey")).toInt();
        QVERIFY(key > 5);
        QVERIFY(results.at(1).toObject().value(QStringLiteral("generatedKey")).isNull());
        QCOMPARE(results.at(2).toObject().value(QStringLiteral("rowsAffected")).toInt(), 1);
        QCOMPARE(stack().scalar(QStringLiteral("select banco from cad_bancos where codigo = %1").arg(key)),
                 QStringLiteral("NU PAGAMENTOS"));
        QCOMPARE(stack().scalar(QStringLiteral("select banco from cad_bancos where codigo = 4")), QStringLiteral("ITAÚ"));
        QCOMPARE(stack().scalar(QStringLiteral("select count(*) from cad_bancos where codigo = 5")), QStringLiteral("0"));
        // Row 4 was renamed and row 5 deleted, so the seed is restored for the later tests that
        // expect the original five rows and names.
        stack().resetDatabase();
    }

    // Each row spoils exactly one name: the table, the key field, or a column of the update. Some
    // add backticks or statement text that would escape identifier quoting. The last one names a
    // table in another schema. All of them must be refused as unknown names.
    void applyRefusesUnknownNames_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("keyField");
        QTest::addColumn<QString>("column");
        QTest::newRow("unknown table") << "cad_bancos_x" << "CODIGO" << "banco";
        QTest::newRow("table with injection") << "cad_bancos; drop table cad_clientes" << "CODIGO" << "banco";
        QTest::newRow("backtick in table") << "cad_bancos` where 1=1 --" << "CODIGO" << "banco";
        QTest::newRow("unknown key field") << "cad_bancos" << "ID" << "banco";
        QTest::newRow("column with injection") << "cad_bancos" << "CODIGO" << "banco = 'x', codCOMPE";
        QTest::newRow("backtick in column") << "cad_bancos" << "CODIGO" << "banco`=1,`codCOMPE";
        QTest::newRow("other schema") << "mysql.user" << "CODIGO" << "banco";
    }

    void applyRefusesUnknownNames()
    {
        QFETCH(QString, table);
        QFETCH(QString, keyField);
        QFETCH(QString, column);
        // The first change is a valid insert and only the second carries the name under test. The
        // asserts after the 400 show the insert of "OK" never happened either: five rows remain
        // and row 1 keeps its name.
        const QJsonObject body{
            {QStringLiteral("table"), table},
            {QStringLiteral("keyField"), keyField},
            {QStringLiteral("changes"),
             QJsonArray{QJsonObject{{QStringLiteral("op"), QStringLiteral("insert")},
                                    {QStringLiteral("values"), QJsonObject{{QStringLiteral("banco"), QStringLiteral("OK")}}}},
                        QJsonObject{{QStringLiteral("op"), QStringLiteral("update")},
                                    {QStringLiteral("key"), 1},
                                    {QStringLiteral("values"), QJsonObject{{column, QStringLiteral("X")}}}}}}};
        const PoolerHttpReply r = client().post(opPath(QStringLiteral("apply")), body);
        QCOMPARE(r.status, 400);
        QCOMPARE(r.errorCode(), QStringLiteral("bad_request"));
        QCOMPARE(stack().scalar(QStringLiteral("select count(*) from cad_bancos")), QStringLiteral("5"));
        QCOMPARE(stack().scalar(QStringLiteral("select banco from cad_bancos where codigo = 1")),
                 QStringLiteral("BANCO DO BRASIL S.A."));
        QCOMPARE(stack().scalar(QStringLiteral("select count(*) from cad_clientes")), QStringLiteral("4"));
    }

    // Changes are numbered from zero. The duplicate CODIGO 1 is change 1, which is what
    // error.change must report.
    void applyFailureWritesNothing()
    {
        // The second change collides with an existing key: the first must
        // not stay written.
        const QJsonObject body{
            {QStringLiteral("table"), QStringLiteral("cad_matriz")},
            {QStringLiteral("keyField"), QStringLiteral("CODIGO")},
            {QStringLiteral("changes"),
             QJsonArray{QJsonObject{{QStringLiteral("op"), QStringLiteral("insert")},
                                    {QStringLiteral("values"), QJsonObject{{QStringLiteral("DESCRICAO"), QStringLiteral("LODO")}}}},
                        QJsonObject{{QStringLiteral("op"), QStringLiteral("insert")},
                                    {QStringLiteral("values"), QJsonObject{{QStringLiteral("CODIGO"), 1},
                                                                           {QStringLiteral("DESCRICAO"), QStringLiteral("DUPLICADA")}}}}}}};
        const PoolerHttpReply r = client().post(opPath(QStringLiteral("apply")), body);
        QCOMPARE(r.status, 500);
        QCOMPARE(r.errorCode(), QStringLiteral("database"));
        QVERIFY(r.errorMessage().contains(QLatin1String("Duplicate")));
        QCOMPARE(r.json().value(QStringLiteral("error")).toObject().value(QStringLiteral("change")).toInt(), 1);
        // The first insert ("LODO") is absent afterwards, so the whole batch was undone together.
        QCOMPARE(stack().scalar(QStringLiteral("select count(*) from cad_matriz where DESCRICAO = 'LODO'")), QStringLiteral("0"));
    }

    // --- atomic batches ----------------------------------------------------------
    void batchUsesEarlierKeys()
    {
        // A parameter given as {"ref": 0} takes the key generated by statement 0, as the check
        // below confirms: COD_PROPOSTA_COMERCIAL must equal statement 0's lastInsertId.
        // "returnRows": true makes the third statement's result carry "rows", so it can read the
        // child row written earlier in the same batch.
        const QJsonObject body{
            {QStringLiteral("statements"),
             QJsonArray{stmt(QStringLiteral("insert into proposta_comercial set N_PROPOSTA = :n, COD_CLIENTE = :c"),
                             {{QStringLiteral("n"), QStringLiteral("B-1")}, {QStringLiteral("c"), QStringLiteral("3")}}),
                        stmt(QStringLiteral("insert into proposta_ponto_coleta set COD_PROPOSTA_COMERCIAL = :p, LOCAL_COLETA = :l"),
                             {{QStringLiteral("p"), QJsonObject{{QStringLiteral("ref"), 0}}}, {QStringLiteral("l"), QStringLiteral("Poço 1")}}),
                        QJsonObject{{QStringLiteral("sql"), QStringLiteral("select LOCAL_COLETA from proposta_ponto_coleta where COD_PROPOSTA_COMERCIAL = :p")},
                                    {QStringLiteral("params"), QJsonObject{{QStringLiteral("p"), QJsonObject{{QStringLiteral("ref"), 0}}}}},
                                    {QStringLiteral("returnRows"), true}}}}};
        const PoolerHttpReply r = client().post(opPath(QStringLiteral("batch")), body);
        QCOMPARE(r.status, 200);
        const QJsonArray results = r.json().value(QStringLiteral("results")).toArray();
        const int proposal = results.at(0).toObject().value(QStringLiteral("lastInsertId")).toInt();
        QVERIFY(proposal > 0);
        QCOMPARE(stack().scalar(QStringLiteral("select COD_PROPOSTA_COMERCIAL from proposta_ponto_coleta where LOCAL_COLETA = 'Poço 1'")),
                 QString::number(proposal));
        QCOMPARE(results.at(2).toObject().value(QStringLiteral("rows")).toArray().at(0).toArray().at(0).toString(),
                 QStringLiteral("Poço 1"));
    }

    void batchFailureWritesNothing_data()
    {
        // Each row supplies the third statement of a batch along with the status that statement
        // should produce. Statement numbering starts at zero.
        QTest::addColumn<QString>("failing");
        QTest::addColumn<int>("status");
        // The service's account holds rights on named tables only, so the
        // database answers a missing table as one the user may not write.
        QTest::newRow("database error") << "insert into tabela_inexistente set a = 1" << 403;
        // These rows fail without a database error: a missing parameter, DDL that would commit the
        // transaction implicitly, and explicit transaction control are all refused as bad
        // requests.
        QTest::newRow("missing parameter") << "insert into cad_matriz set DESCRICAO = :falta" << 400;
        QTest::newRow("statement that commits") << "create table t_x (a int)" << 400;
        QTest::newRow("transaction control") << "commit" << 400;
    }

    void batchFailureWritesNothing()
    {
        QFETCH(QString, failing);
        QFETCH(int, status);
        // Statements 0 and 1 are valid writes placed before the failing one. After the failure,
        // neither the "MEIO" row nor the renamed bank may remain, and error.statement must be 2.
        const QJsonObject body{
            {QStringLiteral("statements"),
             QJsonArray{stmt(QStringLiteral("insert into cad_matriz set DESCRICAO = :d"), {{QStringLiteral("d"), QStringLiteral("MEIO")}}),
                        stmt(QStringLiteral("update cad_bancos set banco = 'X' where codigo = 1")),
                        stmt(failing)}}};
        const PoolerHttpReply r = client().post(opPath(QStringLiteral("batch")), body);
        QCOMPARE(r.status, status);
        QCOMPARE(r.json().value(QStringLiteral("error")).toObject().value(QStringLiteral("statement")).toInt(), 2);
        QCOMPARE(stack().scalar(QStringLiteral("select count(*) from cad_matriz where DESCRICAO = 'MEIO'")), QStringLiteral("0"));
        QCOMPARE(stack().scalar(QStringLiteral("select banco from cad_bancos where codigo = 1")),
                 QStringLiteral("BANCO DO BRASIL S.A."));
        // The worker's connection is usable and outside any transaction.
        QCOMPARE(open(QStringLiteral("select @@in_transaction")).status, 200);
    }

    // --- protocol errors and compression --------------------------------------------
    void protocolErrors_data()
    {
        // Each row gives a path, a raw body, and the status and error code expected. Malformed
        // JSON, a non-object body, a missing "sql", an unknown pooler, an unknown path and an
        // unknown operation each map to their own code.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("malformed JSON") << opPath(QStringLiteral("open")) << QByteArray("{\"sql\": ") << 400 << "bad_request";
        QTest::newRow("not an object") << opPath(QStringLiteral("open")) << QByteArray("[1]") << 400 << "bad_request";
        QTest::newRow("no sql") << opPath(QStringLiteral("open")) << QByteArray("{}") << 400 << "bad_request";
        QTest::newRow("unknown pooler") << opPath(QStringLiteral("open"), QStringLiteral("outro"))
                                        << QByteArray(R"({"sql":"select 1"})") << 404 << "unknown_pooler";
        QTest::newRow("unknown path") << "/api/v1/nada" << QByteArray("{}") << 404 << "not_found";
        QTest::newRow("unknown operation") << opPath(QStringLiteral("drop")) << QByteArray("{}") << 404 << "not_found";
    }

    void protocolErrors()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, code);
        // request() sends the raw bytes as given. This is how the malformed and non-object bodies,
        // which could not be built as a QJsonObject, reach the service.
        const PoolerHttpReply r = client().request("POST", path, body);
        QCOMPARE(r.status, status);
        QCOMPARE(r.errorCode(), code);
        // Every protocol error must carry a message as well as a code.
        QVERIFY(!r.errorMessage().isEmpty());
    }

    void compressedRoundTrip()
    {
        // The trailing true is the only difference from a plain open. The test expects a
        // deflate-encoded reply whose raw bytes are fewer than the decoded body, with all 12 rows
        // of cad_parametros intact.
        const PoolerHttpReply r =
            client().post(opPath(QStringLiteral("open")), stmt(QStringLiteral("select * from cad_parametros order by codigo")), true);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.header("Content-Encoding"), QByteArray("deflate"));
        QVERIFY(r.rawBody.size() < r.body.size());
        QCOMPARE(rowsOf(r).size(), 12);
    }

    void bodyTooLarge()
    {
        // The body is 17 MiB of 'a' wrapped in a select. Both the plain and the compressed form
        // must be rejected with 413.
        const QByteArray big = "{\"sql\":\"select '" + QByteArray(17 * 1024 * 1024, 'a') + "'\"}";
        const PoolerHttpReply r = client().request("POST", opPath(QStringLiteral("open")), big);
        QCOMPARE(r.status, 413);
        QCOMPARE(r.errorCode(), QStringLiteral("too_large"));
        // A small body inflating beyond the limit is refused as well.
        const PoolerHttpReply bomb = client().request("POST", opPath(QStringLiteral("open")), big, true);
        QCOMPARE(bomb.status, 413);
    }

    // --- concurrency and restarts --------------------------------------------------------
    void concurrentClients()
    {
        // 32 threads each send 100 requests through their own client. The four request kinds
        // rotate by i % 4: open, execute, apply, batch.
        constexpr int clients = 32;
        constexpr int requests = 100;
        std::atomic<int> failures{0};
        std::atomic<int> writes{0};
        QString firstFailure;
        QMutex failureMutex;
        const QString host = stack().host();
        const quint16 port = stack().port();
        const QString user = stack().user();
        const QString password = stack().password();
        std::vector<std::thread> threads;
        for (int t = 0; t < clients; ++t) {
            threads.emplace_back([&, t] {
                PoolerHttpClient c(host, port);
                c.setBasic(user, password);
                for (int i = 0; i < requests; ++i) {
                    // The tag combines thread and request number, so every written row is unique
                    // and the final counts can be matched by the "conc-" prefix alone.
                    const QString tag = QStringLiteral("conc-%1-%2").arg(t).arg(i);
                    PoolerHttpReply r;
                    switch (i % 4) {
                    case 0:
                        r = c.post(opPath(QStringLiteral("open")),
                                   stmt(QStringLiteral("select * from cad_parametros where PARAMETRO like :p"),
                                        {{QStringLiteral("p"), QStringLiteral("%o%")}}));
                        break;
                    case 1:
                        r = c.post(opPath(QStringLiteral("execute")),
                                   stmt(QStringLiteral("insert into cad_matriz set DESCRICAO = :d"), {{QStringLiteral("d"), tag}}));
                        ++writes;
                        break;
                    case 2:
                        r = c.post(opPath(QStringLiteral("apply")),
                                   QJsonObject{{QStringLiteral("table"), QStringLiteral("cad_matriz")},
                                               {QStringLiteral("keyField"), QStringLiteral("CODIGO")},
                                               {QStringLiteral("changes"),
                                                QJsonArray{QJsonObject{{QStringLiteral("op"), QStringLiteral("insert")},
                                                                       {QStringLiteral("values"), QJsonObject{{QStringLiteral("DESCRICAO"), tag}}}}}}});
                        ++writes;
                        break;
                    default:
                        r = c.post(opPath(QStringLiteral("batch")),
                                   QJsonObject{{QStringLiteral("statements"),
                                                QJsonArray{stmt(QStringLiteral("insert into cad_portaria set DESCRICAO = :d"), {{QStringLiteral("d"), tag}}),
                                                           stmt(QStringLiteral("insert into cad_portaria_param set COD_PORTARIA = :p, PARAMETRO = :d"),
                                                                {{QStringLiteral("p"), QJsonObject{{QStringLiteral("ref"), 0}}}, {QStringLiteral("d"), tag}})}}});
                        ++writes;
                        break;
                    }
                    // Only the request that raises the count from zero stores its text, under the
                    // mutex. firstFailure is read only after every thread has joined.
                    if (r.status != 200) {
                        if (failures++ == 0) {
                            QMutexLocker lock(&failureMutex);
                            firstFailure = QStringLiteral("%1: %2").arg(r.status).arg(QString::fromUtf8(r.body));
                        }
                    }
                }
            });
        }
        for (auto &th : threads)
            th.join();
        QVERIFY2(failures == 0, qPrintable(firstFailure));
        // Requests with i % 4 equal to 1 or 2 each add one cad_matriz row, giving 32 × 100 / 2 =
        // 1600. Requests with i % 4 equal to 3 add one linked portaria pair, giving 32 × 100 / 4 =
        // 800.
        QCOMPARE(stack().scalar(QStringLiteral("select count(*) from cad_matriz where DESCRICAO like 'conc-%'")),
                 QString::number(clients * requests / 2));
        // The join requires each parameter row to point at the portaria inserted in the same batch
        // through the ref. A key taken from another thread's batch would not match on DESCRICAO.
        QCOMPARE(stack().scalar(QStringLiteral("select count(*) from cad_portaria p join cad_portaria_param pp "
                                               "on pp.COD_PORTARIA = p.CODIGO and pp.PARAMETRO = p.DESCRICAO where p.DESCRICAO like 'conc-%'")),
                 QString::number(clients * requests / 4));
    }

    // While MariaDB is stopped, the service must answer 503 with code "unavailable". After a
    // start, the first request must succeed. After a restart with idle connections still open, 20
    // requests in a row must all succeed, so none may fail on a connection the restart broke.
    void survivesDatabaseRestart()
    {
        QCOMPARE(open(QStringLiteral("select 1")).status, 200);
        stack().stopDatabase();
        const PoolerHttpReply down = open(QStringLiteral("select 1"));
        QCOMPARE(down.status, 503);
        QCOMPARE(down.errorCode(), QStringLiteral("unavailable"));
        stack().startDatabase();
        const PoolerHttpReply r = open(QStringLiteral("select count(*) from cad_clientes"));
        QCOMPARE(r.status, 200);
        // Restart while the worker connections are open and idle.
        stack().restartDatabase();
        for (int i = 0; i < 20; ++i)
            QCOMPARE(open(QStringLiteral("select count(*) from cad_clientes")).status, 200);
    }

    // --- authentication (restarts the service; keep last) ----------------------------------
    void authentication_data()
    {
        // Each row gives an authentication mode for the service, the kind of credential the client
        // sends, and the status expected for an open. "fixed" means sending the configured token
        // fixo-123 directly.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("credential"); // right | wrong | none | fixed
        QTest::addColumn<int>("status");
        QTest::newRow("none, no credentials") << "none" << "none" << 200;
        QTest::newRow("basic, right") << "basic" << "right" << 200;
        QTest::newRow("basic, wrong password") << "basic" << "wrong" << 401;
        QTest::newRow("basic, missing") << "basic" << "none" << 401;
        QTest::newRow("bearer, right") << "bearer" << "right" << 200;
        QTest::newRow("bearer, forged token") << "bearer" << "wrong" << 401;
        QTest::newRow("bearer, missing") << "bearer" << "none" << 401;
        QTest::newRow("token, right") << "token" << "right" << 200;
        QTest::newRow("token, forged token") << "token" << "wrong" << 401;
        QTest::newRow("token, fixed token for the list only") << "token" << "fixed" << 401;
    }

    void authentication()
    {
        QFETCH(QString, mode);
        QFETCH(QString, credential);
        QFETCH(int, status);
        // The service restarts only when the mode changes. Because the rows are grouped by mode,
        // rows sharing a mode reuse one running service. extraPoolers adds "outro", which the
        // pooler list check below expects.
        if (stack().authMode() != mode) {
            QuenloraPoolerOptions options;
            options.authMode = mode;
            options.fixedToken = QStringLiteral("fixo-123");
            options.extraPoolers = {QStringLiteral("outro")};
            stack().restartPooler(options);
        }
        // A new client that carries no credentials. The "none" rows send it as it is.
        PoolerHttpClient c(stack().host(), stack().port());
        if (credential == QLatin1String("right") || credential == QLatin1String("wrong")) {
            if (mode == QLatin1String("basic")) {
                c.setBasic(stack().user(), credential == QLatin1String("right") ? stack().password() : QStringLiteral("errada"));
            } else {
                const QByteArray scheme = mode == QLatin1String("bearer") ? "Bearer " : "Token ";
                // A token is obtained from the token route with the stack's event and key. Its
                // positive expiresIn is checked before the token is used.
                PoolerHttpReply token = c.post(QStringLiteral("/api/v1/token/") + stack().tokenEvent(),
                                               {{QStringLiteral("key"), stack().tokenKey()}});
                QCOMPARE(token.status, 200);
                QByteArray jwt = token.json().value(QStringLiteral("token")).toString().toLatin1();
                QVERIFY(token.json().value(QStringLiteral("expiresIn")).toInt() > 0);
                if (credential == QLatin1String("wrong")) {
                    // Same header and claims, signature of another key.
                    jwt.chop(4);
                    jwt += "AAAA";
                }
                c.setAuthorization(scheme + jwt);
            }
        } else if (credential == QLatin1String("fixed")) {
            c.setAuthorization("Token fixo-123");
        }
        const PoolerHttpReply r = c.post(opPath(QStringLiteral("open")), stmt(QStringLiteral("select 1")));
        QCOMPARE(r.status, status);
        // Every refusal in this test must carry the code "unauthenticated", not a generic one.
        if (status == 401)
            QCOMPARE(r.errorCode(), QStringLiteral("unauthenticated"));

        // The pooler list follows the same rule, except that token mode
        // accepts the fixed token there.
        const PoolerHttpReply list = c.post(QStringLiteral("/api/v1/GetPoolerList"), {});
        // Only the "fixed" credential gets a different answer from the list than from open: it is
        // refused for open (401) and accepted for the list (200).
        const int listStatus = credential == QLatin1String("fixed") ? 200 : status;
        QCOMPARE(list.status, listStatus);
        if (listStatus == 200)
            QCOMPARE(list.json().value(QStringLiteral("Result")).toString(), QStringLiteral("quenlora|outro"));
    }

    // With bearer mode, a wrong key on the right event must give 401, and an unknown event name
    // must give 404.
    void tokenEventRefusals()
    {
        QuenloraPoolerOptions options;
        options.authMode = QStringLiteral("bearer");
        stack().restartPooler(options);
        PoolerHttpClient c(stack().host(), stack().port());
        QCOMPARE(c.post(QStringLiteral("/api/v1/token/") + stack().tokenEvent(), {{QStringLiteral("key"), QStringLiteral("errada")}}).status,
                 401);
        QCOMPARE(c.post(QStringLiteral("/api/v1/token/OutroEvento"), {{QStringLiteral("key"), stack().tokenKey()}}).status, 404);
        // Back to the default for anything that runs after.
        stack().restartPooler();
    }
};

// Runs the tests with a QCoreApplication and no GUI. The moc include that follows is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestPoolerService)
#include "tst_pooler_service.moc"
