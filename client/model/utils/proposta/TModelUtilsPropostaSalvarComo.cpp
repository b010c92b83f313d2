/*
 * Copies a commercial proposal under a new number. The header row, its considerations, its
 * collection points and each point's parameters are read from the source proposal and queued as
 * inserts into one TModelUtilsLote, which SalvarComo executes at the end.
 * TModelUtilsPropostaSalvarComo drives the copy: it reads all four sources in one LerJuntos call,
 * hands each query to its part through Fonte, and passes the new keys downward, the header key to
 * considerations and points and each new point key to that point's parameters. Each part can also
 * run alone; it then opens its own query and, when no batch was given, creates one.
 */
#include "model/utils/proposta/TModelUtilsPropostaSalvarComo.h"

#include "model/data/TDataSet.h"
#include "model/data/TField.h"
#include "model/utils/TGuardas.h"
#include "model/utils/proposta/TModelUtilsComum.h"

#include <QScopeGuard>
#include <utility>

using namespace Qt::StringLiterals;
using namespace TModelUtilsComum;
using namespace TModelUtilsDocumento;

namespace {

// Only NProposta and IdUsuario are bound directly; every other parameter is filled from the source
// row through kColunasProposta.
const QString kInsertProposta =
    u"INSERT INTO proposta_comercial SET N_PROPOSTA = :NProposta,COD_CLIENTE = :IdCliente,"
    "DIST_LABORATORIO = :Distancia,MOTIVO_SOLICITA = :Motivo,QTD_PONTO = :QtdPonto,OBS = :Obs, "
    "VLOR_PROPOSTA = :Valor,ID_USUARIO = :IdUsuario"_s;
const QString kInsertConsideracao =
    u"INSERT INTO proposta_consideracao SET COD_PROPOSTA = :IdProposta,COD_CONSIDERACAO = :IdConsideracao,"
    "CONSIDERACAO = :Consideracao,ID_USUARIO = :IdUsuario"_s;
const QString kInsertPonto =
    u"INSERT INTO proposta_ponto_coleta SET COD_PROPOSTA_COMERCIAL = :IdProposta,LOCAL_COLETA = :LocalColeta,"
    "COD_MATRIZ = :IdMatriz,COD_PORTARIA = :IdPortaria,COD_IDENTIFICADOR = :CodIdentificador,"
    "ADD_PARAMETRO = :AddParametro,ID_FRASCO = :IdFrasco,VLR_UNITARIO = :Unitario,VLR_TOTAL = :Total,"
    "ID_USUARIO = :IdUsuario"_s;

// The source reads, made by each part on its own or all at once by the copy.
const QString kSelectProposta = u"select * from proposta_comercial pc where pc.codigo = :Codigo"_s;
// Ordered by codigo so the copies are queued in the same order as the source rows; kSelectPontos
// and kSelectParametros do the same.
const QString kSelectConsideracoes =
    u"select * from proposta_consideracao where Cod_Proposta = :Codigo order by codigo"_s;
const QString kSelectPontos =
    u"select * from proposta_ponto_coleta ppc where ppc.cod_proposta_comercial = :Codigo order by ppc.codigo"_s;
// Fetches the parameters of every point of the proposal in one read by joining through the points.
// The rows are grouped per point later, by COD_PROPOSTA_PONTO_COLETA, in
// TModelUtilsPropostaSalvarComoParametros::Fonte.
const QString kSelectParametros =
    u"select pp.* from proposta_parametro pp "
    "inner join proposta_ponto_coleta ppc on ppc.codigo = pp.COD_PROPOSTA_PONTO_COLETA "
    "where ppc.cod_proposta_comercial = :Codigo order by pp.codigo"_s;

const QString kPrefixoPonto = u"Erro ao adicionar os pontos de coleta: "_s;

// The proposal tree, as the copy engine sees it.
const QList<TColuna> kColunasProposta{{u"IdCliente"_s, u"COD_CLIENTE"_s},
                                      {u"Distancia"_s, u"DIST_LABORATORIO"_s},
                                      {u"Motivo"_s, u"MOTIVO_SOLICITA"_s},
                                      {u"QtdPonto"_s, u"QTD_PONTO"_s},
                                      {u"Obs"_s, u"OBS"_s},
                                      {u"Valor"_s, u"VLOR_PROPOSTA"_s, TValor::Dinheiro}};
// Given to CopiarNotas together with the new proposal key. IdProposta names the insert parameter
// that receives that key, and each pair maps an insert parameter to a source column.
const TNotas kConsideracoes{kInsertConsideracao, u"IdProposta"_s,
                            {{u"IdConsideracao"_s, u"COD_CONSIDERACAO"_s}, {u"Consideracao"_s, u"CONSIDERACAO"_s}},
                            u"Erro ao adicionar as considerações: "_s};
// Point columns work like the header's: VLR_UNITARIO and VLR_TOTAL carry TValor::Dinheiro, just as
// VLOR_PROPOSTA does in kColunasProposta.
const TPontos kPontos{kInsertPonto, u"IdProposta"_s,
                      {{u"LocalColeta"_s, u"LOCAL_COLETA"_s},
                       {u"IdMatriz"_s, u"COD_MATRIZ"_s},
                       {u"IdPortaria"_s, u"COD_PORTARIA"_s},
                       {u"AddParametro"_s, u"ADD_PARAMETRO"_s},
                       {u"IdFrasco"_s, u"ID_FRASCO"_s},
                       {u"Unitario"_s, u"VLR_UNITARIO"_s, TValor::Dinheiro},
                       {u"Total"_s, u"VLR_TOTAL"_s, TValor::Dinheiro}},
                      kPrefixoPonto, QString()};

// A part called without a batch gets a fresh one, so it always has a TModelUtilsLote to queue
// into. A batch that was given is shared, and the caller's statements and this part's end up
// together.
std::shared_ptr<TModelUtilsLote> LoteOuNovo(const std::shared_ptr<TModelUtilsLote> &ALote)
{
    return ALote ? ALote : TModelUtilsLote::New();
}

} // namespace

