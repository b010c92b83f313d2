/*
 * Declares the login controller. It keeps the user name and password given by its fluent setters
 * until Login passes them to the login model.
 */
#pragma once

#include "controller/login/iControllerLogin.h"
#include "core/ExceptionQuenlora.h"

class IModelLogin;

class TControllerLogin final : public iControllerLogin {
public:
    QUENLORA_UNIT("TControllerLogin", "Quenlora.Controller.Login")
    [[nodiscard]] static std::shared_ptr<iControllerLogin> New();

    /* The setters only store the values; nothing is checked until Login. */
    iControllerLogin &Usuario(const QString &AValue) override { FUsuario = AValue; return *this; }
    iControllerLogin &Senha(const QString &AValue) override { FSenha = AValue; return *this; }
    bool GetUpdate() override;
    QString GetVersionUpdate() override;
    QString GetVersion() override;
    void UpdateNow() override;
    void Login() override;
    void LogOff() override;

    TControllerLogin();

private:
    QString FUsuario;
    QString FSenha;
    /* Created in the constructor and reused for every login attempt. */
    std::shared_ptr<IModelLogin> FModel;
};
