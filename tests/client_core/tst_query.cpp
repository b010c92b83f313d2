#include "core/ExceptionQuenlora.h"
#include "model/config/ConfigPaths.h"
#include "model/config/TModelConfiguracao.h"
#include "model/config/TModelCriptografia.h"
#include "model/connection/TModelClientPoolerRDW.h"
#include "model/connection/TModelConnectionFactory.h"
#include "model/connection/TModelConnectionQueryRDW.h"
#include "model/connection/TModelConnectionRDW.h"
#include "model/data/TDataSetModel.h"

#include "CoreTestMain.h"
#include "QuenloraTestStack.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QDir>
#include <QTcpServer>
#include <QTemporaryDir>

namespace {
const QString ConnectPrefix = u"Erro ao se conectar no servidor. Retorno do servidor: "_qs;
const QString SqlPrefix = u"Erro ao executar o SQL. Retorno do servidor: "_qs;
const QString TablePrefix = u"Erro ao abrir tabela. Retorno do servidor: "_qs;

quint16 ClosedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// Runs AAction and returns the ExceptionQuenlora it raised (fails the test if none).
template <class F>
ExceptionQuenlora Raised(F &&AAction)
{
    try {
        AAction();
    } catch (const ExceptionQuenlora &e) {
        return e;
    }
    return ExceptionQuenlora(u"<nada foi levantado>"_qs, u"-"_qs, u"-"_qs);
}
}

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
    void otherAuthenticationModes_data();
    void otherAuthenticationModes();
    void poolerList();

private:
    void WriteConfig(const QMap<QString, QString> &AOverrides = {});
    QuenloraTestStack *FStack = nullptr;
    QTemporaryDir FDir;
};

void TestQuery::initTestCase()
{
    FStack = &QuenloraTestStack::instance();
    FStack->resetDatabase();
    QVERIFY(FDir.isValid());
    QuenloraPaths::SetConfigDir(FDir.path());
}

void TestQuery::cleanupTestCase()
{
    FStack->restartPooler();
}

void TestQuery::init()
{
    FStack->execSql(u"delete from cad_bancos where CODIGO > 3"_qs);
    FStack->execSql(u"update cad_bancos set banco = 'BANCO DO BRASIL' where CODIGO = 1"_qs);
    WriteConfig();
}

void TestQuery::WriteConfig(const QMap<QString, QString> &AOverrides)
{
    const QString hex = TModelCriptografia::New()->Cryptography(FStack->password());
    QVERIFY(FStack->writeAppConfig(QuenloraPaths::ConfigFilePath(), hex, AOverrides));
}

void TestQuery::connectFailures_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("reasonPart");
    QTest::newRow("empty port") << u"PoolerPort"_qs << QString() << u"porta"_qs;
    QTest::newRow("port text") << u"PoolerPort"_qs << u"80a"_qs << u"'80a'"_qs;
    QTest::newRow("service down") << u"PoolerPort"_qs << QString::number(ClosedPort()) << u"recusada"_qs;
    QTest::newRow("bad compression") << u"Compression"_qs << u"talvez"_qs << u"'talvez'"_qs;
    QTest::newRow("empty compression") << u"Compression"_qs << QString() << u"compressão"_qs;
    QTest::newRow("wrong credentials") << u"Password"_qs << TModelCriptografia::New()->Cryptography(u"errada"_qs) << QString();
    QTest::newRow("bearer without token event") << u"AuthOptions"_qs << u"rdwAOBearer"_qs << u"TokenEvent"_qs;
    QTest::newRow("unknown host") << u"PoolerService"_qs << u"host.invalid"_qs << u"host.invalid"_qs;
}

void TestQuery::connectFailures()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, reasonPart);
    WriteConfig({{key, value}});
    const ExceptionQuenlora e = Raised([] { (void)TModelConnectionQueryRDW::New(); });
    QVERIFY2(e.Mensagem().startsWith(ConnectPrefix), qPrintable(e.Mensagem()));
    QVERIFY2(e.Mensagem().size() > ConnectPrefix.size(), "the reason follows the prefix");
    QVERIFY2(e.Mensagem().contains(reasonPart), qPrintable(e.Mensagem()));
    QCOMPARE(e.ClassName(), u"TModelConnectionRDW"_qs);
    QCOMPARE(e.UnitName(), u"Quenlora.Model.Connection.RDW"_qs);
    // No secret reaches the message.
    QVERIFY(!e.Mensagem().contains(FStack->password()));
}

