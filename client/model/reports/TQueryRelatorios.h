/*
 * Declares the shared body of the report queries, one final subclass per report and a factory with
 * one accessor per report. Each subclass is stamped out by a macro and differs from the base only
 * in its constructor and its static New. The base takes a maker that yields the query object,
 * keeps the filtered and unfiltered statements, and records each Params call as a name/value pair.
 * The factory stores one maker and one pointer slot per report, and hands each report query out
 * through the iQueryRelatorios interface.
 */
#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/reports/iQueryRelatorios.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

// A forward declaration is enough here, because this header only holds the type through
// std::shared_ptr and in the maker's return type.
class iModelConnectionQuery;

// Makes the query object (with its own connection) behind each report query.
using TReportQueryMaker = std::function<std::shared_ptr<iModelConnectionQuery>()>;

// The common body of every report query: a filtered statement run when
// parameters are pending and the same statement without its WHERE condition
// otherwise. The concrete classes below only name their statements.
class TQueryRelatorios : public iQueryRelatorios {
public:
    QUENLORA_UNIT("TQueryRelatorios", "Quenlora.Model.Relatorios.Query")

    TDataSet &DataSet() override;
    // Returns the query itself, so several parameters can be set in one chained expression before
    // the data set is opened.
    iQueryRelatorios &Params(const QString &aParam, const QString &aValue) override;
    TReportOpen TakeOpen() override;
    TDataSet &OpenedDataSet() override;

    // Both accessors return references into this object, so they stay valid only while the query
    // lives.
    const QString &FilteredSQL() const { return FFilteredSQL; }
    const QString &UnfilteredSQL() const { return FUnfilteredSQL; }

protected:
    // AMaker is called once, now: the query object lives with this object.
    TQueryRelatorios(const TReportQueryMaker &AMaker, QString AFilteredSQL, QString AUnfilteredSQL);

private:
    // The maker produces this once, in the constructor. Shared ownership keeps the query object
    // alive for as long as this holder lives, even if the maker hands the same object to others.
    std::shared_ptr<iModelConnectionQuery> FQuery;
    // A list of pairs, rather than a hash, keeps the order in which Params was called and can hold
    // the same name more than once.
    QList<QPair<QString, QString>> FParamsList;   // in the order given
    QString FFilteredSQL;
    QString FUnfilteredSQL;
};

// For example, QUENLORA_REPORT_QUERY(CadBancos) declares the final class
// TQueryRelatoriosCadBancos, with a static New that returns it as the interface and an explicit
// constructor that takes the maker. The macro is undefined after the list, so the name does not
// reach files that include this header.
#define QUENLORA_REPORT_QUERY(Suffix)                                                              \
    class TQueryRelatorios##Suffix final : public TQueryRelatorios {                               \
    public:                                                                                        \
        [[nodiscard]] static std::shared_ptr<iQueryRelatorios> New(const TReportQueryMaker &AMaker); \
        explicit TQueryRelatorios##Suffix(const TReportQueryMaker &AMaker);                        \
    };

// Each line below declares one concrete report query class.
QUENLORA_REPORT_QUERY(CadAnalise)
QUENLORA_REPORT_QUERY(CadBancos)
QUENLORA_REPORT_QUERY(CadClientes)
QUENLORA_REPORT_QUERY(CadEgenheiro)
QUENLORA_REPORT_QUERY(CadCondicaoPagamento)
QUENLORA_REPORT_QUERY(CadConfiguracoes)
QUENLORA_REPORT_QUERY(CadConsideracoes)
QUENLORA_REPORT_QUERY(CadContas)
QUENLORA_REPORT_QUERY(CadEngenheiro)
QUENLORA_REPORT_QUERY(CadEmitente)
QUENLORA_REPORT_QUERY(CadFormaPagamento)
QUENLORA_REPORT_QUERY(CadFornecedor)
QUENLORA_REPORT_QUERY(CadFuncionarios)
QUENLORA_REPORT_QUERY(CadMatriz)
QUENLORA_REPORT_QUERY(CadParametros)
QUENLORA_REPORT_QUERY(CadPatrimonio)
QUENLORA_REPORT_QUERY(CadPortaria)
QUENLORA_REPORT_QUERY(CadPortariaParams)
QUENLORA_REPORT_QUERY(ExpedicaoSaida)
QUENLORA_REPORT_QUERY(ExpedicaoPatrimonio)
QUENLORA_REPORT_QUERY(FinanContasPagar)
QUENLORA_REPORT_QUERY(FinanContasReceber)
QUENLORA_REPORT_QUERY(FinanTransferenciaContas)
QUENLORA_REPORT_QUERY(FinanTransacoes)
QUENLORA_REPORT_QUERY(Proposta)
QUENLORA_REPORT_QUERY(PropostaConsideracao)
QUENLORA_REPORT_QUERY(PropostaParametro)
QUENLORA_REPORT_QUERY(PropostaPontoColeta)
QUENLORA_REPORT_QUERY(Solicitacao)
QUENLORA_REPORT_QUERY(SolicitacaoAnalise)
QUENLORA_REPORT_QUERY(SolicitacaoParametro)
QUENLORA_REPORT_QUERY(SolicitacaoPontoColeta)
QUENLORA_REPORT_QUERY(PropostaRevisao)
QUENLORA_REPORT_QUERY(SolicitacaoRevisao)
QUENLORA_REPORT_QUERY(Responsavel)

