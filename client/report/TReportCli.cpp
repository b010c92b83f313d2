/*
 * Runs reports from the command line without opening a window. The entry point creates a GUI
 * application able to run without a screen when none exists, signs in unless only the catalogue is
 * asked for, and hands the arguments to Run. Run parses the options and checks the report and its
 * parameters. It then writes either one PDF, or one PDF per code into a folder, each through
 * ExportOne and one shared exporter. The exit code is 0 on success, 2 for bad usage or refused
 * input, and 1 when writing or any batch item fails.
 */
#include "report/TReportCli.h"

#include "core/ExceptionQuenlora.h"
#include "model/login/TLoginLinhaComando.h"
#include "model/reports/TModelRelatorio.h"
#include "report/TQuenloraExport.h"
#include "report/TReportEngine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QGuiApplication>
#include <QLocale>
#include <QTextStream>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Qt::endl flushes, so each message appears even if the program stops right after it.
void Err(const QString &AText)
{
    QTextStream(stderr) << AText << Qt::endl;
}

constexpr const char *Usage =
    "uso: quenlora --report NOME [--user NOME [--password-file ARQUIVO]] ...\n"
    "     quenlora --report NOME [--param Nome=Valor ...] --pdf arquivo.pdf [--force]\n"
    "     quenlora --report NOME [--param Nome=Valor ...] --codes 1,2,5-8 --pdf PASTA/ [--force]\n"
    "     quenlora --report NOME [--param Nome=Valor ...] --codes-file codigos.txt --pdf PASTA/ [--force]\n"
    "     quenlora --report --list\n"
    "(--force substitui arquivos PDF que já existem)";

// Codes as "1,2,5-8" (ranges included) or one per line in a file; blank
// lines and lines starting with # are skipped. False with the bad item.
bool ReadCodes(const QString &AText, QStringList &ACodes, QString &ABad)
{
    // Items are separated by commas, semicolons or any whitespace, so a file's lines and a typed
    // list read alike. A dash after the first character makes a range: "5-8" adds 5, 6, 7 and 8,
    // while "-3" is read as one number and refused for not being positive.
    for (QString item : AText.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts)) {
        item = item.trimmed();
        const int dash = item.indexOf(QLatin1Char('-'));
        bool ok1 = false;
        bool ok2 = false;
        if (dash > 0) {
            const qlonglong from = item.left(dash).toLongLong(&ok1);
            const qlonglong to = item.mid(dash + 1).toLongLong(&ok2);
            // A range may span at most 100000 steps, which bounds how many codes one item can add.
            if (!ok1 || !ok2 || from <= 0 || to < from || to - from > 100000) {
                ABad = item;
                return false;
            }
            for (qlonglong code = from; code <= to; ++code)
                ACodes << QString::number(code);
            continue;
        }
        // Codes are stored in decimal form, so "007" becomes "7"; duplicates are kept.
        const qlonglong code = item.toLongLong(&ok1);
        if (!ok1 || code <= 0) {
            ABad = item;
            return false;
        }
        ACodes << QString::number(code);
    }
    return true;
}

// One report into one PDF; raises ExceptionQuenlora on any failure. What the
// layout could not show whole is told on the error output, never silently.
int ExportOne(TQuenloraExport &AExporter, const QString &AName, const QList<QPair<QString, QString>> &AParams,
              const QString &APdf)
{
    // Each call makes its own factory and report object from the name.
    auto factory = TModelRelatoriosFactory::New();
    auto report = TModelRelatoriosFactory::ByName(*factory, AName);
    for (const auto &[param, text] : AParams)
        report->Params(param, text);
    // Prepare turns the parameters into the template file to load and the data to lay out.
    const TReportJob job = report->Prepare();
    const auto reportTemplate = TReportTemplate::LoadFromFile(job.TemplateFile);
    // Laid out and written page by page: a year's listing never holds all
    // of its pages at once.
    const TReportDocument document = AExporter.ExportPDF(reportTemplate, job.Data, APdf);
    for (const TReportProblem &problem : document.Problems)
        Err(QStringLiteral("Aviso (%1): %2").arg(AName, problem.Describe()));
    return document.PageCount();
}

// A file that is there already is replaced only when asked.
bool RefuseOverwrite(const QStringList &AFiles, bool AForce)
{
    // Every existing target is named in one message and nothing is written, so a batch is refused
    // whole rather than stopping halfway.
    if (AForce)
        return false;
    QStringList existing;
    for (const QString &file : AFiles)
        if (QFileInfo::exists(file))
            existing << QDir::toNativeSeparators(file);
    if (existing.isEmpty())
        return false;
    Err(QStringLiteral("O arquivo já existe e não foi alterado: %1\nUse --force para substituí-lo.")
            .arg(existing.join(QStringLiteral(", "))));
    return true;
}

