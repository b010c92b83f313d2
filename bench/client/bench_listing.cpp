// Prints how long a 20,000-row listing takes through the query layer into the
// data set and its item model, next to the mariadb command-line client
// fetching the same rows from the same database, and the ratio.
//
// Usage: bench_client_listing [rows] [repetitions]

#include "model/config/ConfigPaths.h"
#include "model/config/TModelCriptografia.h"
#include "model/connection/TModelConnectionClient.h"
#include "model/connection/TModelConnectionQueryRDW.h"
#include "model/connection/TModelConnectionRDW.h"
#include "model/data/TDataSetModel.h"

#include "QuenloraTestStack.h"
#include "YearOfReceivables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// The four markers are filled by QString::arg, which replaces every occurrence of a marker, so %1,
// %2 and %3 (each used twice) get the same value in both branches of the or. The mariadb client
// gets quoted literals here; the query layer and the direct service call get the named parameters
// :CONSULTA, :DataInicial, :DataFinal and :SITUACAO.
const char *ListingSql =
    "select R.*, C.Razao_Social, C.CNPJ, se.NUMERO_SOLICIT, cp.condicao_pagamento desc_Condicao_Pagamento, "
    "fp.forma_pagamento desc_Forma_Pagamento, "
    "case R.SITUACAO when 'A' then 1 when 'V' then 3 when 'P' then 2 else 1 end ICONE, "
    "case R.SITUACAO when 'A' then 'ABERTO' when 'V' then 'VENCIDO' when 'P' then 'PAGO' else '' end DESC_SITUACAO "
    "from FINAN_CONTAS_RECEBER R "
    "left join solicitacao_ensaio se on se.CODIGO = R.SOLICITACAO "
    "left join cad_clientes C on C.Codigo = R.CLIENTE "
    "left join cad_condicao_pagamento cp on cp.codigo = R.condicao_pagamento "
    "left join cad_forma_pagamento fp on fp.codigo = R.forma_pagamento "
    "where (UPPER(C.Razao_Social) like UPPER(%1) and R.DATA_VENCIMENTO between %2 and %3 "
    "and UPPER(R.SITUACAO) like UPPER(%4)) "
    "or (C.CNPJ like %1 and R.DATA_VENCIMENTO between %2 and %3 and UPPER(R.SITUACAO) like UPPER(%4)) "
    "order by R.DATA_VENCIMENTO, R.codigo";

// Takes the list by value, so sorting leaves the caller's list as it was.
double Median(QList<double> AValues)
{
    std::sort(AValues.begin(), AValues.end());
    // Picks index size/2, so an even count gives the upper of the two middle values (four timings
    // give the third smallest); an empty list gives 0.
    return AValues.isEmpty() ? 0 : AValues[AValues.size() / 2];
}

}

// Declared before main so that main can wrap the whole benchmark in one try block.
int Run(int argc, char *argv[]);

int main(int argc, char *argv[])
{
    // Only these two exception types are turned into a message and exit code 1; any other
    // exception leaves main uncaught.
    try {
        return Run(argc, argv);
    } catch (const TTransportError &e) {
        std::fprintf(stderr, "service error: %s\n", qPrintable(e.Message));
    } catch (const ExceptionQuenlora &e) {
        std::fprintf(stderr, "error: %s\n", e.what());
    }
    return 1;
}

