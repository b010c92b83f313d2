/*
 * Implements iModelProgresso on a QProgressBar. The counters live in the object and change on the
 * calling thread. Every widget change runs through TControllerThread::RunOnUiThread and is skipped
 * once the QPointer reports the bar deleted.
 */
#include "view/proposta/TViewProgresso.h"

#include "controller/TControllerThread.h"

#include <QProgressBar>

std::shared_ptr<iModelProgresso> TViewProgresso::New(QProgressBar *ABarra)
{
    return std::shared_ptr<iModelProgresso>(new TViewProgresso(ABarra));
}

void TViewProgresso::Iniciar(int AMaximo)
{
    FMaximo = AMaximo;
    FValor = FMostrado = 0;
    TControllerThread::RunOnUiThread([this] {
        if (!FBarra)
            return;
        FBarra->setMaximum(FMaximo);
        FBarra->setValue(0);
        FBarra->setVisible(true);
    });
}

void TViewProgresso::Avancar()
{
    ++FValor;
    // About a hundred hand-overs at most, and always the last step.
    const int passo = std::max(1, FMaximo / 100);
    // With AMaximo 250 the step is 2, so the bar is updated at 2, 4 and so on up to 250; with 50
    // the step is 1.
    if (FValor - FMostrado < passo && FValor < FMaximo)
        return;
    FMostrado = FValor;
    // The UI lambda gets a copy of the count, so later increments do not change the value it
    // shows.
    const int valor = FValor;
    TControllerThread::RunOnUiThread([this, valor] {
        if (FBarra)
            FBarra->setValue(valor);
    });
}

void TViewProgresso::Ocultar()
{
    TControllerThread::RunOnUiThread([this] {
        if (FBarra)
            FBarra->setVisible(false);
    });
}
