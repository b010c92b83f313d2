/*
 * Runs SQL on the service through a pooler connection and loads the answers into a data set that
 * the query owns and also serves as provider. Parameters recorded with Params or ParamNull are
 * turned into one JSON object by TakeParams, which empties the list before each open, execute or
 * openMany request. Text given to AddSQL piles up until the no-argument OpenSQL joins it. Every
 * answer with rows passes through ParseRows, which maps the service's column types and converts
 * each cell. Transport failures become ExceptionQuenlora messages with one of three prefixes, or a
 * connect error when the first contact failed. The last successful select and its parameters are
 * kept so that RefreshDataSet can run them again.
 */
#include "model/connection/TModelConnectionQueryRDW.h"

#include "core/QuenloraFormat.h"
#include "core/TRequisicaoUi.h"
#include "model/connection/ExceptionQuenloraInstrucao.h"
#include "model/connection/TModelConnectionClient.h"
#include "model/connection/TModelConnectionRDW.h"
#include "model/data/FieldValue.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace {

const QString SqlErrorPrefix = QStringLiteral("Erro ao executar o SQL. Retorno do servidor: ");
// RaiseTransport uses this prefix in place of the one it was given whenever the error says
// Connecting().
const QString ConnectErrorPrefix = QStringLiteral("Erro ao se conectar no servidor. Retorno do servidor: ");
const QString TableErrorPrefix = QStringLiteral("Erro ao abrir tabela. Retorno do servidor: ");

// Maps a field's "type" text to a field type. Any name not in the table, including an empty or
// differently cased one, gives Unknown. CellValue then takes string cells of such a column as
// text.
TFieldType TypeFromText(const QString &AType)
{
    static const QHash<QString, TFieldType> types = {
        {QStringLiteral("integer"), TFieldType::Integer}, {QStringLiteral("boolean"), TFieldType::Boolean},
        {QStringLiteral("decimal"), TFieldType::Decimal}, {QStringLiteral("float"), TFieldType::Float},
        {QStringLiteral("string"), TFieldType::String},   {QStringLiteral("text"), TFieldType::Text},
        {QStringLiteral("date"), TFieldType::Date},       {QStringLiteral("datetime"), TFieldType::DateTime},
        {QStringLiteral("time"), TFieldType::Time},       {QStringLiteral("blob"), TFieldType::Blob},
    };
    return types.value(AType, TFieldType::Unknown);
}

// Fast path for the service's own formats; anything unexpected goes through
// the general conversion.
QVariant CellValue(TFieldType AType, const QJsonValue &ACell)
{
    // A missing cell and a JSON null both read as an SQL null, whatever the column type.
    if (ACell.isNull() || ACell.isUndefined())
        return {};
    switch (AType) {
    case TFieldType::Integer:
        if (ACell.isDouble())
            return qlonglong(ACell.toInteger());
        break;
    case TFieldType::Boolean:
        if (ACell.isBool())
            return ACell.toBool();
        break;
    case TFieldType::Decimal:
        // Decimals arrive as text. Text that TMoney cannot parse falls through to the general
        // conversion below, and so does a decimal sent as a JSON number.
        if (ACell.isString()) {
            bool ok = false;
            const TMoney m = TMoney::FromString(ACell.toString(), &ok);
            if (ok)
                return QVariant::fromValue(m);
        }
        break;
    case TFieldType::Float:
        if (ACell.isDouble())
            return ACell.toDouble();
        break;
    case TFieldType::String:
    case TFieldType::Text:
    case TFieldType::Unknown:
        if (ACell.isString())
            return ACell.toString();
        break;
    case TFieldType::DateTime:
        // Unlike the other cases, date and time text that does not parse becomes null here and
        // never reaches the general conversion.
        if (ACell.isString()) {
            const QString s = ACell.toString();
            // "0000-00-00 00:00:00" and other non-dates read as null.
            const QDateTime dt = FieldValue::ParseDateTime(s);
            return dt.isValid() ? QVariant(dt) : QVariant();
        }
        break;
    case TFieldType::Date:
        if (ACell.isString()) {
            const QDate d = FieldValue::ParseDate(ACell.toString());
            return d.isValid() ? QVariant(d) : QVariant();
        }
        break;
    case TFieldType::Time:
        if (ACell.isString()) {
            const QTime t = FieldValue::ParseTime(ACell.toString());
            return t.isValid() ? QVariant(t) : QVariant();
        }
        break;
    case TFieldType::Blob:
        if (ACell.isString())
            return QByteArray::fromBase64(ACell.toString().toLatin1());
        break;
    }
    // Any cell whose JSON kind does not match its column lands here, for instance an Integer
    // column whose cell came as text. Whatever Convert cannot turn into the column's type reads as
    // null instead of failing the whole answer.
    bool ok = false;
    const QVariant v = FieldValue::Convert(AType, ACell.toVariant(), &ok);
    return ok ? v : QVariant();
}

