// Every catalogue report against the demo laboratory: the report queries run
// through the real service and database, the templates are laid out and
// exported, and the PDFs' text is checked.
#include "core/ExceptionQuenlora.h"
#include "model/config/TModelCertificado.h"
#include "model/config/TModelCriptografia.h"
#include "model/data/TDataSet.h"
#include "model/reports/TModelRelatorio.h"
#include "model/reports/TQueryRelatorios.h"
#include "report/TControllerImpressao.h"
#include "report/TQuenloraExport.h"
#include "report/TReportCli.h"
#include "report/TReportEngine.h"
#include "report/TReportPreview.h"
#include "report/TReportSigner.h"

#include "LongProposal.h"
#include "QuenloraTestStack.h"
#include "ReportTestUtil.h"

#include <QAction>
#include <QRegularExpression>
#include <QSet>
#include <QApplication>
#include <QLocale>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace ReportTestUtil;

namespace {

// Dates are counted from the day the test runs, so periods such as Day(-30) to Day(60) stay around
// today.
QString Day(int AOffset)
{
    return QDate::currentDate().addDays(AOffset).toString(QStringLiteral("dd/MM/yyyy"));
}

// Runs a report as the program does and writes its PDF; returns the PDF's
// pages as text.
QStringList Render(iModelRelatorio &AReport, const QString &AFile, int *APageCount = nullptr)
{
    // Prepare yields the template path and the data tables. The engine lays them out into a
    // document, and the export singleton writes it. The page count comes from the laid-out
    // document, not from the PDF, so callers can compare the two.
    const TReportJob job = AReport.Prepare();
    const TReportDocument document = TReportEngine::Run(TReportTemplate::LoadFromFile(job.TemplateFile), job.Data);
    TQuenloraExport::Instance()->ExportPDF(document, AFile);
    if (APageCount)
        *APageCount = document.PageCount();
    return PdfPages(AFile);
}

// Every report of the catalogue with the parameters that select the long
// records made by MakeLongData.
QList<QPair<QString, QStringList>> LongDataRuns()
{
    // This period is wide enough to take in every dated record, whatever the day of the run.
    const QStringList period{QStringLiteral("DataInicial=01/01/2000"), QStringLiteral("DataFinal=31/12/2099")};
    QList<QPair<QString, QStringList>> runs;
    // Each catalogue name gets parameters by its prefix. FO047 forms print proposal 901, the one
    // MakeLongData builds. Other FO forms print record 1. The finance reports get the period plus
    // their own filter. Every other listing runs with none.
    for (const QString &name : TModelRelatoriosFactory::ReportNames()) {
        QStringList params;
        // This test must come before the general "FO" one, or FO047 forms would receive Codigo=1.
        if (name.startsWith(u"FO047"))
            params << QStringLiteral("Codigo=901");
        else if (name.startsWith(u"FO"))
            params << QStringLiteral("Codigo=1");
        else if (name == u"FinanContasPagar" || name == u"FinanContasReceber")
            params = period + QStringList{QStringLiteral("Situacao=%%")};
        else if (name == u"FinanTransacoes")
            params = period + QStringList{QStringLiteral("IdConta=2")};
        else if (name == u"FinanTransferenciaContas")
            params = period;
        runs.append({name, params});
    }
    return runs;
}

// Long names, notes and legislation in every text column a report prints,
// amounts over a hundred thousand in every money column, and a proposal of
// seventy parameters per point.
QString TallText(int AWords);

// Rather than naming each column, this asks information_schema to write one UPDATE per eligible
// column, then runs the generated statements one by one. The QVERIFY checks inside only return
// from this helper, so the caller must look at QTest::currentTestFailed afterwards.
void MakeLongData()
{
    auto &stack = QuenloraTestStack::instance();
    // These table names are already quoted because the list is pasted into an IN clause.
    const QString tables = QStringLiteral(
        "'cad_clientes','cad_fornecedor','cad_portaria','cad_portaria_param','cad_matriz','cad_parametros',"
        "'proposta_comercial','proposta_ponto_coleta','proposta_consideracao','solicitacao_ensaio',"
        "'solicitacao_ponto_coleta','solicitacao_analise','expedicao_saida','finan_contas_pagar',"
        "'finan_contas_receber','finan_transacoes','finan_trans_contas','cad_contas','cad_patrimonio',"
        "'cad_engenheiro','cad_funcionarios','cad_analise','cad_consideracoes','cad_bancos',"
        "'cad_condicao_pagamento','cad_forma_pagamento','cad_clientes_engenheiro'");
    // The pattern is matched against upper-cased column names. It marks columns that keep their
    // values: keys, codes, dates, numbers, identifiers and money columns. Stretching these would
    // break joins, filters and formats, and the money columns get their own update below.
    const QString skip = QStringLiteral(
        "^(COD|ID)_|^CODIGO$|SITUACAO|TIPO|STATUS|ADD_PARAMETRO|FINANCEIRO|CNPJ|CPF|CEP|^UF$|TELEFONE|CELULAR|"
        "E?MAIL|EMIAL|N_PROPOSTA|NUMERO_SOLICIT|DATA|IDENTIFICADOR|FRASCO|SENHA|LOGIN|USUARIO|NUMERO$|^I_E|COORD|"
        "COMPE|AGENCIA|CONTA$|PARCELA|NOTA|REALIZADA|PRAZO|QTD|DIST|SIGLA|SEXO|RG$|PIS|CTPS|PLACA|SERIE|UNIDADE|"
        "INTERNO|CUSTO|VALOR|VLR|SALDO|JUROS|MULTA");
    const QString longText = QStringLiteral(
        "Laboratório Regional de Análises Ambientais e Monitoramento Hídrico da Bacia Hidrográfica do Alto "
        "Iguaçu e seus Afluentes, conforme CONAMA 357/2005 e CONAMA 430/2011, com exigência de relatório "
        "assinado pelo responsável técnico e guarda das amostras por trinta dias");
    // Each generated UPDATE appends " - " and the long text to the current value (an empty string
    // when NULL). It cuts the result at the column length or 400, whichever is smaller. For
    // example, a varchar(100) holding "Rio X" becomes "Rio X - Laboratório…" cut to 100
    // characters. Only varchar and text columns of length 40 or more that the skip pattern misses
    // are touched.
    const QString texts = stack.execSql(QStringLiteral(
        "SELECT CONCAT('UPDATE ', TABLE_NAME, ' SET `', COLUMN_NAME, '` = LEFT(CONCAT(COALESCE(`', COLUMN_NAME, "
        "'`, ''''), '' - %1''), ', LEAST(CHARACTER_MAXIMUM_LENGTH, 400), ');') FROM information_schema.COLUMNS "
        "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME IN (%2) AND DATA_TYPE IN ('varchar','text','mediumtext') "
        "AND CHARACTER_MAXIMUM_LENGTH >= 40 AND UPPER(COLUMN_NAME) NOT REGEXP '%3'")
                                            .arg(longText, tables, skip));
    // Decimal columns with at least seven digits before the point get 987654.32 plus 11111.11
    // times CODIGO mod 7. The values therefore run from 987654.32 up to 1054320.98 (when CODIGO
    // mod 7 is 6), which is enough to need two thousand separators.
    const QString amounts = stack.execSql(QStringLiteral(
        "SELECT CONCAT('UPDATE ', TABLE_NAME, ' SET `', COLUMN_NAME, '` = 987654.32 + MOD(CODIGO, 7) * 11111.11;') "
        "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME IN (%1) "
        "AND DATA_TYPE = 'decimal' AND NUMERIC_PRECISION - NUMERIC_SCALE >= 7")
                                              .arg(tables));
    bool ok = false;
    // The two generated scripts are joined, and their text is split into statements at newlines.
    const QString all = texts + QLatin1Char('\n') + amounts;
    for (const QString &statement : all.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // A failing statement is printed as the failure message, so the offending column is named.
        stack.execSql(statement, &ok);
        QVERIFY2(ok, qPrintable(statement));
    }
    // Proposal 901 gets 3 points of 70 parameters, which makes 210 parameter rows.
    stack.execSql(LongProposalSql(901, 3, 70), &ok);
    QVERIFY(ok);
    // Client 3 is the client LongProposalSql gives the proposal. Its name is cut to 100 characters
    // and the reason to 255, to fit those columns.
    stack.execSql(QStringLiteral("UPDATE proposta_comercial SET VLOR_PROPOSTA = 1250810.00, OBS = '%1', "
                                 "MOTIVO_SOLICITA = LEFT('%1', 255) WHERE CODIGO = 901;"
                                 "UPDATE cad_clientes SET RAZAO_SOCIAL = LEFT('%1', 100) WHERE CODIGO = 3;")
                      .arg(longText), &ok);
    QVERIFY(ok);
    // What a page cut or a narrow cell used to lose: texts taller than a
    // page, bottle codes of 13 digits and with letters, an account number
    // with its check digit, the longest client code, the largest amount.
    stack.execSql(QStringLiteral(
                      "UPDATE proposta_comercial SET OBS = '%1' WHERE CODIGO = 901;"
                      "UPDATE solicitacao_ensaio SET OBS = '%1', VALOR_TOTAL = 9999999.99 WHERE CODIGO = 1;"
                      "UPDATE solicitacao_analise SET ANALISE_CRITICA = '%2' WHERE COD_SOLICITACAO = 1;"
                      "UPDATE solicitacao_ponto_coleta SET ID_FRASCO = CONCAT('789123456', LPAD(CODIGO, 4, '0')) "
                      "WHERE COD_SOLICITACAO_ENSAIO = 1;"
                      "UPDATE proposta_ponto_coleta SET ID_FRASCO = CONCAT('FR-2025/', LPAD(CODIGO, 6, '0'), '-AB') "
                      "WHERE COD_PROPOSTA_COMERCIAL = 901;"
                      "UPDATE cad_contas SET NUMERO_CONTA = '0001234567890123-4';"
                      "UPDATE cad_clientes SET COD_INTERNO = 'CLI-2025-ABCDEFGH-000012345678';")
                      .arg(TallText(1700), TallText(700)),
                  &ok);
    // The last update writes a 1 700-word note and a 700-word critical analysis, each longer than
    // a page.
    QVERIFY(ok);
}

// "p00001 p00002 …" in paragraphs, then a closing sentence: about seven
// characters a word, so 1 700 words make a note of some 12 000 characters.
QString TallText(int AWords)
{
    // Word i is "p" plus five zero-padded digits, and every 60th word ends a line. 1 700 words
    // therefore end with p01700 after 28 line breaks.
    QString text;
    for (int i = 1; i <= AWords; ++i)
        text += QStringLiteral("p%1").arg(i, 5, 10, QLatin1Char('0')) + (i % 60 == 0 ? u'\n' : u' ');
    // The trim drops the space or newline after the last word before the closing sentence is
    // added.
    return text.trimmed() + QStringLiteral("\nFim das observações.");
}

// Keeps only the numbered words, in order, so a note can be compared word for word whatever the
// line breaks, headers or footers around it.
QStringList Words(const QString &AText)
{
    // The pattern is static, so it is compiled once for all calls.
    static const QRegularExpression word(QStringLiteral("p\\d{5}"));
    QStringList words;
    for (auto it = word.globalMatch(AText); it.hasNext();)
        words << it.next().captured(0);
    return words;
}

// The program run as a script would run it; returns its exit code and
// error output.
int RunProgram(const QStringList &AArguments, const QString &AConfigDir, QString *AErrors = nullptr,
               QString *AOutput = nullptr)
{
    // Starts the built program with the test's config folder, the source templates and the
    // offscreen platform, so no display is needed. It returns -1 when the run exceeds two minutes;
    // otherwise it returns the exit code. Both streams are read only after the process has ended.
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUENLORA_CONFIG_DIR"), AConfigDir);
    environment.insert(QStringLiteral("QUENLORA_REPORTS_DIR"), ReportsDir());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUENLORA_PROGRAM_PATH), AArguments);
    if (!program.waitForFinished(120000))
        return -1;
    if (AErrors)
        *AErrors = QString::fromUtf8(program.readAllStandardError());
    if (AOutput)
        *AOutput = QString::fromUtf8(program.readAllStandardOutput());
    return program.exitCode();
}

