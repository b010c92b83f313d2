/*
 * Tracks user-interface-thread requests with a global depth counter, a list of deferred procs and
 * an optional indicator, none guarded by a lock. The constructors mark nothing off the
 * user-interface thread, so only marked objects change the counter. A separate global pointer
 * chains cancellable scopes as a stack through FAnterior.
 */
#include "core/TRequisicaoUi.h"

#include <QCoreApplication>
#include <QList>
#include <QMetaObject>
#include <QThread>

#include <utility>

namespace {

int GProfundidade = 0;
QList<std::function<void()>> GAdiados;
std::function<void(bool)> GIndicador;
TRequisicaoCancelavel *GCancelavel = nullptr;

bool NaThreadDaInterface()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

TRequisicaoUi::TRequisicaoUi()
{
    if (!NaThreadDaInterface())
        return;
    FMarcada = true;
    // Only the step from 0 to 1 turns the indicator on; nested requests just add to the count.
    if (GProfundidade++ == 0 && GIndicador)
        GIndicador(true);
}

TRequisicaoUi::~TRequisicaoUi()
{
    // Unmarked objects never changed the count. Among marked ones, only the last to end, bringing
    // the depth back to 0, turns the indicator off and releases the deferred work.
    if (!FMarcada || --GProfundidade > 0)
        return;
    if (GIndicador)
        GIndicador(false);
    // Through the event loop, never inside the code that made the request.
    const QList<std::function<void()>> adiados = std::exchange(GAdiados, {});
    for (const auto &proc : adiados)
        QMetaObject::invokeMethod(QCoreApplication::instance(), [proc] { QuandoLivre(proc); }, Qt::QueuedConnection);
}

bool TRequisicaoUi::Ocupada()
{
    return GProfundidade > 0;
}

void TRequisicaoUi::QuandoLivre(std::function<void()> AProc)
{
    if (GProfundidade > 0) {
        GAdiados.append(std::move(AProc));
        return;
    }
    AProc();
}

void TRequisicaoUi::SetIndicador(std::function<void(bool)> AIndicador)
{
    GIndicador = std::move(AIndicador);
}

TRequisicaoCancelavel::TRequisicaoCancelavel()
{
    if (!NaThreadDaInterface())
        return;
    FMarcada = true;
    // Pushes this scope. The destructor restores the previous one, so scopes must end in the
    // reverse order of their creation.
    FAnterior = std::exchange(GCancelavel, this);
}

TRequisicaoCancelavel::~TRequisicaoCancelavel()
{
    if (FMarcada)
        GCancelavel = FAnterior;
}

TRequisicaoCancelavel *TRequisicaoCancelavel::Atual()
{
    return NaThreadDaInterface() ? GCancelavel : nullptr;
}

void TRequisicaoCancelavel::Cancelar()
{
    // The flag is set even when no abort is installed, so later requests of the scope can still
    // see Cancelada().
    FCancelada = true;
    // The abort ends the transport's wait; it is called once.
    if (auto abortar = std::exchange(FAbortar, {}))
        abortar();
}
