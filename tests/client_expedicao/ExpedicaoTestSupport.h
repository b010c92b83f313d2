#pragma once

#include "ClientTestSupport.h"

// The tables a dispatch touches: every test starts from their demo rows.
inline TCopiaTabelas TabelasExpedicao()
{
    return TCopiaTabelas({QStringLiteral("expedicao_saida"), QStringLiteral("expedicao_patrimonio"),
                          QStringLiteral("cad_patrimonio"), QStringLiteral("solicitacao_ensaio")});
}