// Prefers Mensagem() when it has text, otherwise Message(); TakeParams puts the result after its
// prefix.
QString TextOf(const ExceptionQuenlora &AError)
{
    return AError.Mensagem().isEmpty() ? AError.Message() : AError.Mensagem();
}

}

// Each query made this way gets a connection object of its own.
std::shared_ptr<iModelConnectionQuery> TModelConnectionQueryRDW::New()
{
    return New(TModelConnectionRDW::New());
}

std::shared_ptr<iModelConnectionQuery> TModelConnectionQueryRDW::New(std::shared_ptr<iModelConnection> AConnection)
{
    return std::make_shared<TModelConnectionQueryRDW>(std::move(AConnection));
}

// The connection object hands out an id and the client behind it. Every request of this query goes
// through FClient, and the destructor gives the id back. The data set is told that this query is
// its provider.
TModelConnectionQueryRDW::TModelConnectionQueryRDW(std::shared_ptr<iModelConnection> AConnection)
    : FConnection(std::move(AConnection))
    , FDataSet(new TDataSet)
{
    FDataSet->SetProvider(this);
    FIdConnection = FConnection->IdConnection();
    FClient = FConnection->GetConnection(FIdConnection);
}

TModelConnectionQueryRDW::~TModelConnectionQueryRDW()
{
    // The provider link is cleared before the data set is deleted. A failure to disconnect is
    // swallowed because a destructor that throws would end the program.
    FDataSet->SetProvider(nullptr);
    delete FDataSet;
    FClient.reset();
    // -1 means no id was ever handed out, so there is nothing to give back.
    if (FIdConnection >= 0) {
        try {
            FConnection->Disconnected(FIdConnection);
        } catch (const ExceptionQuenlora &) {
            // Already gone: nothing left to close.
        }
    }
}

// Lines are kept apart here and joined with newlines by OpenSQL().
iModelConnectionQuery &TModelConnectionQueryRDW::AddSQL(const QString &ASQL)
{
    FSQL.append(ASQL);
    return *this;
}

TDataSet &TModelConnectionQueryRDW::DataSet()
{
    return *FDataSet;
}

iModelConnectionQuery &TModelConnectionQueryRDW::Params(const QString &AName, const QString &AValue)
{
    AddParam(AName, AValue);
    return *this;
}

iModelConnectionQuery &TModelConnectionQueryRDW::ParamNull(const QString &AName)
{
    AddParam(AName, QVariant());
    return *this;
}

// If a first contact failed, for example with status 0 or 401, the message reads "Erro ao se
// conectar no servidor. Retorno do servidor: " plus the transport message, under the connection
// class's names. Any other failure reads as APrefix plus the message.
void TModelConnectionQueryRDW::RaiseTransport(const TTransportError &AError, const QString &APrefix)
{
    if (AError.Connecting())
        throw ExceptionQuenlora(ConnectErrorPrefix + AError.Message, TModelConnectionRDW::QuenloraClassName(),
                                TModelConnectionRDW::QuenloraUnitName());
    QUENLORA_RAISE(APrefix + AError.Message);
}

// A name that ParamJaInformado already finds in the list raises at once, so each name is sent
// once.
void TModelConnectionQueryRDW::AddParam(const QString &AName, const QVariant &AValue)
{
    if (ParamJaInformado(FParams, AName))
        QUENLORA_RAISE(ParamRepetido(AName));
    FParams.append({AName, AValue});
}

