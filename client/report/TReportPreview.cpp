/*
 * A modal preview of a laid-out report: the constructor runs the engine once, and toolbar actions
 * and keys print, export to PDF, change the page setup or move between pages. TReportPageView
 * paints the current page into a cached image scaled to the scroll area's width, and TFitOnResize
 * refits it whenever the viewport is resized. ShowPage and UpdateNavigation keep FPage, the page
 * spin box and the enabled actions in step. Page setup reruns the engine with the chosen size and
 * margins and replaces FDocument. Present and the register functions connect the preview and
 * direct PDF export to TModelRelatorio.
 */
#include "report/TReportPreview.h"

#include "core/ExceptionQuenlora.h"
#include "dialogs/TVKMessageDlg.h"
#include "model/reports/TModelRelatorio.h"
#include "report/TQuenloraExport.h"
#include "utils/TQuenloraExceptions.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Passes a file name from SetNomeArquivo to the next preview built; the constructor takes it and
// empties it, so it serves one preview only.
QString GNomeArquivo;
// Settings key under which the folder of the last PDF export is kept.
const QString kChavePasta = QStringLiteral("Exportacao/UltimaPasta");
// The user's preferences of this program, whatever the application object says.
QString UltimaPasta()
{
    return QSettings(QStringLiteral("Quenlora"), QStringLiteral("Quenlora")).value(kChavePasta).toString();
}

void GuardarPasta(const QString &APasta)
{
    QSettings(QStringLiteral("Quenlora"), QStringLiteral("Quenlora")).setValue(kChavePasta, APasta);
}
} // namespace

// Paints the current page scaled to the width of the scroll area's viewport.
class TReportPageView final : public QWidget {
public:
    explicit TReportPageView(TReportPreview *APreview) : QWidget(nullptr), FPreview(APreview)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // The page gets the viewport's width less both margins, never under 200 px, and the scale
    // follows from the page width. For an 828 px viewport and a 210 × 297 mm page, the width is
    // 800 px at 800 / 210 ≈ 3.81 px/mm, the height 1131 px, and the widget 828 × 1159.
    void FitWidth(int AViewportWidth)
    {
        const QSizeF page = FPreview->Document().PageSizeMm;
        const int width = std::max(200, AViewportWidth - 2 * Margin);
        FPxPerMm = width / page.width();
        // Dropping the cached image makes the next paint redraw the page at the new scale.
        FImage = QImage();
        setFixedSize(width + 2 * Margin, int(page.height() * FPxPerMm) + 2 * Margin);
        update();
    }

    // Called when the current page changes; the next paint draws the new page.
    void Invalidate()
    {
        FImage = QImage();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x8A, 0x90, 0x99));
        const QSizeF pageMm = FPreview->Document().PageSizeMm;
        const QSize pagePx(int(pageMm.width() * FPxPerMm), int(pageMm.height() * FPxPerMm));
        const qreal ratio = devicePixelRatioF();
        // The page is drawn again only when the cache is empty or the device pixel ratio differs
        // from the one it was drawn at; otherwise every repaint reuses the image.
        if (FImage.isNull() || FImageRatio != ratio) {
            // The image holds device pixels: at ratio 2, an 800 × 1131 page becomes 1600 × 2262.
            FImage = QImage(pagePx * ratio, QImage::Format_ARGB32_Premultiplied);
            FImage.setDevicePixelRatio(ratio);
            // Fonts are sized in points: the image's resolution must match
            // the scale at which the page is painted.
            const double dpm = FPxPerMm * ratio * 1000.0;
            // At 3.0 px/mm and ratio 2 this gives 6000 dots per metre, about 152 dpi.
            FImage.setDotsPerMeterX(qRound(dpm));
            FImage.setDotsPerMeterY(qRound(dpm));
            FImage.fill(Qt::white);
            QPainter page(&FImage);
            // A painter on an image with a pixel ratio works in logical units. Scaling by 1 /
            // ratio returns it to device pixels, the unit of the FPxPerMm * ratio scale passed to
            // PaintPage.
            page.scale(1.0 / ratio, 1.0 / ratio);
            FPreview->Document().PaintPage(page, FPreview->CurrentPage(), FPxPerMm * ratio);
            FImageRatio = ratio;
        }
        // A translucent shadow 4 px below and right of the page, drawn before the page so the page
        // covers most of it.
        painter.fillRect(QRect(QPoint(Margin + 4, Margin + 4), pagePx), QColor(0, 0, 0, 70));
        painter.drawImage(QPoint(Margin, Margin), FImage);
    }

