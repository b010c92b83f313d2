// Entities and search models against the private service: open/search,
// the insert/edit/post/apply/delete cycle with its stamps, dependent
// deletes, the dispatch bookkeeping, identifier codes and the factories.

#include "ClientTestSupport.h"
#include "core/ExceptionQuenlora.h"
#include "model/config/TLocalCache.h"
#include "model/connection/TModelSessao.h"
#include "model/data/TDataSet.h"
#include "model/entities/IModelEntidade.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "model/search/TModelPesquisaFactory.h"
#include "model/utils/TCodIdentificador.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

// QTest runs these private slots in declaration order. ciclo and pesquisa run once for each row
// that their _data slot adds.
class TestEntities : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fabricaDevolveAMesmaEntidade();
    void pesquisaComParametros();
    void segundoOpenRepeteAPesquisa();
    void parametroRepetidoERecusado();
    void parametrosEsvaziadosAposFalha();
    void ciclo_data();
    void ciclo();
    void exclusaoRecusadaNaoMudaNada();
    void gravacaoRecusadaMantemAlteracoes();
    void exclusaoDeClienteLevaEngenheiros();
    void exclusaoDePropostaLevaDependentes();
    void pontoDeColetaNovo();
    void expedicaoMarcaESoltaASolicitacao();
    void codigosIdentificadores();
    void pesquisa_data();
    void pesquisa();
    void erroDePesquisaNomeiaOAssunto();
};

namespace {

// Builds a new TModelFactory on every call, so the entity it returns is never the one held by
// another factory, as fabricaDevolveAMesmaEntidade checks.
std::shared_ptr<IModelEntidadeFactory> NovaFabrica()
{
    return TModelFactory::New()->Entidade();
}

} // namespace

// Runs once before any case. The locale comes first so displayed numbers follow pt_BR. Then come
// the service and the recorder. Last is user 7, whom ciclo signs in as; insert ignore keeps a
// second run from failing on the existing key.
void TestEntities::initTestCase()
{
    ClienteTeste::LocalePadrao();
    ClienteTeste::IniciarServico();
    ClienteTeste::InstalarGravador();
    ClienteTeste::Executar(u"insert ignore into cad_usuario (CODIGO, USUARIO, NOME_COMPLETO, STATUS) "
                           "values (7, 'carla', 'Carla Mendes', 1)"_s);
}

void TestEntities::cleanup()
{
    // Clears any session ciclo set with TModelSessao::Definir, so the next case does not run under
    // that user.
    TModelSessao::Limpar();
    // A case that failed half-way must not leave its bank to the next ones.
    ClienteTeste::Executar(u"delete from cad_bancos where codCOMPE = '077'"_s);
}

void TestEntities::init()
{
    // Every case starts with no recorded messages and the recorder answering yes;
    // exclusaoRecusadaNaoMudaNada switches the answer to no.
    ClienteTeste::Gravador().Mensagens.clear();
    ClienteTeste::Gravador().Resposta = true;
    // Empties the local cache so a UserNameID written by one ciclo row does not carry into the
    // next row.
    TLocalCache::Instance().Clear();
}

void TestEntities::fabricaDevolveAMesmaEntidade()
{
    auto fabrica = TModelFactory::New();
    // The same factory gives back the same pointer each time, so an entity, its dataset and the
    // search models are shared inside one factory.
    QCOMPARE(fabrica->Entidade().get(), fabrica->Entidade().get());
    auto entidades = fabrica->Entidade();
    QCOMPARE(entidades->Bancos().get(), entidades->Bancos().get());
    QCOMPARE(&entidades->Bancos()->DataSet(), &entidades->Bancos()->DataSet());
    // Another window has its own factory and so its own entity.
    QVERIFY(NovaFabrica()->Bancos().get() != entidades->Bancos().get());
    QCOMPARE(fabrica->Pesquisa()->PesquisaBancos().get(), fabrica->Pesquisa()->PesquisaBancos().get());
    QCOMPARE(fabrica->CodIdentificador().get(), fabrica->CodIdentificador().get());
}

