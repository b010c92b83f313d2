/*
 * Runs the client's query layer against a live database and pooler service from the shared
 * QuenloraTestStack. It covers connecting, parameters, statement buffers, table opens, dataset
 * edit and apply cycles, batches, report preparation and authentication modes. initTestCase resets
 * the database and points the configuration directory at a temporary folder. Before each test,
 * init trims cad_bancos to its first three rows and rewrites the configuration, so tests vary
 * settings only through WriteConfig overrides. Tests that restart the pooler with other options
 * restart it with defaults before they end. TRequestRelay sits between client and service to count
 * requests and connections, and Levantada captures the thrown ExceptionQuenlora so its message,
 * class and unit can be checked.
 */
#include "core/ExceptionQuenlora.h"
#include "model/config/ConfigPaths.h"
#include "model/config/TModelConfiguracao.h"
#include "model/config/TModelCriptografia.h"
#include "model/connection/TModelClientPoolerRDW.h"
#include "model/connection/TModelConnectionFactory.h"
#include "model/connection/TModelConnectionQueryRDW.h"
#include "model/connection/TModelConnectionRDW.h"
#include "model/data/TDataSetModel.h"
#include "model/reports/TModelRelatorio.h"

#include "CoreTestMain.h"
#include "ClientTestSupport.h"
#include "TRequestRelay.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QDir>
#include <QTcpServer>
#include <QThread>
#include <QTemporaryDir>

namespace {
// Expected message prefixes. The connect prefix is asserted for every setting or service failure
// while connecting, the SQL prefix for failing statements and batches, and the table prefix for
// failing OpenTable calls.
const QString ConnectPrefix = u"Erro ao se conectar no servidor. Retorno do servidor: "_s;
const QString SqlPrefix = u"Erro ao executar o SQL. Retorno do servidor: "_s;
const QString TablePrefix = u"Erro ao abrir tabela. Retorno do servidor: "_s;

// Returns a local port that nothing listens on. Listening on port 0 lets the system pick a free
// port, and closing the server releases it, so a connection attempt there is refused, as the
// "service down" row expects.
quint16 ClosedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

}

// QtTest runs the slots in declaration order and calls init before each one, so every test starts
// from three cad_bancos rows and a default configuration file.
class TestQuery : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void connectFailures_data();
    void connectFailures();
    void openTypesAndParameters();
    void parametersClearedAfterFailure();
    void duplicateParameterIsRefused();
    void dateRangeCoversTheWholeFinalDay();
    void invalidShortDateFails_data();
    void invalidShortDateFails();
    void executeReportsKeyAndErrors();
    void sqlBufferEmptiedOnlyOnSuccess();
    void openTable();
    void connectionIndexes();
    void dataSetCycleWithGeneratedKeys();
    void applyErrorKeepsChanges();
    void joinedColumnsAreNotWritten();
    void atomicBatch();
    void factoryKeepsOneQuery();
    void usableFromABackgroundTask();
    void otherAuthenticationModes_data();
    void otherAuthenticationModes();
    void poolerList();
    void queriesShareOneChannelWithoutHandshakes();
    void reportDataSetsInOneRequest();
    void saveAnswersTheRowAsWritten();

private:
    // Writes the application configuration with the stack's encrypted password; each AOverrides
    // entry replaces one key, and the default empty map writes the base settings.
    void WriteConfig(const QMap<QString, QString> &AOverrides = {});
    // Non-owning pointer to the process-wide stack singleton, set in initTestCase.
    QuenloraTestStack *FStack = nullptr;
    // Holds the configuration directory; it must live as long as the test object because
    // QuenloraPaths keeps pointing at it.
    QTemporaryDir FDir;
};

void TestQuery::initTestCase()
{
    // The stack and a fresh database come first, and the config directory is set before any
    // WriteConfig call so that config files land in the temporary folder.
    FStack = &QuenloraTestStack::instance();
    FStack->resetDatabase();
    QVERIFY(FDir.isValid());
    QuenloraPaths::SetConfigDir(FDir.path());
}

void TestQuery::cleanupTestCase()
{
    // Leaves the pooler on its default options for whatever runs after this suite.
    FStack->restartPooler();
}

void TestQuery::init()
{
    // Removes rows added by earlier tests and restores row 1, so counts of 3 and the name 'BANCO
    // DO BRASIL' hold in every test.
    FStack->execSql(u"delete from cad_bancos where CODIGO > 3"_s);
    FStack->execSql(u"update cad_bancos set banco = 'BANCO DO BRASIL', ID_USUARIO = 1 where CODIGO = 1"_s);
    // Rewritten each time so that overrides from the previous test do not leak into the next.
    WriteConfig();
}

void TestQuery::WriteConfig(const QMap<QString, QString> &AOverrides)
{
    // The configuration stores the output of Cryptography, not the plain password, so the same
    // transformation is applied here.
    const QString hex = TModelCriptografia::New()->Cryptography(FStack->password());
    QVERIFY(FStack->writeAppConfig(QuenloraPaths::ConfigFilePath(), hex, AOverrides));
}

