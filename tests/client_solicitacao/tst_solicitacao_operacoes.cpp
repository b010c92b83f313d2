/*
 * Tests the request operations of the model layer with no windows: status updates, importing a
 * proposal's points, copying a request, adding a resolution's parameters, deletes and a proposal
 * swap. Most failure tests follow one pattern. Gatilho adds a database trigger that refuses
 * matching statements, Fotografia takes a snapshot, Levantada runs the operation and returns the
 * ExceptionQuenlora it raised, and the test then checks the message (step prefixes followed by
 * kRecusa) and that the snapshot is unchanged. TRequestRelay counts the requests that reach the
 * service, to show how many round trips an operation makes. Tables are restored in init, triggers
 * are removed in cleanup, and several tests also call cleanup themselves to lift a trigger partway
 * through.
 */
#include "model/connection/iModelConnection.h"
#include "model/data/TDataSet.h"
#include "model/data/TField.h"
#include "model/entities/IModelEntidade.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "model/utils/proposta/TModelUtilsComum.h"
#include "model/utils/proposta/TModelUtilsLote.h"
#include "model/utils/solicitacao/TSolicitacaoFactory.h"

#include "SolicitacaoTestSupport.h"
#include "TRequestRelay.h"

#include <QCoreApplication>
#include <QDate>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

// What the query layer says when the service refuses a statement stopped by
// one of the test triggers.
const QString kRecusa = u"Erro ao executar o SQL. Retorno do servidor: falha provocada"_s;

// Builds a new update factory on each call, so every test works with objects of its own.
std::shared_ptr<iModelUtilsUpdateSolicitacaoFactory> Updates()
{
    return TModelFactory::New()->Solicitacao()->UpdateSolicitacao();
}

} // namespace

// The request operations against the private database: what each import,
// copy, add-parameters, delete and status update writes, and that a failure
// at any statement leaves the database exactly as it was.
class TestSolicitacaoOperacoes : public TTesteCliente {
    Q_OBJECT
public:
    // The base class gets the suite's table set, which it saves once and restores before each
    // test.
    TestSolicitacaoOperacoes() : TTesteCliente(TabelasSolicitacao()) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void status_data();
    void status();
    void statusDentroDeUmLote();

    void importaProposta_data();
    void importaProposta();
    void importaPropostaSemPontos();
    void falhaNaImportacaoNaoDeixaNada_data();
    void falhaNaImportacaoNaoDeixaNada();
    void importacoesConcorrentesSaoSeparadas();

    void copiaSolicitacao();
    void copiaDeSolicitacaoInexistenteNaoCriaNada();
    void falhaNaCopiaNaoDeixaNada_data();
    void falhaNaCopiaNaoDeixaNada();
    void copiasConcorrentesSaoSeparadas();

    void addParametros_data();
    void addParametros();
    void addParametrosDuasVezesRecusaASegunda();
    void falhaAoAddParametrosNaoDeixaNada_data();
    void falhaAoAddParametrosNaoDeixaNada();

    void excluirSolicitacao();
    void falhaAoExcluirNaoApagaNada_data();
    void falhaAoExcluirNaoApagaNada();
    void excluirParametrosEPontos();
    void trocarPropostaApagaDepoisDoCabecalho();

};

void TestSolicitacaoOperacoes::initTestCase()
{
    // The stack must start before GuardarTabelas takes the snapshot that init restores.
    QVERIFY(IniciarPilha());
    GuardarTabelas();
}

void TestSolicitacaoOperacoes::init()
{
    // Each test starts from the same rows, which the fixed codes and counts below depend on.
    RestaurarTabelas();
}

void TestSolicitacaoOperacoes::cleanup()
{
    // Drops every test trigger. Tests also call this directly to lift a refusal before running the
    // same operation again.
    RemoverGatilhos();
}

// ------------------------------------------------------------------ status updates

void TestSolicitacaoOperacoes::status_data()
{
    // Columns: which operation to run, a query that reads its effect, the expected text, the table
    // to block, and the message prefix for that step.
    QTest::addColumn<QString>("operacao");
    QTest::addColumn<QString>("consulta");
    QTest::addColumn<QString>("esperado");
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("prefixo");
    // Marking the import done on request 2 sets PROPOSTA 'S' and stamps DATA_ALTERACAO.
    QTest::newRow("import done") << u"import"_s
        << u"select PROPOSTA, DATA_ALTERACAO is not null from solicitacao_ensaio where codigo = 2"_s << u"S\t1"_s
        << u"solicitacao_ensaio"_s << u"Erro ao atualizar solicitação. Retorno do servidor: "_s;
    QTest::newRow("in collection") << u"coleta"_s
        << u"select EM_COLETA, DATA_ALTERACAO is not null from solicitacao_ensaio where codigo = 2"_s << u"1\t1"_s
        << u"solicitacao_ensaio"_s << u"Erro ao atualizar o status solicitação. Retorno do servidor: "_s;
    // Request 1 starts in collection, so freeing it sets EM_COLETA to 0.
    QTest::newRow("out of collection") << u"livre"_s
        << u"select EM_COLETA, DATA_ALTERACAO is not null from solicitacao_ensaio where codigo = 1"_s << u"0\t1"_s
        << u"solicitacao_ensaio"_s << u"Erro ao atualizar o status solicitação. Retorno do servidor: "_s;
    QTest::newRow("invoiced") << u"financeiro"_s
        << u"select FINANCEIRO, DATA_ALTERACAO is not null from solicitacao_ensaio where codigo = 2"_s << u"SIM\t1"_s
        << u"solicitacao_ensaio"_s << u"Erro ao atualizar o status do financeiro na solicitação. Retorno do servidor: "_s;
    // The point's statement carries no date.
    QTest::newRow("point parameters added") << u"ponto"_s
        << u"select ADD_PARAMETRO, DATA_ALTERACAO is null from solicitacao_ponto_coleta where codigo = 3"_s << u"N\t1"_s
        << u"solicitacao_ponto_coleta"_s << u"Erro ao atualizar o status do ponto de coleta na solicitação. Retorno do servidor: "_s;
}