QJsonObject TModelConnectionQueryRDW::ParamsAsJson() const
{
    // Every non-null value goes out as text, and a null one as JSON null.
    QJsonObject params;
    for (const auto &[name, value] : FParams) {
        if (value.isNull()) {
            params.insert(name, QJsonValue::Null);
            continue;
        }
        const QString text = value.toString();
        // DataInicial and DataFinal, matched in any case, must be short dates. A valid date D is
        // sent as ToDate(D) plus " 00:00:00" for the start and " 23:59:59" for the end. The raise
        // below has no prefix; TakeParams adds one.
        const bool start = name.compare(u"DataInicial", Qt::CaseInsensitive) == 0;
        const bool end = name.compare(u"DataFinal", Qt::CaseInsensitive) == 0;
        if (start || end) {
            const QDate date = TQuenloraFormat::FromShortDate(text);
            if (!date.isValid())
                throw ExceptionQuenlora(QStringLiteral("'") + text + QStringLiteral("' não é uma data válida (")
                                        + name + QStringLiteral(")."));
            // The final day counts whole: rows stamped during it are inside.
            const QString stamp = TQuenloraFormat::ToDate(date)
                + (start ? QStringLiteral(" 00:00:00") : QStringLiteral(" 23:59:59"));
            params.insert(name, stamp);
        } else {
            params.insert(name, text);
        }
    }
    return params;
}

void TModelConnectionQueryRDW::ParseRows(const QJsonObject &AAnswer, QList<TFieldDef> &AFields,
                                         QList<QVariantList> &ARows)
{
    const QJsonValue fieldsValue = AAnswer.value(u"fields");
    const QJsonValue rowsValue = AAnswer.value(u"rows");
    // Both arrays are checked before anything is cleared, so a malformed answer leaves AFields and
    // ARows as they were. Status 200 with FirstContact unset never reads as Connecting(), so
    // callers report the error with their own prefix.
    if (!fieldsValue.isArray() || !rowsValue.isArray())
        throw TTransportError(200, QString(), QStringLiteral("Resposta sem campos ou linhas."));
    const QJsonArray fields = fieldsValue.toArray();
    AFields.clear();
    AFields.reserve(fields.size());
    QList<TFieldType> types;
    for (const QJsonValue &f : fields) {
        const QJsonObject o = f.toObject();
        TFieldDef def;
        def.Name = o.value(u"name").toString();
        def.Type = TypeFromText(o.value(u"type").toString());
        def.Size = o.value(u"size").toInt();
        def.Decimals = o.value(u"decimals").toInt();
        // A field that does not say it is non-nullable counts as nullable. A missing size or
        // decimals counts as 0.
        def.Nullable = o.value(u"nullable").toBool(true);
        def.AutoIncrement = o.value(u"autoIncrement").toBool();
        def.PrimaryKey = o.value(u"primaryKey").toBool();
        def.Table = o.value(u"table").toString();
        types.append(def.Type);
        AFields.append(def);
    }
    const QJsonArray rows = rowsValue.toArray();
    // Each row is cut or padded to the number of fields. With 3 fields, the row [1,"a"] becomes 1,
    // "a", null; extra cells are ignored.
    const qsizetype columns = AFields.size();
    ARows.clear();
    ARows.reserve(rows.size());
    for (const QJsonValue &r : rows) {
        const QJsonArray cells = r.toArray();
        QVariantList row;
        row.reserve(columns);
        for (qsizetype c = 0; c < columns; ++c)
            row.append(c < cells.size() ? CellValue(types[c], cells.at(c)) : QVariant());
        ARows.append(std::move(row));
    }
}

QJsonObject TModelConnectionQueryRDW::TakeParams(const QString &APrefix)
{
    // Cleared whatever the outcome, so that one failure does not turn every
    // later call into a duplicate-parameter error.
    QJsonObject params;
    try {
        // With a bad date the caller sees APrefix plus "'x' não é uma data válida (DataInicial).",
        // and the list is already empty.
        params = ParamsAsJson();
    } catch (const ExceptionQuenlora &e) {
        FParams.clear();
        QUENLORA_RAISE(APrefix + TextOf(e));
    }
    FParams.clear();
    return params;
}

