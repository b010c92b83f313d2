/*
 * Copies a stored request into a new one under a new number: its header row, its analyses, its
 * collection points and each point's parameters. TModelUtilsSolicitacaoSalvarComo runs the four
 * source reads together, then passes each query to a part object. Each part queues its inserts
 * into one shared TModelUtilsLote, which is executed only at the end. A part can also run alone:
 * if Fonte was not called first, it opens its own query by the source request's code, tracked by
 * an FLida flag that Fonte sets and the next run clears. Insert returns a TChave that children
 * carry as their parent link, and after execution Codigo turns it into the stored code.
 */
#include "model/utils/solicitacao/TModelUtilsSolicitacaoSalvarComo.h"

#include "model/data/TDataSet.h"
#include "model/data/TField.h"
#include "model/utils/TGuardas.h"
#include "model/utils/proposta/TModelUtilsComum.h"
#include "model/utils/solicitacao/TModelUtilsSolicitacaoComum.h"

#include <QScopeGuard>
#include <utility>

using namespace Qt::StringLiterals;
using namespace TModelUtilsComum;
using namespace TModelUtilsSolicitacaoComum;
using namespace TModelUtilsDocumento;

namespace {

// Every named parameter here gets a value: NuSolicitacao, Financeiro, EmColeta and IdUsuario are
// set in CriarSolicitacao, and all the others through kColunasSolicitacao. A parameter added here
// needs an entry in one of the two places, spelled exactly as it is written here.
const QString kInsertSolicitacao =
    u"INSERT INTO solicitacao_ensaio SET ID_ENGENHEIRO = :ENGENHEIRO,SOLICIT_CLIENTE = :Cliente,"
    "NUMERO_SOLICIT = :NuSolicitacao,COD_PROPOSTA_COMERCIAL = :IdProposta,PROP_COMERCIAL = :PropComercial,"
    "COPIARPROPOSTA = :CopiarProposta,PROPOSTA = :Proposta,USO_PREVISTO = :UsoPrevisto,EXIGENCIA = :Exigencia,"
    "DIST_APRO_LAB = :Distancia,AMOSTRAGEM = :Amostragem,QTD_AMOSTRA = :QtdAmostra,PRAZO_COLETA = :PrazoColeta,"
    "REALIZA_ENSAIOS = :Ensaios,FORMA_ENTREGA_REL = :EntregaRel,FORMA_AUT_CLIENTE = :AutCliente,"
    "RESULTADO_AVALIACAO = :Resultado,AGENDAMENTO = :Agendamento,RESPONSAVEL_ATENDIMENTO = :Responsavel,"
    "VALOR_TOTAL = :ValorTotal,COD_FORMA_PAGAMENTO = :IdFormaPaga,FORMA_PAGAMENTO = :FomaPagamento,OBS = :Obs,"
    "ADD_PONTO_COLETA = :AddPontoColeta,ADD_PARAMETROS = :AddParametros,STATUS = :Status,"
    "FINANCEIRO = :Financeiro,DATA_FECHAMENTO = :DtFechamento,DATA_REABERTURA = :DtReabertura,"
    "USUARIO_FECHAMENTO = :UsuFechamento,USUARIO_REABERTURA = :UsuReabertura,EM_COLETA = :EmColeta,"
    "COLETOU = :Coletou,CONTATO = :Contato,ID_USUARIO = :IdUsuario"_s;
// IdSolicitacao is the name that kAnalises gives for the new request's key, and CodAnalise and
// AnaliseCritica come from its column list.
const QString kInsertAnalise =
    u"INSERT INTO solicitacao_analise SET COD_SOLICITACAO = :IdSolicitacao, COD_ANALISE = :CodAnalise, "
    "ANALISE_CRITICA = :AnaliseCritica,ID_USUARIO = :IdUsuario"_s;
// CodIdentificador has no entry in kPontos' column list, so its value does not come from the
// source point's row through that list.
const QString kInsertPonto =
    u"INSERT INTO solicitacao_ponto_coleta SET COD_SOLICITACAO_ENSAIO = :IdSolicitacao,LOCAL_COLETA = :LocalColeta,"
    "COD_MATRIZ = :IdMatriz,COD_PORTARIA = :IdPortaria,COD_IDENTIFICADOR = :CodIdentificador,"
    "ADD_PARAMETRO = :AddParametro,ID_FRASCO = :IDFrasco,ID_AMOSTRA = :IdAmostra,VALOR_AMOSTRA = :ValorAmostra,"
    "COORD_LONG = :Longitude,COORD_LAT = :Latitude,ID_USUARIO = :IdUsuario"_s;

// The source reads, made by each part on its own or all at once by the copy.
const QString kSelectSolicitacao = u"select * from solicitacao_ensaio se where se.codigo = :Codigo"_s;
// Ordering by codigo keeps the copied analyses in the same order as the source's.
const QString kSelectAnalises =
    u"select * from solicitacao_analise sa where sa.cod_solicitacao = :Codigo order by sa.codigo"_s;
// Ordering by codigo keeps the copied points in the source's order.
const QString kSelectPontos =
    u"select * from solicitacao_ponto_coleta spc where spc.cod_solicitacao_ensaio = :Codigo order by spc.codigo"_s;
// The join lets a single read cover every parameter of the request. Fonte later groups these rows
// by COD_SOLICITACAO_PONTO_COLETA, the source point's code.
const QString kSelectParametros =
    u"select sp.* from solicitacao_parametro sp "
    "inner join solicitacao_ponto_coleta spc on spc.codigo = sp.COD_SOLICITACAO_PONTO_COLETA "
    "where spc.cod_solicitacao_ensaio = :Codigo order by sp.codigo"_s;
// Used both by the standalone header read in CriarSolicitacao and by the combined read in
// SalvarComo.
const QString kPrefixoPesquisa = u"Erro ao pesquisar a solicitação. Retorno do servidor: "_s;

// Shared by kPontos and by the wrap around the parameter read in AddPontoColeta.
const QString kPrefixoPonto = u"Erro ao adicionar os pontos de coleta. Retorno do servidor: "_s;
// Used by the request-wide parameter read and by the per-point fallback read in AddParametros.
const QString kPrefixoPesquisaParametros = u"Erro ao pesquisar os parâmetros. Retorno do servidor: "_s;

// The request tree, as the copy engine sees it.
const QList<TColuna> kColunasSolicitacao{
    {u"ENGENHEIRO"_s, u"ID_ENGENHEIRO"_s},
    {u"Cliente"_s, u"SOLICIT_CLIENTE"_s},
    {u"IdProposta"_s, u"COD_PROPOSTA_COMERCIAL"_s},
    {u"PropComercial"_s, u"PROP_COMERCIAL"_s},
    {u"CopiarProposta"_s, u"COPIARPROPOSTA"_s, TValor::Logico},
    {u"Proposta"_s, u"PROPOSTA"_s},
    {u"UsoPrevisto"_s, u"USO_PREVISTO"_s},
    {u"Exigencia"_s, u"EXIGENCIA"_s},
    {u"Distancia"_s, u"DIST_APRO_LAB"_s},
    {u"Amostragem"_s, u"AMOSTRAGEM"_s},
    {u"QtdAmostra"_s, u"QTD_AMOSTRA"_s},
    {u"PrazoColeta"_s, u"PRAZO_COLETA"_s},
    {u"Ensaios"_s, u"REALIZA_ENSAIOS"_s},
    {u"EntregaRel"_s, u"FORMA_ENTREGA_REL"_s},
    {u"AutCliente"_s, u"FORMA_AUT_CLIENTE"_s},
    {u"Resultado"_s, u"RESULTADO_AVALIACAO"_s},
    {u"Agendamento"_s, u"AGENDAMENTO"_s},
    {u"Responsavel"_s, u"RESPONSAVEL_ATENDIMENTO"_s},
    // Point-decimal text, whatever the workstation's locale.
    {u"ValorTotal"_s, u"VALOR_TOTAL"_s, TValor::Dinheiro},
    {u"IdFormaPaga"_s, u"COD_FORMA_PAGAMENTO"_s},
    {u"FomaPagamento"_s, u"FORMA_PAGAMENTO"_s},
    {u"Obs"_s, u"OBS"_s},
    {u"AddPontoColeta"_s, u"ADD_PONTO_COLETA"_s},
    {u"AddParametros"_s, u"ADD_PARAMETROS"_s},
    {u"Status"_s, u"STATUS"_s},
    {u"DtFechamento"_s, u"DATA_FECHAMENTO"_s, TValor::DataHora},
    {u"DtReabertura"_s, u"DATA_REABERTURA"_s, TValor::DataHora},
    {u"UsuFechamento"_s, u"USUARIO_FECHAMENTO"_s},
    {u"UsuReabertura"_s, u"USUARIO_REABERTURA"_s},
    {u"Coletou"_s, u"COLETOU"_s, TValor::Logico},
    // The contact typed on the request goes with its copy.
    {u"Contato"_s, u"CONTATO"_s}};
// Holds the insert text, the name of the parent-key parameter, the source-to-parameter column map
// and the error prefix for the analyses.
const TNotas kAnalises{kInsertAnalise, u"IdSolicitacao"_s,
                       {{u"CodAnalise"_s, u"COD_ANALISE"_s}, {u"AnaliseCritica"_s, u"ANALISE_CRITICA"_s}},
                       u"Erro ao adicionar as análises. Retorno do servidor: "_s};
// ValorAmostra uses the same TValor::Dinheiro conversion as the header's ValorTotal.
const TPontos kPontos{kInsertPonto, u"IdSolicitacao"_s,
                      {{u"LocalColeta"_s, u"LOCAL_COLETA"_s},
                       {u"IdMatriz"_s, u"COD_MATRIZ"_s},
                       {u"IdPortaria"_s, u"COD_PORTARIA"_s},
                       {u"AddParametro"_s, u"ADD_PARAMETRO"_s},
                       {u"IDFrasco"_s, u"ID_FRASCO"_s},
                       {u"IdAmostra"_s, u"ID_AMOSTRA"_s},
                       {u"ValorAmostra"_s, u"VALOR_AMOSTRA"_s, TValor::Dinheiro},
                       {u"Longitude"_s, u"COORD_LONG"_s},
                       {u"Latitude"_s, u"COORD_LAT"_s}},
                      kPrefixoPonto, u"Erro: "_s};

// A part run alone gets a batch of its own. Because the caller stores the result back into FLote,
// later runs of that part keep the same batch until Lote replaces it.
std::shared_ptr<TModelUtilsLote> LoteOuNovo(const std::shared_ptr<TModelUtilsLote> &ALote)
{
    return ALote ? ALote : TModelUtilsLote::New();
}

} // namespace

