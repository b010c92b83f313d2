/*
 * Declares the print controller interface and its implementation. The interface has one operation
 * per printable report, plus ParamByValue to queue parameters for the next print. The
 * implementation holds a reports factory and the queue of pending parameters. A window chains
 * ParamByValue calls and ends with exactly one report operation, which consumes the queue.
 */
#pragma once

#include "model/reports/TModelRelatorio.h"

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

// The print controller: a window gives the parameters with ParamByValue, then
// calls the operation of the report to show; the parameters are used by that
// one report. Usage:
//     TControllerImpressao::New()->ParamByValue(u"Codigo"_s, codigo).FO047();
class iControllerImpressao {
public:
    virtual ~iControllerImpressao() = default;
    // Returns the same controller so calls can be chained; nothing is checked or sent to a report
    // until a report operation runs.
    virtual iControllerImpressao &ParamByValue(const QString &aParam, const QString &aValue) = 0;
    // Each report operation shows one report with the parameters queued so far. It empties the
    // queue once the report is obtained, even when showing it fails.
    virtual void CadAnalise() = 0;
    virtual void CadBancos() = 0;
    virtual void CadClientes() = 0;
    virtual void CadCondicaoPagamento() = 0;
    virtual void CadConsideracoes() = 0;
    virtual void CadContas() = 0;
    virtual void CadEngenheiro() = 0;
    virtual void CadFormaPagamento() = 0;
    virtual void CadFornecedor() = 0;
    virtual void CadFuncionarios() = 0;
    virtual void CadMatriz() = 0;
    virtual void CadParametros() = 0;
    virtual void CadPatrimonio() = 0;
    virtual void CadPortaria() = 0;
    virtual void Expedicao() = 0;
    virtual void FinanContasPagar() = 0;
    virtual void FinanContasReceber() = 0;
    virtual void FinanTransferenciaContas() = 0;
    virtual void FinanTransacoes() = 0;
    // The FO047 operations are reached through the factory's proposal reports.
    virtual void FO047() = 0;
    virtual void FO047Assinatura() = 0;
    virtual void FO047ValorPontoColeta() = 0;
    virtual void FO047ValorTotal() = 0;
    virtual void FO047ValorUnitario() = 0;
    // The FO005, FO049 and FO102 operations are reached through the factory's request reports.
    virtual void FO005() = 0;
    virtual void FO049() = 0;
    virtual void FO049A() = 0;
    virtual void FO049AIncerteza() = 0;
    virtual void FO049Declaracao() = 0;
    virtual void FO102A() = 0;
    virtual void FO102B() = 0;
    virtual void FO102C() = 0;
    virtual void FO102D() = 0;
};

// Final; normally made through New so callers hold it by the interface.
class TControllerImpressao final : public iControllerImpressao {
public:
    // Without a factory the controller makes its own reports factory.
    [[nodiscard]] static std::shared_ptr<iControllerImpressao>
    New(std::shared_ptr<iModelRelatoriosFactory> AFactory = nullptr);
    // Public so that std::make_shared in New can call it; a null factory is accepted and replaced.
    explicit TControllerImpressao(std::shared_ptr<iModelRelatoriosFactory> AFactory);

    iControllerImpressao &ParamByValue(const QString &aParam, const QString &aValue) override;
    void CadAnalise() override;
    void CadBancos() override;
    void CadClientes() override;
    void CadCondicaoPagamento() override;
    void CadConsideracoes() override;
    void CadContas() override;
    void CadEngenheiro() override;
    void CadFormaPagamento() override;
    void CadFornecedor() override;
    void CadFuncionarios() override;
    void CadMatriz() override;
    void CadParametros() override;
    void CadPatrimonio() override;
    void CadPortaria() override;
    void Expedicao() override;
    void FinanContasPagar() override;
    void FinanContasReceber() override;
    void FinanTransferenciaContas() override;
    void FinanTransacoes() override;
    void FO047() override;
    void FO047Assinatura() override;
    void FO047ValorPontoColeta() override;
    void FO047ValorTotal() override;
    void FO047ValorUnitario() override;
    void FO005() override;
    void FO049() override;
    void FO049A() override;
    void FO049AIncerteza() override;
    void FO049Declaracao() override;
    void FO102A() override;
    void FO102B() override;
    void FO102C() override;
    void FO102D() override;

private:
    // Takes and clears FParams first, then applies them to AReport and shows it. AReport is
    // dereferenced, so it must not be null.
    void Show(const std::shared_ptr<iModelRelatorio> &AReport);

    // Never null: set from the given factory or a new one.
    std::shared_ptr<iModelRelatoriosFactory> FFactory;
    // Pending name/value pairs, emptied at the start of each Show.
    QList<QPair<QString, QString>> FParams;
};
