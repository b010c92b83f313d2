#pragma once

#include <QString>
#include <memory>

// A save or a delete of an entity taken apart for a background task: it was
// prepared (and checked) on the entity's thread, Enviar makes its requests on
// any thread without touching the entity's data set, and Concluir, back on
// the entity's thread, takes the answer into the data set. Nothing may
// change the data set between the two; Concluir runs while the entity lives.
class iGravacaoEntidade {
public:
    virtual ~iGravacaoEntidade() = default;
    // The requests; a failure is kept for Concluir (nothing raises here).
    virtual void Enviar() = 0;
    // Raises what ApplyUpdates (or Delete) would have raised.
    virtual void Concluir() = 0;
};

class TDataSet;
class TDataSetModel;

// One table's editable rows for a window: the list or search statement, the
// browse/insert/edit cycle on the query's data set, and the change batch sent
// to the service. Every operation but DataSet() and VerificaParams() returns
// the entity, so calls chain:
//
//   FController->Model()->Entidade()->Bancos()
//       ->Params(u"Consulta"_s, u"%" + text + u"%").OpenParams().SetConfig();
//
// Failures raise ExceptionQuenlora with the entity's class and unit.
class IModelEntidade {
public:
    virtual ~IModelEntidade() = default;
    // The search statement with the parameters collected since the last open
    // when Params was ever called on this entity, else the list statement.
    virtual IModelEntidade &Open() = 0;
    // The search statement with the collected parameters; nothing when Params
    // was never called. The collection is emptied afterwards, also when the
    // open fails.
    virtual IModelEntidade &OpenParams() = 0;
    // Shows the entity's data set through ADataSource, unless ADataSource
    // already shows a data set.
    virtual IModelEntidade &DataSet(TDataSetModel &ADataSource) = 0;
    // The entity's data set (owned by the entity's query; never replaced).
    virtual TDataSet &DataSet() = 0;
    // Collects one statement parameter for the next open. A name collected
    // twice before an open raises.
    virtual IModelEntidade &Params(const QString &AParam, const QString &AValue) = 0;
    // Declares the update table, the key CODIGO and the flags of the joined
    // columns and masks on the opened data set. Call after every open/refresh.
    virtual IModelEntidade &SetConfig() = 0;
    // True once Params has been called on this entity, also after an open has
    // emptied the collection.
    virtual bool VerificaParams() = 0;
    virtual IModelEntidade &Insert() = 0;
    // Edits the current row; on an empty data set begins a new row.
    virtual IModelEntidade &Edit() = 0;
    // Stamps the row (user, time, codes as the entity requires) and posts it
    // into the change log. Nothing reaches the service yet.
    virtual IModelEntidade &Post() = 0;
    // Asks the user; on yes deletes the current row (with its dependent rows)
    // on the service, then refreshes and configures again. On no: nothing.
    virtual IModelEntidade &Delete() = 0;
    virtual IModelEntidade &Cancel() = 0;
    // Sends the change log. Raises "Erro ao salvar o registro:\r" + the
    // service's text; the pending changes stay then.
    virtual IModelEntidade &ApplyUpdates() = 0;
    // Runs the last select again.
    virtual IModelEntidade &Refresh() = 0;
    // ApplyUpdates in steps (see iGravacaoEntidade). What ApplyUpdates
    // refuses before sending raises here.
    [[nodiscard]] virtual std::shared_ptr<iGravacaoEntidade> Gravacao() = 0;
    // Delete in steps: asks the user here; nullptr when the answer is no.
    // Raises here when there is no row to delete.
    [[nodiscard]] virtual std::shared_ptr<iGravacaoEntidade> Exclusao() = 0;

    // A listing that can grow without bound is read in pages (the catalogue
    // gives the page size): true while rows of the last search are left.
    virtual bool TemMaisLinhas() = 0;
    // Appends the next page of the last search to the data set; nothing when
    // none is left or a row is being inserted or edited. Raises as OpenParams.
    virtual IModelEntidade &BuscarMaisLinhas() = 0;
    // The totals of the last search over all of its rows, computed by the
    // database with its first page; nullptr for entities without totals.
    virtual const TDataSet *Totais() = 0;
};
