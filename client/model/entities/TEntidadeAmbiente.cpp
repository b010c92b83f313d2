#include "model/entities/TEntidadeAmbiente.h"
#include "model/config/TLocalCache.h"

namespace TEntidadeAmbiente {

static TPergunta &Pergunta()
{
    static TPergunta pergunta;
    return pergunta;
}

void SetPergunta(TPergunta APergunta)
{
    Pergunta() = std::move(APergunta);
}

bool Perguntar(const QString &ATitle, const QString &AQuestion, const QString &ABody)
{
    const auto &pergunta = Pergunta();
    return pergunta ? pergunta(ATitle, AQuestion, ABody) : false;
}

int UsuarioLogado()
{
    return int(TLocalCache::Instance().UserId());
}

} // namespace TEntidadeAmbiente
