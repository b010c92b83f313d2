/*
 * Checks the proposal and resolution operations directly against the private database: copying a
 * proposal with its considerations, points and parameters, adding a resolution's parameters to a
 * point, the deletes, the one-column updates and copying a resolution. Failures are provoked with
 * triggers set by Gatilho; each test then compares a Fotografia taken before and after to show
 * that nothing was left written, and reads the exact message of the ExceptionQuenlora raised. init
 * restores the proposal tables before every test and cleanup removes the triggers after it, so one
 * test's trigger never refuses another test's statements. Progress reporting is checked through
 * the steps a TProgressoGravado records.
 */
#include "model/connection/ExceptionQuenloraInstrucao.h"
#include "model/connection/iModelConnection.h"
#include "model/entities/IModelEntidade.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "model/utils/portaria/TModelPortaria.h"
#include "model/utils/proposta/TModelUtilsComum.h"
#include "model/utils/proposta/TPropostaFactory.h"

#include "PropostaTestSupport.h"
#include "TRequestRelay.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

// What the query layer says when the service refuses a statement stopped by
// one of the test triggers.
const QString kRecusa = u"Erro ao executar o SQL. Retorno do servidor: falha provocada"_s;

} // namespace

// The proposal and resolution operations against the private database: what
// each copy, add-parameters and delete writes, and that a failure at any
// statement leaves the database exactly as it was.
class TestPropostaOperacoes : public TTesteCliente {
    Q_OBJECT
public:
    // Passes the proposal table set, the same one the window tests restore.
    TestPropostaOperacoes() : TTesteCliente(TabelasProposta()) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void copiaComFilhos_data();
    void copiaComFilhos();
    void copiaDePropostaInexistenteNaoCriaNada();
    void copiaSemFilhosCriaSoOCabecalho();
    void falhaNaCopiaNaoDeixaNada_data();
    void falhaNaCopiaNaoDeixaNada();
    void copiasConcorrentesSaoSeparadas();
    void copiaLeTudoNumaRequisicao();
    void falhaAoLerAFonteNaoGravaNada();

    void addParametrosPortaria_data();
    void addParametrosPortaria();
    void falhaAoAddParametrosNaoDeixaNada();

    void excluirProposta();
    void excluirComCodigoVazioNaoApagaNada();
    void falhaAoExcluirNaoApagaNada_data();
    void falhaAoExcluirNaoApagaNada();
    void exclusaoRecusadaPelaEntidade_data();
    void exclusaoRecusadaPelaEntidade();
    void excluirParametrosDoPonto();

    void atualizacoesDeUmaColuna();
    void loteNomeiaAInstrucaoRecusada();

    void copiaDeResolucao_data();
    void copiaDeResolucao();
    void falhaNaCopiaDeResolucaoNaoDeixaNada_data();
    void falhaNaCopiaDeResolucaoNaoDeixaNada();
    void excluirParametrosDaResolucao();

};

void TestPropostaOperacoes::initTestCase()
{
    QVERIFY(IniciarPilha());
    GuardarTabelas();
}

void TestPropostaOperacoes::init()
{
    RestaurarTabelas();
}

// Triggers are removed even when a test fails, so none of them reaches the next test.
void TestPropostaOperacoes::cleanup()
{
    RemoverGatilhos();
}

// ------------------------------------------------------------------ proposal copy

void TestPropostaOperacoes::copiaComFilhos_data()
{
    // The amount is given as the database prints it, so it can be compared back as text.
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("valor");
    QTest::newRow("new number, money with cents") << u"900/2025"_s << u"1500.50"_s;
    // The number is not checked: an empty one is copied as it is.
    QTest::newRow("empty number") << QString() << u"0.99"_s;
}

