#pragma once

#include "core/ExceptionQuenlora.h"

namespace TModelUtilsClienteTexto {

// What the service said, without the query layer's own prefix, so that the
// operations' messages carry one "Retorno do servidor: " only.
inline QString DoServidor(const ExceptionQuenlora &AError)
{
    static const QString prefix = QStringLiteral("Retorno do servidor: ");
    const QString text = AError.Mensagem();
    const auto at = text.indexOf(prefix);
    return at >= 0 ? text.mid(at + prefix.size()) : text;
}

} // namespace TModelUtilsClienteTexto