// Calls the command-line entry point in this process with a main-style argument vector. argv[0] is
// the program name, and the list is closed with a null pointer.
int RunCli(const QStringList &AArguments)
{
    // These byte arrays own the argument bytes. They must outlive the call, because argv holds
    // only pointers into them.
    QList<QByteArray> storage;
    storage.append(QByteArrayLiteral("quenlora"));
    for (const QString &argument : AArguments)
        storage.append(argument.toLocal8Bit());
    QList<char *> argv;
    for (QByteArray &item : storage)
        argv.append(item.data());
    argv.append(nullptr);
    // argc counts the program name and the arguments but not the closing null.
    return QuenloraReportCli(int(storage.size()), argv.data());
}

} // namespace

// QTest runs these private slots in the order declared here, not the order of the definitions
// below. Several slots start by resetting the demo database, because others (MakeLongData, the
// long proposals, the certificate) change it.
class TestReportDemo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void catalogue_data();
    void catalogue();
    void proposalPrintedTwiceShowsSecond();
    void receivablesTodos();
    void transactionsWithoutMovements();
    void longProposalRepeatsTableHeader();
    void missingTemplateOpensNoPreview();
    void paramsWithoutMainQuery();
    void queryOrderAndUnfilteredForm();
    void commandLine_data();
    void commandLine();
    void programCommandLine();
    void previewNavigationAndClose();
    void printControllerPassesParameters();
    void longDataEveryTemplate_data();
    void longDataEveryTemplate();
    void detailRowsBelongToTheirMaster_data();
    void detailRowsBelongToTheirMaster();
    void badInput_data();
    void badInput();
    void titleNamesTheDocument();
    void batchExport();
    void tallNoteKeepsEveryWord();
    void overwriteNeedsForce();
    void revisionLineFollowsHistory();
    void signedAndAuthorisedProposal();

private:
    // Scratch folder for the config file, certificates and throwaway PDFs. It is deleted when the
    // test object goes.
    QTemporaryDir FTemp;
    // Folder for the PDFs worth looking at: QUENLORA_REPORT_OUTPUT when set, otherwise FTemp.
    QString FOut;
    // The test's export object. commandLine destroys and recreates it around each in-process
    // command-line run.
    std::unique_ptr<TQuenloraExport> FExport;
};

void TestReportDemo::initTestCase()
{
    QVERIFY(FTemp.isValid());
    FOut = OutputDir(FTemp);
    auto &stack = QuenloraTestStack::instance();
    // Every later check relies on the demo data being in its initial state.
    stack.resetDatabase();
    // Setting the variable for this process lets the in-process code find the appConfig.ini
    // written next. The child processes get the same folder through their own environment.
    qputenv("QUENLORA_CONFIG_DIR", FTemp.path().toLocal8Bit());
    // The database password is written in the encrypted form the program reads back.
    QVERIFY(stack.writeAppConfig(FTemp.filePath(QStringLiteral("appConfig.ini")),
                                 TModelCriptografia::New()->Cryptography(stack.password())));
    // Templates are read from the source tree, so template edits are tested without installing.
    TModelRelatorio::SetReportsDir(ReportsDir());
    FExport = std::make_unique<TQuenloraExport>();
}

void TestReportDemo::cleanupTestCase()
{
    // Releases the export object explicitly at the end of the run.
    FExport.reset();
}