// Each row overrides one configuration key; reasonPart is a piece of text the message must contain
// after the prefix.
void TestQuery::connectFailures_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("reasonPart");
    QTest::newRow("empty port") << u"PoolerPort"_s << QString() << u"porta"_s;
    QTest::newRow("port text") << u"PoolerPort"_s << u"80a"_s << u"'80a'"_s;
    // ClosedPort runs while the data table is built, so the port is chosen shortly before that row
    // executes.
    QTest::newRow("service down") << u"PoolerPort"_s << QString::number(ClosedPort()) << u"recusada"_s;
    QTest::newRow("bad compression") << u"Compression"_s << u"talvez"_s << u"'talvez'"_s;
    QTest::newRow("empty compression") << u"Compression"_s << QString() << u"compressão"_s;
    // Encrypted the same way as the real password, so only the value is wrong and the service
    // rejects it on the first statement.
    QTest::newRow("wrong credentials") << u"Password"_s << TModelCriptografia::New()->Cryptography(u"errada"_s) << QString();
    QTest::newRow("bearer without token event") << u"AuthOptions"_s << u"rdwAOBearer"_s << u"TokenEvent"_s;
    QTest::newRow("unknown host") << u"PoolerService"_s << u"host.invalid"_s << u"host.invalid"_s;
}

void TestQuery::connectFailures()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, reasonPart);
    WriteConfig({{key, value}});
    // Settings are checked when the query is made, the service on its first
    // statement: either way the failure reads as a failure to connect.
    const ExceptionQuenlora e = Levantada([] { TModelConnectionQueryRDW::New()->OpenSQL(u"select 1"_s); });
    QVERIFY2(e.Mensagem().startsWith(ConnectPrefix), qPrintable(e.Mensagem()));
    // Guards against a bare prefix: some reason text must follow it.
    QVERIFY2(e.Mensagem().size() > ConnectPrefix.size(), "the reason follows the prefix");
    QVERIFY2(e.Mensagem().contains(reasonPart), qPrintable(e.Mensagem()));
    // The error is attributed to the connection class and unit, even though the call was made on a
    // query object.
    QCOMPARE(e.ClassName(), u"TModelConnectionRDW"_s);
    QCOMPARE(e.UnitName(), u"Quenlora.Model.Connection.RDW"_s);
    // No secret reaches the message.
    QVERIFY(!e.Mensagem().contains(FStack->password()));
}

void TestQuery::openTypesAndParameters()
{
    auto query = TModelConnectionQueryRDW::New();
    // Parameter names match case-insensitively: "b" fills :B. The colon inside the quoted literal
    // 'x''y:z' is not taken as a parameter, and the doubled quote comes back as one.
    query->Params(u"b"_s, u"%BRA%"_s)
        .OpenSQL(u"SELECT CODIGO, banco, DATA_ALTERACAO, 1.50 as VALOR, 'x''y:z' as LIT FROM cad_bancos WHERE upper(banco) LIKE :B ORDER BY CODIGO"_s);
    TDataSet &d = query->DataSet();
    QVERIFY(d.RecordCount() >= 1);
    QCOMPARE(d.FieldByName(u"codigo"_s).DataType(), TFieldType::Integer);
    // The key column is reported as auto-increment from the result metadata.
    QVERIFY(d.FieldByName(u"CODIGO"_s).AutoInc());
    QCOMPARE(d.FieldByName(u"banco"_s).DataType(), TFieldType::String);
    QCOMPARE(d.FieldByName(u"DATA_ALTERACAO"_s).DataType(), TFieldType::DateTime);
    QCOMPARE(d.FieldByName(u"VALOR"_s).DataType(), TFieldType::Decimal);
    // 1.50 equals TMoney raw 15000, so one raw unit is 1/10000: 1.50 × 10000 = 15000.
    QCOMPARE(d.FieldByName(u"VALOR"_s).AsMoney(), TMoney::FromRaw(15000));
    QCOMPARE(d.FieldByName(u"LIT"_s).AsString(), u"x'y:z"_s);
    // Every returned row must satisfy the LIKE filter, confirming the parameter was applied.
    for (d.First(); !d.Eof(); d.Next())
        QVERIFY(d.FieldByName(u"banco"_s).AsString().toUpper().contains(u"BRA"_s));

    // Values keep accents, quotes and backslashes on the way through.
    const QString tricky = u"Água 'ç' \\ :nada"_s;
    // One recorded value fills both occurrences of :t, and the text ":nada" inside the value is
    // not treated as a parameter.
    query->Params(u"t"_s, tricky).OpenSQL(u"select :t as T, upper(:t) as U"_s);
    QCOMPARE(query->DataSet().FieldByName(u"T"_s).AsString(), tricky);
    QCOMPARE(query->DataSet().FieldByName(u"U"_s).AsString(), tricky.toUpper());
}