void TestSolicitacaoOperacoes::status()
{
    QFETCH(QString, operacao);
    QFETCH(QString, consulta);
    QFETCH(QString, esperado);
    QFETCH(QString, tabela);
    QFETCH(QString, prefixo);
    auto updates = Updates();
    // Captured by reference so that exactly the same call runs twice: once refused and once
    // accepted.
    const auto executar = [&] {
        if (operacao == u"import"_s)
            updates->ImportProposta()->IdSolicitacao(u"2"_s).Value(u"S"_s).Update();
        else if (operacao == u"coleta"_s)
            updates->StatusColetaSolicitacao()->IdSolicitacao(u"2"_s).EmColeta(true).Update();
        else if (operacao == u"livre"_s)
            updates->StatusColetaSolicitacao()->IdSolicitacao(u"1"_s).EmColeta(false).Update();
        else if (operacao == u"financeiro"_s)
            updates->StatusFinanceiro()->IdSolicitacao(u"2"_s).Status(u"SIM"_s).Update();
        else
            updates->StatusPontoColeta()->IDPontoColeta(3).UpdateValue(u"N"_s).UpdatePontoColeta();
    };

    // Refused first: nothing changes, and the message names the step.
    Gatilho(tabela, u"update"_s, u"1 = 1"_s);
    const QString antes = Fotografia();
    const ExceptionQuenlora e = Levantada(executar);
    QCOMPARE(e.Mensagem(), prefixo + kRecusa);
    QCOMPARE(Fotografia(), antes);
    // Lifts the trigger so the same operation can now succeed.
    cleanup();

    executar();
    QCOMPARE(Sql(consulta), esperado);
    // Only that row moved.
    QCOMPARE(Conta(u"select count(*) from solicitacao_ensaio where DATA_ALTERACAO is not null"_s),
             tabela == u"solicitacao_ensaio"_s ? 1 : 0);
}

// Two status updates plus a caller's own insert share one batch. Refusing any one of them must
// undo the others.
void TestSolicitacaoOperacoes::statusDentroDeUmLote()
{
    // A caller's batch carries the status with its own rows: both or neither.
    auto updates = Updates();
    auto lote = TModelUtilsLote::New();
    // AddAoLote queues the statement in the caller's batch instead of running it at once.
    updates->StatusFinanceiro()->IdSolicitacao(u"2"_s).Status(u"SIM"_s).AddAoLote(*lote);
    updates->StatusColetaSolicitacao()->IdSolicitacao(u"2"_s).EmColeta(true).AddAoLote(*lote);
    // The caller's statement carries its own message prefix, which the batch puts before the
    // service's answer.
    lote->Add(TBatchStatement(u"insert into solicitacao_analise (COD_SOLICITACAO, COD_ANALISE) values (2, 9)"_s),
              u"Erro do chamador: "_s);
    // Only the insert of analysis 9 is refused, so the two earlier updates in the same batch must
    // be rolled back.
    Gatilho(u"solicitacao_analise"_s, u"insert"_s, u"NEW.COD_ANALISE = 9"_s);
    const QString antes = Fotografia();
    // One query runs the same batch three times: refused, refused again, then accepted.
    auto query = TModelUtilsComum::NovaQuery();
    // The batch raises with the message only; its caller adds class and unit.
    const ExceptionQuenlora e = Levantada([&] { lote->Executar(*query); });
    QCOMPARE(e.Message(), u"Erro do chamador: "_s + kRecusa);
    QCOMPARE(Fotografia(), antes);

    // Refused inside the batch, the status names its own step.
    cleanup();
    // This trigger passes the FINANCEIRO update and refuses only the one that sets EM_COLETA to 1.
    // The message names the status step, and the snapshot shows the financial change was undone
    // too.
    Gatilho(u"solicitacao_ensaio"_s, u"update"_s, u"NEW.EM_COLETA = 1"_s);
    const ExceptionQuenlora s = Levantada([&] { lote->Executar(*query); });
    QCOMPARE(s.Message(), u"Erro ao atualizar o status solicitação. Retorno do servidor: "_s + kRecusa);
    QCOMPARE(Fotografia(), antes);

    cleanup();
    // With no triggers the batch applies everything: FINANCEIRO 'SIM', EM_COLETA 1 and one
    // analysis on request 2.
    lote->Executar(*query);
    QCOMPARE(Sql(u"select FINANCEIRO, EM_COLETA from solicitacao_ensaio where codigo = 2"_s), u"SIM\t1"_s);
    QCOMPARE(Conta(u"select count(*) from solicitacao_analise where COD_SOLICITACAO = 2"_s), 1);
}

// ------------------------------------------------------------------ import

namespace {

// Builds a fresh import object for each call, which lets concurrent tests use separate instances.
std::shared_ptr<IModelUtilsSolicitacaoImportPropostaPontoColeta> Importacao()
{
    return TModelFactory::New()->Solicitacao()->ImportProposta();
}

} // namespace

void TestSolicitacaoOperacoes::importaProposta_data()
{
    // total is an SQL literal written into proposal point 2; "null" leaves the value empty, and
    // the ifnull below turns that into an empty string.
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("whole value") << u"445.00"_s << u"445.00"_s;
    // The money travels as point-decimal text whatever the locale says.
    QTest::newRow("cents") << u"1234.56"_s << u"1234.56"_s;
    QTest::newRow("no value") << u"null"_s << QString();
}

