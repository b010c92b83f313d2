#pragma once

#include "core/ExceptionQuenlora.h"

// A failure of one statement of an atomic batch (or one change of a change
// batch): the message is the query layer's usual one, and Instrucao() tells
// which statement the service refused, so that the operation that built the
// batch can name the step that failed. Callers that catch ExceptionQuenlora
// see no difference.
class ExceptionQuenloraInstrucao final : public ExceptionQuenlora {
public:
    ExceptionQuenloraInstrucao(const QString &AMessage, int AInstrucao)
        : ExceptionQuenlora(AMessage), FInstrucao(AInstrucao) {}
    ExceptionQuenloraInstrucao(const QString &AMessage, int AInstrucao, const QString &AClassName,
                               const QString &AUnitName)
        : ExceptionQuenlora(AMessage, AClassName, AUnitName), FInstrucao(AInstrucao) {}

    // 0-based index of the refused statement; -1 when the failure belongs to
    // none in particular (service unreachable, malformed batch, ...).
    [[nodiscard]] int Instrucao() const { return FInstrucao; }

private:
    int FInstrucao = -1;
};

// What the service said, without the words the query layer puts before it
// ("Erro ao executar o SQL. Retorno do servidor: "), for callers that give
// the failure their own prefix.
inline QString RetornoDoServidor(const ExceptionQuenlora &AError)
{
    static const QString prefix = QStringLiteral("Retorno do servidor: ");
    const QString text = AError.Mensagem();
    const auto at = text.indexOf(prefix);
    return at >= 0 ? text.mid(at + prefix.size()) : text;
}
