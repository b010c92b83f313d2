#pragma once

#include <functional>
#include <memory>

#include "report/TReportEngine.h"

#include "core/ExceptionQuenlora.h"
#include "report/TReportDocument.h"

#include <QByteArray>
#include <QString>

class QPrinter;

// The program's PDF export settings. One object is created at start-up, before
// any window opens, and lives for the whole run (the preview's export button
// and the command-line export use it); creating it also lets the report
// objects of the model show their preview.
//
// Qt 6.4's PDF writer has no author field in the document information; the
// author goes into the document's XMP metadata (dc:creator) and the PDF's
// Creator entry, which is what PDF readers show as the author when the
// information entry is missing.
class TQuenloraExport {
public:
    QUENLORA_UNIT("TQuenloraExport", "Quenlora.Report.Export")

    TQuenloraExport();
    ~TQuenloraExport();
    TQuenloraExport(const TQuenloraExport &) = delete;
    TQuenloraExport &operator=(const TQuenloraExport &) = delete;

    // The object created at start-up, or nullptr outside the program.
    static TQuenloraExport *Instance();

    QString DocumentName = QStringLiteral("Quenlora - Impressões");
    QString Title = QStringLiteral("Quenlora - Impressões");
    QString Subject = QStringLiteral("Quenlora - Impressões");
    QString Author = QStringLiteral("Velkrin - Informática");
    bool EmbedFonts = true;   // Qt always embeds (subsets of) the fonts it uses

    // Writes the document as a PDF file. The file appears only complete: a
    // failure leaves any earlier file of that name untouched and raises
    // ExceptionQuenlora with the reason.
    void ExportPDF(const TReportDocument &ADocument, const QString &AFileName) const;
    // The same PDF in memory.
    QByteArray PDF(const TReportDocument &ADocument) const;
    // Lays the report out and writes it page by page (TReportEngine::Stream):
    // the same PDF as ExportPDF of TReportEngine::Run's document, without
    // holding every page's drawing at once (long listings). Returns the
    // document as the layout left it (title, problems; pages empty). Fails
    // as ExportPDF does.
    TReportDocument ExportPDF(const std::shared_ptr<const TReportTemplate> &ATemplate, const TReportData &AData,
                              const QString &AFileName) const;
    // Paints the document on a printer already set up by the caller.
    static void Print(const TReportDocument &ADocument, QPrinter &APrinter);

private:
    void Write(const TReportDocument &ADocument, class QIODevice &ADevice) const;
    // Writes the pages ALayout hands to its sink, in order, then the file's
    // information and signature (from the document ALayout returns).
    TReportDocument Write(const std::function<TReportDocument(const TReportEngine::TPageSink &)> &ALayout,
                          class QIODevice &ADevice) const;
    // A file to replace only once it is written whole.
    static void Gravar(const QString &AFileName, const std::function<void(class QIODevice &)> &AWrite);
    QByteArray XmpMetadata(const QString &ATitle) const;
};
