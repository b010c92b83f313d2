#pragma once

#include <QString>
#include <functional>

// What entities need from outside the data layer: the logged-in user's code
// and a yes/no question to the user. The model library has no widgets, so
// the user interface installs the question at start-up (TViewTemplate does
// it on first use); tests install their own answer.
namespace TEntidadeAmbiente {

using TPergunta = std::function<bool(const QString &ATitle, const QString &AQuestion, const QString &ABody)>;

// Replaces the question shown before a delete. Without one every question is
// answered no, so nothing is ever deleted unasked.
void SetPergunta(TPergunta APergunta);
bool Perguntar(const QString &ATitle, const QString &AQuestion, const QString &ABody);

// The logged-in user's code from the local cache (section "Login", key
// "UserNameID"); 1 when it is missing or not a number.
int UsuarioLogado();

} // namespace TEntidadeAmbiente