void TestSolicitacaoOperacoes::importaProposta()
{
    QFETCH(QString, total);
    QFETCH(QString, esperado);
    // The Brazilian locale writes decimals with a comma. The import must still store point-decimal
    // values such as 1234.56.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Sql(u"update proposta_ponto_coleta set VLR_TOTAL = %1 where codigo = 2"_s.arg(total));
    // Point 1 is set to ADD_PARAMETRO 'N' so the column comparison below also covers that flag.
    Sql(u"update proposta_ponto_coleta set ADD_PARAMETRO = 'N' where codigo = 1"_s);
    auto progresso = std::make_shared<TProgressoGravado>();

    // The relay sits between the client and the stack and counts requests. The scope guard
    // restores the client settings even when a failed QCOMPARE returns early.
    TRequestRelay relay(FStack->port());
    QVERIFY(ConfigurarCliente({{u"PoolerPort"_s, QString::number(relay.Port())}}));
    const auto voltar = qScopeGuard([this] { ConfigurarCliente(); });

    // Request 2 waits for proposal 2's import; proposal 1 has two points.
    Importacao()->IDPropostaPesquisa(1).IDSoliticatacao(2).Progress(progresso).ImportPropostaPontoColeta();
    // Points and parameters read together, everything written in one batch.
    QCOMPARE(relay.Requests(), 2);

    // These columns must match the proposal's points in the same order.
    const QString colunas = u"LOCAL_COLETA, COD_MATRIZ, COD_PORTARIA, ADD_PARAMETRO, ID_FRASCO"_s;
    QCOMPARE(Sql(u"select %1 from solicitacao_ponto_coleta where COD_SOLICITACAO_ENSAIO = 2 order by codigo"_s.arg(colunas)),
             Sql(u"select %1 from proposta_ponto_coleta where COD_PROPOSTA_COMERCIAL = 1 order by codigo"_s.arg(colunas)));
    QCOMPARE(Um(u"select ifnull(VALOR_AMOSTRA, '') from solicitacao_ponto_coleta where COD_SOLICITACAO_ENSAIO = 2 "
                "and ID_FRASCO = 'F02'"_s), esperado);
    QCOMPARE(Um(u"select VALOR_AMOSTRA from solicitacao_ponto_coleta where COD_SOLICITACAO_ENSAIO = 2 and ID_FRASCO = 'F01'"_s),
             u"445.00"_s);
    // Pairs each new point with its source point by ID_FRASCO. The fields are: new code, new
    // identifier, source code, source identifier, and user.
    const QStringList pares = Sql(u"select n.CODIGO, n.COD_IDENTIFICADOR, o.CODIGO, o.COD_IDENTIFICADOR, n.ID_USUARIO "
                                  "from solicitacao_ponto_coleta n join proposta_ponto_coleta o "
                                  "on o.COD_PROPOSTA_COMERCIAL = 1 and o.ID_FRASCO = n.ID_FRASCO "
                                  "where n.COD_SOLICITACAO_ENSAIO = 2 order by n.codigo"_s).split(u'\n');
    QCOMPARE(pares.size(), 2);
    QSet<QString> codigos;
    for (const QString &par : pares) {
        const QStringList c = par.split(u'\t');
        // Each copied point gets a new six-character identifier of digits and capital letters,
        // different from its source's, and user 1.
        QVERIFY(QRegularExpression(u"^[0-9A-Z]{6}$"_s).match(c[1]).hasMatch());
        QVERIFY(c[1] != c[3]);
        QCOMPARE(c[4], u"1"_s);
        codigos.insert(c[1]);
        // Each point's parameters match its source point's parameters in order.
        QCOMPARE(Sql(u"select COD_PARAMETRO from solicitacao_parametro where COD_SOLICITACAO_PONTO_COLETA = %1 order by codigo"_s.arg(c[0])),
                 Sql(u"select COD_PARAMETRO from proposta_parametro where COD_PROPOSTA_PONTO_COLETA = %1 order by codigo"_s.arg(c[2])));
        // distinct collapses to a single line only when every parameter carries the point's
        // identifier, request 2 and user 1.
        QCOMPARE(Sql(u"select distinct concat(COD_IDENTIFICADOR, '/', COD_SOLICITACAO_ENSAIO, '/', ID_USUARIO) "
                     "from solicitacao_parametro where COD_SOLICITACAO_PONTO_COLETA = %1"_s.arg(c[0])),
                 u"%1/2/1"_s.arg(c[1]));
    }
    // Two different identifiers show that the two points did not share one.
    QCOMPARE(codigos.size(), 2);
    QCOMPARE(Sql(u"select PROPOSTA, DATA_ALTERACAO is not null from solicitacao_ensaio where codigo = 2"_s), u"S\t1"_s);
    // The proposal itself is left alone.
    QCOMPARE(Conta(u"select count(*) from proposta_ponto_coleta where COD_PROPOSTA_COMERCIAL = 1"_s), 2);
    // Two points give the progress steps that PassosEsperados builds for 2.
    QCOMPARE(progresso->Passos(), PassosEsperados(2));
}

void TestSolicitacaoOperacoes::importaPropostaSemPontos()
{
    // Proposal 50 has no points. Importing it writes nothing at all and leaves PROPOSTA at 'N'.
    Sql(u"insert into proposta_comercial (CODIGO, N_PROPOSTA, COD_CLIENTE) values (50, '050/2025', 1)"_s);
    const QString antes = Fotografia();
    auto progresso = std::make_shared<TProgressoGravado>();
    Importacao()->IDPropostaPesquisa(50).IDSoliticatacao(2).Progress(progresso).ImportPropostaPontoColeta();
    QCOMPARE(Fotografia(), antes);
    QCOMPARE(Um(u"select PROPOSTA from solicitacao_ensaio where codigo = 2"_s), u"N"_s);
    // A request saved with no proposal imports proposal 0: the same.
    Importacao()->IDPropostaPesquisa(0).IDSoliticatacao(2).Progress(progresso).ImportPropostaPontoColeta();
    QCOMPARE(Fotografia(), antes);
}

void TestSolicitacaoOperacoes::falhaNaImportacaoNaoDeixaNada_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("momento");
    QTest::addColumn<QString>("condicao");
    QTest::addColumn<QString>("prefixo");
    const QString ponto = u"Erro ao adicionar os pontos de coleta. Retorno do servidor: "_s;
    // Refuses the second point, after the first has been sent.
    QTest::newRow("second point") << u"solicitacao_ponto_coleta"_s << u"insert"_s << u"NEW.ID_FRASCO = 'F02'"_s << ponto;
    QTest::newRow("parameters of the last point")
        << u"solicitacao_parametro"_s << u"insert"_s << u"NEW.COD_PARAMETRO = 12"_s
        << ponto + u"Erro ao adicionar os parâmetros. Retorno do servidor: "_s;
    // The last statement, marking the import done, is refused after all points and parameters.
    QTest::newRow("mark import done") << u"solicitacao_ensaio"_s << u"update"_s << u"NEW.PROPOSTA = 'S'"_s
                                      << u"Erro ao atualizar solicitação. Retorno do servidor: "_s;
}

