/*
 * Applies single-column updates: a collection point's add_parametro or a proposal's
 * dist_laboratorio, each also stamping DATA_ALTERACAO with Agora(). Setters store the target code
 * and the new value, and the run method executes right away on a query opened on first use. The
 * point update can also hand out its statement through Instrucao. The factory keeps one updater of
 * each kind and returns that same object on every call.
 */
#include "model/utils/proposta/TModelUtilsPropostaUpdate.h"

#include "model/utils/proposta/TModelUtilsComum.h"

using namespace Qt::StringLiterals;
using namespace TModelUtilsComum;

// ------------------------------------------------------------------ point

std::shared_ptr<iModelUtilsPropostaUpdatePontoColeta> TModelUtilsPropostaUpdatePontoColeta::New()
{
    return std::shared_ptr<iModelUtilsPropostaUpdatePontoColeta>(new TModelUtilsPropostaUpdatePontoColeta());
}

iModelUtilsPropostaUpdatePontoColeta &TModelUtilsPropostaUpdatePontoColeta::IDPontoColeta(int AValue)
{
    FIDPontoColeta = AValue;
    return *this;
}

iModelUtilsPropostaUpdatePontoColeta &TModelUtilsPropostaUpdatePontoColeta::UpdateValue(const QString &AValue)
{
    FUpdateValue = AValue;
    return *this;
}

// Builds the statement without running it, binding the code as text, so callers can put it in a
// larger batch. DataAlteracao takes its time when Instrucao is called, not when the statement
// executes.
TBatchStatement TModelUtilsPropostaUpdatePontoColeta::Instrucao() const
{
    return TBatchStatement(u"update proposta_ponto_coleta set add_parametro = :AddParametro,"
                           "DATA_ALTERACAO = :DataAlteracao where codigo = :codigo"_s)
        .Param(u"AddParametro"_s, FUpdateValue)
        .Param(u"DataAlteracao"_s, Agora())
        .Param(u"codigo"_s, QString::number(FIDPontoColeta));
}

void TModelUtilsPropostaUpdatePontoColeta::UpdatePontoColeta()
{
    QUENLORA_ENVOLVER(QString(), [this] {
        if (!FQuery)
            FQuery = NovaQuery();
        // The statement runs here as a one-statement batch of its own.
        FQuery->ExecuteBatch({Instrucao()});
    });
}

// ------------------------------------------------------------------ proposal

std::shared_ptr<iModelUtilsPropostaUpdateProposta> TModelUtilsPropostaUpdateProposta::New()
{
    return std::shared_ptr<iModelUtilsPropostaUpdateProposta>(new TModelUtilsPropostaUpdateProposta());
}

iModelUtilsPropostaUpdateProposta &TModelUtilsPropostaUpdateProposta::IDProposta(int AValue)
{
    FIDProposta = AValue;
    return *this;
}

iModelUtilsPropostaUpdateProposta &TModelUtilsPropostaUpdateProposta::UpdateValue(const QString &AValue)
{
    FUpdateValue = AValue;
    return *this;
}

void TModelUtilsPropostaUpdateProposta::UpdateProposta()
{
    QUENLORA_ENVOLVER(QString(), [this] {
        if (!FQuery)
            FQuery = NovaQuery();
        // The text from UpdateValue goes into dist_laboratorio as given; the parameters are bound
        // by name, so their order does not matter.
        FQuery->Params(u"Value"_s, FUpdateValue)
            .Params(u"DataAlteracao"_s, Agora())
            .Params(u"codigo"_s, QString::number(FIDProposta))
            .ExecuteSQL(u"update proposta_comercial set dist_laboratorio = :Value,"
                        "DATA_ALTERACAO = :DataAlteracao where codigo = :codigo"_s);
    });
}

// ------------------------------------------------------------------ factory

std::shared_ptr<iModelUtilsPropostaUpdatePropostaFactory> TModelUtilsPropostaUpdatePropostaFactory::New()
{
    return std::shared_ptr<iModelUtilsPropostaUpdatePropostaFactory>(new TModelUtilsPropostaUpdatePropostaFactory());
}

std::shared_ptr<iModelUtilsPropostaUpdatePontoColeta> TModelUtilsPropostaUpdatePropostaFactory::UpdatePontoColeta()
{
    // Created on first request and returned again afterwards, so the values one caller sets remain
    // on it for the next caller.
    if (!FUpdatePontoColeta)
        FUpdatePontoColeta = TModelUtilsPropostaUpdatePontoColeta::New();
    return FUpdatePontoColeta;
}

std::shared_ptr<iModelUtilsPropostaUpdateProposta> TModelUtilsPropostaUpdatePropostaFactory::UpdateProposta()
{
    if (!FUpdateProposta)
        FUpdateProposta = TModelUtilsPropostaUpdateProposta::New();
    return FUpdateProposta;
}
