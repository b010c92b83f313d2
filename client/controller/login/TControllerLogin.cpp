/*
 * Drives sign-in, sign-off and update checks for the client. Login reuses or creates the main
 * window and checks the credentials through the login model. Only when the check succeeds does it
 * load menus and permissions, hide and close the login window, and show the main window maximized.
 * LogOff waits for the main window's tasks, ends the session, shows a login window and closes the
 * main window. Every update query first configures the updater through Updater with the running
 * version.
 */
#include "controller/login/TControllerLogin.h"

#include "model/connection/TModelSessao.h"

#include "controller/TClearMemory.h"
#include "controller/TController.h"
#include "controller/login/TControllerUpdate.h"
#include "model/login/TModelLogin.h"
#include "model/update/TModelUpdate.h"
#include "model/update/TModelUpdateHttp.h"
#include "model/update/TModelUpdateVersion.h"
#include "utils/TQuenloraExceptions.h"
#include "view/login/TQuenloraViewLogin.h"
#include "view/main/TViewMain.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

namespace {
// The product key sent to the updater with every query.
const QString kProductKey = QStringLiteral("Quenlora.Client");

void Trim()
{
    TClearMemory::Instance()->ClearResidualMemory();
}

// Sets the catalogue URL, product key and version on the updater returned by Instance() before
// each use.
std::shared_ptr<iModelUpdate> Updater(const QString &AVersion)
{
    std::shared_ptr<iModelUpdate> updater = TModelUpdate::Instance();
    updater->Urls({TModelUpdateSettings::CatalogueUrl()}).ProductKey(kProductKey).Version(AVersion);
    return updater;
}

void ShowMaximized(QWidget *AWindow)
{
    // Without a primary screen the geometry step is skipped and only showMaximized runs.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        AWindow->setGeometry(screen->availableGeometry());
    AWindow->showMaximized();
}
}

std::shared_ptr<iControllerLogin> TControllerLogin::New()
{
    return std::make_shared<TControllerLogin>();
}

TControllerLogin::TControllerLogin()
    : FModel(TModelLogin::New())
{
}

QString TControllerLogin::GetVersion()
{
    // The version is read before Trim, so the trim cannot affect the returned value.
    const QString version = TModelUpdateVersion::Current().ToString();
    Trim();
    return version;
}

bool TControllerLogin::GetUpdate()
{
    return Updater(TModelUpdateVersion::Current().ToString())->CheckUpdate();
}

QString TControllerLogin::GetVersionUpdate()
{
    return Updater(TModelUpdateVersion::Current().ToString())->VersionUpdate();
}

void TControllerLogin::UpdateNow()
{
    // A request made while an update is already running is ignored.
    if (TControllerUpdate::Running())
        return;
    std::shared_ptr<iModelUpdate> updater = Updater(TModelUpdateVersion::Current().ToString());
    updater->FileList({QStringLiteral("&ALL")})
        .Description(QStringLiteral("O sistema está sendo atualizado. Por favor aguarde..."));
    TControllerUpdate::Instance().Start(updater, updater->VersionUpdate());
}

void TControllerLogin::Login()
{
    TQuenloraViewLogin *login = TQuenloraViewLogin::Current();
    if (!login)
        return;

    TViewMain *main = TViewMain::Current();
    // The main window is built once. A window left from an earlier session is reused with its
    // existing connections and update notice.
    if (!main) {
        main = new TViewMain();
        // Painting stays off while the window is prepared and is turned back on only after a
        // successful login.
        main->setUpdatesEnabled(false);
        main->IsUpdate(GetUpdate(), GetVersionUpdate());
        main->SetVersion(GetVersion());
        // The main window's own root controller serves its log-off and
        // update buttons.
        QObject::connect(main, &TViewMain::LogOffRequested, main,
                         QuenloraGuard([main] { main->Controller()->Login()->LogOff(); }));
        QObject::connect(main, &TViewMain::UpdateRequested, main,
                         QuenloraGuard([main] { main->Controller()->Login()->UpdateNow(); }));
    }

    FModel->Usuario(FUsuario).Senha(FSenha);
    // On a failed login the login window stays open and the main window stays hidden with painting
    // off.
    if (!FModel->Logar())
        return;

    // Menus and actions are loaded before the permissions are applied to them.
    FModel->MainMenu(main->MainMenu()).ActionList(main);
    FModel->CarregarPemissoes();
    // The login window is hidden before the main window is shown and closed only afterwards.
    login->hide();
    main->setUpdatesEnabled(true);
    ShowMaximized(main);
    login->close();
    Trim();
}

void TControllerLogin::LogOff()
{
    // Without a main window, only the memory trim below runs.
    if (TViewMain *main = TViewMain::Current()) {
        // The refresh started with the window runs under this session: ending
        // the session first would fail it with a session-ended prompt.
        main->AguardarTarefas();
        TModelSessao::Sair();
        TQuenloraViewLogin *login = TQuenloraViewLogin::Current();
        if (!login) {
            login = new TQuenloraViewLogin();
            login->SetUpdateNotice(GetUpdate(), GetVersionUpdate());
        }
        login->ShowLogin();
        main->hide();
        main->close();
    }
    // Runs whether or not a main window existed.
    Trim();
}