void TestEntities::pesquisaComParametros()
{
    auto bancos = NovaFabrica()->Bancos();
    // No parameters have been given yet, so VerificaParams is false; after Params and OpenParams
    // it reports true, as checked at the end.
    QVERIFY(!bancos->VerificaParams());
    bancos->Params(u"Consulta"_s, u"%%"_s).OpenParams().SetConfig();
    // %% matches every name, so all five demo banks come back.
    QCOMPARE(bancos->DataSet().RecordCount(), 5);
    // Ordered by name.
    QCOMPARE(bancos->DataSet().FieldByName(u"banco"_s).AsString(), u"BANCO BRADESCO S.A."_s);
    // Setting Consulta again is accepted after OpenParams, while a repeat before any open throws
    // (see parametroRepetidoERecusado).
    bancos->Params(u"Consulta"_s, u"%itaú%"_s).OpenParams();
    QCOMPARE(bancos->DataSet().RecordCount(), 1);
    QCOMPARE(bancos->DataSet().FieldByName(u"codCOMPE"_s).AsString(), u"341"_s);
    QVERIFY(bancos->VerificaParams());
}

void TestEntities::segundoOpenRepeteAPesquisa()
{
    auto bancos = NovaFabrica()->Bancos();
    bancos->Open();
    QCOMPARE(bancos->DataSet().RecordCount(), 5);   // list statement: no Params yet
    // With a pending Params, Open runs the search statement; %CAIXA% matches one bank.
    bancos->Params(u"Consulta"_s, u"%CAIXA%"_s).Open();
    QCOMPARE(bancos->DataSet().RecordCount(), 1);
    // The collection exists but is empty: the search statement runs again and
    // the service asks for its parameter; the list statement is not used.
    QVERIFY_THROWS_EXCEPTION(ExceptionQuenlora, bancos->Open());
}

void TestEntities::parametroRepetidoERecusado()
{
    auto bancos = NovaFabrica()->Bancos();
    bancos->Params(u"Consulta"_s, u"%a%"_s);
    // CONSULTA differs from Consulta only in case and is still refused as a repeat, so parameter
    // names are compared without regard to case.
    QVERIFY_THROWS_EXCEPTION(ExceptionQuenlora, bancos->Params(u"CONSULTA"_s, u"%b%"_s));
}

void TestEntities::parametrosEsvaziadosAposFalha()
{
    auto contas = NovaFabrica()->Contas();
    // The status parameter is missing: the service refuses the search.
    QVERIFY_THROWS_EXCEPTION(ExceptionQuenlora, contas->Params(u"CONSULTA"_s, u"%%"_s).OpenParams());
    // The failed open emptied the collection, so the next search is clean.
    contas->Params(u"CONSULTA"_s, u"%%"_s).Params(u"STATUS"_s, u"1"_s).OpenParams().SetConfig();
    QVERIFY(contas->DataSet().RecordCount() > 0);
    // The pt_BR locale set in initTestCase makes the balance display with a comma as its decimal
    // separator.
    QVERIFY(contas->DataSet().FieldByName(u"SALDO_ATUAL"_s).DisplayText().contains(u','));
}

void TestEntities::ciclo_data()
{
    // The stamp is the signed-in user's, whatever the desktop's cache says:
    // a changed cache must not put a change in another user's name.
    QTest::addColumn<QString>("usuarioNoCache");
    QTest::addColumn<int>("usuarioDaSessao");   // 0: the fixture's administrator
    QTest::addColumn<int>("usuarioEsperado");
    // The cache says user 1 but the session is user 7; the stamp must be 7.
    QTest::newRow("signed in as another user") << u"1"_s << 7 << 7;
    // With no session the administrator, 1, stamps the row even though the cache names user 7.
    QTest::newRow("cache names another user") << u"7"_s << 0 << 1;
    QTest::newRow("no user in the cache") << QString() << 0 << 1;
    // A non-numeric cache value also falls back to the administrator, 1.
    QTest::newRow("not a number") << u"abc"_s << 0 << 1;
}

