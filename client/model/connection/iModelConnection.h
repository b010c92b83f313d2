#pragma once

#include "model/data/TDataSet.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class TModelConnectionClient;
class iModelConnection;
class iModelConnectionQuery;
class iModelConnectionMemTable;

// Every layer that records parameters before a run refuses a name given
// twice (names compare without case) with the same message.
template <class TValue>
[[nodiscard]] bool ParamJaInformado(const QList<QPair<QString, TValue>> &AParams, const QString &AName)
{
    for (const auto &p : AParams)
        if (p.first.compare(AName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
[[nodiscard]] inline QString ParamRepetido(const QString &AName)
{
    return QStringLiteral("Parâmetro '") + AName + QStringLiteral("' informado mais de uma vez.");
}

// A parameter of an atomic batch statement: text, null, or the key generated
// by an earlier statement of the same batch.
struct TBatchParam {
    enum class TKind { Text, Null, Ref };
    TKind Kind = TKind::Null;
    QString Text;
    int Ref = -1;

    [[nodiscard]] static TBatchParam FromText(const QString &AText) { return {TKind::Text, AText, -1}; }
    [[nodiscard]] static TBatchParam Null() { return {TKind::Null, {}, -1}; }
    // The lastInsertId of statement AStatement (0-based) of the same batch.
    [[nodiscard]] static TBatchParam KeyOf(int AStatement) { return {TKind::Ref, {}, AStatement}; }
};

struct TBatchStatement {
    QString SQL;
    QMap<QString, TBatchParam> ParamList;
    bool ReturnRows = false;
    // When set, the statement must change (match) exactly this many rows;
    // anything else stops the batch as a conflict: someone else changed
    // the rows since they were read (guarded state changes).
    int ExpectRows = -1;

    TBatchStatement() = default;
    explicit TBatchStatement(const QString &ASQL, bool AReturnRows = false)
        : SQL(ASQL), ReturnRows(AReturnRows) {}
    TBatchStatement &Param(const QString &AName, const QString &AText) { ParamList.insert(AName, TBatchParam::FromText(AText)); return *this; }
    TBatchStatement &ParamNull(const QString &AName) { ParamList.insert(AName, TBatchParam::Null()); return *this; }
    TBatchStatement &ParamKeyOf(const QString &AName, int AStatement) { ParamList.insert(AName, TBatchParam::KeyOf(AStatement)); return *this; }
};

struct TBatchResult {
    qint64 RowsAffected = 0;
    qint64 LastInsertId = 0;
    QList<TFieldDef> Fields;     // only for statements with ReturnRows
    QList<QVariantList> Rows;
};

// Hands out one connection, one query and one in-memory table, each created on
// first request and the same object afterwards. Callers that need two
// independent queries create two factories.
class iModelConnectionFactory {
public:
    virtual ~iModelConnectionFactory() = default;
    virtual std::shared_ptr<iModelConnection> Connetion() = 0;
    virtual std::shared_ptr<iModelConnectionQuery> Query() = 0;
    virtual std::shared_ptr<iModelConnectionMemTable> MemTable() = 0;
};

// Connections to the service built from "appConfig.ini" (read once, when the
// object is made). Each connection is a TModelConnectionClient: the settings
// plus an HTTP transport, checked ("activated") when created.
class iModelConnection {
public:
    virtual ~iModelConnection() = default;
    // Creates (again) the single connection, activates it and returns it.
    // Raises "Erro ao se conectar no servidor. Retorno do servidor: ...".
    virtual std::shared_ptr<TModelConnectionClient> Connection() = 0;
    // The indexed connection; raises ExceptionQuenlora for an index outside
    // the list or a disconnected slot.
    virtual std::shared_ptr<TModelConnectionClient> GetConnection(int AIndex) = 0;
    // Appends a new activated connection and returns its index. Raises as
    // Connection() does.
    virtual int IdConnection() = 0;
    // Frees the indexed connection; the slot stays so indexes never move.
    virtual iModelConnection &Disconnected(int AIndex) = 0;
};

// A statement runner with its own connection and its own data set.
// Every call is synchronous and raises ExceptionQuenlora on failure:
//   connecting:  "Erro ao se conectar no servidor. Retorno do servidor: " + text
//   execute/open: "Erro ao executar o SQL. Retorno do servidor: " + text
//   OpenTable:   "Erro ao abrir tabela. Retorno do servidor: " + text
// Parameters recorded with Params are cleared after every execute or open,
// failed or not. "DataInicial"/"DataFinal" (any case) must be "dd/MM/yyyy"
// text; they travel as the start of the first day and the last second of the
// final day.
class iModelConnectionQuery {
public:
    virtual ~iModelConnectionQuery() = default;
    // Appends one line to the SQL buffer used by OpenSQL().
    virtual iModelConnectionQuery &AddSQL(const QString &ASQL) = 0;
    // Rows of the last open; callers edit rows here. Owned by the query.
    virtual TDataSet &DataSet() = 0;
    // Runs a statement that returns no rows.
    virtual iModelConnectionQuery &ExecuteSQL(const QString &ASQL) = 0;
    virtual iModelConnectionQuery &OpenSQL(const QString &ASQL) = 0;
    // Opens the SQL buffer's lines; the buffer is emptied after success.
    virtual iModelConnectionQuery &OpenSQL() = 0;
    // "select * from " + name; does nothing when the data set is open.
    virtual iModelConnectionQuery &OpenTable(const QString &ATableName) = 0;
    // Records a parameter for the next run. Recording a name twice before a
    // run raises "Parâmetro 'X' informado mais de uma vez." (names compare
    // without case).
    virtual iModelConnectionQuery &Params(const QString &AName, const QString &AValue) = 0;
    // Records a NULL parameter.
    virtual iModelConnectionQuery &ParamNull(const QString &AName) = 0;

    // Outcome of the last ExecuteSQL.
    [[nodiscard]] virtual qint64 RowsAffected() const = 0;
    [[nodiscard]] virtual qint64 LastInsertId() const = 0;
    // Runs the statements in one transaction: all or nothing. Recorded Params
    // are not used (and stay recorded). Raises "Erro ao executar o SQL.
    // Retorno do servidor: " + text on failure, as an ExceptionQuenloraInstrucao
    // naming the refused statement; nothing is written then.
    virtual QList<TBatchResult> ExecuteBatch(const QList<TBatchStatement> &AStatements) = 0;
};

// An empty in-memory table not bound to the service.
class iModelConnectionMemTable {
public:
    virtual ~iModelConnectionMemTable() = default;
    virtual TDataSet &DataSet() = 0;
};

// Asks the service for its list of poolers (settings screen).
class iModelClientPoolerRDW {
public:
    virtual ~iModelClientPoolerRDW() = default;
    virtual iModelClientPoolerRDW &AuthOption(const QString &AValue) = 0;
    virtual iModelClientPoolerRDW &Encoding(const QString &AValue) = 0;
    virtual iModelClientPoolerRDW &GrantType(const QString &AValue) = 0;
    virtual iModelClientPoolerRDW &GetTokenEvent(const QString &AValue) = 0;
    virtual iModelClientPoolerRDW &Host(const QString &AValue) = 0;
    virtual iModelClientPoolerRDW &Key(const QString &AValue) = 0;
    virtual iModelClientPoolerRDW &Port(const QString &AValue) = 0;
    virtual iModelClientPoolerRDW &Password(const QString &AValue) = 0;
    virtual iModelClientPoolerRDW &Token(const QString &AValue) = 0;
    virtual iModelClientPoolerRDW &TokenType(const QString &AValue) = 0;
    virtual iModelClientPoolerRDW &TokenRequestType(const QString &AValue) = 0;
    virtual iModelClientPoolerRDW &UserName(const QString &AValue) = 0;
    // Pooler names in the order received. Raises ExceptionQuenlora with the
    // transport's or service's message on failure.
    virtual QStringList Poolers() = 0;
};
