#pragma once

#include "model/reports/iModelRelatorio.h"
#include "report/TReportDocument.h"
#include "report/TReportEngine.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QScrollArea;
class QSpinBox;
class TReportPageView;

// The report preview: print, PDF export, page setup, page navigation and close,
// nothing else. Modal, not maximised, opening with the page width filling the
// window. Page setup lays the report out again for the chosen paper.
class TReportPreview final : public QDialog {
    Q_OBJECT
public:
    // Keeps the template and data so that page setup can lay the report out again.
    TReportPreview(std::shared_ptr<const TReportTemplate> ATemplate, TReportData AData, QWidget *AParent = nullptr);
    ~TReportPreview() override;

    const TReportDocument &Document() const { return FDocument; }
    int CurrentPage() const { return FPage; }
    void ShowPage(int APage);
    // Lays the report out again for the paper, orientation and margins of
    // ALayout (what "Configurar Página" does with the user's choice).
    void ApplyPageLayout(const QPageLayout &ALayout);

    // Loads the template of a job, lays it out and shows the modal preview.
    // Raises (before any window opens) when the template is missing or bad.
    static void Present(const TReportJob &AJob);

    // The name the next preview proposes for its PDF ("Proposta 002-2025");
    // the window that prints sets it just before. Used once.
    static void SetNomeArquivo(const QString &ANome);
    // Where "Exportar PDF" proposes to save: the last folder used (the
    // user's documents at first) and the report's name with ".pdf".
    [[nodiscard]] QString ArquivoSugerido() const;
    // Replaces the save dialog (tests): gets the proposed path, returns the
    // chosen one or "" for none.
    static inline std::function<QString(const QString &)> EscolherArquivo;

    QAction *acImprimir = nullptr;
    QAction *acExportarPDF = nullptr;
    QAction *acConfigurarPagina = nullptr;
    QAction *acPrimeira = nullptr;
    QAction *acAnterior = nullptr;
    QAction *acProxima = nullptr;
    QAction *acUltima = nullptr;
    QAction *acFechar = nullptr;

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;

private:
    void CreateActions();
    void ConnectActions();
    void UpdateNavigation();
    void Print();
    void ExportPDF();
    void PageSetup();
    void Guarded(const std::function<void()> &AAction);

    std::shared_ptr<const TReportTemplate> FTemplate;
    QString FNomeArquivo;
    TReportData FData;
    TReportDocument FDocument;
    std::optional<TReportPageSetup> FSetup;
    int FPage = 0;
    QScrollArea *FScroll = nullptr;
    TReportPageView *FView = nullptr;
    QSpinBox *FPageBox = nullptr;
    QLabel *FPageCount = nullptr;
};
