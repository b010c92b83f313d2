/*
 * Imports a proposal's collection points and their parameters into a request. The point importer
 * reads the proposal's points and all their parameters in one round trip and hands the parameter
 * rows to its parameters importer. It then builds one batch: first the claim on the request, then
 * the point inserts, each followed by that point's parameter inserts, all through the shared lote.
 * Sending that batch is the only write, so a refused claim or any failing insert leaves the
 * request untouched. A proposal without points writes nothing at all.
 */
#include "model/utils/solicitacao/TModelUtilsSolicitacaoImportProposta.h"

#include "model/data/TDataSet.h"
#include "model/data/TField.h"
#include "model/utils/TGuardas.h"
#include "model/utils/proposta/TModelUtilsComum.h"
#include "model/utils/solicitacao/TModelUtilsSolicitacaoComum.h"
#include "model/utils/solicitacao/TModelUtilsUpdateSolicitacao.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;
using namespace TModelUtilsComum;
using namespace TModelUtilsSolicitacaoComum;
using namespace TModelUtilsDocumento;

namespace {

// kPontos below maps six of these parameters from the source point. It names IdSolicitacao as the
// one that takes the request key.
const QString kInsertPonto =
    u"INSERT INTO solicitacao_ponto_coleta SET COD_SOLICITACAO_ENSAIO = :IdSolicitacao,LOCAL_COLETA = :LocalColeta, "
    "COD_MATRIZ = :IdMatriz, COD_PORTARIA = :IdPortaria, COD_IDENTIFICADOR = :CodIdentificador, "
    "ADD_PARAMETRO = :AddParametro, ID_FRASCO = :IDFrasco, VALOR_AMOSTRA = :ValorAmostra, ID_USUARIO = :IdUsuario"_s;

const QString kPrefixoPonto = u"Erro ao adicionar os pontos de coleta. Retorno do servidor: "_s;
const QString kSelectPontos =
    u"SELECT * FROM proposta_ponto_coleta ppc WHERE ppc.COD_PROPOSTA_COMERCIAL = :Codigo order by ppc.codigo"_s;
// Every parameter of every point of one proposal, found through the join on the point's code. It
// uses the same :Codigo name as kSelectPontos, so one parameter list serves both reads.
const QString kSelectParametros =
    u"select pp.* from proposta_parametro pp "
    "inner join proposta_ponto_coleta ppc on ppc.codigo = pp.COD_PROPOSTA_PONTO_COLETA "
    "where ppc.COD_PROPOSTA_COMERCIAL = :Codigo order by pp.codigo"_s;
const QString kPrefixoPesquisaParametros = u"Erro ao pesquisar os parâmetros. Retorno do servidor: "_s;

// A proposal point becomes a request point: the engine's copy of points
// from one tree into the other. VALOR_AMOSTRA takes the proposal point's
// VLR_TOTAL, as point-decimal text whatever the workstation's locale.
const TPontos kPontos{kInsertPonto, u"IdSolicitacao"_s,
                      {{u"LocalColeta"_s, u"LOCAL_COLETA"_s},
                       {u"IdMatriz"_s, u"COD_MATRIZ"_s},
                       {u"IdPortaria"_s, u"COD_PORTARIA"_s},
                       {u"AddParametro"_s, u"ADD_PARAMETRO"_s},
                       {u"IDFrasco"_s, u"ID_FRASCO"_s},
                       {u"ValorAmostra"_s, u"VLR_TOTAL"_s, TValor::Dinheiro}},
                      kPrefixoPonto, u"Erro: "_s};

} // namespace

// ------------------------------------------------------------------ parameters

std::shared_ptr<IModelUtilsSolicitacaoImportPropostaParametros> TModelUtilsSolicitacaoImportPropostaParametros::New()
{
    return std::shared_ptr<IModelUtilsSolicitacaoImportPropostaParametros>(new TModelUtilsSolicitacaoImportPropostaParametros());
}

IModelUtilsSolicitacaoImportPropostaParametros &TModelUtilsSolicitacaoImportPropostaParametros::Lote(std::shared_ptr<TModelUtilsLote> AValue)
{
    FLote = std::move(AValue);
    return *this;
}