// ------------------------------------------------------------------ header

std::shared_ptr<iModelUtilsPropostaSalvarComoAddProposta> TModelUtilsPropostaSalvarComoAddProposta::New()
{
    return std::shared_ptr<iModelUtilsPropostaSalvarComoAddProposta>(new TModelUtilsPropostaSalvarComoAddProposta());
}

iModelUtilsPropostaSalvarComoAddProposta &TModelUtilsPropostaSalvarComoAddProposta::Lote(std::shared_ptr<TModelUtilsLote> AValue)
{
    FLote = std::move(AValue);
    return *this;
}

iModelUtilsPropostaSalvarComoAddProposta &TModelUtilsPropostaSalvarComoAddProposta::IDPropostaPesquisa(int AValue)
{
    FIDPropostaPesquisa = AValue;
    return *this;
}

iModelUtilsPropostaSalvarComoAddProposta &TModelUtilsPropostaSalvarComoAddProposta::Progress(std::shared_ptr<iModelProgresso> AValue)
{
    FProgress = std::move(AValue);
    return *this;
}

iModelUtilsPropostaSalvarComoAddProposta &TModelUtilsPropostaSalvarComoAddProposta::NewNumeroProposta(const QString &AValue)
{
    FNewNumeroProposta = AValue;
    return *this;
}

iModelUtilsPropostaSalvarComoAddProposta &TModelUtilsPropostaSalvarComoAddProposta::Fonte(std::shared_ptr<iModelConnectionQuery> AValue)
{
    FQuerySource = std::move(AValue);
    // Besides storing the query, this sets FLida, so the next CriarProposta uses these rows
    // instead of opening kSelectProposta itself.
    FLida = true;
    return *this;
}