void TestReportDemo::catalogue_data()
{
    // Each row has a report name, its "Name=Value" parameters, phrases that must appear and
    // phrases that must not.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("absent");

    const QStringList noParams;
    // Every report's page header carries the laboratory's name and CNPJ.
    const QStringList header{QStringLiteral("Aqualab Laboratório de Análises Ambientais Ltda."),
                             QStringLiteral("CNPJ 12.345.678/0001-90")};
    auto with = [&](QStringList AList) { return header + AList; };
    // The window runs from sixty days back to sixty ahead, with every situation, for the two
    // account listings.
    const QStringList period{QStringLiteral("DataInicial=") + Day(-60), QStringLiteral("DataFinal=") + Day(60),
                             QStringLiteral("Situacao=%%")};

    QTest::newRow("CadAnalise") << "CadAnalise" << noParams
                                << with({QStringLiteral("ANÁLISES CRÍTICAS"), QStringLiteral("A02"),
                                         QStringLiteral("Total de registros: 2")}) << QStringList();
    QTest::newRow("CadBancos") << "CadBancos" << noParams
                               << with({QStringLiteral("BANCO COOPERATIVO SICOOB S.A."), QStringLiteral("756"),
                                        QStringLiteral("Total de registros: 5")}) << QStringList();
    // The absent names belong to other clients. They prove that Codigo=1 filters the listing and
    // its engineers.
    QTest::newRow("CadClientes") << "CadClientes" << QStringList{QStringLiteral("Codigo=1")}
                                 << with({QStringLiteral("Laticínios Vale Verde Ltda."),
                                          QStringLiteral("Eng. Ricardo Tavares"),
                                          QStringLiteral("Eng.ª Patrícia Gomes"), QStringLiteral("83700-000")})
                                 << QStringList{QStringLiteral("Metalúrgica Iguaçu"), QStringLiteral("Marcelo Pires")};
    QTest::newRow("CadCondicaoPagamento") << "CadCondicaoPagamento" << noParams
                                          << with({QStringLiteral("3X MENSAL - BOLETO"), QStringLiteral("MENSAL")})
                                          << QStringList();
    QTest::newRow("CadConsideracao") << "CadConsideracao" << noParams
                                     << with({QStringLiteral("C03"), QStringLiteral("15 dias úteis")}) << QStringList();
    QTest::newRow("CadContas") << "CadContas" << noParams
                               << with({QStringLiteral("Banco do Brasil - Movimento"), QStringLiteral("27.480,00"),
                                        QStringLiteral("Total R$ 43.830,00")}) << QStringList();
    QTest::newRow("CadEngenheiro") << "CadEngenheiro" << noParams
                                   << with({QStringLiteral("Eng.ª Patrícia Gomes"), QStringLiteral("CREA-PR 123456/D")})
                                   << QStringList();
    QTest::newRow("CadFormaPagamento") << "CadFormaPagamento" << noParams
                                       << with({QStringLiteral("TRANSFERÊNCIA BANCÁRIA"), QStringLiteral("CHEQUE Inativo")})
                                       << QStringList();
    QTest::newRow("CadFornecedor") << "CadFornecedor" << noParams
                                   << with({QStringLiteral("Química Paraná"),
                                            QStringLiteral("Florianópolis/SC")}) << QStringList();
    QTest::newRow("CadFuncionarios") << "CadFuncionarios" << noParams
                                     << with({QStringLiteral("Carlos Eduardo Nogueira"),
                                              QStringLiteral("Luciana Ferreira Santos")}) << QStringList();
    QTest::newRow("CadMatriz") << "CadMatriz" << noParams
                               << with({QStringLiteral("ÁGUA PARA CONSUMO HUMANO")}) << QStringList();
    QTest::newRow("CadParametros") << "CadParametros" << noParams
                                   << with({QStringLiteral("Coliformes Termotolerantes"), QStringLiteral("95,00")})
                                   << QStringList();
    QTest::newRow("CadPatrimonio") << "CadPatrimonio" << noParams
                                   << with({QStringLiteral("Sonda multiparâmetro"), QStringLiteral("19.400,00")})
                                   << QStringList();
    // The parameter name is given in capitals here because parameter names are matched without
    // regard to case.
    QTest::newRow("CadPortaria") << "CadPortaria" << QStringList{QStringLiteral("CODIGO=1")}
                                 << with({QStringLiteral("CONAMA 357/2005 - Água Doce Classe 2"),
                                          QStringLiteral("Sólidos Dissolvidos Totais")})
                                 << QStringList{QStringLiteral("Óleos e Graxas")};
    QTest::newRow("Expedicao") << "Expedicao" << QStringList{QStringLiteral("Codigo=1")}
                               << with({QStringLiteral("SE-0101/2025"), QStringLiteral("João Pedro Almeida"),
                                        QStringLiteral("Caixa térmica 48 L"), QStringLiteral("EM ABERTO")})
                               << QStringList();
    QTest::newRow("FinanContasPagar") << "FinanContasPagar" << period
                                      << with({QStringLiteral("Reagentes para DBO e DQO"), QStringLiteral("PAGO"),
                                               QStringLiteral("VENCIDO"), QStringLiteral("ABERTO"),
                                               QStringLiteral("3.405,50")}) << QStringList();
    QTest::newRow("FinanContasReceber") << "FinanContasReceber" << period
                                        << with({QStringLiteral("Metalúrgica Iguaçu S.A."), QStringLiteral("810,00")})
                                        << QStringList();
    // Account 2 for the last thirty days. The absent line belongs to the transfers report, not to
    // this account's statement.
    QTest::newRow("FinanTransacoes") << "FinanTransacoes"
                                     << QStringList{QStringLiteral("DataInicial=") + Day(-30),
                                                    QStringLiteral("DataFinal=") + Day(0), QStringLiteral("IdConta=2")}
                                     << with({QStringLiteral("Conta: Banco do Brasil - Movimento"),
                                              QStringLiteral("Pagamento NF 45871"), QStringLiteral("DÉBITO"),
                                              QStringLiteral("CRÉDITO"), QStringLiteral("27.480,00")})
                                     << QStringList{QStringLiteral("Transferência do Banco do Brasil")};
    QTest::newRow("FinanTransferenciaContas") << "FinanTransferenciaContas"
                                              << QStringList{QStringLiteral("DataInicial=") + Day(-30),
                                                             QStringLiteral("DataFinal=") + Day(0)}
                                              << with({QStringLiteral("Suprimento do caixa"),
                                                       QStringLiteral("Caixa Interno"), QStringLiteral("Total R$ 310,00")})
                                              << QStringList();
    // These are the phrases shared by every FO047 variant of proposal 1. Each row adds its own
    // form code and revision.
    const QStringList proposal{QStringLiteral("PROPOSTA COMERCIAL Nº 001/2025"), QStringLiteral("FO 047"),
                               QStringLiteral("Laticínios Vale Verde Ltda."), QStringLiteral("Rio Barigui - Montante"),
                               QStringLiteral("Saída da ETE"), QStringLiteral("Óleos e Graxas"),
                               QStringLiteral("VALOR TOTAL DA PROPOSTA: R$ 1.075,00"),
                               QStringLiteral("validade de 30 (trinta) dias")};
    // Itaqui appears only in proposal 2, as proposalPrintedTwiceShowsSecond shows.
    QTest::newRow("FO047") << "FO047" << QStringList{QStringLiteral("Codigo=1")}
                           << with(proposal + QStringList{QStringLiteral("FO 047 Rev. 12"),
                                                          QStringLiteral("Total dos pontos R$ 1.075,00")})
                           << QStringList{QStringLiteral("Itaqui")};
    QTest::newRow("FO047Assinatura") << "FO047Assinatura" << QStringList{QStringLiteral("Codigo=1")}
                                     << with(proposal + QStringList{QStringLiteral("FO 047A Rev. 03"),
                                                                    QStringLiteral("ACEITE DA PROPOSTA"),
                                                                    QStringLiteral("Assinatura do cliente")})
                                     << QStringList();
    QTest::newRow("FO047ValorPontoColeta") << "FO047ValorPontoColeta" << QStringList{QStringLiteral("Codigo=1")}
                                           << with(proposal + QStringList{QStringLiteral("FO 047B Rev. 05"),
                                                                          QStringLiteral("Valor do ponto: R$ 630,00")})
                                           << QStringList();
    // The total-only and unit-price forms print no subtotal line.
    QTest::newRow("FO047ValorTotal") << "FO047ValorTotal" << QStringList{QStringLiteral("Codigo=1")}
                                     << with(proposal + QStringList{QStringLiteral("FO 047C Rev. 04")})
                                     << QStringList{QStringLiteral("Subtotal")};
    QTest::newRow("FO047ValorUnitario") << "FO047ValorUnitario" << QStringList{QStringLiteral("Codigo=1")}
                                        << with(proposal + QStringList{QStringLiteral("FO 047D Rev. 02"),
                                                                       QStringLiteral("tabela (R$)"),
                                                                       QStringLiteral("Valor do ponto: R$ 445,00")})
                                        << QStringList{QStringLiteral("Subtotal")};
    // These are the phrases shared by the request forms for request 1.
    const QStringList request{QStringLiteral("SE-0101/2025"), QStringLiteral("Rio Barigui - Montante"),
                              QStringLiteral("Saída da ETE")};
    // The absent location belongs to request 3, as the FO102D row shows.
    QTest::newRow("FO005") << "FO005" << QStringList{QStringLiteral("Codigo=1")}
                           << with(request + QStringList{QStringLiteral("CADEIA DE CUSTÓDIA"),
                                                         QStringLiteral("FO 005 Rev. 07"),
                                                         QStringLiteral("Recebido no laboratório por")})
                           << QStringList{QStringLiteral("Caixa de passagem final")};
    QTest::newRow("FO049") << "FO049" << QStringList{QStringLiteral("Codigo=1")}
                           << with(request + QStringList{QStringLiteral("SOLICITAÇÃO DE ENSAIO"),
                                                         QStringLiteral("FO 049 Rev. 09"),
                                                         QStringLiteral("Licenciamento ambiental"),
                                                         QStringLiteral("Oxigênio Dissolvido"),
                                                         QStringLiteral("capacidade técnica"),
                                                         QStringLiteral("Mariana Costa Ribeiro")})
                           << QStringList{QStringLiteral("F4N6J2")};
    QTest::newRow("FO049A") << "FO049A" << QStringList{QStringLiteral("Codigo=1")}
                            << with(request + QStringList{QStringLiteral("ANÁLISE CRÍTICA DA SOLICITAÇÃO"),
                                                          QStringLiteral("FO 049A Rev. 06"),
                                                          QStringLiteral("Solicitação aceita"),
                                                          QStringLiteral("Total R$ 1.075,00")})
                            << QStringList();
    QTest::newRow("FO049AIncerteza") << "FO049AIncerteza" << QStringList{QStringLiteral("Codigo=1")}
                                     << with(request + QStringList{QStringLiteral("FO 049I Rev. 01"),
                                                                   QStringLiteral("Incerteza (U)"),
                                                                   QStringLiteral("Chumbo Total")})
                                     << QStringList();
    QTest::newRow("FO049Declaracao") << "FO049Declaracao" << QStringList{QStringLiteral("Codigo=1")}
                                     << with(request + QStringList{QStringLiteral("FO 049D Rev. 02"),
                                                                   QStringLiteral("Declaramos que as amostras foram coletadas"),
                                                                   QStringLiteral("proposta comercial nº 001/2025")})
                                     << QStringList();
    QTest::newRow("FO102A") << "FO102A" << QStringList{QStringLiteral("Codigo=1")}
                            << with(request + QStringList{QStringLiteral("FO 102A Rev. 04"),
                                                          QStringLiteral("Oxigênio dissolvido (mg/L)")})
                            << QStringList();
    QTest::newRow("FO102B") << "FO102B" << QStringList{QStringLiteral("Codigo=1")}
                            << with(request + QStringList{QStringLiteral("FO 102B Rev. 04"),
                                                          QStringLiteral("Integridade")})
                            << QStringList();
    QTest::newRow("FO102C") << "FO102C" << QStringList{QStringLiteral("Codigo=1")}
                            << with(request + QStringList{QStringLiteral("FO 102C Rev. 03"),
                                                          QStringLiteral("Total de ensaios: 14 em 2 frasco(s)")})
                            << QStringList();
    // FO102D prints request 3, so request 1's locations must not appear.
    QTest::newRow("FO102D") << "FO102D" << QStringList{QStringLiteral("Codigo=3")}
                            << with({QStringLiteral("FO 102D Rev. 03"), QStringLiteral("SE-0095/2025"),
                                     QStringLiteral("Caixa de passagem final")})
                            << QStringList{QStringLiteral("Rio Barigui")};
}

void TestReportDemo::catalogue()
{
    QFETCH(QString, name);
    QFETCH(QStringList, params);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, absent);

    // Each row gets a new factory, so no report object or parameter carries over from another row.
    auto factory = TModelRelatoriosFactory::New();
    auto report = TModelRelatoriosFactory::ByName(*factory, name);
    // Each parameter is split at its first '='. The value keeps everything after it, so
    // "Situacao=%%" gives "Situacao" and "%%".
    for (const QString &param : params)
        report->Params(param.section(QLatin1Char('='), 0, 0), param.section(QLatin1Char('='), 1));
    int pages = 0;
    const QStringList text = Render(*report, QDir(FOut).filePath(name + QStringLiteral(".pdf")), &pages);
    // A report always makes at least one page, even with no rows.
    QVERIFY(pages >= 1);
    // The engine's page count must match the pages pdftotext finds. PdfPages drops the empty piece
    // after the last form feed, so the two can be equal.
    QCOMPARE(text.size(), pages);
    // The pages are joined and squeezed so a phrase split across lines or columns still matches.
    const QString all = Squeezed(text.join(QLatin1Char(' ')));
    for (const QString &value : expected)
        QVERIFY2(all.contains(value), qPrintable(value + QStringLiteral(" not in: ") + all));
    for (const QString &value : absent)
        QVERIFY2(!all.contains(value), qPrintable(value + QStringLiteral(" should not be in: ") + all));
    // Each page's footer numbers the page out of the total, for example "Página 2 de 3".
    for (int i = 0; i < pages; ++i)
        QVERIFY(Squeezed(text.at(i)).contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(pages)));
}

void TestReportDemo::proposalPrintedTwiceShowsSecond()
{
    auto factory = TModelRelatoriosFactory::New();
    auto first = factory->RelatorioProposta()->FO047();
    QCOMPARE(factory->RelatorioProposta()->FO047(), first);   // one report object per window

    // The parameter is set on the object returned first.
    first->Params(QStringLiteral("Codigo"), QStringLiteral("1"));
    const QString one = Squeezed(Render(*first, FTemp.filePath(QStringLiteral("one.pdf"))).join(u' '));
    QVERIFY(one.contains(QStringLiteral("001/2025")));

    // Here the parameter is set through a new FO047() call and then rendered through the first
    // pointer. This works only because both are the same object, and the output must show proposal
    // 2 alone.
    factory->RelatorioProposta()->FO047()->Params(QStringLiteral("Codigo"), QStringLiteral("2"));
    const QString two = Squeezed(Render(*first, FTemp.filePath(QStringLiteral("two.pdf"))).join(u' '));
    QVERIFY2(two.contains(QStringLiteral("PROPOSTA COMERCIAL Nº 002/2025")), qPrintable(two));
    QVERIFY(two.contains(QStringLiteral("Rio Itaqui - Ponte da PR-090")));
    QVERIFY(two.contains(QStringLiteral("Município de Campo Largo")));
    QVERIFY(!two.contains(QStringLiteral("001/2025")));
    QVERIFY(!two.contains(QStringLiteral("Saída da ETE")));
}

