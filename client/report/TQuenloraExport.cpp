/*
 * Renders report documents to PDF and to printers. Every PDF is first painted into a byte array
 * through QPdfWriter, page by page as a layout hands pages over. The finished bytes then get the
 * author and subject patched into the information dictionary, are signed when the document asks
 * for it, and only then reach the target device. File exports go through Gravar, which writes to a
 * QSaveFile, so the target name changes only once the whole file is committed. The live exporter
 * is reachable through Instance, and its construction also registers the report preview presenter.
 */
#include "report/TQuenloraExport.h"

#include "core/ExceptionQuenlora.h"
#include "report/TReportSigner.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

namespace {
TQuenloraExport *GInstance = nullptr;
// Resolution given to QPdfWriter; pages are painted at 1200 / 25.4 ≈ 47.24 device pixels per
// millimetre.
constexpr int PdfDpi = 1200;

QString XmlEscaped(const QString &AText)
{
    return AText.toHtmlEscaped();
}

// Encodes text as a PDF hex string in UTF-16 with a leading byte order mark, using four upper-case
// hex digits per UTF-16 unit, so any character survives; "Aé" becomes <FEFF004100E9>.
QByteArray PdfText(const QString &AText)
{
    QByteArray hex("<FEFF");
    for (const QChar c : AText)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + '>';
}

// Qt 6.4 writes no author or subject into the document information
// dictionary. They are added here: the dictionary (object 1, at the start of
// the file) gets the entries, and the cross-reference offsets after it move by
// the same number of bytes. A file whose layout is not the expected one is
// left as is.
void AddInformation(QByteArray &APdf, const QString &AAuthor, const QString &ASubject)
{
    // Object 1 is looked for only within the first 64 bytes, and its << only within 32 bytes of
    // that header.
    const qsizetype object = APdf.indexOf("\n1 0 obj\n");
    if (object < 0 || object > 64)
        return;
    const qsizetype dictionary = APdf.indexOf("<<", object);
    if (dictionary < 0 || dictionary > object + 32)
        return;
    const qsizetype insertAt = dictionary + 2;

    const QByteArray entry = "\n/Author " + PdfText(AAuthor) + "\n/Subject " + PdfText(ASubject);
    const qsizetype delta = entry.size();

    // The cross-reference table is found through the last startxref. The number after its 10 bytes
    // of "startxref\n" must point at a line reading xref.
    const qsizetype startxref = APdf.lastIndexOf("startxref\n");
    if (startxref < 0)
        return;
    bool ok = false;
    const qsizetype xrefOffset = APdf.mid(startxref + 10).split('\n').value(0).trimmed().toLongLong(&ok);
    if (!ok || APdf.mid(xrefOffset, 5) != "xref\n")
        return;
    qsizetype line = xrefOffset + 5;
    const qsizetype lineEnd = APdf.indexOf('\n', line);
    const QList<QByteArray> header = APdf.mid(line, lineEnd - line).trimmed().split(' ');
    if (header.size() != 2)
        return;
    // Only one subsection header of the form "first count" is handled. Its count gives the number
    // of fixed 20-byte entries, and they must all end before startxref.
    const int count = header.at(1).toInt(&ok);
    if (!ok)
        return;
    line = lineEnd + 1;
    if (line + qsizetype(count) * 20 > startxref)
        return;
    // In each entry, bytes 0 to 9 hold the offset and byte 17 the in-use flag; only in-use entries
    // past the insertion point move. With a 40-byte entry and an object at 1500, the entry becomes
    // 0000001540, still ten digits, so the positions of later entries stay put.
    for (int i = 0; i < count; ++i, line += 20) {
        if (APdf.at(line + 17) != 'n')
            continue;
        const qint64 offset = APdf.mid(line, 10).toLongLong(&ok);
        if (!ok)
            return;
        if (offset > insertAt)
            APdf.replace(line, 10, QByteArray::number(offset + delta).rightJustified(10, '0'));
    }
    // The startxref number lies past every position used here, so its length may change. The entry
    // is inserted last because every position above was measured in the unmodified bytes.
    APdf.replace(startxref + 10, APdf.indexOf('\n', startxref + 10) - (startxref + 10),
                 QByteArray::number(xrefOffset + delta));
    APdf.insert(insertAt, entry);
}
// Why a file could not be written, in the user's words: the system's own
// texts come in English and without the file's name.
QString WhyNotWritten(const QString &AFileName, QFileDevice::FileError AError)
{
    // The folder and file are inspected first because they name a specific cause; the error code
    // is consulted only when they look fine.
    const QFileInfo file(AFileName);
    const QFileInfo folder(file.absolutePath());
    const QString folderName = QDir::toNativeSeparators(folder.absoluteFilePath());
    if (!folder.exists())
        return QStringLiteral("a pasta \"%1\" não existe").arg(folderName);
    if (!folder.isDir())
        return QStringLiteral("\"%1\" não é uma pasta").arg(folderName);
    if (!folder.isWritable())
        return QStringLiteral("sem permissão para gravar na pasta \"%1\"").arg(folderName);
    if (file.exists() && !file.isWritable())
        return QStringLiteral("sem permissão para substituir o arquivo");
    switch (AError) {
    case QFileDevice::WriteError:
    case QFileDevice::ResizeError:
        return QStringLiteral("erro de gravação (o disco pode estar cheio)");
    case QFileDevice::PermissionsError:
        return QStringLiteral("permissão negada pelo sistema");
    case QFileDevice::OpenError:
        return QStringLiteral("o sistema não permitiu criar o arquivo");
    case QFileDevice::RenameError:
        return QStringLiteral("o sistema não permitiu substituir o arquivo");
    default:
        return QStringLiteral("erro do sistema ao gravar");
    }
}

} // namespace

