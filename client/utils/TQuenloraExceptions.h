#pragma once

#include <QString>

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

// An error text taken apart the way the program writes it: "message|class|unit".
struct TQuenloraErrorParts {
    QString Mensagem;
    QString ClassName;
    QString UnitName;

    // Splits at "|" only. With more than one part the first three are
    // message, class and unit; otherwise the whole text is the message.
    [[nodiscard]] static TQuenloraErrorParts Split(const QString &AText);
};

// The application-wide handler of errors that no code handles: it shows the
// error dialog ("Quenlora - Erros internos do sistema") with the message part
// only, then appends a block with time, operating-system user, class, active
// window, unit and message to the log. The program goes on running.
//
// Qt has no global handler for exceptions: the application object catches
// whatever escapes an event handler (QApplication::notify), and slots that
// may raise are wrapped with QuenloraGuard() so that nothing unwinds through
// Qt's own frames.
class TQuenloraExceptions final {
public:
    // Creates the handler and makes it the application-wide one.
    [[nodiscard]] static std::shared_ptr<TQuenloraExceptions> New();
    ~TQuenloraExceptions();

    // Handles the exception being caught; call it only inside a catch block.
    static void HandleCurrentException() noexcept;
    // Handles AError through the installed handler (or a temporary one).
    // A silent stop (EAbort: the user has been told already) shows and logs
    // nothing.
    static void HandleException(const std::exception_ptr &AError) noexcept;
    [[nodiscard]] static bool IsSilent(const std::exception_ptr &AError) noexcept;
    // The text an exception carries ("message|class|unit" for the program's
    // own errors); a non-standard exception reads "Erro desconhecido.".
    [[nodiscard]] static QString ExceptionText(const std::exception_ptr &AError);

    // Shows and logs one error text ("message|class|unit" or plain).
    void Handle(const QString &AText) noexcept;

    static inline const QString Title = QStringLiteral("Quenlora - Erros internos do sistema");
    static inline const QString Question = QStringLiteral("Para ver o erro completo acesse o arquivo de log.");

private:
    TQuenloraExceptions() = default;
    int FShowing = 0;
};

// Wraps a slot so that an exception it raises is handled the application-wide
// way instead of escaping into Qt:
//   connect(button, &QPushButton::clicked, this, QuenloraGuard([this] { Save(); }));
template <class TFunc>
[[nodiscard]] auto QuenloraGuard(TFunc &&AFunc)
{
    return [func = std::forward<TFunc>(AFunc)](auto &&...AArgs) mutable {
        try {
            // Signals pass their arguments (clicked(bool)); a wrapped
            // function that takes none simply does not receive them.
            if constexpr (std::is_invocable_v<TFunc &, decltype(AArgs)...>)
                func(std::forward<decltype(AArgs)>(AArgs)...);
            else
                func();
        } catch (...) {
            TQuenloraExceptions::HandleCurrentException();
        }
    };
}

// Runs AFunc now, handling an exception it raises; true when it ran through.
template <class TFunc>
bool QuenloraRun(TFunc &&AFunc)
{
    try {
        std::forward<TFunc>(AFunc)();
        return true;
    } catch (...) {
        TQuenloraExceptions::HandleCurrentException();
        return false;
    }
}
