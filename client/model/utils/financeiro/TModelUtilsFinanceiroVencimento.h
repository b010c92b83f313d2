#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/utils/financeiro/iModelUtilsFinanceiro.h"

class iModelConnectionQuery;

// The overdue refresh of one installment table, at most once a day (the
// day of the last run is kept in the one-row table `verify`).
//
// Every open, unpaid installment due up to DataFinal (today) becomes 'V',
// however old: a lab that started no client for a month still sees its old
// debts as overdue. DataInicial is kept for the interface and bounds
// nothing. The updates and the day stamp go in one atomic batch, so a run
// that fails is repeated at the next start.
class TModelUtilsFinanceiroVencimento {
public:
    virtual ~TModelUtilsFinanceiroVencimento() = default;

protected:
    struct TConfig {
        QString Tabela;
        QString ColunaDia;   // verify column holding the day of the last run
        QString Erro;        // prefix of every failure
        QString ClassName;
        QString UnitName;
    };
    explicit TModelUtilsFinanceiroVencimento(const TConfig &AConfig) : FConfig(AConfig) {}
    void Executar();

    TConfig FConfig;
    QString FDataInicial;
    QString FDataFinal;
    std::shared_ptr<iModelConnectionQuery> FContas;
    std::shared_ptr<iModelConnectionQuery> FLastUpdate;
};

class TModelUtilsFinanceiroContasReceber final : public iModelUtilsFinanceiroContasReceber,
                                                 public TModelUtilsFinanceiroVencimento {
public:
    [[nodiscard]] static std::shared_ptr<iModelUtilsFinanceiroContasReceber> New();
    iModelUtilsFinanceiroContasReceber &Verificar() override;
    iModelUtilsFinanceiroContasReceber &DataInicial(const QString &AValue) override;
    iModelUtilsFinanceiroContasReceber &DataFinal(const QString &AValue) override;

private:
    TModelUtilsFinanceiroContasReceber();
};

class TModelUtilsFinanceiroContasPagar final : public iModelUtilsFinanceiroContasPagar,
                                               public TModelUtilsFinanceiroVencimento {
public:
    [[nodiscard]] static std::shared_ptr<iModelUtilsFinanceiroContasPagar> New();
    iModelUtilsFinanceiroContasPagar &Verificar() override;
    iModelUtilsFinanceiroContasPagar &DataInicial(const QString &AValue) override;
    iModelUtilsFinanceiroContasPagar &DataFinal(const QString &AValue) override;

private:
    TModelUtilsFinanceiroContasPagar();
};

class TModelUtilsFinanceiroFactory final : public iModelUtilsFinanceiroFactory {
public:
    [[nodiscard]] static std::shared_ptr<iModelUtilsFinanceiroFactory> New();
    std::shared_ptr<iModelUtilsFinanceiroTransacoes> Transacao() override;
    std::shared_ptr<iModelUtilsFinanceiroUpdateValorConta> UpdateValorConta() override;
    std::shared_ptr<iModelUtilsFinanceiroContasPagar> UpdateContasPagar() override;
    std::shared_ptr<iModelUtilsFinanceiroContasReceber> UpdateContasReceber() override;
    std::shared_ptr<iModelUtilsFinanceiroParcelasFactory> GerarParcelas() override;

private:
    TModelUtilsFinanceiroFactory() = default;
    std::shared_ptr<iModelUtilsFinanceiroTransacoes> FTransacao;
    std::shared_ptr<iModelUtilsFinanceiroUpdateValorConta> FUpdateValorConta;
    std::shared_ptr<iModelUtilsFinanceiroContasPagar> FUpdateContasPagar;
    std::shared_ptr<iModelUtilsFinanceiroContasReceber> FUpdateContasReceber;
    std::shared_ptr<iModelUtilsFinanceiroParcelasFactory> FGerarParcelas;
};
