#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/reports/TQueryRelatorios.h"
#include "model/reports/iModelRelatorio.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class TDataSet;

// Shows a prepared report (preview) and writes one as PDF. The report engine
// of the widgets layer installs both when the program's export object is
// created (TQuenloraExport), so this GUI-free layer never links widgets.
using TReportPresenter = std::function<void(const TReportJob &)>;
using TReportPdfWriter = std::function<void(const TReportJob &, const QString &)>;

// A parameter that a report's queries understand, with the words a person
// needs to give it.
struct TReportParam {
    enum class Kind { Code, Date, Situation };
    QString Name;        // as passed to Params ("DataInicial")
    QString Caption;     // in Portuguese ("data inicial, dd/mm/aaaa")
    bool Required = false;
    Kind Type = Kind::Code;
};

// A report object: its queries (the issuer and the configuration first, then
// its own data sets in catalogue order), its template, and the parameters of
// its next run. The concrete classes below only name their template and data
// sets.
class TModelRelatorio : public iModelRelatorio {
public:
    QUENLORA_UNIT("TModelRelatorio", "Quenlora.Model.Relatorios")

    using TQueryGetter = std::shared_ptr<iQueryRelatorios> (iQueryRelatoriosFactory::*)();
    struct TDataSetEntry {
        QString Name;
        TQueryGetter Query;
    };

    TModelRelatorio(QString AName, QString ATemplate, const QList<TDataSetEntry> &ADataSets,
                    TReportQueryMaker AMaker = {});

    iModelRelatorio &Params(const QString &aParam, const QString &aValue) override;
    void ShowReport() override;
    TReportJob Prepare() override;
    void ExportPDF(const QString &AFileName) override;

    const QString &Name() const { return FName; }
    // The parameters the report's queries understand.
    QList<TReportParam> Parametros() const;
    // A record-level form (one proposal, one request): it prints one record
    // and needs its code.
    bool RecordLevel() const;
    // Checks a set of parameter names before a run: an unknown or a missing
    // one raises ExceptionQuenlora naming it in Portuguese and listing the
    // report's parameters.
    void CheckParams(const QStringList &ANames) const;
    // Checks the values of a run's parameters by their kind before anything
    // is read: codes are whole numbers, dates real dates (dd/mm/aaaa) and a
    // period never ends before it starts, a situation is one of the known
    // ones. Raises ExceptionQuenlora naming the parameter and what it takes.
    void CheckValues(const QList<QPair<QString, QString>> &AParams) const;
    // Template path relative to the reports folder ("Proposta/FO047/FO047.qrt").
    const QString &TemplatePath() const { return FTemplate; }

    // The folder of the templates: QUENLORA_REPORTS_DIR when set, else the
    // folder given to SetReportsDir, else "reports" beside the program.
    static QString ReportsDir();
    static void SetReportsDir(const QString &ADir);
    static void SetEngine(TReportPresenter APresenter, TReportPdfWriter APdfWriter);

    // Copies an opened data set into a report table (money as numbers).
    static TReportTable TableFromDataSet(const QString &AName, const TDataSet &ADataSet);

private:
    QString FName;
    QString FTemplate;
    std::shared_ptr<iQueryRelatoriosFactory> FQueries;
    std::shared_ptr<iQueryRelatorios> FCadEmitente;
    std::shared_ptr<iQueryRelatorios> FCadConfiguracoes;
    QList<QPair<QString, std::shared_ptr<iQueryRelatorios>>> FDataSets;   // main query first
    QList<QPair<QString, QString>> FGiven;   // the parameters of the next run, printed as DBFiltro
};

#define QUENLORA_REPORT_OBJECT(Suffix)                                                              \
    class TModelRelatorio##Suffix final : public TModelRelatorio {                                  \
    public:                                                                                         \
        [[nodiscard]] static std::shared_ptr<iModelRelatorio> New(TReportQueryMaker AMaker = {});   \
        explicit TModelRelatorio##Suffix(TReportQueryMaker AMaker);                                 \
    };

