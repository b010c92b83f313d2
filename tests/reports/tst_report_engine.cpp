// The report engine on its own: templates, expressions and formats, page
// layout with repeated headers, totals and page numbers, PDF properties.
#include "core/ExceptionQuenlora.h"
#include "model/reports/TModelRelatorio.h"
#include "report/TQuenloraExport.h"
#include "model/config/TModelCertificado.h"
#include "model/config/TModelCriptografia.h"
#include "report/TReportEngine.h"
#include "report/TReportSigner.h"
#include "report/TReportTemplate.h"

#include "ReportTestUtil.h"

#include <QApplication>
#include <QDirIterator>
#include <QLocale>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace ReportTestUtil;

namespace {

// A small laboratory: the issuer, the configuration and a proposal whose
// points have parameters.
TReportData SampleData(int APoints, int AParametersPerPoint)
{
    // Builds a small data set: one issuer row, then points numbered 1 to APoints, each with
    // AParametersPerPoint parameter rows costing "10.25". For example, SampleData(2, 3) gives two
    // points and six parameters, and each point's costs add up to 30.75.
    TReportData data;
    // The issuer has one row, so expressions that name DBEmitente with no data block around them
    // resolve to that row.
    auto &issuer = data.Add(QStringLiteral("DBEmitente"),
                            {QStringLiteral("CODIGO"), QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("CNPJ")});
    issuer.AppendRow({1, QStringLiteral("Laboratório Teste Ltda."), QStringLiteral("12345678000190")});
    // DBPontos.CODIGO is the key that DBParametros.COD_PONTO points back to; the template's table
    // link COD_PONTO=CODIGO depends on this.
    auto &points = data.Add(QStringLiteral("DBPontos"), {QStringLiteral("CODIGO"), QStringLiteral("LOCAL_COLETA"),
                                                         QStringLiteral("VLR_TOTAL")});
    auto &parameters = data.Add(QStringLiteral("DBParametros"),
                                {QStringLiteral("COD_PONTO"), QStringLiteral("PARAMETRO"), QStringLiteral("CUSTO")});
    // Points are numbered from 1, so the first record's code is 1; bandThatCannotFitFails and
    // continuationPagesNameTheRecord rely on these codes.
    for (int p = 1; p <= APoints; ++p) {
        // VLR_TOTAL is decimal-point text, not a number: point 2 gets "200.50".
        points.AppendRow({p, QStringLiteral("Ponto %1").arg(p), QStringLiteral("%1.50").arg(p * 100)});
        for (int i = 1; i <= AParametersPerPoint; ++i)
            parameters.AppendRow({p, QStringLiteral("Parâmetro %1.%2").arg(p).arg(i), QStringLiteral("10.25")});
    }
    // With AParametersPerPoint at 0, each point still gets its row but no parameters, as
    // groupHeadingStaysWithItsDetail uses.
    return data;
}

// Most tests share this template. The page header prints the issuer with its CNPJ masked, and the
// footer prints "Página N de M". For each point it prints a row and then a table of only that
// point's parameters, summing the cost column. A closing band prints the grand total and the count
// of points. The table caption pulls the current point's name through a DBPontos expression, and
// the long-table test expects that caption repeated on every page.
const char *const ProposalTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<report title="Teste">
  <page size="A4" margins="10 10 10 10"/>
  <style name="default" size="9"/>
  <page-header height="12">
    <text x="0" y="0" w="150" h="6" bold="true">[DBEmitente.RAZAO_SOCIAL] CNPJ [DBEmitente.CNPJ|cnpj]</text>
  </page-header>
  <page-footer height="6">
    <text x="0" y="1" w="-1" h="4" align="right">Página [Page] de [Pages]</text>
  </page-footer>
  <data dataset="DBPontos">
    <row height="7" min-space="30">
      <text x="0" y="1" w="-1" h="5" bold="true">PONTO [Line]: [LOCAL_COLETA]</text>
    </row>
    <table dataset="DBParametros" link="COD_PONTO=CODIGO" caption="Parâmetros do [DBPontos.LOCAL_COLETA]">
      <column title="Parâmetro" field="PARAMETRO" width="120"/>
      <column title="Valor" field="CUSTO" format="money" width="40" align="right" total="sum"/>
    </table>
  </data>
  <band height="8">
    <text x="0" y="1" w="-1" h="5">Total geral [SUM(DBParametros.CUSTO)|currency] em [COUNT(DBPontos)] pontos</text>
  </band>
</report>
)";

} // namespace

// QtTest runs the private slots in declaration order. Each slot ending in _data supplies rows to
// the slot of the same name without the suffix, which runs once per row.
class TestReportEngine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void formats_data();
    void formats();
    void badTemplates_data();
    void badTemplates();
    void missingTemplateFile();
    void unknownDataSetOrColumn_data();
    void unknownDataSetOrColumn();
    void masterDetailWithTotals();
    void longTableRepeatsHeaderOnEveryPage();
    void streamedPdfIsTheSame();
    void pageSetupLaysOutAgain();
    void shrinkKeepsOneLine();
    void textGrowsAndPushesDown();
    void numbersAndTitlesNeverBreak();
    void clippedTextIsReported_data();
    void clippedTextIsReported();
    void keepRules_data();
    void keepRules();
    void tallBandsGoOnOverPages_data();
    void tallBandsGoOnOverPages();
    void bandThatCannotFitFails();
    void codesWrapWhole_data();
    void codesWrapWhole();
    void lastRowNeverAlone();
    void groupHeadingStaysWithItsDetail();
    void continuationPagesNameTheRecord();
    void signedPdfVerifies();
    void pdfPropertiesAndFonts();
    void pdfFailureLeavesNoFile();
    void printsOnAPrinter();
    void everyCatalogueTemplateLoads();

private:
    // The temporary directory lives as long as the test object. It is the base directory for
    // includes in loaded templates and holds the files that tests write and then throw away.
    QTemporaryDir FTemp;
    // Set once in initTestCase. The PDFs that tests export here are kept for inspection, unlike
    // the throwaway files in FTemp.
    QString FOut;
};

// Runs once before every other slot. Without a valid temporary directory, every path built from
// FTemp would be meaningless, so the test fails early here.
void TestReportEngine::initTestCase()
{
    QVERIFY(FTemp.isValid());
    FOut = OutputDir(FTemp);
}

