#pragma once

#include <QString>
#include <QStringList>

// Signing in for the command line (--history, --report): "--user NAME" with
// the password typed at the terminal without echo (or one line of standard
// input when that is not a terminal), or read from "--password-file FILE",
// a file only its owner may read. Never from the arguments themselves. One
// session serves the whole run (a batch export signs in once).
namespace TLoginLinhaComando {

// Takes --user and --password-file (and their values) out of AArgs and
// signs in when --user was given. Returns an empty text on success (or
// when no --user was given and a session is already at hand), otherwise
// the message to print; AUso tells whether the fault was in the arguments.
QString Entrar(QStringList &AArgs, bool *AUso);

// Ends the session the command line opened, if any.
void Sair();

} // namespace TLoginLinhaComando
