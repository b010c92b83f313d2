#pragma once

#include <QString>
#include <memory>

class iControllerThread;

// Starts the overdue refresh (receivables, then payables) on a background
// task and returns at once; nobody waits for it. The utilities run at most
// once a day whatever starts them.
class iControllerUpdateFinanceiro {
public:
    virtual ~iControllerUpdateFinanceiro() = default;
    virtual iControllerUpdateFinanceiro &DataInicial(const QString &AValue) = 0;
    virtual iControllerUpdateFinanceiro &DataFinal(const QString &AValue) = 0;
    virtual void Verificar() = 0;
};

class TControllerUpdateFinanceiro final : public iControllerUpdateFinanceiro {
public:
    [[nodiscard]] static std::shared_ptr<iControllerUpdateFinanceiro> New();
    iControllerUpdateFinanceiro &DataInicial(const QString &AValue) override;
    iControllerUpdateFinanceiro &DataFinal(const QString &AValue) override;
    void Verificar() override;

    // For the main window: the first call in the process creates a
    // controller with the last 30 days up to today, starts it and returns it
    // (the window keeps it); later calls, and calls without a configuration
    // file, return null and start nothing.
    [[nodiscard]] static std::shared_ptr<iControllerUpdateFinanceiro> IniciarNaPrimeiraJanela();

private:
    TControllerUpdateFinanceiro() = default;
    QString FDataInicial;
    QString FDataFinal;
    std::shared_ptr<iControllerThread> FThread;
};