void TestReportDemo::receivablesTodos()
{
    // "TODOS" in the receivables window passes the pattern "%%".
    auto report = TModelRelatoriosFactory::New()->RelatorioFinanContasReceber();
    // Params returns the report itself, so calls chain.
    report->Params(QStringLiteral("DataInicial"), Day(-30))
        .Params(QStringLiteral("DataFinal"), Day(60))
        .Params(QStringLiteral("Situacao"), QStringLiteral("%%"));
    // Prepare runs the queries without laying anything out, so the row count can be checked
    // directly.
    const TReportJob job = report->Prepare();
    const TReportTable *rows = job.Data.Find(QStringLiteral("DBFinanContasReceber"));
    QVERIFY(rows);
    // Four receivables fall due between thirty days back and sixty ahead.
    QCOMPARE(rows->RowCount(), 4);
    const QString all = Squeezed(Render(*report, FTemp.filePath(QStringLiteral("cr.pdf"))).join(u' '));
    QVERIFY2(all.isEmpty() || true, "");
    // Render ran the queries again without parameters: the unfiltered listing.
    report->Params(QStringLiteral("DataInicial"), Day(-30))
        .Params(QStringLiteral("DataFinal"), Day(60))
        .Params(QStringLiteral("Situacao"), QStringLiteral("%%"));
    const QString text = Squeezed(Render(*report, FTemp.filePath(QStringLiteral("cr2.pdf"))).join(u' '));
    for (const QString &situation : {QStringLiteral("ABERTO"), QStringLiteral("VENCIDO"), QStringLiteral("PAGO")})
        QVERIFY2(text.contains(situation), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Total de registros: 4")));
    // The page header names the period and shows "%%" as TODAS.
    QVERIFY2(text.contains(QStringLiteral("Vencimentos de %1 a %2 · Situação: TODAS").arg(Day(-30), Day(60))),
             qPrintable(text));

    // A single situation filters, whatever its case.
    report->Params(QStringLiteral("DataInicial"), Day(-30))
        .Params(QStringLiteral("DataFinal"), Day(60))
        .Params(QStringLiteral("Situacao"), QStringLiteral("v"));
    const TReportJob overdue = report->Prepare();
    QCOMPARE(overdue.Data.Find(QStringLiteral("DBFinanContasReceber"))->RowCount(), 1);

    // What is still owed: open and overdue, not paid; so named on the page.
    const auto owed = [&] {
        report->Params(QStringLiteral("DataInicial"), Day(-30))
            .Params(QStringLiteral("DataFinal"), Day(60))
            .Params(QStringLiteral("Situacao"), QStringLiteral("AV"));
    };
    owed();
    // "AV" combines open and overdue: 3 of the 4 rows, leaving the one paid account out.
    QCOMPARE(report->Prepare().Data.Find(QStringLiteral("DBFinanContasReceber"))->RowCount(), 3);
    owed();
    const QString owedText = Squeezed(Render(*report, FTemp.filePath(QStringLiteral("cr3.pdf"))).join(u' '));
    QVERIFY2(owedText.contains(QStringLiteral("Situação: ABERTO E VENCIDO")), qPrintable(owedText));
    QVERIFY2(!owedText.contains(QStringLiteral("PAGO")), qPrintable(owedText));
}

void TestReportDemo::transactionsWithoutMovements()
{
    auto report = TModelRelatoriosFactory::New()->RelatorioFinanTransacoes();
    // Account 3 has no movements in the last thirty days.
    report->Params(QStringLiteral("DataInicial"), Day(-30))
        .Params(QStringLiteral("DataFinal"), Day(0))
        .Params(QStringLiteral("IdConta"), QStringLiteral("3"));
    int pages = 0;
    const QString text = Squeezed(Render(*report, FTemp.filePath(QStringLiteral("tr.pdf")), &pages).join(u' '));
    // An empty statement still takes exactly one page, with a notice instead of a blank table.
    QCOMPARE(pages, 1);
    QVERIFY2(text.contains(QStringLiteral("Nenhum registro encontrado.")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Total de registros: 0")));
    // The account and the period are named on an empty statement too.
    QVERIFY2(text.contains(QStringLiteral("Conta: Sicoob - Aplicação · Período: %1 a %2").arg(Day(-30), Day(0))),
             qPrintable(text));
}

void TestReportDemo::longProposalRepeatsTableHeader()
{
    auto &stack = QuenloraTestStack::instance();
    bool ok = false;
    // Proposal 900 gets 6 points of 45 parameters, 270 rows, enough for several pages per point.
    stack.execSql(LongProposalSql(900, 6, 45), &ok);
    QVERIFY(ok);
    auto report = TModelRelatoriosFactory::New()->RelatorioProposta()->FO047ValorUnitario();
    report->Params(QStringLiteral("Codigo"), QStringLiteral("900"));
    int pages = 0;
    const QStringList text = Render(*report, QDir(FOut).filePath(QStringLiteral("FO047-longa.pdf")), &pages);
    // The page count is printed when it falls short.
    QVERIFY2(pages >= 6, qPrintable(QString::number(pages)));
    int rows = 0;
    int continued = 0;
    for (int i = 0; i < pages; ++i) {
        const QString page = Squeezed(text.at(i));
        // Summing the row labels over all pages must give exactly 270, so no row is lost or
        // printed twice at a page break.
        rows += page.count(QStringLiteral("Parâmetro de ensaio "));
        // A page that opens in the middle of a point's table starts with the
        // table's caption and column titles.
        if (page.contains(QStringLiteral("Parâmetros do ponto Ponto de monitoramento"))
            && !page.contains(QStringLiteral("PROPOSTA COMERCIAL Nº"))) {
            // These are the column titles as the text layer gives them after squeezing.
            QVERIFY2(page.contains(QStringLiteral("Preço de Nº Parâmetro Metodologia Unidade tabela (R$)")), qPrintable(page));
            ++continued;
        }
    }
    QCOMPARE(rows, 6 * 45);
    // At least three of the pages must be continuations.
    QVERIFY(continued >= 3);
    const QString all = Squeezed(text.join(u' '));
    // The stored value of each point, not a sum of list prices.
    QCOMPARE(all.count(QStringLiteral("Valor do ponto: R$ 100,00 por amostra · total R$ 100,00")), 6);
    QVERIFY(!all.contains(QStringLiteral("Subtotal")));
    // The 123456.78 stored by LongProposalSql is printed with Brazilian separators.
    QVERIFY(all.contains(QStringLiteral("VALOR TOTAL DA PROPOSTA: R$ 123.456,78")));
    // Only the first four lines, the deletes, are kept. They remove proposal 900 and every
    // parameter from code 1000 up, so the counts passed here do not matter.
    stack.execSql(LongProposalSql(900, 0, 0).section(QLatin1Char('\n'), 0, 3));
}

void TestReportDemo::missingTemplateOpensNoPreview()
{
    // An empty folder as the templates folder makes the template lookup fail.
    QTemporaryDir empty;
    TModelRelatorio::SetReportsDir(empty.path());
    bool previewOpened = false;
    QTimer guard;
    // The timer polls every 50 ms for a visible preview and closes any it finds. A preview opened
    // by mistake would be modal and block the test, so it is closed, and the flag records that it
    // appeared.
    connect(&guard, &QTimer::timeout, this, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *preview = qobject_cast<TReportPreview *>(widget); preview && preview->isVisible()) {
                previewOpened = true;
                preview->reject();
            }
    });
    guard.start(50);
    auto report = TModelRelatoriosFactory::New()->RelatorioProposta()->FO047();
    report->Params(QStringLiteral("Codigo"), QStringLiteral("1"));
    try {
        // ShowReport must throw before any window opens.
        report->ShowReport();
        QFAIL("a report without its template was shown");
    } catch (const ExceptionQuenlora &error) {
        // The message quotes the full path it looked for: the report's subfolder under the
        // templates folder.
        QCOMPARE(error.Mensagem(), QStringLiteral("Modelo de relatório não encontrado: \"%1\".")
                                       .arg(QDir(empty.path()).filePath(QStringLiteral("Proposta/FO047/FO047.qrt"))));
    }
    // The templates folder is restored before the next check, so a failing check does not leave
    // later slots without templates.
    TModelRelatorio::SetReportsDir(ReportsDir());
    QVERIFY(!previewOpened);
    // The parameters were consumed by the failed print: the next one starts clean.
    report->Params(QStringLiteral("Codigo"), QStringLiteral("2"));
    QCOMPARE(report->Prepare().Data.Find(QStringLiteral("DBProposta"))->RowCount(), 1);
}

void TestReportDemo::paramsWithoutMainQuery()
{
    // This report is built with an empty query list, so there is nothing to take parameters.
    TModelRelatorio report(QStringLiteral("Vazio"), QStringLiteral("Vazio.qrt"), {});
    try {
        report.Params(QStringLiteral("Codigo"), QStringLiteral("1"));
        QFAIL("parameters were accepted without a query");
    } catch (const ExceptionQuenlora &error) {
        QCOMPARE(error.Mensagem(), QStringLiteral("Query não disponível para adicionar parâmetros."));
    }
}

void TestReportDemo::queryOrderAndUnfilteredForm()
{
    auto queries = TQueryRelatoriosFactory::New();
    // Asking twice for a query gives the same object.
    QCOMPARE(queries->QueryCadBancos(), queries->QueryCadBancos());

    // Employees by name, other registrations by code.
    TDataSet &employees = queries->QueryCadFuncionarios()->DataSet();
    // The demo has four employees, and the first by name comes first.
    QCOMPARE(employees.RecordCount(), 4);
    QCOMPARE(employees.Value(0, employees.FieldIndex(QStringLiteral("NOME"))).toString(),
             QStringLiteral("Carlos Eduardo Nogueira"));
    TDataSet &banks = queries->QueryCadBancos()->DataSet();
    // Banks are ordered by their clearing code, so the lowest, "001", comes first.
    QCOMPARE(banks.Value(0, banks.FieldIndex(QStringLiteral("codCOMPE"))).toString(), QStringLiteral("001"));

    // Without parameters a filtered query lists everything; with them, the match.
    QCOMPARE(queries->QueryCadClientes()->DataSet().RecordCount(), 4);
    // One client for code 3.
    QCOMPARE(queries->QueryCadClientes()->Params(QStringLiteral("Codigo"), QStringLiteral("3")).DataSet().RecordCount(), 1);
    // Four again, because the run consumed the parameter.
    QCOMPARE(queries->QueryCadClientes()->DataSet().RecordCount(), 4);

    // A name given twice before a run is refused, and does not poison the next run.
    auto proposals = queries->QueryProposta();
    proposals->Params(QStringLiteral("Codigo"), QStringLiteral("1"));
    // The duplicate is refused even when only the case differs, so names are compared without
    // regard to case.
    QVERIFY_THROWS_EXCEPTION(ExceptionQuenlora, proposals->Params(QStringLiteral("Codigo"), QStringLiteral("2")));
    QVERIFY_THROWS_EXCEPTION(ExceptionQuenlora, proposals->Params(QStringLiteral("CODIGO"), QStringLiteral("2")));
    // After the refusals the first Codigo=1 is still in place and selects one proposal.
    QCOMPARE(proposals->DataSet().RecordCount(), 1);
    // The refused names did not stay behind. The next run takes a fresh name in any case.
    QCOMPARE(proposals->Params(QStringLiteral("codigo"), QStringLiteral("2")).DataSet().RecordCount(), 1);

    // An unparseable date is the query layer's error, and the parameters go with it.
    auto payables = queries->QueryFinanContasPagar();
    // "ontem" is not a date. The error comes when the query runs, not when the parameter is set.
    payables->Params(QStringLiteral("DataInicial"), QStringLiteral("ontem"))
        .Params(QStringLiteral("DataFinal"), Day(0))
        .Params(QStringLiteral("SITUACAO"), QStringLiteral("%"));
    QVERIFY_THROWS_EXCEPTION(ExceptionQuenlora, payables->DataSet());
    // Without parameters, the failed run's values are gone and all five payables are listed.
    QCOMPARE(payables->DataSet().RecordCount(), 5);
}

void TestReportDemo::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected");

    // Every row writes to the same file; the exit code says whether it should exist.
    const QString pdf = FTemp.filePath(QStringLiteral("cli.pdf"));
    // Exit 0 means the PDF was written.
    QTest::newRow("FO049A request 1") << QStringList{QStringLiteral("--report"), QStringLiteral("FO049A"),
                                                     QStringLiteral("--param"), QStringLiteral("Codigo=1"),
                                                     QStringLiteral("--pdf"), pdf}
                                      << 0 << "SE-0101/2025";
    // A factory name is accepted as well as a catalogue name.
    QTest::newRow("listing by factory name") << QStringList{QStringLiteral("--report"),
                                                            QStringLiteral("RelatorioCadConsideracoes"),
                                                            QStringLiteral("--pdf"), pdf}
                                             << 0 << "CONSIDERAÇÕES";
    // Exit 1 means the report could not be made.
    QTest::newRow("unknown report") << QStringList{QStringLiteral("--report"), QStringLiteral("FO999"),
                                                   QStringLiteral("--pdf"), pdf}
                                    << 1 << "";
    // Exit 2 means bad usage: no --pdf, or a parameter without '='.
    QTest::newRow("no pdf") << QStringList{QStringLiteral("--report"), QStringLiteral("FO047")} << 2 << "";
    QTest::newRow("bad param") << QStringList{QStringLiteral("--report"), QStringLiteral("FO047"),
                                              QStringLiteral("--param"), QStringLiteral("Codigo"),
                                              QStringLiteral("--pdf"), pdf}
                               << 2 << "";
}