// Each row gives a raw value, a format name, the format's optional argument and the exact text
// expected. The expectations use Brazilian separators (dot for thousands, comma for decimals) and
// Portuguese month names, which depend on the default locale that main sets before the tests run.
void TestReportEngine::formats_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("expected");

    // Text input is parsed as a decimal-point number: "1234567.5" becomes two decimals with
    // thousands dots.
    QTest::newRow("money text") << QVariant(QStringLiteral("1234567.5")) << "money" << "" << "1.234.567,50";
    // 0.1 + 0.2 is 0.30000000000000004 as a double; rounding to two places must still give "0,30".
    QTest::newRow("money double") << QVariant(0.1 + 0.2) << "money" << "" << "0,30";
    // The expectation rounds -15.005 to -15,01, away from zero.
    QTest::newRow("money negative") << QVariant(QStringLiteral("-15.005")) << "money" << "" << "-15,01";
    // A null value prints nothing, and text that is not a number passes through unchanged (next
    // row), so a template can format a column that sometimes holds words.
    QTest::newRow("money null") << QVariant() << "money" << "" << "";
    QTest::newRow("money not a number") << QVariant(QStringLiteral("a combinar")) << "money" << "" << "a combinar";
    QTest::newRow("currency") << QVariant(1075) << "currency" << "" << "R$ 1.075,00";
    QTest::newRow("date from ISO text") << QVariant(QStringLiteral("2025-03-09")) << "date" << "" << "09/03/2025";
    // A date-time value keeps only its date part under "date".
    QTest::newRow("date from date-time")
        << QVariant(QDateTime(QDate(2025, 3, 9), QTime(14, 5))) << "date" << "" << "09/03/2025";
    QTest::newRow("datetime") << QVariant(QStringLiteral("2025-03-09 14:05:00")) << "datetime" << ""
                              << "09/03/2025 14:05";
    // The argument, when given, is a date pattern; with the Brazilian locale, MMMM gives the
    // month's full name.
    QTest::newRow("date long pattern") << QVariant(QDate(2025, 3, 9)) << "date" << "d 'de' MMMM 'de' yyyy"
                                       << "9 de março de 2025";
    QTest::newRow("cnpj digits") << QVariant(QStringLiteral("12345678000190")) << "cnpj" << ""
                                 << "12.345.678/0001-90";
    // Text that already has the mask is left as it is, not masked twice.
    QTest::newRow("cnpj already masked") << QVariant(QStringLiteral("12.345.678/0001-90")) << "cnpj" << ""
                                         << "12.345.678/0001-90";
    QTest::newRow("cpf") << QVariant(QStringLiteral("12345678909")) << "cpf" << "" << "123.456.789-09";
    QTest::newRow("cep") << QVariant(QStringLiteral("80230010")) << "cep" << "" << "80230-010";
    // The map argument is a semicolon-separated list of key=value pairs; the value "V" picks
    // "VENCIDO".
    QTest::newRow("situacao map") << QVariant(QStringLiteral("V")) << "map" << "A=ABERTO;V=VENCIDO;P=PAGO"
                                  << "VENCIDO";
    // A "*" key is the fallback for any value not listed; here it maps "X" to an empty string.
    QTest::newRow("map fallback") << QVariant(QStringLiteral("X")) << "map" << "A=ABERTO;*=" << "";
    QTest::newRow("yesno bool") << QVariant(true) << "yesno" << "" << "Sim";
    QTest::newRow("yesno letter") << QVariant(QStringLiteral("N")) << "yesno" << "" << "Não";
    // The prefix is added only when the value is not empty, so an empty phone prints nothing
    // instead of a bare "Tel. ".
    QTest::newRow("prefix empty") << QVariant(QString()) << "prefix" << "Tel. " << "";
    QTest::newRow("prefix value") << QVariant(QStringLiteral("3333")) << "prefix" << "Tel. " << "Tel. 3333";
    // For "number" the argument is the count of decimals: 2.5 with "3" gives "2,500".
    QTest::newRow("number 3 decimals") << QVariant(QStringLiteral("2.5")) << "number" << "3" << "2,500";
    // "int" rounds to the nearest whole number and keeps the thousands dot: 1234.6 gives "1.235".
    QTest::newRow("int") << QVariant(QStringLiteral("1234.6")) << "int" << "" << "1.235";
}

void TestReportEngine::formats()
{
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, argument);
    QFETCH(QString, expected);
    // FormatValue is called directly, with no template or data, so these rows exercise formatting
    // alone.
    QCOMPARE(TReportEngine::FormatValue(value, format, argument), expected);
}

// Each row holds a broken template and a fragment that its error message must contain. Messages
// are in Portuguese, so the fragments are too.
void TestReportEngine::badTemplates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    QTest::newRow("not xml") << "isto não é um modelo" << "linha 1";
    QTest::newRow("wrong root") << "<relatorio/>" << "o elemento principal deve ser <report>";
    QTest::newRow("unknown element") << "<report>\n<tabela/>\n</report>" << "elemento desconhecido <tabela>";
    QTest::newRow("unknown attribute") << "<report>\n<band altura=\"5\"/>\n</report>"
                                       << "atributo desconhecido \"altura\" em <band>";
    QTest::newRow("bad number") << "<report><band height=\"cinco\"/></report>" << "deve ser um número";
    // Expressions inside text are checked when the template loads, not when it runs: an unclosed
    // bracket or an unknown format name is refused before any data is seen.
    QTest::newRow("unclosed bracket") << "<report><band><text>[DBX.CAMPO</text></band></report>"
                                      << "\"[\" sem o \"]\"";
    QTest::newRow("unknown format") << "<report><band><text>[DBX.CAMPO|moeda]</text></band></report>"
                                    << "formato desconhecido \"moeda\"";
    QTest::newRow("unknown style") << "<report><band><text style=\"negrito\">x</text></band></report>"
                                   << "estilo \"negrito\" não definido";
    // A table must declare at least one column.
    QTest::newRow("table without columns") << "<report><table dataset=\"DBX\"></table></report>"
                                           << "pelo menos uma <column>";
    // An include is resolved against the base directory passed to LoadFromText, which is FTemp
    // here, where no such file exists.
    QTest::newRow("missing include") << "<report><include file=\"nao-existe.qrt\"/></report>"
                                     << "não foi possível abrir o arquivo incluído";
}

// Loading must throw ExceptionQuenlora; reaching QFAIL means the template was accepted. Besides
// the fragment, the message must name the file given as "teste.qrt", so a user knows which
// template to fix. The include row is exempt from that second check, because its error may name
// the included file instead.
void TestReportEngine::badTemplates()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    try {
        TReportTemplate::LoadFromText(text, FTemp.path(), QStringLiteral("teste.qrt"));
        QFAIL("a bad template was accepted");
    } catch (const ExceptionQuenlora &error) {
        QVERIFY2(error.Mensagem().contains(message), qPrintable(error.Mensagem()));
        QVERIFY2(error.Mensagem().contains(QStringLiteral("teste.qrt")) || text.contains(u"include"),
                 qPrintable(error.Mensagem()));
    }
}

// The path is built under the temporary directory but never created, so loading must fail with the
// full message that quotes the path.
void TestReportEngine::missingTemplateFile()
{
    const QString file = FTemp.filePath(QStringLiteral("reports/Proposta/FO047/FO047.qrt"));
    try {
        TReportTemplate::LoadFromFile(file);
        QFAIL("a missing template was loaded");
    } catch (const ExceptionQuenlora &error) {
        QCOMPARE(error.Mensagem(), QStringLiteral("Modelo de relatório não encontrado: \"%1\".").arg(file));
    }
}

// Names of data sets and columns are checked only when the report runs, against the data it is
// given.
void TestReportEngine::unknownDataSetOrColumn_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("message");
    QTest::newRow("data set") << "[DBNaoExiste.CAMPO]" << "conjunto de dados \"DBNaoExiste\"";
    QTest::newRow("column") << "[DBEmitente.NAO_EXISTE]" << "campo \"DBEmitente.NAO_EXISTE\"";
    // A column name without a data set prefix is only valid inside a data block, where it refers
    // to the current record.
    QTest::newRow("bare column outside a block") << "[RAZAO_SOCIAL]" << "fora de um bloco de dados";
}

// The template is loaded outside the try block, so a load failure fails the test on its own. Only
// Run is expected to throw.
void TestReportEngine::unknownDataSetOrColumn()
{
    QFETCH(QString, expression);
    QFETCH(QString, message);
    const auto reportTemplate = TReportTemplate::LoadFromText(
        QStringLiteral("<report><band><text>%1</text></band></report>").arg(expression), FTemp.path(),
        QStringLiteral("x.qrt"));
    try {
        TReportEngine::Run(reportTemplate, SampleData(1, 1));
        QFAIL("the engine accepted an unknown name");
    } catch (const ExceptionQuenlora &error) {
        QVERIFY2(error.Mensagem().contains(message), qPrintable(error.Mensagem()));
    }
}