void TestEntities::ciclo()
{
    QFETCH(QString, usuarioNoCache);
    QFETCH(int, usuarioDaSessao);
    QFETCH(int, usuarioEsperado);
    // An empty row value leaves the cache without any UserNameID.
    if (!usuarioNoCache.isEmpty())
        TLocalCache::Instance().SetItem(u"Login"_s, u"UserNameID"_s, usuarioNoCache);
    // Only a non-zero row value signs in a session for that user; zero keeps the fixture's
    // default.
    if (usuarioDaSessao != 0)
        TModelSessao::Definir(QuenloraTestStack::instance().createSession(usuarioDaSessao, u"quenlora_gestor"_s));

    auto bancos = NovaFabrica()->Bancos();
    bancos->Params(u"Consulta"_s, u"%%"_s).OpenParams().SetConfig();
    TDataSet &dados = bancos->DataSet();

    bancos->Insert();
    dados.FieldByName(u"codCOMPE"_s).SetAsString(u"077"_s);
    dados.FieldByName(u"banco"_s).SetAsString(u"BANCO INTER S.A."_s);
    bancos->Post();
    // Posting an insert sets no alteration date; DATA_ALTERACAO is first filled by the edit
    // further down.
    QVERIFY(dados.FieldByName(u"DATA_ALTERACAO"_s).IsNull());
    QCOMPARE(dados.ChangeCount(), 1);   // posted, not yet on the server
    // Post only queues the change in the dataset; the database has no row for 077 until
    // ApplyUpdates runs.
    QCOMPARE(ClienteTeste::Escalar(u"select count(*) from cad_bancos where codCOMPE = '077'"_s), u"0"_s);

    bancos->ApplyUpdates();
    const int codigo = dados.FieldByName(u"CODIGO"_s).AsInteger();
    QVERIFY(codigo > 5);   // the key the service generated
    QCOMPARE(ClienteTeste::Escalar(u"select ID_USUARIO from cad_bancos where CODIGO = %1"_s.arg(codigo)),
             QString::number(usuarioEsperado));
    // A fresh insert has no alteration date on the server, and Escalar returns the text NULL for
    // it.
    QCOMPARE(ClienteTeste::Escalar(u"select DATA_ALTERACAO from cad_bancos where CODIGO = %1"_s.arg(codigo)), u"NULL"_s);
    // Reloads from the server before editing, so the edit works on the row as stored.
    bancos->Refresh().SetConfig();

    QVERIFY(dados.Locate(u"CODIGO"_s, codigo));
    bancos->Edit();
    dados.FieldByName(u"banco"_s).SetAsString(u"BANCO INTER"_s);
    bancos->Post().ApplyUpdates();
    QCOMPARE(ClienteTeste::Escalar(u"select banco from cad_bancos where CODIGO = %1"_s.arg(codigo)), u"BANCO INTER"_s);
    // Unlike the insert, the applied edit sets DATA_ALTERACAO on the server.
    QVERIFY(ClienteTeste::Escalar(u"select DATA_ALTERACAO from cad_bancos where CODIGO = %1"_s.arg(codigo)) != u"NULL"_s);

    // Nothing pending: nothing sent, no error.
    bancos->ApplyUpdates();

    QVERIFY(dados.Locate(u"CODIGO"_s, codigo));
    // Delete asks first through the messenger. Because Resposta is true, the row goes from the
    // server at once with no ApplyUpdates, as the count below shows.
    bancos->Delete();
    QCOMPARE(ClienteTeste::Gravador().Mensagens.size(), 1);
    const auto pergunta = ClienteTeste::Gravador().Mensagens.first();
    QCOMPARE(pergunta.Title, u"Banco de dados"_s);
    QCOMPARE(pergunta.Question, u"Deseja realmente excluir este registro?"_s);
    QCOMPARE(pergunta.Body, u"Caso confirme, o registro será excluído permanentemente do banco de dados."_s);
    QCOMPARE(pergunta.Icon, TiQuestion);
    QCOMPARE(pergunta.Type, TyQuestion);
    QCOMPARE(ClienteTeste::Escalar(u"select count(*) from cad_bancos where CODIGO = %1"_s.arg(codigo)), u"0"_s);
    // The dataset is back to the five demo banks after the delete.
    QCOMPARE(dados.RecordCount(), 5);
}

