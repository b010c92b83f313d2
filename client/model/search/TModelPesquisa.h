/*
 * Declares the single search implementation and a macro that stamps out one final subclass per
 * search. TPesquisaDef is the only thing that differs between searches. Each subclass passes its
 * definition to the protected base constructor, and the catalogue file supplies it. Callers reach
 * a search only through the subclass's static New, as a shared iModelPesquisa.
 */
#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/connection/iModelConnectionQuery.h"
#include "model/search/iModelPesquisa.h"

#include <QList>
#include <QPair>
#include <QStringList>

// What tells one search from another.
struct TPesquisaDef {
    // Passed with UnitName into every ExceptionQuenlora this search raises.
    QString ClassName;
    QString UnitName;
    // The statement, as lines handed to the query one by one.
    QStringList Sql;
    // The noun in "Erro ao pesquisar <noun>."; empty: the query's own error
    // goes through unchanged.
    QString Substantivo;
};

// The one implementation of iModelPesquisa; each search class is this with
// its catalogue entry (TModelPesquisaCatalogo.cpp).
class TModelPesquisa : public iModelPesquisa {
public:
    iModelPesquisa &Open() override;
    iModelPesquisa &OpenParams() override;
    iModelPesquisa &DataSet(TDataSetModel &ADataSource) override;
    TDataSet &DataSet() override;
    iModelPesquisa &Params(const QString &AParam, const QString &AValue) override;
    bool VerificaParams() override;

protected:
    // Protected, so only the macro-generated subclasses can build the base.
    explicit TModelPesquisa(const TPesquisaDef &ADef);

private:
    TPesquisaDef FDef;
    // Kept as a member alongside the query it produced, for the whole life of the search.
    std::shared_ptr<iModelConnectionFactory> FConexao;
    std::shared_ptr<iModelConnectionQuery> FQuery;
    // Null until the first Params call; OpenParams skips the run while it is null.
    std::unique_ptr<QList<QPair<QString, QString>>> FParamsList;
};

// The private constructor forces creation through New. New's body, like the constructor's, is
// written by QUENLORA_PESQUISA_DEF in the catalogue.
#define QUENLORA_PESQUISA(TClass)                                                                    \
    class TClass final : public TModelPesquisa {                                                    \
    public:                                                                                         \
        [[nodiscard]] static std::shared_ptr<iModelPesquisa> New();                                 \
                                                                                                    \
    private:                                                                                        \
        TClass();                                                                                   \
    };

// Each line here needs a matching QUENLORA_PESQUISA_DEF entry, or the class's constructor and New
// stay undefined at link time.
QUENLORA_PESQUISA(TModelPesquisaAnalise)
QUENLORA_PESQUISA(TModelPesquisaBancos)
QUENLORA_PESQUISA(TModelPesquisaClientes)
QUENLORA_PESQUISA(TModelPesquisaClientesEngenheiro)
QUENLORA_PESQUISA(TModelPesquisaCondicaoPagamento)
QUENLORA_PESQUISA(TModelPesquisaConsideracao)
QUENLORA_PESQUISA(TModelPesquisaContas)
QUENLORA_PESQUISA(TModelPesquisaEngenheiro)
QUENLORA_PESQUISA(TModelPesquisaFormaPagamento)
QUENLORA_PESQUISA(TModelPesquisaFornecedores)
QUENLORA_PESQUISA(TModelPesquisaFuncionario)
QUENLORA_PESQUISA(TModelPesquisaGenerica)
QUENLORA_PESQUISA(TModelPesquisaMatriz)
QUENLORA_PESQUISA(TModelPesquisaParametro)
QUENLORA_PESQUISA(TModelPesquisaPatrimonio)
QUENLORA_PESQUISA(TModelPesquisaPortaria)
QUENLORA_PESQUISA(TModelPesquisaProposta)
QUENLORA_PESQUISA(TModelPesquisaSolicitacao)