// Two points with three parameters each fit on one A4 page. The checks read the text back out of
// the exported PDF, so they cover both the layout and the export.
void TestReportEngine::masterDetailWithTotals()
{
    const auto reportTemplate =
        TReportTemplate::LoadFromText(QString::fromUtf8(ProposalTemplate), FTemp.path(), QStringLiteral("p.qrt"));
    const TReportDocument document = TReportEngine::Run(reportTemplate, SampleData(2, 3));
    QCOMPARE(document.PageCount(), 1);

    const QString file = QDir(FOut).filePath(QStringLiteral("engine-master-detail.pdf"));
    TQuenloraExport().ExportPDF(document, file);
    const QString text = Squeezed(PdfText(file));
    // The issuer's CNPJ in the page header went through the "cnpj" format, so the raw digits come
    // out masked.
    QVERIFY2(text.contains(QStringLiteral("Laboratório Teste Ltda. CNPJ 12.345.678/0001-90")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("PONTO 1: Ponto 1")));
    QVERIFY(text.contains(QStringLiteral("PONTO 2: Ponto 2")));
    // Each point's table lists only its own parameters and adds them up.
    QVERIFY(text.contains(QStringLiteral("Parâmetro 2.3")));
    // Point 1's parameters are "Parâmetro 1.1" to "1.3". The caption ("Parâmetros do…") and the
    // column title do not contain "Parâmetro 1.", so exactly 3 matches means the link kept point
    // 2's rows out.
    QCOMPARE(text.count(QStringLiteral("Parâmetro 1.")), 3);
    // 3 × 10.25 = 30.75 for each point, so the same total appears twice, once under each table.
    QCOMPARE(text.count(QStringLiteral("Total R$ 30,75")), 2);
    // The grand total sums all six parameters (6 × 10.25 = 61.50), and COUNT counts the two
    // points.
    QVERIFY(text.contains(QStringLiteral("Total geral R$ 61,50 em 2 pontos")));
    QVERIFY(text.contains(QStringLiteral("Página 1 de 1")));
}

// 150 parameters for one point cannot fit on one page, so the table must break at least twice.
void TestReportEngine::longTableRepeatsHeaderOnEveryPage()
{
    const auto reportTemplate =
        TReportTemplate::LoadFromText(QString::fromUtf8(ProposalTemplate), FTemp.path(), QStringLiteral("p.qrt"));
    const TReportDocument document = TReportEngine::Run(reportTemplate, SampleData(1, 150));
    QVERIFY2(document.PageCount() >= 3, qPrintable(QString::number(document.PageCount())));

    const QString file = QDir(FOut).filePath(QStringLiteral("engine-long-table.pdf"));
    TQuenloraExport().ExportPDF(document, file);
    // The PDF must have as many pages as the layout reported.
    const QStringList pages = PdfPages(file);
    QCOMPARE(pages.size(), document.PageCount());
    int rows = 0;
    for (int i = 0; i < pages.size(); ++i) {
        const QString page = Squeezed(pages.at(i));
        // The caption (with the point's name) and the column titles open every page.
        QVERIFY2(page.contains(QStringLiteral("Parâmetros do Ponto 1")), qPrintable(page));
        QVERIFY2(page.contains(QStringLiteral("Parâmetro Valor")), qPrintable(page));
        QVERIFY2(page.contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(pages.size())), qPrintable(page));
        // The rows are counted page by page, so the total below catches a row lost or repeated at
        // a break.
        rows += page.count(QStringLiteral("Parâmetro 1."));
    }
    // No row lost or printed twice at a page break.
    QCOMPARE(rows, 150);
    // The column total prints once, after the last row: 150 × 10.25 = 1537.50.
    QVERIFY(Squeezed(pages.last()).contains(QStringLiteral("Total R$ 1.537,50")));
}

// Stream lays out the same report as Run but hands each page to the callback as soon as it is
// finished. It receives the document built so far and the page's 0-based index. A failed check
// inside the lambda returns only from the lambda; the test is still marked as failed.
void TestReportEngine::streamedPdfIsTheSame()
{
    // A listing of many pages with headers repeated, rows kept together and
    // "Página N de M": written page by page it is the same PDF, while the
    // layout never holds more than the page being written.
    const auto reportTemplate =
        TReportTemplate::LoadFromText(QString::fromUtf8(ProposalTemplate), FTemp.path(), QStringLiteral("p.qrt"));
    // 7 points × 90 parameters is 630 rows, enough for ten pages or more.
    const TReportData data = SampleData(7, 90);
    const TReportDocument whole = TReportEngine::Run(reportTemplate, data);
    QVERIFY(whole.PageCount() >= 10);

    QList<int> handed;
    int heldMost = 0;
    // At each hand-over, the callback counts the pages that still hold drawing operations. A count
    // of 1 means earlier pages were already emptied.
    const TReportDocument streamed = TReportEngine::Stream(reportTemplate, data, [&](const TReportDocument &ADoc, int APage) {
        handed.append(APage);
        QVERIFY(!ADoc.Pages.at(APage).Ops.isEmpty());
        int held = 0;
        for (const TReportPage &page : ADoc.Pages)
            held += page.Ops.isEmpty() ? 0 : 1;
        heldMost = std::max(heldMost, held);
        // The page as the whole layout has it, its numbers filled in.
        QCOMPARE(ADoc.Pages.at(APage).Ops.size(), whole.Pages.at(APage).Ops.size());
        for (qsizetype i = 0; i < whole.Pages.at(APage).Ops.size(); ++i)
            QCOMPARE(ADoc.Pages.at(APage).Ops.at(i).Text, whole.Pages.at(APage).Ops.at(i).Text);
    });
    QList<int> expected;
    for (int page = 0; page < whole.PageCount(); ++page)
        expected.append(page);
    // Pages must arrive once each, in order, starting at 0.
    QCOMPARE(handed, expected);
    QCOMPARE(heldMost, 1);
    QCOMPARE(streamed.PageCount(), whole.PageCount());
    QCOMPARE(streamed.Problems.size(), whole.Problems.size());

    const QString wholeFile = QDir(FOut).filePath(QStringLiteral("engine-whole.pdf"));
    const QString streamedFile = QDir(FOut).filePath(QStringLiteral("engine-streamed.pdf"));
    TQuenloraExport().ExportPDF(whole, wholeFile);
    // This ExportPDF overload takes the template and data instead of a finished document, writes
    // the pages as they come and returns the document, whose page count must match the whole
    // layout's.
    QCOMPARE(TQuenloraExport().ExportPDF(reportTemplate, data, streamedFile).PageCount(), whole.PageCount());
    const QStringList pages = PdfPages(streamedFile);
    QCOMPARE(pages.size(), whole.PageCount());
    // The text of every page must be equal, not just the page count.
    QCOMPARE(pages, PdfPages(wholeFile));
    QVERIFY(pages.last().contains(QStringLiteral("Página %1 de %1").arg(whole.PageCount())));
}

// A TReportPageSetup passed to Run overrides the template's A4 page and margins without touching
// the template.
void TestReportEngine::pageSetupLaysOutAgain()
{
    const auto reportTemplate =
        TReportTemplate::LoadFromText(QString::fromUtf8(ProposalTemplate), FTemp.path(), QStringLiteral("p.qrt"));
    const TReportData data = SampleData(1, 150);
    const TReportDocument portrait = TReportEngine::Run(reportTemplate, data);
    TReportPageSetup setup;
    // Width 297 and height 210 mm is A4 on its side. The document must report landscape
    // orientation, from a page wider than it is tall.
    setup.PageSizeMm = QSizeF(297, 210);
    // QMarginsF takes left, top, right, bottom, so the page leaves 297 − 30 = 267 mm across and
    // 210 − 20 = 190 mm down.
    setup.MarginsMm = QMarginsF(15, 10, 15, 10);
    const TReportDocument landscape = TReportEngine::Run(reportTemplate, data, setup);
    QCOMPARE(landscape.PageSizeMm, QSizeF(297, 210));
    QCOMPARE(landscape.PageLayout().orientation(), QPageLayout::Landscape);
    // 190 mm of usable height instead of portrait's 277 mm holds fewer rows per page, so the same
    // 150 rows need more pages.
    QVERIFY(landscape.PageCount() > portrait.PageCount());   // fewer rows fit a lower page
    // The grid follows the new width: its cells end at the right margin.
    double right = 0;
    // The loop keeps the right edge of the last "Valor" text on the first page. With a 15 mm right
    // margin, the cell must end at 297 − 15 = 282 mm.
    for (const TReportOp &op : landscape.Pages.first().Ops)
        if (op.Type == TReportOp::Kind::Text && op.Text == u"Valor")
            right = op.Rect.right();
    QCOMPARE(qRound(right), 297 - 15);
}