void TestPropostaOperacoes::copiaComFilhos()
{
    QFETCH(QString, numero);
    QFETCH(QString, valor);
    // The source's date is set far in the past, so a copied DATA could not pass the one-hour check
    // below.
    Sql(u"update proposta_comercial set VLOR_PROPOSTA = %1, DATA = '2020-01-01 10:00:00' where codigo = 1"_s.arg(valor));
    // Point 2 gets values that are easy to recognise, including a null total, to show they are
    // copied as they are.
    Sql(u"update proposta_ponto_coleta set ADD_PARAMETRO = 'N', VLR_UNITARIO = 12.5, VLR_TOTAL = null where codigo = 2"_s);
    auto progresso = std::make_shared<TProgressoGravado>();

    const int nova = TPropostaFactory::New()->SalvarComo()->Progress(progresso).IDPropostaPesquisa(1)
                         .NewNumeroProposta(numero).SalvarComo();

    // The demo rows are 1 and 2, so a new code must be above 2.
    QVERIFY(nova > 2);
    const QString colunas = u"COD_CLIENTE, DIST_LABORATORIO, MOTIVO_SOLICITA, QTD_PONTO, OBS, VLOR_PROPOSTA"_s;
    QCOMPARE(Sql(u"select %1 from proposta_comercial where codigo = %2"_s.arg(colunas).arg(nova)),
             Sql(u"select %1 from proposta_comercial where codigo = 1"_s.arg(colunas)));
    QCOMPARE(Um(u"select N_PROPOSTA from proposta_comercial where codigo = %1"_s.arg(nova)), numero);
    QCOMPARE(Um(u"select ID_USUARIO from proposta_comercial where codigo = %1"_s.arg(nova)), u"1"_s);
    QCOMPARE(Um(u"select VLOR_PROPOSTA from proposta_comercial where codigo = %1"_s.arg(nova)), valor);
    // DATA is not copied: the new row gets the database's default, now.
    QCOMPARE(Um(u"select DATA > now() - interval 1 hour from proposta_comercial where codigo = %1"_s.arg(nova)), u"1"_s);

    QCOMPARE(Sql(u"select COD_CONSIDERACAO, CONSIDERACAO from proposta_consideracao where COD_PROPOSTA = %1 order by codigo"_s.arg(nova)),
             Sql(u"select COD_CONSIDERACAO, CONSIDERACAO from proposta_consideracao where COD_PROPOSTA = 1 order by codigo"_s));

    const QString colunasPonto = u"LOCAL_COLETA, COD_MATRIZ, COD_PORTARIA, ADD_PARAMETRO, ID_FRASCO, VLR_UNITARIO, VLR_TOTAL"_s;
    QCOMPARE(Sql(u"select %1 from proposta_ponto_coleta where COD_PROPOSTA_COMERCIAL = %2 order by codigo"_s.arg(colunasPonto).arg(nova)),
             Sql(u"select %1 from proposta_ponto_coleta where COD_PROPOSTA_COMERCIAL = 1 order by codigo"_s.arg(colunasPonto)));
    // The point marked "N" stays "N" in the copy.
    QCOMPARE(Um(u"select ADD_PARAMETRO from proposta_ponto_coleta where COD_PROPOSTA_COMERCIAL = %1 and ID_FRASCO = 'F02'"_s.arg(nova)), u"N"_s);

    // Each copied point: a fresh code, carried by all its parameters, which
    // are the source point's parameters in the source order.
    const QStringList pares = Sql(u"select n.CODIGO, n.COD_IDENTIFICADOR, o.CODIGO, o.COD_IDENTIFICADOR "
                                  "from proposta_ponto_coleta n join proposta_ponto_coleta o "
                                  "on o.COD_PROPOSTA_COMERCIAL = 1 and o.ID_FRASCO = n.ID_FRASCO "
                                  "where n.COD_PROPOSTA_COMERCIAL = %1 order by n.codigo"_s.arg(nova)).split(u'\n');
    // Points are paired by ID_FRASCO: copy on the left, source on the right, two pairs for
    // proposal 1's two points.
    QCOMPARE(pares.size(), 2);
    QSet<QString> codigos;
    for (const QString &par : pares) {
        const QStringList c = par.split(u'\t');
        // The new identifier must be six characters from digits and capital letters, and differ
        // from the source's.
        QVERIFY(QRegularExpression(u"^[0-9A-Z]{6}$"_s).match(c[1]).hasMatch());
        QVERIFY(c[1] != c[3]);
        codigos.insert(c[1]);
        QCOMPARE(Sql(u"select COD_PARAMETRO from proposta_parametro where COD_PROPOSTA_PONTO_COLETA = %1 order by codigo"_s.arg(c[0])),
                 Sql(u"select COD_PARAMETRO from proposta_parametro where COD_PROPOSTA_PONTO_COLETA = %1 order by codigo"_s.arg(c[2])));
        // distinct must give a single row: every parameter of the copied point carries its
        // identifier, the new proposal and user 1.
        QCOMPARE(Sql(u"select distinct concat(COD_IDENTIFICADOR, '/', COD_PROPOSTA_COMERCIAL, '/', ID_USUARIO) "
                     "from proposta_parametro where COD_PROPOSTA_PONTO_COLETA = %1"_s.arg(c[0])),
                 u"%1/%2/1"_s.arg(c[1]).arg(nova));
    }
    // Two distinct identifiers: the points did not share one.
    QCOMPARE(codigos.size(), 2);
    QCOMPARE(progresso->Passos(), PassosEsperados(2));
}

void TestPropostaOperacoes::copiaDePropostaInexistenteNaoCriaNada()
{
    // Children left without their proposal are not copied either.
    Sql(u"insert into proposta_ponto_coleta (COD_PROPOSTA_COMERCIAL, LOCAL_COLETA) values (999, 'órfão')"_s);
    // Taken after the orphan point is inserted, so the snapshot includes it.
    const QString antes = Fotografia();
    auto progresso = std::make_shared<TProgressoGravado>();

    // The code 0 shows that nothing was created.
    QCOMPARE(TPropostaFactory::New()->SalvarComo()->Progress(progresso).IDPropostaPesquisa(999)
                 .NewNumeroProposta(u"X"_s).SalvarComo(), 0);
    QCOMPARE(Fotografia(), antes);
    // The only step is hiding the bar; it was never shown.
    QCOMPARE(progresso->Passos(), QStringList{u"Ocultar"_s});
}

