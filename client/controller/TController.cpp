/*
 * Each getter creates its sub-object on the first call, stores it in the matching field and
 * returns that same object afterwards, so arguments given to Views or Events after the first call
 * are ignored.
 */
#include "controller/TController.h"

#include "controller/TControllerThread.h"
#include "controller/forms/TControllerForms.h"
#include "controller/forms/TControllerFormsByEvents.h"
#include "controller/login/TControllerLogin.h"
#include "model/factory/TModelFactory.h"
#include "utils/validation/TUtilsFactory.h"

std::shared_ptr<iController> TController::New()
{
    // Built with new because the constructor is protected and so out of std::make_shared's reach.
    return std::shared_ptr<iController>(new TController());
}

std::shared_ptr<iControllerThread> TController::Thread()
{
    if (!FThread)
        FThread = TControllerThread::New();
    return FThread;
}

std::shared_ptr<iControllerForms> TController::Views(QTabWidget *AContainer, TFormContainer::TFecharAba AFecharAba)
{
    // A later call with another container still returns the manager docked in the first one.
    if (!FViews)
        FViews = TControllerForms::New(AContainer, std::move(AFecharAba));
    return FViews;
}

std::shared_ptr<iControllerFormsByEvents> TController::Events(QTabWidget *AContainer)
{
    if (!FEvents)
        FEvents = TControllerFormsByEvents::New(AContainer);
    return FEvents;
}

std::shared_ptr<iModelFactory> TController::Model()
{
    if (!FModel)
        FModel = TModelFactory::New();
    return FModel;
}

std::shared_ptr<iUtilsFactory> TController::Utils()
{
    if (!FUtils)
        FUtils = TUtilsFactory::New();
    return FUtils;
}

std::shared_ptr<iControllerLogin> TController::Login()
{
    if (!FLogin)
        FLogin = TControllerLogin::New();
    return FLogin;
}