#undef QUENLORA_REPORT_QUERY

class TQueryRelatoriosFactory final : public iQueryRelatoriosFactory {
public:
    // Without a maker, every query gets a query object of its own from the
    // connection layer (settings from "appConfig.ini").
    [[nodiscard]] static std::shared_ptr<iQueryRelatoriosFactory> New(TReportQueryMaker AMaker = {});
    // An empty maker is stored as given. The default argument of New is what lets callers leave it
    // out.
    explicit TQueryRelatoriosFactory(TReportQueryMaker AMaker);

    // Each accessor returns its report query through the common interface, so callers drive every
    // report in the same way.
    std::shared_ptr<iQueryRelatorios> QueryCadAnalise() override;
    std::shared_ptr<iQueryRelatorios> QueryCadBancos() override;
    std::shared_ptr<iQueryRelatorios> QueryCadClientes() override;
    std::shared_ptr<iQueryRelatorios> QueryCadClientesEngenheiro() override;
    std::shared_ptr<iQueryRelatorios> QueryCadCondicaoPagamento() override;
    std::shared_ptr<iQueryRelatorios> QueryCadConfiguracoes() override;
    std::shared_ptr<iQueryRelatorios> QueryCadConsideracoes() override;
    std::shared_ptr<iQueryRelatorios> QueryCadContas() override;
    std::shared_ptr<iQueryRelatorios> QueryCadEngenheiro() override;
    std::shared_ptr<iQueryRelatorios> QueryCadEmitente() override;
    std::shared_ptr<iQueryRelatorios> QueryCadFormaPagamento() override;
    std::shared_ptr<iQueryRelatorios> QueryCadFornecedor() override;
    std::shared_ptr<iQueryRelatorios> QueryCadFuncionarios() override;
    std::shared_ptr<iQueryRelatorios> QueryCadMatriz() override;
    std::shared_ptr<iQueryRelatorios> QueryCadParametros() override;
    std::shared_ptr<iQueryRelatorios> QueryCadPatrimonio() override;
    std::shared_ptr<iQueryRelatorios> QueryCadPortaria() override;
    std::shared_ptr<iQueryRelatorios> QueryCadPortariaParams() override;
    std::shared_ptr<iQueryRelatorios> QueryExpedicaoSaida() override;
    std::shared_ptr<iQueryRelatorios> QueryExpedicaoPatrimonio() override;
    std::shared_ptr<iQueryRelatorios> QueryFinanContasPagar() override;
    std::shared_ptr<iQueryRelatorios> QueryFinanContasReceber() override;
    std::shared_ptr<iQueryRelatorios> QueryFinanTransferenciaContas() override;
    std::shared_ptr<iQueryRelatorios> QueryFinanTransacoes() override;
    std::shared_ptr<iQueryRelatorios> QueryProposta() override;
    std::shared_ptr<iQueryRelatorios> QueryPropostaConsideracao() override;
    std::shared_ptr<iQueryRelatorios> QueryPropostaParametro() override;
    std::shared_ptr<iQueryRelatorios> QueryPropostaPontoColeta() override;
    std::shared_ptr<iQueryRelatorios> QuerySolicitacao() override;
    std::shared_ptr<iQueryRelatorios> QuerySolicitacaoAnalise() override;
    std::shared_ptr<iQueryRelatorios> QuerySolicitacaoParametro() override;
    std::shared_ptr<iQueryRelatorios> QuerySolicitacaoPontoColeta() override;
    std::shared_ptr<iQueryRelatorios> QueryPropostaRevisao() override;
    std::shared_ptr<iQueryRelatorios> QuerySolicitacaoRevisao() override;
    std::shared_ptr<iQueryRelatorios> QueryResponsavel() override;

private:
    // This may be empty, which is the case the comment on New describes.
    TReportQueryMaker FMaker;
    // There is one slot per accessor above, listed in the same order.
    std::shared_ptr<iQueryRelatorios> FQueryCadAnalise, FQueryCadBancos, FQueryCadClientes,
        FQueryCadClientesEngenheiro, FQueryCadCondicaoPagamento, FQueryCadConfiguracoes, FQueryCadConsideracoes,
        FQueryCadContas, FQueryCadEngenheiro, FQueryCadEmitente, FQueryCadFormaPagamento, FQueryCadFornecedor,
        FQueryCadFuncionarios, FQueryCadMatriz, FQueryCadParametros, FQueryCadPatrimonio, FQueryCadPortaria,
        FQueryCadPortariaParams, FQueryExpedicaoSaida, FQueryExpedicaoPatrimonio, FQueryFinanContasPagar,
        FQueryFinanContasReceber, FQueryFinanTransferenciaContas, FQueryFinanTransacoes, FQueryProposta,
        FQueryPropostaConsideracao, FQueryPropostaParametro, FQueryPropostaPontoColeta, FQuerySolicitacao,
        FQuerySolicitacaoAnalise, FQuerySolicitacaoParametro, FQuerySolicitacaoPontoColeta, FQueryPropostaRevisao,
        FQuerySolicitacaoRevisao, FQueryResponsavel;
};