void TModelConnectionQueryRDW::FetchRows(const QString &ASQL, const QJsonObject &AParams, const QString &APrefix,
                                         QList<TFieldDef> &AFields, QList<QVariantList> &ARows)
{
    QJsonObject body;
    body.insert(u"sql", ASQL);
    body.insert(u"params", AParams);
    try {
        const QJsonObject answer = FClient->PoolerCall(QStringLiteral("open"), body);
        // ParseRows runs inside the try, so a malformed answer is reported with APrefix just like
        // a failed request.
        ParseRows(answer, AFields, ARows);
    } catch (const TTransportError &e) {
        RaiseTransport(e, APrefix);
    }
}

void TModelConnectionQueryRDW::Open(const QString &ASQL, const QString &APrefix)
{
    QJsonObject params;
    QList<TFieldDef> fields;
    QList<QVariantList> rows;
    try {
        // The parameters are taken before the request, so even a failed open uses them up.
        params = TakeParams(APrefix);
        FetchRows(ASQL, params, APrefix, fields, rows);
    } catch (...) {
        // A search the user cancelled leaves the rows shown before it; any
        // other failure leaves the data set closed, as a failed open does.
        const TRequisicaoCancelavel *cancelavel = TRequisicaoCancelavel::Atual();
        if (!cancelavel || !cancelavel->Cancelada())
            FDataSet->Close();
        throw;
    }
    // The last select is recorded only after a successful answer, so RefreshDataSet reruns the
    // last select that worked.
    FLastSelect = ASQL;
    FLastSelectParams = params;
    FDataSet->Load(fields, std::move(rows));
}

iModelConnectionQuery &TModelConnectionQueryRDW::OpenSQL(const QString &ASQL)
{
    Open(ASQL, SqlErrorPrefix);
    return *this;
}

iModelConnectionQuery &TModelConnectionQueryRDW::OpenSQL()
{
    // FSQL is cleared only when Open returns. After a failure the text stays, and later AddSQL
    // calls add to it.
    Open(FSQL.join(u'\n'), SqlErrorPrefix);
    FSQL.clear();
    return *this;
}

iModelConnectionQuery &TModelConnectionQueryRDW::OpenTable(const QString &ATableName)
{
    // An open data set returns at once and is not reloaded.
    if (FDataSet->Active())
        return *this;
    // Accepts one name or "schema.table" made of letters, digits, "_" and "$". For example,
    // "sales.orders" passes, while "orders o" or a quoted name raises before any request.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_$]+(\\.[A-Za-z0-9_$]+)?$"));
    if (!plainName.match(ATableName.trimmed()).hasMatch())
        QUENLORA_RAISE(TableErrorPrefix + QStringLiteral("nome de tabela inválido: '") + ATableName
                       + QStringLiteral("'."));
    // The table's statement has no parameters; recorded ones wait for the next run.
    const auto recorded = FParams;
    FParams.clear();
    try {
        Open(QStringLiteral("select * from ") + ATableName.trimmed(), TableErrorPrefix);
    } catch (...) {
        FParams = recorded;
        throw;
    }
    FParams = recorded;
    return *this;
}

iModelConnectionQuery &TModelConnectionQueryRDW::ExecuteSQL(const QString &ASQL)
{
    // The data set is closed and the counters zeroed before the request, so a failed execute
    // leaves RowsAffected and LastInsertId at 0.
    FDataSet->Close();
    const QJsonObject params = TakeParams(SqlErrorPrefix);
    FRowsAffected = 0;
    FLastInsertId = 0;
    QJsonObject body;
    body.insert(u"sql", ASQL);
    body.insert(u"params", params);
    try {
        const QJsonObject answer = FClient->PoolerCall(QStringLiteral("execute"), body);
        // A missing member reads as 0.
        FRowsAffected = answer.value(u"rowsAffected").toInteger();
        FLastInsertId = answer.value(u"lastInsertId").toInteger();
    } catch (const TTransportError &e) {
        RaiseTransport(e, SqlErrorPrefix);
    }
    return *this;
}