void TestPropostaOperacoes::copiaSemFilhosCriaSoOCabecalho()
{
    Sql(u"insert into proposta_comercial (CODIGO, N_PROPOSTA, COD_CLIENTE) values (50, '050/2025', 1)"_s);
    auto progresso = std::make_shared<TProgressoGravado>();
    const int nova = TPropostaFactory::New()->SalvarComo()->Progress(progresso).IDPropostaPesquisa(50)
                         .NewNumeroProposta(u"051/2025"_s).SalvarComo();
    QCOMPARE(Um(u"select N_PROPOSTA from proposta_comercial where codigo = %1"_s.arg(nova)), u"051/2025"_s);
    QCOMPARE(Conta(u"select count(*) from proposta_ponto_coleta where COD_PROPOSTA_COMERCIAL = %1"_s.arg(nova)), 0);
    QCOMPARE(Conta(u"select count(*) from proposta_consideracao where COD_PROPOSTA = %1"_s.arg(nova)), 0);
    // The bar never showed; hiding a hidden bar changes nothing.
    QCOMPARE(progresso->Passos(), QStringList{u"Ocultar"_s});
}

void TestPropostaOperacoes::falhaNaCopiaNaoDeixaNada_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("condicao");
    // The words of the step that was refused; a parameter is refused inside
    // its point's step, which wraps it.
    QTest::addColumn<QString>("prefixo");
    // The header trigger matches the number given to the copy, so the very first insert is
    // refused.
    QTest::newRow("header") << u"proposta_comercial"_s << u"NEW.N_PROPOSTA = '777/2025'"_s
                            << u"Erro ao adicionar a proposta: "_s;
    QTest::newRow("last parameter of the last point")
        << u"proposta_parametro"_s << u"NEW.COD_PARAMETRO = 12"_s
        << u"Erro ao adicionar os pontos de coleta: Erro ao adicionar os parâmetros: "_s;
    QTest::newRow("second point") << u"proposta_ponto_coleta"_s << u"NEW.ID_FRASCO = 'F02'"_s
                                  << u"Erro ao adicionar os pontos de coleta: "_s;
    QTest::newRow("second consideration") << u"proposta_consideracao"_s << u"NEW.COD_CONSIDERACAO = 2"_s
                                          << u"Erro ao adicionar as considerações: "_s;
}

void TestPropostaOperacoes::falhaNaCopiaNaoDeixaNada()
{
    QFETCH(QString, tabela);
    QFETCH(QString, condicao);
    QFETCH(QString, prefixo);
    // Refuses the insert matching the condition; the snapshot is taken after the trigger exists.
    Gatilho(tabela, u"insert"_s, condicao);
    const QString antes = Fotografia();
    auto progresso = std::make_shared<TProgressoGravado>();

    // Levantada runs the call and returns the exception it raises.
    const ExceptionQuenlora e = Levantada([&] {
        TPropostaFactory::New()->SalvarComo()->Progress(progresso).IDPropostaPesquisa(1)
            .NewNumeroProposta(u"777/2025"_s).SalvarComo();
    });
    QCOMPARE(e.Mensagem(), prefixo + kRecusa);
    // The exception is reported by the copy class itself, whichever table refused.
    QCOMPARE(e.ClassName(), u"TModelUtilsPropostaSalvarComo"_s);
    QCOMPARE(Fotografia(), antes);
    // The bar is hidden after a failure too.
    QCOMPARE(progresso->Passos().last(), u"Ocultar"_s);
}

void TestPropostaOperacoes::copiasConcorrentesSaoSeparadas()
{
    // Slow every insert a little so that the two copies overlap.
    Gatilho(u"proposta_parametro"_s, u"insert"_s, u"sleep(0.002) > 1"_s);
    // Each thread writes only its own index, so the shared arrays need no lock; they are read only
    // after both threads are joined.
    int codigos[2] = {0, 0};
    QString erros[2];
    QList<QThread *> threads;
    for (int i = 0; i < 2; ++i) {
        threads.append(QThread::create([&, i] {
            try {
                codigos[i] = TPropostaFactory::New()->SalvarComo()->IDPropostaPesquisa(1)
                                 .NewNumeroProposta(u"C%1"_s.arg(i)).SalvarComo();
            } catch (const ExceptionQuenlora &e) {
                erros[i] = e.Mensagem();
            }
        }));
    }
    for (QThread *t : threads)
        t->start();
    for (QThread *t : threads) {
        // Up to a minute per thread; a copy that hangs fails the test instead of blocking it.
        QVERIFY(t->wait(60000));
        delete t;
    }
    // Both error texts are printed if either copy failed.
    QVERIFY2(erros[0].isEmpty() && erros[1].isEmpty(), qPrintable(erros[0] + erros[1]));
    QVERIFY(codigos[0] > 0 && codigos[1] > 0 && codigos[0] != codigos[1]);
    for (int codigo : codigos) {
        QCOMPARE(Conta(u"select count(*) from proposta_ponto_coleta where COD_PROPOSTA_COMERCIAL = %1"_s.arg(codigo)), 2);
        QCOMPARE(Conta(u"select count(*) from proposta_consideracao where COD_PROPOSTA = %1"_s.arg(codigo)), 2);
        // Each copy holds all of proposal 1's children: 2 points, 2 considerations and 14
        // parameters.
        QCOMPARE(Conta(u"select count(*) from proposta_parametro where COD_PROPOSTA_COMERCIAL = %1"_s.arg(codigo)), 14);
        // Every parameter hangs from a point of its own copy, with that point's code.
        QCOMPARE(Conta(u"select count(*) from proposta_parametro pp join proposta_ponto_coleta pc "
                       "on pc.CODIGO = pp.COD_PROPOSTA_PONTO_COLETA and pc.COD_PROPOSTA_COMERCIAL = pp.COD_PROPOSTA_COMERCIAL "
                       "and pc.COD_IDENTIFICADOR = pp.COD_IDENTIFICADOR where pp.COD_PROPOSTA_COMERCIAL = %1"_s.arg(codigo)), 14);
    }
}