void TestQuery::parametersClearedAfterFailure()
{
    // The parameter is recorded before the failing call, to see whether the failure leaves it
    // behind.
    auto query = TModelConnectionQueryRDW::New();
    query->Params(u"c"_s, u"1"_s);
    const ExceptionQuenlora e = Levantada([&] { query->OpenSQL(u"select * from tabela_que_nao_existe where CODIGO = :c"_s); });
    QVERIFY2(e.Mensagem().startsWith(SqlPrefix), qPrintable(e.Mensagem()));
    QVERIFY(e.Mensagem().contains(u"tabela_que_nao_existe"_s));
    QCOMPARE(e.ClassName(), u"TModelConnectionQueryRDW"_s);
    // A failed open leaves the dataset inactive rather than holding the previous result.
    QVERIFY(!query->DataSet().Active());
    // The same name can be recorded again: the failure did not leave it behind.
    query->Params(u"c"_s, u"1"_s).OpenSQL(u"select * from cad_bancos where CODIGO = :c"_s);
    QCOMPARE(query->DataSet().RecordCount(), 1);

    // The same check for ExecuteSQL: after the failed update, recording "c" again must not be
    // refused as a duplicate.
    query->Params(u"c"_s, u"1"_s);
    QVERIFY_THROWS_EXCEPTION(ExceptionQuenlora, query->ExecuteSQL(u"update nada set x = :c"_s));
    query->Params(u"c"_s, u"1"_s).ExecuteSQL(u"update cad_bancos set ID_USUARIO = 1 where CODIGO = :c"_s);
}

void TestQuery::duplicateParameterIsRefused()
{
    auto query = TModelConnectionQueryRDW::New();
    query->Params(u"Consulta"_s, u"a"_s);
    // Duplicate detection ignores case and happens on the client at recording time; the message
    // quotes the name as given in the second call.
    const ExceptionQuenlora e = Levantada([&] { query->Params(u"CONSULTA"_s, u"b"_s); });
    QCOMPARE(e.Mensagem(), u"Parâmetro 'CONSULTA' informado mais de uma vez."_s);
    // A missing parameter is the service's error, shown after the prefix.
    const ExceptionQuenlora missing = Levantada([&] { query->OpenSQL(u"select :Outro as x"_s); });
    QVERIFY2(missing.Mensagem().startsWith(SqlPrefix), qPrintable(missing.Mensagem()));
    QVERIFY(missing.Mensagem().contains(u"Outro"_s, Qt::CaseInsensitive));
}

void TestQuery::dateRangeCoversTheWholeFinalDay()
{
    // Worked example: row 2 gets today at 18:30 and row 3 gets tomorrow at 00:00. With both bounds
    // set to today's date, only row 2 may match, so the final day counts up to its end but the
    // next midnight is excluded.
    const QDate today = QDate::currentDate();
    FStack->execSql(u"update cad_bancos set DATA_ALTERACAO = '"_s + today.toString(u"yyyy-MM-dd"_s)
                    + u" 18:30:00' where CODIGO = 2"_s);
    FStack->execSql(u"update cad_bancos set DATA_ALTERACAO = '"_s + today.addDays(1).toString(u"yyyy-MM-dd"_s)
                    + u" 00:00:00' where CODIGO = 3"_s);
    auto query = TModelConnectionQueryRDW::New();
    // Short dates use the dd/MM/yyyy form; these parameter names are handled as dates.
    const QString day = today.toString(u"dd/MM/yyyy"_s);
    query->Params(u"DataInicial"_s, day)
        .Params(u"DataFinal"_s, day)
        .OpenSQL(u"select CODIGO from cad_bancos where DATA_ALTERACAO between :DataInicial and :DataFinal"_s);
    QCOMPARE(query->DataSet().RecordCount(), 1);
    QCOMPARE(query->DataSet().FieldByName(u"CODIGO"_s).AsInteger(), 2);
}

void TestQuery::invalidShortDateFails_data()
{
    // Rows: ISO text instead of dd/MM/yyyy, a day that does not exist, and an empty value. The
    // lower-case "datafinal" shows that the date handling also ignores case.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("iso text") << u"DataInicial"_s << u"2026-01-01"_s;
    QTest::newRow("no such day") << u"DataFinal"_s << u"31/02/2026"_s;
    QTest::newRow("empty") << u"datafinal"_s << QString();
}

void TestQuery::invalidShortDateFails()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    auto query = TModelConnectionQueryRDW::New();
    query->Params(name, text);
    // Both OpenSQL and ExecuteSQL must refuse the value with the SQL prefix.
    const ExceptionQuenlora e = Levantada([&] { query->OpenSQL(u"select 1 as x from dual where now() > :"_s + name); });
    QVERIFY2(e.Mensagem().startsWith(SqlPrefix), qPrintable(e.Mensagem()));
    // Recorded again because the failed open cleared the parameters.
    query->Params(name, text);
    const ExceptionQuenlora e2 = Levantada([&] { query->ExecuteSQL(u"update cad_bancos set ID_USUARIO = 1 where DATA_ALTERACAO > :"_s + name); });
    QVERIFY2(e2.Mensagem().startsWith(SqlPrefix), qPrintable(e2.Mensagem()));
}

void TestQuery::executeReportsKeyAndErrors()
{
    auto query = TModelConnectionQueryRDW::New();
    // Two chained parameters fill one insert; the SET form of INSERT is used.
    query->Params(u"c"_s, u"999"_s).Params(u"b"_s, u"EXECUTADO"_s)
        .ExecuteSQL(u"INSERT INTO cad_bancos SET codCOMPE = :c, banco = :b"_s);
    QCOMPARE(query->RowsAffected(), 1);
    const qint64 id = query->LastInsertId();
    // Rows 1 to 3 survive init, so any generated key must be above 3.
    QVERIFY(id > 3);
    QCOMPARE(FStack->scalar(u"select banco from cad_bancos where CODIGO = "_s + QString::number(id)), u"EXECUTADO"_s);

    // The message carries the service's text, which names the unknown column.
    const ExceptionQuenlora e = Levantada([&] { query->ExecuteSQL(u"update cad_bancos set coluna_x = 1"_s); });
    QVERIFY2(e.Mensagem().startsWith(SqlPrefix), qPrintable(e.Mensagem()));
    QVERIFY(e.Mensagem().contains(u"coluna_x"_s));
}

