#pragma once

#include "core/TQuenloraMessage.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Records every message the program shows instead of opening a dialog, and
// answers questions with Answer.
class TMessageRecorder {
public:
    TMessageRecorder();
    ~TMessageRecorder();
    TMessageRecorder(const TMessageRecorder &) = delete;
    TMessageRecorder &operator=(const TMessageRecorder &) = delete;

    QList<TQuenloraMessage> Messages;
    bool Answer = false;

private:
    TQuenloraMessenger::TShowProc FPrevious;
};

// Sends the log to a fresh file of its own for the life of the object.
class TTemporaryLog {
public:
    TTemporaryLog();
    ~TTemporaryLog();
    [[nodiscard]] QString Path() const { return FPath; }
    [[nodiscard]] QStringList Lines() const;

private:
    QTemporaryDir FDir;
    QString FPath;
};

// Fails the current test when Qt printed a warning nobody expected. Call
// from init() and cleanup().
void ResetUnexpectedWarnings();
[[nodiscard]] QStringList UnexpectedWarnings();

// pt_BR locale, the warning trap; call first thing in main().
void SetupShellTest();

#define QUENLORA_SHELL_TEST_MAIN(TestClass, AppClass)                                               \
    int main(int argc, char *argv[])                                                                \
    {                                                                                               \
        AppClass app(argc, argv);                                                                   \
        SetupShellTest();                                                                           \
        TestClass test;                                                                             \
        return QTest::qExec(&test, argc, argv);                                                     \
    }
