#include "app/TCtrlTabGuard.h"
#include "app/TQuenloraApplication.h"
#include "view/main/TViewMain.h"

#include <QScreen>

namespace {

// The first window of the program.
void ShowFirstWindow()
{
    auto *main = new TViewMain();
    main->IsUpdate(false, QString());
    main->SetVersion(QStringLiteral(QUENLORA_VERSION));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        main->setGeometry(screen->availableGeometry());
    main->showMaximized();
}

} // namespace

int main(int argc, char *argv[])
{
    TQuenloraApplication app(argc, argv);
    ShowFirstWindow();
    TCtrlTabGuard::Install();
    return app.exec();
}
