/*
 * Runs one catalogue-defined search on its own query. Params collects name/value pairs in a list
 * that is created on first use. OpenParams moves them onto the query, runs the statement and
 * rewraps server errors with the search's noun. DataSet then exposes the query's data set.
 */
#include "model/search/TModelPesquisa.h"
#include "model/connection/ExceptionQuenloraInstrucao.h"
#include "model/connection/TModelConnectionFactory.h"
#include "model/data/TDataSetModel.h"

// Members initialise in declaration order, so FConexao exists before FQuery is taken from it.
TModelPesquisa::TModelPesquisa(const TPesquisaDef &ADef)
    : FDef(ADef), FConexao(TModelConnectionFactory::New()), FQuery(FConexao->Query())
{
}

iModelPesquisa &TModelPesquisa::Open()
{
    // Every statement needs its parameters, so without them there is nothing
    // to run.
    return OpenParams();
}

iModelPesquisa &TModelPesquisa::OpenParams()
{
    if (!VerificaParams())
        return *this;
    // Moving the pairs out before the run leaves the list empty even when binding or opening
    // throws, so a failed search never replays stale parameters.
    const auto params = std::exchange(*FParamsList, {});
    try {
        for (const auto &[name, value] : params)
            FQuery->Params(name, value);
        // A one-line statement goes straight to OpenSQL; longer ones are fed line by line through
        // AddSQL, then opened.
        if (FDef.Sql.size() == 1) {
            FQuery->OpenSQL(FDef.Sql.first());
        } else {
            for (const auto &line : FDef.Sql)
                FQuery->AddSQL(line);
            FQuery->OpenSQL();
        }
    } catch (const ExceptionQuenlora &e) {
        // With no noun, as for the generic search, the query's own exception propagates untouched.
        if (FDef.Substantivo.isEmpty())
            throw;
        // For example, the banks search yields "Erro ao pesquisar bancos. Retorno do servidor: "
        // followed by the server text.
        throw ExceptionQuenlora(QStringLiteral("Erro ao pesquisar ") + FDef.Substantivo
                                    + QStringLiteral(". Retorno do servidor: ") + RetornoDoServidor(e),
                                FDef.ClassName, FDef.UnitName);
    }
    return *this;
}

iModelPesquisa &TModelPesquisa::DataSet(TDataSetModel &ADataSource)
{
    // The data source receives a pointer into the query, so it is valid only while this model
    // lives.
    ADataSource.SetDataSet(&FQuery->DataSet());
    return *this;
}

TDataSet &TModelPesquisa::DataSet()
{
    return FQuery->DataSet();
}

iModelPesquisa &TModelPesquisa::Params(const QString &AParam, const QString &AValue)
{
    if (!FParamsList)
        FParamsList = std::make_unique<QList<QPair<QString, QString>>>();
    if (ParamJaInformado(*FParamsList, AParam))
        throw ExceptionQuenlora(ParamRepetido(AParam), FDef.ClassName, FDef.UnitName);
    FParamsList->append({AParam, AValue});
    return *this;
}

// True once Params has been called on this object; OpenParams empties the list but keeps it
// allocated.
bool TModelPesquisa::VerificaParams()
{
    return FParamsList != nullptr;
}
