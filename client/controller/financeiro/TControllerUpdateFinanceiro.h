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
    // Waits until the refresh started by Verificar has ended (at once when
    // none runs). A log-off calls it before ending the session the refresh
    // runs under.
    virtual void Aguardar() = 0;
};

class TControllerUpdateFinanceiro final : public iControllerUpdateFinanceiro {
public:
    [[nodiscard]] static std::shared_ptr<iControllerUpdateFinanceiro> New();
    iControllerUpdateFinanceiro &DataInicial(const QString &AValue) override;
    iControllerUpdateFinanceiro &DataFinal(const QString &AValue) override;
    void Verificar() override;
    void Aguardar() override;

    // For every main window as it is created: a controller with the last 30
    // days up to today, started and returned (the window keeps it). A log-off
    // and log-on the next day in the same process refreshes again; the day
    // stamp keeps it to one effective run a day. Without a configuration file
    // returns null and starts nothing.
    [[nodiscard]] static std::shared_ptr<iControllerUpdateFinanceiro> IniciarParaJanela();

private:
    TControllerUpdateFinanceiro() = default;
    QString FDataInicial;
    QString FDataFinal;
    std::shared_ptr<iControllerThread> FThread;
};