void TestEntities::exclusaoRecusadaNaoMudaNada()
{
    // The recorder now answers no to the delete question.
    ClienteTeste::Gravador().Resposta = false;
    auto bancos = NovaFabrica()->Bancos();
    bancos->Params(u"Consulta"_s, u"%%"_s).OpenParams().SetConfig();
    // The question is refused, so the current record stays, no change is queued and the table
    // keeps its five rows.
    bancos->Delete();
    QCOMPARE(bancos->DataSet().RecordCount(), 5);
    QCOMPARE(bancos->DataSet().ChangeCount(), 0);
    QCOMPARE(ClienteTeste::Escalar(u"select count(*) from cad_bancos"_s), u"5"_s);
}

void TestEntities::gravacaoRecusadaMantemAlteracoes()
{
    auto matriz = NovaFabrica()->Matriz();
    matriz->Params(u"Descricao"_s, u"%%"_s).OpenParams().SetConfig();
    matriz->Insert();
    matriz->DataSet().FieldByName(u"DESCRICAO"_s).SetAsString(u"Sedimento"_s);
    matriz->Post();
    // Renaming the table away makes the server refuse the apply. Both branches rename it back
    // before checking anything else, so later cases always find the table.
    ClienteTeste::Executar(u"RENAME TABLE cad_matriz TO cad_matriz_fora"_s);
    try {
        matriz->ApplyUpdates();
        ClienteTeste::Executar(u"RENAME TABLE cad_matriz_fora TO cad_matriz"_s);
        QFAIL("the refused apply must raise");
    } catch (const ExceptionQuenlora &e) {
        ClienteTeste::Executar(u"RENAME TABLE cad_matriz_fora TO cad_matriz"_s);
        // The message starts with a fixed prefix and a carriage return before the server's text;
        // ClassName names the entity that raised it.
        QVERIFY(e.Mensagem().startsWith(u"Erro ao salvar o registro:\r"_s));
        QCOMPARE(e.ClassName(), u"TModelEntidadeMatriz"_s);
    }
    // The refused apply keeps the queued insert, so nothing the user typed is lost.
    QCOMPARE(matriz->DataSet().ChangeCount(), 1);
    // The same post applies once the table is back.
    matriz->Post().ApplyUpdates();
    QCOMPARE(ClienteTeste::Escalar(u"select count(*) from cad_matriz where DESCRICAO = 'Sedimento'"_s), u"1"_s);
}

void TestEntities::exclusaoDeClienteLevaEngenheiros()
{
    // Reloads first, because earlier cases may have changed the demo rows this case counts.
    ClienteTeste::RecarregarBanco();
    auto clientes = NovaFabrica()->Clientes();
    clientes->Params(u"CONSULTA"_s, u"%%"_s).OpenParams().SetConfig();
    QVERIFY(clientes->DataSet().Locate(u"CODIGO"_s, 1));
    // Deleting client 1 also removes its engineer links, while the two links of other clients
    // stay.
    clientes->Delete();
    QCOMPARE(ClienteTeste::Escalar(u"select count(*) from cad_clientes where CODIGO = 1"_s), u"0"_s);
    QCOMPARE(ClienteTeste::Escalar(u"select count(*) from cad_clientes_engenheiro where ID_CLIENTE = 1"_s), u"0"_s);
    QCOMPARE(ClienteTeste::Escalar(u"select count(*) from cad_clientes_engenheiro where ID_CLIENTE <> 1"_s), u"2"_s);
}