// ------------------------------------------------------------------ header

std::shared_ptr<iModelUtilsSolicitacaoSalvarComoAddSolicitacao> TModelUtilsSolicitacaoSalvarComoAddSolicitacao::New()
{
    // The constructor is private, so New is the only way to build one. That is why it uses new and
    // not std::make_shared, which cannot reach a private constructor.
    return std::shared_ptr<iModelUtilsSolicitacaoSalvarComoAddSolicitacao>(new TModelUtilsSolicitacaoSalvarComoAddSolicitacao());
}

iModelUtilsSolicitacaoSalvarComoAddSolicitacao &TModelUtilsSolicitacaoSalvarComoAddSolicitacao::Lote(std::shared_ptr<TModelUtilsLote> AValue)
{
    FLote = std::move(AValue);
    return *this;
}

iModelUtilsSolicitacaoSalvarComoAddSolicitacao &TModelUtilsSolicitacaoSalvarComoAddSolicitacao::IDSolicitacaoPesquisa(int AValue)
{
    FIDSolicitacaoPesquisa = AValue;
    return *this;
}

iModelUtilsSolicitacaoSalvarComoAddSolicitacao &TModelUtilsSolicitacaoSalvarComoAddSolicitacao::Progress(std::shared_ptr<iModelProgresso> AValue)
{
    FProgress = std::move(AValue);
    return *this;
}

