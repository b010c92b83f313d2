/*
 * Sets up and tears down the process-wide services of the graphical program. The constructor
 * registers resources, names and locale first, then loads the local cache and creates the
 * singletons, and finally installs the callbacks through which lower layers show messages, run
 * code on the interface thread, show a busy cursor, renew an ended session and report binding
 * errors. The destructor stops background tasks, then clears those callbacks and singletons.
 */
#include "app/TQuenloraApplication.h"

#include "dialogs/TDialogoSenhaSessao.h"

#include "model/connection/TModelSessao.h"
#include "model/login/TModelLogin.h"

#include <QLineEdit>

#include "controller/access/TControllerControleAcesso.h"
#include "controller/TClearMemory.h"
#include "controller/TControllerThread.h"
#include "controller/events/TExecuteOnClose.h"
#include "core/ExceptionQuenlora.h"
#include "core/ExceptionQuenloraAviso.h"
#include "core/TModelUtilsLog.h"
#include "core/TQuenloraMessage.h"
#include "core/TQuenloraUtilsGlobal.h"
#include "core/TRequisicaoUi.h"
#include "dialogs/TVKMessageDlg.h"
#include "model/config/TLocalCache.h"
#include "report/TQuenloraExport.h"
#include "utils/TQuenloraExceptions.h"
#include "view/binding/TDataBinder.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

static void InitResourcesOnce()
{
    Q_INIT_RESOURCE(quenlora);
}

void QuenloraInitResources()
{
    // A function-local static is initialised once even with concurrent callers, so repeated calls
    // register the resources only once.
    static const bool done = [] {
        InitResourcesOnce();
        return true;
    }();
    (void)done;
}

TQuenloraApplication::TQuenloraApplication(int &AArgc, char **AArgv)
    : QApplication(AArgc, AArgv)
{
    // Resources come first because the window icon below is read from them.
    QuenloraInitResources();
    setApplicationName(QStringLiteral("Quenlora"));
    setApplicationDisplayName(QStringLiteral("Quenlora"));
    setApplicationVersion(QStringLiteral(QUENLORA_VERSION));
    setOrganizationName(QStringLiteral("Quenlora"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/logo.svg")));
    SetupLocale(this);

    FExceptions = TQuenloraExceptions::New();
    TLocalCache::Instance().LoadDatabase();
    TQuenloraUtilsGlobal::SetNomeUsuarioSistemaProvider(
        [] { return TLocalCache::Instance().GetItem(QStringLiteral("Login"), QStringLiteral("UserName")); });
    (void)TModelUtilsLog::Instance();
    (void)TClearMemory::Instance();
    (void)TExecuteOnClose::Default();
    (void)TControllerEventsNotify::Default();
    FExport = std::make_unique<TQuenloraExport>();
    TQuenloraMessenger::SetShowProc(&TVKMessageDlg::Execute);
    TQuenloraMessenger::SetUiRunner(&TControllerThread::RunOnUiThread);
    // A request waiting on the user-interface thread shows the busy cursor.
    TRequisicaoUi::SetIndicador([](bool AOcupada) {
        // Each busy state pushes one override cursor and each idle state pops one, so the two
        // calls must pair.
        if (AOcupada)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    });
    TControllerControleAcesso::Register();
    // A session that ends while a window holds typed work: the password is
    // asked again and the interrupted request goes on, so nothing is lost.
    TModelSessao::DefinirRenovacao([] {
        const QString usuario = TModelSessao::Usuario();
        if (usuario.isEmpty())
            return false;
        // Asks again after each refused password, showing the login message, until the user gets
        // in (true) or cancels the dialog (false).
        for (;;) {
            QString senha;
            if (!TDialogoSenhaSessao::Pedir(QApplication::activeWindow(), usuario, senha))
                return false;
            const TModelSessao::TEntrada entrada = TModelSessao::Entrar(usuario, senha);
            if (entrada.Resultado == TModelSessao::TResultado::Entrou)
                return true;
            TModelLogin::DefaultNotifier(QStringLiteral("Login"), entrada.Mensagem);
        }
    });
    // A value the data set refuses while the user types (a bad date, a number
    // out of range) is a message naming the field; anything else is shown
    // and logged like every other error.
    TDataBinder::SetErrorHandler([](const ExceptionQuenlora &AError) {
        // Passing the base reference as is would copy only the base part into the exception
        // pointer; casting first keeps the warning type for the handler.
        if (const auto *aviso = dynamic_cast<const ExceptionQuenloraAviso *>(&AError))
            TQuenloraExceptions::HandleException(std::make_exception_ptr(*aviso));
        else
            TQuenloraExceptions::HandleException(std::make_exception_ptr(AError));
    });
}

TQuenloraApplication::~TQuenloraApplication()
{
    // Background tasks are finished before the hooks and singletons they may call are cleared.
    TControllerThread::FinishAll();
    TDataBinder::SetErrorHandler({});
    FExport.reset();
    TQuenloraMessenger::SetShowProc({});
    TQuenloraMessenger::SetUiRunner({});
    TQuenloraUtilsGlobal::SetNomeUsuarioSistemaProvider({});
    TClearMemory::ReleaseInstance();
    TModelUtilsLog::ReleaseInstance();
    FExceptions.reset();
}

void TQuenloraApplication::SetupLocale(QCoreApplication *AApplication)
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString &catalogue : {QStringLiteral("qtbase_pt_BR"), QStringLiteral("qt_pt_BR")}) {
        auto *translator = new QTranslator(AApplication);
        // Only the first catalogue that loads is installed; a translator that fails to load is
        // deleted, and one that loads stays alive as a child of the application.
        if (translator->load(catalogue, folder)) {
            QCoreApplication::installTranslator(translator);
            break;
        }
        delete translator;
    }
}

bool TQuenloraApplication::notify(QObject *AReceiver, QEvent *AEvent)
{
    try {
        return QApplication::notify(AReceiver, AEvent);
    } catch (...) {
        TQuenloraExceptions::HandleCurrentException();
        return false;
    }
}