void TestQuery::openTypesAndParameters()
{
    auto query = TModelConnectionQueryRDW::New();
    query->Params(u"b"_qs, u"%BRA%"_qs)
        .OpenSQL(u"SELECT CODIGO, banco, DATA_ALTERACAO, 1.50 as VALOR, 'x''y:z' as LIT FROM cad_bancos WHERE upper(banco) LIKE :B ORDER BY CODIGO"_qs);
    TDataSet &d = query->DataSet();
    QVERIFY(d.RecordCount() >= 1);
    QCOMPARE(d.FieldByName(u"codigo"_qs).DataType(), TFieldType::Integer);
    QVERIFY(d.FieldByName(u"CODIGO"_qs).AutoInc());
    QCOMPARE(d.FieldByName(u"banco"_qs).DataType(), TFieldType::String);
    QCOMPARE(d.FieldByName(u"DATA_ALTERACAO"_qs).DataType(), TFieldType::DateTime);
    QCOMPARE(d.FieldByName(u"VALOR"_qs).DataType(), TFieldType::Decimal);
    QCOMPARE(d.FieldByName(u"VALOR"_qs).AsMoney(), TMoney::FromRaw(15000));
    QCOMPARE(d.FieldByName(u"LIT"_qs).AsString(), u"x'y:z"_qs);
    for (d.First(); !d.Eof(); d.Next())
        QVERIFY(d.FieldByName(u"banco"_qs).AsString().toUpper().contains(u"BRA"_qs));

    // Values keep accents, quotes and backslashes on the way through.
    const QString tricky = u"Água 'ç' \\ :nada"_qs;
    query->Params(u"t"_qs, tricky).OpenSQL(u"select :t as T, upper(:t) as U"_qs);
    QCOMPARE(query->DataSet().FieldByName(u"T"_qs).AsString(), tricky);
    QCOMPARE(query->DataSet().FieldByName(u"U"_qs).AsString(), tricky.toUpper());
}

void TestQuery::parametersClearedAfterFailure()
{
    auto query = TModelConnectionQueryRDW::New();
    query->Params(u"c"_qs, u"1"_qs);
    const ExceptionQuenlora e = Raised([&] { query->OpenSQL(u"select * from tabela_que_nao_existe where CODIGO = :c"_qs); });
    QVERIFY2(e.Mensagem().startsWith(SqlPrefix), qPrintable(e.Mensagem()));
    QVERIFY(e.Mensagem().contains(u"tabela_que_nao_existe"_qs));
    QCOMPARE(e.ClassName(), u"TModelConnectionQueryRDW"_qs);
    QVERIFY(!query->DataSet().Active());
    // The same name can be recorded again: the failure did not leave it behind.
    query->Params(u"c"_qs, u"1"_qs).OpenSQL(u"select * from cad_bancos where CODIGO = :c"_qs);
    QCOMPARE(query->DataSet().RecordCount(), 1);

    query->Params(u"c"_qs, u"1"_qs);
    QVERIFY_THROWS_EXCEPTION(ExceptionQuenlora, query->ExecuteSQL(u"update nada set x = :c"_qs));
    query->Params(u"c"_qs, u"1"_qs).ExecuteSQL(u"update cad_bancos set ID_USUARIO = 1 where CODIGO = :c"_qs);
}

void TestQuery::duplicateParameterIsRefused()
{
    auto query = TModelConnectionQueryRDW::New();
    query->Params(u"Consulta"_qs, u"a"_qs);
    const ExceptionQuenlora e = Raised([&] { query->Params(u"CONSULTA"_qs, u"b"_qs); });
    QCOMPARE(e.Mensagem(), u"Parâmetro 'CONSULTA' informado mais de uma vez."_qs);
    // A missing parameter is the service's error, shown after the prefix.
    const ExceptionQuenlora missing = Raised([&] { query->OpenSQL(u"select :Outro as x"_qs); });
    QVERIFY2(missing.Mensagem().startsWith(SqlPrefix), qPrintable(missing.Mensagem()));
    QVERIFY(missing.Mensagem().contains(u"Outro"_qs, Qt::CaseInsensitive));
}

