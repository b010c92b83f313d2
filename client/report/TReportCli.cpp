#include "report/TReportCli.h"

#include "core/ExceptionQuenlora.h"
#include "model/reports/TModelRelatorio.h"
#include "report/TQuenloraExport.h"
#include "report/TReportEngine.h"

#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QTextStream>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

void Err(const QString &AText)
{
    QTextStream(stderr) << AText << Qt::endl;
}

constexpr const char *Usage =
    "uso: quenlora --report NOME [--param Nome=Valor ...] --pdf arquivo.pdf\n"
    "     quenlora --report --list";

int Run(const QStringList &AArguments)
{
    QString name;
    QString pdf;
    bool list = false;
    QList<QPair<QString, QString>> params;
    for (int i = 1; i < AArguments.size(); ++i) {
        const QString &arg = AArguments.at(i);
        auto value = [&](QString &ATarget) {
            if (i + 1 >= AArguments.size() || AArguments.at(i + 1).startsWith(QStringLiteral("--")))
                return false;
            ATarget = AArguments.at(++i);
            return true;
        };
        if (arg == u"--report") {
            if (i + 1 < AArguments.size() && AArguments.at(i + 1) == u"--list") {
                list = true;
                ++i;
            } else if (!value(name)) {
                Err(QStringLiteral("--report precisa do nome do relatório.\n") + QString::fromLatin1(Usage));
                return 2;
            }
        } else if (arg == u"--list") {
            list = true;
        } else if (arg == u"--pdf") {
            if (!value(pdf)) {
                Err(QStringLiteral("--pdf precisa do nome do arquivo.\n") + QString::fromLatin1(Usage));
                return 2;
            }
        } else if (arg == u"--param") {
            QString pair;
            if (!value(pair) || !pair.contains(QLatin1Char('=')) || pair.startsWith(QLatin1Char('='))) {
                Err(QStringLiteral("--param deve ser Nome=Valor.\n") + QString::fromLatin1(Usage));
                return 2;
            }
            const int eq = pair.indexOf(QLatin1Char('='));
            params.append({pair.left(eq), pair.mid(eq + 1)});
        } else {
            Err(QStringLiteral("argumento desconhecido: %1\n").arg(arg) + QString::fromLatin1(Usage));
            return 2;
        }
    }
    if (list) {
        QTextStream out(stdout);
        for (const QString &report : TModelRelatoriosFactory::ReportNames())
            out << report << Qt::endl;
        return 0;
    }
    if (name.isEmpty() || pdf.isEmpty()) {
        Err(QString::fromLatin1(Usage));
        return 2;
    }

    try {
        TQuenloraExport exporter;
        auto factory = TModelRelatoriosFactory::New();
        auto report = TModelRelatoriosFactory::ByName(*factory, name);
        for (const auto &[param, text] : params)
            report->Params(param, text);
        const TReportJob job = report->Prepare();
        const auto reportTemplate = TReportTemplate::LoadFromFile(job.TemplateFile);
        const TReportDocument document = TReportEngine::Run(reportTemplate, job.Data);
        exporter.ExportPDF(document, pdf);
        QTextStream(stdout) << QStringLiteral("%1: %2 página(s) gravada(s) em %3")
                                   .arg(name).arg(document.PageCount()).arg(QDir::toNativeSeparators(pdf))
                            << Qt::endl;
        return 0;
    } catch (const ExceptionQuenlora &error) {
        Err(error.Mensagem());
    } catch (const std::exception &error) {
        Err(QString::fromUtf8(error.what()));
    }
    return 1;
}

} // namespace

bool IsReportCommandLine(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (argv[i] && std::strcmp(argv[i], "--report") == 0)
            return true;
    return false;
}

int QuenloraReportCli(int argc, char **argv)
{
    std::unique_ptr<QGuiApplication> app;
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
            && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return Run(arguments);
}