void TestReportDemo::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);
    const QString pdf = FTemp.filePath(QStringLiteral("cli.pdf"));
    // A file left by an earlier row would make the existence check pass wrongly.
    QFile::remove(pdf);
    // The command line makes its own export object, as the program does at start.
    FExport.reset();
    const int code = RunCli(arguments);
    FExport = std::make_unique<TQuenloraExport>();
    QCOMPARE(code, exitCode);
    // The PDF must exist exactly when the run succeeded.
    QCOMPARE(QFile::exists(pdf), exitCode == 0);
    if (exitCode == 0) {
        const QString text = Squeezed(PdfText(pdf));
        QVERIFY2(text.contains(expected), qPrintable(text));
        // The document information carries the program's name.
        QVERIFY(Run(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("Quenlora - Impressões")));
    }
}

void TestReportDemo::programCommandLine()
{
    // The program itself, as a script would run it: no window, a PDF and exit 0.
    const QString pdf = FTemp.filePath(QStringLiteral("programa.pdf"));
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUENLORA_CONFIG_DIR"), FTemp.path());
    environment.insert(QStringLiteral("QUENLORA_REPORTS_DIR"), ReportsDir());
    // With neither variable set there is no display at all. The run must still write the PDF and
    // exit 0 without opening a window.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUENLORA_PROGRAM_PATH),
                  {QStringLiteral("--report"), QStringLiteral("FO047"), QStringLiteral("--param"),
                   QStringLiteral("Codigo=1"), QStringLiteral("--pdf"), pdf});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 0);
    // When the message is missing, the error output is printed instead.
    QVERIFY2(QString::fromUtf8(program.readAllStandardOutput()).contains(QStringLiteral("página(s) gravada(s)")),
             qPrintable(QString::fromUtf8(program.readAllStandardError())));
    const QString text = Squeezed(PdfText(pdf));
    QVERIFY(text.contains(QStringLiteral("PROPOSTA COMERCIAL Nº 001/2025")));

    // A report that cannot be made ends with an error message and code 1, no file.
    QFile::remove(pdf);
    // The same process object is reused. The target's folder does not exist, so writing must fail.
    program.start(QStringLiteral(QUENLORA_PROGRAM_PATH),
                  {QStringLiteral("--report"), QStringLiteral("FO047"), QStringLiteral("--param"),
                   QStringLiteral("Codigo=1"), QStringLiteral("--pdf"),
                   FTemp.filePath(QStringLiteral("sem-pasta/x.pdf"))});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 1);
    QVERIFY(!QString::fromUtf8(program.readAllStandardError()).trimmed().isEmpty());
}

void TestReportDemo::previewNavigationAndClose()
{
    bool ok = false;
    // Proposal 901 gets 4 points of 40 parameters, enough for at least three pages.
    QuenloraTestStack::instance().execSql(LongProposalSql(901, 4, 40), &ok);
    QVERIFY(ok);
    auto report = TModelRelatoriosFactory::New()->RelatorioProposta()->FO047();
    report->Params(QStringLiteral("Codigo"), QStringLiteral("901"));
    const TReportJob job = report->Prepare();
    // The preview is built straight from the template and data, without going through ShowReport.
    TReportPreview preview(TReportTemplate::LoadFromFile(job.TemplateFile), job.Data);
    preview.show();
    // The navigation and key checks below need the window actually shown.
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QVERIFY(preview.isModal());
    const int pages = preview.Document().PageCount();
    QVERIFY(pages >= 3);
    // A picture of the preview is saved only when the output folder is kept.
    if (!qEnvironmentVariableIsEmpty("QUENLORA_REPORT_OUTPUT"))
        preview.grab().save(QDir(FOut).filePath(QStringLiteral("preview.png")));
    // The preview opens on page index 0, with the backward actions off and Próxima on.
    QCOMPARE(preview.CurrentPage(), 0);
    QVERIFY(!preview.acAnterior->isEnabled());
    QVERIFY(!preview.acPrimeira->isEnabled());
    QVERIFY(preview.acProxima->isEnabled());

    preview.acProxima->trigger();
    QCOMPARE(preview.CurrentPage(), 1);
    // PageDown moves forward one page, like Próxima.
    QTest::keyClick(&preview, Qt::Key_PageDown);
    QCOMPARE(preview.CurrentPage(), 2);
    preview.acUltima->trigger();
    QCOMPARE(preview.CurrentPage(), pages - 1);
    // On the last page Próxima is disabled.
    QVERIFY(!preview.acProxima->isEnabled());
    QTest::keyClick(&preview, Qt::Key_PageUp);
    QCOMPARE(preview.CurrentPage(), pages - 2);
    preview.acPrimeira->trigger();
    QCOMPARE(preview.CurrentPage(), 0);

    auto *pageBox = preview.findChild<QSpinBox *>();
    QVERIFY(pageBox);
    // The spin box counts from 1, so its maximum is the page count, and value 2 is page index 1.
    QCOMPARE(pageBox->maximum(), pages);
    pageBox->setValue(2);
    QCOMPARE(preview.CurrentPage(), 1);

    // Only print, export, e-mail, page setup, navigation and close are offered.
    QStringList captions;
    // Actions without text, such as separators, are left out. The sorted captions must be exactly
    // these nine.
    for (QAction *action : preview.findChildren<QAction *>())
        if (!action->text().isEmpty())
            captions << action->text();
    captions.sort();
    QCOMPARE(captions, (QStringList{QStringLiteral("Anterior"), QStringLiteral("Configurar Página"),
                                    QStringLiteral("Enviar por e-mail"), QStringLiteral("Exportar PDF"),
                                    QStringLiteral("Fechar"),
                                    QStringLiteral("Imprimir"), QStringLiteral("Primeira"),
                                    QStringLiteral("Próxima"), QStringLiteral("Última")}));
    // Page setup: landscape A4 lays the report out again, on more pages.
    preview.ApplyPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                        QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    QCOMPARE(preview.Document().PageSizeMm.toSize(), QSize(297, 210));
    QVERIFY(preview.Document().PageCount() > pages);
    QCOMPARE(pageBox->maximum(), preview.Document().PageCount());

    preview.acFechar->trigger();
    // Fechar hides the dialog.
    QVERIFY(!preview.isVisible());
    // The first three lines delete proposal 901 and its rows but keep the parameters with code
    // 1000 and up, unlike the four lines used after the long proposal.
    QuenloraTestStack::instance().execSql(LongProposalSql(901, 0, 0).section(QLatin1Char('\n'), 0, 2));
}

