/*
 * Defines the report objects. Each TModelRelatorio pairs a template file with named data sets
 * drawn from a query factory, and collects parameters through Params. It checks those parameters
 * against the list that Parametros derives from its name. Prepare opens every query in one request
 * and packs the rows into a TReportJob. ShowReport and ExportPDF hand that job to a presenter or
 * PDF writer installed process-wide with SetEngine. Macros then generate one subclass per report,
 * factories that create each report on first request and keep it, and a name catalogue read by
 * ByName and ReportNames.
 */
#include "model/reports/TModelRelatorio.h"

#include "core/Money.h"
#include "model/connection/TModelConnectionQueryRDW.h"
#include "model/data/TDataSet.h"
#include "model/data/TField.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace {
// Process-wide settings shared by every report: a directory set by SetReportsDir and the two
// engine callbacks set by SetEngine, all empty until set.
QString GReportsDir;
TReportPresenter GPresenter;
TReportPdfWriter GPdfWriter;

using F = iQueryRelatoriosFactory;

// The data sets shared by the five proposal forms; the first entry, DBProposta, is the main table
// that Prepare checks for rows.
QList<TModelRelatorio::TDataSetEntry> PropostaSet()
{
    return {{QStringLiteral("DBProposta"), &F::QueryProposta},
            {QStringLiteral("DBPropostaConsideracao"), &F::QueryPropostaConsideracao},
            {QStringLiteral("DBPropostaParametro"), &F::QueryPropostaParametro},
            {QStringLiteral("DBPropostaPontoColeta"), &F::QueryPropostaPontoColeta},
            {QStringLiteral("DBRevisao"), &F::QueryPropostaRevisao}};
}

QList<TModelRelatorio::TDataSetEntry> SolicitacaoSet()
{
    // "Db" with a lower-case b is the name the request templates use.
    return {{QStringLiteral("DBSolicitacao"), &F::QuerySolicitacao},
            {QStringLiteral("DBSolicitacaoAnalise"), &F::QuerySolicitacaoAnalise},
            {QStringLiteral("DbSolicitacaoParametro"), &F::QuerySolicitacaoParametro},
            {QStringLiteral("DBSolicitacaoPontoColeta"), &F::QuerySolicitacaoPontoColeta},
            {QStringLiteral("DBRevisao"), &F::QuerySolicitacaoRevisao}};
}
} // namespace

// Builds the query factory from AMaker and creates each data set's query in the order given.
// FDataSets keeps that order, and Params and Prepare take its first entry as the main table.
TModelRelatorio::TModelRelatorio(QString AName, QString ATemplate, const QList<TDataSetEntry> &ADataSets,
                                 TReportQueryMaker AMaker)
    : FName(std::move(AName)), FTemplate(std::move(ATemplate)),
      FQueries(TQueryRelatoriosFactory::New(std::move(AMaker)))
{
    FCadEmitente = FQueries->QueryCadEmitente();
    FCadConfiguracoes = FQueries->QueryCadConfiguracoes();
    // entry.Query is a pointer to a member function, called on the factory just created.
    for (const auto &entry : ADataSets)
        FDataSets.append({entry.Name, ((*FQueries).*(entry.Query))()});
}

// Applies the parameter to every data set's query, not only the main one, and remembers it for the
// DBFiltro table; returns *this so calls can chain.
iModelRelatorio &TModelRelatorio::Params(const QString &aParam, const QString &aValue)
{
    // A report with no data sets, or whose first query is missing, cannot take parameters.
    if (FDataSets.isEmpty() || !FDataSets.first().second)
        QUENLORA_RAISE(QStringLiteral("Query não disponível para adicionar parâmetros."));
    for (const auto &dataSet : FDataSets)
        dataSet.second->Params(aParam, aValue);
    FGiven.append({aParam, aValue});
    return *this;
}

namespace {
// A parameter is a required code unless told otherwise.
TReportParam Param(const char *AName, const char *ACaption, bool ARequired = true,
                   TReportParam::Kind AKind = TReportParam::Kind::Code)
{
    return {QString::fromUtf8(AName), QString::fromUtf8(ACaption), ARequired, AKind};
}

// Accepts only the dd/MM/yyyy form after trimming; anything else gives an invalid date, which
// CheckValues rejects.
QDate ParamDate(const QString &AText)
{
    return QDate::fromString(AText.trimmed(), QStringLiteral("dd/MM/yyyy"));
}
} // namespace