int Run(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // QByteArray::toInt yields 0 for text that is not a number, so a bad argument means zero rows
    // or zero repetitions, not the default.
    const int rows = argc > 1 ? QByteArray(argv[1]).toInt() : 20000;
    const int repetitions = argc > 2 ? QByteArray(argv[2]).toInt() : 5;

    auto &stack = QuenloraTestStack::instance();
    stack.resetDatabase();
    // Seeds the freshly reset database with the requested row count before any timing starts.
    InsertYearOfReceivables(stack, rows);

    QTemporaryDir dir;
    QuenloraPaths::SetConfigDir(dir.path());
    // The config file lives inside the temporary directory, which must outlive every connection
    // opened below.
    stack.writeAppConfig(QuenloraPaths::ConfigFilePath(),
                         TModelCriptografia::New()->Cryptography(stack.password()));

    // The mariadb client, fetching and printing every row (batch mode, to /dev/null).
    const QString cliSql = QString::fromLatin1(ListingSql)
                               .arg(QStringLiteral("'%'"), QStringLiteral("'2026-01-01 00:00:00'"),
                                    QStringLiteral("'2026-12-31 23:59:59'"), QStringLiteral("'%'"));
    QList<double> cliTimes;
    qint64 cliRows = 0;
    for (int i = 0; i < repetitions; ++i) {
        QProcess p;
        const QStringList args = {QStringLiteral("--batch"), QStringLiteral("--skip-column-names"),
                                  QStringLiteral("-h"), stack.dbHost(), QStringLiteral("-P"),
                                  QString::number(stack.dbPort()), QStringLiteral("-u"), stack.dbUser(),
                                  QStringLiteral("-p") + stack.dbPassword(), stack.dbName(), QStringLiteral("-e"),
                                  cliSql};
        QElapsedTimer t;
        t.start();
        p.start(QStringLiteral("mariadb"), args);
        // A timeout of -1 waits as long as the client takes.
        p.waitForFinished(-1);
        // The rows reach this process, as they reach the client program.
        const QByteArray out = p.readAllStandardOutput();
        // The time includes starting the client process and reading its whole output through the
        // pipe.
        cliTimes.append(t.nsecsElapsed() / 1e6);
        // With --batch and --skip-column-names each row is one output line, so counting newlines
        // counts rows; the value from the last repetition is the one printed.
        cliRows = out.count('\n');
    }

    // The query layer: open, model over the data set, the cells a list view
    // shows first, then every cell once.
    auto query = TModelConnectionQueryRDW::New();
    QList<double> openTimes, modelTimes, allCellsTimes;
    int loaded = 0;
    for (int i = 0; i < repetitions; ++i) {
        // One timer serves all three measures of a run: open, then open plus model plus first
        // page, then the full pass as a difference.
        QElapsedTimer t;
        t.start();
        // Dates go in as day/month/year text here, while the client above and the direct call
        // below use ISO timestamps; the default locale was set to Brazilian Portuguese.
        query->Params(QStringLiteral("CONSULTA"), QStringLiteral("%"))
            .Params(QStringLiteral("DataInicial"), QStringLiteral("01/01/2026"))
            .Params(QStringLiteral("DataFinal"), QStringLiteral("31/12/2026"))
            .Params(QStringLiteral("SITUACAO"), QStringLiteral("%"))
            .OpenSQL(QString::fromLatin1(ListingSql)
                         .arg(QStringLiteral(":CONSULTA"), QStringLiteral(":DataInicial"),
                              QStringLiteral(":DataFinal"), QStringLiteral(":SITUACAO")));
        const double open = t.nsecsElapsed() / 1e6;
        TDataSet &d = query->DataSet();
        // The money columns get their display format before the model is built, so the cell texts
        // read below include the formatting cost.
        for (const char *money : {"VALOR", "JUROSMULTA", "VALORTOTAL"})
            d.FieldByName(QString::fromLatin1(money)).SetDisplayFormat(QStringLiteral("###,###,##0.00"));
        TDataSetModel model(&d);
        qint64 chars = 0;
        // Only the first 50 rows, or fewer when the result is smaller, stand for the page a list
        // view shows first.
        for (int r = 0; r < std::min(50, model.rowCount()); ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                chars += model.index(r, c).data().toString().size();
        const double withModel = t.nsecsElapsed() / 1e6;
        // This pass reads every cell again, the first 50 rows included.
        for (int r = 0; r < model.rowCount(); ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                chars += model.index(r, c).data().toString().size();
        const double all = t.nsecsElapsed() / 1e6;
        loaded = model.rowCount();
        openTimes.append(open);
        modelTimes.append(withModel);
        // Subtracting the first-page time leaves only the cost of the full pass.
        allCellsTimes.append(all - withModel);
        // The summed text length is tested so that the cell reads are used; every cell empty
        // prints "no data".
        if (chars == 0)
            std::printf("no data\n");
    }

    // Where the time goes: the service's answer (request, transfer, JSON
    // parse) and the conversion of the cells into typed values.
    auto connection = TModelConnectionRDW::New();
    // Goes straight to the service client, skipping the data set, to split the open time into its
    // parts.
    auto client = connection->GetConnection(connection->IdConnection());
    QList<double> answerTimes, parseTimes;
    for (int i = 0; i < repetitions; ++i) {
        QJsonObject params{{QStringLiteral("CONSULTA"), QStringLiteral("%")},
                           {QStringLiteral("DataInicial"), QStringLiteral("2026-01-01 00:00:00")},
                           {QStringLiteral("DataFinal"), QStringLiteral("2026-12-31 23:59:59")},
                           {QStringLiteral("SITUACAO"), QStringLiteral("%")}};
        QElapsedTimer t;
        t.start();
        const QJsonObject answer = client->PoolerCall(
            QStringLiteral("open"),
            QJsonObject{{QStringLiteral("sql"), QString::fromLatin1(ListingSql)
                                                    .arg(QStringLiteral(":CONSULTA"), QStringLiteral(":DataInicial"),
                                                         QStringLiteral(":DataFinal"), QStringLiteral(":SITUACAO"))},
                        {QStringLiteral("params"), params}});
        answerTimes.append(t.nsecsElapsed() / 1e6);
        t.restart();
        QList<TFieldDef> fields;
        QList<QVariantList> parsed;
        // Parsed alone, so this median and the answer median can be set beside the open median.
        TModelConnectionQueryRDW::ParseRows(answer, fields, parsed);
        parseTimes.append(t.nsecsElapsed() / 1e6);
    }

    const double cli = Median(cliTimes);
    const double open = Median(openTimes);
    const double model = Median(modelTimes);
    // The row count is the one from the last repetition of the query layer.
    std::printf("rows: query layer %d, mariadb client %lld (median of %d runs)\n", loaded,
                static_cast<long long>(cliRows), repetitions);
    std::printf("mariadb client, fetch all rows (batch mode):   %8.1f ms\n", cli);
    std::printf("query layer: open into the data set:           %8.1f ms\n", open);
    std::printf("query layer: open + item model + first page:   %8.1f ms\n", model);
    std::printf("  of which service answer (HTTP + JSON):       %8.1f ms\n", Median(answerTimes));
    std::printf("  of which cells into typed values:            %8.1f ms\n", Median(parseTimes));
    std::printf("item model: display text of every cell once:   %8.1f ms\n", Median(allCellsTimes));
    // The ratio is of the two medians, not a median of per-run ratios.
    std::printf("ratio (open + model) / mariadb client:         %8.2f  (goal <= 3)\n", model / cli);
    return 0;
}
