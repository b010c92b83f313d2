#pragma once

#include <QString>

// What entities need from outside the data layer: the logged-in user's code
// and a yes/no question to the user (through the program's message dialog;
// tests install a recorder with TQuenloraMessenger::SetShowProc).
namespace TEntidadeAmbiente {

// Shows a question with the question symbol and yes/no buttons; true on yes.
bool Perguntar(const QString &ATitle, const QString &AQuestion, const QString &ABody);

// The logged-in user's code from the local cache (section "Login", key
// "UserNameID"); 1 when it is missing or not a number.
int UsuarioLogado();

} // namespace TEntidadeAmbiente
