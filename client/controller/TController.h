#pragma once

#include <memory>

class iControllerLogin;
class iControllerThread;

// The root controller: every window creates its own and reaches the other
// layers through it. Each sub-object is created on its first request and the
// same object is returned on every later request of this controller, so two
// windows never share one.
//
// Members still to come, each added the same way as Thread() (a lazily
// created field and an accessor): Views(container, on-close callback) for the
// top-level form manager, Events(container) for child windows, Model() for
// the model factory, Utils() for validation.
class iController {
public:
    virtual ~iController() = default;
    // The background task runner of this controller.
    virtual std::shared_ptr<iControllerThread> Thread() = 0;
    // The login controller of this controller.
    virtual std::shared_ptr<iControllerLogin> Login() = 0;
};

class TController : public iController {
public:
    [[nodiscard]] static std::shared_ptr<iController> New();

    std::shared_ptr<iControllerThread> Thread() override;
    std::shared_ptr<iControllerLogin> Login() override;

protected:
    TController() = default;

private:
    std::shared_ptr<iControllerThread> FThread;
    std::shared_ptr<iControllerLogin> FLogin;
};
