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

// Appends one multi-row insert of a point's parameters (the same rows as one
// insert each, at a fraction of the service's work): every row carries the
// point, the request, the identifier code and the current user. Nothing is
// added for an empty list.
void AddInsertParametros(TModelUtilsLote &ALote, const QList<TBatchParam> &AParametros, const TChave &APonto,
                         const TChave &ASolicitacao, const QString &ACodIdentificador, const QString &APrefixo);

// Opens ASQL with AParams on AQuery (created on first use); a failure raises
// ExceptionQuenlora with APrefixo before the query layer's message.
void Abrir(std::shared_ptr<iModelConnectionQuery> &AQuery, const QString &ASQL,
           const QList<QPair<QString, QString>> &AParams, const QString &APrefixo, const QString &AClassName,
           const QString &AUnitName);

} // namespace TModelUtilsSolicitacaoComum
