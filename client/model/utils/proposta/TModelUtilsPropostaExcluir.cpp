#include "model/utils/proposta/TModelUtilsPropostaExcluir.h"

#include "model/utils/proposta/TModelUtilsComum.h"

using namespace Qt::StringLiterals;
using namespace TModelUtilsComum;

namespace {

QString CodigoOuZero(const QString &AValue)
{
    return AValue.isEmpty() ? u"0"_s : AValue;
}

TBatchStatement Delete(const QString &ASQL, const QString &ACodigo)
{
    return TBatchStatement(ASQL).Param(u"CODIGO"_s, ACodigo);
}

void Executar(std::shared_ptr<iModelConnectionQuery> &AQuery, const QList<TBatchStatement> &AInstrucoes)
{
    if (!AQuery)
        AQuery = NovaQuery();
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
    QUENLORA_ENVOLVER(u"Erro ao deletar ponto coleta. Retorno do servidor: "_s,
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
    return Delete(u"delete from proposta_parametro where COD_PROPOSTA_PONTO_COLETA = :CODIGO"_s, FProposta);
}

TBatchStatement TModelUtilsPropostaExcluirParametros::InstrucaoIdProposta() const
{
    return Delete(u"delete from proposta_parametro where COD_PROPOSTA_COMERCIAL = :CODIGO"_s, FProposta);
}

void TModelUtilsPropostaExcluirParametros::Executar(const TBatchStatement &AInstrucao)
{
    QUENLORA_ENVOLVER(u"Erro ao deletar parâmetros. Retorno do servidor: "_s,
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
    QUENLORA_ENVOLVER(u"Erro ao deletar consideração. Retorno do servidor: "_s,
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
    FConsideracoes->Proposta(AValue);
    FParametros->Proposta(AValue);
    FPontoColeta->Proposta(AValue);
    return *this;
}

QList<TBatchStatement> TModelUtilsPropostaExcluirProposta::Instrucoes() const
{
    return {FConsideracoes->Instrucao(), FParametros->InstrucaoIdProposta(), FPontoColeta->Instrucao()};
}

void TModelUtilsPropostaExcluirProposta::Excluir()
{
    QUENLORA_ENVOLVER(u"Erro ao deletar proposta. Retorno do servidor: "_s,
                      [this] { ::Executar(FQuery, Instrucoes()); });
}
