#pragma once

#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Text checks on PDFs go through poppler's command-line tools, never pixels.
namespace ReportTestUtil {

inline QString Run(const QString &AProgram, const QStringList &AArguments, bool *AOk = nullptr)
{
    QProcess process;
    process.start(AProgram, AArguments);
    const bool finished = process.waitForFinished(60000);
    if (AOk)
        *AOk = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of a PDF, pages separated by form feeds, in reading layout.
inline QString PdfText(const QString &AFile)
{
    return Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), AFile, QStringLiteral("-")});
}

inline QStringList PdfPages(const QString &AFile)
{
    QStringList pages = PdfText(AFile).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

inline QString PdfInfo(const QString &AFile)
{
    return Run(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), AFile});
}

inline QString PdfFonts(const QString &AFile)
{
    return Run(QStringLiteral("pdffonts"), {AFile});
}

// Folder of the templates in the source tree.
inline QString ReportsDir()
{
    QString source = qEnvironmentVariable("QUENLORA_SOURCE_DIR");
    if (source.isEmpty())
        source = QStringLiteral(QUENLORA_TEST_SOURCE_DIR);
    return QDir(source).absoluteFilePath(QStringLiteral("reports"));
}

// Where to keep the PDFs of a run for a person to look at: the folder named by
// QUENLORA_REPORT_OUTPUT, else a temporary folder removed at the end.
inline QString OutputDir(QTemporaryDir &ATemporary)
{
    const QString keep = qEnvironmentVariable("QUENLORA_REPORT_OUTPUT");
    if (!keep.isEmpty()) {
        QDir().mkpath(keep);
        return keep;
    }
    return ATemporary.path();
}

// Collapses runs of blanks so checks do not depend on column layout.
inline QString Squeezed(QString AText)
{
    return AText.simplified();
}

} // namespace ReportTestUtil
