// Prints how long the proposal form FO047 of a 50 points x 40 parameters
// proposal takes: the report queries through the service, the layout, and the
// PDF, best and median of several runs. Goals: layout and PDF under 0.25 s,
// under one second in all. Then the same proposal with the hard texts (a
// note of 14 000 characters, long names), which runs to over a hundred
// pages, and its export signed with a test certificate made on the spot.
#include "model/config/TModelCriptografia.h"
#include "model/reports/TModelRelatorio.h"
#include "report/TQuenloraExport.h"
#include "report/TReportEngine.h"
#include "report/TReportSigner.h"

#include "LongProposal.h"
#include "QuenloraTestStack.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {
// Takes the list by value, so sorting leaves the caller's list in run order. It expects at least
// one value and returns the element at size / 2: with 7 runs that is index 3, the true median, and
// with 4 values index 2, the upper of the two middle ones.
double Median(QList<double> AValues)
{
    std::sort(AValues.begin(), AValues.end());
    return AValues.at(AValues.size() / 2);
}
} // namespace

int main(int argc, char **argv)
{
    // The platform is forced to offscreen only when the caller has not chosen one, and it must be
    // set before the QGuiApplication below reads it, so the benchmark runs on a machine without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The default locale is set before any report is built, so anything formatted with the default
    // locale comes out the same in every run.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QTextStream out(stdout);

    const int points = 50;
    const int parameters = 40;
    const int runs = 7;

    // The temporary directory holds the config file, the PDFs and the certificate files, and is
    // removed when main returns.
    QTemporaryDir temp;
    auto &stack = QuenloraTestStack::instance();
    stack.resetDatabase();
    bool ok = false;
    // Proposal code 900 made here must match the Codigo parameter passed to both reports and the
    // WHERE clauses of the hard-text updates.
    stack.execSql(LongProposalSql(900, points, parameters), &ok);
    if (!ok) {
        out << "could not create the benchmark proposal" << Qt::endl;
        return 1;
    }
    // The config directory points at the same temporary directory where appConfig.ini is written
    // next, with the password passed through TModelCriptografia's Cryptography.
    qputenv("QUENLORA_CONFIG_DIR", temp.path().toLocal8Bit());
    stack.writeAppConfig(temp.filePath(QStringLiteral("appConfig.ini")),
                         TModelCriptografia::New()->Cryptography(stack.password()));
    // QUENLORA_SOURCE_DIR, when set, replaces the compiled-in source directory as the place the
    // report templates are read from.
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
    // One timer runs through each pass, and each stage is the difference of two readings: tQuery
    // 0.10, tLayout 0.18, tPdf 0.24 give layout 0.08 s, pdf 0.06 s and total 0.24 s.
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        // The report object is reused, so its parameter is set again before every Prepare.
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
        // Pages and bytes keep only the last run's values, which is what the summary line prints.
        pages = document.PageCount();
        bytes = QFileInfo(file).size();
    }

    out << QStringLiteral("FO047 (valor por parâmetro), %1 pontos x %2 parâmetros = %3 linhas, %4 páginas, %5 KiB")
               .arg(points).arg(parameters).arg(points * parameters).arg(pages).arg(bytes / 1024)
        << Qt::endl;
    // The name is left-aligned in 12 columns (a negative width pads on the right); best is the
    // minimum of the runs.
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
    // The goal is checked on the median of the per-run sums of layout and pdf, not on the sum of
    // their two medians.
    QList<double> render;
    for (int i = 0; i < layout.size(); ++i)
        render << layout.at(i) + pdf.at(i);
    line("layout+pdf", render);
    out << QStringLiteral("  goal: layout+pdf under 0.25 s -> %1")
               .arg(Median(render) < 0.25 ? QStringLiteral("met") : QStringLiteral("NOT met"))
        << Qt::endl;
    out << QStringLiteral("  goal: total under 1 s -> %1")
               .arg(Median(total) < 1.0 ? QStringLiteral("met") : QStringLiteral("NOT met"))
        << Qt::endl;

    // The hard proposal: every point and parameter with long texts and a
    // note taller than several pages, through the proposal form FO047.
    QString note;
    // The note grows by whole sentences until it reaches at least 14 000 characters, with a line
    // break after every twelfth sentence, so it ends a little past that length.
    for (int i = 1; note.size() < 14000; ++i)
        note += QStringLiteral("Observação %1 da campanha de monitoramento, com exigências do órgão ambiental. ").arg(i)
                + (i % 12 == 0 ? QStringLiteral("\n") : QString());
    // LOCAL_COLETA is cut to 200 characters by LEFT, and METODOLOGIA is lengthened only for
    // parameters with CODIGO of 1000 and above.
    stack.execSql(QStringLiteral("UPDATE proposta_comercial SET OBS = '%1', VLOR_PROPOSTA = 9999999.99 WHERE CODIGO = 900;"
                                 "UPDATE proposta_ponto_coleta SET LOCAL_COLETA = LEFT(CONCAT(LOCAL_COLETA, ' - ', "
                                 "REPEAT('margem direita do rio a jusante da captação ', 4)), 200) "
                                 "WHERE COD_PROPOSTA_COMERCIAL = 900;"
                                 "UPDATE cad_parametros SET METODOLOGIA = CONCAT(METODOLOGIA, ' - SMEWW 23ª ed. ', "
                                 "REPEAT('método ', 8)) WHERE CODIGO >= 1000;")
                      .arg(note),
                  &ok);
    if (!ok) {
        out << "could not make the hard proposal" << Qt::endl;
        return 1;
    }
    auto hard = TModelRelatoriosFactory::New()->RelatorioProposta()->FO047();
    QList<double> hardLayout, hardPdf;
    // Declared outside the loop, so after it the document of the last run is what is counted and
    // exported signed below.
    TReportDocument hardDocument;
    // Here the timer starts after Prepare, so the queries are left out of the hard figures; the
    // pdf time is the elapsed time minus that run's layout.
    for (int run = 0; run < 3; ++run) {
        hard->Params(QStringLiteral("Codigo"), QStringLiteral("900"));
        const TReportJob job = hard->Prepare();
        QElapsedTimer timer;
        timer.start();
        hardDocument = TReportEngine::Run(TReportTemplate::LoadFromFile(job.TemplateFile), job.Data);
        hardLayout << timer.nsecsElapsed() / 1e9;
        exporter.ExportPDF(hardDocument, temp.filePath(QStringLiteral("FO047-dificil.pdf")));
        hardPdf << timer.nsecsElapsed() / 1e9 - hardLayout.last();
    }
    out << QStringLiteral("FO047 difícil: %1 páginas, %2 problema(s) de corte")
               .arg(hardDocument.PageCount()).arg(hardDocument.Problems.size())
        << Qt::endl;
    line("layout", hardLayout);
    line("pdf", hardPdf);

    // Signed: a test certificate, as a laboratory's A1 comes (PKCS#12).
    if (!TReportSigner::Available()) {
        out << "signed export: this build does not sign" << Qt::endl;
        return 0;
    }
    const QDir dir(temp.path());
    // True only if openssl finishes within 60 s with exit code 0; a process that never starts
    // makes waitForFinished return false.
    const auto openssl = [&](const QStringList &AArguments) {
        QProcess process;
        process.start(QStringLiteral("openssl"), AArguments);
        return process.waitForFinished(60000) && process.exitCode() == 0;
    };
    // Makes a self-signed RSA key and certificate with an unencrypted key, then packs both into a
    // PKCS#12 file whose password "bench" must match the one set on the certificate below.
    if (!openssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                  QStringLiteral("-nodes"), QStringLiteral("-keyout"), dir.filePath(QStringLiteral("k.pem")),
                  QStringLiteral("-out"), dir.filePath(QStringLiteral("c.pem")), QStringLiteral("-days"),
                  QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=LABORATORIO BENCH")})
        || !openssl({QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-inkey"),
                     dir.filePath(QStringLiteral("k.pem")), QStringLiteral("-in"), dir.filePath(QStringLiteral("c.pem")),
                     QStringLiteral("-passout"), QStringLiteral("pass:bench"), QStringLiteral("-out"),
                     dir.filePath(QStringLiteral("a1.p12"))})) {
        out << "signed export: openssl could not make the test certificate" << Qt::endl;
        return 1;
    }
    QFile p12(dir.filePath(QStringLiteral("a1.p12")));
    p12.open(QIODevice::ReadOnly);
    auto certificate = std::make_shared<TSigningCertificate>();
    certificate->Pkcs12 = p12.readAll();
    certificate->Password = QStringLiteral("bench");
    QList<double> unsignedTimes, signedTimes;
    for (int run = 0; run < 3; ++run) {
        // The previous run left the certificate attached, so it is dropped first to keep the
        // unsigned export unsigned.
        hardDocument.Signing.reset();
        QElapsedTimer timer;
        timer.start();
        exporter.ExportPDF(hardDocument, temp.filePath(QStringLiteral("sem-assinatura.pdf")));
        unsignedTimes << timer.nsecsElapsed() / 1e9;
        // The same certificate object is attached in every run.
        hardDocument.Signing = certificate;
        // The timer is restarted so that the signed time excludes the unsigned export just before
        // it.
        timer.restart();
        exporter.ExportPDF(hardDocument, temp.filePath(QStringLiteral("assinado.pdf")));
        signedTimes << timer.nsecsElapsed() / 1e9;
    }
    out << QStringLiteral("FO047 difícil exportado (%1 páginas); a primeira assinatura importa o certificado")
               .arg(hardDocument.PageCount())
        << Qt::endl;
    line("unsigned pdf", unsignedTimes);
    line("signed pdf", signedTimes);
    return 0;
}
