#pragma once

#include "model/reports/TReportData.h"

#include <QString>

#include <memory>

// What a report object hands to the report engine: its template file and the
// data sets it gathered, by their catalogue names.
struct TReportJob {
    QString Name;           // catalogue name, e.g. "FO047"
    QString TemplateFile;   // absolute path of the template
    TReportData Data;
};

// A printed form or listing.
class iModelRelatorio {
public:
    virtual ~iModelRelatorio() = default;
    // Passes a parameter to every report query of the object, the main one
    // first. Raises "Query não disponível para adicionar parâmetros." when the
    // object has no main query.
    virtual iModelRelatorio &Params(const QString &aParam, const QString &aValue) = 0;
    // Runs the queries (consuming the parameters), loads the template and shows
    // the modal preview; returns when the user closes it. A missing template
    // raises ExceptionQuenlora naming the file, and no preview opens.
    virtual void ShowReport() = 0;

    // Runs the queries (consuming the parameters) and returns what the engine
    // needs; used by ShowReport, the command-line export and tests.
    virtual TReportJob Prepare() = 0;
    // Runs the queries and writes the report as a PDF file, without a window.
    virtual void ExportPDF(const QString &AFileName) = 0;
};

class iRelatoriosProposta {
public:
    virtual ~iRelatoriosProposta() = default;
    virtual std::shared_ptr<iModelRelatorio> FO047() = 0;
    virtual std::shared_ptr<iModelRelatorio> FO047Assinatura() = 0;
    virtual std::shared_ptr<iModelRelatorio> FO047ValorPontoColeta() = 0;
    virtual std::shared_ptr<iModelRelatorio> FO047ValorTotal() = 0;
    virtual std::shared_ptr<iModelRelatorio> FO047ValorUnitario() = 0;
};

class iRelatoriosSolicitacao {
public:
    virtual ~iRelatoriosSolicitacao() = default;
    virtual std::shared_ptr<iModelRelatorio> FO005() = 0;
    virtual std::shared_ptr<iModelRelatorio> FO049() = 0;
    virtual std::shared_ptr<iModelRelatorio> FO049A() = 0;
    virtual std::shared_ptr<iModelRelatorio> FO049AIncerteza() = 0;
    virtual std::shared_ptr<iModelRelatorio> FO049Declaracao() = 0;
    virtual std::shared_ptr<iModelRelatorio> FO102A() = 0;
    virtual std::shared_ptr<iModelRelatorio> FO102B() = 0;
    virtual std::shared_ptr<iModelRelatorio> FO102C() = 0;
    virtual std::shared_ptr<iModelRelatorio> FO102D() = 0;
};

// Every report object, each created on first request and the same afterwards.
class iModelRelatoriosFactory {
public:
    virtual ~iModelRelatoriosFactory() = default;
    virtual std::shared_ptr<iModelRelatorio> RelatorioCadAnalise() = 0;
    virtual std::shared_ptr<iModelRelatorio> RelatorioCadBancos() = 0;
    virtual std::shared_ptr<iModelRelatorio> RelatorioCadClientes() = 0;
    virtual std::shared_ptr<iModelRelatorio> RelatorioCadCondicaoPagamento() = 0;
    virtual std::shared_ptr<iModelRelatorio> RelatorioCadConsideracoes() = 0;
    virtual std::shared_ptr<iModelRelatorio> RelatorioCadContas() = 0;
    virtual std::shared_ptr<iModelRelatorio> RelatorioCadEngenheiro() = 0;
    virtual std::shared_ptr<iModelRelatorio> RelatorioCadFormaPagamento() = 0;
    virtual std::shared_ptr<iModelRelatorio> RelatorioCadFornecedor() = 0;
    virtual std::shared_ptr<iModelRelatorio> RelatorioCadFuncionarios() = 0;
    virtual std::shared_ptr<iModelRelatorio> RelatorioCadMatriz() = 0;
    virtual std::shared_ptr<iModelRelatorio> RelatorioCadParametros() = 0;
    virtual std::shared_ptr<iModelRelatorio> RelatorioCadPatrimonio() = 0;
    virtual std::shared_ptr<iModelRelatorio> RelatorioCadPortaria() = 0;
    virtual std::shared_ptr<iModelRelatorio> RelatorioExpedicao() = 0;
    virtual std::shared_ptr<iModelRelatorio> RelatorioFinanContasPagar() = 0;
    virtual std::shared_ptr<iModelRelatorio> RelatorioFinanContasReceber() = 0;
    virtual std::shared_ptr<iModelRelatorio> RelatorioFinanTransferenciaContas() = 0;
    virtual std::shared_ptr<iModelRelatorio> RelatorioFinanTransacoes() = 0;
    virtual std::shared_ptr<iRelatoriosProposta> RelatorioProposta() = 0;
    virtual std::shared_ptr<iRelatoriosSolicitacao> RelatorioSolicitacao() = 0;
};