TChave TModelUtilsPropostaSalvarComoAddProposta::CriarProposta()
{
    FLote = LoteOuNovo(FLote);
    // std::exchange returns the old flag and clears it, so a Fonte call covers one run only.
    // Example: after Fonte the flag is true, the read is skipped and the flag becomes false; a
    // second CriarProposta without Fonte reads again through the same FQuerySource.
    if (!std::exchange(FLida, false))
        QUENLORA_ENVOLVER(u"Erro ao pesquisar a proposta: "_s, [this] {
            // The query is created on first need and kept, so later reads reuse it.
            if (!FQuerySource)
                FQuerySource = NovaQuery();
            FQuerySource->Params(u"Codigo"_s, QString::number(FIDPropostaPesquisa)).OpenSQL(kSelectProposta);
        });
    const TDataSet &fonte = FQuerySource->DataSet();
    // With no source row nothing is queued and TChave(0) is returned; SalvarComo then stops before
    // any child is copied.
    if (fonte.IsEmpty())
        return TChave(0);

    TBatchStatement insert(kInsertProposta);
    // The number comes from NewNumeroProposta, not from the source; N_PROPOSTA is not in
    // kColunasProposta.
    insert.Param(u"NProposta"_s, FNewNumeroProposta);
    Preencher(insert, fonte, kColunasProposta);
    insert.Param(u"IdUsuario"_s, Usuario());
    // The insert is only queued here. The returned key stands for the row inside the batch, so
    // children can refer to it before anything is written.
    return FLote->Insert(insert, u"Erro ao adicionar a proposta: "_s);
}

// ------------------------------------------------------------------ considerations

std::shared_ptr<iModelUtilsPropostaSalvarComoConsideracao> TModelUtilsPropostaSalvarComoConsideracao::New()
{
    return std::shared_ptr<iModelUtilsPropostaSalvarComoConsideracao>(new TModelUtilsPropostaSalvarComoConsideracao());
}

iModelUtilsPropostaSalvarComoConsideracao &TModelUtilsPropostaSalvarComoConsideracao::Lote(std::shared_ptr<TModelUtilsLote> AValue)
{
    FLote = std::move(AValue);
    return *this;
}

iModelUtilsPropostaSalvarComoConsideracao &TModelUtilsPropostaSalvarComoConsideracao::IDPropostaPesquisa(int AValue)
{
    FIDPropostaPesquisa = AValue;
    return *this;
}

iModelUtilsPropostaSalvarComoConsideracao &TModelUtilsPropostaSalvarComoConsideracao::IDNewProposta(const TChave &AValue)
{
    FIDNewProposta = AValue;
    return *this;
}

iModelUtilsPropostaSalvarComoConsideracao &TModelUtilsPropostaSalvarComoConsideracao::Fonte(std::shared_ptr<iModelConnectionQuery> AValue)
{
    FQuerySource = std::move(AValue);
    FLida = true;
    return *this;
}

void TModelUtilsPropostaSalvarComoConsideracao::AddConsideracao()
{
    FLote = LoteOuNovo(FLote);
    // Same one-shot FLida rule as CriarProposta, and the read binds the same Codigo, the source
    // proposal's id.
    if (!std::exchange(FLida, false))
        QUENLORA_ENVOLVER(u"Erro ao pesquisar as considerações: "_s, [this] {
            if (!FQuerySource)
                FQuerySource = NovaQuery();
            FQuerySource->Params(u"Codigo"_s, QString::number(FIDPropostaPesquisa)).OpenSQL(kSelectConsideracoes);
        });
    // The considerations are queued under FIDNewProposta, so it must be set before this call.
    CopiarNotas(*FLote, FQuerySource->DataSet(), kConsideracoes, FIDNewProposta);
}

// ------------------------------------------------------------------ parameters of a point

std::shared_ptr<iModelUtilsPropostaSalvarComoParametros> TModelUtilsPropostaSalvarComoParametros::New()
{
    return std::shared_ptr<iModelUtilsPropostaSalvarComoParametros>(new TModelUtilsPropostaSalvarComoParametros());
}

iModelUtilsPropostaSalvarComoParametros &TModelUtilsPropostaSalvarComoParametros::Lote(std::shared_ptr<TModelUtilsLote> AValue)
{
    FLote = std::move(AValue);
    return *this;
}

