#pragma once

#include "core/ExceptionQuenlora.h"

// A refusal the user can act on: a value typed wrong, a rule of the business,
// a wrong password, a row changed by someone else meanwhile. It is shown as a
// message naming what to fix (the field's caption, never a column), in the
// message dialog's own style, and is not logged as a fault; every other
// ExceptionQuenlora keeps the internal-error dialog and the log.
class ExceptionQuenloraAviso : public ExceptionQuenlora {
public:
    // Mensagem() always holds the plain text, whichever constructor is used.
    explicit ExceptionQuenloraAviso(const QString &AMessage, const QString &ATitulo = QStringLiteral("Sistema"))
        : ExceptionQuenlora(AMessage, QString(), QString()), FTitulo(ATitulo) {}
    ExceptionQuenloraAviso(const QString &AMessage, const QString &AClassName, const QString &AUnitName)
        : ExceptionQuenlora(AMessage, AClassName, AUnitName), FTitulo(QStringLiteral("Sistema")) {}
    // The dialog's title.
    [[nodiscard]] QString Titulo() const { return FTitulo; }
    // The text to show.
    [[nodiscard]] QString Texto() const { return Mensagem(); }

private:
    QString FTitulo;
};

// QUENLORA_RAISE for a refusal the user can act on.
#define QUENLORA_AVISO(MessageExpr)                                                                 \
    throw ExceptionQuenloraAviso((MessageExpr), QuenloraClassName(), QuenloraUnitName())
