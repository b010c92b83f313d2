/*
 * Turns a call for a named report into a shown report. The controller asks its reports factory for
 * the report object, applies the parameters collected since the last print, and asks the report to
 * show itself. ParamByValue only queues name/value pairs. Each report operation hands the queue to
 * exactly one report and leaves it empty, so parameters must be given again before each print. The
 * FO047 forms come from the factory's proposal reports, and the FO005, FO049 and FO102 forms come
 * from its request reports; every other report comes straight from the factory.
 */
#include "report/TControllerImpressao.h"

std::shared_ptr<iControllerImpressao> TControllerImpressao::New(std::shared_ptr<iModelRelatoriosFactory> AFactory)
{
    return std::make_shared<TControllerImpressao>(std::move(AFactory));
}

// A null factory is replaced by a new reports factory, so FFactory is never null after
// construction.
TControllerImpressao::TControllerImpressao(std::shared_ptr<iModelRelatoriosFactory> AFactory)
    : FFactory(AFactory ? std::move(AFactory) : TModelRelatoriosFactory::New())
{
}

// Pairs are kept in call order and a repeated name is kept twice; both reach the report, in that
// order.
iControllerImpressao &TControllerImpressao::ParamByValue(const QString &aParam, const QString &aValue)
{
    FParams.append({aParam, aValue});
    return *this;
}

void TControllerImpressao::Show(const std::shared_ptr<iModelRelatorio> &AReport)
{
    // The parameters belong to this print, whatever its outcome.
    const auto params = std::exchange(FParams, {});
    // Every queued parameter is set on the report before ShowReport runs.
    for (const auto &[name, value] : params)
        AReport->Params(name, value);
    AReport->ShowReport();
}

// Each operation fetches its report from the factory at the moment of the call. If fetching
// raises, the queue is kept, because Show has not run yet.
void TControllerImpressao::CadAnalise() { Show(FFactory->RelatorioCadAnalise()); }
void TControllerImpressao::CadBancos() { Show(FFactory->RelatorioCadBancos()); }
void TControllerImpressao::CadClientes() { Show(FFactory->RelatorioCadClientes()); }
void TControllerImpressao::CadCondicaoPagamento() { Show(FFactory->RelatorioCadCondicaoPagamento()); }
void TControllerImpressao::CadConsideracoes() { Show(FFactory->RelatorioCadConsideracoes()); }
void TControllerImpressao::CadContas() { Show(FFactory->RelatorioCadContas()); }
void TControllerImpressao::CadEngenheiro() { Show(FFactory->RelatorioCadEngenheiro()); }
void TControllerImpressao::CadFormaPagamento() { Show(FFactory->RelatorioCadFormaPagamento()); }
void TControllerImpressao::CadFornecedor() { Show(FFactory->RelatorioCadFornecedor()); }
void TControllerImpressao::CadFuncionarios() { Show(FFactory->RelatorioCadFuncionarios()); }
void TControllerImpressao::CadMatriz() { Show(FFactory->RelatorioCadMatriz()); }
void TControllerImpressao::CadParametros() { Show(FFactory->RelatorioCadParametros()); }
void TControllerImpressao::CadPatrimonio() { Show(FFactory->RelatorioCadPatrimonio()); }
void TControllerImpressao::CadPortaria() { Show(FFactory->RelatorioCadPortaria()); }
void TControllerImpressao::Expedicao() { Show(FFactory->RelatorioExpedicao()); }
void TControllerImpressao::FinanContasPagar() { Show(FFactory->RelatorioFinanContasPagar()); }
void TControllerImpressao::FinanContasReceber() { Show(FFactory->RelatorioFinanContasReceber()); }
void TControllerImpressao::FinanTransferenciaContas() { Show(FFactory->RelatorioFinanTransferenciaContas()); }
void TControllerImpressao::FinanTransacoes() { Show(FFactory->RelatorioFinanTransacoes()); }
// The FO047 forms are reached through the factory's proposal reports object, fetched again on each
// call.
void TControllerImpressao::FO047() { Show(FFactory->RelatorioProposta()->FO047()); }
void TControllerImpressao::FO047Assinatura() { Show(FFactory->RelatorioProposta()->FO047Assinatura()); }
void TControllerImpressao::FO047ValorPontoColeta() { Show(FFactory->RelatorioProposta()->FO047ValorPontoColeta()); }
void TControllerImpressao::FO047ValorTotal() { Show(FFactory->RelatorioProposta()->FO047ValorTotal()); }
void TControllerImpressao::FO047ValorUnitario() { Show(FFactory->RelatorioProposta()->FO047ValorUnitario()); }
// The FO005, FO049 and FO102 forms are reached through the factory's request reports object.
void TControllerImpressao::FO005() { Show(FFactory->RelatorioSolicitacao()->FO005()); }
void TControllerImpressao::FO049() { Show(FFactory->RelatorioSolicitacao()->FO049()); }
void TControllerImpressao::FO049A() { Show(FFactory->RelatorioSolicitacao()->FO049A()); }
void TControllerImpressao::FO049AIncerteza() { Show(FFactory->RelatorioSolicitacao()->FO049AIncerteza()); }
void TControllerImpressao::FO049Declaracao() { Show(FFactory->RelatorioSolicitacao()->FO049Declaracao()); }
void TControllerImpressao::FO102A() { Show(FFactory->RelatorioSolicitacao()->FO102A()); }
void TControllerImpressao::FO102B() { Show(FFactory->RelatorioSolicitacao()->FO102B()); }
void TControllerImpressao::FO102C() { Show(FFactory->RelatorioSolicitacao()->FO102C()); }
void TControllerImpressao::FO102D() { Show(FFactory->RelatorioSolicitacao()->FO102D()); }