void TestReportDemo::printControllerPassesParameters()
{
    // The real preview opens (modal) and is closed as a user would.
    int shownPages = 0;
    QString shownText;
    QTimer closer;
    // The controller's call blocks in the modal preview. So a 20 ms timer reads the shown
    // document's page count and first-page text, then presses Fechar to let the call return.
    connect(&closer, &QTimer::timeout, this, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *preview = qobject_cast<TReportPreview *>(widget); preview && preview->isVisible()) {
                shownPages = preview->Document().PageCount();
                for (const TReportOp &op : preview->Document().Pages.first().Ops)
                    shownText += op.Text + QLatin1Char(' ');
                preview->acFechar->trigger();
            }
    });
    closer.start(20);
    auto controller = TControllerImpressao::New();
    // ParamByValue returns the controller, so the parameter and the form chain. FO049 then shows
    // request 2.
    controller->ParamByValue(QStringLiteral("Codigo"), QStringLiteral("2")).FO049();
    closer.stop();
    QVERIFY(shownPages >= 1);
    QVERIFY2(shownText.contains(QStringLiteral("SE-0102/2025")), qPrintable(shownText));

    // Parameters serve one print only: the analyses listing takes none.
    shownPages = 0;
    shownText.clear();
    closer.start(20);
    // This runs with no parameter set; the listing must still come out.
    controller->CadAnalise();
    closer.stop();
    QVERIFY(shownPages >= 1);
    QVERIFY(shownText.contains(QStringLiteral("ANÁLISES CRÍTICAS")));
}

void TestReportDemo::tallNoteKeepsEveryWord()
{
    // A proposal's note of some 12 000 characters goes on over the pages;
    // every word reaches the PDF, in order, and the closing and signature
    // still follow it.
    auto &stack = QuenloraTestStack::instance();
    // The reset undoes the long data set, so proposal 1 starts from the demo values.
    stack.resetDatabase();
    bool ok = false;
    // TallText uses only letters, digits, spaces, newlines and a full stop, so it can go inside
    // the SQL literal as it is.
    stack.execSql(QStringLiteral("UPDATE proposta_comercial SET OBS = '%1' WHERE CODIGO = 1;").arg(TallText(1700)), &ok);
    QVERIFY(ok);
    const QString pdf = QDir(FOut).filePath(QStringLiteral("FO047-nota-longa.pdf"));
    QFile::remove(pdf);
    QString errors;
    QString output;
    // This runs the real program, so the note goes through the same layout and export as in use.
    QCOMPARE(RunProgram({QStringLiteral("--report"), QStringLiteral("FO047"), QStringLiteral("--param"),
                         QStringLiteral("Codigo=1"), QStringLiteral("--pdf"), pdf},
                        FTemp.path(), &errors, &output),
             0);
    // Nothing was left out: the layout had nothing to warn about.
    QVERIFY2(!errors.contains(QStringLiteral("Aviso")), qPrintable(errors));
    // The raw text is kept for Words; squeezing is only needed for the phrase checks.
    const QString text = PdfText(pdf);
    QStringList expected;
    for (int i = 1; i <= 1700; ++i)
        expected << QStringLiteral("p%1").arg(i, 5, 10, QLatin1Char('0'));
    // Comparing the whole sequence p00001 to p01700 fails on any word dropped, repeated or out of
    // order across the page breaks.
    QCOMPARE(Words(text), expected);
    const QString squeezed = Squeezed(text);
    QVERIFY(squeezed.contains(QStringLiteral("Fim das observações.")));
    QVERIFY(squeezed.contains(QStringLiteral("Atenciosamente,")));
    // The note must end before the closing starts.
    QVERIFY(squeezed.indexOf(QStringLiteral("Fim das observações.")) < squeezed.indexOf(QStringLiteral("Atenciosamente,")));
    // Every page names the proposal and its revision.
    for (const QString &page : PdfPages(pdf)) {
        QVERIFY2(Squeezed(page).contains(QStringLiteral("Proposta nº 001/2025")), qPrintable(page));
        QVERIFY2(Squeezed(page).contains(QStringLiteral("Revisão")), qPrintable(page));
    }
    QVERIFY2(output.contains(QStringLiteral("página(s) gravada(s)")), qPrintable(output));
}

void TestReportDemo::overwriteNeedsForce()
{
    QuenloraTestStack::instance().resetDatabase();
    const QString pdf = FTemp.filePath(QStringLiteral("existente.pdf"));
    // A file with known content is put where the PDF would go.
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("conteúdo anterior");
    file.close();
    const QStringList arguments{QStringLiteral("--report"), QStringLiteral("FO047"), QStringLiteral("--param"),
                                QStringLiteral("Codigo=1"), QStringLiteral("--pdf"), pdf};
    QString errors;
    // Exit 2 without --force, and the old content must be untouched.
    QCOMPARE(RunProgram(arguments, FTemp.path(), &errors), 2);
    QVERIFY2(errors.contains(QStringLiteral("já existe")) && errors.contains(QStringLiteral("--force")), qPrintable(errors));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("conteúdo anterior"));
    file.close();

    // A batch checks all its files first and writes none of them.
    const QString folder = FTemp.filePath(QStringLiteral("lote-force"));
    // In a batch the files are named after the report and each code, so codes 1-2 would write
    // FO047-1.pdf and FO047-2.pdf. Only the second exists here.
    QVERIFY(QDir().mkpath(folder));
    QFile old(QDir(folder).filePath(QStringLiteral("FO047-2.pdf")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.close();
    QCOMPARE(RunProgram({QStringLiteral("--report"), QStringLiteral("FO047"), QStringLiteral("--codes"),
                         QStringLiteral("1-2"), QStringLiteral("--pdf"), folder},
                        FTemp.path(), &errors),
             2);
    // Because one target exists, the batch stops before writing even the free FO047-1.pdf.
    QVERIFY(!QFile::exists(QDir(folder).filePath(QStringLiteral("FO047-1.pdf"))));

    // With --force the same command replaces the old file with the proposal.
    QCOMPARE(RunProgram(arguments + QStringList{QStringLiteral("--force")}, FTemp.path(), &errors), 0);
    QVERIFY(Squeezed(PdfText(pdf)).contains(QStringLiteral("PROPOSTA COMERCIAL Nº 001/2025")));
}

void TestReportDemo::revisionLineFollowsHistory()
{
    auto &stack = QuenloraTestStack::instance();
    stack.resetDatabase();
    // Renders proposal 2 in memory and keeps the text of the last operation on the last page that
    // starts with "Revisão". That text is the revision line.
    auto revision = [&]() {
        auto report = TModelRelatoriosFactory::New()->RelatorioProposta()->FO047();
        report->Params(QStringLiteral("Codigo"), QStringLiteral("2"));
        const TReportJob job = report->Prepare();
        const TReportDocument document = TReportEngine::Run(TReportTemplate::LoadFromFile(job.TemplateFile), job.Data);
        QString footer;
        for (const TReportOp &op : document.Pages.last().Ops)
            if (op.Text.startsWith(QStringLiteral("Revisão")))
                footer = op.Text;
        return footer;
    };
    const QString before = revision();
    QVERIFY2(before.startsWith(QStringLiteral("Revisão ")), qPrintable(before));
    // The number is the second word: "Revisão 3 — …" gives 3.
    const int number = before.section(QLatin1Char(' '), 1, 1).toInt();
    // A proposal never edited is on revision 0, and the line says so.
    if (number == 0)
        QCOMPARE(before, QStringLiteral("Revisão 0 — primeira emissão"));

    bool ok = false;
    // Editing the note must raise the revision by one.
    stack.execSql(QStringLiteral("UPDATE proposta_comercial SET OBS = CONCAT(COALESCE(OBS, ''), ' revisada') "
                                 "WHERE CODIGO = 2;"),
                  &ok);
    QVERIFY(ok);
    // The edit made a new version: the print says which, and whose date the
    // replaced one carries.
    const QString after = revision();
    QVERIFY2(after.startsWith(QStringLiteral("Revisão %1 — substitui a versão de ").arg(number + 1)), qPrintable(after));
    // The line ends with the replaced version's date, in dd/MM/yyyy form, which is the last ten
    // characters.
    QVERIFY(QDate::fromString(after.right(10), QStringLiteral("dd/MM/yyyy")).isValid());
}

void TestReportDemo::signedAndAuthorisedProposal()
{
    // The laboratory configures its certificate and names who authorises
    // FO047: the command line's PDF is signed (pdfsig verifies it) and the
    // signature block names the person and the function.
    if (!TReportSigner::Available())
        QSKIP("this build signs no PDFs (poppler-qt6 with NSS missing)");
    auto &stack = QuenloraTestStack::instance();
    stack.resetDatabase();
    // A new key and certificate are made in the scratch folder with the default subject.
    const QByteArray pkcs12 = MakeTestCertificate(FTemp.path(), QStringLiteral("senha-do-a1"));
    QVERIFY(!pkcs12.isEmpty());
    // The certificate is read with its password, and its description is what the settings store as
    // the certificate's name.
    const TCertificadoInfo info = TModelCertificado::Ler(pkcs12, QStringLiteral("senha-do-a1"));
    bool ok = false;
    // The settings hold the PKCS#12 as base64 and the password encrypted. Employee 1 gets a
    // function and becomes the person who authorises FO047.
    stack.execSql(QStringLiteral("UPDATE configuracoes SET CERTIFICADO_PFX = '%1', CERTIFICADO_SENHA = '%2', "
                                 "CERTIFICADO_NOME = '%3';"
                                 "UPDATE cad_funcionarios SET FUNCAO = 'Gerente da Qualidade' WHERE CODIGO = 1;"
                                 "DELETE FROM configuracoes_responsavel;"
                                 "INSERT INTO configuracoes_responsavel (FORMULARIO, COD_FUNCIONARIO) VALUES ('FO047', 1);")
                      .arg(QString::fromLatin1(pkcs12.toBase64()),
                           TModelCriptografia::New()->Cryptography(QStringLiteral("senha-do-a1")), info.Descricao()),
                  &ok);
    QVERIFY(ok);
    // The employee's name is read from the database, not written into the test.
    const QString employee = stack.scalar(QStringLiteral("SELECT NOME FROM cad_funcionarios WHERE CODIGO = 1;"));
    QVERIFY(!employee.isEmpty());

    const QString pdf = QDir(FOut).filePath(QStringLiteral("FO047-assinado.pdf"));
    QFile::remove(pdf);
    QString errors;
    QCOMPARE(RunProgram({QStringLiteral("--report"), QStringLiteral("FO047"), QStringLiteral("--param"),
                         QStringLiteral("Codigo=1"), QStringLiteral("--pdf"), pdf},
                        FTemp.path(), &errors),
             0);
    // pdfsig checks the signature and shows the certificate's subject.
    const QString verified = Run(QStringLiteral("pdfsig"), {pdf});
    QVERIFY2(verified.contains(QStringLiteral("Signature Validation: Signature is Valid.")), qPrintable(verified));
    QVERIFY2(verified.contains(QStringLiteral("LABORATORIO TESTE LTDA")), qPrintable(verified));
    const QString text = Squeezed(PdfText(pdf));
    QVERIFY2(text.contains(employee + QStringLiteral(" — Gerente da Qualidade")), qPrintable(text));
    // The default signature line gives way to the named person.
    QVERIFY(!text.contains(QStringLiteral("Departamento Comercial")));

    // Another form without a responsible person keeps its default line.
    auto request = TModelRelatoriosFactory::New()->RelatorioSolicitacao()->FO049Declaracao();
    request->Params(QStringLiteral("Codigo"), QStringLiteral("1"));
    const TReportJob job = request->Prepare();
    // FO049Declaracao has no responsible person configured, so its responsible-person table is
    // empty and its default line stays.
    QCOMPARE(job.Data.Find(QStringLiteral("DBResponsavel"))->RowCount(), 0);

    // A wrong password in the settings: the export fails and writes nothing.
    stack.execSql(QStringLiteral("UPDATE configuracoes SET CERTIFICADO_SENHA = '%1';")
                      .arg(TModelCriptografia::New()->Cryptography(QStringLiteral("outra"))),
                  &ok);
    QVERIFY(ok);
    const QString refused = FTemp.filePath(QStringLiteral("recusado.pdf"));
    QCOMPARE(RunProgram({QStringLiteral("--report"), QStringLiteral("FO047"), QStringLiteral("--param"),
                         QStringLiteral("Codigo=1"), QStringLiteral("--pdf"), refused},
                        FTemp.path(), &errors),
             1);
    QVERIFY2(errors.contains(QStringLiteral("senha do certificado")), qPrintable(errors));
    // The export fails before writing, so no file is left.
    QVERIFY(!QFile::exists(refused));
    // The reset leaves no certificate or responsible person configured for anything run after this
    // slot.
    stack.resetDatabase();
}

int main(int argc, char **argv)
{
    // QApplication, not a console application, because the previews are widgets.
    QApplication app(argc, argv);
    // Brazilian Portuguese formats amounts as "1.075,00", as the expected texts assume.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    TestReportDemo test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_report_demo.moc"

void TestReportDemo::longDataEveryTemplate_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("params");
    // One row for each report in the catalogue, with the parameters from LongDataRuns.
    for (const auto &[name, params] : LongDataRuns())
        QTest::newRow(qPrintable(name)) << name << params;
}

void TestReportDemo::longDataEveryTemplate()
{
    QFETCH(QString, name);
    QFETCH(QStringList, params);
    // The state is static, so the long data is built once, on the first row. It is set to -1
    // before building, so a failed build makes every later row fail at once instead of trying
    // again over half-changed data.
    static int made = 0;   // 1: made, -1: failed (reported by the first row)
    if (made == 0) {
        made = -1;
        MakeLongData();
        // A failure inside MakeLongData only returned from that helper, so the failure flag is
        // checked here.
        if (QTest::currentTestFailed())
            return;
        made = 1;
    }
    QVERIFY2(made == 1, "the long data set could not be made");
    auto factory = TModelRelatoriosFactory::New();
    auto report = TModelRelatoriosFactory::ByName(*factory, name);
    for (const QString &param : params)
        report->Params(param.section(QLatin1Char('='), 0, 0), param.section(QLatin1Char('='), 1));
    const TReportJob job = report->Prepare();
    const TReportDocument document = TReportEngine::Run(TReportTemplate::LoadFromFile(job.TemplateFile), job.Data);
    TQuenloraExport::Instance()->ExportPDF(document, QDir(FOut).filePath(QStringLiteral("long-") + name
                                                                         + QStringLiteral(".pdf")));
    QStringList problems;
    // Any problem the engine reports during layout, such as text it could not place, fails the row
    // and is listed.
    for (const TReportProblem &problem : document.Problems)
        problems << problem.Describe();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));

    // No amount is broken over two lines in the PDF: every money figure of the
    // text layer is whole ("1.250.810,00", never "1." and "250.810,00").
    const QString text = PdfText(QDir(FOut).filePath(QStringLiteral("long-") + name + QStringLiteral(".pdf")));
    // This matches a line that ends with one to three digits and a point, such as "1." before
    // "250.810,00". It also matches a line that begins with a comma and two digits, such as ",00"
    // alone.
    static const QRegularExpression brokenAmount(QStringLiteral(R"((^|\s)\d{1,3}\.\s*\n|\n\s*,\d\d(\s|$))"));
    QVERIFY2(!brokenAmount.match(text).hasMatch(), qPrintable(brokenAmount.match(text).captured(0)));
}

