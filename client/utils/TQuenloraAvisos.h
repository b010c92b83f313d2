#pragma once

#include <exception>

// Tells a refusal the user can act on (ExceptionQuenloraAviso, or a row that
// another user changed meanwhile) from a fault, and shows it the refusal's
// way: a message in the dialog's own style -- its title, the text, the
// attention icon -- never the internal-error dialog, never the log.
namespace TQuenloraAvisos {

[[nodiscard]] bool EhAviso(const std::exception_ptr &AError) noexcept;
// Shows AError when it is a refusal and returns true; returns false, showing
// nothing, for anything else.
bool Mostrar(const std::exception_ptr &AError) noexcept;

} // namespace TQuenloraAvisos
