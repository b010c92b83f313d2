#pragma once

// The login tests record messages with TGravadorMensagens (questions
// answered no unless a test says otherwise).
#include "ClientTestSupport.h"

#include <QMap>
#include <QString>

// Reads an INI file as section/key -> value, the way a person would.
QMap<QString, QString> ReadIni(const QString &APath);