void TestEntities::exclusaoDePropostaLevaDependentes()
{
    ClienteTeste::RecarregarBanco();
    auto propostas = NovaFabrica()->Proposta();
    // The search takes a 30-day window in dd/MM/yyyy that ends today; the case expects both demo
    // proposals inside it.
    const QString hoje = QDate::currentDate().toString(u"dd/MM/yyyy"_s);
    propostas->Params(u"Consulta"_s, u"%%"_s)
        .Params(u"DataInicial"_s, QDate::currentDate().addDays(-30).toString(u"dd/MM/yyyy"_s))
        .Params(u"DataFinal"_s, hoje)
        .OpenParams()
        .SetConfig();
    QCOMPARE(propostas->DataSet().RecordCount(), 2);
    QVERIFY(propostas->DataSet().Locate(u"CODIGO"_s, 1));
    propostas->Delete();
    // Each entry is a table and its key column, completed below with = 1 or = 2: the rows of
    // proposal 1 must be gone, and the rows of proposal 2 must remain.
    for (const auto &tabela : {u"proposta_ponto_coleta where COD_PROPOSTA_COMERCIAL"_s,
                               u"proposta_parametro where COD_PROPOSTA_COMERCIAL"_s,
                               u"proposta_consideracao where COD_PROPOSTA"_s, u"proposta_comercial where CODIGO"_s}) {
        QCOMPARE(ClienteTeste::Escalar(u"select count(*) from "_s + tabela + u" = 1"_s), u"0"_s);
        QVERIFY(ClienteTeste::Escalar(u"select count(*) from "_s + tabela + u" = 2"_s) != u"0"_s);
    }
    // The client dataset also drops the deleted proposal, leaving one.
    QCOMPARE(propostas->DataSet().RecordCount(), 1);
}

void TestEntities::pontoDeColetaNovo()
{
    ClienteTeste::RecarregarBanco();
    auto pontos = NovaFabrica()->PropostaPontoColeta();
    // Opens the collection points of proposal 2, which has one in the demo data.
    pontos->Params(u"codigo"_s, u"2"_s).OpenParams().SetConfig();
    QCOMPARE(pontos->DataSet().RecordCount(), 1);
    TDataSet &dados = pontos->DataSet();

    const QRegularExpression formato(u"^[0-9A-Z]{6}$"_s);
    QStringList codigos;
    // COD_PORTARIA is 1 and then 0. A non-zero code must give ADD_PARAMETRO 'N', and zero must
    // give 'S'.
    for (const int portaria : {1, 0}) {
        pontos->Insert();
        dados.FieldByName(u"COD_PROPOSTA_COMERCIAL"_s).SetAsInteger(2);
        dados.FieldByName(u"LOCAL_COLETA"_s).SetAsString(u"Poço %1"_s.arg(portaria));
        dados.FieldByName(u"COD_PORTARIA"_s).SetAsInteger(portaria);
        pontos->Post();
        QCOMPARE(dados.FieldByName(u"ADD_PARAMETRO"_s).AsString(), portaria > 0 ? u"N"_s : u"S"_s);
        // Post fills on the client, before any apply, a six-character code of digits and capitals
        // and the user stamp 1.
        QVERIFY(formato.match(dados.FieldByName(u"COD_IDENTIFICADOR"_s).AsString()).hasMatch());
        codigos.append(dados.FieldByName(u"COD_IDENTIFICADOR"_s).AsString());
        QCOMPARE(dados.FieldByName(u"ID_USUARIO"_s).AsInteger(), 1);
    }
    // The two points posted in one run must get different codes.
    QVERIFY(codigos.at(0) != codigos.at(1));
    pontos->ApplyUpdates().Refresh().SetConfig();
    // Three rows: the demo point plus the two applied inserts.
    QCOMPARE(dados.RecordCount(), 3);

    // Deleting a point takes its parameters with it.
    ClienteTeste::Executar(u"insert into proposta_parametro (COD_PROPOSTA_COMERCIAL, COD_PROPOSTA_PONTO_COLETA, COD_PARAMETRO) values (2, 3, 1)"_s);
    QVERIFY(dados.Locate(u"CODIGO"_s, 3));
    pontos->Delete();
    QCOMPARE(ClienteTeste::Escalar(u"select count(*) from proposta_parametro where COD_PROPOSTA_PONTO_COLETA = 3"_s), u"0"_s);
    QCOMPARE(ClienteTeste::Escalar(u"select count(*) from proposta_parametro where COD_PROPOSTA_PONTO_COLETA = 1"_s), u"8"_s);
}

