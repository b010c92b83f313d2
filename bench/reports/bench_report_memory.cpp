// Peak memory and time of the year's receivables report ("Contas a Receber",
// every situation) written to PDF, laid out whole (every page held, then
// written) or streamed (each page written as soon as it is laid out and
// dropped). Peak memory is per process, so each way runs in a process of its
// own: run it twice.
//
// Usage: bench_report_memory whole|streamed [rows]
#include "ProcessMemory.h"
#include "model/config/TModelCriptografia.h"
#include "model/reports/TModelRelatorio.h"
#include "report/TQuenloraExport.h"
#include "report/TReportEngine.h"

#include "QuenloraTestStack.h"
#include "YearOfReceivables.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const bool streamed = argc > 1 && qstrcmp(argv[1], "streamed") == 0;
    const int rows = argc > 2 ? QByteArray(argv[2]).toInt() : 20000;

    QTemporaryDir temp;
    auto &stack = QuenloraTestStack::instance();
    stack.resetDatabase();
    InsertYearOfReceivables(stack, rows);
    qputenv("QUENLORA_CONFIG_DIR", temp.path().toLocal8Bit());
    stack.writeAppConfig(temp.filePath(QStringLiteral("appConfig.ini")),
                         TModelCriptografia::New()->Cryptography(stack.password()));
    TModelRelatorio::SetReportsDir(QDir(QStringLiteral(QUENLORA_BENCH_SOURCE_DIR)).absoluteFilePath(QStringLiteral("reports")));

    auto report = TModelRelatoriosFactory::New()->RelatorioFinanContasReceber();
    report->Params(QStringLiteral("DataInicial"), QStringLiteral("01/01/2026"))
        .Params(QStringLiteral("DataFinal"), QStringLiteral("31/12/2026"))
        .Params(QStringLiteral("Situacao"), QStringLiteral("%%"));
    QElapsedTimer timer;
    timer.start();
    const TReportJob job = report->Prepare();
    const double tQuery = timer.nsecsElapsed() / 1e9;
    const double before = processStatusMiB(0, "VmRSS:");
    const auto reportTemplate = TReportTemplate::LoadFromFile(job.TemplateFile);
    const QString file = temp.filePath(QStringLiteral("receber.pdf"));
    TQuenloraExport exporter;
    int pages = 0;
    if (streamed) {
        pages = exporter.ExportPDF(reportTemplate, job.Data, file).PageCount();
    } else {
        const TReportDocument document = TReportEngine::Run(reportTemplate, job.Data);
        pages = document.PageCount();
        exporter.ExportPDF(document, file);
    }
    const double tAll = timer.nsecsElapsed() / 1e9;
    std::printf("%s: %d rows, %d pages, %lld KiB; queries %.2f s, layout + pdf %.2f s; "
                "resident before the layout %.1f MiB, peak %.1f MiB\n",
                streamed ? "streamed" : "whole", rows, pages, QFileInfo(file).size() / 1024, tQuery, tAll - tQuery,
                before, processStatusMiB(0, "VmHWM:"));
    return 0;
}