void TestQuery::sqlBufferEmptiedOnlyOnSuccess()
{
    auto query = TModelConnectionQueryRDW::New();
    // AddSQL buffers lines that are joined into one statement; here they form a query on a missing
    // table.
    query->AddSQL(u"select * from"_s).AddSQL(u"nao_existe"_s);
    QVERIFY_THROWS_EXCEPTION(ExceptionQuenlora, query->OpenSQL());
    // Kept after a failure: the same lines fail again.
    QVERIFY_THROWS_EXCEPTION(ExceptionQuenlora, query->OpenSQL());
    auto other = TModelConnectionQueryRDW::New();
    other->AddSQL(u"select CODIGO"_s).AddSQL(u"from cad_bancos order by CODIGO"_s).OpenSQL();
    // Joined lines run as one query; init leaves exactly three rows.
    QCOMPARE(other->DataSet().RecordCount(), 3);
    // Emptied: a second open runs an empty statement, which the service refuses.
    QVERIFY_THROWS_EXCEPTION(ExceptionQuenlora, other->OpenSQL());
}

void TestQuery::openTable()
{
    auto query = TModelConnectionQueryRDW::New();
    // First open loads the three rows left by init.
    query->OpenTable(u"CAD_BANCOS"_s);
    QCOMPARE(query->DataSet().RecordCount(), 3);
    // Adds a fourth row behind the query's back, which the final count also relies on.
    FStack->execSql(u"insert into cad_bancos (banco) values ('EXTRA')"_s);
    query->OpenTable(u"cad_bancos"_s);
    QCOMPARE(query->DataSet().RecordCount(), 3);   // already open: not run again

    auto other = TModelConnectionQueryRDW::New();
    // A missing table fails with the table prefix, not the SQL one.
    ExceptionQuenlora e = Levantada([&] { other->OpenTable(u"nao_existe"_s); });
    QVERIFY2(e.Mensagem().startsWith(TablePrefix), qPrintable(e.Mensagem()));
    // A name carrying a second statement is refused as a table name. The count of 4 (three rows
    // plus EXTRA) shows the drop did not run.
    e = Levantada([&] { other->OpenTable(u"cad_bancos; drop table cad_bancos"_s); });
    QVERIFY2(e.Mensagem().startsWith(TablePrefix), qPrintable(e.Mensagem()));
    QCOMPARE(FStack->scalar(u"select count(*) from cad_bancos"_s), u"4"_s);
}

void TestQuery::connectionIndexes()
{
    // A connection built directly from the loaded configuration parameters, without a query
    // object.
    auto config = TModelConfiguracao::New();
    config->Carregar();
    auto connection = TModelConnectionRDW::New(config->Params());
    // IdConnection hands out increasing indexes starting at 0.
    QCOMPARE(connection->IdConnection(), 0);
    QCOMPARE(connection->IdConnection(), 1);
    // Freeing index 0 makes it invalid for GetConnection, while index 1 stays usable.
    connection->Disconnected(0);
    QVERIFY_THROWS_EXCEPTION(ExceptionQuenlora, connection->GetConnection(0));
    QVERIFY(connection->GetConnection(1));
    // A freed slot is never reused.
    QCOMPARE(connection->IdConnection(), 2);
    // An index never handed out is refused the same way.
    QVERIFY_THROWS_EXCEPTION(ExceptionQuenlora, connection->GetConnection(7));
    // Freeing one index does not deactivate the underlying connection.
    QVERIFY(connection->Connection()->Active());
}