void TestSolicitacaoOperacoes::falhaNaImportacaoNaoDeixaNada()
{
    QFETCH(QString, tabela);
    QFETCH(QString, momento);
    QFETCH(QString, condicao);
    QFETCH(QString, prefixo);
    Gatilho(tabela, momento, condicao);
    const QString antes = Fotografia();
    auto progresso = std::make_shared<TProgressoGravado>();
    const ExceptionQuenlora e = Levantada([&] {
        Importacao()->IDPropostaPesquisa(1).IDSoliticatacao(2).Progress(progresso).ImportPropostaPontoColeta();
    });
    QCOMPARE(e.Mensagem(), prefixo + kRecusa);
    QCOMPARE(Fotografia(), antes);
    // The progress bar is hidden even when the import fails.
    QCOMPARE(progresso->Passos().last(), u"Ocultar"_s);
}

// Runs AOperacao on two threads at once; returns the errors seen.
template<class F>
static QStringList EmParalelo(F &&AOperacao)
{
    // Each thread writes only its own slot, chosen by its index, so the two never touch the same
    // string.
    QString erros[2];
    QList<QThread *> threads;
    for (int i = 0; i < 2; ++i) {
        // The lambda captures by reference, which works only because both threads are waited on
        // before the function returns.
        threads.append(QThread::create([&, i] {
            // Only ExceptionQuenlora is caught and turned into text; its message is what the
            // caller reports.
            try {
                AOperacao(i);
            } catch (const ExceptionQuenlora &e) {
                erros[i] = e.Mensagem();
            }
        }));
    }
    for (QThread *t : threads)
        t->start();
    // Waits up to 60 s for each thread, then deletes it.
    for (QThread *t : threads) {
        t->wait(60000);
        delete t;
    }
    QStringList lista;
    for (const QString &e : erros)
        if (!e.isEmpty())
            lista.append(e);
    return lista;
}

void TestSolicitacaoOperacoes::importacoesConcorrentesSaoSeparadas()
{
    // Slow every parameter insert a little so that the two imports overlap.
    Gatilho(u"solicitacao_parametro"_s, u"insert"_s, u"sleep(0.002) > 1"_s);
    // Requests 20 and 21 start with PROPOSTA 'N' and no children, so every count below comes from
    // one import alone.
    Sql(u"insert into solicitacao_ensaio (CODIGO, NUMERO_SOLICIT, PROPOSTA) values (20, 'A', 'N'), (21, 'B', 'N')"_s);
    // Thread 0 imports proposal 1 into request 20 and thread 1 into request 21, at the same time.
    const QStringList erros = EmParalelo([](int i) {
        Importacao()->IDPropostaPesquisa(1).IDSoliticatacao(20 + i).ImportPropostaPontoColeta();
    });
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
    for (int solicitacao : {20, 21}) {
        QCOMPARE(Conta(u"select count(*) from solicitacao_ponto_coleta where COD_SOLICITACAO_ENSAIO = %1"_s.arg(solicitacao)), 2);
        QCOMPARE(Conta(u"select count(*) from solicitacao_parametro where COD_SOLICITACAO_ENSAIO = %1"_s.arg(solicitacao)), 14);
        // Every parameter hangs from a point of its own request, with that point's code.
        QCOMPARE(Conta(u"select count(*) from solicitacao_parametro sp join solicitacao_ponto_coleta pc "
                       "on pc.CODIGO = sp.COD_SOLICITACAO_PONTO_COLETA and pc.COD_SOLICITACAO_ENSAIO = sp.COD_SOLICITACAO_ENSAIO "
                       "and pc.COD_IDENTIFICADOR = sp.COD_IDENTIFICADOR where sp.COD_SOLICITACAO_ENSAIO = %1"_s.arg(solicitacao)), 14);
        QCOMPARE(Um(u"select PROPOSTA from solicitacao_ensaio where codigo = %1"_s.arg(solicitacao)), u"S"_s);
    }
}

// ------------------------------------------------------------------ copy

namespace {

// Builds a fresh copy object for each call, so the concurrent copies never share one.
std::shared_ptr<iModelUtilsSolicitacaoSalvarComo> Copia()
{
    return TModelFactory::New()->Solicitacao()->SalvarComo();
}

// Columns that a copy must carry over unchanged. The number, FINANCEIRO, EM_COLETA, ID_USUARIO and
// DATA are left out and checked separately.
const QString kColunasCopiadas =
    u"SOLICIT_CLIENTE, ID_ENGENHEIRO, COD_PROPOSTA_COMERCIAL, PROP_COMERCIAL, PROPOSTA, COPIARPROPOSTA, USO_PREVISTO, "
    "EXIGENCIA, DIST_APRO_LAB, AMOSTRAGEM, QTD_AMOSTRA, PRAZO_COLETA, REALIZA_ENSAIOS, FORMA_ENTREGA_REL, "
    "FORMA_AUT_CLIENTE, RESULTADO_AVALIACAO, AGENDAMENTO, RESPONSAVEL_ATENDIMENTO, VALOR_TOTAL, COD_FORMA_PAGAMENTO, "
    "FORMA_PAGAMENTO, OBS, ADD_PONTO_COLETA, ADD_PARAMETROS, STATUS, COLETOU, DATA_FECHAMENTO, DATA_REABERTURA, "
    "USUARIO_FECHAMENTO, USUARIO_REABERTURA"_s;

} // namespace