void TestEntities::expedicaoMarcaESoltaASolicitacao()
{
    ClienteTeste::RecarregarBanco();
    auto expedicao = NovaFabrica()->Expedicao();
    // Opens dispatches filtered by status 1.
    expedicao->Params(u"Consulta"_s, u"%%"_s).Params(u"status"_s, u"1"_s).OpenParams().SetConfig();
    TDataSet &dados = expedicao->DataSet();
    expedicao->Insert();
    dados.FieldByName(u"COD_SOLICITACAO"_s).SetAsInteger(2);
    dados.FieldByName(u"NUMERO_SOLICITACAO"_s).SetAsString(u"SE-0102/2025"_s);
    dados.FieldByName(u"FUNCIONARIO"_s).SetAsInteger(2);
    dados.FieldByName(u"STATUS"_s).SetAsInteger(1);
    expedicao->Post();
    // The request's flag moves only when the dispatch reaches the server.
    QCOMPARE(ClienteTeste::Escalar(u"select EM_COLETA from solicitacao_ensaio where CODIGO = 2"_s), u"0"_s);
    expedicao->ApplyUpdates();
    QCOMPARE(ClienteTeste::Escalar(u"select EM_COLETA from solicitacao_ensaio where CODIGO = 2"_s), u"1"_s);
    const int codigo = dados.FieldByName(u"CODIGO"_s).AsInteger();
    // With no session defined, the new dispatch's USUARIO is the administrator, 1.
    QCOMPARE(ClienteTeste::Escalar(u"select USUARIO from expedicao_saida where CODIGO = %1"_s.arg(codigo)), u"1"_s);

    // Removing the demo dispatch frees its assets and its request.
    expedicao->Refresh().SetConfig();
    QVERIFY(dados.Locate(u"CODIGO"_s, 1));
    expedicao->Delete();
    QCOMPARE(ClienteTeste::Escalar(u"select count(*) from expedicao_saida where CODIGO = 1"_s), u"0"_s);
    QCOMPARE(ClienteTeste::Escalar(u"select count(*) from expedicao_patrimonio where EXPEDICAO_SAIDA = 1"_s), u"0"_s);
    // concat is applied to EMUSO so that the scalar comes back as text to compare.
    QCOMPARE(ClienteTeste::Escalar(u"select concat(EMUSO) from cad_patrimonio where CODIGO = 1"_s), u"0"_s);
    QCOMPARE(ClienteTeste::Escalar(u"select EM_COLETA from solicitacao_ensaio where CODIGO = 1"_s), u"0"_s);
    // Request 2 belongs to the dispatch added above, so it stays marked as in collection.
    QCOMPARE(ClienteTeste::Escalar(u"select EM_COLETA from solicitacao_ensaio where CODIGO = 2"_s), u"1"_s);
}

void TestEntities::codigosIdentificadores()
{
    // The generator is used directly, with no factory and no server.
    auto gerador = TCodIdentificador::New();
    const QRegularExpression formato(u"^[0-9A-Z]{6}$"_s);
    QSet<QString> vistos;
    int letras = 0;
    // 500 codes of 6 characters make 3000 picks. At 52 letters out of 62 symbols about 2516
    // letters are expected, so a bound of 2000 checks the ratio while leaving room for chance.
    for (int i = 0; i < 500; ++i) {
        const QString codigo = gerador->GetCodIdentificador();
        QVERIFY2(formato.match(codigo).hasMatch(), qPrintable(codigo));
        vistos.insert(codigo);
        for (const QChar c : codigo)
            letras += c.isLetter() ? 1 : 0;
    }
    // Codes made in one loop never repeat (a clock-seeded generator did).
    QCOMPARE(vistos.size(), 500);
    // Letters come out about five times as often as digits (52 of 62 picks).
    QVERIFY(letras > 2000);
}