void TestQuery::dateRangeCoversTheWholeFinalDay()
{
    const QDate today = QDate::currentDate();
    FStack->execSql(u"update cad_bancos set DATA_ALTERACAO = '"_qs + today.toString(u"yyyy-MM-dd"_qs)
                    + u" 18:30:00' where CODIGO = 2"_qs);
    FStack->execSql(u"update cad_bancos set DATA_ALTERACAO = '"_qs + today.addDays(1).toString(u"yyyy-MM-dd"_qs)
                    + u" 00:00:00' where CODIGO = 3"_qs);
    auto query = TModelConnectionQueryRDW::New();
    const QString day = today.toString(u"dd/MM/yyyy"_qs);
    query->Params(u"DataInicial"_qs, day)
        .Params(u"DataFinal"_qs, day)
        .OpenSQL(u"select CODIGO from cad_bancos where DATA_ALTERACAO between :DataInicial and :DataFinal"_qs);
    QCOMPARE(query->DataSet().RecordCount(), 1);
    QCOMPARE(query->DataSet().FieldByName(u"CODIGO"_qs).AsInteger(), 2);
}

void TestQuery::invalidShortDateFails_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("iso text") << u"DataInicial"_qs << u"2026-01-01"_qs;
    QTest::newRow("no such day") << u"DataFinal"_qs << u"31/02/2026"_qs;
    QTest::newRow("empty") << u"datafinal"_qs << QString();
}

void TestQuery::invalidShortDateFails()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    auto query = TModelConnectionQueryRDW::New();
    query->Params(name, text);
    const ExceptionQuenlora e = Raised([&] { query->OpenSQL(u"select 1 as x from dual where now() > :"_qs + name); });
    QVERIFY2(e.Mensagem().startsWith(SqlPrefix), qPrintable(e.Mensagem()));
    query->Params(name, text);
    const ExceptionQuenlora e2 = Raised([&] { query->ExecuteSQL(u"update cad_bancos set ID_USUARIO = 1 where DATA_ALTERACAO > :"_qs + name); });
    QVERIFY2(e2.Mensagem().startsWith(SqlPrefix), qPrintable(e2.Mensagem()));
}

void TestQuery::executeReportsKeyAndErrors()
{
    auto query = TModelConnectionQueryRDW::New();
    query->Params(u"c"_qs, u"999"_qs).Params(u"b"_qs, u"EXECUTADO"_qs)
        .ExecuteSQL(u"INSERT INTO cad_bancos SET codCOMPE = :c, banco = :b"_qs);
    QCOMPARE(query->RowsAffected(), 1);
    const qint64 id = query->LastInsertId();
    QVERIFY(id > 3);
    QCOMPARE(FStack->scalar(u"select banco from cad_bancos where CODIGO = "_qs + QString::number(id)), u"EXECUTADO"_qs);

    const ExceptionQuenlora e = Raised([&] { query->ExecuteSQL(u"update cad_bancos set coluna_x = 1"_qs); });
    QVERIFY2(e.Mensagem().startsWith(SqlPrefix), qPrintable(e.Mensagem()));
    QVERIFY(e.Mensagem().contains(u"coluna_x"_qs));
}

void TestQuery::sqlBufferEmptiedOnlyOnSuccess()
{
    auto query = TModelConnectionQueryRDW::New();
    query->AddSQL(u"select * from"_qs).AddSQL(u"nao_existe"_qs);
    QVERIFY_THROWS_EXCEPTION(ExceptionQuenlora, query->OpenSQL());
    // Kept after a failure: the same lines fail again.
    QVERIFY_THROWS_EXCEPTION(ExceptionQuenlora, query->OpenSQL());
    auto other = TModelConnectionQueryRDW::New();
    other->AddSQL(u"select CODIGO"_qs).AddSQL(u"from cad_bancos order by CODIGO"_qs).OpenSQL();
    QCOMPARE(other->DataSet().RecordCount(), 3);
    // Emptied: a second open runs an empty statement, which the service refuses.
    QVERIFY_THROWS_EXCEPTION(ExceptionQuenlora, other->OpenSQL());
}

void TestQuery::openTable()
{
    auto query = TModelConnectionQueryRDW::New();
    query->OpenTable(u"CAD_BANCOS"_qs);
    QCOMPARE(query->DataSet().RecordCount(), 3);
    FStack->execSql(u"insert into cad_bancos (banco) values ('EXTRA')"_qs);
    query->OpenTable(u"cad_bancos"_qs);
    QCOMPARE(query->DataSet().RecordCount(), 3);   // already open: not run again

    auto other = TModelConnectionQueryRDW::New();
    ExceptionQuenlora e = Raised([&] { other->OpenTable(u"nao_existe"_qs); });
    QVERIFY2(e.Mensagem().startsWith(TablePrefix), qPrintable(e.Mensagem()));
    e = Raised([&] { other->OpenTable(u"cad_bancos; drop table cad_bancos"_qs); });
    QVERIFY2(e.Mensagem().startsWith(TablePrefix), qPrintable(e.Mensagem()));
    QCOMPARE(FStack->scalar(u"select count(*) from cad_bancos"_qs), u"4"_qs);
}

