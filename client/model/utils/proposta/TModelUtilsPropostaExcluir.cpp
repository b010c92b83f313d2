/*
 * Deletes rows that hang from a proposal. Three deleters each build one delete statement bound to
 * a stored code, run it alone on a query created on first use, and wrap failures with their own
 * prefix. The proposal deleter owns one of each and forwards the code to all three. It sends their
 * statements as one TModelUtilsLote, so all three deletes happen or none does. Each statement
 * keeps its part's prefix, so a refused statement still names the part inside the proposal's
 * words.
 */
#include "model/utils/proposta/TModelUtilsPropostaExcluir.h"

#include "model/utils/proposta/TModelUtilsComum.h"
#include "model/utils/proposta/TModelUtilsLote.h"

using namespace Qt::StringLiterals;
using namespace TModelUtilsComum;

namespace {

// An empty code is bound as "0" rather than as empty text; the fields also start as "0".
QString CodigoOuZero(const QString &AValue)
{
    return AValue.isEmpty() ? u"0"_s : AValue;
}

// Every delete here uses the single parameter name CODIGO.
TBatchStatement Delete(const QString &ASQL, const QString &ACodigo)
{
    return TBatchStatement(ASQL).Param(u"CODIGO"_s, ACodigo);
}

const QString kPrefixoPontoColeta = u"Erro ao deletar ponto coleta. Retorno do servidor: "_s;
const QString kPrefixoParametros = u"Erro ao deletar parâmetros. Retorno do servidor: "_s;
const QString kPrefixoConsideracao = u"Erro ao deletar consideração. Retorno do servidor: "_s;

// The query is passed by reference, so one created here is stored in the caller's field and
// reused.
void Executar(std::shared_ptr<iModelConnectionQuery> &AQuery, const QList<TBatchStatement> &AInstrucoes)
{
    if (!AQuery)
        AQuery = NovaQuery();
    // The results are discarded, and failures raise directly from ExecuteBatch with no statement
    // prefix; the caller's Envolver adds its own.
    AQuery->ExecuteBatch(AInstrucoes);
}

} // namespace

// ------------------------------------------------------------------ points

std::shared_ptr<iModelUtilsPropostaExcluirPontoColeta> TModelUtilsPropostaExcluirPontoColeta::New()
{
    return std::shared_ptr<iModelUtilsPropostaExcluirPontoColeta>(new TModelUtilsPropostaExcluirPontoColeta());
}

iModelUtilsPropostaExcluirPontoColeta &TModelUtilsPropostaExcluirPontoColeta::Proposta(const QString &AValue)
{
    FProposta = CodigoOuZero(AValue);
    return *this;
}

TBatchStatement TModelUtilsPropostaExcluirPontoColeta::Instrucao() const
{
    return Delete(u"delete from proposta_ponto_coleta where COD_PROPOSTA_COMERCIAL = :CODIGO"_s, FProposta);
}

void TModelUtilsPropostaExcluirPontoColeta::Excluir()
{
    QUENLORA_ENVOLVER(kPrefixoPontoColeta,
                      [this] { ::Executar(FQuery, {Instrucao()}); });
}

// ------------------------------------------------------------------ parameters

std::shared_ptr<iModelUtilsPropostaExcluirParametros> TModelUtilsPropostaExcluirParametros::New()
{
    return std::shared_ptr<iModelUtilsPropostaExcluirParametros>(new TModelUtilsPropostaExcluirParametros());
}

iModelUtilsPropostaExcluirParametros &TModelUtilsPropostaExcluirParametros::Proposta(const QString &AValue)
{
    FProposta = CodigoOuZero(AValue);
    return *this;
}

TBatchStatement TModelUtilsPropostaExcluirParametros::Instrucao() const
{
    // The code set through Proposta is matched here against COD_PROPOSTA_PONTO_COLETA, so Excluir
    // removes one point's parameters; InstrucaoIdProposta matches the proposal column instead.
    return Delete(u"delete from proposta_parametro where COD_PROPOSTA_PONTO_COLETA = :CODIGO"_s, FProposta);
}