iModelUtilsPropostaSalvarComoParametros &TModelUtilsPropostaSalvarComoParametros::IDNewPontoColeta(const TChave &AValue)
{
    FIDNewPontoColeta = AValue;
    return *this;
}

iModelUtilsPropostaSalvarComoParametros &TModelUtilsPropostaSalvarComoParametros::IDPropostaComercial(const TChave &AValue)
{
    FIDPropostaComercial = AValue;
    return *this;
}

iModelUtilsPropostaSalvarComoParametros &TModelUtilsPropostaSalvarComoParametros::IDPontoColetaPesquisa(int AValue)
{
    FIDPontoColetaPesquisa = AValue;
    return *this;
}

iModelUtilsPropostaSalvarComoParametros &TModelUtilsPropostaSalvarComoParametros::CodigoIdentificador(const QString &AValue)
{
    FCodigoIdentificador = AValue;
    return *this;
}

iModelUtilsPropostaSalvarComoParametros &TModelUtilsPropostaSalvarComoParametros::PesquisarProposta(int AIDPropostaPesquisa)
{
    // Drops any grouping loaded earlier, so parameters of a previous proposal cannot leak into
    // this copy.
    FFonte.Esquecer();
    QUENLORA_ENVOLVER(u"Erro ao pesquisar os parâmetros: "_s, [&] {
        if (!FQuerySource)
            FQuerySource = NovaQuery();
        FQuerySource->Params(u"Codigo"_s, QString::number(AIDPropostaPesquisa)).OpenSQL(kSelectParametros);
    });
    return Fonte(FQuerySource);
}

iModelUtilsPropostaSalvarComoParametros &TModelUtilsPropostaSalvarComoParametros::Fonte(std::shared_ptr<iModelConnectionQuery> AValue)
{
    // AValue is dereferenced at once, so it must be a live query whose rows were already read;
    // they are indexed by their point column.
    FFonte.Carregar(AValue->DataSet(), u"COD_PROPOSTA_PONTO_COLETA"_s);
    return *this;
}

void TModelUtilsPropostaSalvarComoParametros::AddParametros()
{
    FLote = LoteOuNovo(FLote);
    // DoPonto returns the source parameters of point FIDPontoColetaPesquisa from FFonte. The
    // lambda is its per-point read of proposta_parametro, limited to that one point.
    const QList<TBatchParam> parametros = FFonte.DoPonto(FIDPontoColetaPesquisa, [this] {
        QUENLORA_ENVOLVER(u"Erro ao pesquisar os parâmetros: "_s, [&] {
            if (!FQuerySource)
                FQuerySource = NovaQuery();
            FQuerySource->Params(u"Codigo"_s, QString::number(FIDPontoColetaPesquisa))
                .OpenSQL(u"select * from proposta_parametro pp where pp.COD_PROPOSTA_PONTO_COLETA = :Codigo "
                         "order by pp.codigo"_s);
        });
        return Parametros(FQuerySource->DataSet());
    });
    // Each parameter is queued under both the new point's key and the new proposal's key, along
    // with the identifier CopiarPontos gave for this point.
    InserirParametros(*FLote, ArvoreProposta(), parametros, FIDNewPontoColeta, FIDPropostaComercial,
                      FCodigoIdentificador, u"Erro ao adicionar os parâmetros: "_s);
}

// ------------------------------------------------------------------ points

TModelUtilsPropostaSalvarComoPontoColeta::TModelUtilsPropostaSalvarComoPontoColeta()
    : FParametros(TModelUtilsPropostaSalvarComoParametros::New())
{
}

std::shared_ptr<iModelUtilsPropostaSalvarComoPontoColeta> TModelUtilsPropostaSalvarComoPontoColeta::New()
{
    return std::shared_ptr<iModelUtilsPropostaSalvarComoPontoColeta>(new TModelUtilsPropostaSalvarComoPontoColeta());
}

