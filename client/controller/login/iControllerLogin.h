#pragma once

#include <QString>

#include <memory>

// The login controller: checks the credentials and passes between the login
// window and the main window; also the program's version and its update.
class iControllerLogin {
public:
    virtual ~iControllerLogin() = default;
    virtual iControllerLogin &Usuario(const QString &AValue) = 0;
    virtual iControllerLogin &Senha(const QString &AValue) = 0;
    // True when the update catalogue offers a newer version (false without
    // a catalogue; the check gives up after a short time-out).
    [[nodiscard]] virtual bool GetUpdate() = 0;
    // The catalogue's version, "a.b.c.d" ("0.0.0.0" without a catalogue).
    [[nodiscard]] virtual QString GetVersionUpdate() = 0;
    // The running program's version, "major.minor.release.build".
    [[nodiscard]] virtual QString GetVersion() = 0;
    // Starts the update (progress window, questions, restart); does nothing
    // while an update runs.
    virtual void UpdateNow() = 0;
    // With the login window open: builds the main window if needed, checks
    // the credentials and, on success, shows the main window and closes the
    // login window. Raises the query layer's exception when the service
    // cannot be asked.
    virtual void Login() = 0;
    // With the main window open: shows a login window (new if needed) and
    // closes the main window.
    virtual void LogOff() = 0;
};
