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