// The first text holds the issuer name twice on one line (no wrap) in 30 mm, so it must shrink.
// The second text fits and must keep its size.
void TestReportEngine::shrinkKeepsOneLine()
{
    const auto reportTemplate = TReportTemplate::LoadFromText(
        QStringLiteral("<report><band><text x=\"0\" y=\"0\" w=\"30\" shrink=\"true\" wrap=\"false\">"
                       "[DBEmitente.RAZAO_SOCIAL] [DBEmitente.RAZAO_SOCIAL]</text>"
                       "<text x=\"0\" y=\"10\" w=\"150\" shrink=\"true\">curto</text></band></report>"),
        FTemp.path(), QStringLiteral("s.qrt"));
    const TReportDocument document = TReportEngine::Run(reportTemplate, SampleData(1, 1));
    const auto &ops = document.Pages.first().Ops;
    // Exactly two operations: shrinking neither adds nor splits operations.
    QCOMPARE(ops.size(), 2);
    QVERIFY(ops.at(0).FontScale < 1.0);
    // 0.6 is the lower bound this test accepts for shrinking; codesWrapWhole expects long codes to
    // get down near it.
    QVERIFY(ops.at(0).FontScale >= 0.6);
    QCOMPARE(ops.at(1).FontScale, 1.0);
}

namespace {
// Scans pages in order and returns the first text operation containing AText, or nullptr. The
// pointer refers into ADocument's pages, so it is valid only while that document lives unchanged.
// When a match is found and APage is given, it receives the page's 0-based index.
const TReportOp *OpWithText(const TReportDocument &ADocument, const QString &AText, int *APage = nullptr)
{
    for (int page = 0; page < ADocument.PageCount(); ++page)
        for (const TReportOp &op : ADocument.Pages.at(page).Ops)
            if (op.Type == TReportOp::Kind::Text && op.Text.contains(AText)) {
                if (APage)
                    *APage = page;
                return &op;
            }
    return nullptr;
}

// Wraps a template body in a report with an A4 page and 10 mm margins, then runs it on AData. The
// default, one point with one parameter, is built anew on each call. The title contains an
// expression, so it resolves against the data: "Proposta Ponto 1" with the default data.
TReportDocument RunText(const QString &ABody, const QString &ADir, const TReportData &AData = SampleData(1, 1))
{
    return TReportEngine::Run(TReportTemplate::LoadFromText(
                                  QStringLiteral("<report title=\"Proposta [DBPontos.LOCAL_COLETA]\">"
                                                 "<page size=\"A4\" margins=\"10 10 10 10\"/>%1</report>")
                                      .arg(ABody),
                                  ADir, QStringLiteral("t.qrt")),
                              AData);
}
} // namespace

void TestReportEngine::textGrowsAndPushesDown()
{
    // A boxed field of one line gets a long value: the value's box, the frame
    // around it and the frame beside it grow; the next row of boxes moves down
    // by as much; nothing is lost.
    const QString longText = QStringLiteral("Razão social muito longa de um cliente com filiais ").repeated(4);
    // A data set of its own holds the long text, so the rest of the sample data stays as usual.
    TReportData data = SampleData(1, 1);
    data.Add(QStringLiteral("DBLongo"), {QStringLiteral("TEXTO")}).AppendRow({longText});
    const TReportDocument document = RunText(
        QStringLiteral("<band height=\"20\">"
                       "<rect x=\"0\" y=\"0\" w=\"100\" h=\"9.5\"/><text x=\"0\" y=\"3.3\" w=\"100\" h=\"6.2\">[DBLongo.TEXTO]</text>"
                       "<rect x=\"100\" y=\"0\" w=\"80\" h=\"9.5\"/><text x=\"100\" y=\"3.3\" w=\"80\" h=\"6.2\">ao lado</text>"
                       "<text x=\"0\" y=\"10\" w=\"100\" h=\"6\">linha de baixo</text></band>"
                       "<band height=\"6\"><text x=\"0\" y=\"0\" w=\"100\" h=\"5\">depois</text></band>"),
        FTemp.path(), data);
    // Growing is the expected behaviour, so it must not be reported as a problem.
    QVERIFY(document.Problems.isEmpty());
    const TReportOp *value = OpWithText(document, QStringLiteral("Razão social"));
    const TReportOp *below = OpWithText(document, QStringLiteral("linha de baixo"));
    const TReportOp *after = OpWithText(document, QStringLiteral("depois"));
    QVERIFY(value && below && after);
    // 6.2 is the text's declared height; anything above it is how much the box grew to hold the
    // wrapped lines.
    const double growth = value->Rect.height() - 6.2;
    QVERIFY2(growth > 3, qPrintable(QString::number(growth)));
    // The text is kept whole: no characters are cut off to fit.
    QCOMPARE(value->Text, longText);
    // For example, with a growth of 4 mm, "linha de baixo" starts at 10 + 10 + 4 = 24 mm from the
    // top of the page.
    QVERIFY(qAbs(below->Rect.top() - (10 + 10 + growth)) < 0.01);   // margin 10 + y 10 + growth
    // The next band also moves down by the same growth: 10 mm margin + 20 mm band + growth.
    QVERIFY(after->Rect.top() >= 10 + 20 + growth - 0.01);
    QList<QRectF> frames;
    for (const TReportOp &op : document.Pages.first().Ops)
        if (op.Type == TReportOp::Kind::Rect)
            frames << op.Rect;
    // Exactly two frames: growing resizes the existing frames instead of adding new ones.
    QCOMPARE(frames.size(), 2);
    // The frame around the value grows by as much as its text (9.5 + growth), and the frame beside
    // it grows to the same height.
    QVERIFY(qAbs(frames.at(0).height() - (9.5 + growth)) < 0.01);
    QCOMPARE(frames.at(1).height(), frames.at(0).height());
    // The title names the document.
    QCOMPARE(document.Title, QStringLiteral("Proposta Ponto 1"));
}

// A currency amount in a 20 mm bold cell, and a two-word title in a 16 mm cell. The amount must
// stay on one line by shrinking; the title may shrink and wrap between its words.
void TestReportEngine::numbersAndTitlesNeverBreak()
{
    TReportData data = SampleData(1, 1);
    data.Add(QStringLiteral("DBValores"), {QStringLiteral("VALOR")}).AppendRow({QStringLiteral("988405.50")});
    const TReportDocument document = RunText(
        QStringLiteral("<band height=\"20\">"
                       "<text x=\"0\" y=\"0\" w=\"20\" h=\"5\" bold=\"true\" align=\"right\">[DBValores.VALOR|currency]</text>"
                       "<text x=\"30\" y=\"10\" w=\"16\" h=\"5\" bold=\"true\">Vencimento Bancária</text></band>"),
        FTemp.path(), data);
    QVERIFY2(document.Problems.isEmpty(), qPrintable(document.Problems.value(0).Describe()));
    // With the Brazilian default locale, "988405.50" under "currency" prints with thousands dots
    // and a decimal comma.
    const TReportOp *amount = OpWithText(document, QStringLiteral("988.405,50"));
    QVERIFY(amount);
    // The amount is marked as never wrapping, and stays on one 5 mm line even though it had to
    // shrink.
    QVERIFY(amount->NoWrap);
    QVERIFY(amount->FontScale < 1.0);
    QCOMPARE(amount->Rect.height(), 5.0);     // one line: the cell did not grow
    // The title's longest word fits its cell, so it breaks between words.
    const TReportOp *title = OpWithText(document, QStringLiteral("Vencimento"));
    QVERIFY(title && title->FontScale < 1.0);
    // A height above the 5 mm box means a second line, which must start at the space between the
    // words.
    QVERIFY(title->Rect.height() > 5.0);       // two lines
}

