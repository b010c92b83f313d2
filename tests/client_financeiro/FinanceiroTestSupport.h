#pragma once

#include "ClientTestSupport.h"

// The finance tables and the rows they touch elsewhere: every test starts
// from their demo rows. Not every one has a "codigo" column: snapshots are
// ordered by the first.
inline TCopiaTabelas TabelasFinanceiro()
{
    return TCopiaTabelas({QStringLiteral("finan_contas_receber"), QStringLiteral("finan_contas_pagar"),
                          QStringLiteral("finan_faturamento"), QStringLiteral("finan_transacoes"),
                          QStringLiteral("finan_trans_contas"), QStringLiteral("cad_contas"),
                          QStringLiteral("solicitacao_ensaio"), QStringLiteral("verify"),
                          QStringLiteral("cad_condicao_pagamento")},
                         QStringLiteral("1"));
}