QList<TReportParam> TModelRelatorio::Parametros() const
{
    const TReportParam inicial = Param("DataInicial", "data inicial do período, dd/mm/aaaa", true,
                                       TReportParam::Kind::Date);
    const TReportParam final = Param("DataFinal", "data final do período, dd/mm/aaaa", true, TReportParam::Kind::Date);
    // The accepted parameters depend only on the report's name: forms need a code, a few registers
    // take an optional one, and the finance reports take a period.
    if (RecordLevel())
        return {Param("Codigo", "código do registro a imprimir")};
    if (FName == u"CadClientes" || FName == u"CadPortaria" || FName == u"Expedicao")
        return {Param("Codigo", "código do registro; sem ele, todos", false)};
    if (FName == u"FinanContasPagar" || FName == u"FinanContasReceber")
        return {inicial, final, Param("Situacao", "situação: A (aberto), V (vencido), P (pago) ou %% (todas)", true,
                                      TReportParam::Kind::Situation)};
    // IdConta must stay first, because Prepare reads the account code from the first filter value.
    if (FName == u"FinanTransacoes")
        return {Param("IdConta", "código da conta"), inicial, final};
    if (FName == u"FinanTransferenciaContas")
        return {inicial, final};
    // Every other report takes no parameter.
    return {};
}

bool TModelRelatorio::RecordLevel() const
{
    // Every form report in the catalogue has a name starting with FO; the test is case-sensitive.
    return FName.startsWith(QStringLiteral("FO"));
}

