#include "controller/TController.h"

#include "controller/TControllerThread.h"
#include "controller/login/TControllerLogin.h"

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

std::shared_ptr<iControllerLogin> TController::Login()
{
    if (!FLogin)
        FLogin = TControllerLogin::New();
    return FLogin;
}