void TestQuery::dataSetCycleWithGeneratedKeys()
{
    auto query = TModelConnectionQueryRDW::New();
    query->OpenSQL(u"SELECT * FROM cad_bancos cb ORDER BY cb.CODIGO"_s);
    TDataSet &d = query->DataSet();
    // The tester checks the model's signals and indexes against its data through every change
    // below.
    TDataSetModel model(&d);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The table and the auto-increment field must be named before ApplyUpdates can write rows
    // back.
    d.SetUpdateTableName(u"cad_bancos"_s);
    d.SetAutoIncFieldName(u"CODIGO"_s);

    d.Append();
    d.FieldByName(u"codCOMPE"_s).SetAsString(u"104"_s);
    d.FieldByName(u"banco"_s).SetAsString(u"CAIXA"_s);
    d.Post();
    d.Edit();   // an insert edited again stays one insert
    d.FieldByName(u"banco"_s).SetAsString(u"CAIXA ECONÔMICA"_s);
    d.Post();
    d.First();
    d.Edit();
    d.FieldByName(u"banco"_s).SetAsString(u"BB"_s);
    d.Post();
    // Two pending changes: the appended row, still one insert after its edit, and the update of
    // row 1.
    QCOMPARE(d.ChangeCount(), 2);
    // ApplyUpdates reports failure by returning false; LastError then explains why.
    QVERIFY2(d.ApplyUpdates(), qPrintable(d.LastError()));
    QCOMPARE(d.ChangeCount(), 0);

    // The appended row sits last; applying wrote the generated key back into it.
    d.Last();
    const int key = d.FieldByName(u"CODIGO"_s).AsInteger();
    QVERIFY(key > 3);
    // Model row 3 is the fourth row, so the model already shows the generated key.
    QCOMPARE(model.index(3, 0).data().toString(), QString::number(key));
    QCOMPARE(FStack->scalar(u"select banco from cad_bancos where CODIGO = "_s + QString::number(key)),
             u"CAIXA ECONÔMICA"_s);
    QCOMPARE(FStack->scalar(u"select banco from cad_bancos where CODIGO = 1"_s), u"BB"_s);

    // Refresh keeps the current row and the update settings.
    FStack->execSql(u"update cad_bancos set banco = 'MUDOU FORA' where CODIGO = "_s + QString::number(key));
    // Reloads from the database after the outside change, staying on the row that has the
    // generated key.
    d.Refresh();
    QCOMPARE(d.FieldByName(u"CODIGO"_s).AsInteger(), key);
    QCOMPARE(d.FieldByName(u"banco"_s).AsString(), u"MUDOU FORA"_s);
    QCOMPARE(d.UpdateTableName(), u"cad_bancos"_s);

    // The delete is queued like the other changes and written by the next apply; the model drops
    // back to three rows.
    d.Delete();
    QVERIFY2(d.ApplyUpdates(), qPrintable(d.LastError()));
    QCOMPARE(FStack->scalar(u"select count(*) from cad_bancos where CODIGO = "_s + QString::number(key)), u"0"_s);
    QCOMPARE(model.rowCount(), 3);
}

void TestQuery::applyErrorKeepsChanges()
{
    auto query = TModelConnectionQueryRDW::New();
    query->OpenSQL(u"SELECT * FROM cad_bancos ORDER BY CODIGO"_s);
    TDataSet &d = query->DataSet();
    d.SetUpdateTableName(u"cad_bancos"_s);
    // Keys written by hand, so that the second insert collides with row 1.
    d.FieldByName(u"CODIGO"_s).SetFlag(TFieldFlag::AutoInc, false).SetReadOnly(false);
    d.Append();
    d.FieldByName(u"CODIGO"_s).SetAsInteger(50);
    d.FieldByName(u"banco"_s).SetAsString(u"OK"_s);
    d.Post();
    d.Append();
    d.FieldByName(u"CODIGO"_s).SetAsInteger(1);
    d.FieldByName(u"banco"_s).SetAsString(u"REPETIDO"_s);
    d.Post();
    // The second insert collides with key 1, so the apply fails and reports a duplicate.
    QVERIFY(!d.ApplyUpdates());
    QVERIFY2(d.LastError().contains(u"Duplicate"_s, Qt::CaseInsensitive), qPrintable(d.LastError()));
    // Both pending inserts are kept and the dataset still shows 3 + 2 = 5 rows.
    QCOMPARE(d.ChangeCount(), 2);
    QCOMPARE(d.RecordCount(), 5);
    // All or nothing: the first insert did not stay.
    QCOMPARE(FStack->scalar(u"select count(*) from cad_bancos"_s), u"3"_s);
    // After the last Post the current row is the colliding one; changing its key to 51 lets the
    // retry write both rows, so 3 + 2 = 5 in the table.
    d.Edit();
    d.FieldByName(u"CODIGO"_s).SetAsInteger(51);
    d.Post();
    QVERIFY2(d.ApplyUpdates(), qPrintable(d.LastError()));
    QCOMPARE(FStack->scalar(u"select count(*) from cad_bancos"_s), u"5"_s);

    // Pointing updates at a missing table makes the next apply fail with a non-empty error.
    d.SetUpdateTableName(u"tabela_inexistente"_s);
    d.Edit();
    d.FieldByName(u"banco"_s).SetAsString(u"X"_s);
    d.Post();
    QVERIFY(!d.ApplyUpdates());
    QVERIFY(!d.LastError().isEmpty());
}

void TestQuery::joinedColumnsAreNotWritten()
{
    // Upsert so that row 901 exists and links to bank 1 whatever earlier runs left behind.
    FStack->execSql(u"insert into cad_contas (CODIGO, NOME_CONTA, BANCO) values (901, 'CONTA TESTE', 1) "
                    "on duplicate key update NOME_CONTA = 'CONTA TESTE', BANCO = 1"_s);
    auto query = TModelConnectionQueryRDW::New();
    query->Params(u"c"_s, u"901"_s)
        .OpenSQL(u"select cc.*, cb.banco nomeBanco from cad_contas cc left join cad_bancos cb on cb.codigo = cc.BANCO where cc.CODIGO = :c"_s);
    TDataSet &d = query->DataSet();
    d.SetUpdateTableName(u"CAD_CONTAS"_s);
    d.SetAutoIncFieldName(u"CODIGO"_s);
    QCOMPARE(d.FieldByName(u"nomeBanco"_s).AsString(), u"BANCO DO BRASIL"_s);
    d.Edit();
    d.FieldByName(u"NOME_CONTA"_s).SetAsString(u"RENOMEADA"_s);
    // nomeBanco comes from the joined table; it can be edited locally, but the apply must not
    // write it to cad_bancos.
    d.FieldByName(u"nomeBanco"_s).SetAsString(u"NÃO VAI"_s);
    // The money text uses a comma for decimals and a dot for thousands, and is stored as 1234.56;
    // the boolean true is stored as 1.
    d.FieldByName(u"LIMITE"_s).SetAsString(u"1.234,56"_s);
    d.FieldByName(u"CONTA_BANCARIA"_s).SetAsBoolean(true);
    d.Post();
    QVERIFY2(d.ApplyUpdates(), qPrintable(d.LastError()));
    QCOMPARE(FStack->scalar(u"select concat(NOME_CONTA, '|', LIMITE, '|', CONTA_BANCARIA) from cad_contas where CODIGO = 901"_s),
             u"RENOMEADA|1234.56|1"_s);
    QCOMPARE(FStack->scalar(u"select banco from cad_bancos where CODIGO = 1"_s), u"BANCO DO BRASIL"_s);
}

