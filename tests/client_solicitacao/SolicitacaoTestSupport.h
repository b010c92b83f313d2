#pragma once

#include "ClientTestSupport.h"

// The tables the request operations write or read: every test starts from
// their demo rows.
inline TCopiaTabelas TabelasSolicitacao()
{
    return TCopiaTabelas({QStringLiteral("solicitacao_ensaio"), QStringLiteral("solicitacao_ponto_coleta"),
                          QStringLiteral("solicitacao_parametro"), QStringLiteral("solicitacao_analise"),
                          QStringLiteral("proposta_comercial"), QStringLiteral("proposta_ponto_coleta"),
                          QStringLiteral("proposta_parametro"), QStringLiteral("cad_portaria"),
                          QStringLiteral("cad_portaria_param")});
}