IModelUtilsSolicitacaoImportPropostaParametros &TModelUtilsSolicitacaoImportPropostaParametros::CodIdentificador(const QString &AValue)
{
    FCodIdentificador = AValue;
    return *this;
}

IModelUtilsSolicitacaoImportPropostaParametros &TModelUtilsSolicitacaoImportPropostaParametros::IDPontoColetaPesquisa(int AValue)
{
    FIDPontoColetaPesquisa = AValue;
    return *this;
}

IModelUtilsSolicitacaoImportPropostaParametros &TModelUtilsSolicitacaoImportPropostaParametros::IDNewPontoColeta(const TChave &AValue)
{
    FIDNewPontoColeta = AValue;
    return *this;
}

IModelUtilsSolicitacaoImportPropostaParametros &TModelUtilsSolicitacaoImportPropostaParametros::IDSoliticatacao(int AValue)
{
    FIDSoliticatacao = AValue;
    return *this;
}

IModelUtilsSolicitacaoImportPropostaParametros &TModelUtilsSolicitacaoImportPropostaParametros::PesquisarProposta(int AIDProposta)
{
    FFonte.Esquecer();
    // Reads the whole proposal's parameters on FQuerySource and loads them as the source, the same
    // as Fonte does with rows the caller has read.
    Abrir(FQuerySource, kSelectParametros, {{u"Codigo"_s, QString::number(AIDProposta)}},
          kPrefixoPesquisaParametros, QuenloraClassName(), QuenloraUnitName());
    return Fonte(FQuerySource);
}

IModelUtilsSolicitacaoImportPropostaParametros &TModelUtilsSolicitacaoImportPropostaParametros::Fonte(std::shared_ptr<iModelConnectionQuery> AValue)
{
    // Indexes the rows by COD_PROPOSTA_PONTO_COLETA, so each point's parameters can be picked out
    // by its source code. AValue is dereferenced, so it must not be null.
    FFonte.Carregar(AValue->DataSet(), u"COD_PROPOSTA_PONTO_COLETA"_s);
    return *this;
}

void TModelUtilsSolicitacaoImportPropostaParametros::ImportPropostaParametros()
{
    if (!FLote)
        FLote = TModelUtilsLote::New();
    // The point's parameters are taken through DoPonto from the loaded source, keyed by the source
    // point code. The lambda is a read of just this point's rows, which DoPonto may use instead.
    const QList<TBatchParam> parametros = FFonte.DoPonto(FIDPontoColetaPesquisa, [this] {
        Abrir(FQuerySource,
              u"SELECT * FROM proposta_parametro pp WHERE pp.COD_PROPOSTA_PONTO_COLETA = :Codigo order by pp.codigo"_s,
              {{u"Codigo"_s, QString::number(FIDPontoColetaPesquisa)}}, kPrefixoPesquisaParametros,
              QuenloraClassName(), QuenloraUnitName());
        return Parametros(FQuerySource->DataSet());
    });
    // The inserts hang from the new point's key, which the service generates for the point insert
    // in the same batch. They carry the request code and the point's identifier.
    InserirParametros(*FLote, ArvoreSolicitacao(), parametros, FIDNewPontoColeta, TChave(FIDSoliticatacao),
                      FCodIdentificador, u"Erro ao adicionar os parâmetros. Retorno do servidor: "_s);
}

// ------------------------------------------------------------------ points

TModelUtilsSolicitacaoImportPropostaPontoColeta::TModelUtilsSolicitacaoImportPropostaPontoColeta()
    : FParametros(TModelUtilsSolicitacaoImportPropostaParametros::New())
{
}

std::shared_ptr<IModelUtilsSolicitacaoImportPropostaPontoColeta> TModelUtilsSolicitacaoImportPropostaPontoColeta::New()
{
    return std::shared_ptr<IModelUtilsSolicitacaoImportPropostaPontoColeta>(new TModelUtilsSolicitacaoImportPropostaPontoColeta());
}

