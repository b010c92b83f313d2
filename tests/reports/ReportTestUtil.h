#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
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

// A test signing certificate as laboratories get theirs: a key and its
// self-signed certificate in a PKCS#12 file protected by APassword. Empty
// when openssl fails.
inline QByteArray MakeTestCertificate(const QString &AFolder, const QString &APassword,
                                      const QString &ACommonName = QStringLiteral("LABORATORIO TESTE LTDA:12345678000190"))
{
    const QDir dir(AFolder);
    bool ok = false;
    Run(QStringLiteral("openssl"),
        {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
         QStringLiteral("-nodes"), QStringLiteral("-keyout"), dir.filePath(QStringLiteral("chave.pem")),
         QStringLiteral("-out"), dir.filePath(QStringLiteral("cert.pem")), QStringLiteral("-days"), QStringLiteral("30"),
         QStringLiteral("-subj"), QStringLiteral("/O=Laboratorio Teste/CN=") + ACommonName,
         QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,digitalSignature,nonRepudiation")},
        &ok);
    if (!ok)
        return {};
    Run(QStringLiteral("openssl"),
        {QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-inkey"),
         dir.filePath(QStringLiteral("chave.pem")), QStringLiteral("-in"), dir.filePath(QStringLiteral("cert.pem")),
         QStringLiteral("-name"), QStringLiteral("Laboratorio Teste"), QStringLiteral("-passout"),
         QStringLiteral("pass:") + APassword, QStringLiteral("-out"), dir.filePath(QStringLiteral("a1.p12"))},
        &ok);
    QFile file(dir.filePath(QStringLiteral("a1.p12")));
    if (!ok || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Collapses runs of blanks so checks do not depend on column layout.
inline QString Squeezed(QString AText)
{
    return AText.simplified();
}

} // namespace ReportTestUtil
