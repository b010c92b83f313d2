/*
 * Decides whether a captured exception is a refusal the user can act on (ExceptionQuenloraAviso or
 * ExceptionQuenloraConflito) and, in Mostrar, shows it as an attention message. Both functions
 * rethrow the pointer and match the same two types.
 */
#include "utils/TQuenloraAvisos.h"

#include "core/ExceptionQuenloraAviso.h"
#include "core/TQuenloraMessage.h"
#include "model/data/TDataSet.h"

namespace TQuenloraAvisos {

bool EhAviso(const std::exception_ptr &AError) noexcept
{
    // Rethrowing a null exception_ptr is undefined behaviour, so null is refused first.
    if (!AError)
        return false;
    try {
        std::rethrow_exception(AError);
    } catch (const ExceptionQuenloraAviso &) {
        return true;
    } catch (const ExceptionQuenloraConflito &) {
        return true;
    } catch (...) {
        return false;
    }
}

bool Mostrar(const std::exception_ptr &AError) noexcept
{
    if (!AError)
        return false;
    TQuenloraMessage mensagem;
    mensagem.Title = QStringLiteral("Sistema");
    mensagem.Icon = TiAttention;
    mensagem.Type = TyOK;
    try {
        std::rethrow_exception(AError);
    } catch (const ExceptionQuenloraAviso &E) {
        mensagem.Title = E.Titulo();
        mensagem.Body = E.Texto();
    } catch (const ExceptionQuenloraConflito &E) {
        // A conflict whose Mensagem is empty falls back to its general Message text.
        mensagem.Body = E.Mensagem().isEmpty() ? E.Message() : E.Mensagem();
    } catch (...) {
        return false;
    }
    // A failing messenger is swallowed so this noexcept function cannot terminate; the refusal
    // still counts as handled and true is returned.
    try {
        TQuenloraMessenger::Show(mensagem);
    } catch (...) {
    }
    return true;
}

} // namespace TQuenloraAvisos