void TestSolicitacaoOperacoes::copiaSolicitacao()
{
    // Request 1 is in collection and has analyses, points and parameters;
    // make it invoiced, closed and with cents so that every rule shows.
    Sql(u"update solicitacao_ensaio set FINANCEIRO = 'SIM', VALOR_TOTAL = 1075.35, DATA = '2020-01-01 10:00:00', "
        "DATA_FECHAMENTO = '2025-03-04 05:06:07', USUARIO_FECHAMENTO = 1, STATUS = 'F' where codigo = 1"_s);
    // Point 2 gets a decimal value and a null latitude. The comparison below reads the null
    // through ifnull, so an empty value would not match '-'.
    Sql(u"update solicitacao_ponto_coleta set VALOR_AMOSTRA = 12.5, COORD_LAT = null where codigo = 2"_s);
    auto progresso = std::make_shared<TProgressoGravado>();
    TRequestRelay relay(FStack->port());
    QVERIFY(ConfigurarCliente({{u"PoolerPort"_s, QString::number(relay.Port())}}));
    const auto voltar = qScopeGuard([this] { ConfigurarCliente(); });

    // SalvarComo returns the new request's code.
    const int nova = Copia()->Progress(progresso).IDSolicitacaoPesquisa(1).NewNumeroSolicitacao(u"SE-9/2025"_s).SalvarComo();

    // The source's four reads in one request, the copy in one batch.
    QCOMPARE(relay.Requests(), 2);
    // The new code is above 3, the highest restored request these tests use.
    QVERIFY(nova > 3);
    QCOMPARE(Sql(u"select %1 from solicitacao_ensaio where codigo = %2"_s.arg(kColunasCopiadas).arg(nova)),
             Sql(u"select %1 from solicitacao_ensaio where codigo = 1"_s.arg(kColunasCopiadas)));
    // Expected: the new number, FINANCEIRO reset to 'NÃO', EM_COLETA 0, user 1, and the cents of
    // 1075.35 kept exactly.
    QCOMPARE(Sql(u"select NUMERO_SOLICIT, FINANCEIRO, EM_COLETA, ID_USUARIO, VALOR_TOTAL from solicitacao_ensaio "
                 "where codigo = %1"_s.arg(nova)),
             u"SE-9/2025\tNÃO\t0\t1\t1075.35"_s);
    // DATA is not copied: the new row gets the database's default, now.
    QCOMPARE(Um(u"select DATA > now() - interval 1 hour from solicitacao_ensaio where codigo = %1"_s.arg(nova)), u"1"_s);

    // Analyses are copied in order with their text, under user 1.
    QCOMPARE(Sql(u"select COD_ANALISE, ANALISE_CRITICA, ID_USUARIO from solicitacao_analise where COD_SOLICITACAO = %1 order by codigo"_s.arg(nova)),
             Sql(u"select COD_ANALISE, ANALISE_CRITICA, 1 from solicitacao_analise where COD_SOLICITACAO = 1 order by codigo"_s));
    const QString colunasPonto = u"LOCAL_COLETA, COD_MATRIZ, COD_PORTARIA, ADD_PARAMETRO, ID_FRASCO, ID_AMOSTRA, "
                                 "VALOR_AMOSTRA, COORD_LONG, ifnull(COORD_LAT, '-')"_s;
    QCOMPARE(Sql(u"select %1 from solicitacao_ponto_coleta where COD_SOLICITACAO_ENSAIO = %2 order by codigo"_s.arg(colunasPonto).arg(nova)),
             Sql(u"select %1 from solicitacao_ponto_coleta where COD_SOLICITACAO_ENSAIO = 1 order by codigo"_s.arg(colunasPonto)));
    const QStringList pares = Sql(u"select n.CODIGO, n.COD_IDENTIFICADOR, o.CODIGO, o.COD_IDENTIFICADOR "
                                  "from solicitacao_ponto_coleta n join solicitacao_ponto_coleta o "
                                  "on o.COD_SOLICITACAO_ENSAIO = 1 and o.ID_FRASCO = n.ID_FRASCO "
                                  "where n.COD_SOLICITACAO_ENSAIO = %1 order by n.codigo"_s.arg(nova)).split(u'\n');
    QCOMPARE(pares.size(), 2);
    for (const QString &par : pares) {
        const QStringList c = par.split(u'\t');
        QVERIFY(QRegularExpression(u"^[0-9A-Z]{6}$"_s).match(c[1]).hasMatch());
        QVERIFY(c[1] != c[3]);
        QCOMPARE(Sql(u"select COD_PARAMETRO from solicitacao_parametro where COD_SOLICITACAO_PONTO_COLETA = %1 order by codigo"_s.arg(c[0])),
                 Sql(u"select COD_PARAMETRO from solicitacao_parametro where COD_SOLICITACAO_PONTO_COLETA = %1 order by codigo"_s.arg(c[2])));
        // Each parameter of a copied point carries that point's new identifier and the new
        // request's code.
        QCOMPARE(Sql(u"select distinct concat(COD_IDENTIFICADOR, '/', COD_SOLICITACAO_ENSAIO) "
                     "from solicitacao_parametro where COD_SOLICITACAO_PONTO_COLETA = %1"_s.arg(c[0])),
                 u"%1/%2"_s.arg(c[1]).arg(nova));
    }
    QCOMPARE(progresso->Passos(), PassosEsperados(2));
}

// A source code that does not exist returns 0 and writes nothing. Progress only records its hiding
// step.
void TestSolicitacaoOperacoes::copiaDeSolicitacaoInexistenteNaoCriaNada()
{
    const QString antes = Fotografia();
    auto progresso = std::make_shared<TProgressoGravado>();
    QCOMPARE(Copia()->Progress(progresso).IDSolicitacaoPesquisa(999).NewNumeroSolicitacao(u"X"_s).SalvarComo(), 0);
    QCOMPARE(Fotografia(), antes);
    QCOMPARE(progresso->Passos(), QStringList{u"Ocultar"_s});
}

