#pragma once

// The claims of the workflow steps. Each step that moves a record from one
// state to the next sends, first in its own batch, the statement that moves
// it only while it is still in the state the step was decided on; the batch
// expects it to match exactly one row (TModelUtilsLote::Garantir). Two users
// acting on the same stale list therefore never both succeed: the second
// one's claim finds the record moved on, and nothing of its batch is written.
//
// The messages say what happened in words the user can act on.

#include "model/connection/iModelConnection.h"

#include <QString>

class TModelUtilsLote;

namespace TGuardas {

// The request's proposal is still to be imported ("N"): marks it "S".
[[nodiscard]] TBatchStatement ImportarProposta(const QString &ASolicitacao);
extern const QString MensagemJaImportada;

// The point's resolution parameters are still to be added ("N"): marks it
// "S". ATabela is proposta_ponto_coleta or solicitacao_ponto_coleta.
[[nodiscard]] TBatchStatement AdicionarParametros(const QString &ATabela, const QString &APonto, bool AComData);
extern const QString MensagemParametrosJaAdicionados;

// The request has no dispatch out: marks it in collection.
[[nodiscard]] TBatchStatement SolicitacaoSaiParaColeta(const QString &ASolicitacao);
extern const QString MensagemSolicitacaoEmColeta;

// After a copy's insert: the new number names one document only (two users
// copying under the same number, or a copy onto a number in use, would make
// twins). ATabela/AColuna are proposta_comercial/N_PROPOSTA or
// solicitacao_ensaio/NUMERO_SOLICIT.
[[nodiscard]] TBatchStatement NumeroUnico(const QString &ATabela, const QString &AColuna, const QString &ANumero);
[[nodiscard]] QString MensagemNumeroEmUsoProposta(const QString &ANumero);
[[nodiscard]] QString MensagemNumeroEmUsoSolicitacao(const QString &ANumero);

// Messages for a record another user removed meanwhile.
extern const QString MensagemSolicitacaoExcluida;
extern const QString MensagemPontoExcluido;
extern const QString MensagemExpedicaoAlterada;
extern const QString MensagemExpedicaoExcluida;

// True when the row ACodigo of ATabela (a table name of the program's own,
// never typed by a user) still exists. Used after a refused claim to tell
// "someone got there first" from "someone deleted it".
[[nodiscard]] bool Existe(const QString &ATabela, const QString &ACodigo);

} // namespace TGuardas
