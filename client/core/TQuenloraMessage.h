#pragma once

#include <QString>

#include <functional>

// The symbols of the message dialog, in this order.
enum TIcon { TiAttention, TiError, TiLike, TiMessage, TiQuestion };
// One button (OK) or two (yes / no).
enum TType { TyOK, TyQuestion };

// A message as the message dialog shows it.
struct TQuenloraMessage {
    QString Title;
    QString Question;
    QString Body;
    TIcon Icon = TiMessage;
    TType Type = TyOK;
};

// Lets GUI-free code show a message dialog. The widgets library installs the
// real dialog at start-up; without it (tools, core tests) a message is
// printed to stderr and every question is answered "no".
class TQuenloraMessenger {
public:
    // Shows AMessage modally and returns true when the user answered yes.
    // May be called from any thread: off the user-interface thread the call
    // is handed to it and waits for the answer.
    static bool Show(const TQuenloraMessage &AMessage);

    using TShowProc = std::function<bool(const TQuenloraMessage &)>;
    // Runs AProc like Show runs the installed proc (same thread rules).
    static bool ShowWith(const TShowProc &AProc, const TQuenloraMessage &AMessage);
    [[nodiscard]] static bool HasShowProc();
    // Installs the dialog (or a recorder in tests); an empty proc restores
    // the default. Returns the proc that was installed before.
    static TShowProc SetShowProc(TShowProc AProc);

    // How a call made on another thread reaches the user-interface thread
    // and waits for it. By default a blocking queued call; the background
    // task runner installs one that a WaitFor on the user-interface thread
    // can serve, so a task that shows a message never deadlocks its waiter.
    using TUiRunner = std::function<void(const std::function<void()> &)>;
    static void SetUiRunner(TUiRunner ARunner);
};