QList<TBatchResult> TModelConnectionQueryRDW::ExecuteBatch(const QList<TBatchStatement> &AStatements)
{
    QJsonArray statements;
    for (qsizetype i = 0; i < AStatements.size(); ++i) {
        const TBatchStatement &s = AStatements[i];
        QJsonObject params;
        for (auto p = s.ParamList.cbegin(); p != s.ParamList.cend(); ++p) {
            switch (p->Kind) {
            case TBatchParam::TKind::Text:
                params.insert(p.key(), p->Text);
                break;
            case TBatchParam::TKind::Null:
                params.insert(p.key(), QJsonValue::Null);
                break;
            case TBatchParam::TKind::Ref:
                // A Ref must name an earlier statement: statement 2 may refer to 0 or 1 only. The
                // whole list is built before anything is sent, so a bad reference raises with
                // nothing sent.
                if (p->Ref < 0 || p->Ref >= i)
                    QUENLORA_RAISE(SqlErrorPrefix + QStringLiteral("a instrução ") + QString::number(i)
                                   + QStringLiteral(" refere-se à chave de uma instrução que não vem antes dela."));
                // Sent as {"ref": n}.
                params.insert(p.key(), QJsonObject{{QStringLiteral("ref"), p->Ref}});
                break;
            }
        }
        QJsonObject statement{{QStringLiteral("sql"), s.SQL}, {QStringLiteral("params"), params}};
        if (s.ReturnRows)
            statement.insert(u"returnRows", true);
        // A negative ExpectRows means no row count is required, and none is sent.
        if (s.ExpectRows >= 0)
            statement.insert(u"expectRows", s.ExpectRows);
        statements.append(statement);
    }
    QList<TBatchResult> results;
    // An empty batch makes no request and returns no results.
    if (statements.isEmpty())
        return results;
    try {
        const QJsonObject answer = FClient->PoolerCall(QStringLiteral("batch"),
                                                       QJsonObject{{QStringLiteral("statements"), statements}});
        // Each item of "results" becomes one TBatchResult in the order received. Rows are parsed
        // only for items that carry "fields".
        const QJsonArray items = answer.value(u"results").toArray();
        for (const QJsonValue &item : items) {
            const QJsonObject o = item.toObject();
            TBatchResult r;
            r.RowsAffected = o.value(u"rowsAffected").toInteger();
            r.LastInsertId = o.value(u"lastInsertId").toInteger();
            if (o.contains(u"fields"))
                ParseRows(o, r.Fields, r.Rows);
            results.append(std::move(r));
        }
    } catch (const TTransportError &e) {
        // A failed first contact raises as a connect error. A conflict raises
        // ExceptionQuenloraConflito with the statement index and no current row. Anything else, a
        // malformed result included, raises ExceptionQuenloraInstrucao with e.Statement, which is
        // -1 when no single statement is to blame.
        if (e.Connecting())
            RaiseTransport(e, SqlErrorPrefix);
        if (e.Code == u"conflict")
            throw ExceptionQuenloraConflito(SqlErrorPrefix + e.Message, e.Statement, {}, {});
        throw ExceptionQuenloraInstrucao(SqlErrorPrefix + e.Message, e.Statement, QuenloraClassName(),
                                         QuenloraUnitName());
    }
    return results;
}

