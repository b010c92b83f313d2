#pragma once

#include "core/Money.h"
#include "model/connection/iModelConnection.h"

#include <QDate>
#include <QList>
#include <QPair>

// Which figures of the home page a user may see. Each figure follows the
// permission of the window it opens; a money figure outside the finance
// windows (the value of the month's proposals) needs the finance menu too.
struct TPainelAcessos {
    bool ContasReceber = false;
    bool ContasPagar = false;
    bool Solicitacao = false;
    bool Expedicao = false;
    bool Proposta = false;
    bool Financeiro = false;

    [[nodiscard]] bool Algum() const { return ContasReceber || ContasPagar || Solicitacao || Expedicao || Proposta; }
    friend bool operator==(const TPainelAcessos &, const TPainelAcessos &) = default;
};

// A count of rows and the money they add up to; for installments, the
// first and last due dates among them (invalid when there are none), the
// period a window lists to show them.
struct TPainelSoma {
    qint64 Quantidade = 0;
    TMoney Valor;
    QDate Primeira;
    QDate Ultima;
    friend bool operator==(const TPainelSoma &, const TPainelSoma &) = default;
};

// The office's questions answered at one moment of the database's clock.
// Figures the reading's permissions did not cover stay at zero and are not
// to be shown (Acessos says which were read).
struct TPainelNumeros {
    TPainelAcessos Acessos;
    QDate Hoje;                      // the database's date the figures refer to
    TPainelSoma ReceberSemana;       // open receivables due today or in the next 7 days
    TPainelSoma ReceberVencidas;     // unpaid receivables due before today
    TPainelSoma PagarSemana;
    TPainelSoma PagarVencidas;
    TMoney RecebidoMes;              // receivables paid this month
    TPainelSoma RecebidasMes;        // those installments (their due dates)
    QList<QPair<QDate, TMoney>> RecebidoPorMes;   // the last 12 months, oldest first, first day of each
    qint64 SolicitacoesEmColeta = 0; // requests with equipment out for collection
    QDate ColetaDesde, ColetaAte;    // the dates of the first and last of them
    qint64 PatrimoniosExpedidos = 0; // assets out with a dispatch
    TPainelSoma PropostasMes;        // proposals dated this month (Valor only with Financeiro)
};

// Reads the home page's figures. GUI-free; callable from a background task
// with a query of that task's own.
class TModelPainelInicio final {
public:
    // The statements of one reading, in order: the date first, then only
    // what AAcessos covers (a user's database role may not read the rest).
    [[nodiscard]] static QList<TBatchStatement> Instrucoes(const TPainelAcessos &AAcessos);
    // Every figure in one request to the service. Raises ExceptionQuenlora
    // when the service or the database refuses.
    [[nodiscard]] static TPainelNumeros Ler(iModelConnectionQuery &AQuery, const TPainelAcessos &AAcessos);
};
