#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/connection/iModelConnection.h"

#include <QJsonObject>
#include <QStringList>

#include "model/connection/TModelConnectionClient.h"

// A query with its own connection (opened at construction) and its own data
// set, which it also serves as provider (apply, refresh).
class TModelConnectionQueryRDW final : public iModelConnectionQuery, public iDataSetProvider {
public:
    QUENLORA_UNIT("TModelConnectionQueryRDW", "Quenlora.Model.Connection.RDW.Query")
    // Reads "appConfig.ini" and connects; raises "Erro ao se conectar no
    // servidor. Retorno do servidor: ..." when the connection cannot be made.
    [[nodiscard]] static std::shared_ptr<iModelConnectionQuery> New();
    // On a given connection object (tests, settings screen).
    [[nodiscard]] static std::shared_ptr<iModelConnectionQuery> New(std::shared_ptr<iModelConnection> AConnection);

    iModelConnectionQuery &AddSQL(const QString &ASQL) override;
    TDataSet &DataSet() override;
    iModelConnectionQuery &ExecuteSQL(const QString &ASQL) override;
    iModelConnectionQuery &OpenSQL(const QString &ASQL) override;
    iModelConnectionQuery &OpenSQL() override;
    iModelConnectionQuery &OpenTable(const QString &ATableName) override;
    iModelConnectionQuery &Params(const QString &AName, const QString &AValue) override;
    iModelConnectionQuery &ParamNull(const QString &AName) override;
    qint64 RowsAffected() const override { return FRowsAffected; }
    qint64 LastInsertId() const override { return FLastInsertId; }
    QList<TBatchResult> ExecuteBatch(const QList<TBatchStatement> &AStatements) override;

    TApplyAnswer ApplyChanges(const QString &ATable, const QString &AKeyField, const QJsonArray &AChanges,
                              bool AReturnRows) override;

    // One statement to open in a data set, for OpenSeveral.
    struct TOpenItem {
        iModelConnectionQuery *Query = nullptr;
        QString SQL;   // run with the parameters recorded on Query
    };
    // Opens every item's statement with the parameters recorded on its query
    // and loads the rows into that query's data set, all in one read-only
    // request (one snapshot) through the first item's connection. Items whose
    // query is not of this class are opened one by one. Every recorded
    // parameter is consumed; on failure raises as OpenSQL does and no data
    // set is loaded.
    static void OpenSeveral(const QList<TOpenItem> &AItems);
    void RefreshDataSet() override;

    explicit TModelConnectionQueryRDW(std::shared_ptr<iModelConnection> AConnection);
    ~TModelConnectionQueryRDW() override;

    // Parses an "open" answer ({"fields": [...], "rows": [...]}) into column
    // definitions and typed rows. Throws TTransportError on a malformed answer.
    static void ParseRows(const QJsonObject &AAnswer, QList<TFieldDef> &AFields,
                          QList<QVariantList> &ARows);
    // The JSON "params" object for the recorded parameters (applies the
    // DataInicial/DataFinal rule). Raises ExceptionQuenlora for a bad date.
    QJsonObject ParamsAsJson() const;

private:
    // Raises the query layer's message for a transport failure: a first
    // contact that failed reads as a failure to connect.
    [[noreturn]] static void RaiseTransport(const TTransportError &AError, const QString &APrefix);
    void AddParam(const QString &AName, const QVariant &AValue);
    // The recorded parameters as JSON, leaving none recorded; a bad one
    // raises with APrefix.
    QJsonObject TakeParams(const QString &APrefix);
    // Runs an "open" call and parses its answer; transport errors raise with APrefix.
    void FetchRows(const QString &ASQL, const QJsonObject &AParams, const QString &APrefix,
                   QList<TFieldDef> &AFields, QList<QVariantList> &ARows);
    void Open(const QString &ASQL, const QString &APrefix);
    std::shared_ptr<iModelConnection> FConnection;
    std::shared_ptr<TModelConnectionClient> FClient;
    int FIdConnection = -1;
    TDataSet *FDataSet;           // owned (deleted in the destructor)
    QStringList FSQL;
    QList<QPair<QString, QVariant>> FParams;   // recorded until the next run
    QString FLastSelect;
    QJsonObject FLastSelectParams;
    qint64 FRowsAffected = 0;
    qint64 FLastInsertId = 0;
};