int Run(const QStringList &AArguments)
{
    QString name;
    QString pdf;
    bool list = false;
    QStringList codes;
    bool batch = false;
    bool force = false;
    QList<QPair<QString, QString>> params;
    // Index 0 is the program name. value takes the next argument unless there is none or it starts
    // with --, so a value can never begin with --.
    for (int i = 1; i < AArguments.size(); ++i) {
        const QString &arg = AArguments.at(i);
        auto value = [&](QString &ATarget) {
            if (i + 1 >= AArguments.size() || AArguments.at(i + 1).startsWith(QStringLiteral("--")))
                return false;
            ATarget = AArguments.at(++i);
            return true;
        };
        if (arg == u"--report") {
            // "--report --list" asks for the catalogue instead of a report named --list.
            if (i + 1 < AArguments.size() && AArguments.at(i + 1) == u"--list") {
                list = true;
                ++i;
            } else if (!value(name)) {
                Err(QStringLiteral("--report precisa do nome do relatório.\n") + QString::fromUtf8(Usage));
                return 2;
            }
        } else if (arg == u"--list") {
            list = true;
        } else if (arg == u"--force") {
            force = true;
        } else if (arg == u"--pdf") {
            if (!value(pdf)) {
                Err(QStringLiteral("--pdf precisa do nome do arquivo.\n") + QString::fromUtf8(Usage));
                return 2;
            }
        } else if (arg == u"--param") {
            QString pair;
            // The name before the first = must not be empty. The value is everything after it and
            // may be empty or hold more = signs: "Obs=a=b" gives ("Obs", "a=b").
            if (!value(pair) || !pair.contains(QLatin1Char('=')) || pair.startsWith(QLatin1Char('='))) {
                Err(QStringLiteral("--param deve ser Nome=Valor.\n") + QString::fromUtf8(Usage));
                return 2;
            }
            const int eq = pair.indexOf(QLatin1Char('='));
            params.append({pair.left(eq), pair.mid(eq + 1)});
        } else if (arg == u"--codes" || arg == u"--codes-file") {
            QString text;
            if (!value(text)) {
                Err(QStringLiteral("%1 precisa de um valor.\n").arg(arg) + QString::fromUtf8(Usage));
                return 2;
            }
            // Lines whose trimmed text starts with # are dropped before parsing; repeated --codes
            // and --codes-file options add to the same list.
            if (arg == u"--codes-file") {
                QFile file(text);
                if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
                    Err(QStringLiteral("Não foi possível ler a lista de códigos \"%1\": %2")
                            .arg(QDir::toNativeSeparators(text), file.errorString()));
                    return 2;
                }
                QStringList lines;
                for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
                    if (!line.trimmed().startsWith(QLatin1Char('#')))
                        lines << line;
                text = lines.join(QLatin1Char('\n'));
            }
            QString bad;
            if (!ReadCodes(text, codes, bad)) {
                Err(QStringLiteral("Código inválido na lista: \"%1\" (use números, como 1,2,5-8).").arg(bad));
                return 2;
            }
            batch = true;
        } else {
            Err(QStringLiteral("argumento desconhecido: %1\n").arg(arg) + QString::fromUtf8(Usage));
            return 2;
        }
    }
    // --list takes precedence over every other option and needs no report name.
    if (list) {
        QTextStream out(stdout);
        for (const QString &report : TModelRelatoriosFactory::ReportNames())
            out << report << Qt::endl;
        return 0;
    }
    if (name.isEmpty() || pdf.isEmpty()) {
        Err(QString::fromUtf8(Usage));
        return 2;
    }
    // A codes option whose list came out empty, such as a file of comments only, is an error
    // rather than a run that writes nothing.
    if (batch && codes.isEmpty()) {
        Err(QStringLiteral("A lista de códigos está vazia."));
        return 2;
    }

    try {
        // The report and its parameters are checked before anything is read
        // or written.
        {
            auto factory = TModelRelatoriosFactory::New();
            auto report = TModelRelatoriosFactory::ByName(*factory, name);
            QStringList names;
            for (const auto &param : params)
                names << param.first;
            // In a batch each run adds Codigo itself. A Codigo given by hand, in any letter case,
            // is therefore refused, and Codigo counts as given when the report's parameters are
            // checked.
            if (batch) {
                for (const QString &given : names)
                    if (given.compare(QStringLiteral("Codigo"), Qt::CaseInsensitive) == 0) {
                        Err(QStringLiteral("Com --codes, não informe também --param Codigo."));
                        return 2;
                    }
                names << QStringLiteral("Codigo");
            }
            // Only reports that are TModelRelatorio objects check names and values here. A failed
            // check is bad usage (2), while anything ByName raises goes to the outer handler (1).
            if (auto *model = dynamic_cast<TModelRelatorio *>(report.get())) {
                try {
                    model->CheckParams(names);
                    model->CheckValues(params);
                } catch (const ExceptionQuenlora &error) {
                    Err(error.Mensagem());
                    return 2;
                }
            }
        }
        // Made only after the checks; constructing it also registers the report presenter.
        TQuenloraExport exporter;
        if (!batch) {
            const QFileInfo target(pdf);
            // Checked before any layout runs, so a folder or device given as the file is bad usage
            // (2) rather than a write failure.
            if (target.exists() && !target.isFile()) {
                Err(QStringLiteral("\"%1\" não é um arquivo comum; informe um arquivo PDF novo ou existente.")
                        .arg(QDir::toNativeSeparators(pdf)));
                return 2;
            }
            if (RefuseOverwrite({pdf}, force))
                return 2;
            const int pages = ExportOne(exporter, name, params, pdf);
            QTextStream(stdout) << QStringLiteral("%1: %2 página(s) gravada(s) em %3")
                                       .arg(name).arg(pages).arg(QDir::toNativeSeparators(pdf))
                                << Qt::endl;
            return 0;
        }

        // Many codes into a folder: one PDF per code, and a line for each.
        const QFileInfo folder(pdf);
        // mkpath also creates missing parent folders.
        if (!folder.isDir() && !QDir().mkpath(pdf)) {
            Err(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(QDir::toNativeSeparators(pdf)));
            return 2;
        }
        QStringList files;
        // Each file is named NAME-CODE.pdf inside the folder; code 12 gives NAME-12.pdf.
        for (const QString &code : codes)
            files << QDir(pdf).filePath(QStringLiteral("%1-%2.pdf").arg(name, code));
        if (RefuseOverwrite(files, force))
            return 2;
        QTextStream out(stdout);
        QStringList failed;
        for (const QString &code : codes) {
            const QString file = QDir(pdf).filePath(QStringLiteral("%1-%2.pdf").arg(name, code));
            QList<QPair<QString, QString>> run = params;
            run.append({QStringLiteral("Codigo"), code});
            // Only ExceptionQuenlora is caught per code, so a failing code is reported and the
            // batch moves on; any other exception ends the batch through the outer handler.
            try {
                const int pages = ExportOne(exporter, name, run, file);
                out << QStringLiteral("%1 código %2: %3 página(s) gravada(s) em %4")
                           .arg(name, code).arg(pages).arg(QDir::toNativeSeparators(file))
                    << Qt::endl;
            } catch (const ExceptionQuenlora &error) {
                failed << code;
                Err(QStringLiteral("%1 código %2: %3").arg(name, code, error.Mensagem()));
            }
        }
        // Written files are counted as codes minus failures, such as "8 de 10"; any failure makes
        // the exit code 1.
        out << QStringLiteral("%1 de %2 arquivo(s) gravado(s).").arg(codes.size() - failed.size()).arg(codes.size())
            << Qt::endl;
        if (!failed.isEmpty()) {
            Err(QStringLiteral("Falharam os códigos: %1").arg(failed.join(QStringLiteral(", "))));
            return 1;
        }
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
    // Starts at 1 to skip the program name and skips null entries; only an exact --report selects
    // command-line mode.
    for (int i = 1; i < argc; ++i)
        if (argv[i] && std::strcmp(argv[i], "--report") == 0)
            return true;
    return false;
}

int QuenloraReportCli(int argc, char **argv)
{
    std::unique_ptr<QGuiApplication> app;
    // An existing application is reused. Otherwise one is created for painting; with no platform
    // chosen and no X11 or Wayland display, the offscreen platform lets it start without a screen.
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
            && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    // Brazilian Portuguese becomes the default locale for everything formatted afterwards.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // The catalogue is listed without signing in; reports read data.
    if (!arguments.contains(QStringLiteral("--list"))) {
        bool uso = false;
        // Entrar returns empty text on success. uso says whether a failure was bad usage (exit 2,
        // with the usage text added) or a sign-in failure (exit 1).
        const QString erro = TLoginLinhaComando::Entrar(arguments, &uso);
        if (!erro.isEmpty()) {
            Err(uso ? erro + u'\n' + QString::fromLatin1(Usage) : erro);
            return uso ? 2 : 1;
        }
    }
    const int result = Run(arguments);
    // Sign-out follows every Run, whatever its result.
    TLoginLinhaComando::Sair();
    return result;
}
