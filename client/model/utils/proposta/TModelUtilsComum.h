#pragma once

// Helpers shared by the workflow operations of this folder and of
// model/utils/portaria: queries, the user stamp, source values as batch
// parameters and the wrapping of lower-layer failures.

#include "core/ExceptionQuenlora.h"
#include "model/connection/iModelConnection.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>

class TDataSet;
class TField;

namespace TModelUtilsComum {

// A query with a connection of its own, from "appConfig.ini".
[[nodiscard]] std::shared_ptr<iModelConnectionQuery> NovaQuery();

// The logged-in user's code as text, as every insert stamps it.
[[nodiscard]] QString Usuario();

// A source column for an insert: its text, or NULL when it is null, so that a
// copy keeps what the source row had.
[[nodiscard]] TBatchParam Valor(const TField &AField);
// A money column: point-decimal text with two decimals cut (ToConvert), or
// NULL. Never the workstation's locale text.
[[nodiscard]] TBatchParam Dinheiro(const TField &AField);

// The COD_PARAMETRO of every row of AFonte, in order, as insert values.
[[nodiscard]] QList<TBatchParam> Parametros(TDataSet &AFonte);
// The same, grouped by the point code in AColunaPonto: one read of a whole
// proposal's or request's parameters serves every point of a copy.
[[nodiscard]] QHash<int, QList<TBatchParam>> ParametrosPorPonto(TDataSet &AFonte, const QString &AColunaPonto);

// One read for LerJuntos: the statement, its parameters, and the query whose
// data set receives the rows.
struct TLeitura {
    std::shared_ptr<iModelConnectionQuery> Query;
    QString SQL;
    QList<QPair<QString, QString>> Params;
};
// Runs every read in one request, all seeing the same snapshot; a failure
// loads nothing and raises as OpenSQL does.
void LerJuntos(const QList<TLeitura> &ALeituras);

// The current local date and time as the update statements stamp it.
[[nodiscard]] QString Agora();

// Runs AProc; an ExceptionQuenlora raised inside is raised again with
// APrefixo before its message, under the given class and unit. A refusal
// (ExceptionQuenloraRecusa) keeps its own message and stays a refusal.
void Envolver(const QString &APrefixo, const QString &AClassName, const QString &AUnitName,
              const std::function<void()> &AProc);

} // namespace TModelUtilsComum

// Envolver from inside a class that declares QUENLORA_UNIT.
#define QUENLORA_ENVOLVER(Prefixo, ...)                                                               \
    TModelUtilsComum::Envolver((Prefixo), QuenloraClassName(), QuenloraUnitName(), __VA_ARGS__)