iModelUtilsPropostaSalvarComoPontoColeta &TModelUtilsPropostaSalvarComoPontoColeta::Lote(std::shared_ptr<TModelUtilsLote> AValue)
{
    FLote = std::move(AValue);
    return *this;
}

iModelUtilsPropostaSalvarComoPontoColeta &TModelUtilsPropostaSalvarComoPontoColeta::IDPropostaPesquisa(int AValue)
{
    FIDPropostaPesquisa = AValue;
    return *this;
}

iModelUtilsPropostaSalvarComoPontoColeta &TModelUtilsPropostaSalvarComoPontoColeta::NewIDProposta(const TChave &AValue)
{
    FNewIDProposta = AValue;
    return *this;
}

iModelUtilsPropostaSalvarComoPontoColeta &TModelUtilsPropostaSalvarComoPontoColeta::Progress(std::shared_ptr<iModelProgresso> AValue)
{
    FProgress = std::move(AValue);
    return *this;
}

iModelUtilsPropostaSalvarComoPontoColeta &TModelUtilsPropostaSalvarComoPontoColeta::Fonte(
    std::shared_ptr<iModelConnectionQuery> APontos, std::shared_ptr<iModelConnectionQuery> AParametros)
{
    FQuerySource = std::move(APontos);
    FFonteParametros = std::move(AParametros);
    FLida = true;
    return *this;
}

void TModelUtilsPropostaSalvarComoPontoColeta::CriarPontoColeta()
{
    FLote = LoteOuNovo(FLote);
    // The flag is kept in a local because it is needed twice: to skip the read here and, below, to
    // choose where the parameters come from.
    const bool lida = std::exchange(FLida, false);
    if (!lida)
        QUENLORA_ENVOLVER(u"Erro ao pesquisar os pontos de coleta: "_s, [this] {
            if (!FQuerySource)
                FQuerySource = NovaQuery();
            FQuerySource->Params(u"Codigo"_s, QString::number(FIDPropostaPesquisa)).OpenSQL(kSelectPontos);
        });
    TDataSet &fonte = FQuerySource->DataSet();
    // With no points, the method returns before any parameter source is loaded or read.
    if (fonte.IsEmpty())
        return;
    // Rows supplied by the caller are grouped directly. Otherwise all parameters of the proposal
    // are read once up front, not once per point.
    if (lida)
        FParametros->Fonte(FFonteParametros);
    else
        FParametros->PesquisarProposta(FIDPropostaPesquisa);

    // CopiarPontos queues each point and calls the lambda for it with the source row, the new
    // point key and that point's identifier.
    CopiarPontos(*FLote, fonte, kPontos, FNewIDProposta, FProgress,
                 [this](const TDataSet &APonto, const TChave &ANovoPonto, const QString &AIdentificador) {
                     // One FParametros object serves every point. Each setter is set again on
                     // every call, so nothing carries over from the previous point, and the source
                     // row's CODIGO selects that point's parameters.
                     FParametros->Lote(FLote)
                         .IDNewPontoColeta(ANovoPonto)
                         .IDPropostaComercial(FNewIDProposta)
                         .IDPontoColetaPesquisa(APonto.FieldByName(u"CODIGO"_s).AsInteger())
                         .CodigoIdentificador(AIdentificador)
                         .AddParametros();
                 },
                 QuenloraClassName(), QuenloraUnitName());
}

// ------------------------------------------------------------------ the copy

TModelUtilsPropostaSalvarComo::TModelUtilsPropostaSalvarComo()
    : FAddProposta(TModelUtilsPropostaSalvarComoAddProposta::New()),
      FConsideracao(TModelUtilsPropostaSalvarComoConsideracao::New()),
      FPontoColeta(TModelUtilsPropostaSalvarComoPontoColeta::New())
{
}

std::shared_ptr<iModelUtilsPropostaSalvarComo> TModelUtilsPropostaSalvarComo::New()
{
    return std::shared_ptr<iModelUtilsPropostaSalvarComo>(new TModelUtilsPropostaSalvarComo());
}