TBatchStatement TModelUtilsPropostaExcluirParametros::InstrucaoIdProposta() const
{
    return Delete(u"delete from proposta_parametro where COD_PROPOSTA_COMERCIAL = :CODIGO"_s, FProposta);
}

// Shared by Excluir and ExcluirIdProposta, so both failures carry kPrefixoParametros.
void TModelUtilsPropostaExcluirParametros::Executar(const TBatchStatement &AInstrucao)
{
    QUENLORA_ENVOLVER(kPrefixoParametros,
                      [&] { ::Executar(FQuery, {AInstrucao}); });
}

void TModelUtilsPropostaExcluirParametros::Excluir()
{
    Executar(Instrucao());
}

void TModelUtilsPropostaExcluirParametros::ExcluirIdProposta()
{
    Executar(InstrucaoIdProposta());
}

// ------------------------------------------------------------------ considerations

std::shared_ptr<iModelUtilsPropostaExcluirConsideracoes> TModelUtilsPropostaExcluirConsideracoes::New()
{
    return std::shared_ptr<iModelUtilsPropostaExcluirConsideracoes>(new TModelUtilsPropostaExcluirConsideracoes());
}

iModelUtilsPropostaExcluirConsideracoes &TModelUtilsPropostaExcluirConsideracoes::Proposta(const QString &AValue)
{
    FProposta = CodigoOuZero(AValue);
    return *this;
}

TBatchStatement TModelUtilsPropostaExcluirConsideracoes::Instrucao() const
{
    return Delete(u"delete from proposta_consideracao where COD_PROPOSTA = :CODIGO"_s, FProposta);
}

void TModelUtilsPropostaExcluirConsideracoes::Excluir()
{
    QUENLORA_ENVOLVER(kPrefixoConsideracao,
                      [this] { ::Executar(FQuery, {Instrucao()}); });
}

// ------------------------------------------------------------------ proposal

TModelUtilsPropostaExcluirProposta::TModelUtilsPropostaExcluirProposta()
    : FConsideracoes(TModelUtilsPropostaExcluirConsideracoes::New()),
      FParametros(TModelUtilsPropostaExcluirParametros::New()),
      FPontoColeta(TModelUtilsPropostaExcluirPontoColeta::New())
{
}

std::shared_ptr<iModelUtilsPropostaExcluirProposta> TModelUtilsPropostaExcluirProposta::New()
{
    return std::shared_ptr<iModelUtilsPropostaExcluirProposta>(new TModelUtilsPropostaExcluirProposta());
}

iModelUtilsPropostaExcluirProposta &TModelUtilsPropostaExcluirProposta::Proposta(const QString &AValue)
{
    // Each part applies CodigoOuZero itself, so an empty code becomes "0" in all three.
    FConsideracoes->Proposta(AValue);
    FParametros->Proposta(AValue);
    FPontoColeta->Proposta(AValue);
    return *this;
}

QList<TBatchStatement> TModelUtilsPropostaExcluirProposta::Instrucoes() const
{
    // These are the same three statements in the same order Excluir sends, without the per-part
    // prefixes.
    return {FConsideracoes->Instrucao(), FParametros->InstrucaoIdProposta(), FPontoColeta->Instrucao()};
}

void TModelUtilsPropostaExcluirProposta::Excluir()
{
    // One transaction for the three parts; a refusal still names the part
    // that failed, inside the proposal's own words.
    auto lote = TModelUtilsLote::New();
    // Each Add keeps its part's prefix, which TModelUtilsLote puts before the query layer's
    // message when that statement is refused.
    lote->Add(FConsideracoes->Instrucao(), kPrefixoConsideracao);
    lote->Add(FParametros->InstrucaoIdProposta(), kPrefixoParametros);
    lote->Add(FPontoColeta->Instrucao(), kPrefixoPontoColeta);
    // The outer prefix goes before the message that Executar raised, which already begins with the
    // refused part's prefix.
    QUENLORA_ENVOLVER(u"Erro ao deletar proposta. Retorno do servidor: "_s, [&] {
        if (!FQuery)
            FQuery = NovaQuery();
        // This uses the proposal's own query; the parts' queries are not used for the combined
        // delete.
        lote->Executar(*FQuery);
    });
}