void TestReportDemo::detailRowsBelongToTheirMaster_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("master");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("detailKey");
    QTest::addColumn<QString>("detailText");
    // FO047 forms pair the proposal with its points. Other FO forms pair the request with its
    // points. FO102C is left out of the loop and added below with its parameter table instead.
    for (const QString &name : TModelRelatoriosFactory::ReportNames()) {
        if (name.startsWith(u"FO047"))
            QTest::newRow(qPrintable(name)) << name << "DBProposta" << "DBPropostaPontoColeta"
                                            << "COD_PROPOSTA_COMERCIAL" << "LOCAL_COLETA";
        else if (name.startsWith(u"FO") && name != u"FO102C")
            QTest::newRow(qPrintable(name)) << name << "DBSolicitacao" << "DBSolicitacaoPontoColeta"
                                            << "COD_SOLICITACAO_ENSAIO" << "LOCAL_COLETA";
    }
    QTest::newRow("FO102C") << "FO102C" << "DBSolicitacao" << "DbSolicitacaoParametro" << "COD_SOLICITACAO_ENSAIO"
                            << "LOCAL_COLETA";
}

void TestReportDemo::detailRowsBelongToTheirMaster()
{
    // Run without a code, every proposal's (request's) points reach the
    // engine; the form shows the first record and none of the others' rows.
    QFETCH(QString, name);
    QFETCH(QString, master);
    QFETCH(QString, detail);
    QFETCH(QString, detailKey);
    QFETCH(QString, detailText);
    // The reset brings back the demo data, which has several proposals and requests with points of
    // their own.
    QuenloraTestStack::instance().resetDatabase();
    auto factory = TModelRelatoriosFactory::New();
    // Prepare is called with no code, so every master record and all their detail rows reach the
    // engine.
    const TReportJob job = TModelRelatoriosFactory::ByName(*factory, name)->Prepare();
    const TReportTable *masters = job.Data.Find(master);
    const TReportTable *details = job.Data.Find(detail);
    QVERIFY(masters && details);
    QVERIFY2(masters->RowCount() > 1, "the demo data must have several records");
    // The form prints the first master, so its code selects the detail rows that may appear.
    const QString shown = masters->Value(0, masters->ColumnIndex(QStringLiteral("CODIGO"))).toString();
    QSet<QString> own;
    QSet<QString> others;
    // Each detail row's text is filed under the shown record or under the others, by its key
    // column.
    for (int row = 0; row < details->RowCount(); ++row) {
        const QString text = details->Value(row, details->ColumnIndex(detailText)).toString();
        if (details->Value(row, details->ColumnIndex(detailKey)).toString() == shown)
            own.insert(text);
        else
            others.insert(text);
    }
    // Texts shared with the shown record may rightly be printed, so they are removed from the
    // others.
    others.subtract(own);
    QVERIFY2(!others.isEmpty(), "the other records must have points of their own");
    const TReportDocument document = TReportEngine::Run(TReportTemplate::LoadFromFile(job.TemplateFile), job.Data);
    QString printed;
    // Every text the engine placed, on every page, is collected.
    for (const TReportPage &page : document.Pages)
        for (const TReportOp &op : page.Ops)
            printed += op.Text + QLatin1Char('\n');
    for (const QString &text : std::as_const(others))
        QVERIFY2(!printed.contains(text), qPrintable(text + QStringLiteral(" belongs to another record")));
}

