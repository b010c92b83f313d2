#pragma once

#include "ClientTestSupport.h"

#include <QString>

#include <functional>

class QWidget;
class TViewTemplate;

// What the registration window tests share: the private database and
// service and the recorder of the dialogs the windows show (ClienteTeste),
// and helpers that drive the windows as a user does.
namespace CadastrosTest {

using namespace ClienteTeste;

// Starts the service as IniciarServico() does and records every message
// dialog (the entities' delete question included).
void Iniciar();

// Clicks the button of a window's action (the visible button that carries it).
void Clicar(QWidget *AJanela, const QString &AAcao);
// Types into a line edit or memo, replacing its text, as the user would.
void Digitar(QWidget *AControle, const QString &ATexto);
// Runs the common search dialog that AAbrir opens: searches ATexto and
// chooses the first match. Fails the test when no dialog opened.
void EscolherNaPesquisa(const std::function<void()> &AAbrir, const QString &ATexto);
// The search button of a picker field, found by its hint.
QWidget *BotaoPorHint(QWidget *AJanela, const QString &AHint);

} // namespace CadastrosTest