void TestQuery::atomicBatch()
{
    auto query = TModelConnectionQueryRDW::New();
    QList<TBatchStatement> ok;
    // Each statement carries its own parameters.
    ok.append(TBatchStatement(u"insert into cad_bancos set banco = :b"_s).Param(u"b"_s, u"LOTE 1"_s));
    // ParamKeyOf takes the key generated by statement 0 as the value of :banco, and ParamNull
    // sends a null for :a.
    ok.append(TBatchStatement(u"insert into cad_contas set NOME_CONTA = :n, BANCO = :banco, AGENCIA = :a"_s)
                  .Param(u"n"_s, u"CONTA DO LOTE"_s).ParamKeyOf(u"banco"_s, 0).ParamNull(u"a"_s));
    // The true flag marks a statement whose rows come back in its result.
    ok.append(TBatchStatement(u"select count(*) as N from cad_contas where BANCO = :banco"_s, true)
                  .ParamKeyOf(u"banco"_s, 0));
    // One result per statement, in order.
    const QList<TBatchResult> results = query->ExecuteBatch(ok);
    QCOMPARE(results.size(), 3);
    QVERIFY(results[0].LastInsertId > 0);
    QCOMPARE(FStack->scalar(u"select BANCO from cad_contas where CODIGO = "_s + QString::number(results[1].LastInsertId)),
             QString::number(results[0].LastInsertId));
    QCOMPARE(results[2].Rows.size(), 1);
    // Exactly one account links to the key just generated, so the count is 1.
    QCOMPARE(results[2].Rows[0][0].toLongLong(), 1);

    // Count taken before the failing batch; the first insert must not stay once the second fails.
    const QString before = FStack->scalar(u"select count(*) from cad_bancos"_s);
    QList<TBatchStatement> failing;
    failing.append(TBatchStatement(u"insert into cad_bancos set banco = 'NAO FICA'"_s));
    failing.append(TBatchStatement(u"insert into nao_existe set x = 1"_s));
    const ExceptionQuenlora e = Levantada([&] { query->ExecuteBatch(failing); });
    QVERIFY2(e.Mensagem().startsWith(SqlPrefix), qPrintable(e.Mensagem()));
    QCOMPARE(FStack->scalar(u"select count(*) from cad_bancos"_s), before);
}

void TestQuery::factoryKeepsOneQuery()
{
    auto factory = TModelConnectionFactory::New();
    // Each factory hands back the same object on repeated calls.
    QCOMPARE(factory->Query(), factory->Query());
    QCOMPARE(factory->MemTable(), factory->MemTable());
    QCOMPARE(factory->Connetion(), factory->Connetion());
    // A different factory has its own query object.
    QVERIFY(TModelConnectionFactory::New()->Query() != factory->Query());
}

void TestQuery::usableFromABackgroundTask()
{
    // Made on this thread, used on a worker, then here again.
    auto query = TModelConnectionQueryRDW::New();
    query->OpenSQL(u"select count(*) as N from cad_bancos"_s);
    QString workerError;
    qint64 workerCount = -1;
    // Exceptions are caught inside the thread function so the error can be read after the join.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            query->ExecuteSQL(u"update cad_bancos set ID_USUARIO = 2 where CODIGO = 1"_s);
            workerCount = query->RowsAffected();
        } catch (const ExceptionQuenlora &e) {
            workerError = e.Message();
        }
    }));
    worker->start();
    // Waits up to 60 seconds; false means the worker did not finish in time.
    QVERIFY(worker->wait(60000));
    QVERIFY2(workerError.isEmpty(), qPrintable(workerError));
    QCOMPARE(workerCount, 1);
    query->OpenSQL(u"select ID_USUARIO from cad_bancos where CODIGO = 1"_s);
    // The worker's write went through: the row's user is the signed-in one
    // (the administrator's session), whatever the statement said.
    QCOMPARE(query->DataSet().FieldByName(u"ID_USUARIO"_s).AsInteger(), 1);
}

void TestQuery::otherAuthenticationModes_data()
{
    // Each authentication mode is tried with or without compression.
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("compression");
    QTest::newRow("basic with compression") << u"basic"_s << true;
    QTest::newRow("none") << u"none"_s << false;
    QTest::newRow("bearer") << u"bearer"_s << false;
    QTest::newRow("token with compression") << u"token"_s << true;
}