void TestSolicitacaoOperacoes::falhaNaCopiaNaoDeixaNada_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("condicao");
    QTest::addColumn<QString>("prefixo");
    const QString ponto = u"Erro ao adicionar os pontos de coleta. Retorno do servidor: "_s;
    // Refuses the header itself; 'SE-7' is the number the copy below uses.
    QTest::newRow("header") << u"solicitacao_ensaio"_s << u"NEW.NUMERO_SOLICIT = 'SE-7'"_s
                            << u"Erro ao adicionar a solicitação. Retorno do servidor: "_s;
    QTest::newRow("second analysis") << u"solicitacao_analise"_s << u"NEW.COD_ANALISE = 2"_s
                                     << u"Erro ao adicionar as análises. Retorno do servidor: "_s;
    QTest::newRow("second point") << u"solicitacao_ponto_coleta"_s << u"NEW.ID_FRASCO = 'F02'"_s << ponto;
    QTest::newRow("parameters of the last point")
        << u"solicitacao_parametro"_s << u"NEW.COD_PARAMETRO = 12"_s
        << ponto + u"Erro ao adicionar os parâmetros. Retorno do servidor: "_s;
}

void TestSolicitacaoOperacoes::falhaNaCopiaNaoDeixaNada()
{
    QFETCH(QString, tabela);
    QFETCH(QString, condicao);
    QFETCH(QString, prefixo);
    Gatilho(tabela, u"insert"_s, condicao);
    const QString antes = Fotografia();
    auto progresso = std::make_shared<TProgressoGravado>();
    const ExceptionQuenlora e = Levantada([&] {
        Copia()->Progress(progresso).IDSolicitacaoPesquisa(1).NewNumeroSolicitacao(u"SE-7"_s).SalvarComo();
    });
    QCOMPARE(e.Mensagem(), prefixo + kRecusa);
    // The exception also names the class that raised it.
    QCOMPARE(e.ClassName(), u"TModelUtilsSolicitacaoSalvarComo"_s);
    QCOMPARE(Fotografia(), antes);
    QCOMPARE(progresso->Passos().last(), u"Ocultar"_s);
}

void TestSolicitacaoOperacoes::copiasConcorrentesSaoSeparadas()
{
    // sleep(0.002) > 1 is never true, so this trigger refuses nothing. It only delays each
    // parameter insert by 2 ms so that the two copies overlap.
    Gatilho(u"solicitacao_parametro"_s, u"insert"_s, u"sleep(0.002) > 1"_s);
    int codigos[2] = {0, 0};
    const QStringList erros = EmParalelo([&](int i) {
        // Each thread copies request 1 under its own number, C0 or C1, and stores the code it gets
        // back in its own slot.
        codigos[i] = Copia()->IDSolicitacaoPesquisa(1).NewNumeroSolicitacao(u"C%1"_s.arg(i)).SalvarComo();
    });
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
    // Both copies must succeed with distinct codes.
    QVERIFY(codigos[0] > 0 && codigos[1] > 0 && codigos[0] != codigos[1]);
    for (int codigo : codigos) {
        QCOMPARE(Conta(u"select count(*) from solicitacao_ponto_coleta where COD_SOLICITACAO_ENSAIO = %1"_s.arg(codigo)), 2);
        QCOMPARE(Conta(u"select count(*) from solicitacao_analise where COD_SOLICITACAO = %1"_s.arg(codigo)), 2);
        QCOMPARE(Conta(u"select count(*) from solicitacao_parametro sp join solicitacao_ponto_coleta pc "
                       "on pc.CODIGO = sp.COD_SOLICITACAO_PONTO_COLETA and pc.COD_SOLICITACAO_ENSAIO = sp.COD_SOLICITACAO_ENSAIO "
                       "and pc.COD_IDENTIFICADOR = sp.COD_IDENTIFICADOR where sp.COD_SOLICITACAO_ENSAIO = %1"_s.arg(codigo)), 14);
    }
}

// ------------------------------------------------------------------ add parameters

namespace {

// Always targets point 40 of request 2 with identifier ZZ11AA, which each test inserts first.
// Progress is optional.
void AddParametrosAoPonto(const QString &APortaria, const std::shared_ptr<iModelProgresso> &AProgresso = {})
{
    TModelFactory::New()->Solicitacao()->AddParametrosPortaria()
        ->IdSolicitacao(u"2"_s).IdPontoColeta(u"40"_s).IdPortaria(APortaria).CodIdentificador(u"ZZ11AA"_s)
        .Progress(AProgresso).AddParametros();
}

} // namespace

void TestSolicitacaoOperacoes::addParametros_data()
{
    QTest::addColumn<QString>("portaria");
    QTest::addColumn<int>("parametros");
    // Resolution 1 has 8 parameters; resolution 9 is created below with none.
    QTest::newRow("resolution with parameters") << u"1"_s << 8;
    // Nothing to copy: the point is still marked and the bar left alone.
    QTest::newRow("empty resolution") << u"9"_s << 0;
}

void TestSolicitacaoOperacoes::addParametros()
{
    QFETCH(QString, portaria);
    QFETCH(int, parametros);
    // Point 40 is inserted with the row's resolution and ADD_PARAMETRO 'N'.
    Sql(u"insert into cad_portaria (CODIGO, DESCRICAO) values (9, 'Vazia')"_s);
    Sql(u"insert into solicitacao_ponto_coleta (CODIGO, COD_SOLICITACAO_ENSAIO, LOCAL_COLETA, COD_PORTARIA, "
        "COD_IDENTIFICADOR, ADD_PARAMETRO) values (40, 2, 'Novo ponto', %1, 'ZZ11AA', 'N')"_s.arg(portaria));
    auto progresso = std::make_shared<TProgressoGravado>();
    AddParametrosAoPonto(portaria, progresso);
    // The point gets exactly the resolution's parameters in order: 8 for resolution 1 and none for
    // 9.
    QCOMPARE(Sql(u"select COD_PARAMETRO from solicitacao_parametro where COD_SOLICITACAO_PONTO_COLETA = 40 order by codigo"_s),
             Sql(u"select COD_PARAM from cad_portaria_param where COD_PORTARIA = %1 order by codigo"_s.arg(portaria)));
    QCOMPARE(Conta(u"select count(*) from solicitacao_parametro where COD_SOLICITACAO_PONTO_COLETA = 40 "
                   "and COD_SOLICITACAO_ENSAIO = 2 and COD_IDENTIFICADOR = 'ZZ11AA' and ID_USUARIO = 1"_s), parametros);
    QCOMPARE(Um(u"select ADD_PARAMETRO from solicitacao_ponto_coleta where codigo = 40"_s), u"S"_s);
    // With no parameters the progress bar records no step; otherwise it records PassosEsperados
    // for that count.
    QCOMPARE(progresso->Passos(), parametros ? PassosEsperados(parametros) : QStringList());
}

