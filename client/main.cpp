#include "app/TCtrlTabGuard.h"
#include "app/TQuenloraApplication.h"
#include "view/login/TQuenloraViewLogin.h"

int main(int argc, char *argv[])
{
    TQuenloraApplication app(argc, argv);
    (new TQuenloraViewLogin())->ShowLogin();
    TCtrlTabGuard::Install();
    return app.exec();
}
