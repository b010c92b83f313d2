/*
 * Deleters for a request's analyses, parameters and collection points, each running its own
 * statement on its own query, created when first needed. A request deleter puts the three
 * statements, each with its failure prefix, into one batch, so the whole deletion succeeds or
 * fails together. Each part exposes its statement through Instrucao, so a composing caller can
 * batch it instead of executing it. Every statement binds the stored code as :CODIGO.
 */
#include "model/utils/solicitacao/TModelUtilsSolicitacaoExcluir.h"

#include "model/utils/proposta/TModelUtilsComum.h"
#include "model/utils/solicitacao/TModelUtilsSolicitacaoComum.h"

using namespace Qt::StringLiterals;
using namespace TModelUtilsComum;
using namespace TModelUtilsSolicitacaoComum;

namespace {

// Each prefix serves twice: as the wrapper's message when a part runs alone, and as the
// per-statement message inside the request's batch.
const QString kPrefixoAnalise = u"Erro ao deletar as análises. Retorno do servidor: "_s;
const QString kPrefixoParametros = u"Erro ao deletar os parâmetros. Retorno do servidor: "_s;
const QString kPrefixoPontoColeta = u"Erro ao deletar ponto de coleta. Retorno do servidor: "_s;

TBatchStatement Delete(const QString &ASQL, const QString &ACodigo)
{
    return TBatchStatement(ASQL).Param(u"CODIGO"_s, ACodigo);
}

// Creates the query on first use and keeps it in the caller's field, so later calls reuse it.
void Executar(std::shared_ptr<iModelConnectionQuery> &AQuery, const QList<TBatchStatement> &AInstrucoes)
{
    if (!AQuery)
        AQuery = NovaQuery();
    AQuery->ExecuteBatch(AInstrucoes);
}

} // namespace

// ------------------------------------------------------------------ analyses

std::shared_ptr<iModelUtilsSolicitacaoExcluirAnalise> TModelUtilsSolicitacaoExcluirAnalise::New()
{
    return std::shared_ptr<iModelUtilsSolicitacaoExcluirAnalise>(new TModelUtilsSolicitacaoExcluirAnalise());
}

iModelUtilsSolicitacaoExcluirAnalise &TModelUtilsSolicitacaoExcluirAnalise::IdSolicitacao(const QString &AValue)
{
    FIdSolicitacao = CodigoOuZero(AValue);
    return *this;
}

TBatchStatement TModelUtilsSolicitacaoExcluirAnalise::Instrucao() const
{
    return Delete(u"DELETE FROM solicitacao_analise where COD_SOLICITACAO = :CODIGO"_s, FIdSolicitacao);
}

void TModelUtilsSolicitacaoExcluirAnalise::Excluir()
{
    QUENLORA_ENVOLVER(kPrefixoAnalise, [this] { ::Executar(FQuery, {Instrucao()}); });
}

// ------------------------------------------------------------------ parameters

std::shared_ptr<iModelUtilsSolicitacaoExcluirParametros> TModelUtilsSolicitacaoExcluirParametros::New()
{
    return std::shared_ptr<iModelUtilsSolicitacaoExcluirParametros>(new TModelUtilsSolicitacaoExcluirParametros());
}

iModelUtilsSolicitacaoExcluirParametros &TModelUtilsSolicitacaoExcluirParametros::IdSolicitacao(const QString &AValue)
{
    FIdSolicitacao = CodigoOuZero(AValue);
    return *this;
}

// Despite the setter's name, the one stored code is read here as a point code and in
// InstrucaoIdSolicitacao as a request code. Callers must pick the method that matches what they
// stored.
TBatchStatement TModelUtilsSolicitacaoExcluirParametros::Instrucao() const
{
    return Delete(u"DELETE FROM solicitacao_parametro where COD_SOLICITACAO_PONTO_COLETA = :CODIGO"_s, FIdSolicitacao);
}

TBatchStatement TModelUtilsSolicitacaoExcluirParametros::InstrucaoIdSolicitacao() const
{
    // Matches by request, so it also removes parameters whose point row is already gone.
    return Delete(u"DELETE FROM solicitacao_parametro where COD_SOLICITACAO_ENSAIO = :CODIGO"_s, FIdSolicitacao);
}

