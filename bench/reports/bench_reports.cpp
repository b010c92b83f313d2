// Prints how long the proposal form FO047 of a 50 points x 40 parameters
// proposal takes: the report queries through the service, the layout, and the
// PDF, best and median of several runs. Goal: under one second in all.
#include "model/config/TModelCriptografia.h"
#include "model/reports/TModelRelatorio.h"
#include "report/TQuenloraExport.h"
#include "report/TReportEngine.h"

#include "LongProposal.h"
#include "QuenloraTestStack.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {
double Median(QList<double> AValues)
{
    std::sort(AValues.begin(), AValues.end());
    return AValues.at(AValues.size() / 2);
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QTextStream out(stdout);

    const int points = 50;
    const int parameters = 40;
    const int runs = 7;

    QTemporaryDir temp;
    auto &stack = QuenloraTestStack::instance();
    stack.resetDatabase();
    bool ok = false;
    stack.execSql(LongProposalSql(900, points, parameters), &ok);
    if (!ok) {
        out << "could not create the benchmark proposal" << Qt::endl;
        return 1;
    }
    qputenv("QUENLORA_CONFIG_DIR", temp.path().toLocal8Bit());
    stack.writeAppConfig(temp.filePath(QStringLiteral("appConfig.ini")),
                         TModelCriptografia::New()->Cryptography(stack.password()));
    const QString source = qEnvironmentVariableIsEmpty("QUENLORA_SOURCE_DIR")
                               ? QStringLiteral(QUENLORA_BENCH_SOURCE_DIR)
                               : qEnvironmentVariable("QUENLORA_SOURCE_DIR");
    TModelRelatorio::SetReportsDir(QDir(source).absoluteFilePath(QStringLiteral("reports")));
    TQuenloraExport exporter;

    // One report object, as a window keeps it; its queries' connections are
    // made when it is created, outside the timed part.
    auto report = TModelRelatoriosFactory::New()->RelatorioProposta()->FO047ValorUnitario();
    QList<double> query, layout, pdf, total;
    int pages = 0;
    qint64 bytes = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        report->Params(QStringLiteral("Codigo"), QStringLiteral("900"));
        const TReportJob job = report->Prepare();
        const double tQuery = timer.nsecsElapsed() / 1e9;
        const TReportDocument document =
            TReportEngine::Run(TReportTemplate::LoadFromFile(job.TemplateFile), job.Data);
        const double tLayout = timer.nsecsElapsed() / 1e9;
        const QString file = temp.filePath(QStringLiteral("FO047-%1.pdf").arg(run));
        exporter.ExportPDF(document, file);
        const double tPdf = timer.nsecsElapsed() / 1e9;
        query << tQuery;
        layout << tLayout - tQuery;
        pdf << tPdf - tLayout;
        total << tPdf;
        pages = document.PageCount();
        bytes = QFileInfo(file).size();
    }

    out << QStringLiteral("FO047 (valor por parâmetro), %1 pontos x %2 parâmetros = %3 linhas, %4 páginas, %5 KiB")
               .arg(points).arg(parameters).arg(points * parameters).arg(pages).arg(bytes / 1024)
        << Qt::endl;
    auto line = [&](const char *AName, const QList<double> &AValues) {
        out << QStringLiteral("  %1 best %2 s   median %3 s")
                   .arg(QString::fromLatin1(AName), -12)
                   .arg(*std::min_element(AValues.begin(), AValues.end()), 0, 'f', 3)
                   .arg(Median(AValues), 0, 'f', 3)
            << Qt::endl;
    };
    line("queries", query);
    line("layout", layout);
    line("pdf", pdf);
    line("total", total);
    out << QStringLiteral("  goal: total under 1 s -> %1")
               .arg(Median(total) < 1.0 ? QStringLiteral("met") : QStringLiteral("NOT met"))
        << Qt::endl;
    return 0;
}
