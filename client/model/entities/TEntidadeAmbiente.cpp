/*
 * Gives entities two things from outside the data layer: a yes/no question shown through the
 * program's message dialog, and the logged-in user's code read from the local cache.
 */
#include "model/entities/TEntidadeAmbiente.h"
#include "core/TQuenloraMessage.h"
#include "model/config/TLocalCache.h"

namespace TEntidadeAmbiente {

bool Perguntar(const QString &ATitle, const QString &AQuestion, const QString &ABody)
{
    TQuenloraMessage message;
    message.Title = ATitle;
    message.Question = AQuestion;
    message.Body = ABody;
    message.Icon = TiQuestion;
    message.Type = TyQuestion;
    return TQuenloraMessenger::Show(message);
}

int UsuarioLogado()
{
    // The cached id is cast to int, the type the entities use when stamping rows.
    return int(TLocalCache::Instance().UserId());
}

} // namespace TEntidadeAmbiente