// Each row gives a search kind, the CONSULTA text, an optional extra parameter (an empty name
// means none) and the expected row count.
void TestEntities::pesquisa_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("consulta");
    QTest::addColumn<QString>("extraNome");
    QTest::addColumn<QString>("extraValor");
    QTest::addColumn<int>("linhas");
    QTest::newRow("banks, empty text") << u"bancos"_s << u"%%"_s << QString() << QString() << 5;
    QTest::newRow("banks, no match") << u"bancos"_s << u"%xyz%"_s << QString() << QString() << 0;
    QTest::newRow("engineers of client 1") << u"engenheiroCliente"_s << u"%%"_s << u"Codigo"_s << u"1"_s << 2;
    QTest::newRow("engineers of client 2") << u"engenheiroCliente"_s << u"%%"_s << u"Codigo"_s << u"2"_s << 1;
    QTest::newRow("assets not in use") << u"patrimonio"_s << u"%%"_s << u"STATUS"_s << u"0"_s << 2;
    QTest::newRow("open requests with no equipment out") << u"solicitacao"_s << u"%%"_s << QString() << QString() << 2;
}

void TestEntities::pesquisa()
{
    QFETCH(QString, tipo);
    QFETCH(QString, consulta);
    QFETCH(QString, extraNome);
    QFETCH(QString, extraValor);
    QFETCH(int, linhas);
    // A function-local static is set up only once: the comma operator reloads the database before
    // the first row, and all later rows share that state.
    static const bool recarregado = (ClienteTeste::RecarregarBanco(), true);
    Q_UNUSED(recarregado);
    auto fabrica = TModelPesquisaFactory::New();
    // Any kind other than the three named ones falls through to PesquisaSolicitacao.
    std::shared_ptr<iModelPesquisa> modelo = tipo == u"bancos"_s              ? fabrica->PesquisaBancos()
                                             : tipo == u"engenheiroCliente"_s ? fabrica->PesquisaClienteEngenheiro()
                                             : tipo == u"patrimonio"_s        ? fabrica->PesquisaPatrimonio()
                                                                              : fabrica->PesquisaSolicitacao();
    modelo->Params(u"CONSULTA"_s, consulta);
    if (!extraNome.isEmpty())
        modelo->Params(extraNome, extraValor);
    modelo->OpenParams();
    QCOMPARE(modelo->DataSet().RecordCount(), linhas);
    // Columns are checked only when rows came back; every search model here must expose CODIGO and
    // NOME.
    if (linhas > 0) {
        QVERIFY(modelo->DataSet().FindField(u"CODIGO"_s));
        QVERIFY(modelo->DataSet().FindField(u"NOME"_s));
    }
}

void TestEntities::erroDePesquisaNomeiaOAssunto()
{
    // The contas search needs a Status parameter. Without it the service fails, and the error must
    // name the subject and the model class.
    auto contas = TModelPesquisaFactory::New()->PesquisaContas();
    try {
        contas->Params(u"CONSULTA"_s, u"%%"_s).OpenParams();   // :Status missing
        QFAIL("the search must fail");
    } catch (const ExceptionQuenlora &e) {
        QVERIFY2(e.Mensagem().startsWith(u"Erro ao pesquisar contas. Retorno do servidor: "_s), qPrintable(e.Mensagem()));
        QCOMPARE(e.ClassName(), u"TModelPesquisaContas"_s);
    }
    // The same model searches again after the failure, this time with Status given, and returns
    // rows.
    contas->Params(u"CONSULTA"_s, u"%%"_s).Params(u"Status"_s, u"1"_s).OpenParams();
    QVERIFY(contas->DataSet().RecordCount() > 0);
}

QTEST_MAIN(TestEntities)
#include "tst_framework_entities.moc"