void QuenloraRegisterReportPresenter();     // TReportPreview.cpp
void QuenloraUnregisterReportPresenter();

// Each construction makes this object the instance and registers the report presenter.
TQuenloraExport::TQuenloraExport()
{
    GInstance = this;
    QuenloraRegisterReportPresenter();
}

TQuenloraExport::~TQuenloraExport()
{
    // Only the object that is still the instance clears it and unregisters the presenter.
    if (GInstance == this) {
        GInstance = nullptr;
        QuenloraUnregisterReportPresenter();
    }
}

TQuenloraExport *TQuenloraExport::Instance()
{
    return GInstance;
}

// Builds the XMP packet: the title, the author as creator and creating tool, the subject as
// description, and the creation time as ISO text with the local UTC offset. Each inserted text is
// escaped, so a < or & in a title keeps the XML well formed.
QByteArray TQuenloraExport::XmpMetadata(const QString &ATitle) const
{
    const QString now = QDateTime::currentDateTime().toOffsetFromUtc(QDateTime::currentDateTime().offsetFromUtc())
                            .toString(Qt::ISODate);
    const QString xmp = QStringLiteral(
        "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
        "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
        "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
        "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'"
        " xmlns:xmp='http://ns.adobe.com/xap/1.0/' xmlns:pdf='http://ns.adobe.com/pdf/1.3/'>\n"
        "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>%1</rdf:li></rdf:Alt></dc:title>\n"
        "<dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>\n"
        "<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>%3</rdf:li></rdf:Alt></dc:description>\n"
        "<xmp:CreatorTool>%2</xmp:CreatorTool>\n"
        "<xmp:CreateDate>%4</xmp:CreateDate>\n"
        "<pdf:Producer>Quenlora</pdf:Producer>\n"
        "</rdf:Description>\n"
        "</rdf:RDF>\n"
        "</x:xmpmeta>\n"
        "<?xpacket end='w'?>")
        .arg(XmlEscaped(ATitle), XmlEscaped(Author), XmlEscaped(Subject), now);
    return xmp.toUtf8();
}

void TQuenloraExport::Write(const TReportDocument &ADocument, QIODevice &ADevice) const
{
    // A document without pages is refused before any writer is made, with the same message the
    // streaming path raises.
    if (ADocument.PageCount() == 0)
        QUENLORA_RAISE(QStringLiteral("O relatório não tem páginas para exportar."));
    // Hands every stored page to the sink in order and returns the document itself, so its title,
    // layout and signing settings drive the file.
    Write([&ADocument](const TReportEngine::TPageSink &APage) {
        for (int page = 0; page < ADocument.PageCount(); ++page)
            APage(ADocument, page);
        return ADocument;
    }, ADevice);
}