void TestQuery::otherAuthenticationModes()
{
    QFETCH(QString, mode);
    QFETCH(bool, compression);
    QuenloraPoolerOptions options;
    options.authMode = mode;
    // The service is restarted in the row's mode before the configuration is written.
    FStack->restartPooler(options);
    WriteConfig({{u"Compression"_s, compression ? u"True"_s : u"False"_s}});
    auto query = TModelConnectionQueryRDW::New();
    // 2000 copies of a four-character text give 8000 characters of accented input that must come
    // back unchanged.
    QString big;
    for (int i = 0; i < 2000; ++i)
        big += u"ção "_s;
    query->Params(u"t"_s, big).OpenSQL(u"select :t as T, CODIGO from cad_bancos order by CODIGO"_s);
    QCOMPARE(query->DataSet().RecordCount(), 3);
    QCOMPARE(query->DataSet().FieldByName(u"T"_s).AsString(), big);

    // Only the token modes use the configured Key; a wrong one fails at connect time and must not
    // reveal the real key.
    if (mode == u"bearer" || mode == u"token") {
        WriteConfig({{u"Key"_s, u"chave-errada"_s}});
        const ExceptionQuenlora e = Levantada([] { TModelConnectionQueryRDW::New()->OpenSQL(u"select 1"_s); });
        QVERIFY2(e.Mensagem().startsWith(ConnectPrefix), qPrintable(e.Mensagem()));
        QVERIFY(!e.Mensagem().contains(FStack->tokenKey()));
    }
    // Back to default options for the following tests.
    FStack->restartPooler();
}

void TestQuery::poolerList()
{
    QuenloraPoolerOptions options;
    // The extra poolers are listed after the default one, in the order given.
    options.extraPoolers = {u"outro"_s, u"terceiro"_s};
    FStack->restartPooler(options);
    WriteConfig();
    auto config = TModelConfiguracao::New();
    config->Carregar();
    QCOMPARE(config->Params().PoolerNames(), QStringList({u"quenlora"_s, u"outro"_s, u"terceiro"_s}));

    // With "AuthOptions" empty the list request carries no credentials
    // (queries would use basic), so a basic service refuses it.
    config->Params().AuthOptions(QString());
    const ExceptionQuenlora e = Levantada([&] { (void)config->Params().PoolerNames(); });
    // Listing failures use their own prefix and are attributed to the parameters class.
    QVERIFY2(e.Mensagem().startsWith(u"Erro ao carregar servidores. Retorno do Servidor: "_s), qPrintable(e.Mensagem()));
    QCOMPARE(e.ClassName(), u"TModelConfiguracaoParams"_s);
    // Written to the file so the next query reads an empty AuthOptions.
    WriteConfig({{u"AuthOptions"_s, QString()}});
    auto query = TModelConnectionQueryRDW::New();   // empty means basic for queries
    query->OpenSQL(u"select 1 as x"_s);
    QCOMPARE(query->DataSet().FieldByName(u"x"_s).AsInteger(), 1);

    // A port that is not a number means 8082 for the list request.
    auto client = TModelClientPoolerRDW::New();
    // Port "x" sends the list request to 8082, where the test expects it to fail.
    client->Host(FStack->host()).Port(u"x"_s).AuthOption(u"rdwAONone"_s);
    QVERIFY_THROWS_EXCEPTION(ExceptionQuenlora, client->Poolers());

    // With authentication off and the right port, the list holds only the default pooler, since no
    // extras were given.
    QuenloraPoolerOptions open;
    open.authMode = u"none"_s;
    FStack->restartPooler(open);
    client->Port(QString::number(FStack->port()));
    QCOMPARE(client->Poolers(), QStringList({u"quenlora"_s}));
    FStack->restartPooler();
}

void TestQuery::queriesShareOneChannelWithoutHandshakes()
{
    // The relay forwards to the real service and counts requests and connections on the way.
    TRequestRelay relay(FStack->port());
    WriteConfig({{u"PoolerPort"_s, QString::number(relay.Port())}});
    auto first = TModelConnectionQueryRDW::New();
    auto second = TModelConnectionQueryRDW::New();
    // Creating query objects sends nothing; the first request comes with the first open.
    QCOMPARE(relay.Requests(), 0);
    first->OpenSQL(u"select 1 as x"_s);
    second->OpenSQL(u"select 2 as x"_s);
    first->OpenSQL(u"select 3 as x"_s);
    QCOMPARE(first->DataSet().FieldByName(u"x"_s).AsInteger(), 3);
    QCOMPARE(second->DataSet().FieldByName(u"x"_s).AsInteger(), 2);
    // Three opens make exactly three requests, so no extra handshake requests are made.
    QCOMPARE(relay.Requests(), 3);
    // Both query objects talk over the process's one keep-alive channel.
    QCOMPARE(relay.Connections(), 1);

    // An unknown pooler is still told by the statement, after its prefix.
    WriteConfig({{u"PoolerPort"_s, QString::number(relay.Port())}, {u"PoolerName"_s, u"nao_existe"_s}});
    // The relay stays in front, so the failure comes from the statement rather than from
    // connecting.
    const ExceptionQuenlora e = Levantada([] { TModelConnectionQueryRDW::New()->OpenSQL(u"select 1"_s); });
    QVERIFY2(e.Mensagem().startsWith(SqlPrefix), qPrintable(e.Mensagem()));
    QVERIFY2(e.Mensagem().contains(u"nao_existe"_s), qPrintable(e.Mensagem()));
}