void TestPropostaOperacoes::copiaLeTudoNumaRequisicao()
{
    // The relay sits between the client and the stack's port and counts the requests passing
    // through it.
    TRequestRelay relay(FStack->port());
    QVERIFY(ConfigurarCliente({{u"PoolerPort"_s, QString::number(relay.Port())}}));
    // The guard restores the default client settings even if a check below fails.
    const auto voltar = qScopeGuard([this] { ConfigurarCliente(); });

    const int nova = TPropostaFactory::New()->SalvarComo()->IDPropostaPesquisa(1)
                         .NewNumeroProposta(u"RT/2025"_s).SalvarComo();
    // Header, considerations, points and parameters read together, the copy
    // written as one batch: two round trips whatever the proposal's size.
    QCOMPARE(relay.Requests(), 2);
    QCOMPARE(Conta(u"select count(*) from proposta_consideracao where COD_PROPOSTA = %1"_s.arg(nova)), 2);
    QCOMPARE(Conta(u"select count(*) from proposta_parametro where COD_PROPOSTA_COMERCIAL = %1"_s.arg(nova)), 14);
}

void TestPropostaOperacoes::falhaAoLerAFonteNaoGravaNada()
{
    // A read that fails, after the header's, fails the whole read.
    Sql(u"rename table proposta_parametro to tst_parametro_escondido"_s);
    // The guard restores the table name whatever happens, since every other test needs it.
    const auto voltar = qScopeGuard([this] { Sql(u"rename table tst_parametro_escondido to proposta_parametro"_s); });
    const QString antes = Um(u"select count(*) from proposta_comercial"_s);

    const ExceptionQuenlora e = Levantada([] {
        TPropostaFactory::New()->SalvarComo()->IDPropostaPesquisa(1).NewNumeroProposta(u"L/2025"_s).SalvarComo();
    });
    // The message names the read step, then the server's own words, which mention the missing
    // table.
    QVERIFY2(e.Mensagem().startsWith(u"Erro ao pesquisar a proposta: Erro ao executar o SQL. Retorno do servidor: "_s),
             qPrintable(e.Mensagem()));
    QVERIFY2(e.Mensagem().contains(u"proposta_parametro"_s), qPrintable(e.Mensagem()));
    // Only proposal_comercial is counted: the copy's header was not written.
    QCOMPARE(Um(u"select count(*) from proposta_comercial"_s), antes);
}

// ------------------------------------------------------------------ add parameters

void TestPropostaOperacoes::addParametrosPortaria_data()
{
    QTest::addColumn<int>("portaria");
    QTest::addColumn<int>("parametros");
    // Resolution 1 has 8 parameters.
    QTest::newRow("resolution with parameters") << 1 << 8;
    // Nothing to copy: the point is still marked and the bar left alone.
    QTest::newRow("empty resolution") << 9 << 0;
}

