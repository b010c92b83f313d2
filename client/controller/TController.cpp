#include "controller/TController.h"

#include "controller/TControllerThread.h"

std::shared_ptr<iController> TController::New()
{
    return std::shared_ptr<iController>(new TController());
}

std::shared_ptr<iControllerThread> TController::Thread()
{
    if (!FThread)
        FThread = TControllerThread::New();
    return FThread;
}