// Each row builds a band whose text cannot be shown whole, plus the kind of problem expected. The
// text is about 170 characters in a 40 mm, 5 mm box.
void TestReportEngine::clippedTextIsReported_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("kind");
    const QString longText = QStringLiteral("texto longo que não cabe numa caixa fixa de uma linha só ").repeated(3);
    // stretch="false" stops the box from growing, so the text that overflows is cut and must be
    // reported.
    QTest::newRow("fixed box") << QStringLiteral("<band><text x=\"0\" y=\"0\" w=\"40\" h=\"5\" stretch=\"false\">%1</text></band>")
                                      .arg(longText)
                               << int(TReportProblem::Kind::Clipped);
    // wrap="false" forces one line, which at this length overflows the 40 mm width.
    QTest::newRow("one line, too wide") << QStringLiteral("<band><text x=\"0\" y=\"0\" w=\"40\" h=\"5\" wrap=\"false\">%1</text></band>")
                                               .arg(longText)
                                        << int(TReportProblem::Kind::Clipped);
    // A number too wide for its cell and a band taller than a page are no
    // longer problems: the number wraps and the band goes on to the next
    // pages (codesWrapWhole, tallBandsGoOnOverPages).
}

// The layout still succeeds, and the cut text is listed in the document's Problems instead of
// throwing.
void TestReportEngine::clippedTextIsReported()
{
    QFETCH(QString, body);
    QFETCH(int, kind);
    const TReportDocument document = RunText(body, FTemp.path());
    QVERIFY(!document.Problems.isEmpty());
    QCOMPARE(int(document.Problems.first().Type), kind);
    // Problem pages count from 1, unlike the 0-based page index that OpWithText returns.
    QCOMPARE(document.Problems.first().Page, 1);
}

// Each row gives the attribute for the heading band, and the heading text expected to move to the
// next page (empty when it stays).
void TestReportEngine::keepRules_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("moved");
    // 250 mm of filler leave about 27 mm on the page: the heading fits, its
    // 40 mm text does not.
    QTest::newRow("heading keeps with its text") << QStringLiteral("keep-with-next=\"true\"") << QStringLiteral("OBSERVAÇÕES");
    // Without the rule, the 8 mm heading fits in the 27 mm left and stays on page 0, and only the
    // 40 mm text moves.
    QTest::newRow("without the rule the heading stays") << QString() << QString();
}

// A4 at 297 mm with 10 mm margins leaves 277 mm; the 250 mm filler leaves 27 mm. The 40 mm text
// always goes to page 1, and the signature band, kept with the text before it, always follows it
// there.
void TestReportEngine::keepRules()
{
    QFETCH(QString, attribute);
    QFETCH(QString, moved);
    const QString body = QStringLiteral(
        "<band height=\"250\"><text x=\"0\" y=\"0\" w=\"50\" h=\"5\">enchimento</text></band>"
        "<band height=\"8\" %1><text x=\"0\" y=\"1\" w=\"60\" h=\"6\">OBSERVAÇÕES</text></band>"
        "<band height=\"40\"><text x=\"0\" y=\"0\" w=\"60\" h=\"5\">o texto das observações</text></band>"
        "<band height=\"30\" keep-with-previous=\"true\"><text x=\"0\" y=\"0\" w=\"60\" h=\"5\">assinatura</text></band>")
                             .arg(attribute);
    // The attribute goes into the heading band through the "%1" placeholder; an empty string
    // leaves the band as it is.
    const TReportDocument document = RunText(body, FTemp.path());
    int headingPage = -1;
    int textPage = -1;
    int signaturePage = -1;
    QVERIFY(OpWithText(document, QStringLiteral("OBSERVAÇÕES"), &headingPage));
    QVERIFY(OpWithText(document, QStringLiteral("o texto das"), &textPage));
    QVERIFY(OpWithText(document, QStringLiteral("assinatura"), &signaturePage));
    QCOMPARE(textPage, 1);
    // Pages here are 0-based, from OpWithText.
    QCOMPARE(headingPage, moved.isEmpty() ? 0 : 1);
    QCOMPARE(signaturePage, 1);
}

namespace {

// "p00001 p00002 …": words that say where they belong, so that a lost or
// repeated piece of a long text shows.
QString NumberedText(int AWords, int AParagraphEvery = 0)
{
    // For example, NumberedText(3) is "p00001 p00002 p00003", and NumberedText(3, 2) is "p00001
    // p00002\np00003". The zero padding to five digits keeps every word the same width and the
    // pattern unambiguous.
    QString text;
    for (int i = 1; i <= AWords; ++i) {
        text += QStringLiteral("p%1").arg(i, 5, 10, QLatin1Char('0'));
        text += AParagraphEvery > 0 && i % AParagraphEvery == 0 ? QStringLiteral("\n") : QStringLiteral(" ");
    }
    // Trimming drops the separator written after the last word.
    return text.trimmed();
}

QStringList NumberedWords(const QString &AText)
{
    // Matches one numbered word anywhere, so whatever else surrounds the words (headers, titles,
    // line breaks added by wrapping) is ignored.
    static const QRegularExpression word(QStringLiteral("p\\d{5}"));
    QStringList words;
    // The matches are collected in the order they appear, so comparing them with ExpectedWords
    // checks order as well as presence.
    for (auto it = word.globalMatch(AText); it.hasNext();)
        words << it.next().captured(0);
    return words;
}

QStringList ExpectedWords(int AWords)
{
    QStringList words;
    for (int i = 1; i <= AWords; ++i)
        words << QStringLiteral("p%1").arg(i, 5, 10, QLatin1Char('0'));
    return words;
}

// The texts of a document in painting order, pages one after the other.
QString DocumentText(const TReportDocument &ADocument)
{
    QString text;
    for (const TReportPage &page : ADocument.Pages)
        for (const TReportOp &op : page.Ops)
            if (op.Type == TReportOp::Kind::Text)
                text += op.Text + QLatin1Char('\n');
    return text;
}

// Counts pages with at least one operation whose text contains AText, of any kind; any_of's bool
// adds 0 or 1 per page.
int PagesWith(const TReportDocument &ADocument, const QString &AText)
{
    int pages = 0;
    for (const TReportPage &page : ADocument.Pages)
        pages += std::any_of(page.Ops.cbegin(), page.Ops.cend(),
                             [&](const TReportOp &AOp) { return AOp.Text.contains(AText); });
    return pages;
}

} // namespace