void TestPropostaOperacoes::addParametrosPortaria()
{
    QFETCH(int, portaria);
    QFETCH(int, parametros);
    // Resolution 9 is inserted in both rows, but only the second row uses it.
    Sql(u"insert into cad_portaria (CODIGO, DESCRICAO) values (9, 'Vazia')"_s);
    Sql(u"insert into proposta_ponto_coleta (CODIGO, COD_PROPOSTA_COMERCIAL, LOCAL_COLETA, COD_PORTARIA, COD_IDENTIFICADOR, ADD_PARAMETRO) "
        "values (40, 2, 'Novo ponto', %1, 'ZZ11AA', 'N')"_s.arg(portaria));
    QCOMPARE(Conta(u"select count(*) from cad_portaria_param where COD_PORTARIA = %1"_s.arg(portaria)), parametros);
    auto progresso = std::make_shared<TProgressoGravado>();

    TPropostaFactory::New()->addParametrosPortaria()->IDProposta(2).IDPontoColeta(40).IDPesquisaPortaria(portaria)
        .CodIdentificador(u"ZZ11AA"_s).Progress(progresso).addParametrosPortaria();

    // The point's parameters come in the resolution's order, by code.
    QCOMPARE(Sql(u"select COD_PARAMETRO from proposta_parametro where COD_PROPOSTA_PONTO_COLETA = 40 order by codigo"_s),
             Sql(u"select COD_PARAM from cad_portaria_param where COD_PORTARIA = %1 order by codigo"_s.arg(portaria)));
    QCOMPARE(Conta(u"select count(*) from proposta_parametro where COD_PROPOSTA_PONTO_COLETA = 40 "
                   "and COD_PROPOSTA_COMERCIAL = 2 and COD_IDENTIFICADOR = 'ZZ11AA' and ID_USUARIO = 1"_s), parametros);
    // The point is marked "S" and its change date is set, even when there was nothing to copy.
    QCOMPARE(Sql(u"select ADD_PARAMETRO, DATA_ALTERACAO is not null from proposta_ponto_coleta where codigo = 40"_s), u"S\t1"_s);
    // With no parameters no step is recorded.
    QCOMPARE(progresso->Passos(), parametros ? PassosEsperados(parametros) : QStringList());
}

void TestPropostaOperacoes::falhaAoAddParametrosNaoDeixaNada()
{
    Sql(u"insert into proposta_ponto_coleta (CODIGO, COD_PROPOSTA_COMERCIAL, COD_PORTARIA, COD_IDENTIFICADOR, ADD_PARAMETRO) "
        "values (40, 2, 1, 'ZZ11AA', 'N')"_s);
    // The update of point 40 is refused, so the parameter inserts made before it must be undone
    // too.
    Gatilho(u"proposta_ponto_coleta"_s, u"update"_s, u"NEW.CODIGO = 40"_s);
    const QString antes = Fotografia();
    auto progresso = std::make_shared<TProgressoGravado>();

    const ExceptionQuenlora e = Levantada([&] {
        TPropostaFactory::New()->addParametrosPortaria()->IDProposta(2).IDPontoColeta(40).IDPesquisaPortaria(1)
            .CodIdentificador(u"ZZ11AA"_s).Progress(progresso).addParametrosPortaria();
    });
    // The server's words follow the step's prefix.
    QCOMPARE(e.Mensagem(), u"Erro ao adicionar parâmetros. Retorno do servidor: "_s + kRecusa);
    QCOMPARE(Fotografia(), antes);
    // The progress still went through all 8 parameters before the refusal.
    QCOMPARE(progresso->Passos(), PassosEsperados(8));

    // A refused parameter insert reads the same.
    Gatilho(u"proposta_parametro"_s, u"insert"_s, u"NEW.COD_PROPOSTA_PONTO_COLETA = 40"_s);
    RemoverPrimeiroGatilho();
    // The same add is tried again, now with the parameter trigger in place.
    const ExceptionQuenlora p = Levantada([&] {
        TPropostaFactory::New()->addParametrosPortaria()->IDProposta(2).IDPontoColeta(40).IDPesquisaPortaria(1)
            .CodIdentificador(u"ZZ11AA"_s).Progress(progresso).addParametrosPortaria();
    });
    QCOMPARE(p.Mensagem(), u"Erro ao adicionar parâmetros. Retorno do servidor: "_s + kRecusa);
    // The snapshot taken before the first try still matches.
    QCOMPARE(Fotografia(), antes);
}

// ------------------------------------------------------------------ deletes

void TestPropostaOperacoes::excluirProposta()
{
    // A parameter whose point is already gone still goes with its proposal.
    Sql(u"insert into proposta_parametro (COD_PROPOSTA_COMERCIAL, COD_PROPOSTA_PONTO_COLETA, COD_PARAMETRO) values (1, 999, 4)"_s);
    // Proposal 2's children are captured before, to show the delete touched only proposal 1.
    const QString outra = Sql(u"select * from proposta_parametro where COD_PROPOSTA_COMERCIAL = 2"_s)
                          + Sql(u"select * from proposta_ponto_coleta where COD_PROPOSTA_COMERCIAL = 2"_s)
                          + Sql(u"select * from proposta_consideracao where COD_PROPOSTA = 2"_s);

    // Proposal 1's parameters are deleted by proposal, including the orphan one pointing to point
    // 999.
    TPropostaFactory::New()->ExcluirProposta()->Proposta(u"1"_s).Excluir();

    QCOMPARE(Conta(u"select count(*) from proposta_parametro where COD_PROPOSTA_COMERCIAL = 1"_s), 0);
    QCOMPARE(Conta(u"select count(*) from proposta_ponto_coleta where COD_PROPOSTA_COMERCIAL = 1"_s), 0);
    QCOMPARE(Conta(u"select count(*) from proposta_consideracao where COD_PROPOSTA = 1"_s), 0);
    // The proposal row itself is the entity's to delete.
    QCOMPARE(Conta(u"select count(*) from proposta_comercial where codigo = 1"_s), 1);
    // Proposal 2's children are unchanged.
    QCOMPARE(Sql(u"select * from proposta_parametro where COD_PROPOSTA_COMERCIAL = 2"_s)
                 + Sql(u"select * from proposta_ponto_coleta where COD_PROPOSTA_COMERCIAL = 2"_s)
                 + Sql(u"select * from proposta_consideracao where COD_PROPOSTA = 2"_s),
             outra);
}

