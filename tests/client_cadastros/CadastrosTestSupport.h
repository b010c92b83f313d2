#pragma once

#include "core/TQuenloraMessage.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;
class TViewTemplate;

// What the registration window tests share: the private database and
// service, a recorder of the dialogs the windows show, and helpers that
// drive the windows as a user does.
namespace CadastrosTest {

// Starts the fixture's service (once per executable), reloads the demo data,
// points "appConfig.ini" at the service and records every message dialog
// (the entities' delete question included).
void Iniciar();
void RecarregarBanco();
QString Escalar(const QString &ASql);
QString Linhas(const QString &ASql);
void Executar(const QString &ASql);

struct TGravador {
    QList<TQuenloraMessage> Mensagens;
    bool Resposta = true;   // the answer to questions
    // The bodies of the messages recorded so far, then forgets them.
    QStringList Corpos();
};
TGravador &Gravador();

// Clicks the button of a window's action (the visible button that carries it).
void Clicar(QWidget *AJanela, const QString &AAcao);
// Types into a line edit or memo, replacing its text, as the user would.
void Digitar(QWidget *AControle, const QString &ATexto);
// Runs the common search dialog that AAbrir opens: searches ATexto and
// chooses the first match. Fails the test when no dialog opened.
void EscolherNaPesquisa(const std::function<void()> &AAbrir, const QString &ATexto);
// The search button of a picker field, found by its hint.
QWidget *BotaoPorHint(QWidget *AJanela, const QString &AHint);

// pt_BR locale and a message handler that fails on unexpected warnings.
void Preparar();

} // namespace CadastrosTest

#define QUENLORA_CADASTROS_TEST_MAIN(TestClass)                                                      \
    int main(int argc, char *argv[])                                                                 \
    {                                                                                                \
        QApplication app(argc, argv);                                                                \
        CadastrosTest::Preparar();                                                                   \
        TestClass tc;                                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                                   \
        return QTest::qExec(&tc, argc, argv);                                                        \
    }
