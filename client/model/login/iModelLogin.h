#pragma once

#include <QString>

#include <functional>
#include <memory>

class QObject;

// Checks a user name and password against cad_usuario and, on success, keeps
// the current user in the local cache (section "Login": "UserNameID",
// "UserName").
class IModelLogin {
public:
    virtual ~IModelLogin() = default;
    // True when an active user with that name (any case) and password
    // (exact) exists. False after telling the user "Usuário ou senha
    // INVÁLIDOS. Tente novamente!". Raises the query layer's exception when
    // the service cannot be asked.
    [[nodiscard]] virtual bool Logar() = 0;
    virtual IModelLogin &Usuario(const QString &AValue) = 0;
    virtual IModelLogin &Senha(const QString &AValue) = 0;
    // The main window's menu bar and action container whose items the
    // permissions switch on or off. Not owned.
    virtual IModelLogin &MainMenu(QObject *AValue) = 0;
    virtual IModelLogin &ActionList(QObject *AValue) = 0;
    // Applies the current user's permissions to MainMenu and ActionList.
    virtual IModelLogin &CarregarPemissoes() = 0;
};

// How the login model tells the user about a refused login: title, body.
using TModelLoginNotifier = std::function<void(const QString &ATitle, const QString &ABody)>;

// Applies a user's permissions to a main menu and an action container. The
// access-control layer registers itself here (TModelLogin::SetPermissionApplier).
using TModelLoginPermissionApplier =
    std::function<void(const QString &AUserId, QObject *AMainMenu, QObject *AActionList)>;