QUENLORA_REPORT_OBJECT(CadAnalise)
QUENLORA_REPORT_OBJECT(CadBancos)
QUENLORA_REPORT_OBJECT(CadClientes)
QUENLORA_REPORT_OBJECT(CadCondicaoPagamento)
QUENLORA_REPORT_OBJECT(CadConsideracao)
QUENLORA_REPORT_OBJECT(CadContas)
QUENLORA_REPORT_OBJECT(CadEngenheiro)
QUENLORA_REPORT_OBJECT(CadFormaPagamento)
QUENLORA_REPORT_OBJECT(CadFornecedor)
QUENLORA_REPORT_OBJECT(CadFuncionarios)
QUENLORA_REPORT_OBJECT(CadMatriz)
QUENLORA_REPORT_OBJECT(CadParametros)
QUENLORA_REPORT_OBJECT(CadPatrimonio)
QUENLORA_REPORT_OBJECT(CadPortaria)
QUENLORA_REPORT_OBJECT(Expedicao)
QUENLORA_REPORT_OBJECT(FinanContasPagar)
QUENLORA_REPORT_OBJECT(FinanContasReceber)
QUENLORA_REPORT_OBJECT(FinanTransacoes)
QUENLORA_REPORT_OBJECT(FinanTransferenciaContas)
QUENLORA_REPORT_OBJECT(FO047)
QUENLORA_REPORT_OBJECT(FO047Assinatura)
QUENLORA_REPORT_OBJECT(FO047ValorPontoColeta)
QUENLORA_REPORT_OBJECT(FO047ValorTotal)
QUENLORA_REPORT_OBJECT(FO047ValorUnitario)
QUENLORA_REPORT_OBJECT(FO005)
QUENLORA_REPORT_OBJECT(FO049)
QUENLORA_REPORT_OBJECT(FO049A)
QUENLORA_REPORT_OBJECT(FO049AIncerteza)
QUENLORA_REPORT_OBJECT(FO049Declaracao)
QUENLORA_REPORT_OBJECT(FO102A)
QUENLORA_REPORT_OBJECT(FO102B)
QUENLORA_REPORT_OBJECT(FO102C)
QUENLORA_REPORT_OBJECT(FO102D)

#undef QUENLORA_REPORT_OBJECT

class TRelatoriosProposta final : public iRelatoriosProposta {
public:
    [[nodiscard]] static std::shared_ptr<iRelatoriosProposta> New(TReportQueryMaker AMaker = {});
    explicit TRelatoriosProposta(TReportQueryMaker AMaker);
    std::shared_ptr<iModelRelatorio> FO047() override;
    std::shared_ptr<iModelRelatorio> FO047Assinatura() override;
    std::shared_ptr<iModelRelatorio> FO047ValorPontoColeta() override;
    std::shared_ptr<iModelRelatorio> FO047ValorTotal() override;
    std::shared_ptr<iModelRelatorio> FO047ValorUnitario() override;

private:
    TReportQueryMaker FMaker;
    std::shared_ptr<iModelRelatorio> FFO047, FFO047Assinatura, FFO047ValorPontoColeta, FFO047ValorTotal,
        FFO047ValorUnitario;
};

class TRelatoriosSolicitacao final : public iRelatoriosSolicitacao {
public:
    [[nodiscard]] static std::shared_ptr<iRelatoriosSolicitacao> New(TReportQueryMaker AMaker = {});
    explicit TRelatoriosSolicitacao(TReportQueryMaker AMaker);
    std::shared_ptr<iModelRelatorio> FO005() override;
    std::shared_ptr<iModelRelatorio> FO049() override;
    std::shared_ptr<iModelRelatorio> FO049A() override;
    std::shared_ptr<iModelRelatorio> FO049AIncerteza() override;
    std::shared_ptr<iModelRelatorio> FO049Declaracao() override;
    std::shared_ptr<iModelRelatorio> FO102A() override;
    std::shared_ptr<iModelRelatorio> FO102B() override;
    std::shared_ptr<iModelRelatorio> FO102C() override;
    std::shared_ptr<iModelRelatorio> FO102D() override;

private:
    TReportQueryMaker FMaker;
    std::shared_ptr<iModelRelatorio> FFO005, FFO049, FFO049A, FFO049AIncerteza, FFO049Declaracao, FFO102A, FFO102B,
        FFO102C, FFO102D;
};