void TestSolicitacaoOperacoes::addParametrosDuasVezesRecusaASegunda()
{
    // The second run (a stale "N" on screen) finds the point filled already:
    // it is refused and the point keeps one copy of the list.
    Sql(u"insert into solicitacao_ponto_coleta (CODIGO, COD_SOLICITACAO_ENSAIO, COD_PORTARIA, COD_IDENTIFICADOR, "
        "ADD_PARAMETRO) values (40, 2, 1, 'ZZ11AA', 'N')"_s);
    // The first run fills point 40 with 8 parameters and marks it 'S'.
    AddParametrosAoPonto(u"1"_s);
    const QString antes = Fotografia();
    // The repeat is refused before writing anything, so the point keeps a single copy of the 8.
    const ExceptionQuenlora e = Levantada([] { AddParametrosAoPonto(u"1"_s); });
    QVERIFY2(e.Mensagem().startsWith(u"Os parâmetros da portaria já foram adicionados a este ponto"_s),
             qPrintable(e.Mensagem()));
    QCOMPARE(Fotografia(), antes);
    QCOMPARE(Conta(u"select count(*) from solicitacao_parametro where COD_SOLICITACAO_PONTO_COLETA = 40"_s), 8);
}

void TestSolicitacaoOperacoes::falhaAoAddParametrosNaoDeixaNada_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("momento");
    // Refuses the parameter inserts in one case, and the update that marks the point in the other.
    QTest::newRow("parameter insert") << u"solicitacao_parametro"_s << u"insert"_s;
    QTest::newRow("point mark") << u"solicitacao_ponto_coleta"_s << u"update"_s;
}

void TestSolicitacaoOperacoes::falhaAoAddParametrosNaoDeixaNada()
{
    QFETCH(QString, tabela);
    QFETCH(QString, momento);
    Sql(u"insert into solicitacao_ponto_coleta (CODIGO, COD_SOLICITACAO_ENSAIO, COD_PORTARIA, COD_IDENTIFICADOR, "
        "ADD_PARAMETRO) values (40, 2, 1, 'ZZ11AA', 'N')"_s);
    Gatilho(tabela, momento, u"1 = 1"_s);
    const QString antes = Fotografia();
    auto progresso = std::make_shared<TProgressoGravado>();
    const ExceptionQuenlora e = Levantada([&] { AddParametrosAoPonto(u"1"_s, progresso); });
    // Both cases report under the same add-parameters prefix.
    QCOMPARE(e.Mensagem(), u"Erro ao adicionar parâmetros. Retorno do servidor: "_s + kRecusa);
    QCOMPARE(Fotografia(), antes);
    // The progress steps for the 8 parameters are still recorded even though the writes are
    // undone.
    QCOMPARE(progresso->Passos(), PassosEsperados(8));
}

// ------------------------------------------------------------------ deletes

void TestSolicitacaoOperacoes::excluirSolicitacao()
{
    // Another request's children and request 1's dispatch stay.
    const int outros = Conta(u"select count(*) from solicitacao_parametro where COD_SOLICITACAO_ENSAIO <> 1"_s);
    // Deletes request 1's analyses, parameters and points, but not its header or its dispatch.
    TModelFactory::New()->Solicitacao()->ExcluirSolicitacao()->IdSolicitacao(u"1"_s).Excluir();
    QCOMPARE(Conta(u"select count(*) from solicitacao_analise where COD_SOLICITACAO = 1"_s), 0);
    QCOMPARE(Conta(u"select count(*) from solicitacao_parametro where COD_SOLICITACAO_ENSAIO = 1"_s), 0);
    QCOMPARE(Conta(u"select count(*) from solicitacao_ponto_coleta where COD_SOLICITACAO_ENSAIO = 1"_s), 0);
    // The total equals the count of other requests' parameters taken before, so only request 1's
    // were removed.
    QCOMPARE(Conta(u"select count(*) from solicitacao_parametro"_s), outros);
    QCOMPARE(Conta(u"select count(*) from solicitacao_analise where COD_SOLICITACAO = 3"_s), 1);
    // The row itself is the entity's to delete.
    QCOMPARE(Conta(u"select count(*) from solicitacao_ensaio where codigo = 1"_s), 1);
    QCOMPARE(Conta(u"select count(*) from expedicao_saida where COD_SOLICITACAO = 1"_s), 1);
    // An empty code deletes nothing.
    const QString antes = Fotografia();
    // An empty code leaves the snapshot unchanged.
    TModelFactory::New()->Solicitacao()->ExcluirSolicitacao()->IdSolicitacao(QString()).Excluir();
    QCOMPARE(Fotografia(), antes);
}

void TestSolicitacaoOperacoes::falhaAoExcluirNaoApagaNada_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("prefixo");
    // Each failed delete is reported under the general delete prefix followed by its own step's
    // prefix.
    const QString geral = u"Erro ao deletar solicitação. Retorno do servidor: "_s;
    QTest::newRow("analyses") << u"solicitacao_analise"_s << geral + u"Erro ao deletar as análises. Retorno do servidor: "_s;
    QTest::newRow("parameters") << u"solicitacao_parametro"_s << geral + u"Erro ao deletar os parâmetros. Retorno do servidor: "_s;
    QTest::newRow("points") << u"solicitacao_ponto_coleta"_s << geral + u"Erro ao deletar ponto de coleta. Retorno do servidor: "_s;
}

