#pragma once

#include <QApplication>

#include <memory>

class TQuenloraExceptions;
class TQuenloraExport;

// Registers the program's embedded icons (once). The widgets library is
// static, so its resources must be pulled in explicitly.
void QuenloraInitResources();

// The program's application object. Creating it sets up everything that
// exists before the first window: Brazilian Portuguese as the locale and Qt's
// own translations, the log, the memory trimmer, the application-wide
// exception handler and the message dialog as the way every layer shows
// messages, the local cache (loaded or created beside the program), from
// which the logged-in user's name is read, the back-notification registry
// and notifier, and the report exporter. Its destructor releases them.
//
// notify() is where events are delivered: an exception that escapes an event
// handler ends there and is shown and logged by the handler; the program
// goes on running.
class TQuenloraApplication final : public QApplication {
    Q_OBJECT
public:
    TQuenloraApplication(int &AArgc, char **AArgv);
    ~TQuenloraApplication() override;

    bool notify(QObject *AReceiver, QEvent *AEvent) override;

    // Brazilian Portuguese everywhere, whatever the machine's locale, and
    // Qt's pt_BR catalogue for its own dialogs. Also used by test programs.
    static void SetupLocale(QCoreApplication *AApplication);

private:
    std::shared_ptr<TQuenloraExceptions> FExceptions;
    std::unique_ptr<TQuenloraExport> FExport;
};
