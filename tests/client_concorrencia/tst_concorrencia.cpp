/*
 * Runs two clients with out-of-date reads against each writing operation of the service, then
 * checks that one succeeds, the other gets a specific refusal, and the tables end in a known
 * state. matriz_data numbers the cases that Casos builds. For each row, matriz rebuilds the list,
 * runs that case's Preparar, and opens both clients before either one acts. It then runs the two
 * clients in order and queries the result. The remaining slots cover races that two clients cannot
 * reach: TQueryComIntruso slips another user's write in just before a service's batch. Further
 * checks cover single-user rules of the same operations.
 */
#include "core/Money.h"
#include "model/access/TModelControleAcesso.h"
#include "model/access/TModelSenha.h"
#include "model/access/TModelUsuarioMudarSenha.h"
#include "model/connection/TModelConnectionQueryRDW.h"
#include "model/data/TDataSet.h"
#include "model/data/TField.h"
#include "model/entities/IModelEntidade.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "model/utils/expedicao/iModelUtilsExpedicao.h"
#include "model/utils/financeiro/TModelUtilsFinanceiroFaturar.h"
#include "model/utils/financeiro/TModelUtilsFinanceiroTransacoes.h"
#include "model/utils/proposta/TPropostaFactory.h"
#include "model/utils/proposta/iModelUtilsProposta.h"
#include "model/utils/solicitacao/iModelUtilsSolicitacao.h"

#include "ClientTestSupport.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