iModelUtilsSolicitacaoSalvarComoAddSolicitacao &TModelUtilsSolicitacaoSalvarComoAddSolicitacao::NewNumeroSolicitacao(const QString &AValue)
{
    FNewNumeroSolicitacao = AValue;
    return *this;
}

// Marks the given query as already read, so the next CriarSolicitacao uses its rows and does not
// query the server itself.
iModelUtilsSolicitacaoSalvarComoAddSolicitacao &TModelUtilsSolicitacaoSalvarComoAddSolicitacao::Fonte(std::shared_ptr<iModelConnectionQuery> AValue)
{
    FQuerySource = std::move(AValue);
    FLida = true;
    return *this;
}

TChave TModelUtilsSolicitacaoSalvarComoAddSolicitacao::CriarSolicitacao()
{
    // Stored back, so every insert of this run lands in the same batch, whether the caller's or a
    // new one.
    FLote = LoteOuNovo(FLote);
    // std::exchange returns the flag and clears it, so a source given through Fonte serves one run
    // only. For example, after Fonte(q) the first CriarSolicitacao uses q's rows, and a second one
    // reopens the query by FIDSolicitacaoPesquisa.
    if (!std::exchange(FLida, false))
        Abrir(FQuerySource, kSelectSolicitacao, {{u"Codigo"_s, QString::number(FIDSolicitacaoPesquisa)}},
              kPrefixoPesquisa, QuenloraClassName(), QuenloraUnitName());
    const TDataSet &fonte = FQuerySource->DataSet();
    // When no source row exists, this returns TChave(0) with nothing queued. SalvarComo's Gerada
    // check then stops before any child is copied.
    if (fonte.IsEmpty())
        return TChave(0);

    TBatchStatement insert(kInsertSolicitacao);
    // The columns are filled from the source row first, then the four values below, which are not
    // taken from the source.
    Preencher(insert, fonte, kColunasSolicitacao);
    // The copy gets the caller's new number in place of the source's NUMERO_SOLICIT.
    insert.Param(u"NuSolicitacao"_s, FNewNumeroSolicitacao);
    insert.Param(u"Financeiro"_s, u"NÃO"_s);
    // The copy has no dispatch of its own: marked "in collection" it could
    // never be dispatched nor freed.
    insert.Param(u"EmColeta"_s, u"0"_s);
    // The new row records Usuario() and not the source row's ID_USUARIO.
    insert.Param(u"IdUsuario"_s, Usuario());
    // The returned key is what the analyses and points use as their parent.
    return FLote->Insert(insert, u"Erro ao adicionar a solicitação. Retorno do servidor: "_s);
}