void TModelUtilsSolicitacaoExcluirParametros::Excluir()
{
    QUENLORA_ENVOLVER(kPrefixoParametros, [this] { ::Executar(FQuery, {Instrucao()}); });
}

void TModelUtilsSolicitacaoExcluirParametros::ExcluirIdSolicitacao()
{
    QUENLORA_ENVOLVER(kPrefixoParametros, [this] { ::Executar(FQuery, {InstrucaoIdSolicitacao()}); });
}

// ------------------------------------------------------------------ points

std::shared_ptr<iModelUtilsSolicitacaoExcluirPontoColeta> TModelUtilsSolicitacaoExcluirPontoColeta::New()
{
    return std::shared_ptr<iModelUtilsSolicitacaoExcluirPontoColeta>(new TModelUtilsSolicitacaoExcluirPontoColeta());
}

iModelUtilsSolicitacaoExcluirPontoColeta &TModelUtilsSolicitacaoExcluirPontoColeta::IdSolicitacao(const QString &AValue)
{
    FIdSolicitacao = CodigoOuZero(AValue);
    return *this;
}

TBatchStatement TModelUtilsSolicitacaoExcluirPontoColeta::Instrucao() const
{
    return Delete(u"DELETE FROM solicitacao_ponto_coleta where COD_SOLICITACAO_ENSAIO = :CODIGO"_s, FIdSolicitacao);
}

void TModelUtilsSolicitacaoExcluirPontoColeta::Excluir()
{
    QUENLORA_ENVOLVER(kPrefixoPontoColeta, [this] { ::Executar(FQuery, {Instrucao()}); });
}

// Runs the same by-request statement as Excluir; there is no separate variant.
void TModelUtilsSolicitacaoExcluirPontoColeta::ExcluirIdSolcitacao()
{
    Excluir();
}

// ------------------------------------------------------------------ request

TModelUtilsSolicitacaoExcluirSolicitacao::TModelUtilsSolicitacaoExcluirSolicitacao()
    : FAnalise(TModelUtilsSolicitacaoExcluirAnalise::New()),
      FParametros(TModelUtilsSolicitacaoExcluirParametros::New()),
      FPontoColeta(TModelUtilsSolicitacaoExcluirPontoColeta::New())
{
}

std::shared_ptr<iModelUtilsSolicitacaoExcluirSolicitacao> TModelUtilsSolicitacaoExcluirSolicitacao::New()
{
    return std::shared_ptr<iModelUtilsSolicitacaoExcluirSolicitacao>(new TModelUtilsSolicitacaoExcluirSolicitacao());
}

iModelUtilsSolicitacaoExcluirSolicitacao &TModelUtilsSolicitacaoExcluirSolicitacao::IdSolicitacao(const QString &AValue)
{
    // The same code goes to all three parts, and each part normalises it. A blank code therefore
    // makes all three statements match nothing.
    FAnalise->IdSolicitacao(AValue);
    FParametros->IdSolicitacao(AValue);
    FPontoColeta->IdSolicitacao(AValue);
    return *this;
}

// Appends the analyses, then the request's parameters, then its points, so the points come after
// the parameters that name them. Nothing runs until the caller executes the batch.
void TModelUtilsSolicitacaoExcluirSolicitacao::AddAoLote(TModelUtilsLote &ALote) const
{
    ALote.Add(FAnalise->Instrucao(), kPrefixoAnalise);
    ALote.Add(FParametros->InstrucaoIdSolicitacao(), kPrefixoParametros);
    ALote.Add(FPontoColeta->Instrucao(), kPrefixoPontoColeta);
}

void TModelUtilsSolicitacaoExcluirSolicitacao::Excluir()
{
    // A fresh batch on each call, so statements from an earlier failed call are never sent again.
    auto lote = TModelUtilsLote::New();
    AddAoLote(*lote);
    QUENLORA_ENVOLVER(u"Erro ao deletar solicitação. Retorno do servidor: "_s, [&] {
        if (!FQuery)
            FQuery = NovaQuery();
        lote->Executar(*FQuery);
    });
}