// Each row gives a body with a band far taller than a page, the number of numbered words it holds,
// and a text that must still appear after it. Both bodies share a 10 mm page header.
void TestReportEngine::tallBandsGoOnOverPages_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("words");
    QTest::addColumn<QString>("after");
    const QString header = QStringLiteral("<page-header height=\"10\"><text x=\"0\" y=\"0\" w=\"100\" h=\"6\">"
                                          "CABEÇALHO</text></page-header>");
    // A proposal's note of about 12 000 characters, then the closing that
    // must not be lost with it.
    QTest::newRow("note of a proposal") << header + QStringLiteral(
        "<band height=\"60\"><text x=\"0\" y=\"0\" w=\"50\" h=\"5\">enchimento</text></band>"
        "<band height=\"6\"><text x=\"0\" y=\"0.5\" w=\"-1\" h=\"5\" align=\"justify\" stretch=\"true\">%1</text></band>"
        "<band height=\"30\" keep-with-previous=\"true\"><text x=\"0\" y=\"4\" w=\"-1\" h=\"5\">Atenciosamente,</text></band>")
                                               .arg(NumberedText(1700, 40))
                                        << 1700 << QStringLiteral("Atenciosamente,");
    // A table row whose cell holds a long critical analysis: the row goes on
    // under the repeated column titles, the frames of its cells with it.
    QTest::newRow("tall table row") << header + QStringLiteral(
        "<data dataset=\"DBPontos\"><header height=\"6\"><text x=\"0\" y=\"0\" w=\"60\" h=\"6\" border=\"all\">"
        "TÍTULOS</text></header><row height=\"6\">"
        "<text x=\"0\" y=\"0\" w=\"20\" h=\"6\" border=\"all\" stretch=\"true\">[CODIGO]</text>"
        "<text x=\"20\" y=\"0\" w=\"120\" h=\"6\" border=\"all\" stretch=\"true\">%1</text></row></data>"
        "<band height=\"8\"><text x=\"0\" y=\"1\" w=\"60\" h=\"5\">fim da tabela</text></band>")
                                           .arg(NumberedText(1400))
                                    << 1400 << QStringLiteral("fim da tabela");
}

// A band taller than a page is split across pages instead of failing or being cut, as long as it
// holds text that can be divided.
void TestReportEngine::tallBandsGoOnOverPages()
{
    QFETCH(QString, body);
    QFETCH(int, words);
    QFETCH(QString, after);
    const TReportDocument document = RunText(body, FTemp.path());
    QVERIFY2(document.Problems.isEmpty(), qPrintable(document.Problems.value(0).Describe()));
    QVERIFY(document.PageCount() >= 3);
    // Every word once, in order, and what follows the tall band too.
    QCOMPARE(NumberedWords(DocumentText(document)), ExpectedWords(words));
    QVERIFY(OpWithText(document, after));
    // The page header repeats on every page, including those the tall band only continues on.
    QCOMPARE(PagesWith(document, QStringLiteral("CABEÇALHO")), document.PageCount());
    // Only the table row has column titles to repeat.
    if (body.contains(QStringLiteral("TÍTULOS")))
        QCOMPARE(PagesWith(document, QStringLiteral("TÍTULOS")), document.PageCount());
    // Nothing is painted below the page's foot.
    for (const TReportPage &page : document.Pages)
        for (const TReportOp &op : page.Ops)
            QVERIFY2(op.Rect.bottom() <= 297 - 10 + 0.01, qPrintable(op.Text.left(40)));

    // The same words come out of the PDF, in order.
    const QString pdf = QDir(FOut).filePath(QStringLiteral("alto-%1.pdf").arg(QTest::currentDataTag()));
    TQuenloraExport exporter;
    exporter.ExportPDF(document, pdf);
    // The words must also survive export and text extraction in the same order.
    QCOMPARE(NumberedWords(PdfText(pdf)), ExpectedWords(words));
}

// SampleData(2, 1) gives two points. The first point's 300 mm image band already exceeds the 277
// mm of usable height, so the report fails on record code 1.
void TestReportEngine::bandThatCannotFitFails()
{
    // An image taller than the page cannot be divided: the report fails and
    // says which band of which record, instead of printing a cut page.
    const QString body = QStringLiteral(
        "<data dataset=\"DBPontos\"><row height=\"10\"><text x=\"0\" y=\"0\" w=\"60\" h=\"6\">[LOCAL_COLETA]</text>"
        "</row><band height=\"300\"><image x=\"0\" y=\"0\" w=\"100\" h=\"300\" src=\"logo.svg\"/></band></data>");
    try {
        RunText(body, FTemp.path(), SampleData(2, 1));
        QFAIL("a band taller than the page was printed");
    } catch (const ExceptionQuenlora &error) {
        const QString message = error.Mensagem();
        // "t" is the name RunText gives the template (t.qrt), quoted in the message.
        QVERIFY2(message.contains(QStringLiteral("\"t\"")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("<band> da linha")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("DBPontos código 1")), qPrintable(message));
    }
}

// Each row gives a code with no usable break inside its cell width, the cell width in mm, and the
// character the first line must end with (empty for no check).
void TestReportEngine::codesWrapWhole_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("width");
    QTest::addColumn<QString>("firstLineEnd");
    // Thirteen digits in 6 mm cannot fit even when shrunk, so they must wrap between digits.
    QTest::newRow("bottle code of 13 digits") << QStringLiteral("7891234567895") << 6.0 << QString();
    QTest::newRow("account with check digit") << QStringLiteral("0001234567890123-4") << 13.0 << QString();
    // A code with separators should break right after the "/" instead of in the middle of a
    // number.
    QTest::newRow("code with separators") << QStringLiteral("2025/000123-45") << 10.0 << QStringLiteral("/");
    QTest::newRow("code with letters") << QStringLiteral("FR-2025/000123-AB") << 12.0 << QString();
    QTest::newRow("amount") << QStringLiteral("R$ 9.999.999,99") << 10.0 << QString();
}

// The text is the band's only operation, so the first operation on the first page is the code.
void TestReportEngine::codesWrapWhole()
{
    QFETCH(QString, code);
    QFETCH(double, width);
    QFETCH(QString, firstLineEnd);
    const TReportDocument document = RunText(
        QStringLiteral("<band height=\"6\"><text x=\"0\" y=\"0\" w=\"%1\" h=\"5\" border=\"all\">%2</text></band>")
            .arg(width).arg(code),
        FTemp.path());
    QVERIFY2(document.Problems.isEmpty(), qPrintable(document.Problems.value(0).Describe()));
    const TReportOp &op = document.Pages.first().Ops.first();
    // Smallest readable size first, then more lines: every character stays.
    QVERIFY(op.FontScale <= 0.61);
    // Newlines inserted by wrapping and spaces are dropped before comparing, since "R$
    // 9.999.999,99" may break at its space. What is left must equal the code, so no character was
    // lost or added.
    QCOMPARE(QString(op.Text).remove(QLatin1Char('\n')).remove(QLatin1Char(' ')), QString(code).remove(QLatin1Char(' ')));
    QVERIFY(op.Text.contains(QLatin1Char('\n')));
    QVERIFY(op.Rect.height() > 5.0);
    if (!firstLineEnd.isEmpty())
        QVERIFY2(op.Text.section(QLatin1Char('\n'), 0, 0).endsWith(firstLineEnd), qPrintable(op.Text));
}

// The filler height rises 2 mm at a time, from 200 to 262 mm (32 runs), moving the table's page
// break across each of its six rows in turn.
void TestReportEngine::lastRowNeverAlone()
{
    // Whatever the room left above the table, the last row never opens a
    // page by itself.
    for (int filler = 200; filler <= 262; filler += 2) {
        const TReportDocument document = RunText(
            QStringLiteral("<band height=\"%1\"><text x=\"0\" y=\"0\" w=\"40\" h=\"5\">enchimento</text></band>"
                           "<table dataset=\"DBParametros\"><column title=\"Parâmetro\" field=\"PARAMETRO\" width=\"100\"/>"
                           "</table>")
                .arg(filler),
            FTemp.path(), SampleData(1, 6));
        int last = -1;
        int before = -1;
        // "Parâmetro 1.6" is the last row and "Parâmetro 1.5" the one before it; both must end up
        // on the same page.
        QVERIFY(OpWithText(document, QStringLiteral("Parâmetro 1.6"), &last));
        QVERIFY(OpWithText(document, QStringLiteral("Parâmetro 1.5"), &before));
        QVERIFY2(last == before, qPrintable(QStringLiteral("filler %1").arg(filler)));
        QVERIFY2(document.Problems.isEmpty(), qPrintable(document.Problems.value(0).Describe()));
    }
}