void TestPropostaOperacoes::excluirComCodigoVazioNaoApagaNada()
{
    // Every delete below is called with an empty code; the snapshot must not change.
    const QString antes = Fotografia();
    auto fabrica = TPropostaFactory::New();
    // An empty code is sent as "0", which matches no proposal or point.
    fabrica->ExcluirProposta()->Proposta(QString()).Excluir();
    fabrica->ExcluirParametros()->Proposta(QString()).Excluir();
    // ExcluirIdProposta is also called with an empty code.
    fabrica->ExcluirParametros()->Proposta(QString()).ExcluirIdProposta();
    fabrica->ExcluirConsideracao()->Proposta(QString()).Excluir();
    fabrica->ExcluirPontoColeta()->Proposta(QString()).Excluir();
    QCOMPARE(Fotografia(), antes);
}

void TestPropostaOperacoes::falhaAoExcluirNaoApagaNada_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("condicao");
    QTest::addColumn<QString>("parte");
    // Each trigger refuses one child of proposal 1 while its delete runs.
    QTest::newRow("consideration") << u"proposta_consideracao"_s << u"OLD.COD_CONSIDERACAO = 2"_s
                                   << u"Erro ao deletar consideração. Retorno do servidor: "_s;
    QTest::newRow("parameter") << u"proposta_parametro"_s << u"OLD.COD_PARAMETRO = 12"_s
                               << u"Erro ao deletar parâmetros. Retorno do servidor: "_s;
    QTest::newRow("point") << u"proposta_ponto_coleta"_s << u"OLD.ID_FRASCO = 'F02'"_s
                           << u"Erro ao deletar ponto coleta. Retorno do servidor: "_s;
}

void TestPropostaOperacoes::falhaAoExcluirNaoApagaNada()
{
    QFETCH(QString, tabela);
    QFETCH(QString, condicao);
    QFETCH(QString, parte);
    // The trigger refuses deletes from the given table.
    Gatilho(tabela, u"delete"_s, condicao);
    const QString antes = Fotografia();
    const ExceptionQuenlora e = Levantada([] { TPropostaFactory::New()->ExcluirProposta()->Proposta(u"1"_s).Excluir(); });
    // The proposal's words wrap the words of the part that was refused.
    QCOMPARE(e.Mensagem(), u"Erro ao deletar proposta. Retorno do servidor: "_s + parte + kRecusa);
    // Whichever child is refused, the exception comes from the proposal delete.
    QCOMPARE(e.ClassName(), u"TModelUtilsPropostaExcluirProposta"_s);
    QCOMPARE(Fotografia(), antes);
}

void TestPropostaOperacoes::exclusaoRecusadaPelaEntidade_data()
{
    QTest::addColumn<bool>("cliente");
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("condicao");
    QTest::addColumn<QString>("mensagem");
    // A refused child delete is reported with the proposal's prefix and the server's words.
    QTest::newRow("a part of the proposal") << false << u"proposta_parametro"_s << u"OLD.COD_PROPOSTA_COMERCIAL = 1"_s
                                            << u"Erro ao deletar proposta. Retorno do servidor: falha provocada"_s;
    // The row itself is the entity's own write.
    QTest::newRow("the proposal row") << false << u"proposta_comercial"_s << u"OLD.CODIGO = 1"_s
                                      << u"Erro ao salvar o registro:\rfalha provocada"_s;
    // The client's engineers are deleted with the client, so their trigger stops the client
    // delete.
    QTest::newRow("an engineer of the client") << true << u"cad_clientes_engenheiro"_s << u"OLD.ID_CLIENTE = 1"_s
                                               << u"Erro ao deletar o cliente. Retorno do servidor: falha provocada"_s;
}

void TestPropostaOperacoes::exclusaoRecusadaPelaEntidade()
{
    QFETCH(bool, cliente);
    QFETCH(QString, tabela);
    QFETCH(QString, condicao);
    QFETCH(QString, mensagem);
    Gatilho(tabela, u"delete"_s, condicao);
    // The recorder is created for the duration of the entity's delete.
    TGravadorMensagens gravador;
    auto entidades = TModelFactory::New()->Entidade();
    auto entidade = cliente ? entidades->Clientes() : entidades->Proposta();
    entidade->Open();
    QVERIFY(entidade->DataSet().Locate(u"CODIGO"_s, 1));
    // The engineers are added to the snapshot because they are outside the proposal tables.
    const QString antes = Fotografia() + Sql(u"select * from cad_clientes_engenheiro"_s);
    // The client must have engineers, or the third row would not be tested.
    QVERIFY(Conta(u"select count(*) from cad_clientes_engenheiro where ID_CLIENTE = 1"_s) > 0);
    // The whole entity delete must fail with nothing removed.
    const ExceptionQuenlora e = Levantada([&] { entidade->Delete(); });
    QCOMPARE(e.Mensagem(), mensagem);
    QCOMPARE(Fotografia() + Sql(u"select * from cad_clientes_engenheiro"_s), antes);
}

