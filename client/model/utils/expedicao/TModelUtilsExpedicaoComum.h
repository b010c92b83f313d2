#pragma once

// Helpers shared by the dispatch operations of this folder.

#include "core/ExceptionQuenlora.h"
#include "model/connection/ExceptionQuenloraInstrucao.h"
#include "model/connection/iModelConnection.h"
#include "model/data/TDataSet.h"
#include "model/utils/proposta/TModelUtilsComum.h"
#include "model/utils/proposta/TModelUtilsLote.h"

#include <QString>
#include <memory>

namespace TModelUtilsExpedicaoComum {

// Sends ALote through AQuery (created on first use) as one transaction. A
// refusal raises, under the given class and unit, the refused statement's
// prefix (or APrefixoPadrao) followed by the server's own text; a guard that
// found its state gone raises ExceptionQuenloraRecusa with its message.
// Returns the outcome of each statement.
inline QList<TBatchResult> Executar(std::shared_ptr<iModelConnectionQuery> &AQuery, TModelUtilsLote &ALote,
                     const QString &APrefixoPadrao, const QString &AClassName, const QString &AUnitName)
{
    if (!AQuery)
        AQuery = TModelUtilsComum::NovaQuery();
    try {
        return AQuery->ExecuteBatch(ALote.Statements());
    } catch (const ExceptionQuenloraConflito &e) {
        // A guard that found its state gone: another user got there first.
        if (!ALote.Guarda(e.Change).isEmpty())
            throw ExceptionQuenloraRecusa(ALote.Guarda(e.Change), AClassName, AUnitName);
        throw ExceptionQuenlora(APrefixoPadrao + RetornoDoServidor(e), AClassName, AUnitName);
    } catch (const ExceptionQuenlora &e) {
        const auto *instrucao = dynamic_cast<const ExceptionQuenloraInstrucao *>(&e);
        QString prefixo = instrucao ? ALote.Prefixo(instrucao->Instrucao()) : QString();
        if (prefixo.isEmpty())
            prefixo = APrefixoPadrao;
        throw ExceptionQuenlora(prefixo + RetornoDoServidor(e), AClassName, AUnitName);
    }
}

} // namespace TModelUtilsExpedicaoComum