void TestQuery::connectionIndexes()
{
    auto config = TModelConfiguracao::New();
    config->Carregar();
    auto connection = TModelConnectionRDW::New(config->Params());
    QCOMPARE(connection->IdConnection(), 0);
    QCOMPARE(connection->IdConnection(), 1);
    connection->Disconnected(0);
    QVERIFY_THROWS_EXCEPTION(ExceptionQuenlora, connection->GetConnection(0));
    QVERIFY(connection->GetConnection(1));
    // A freed slot is never reused.
    QCOMPARE(connection->IdConnection(), 2);
    QVERIFY_THROWS_EXCEPTION(ExceptionQuenlora, connection->GetConnection(7));
    QVERIFY(connection->Connection()->Active());
}

void TestQuery::dataSetCycleWithGeneratedKeys()
{
    auto query = TModelConnectionQueryRDW::New();
    query->OpenSQL(u"SELECT * FROM cad_bancos cb ORDER BY cb.CODIGO"_qs);
    TDataSet &d = query->DataSet();
    TDataSetModel model(&d);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    d.SetUpdateTableName(u"cad_bancos"_qs);
    d.SetAutoIncFieldName(u"CODIGO"_qs);

    d.Append();
    d.FieldByName(u"codCOMPE"_qs).SetAsString(u"104"_qs);
    d.FieldByName(u"banco"_qs).SetAsString(u"CAIXA"_qs);
    d.Post();
    d.Edit();   // an insert edited again stays one insert
    d.FieldByName(u"banco"_qs).SetAsString(u"CAIXA ECONÔMICA"_qs);
    d.Post();
    d.First();
    d.Edit();
    d.FieldByName(u"banco"_qs).SetAsString(u"BB"_qs);
    d.Post();
    QCOMPARE(d.ChangeCount(), 2);
    QVERIFY2(d.ApplyUpdates(), qPrintable(d.LastError()));
    QCOMPARE(d.ChangeCount(), 0);

    d.Last();
    const int key = d.FieldByName(u"CODIGO"_qs).AsInteger();
    QVERIFY(key > 3);
    QCOMPARE(model.index(3, 0).data().toString(), QString::number(key));
    QCOMPARE(FStack->scalar(u"select banco from cad_bancos where CODIGO = "_qs + QString::number(key)),
             u"CAIXA ECONÔMICA"_qs);
    QCOMPARE(FStack->scalar(u"select banco from cad_bancos where CODIGO = 1"_qs), u"BB"_qs);

    // Refresh keeps the current row and the update settings.
    FStack->execSql(u"update cad_bancos set banco = 'MUDOU FORA' where CODIGO = "_qs + QString::number(key));
    d.Refresh();
    QCOMPARE(d.FieldByName(u"CODIGO"_qs).AsInteger(), key);
    QCOMPARE(d.FieldByName(u"banco"_qs).AsString(), u"MUDOU FORA"_qs);
    QCOMPARE(d.UpdateTableName(), u"cad_bancos"_qs);

    d.Delete();
    QVERIFY2(d.ApplyUpdates(), qPrintable(d.LastError()));
    QCOMPARE(FStack->scalar(u"select count(*) from cad_bancos where CODIGO = "_qs + QString::number(key)), u"0"_qs);
    QCOMPARE(model.rowCount(), 3);
}