void TestSolicitacaoOperacoes::falhaAoExcluirNaoApagaNada()
{
    QFETCH(QString, tabela);
    QFETCH(QString, prefixo);
    Gatilho(tabela, u"delete"_s, u"1 = 1"_s);
    const QString antes = Fotografia();
    const ExceptionQuenlora e = Levantada([] {
        TModelFactory::New()->Solicitacao()->ExcluirSolicitacao()->IdSolicitacao(u"1"_s).Excluir();
    });
    QCOMPARE(e.Mensagem(), prefixo + kRecusa);
    QCOMPARE(Fotografia(), antes);
}

void TestSolicitacaoOperacoes::excluirParametrosEPontos()
{
    auto solicitacao = TModelFactory::New()->Solicitacao();
    // By point: only point 1's parameters.
    solicitacao->ExcluirParametros()->IdSolicitacao(u"1"_s).Excluir();
    QCOMPARE(Conta(u"select count(*) from solicitacao_parametro where COD_SOLICITACAO_PONTO_COLETA = 1"_s), 0);
    QCOMPARE(Conta(u"select count(*) from solicitacao_parametro where COD_SOLICITACAO_PONTO_COLETA = 2"_s), 6);
    // By request.
    solicitacao->ExcluirParametros()->IdSolicitacao(u"1"_s).ExcluirIdSolicitacao();
    solicitacao->ExcluirPontoColeta()->IdSolicitacao(u"1"_s).ExcluirIdSolcitacao();
    solicitacao->ExcluirAnalise()->IdSolicitacao(u"1"_s).Excluir();
    QCOMPARE(Conta(u"select count(*) from solicitacao_parametro where COD_SOLICITACAO_ENSAIO = 1"_s), 0);
    QCOMPARE(Conta(u"select count(*) from solicitacao_ponto_coleta where COD_SOLICITACAO_ENSAIO = 1"_s), 0);
    QCOMPARE(Conta(u"select count(*) from solicitacao_analise where COD_SOLICITACAO = 1"_s), 0);
    QCOMPARE(Conta(u"select count(*) from solicitacao_ponto_coleta where COD_SOLICITACAO_ENSAIO = 3"_s), 1);

    // Called on its own, the parameter delete reports only its own prefix, without the general
    // delete prefix.
    Gatilho(u"solicitacao_parametro"_s, u"delete"_s, u"1 = 1"_s);
    const ExceptionQuenlora e = Levantada([&] { solicitacao->ExcluirParametros()->IdSolicitacao(u"3"_s).Excluir(); });
    QCOMPARE(e.Mensagem(), u"Erro ao deletar os parâmetros. Retorno do servidor: "_s + kRecusa);
}

void TestSolicitacaoOperacoes::trocarPropostaApagaDepoisDoCabecalho()
{
    // Request 1 moves to proposal 2: the header and the removal of its old
    // points go together, and a refused header keeps the points.
    const auto editar = [](TDataSet &ADados) {
        ADados.First();
        ADados.Edit();
        ADados.FieldByName(u"COD_PROPOSTA_COMERCIAL"_s).SetValue(2);
        ADados.FieldByName(u"PROPOSTA"_s).SetValue(u"N"_s);
        ADados.Post();
    };
    auto entidade = TModelFactory::New()->Entidade()->Solicitacao();
    // Opens request 1 alone. The dates use dd/MM/yyyy, and "%%" as the collection filter accepts
    // any value.
    entidade->Params(u"Consulta"_s, u"SE-0101/2025"_s)
        .Params(u"DataInicial"_s, QDate::currentDate().addDays(-30).toString(u"dd/MM/yyyy"_s))
        .Params(u"DataFinal"_s, QDate::currentDate().toString(u"dd/MM/yyyy"_s))
        .Params(u"EmColeta"_s, u"%%"_s)
        .OpenParams();
    QCOMPARE(entidade->DataSet().RecordCount(), 1);
    auto trocar = TModelFactory::New()->Solicitacao()->TrocarProposta();

    // Refuses only the header update that sets proposal 2, so the deletion of the old points must
    // not happen either.
    Gatilho(u"solicitacao_ensaio"_s, u"update"_s, u"NEW.COD_PROPOSTA_COMERCIAL = 2"_s);
    editar(entidade->DataSet());
    const QString antes = Fotografia();
    const ExceptionQuenlora e = Levantada([&] { trocar->IdSolicitacao(u"1"_s).Salvar(entidade->DataSet()); });
    // The save failure arrives wrapped in its own message, beginning with "Erro ao salvar o
    // registro:" and a carriage return.
    QVERIFY2(e.Mensagem().startsWith(u"Erro ao salvar o registro:\r"_s), qPrintable(e.Mensagem()));
    QCOMPARE(Fotografia(), antes);
    // The edit is still pending: sent again once the database takes it.
    QVERIFY(entidade->DataSet().ChangeCount() > 0);

    // Once the trigger is lifted, the same pending edit is saved. Points and parameters go, and
    // the change count drops to 0.
    cleanup();
    trocar->IdSolicitacao(u"1"_s).Salvar(entidade->DataSet());
    QCOMPARE(entidade->DataSet().ChangeCount(), 0);
    QCOMPARE(Sql(u"select COD_PROPOSTA_COMERCIAL, PROPOSTA from solicitacao_ensaio where codigo = 1"_s), u"2\tN"_s);
    QCOMPARE(Conta(u"select count(*) from solicitacao_ponto_coleta where COD_SOLICITACAO_ENSAIO = 1"_s), 0);
    QCOMPARE(Conta(u"select count(*) from solicitacao_parametro where COD_SOLICITACAO_ENSAIO = 1"_s), 0);
    // The analyses are the request's own, not the proposal's.
    QCOMPARE(Conta(u"select count(*) from solicitacao_analise where COD_SOLICITACAO = 1"_s), 2);
}

// QCoreApplication is enough because no widget is created here.
QUENLORA_CLIENT_TEST_MAIN(TestSolicitacaoOperacoes, QCoreApplication)
#include "tst_solicitacao_operacoes.moc"