// ------------------------------------------------------------------ analyses

std::shared_ptr<iModelUtilsSolicitacaoSalvarComoAnalise> TModelUtilsSolicitacaoSalvarComoAnalise::New()
{
    return std::shared_ptr<iModelUtilsSolicitacaoSalvarComoAnalise>(new TModelUtilsSolicitacaoSalvarComoAnalise());
}

iModelUtilsSolicitacaoSalvarComoAnalise &TModelUtilsSolicitacaoSalvarComoAnalise::Lote(std::shared_ptr<TModelUtilsLote> AValue)
{
    FLote = std::move(AValue);
    return *this;
}

iModelUtilsSolicitacaoSalvarComoAnalise &TModelUtilsSolicitacaoSalvarComoAnalise::IDSolicitacaoPesquisa(int AValue)
{
    FIDSolicitacaoPesquisa = AValue;
    return *this;
}

iModelUtilsSolicitacaoSalvarComoAnalise &TModelUtilsSolicitacaoSalvarComoAnalise::IDNewSolicitacao(const TChave &AValue)
{
    FIDNewSolicitacao = AValue;
    return *this;
}

iModelUtilsSolicitacaoSalvarComoAnalise &TModelUtilsSolicitacaoSalvarComoAnalise::Fonte(std::shared_ptr<iModelConnectionQuery> AValue)
{
    FQuerySource = std::move(AValue);
    FLida = true;
    return *this;
}

void TModelUtilsSolicitacaoSalvarComoAnalise::AddAnalise()
{
    FLote = LoteOuNovo(FLote);
    // Uses the same one-shot source rule as CriarSolicitacao: rows given through Fonte are used
    // once, and otherwise the analyses are read by FIDSolicitacaoPesquisa.
    if (!std::exchange(FLida, false))
        Abrir(FQuerySource, kSelectAnalises, {{u"Codigo"_s, QString::number(FIDSolicitacaoPesquisa)}},
              u"Erro ao pesquisar as análises. Retorno do servidor: "_s, QuenloraClassName(), QuenloraUnitName());
    // Each analysis row is queued under FIDNewSolicitacao, the new request's key, not under the
    // source's code.
    CopiarNotas(*FLote, FQuerySource->DataSet(), kAnalises, FIDNewSolicitacao);
}

// ------------------------------------------------------------------ parameters of a point

