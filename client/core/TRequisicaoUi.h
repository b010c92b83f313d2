#pragma once

#include <functional>

// A request to the service made on the user-interface thread waits in a
// nested event loop. That loop must not run window code: user input is held
// back by the loop itself, and the program's deferred work (a background
// task's completion, which may reload a window's list) is held here until
// the outermost request has ended.
//
//   { TRequisicaoUi ocupada; ...loop.exec(...)...; }     // the connection layer
//   TRequisicaoUi::QuandoLivre([=] { completion(); });   // deferred work
//
// The widgets library installs the busy indicator (an override cursor) with
// SetIndicador; GUI-free code works without one.
class TRequisicaoUi final {
public:
    // Marks a request under way when made on the user-interface thread (a
    // background thread's request marks nothing).
    TRequisicaoUi();
    ~TRequisicaoUi();
    TRequisicaoUi(const TRequisicaoUi &) = delete;
    TRequisicaoUi &operator=(const TRequisicaoUi &) = delete;

    // True while a user-interface-thread request waits for its answer.
    [[nodiscard]] static bool Ocupada();
    // Runs AProc now when no request is under way; otherwise right after the
    // outermost one ends (in order, through the event loop). User-interface
    // thread only.
    static void QuandoLivre(std::function<void()> AProc);
    // Called with true when the first request starts and false when the last
    // one ends.
    static void SetIndicador(std::function<void(bool)> AIndicador);

private:
    bool FMarcada = false;
};

// A request the user may cancel (a list's search). While an object of this
// class lives on the user-interface thread, the requests made there wait in a
// loop that lets user input through, so that a cancel button can be pressed;
// the widgets layer that opens the scope must hold back every other input
// meanwhile (see TViewTemplate). Cancelar() aborts the request under way:
// the transport then fails it with the code "cancelled", and every later
// request of the same scope fails the same way before it is sent. Scopes
// nest; the innermost one is the current one. Off the user-interface thread
// a scope marks nothing.
class TRequisicaoCancelavel final {
public:
    TRequisicaoCancelavel();
    ~TRequisicaoCancelavel();
    TRequisicaoCancelavel(const TRequisicaoCancelavel &) = delete;
    TRequisicaoCancelavel &operator=(const TRequisicaoCancelavel &) = delete;

    // The innermost scope of the user-interface thread; nullptr elsewhere
    // and when none is open.
    [[nodiscard]] static TRequisicaoCancelavel *Atual();
    void Cancelar();
    [[nodiscard]] bool Cancelada() const { return FCancelada; }
    // For the transport: how to abort the request under way (empty when the
    // request has ended).
    void SetAbortar(std::function<void()> AAbortar) { FAbortar = std::move(AAbortar); }

private:
    bool FMarcada = false;
    bool FCancelada = false;
    TRequisicaoCancelavel *FAnterior = nullptr;
    std::function<void()> FAbortar;
};