TApplyAnswer TModelConnectionQueryRDW::ApplyChanges(const QString &ATable, const QString &AKeyField,
                                                   const QJsonArray &AChanges, bool AReturnRows)
{
    QJsonObject body;
    body.insert(u"table", ATable);
    body.insert(u"keyField", AKeyField);
    body.insert(u"changes", AChanges);
    if (AReturnRows)
        body.insert(u"returnRows", true);
    TApplyAnswer out;
    try {
        const QJsonObject answer = FClient->PoolerCall(QStringLiteral("apply"), body);
        const QJsonArray results = answer.value(u"results").toArray();
        QJsonArray rows;
        for (const QJsonValue &r : results) {
            const QJsonObject o = r.toObject();
            const QJsonValue key = o.value(u"generatedKey");
            // A generated key is kept only when it is a number; otherwise the change's key is
            // null.
            out.Keys.append(key.isDouble() ? QVariant(qlonglong(key.toInteger())) : QVariant());
            // A change with no row gets an empty array, so rows stays index-aligned with the
            // changes.
            rows.append(o.value(u"row").isArray() ? o.value(u"row") : QJsonValue(QJsonArray()));
        }
        if (AReturnRows && answer.value(u"fields").isArray()) {
            ParseRows(QJsonObject{{QStringLiteral("fields"), answer.value(u"fields")}, {QStringLiteral("rows"), rows}},
                      out.Fields, out.Rows);
            // A change that brought no row back stays without one.
            for (qsizetype i = 0; i < out.Rows.size(); ++i)
                if (rows.at(i).toArray().isEmpty())
                    out.Rows[i].clear();
        }
    } catch (const TTransportError &e) {
        if (e.Connecting())
            RaiseTransport(e, SqlErrorPrefix);
        // For a conflict, the row the service holds now is parsed with its own fields. When the
        // service sent no row, the exception carries an empty row.
        if (e.Code == u"conflict") {
            QList<TFieldDef> fields;
            QList<QVariantList> rows;
            const QJsonValue row = e.Current.value(u"row");
            if (row.isArray())
                ParseRows(QJsonObject{{QStringLiteral("fields"), e.Current.value(u"fields")},
                                      {QStringLiteral("rows"), QJsonArray{row}}},
                          fields, rows);
            throw ExceptionQuenloraConflito(e.Message, e.Statement, fields, rows.isEmpty() ? QVariantList() : rows.first());
        }
        // The data set keeps its change log; the entity adds its own prefix.
        throw ExceptionQuenloraInstrucao(e.Message, e.Statement);
    }
    return out;
}

// Items whose query is not of this class are opened at once, before the combined request. They
// stay open even if that request later fails.
void TModelConnectionQueryRDW::OpenSeveral(const QList<TOpenItem> &AItems)
{
    QList<TModelConnectionQueryRDW *> queries;
    QList<QJsonObject> params;
    QJsonArray statements;
    for (const TOpenItem &item : AItems) {
        auto *query = dynamic_cast<TModelConnectionQueryRDW *>(item.Query);
        if (!query) {
            item.Query->OpenSQL(item.SQL);
            continue;
        }
        queries.append(query);
        // Parameters are taken item by item. If one has a bad date, the earlier items have already
        // lost theirs.
        params.append(query->TakeParams(SqlErrorPrefix));
        statements.append(QJsonObject{{QStringLiteral("sql"), item.SQL}, {QStringLiteral("params"), params.last()}});
    }
    if (queries.isEmpty())
        return;
    QList<QList<TFieldDef>> fields(queries.size());
    QList<QList<QVariantList>> rows(queries.size());
    try {
        const QJsonObject answer = queries.first()->FClient->PoolerCall(
            QStringLiteral("openMany"), QJsonObject{{QStringLiteral("statements"), statements}});
        const QJsonArray results = answer.value(u"results").toArray();
        // A wrong count is reported like any other malformed answer, with SqlErrorPrefix, before
        // any data set is loaded.
        if (results.size() != queries.size())
            throw TTransportError(200, QString(), QStringLiteral("Resposta com um número errado de resultados."));
        for (qsizetype i = 0; i < queries.size(); ++i)
            ParseRows(results.at(i).toObject(), fields[i], rows[i]);
    } catch (const TTransportError &e) {
        RaiseTransport(e, SqlErrorPrefix);
    }
    qsizetype i = 0;
    // Walks the items again with the same test, so the i-th query of this class meets the i-th
    // result and its parameters.
    for (const TOpenItem &item : AItems) {
        auto *query = dynamic_cast<TModelConnectionQueryRDW *>(item.Query);
        if (!query)
            continue;
        query->FLastSelect = item.SQL;
        query->FLastSelectParams = params[i];
        query->FDataSet->Load(fields[i], std::move(rows[i]));
        ++i;
    }
}

void TModelConnectionQueryRDW::RefreshDataSet()
{
    // Only a select opened through Open or OpenSeveral can be refreshed. The recorded parameters
    // are not touched, because the saved JSON is reused.
    if (FLastSelect.isEmpty())
        QUENLORA_RAISE(SqlErrorPrefix + QStringLiteral("nenhuma consulta foi aberta para ser atualizada."));
    QList<TFieldDef> fields;
    QList<QVariantList> rows;
    // A failed refresh raises before Reload, so the rows already shown stay.
    FetchRows(FLastSelect, FLastSelectParams, SqlErrorPrefix, fields, rows);
    FDataSet->Reload(fields, std::move(rows));
}