std::shared_ptr<iModelUtilsSolicitacaoSalvarComoParametros> TModelUtilsSolicitacaoSalvarComoParametros::New()
{
    return std::shared_ptr<iModelUtilsSolicitacaoSalvarComoParametros>(new TModelUtilsSolicitacaoSalvarComoParametros());
}

iModelUtilsSolicitacaoSalvarComoParametros &TModelUtilsSolicitacaoSalvarComoParametros::Lote(std::shared_ptr<TModelUtilsLote> AValue)
{
    FLote = std::move(AValue);
    return *this;
}

iModelUtilsSolicitacaoSalvarComoParametros &TModelUtilsSolicitacaoSalvarComoParametros::IDPontoColetaPesquisa(int AValue)
{
    FIDPontoColetaPesquisa = AValue;
    return *this;
}

iModelUtilsSolicitacaoSalvarComoParametros &TModelUtilsSolicitacaoSalvarComoParametros::IDNewSolicitacao(const TChave &AValue)
{
    FIDNewSolicitacao = AValue;
    return *this;
}

iModelUtilsSolicitacaoSalvarComoParametros &TModelUtilsSolicitacaoSalvarComoParametros::IDNewPontoColeta(const TChave &AValue)
{
    FIDNewPontoColeta = AValue;
    return *this;
}

iModelUtilsSolicitacaoSalvarComoParametros &TModelUtilsSolicitacaoSalvarComoParametros::IDNewCodIdentificador(const QString &AValue)
{
    FIDNewCodIdentificador = AValue;
    return *this;
}

iModelUtilsSolicitacaoSalvarComoParametros &TModelUtilsSolicitacaoSalvarComoParametros::PesquisarSolicitacao(int AIDSolicitacao)
{
    // Clears any earlier load before the read, so that if Abrir raises, no parameters from a
    // previous request are left to be copied.
    FFonte.Esquecer();
    Abrir(FQuerySource, kSelectParametros, {{u"Codigo"_s, QString::number(AIDSolicitacao)}},
          kPrefixoPesquisaParametros, QuenloraClassName(), QuenloraUnitName());
    // Loads the rows just read through the same grouping path that a caller's query would take.
    return Fonte(FQuerySource);
}

iModelUtilsSolicitacaoSalvarComoParametros &TModelUtilsSolicitacaoSalvarComoParametros::Fonte(std::shared_ptr<iModelConnectionQuery> AValue)
{
    // Only the rows are loaded here, grouped by the source point's code, and the query itself is
    // not stored. AddParametros later looks them up with FIDPontoColetaPesquisa.
    FFonte.Carregar(AValue->DataSet(), u"COD_SOLICITACAO_PONTO_COLETA"_s);
    return *this;
}

void TModelUtilsSolicitacaoSalvarComoParametros::AddParametros()
{
    FLote = LoteOuNovo(FLote);
    // DoPonto yields this point's parameter rows, either from FFonte or, through the lambda, from
    // a read of only this point's parameters.
    const QList<TBatchParam> parametros = FFonte.DoPonto(FIDPontoColetaPesquisa, [this] {
        Abrir(FQuerySource,
              u"select * from solicitacao_parametro sp where sp.COD_SOLICITACAO_PONTO_COLETA = :Codigo order by sp.codigo"_s,
              {{u"Codigo"_s, QString::number(FIDPontoColetaPesquisa)}}, kPrefixoPesquisaParametros, QuenloraClassName(),
              QuenloraUnitName());
        return Parametros(FQuerySource->DataSet());
    });
    // The new point key, request key and identifier tie the copied parameters to the queued point
    // and request in the same batch.
    InserirParametros(*FLote, ArvoreSolicitacao(), parametros, FIDNewPontoColeta, FIDNewSolicitacao,
                      FIDNewCodIdentificador, u"Erro ao adicionar os parâmetros. Retorno do servidor: "_s);
}

// ------------------------------------------------------------------ points

TModelUtilsSolicitacaoSalvarComoPontoColeta::TModelUtilsSolicitacaoSalvarComoPontoColeta()
    : FParametros(TModelUtilsSolicitacaoSalvarComoParametros::New())
{
}

std::shared_ptr<iModelUtilsSolicitacaoSalvarComoPontoColeta> TModelUtilsSolicitacaoSalvarComoPontoColeta::New()
{
    return std::shared_ptr<iModelUtilsSolicitacaoSalvarComoPontoColeta>(new TModelUtilsSolicitacaoSalvarComoPontoColeta());
}

