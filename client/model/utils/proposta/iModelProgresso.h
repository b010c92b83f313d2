#pragma once

#include <memory>

// The progress bar of a long operation, as the operation sees it. The model
// never touches a widget: the window hands in an implementation that moves
// its own bar on the user-interface thread (a synchronous hand-over), so an
// operation running on a background thread may call these freely.
class iModelProgresso {
public:
    virtual ~iModelProgresso() = default;
    // Value 0, maximum AMaximo, and the bar shown.
    virtual void Iniciar(int AMaximo) = 0;
    // One more step done.
    virtual void Avancar() = 0;
    // The bar hidden.
    virtual void Ocultar() = 0;
};

// Null-tolerant calls: an operation given no bar runs all the same.
namespace TProgresso {
inline void Iniciar(const std::shared_ptr<iModelProgresso> &AProgresso, int AMaximo)
{
    if (AProgresso)
        AProgresso->Iniciar(AMaximo);
}
inline void Avancar(const std::shared_ptr<iModelProgresso> &AProgresso)
{
    if (AProgresso)
        AProgresso->Avancar();
}
inline void Ocultar(const std::shared_ptr<iModelProgresso> &AProgresso)
{
    if (AProgresso)
        AProgresso->Ocultar();
}
} // namespace TProgresso