IModelUtilsSolicitacaoImportPropostaPontoColeta &TModelUtilsSolicitacaoImportPropostaPontoColeta::IDPropostaPesquisa(int AValue)
{
    FIDPropostaPesquisa = AValue;
    return *this;
}

IModelUtilsSolicitacaoImportPropostaPontoColeta &TModelUtilsSolicitacaoImportPropostaPontoColeta::IDSoliticatacao(int AValue)
{
    FIDSoliticatacao = AValue;
    return *this;
}

IModelUtilsSolicitacaoImportPropostaPontoColeta &TModelUtilsSolicitacaoImportPropostaPontoColeta::Progress(std::shared_ptr<iModelProgresso> AValue)
{
    FProgress = std::move(AValue);
    return *this;
}

void TModelUtilsSolicitacaoImportPropostaPontoColeta::ImportPropostaPontoColeta()
{
    // The bar is hidden on every exit, including the early return for an empty proposal and any
    // thrown failure.
    const auto ocultar = qScopeGuard([this] { TProgresso::Ocultar(FProgress); });
    // The points and all their parameters in one request: over a slow link
    // each read is a round trip.
    QUENLORA_ENVOLVER(u"Erro ao pesquisar os pontos de coleta. Retorno do servidor: "_s, [this] {
        // Both queries are created on first use and reused by later imports.
        for (auto *query : {&FQuerySource, &FQueryParametros})
            if (!*query)
                *query = NovaQuery();
        const QList<QPair<QString, QString>> codigo{{u"Codigo"_s, QString::number(FIDPropostaPesquisa)}};
        LerJuntos({{FQuerySource, kSelectPontos, codigo}, {FQueryParametros, kSelectParametros, codigo}});
    });
    TDataSet &fonte = FQuerySource->DataSet();
    // Nothing to bring in: the request keeps its "N".
    if (fonte.IsEmpty())
        return;
    // Loads the parameter rows before the copy, so the per-point calls below find them already
    // read.
    FParametros->Fonte(FQueryParametros);

    auto lote = TModelUtilsLote::New();
    // The claim goes first: of two users importing from the same stale
    // list, the second finds the request marked and writes nothing.
    lote->AddGuarda(TGuardas::ImportarProposta(QString::number(FIDSoliticatacao)), TGuardas::MensagemJaImportada,
                    u"Erro ao atualizar solicitação. Retorno do servidor: "_s);
    // CopiarPontos adds the point inserts, using FProgress for the bar, and calls the lambda with
    // each source point, its new key and its identifier. The lambda sets every value of the shared
    // parameters importer again, so nothing from the previous point carries over, and its inserts
    // go into the same batch.
    CopiarPontos(*lote, fonte, kPontos, TChave(FIDSoliticatacao), FProgress,
                 [&](const TDataSet &APonto, const TChave &ANovoPonto, const QString &AIdentificador) {
                     FParametros->Lote(lote)
                         .IDPontoColetaPesquisa(APonto.FieldByName(u"CODIGO"_s).AsInteger())
                         .IDSoliticatacao(FIDSoliticatacao)
                         .IDNewPontoColeta(ANovoPonto)
                         .CodIdentificador(AIdentificador)
                         .ImportPropostaParametros();
                 },
                 QuenloraClassName(), QuenloraUnitName());

    // The outer wrapper gets no prefix; the batch itself is given kPrefixoPonto for its failures.
    QUENLORA_ENVOLVER(QString(), [&] {
        if (!FQueryInsert)
            FQueryInsert = NovaQuery();
        try {
            lote->Executar(*FQueryInsert, kPrefixoPonto);
        } catch (const ExceptionQuenloraRecusa &) {
            // A refused claim means the request is no longer "N": either another import got there
            // first or the request was deleted. Only the deleted case gets its own message.
            if (!TGuardas::Existe(u"solicitacao_ensaio"_s, QString::number(FIDSoliticatacao)))
                throw ExceptionQuenloraRecusa(TGuardas::MensagemSolicitacaoExcluida);
            throw;
        }
    });
}