private:
    static constexpr int Margin = 14;
    TReportPreview *FPreview;
    double FPxPerMm = 3.0;
    QImage FImage;
    qreal FImageRatio = 1.0;
};

namespace {
// Watches the scroll area's viewport, whose parent object also owns this filter, and refits the
// page on every resize. The event is always passed on, never swallowed.
class TFitOnResize final : public QObject {
public:
    TFitOnResize(QScrollArea *AArea, TReportPageView *AView) : QObject(AArea), FArea(AArea), FView(AView) {}

protected:
    bool eventFilter(QObject *AObject, QEvent *AEvent) override
    {
        if (AEvent->type() == QEvent::Resize)
            FView->FitWidth(FArea->viewport()->width());
        return QObject::eventFilter(AObject, AEvent);
    }

private:
    QScrollArea *FArea;
    TReportPageView *FView;
};
} // namespace

TReportPreview::TReportPreview(std::shared_ptr<const TReportTemplate> ATemplate, TReportData AData, QWidget *AParent)
    : QDialog(AParent), FTemplate(std::move(ATemplate)), FData(std::move(AData))
{
    // Raises ExceptionQuenlora on template and data that do not match, before any widget is built.
    FDocument = TReportEngine::Run(FTemplate, FData);
    FNomeArquivo = std::exchange(GNomeArquivo, QString());
    setWindowTitle(FDocument.Title.isEmpty() ? QStringLiteral("Quenlora - Impressões")
                                             : FDocument.Title + QStringLiteral(" - Quenlora - Impressões"));
    setModal(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    CreateActions();
    ConnectActions();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *toolbar = new QToolBar(this);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolbar->addAction(acImprimir);
    toolbar->addAction(acExportarPDF);
    toolbar->addAction(acConfigurarPagina);
    toolbar->addSeparator();
    toolbar->addAction(acPrimeira);
    toolbar->addAction(acAnterior);
    FPageBox = new QSpinBox(toolbar);
    FPageBox->setAccessibleName(QStringLiteral("Página"));
    FPageCount = new QLabel(toolbar);
    toolbar->addWidget(FPageBox);
    toolbar->addWidget(FPageCount);
    toolbar->addAction(acProxima);
    toolbar->addAction(acUltima);
    toolbar->addSeparator();
    toolbar->addAction(acFechar);
    layout->addWidget(toolbar);

    FScroll = new QScrollArea(this);
    FScroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    FScroll->setBackgroundRole(QPalette::Dark);
    // Built without a parent; setWidget gives it to the scroll area, which owns it from then on.
    FView = new TReportPageView(this);
    FScroll->setWidget(FView);
    FScroll->viewport()->installEventFilter(new TFitOnResize(FScroll, FView));
    layout->addWidget(FScroll, 1);

    // The spin box counts from 1 and ShowPage from 0.
    connect(FPageBox, &QSpinBox::valueChanged, this, [this](int AValue) { ShowPage(AValue - 1); });

    // A window about as tall as the screen allows, a page wide.
    const QRect screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry()
                                                       : QRect(0, 0, 1280, 900);
    // About 90% of the available height, never under 480 px.
    const int height = std::max(480, int(screen.height() * 0.9));
    // Wide enough for the whole tool bar: hidden buttons behind a "»" are
    // buttons nobody finds.
    const int width = std::min(screen.width(), std::max(int(height * 0.85), sizeHint().width() + 40));
    resize(width, height);
    move(screen.center() - rect().center());
    UpdateNavigation();
    // Fits the page to the viewport as it is now; any later resize of the viewport refits it
    // through TFitOnResize.
    FView->FitWidth(FScroll->viewport()->width());
}

TReportPreview::~TReportPreview() = default;

namespace {
// A printer drawn with the program's own strokes, for desktops without an icon theme.
QIcon PrinterIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x1f, 0x3a, 0x5f);
    painter.setPen(QPen(ink, 2));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(9, 3, 14, 9));
    painter.setBrush(ink);
    painter.drawRoundedRect(QRectF(3, 11, 26, 12), 3, 3);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(9, 18, 14, 11));
    painter.setPen(QPen(ink, 1.5));
    painter.drawLine(QPointF(12, 22), QPointF(20, 22));
    painter.drawLine(QPointF(12, 25.5), QPointF(20, 25.5));
    return QIcon(pixmap);
}
} // namespace