iModelUtilsSolicitacaoSalvarComoPontoColeta &TModelUtilsSolicitacaoSalvarComoPontoColeta::Lote(std::shared_ptr<TModelUtilsLote> AValue)
{
    FLote = std::move(AValue);
    return *this;
}

iModelUtilsSolicitacaoSalvarComoPontoColeta &TModelUtilsSolicitacaoSalvarComoPontoColeta::IDSolicitacaoPesquisa(int AValue)
{
    FIDSolicitacaoPesquisa = AValue;
    return *this;
}

iModelUtilsSolicitacaoSalvarComoPontoColeta &TModelUtilsSolicitacaoSalvarComoPontoColeta::NewIdSolicitacao(const TChave &AValue)
{
    FNewIdSolicitacao = AValue;
    return *this;
}

iModelUtilsSolicitacaoSalvarComoPontoColeta &TModelUtilsSolicitacaoSalvarComoPontoColeta::Progress(std::shared_ptr<iModelProgresso> AValue)
{
    FProgress = std::move(AValue);
    return *this;
}

// Takes the points query together with the request-wide parameters query, so that neither the
// points nor the parameters need a read of their own.
iModelUtilsSolicitacaoSalvarComoPontoColeta &TModelUtilsSolicitacaoSalvarComoPontoColeta::Fonte(
    std::shared_ptr<iModelConnectionQuery> APontos, std::shared_ptr<iModelConnectionQuery> AParametros)
{
    FQuerySource = std::move(APontos);
    FFonteParametros = std::move(AParametros);
    FLida = true;
    return *this;
}

void TModelUtilsSolicitacaoSalvarComoPontoColeta::AddPontoColeta()
{
    FLote = LoteOuNovo(FLote);
    // Captured once because the same flag decides both how the points are read and where the
    // parameters come from.
    const bool lida = std::exchange(FLida, false);
    // Reported like every other failure, so the window never shows a
    // success after it.
    if (!lida)
        Abrir(FQuerySource, kSelectPontos, {{u"Codigo"_s, QString::number(FIDSolicitacaoPesquisa)}},
              u"Erro ao pesquisar os pontos de coleta:\n"_s, QuenloraClassName(), QuenloraUnitName());
    TDataSet &fonte = FQuerySource->DataSet();
    // With no points, the method returns before any parameter read or insert.
    if (fonte.IsEmpty())
        return;
    // With the caller's rows, the parameter part loads FFonteParametros. Otherwise it runs one
    // read of all the request's parameters, not one read per point, and a failure there carries
    // kPrefixoPonto.
    if (lida)
        FParametros->Fonte(FFonteParametros);
    else
        QUENLORA_ENVOLVER(kPrefixoPonto, [this] { FParametros->PesquisarSolicitacao(FIDSolicitacaoPesquisa); });

    // CopiarPontos calls the lambda for each source point, passing that point's row, its new key
    // and its identifier.
    CopiarPontos(*FLote, fonte, kPontos, FNewIdSolicitacao, FProgress,
                 [this](const TDataSet &APonto, const TChave &ANovoPonto, const QString &AIdentificador) {
                     // Passing FLote makes the parameters land in the points' batch. The source
                     // row's CODIGO selects that point's rows from the parameters loaded above.
                     FParametros->Lote(FLote)
                         .IDPontoColetaPesquisa(APonto.FieldByName(u"CODIGO"_s).AsInteger())
                         .IDNewSolicitacao(FNewIdSolicitacao)
                         .IDNewPontoColeta(ANovoPonto)
                         .IDNewCodIdentificador(AIdentificador)
                         .AddParametros();
                 },
                 QuenloraClassName(), QuenloraUnitName());
}

// ------------------------------------------------------------------ the copy

TModelUtilsSolicitacaoSalvarComo::TModelUtilsSolicitacaoSalvarComo()
    : FAddSolicitacao(TModelUtilsSolicitacaoSalvarComoAddSolicitacao::New()),
      FAnalise(TModelUtilsSolicitacaoSalvarComoAnalise::New()),
      FPontoColeta(TModelUtilsSolicitacaoSalvarComoPontoColeta::New())
{
}

