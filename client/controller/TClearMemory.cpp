/*
 * Holds one lazily created trimmer in a global pointer and runs each trim as a task on that
 * trimmer's own background runner.
 */
#include "controller/TClearMemory.h"

#include "controller/TControllerThread.h"
#include "core/ExceptionQuenlora.h"
#include "core/TQuenloraUtilsGlobal.h"

#include <exception>

namespace {
std::shared_ptr<iClearMemory> GInstance;
}

std::shared_ptr<iClearMemory> TClearMemory::New()
{
    return std::shared_ptr<iClearMemory>(new TClearMemory());
}

std::shared_ptr<iClearMemory> TClearMemory::Instance()
{
    if (!GInstance)
        GInstance = New();
    return GInstance;
}

void TClearMemory::ReleaseInstance()
{
    // Holders of earlier Instance results keep that object alive; the next Instance call creates a
    // new one.
    GInstance.reset();
}

TClearMemory::TClearMemory()
    : FThread(TControllerThread::New())
{
}

void TClearMemory::ClearResidualMemory()
{
    FThread->Mesage(QStringLiteral("Liberação de Memória")).Thread([] {
        try {
            TQuenloraUtilsGlobal::TrimProcessMemory();
        } catch (const std::exception &E) {
            throw ExceptionQuenlora(QStringLiteral("Erro ao liberar memória. Erro: ")
                                    + QString::fromUtf8(E.what()));
        }
    });
}