void TReportPreview::CreateActions()
{
    QStyle *s = style();
    // The desktop's theme icon is used when it exists, and the drawn printer otherwise.
    acImprimir = new QAction(QIcon::fromTheme(QStringLiteral("document-print"), PrinterIcon()),
                             QStringLiteral("Imprimir"), this);
    acImprimir->setShortcut(QKeySequence::Print);
    acExportarPDF = new QAction(s->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Exportar PDF"), this);
    acConfigurarPagina = new QAction(s->standardIcon(QStyle::SP_FileDialogDetailedView),
                                     QStringLiteral("Configurar Página"), this);
    acPrimeira = new QAction(s->standardIcon(QStyle::SP_MediaSkipBackward), QStringLiteral("Primeira"), this);
    acAnterior = new QAction(s->standardIcon(QStyle::SP_MediaSeekBackward), QStringLiteral("Anterior"), this);
    acProxima = new QAction(s->standardIcon(QStyle::SP_MediaSeekForward), QStringLiteral("Próxima"), this);
    acUltima = new QAction(s->standardIcon(QStyle::SP_MediaSkipForward), QStringLiteral("Última"), this);
    acFechar = new QAction(s->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Fechar"), this);
    // Navigation shows its icons only, so the toolbar fits a narrow window.
    for (QAction *action : {acPrimeira, acAnterior, acProxima, acUltima})
        action->setPriority(QAction::LowPriority);
    acPrimeira->setToolTip(QStringLiteral("Primeira página"));
    acAnterior->setToolTip(QStringLiteral("Página anterior"));
    acProxima->setToolTip(QStringLiteral("Próxima página"));
    acUltima->setToolTip(QStringLiteral("Última página"));
}

void TReportPreview::ConnectActions()
{
    // Only printing, export and page setup run under Guarded; navigation needs no guard because
    // ShowPage clamps every index.
    connect(acImprimir, &QAction::triggered, this, [this] { Guarded([this] { Print(); }); });
    connect(acExportarPDF, &QAction::triggered, this, [this] { Guarded([this] { ExportPDF(); }); });
    connect(acConfigurarPagina, &QAction::triggered, this, [this] { Guarded([this] { PageSetup(); }); });
    connect(acPrimeira, &QAction::triggered, this, [this] { ShowPage(0); });
    connect(acAnterior, &QAction::triggered, this, [this] { ShowPage(FPage - 1); });
    connect(acProxima, &QAction::triggered, this, [this] { ShowPage(FPage + 1); });
    connect(acUltima, &QAction::triggered, this, [this] { ShowPage(FDocument.PageCount() - 1); });
    connect(acFechar, &QAction::triggered, this, &QDialog::accept);
}

// Errors of printing and exporting are the user's to see (and the log's), not
// reasons to close the preview: the application's handler shows them and the
// preview stays open.
void TReportPreview::Guarded(const std::function<void()> &AAction)
{
    // Catches everything, ExceptionQuenlora and any other exception alike, so no failure of these
    // actions leaves the slot.
    try {
        AAction();
    } catch (...) {
        TQuenloraExceptions::HandleCurrentException();
    }
}

void TReportPreview::ShowPage(int APage)
{
    // The index is clamped to the document's pages, and to 0 when there are none. On the last of 5
    // pages, Próxima asks for 5, gets 4, and nothing is repainted or scrolled.
    const int page = std::clamp(APage, 0, std::max(0, FDocument.PageCount() - 1));
    if (page != FPage) {
        FPage = page;
        FView->Invalidate();
        // A new page starts at its top.
        FScroll->verticalScrollBar()->setValue(0);
    }
    UpdateNavigation();
}

void TReportPreview::UpdateNavigation()
{
    const int count = FDocument.PageCount();
    acPrimeira->setEnabled(FPage > 0);
    acAnterior->setEnabled(FPage > 0);
    acProxima->setEnabled(FPage < count - 1);
    acUltima->setEnabled(FPage < count - 1);
    // Without the blocker, setValue would emit valueChanged and call ShowPage again from within
    // itself.
    const QSignalBlocker blocker(FPageBox);
    // The range starts at 1 even for a document with no pages; the label then reads "de 0".
    FPageBox->setRange(1, std::max(1, count));
    FPageBox->setValue(FPage + 1);
    FPageCount->setText(QStringLiteral(" de %1 ").arg(count));
}

void TReportPreview::keyPressEvent(QKeyEvent *AEvent)
{
    switch (AEvent->key()) {
    // Page Down and Page Up always turn pages; Home and End do so only with Ctrl. Every other key
    // reaches QDialog, so Esc still closes the window.
    case Qt::Key_PageDown:
        ShowPage(FPage + 1);
        return;
    case Qt::Key_PageUp:
        ShowPage(FPage - 1);
        return;
    case Qt::Key_Home:
        if (AEvent->modifiers() & Qt::ControlModifier) {
            ShowPage(0);
            return;
        }
        break;
    case Qt::Key_End:
        if (AEvent->modifiers() & Qt::ControlModifier) {
            ShowPage(FDocument.PageCount() - 1);
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(AEvent);
}

void TReportPreview::Print()
{
    // The printer starts from the document's page layout and the whole page range. Cancelling the
    // dialog returns without printing.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(FDocument.PageLayout());
    printer.setDocName(FDocument.Title);
    printer.setFromTo(1, FDocument.PageCount());
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    dialog.setMinMax(1, FDocument.PageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    TQuenloraExport::Print(FDocument, printer);
}


// Takes effect only when called before the preview it is meant for is constructed.
void TReportPreview::SetNomeArquivo(const QString &ANome)
{
    GNomeArquivo = ANome;
}

// The name set through SetNomeArquivo comes first, then the title, then "Relatorio", with the same
// file-name characters replaced as for e-mail. The folder is the last export folder while it
// exists, else the user's Documents folder. A title of "Pedido 12/2025" with no name set gives
// "Pedido 12-2025.pdf" there.
QString TReportPreview::ArquivoSugerido() const
{
    QString name = !FNomeArquivo.isEmpty() ? FNomeArquivo
                                           : (FDocument.Title.isEmpty() ? QStringLiteral("Relatorio") : FDocument.Title);
    name.replace(QRegularExpression(QStringLiteral(R"([\\/:*?"<>|])")), QStringLiteral("-"));
    QString folder = UltimaPasta();
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

void TReportPreview::ExportPDF()
{
    // Outside the program (tests) there is no export object: the default settings apply.
    std::optional<TQuenloraExport> fallback;
    const TQuenloraExport *exporter = TQuenloraExport::Instance();
    if (!exporter)
        exporter = &fallback.emplace();
    const QString proposto = ArquivoSugerido();
    // When EscolherArquivo is set, it replaces the save dialog; an empty answer cancels as the
    // dialog would.
    QString file = EscolherArquivo ? EscolherArquivo(proposto)
                                   : QFileDialog::getSaveFileName(this, QStringLiteral("Exportar PDF"), proposto,
                                                                  QStringLiteral("Arquivos PDF (*.pdf)"));
    if (file.isEmpty())
        return;
    // ".pdf" is added unless the name already ends with it in any case: "x.PDF" is kept as it is.
    if (!file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        file += QStringLiteral(".pdf");
    exporter->ExportPDF(FDocument, file);
    // The folder is remembered only after the export returns; when it raises, Guarded reports the
    // error and the previous folder stays.
    GuardarPasta(QFileInfo(file).absolutePath());
    TVKMessageDlg::New()
        ->MsgTitle(QStringLiteral("Exportar PDF"))
        .MsgQuestion(QStringLiteral("Arquivo PDF gravado."))
        .MsgBody(QDir::toNativeSeparators(file))
        .MsgIcon(TiLike)
        .MsgType(TyOK)
        .DisplayMessage();
}

void TReportPreview::PageSetup()
{
    QPrinter printer(QPrinter::HighResolution);
    // The dialog opens on the document's current size, with its margins set from MarginsMm.
    QPageLayout layout = FDocument.PageLayout();
    layout.setMargins(FDocument.MarginsMm);
    printer.setPageLayout(layout);
    QPageSetupDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Configurar Página"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    ApplyPageLayout(printer.pageLayout());
}

void TReportPreview::ApplyPageLayout(const QPageLayout &ALayout)
{
    TReportPageSetup setup;
    // The full rectangle keeps the page's whole size; the margins are carried separately.
    setup.PageSizeMm = ALayout.fullRect(QPageLayout::Millimeter).size();
    setup.MarginsMm = ALayout.margins(QPageLayout::Millimeter);
    // The layout is built into a local first: should the engine raise, FSetup and FDocument stay
    // as they were.
    TReportDocument document = TReportEngine::Run(FTemplate, FData, setup);
    FSetup = setup;
    FDocument = std::move(document);
    // The reader stays on the same page when it still exists, or moves to the new last one.
    FPage = std::min(FPage, FDocument.PageCount() - 1);
    // The page's proportions may have changed, so the view is refitted before navigation is
    // updated.
    FView->FitWidth(FScroll->viewport()->width());
    UpdateNavigation();
}

void TReportPreview::Present(const TReportJob &AJob)
{
    auto reportTemplate = TReportTemplate::LoadFromFile(AJob.TemplateFile);
    // Parented to the active window and run with exec, so Present returns only when the preview
    // closes.
    TReportPreview preview(reportTemplate, AJob.Data, QApplication::activeWindow());
    preview.exec();
}

// Installed by TQuenloraExport: the model's report objects show and export
// through the engine of this layer.
void QuenloraRegisterReportPresenter()
{
    // The first callback shows a preview; the second lays the job out with the template's own page
    // settings and writes the PDF with no window shown.
    TModelRelatorio::SetEngine(
        [](const TReportJob &AJob) { TReportPreview::Present(AJob); },
        [](const TReportJob &AJob, const QString &AFileName) {
            const auto reportTemplate = TReportTemplate::LoadFromFile(AJob.TemplateFile);
            const TReportDocument document = TReportEngine::Run(reportTemplate, AJob.Data);
            // Registered by the export object, which lives as long as the registration.
            TQuenloraExport::Instance()->ExportPDF(document, AFileName);
        });
}

void QuenloraUnregisterReportPresenter()
{
    // Empty callbacks undo the registration.
    TModelRelatorio::SetEngine({}, {});
}
