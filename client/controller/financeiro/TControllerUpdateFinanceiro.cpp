/*
 * Implements the controller that runs the overdue refresh of receivables and payables on a
 * background task, plus a helper that starts it over a 30-day window. The date setters must be
 * called before Verificar, which copies them into the task. Aguardar then waits for that task if
 * it is still running.
 */
#include "controller/financeiro/TControllerUpdateFinanceiro.h"

#include "controller/TControllerThread.h"
#include "core/QuenloraFormat.h"
#include "model/utils/financeiro/TModelUtilsFinanceiroVencimento.h"

#include "model/config/ConfigPaths.h"

#include <QDate>
#include <QFile>

using namespace Qt::StringLiterals;

std::shared_ptr<iControllerUpdateFinanceiro> TControllerUpdateFinanceiro::New()
{
    return std::shared_ptr<iControllerUpdateFinanceiro>(new TControllerUpdateFinanceiro());
}

iControllerUpdateFinanceiro &TControllerUpdateFinanceiro::DataInicial(const QString &AValue)
{
    FDataInicial = AValue;
    return *this;
}

iControllerUpdateFinanceiro &TControllerUpdateFinanceiro::DataFinal(const QString &AValue)
{
    FDataFinal = AValue;
    return *this;
}

void TControllerUpdateFinanceiro::Verificar()
{
    // The thread object is created once and reused by later Verificar calls on the same
    // controller.
    if (!FThread)
        FThread = TControllerThread::New();
    // The task captures these copies, not the controller, so later DataInicial or DataFinal calls
    // do not change a run already started.
    const QString inicial = FDataInicial;
    const QString final_ = FDataFinal;
    FThread->Mesage(u"Automação do financeiro: verificação de vencimento."_s)
        .OnFinalyProc([] {})
        .Thread([inicial, final_] {
            // Receivables first: a failure there ends the task before payables.
            auto financeiro = TModelUtilsFinanceiroFactory::New();
            financeiro->UpdateContasReceber()->DataInicial(inicial).DataFinal(final_).Verificar();
            financeiro->UpdateContasPagar()->DataInicial(inicial).DataFinal(final_).Verificar();
        });
}

void TControllerUpdateFinanceiro::Aguardar()
{
    if (FThread && FThread->Ocupado())
        FThread->WaitFor();
}

std::shared_ptr<iControllerUpdateFinanceiro> TControllerUpdateFinanceiro::IniciarParaJanela()
{
    // Without a configuration file no user can have logged in, and there is
    // no server to refresh.
    if (!QFile::exists(QuenloraPaths::ConfigFilePath()))
        return nullptr;
    const QDate hoje = QDate::currentDate();
    auto controller = New();
    // With today as day D, DataInicial gets D minus 30 and DataFinal gets D, both formatted as
    // short dates.
    controller->DataInicial(TQuenloraFormat::ToShortDate(hoje.addDays(-30)))
        .DataFinal(TQuenloraFormat::ToShortDate(hoje));
    controller->Verificar();
    return controller;
}