void TestQuery::applyErrorKeepsChanges()
{
    auto query = TModelConnectionQueryRDW::New();
    query->OpenSQL(u"SELECT * FROM cad_bancos ORDER BY CODIGO"_qs);
    TDataSet &d = query->DataSet();
    d.SetUpdateTableName(u"cad_bancos"_qs);
    // Keys written by hand, so that the second insert collides with row 1.
    d.FieldByName(u"CODIGO"_qs).SetFlag(TFieldFlag::AutoInc, false).SetReadOnly(false);
    d.Append();
    d.FieldByName(u"CODIGO"_qs).SetAsInteger(50);
    d.FieldByName(u"banco"_qs).SetAsString(u"OK"_qs);
    d.Post();
    d.Append();
    d.FieldByName(u"CODIGO"_qs).SetAsInteger(1);
    d.FieldByName(u"banco"_qs).SetAsString(u"REPETIDO"_qs);
    d.Post();
    QVERIFY(!d.ApplyUpdates());
    QVERIFY2(d.LastError().contains(u"Duplicate"_qs, Qt::CaseInsensitive), qPrintable(d.LastError()));
    QCOMPARE(d.ChangeCount(), 2);
    QCOMPARE(d.RecordCount(), 5);
    // All or nothing: the first insert did not stay.
    QCOMPARE(FStack->scalar(u"select count(*) from cad_bancos"_qs), u"3"_qs);
    d.Edit();
    d.FieldByName(u"CODIGO"_qs).SetAsInteger(51);
    d.Post();
    QVERIFY2(d.ApplyUpdates(), qPrintable(d.LastError()));
    QCOMPARE(FStack->scalar(u"select count(*) from cad_bancos"_qs), u"5"_qs);

    d.SetUpdateTableName(u"tabela_inexistente"_qs);
    d.Edit();
    d.FieldByName(u"banco"_qs).SetAsString(u"X"_qs);
    d.Post();
    QVERIFY(!d.ApplyUpdates());
    QVERIFY(!d.LastError().isEmpty());
}

void TestQuery::joinedColumnsAreNotWritten()
{
    FStack->execSql(u"insert into cad_contas (CODIGO, NOME_CONTA, BANCO) values (901, 'CONTA TESTE', 1) "
                    "on duplicate key update NOME_CONTA = 'CONTA TESTE', BANCO = 1"_qs);
    auto query = TModelConnectionQueryRDW::New();
    query->Params(u"c"_qs, u"901"_qs)
        .OpenSQL(u"select cc.*, cb.banco nomeBanco from cad_contas cc left join cad_bancos cb on cb.codigo = cc.BANCO where cc.CODIGO = :c"_qs);
    TDataSet &d = query->DataSet();
    d.SetUpdateTableName(u"CAD_CONTAS"_qs);
    d.SetAutoIncFieldName(u"CODIGO"_qs);
    QCOMPARE(d.FieldByName(u"nomeBanco"_qs).AsString(), u"BANCO DO BRASIL"_qs);
    d.Edit();
    d.FieldByName(u"NOME_CONTA"_qs).SetAsString(u"RENOMEADA"_qs);
    d.FieldByName(u"nomeBanco"_qs).SetAsString(u"NÃO VAI"_qs);
    d.FieldByName(u"LIMITE"_qs).SetAsString(u"1.234,56"_qs);
    d.FieldByName(u"CONTA_BANCARIA"_qs).SetAsBoolean(true);
    d.Post();
    QVERIFY2(d.ApplyUpdates(), qPrintable(d.LastError()));
    QCOMPARE(FStack->scalar(u"select concat(NOME_CONTA, '|', LIMITE, '|', CONTA_BANCARIA) from cad_contas where CODIGO = 901"_qs),
             u"RENOMEADA|1234.56|1"_qs);
    QCOMPARE(FStack->scalar(u"select banco from cad_bancos where CODIGO = 1"_qs), u"BANCO DO BRASIL"_qs);
}

void TestQuery::atomicBatch()
{
    auto query = TModelConnectionQueryRDW::New();
    QList<TBatchStatement> ok;
    ok.append(TBatchStatement(u"insert into cad_bancos set banco = :b"_qs).Param(u"b"_qs, u"LOTE 1"_qs));
    ok.append(TBatchStatement(u"insert into cad_contas set NOME_CONTA = :n, BANCO = :banco, AGENCIA = :a"_qs)
                  .Param(u"n"_qs, u"CONTA DO LOTE"_qs).ParamKeyOf(u"banco"_qs, 0).ParamNull(u"a"_qs));
    ok.append(TBatchStatement(u"select count(*) as N from cad_contas where BANCO = :banco"_qs, true)
                  .ParamKeyOf(u"banco"_qs, 0));
    const QList<TBatchResult> results = query->ExecuteBatch(ok);
    QCOMPARE(results.size(), 3);
    QVERIFY(results[0].LastInsertId > 0);
    QCOMPARE(FStack->scalar(u"select BANCO from cad_contas where CODIGO = "_qs + QString::number(results[1].LastInsertId)),
             QString::number(results[0].LastInsertId));
    QCOMPARE(results[2].Rows.size(), 1);
    QCOMPARE(results[2].Rows[0][0].toLongLong(), 1);

    const QString before = FStack->scalar(u"select count(*) from cad_bancos"_qs);
    QList<TBatchStatement> failing;
    failing.append(TBatchStatement(u"insert into cad_bancos set banco = 'NAO FICA'"_qs));
    failing.append(TBatchStatement(u"insert into nao_existe set x = 1"_qs));
    const ExceptionQuenlora e = Raised([&] { query->ExecuteBatch(failing); });
    QVERIFY2(e.Mensagem().startsWith(SqlPrefix), qPrintable(e.Mensagem()));
    QCOMPARE(FStack->scalar(u"select count(*) from cad_bancos"_qs), before);
}

