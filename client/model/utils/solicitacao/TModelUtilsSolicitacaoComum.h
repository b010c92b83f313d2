#pragma once

// Pieces shared by the request operations of this folder.

#include "model/connection/iModelConnection.h"
#include "model/utils/proposta/TModelUtilsLote.h"

#include <QList>
#include <QString>
#include <memory>

namespace TModelUtilsSolicitacaoComum {

// An empty (or blank) code as "0", which matches no row.
[[nodiscard]] QString CodigoOuZero(const QString &AValue);

// Opens ASQL with AParams on AQuery (created on first use); a failure raises
// ExceptionQuenlora with APrefixo before the query layer's message.
void Abrir(std::shared_ptr<iModelConnectionQuery> &AQuery, const QString &ASQL,
           const QList<QPair<QString, QString>> &AParams, const QString &APrefixo, const QString &AClassName,
           const QString &AUnitName);

} // namespace TModelUtilsSolicitacaoComum