class TModelRelatoriosFactory final : public iModelRelatoriosFactory {
public:
    QUENLORA_UNIT("TModelRelatoriosFactory", "Quenlora.Model.Relatorios")

    // Without a maker, every report query gets its own query object from the
    // connection layer (settings from "appConfig.ini").
    [[nodiscard]] static std::shared_ptr<iModelRelatoriosFactory> New(TReportQueryMaker AMaker = {});
    explicit TModelRelatoriosFactory(TReportQueryMaker AMaker);

    std::shared_ptr<iModelRelatorio> RelatorioCadAnalise() override;
    std::shared_ptr<iModelRelatorio> RelatorioCadBancos() override;
    std::shared_ptr<iModelRelatorio> RelatorioCadClientes() override;
    std::shared_ptr<iModelRelatorio> RelatorioCadCondicaoPagamento() override;
    std::shared_ptr<iModelRelatorio> RelatorioCadConsideracoes() override;
    std::shared_ptr<iModelRelatorio> RelatorioCadContas() override;
    std::shared_ptr<iModelRelatorio> RelatorioCadEngenheiro() override;
    std::shared_ptr<iModelRelatorio> RelatorioCadFormaPagamento() override;
    std::shared_ptr<iModelRelatorio> RelatorioCadFornecedor() override;
    std::shared_ptr<iModelRelatorio> RelatorioCadFuncionarios() override;
    std::shared_ptr<iModelRelatorio> RelatorioCadMatriz() override;
    std::shared_ptr<iModelRelatorio> RelatorioCadParametros() override;
    std::shared_ptr<iModelRelatorio> RelatorioCadPatrimonio() override;
    std::shared_ptr<iModelRelatorio> RelatorioCadPortaria() override;
    std::shared_ptr<iModelRelatorio> RelatorioExpedicao() override;
    std::shared_ptr<iModelRelatorio> RelatorioFinanContasPagar() override;
    std::shared_ptr<iModelRelatorio> RelatorioFinanContasReceber() override;
    std::shared_ptr<iModelRelatorio> RelatorioFinanTransferenciaContas() override;
    std::shared_ptr<iModelRelatorio> RelatorioFinanTransacoes() override;
    std::shared_ptr<iRelatoriosProposta> RelatorioProposta() override;
    std::shared_ptr<iRelatoriosSolicitacao> RelatorioSolicitacao() override;

    // The catalogue names of every report ("CadBancos", "FO047", ...).
    static QStringList ReportNames();
    // A report by catalogue name (without regard to case); raises
    // ExceptionQuenlora listing the names for an unknown one.
    static std::shared_ptr<iModelRelatorio> ByName(iModelRelatoriosFactory &AFactory, const QString &AName);

private:
    TReportQueryMaker FMaker;
    std::shared_ptr<iModelRelatorio> FCadAnalise, FCadBancos, FCadClientes, FCadCondicaoPagamento,
        FCadConsideracoes, FCadContas, FCadEngenheiro, FCadFormaPagamento, FCadFornecedor, FCadFuncionarios,
        FCadMatriz, FCadParametros, FCadPatrimonio, FCadPortaria, FExpedicao, FFinanContasPagar,
        FFinanContasReceber, FFinanTransferenciaContas, FFinanTransacoes;
    std::shared_ptr<iRelatoriosProposta> FProposta;
    std::shared_ptr<iRelatoriosSolicitacao> FSolicitacao;
};