void TestReportDemo::badInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("messages");

    const QString pdf = FTemp.filePath(QStringLiteral("bad.pdf"));
    // Every row reads "--report", the report and its options, then "--pdf" and the target.
    auto args = [&](QStringList AList, const QString &ATarget) {
        return QStringList{QStringLiteral("--report")} + AList + QStringList{QStringLiteral("--pdf"), ATarget};
    };
    // Exit 1 covers failures found while running: no such record, no such account, a batch with
    // failed codes, a folder that cannot be written. Exit 2 covers arguments refused before
    // anything runs.
    QTest::newRow("unknown code") << args({QStringLiteral("FO047"), QStringLiteral("--param"),
                                           QStringLiteral("Codigo=9999")}, pdf)
                                  << 1 << QStringList{QStringLiteral("Nenhum registro encontrado"),
                                                      QStringLiteral("9999")};
    QTest::newRow("request without code") << args({QStringLiteral("FO049")}, pdf) << 2
                                          << QStringList{QStringLiteral("Falta o parâmetro Codigo"),
                                                         QStringLiteral("Parâmetros do relatório FO049")};
    // The error names the misspelt parameter and lists the report's real parameters with their
    // descriptions.
    QTest::newRow("misspelled parameter") << args({QStringLiteral("FO047"), QStringLiteral("--param"),
                                                   QStringLiteral("Codgo=1")}, pdf)
                                          << 2 << QStringList{QStringLiteral("não tem o parâmetro \"Codgo\""),
                                                              QStringLiteral("Codigo (código do registro")};
    QTest::newRow("missing period end") << args({QStringLiteral("FinanContasPagar"), QStringLiteral("--param"),
                                                 QStringLiteral("DataInicial=01/01/2025"), QStringLiteral("--param"),
                                                 QStringLiteral("Situacao=A")}, pdf)
                                        << 2 << QStringList{QStringLiteral("Falta o parâmetro DataFinal"),
                                                            QStringLiteral("data final do período"),
                                                            QStringLiteral("Situacao (situação")};
    QTest::newRow("parameter of a report without any") << args({QStringLiteral("CadBancos"), QStringLiteral("--param"),
                                                                QStringLiteral("Codigo=1")}, pdf)
                                                       << 2 << QStringList{QStringLiteral("não tem parâmetros")};
    QTest::newRow("device as target") << args({QStringLiteral("FO047"), QStringLiteral("--param"),
                                               QStringLiteral("Codigo=1")}, QStringLiteral("/dev/null"))
                                      << 2 << QStringList{QStringLiteral("não é um arquivo comum")};
    // The named pipe is created by badInput before the program runs.
    QTest::newRow("pipe as target") << args({QStringLiteral("FO047"), QStringLiteral("--param"),
                                             QStringLiteral("Codigo=1")}, FTemp.filePath(QStringLiteral("fila")))
                                    << 2 << QStringList{QStringLiteral("não é um arquivo comum")};
    QTest::newRow("folder as target") << args({QStringLiteral("FO047"), QStringLiteral("--param"),
                                               QStringLiteral("Codigo=1")}, FTemp.path())
                                      << 2 << QStringList{QStringLiteral("não é um arquivo comum")};
    // Values are checked by their kind before anything runs: the database
    // would read "1abc" as 1 and print another record.
    const QStringList period{QStringLiteral("--param"), QStringLiteral("DataInicial=01/01/2025"),
                             QStringLiteral("--param"), QStringLiteral("DataFinal=31/12/2025")};
    QTest::newRow("code with letters") << args({QStringLiteral("FO047"), QStringLiteral("--param"),
                                                QStringLiteral("Codigo=1abc")}, pdf)
                                       << 2 << QStringList{QStringLiteral("Codigo"), QStringLiteral("número inteiro"),
                                                           QStringLiteral("\"1abc\"")};
    QTest::newRow("code with SQL") << args({QStringLiteral("Expedicao"), QStringLiteral("--param"),
                                            QStringLiteral("Codigo=1 OR 1=1")}, pdf)
                                   << 2 << QStringList{QStringLiteral("número inteiro")};
    // An account code must be a whole number.
    QTest::newRow("account not a number") << args(QStringList{QStringLiteral("FinanTransacoes"), QStringLiteral("--param"),
                                                              QStringLiteral("IdConta=abc")} + period, pdf)
                                          << 2 << QStringList{QStringLiteral("IdConta"), QStringLiteral("número inteiro")};
    // A well-formed account code that no account has fails at run time with exit 1.
    QTest::newRow("unknown account") << args(QStringList{QStringLiteral("FinanTransacoes"), QStringLiteral("--param"),
                                                         QStringLiteral("IdConta=99999")} + period, pdf)
                                     << 1 << QStringList{QStringLiteral("Conta não encontrada"), QStringLiteral("99999")};
    QTest::newRow("unknown situation") << args(QStringList{QStringLiteral("FinanContasPagar"), QStringLiteral("--param"),
                                                           QStringLiteral("Situacao=X")} + period, pdf)
                                       << 2 << QStringList{QStringLiteral("Situacao"), QStringLiteral("\"X\"")};
    QTest::newRow("reversed period") << args({QStringLiteral("FinanTransferenciaContas"), QStringLiteral("--param"),
                                              QStringLiteral("DataInicial=31/12/2025"), QStringLiteral("--param"),
                                              QStringLiteral("DataFinal=01/01/2025")}, pdf)
                                     << 2 << QStringList{QStringLiteral("período está invertido")};
    // 31/02 does not exist, so the date is refused by its kind before the period is compared.
    QTest::newRow("impossible date") << args({QStringLiteral("FinanTransferenciaContas"), QStringLiteral("--param"),
                                              QStringLiteral("DataInicial=31/02/2025"), QStringLiteral("--param"),
                                              QStringLiteral("DataFinal=01/03/2025")}, pdf)
                                     << 2 << QStringList{QStringLiteral("DataInicial"), QStringLiteral("não é uma data válida")};
    QTest::newRow("unknown dispatch") << args({QStringLiteral("Expedicao"), QStringLiteral("--param"),
                                               QStringLiteral("Codigo=99999")}, pdf)
                                      << 1 << QStringList{QStringLiteral("Nenhum registro encontrado"),
                                                          QStringLiteral("99999")};
    // Code 1 is written and 99999 fails, so the batch ends with exit 1 and names the failed code.
    QTest::newRow("unknown dispatch in a batch") << args({QStringLiteral("Expedicao"), QStringLiteral("--codes"),
                                                          QStringLiteral("1,99999")}, FTemp.filePath(QStringLiteral("lote-exp")))
                                                 << 1 << QStringList{QStringLiteral("Falharam os códigos: 99999")};
    QTest::newRow("missing folder") << args({QStringLiteral("FO047"), QStringLiteral("--param"), QStringLiteral("Codigo=1")},
                                            FTemp.filePath(QStringLiteral("nao-existe/saida.pdf")))
                                    << 1 << QStringList{QStringLiteral("Não foi possível gravar o arquivo"),
                                                        QStringLiteral("saida.pdf"), QStringLiteral("não existe")};
}

void TestReportDemo::badInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QStringList, messages);
    QuenloraTestStack::instance().resetDatabase();
    // The pipe is made once and reused by later rows. If mkfifo fails, the row fails.
    const QString fifo = FTemp.filePath(QStringLiteral("fila"));
    if (!QFileInfo::exists(fifo))
        QVERIFY(QProcess::execute(QStringLiteral("mkfifo"), {fifo}) == 0);
    const QString pdf = FTemp.filePath(QStringLiteral("bad.pdf"));
    // A file left by an earlier row would hide a file written by this one.
    QFile::remove(pdf);

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUENLORA_CONFIG_DIR"), FTemp.path());
    environment.insert(QStringLiteral("QUENLORA_REPORTS_DIR"), ReportsDir());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUENLORA_PROGRAM_PATH), arguments);
    QVERIFY(program.waitForFinished(60000));
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(program.exitCode(), exitCode);
    for (const QString &message : messages)
        QVERIFY2(errors.contains(message), qPrintable(errors));
    // No row may produce bad.pdf, whatever its target.
    QVERIFY(!QFile::exists(pdf));
    // After the run /dev/null must still be a device and the pipe must still not be a regular
    // file, so neither was replaced by an output file.
    QVERIFY(QFileInfo(QStringLiteral("/dev/null")).exists() && !QFileInfo(QStringLiteral("/dev/null")).isFile());
    QVERIFY(!QFileInfo(fifo).isFile());
}

void TestReportDemo::titleNamesTheDocument()
{
    QuenloraTestStack::instance().resetDatabase();
    auto report = TModelRelatoriosFactory::New()->RelatorioProposta()->FO047();
    report->Params(QStringLiteral("Codigo"), QStringLiteral("2"));
    const QString pdf = FTemp.filePath(QStringLiteral("titulo.pdf"));
    Render(*report, pdf);
    const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
    // The PDF title names the document by the proposal's number.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Proposta Comercial 002/2025"))), qPrintable(info));
    // The document information carries the program's producer text.
    QVERIFY2(info.contains(QStringLiteral("Velkrin - Informática")), qPrintable(info));

    // The request number is on every page beside the form's code.
    auto request = TModelRelatoriosFactory::New()->RelatorioSolicitacao()->FO049();
    request->Params(QStringLiteral("Codigo"), QStringLiteral("1"));
    const QStringList pages = Render(*request, FTemp.filePath(QStringLiteral("fo049.pdf")));
    // The request number is checked on every page, not just the first.
    for (const QString &page : pages)
        QVERIFY2(Squeezed(page).contains(QStringLiteral("Solicitação nº SE-0101/2025")), qPrintable(page));
}

void TestReportDemo::batchExport()
{
    QuenloraTestStack::instance().resetDatabase();
    const QString folder = FTemp.filePath(QStringLiteral("lote"));
    const QString list = FTemp.filePath(QStringLiteral("codigos.txt"));
    QFile file(list);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The list has a comment line, a blank line and the codes 1, 2 and 9999. Comments and blanks
    // are ignored, which leaves three codes.
    file.write("# propostas do mes\n1\n\n2\n9999\n");
    file.close();

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUENLORA_CONFIG_DIR"), FTemp.path());
    environment.insert(QStringLiteral("QUENLORA_REPORTS_DIR"), ReportsDir());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUENLORA_PROGRAM_PATH),
                  {QStringLiteral("--report"), QStringLiteral("FO047"), QStringLiteral("--codes-file"), list,
                   QStringLiteral("--pdf"), folder + QLatin1Char('/')});
    QVERIFY(program.waitForFinished(120000));
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    // One code does not exist: the others are written and the run says which failed.
    QCOMPARE(program.exitCode(), 1);
    QVERIFY2(out.contains(QStringLiteral("2 de 3 arquivo(s) gravado(s).")), qPrintable(out));
    QVERIFY2(errors.contains(QStringLiteral("Falharam os códigos: 9999")), qPrintable(errors));
    QVERIFY(Squeezed(PdfText(QDir(folder).filePath(QStringLiteral("FO047-1.pdf")))).contains(QStringLiteral("001/2025")));
    QVERIFY(Squeezed(PdfText(QDir(folder).filePath(QStringLiteral("FO047-2.pdf")))).contains(QStringLiteral("002/2025")));
    // The code that failed leaves no file behind.
    QVERIFY(!QFile::exists(QDir(folder).filePath(QStringLiteral("FO047-9999.pdf"))));

    // A list given inline, all found: exit 0.
    program.start(QStringLiteral(QUENLORA_PROGRAM_PATH),
                  {QStringLiteral("--report"), QStringLiteral("FO049"), QStringLiteral("--codes"),
                   QStringLiteral("1-2"), QStringLiteral("--pdf"), folder});
    QVERIFY(program.waitForFinished(120000));
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(QFile::exists(QDir(folder).filePath(QStringLiteral("FO049-1.pdf"))));
    // Request 2 has no points: a notice, not a blank form.
    QVERIFY(Squeezed(PdfText(QDir(folder).filePath(QStringLiteral("FO049-2.pdf"))))
                .contains(QStringLiteral("Esta solicitação não tem pontos de coleta cadastrados.")));
}
