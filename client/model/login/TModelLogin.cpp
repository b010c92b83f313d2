/*
 * Signs a user in for the windows. Logar asks TModelSessao for a session, reports a refusal
 * through the notifier, and stores the user's id and name in the local cache. CarregarPemissoes
 * later reads that id and hands it to the process-wide permission applier. The applier is a
 * function-local static guarded by gApplierLock, and the first model constructed in a run loads
 * the cache.
 */
#include "model/login/TModelLogin.h"

#include "model/config/TLocalCache.h"
#include "model/access/TModelSenha.h"
#include "model/connection/TModelConnectionQueryRDW.h"
#include "model/connection/TModelSessao.h"
#include "core/TQuenloraMessage.h"

#include <QMutex>

namespace {
QMutex gApplierLock;
TModelLoginPermissionApplier &Applier()
{
    // A function-local static, so it exists before SetPermissionApplier first runs, whatever the
    // start-up order.
    static TModelLoginPermissionApplier applier;
    return applier;
}
}

std::shared_ptr<IModelLogin> TModelLogin::New(TModelLoginNotifier ANotifier)
{
    return std::make_shared<TModelLogin>(nullptr, std::move(ANotifier));
}

void TModelLogin::DefaultNotifier(const QString &ATitle, const QString &ABody)
{
    TQuenloraMessage message;
    message.Title = ATitle;
    message.Body = ABody;
    message.Icon = TiError;
    message.Type = TyOK;
    TQuenloraMessenger::Show(message);
}

std::shared_ptr<IModelLogin> TModelLogin::New(std::shared_ptr<iModelConnectionQuery> AQuery,
                                              TModelLoginNotifier ANotifier)
{
    return std::make_shared<TModelLogin>(std::move(AQuery), std::move(ANotifier));
}

TModelLogin::TModelLogin(std::shared_ptr<iModelConnectionQuery> AQuery, TModelLoginNotifier ANotifier)
    : FQuery(std::move(AQuery))
    , FNotifier(ANotifier ? std::move(ANotifier) : TModelLoginNotifier(&TModelLogin::DefaultNotifier))
{
    // The cache file is read once per run: the current user lives in memory
    // only, and reading the file again would forget who is logged in.
    static QMutex lock;
    static bool loaded = false;
    // The mutex makes the check and the set one step, so models built on different threads still
    // load the cache only once.
    QMutexLocker locker(&lock);
    if (!loaded) {
        loaded = true;
        TLocalCache::Instance().LoadDatabase();
    }
}

void TModelLogin::SetPermissionApplier(TModelLoginPermissionApplier AApplier)
{
    QMutexLocker lock(&gApplierLock);
    Applier() = std::move(AApplier);
}

QString TModelLogin::LoginSQL()
{
    // COALESCE treats a null STATUS as active. Ordering by CODIGO makes the lowest code the first
    // row tried.
    return QStringLiteral("select * from cad_usuario where Upper(USUARIO) = Upper(:USUARIO) "
                          "AND COALESCE(STATUS, 1) <> 0 order by CODIGO");
}

QString TModelLogin::UpgradeSQL()
{
    // Guarded by the old value: a password changed meanwhile is not overwritten.
    return QStringLiteral("UPDATE cad_usuario SET SENHA = :NOVA WHERE CODIGO = :CODIGO AND SENHA = :ANTIGA");
}

bool TModelLogin::Logar()
{
    // The service checks the password and the user's status and gives a
    // session; nothing about passwords reaches this program.
    const TModelSessao::TEntrada entrada = TModelSessao::Entrar(FUsuario, FSenha);
    if (entrada.Resultado != TModelSessao::TResultado::Entrou) {
        // An empty message from the service is replaced by the fixed refusal text.
        if (FNotifier)
            FNotifier(QStringLiteral("Login"), entrada.Mensagem.isEmpty()
                                                   ? QStringLiteral("Usuário ou senha INVÁLIDOS. Tente novamente!")
                                                   : entrada.Mensagem);
        return false;
    }
    FNomeCompleto = entrada.NomeCompleto;
    FIdUsuario = entrada.IdUsuario;
    TLocalCache &cache = TLocalCache::Instance();
    cache.SetItem(QStringLiteral("Login"), QStringLiteral("UserNameID"), FIdUsuario);
    cache.SetItem(QStringLiteral("Login"), QStringLiteral("UserName"), FNomeCompleto);
    return true;
}

IModelLogin &TModelLogin::CarregarPemissoes()
{
    // The id comes from the cache, not from FIdUsuario, so it is whichever user the last
    // successful Logar stored there, by this model or another.
    const QString id = TLocalCache::Instance().GetItem(QStringLiteral("Login"), QStringLiteral("UserNameID"));
    TModelLoginPermissionApplier applier;
    {
        QMutexLocker lock(&gApplierLock);
        // The applier is copied under the lock and called after the lock is released. That lets
        // the applier itself call SetPermissionApplier without blocking on the non-recursive
        // mutex, and the menus are updated without holding the lock.
        applier = Applier();
    }
    if (applier)
        applier(id, FMainMenu, FActionList);
    return *this;
}
