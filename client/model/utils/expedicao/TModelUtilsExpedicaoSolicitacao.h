#pragma once

// The request's in-collection flag as a step of the dispatch batches.

#include "model/connection/iModelConnection.h"

#include <QString>

namespace TModelUtilsExpedicaoSolicitacao {

// The statement that sets EM_COLETA of request ASolicitacao ("1"/"0").
[[nodiscard]] TBatchStatement EmColeta(const QString &ASolicitacao, bool AEmColeta);
// The words before the server's text when that statement is refused.
[[nodiscard]] QString Prefixo();

} // namespace TModelUtilsExpedicaoSolicitacao