TReportDocument TQuenloraExport::Write(const std::function<TReportDocument(const TReportEngine::TPageSink &)> &ALayout,
                                       QIODevice &ADevice) const
{
    // The whole PDF is built in memory: the information patch and the signature need the finished
    // bytes before anything reaches ADevice.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(PdfDpi);
    QPainter painter;
    const double pxPerMm = PdfDpi / 25.4;
    bool started = false;
    // The first page configures the writer from the document passed with it and starts the
    // painter; later pages only open a new page. Zero margins put the painter's origin at the
    // paper's corner.
    const TReportDocument document = ALayout([&](const TReportDocument &ADocument, int APage) {
        if (!started) {
            // The document names itself ("Proposta Comercial 002/2025") when
            // its template says how.
            const QString title = ADocument.Title.isEmpty() ? Title : ADocument.Title;
            writer.setTitle(title);
            writer.setCreator(Author);
            writer.setDocumentXmpMetadata(XmpMetadata(title));
            writer.setPageLayout(ADocument.PageLayout());
            writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
            if (!painter.begin(&writer))
                QUENLORA_RAISE(QStringLiteral("Não foi possível iniciar o arquivo PDF."));
            started = true;
        } else {
            writer.newPage();
        }
        ADocument.PaintPage(painter, APage, pxPerMm);
    });
    // A layout that handed over no page never started the painter and leaves no PDF to write.
    if (!started)
        QUENLORA_RAISE(QStringLiteral("O relatório não tem páginas para exportar."));
    painter.end();
    buffer.close();
    AddInformation(bytes, Author, Subject);
    // Signed last, so that the signature covers the whole file as written.
    if (document.Signing)
        bytes = TReportSigner::Sign(bytes, *document.Signing);
    // A short write is an error. For a file, the message names it and gives the cause from
    // WhyNotWritten; for any other device, the target is reported as memory.
    if (ADevice.write(bytes) != bytes.size()) {
        const auto *file = qobject_cast<QFileDevice *>(&ADevice);
        QUENLORA_RAISE(file ? QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.")
                                  .arg(QDir::toNativeSeparators(file->fileName()),
                                       WhyNotWritten(file->fileName(), file->error()))
                            : QStringLiteral("Não foi possível gravar o PDF na memória."));
    }
    return document;
}

QByteArray TQuenloraExport::PDF(const TReportDocument &ADocument) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Write(ADocument, buffer);
    buffer.close();
    return bytes;
}

void TQuenloraExport::ExportPDF(const TReportDocument &ADocument, const QString &AFileName) const
{
    Gravar(AFileName, [&](QIODevice &ADevice) { Write(ADocument, ADevice); });
}

TReportDocument TQuenloraExport::ExportPDF(const std::shared_ptr<const TReportTemplate> &ATemplate,
                                           const TReportData &AData, const QString &AFileName) const
{
    TReportDocument document;
    // document is filled inside the write callback; when writing fails, the failure raises before
    // it is returned.
    Gravar(AFileName, [&](QIODevice &ADevice) {
        document = Write([&](const TReportEngine::TPageSink &APage) {
            return TReportEngine::Stream(ATemplate, AData, APage);
        }, ADevice);
    });
    return document;
}

void TQuenloraExport::Gravar(const QString &AFileName, const std::function<void(QIODevice &)> &AWrite)
{
    if (AFileName.trimmed().isEmpty())
        QUENLORA_RAISE(QStringLiteral("Informe o nome do arquivo PDF."));
    // The PDF replaces a regular file or makes a new one; a device, a pipe or
    // a folder given by mistake is never replaced.
    const QFileInfo target(AFileName);
    if (target.exists() && !target.isFile())
        QUENLORA_RAISE(QStringLiteral("\"%1\" não é um arquivo comum; informe um arquivo PDF novo ou existente.")
                           .arg(QDir::toNativeSeparators(AFileName)));
    // QSaveFile writes into a temporary file; if AWrite raises, the uncommitted file is discarded
    // and any earlier file of that name stays.
    QSaveFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly))
        QUENLORA_RAISE(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.")
                           .arg(QDir::toNativeSeparators(AFileName), WhyNotWritten(AFileName, file.error())));
    AWrite(file);
    // commit puts the finished file in place of the target; a failure here also leaves the earlier
    // file untouched.
    if (!file.commit())
        QUENLORA_RAISE(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.")
                           .arg(QDir::toNativeSeparators(AFileName), WhyNotWritten(AFileName, file.error())));
}

void TQuenloraExport::Print(const TReportDocument &ADocument, QPrinter &APrinter)
{
    // Full-page mode puts the painter origin at the paper's corner, as the zero margins do on the
    // PDF path.
    APrinter.setFullPage(true);
    APrinter.setDocName(ADocument.Title);
    QPainter painter;
    if (!painter.begin(&APrinter))
        throw ExceptionQuenlora(QStringLiteral("Não foi possível iniciar a impressão."), QuenloraClassName(),
                                QuenloraUnitName());
    // Uses the printer's own resolution; 600 dpi gives about 23.62 pixels per millimetre.
    const double pxPerMm = APrinter.resolution() / 25.4;
    // fromPage and toPage are 1-based, and 0 means no limit. A range of 2 to 5 on a three-page
    // document prints indices 1 and 2, and a range starting past the end prints nothing.
    const int from = APrinter.fromPage() > 0 ? APrinter.fromPage() - 1 : 0;
    const int to = APrinter.toPage() > 0 ? std::min(APrinter.toPage(), ADocument.PageCount()) - 1
                                         : ADocument.PageCount() - 1;
    for (int page = from; page <= to; ++page) {
        if (page > from)
            APrinter.newPage();
        ADocument.PaintPage(painter, page, pxPerMm);
    }
    painter.end();
}
