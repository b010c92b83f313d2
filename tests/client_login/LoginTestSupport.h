#pragma once

#include "core/TQuenloraMessage.h"

#include <QList>
#include <QMap>
#include <QString>

// Records every message the program shows instead of opening a dialog and
// answers questions from a list (then with Answer).
class TLoginMessages {
public:
    TLoginMessages();
    ~TLoginMessages();
    TLoginMessages(const TLoginMessages &) = delete;
    TLoginMessages &operator=(const TLoginMessages &) = delete;

    QList<TQuenloraMessage> Messages;
    QList<bool> Answers;   // consumed first
    bool Answer = false;

    [[nodiscard]] QStringList Bodies() const;

private:
    TQuenloraMessenger::TShowProc FPrevious;
};

// Reads an INI file as section/key -> value, the way a person would.
QMap<QString, QString> ReadIni(const QString &APath);
