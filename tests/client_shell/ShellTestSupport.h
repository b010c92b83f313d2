#pragma once

// The shell tests record messages with TGravadorMensagens (questions
// answered no unless a test says otherwise).
#include "ClientTestSupport.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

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