void TestQuery::reportDataSetsInOneRequest()
{
    TRequestRelay relay(FStack->port());
    WriteConfig({{u"PoolerPort"_s, QString::number(relay.Port())}});
    auto report = TModelRelatorioCadClientes::New();
    report->Params(u"Codigo"_s, u"1"_s);
    // Prepare fetches all the report's data sets through the relay.
    const TReportJob job = report->Prepare();
    // Configuration, issuer, client and engineers: four data sets, one
    // request; the run's filters come as a fifth table built locally.
    QCOMPARE(relay.Requests(), 1);
    QCOMPARE(job.Data.Names().size(), 5);
    QVERIFY(job.Data.Find(u"DBFiltro"_s));
    QCOMPARE(job.Data.Find(u"DBClientes"_s)->RowCount(), 1);
    QCOMPARE(job.Data.Find(u"DBClientes"_s)->Value(0, job.Data.Find(u"DBClientes"_s)->ColumnIndex(u"CODIGO"_s)).toInt(), 1);
    QVERIFY(job.Data.Find(u"DBEmitente"_s)->RowCount() >= 1);

    // The journal names its account from the same request.
    relay.ResetCounts();
    auto diario = TModelRelatoriosFactory::New()->RelatorioFinanTransacoes();
    // A date range plus an account id; the filter table names that account.
    diario->Params(u"DataInicial"_s, u"01/01/2001"_s).Params(u"DataFinal"_s, u"31/01/2001"_s).Params(u"IdConta"_s, u"3"_s);
    const TReportJob semMovimento = diario->Prepare();
    QCOMPARE(relay.Requests(), 1);
    const TReportTable *filtro = semMovimento.Data.Find(u"DBFiltro"_s);
    QVERIFY(filtro);
    // The account name in the filter table comes from the same single request.
    QCOMPARE(filtro->Value(0, filtro->ColumnIndex(u"NOME_CONTA"_s)).toString(), u"Sicoob - Aplicação"_s);
}

void TestQuery::saveAnswersTheRowAsWritten()
{
    // Removes rows left by earlier runs whose names start with 'Conta do teste'.
    FStack->execSql(u"delete from cad_contas where NOME_CONTA like 'Conta do teste%'"_s);
    TRequestRelay relay(FStack->port());
    WriteConfig({{u"PoolerPort"_s, QString::number(relay.Port())}});
    auto query = TModelConnectionQueryRDW::New();
    // No row has key -1, so this yields the table's columns with no rows, ready for appending.
    query->OpenSQL(u"select * from cad_contas where CODIGO = -1"_s);
    TDataSet &d = query->DataSet();
    d.SetUpdateTableName(u"cad_contas"_s);
    d.SetAutoIncFieldName(u"CODIGO"_s);
    d.Append();
    d.FieldByName(u"NOME_CONTA"_s).SetAsString(u"Conta do teste"_s);
    // Comma decimal text; it reads back as 250.00 below.
    d.FieldByName(u"LIMITE"_s).SetAsString(u"250,00"_s);
    d.Post();
    // Counts are cleared here so only the apply's requests are measured.
    relay.ResetCounts();
    QVERIFY2(d.ApplyUpdates(), qPrintable(d.LastError()));
    // The write and the row's fresh values come back in one request.
    QCOMPARE(relay.Requests(), 1);
    // The generated key and the database's own defaults, without a refresh.
    const int codigo = d.FieldByName(u"CODIGO"_s).AsInteger();
    QVERIFY(codigo > 0);
    // STATUS and SALDO_ATUAL were never set locally, so their values come from the database's
    // defaults returned by the save.
    QCOMPARE(d.FieldByName(u"STATUS"_s).AsInteger(), 1);
    QVERIFY(!d.FieldByName(u"SALDO_ATUAL"_s).IsNull());
    QCOMPARE(d.FieldByName(u"SALDO_ATUAL"_s).AsMoney(), TMoney());
    QCOMPARE(d.FieldByName(u"LIMITE"_s).AsMoney(), TMoney::FromString(u"250.00"_s));
    // The dataset reports that its current values came from the apply's answer.
    QVERIFY(d.TakeFreshFromApply());

    // An update answers the same way: a value set by the database meanwhile
    // (here: straight in SQL, as a trigger or another program would) shows.
    FStack->execSql(u"update cad_contas set SALDO_ATUAL = 99.90 where CODIGO = %1"_s.arg(codigo));
    d.Edit();
    d.FieldByName(u"NOME_CONTA"_s).SetAsString(u"Conta do teste 2"_s);
    d.Post();
    relay.ResetCounts();
    QVERIFY2(d.ApplyUpdates(), qPrintable(d.LastError()));
    QCOMPARE(relay.Requests(), 1);
    // The balance set outside now shows, with no Refresh in between.
    QCOMPARE(d.FieldByName(u"SALDO_ATUAL"_s).AsMoney(), TMoney::FromString(u"99.90"_s));
    QCOMPARE(FStack->scalar(u"select NOME_CONTA from cad_contas where CODIGO = %1"_s.arg(codigo)), u"Conta do teste 2"_s);
}

// Expands to the test program's entry point, running TestQuery under a QCoreApplication.
QUENLORA_CORE_TEST_MAIN(TestQuery, QCoreApplication)
#include "tst_query.moc"