std::shared_ptr<iModelUtilsSolicitacaoSalvarComo> TModelUtilsSolicitacaoSalvarComo::New()
{
    return std::shared_ptr<iModelUtilsSolicitacaoSalvarComo>(new TModelUtilsSolicitacaoSalvarComo());
}

iModelUtilsSolicitacaoSalvarComo &TModelUtilsSolicitacaoSalvarComo::Progress(std::shared_ptr<iModelProgresso> AValue)
{
    FProgress = std::move(AValue);
    return *this;
}

iModelUtilsSolicitacaoSalvarComo &TModelUtilsSolicitacaoSalvarComo::IDSolicitacaoPesquisa(int AValue)
{
    FIDSolicitacaoPesquisa = AValue;
    return *this;
}

iModelUtilsSolicitacaoSalvarComo &TModelUtilsSolicitacaoSalvarComo::NewNumeroSolicitacao(const QString &AValue)
{
    FNewNumeroSolicitacao = AValue;
    return *this;
}

int TModelUtilsSolicitacaoSalvarComo::SalvarComo()
{
    // The guard hides the progress bar on every exit, including an early return or an exception.
    const auto ocultar = qScopeGuard([this] { TProgresso::Ocultar(FProgress); });
    // Each copy starts with a new batch, so nothing queued by an earlier failed copy carries over.
    auto lote = TModelUtilsLote::New();

    // Header, analyses, points and parameters in one request: over a slow
    // link each read is a round trip, and one snapshot keeps the parts
    // consistent with each other.
    QUENLORA_ENVOLVER(kPrefixoPesquisa, [this] {
        // The queries are created on the first call and reused by later copies.
        for (auto *query : {&FFonteSolicitacao, &FFonteAnalises, &FFontePontos, &FFonteParametros})
            if (!*query)
                *query = NovaQuery();
        const QList<QPair<QString, QString>> codigo{{u"Codigo"_s, QString::number(FIDSolicitacaoPesquisa)}};
        // All four reads are keyed by the same source code and sent together through LerJuntos.
        LerJuntos({{FFonteSolicitacao, kSelectSolicitacao, codigo},
                   {FFonteAnalises, kSelectAnalises, codigo},
                   {FFontePontos, kSelectPontos, codigo},
                   {FFonteParametros, kSelectParametros, codigo}});
    });

    // Because Fonte was given the header query, CriarSolicitacao skips its own read and uses these
    // rows.
    const TChave solicitacao = FAddSolicitacao->Lote(lote)
                                   .Fonte(FFonteSolicitacao)
                                   .IDSolicitacaoPesquisa(FIDSolicitacaoPesquisa)
                                   .Progress(FProgress)
                                   .NewNumeroSolicitacao(FNewNumeroSolicitacao)
                                   .CriarSolicitacao();
    // A missing source copies nothing, not even children left without it.
    if (!solicitacao.Gerada())
        return 0;

    // The analyses are linked to the new header's key, which comes from the same batch.
    FAnalise->Lote(lote)
        .Fonte(FFonteAnalises)
        .IDSolicitacaoPesquisa(FIDSolicitacaoPesquisa)
        .IDNewSolicitacao(solicitacao)
        .AddAnalise();
    // Points and parameters both come from the combined read, so the point part issues no further
    // queries.
    FPontoColeta->Lote(lote)
        .Fonte(FFontePontos, FFonteParametros)
        .IDSolicitacaoPesquisa(FIDSolicitacaoPesquisa)
        .NewIdSolicitacao(solicitacao)
        .Progress(FProgress)
        .AddPontoColeta();

    // The guard makes the batch depend on NUMERO_SOLICIT being unique for the new number, with the
    // number-in-use message as its error.
    lote->AddGuarda(TGuardas::NumeroUnico(u"solicitacao_ensaio"_s, u"NUMERO_SOLICIT"_s, FNewNumeroSolicitacao),
                    TGuardas::MensagemNumeroEmUsoSolicitacao(FNewNumeroSolicitacao));
    QUENLORA_ENVOLVER(QString(), [&] {
        // The write query is created once and kept for later copies.
        if (!FQueryInsert)
            FQueryInsert = NovaQuery();
        lote->Executar(*FQueryInsert, u"Erro ao adicionar a solicitação. Retorno do servidor: "_s);
    });
    // Codigo turns the queued header key into the code stored for the new request, and that code
    // is returned as an int.
    return int(lote->Codigo(solicitacao));
}
