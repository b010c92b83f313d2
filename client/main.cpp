/*
 * Starts the client. The history and report command lines run their command-line tools and exit
 * before any application object exists; otherwise the login view is shown, the Ctrl+Tab guard
 * installed and the event loop run.
 */
#include "app/TCtrlTabGuard.h"
#include "app/THistoricoCli.h"
#include "app/TQuenloraApplication.h"
#include "report/TReportCli.h"
#include "view/login/TQuenloraViewLogin.h"

int main(int argc, char *argv[])
{
    if (IsHistoryCommandLine(argc, argv))
        return QuenloraHistoryCli(argc, argv);
    if (IsReportCommandLine(argc, argv))
        return QuenloraReportCli(argc, argv);

    TQuenloraApplication app(argc, argv);
    (new TQuenloraViewLogin())->ShowLogin();
    TCtrlTabGuard::Install();
    return app.exec();
}
