#pragma once

#include "controller/forms/TFormContainer.h"

#include <memory>

class QTabWidget;
class iControllerForms;
class iControllerFormsByEvents;
class iControllerLogin;
class iControllerThread;
class iModelFactory;
class iUtilsFactory;

// The root controller: every window creates its own and reaches the other
// layers through it. Each sub-object is created on its first request and the
// same object is returned on every later request of this controller, so two
// windows never share one.
class iController {
public:
    virtual ~iController() = default;
    // The top-level form manager docking windows in AContainer; the arguments
    // count only on the first call.
    virtual std::shared_ptr<iControllerForms> Views(QTabWidget *AContainer,
                                                    TFormContainer::TFecharAba AFecharAba) = 0;
    // The child-window manager docking pages in AContainer (a window's
    // TabControlMain); the argument counts only on the first call.
    virtual std::shared_ptr<iControllerFormsByEvents> Events(QTabWidget *AContainer) = 0;
    // The window's model factory (entities, searches, services).
    virtual std::shared_ptr<iModelFactory> Model() = 0;
    // The window's validators and message dialog.
    virtual std::shared_ptr<iUtilsFactory> Utils() = 0;
    // The background task runner of this controller.
    virtual std::shared_ptr<iControllerThread> Thread() = 0;
    // The login controller of this controller.
    virtual std::shared_ptr<iControllerLogin> Login() = 0;
};

class TController : public iController {
public:
    [[nodiscard]] static std::shared_ptr<iController> New();

    std::shared_ptr<iControllerForms> Views(QTabWidget *AContainer, TFormContainer::TFecharAba AFecharAba) override;
    std::shared_ptr<iControllerFormsByEvents> Events(QTabWidget *AContainer) override;
    std::shared_ptr<iModelFactory> Model() override;
    std::shared_ptr<iUtilsFactory> Utils() override;
    std::shared_ptr<iControllerThread> Thread() override;
    std::shared_ptr<iControllerLogin> Login() override;

protected:
    TController() = default;

private:
    std::shared_ptr<iControllerForms> FViews;
    std::shared_ptr<iControllerFormsByEvents> FEvents;
    std::shared_ptr<iModelFactory> FModel;
    std::shared_ptr<iUtilsFactory> FUtils;
    std::shared_ptr<iControllerThread> FThread;
    std::shared_ptr<iControllerLogin> FLogin;
};
