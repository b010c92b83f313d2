#pragma once

#include "ClientTestSupport.h"

// The tables the proposal operations write: every test starts from their
// demo rows.
inline TCopiaTabelas TabelasProposta()
{
    return TCopiaTabelas({QStringLiteral("proposta_comercial"), QStringLiteral("proposta_consideracao"),
                          QStringLiteral("proposta_ponto_coleta"), QStringLiteral("proposta_parametro"),
                          QStringLiteral("cad_portaria"), QStringLiteral("cad_portaria_param")});
}