// The filler rises 3 mm at a time, from 180 to 262 mm. Each point's 12 mm heading row, followed by
// a 60 mm grid band, meets the page end at many different places.
void TestReportEngine::groupHeadingStaysWithItsDetail()
{
    // A point's heading (the row of a block with details) never ends a page
    // while its grid starts the next one.
    for (int filler = 180; filler <= 262; filler += 3) {
        const TReportDocument document = RunText(
            QStringLiteral("<band height=\"%1\"><text x=\"0\" y=\"0\" w=\"40\" h=\"5\">enchimento</text></band>"
                           "<data dataset=\"DBPontos\"><row height=\"12\">"
                           "<text x=\"0\" y=\"2\" w=\"-1\" h=\"6\">FRASCO [CODIGO] — [LOCAL_COLETA]</text></row>"
                           "<band height=\"60\"><rect x=\"0\" y=\"0\" w=\"100\" h=\"60\" border=\"all\"/>"
                           "<text x=\"0\" y=\"0\" w=\"60\" h=\"6\">grade do [LOCAL_COLETA]</text></band></data>")
                .arg(filler),
            FTemp.path(), SampleData(2, 0));
        for (int point = 1; point <= 2; ++point) {
            int heading = -1;
            int grid = -1;
            QVERIFY(OpWithText(document, QStringLiteral("FRASCO %1 —").arg(point), &heading));
            QVERIFY(OpWithText(document, QStringLiteral("grade do Ponto %1").arg(point), &grid));
            // Heading and grid must be on the same page: a heading that does not fit with its grid
            // must move to the next page along with it.
            QVERIFY2(heading == grid, qPrintable(QStringLiteral("filler %1, point %2").arg(filler).arg(point)));
        }
        QVERIFY2(document.Problems.isEmpty(), qPrintable(document.Problems.value(0).Describe()));
    }
}

// The data block's "continued" band is printed at the top of each page where a point's table goes
// on from the previous page. It names the point through a DBPontos expression.
void TestReportEngine::continuationPagesNameTheRecord()
{
    const QString body = QStringLiteral(
        "<data dataset=\"DBPontos\"><continued height=\"7\"><text x=\"0\" y=\"0\" w=\"-1\" h=\"6\">"
        "[DBPontos.LOCAL_COLETA] (continuação)</text></continued>"
        "<row height=\"8\"><text x=\"0\" y=\"1\" w=\"-1\" h=\"6\">REGISTRO [LOCAL_COLETA]</text></row>"
        "<table dataset=\"DBParametros\" link=\"COD_PONTO=CODIGO\"><column title=\"Parâmetro\" field=\"PARAMETRO\" width=\"100\"/>"
        "</table></data>");
    // Two points with 70 parameters each need three pages or more, so at least one page continues
    // a point.
    const TReportDocument document = RunText(body, FTemp.path(), SampleData(2, 70));
    QVERIFY(OpWithText(document, QStringLiteral("REGISTRO Ponto 2")));
    for (int page = 0; page < document.PageCount(); ++page) {
        QString text;
        for (const TReportOp &op : document.Pages.at(page).Ops)
            text += op.Text + QLatin1Char('\n');
        // Data rows read "Parâmetro 1.x". The column title is followed by a newline here, not a
        // space, so it does not match this search.
        const qsizetype firstRow = text.indexOf(QStringLiteral("Parâmetro "));
        // A page opens a record when a record's heading comes before the first data row on that
        // page.
        const bool opensRecord = text.contains(QStringLiteral("REGISTRO Ponto"))
                                 && text.indexOf(QStringLiteral("REGISTRO Ponto")) < firstRow;
        // A page that does not start with its record's own heading names the
        // record of its first row.
        if (page > 0 && !opensRecord && firstRow >= 0) {
            // "Parâmetro " is 10 characters long, so the character at firstRow + 10 is the point's
            // number. There are only points 1 and 2, so one digit is enough.
            const QString record = QStringLiteral("Ponto ") + text.mid(firstRow + 10, 1);
            // startsWith means the continuation line must be the first text on the page.
            QVERIFY2(text.startsWith(record + QStringLiteral(" (continuação)")), qPrintable(text.left(200)));
        }
        // The first page never continues anything, so it must not carry the continuation text.
        if (page == 0)
            QVERIFY(!text.contains(QStringLiteral("(continuação)")));
    }
    QVERIFY(document.PageCount() >= 3);
}

void TestReportEngine::signedPdfVerifies()
{
    // Without signing support, the test is skipped instead of failed.
    if (!TReportSigner::Available())
        QSKIP("this build signs no PDFs (poppler-qt6 with NSS missing)");
    const QDir dir(FTemp.path());
    // MakeTestCertificate creates a PKCS#12 bundle protected by the given password; an empty
    // result means it could not be created.
    const QByteArray pkcs12 = MakeTestCertificate(FTemp.path(), QStringLiteral("s3nh@ A1"));
    QVERIFY(!pkcs12.isEmpty());

    // The settings check the password before keeping the certificate.
    QVERIFY_THROWS_EXCEPTION(ExceptionQuenlora, TModelCertificado::Ler(pkcs12, QStringLiteral("errada")));
    // With the right password, the holder name and the validity text are read from the
    // certificate.
    const TCertificadoInfo info = TModelCertificado::Ler(pkcs12, QStringLiteral("s3nh@ A1"));
    QCOMPARE(info.Titular, QStringLiteral("LABORATORIO TESTE LTDA:12345678000190"));
    QVERIFY(info.Descricao().contains(QStringLiteral("válido até")));

    // As the general settings keep it: Base64 and the password enciphered.
    auto crypt = TModelCriptografia::New();
    TReportData data = SampleData(2, 3);
    data.Add(QStringLiteral("DBConfiguracoes"), {QStringLiteral("CERTIFICADO_PFX"), QStringLiteral("CERTIFICADO_SENHA"),
                                                 QStringLiteral("PROPOSTA_CIDADE")})
        .AppendRow({QString::fromLatin1(pkcs12.toBase64()), crypt->Cryptography(QStringLiteral("s3nh@ A1")),
                    QStringLiteral("Curitiba")});
    // This overload of LoadFromText gets no file name.
    const TReportDocument document =
        TReportEngine::Run(TReportTemplate::LoadFromText(QString::fromUtf8(ProposalTemplate), FTemp.path()), data);
    QVERIFY(document.Signing);
    const QString pdf = QDir(FOut).filePath(QStringLiteral("assinado.pdf"));
    // Removing an older output first makes sure that the file pdfsig checks is the one written by
    // this run.
    QFile::remove(pdf);
    TQuenloraExport().ExportPDF(document, pdf);
    // pdfsig is run as an external program, and its output must show a valid signature, the
    // signer's name and that the signature covers the whole file.
    const QString verified = Run(QStringLiteral("pdfsig"), {pdf});
    QVERIFY2(verified.contains(QStringLiteral("Signature Validation: Signature is Valid.")), qPrintable(verified));
    QVERIFY2(verified.contains(QStringLiteral("LABORATORIO TESTE LTDA")), qPrintable(verified));
    QVERIFY2(verified.contains(QStringLiteral("Total document signed")), qPrintable(verified));
    // The text is still there for readers and searches.
    QVERIFY(Squeezed(PdfText(pdf)).contains(QStringLiteral("Total geral R$")));

    // One byte changed after signing is found out.
    QFile signedFile(pdf);
    QVERIFY(signedFile.open(QIODevice::ReadOnly));
    QByteArray bytes = signedFile.readAll();
    signedFile.close();
    // A byte of the binary comment under the header: inside the signed
    // range, harmless to the file's structure.
    QVERIFY(bytes.startsWith("%PDF-"));
    // XOR with 0x01 flips the lowest bit of byte 11, so the byte differs from what was signed and
    // the check must fail.
    bytes[11] = char(bytes.at(11) ^ 0x01);
    const QString tampered = dir.filePath(QStringLiteral("adulterado.pdf"));
    QFile out(tampered);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    const QString refused = Run(QStringLiteral("pdfsig"), {tampered});
    QVERIFY2(!refused.contains(QStringLiteral("Signature is Valid.")), qPrintable(refused));

    // A wrong password configured: the export fails and leaves no file.
    TReportData wrong = SampleData(1, 1);
    wrong.Add(QStringLiteral("DBConfiguracoes"), {QStringLiteral("CERTIFICADO_PFX"), QStringLiteral("CERTIFICADO_SENHA")})
        .AppendRow({QString::fromLatin1(pkcs12.toBase64()), crypt->Cryptography(QStringLiteral("outra"))});
    const TReportDocument refusedDocument =
        TReportEngine::Run(TReportTemplate::LoadFromText(QString::fromUtf8(ProposalTemplate), FTemp.path()), wrong);
    const QString never = dir.filePath(QStringLiteral("nunca.pdf"));
    try {
        TQuenloraExport().ExportPDF(refusedDocument, never);
        QFAIL("exported with a wrong certificate password");
    } catch (const ExceptionQuenlora &error) {
        QVERIFY2(error.Mensagem().contains(QStringLiteral("senha")), qPrintable(error.Mensagem()));
    }
    // A failed signing must not leave a partial or unsigned PDF behind.
    QVERIFY(!QFile::exists(never));
}

