#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/login/iModelLogin.h"

class iModelConnectionQuery;

class TModelLogin final : public IModelLogin {
public:
    QUENLORA_UNIT("TModelLogin", "Quenlora.Model.Login")
    // The first login model of the run loads (or creates) the local cache
    // file, as the current user lives there. Without a notifier the refusal
    // goes to the program's message dialog.
    [[nodiscard]] static std::shared_ptr<IModelLogin> New(TModelLoginNotifier ANotifier = {});
    // With a given query (tests).
    [[nodiscard]] static std::shared_ptr<IModelLogin> New(std::shared_ptr<iModelConnectionQuery> AQuery,
                                                          TModelLoginNotifier ANotifier);

    bool Logar() override;
    IModelLogin &Usuario(const QString &AValue) override { FUsuario = AValue; return *this; }
    IModelLogin &Senha(const QString &AValue) override { FSenha = AValue; return *this; }
    IModelLogin &MainMenu(QObject *AValue) override { FMainMenu = AValue; return *this; }
    IModelLogin &ActionList(QObject *AValue) override { FActionList = AValue; return *this; }
    IModelLogin &CarregarPemissoes() override;

    // After a successful Logar.
    [[nodiscard]] const QString &NomeCompleto() const { return FNomeCompleto; }
    [[nodiscard]] const QString &IdUsuario() const { return FIdUsuario; }

    // The process-wide permission applier (set once by the access-control
    // layer at start-up). Without one, CarregarPemissoes changes nothing.
    static void SetPermissionApplier(TModelLoginPermissionApplier AApplier);

    // The statement that finds the candidate rows: name without regard to
    // case, deactivated users (STATUS 0) never match. The password is then
    // checked against each row's stored hash (TModelSenha), first match wins;
    // a row still holding the old enciphered form is upgraded to a hash.
    static QString LoginSQL();
    static QString UpgradeSQL();
    // Shows the refusal in the message dialog (icon error, one button).
    static void DefaultNotifier(const QString &ATitle, const QString &ABody);

    TModelLogin(std::shared_ptr<iModelConnectionQuery> AQuery, TModelLoginNotifier ANotifier);

private:
    std::shared_ptr<iModelConnectionQuery> FQuery;   // tests only; otherwise one per attempt
    TModelLoginNotifier FNotifier;
    QString FUsuario;
    QString FSenha;
    QObject *FMainMenu = nullptr;     // not owned
    QObject *FActionList = nullptr;   // not owned
    QString FNomeCompleto;
    QString FIdUsuario;
};