// Checks names only, case-insensitively. An unknown name raises before any missing required one,
// and both messages end with the full list of accepted parameters.
void TModelRelatorio::CheckParams(const QStringList &ANames) const
{
    const QList<TReportParam> params = Parametros();
    QStringList described;
    for (const TReportParam &param : params)
        described << QStringLiteral("%1 (%2)").arg(param.Name, param.Caption);
    const QString list = params.isEmpty()
                             ? QStringLiteral("O relatório %1 não tem parâmetros.").arg(FName)
                             : QStringLiteral("Parâmetros do relatório %1: %2.").arg(FName, described.join(QStringLiteral("; ")));
    for (const QString &name : ANames) {
        const bool known = std::any_of(params.cbegin(), params.cend(), [&](const TReportParam &AParam) {
            return AParam.Name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (!known)
            QUENLORA_RAISE(QStringLiteral("O relatório %1 não tem o parâmetro \"%2\".\n%3").arg(FName, name, list));
    }
    // Optional parameters, such as a register's Codigo, may be absent.
    for (const TReportParam &param : params) {
        if (!param.Required)
            continue;
        const bool given = std::any_of(ANames.cbegin(), ANames.cend(), [&](const QString &AName) {
            return AName.compare(param.Name, Qt::CaseInsensitive) == 0;
        });
        if (!given)
            QUENLORA_RAISE(QStringLiteral("Falta o parâmetro %1 (%2).\n%3").arg(param.Name, param.Caption, list));
    }
}

// Checks only the values of the parameters this report knows; other names are skipped here, since
// CheckParams reports them.
void TModelRelatorio::CheckValues(const QList<QPair<QString, QString>> &AParams) const
{
    const QList<TReportParam> params = Parametros();
    QDate from;
    QDate to;
    for (const auto &[name, text] : AParams) {
        const auto param = std::find_if(params.cbegin(), params.cend(), [&](const TReportParam &AParam) {
            return AParam.Name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (param == params.cend())
            continue;
        const QString value = text.trimmed();
        switch (param->Type) {
        case TReportParam::Kind::Code: {
            // Digits only: the database would read "1abc" as 1 and print
            // another record than the one asked for.
            static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
            // At most 18 digits always fits in a qint64, so toLongLong cannot overflow here. The
            // positive test rejects 0 and strings such as 000.
            if (!digits.match(value).hasMatch() || value.toLongLong() <= 0)
                QUENLORA_RAISE(QStringLiteral("O parâmetro %1 (%2) deve ser um número inteiro positivo; "
                                              "foi informado \"%3\".")
                                   .arg(param->Name, param->Caption, text));
            break;
        }
        case TReportParam::Kind::Date: {
            // A valid date is stored as the period's start for DataInicial and as its end
            // otherwise; if the name is repeated, the last value is kept.
            const QDate date = ParamDate(value);
            if (!date.isValid())
                QUENLORA_RAISE(QStringLiteral("O parâmetro %1 (%2) não é uma data válida: \"%3\".")
                                   .arg(param->Name, param->Caption, text));
            (param->Name == u"DataInicial" ? from : to) = date;
            break;
        }
        case TReportParam::Kind::Situation: {
            static const QStringList known{QStringLiteral("A"), QStringLiteral("V"), QStringLiteral("P"),
                                           QStringLiteral("%"), QStringLiteral("%%")};
            // The value is compared in upper case, so a and A are both accepted.
            if (!known.contains(value.toUpper()))
                QUENLORA_RAISE(QStringLiteral("O parâmetro %1 (%2) não aceita \"%3\".")
                                   .arg(param->Name, param->Caption, text));
            break;
        }
        }
    }
    // Only an end strictly before the start raises: equal dates make a one-day period, and a
    // missing date skips the check.
    if (from.isValid() && to.isValid() && to < from)
        QUENLORA_RAISE(QStringLiteral("O período está invertido: a data final %1 é anterior à data inicial %2.")
                           .arg(to.toString(QStringLiteral("dd/MM/yyyy")), from.toString(QStringLiteral("dd/MM/yyyy"))));
}

TReportJob TModelRelatorio::Prepare()
{
    // Takes the given values and empties FGiven, so the next run of this object starts without
    // them.
    const auto given = std::exchange(FGiven, {});
    TReportJob job;
    job.Name = FName;
    // The template's path is relative to ReportsDir and is resolved at each run.
    job.TemplateFile = QDir(ReportsDir()).absoluteFilePath(FTemplate);
    // Configuration, issuer and the report's own data sets travel together:
    // one request (and one snapshot) per report.
    QList<TModelConnectionQueryRDW::TOpenItem> items;
    // TakeOpen only hands over the query and its SQL; the opening itself happens in OpenSeveral.
    auto take = [&](const std::shared_ptr<iQueryRelatorios> &AQuery) {
        const TReportOpen open = AQuery->TakeOpen();
        items.append({open.Query, open.SQL});
    };
    take(FCadConfiguracoes);
    take(FCadEmitente);
    for (const auto &dataSet : FDataSets)
        take(dataSet.second);
    // The journal names its account also when it had no movement in the
    // period: the accounts come in the same request.
    const bool account = FName == u"FinanTransacoes";
    if (account)
        take(FQueries->QueryCadContas());
    // The quality forms print who authorises them.
    if (RecordLevel())
        take(FQueries->QueryResponsavel());
    // Opens every collected query in one call; the OpenedDataSet reads below depend on it having
    // run.
    TModelConnectionQueryRDW::OpenSeveral(items);
    job.Data.Add(TableFromDataSet(QStringLiteral("DBConfiguracoes"), FCadConfiguracoes->OpenedDataSet()));
    job.Data.Add(TableFromDataSet(QStringLiteral("DBEmitente"), FCadEmitente->OpenedDataSet()));
    // The filters of the run go on the page: "DBFiltro" has a column per
    // parameter the report understands (empty when not given) and one row.
    QStringList filterColumns;
    QVariantList filterValues;
    // One column per parameter, in Parametros order. A parameter given more than once keeps its
    // last value, and one not given becomes an empty string.
    for (const TReportParam &param : Parametros()) {
        filterColumns << param.Name;
        QString value;
        for (const auto &[name, text] : given)
            if (name.compare(param.Name, Qt::CaseInsensitive) == 0)
                value = text;
        filterValues << value;
    }
    // The column is added now and its value after the account lookup, so the columns and values
    // end up aligned.
    if (account)
        filterColumns << QStringLiteral("NOME_CONTA");
    for (const auto &dataSet : FDataSets)
        job.Data.Add(TableFromDataSet(dataSet.first, dataSet.second->OpenedDataSet()));
    if (account) {
        // The first filter value is IdConta, the first parameter of this report.
        const QString code = filterValues.value(0).toString().trimmed();
        QString accountName;
        if (!code.isEmpty()) {
            TDataSet &accounts = FQueries->QueryCadContas()->OpenedDataSet();
            const int codeField = accounts.FieldIndex(QStringLiteral("CODIGO"));
            const int nameField = accounts.FieldIndex(QStringLiteral("NOME_CONTA"));
            // If either column is missing, the loop does not run and the name stays empty; when
            // several rows match, the last one wins.
            for (int row = 0; codeField >= 0 && nameField >= 0 && row < accounts.RecordCount(); ++row)
                if (accounts.Value(row, codeField).toString().trimmed() == code)
                    accountName = accounts.Value(row, nameField).toString();
        }
        // An account that does not exist would print an empty journal under
        // the code as typed.
        if (!code.isEmpty() && accountName.isEmpty())
            QUENLORA_RAISE(QStringLiteral("Conta não encontrada: não há conta com o código %1.").arg(code));
        filterValues << accountName;
    }
    if (RecordLevel()) {
        // Only this form's own responsible person: the other rows would be
        // printed by a block that forgot its link.
        const TReportTable all = TableFromDataSet(QStringLiteral("DBResponsavel"),
                                                  FQueries->QueryResponsavel()->OpenedDataSet());
        // Keeps the same columns as the full table, so the template sees the same layout with
        // fewer rows; without a FORMULARIO column no row is kept.
        TReportTable own(QStringLiteral("DBResponsavel"), all.Columns());
        const int form = all.ColumnIndex(QStringLiteral("FORMULARIO"));
        for (int row = 0; form >= 0 && row < all.RowCount(); ++row)
            if (all.Value(row, form).toString().trimmed().compare(FName, Qt::CaseInsensitive) == 0)
                own.AppendRow(all.Rows().at(row));
        job.Data.Add(std::move(own));
    }
    // DBFiltro always has exactly one row.
    TReportTable filter(QStringLiteral("DBFiltro"), filterColumns);
    filter.AppendRow(filterValues);
    job.Data.Add(std::move(filter));

    // A form, or any report asked for one record, with nothing to print is
    // refused rather than printed blank.
    QString code;
    // A Codigo given to any report counts, so a register asked for one record must also find it.
    for (const auto &[name, text] : given)
        if (name.compare(QStringLiteral("Codigo"), Qt::CaseInsensitive) == 0)
            code = text.trimmed();
    if ((RecordLevel() || !code.isEmpty()) && !FDataSets.isEmpty()) {
        // The main table is the first data set's table, looked up by name in the job.
        const TReportTable *main = job.Data.Find(FDataSets.first().first);
        if (!main || main->RowCount() == 0) {
            QUENLORA_RAISE(code.isEmpty()
                               ? QStringLiteral("Nenhum registro encontrado para o relatório %1.").arg(FName)
                               : QStringLiteral("Nenhum registro encontrado para o relatório %1 com o código %2.")
                                     .arg(FName, code));
        }
    }
    return job;
}

void TModelRelatorio::ShowReport()
{
    // The engine is checked before Prepare, so nothing is opened when it is missing.
    if (!GPresenter)
        QUENLORA_RAISE(QStringLiteral("O visualizador de relatórios não foi iniciado."));
    GPresenter(Prepare());
}

void TModelRelatorio::ExportPDF(const QString &AFileName)
{
    if (!GPdfWriter)
        QUENLORA_RAISE(QStringLiteral("A exportação de relatórios não foi iniciada."));
    GPdfWriter(Prepare(), AFileName);
}

QString TModelRelatorio::ReportsDir()
{
    // Lookup order: the QUENLORA_REPORTS_DIR environment variable, then SetReportsDir's value,
    // then a reports folder beside the executable.
    const QString fromEnvironment = qEnvironmentVariable("QUENLORA_REPORTS_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    if (!GReportsDir.isEmpty())
        return GReportsDir;
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("reports"));
}

void TModelRelatorio::SetReportsDir(const QString &ADir)
{
    GReportsDir = ADir;
}

void TModelRelatorio::SetEngine(TReportPresenter APresenter, TReportPdfWriter APdfWriter)
{
    GPresenter = std::move(APresenter);
    GPdfWriter = std::move(APdfWriter);
}

// Copies a data set into a report table column by column. Decimal fields that convert to TMoney
// become doubles, while null or invalid values pass through unchanged.
TReportTable TModelRelatorio::TableFromDataSet(const QString &AName, const TDataSet &ADataSet)
{
    QStringList columns;
    QList<bool> money;
    for (int i = 0; i < ADataSet.FieldCount(); ++i) {
        columns.append(ADataSet.Field(i).FieldName());
        money.append(ADataSet.Field(i).DataType() == TFieldType::Decimal);
    }
    TReportTable table(AName, columns);
    const int fields = ADataSet.FieldCount();
    for (int row = 0; row < ADataSet.RecordCount(); ++row) {
        QVariantList values;
        values.reserve(fields);
        for (int field = 0; field < fields; ++field) {
            QVariant value = ADataSet.Value(row, field);
            if (money.at(field) && value.isValid() && !value.isNull() && value.canConvert<TMoney>())
                value = value.value<TMoney>().ToDouble();
            values.append(std::move(value));
        }
        table.AppendRow(std::move(values));
    }
    return table;
}

// ---- the catalogue ---------------------------------------------------------------

#define QUENLORA_REPORT_OBJECT_BODY(Suffix, Template, ...)                                           \
    std::shared_ptr<iModelRelatorio> TModelRelatorio##Suffix::New(TReportQueryMaker AMaker)          \
    {                                                                                                \
        return std::make_shared<TModelRelatorio##Suffix>(std::move(AMaker));                         \
    }                                                                                                \
    TModelRelatorio##Suffix::TModelRelatorio##Suffix(TReportQueryMaker AMaker)                       \
        : TModelRelatorio(QStringLiteral(#Suffix), QStringLiteral(Template), __VA_ARGS__, std::move(AMaker)) \
    {                                                                                                \
    }

// DS builds one data set entry from a table name and a member of the query factory. The macro
// above defines New and the constructor of each report class, with the class suffix as the
// report's name.
#define DS(Name, Query) TDataSetEntry{QStringLiteral(Name), &F::Query}

// Each line defines one report class: its name (the suffix, which RecordLevel and Parametros
// test), its template path relative to ReportsDir, and its data sets, the first being the main
// table.
QUENLORA_REPORT_OBJECT_BODY(CadAnalise, "CadAnalise/CadAnalise.qrt", {DS("DBAnalise", QueryCadAnalise)})
QUENLORA_REPORT_OBJECT_BODY(CadBancos, "CadBancos/CadBancos.qrt", {DS("DBBancos", QueryCadBancos)})
QUENLORA_REPORT_OBJECT_BODY(CadClientes, "CadClientes/CadClientes.qrt",
                            {DS("DBClientes", QueryCadClientes), DS("DBEngenheiro", QueryCadClientesEngenheiro)})
QUENLORA_REPORT_OBJECT_BODY(CadCondicaoPagamento, "CadCondicaoPagamento/CadCondicaoPagamento.qrt",
                            {DS("DBCondicaoPagamento", QueryCadCondicaoPagamento)})
QUENLORA_REPORT_OBJECT_BODY(CadConsideracao, "CadConsideracao/CadConsideracao.qrt",
                            {DS("DBConsideracao", QueryCadConsideracoes)})
QUENLORA_REPORT_OBJECT_BODY(CadContas, "CadContas/CadContas.qrt", {DS("DBContas", QueryCadContas)})
QUENLORA_REPORT_OBJECT_BODY(CadEngenheiro, "CadEngenheiro/CadEngenheiro.qrt", {DS("DBEngenheiro", QueryCadEngenheiro)})
QUENLORA_REPORT_OBJECT_BODY(CadFormaPagamento, "CadFormaPagamento/CadFormaPagamento.qrt",
                            {DS("DBFormaPagamento", QueryCadFormaPagamento)})
QUENLORA_REPORT_OBJECT_BODY(CadFornecedor, "CadFornecedor/CadFornecedor.qrt", {DS("DBFornecedor", QueryCadFornecedor)})
QUENLORA_REPORT_OBJECT_BODY(CadFuncionarios, "CadFuncionarios/CadFuncionarios.qrt",
                            {DS("DBFuncionarios", QueryCadFuncionarios)})
QUENLORA_REPORT_OBJECT_BODY(CadMatriz, "CadMatriz/CadMatriz.qrt", {DS("DBMatriz", QueryCadMatriz)})
QUENLORA_REPORT_OBJECT_BODY(CadParametros, "CadParametros/CadParametros.qrt", {DS("DBParametros", QueryCadParametros)})
QUENLORA_REPORT_OBJECT_BODY(CadPatrimonio, "CadPatrimonio/CadPatrimonio.qrt", {DS("DBPatrimonio", QueryCadPatrimonio)})
QUENLORA_REPORT_OBJECT_BODY(CadPortaria, "CadPortaria/CadPortaria.qrt",
                            {DS("DBPortaria", QueryCadPortaria), DS("DBPortariaParametros", QueryCadPortariaParams)})
QUENLORA_REPORT_OBJECT_BODY(Expedicao, "Expedicao/Expedicao.qrt",
                            {DS("DBExpedicaoSaida", QueryExpedicaoSaida),
                             DS("DBExpedicaoPatrimonio", QueryExpedicaoPatrimonio)})
QUENLORA_REPORT_OBJECT_BODY(FinanContasPagar, "Financeiro/FinanContasPagar.qrt",
                            {DS("DBFinanContasPagar", QueryFinanContasPagar)})
QUENLORA_REPORT_OBJECT_BODY(FinanContasReceber, "Financeiro/FinanContasReceber.qrt",
                            {DS("DBFinanContasReceber", QueryFinanContasReceber)})
QUENLORA_REPORT_OBJECT_BODY(FinanTransacoes, "Financeiro/FinanTransacoes.qrt",
                            {DS("DBFinanTransacoes", QueryFinanTransacoes)})
QUENLORA_REPORT_OBJECT_BODY(FinanTransferenciaContas, "Financeiro/FinanTransferenciaContas.qrt",
                            {DS("DBFinanTransferenciaContas", QueryFinanTransferenciaContas)})
QUENLORA_REPORT_OBJECT_BODY(FO047, "Proposta/FO047/FO047.qrt", PropostaSet())
QUENLORA_REPORT_OBJECT_BODY(FO047Assinatura, "Proposta/FO047Assinatura/FO047Assinatura.qrt", PropostaSet())
QUENLORA_REPORT_OBJECT_BODY(FO047ValorPontoColeta, "Proposta/FO047ValorPontoColeta/FO047ValorPontoColeta.qrt",
                            PropostaSet())
QUENLORA_REPORT_OBJECT_BODY(FO047ValorTotal, "Proposta/FO047ValorTotal/FO047ValorTotal.qrt", PropostaSet())
QUENLORA_REPORT_OBJECT_BODY(FO047ValorUnitario, "Proposta/FO047ValorUnitario/FO047ValorUnitario.qrt", PropostaSet())
QUENLORA_REPORT_OBJECT_BODY(FO005, "Solicitacao/FO005/FO005.qrt", SolicitacaoSet())
QUENLORA_REPORT_OBJECT_BODY(FO049, "Solicitacao/FO049/FO049.qrt", SolicitacaoSet())
QUENLORA_REPORT_OBJECT_BODY(FO049A, "Solicitacao/FO049A/FO049A.qrt", SolicitacaoSet())
QUENLORA_REPORT_OBJECT_BODY(FO049AIncerteza, "Solicitacao/FO049AIncerteza/FO049AIncerteza.qrt", SolicitacaoSet())
QUENLORA_REPORT_OBJECT_BODY(FO049Declaracao, "Solicitacao/FO049Declaracao/FO049Declaracao.qrt", SolicitacaoSet())
QUENLORA_REPORT_OBJECT_BODY(FO102A, "Solicitacao/FO102A/FO102A.qrt", SolicitacaoSet())
QUENLORA_REPORT_OBJECT_BODY(FO102B, "Solicitacao/FO102B/FO102B.qrt", SolicitacaoSet())
QUENLORA_REPORT_OBJECT_BODY(FO102C, "Solicitacao/FO102C/FO102C.qrt", SolicitacaoSet())
QUENLORA_REPORT_OBJECT_BODY(FO102D, "Solicitacao/FO102D/FO102D.qrt", SolicitacaoSet())

#undef DS

// ---- factories ---------------------------------------------------------------------

#define QUENLORA_KEEP(Owner, Method, Field, Class, Interface)                                        \
    std::shared_ptr<Interface> Owner::Method()                                                       \
    {                                                                                                \
        if (!Field)                                                                                  \
            Field = Class::New(FMaker);                                                              \
        return Field;                                                                                \
    }

std::shared_ptr<iRelatoriosProposta> TRelatoriosProposta::New(TReportQueryMaker AMaker)
{
    return std::make_shared<TRelatoriosProposta>(std::move(AMaker));
}
TRelatoriosProposta::TRelatoriosProposta(TReportQueryMaker AMaker) : FMaker(std::move(AMaker)) {}
// Each getter creates its report on the first call and returns that same object afterwards, so
// every caller of this factory shares one report object.
QUENLORA_KEEP(TRelatoriosProposta, FO047, FFO047, TModelRelatorioFO047, iModelRelatorio)
QUENLORA_KEEP(TRelatoriosProposta, FO047Assinatura, FFO047Assinatura, TModelRelatorioFO047Assinatura, iModelRelatorio)
QUENLORA_KEEP(TRelatoriosProposta, FO047ValorPontoColeta, FFO047ValorPontoColeta, TModelRelatorioFO047ValorPontoColeta,
              iModelRelatorio)
QUENLORA_KEEP(TRelatoriosProposta, FO047ValorTotal, FFO047ValorTotal, TModelRelatorioFO047ValorTotal, iModelRelatorio)
QUENLORA_KEEP(TRelatoriosProposta, FO047ValorUnitario, FFO047ValorUnitario, TModelRelatorioFO047ValorUnitario,
              iModelRelatorio)

std::shared_ptr<iRelatoriosSolicitacao> TRelatoriosSolicitacao::New(TReportQueryMaker AMaker)
{
    return std::make_shared<TRelatoriosSolicitacao>(std::move(AMaker));
}
TRelatoriosSolicitacao::TRelatoriosSolicitacao(TReportQueryMaker AMaker) : FMaker(std::move(AMaker)) {}
// The request forms are created in the same lazy way, all from the same query maker.
QUENLORA_KEEP(TRelatoriosSolicitacao, FO005, FFO005, TModelRelatorioFO005, iModelRelatorio)
QUENLORA_KEEP(TRelatoriosSolicitacao, FO049, FFO049, TModelRelatorioFO049, iModelRelatorio)
QUENLORA_KEEP(TRelatoriosSolicitacao, FO049A, FFO049A, TModelRelatorioFO049A, iModelRelatorio)
QUENLORA_KEEP(TRelatoriosSolicitacao, FO049AIncerteza, FFO049AIncerteza, TModelRelatorioFO049AIncerteza, iModelRelatorio)
QUENLORA_KEEP(TRelatoriosSolicitacao, FO049Declaracao, FFO049Declaracao, TModelRelatorioFO049Declaracao, iModelRelatorio)
QUENLORA_KEEP(TRelatoriosSolicitacao, FO102A, FFO102A, TModelRelatorioFO102A, iModelRelatorio)
QUENLORA_KEEP(TRelatoriosSolicitacao, FO102B, FFO102B, TModelRelatorioFO102B, iModelRelatorio)
QUENLORA_KEEP(TRelatoriosSolicitacao, FO102C, FFO102C, TModelRelatorioFO102C, iModelRelatorio)
QUENLORA_KEEP(TRelatoriosSolicitacao, FO102D, FFO102D, TModelRelatorioFO102D, iModelRelatorio)

std::shared_ptr<iModelRelatoriosFactory> TModelRelatoriosFactory::New(TReportQueryMaker AMaker)
{
    return std::make_shared<TModelRelatoriosFactory>(std::move(AMaker));
}
TModelRelatoriosFactory::TModelRelatoriosFactory(TReportQueryMaker AMaker) : FMaker(std::move(AMaker)) {}

// The top-level factory keeps one report per register and finance report, plus the two form
// groups, each created on its first request.
QUENLORA_KEEP(TModelRelatoriosFactory, RelatorioCadAnalise, FCadAnalise, TModelRelatorioCadAnalise, iModelRelatorio)
QUENLORA_KEEP(TModelRelatoriosFactory, RelatorioCadBancos, FCadBancos, TModelRelatorioCadBancos, iModelRelatorio)
QUENLORA_KEEP(TModelRelatoriosFactory, RelatorioCadClientes, FCadClientes, TModelRelatorioCadClientes, iModelRelatorio)
QUENLORA_KEEP(TModelRelatoriosFactory, RelatorioCadCondicaoPagamento, FCadCondicaoPagamento,
              TModelRelatorioCadCondicaoPagamento, iModelRelatorio)
QUENLORA_KEEP(TModelRelatoriosFactory, RelatorioCadConsideracoes, FCadConsideracoes, TModelRelatorioCadConsideracao,
              iModelRelatorio)
QUENLORA_KEEP(TModelRelatoriosFactory, RelatorioCadContas, FCadContas, TModelRelatorioCadContas, iModelRelatorio)
QUENLORA_KEEP(TModelRelatoriosFactory, RelatorioCadEngenheiro, FCadEngenheiro, TModelRelatorioCadEngenheiro,
              iModelRelatorio)
QUENLORA_KEEP(TModelRelatoriosFactory, RelatorioCadFormaPagamento, FCadFormaPagamento,
              TModelRelatorioCadFormaPagamento, iModelRelatorio)
QUENLORA_KEEP(TModelRelatoriosFactory, RelatorioCadFornecedor, FCadFornecedor, TModelRelatorioCadFornecedor,
              iModelRelatorio)
QUENLORA_KEEP(TModelRelatoriosFactory, RelatorioCadFuncionarios, FCadFuncionarios, TModelRelatorioCadFuncionarios,
              iModelRelatorio)
QUENLORA_KEEP(TModelRelatoriosFactory, RelatorioCadMatriz, FCadMatriz, TModelRelatorioCadMatriz, iModelRelatorio)
QUENLORA_KEEP(TModelRelatoriosFactory, RelatorioCadParametros, FCadParametros, TModelRelatorioCadParametros,
              iModelRelatorio)
QUENLORA_KEEP(TModelRelatoriosFactory, RelatorioCadPatrimonio, FCadPatrimonio, TModelRelatorioCadPatrimonio,
              iModelRelatorio)
QUENLORA_KEEP(TModelRelatoriosFactory, RelatorioCadPortaria, FCadPortaria, TModelRelatorioCadPortaria, iModelRelatorio)
QUENLORA_KEEP(TModelRelatoriosFactory, RelatorioExpedicao, FExpedicao, TModelRelatorioExpedicao, iModelRelatorio)
QUENLORA_KEEP(TModelRelatoriosFactory, RelatorioFinanContasPagar, FFinanContasPagar, TModelRelatorioFinanContasPagar,
              iModelRelatorio)
QUENLORA_KEEP(TModelRelatoriosFactory, RelatorioFinanContasReceber, FFinanContasReceber,
              TModelRelatorioFinanContasReceber, iModelRelatorio)
QUENLORA_KEEP(TModelRelatoriosFactory, RelatorioFinanTransferenciaContas, FFinanTransferenciaContas,
              TModelRelatorioFinanTransferenciaContas, iModelRelatorio)
QUENLORA_KEEP(TModelRelatoriosFactory, RelatorioFinanTransacoes, FFinanTransacoes, TModelRelatorioFinanTransacoes,
              iModelRelatorio)
QUENLORA_KEEP(TModelRelatoriosFactory, RelatorioProposta, FProposta, TRelatoriosProposta, iRelatoriosProposta)
QUENLORA_KEEP(TModelRelatoriosFactory, RelatorioSolicitacao, FSolicitacao, TRelatoriosSolicitacao,
              iRelatoriosSolicitacao)

#undef QUENLORA_KEEP

namespace {
using TGetter = std::function<std::shared_ptr<iModelRelatorio>(iModelRelatoriosFactory &)>;

// An ordered list of name and getter, built once; its order is the order of ReportNames. Each name
// equals the report's own name, which Parametros and RecordLevel test.
const QList<QPair<QString, TGetter>> &Catalogue()
{
    using M = iModelRelatoriosFactory;
    static const QList<QPair<QString, TGetter>> catalogue{
        {QStringLiteral("CadAnalise"), [](M &f) { return f.RelatorioCadAnalise(); }},
        {QStringLiteral("CadBancos"), [](M &f) { return f.RelatorioCadBancos(); }},
        {QStringLiteral("CadClientes"), [](M &f) { return f.RelatorioCadClientes(); }},
        {QStringLiteral("CadCondicaoPagamento"), [](M &f) { return f.RelatorioCadCondicaoPagamento(); }},
        {QStringLiteral("CadConsideracao"), [](M &f) { return f.RelatorioCadConsideracoes(); }},
        {QStringLiteral("CadContas"), [](M &f) { return f.RelatorioCadContas(); }},
        {QStringLiteral("CadEngenheiro"), [](M &f) { return f.RelatorioCadEngenheiro(); }},
        {QStringLiteral("CadFormaPagamento"), [](M &f) { return f.RelatorioCadFormaPagamento(); }},
        {QStringLiteral("CadFornecedor"), [](M &f) { return f.RelatorioCadFornecedor(); }},
        {QStringLiteral("CadFuncionarios"), [](M &f) { return f.RelatorioCadFuncionarios(); }},
        {QStringLiteral("CadMatriz"), [](M &f) { return f.RelatorioCadMatriz(); }},
        {QStringLiteral("CadParametros"), [](M &f) { return f.RelatorioCadParametros(); }},
        {QStringLiteral("CadPatrimonio"), [](M &f) { return f.RelatorioCadPatrimonio(); }},
        {QStringLiteral("CadPortaria"), [](M &f) { return f.RelatorioCadPortaria(); }},
        {QStringLiteral("Expedicao"), [](M &f) { return f.RelatorioExpedicao(); }},
        {QStringLiteral("FinanContasPagar"), [](M &f) { return f.RelatorioFinanContasPagar(); }},
        {QStringLiteral("FinanContasReceber"), [](M &f) { return f.RelatorioFinanContasReceber(); }},
        {QStringLiteral("FinanTransacoes"), [](M &f) { return f.RelatorioFinanTransacoes(); }},
        {QStringLiteral("FinanTransferenciaContas"), [](M &f) { return f.RelatorioFinanTransferenciaContas(); }},
        {QStringLiteral("FO047"), [](M &f) { return f.RelatorioProposta()->FO047(); }},
        {QStringLiteral("FO047Assinatura"), [](M &f) { return f.RelatorioProposta()->FO047Assinatura(); }},
        {QStringLiteral("FO047ValorPontoColeta"), [](M &f) { return f.RelatorioProposta()->FO047ValorPontoColeta(); }},
        {QStringLiteral("FO047ValorTotal"), [](M &f) { return f.RelatorioProposta()->FO047ValorTotal(); }},
        {QStringLiteral("FO047ValorUnitario"), [](M &f) { return f.RelatorioProposta()->FO047ValorUnitario(); }},
        {QStringLiteral("FO005"), [](M &f) { return f.RelatorioSolicitacao()->FO005(); }},
        {QStringLiteral("FO049"), [](M &f) { return f.RelatorioSolicitacao()->FO049(); }},
        {QStringLiteral("FO049A"), [](M &f) { return f.RelatorioSolicitacao()->FO049A(); }},
        {QStringLiteral("FO049AIncerteza"), [](M &f) { return f.RelatorioSolicitacao()->FO049AIncerteza(); }},
        {QStringLiteral("FO049Declaracao"), [](M &f) { return f.RelatorioSolicitacao()->FO049Declaracao(); }},
        {QStringLiteral("FO102A"), [](M &f) { return f.RelatorioSolicitacao()->FO102A(); }},
        {QStringLiteral("FO102B"), [](M &f) { return f.RelatorioSolicitacao()->FO102B(); }},
        {QStringLiteral("FO102C"), [](M &f) { return f.RelatorioSolicitacao()->FO102C(); }},
        {QStringLiteral("FO102D"), [](M &f) { return f.RelatorioSolicitacao()->FO102D(); }},
    };
    return catalogue;
}
} // namespace

QStringList TModelRelatoriosFactory::ReportNames()
{
    QStringList names;
    for (const auto &entry : Catalogue())
        names.append(entry.first);
    return names;
}

std::shared_ptr<iModelRelatorio> TModelRelatoriosFactory::ByName(iModelRelatoriosFactory &AFactory,
                                                                 const QString &AName)
{
    // Accepts class or method names by removing a leading TModelRelatorio (15 characters) or
    // Relatorio (9), case-insensitively. For example, RelatorioCadConsideracoes becomes
    // CadConsideracoes, which the alias below turns into CadConsideracao.
    QString name = AName.trimmed();
    if (name.startsWith(QStringLiteral("TModelRelatorio"), Qt::CaseInsensitive))
        name = name.mid(15);
    else if (name.startsWith(QStringLiteral("Relatorio"), Qt::CaseInsensitive))
        name = name.mid(9);
    if (name.compare(QStringLiteral("CadConsideracoes"), Qt::CaseInsensitive) == 0)
        name = QStringLiteral("CadConsideracao");
    // Matching is case-insensitive, and the getter goes through AFactory, so repeated lookups
    // return that factory's kept object.
    for (const auto &entry : Catalogue())
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return entry.second(AFactory);
    // The message quotes the name as typed and lists every catalogue name.
    QUENLORA_RAISE(QStringLiteral("Relatório desconhecido: \"%1\". Relatórios disponíveis: %2.")
                       .arg(AName, ReportNames().join(QStringLiteral(", "))));
}