// Exports the proposal and inspects it with the external tools pdfinfo, pdftoppm and pdffonts,
// through the helper functions.
void TestReportEngine::pdfPropertiesAndFonts()
{
    const auto reportTemplate =
        TReportTemplate::LoadFromText(QString::fromUtf8(ProposalTemplate), FTemp.path(), QStringLiteral("p.qrt"));
    const TReportDocument document = TReportEngine::Run(reportTemplate, SampleData(1, 2));
    const QString file = QDir(FOut).filePath(QStringLiteral("engine-properties.pdf"));
    TQuenloraExport().ExportPDF(document, file);

    const QString info = Run(QStringLiteral("pdfinfo"), {file});
    // The title is the template's own (its expressions filled in).
    QVERIFY2(info.contains(QStringLiteral("Title:           Teste")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Author:          Velkrin - Informática")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Creator:         Velkrin - Informática")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Subject:         Quenlora - Impressões")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
    // pdfinfo reports syntax problems in the file it reads, so no "Syntax" means it read the file
    // cleanly.
    QVERIFY2(!info.contains(QStringLiteral("Syntax")), qPrintable(info));
    // The author must also be in the document's XML metadata, as a Dublin Core creator.
    const QString meta = PdfInfo(file);
    QVERIFY2(meta.contains(QStringLiteral("<dc:creator><rdf:Seq><rdf:li>Velkrin - Informática</rdf:li>")),
             qPrintable(meta));
    // The file is still sound after the author was added: every page renders.
    bool ok = false;
    // Rendering every page at 10 dpi is quick. ok becomes true only if pdftoppm succeeds.
    Run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("10"), QStringLiteral("-png"), file,
                                     FTemp.filePath(QStringLiteral("check"))}, &ok);
    QVERIFY(ok);

    // The first two lines of pdffonts output are the column titles and a dashed rule, so mid(2)
    // keeps only the font rows.
    const QStringList fonts = PdfFonts(file).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    QVERIFY(!fonts.isEmpty());
    for (const QString &font : fonts) {
        // name type encoding emb sub uni object ID: "emb" must be "yes".
        const QStringList columns = font.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Font types can contain spaces, so the columns are counted from the end. The object ID is
        // two tokens, then come uni and sub, so "emb" is fifth from the end.
        QVERIFY2(columns.size() >= 7 && columns.at(columns.size() - 5) == u"yes", qPrintable(font));
    }
}

// Two failures: a folder that does not exist, and a document with no pages. Neither may leave a
// new file or change an existing one.
void TestReportEngine::pdfFailureLeavesNoFile()
{
    const QString folder = FTemp.filePath(QStringLiteral("no-such-folder/inner"));
    const QString file = folder + QStringLiteral("/x.pdf");
    const auto reportTemplate =
        TReportTemplate::LoadFromText(QString::fromUtf8(ProposalTemplate), FTemp.path(), QStringLiteral("p.qrt"));
    const TReportDocument document = TReportEngine::Run(reportTemplate, SampleData(1, 1));
    // The parent folders are not created, so the export must throw and leave no file.
    QVERIFY_THROWS_EXCEPTION(ExceptionQuenlora, TQuenloraExport().ExportPDF(document, file));
    QVERIFY(!QFile::exists(file));

    // An earlier file of the same name survives a failed export untouched.
    const QString existing = FTemp.filePath(QStringLiteral("existing.pdf"));
    {
        // The inner scope closes the file, so "old" is on disk before the export tries to replace
        // it.
        QFile f(existing);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // A default-constructed document has no pages, and exporting it must throw.
    TReportDocument empty;
    QVERIFY_THROWS_EXCEPTION(ExceptionQuenlora, TQuenloraExport().ExportPDF(empty, existing));
    QFile f(existing);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("old"));
}

// A printer set to PDF output behaves like a real printer here, and its file can be read back.
void TestReportEngine::printsOnAPrinter()
{
    // A printer that writes a file stands for a real one: every page arrives.
    const auto reportTemplate =
        TReportTemplate::LoadFromText(QString::fromUtf8(ProposalTemplate), FTemp.path(), QStringLiteral("p.qrt"));
    const TReportDocument document = TReportEngine::Run(reportTemplate, SampleData(1, 150));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString file = FTemp.filePath(QStringLiteral("printer.pdf"));
    printer.setOutputFileName(file);
    // The printer takes the document's own page layout, so pages are not rescaled or cut.
    printer.setPageLayout(document.PageLayout());
    TQuenloraExport::Print(document, printer);
    const QStringList pages = PdfPages(file);
    QCOMPARE(pages.size(), document.PageCount());
    // The last page shows "Página N de N", so the page numbers were filled in before printing.
    QVERIFY(Squeezed(pages.last()).contains(QStringLiteral("Página %1 de %1").arg(pages.size())));
}

// The reports directory and the registered names come from the application's own catalogue.
void TestReportEngine::everyCatalogueTemplateLoads()
{
    // Each catalogue report has its template, and every template parses.
    TModelRelatorio::SetReportsDir(ReportsDir());
    const QStringList names = TModelRelatoriosFactory::ReportNames();
    // 33 registered reports.
    QCOMPARE(names.size(), 33);
    QDirIterator it(ReportsDir(), {QStringLiteral("*.qrt")}, QDir::Files, QDirIterator::Subdirectories);
    int templates = 0;
    while (it.hasNext()) {
        const QString file = it.next();
        // Templates under a "Comum" folder are skipped and not counted, so only the catalogue's
        // own templates are checked.
        if (file.contains(QStringLiteral("/Comum/")))
            continue;
        ++templates;
        try {
            TReportTemplate::LoadFromFile(file);
        } catch (const ExceptionQuenlora &error) {
            // The loader's message is used as the failure text, so it shows which file failed and
            // why.
            QFAIL(qPrintable(error.Mensagem()));
        }
    }
    // Only the counts are compared (33 templates against 33 names), not which file belongs to
    // which name.
    QCOMPARE(templates, 33);
}

int main(int argc, char **argv)
{
    // QPrinter needs a QApplication, which also provides the fonts used to measure text during
    // layout.
    QApplication app(argc, argv);
    // Set before any test runs, because the expected formats and PDF texts use Brazilian
    // separators and Portuguese month names.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    TestReportEngine test;
    // qExec runs every private slot in order and returns the number of failures as the exit code.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_report_engine.moc"