// Two office workers with lists out of date. For every operation that
// writes: both clients read the same state, the first acts, then the second
// acts on what it read. Exactly one takes effect, the other is told why in
// words of its own, and the database holds no duplicated or lost row.
class TestConcorrencia : public TTesteCliente {
    Q_OBJECT
public:
    TestConcorrencia()
        : TTesteCliente(TCopiaTabelas(
              {u"solicitacao_ensaio"_s, u"solicitacao_ponto_coleta"_s, u"solicitacao_parametro"_s,
               u"solicitacao_analise"_s, u"proposta_comercial"_s, u"proposta_ponto_coleta"_s,
               u"proposta_parametro"_s, u"proposta_consideracao"_s, u"expedicao_saida"_s,
               u"expedicao_patrimonio"_s, u"cad_patrimonio"_s, u"finan_contas_receber"_s, u"finan_faturamento"_s,
               u"finan_transacoes"_s, u"finan_trans_contas"_s, u"cad_contas"_s, u"cad_usuario"_s,
               u"cad_usuarios_permissoes"_s, u"verify"_s},
              u"1"_s))
    {
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test calls matriz_data to fill the row table, then calls matriz once per row with that
    // row's data.
    void matriz_data();
    void matriz();

    void administradoresAoMesmoTempo();
    void senhaTrocadaEntreConferenciaEGravacao();
    void solicitacaoComExpedicaoAbertaNaoSeExclui();
    void solicitacaoDevolvidaSaiDeNovo();
    void addParametrosNaoRepeteOsDoPonto();
    void contatoDaSolicitacaoGravado();

private:
    using TAcao = std::function<void()>;
    // One row of the matrix. Abrir reads, as a client does when its window
    // shows a list, and returns what that client then does; AbrirSegundo,
    // when set, is the second client's (another operation on the same row).
    struct TCaso {
        QString Nome;
        std::function<void()> Preparar;
        std::function<TAcao()> Abrir;
        std::function<TAcao()> AbrirSegundo;
        QString Recusa;   // the start of the second client's message; empty: both take effect
        QString Conferir; // SQL over the result
        QString Esperado;
    };
    QList<TCaso> Casos();

    // A client's entity, opened as its window opens it.
    std::shared_ptr<IModelEntidade> Solicitacoes(const QString &ANumero);
    std::shared_ptr<IModelEntidade> Expedicoes();
    std::shared_ptr<IModelEntidade> Usuarios(int ACodigo);
    static void Salvar(const std::shared_ptr<IModelEntidade> &AEntidade, const QMap<QString, QVariant> &AValores);
    void NovoAdministrador(int ACodigo);

    // A new recorder is created in init and dropped in cleanup. Nothing else in this file reads
    // it, so its whole effect comes from its lifetime.
    std::unique_ptr<TGravadorMensagens> FGravador;
};

// QVERIFY returns early when IniciarPilha fails, so GuardarTabelas runs only on a started stack. A
// failed initTestCase also makes Qt Test skip every test function.
void TestConcorrencia::initTestCase()
{
    QVERIFY(IniciarPilha());
    GuardarTabelas();
}

// Qt Test calls init before every test function and before every data row of matriz. Each case of
// the matrix therefore runs after its own RestaurarTabelas.
void TestConcorrencia::init()
{
    RestaurarTabelas();
    FGravador = std::make_unique<TGravadorMensagens>();
}

// Runs after every row and slot, including rows that failed a check.
void TestConcorrencia::cleanup()
{
    RemoverGatilhos();
    FGravador.reset();
}

// Filters requests by the given number within a window that runs from 60 days before today up to
// today, with both dates written as dd/MM/yyyy, and EmColeta set to the pattern "%%". Each call
// goes through a new factory and reopens, which is how the matrix gives two clients separate reads
// of the same row.
std::shared_ptr<IModelEntidade> TestConcorrencia::Solicitacoes(const QString &ANumero)
{
    auto entidade = TModelFactory::New()->Entidade()->Solicitacao();
    entidade->Params(u"Consulta"_s, ANumero)
        .Params(u"DataInicial"_s, QDate::currentDate().addDays(-60).toString(u"dd/MM/yyyy"_s))
        .Params(u"DataFinal"_s, QDate::currentDate().toString(u"dd/MM/yyyy"_s))
        .Params(u"EmColeta"_s, u"%%"_s)
        .OpenParams()
        .SetConfig();
    return entidade;
}

// Opens the dispatch list with Consulta "%" and status "1". removerExpedicao then locates dispatch
// 1 inside this list.
std::shared_ptr<IModelEntidade> TestConcorrencia::Expedicoes()
{
    auto entidade = TModelFactory::New()->Entidade()->Expedicao();
    entidade->Params(u"Consulta"_s, u"%"_s).Params(u"status"_s, u"1"_s).OpenParams().SetConfig();
    return entidade;
}

// A code of 0 or less skips Locate and leaves the cursor where Open put it; novoUsuario passes 0
// because it inserts a new row anyway. A positive code moves the cursor to that user, so a later
// Salvar or Delete acts on it.
std::shared_ptr<IModelEntidade> TestConcorrencia::Usuarios(int ACodigo)
{
    auto entidade = TModelFactory::New()->Entidade()->Usuario();
    entidade->Open().SetConfig();
    if (ACodigo > 0)
        entidade->DataSet().Locate(u"CODIGO"_s, ACodigo);
    return entidade;
}

// Edit is called only from dsBrowse, so a row that Insert has already put into insert mode stays
// an insert. QMap walks its keys in sorted order, so fields are set alphabetically and not in the
// order written at the call. The method is static, so TAcao lambdas can call it while holding only
// the entity.
void TestConcorrencia::Salvar(const std::shared_ptr<IModelEntidade> &AEntidade, const QMap<QString, QVariant> &AValores)
{
    if (AEntidade->DataSet().State() == TDataSetState::dsBrowse)
        AEntidade->Edit();
    for (auto it = AValores.cbegin(); it != AValores.cend(); ++it)
        AEntidade->DataSet().FieldByName(it.key()).SetValue(it.value());
    AEntidade->Post();
    AEntidade->ApplyUpdates();
}

// Every %1 takes the same code: 80 gives login adm80 and name Administradora 80, with the rights
// Sub_Usuario and Cadastro. This yields a second active holder of Sub_Usuario next to user 1.
void TestConcorrencia::NovoAdministrador(int ACodigo)
{
    Sql(u"insert into cad_usuario (CODIGO, USUARIO, NOME_COMPLETO, STATUS) values (%1, 'adm%1', 'Administradora %1', 1); "
        "insert into cad_usuarios_permissoes (ID_USUARIO, ACESSO) values (%1, 'Sub_Usuario'), (%1, 'Cadastro')"_s
            .arg(ACodigo));
}

// Building the list runs no SQL. Every entry holds lambdas, and entities are opened or rows read
// only when matriz calls Preparar or Abrir. Each entry's position is its row's key from
// matriz_data, so the order must stay the same between calls.
QList<TestConcorrencia::TCaso> TestConcorrencia::Casos()
{
    // Actions built only from services read nothing at open time. Both clients make the same call
    // with the same target number, so the second one meets the row the first has just created.
    const auto copiarSolicitacao = [] {
        return TAcao([] {
            TModelFactory::New()->Solicitacao()->SalvarComo()->IDSolicitacaoPesquisa(1)
                .NewNumeroSolicitacao(u"SE-9000/2026"_s).SalvarComo();
        });
    };
    const auto copiarProposta = [] {
        return TAcao([] {
            TPropostaFactory::New()->SalvarComo()->IDPropostaPesquisa(1).NewNumeroProposta(u"900/2026"_s).SalvarComo();
        });
    };
    const auto importar = [] {
        return TAcao([] {
            TModelFactory::New()->Solicitacao()->ImportProposta()->IDPropostaPesquisa(2).IDSoliticatacao(2)
                .ImportPropostaPontoColeta();
        });
    };
    const auto addParametrosSolicitacao = [] {
        return TAcao([] {
            TModelFactory::New()->Solicitacao()->AddParametrosPortaria()->IdSolicitacao(u"2"_s).IdPontoColeta(u"40"_s)
                .IdPortaria(u"1"_s).CodIdentificador(u"ZZ11AA"_s).AddParametros();
        });
    };
    const auto addParametrosProposta = [] {
        return TAcao([] {
            TPropostaFactory::New()->addParametrosPortaria()->IDProposta(2).IDPontoColeta(40).IDPesquisaPortaria(1)
                .CodIdentificador(u"ZZ11AA"_s).addParametrosPortaria();
        });
    };
    // Reads row SE-0101/2025 when opened and saves later, so the save goes over what was read at
    // open time, not what is stored by then.
    const auto editarDistancia = [this] {
        auto entidade = Solicitacoes(u"SE-0101/2025"_s);
        return TAcao([entidade] { Salvar(entidade, {{u"DIST_APRO_LAB"_s, u"99 km"_s}}); });
    };
    const auto editarObs = [this] {
        auto entidade = Solicitacoes(u"SE-0101/2025"_s);
        return TAcao([entidade] { Salvar(entidade, {{u"OBS"_s, u"Obs de B"_s}}); });
    };
    // Returns an Abrir rather than an action, so the number and proposal are fixed when the list
    // is built and the row is read only inside matriz. The action posts the new
    // COD_PROPOSTA_COMERCIAL and PROPOSTA 'N' to the local row. It then hands the whole dataset to
    // the TrocarProposta service, keyed by the row's CODIGO; no ApplyUpdates is called here.
    const auto trocarProposta = [this](const QString &ANumero, int AProposta) {
        return [this, ANumero, AProposta] {
            auto entidade = Solicitacoes(ANumero);
            return TAcao([entidade, AProposta] {
                TDataSet &dados = entidade->DataSet();
                entidade->Edit();
                dados.FieldByName(u"COD_PROPOSTA_COMERCIAL"_s).SetValue(AProposta);
                dados.FieldByName(u"PROPOSTA"_s).SetValue(u"N"_s);
                entidade->Post();
                TModelFactory::New()->Solicitacao()->TrocarProposta()
                    ->IdSolicitacao(dados.FieldByName(u"CODIGO"_s).AsString())
                    .Salvar(dados);
            });
        };
    };
    // Like trocarProposta, this returns an Abrir, so the request row is read only when matriz
    // opens each client.
    const auto excluirSolicitacao = [this](const QString &ANumero) {
        return [this, ANumero] {
            auto entidade = Solicitacoes(ANumero);
            return TAcao([entidade] { entidade->Delete(); });
        };
    };
    // Each client inserts an open dispatch (STATUS 1) for request 2, with times taken when its
    // action runs. The case expects only one open dispatch afterwards.
    const auto novaExpedicao = [this] {
        auto entidade = Expedicoes();
        return TAcao([entidade] {
            entidade->Insert();
            Salvar(entidade, {{u"COD_SOLICITACAO"_s, 2}, {u"NUMERO_SOLICITACAO"_s, u"SE-0102/2025"_s},
                              {u"COD_CLIENTE"_s, 2}, {u"FUNCIONARIO"_s, 1},
                              {u"DATASAIDA"_s, QDateTime::currentDateTime()},
                              {u"DATACADASTRO"_s, QDateTime::currentDateTime()}, {u"STATUS"_s, 1}});
        });
    };
    // Opens the equipment row of dispatch 1 with the given serial. Both clients mark that same
    // item as returned by user 1.
    const auto devolverPatrimonio = [] {
        auto entidade = TModelFactory::New()->Entidade()->ExpedicaoPatrimonio();
        entidade->Params(u"Consulta"_s, u"1"_s).Params(u"Serie"_s, u"HI98194-2201"_s).OpenParams().SetConfig();
        return TAcao([entidade] {
            Salvar(entidade, {{u"VOLTOU"_s, true}, {u"USUARIO_ENTRADA"_s, 1},
                              {u"DATA_ENTRADA"_s, QDateTime::currentDateTime()}});
        });
    };
    const auto finalizarExpedicao = [] {
        return TAcao([] {
            TModelFactory::New()->Expedicao()->UpdateExpedicao()->CodigoExpedicao(u"1"_s).Status(false).Update();
        });
    };
    // Locate runs at open time, so each client already holds dispatch 1 as its current row before
    // either one deletes it.
    const auto removerExpedicao = [this] {
        auto entidade = Expedicoes();
        entidade->DataSet().Locate(u"CODIGO"_s, 1);
        return TAcao([entidade] { entidade->Delete(); });
    };
    // The amount goes in as text with a decimal comma, "445,00".
    const auto faturar = [] {
        return TAcao([] {
            TModelUtilsFinanceiroFaturar::New()->IdSolicitacao(u"2"_s).IdCliente(u"2"_s).NFSe(u"2026/1"_s)
                .Valor(u"445,00"_s).VencimentoBoleto(QDate::currentDate()).IdFormaPag(u"2"_s).IdCondicaoPag(u"3"_s)
                .Faturar();
        });
    };
    // Reads the highest CODIGO of finan_contas_receber when opened, which is after the settlement
    // case's Preparar has inserted its parcel. Both actions capture that same code.
    const auto baixar = [this] {
        const QString parcela = Um(u"select max(CODIGO) from finan_contas_receber"_s);
        return TAcao([parcela] {
            TModelUtilsFinanceiroBaixar::New(TModelUtilsFinanceiroBaixar::TTipo::Receber)
                ->Codigo(parcela).Valor(TMoney(100)).IDConta(u"1"_s).IDPessoa(u"1"_s)
                .Descricao(u"Baixa concorrente"_s).Baixar();
        });
    };
    // Moves 100 from account 2 to account 1. The transfer case runs this twice with no refusal, so
    // the expected 1550.00 and 27280.00 each lie 200 away from starting balances of 1350.00 and
    // 27480.00.
    const auto transferir = [] {
        return TAcao([] {
            TModelUtilsFinanceiroTransferir::New()->ContaSai(u"2"_s, u"Banco do Brasil - Movimento"_s)
                .ContaEntra(u"1"_s, u"Caixa Interno"_s).Descricao(u"Suprimento"_s).Valor(TMoney(100)).Transferir();
        });
    };
    // No permission is added to the controller before SalvarPermissoes. The matching case revokes
    // user 80 first, then user 1, and expects only user 1 to keep Sub_Usuario.
    const auto revogarTudo = [](int AUsuario) {
        return [AUsuario] {
            auto controle = TModelControleAcesso::New();
            controle->IdUsuario(QString::number(AUsuario));
            return TAcao([controle] { controle->SalvarPermissoes(); });
        };
    };
    // Sets STATUS to 0 on the located user through the entity, so the refusal reaches the second
    // client as a save error.
    const auto desativar = [this](int AUsuario) {
        return [this, AUsuario] {
            auto entidade = Usuarios(AUsuario);
            return TAcao([entidade] { Salvar(entidade, {{u"STATUS"_s, 0}}); });
        };
    };
    const auto excluirUsuario = [this](int AUsuario) {
        return [this, AUsuario] {
            auto entidade = Usuarios(AUsuario);
            return TAcao([entidade] { entidade->Delete(); });
        };
    };
    // Both clients insert the login duplo, and the case expects a single row with it.
    const auto novoUsuario = [this] {
        auto entidade = Usuarios(0);
        return TAcao([entidade] {
            entidade->Insert();
            Salvar(entidade, {{u"USUARIO"_s, u"duplo"_s}, {u"NOME_COMPLETO"_s, u"Usuário duplo"_s},
                              {u"FUNCAO"_s, u"Técnico"_s}, {u"STATUS"_s, 1}});
        });
    };
    // Always acts on user 1 with velha as the current password. The password case's Preparar
    // stores velha's hash first.
    const auto mudarSenha = [](const QString &ANova) {
        return [ANova] {
            return TAcao([ANova] {
                TModelUsuarioMudarSenha::New()->IdUsuario(u"1"_s).SenhaAtual(u"velha"_s).NovaSenha(ANova)
                    .ConfirmaSenha(ANova).MudarSenha();
            });
        };
    };
    // Used as a Preparar. It adds collection point 40 to record 2 of the given table, with
    // resolution 1, identifier ZZ11AA and ADD_PARAMETRO 'N', which are the values that both
    // add-parameter actions target.
    const auto pontoNovo = [this](const QString &ATabela, const QString &AColuna) {
        return [this, ATabela, AColuna] {
            Sql(u"insert into %1 (CODIGO, %2, LOCAL_COLETA, COD_PORTARIA, COD_IDENTIFICADOR, ADD_PARAMETRO) "
                "values (40, 2, 'Novo ponto', 1, 'ZZ11AA', 'N')"_s.arg(ATabela, AColuna));
        };
    };

    // Each entry reads: name, Preparar, Abrir, AbrirSegundo, Recusa, Conferir, Esperado. Conferir
    // output puts a tab between columns. In the import case, "1\t1\tS" means both count
    // comparisons held and PROPOSTA is S. In the dispatch remove case, "0\t0\t0,0" also covers the
    // group_concat of both equipment rows.
    return {
        {u"save"_s, {}, editarDistancia, editarObs, u"Erro ao salvar o registro:\rEste registro foi alterado por outro usuário"_s,
         u"select DIST_APRO_LAB, OBS from solicitacao_ensaio where CODIGO = 1"_s, u"99 km"_s},
        {u"delete"_s, {}, excluirSolicitacao(u"SE-0102/2025"_s), {},
         u"Este registro foi alterado ou excluído por outro usuário"_s,
         u"select count(*) from solicitacao_ensaio where CODIGO = 2"_s, u"0"_s},
        {u"request copy"_s, {}, copiarSolicitacao, {}, u"Já existe uma solicitação com o número \"SE-9000/2026\""_s,
         u"select count(*) from solicitacao_ensaio where NUMERO_SOLICIT = 'SE-9000/2026'"_s, u"1"_s},
        {u"proposal copy"_s, {}, copiarProposta, {}, u"Já existe uma proposta com o número \"900/2026\""_s,
         u"select count(*) from proposta_comercial where N_PROPOSTA = '900/2026'"_s, u"1"_s},
        {u"import"_s, {}, importar, {}, u"Os dados desta proposta já foram importados"_s,
         u"select (select count(*) from solicitacao_ponto_coleta where COD_SOLICITACAO_ENSAIO = 2) = "
         "(select count(*) from proposta_ponto_coleta where COD_PROPOSTA_COMERCIAL = 2), "
         "(select count(*) from solicitacao_parametro where COD_SOLICITACAO_ENSAIO = 2) = "
         "(select count(*) from proposta_parametro where COD_PROPOSTA_COMERCIAL = 2), "
         "(select PROPOSTA from solicitacao_ensaio where CODIGO = 2)"_s,
         u"1\t1\tS"_s},
        {u"add parameters (request)"_s, pontoNovo(u"solicitacao_ponto_coleta"_s, u"COD_SOLICITACAO_ENSAIO"_s),
         addParametrosSolicitacao, {}, u"Os parâmetros da portaria já foram adicionados"_s,
         u"select count(*) from solicitacao_parametro where COD_SOLICITACAO_PONTO_COLETA = 40"_s, u"8"_s},
        {u"add parameters (proposal)"_s, pontoNovo(u"proposta_ponto_coleta"_s, u"COD_PROPOSTA_COMERCIAL"_s),
         addParametrosProposta, {}, u"Os parâmetros da portaria já foram adicionados"_s,
         u"select count(*) from proposta_parametro where COD_PROPOSTA_PONTO_COLETA = 40"_s, u"8"_s},
        // The user who read 28 km changes the proposal: the other's edit stays.
        {u"proposal change after an edit"_s, {}, editarDistancia, trocarProposta(u"SE-0101/2025"_s, 2),
         u"Erro ao salvar o registro:\rEste registro foi alterado por outro usuário"_s,
         u"select DIST_APRO_LAB, COD_PROPOSTA_COMERCIAL, (select count(*) from solicitacao_ponto_coleta "
         "where COD_SOLICITACAO_ENSAIO = 1) from solicitacao_ensaio where CODIGO = 1"_s,
         u"99 km\t1\t2"_s},
        {u"proposal change after a delete"_s, {}, excluirSolicitacao(u"SE-0102/2025"_s),
         trocarProposta(u"SE-0102/2025"_s, 1), u"Erro ao salvar o registro:\rEste registro foi excluído por outro usuário"_s,
         u"select count(*) from solicitacao_ensaio where CODIGO = 2"_s, u"0"_s},
        {u"dispatch save"_s, {}, novaExpedicao, {}, u"Erro ao salvar o registro:\rEsta solicitação já saiu para coleta"_s,
         u"select count(*), (select EM_COLETA from solicitacao_ensaio where CODIGO = 2) from expedicao_saida "
         "where COD_SOLICITACAO = 2 and STATUS = 1"_s,
         u"1\t1"_s},
        {u"dispatch return"_s, {}, devolverPatrimonio, {},
         u"Erro ao salvar o registro:\rEste registro foi alterado por outro usuário"_s,
         u"select count(*) from expedicao_patrimonio where EXPEDICAO_SAIDA = 1 and VOLTOU = 1"_s, u"1"_s},
        {u"dispatch finalize"_s, {}, finalizarExpedicao, {}, u"Esta expedição foi finalizada ou excluída"_s,
         u"select STATUS, (select EM_COLETA from solicitacao_ensaio where CODIGO = 1) from expedicao_saida "
         "where CODIGO = 1"_s,
         u"0\t0"_s},
        {u"dispatch remove"_s, {}, removerExpedicao, {}, u"Esta expedição foi excluída por outro usuário"_s,
         u"select count(*), (select EM_COLETA from solicitacao_ensaio where CODIGO = 1), "
         "(select group_concat(EMUSO order by CODIGO) from cad_patrimonio where CODIGO in (1, 2)) "
         "from expedicao_saida where CODIGO = 1"_s,
         u"0\t0\t0,0"_s},
        {u"invoicing"_s, {}, faturar, {}, u"Esta solicitação já foi faturada por outro usuário"_s,
         u"select count(*), (select count(*) from finan_contas_receber where SOLICITACAO = 2) "
         "from finan_faturamento where COD_SOLICITACAO = 2"_s,
         u"1\t3"_s},
        {u"settlement"_s,
         [this] {
             // Adds one open parcel (SITUACAO 'A') of 100 for client 1, due today. baixar then
             // picks it up as the highest CODIGO.
             Sql(u"insert into finan_contas_receber (DATA_VENCIMENTO, CLIENTE, VALOR, JUROSMULTA, VALORTOTAL, "
                 "QTDPARCELAS, SITUACAO) values (CURRENT_DATE, 1, 100, 0, 100, '1/1', 'A')"_s);
         },
         baixar, {}, u"Esta parcela já foi baixada"_s,
         u"select count(*), (select SALDO_ATUAL from cad_contas where CODIGO = 1) from finan_transacoes "
         "where DESCRICAO = 'Baixa concorrente'"_s,
         u"1\t1450.00"_s},
        // Two transfers are two movements: both count, neither balance is lost.
        {u"transfer"_s, {}, transferir, {}, QString(),
         u"select group_concat(SALDO_ATUAL order by CODIGO) from cad_contas where CODIGO in (1, 2)"_s,
         u"1550.00,27280.00"_s},
        {u"permission save"_s, [this] { NovoAdministrador(80); }, revogarTudo(80), revogarTudo(1),
         u"Este é o último usuário ativo com acesso a \"Usuários\""_s,
         u"select group_concat(ID_USUARIO) from cad_usuarios_permissoes where ACESSO = 'Sub_Usuario'"_s, u"1"_s},
        {u"user deactivate"_s, [this] { NovoAdministrador(80); }, desativar(80), desativar(1),
         u"Erro ao salvar o registro:\rEste é o último usuário ativo com acesso a \"Usuários\""_s,
         u"select group_concat(CODIGO order by CODIGO) from cad_usuario where STATUS = 1"_s, u"1"_s},
        {u"user delete"_s, [this] { NovoAdministrador(80); }, excluirUsuario(80), excluirUsuario(1),
         u"Este é o último usuário ativo com acesso a \"Usuários\""_s,
         u"select group_concat(CODIGO order by CODIGO), (select count(*) from cad_usuarios_permissoes "
         "where ID_USUARIO = 1) > 0 from cad_usuario"_s,
         u"1\t1"_s},
        {u"user login"_s, {}, novoUsuario, {}, u"Erro ao salvar o registro:\rJá existe um usuário com o login \"duplo\""_s,
         u"select count(*) from cad_usuario where USUARIO = 'duplo'"_s, u"1"_s},
        // The second station checks the old password against what is stored
        // by then: the first one's new password.
        {u"password change"_s,
         [this] {
             // Stores velha's hash for user 1 so the first change passes its check. The case then
             // expects the stored value to be in the pbkdf2-sha256$ form.
             Sql(u"update cad_usuario set SENHA = '%1' where CODIGO = 1"_s.arg(TModelSenha::Gerar(u"velha"_s, 1000)));
         },
         mudarSenha(u"nova-A"_s), mudarSenha(u"nova-B"_s), u"Senha atual incorreta!"_s,
         u"select count(*) from cad_usuario where CODIGO = 1 and SENHA like 'pbkdf2-sha256$%'"_s, u"1"_s},
    };
}

// Each row is named by Nome and carries only an index into Casos(), which matriz uses to rebuild
// the same case.
void TestConcorrencia::matriz_data()
{
    QTest::addColumn<int>("caso");
    const QList<TCaso> casos = Casos();
    for (qsizetype i = 0; i < casos.size(); ++i)
        QTest::newRow(qPrintable(casos.at(i).Nome)) << int(i);
}

// The case is rebuilt from a fresh Casos() call, so its entities are opened here, after init has
// run and after the case's own Preparar.
void TestConcorrencia::matriz()
{
    QFETCH(int, caso);
    const TCaso c = Casos().at(caso);
    if (c.Preparar)
        c.Preparar();
    // Both read before either acts: the second one's state is stale.
    const TAcao primeiro = c.Abrir();
    // An empty AbrirSegundo makes the second client repeat the first one's operation on its own
    // fresh read.
    const TAcao segundo = c.AbrirSegundo ? c.AbrirSegundo() : c.Abrir();
    primeiro();
    // With no refusal expected, the second action must complete without throwing.
    if (c.Recusa.isEmpty()) {
        segundo();
    } else {
        // The message must begin with Recusa. On a mismatch, QVERIFY2 prints the message that was
        // actually raised.
        const ExceptionQuenlora e = Levantada(segundo);
        QVERIFY2(e.Mensagem().startsWith(c.Recusa), qPrintable(e.Mensagem()));
    }
    // The outcome is queried in both branches, so a refusal that still left rows changed also
    // fails the row.
    QCOMPARE(Sql(c.Conferir), c.Esperado);
}

// ------------------------------------------------------------------ the cases one by one

namespace {

// The service's query, except that just before a batch goes out something
// else happens on the database: another user's write landing between this
// user's check and this user's save.
class TQueryComIntruso final : public iModelConnectionQuery {
public:
    // The wrapped query comes from TModelConnectionQueryRDW::New(). Every other member forwards to
    // it and returns the wrapper, so chained calls keep going through this object.
    explicit TQueryComIntruso(std::function<void()> AIntruso) : FReal(TModelConnectionQueryRDW::New()), FIntruso(std::move(AIntruso)) {}
    iModelConnectionQuery &AddSQL(const QString &ASQL) override { FReal->AddSQL(ASQL); return *this; }
    TDataSet &DataSet() override { return FReal->DataSet(); }
    iModelConnectionQuery &ExecuteSQL(const QString &ASQL) override { FReal->ExecuteSQL(ASQL); return *this; }
    iModelConnectionQuery &OpenSQL(const QString &ASQL) override { FReal->OpenSQL(ASQL); return *this; }
    iModelConnectionQuery &OpenSQL() override { FReal->OpenSQL(); return *this; }
    iModelConnectionQuery &OpenTable(const QString &AName) override { FReal->OpenTable(AName); return *this; }
    iModelConnectionQuery &Params(const QString &AName, const QString &AValue) override
    {
        FReal->Params(AName, AValue);
        return *this;
    }
    iModelConnectionQuery &ParamNull(const QString &AName) override { FReal->ParamNull(AName); return *this; }
    [[nodiscard]] qint64 RowsAffected() const override { return FReal->RowsAffected(); }
    [[nodiscard]] qint64 LastInsertId() const override { return FReal->LastInsertId(); }
    QList<TBatchResult> ExecuteBatch(const QList<TBatchStatement> &AStatements) override
    {
        // std::exchange empties FIntruso before the old function runs. The intruder therefore
        // fires once, just before the first batch, and any later batch goes straight to the real
        // query.
        if (FIntruso)
            std::exchange(FIntruso, {})();
        return FReal->ExecuteBatch(AStatements);
    }

private:
    std::shared_ptr<iModelConnectionQuery> FReal;
    std::function<void()> FIntruso;
};

} // namespace

void TestConcorrencia::administradoresAoMesmoTempo()
{
    // Both checks pass (two administrators), then the other revocation lands
    // before this one's batch: the check inside the batch stops it.
    NovoAdministrador(80);
    // The intruder deletes user 1's Sub_Usuario, which leaves user 80 the only holder at the
    // moment this batch runs.
    auto controle = TModelControleAcesso::New(std::make_shared<TQueryComIntruso>([this] {
        Sql(u"delete from cad_usuarios_permissoes where ID_USUARIO = 1 and ACESSO = 'Sub_Usuario'"_s);
    }));
    controle->IdUsuario(u"80"_s);
    const ExceptionQuenlora e = Levantada([&] { controle->SalvarPermissoes(); });
    QCOMPARE(e.Mensagem(), TModelControleAcesso::MensagemUltimoAdministrador());
    // Both of user 80's rights remain, listed in ACESSO order, so the refused batch left no
    // partial change.
    QCOMPARE(Sql(u"select group_concat(ACESSO order by ACESSO) from cad_usuarios_permissoes where ID_USUARIO = 80"_s),
             u"Cadastro,Sub_Usuario"_s);
}

void TestConcorrencia::senhaTrocadaEntreConferenciaEGravacao()
{
    // The other station's change lands first: this one, typing the old
    // password, must not overwrite it. The service checks and writes in one
    // step, guarded by the value it checked, so no client can come between.
    Sql(u"update cad_usuario set SENHA = '%1' where CODIGO = 1"_s.arg(TModelSenha::Gerar(u"velha"_s, 1000)));
    const QString outra = TModelSenha::Gerar(u"da-outra"_s, 1000);
    // The hash is overwritten before MudarSenha runs, so the stored value no longer matches velha.
    Sql(u"update cad_usuario set SENHA = '%1' where CODIGO = 1"_s.arg(outra));
    auto mudar = TModelUsuarioMudarSenha::New();
    const ExceptionQuenlora e = Levantada([&] {
        mudar->IdUsuario(u"1"_s).SenhaAtual(u"velha"_s).NovaSenha(u"minha"_s).ConfirmaSenha(u"minha"_s).MudarSenha();
    });
    QCOMPARE(e.Mensagem(), u"Senha atual incorreta!"_s);
    // An exact match with outra shows that the refused change left the stored hash untouched.
    QCOMPARE(Um(u"select SENHA from cad_usuario where CODIGO = 1"_s), outra);
}

void TestConcorrencia::solicitacaoComExpedicaoAbertaNaoSeExclui()
{
    // A snapshot is taken before and compared after, so the refusal must also leave the data
    // unchanged, not just throw.
    const QString antes = Fotografia();
    auto entidade = Solicitacoes(u"SE-0101/2025"_s);
    const ExceptionQuenlora e = Levantada([&] { entidade->Delete(); });
    // Only the start and the end are fixed; the middle holds the dispatch's departure, which
    // depends on stored data.
    QVERIFY2(e.Mensagem().startsWith(u"Esta solicitação não pode ser excluída: a expedição nº 1, saída em "_s),
             qPrintable(e.Mensagem()));
    QVERIFY2(e.Mensagem().endsWith(u" ainda está aberta para ela. Finalize ou exclua a expedição antes."_s),
             qPrintable(e.Mensagem()));
    QCOMPARE(Fotografia(), antes);

    // A dispatch opened by another user after this list was read stops the
    // delete inside its batch.
    auto outra = Solicitacoes(u"SE-0102/2025"_s);
    Sql(u"insert into expedicao_saida (COD_SOLICITACAO, NUMERO_SOLICITACAO, FUNCIONARIO, DATASAIDA, STATUS, USUARIO) "
        "values (2, 'SE-0102/2025', 1, now(), 1, 1)"_s);
    // The snapshot is retaken after the insert, so the comparison covers only what Delete might
    // have changed.
    const QString depois = Fotografia();
    QVERIFY(Levantada([&] { outra->Delete(); }).Mensagem().startsWith(u"Esta solicitação não pode ser excluída"_s));
    QCOMPARE(Fotografia(), depois);
}

void TestConcorrencia::solicitacaoDevolvidaSaiDeNovo()
{
    // Finalizing dispatch 1 clears EM_COLETA on request 1. The new dispatch below then sets it
    // again.
    TModelFactory::New()->Expedicao()->UpdateExpedicao()->CodigoExpedicao(u"1"_s).Status(false).Update();
    QCOMPARE(Sql(u"select STATUS, (select EM_COLETA from solicitacao_ensaio where CODIGO = 1) from expedicao_saida "
                 "where CODIGO = 1"_s),
             u"0\t0"_s);
    auto entidade = Expedicoes();
    entidade->Insert();
    Salvar(entidade, {{u"COD_SOLICITACAO"_s, 1}, {u"NUMERO_SOLICITACAO"_s, u"SE-0101/2025"_s}, {u"COD_CLIENTE"_s, 1},
                      {u"FUNCIONARIO"_s, 1}, {u"DATASAIDA"_s, QDateTime::currentDateTime()}, {u"STATUS"_s, 1}});
    QCOMPARE(Sql(u"select count(*), (select EM_COLETA from solicitacao_ensaio where CODIGO = 1) from expedicao_saida "
                 "where COD_SOLICITACAO = 1 and STATUS = 1"_s),
             u"1\t1"_s);
    // Removing the old, finalized dispatch leaves the new one holding it.
    auto antigas = TModelFactory::New()->Expedicao()->ExcluirExpedicao();
    antigas->CodigoExpedicao(u"1"_s).CodigoSolicitacao(u"1"_s).Excluir();
    // EM_COLETA stays 1 after the old dispatch goes, because the new open dispatch still holds
    // request 1.
    QCOMPARE(Um(u"select EM_COLETA from solicitacao_ensaio where CODIGO = 1"_s), u"1"_s);
}

void TestConcorrencia::addParametrosNaoRepeteOsDoPonto()
{
    // A parameter typed by hand that the resolution also lists is not added twice.
    Sql(u"insert into solicitacao_ponto_coleta (CODIGO, COD_SOLICITACAO_ENSAIO, COD_PORTARIA, COD_IDENTIFICADOR, "
        "ADD_PARAMETRO) values (40, 2, 1, 'ZZ11AA', 'N'); "
        "insert into solicitacao_parametro (COD_SOLICITACAO_PONTO_COLETA, COD_SOLICITACAO_ENSAIO, COD_PARAMETRO, "
        "COD_IDENTIFICADOR) select 40, 2, COD_PARAM, 'ZZ11AA' from cad_portaria_param where COD_PORTARIA = 1 "
        "order by CODIGO limit 1"_s);
    // One of resolution 1's parameters is already on point 40, so the service must add only the
    // others. A count that equals the distinct count, 8 and 8, means no parameter appears twice.
    TModelFactory::New()->Solicitacao()->AddParametrosPortaria()->IdSolicitacao(u"2"_s).IdPontoColeta(u"40"_s)
        .IdPortaria(u"1"_s).CodIdentificador(u"ZZ11AA"_s).AddParametros();
    QCOMPARE(Sql(u"select count(*), count(distinct COD_PARAMETRO) from solicitacao_parametro "
                 "where COD_SOLICITACAO_PONTO_COLETA = 40"_s),
             u"8\t8"_s);
}

void TestConcorrencia::contatoDaSolicitacaoGravado()
{
    auto entidade = Solicitacoes(u"SE-0102/2025"_s);
    // Salvar puts the browsing row into edit mode before setting CONTATO, then posts and applies
    // it.
    Salvar(entidade, {{u"CONTATO"_s, u"Fulana de Tal"_s}});
    QCOMPARE(Um(u"select CONTATO from solicitacao_ensaio where CODIGO = 2"_s), u"Fulana de Tal"_s);
    // Read again, as the window does when it opens.
    QCOMPARE(Solicitacoes(u"SE-0102/2025"_s)->DataSet().FieldByName(u"CONTATO"_s).AsString(), u"Fulana de Tal"_s);
    // The copy keeps it.
    const int copia = TModelFactory::New()->Solicitacao()->SalvarComo()->IDSolicitacaoPesquisa(2)
                          .NewNumeroSolicitacao(u"SE-0103/2025"_s).SalvarComo();
    // SalvarComo returned the new row's CODIGO, which is used here to find the copy.
    QCOMPARE(Um(u"select CONTATO from solicitacao_ensaio where CODIGO = %1"_s.arg(copia)), u"Fulana de Tal"_s);
}

// The moc output included after this line supplies the Q_OBJECT code for TestConcorrencia, which
// is declared in this .cpp.
QUENLORA_CLIENT_TEST_MAIN(TestConcorrencia, QCoreApplication)
#include "tst_concorrencia.moc"