void TestQuery::factoryKeepsOneQuery()
{
    auto factory = TModelConnectionFactory::New();
    QCOMPARE(factory->Query(), factory->Query());
    QCOMPARE(factory->MemTable(), factory->MemTable());
    QCOMPARE(factory->Connetion(), factory->Connetion());
    QVERIFY(TModelConnectionFactory::New()->Query() != factory->Query());
}

void TestQuery::otherAuthenticationModes_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("compression");
    QTest::newRow("basic with compression") << u"basic"_qs << true;
    QTest::newRow("none") << u"none"_qs << false;
    QTest::newRow("bearer") << u"bearer"_qs << false;
    QTest::newRow("token with compression") << u"token"_qs << true;
}

void TestQuery::otherAuthenticationModes()
{
    QFETCH(QString, mode);
    QFETCH(bool, compression);
    QuenloraPoolerOptions options;
    options.authMode = mode;
    FStack->restartPooler(options);
    WriteConfig({{u"Compression"_qs, compression ? u"True"_qs : u"False"_qs}});
    auto query = TModelConnectionQueryRDW::New();
    QString big;
    for (int i = 0; i < 2000; ++i)
        big += u"ção "_qs;
    query->Params(u"t"_qs, big).OpenSQL(u"select :t as T, CODIGO from cad_bancos order by CODIGO"_qs);
    QCOMPARE(query->DataSet().RecordCount(), 3);
    QCOMPARE(query->DataSet().FieldByName(u"T"_qs).AsString(), big);

    if (mode == u"bearer" || mode == u"token") {
        WriteConfig({{u"Key"_qs, u"chave-errada"_qs}});
        const ExceptionQuenlora e = Raised([] { (void)TModelConnectionQueryRDW::New(); });
        QVERIFY2(e.Mensagem().startsWith(ConnectPrefix), qPrintable(e.Mensagem()));
        QVERIFY(!e.Mensagem().contains(FStack->tokenKey()));
    }
    FStack->restartPooler();
}

void TestQuery::poolerList()
{
    QuenloraPoolerOptions options;
    options.extraPoolers = {u"outro"_qs, u"terceiro"_qs};
    FStack->restartPooler(options);
    WriteConfig();
    auto config = TModelConfiguracao::New();
    config->Carregar();
    QCOMPARE(config->Params().PoolerNames(), QStringList({u"quenlora"_qs, u"outro"_qs, u"terceiro"_qs}));

    // With "AuthOptions" empty the list request carries no credentials
    // (queries would use basic), so a basic service refuses it.
    config->Params().AuthOptions(QString());
    const ExceptionQuenlora e = Raised([&] { (void)config->Params().PoolerNames(); });
    QVERIFY2(e.Mensagem().startsWith(u"Erro ao carregar servidores. Retorno do Servidor: "_qs), qPrintable(e.Mensagem()));
    QCOMPARE(e.ClassName(), u"TModelConfiguracaoParams"_qs);
    auto query = TModelConnectionQueryRDW::New();   // "AuthOptions" of the file is basic
    QVERIFY(query);

    // A port that is not a number means 8082 for the list request.
    auto client = TModelClientPoolerRDW::New();
    client->Host(FStack->host()).Port(u"x"_qs).AuthOption(u"rdwAONone"_qs);
    QVERIFY_THROWS_EXCEPTION(ExceptionQuenlora, client->Poolers());

    QuenloraPoolerOptions open;
    open.authMode = u"none"_qs;
    FStack->restartPooler(open);
    client->Port(QString::number(FStack->port()));
    QCOMPARE(client->Poolers(), QStringList({u"quenlora"_qs}));
    FStack->restartPooler();
}

QUENLORA_CORE_TEST_MAIN(TestQuery, QCoreApplication)
#include "tst_query.moc"
