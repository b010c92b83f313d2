#include "model/login/TModelLogin.h"

#include "model/config/TLocalCache.h"
#include "model/access/TModelSenha.h"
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
                          "AND COALESCE(STATUS, 1) <> 0 order by CODIGO");
}

QString TModelLogin::UpgradeSQL()
{
    // Guarded by the old value: a password changed meanwhile is not overwritten.
    return QStringLiteral("UPDATE cad_usuario SET SENHA = :NOVA WHERE CODIGO = :CODIGO AND SENHA = :ANTIGA");
}

bool TModelLogin::Logar()
{
    // A query of its own for every attempt: it reads the server settings
    // as they are now, so a correction made from the login window counts
    // at the next attempt.
    const std::shared_ptr<iModelConnectionQuery> query = FQuery ? FQuery : TModelConnectionQueryRDW::New();
    query->Params(QStringLiteral("USUARIO"), FUsuario).OpenSQL(LoginSQL());

    // The password is checked here and not in the statement: a salted hash
    // cannot be compared by the database.
    TDataSet &data = query->DataSet();
    bool found = false;
    QString antiga;
    bool legada = false;
    if (!data.IsEmpty()) {
        for (data.First(); !data.Eof(); data.Next()) {
            const QString stored = data.FieldByName(QStringLiteral("SENHA")).AsString();
            const auto result = TModelSenha::Conferir(FSenha, stored);
            if (result == TModelSenha::TConferencia::Invalida)
                continue;
            found = true;
            legada = result == TModelSenha::TConferencia::Legada;
            antiga = stored;
            FNomeCompleto = data.FieldByName(QStringLiteral("NOME_COMPLETO")).AsString();
            FIdUsuario = QString::number(data.FieldByName(QStringLiteral("CODIGO")).AsLargeInt());
            break;
        }
    }
    if (!found) {
        if (FNotifier)
            FNotifier(QStringLiteral("Login"), QStringLiteral("Usuário ou senha INVÁLIDOS. Tente novamente!"));
        return false;
    }
    // A password still kept in the old reversible form is replaced by its
    // hash at its first successful use.
    if (legada) {
        query->Params(QStringLiteral("NOVA"), TModelSenha::Gerar(FSenha))
            .Params(QStringLiteral("CODIGO"), FIdUsuario)
            .Params(QStringLiteral("ANTIGA"), antiga)
            .ExecuteSQL(UpgradeSQL());
    }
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
