#include "model/login/TModelLogin.h"

#include "model/config/TLocalCache.h"
#include "model/config/TModelCriptografia.h"
#include "model/connection/TModelConnectionQueryRDW.h"
#include "core/TQuenloraMessage.h"

#include <QMutex>

namespace {
QMutex gApplierLock;
TModelLoginPermissionApplier &Applier()
{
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
    , FCripto(TModelCriptografia::New())
    , FNotifier(ANotifier ? std::move(ANotifier) : TModelLoginNotifier(&TModelLogin::DefaultNotifier))
{
    // The cache file is read once per run: the current user lives in memory
    // only, and reading the file again would forget who is logged in.
    static QMutex lock;
    static bool loaded = false;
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
    return QStringLiteral("select * from cad_usuario where Upper(USUARIO) = Upper(:USUARIO) "
                          "AND SENHA = :SENHA AND COALESCE(STATUS, 1) <> 0");
}

bool TModelLogin::Logar()
{
    const QString cifrada = FCripto->Cryptography(FSenha);
    // A query of its own for every attempt: it reads the server settings
    // as they are now, so a correction made from the login window counts
    // at the next attempt.
    const std::shared_ptr<iModelConnectionQuery> query = FQuery ? FQuery : TModelConnectionQueryRDW::New();
    query->Params(QStringLiteral("USUARIO"), FUsuario)
        .Params(QStringLiteral("SENHA"), cifrada)
        .OpenSQL(LoginSQL());

    TDataSet &data = query->DataSet();
    if (data.IsEmpty()) {
        if (FNotifier)
            FNotifier(QStringLiteral("Login"), QStringLiteral("Usuário ou senha INVÁLIDOS. Tente novamente!"));
        return false;
    }
    data.First();
    FNomeCompleto = data.FieldByName(QStringLiteral("NOME_COMPLETO")).AsString();
    FIdUsuario = QString::number(data.FieldByName(QStringLiteral("CODIGO")).AsLargeInt());
    TLocalCache &cache = TLocalCache::Instance();
    cache.SetItem(QStringLiteral("Login"), QStringLiteral("UserNameID"), FIdUsuario);
    cache.SetItem(QStringLiteral("Login"), QStringLiteral("UserName"), FNomeCompleto);
    return true;
}

IModelLogin &TModelLogin::CarregarPemissoes()
{
    const QString id = TLocalCache::Instance().GetItem(QStringLiteral("Login"), QStringLiteral("UserNameID"));
    TModelLoginPermissionApplier applier;
    {
        QMutexLocker lock(&gApplierLock);
        applier = Applier();
    }
    if (applier)
        applier(id, FMainMenu, FActionList);
    return *this;
}
