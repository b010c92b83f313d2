/*
 * Stores what() as UTF-8 bytes in a member, so the pointer it returns stays valid while the
 * exception lives.
 */
#include "core/ExceptionQuenlora.h"

ExceptionQuenlora::ExceptionQuenlora(const QString &AMessage)
    : FWhat(AMessage.toUtf8())
{
}

// The '|' joins are what the handler splits on; for example, message "x", class "C", unit "U" give
// "x|C|U".
ExceptionQuenlora::ExceptionQuenlora(const QString &AMessage, const QString &AClassName,
                                     const QString &AUnitName)
    : FMensagem(AMessage)
    , FClassName(AClassName)
    , FUnitName(AUnitName)
    , FWhat((AMessage + u'|' + AClassName + u'|' + AUnitName).toUtf8())
{
}