iModelUtilsPropostaSalvarComo &TModelUtilsPropostaSalvarComo::Progress(std::shared_ptr<iModelProgresso> AValue)
{
    FProgress = std::move(AValue);
    return *this;
}

iModelUtilsPropostaSalvarComo &TModelUtilsPropostaSalvarComo::IDPropostaPesquisa(int AValue)
{
    FIDPropostaPesquisa = AValue;
    return *this;
}

iModelUtilsPropostaSalvarComo &TModelUtilsPropostaSalvarComo::NewNumeroProposta(const QString &AValue)
{
    FNewNumeroProposta = AValue;
    return *this;
}

int TModelUtilsPropostaSalvarComo::SalvarComo()
{
    // The guard hides the progress bar on every exit, whether by the early return 0, the normal
    // end or an exception.
    const auto ocultar = qScopeGuard([this] { TProgresso::Ocultar(FProgress); });
    // Every part shares this one batch, so nothing reaches the database before Executar below.
    auto lote = TModelUtilsLote::New();

    // Header, considerations, points and parameters in one request: over a
    // slow link each read is a round trip, and one snapshot keeps the parts
    // consistent with each other.
    QUENLORA_ENVOLVER(u"Erro ao pesquisar a proposta: "_s, [this] {
        // Queries are created only when missing and stay in members, so a second SalvarComo on the
        // same object reuses them.
        for (auto *query : {&FFonteProposta, &FFonteConsideracoes, &FFontePontos, &FFonteParametros})
            if (!*query)
                *query = NovaQuery();
        // One binding list serves all four reads. For example, IDPropostaPesquisa 42 binds Codigo
        // to "42" in each query.
        const QList<QPair<QString, QString>> codigo{{u"Codigo"_s, QString::number(FIDPropostaPesquisa)}};
        LerJuntos({{FFonteProposta, kSelectProposta, codigo},
                   {FFonteConsideracoes, kSelectConsideracoes, codigo},
                   {FFontePontos, kSelectPontos, codigo},
                   {FFonteParametros, kSelectParametros, codigo}});
    });

    // Fonte has to come before CriarProposta so that the preloaded rows are used; otherwise the
    // part would read the proposal again.
    const TChave proposta = FAddProposta->Lote(lote)
                                .Fonte(FFonteProposta)
                                .IDPropostaPesquisa(FIDPropostaPesquisa)
                                .Progress(FProgress)
                                .NewNumeroProposta(FNewNumeroProposta)
                                .CriarProposta();
    // A missing source copies nothing, not even children left without it.
    if (!proposta.Gerada())
        return 0;

    // The header key from CriarProposta becomes the parent of the copied considerations and
    // points.
    FConsideracao->Lote(lote)
        .Fonte(FFonteConsideracoes)
        .IDPropostaPesquisa(FIDPropostaPesquisa)
        .IDNewProposta(proposta)
        .AddConsideracao();
    // Both the points and the parameters are handed over, so CriarPontoColeta takes the Fonte path
    // for its parameters instead of reading again.
    FPontoColeta->Lote(lote)
        .Fonte(FFontePontos, FFonteParametros)
        .IDPropostaPesquisa(FIDPropostaPesquisa)
        .NewIDProposta(proposta)
        .Progress(FProgress)
        .CriarPontoColeta();

    // Each statement names its own step; a failure that names none is the
    // header's.
    lote->AddGuarda(TGuardas::NumeroUnico(u"proposta_comercial"_s, u"N_PROPOSTA"_s, FNewNumeroProposta),
                    TGuardas::MensagemNumeroEmUsoProposta(FNewNumeroProposta));
    // The prefix here is empty because Executar already receives the header's message.
    QUENLORA_ENVOLVER(QString(), [&] {
        if (!FQueryInsert)
            FQueryInsert = NovaQuery();
        lote->Executar(*FQueryInsert, u"Erro ao adicionar a proposta: "_s);
    });
    // Codigo turns the batch key into the proposal's code, which is only possible after Executar
    // has run, so this line must stay last.
    return int(lote->Codigo(proposta));
}
