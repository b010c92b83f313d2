#pragma once

#include <QString>

#include <memory>

class TDataSet;
class iModelConnectionQuery;

// A report query's next run, handed over so that several queries open in
// one request.
struct TReportOpen {
    iModelConnectionQuery *Query = nullptr;   // owned by the report query
    QString SQL;                              // its parameters are recorded on Query
};

// A report query: one read-only statement shaped for printing, with the
// parameters of its next run.
class iQueryRelatorios {
public:
    virtual ~iQueryRelatorios() = default;
    // Runs the statement (filtered by the pending parameters, or unfiltered
    // when none are pending) and returns the opened data set, owned by the
    // query. The pending parameters are consumed, also when the run fails.
    // Raises "Erro ao adicionar os parâmetros. Retorno do servidor: ..." when
    // a parameter cannot be passed; opening errors come from the query layer.
    virtual TDataSet &DataSet() = 0;
    // Records a parameter for the next DataSet. Recording a name twice before
    // a run raises ExceptionQuenlora.
    virtual iQueryRelatorios &Params(const QString &aParam, const QString &aValue) = 0;
    // As DataSet, without the request: records the pending parameters on the
    // query and names the statement to open. The caller opens it (see
    // TModelConnectionQueryRDW::OpenSeveral) and reads OpenedDataSet().
    virtual TReportOpen TakeOpen() = 0;
    [[nodiscard]] virtual TDataSet &OpenedDataSet() = 0;
};

// Hands out the report queries, each created on first request and the same
// object afterwards.
class iQueryRelatoriosFactory {
public:
    virtual ~iQueryRelatoriosFactory() = default;
    virtual std::shared_ptr<iQueryRelatorios> QueryCadAnalise() = 0;
    virtual std::shared_ptr<iQueryRelatorios> QueryCadBancos() = 0;
    virtual std::shared_ptr<iQueryRelatorios> QueryCadClientes() = 0;
    virtual std::shared_ptr<iQueryRelatorios> QueryCadClientesEngenheiro() = 0;
    virtual std::shared_ptr<iQueryRelatorios> QueryCadCondicaoPagamento() = 0;
    virtual std::shared_ptr<iQueryRelatorios> QueryCadConfiguracoes() = 0;
    virtual std::shared_ptr<iQueryRelatorios> QueryCadConsideracoes() = 0;
    virtual std::shared_ptr<iQueryRelatorios> QueryCadContas() = 0;
    virtual std::shared_ptr<iQueryRelatorios> QueryCadEngenheiro() = 0;
    virtual std::shared_ptr<iQueryRelatorios> QueryCadEmitente() = 0;
    virtual std::shared_ptr<iQueryRelatorios> QueryCadFormaPagamento() = 0;
    virtual std::shared_ptr<iQueryRelatorios> QueryCadFornecedor() = 0;
    virtual std::shared_ptr<iQueryRelatorios> QueryCadFuncionarios() = 0;
    virtual std::shared_ptr<iQueryRelatorios> QueryCadMatriz() = 0;
    virtual std::shared_ptr<iQueryRelatorios> QueryCadParametros() = 0;
    virtual std::shared_ptr<iQueryRelatorios> QueryCadPatrimonio() = 0;
    virtual std::shared_ptr<iQueryRelatorios> QueryCadPortaria() = 0;
    virtual std::shared_ptr<iQueryRelatorios> QueryCadPortariaParams() = 0;
    virtual std::shared_ptr<iQueryRelatorios> QueryExpedicaoSaida() = 0;
    virtual std::shared_ptr<iQueryRelatorios> QueryExpedicaoPatrimonio() = 0;
    virtual std::shared_ptr<iQueryRelatorios> QueryFinanContasPagar() = 0;
    virtual std::shared_ptr<iQueryRelatorios> QueryFinanContasReceber() = 0;
    virtual std::shared_ptr<iQueryRelatorios> QueryFinanTransferenciaContas() = 0;
    virtual std::shared_ptr<iQueryRelatorios> QueryFinanTransacoes() = 0;
    virtual std::shared_ptr<iQueryRelatorios> QueryProposta() = 0;
    virtual std::shared_ptr<iQueryRelatorios> QueryPropostaConsideracao() = 0;
    virtual std::shared_ptr<iQueryRelatorios> QueryPropostaParametro() = 0;
    virtual std::shared_ptr<iQueryRelatorios> QueryPropostaPontoColeta() = 0;
    virtual std::shared_ptr<iQueryRelatorios> QuerySolicitacao() = 0;
    virtual std::shared_ptr<iQueryRelatorios> QuerySolicitacaoAnalise() = 0;
    virtual std::shared_ptr<iQueryRelatorios> QuerySolicitacaoParametro() = 0;
    virtual std::shared_ptr<iQueryRelatorios> QuerySolicitacaoPontoColeta() = 0;
    // The revision of a proposal (request) from its history: REVISAO counts
    // the versions saved after the first, SUBSTITUI is the date of the
    // version this one replaces (dd/mm/aaaa; empty for the first issue).
    virtual std::shared_ptr<iQueryRelatorios> QueryPropostaRevisao() = 0;
    virtual std::shared_ptr<iQueryRelatorios> QuerySolicitacaoRevisao() = 0;
    // Who authorises each quality form: FORMULARIO ("FO047"), the employee's
    // NOME and FUNCAO, as the general settings name them.
    virtual std::shared_ptr<iQueryRelatorios> QueryResponsavel() = 0;
};
