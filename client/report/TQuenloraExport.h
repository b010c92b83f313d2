#pragma once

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
    // Paints the document on a printer already set up by the caller.
    static void Print(const TReportDocument &ADocument, QPrinter &APrinter);

private:
    void Write(const TReportDocument &ADocument, class QIODevice &ADevice) const;
    QByteArray XmpMetadata(const QString &ATitle) const;
};