void TestPropostaOperacoes::excluirParametrosDoPonto()
{
    auto fabrica = TPropostaFactory::New();
    fabrica->ExcluirParametros()->Proposta(u"2"_s).Excluir();
    QCOMPARE(Conta(u"select count(*) from proposta_parametro where COD_PROPOSTA_PONTO_COLETA = 2"_s), 0);
    // Point 1's 8 parameters are untouched by the delete for point 2.
    QCOMPARE(Conta(u"select count(*) from proposta_parametro where COD_PROPOSTA_PONTO_COLETA = 1"_s), 8);
    fabrica->ExcluirParametros()->Proposta(u"2"_s).ExcluirIdProposta();
    QCOMPARE(Conta(u"select count(*) from proposta_parametro where COD_PROPOSTA_COMERCIAL = 2"_s), 0);
    fabrica->ExcluirPontoColeta()->Proposta(u"2"_s).Excluir();
    QCOMPARE(Conta(u"select count(*) from proposta_ponto_coleta where COD_PROPOSTA_COMERCIAL = 2"_s), 0);

    // Refuses every parameter delete, so the next call must fail.
    Gatilho(u"proposta_parametro"_s, u"delete"_s, u"1 = 1"_s);
    const ExceptionQuenlora e = Levantada([&] { fabrica->ExcluirParametros()->Proposta(u"1"_s).Excluir(); });
    QVERIFY2(e.Mensagem().startsWith(u"Erro ao deletar parâmetros. Retorno do servidor: "_s), qPrintable(e.Mensagem()));
}

// ------------------------------------------------------------------ one-column updates

void TestPropostaOperacoes::atualizacoesDeUmaColuna()
{
    auto atualizar = TPropostaFactory::New()->UpdateProposta();
    // UpdateValue writes to DIST_LABORATORIO for the proposal and to ADD_PARAMETRO for the point,
    // and each also sets the change date.
    atualizar->UpdateProposta()->IDProposta(2).UpdateValue(u"40 km"_s).UpdateProposta();
    QCOMPARE(Sql(u"select DIST_LABORATORIO, DATA_ALTERACAO is not null from proposta_comercial where codigo = 2"_s), u"40 km\t1"_s);
    atualizar->UpdatePontoColeta()->IDPontoColeta(3).UpdateValue(u"N"_s).UpdatePontoColeta();
    QCOMPARE(Sql(u"select ADD_PARAMETRO, DATA_ALTERACAO is not null from proposta_ponto_coleta where codigo = 3"_s), u"N\t1"_s);

    // Refused updates raise the lower layer's message without a prefix.
    Gatilho(u"proposta_comercial"_s, u"update"_s, u"1 = 1"_s);
    // Any update of the proposal is refused now; the message is the lower layer's, with no prefix.
    const ExceptionQuenlora e = Levantada([&] { atualizar->UpdateProposta()->UpdateProposta(); });
    QVERIFY2(e.Mensagem().startsWith(u"Erro ao executar o SQL. Retorno do servidor: "_s), qPrintable(e.Mensagem()));
}

// ------------------------------------------------------------------ resolutions

// The service's index of the refused statement reaches the caller, so that
// the operations above can name their step.
void TestPropostaOperacoes::loteNomeiaAInstrucaoRecusada()
{
    // Only the third of the four statements, with code 99, is refused.
    Gatilho(u"proposta_consideracao"_s, u"insert"_s, u"NEW.COD_CONSIDERACAO = 99"_s);
    auto query = TModelUtilsComum::NovaQuery();
    auto consideracao = [](const QString &ACodigo) {
        return TBatchStatement(u"insert into proposta_consideracao set COD_PROPOSTA = 2, COD_CONSIDERACAO = :C"_s)
            .Param(u"C"_s, ACodigo);
    };
    // -2 stays only if no ExceptionQuenloraInstrucao is raised, which fails the index check.
    int instrucao = -2;
    QString mensagem;
    try {
        // Codes 97, 98, 99 and 96: the refused one is index 2, counting from 0.
        query->ExecuteBatch({consideracao(u"97"_s), consideracao(u"98"_s), consideracao(u"99"_s), consideracao(u"96"_s)});
    } catch (const ExceptionQuenloraInstrucao &e) {
        instrucao = e.Instrucao();
        mensagem = e.Mensagem();
    }
    QCOMPARE(instrucao, 2);
    // The message carries no prefix; the index names the step instead.
    QCOMPARE(mensagem, kRecusa);
    // The batch is all or nothing: 97 and 98 before the refusal and 96 after it are all absent.
    QCOMPARE(Conta(u"select count(*) from proposta_consideracao where COD_CONSIDERACAO in (96, 97, 98)"_s), 0);
}

