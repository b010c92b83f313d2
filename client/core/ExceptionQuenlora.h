#pragma once

#include <QString>
#include <QByteArray>
#include <exception>

// The one exception class of the program. Built with message, class and unit,
// its what() text is "message|class|unit" so that the application-wide handler
// can split it again; built with a message only, what() is that message.
class ExceptionQuenlora : public std::exception {
public:
    explicit ExceptionQuenlora(const QString &AMessage);
    ExceptionQuenlora(const QString &AMessage, const QString &AClassName, const QString &AUnitName);

    const char *what() const noexcept override { return FWhat.constData(); }

    // The full standard message (joined with "|" for the three-part form).
    QString Message() const { return QString::fromUtf8(FWhat); }
    QString Mensagem() const { return FMensagem; }
    QString ClassName() const { return FClassName; }
    QString UnitName() const { return FUnitName; }

private:
    QString FMensagem;
    QString FClassName;
    QString FUnitName;
    QByteArray FWhat;
};

// Raises from inside a class that declares QUENLORA_UNIT(className, unitName),
// so the class and unit are never typed at the raise site.
#define QUENLORA_UNIT(ClassNameText, UnitNameText)                                                   \
    static QString QuenloraClassName() { return QStringLiteral(ClassNameText); }                    \
    static QString QuenloraUnitName() { return QStringLiteral(UnitNameText); }

#define QUENLORA_RAISE(MessageExpr)                                                                 \
    throw ExceptionQuenlora((MessageExpr), QuenloraClassName(), QuenloraUnitName())