void TestPropostaOperacoes::copiaDeResolucao_data()
{
    QTest::addColumn<int>("origem");
    QTest::addColumn<int>("parametros");
    // Resolution 2 has 5 parameters.
    QTest::newRow("with parameters") << 2 << 5;
    QTest::newRow("without parameters") << 9 << 0;
}

void TestPropostaOperacoes::copiaDeResolucao()
{
    QFETCH(int, origem);
    QFETCH(int, parametros);
    // Resolution 9 is inserted in both rows; only the second uses it as the source.
    Sql(u"insert into cad_portaria (CODIGO, DESCRICAO) values (9, 'Vazia')"_s);
    QCOMPARE(Conta(u"select count(*) from cad_portaria_param where COD_PORTARIA = %1"_s.arg(origem)), parametros);
    auto progresso = std::make_shared<TProgressoGravado>();

    // The new resolution's code is returned.
    const int nova = TModelPortariaFactory::New()->SalvarComo()->OldIdPortaria(QString::number(origem))
                         .Progresso(progresso).Descricao(u"Cópia nº 2"_s).CriarPortaria();

    QCOMPARE(Sql(u"select DESCRICAO, ID_USUARIO, DATA_CADASTRO > now() - interval 1 hour from cad_portaria where codigo = %1"_s.arg(nova)),
             u"Cópia nº 2\t1\t1"_s);
    // Methodology travels with the other columns, and the source order stays.
    const QString colunas = u"COD_PARAM, PARAMETRO, UNIDADE, METODOLOGIA"_s;
    QCOMPARE(Sql(u"select %1 from cad_portaria_param where COD_PORTARIA = %2 order by codigo"_s.arg(colunas).arg(nova)),
             Sql(u"select %1 from cad_portaria_param where COD_PORTARIA = %2 order by codigo"_s.arg(colunas).arg(origem)));
    // With no parameters no step is recorded.
    QCOMPARE(progresso->Passos(), parametros ? PassosEsperados(parametros) : QStringList());
}

void TestPropostaOperacoes::falhaNaCopiaDeResolucaoNaoDeixaNada_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("condicao");
    QTest::addColumn<QString>("prefixo");
    // The header is refused by its description; its message has only the resolution's prefix.
    QTest::newRow("header") << u"cad_portaria"_s << u"NEW.DESCRICAO = 'X'"_s << QString();
    QTest::newRow("parameter") << u"cad_portaria_param"_s << u"NEW.COD_PARAM = 12"_s
                               << u"Erro ao adicionar parâmetros da portaria. Retorno do servidor: "_s;
}

void TestPropostaOperacoes::falhaNaCopiaDeResolucaoNaoDeixaNada()
{
    QFETCH(QString, tabela);
    QFETCH(QString, condicao);
    QFETCH(QString, prefixo);
    Gatilho(tabela, u"insert"_s, condicao);
    const QString antes = Fotografia();
    const ExceptionQuenlora e = Levantada([] {
        TModelPortariaFactory::New()->SalvarComo()->OldIdPortaria(u"2"_s).Descricao(u"X"_s).CriarPortaria();
    });
    // The parameter's message is wrapped by the resolution's prefix.
    QCOMPARE(e.Mensagem(), u"Erro ao criar portaria. Retorno do servidor: "_s + prefixo + kRecusa);
    QCOMPARE(Fotografia(), antes);
}

void TestPropostaOperacoes::excluirParametrosDaResolucao()
{
    // The same object is used for both deletes, changing only Codigo.
    auto excluir = TModelPortariaFactory::New()->ExcluirPortariaParams();
    excluir->Codigo(u"1"_s).Excluir();
    QCOMPARE(Conta(u"select count(*) from cad_portaria_param where COD_PORTARIA = 1"_s), 0);
    // Resolution 2's 5 parameters are untouched.
    QCOMPARE(Conta(u"select count(*) from cad_portaria_param where COD_PORTARIA = 2"_s), 5);
    // Points that name the resolution keep it.
    QCOMPARE(Conta(u"select count(*) from proposta_ponto_coleta where COD_PORTARIA = 1"_s), 2);

    // Every parameter delete is refused now.
    Gatilho(u"cad_portaria_param"_s, u"delete"_s, u"1 = 1"_s);
    const ExceptionQuenlora e = Levantada([&] { excluir->Codigo(u"2"_s).Excluir(); });
    QVERIFY2(e.Mensagem().startsWith(u"Erro ao deletar parâmetros da portaria. Retorno do servidor: "_s), qPrintable(e.Mensagem()));
}

// Runs as a console application: no windows are opened in this case.
QUENLORA_CLIENT_TEST_MAIN(TestPropostaOperacoes, QCoreApplication)

#include "tst_proposta_operacoes.moc"
