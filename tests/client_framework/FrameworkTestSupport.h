#pragma once

#include "core/TQuenloraMessage.h"

#include <QList>
#include <QString>

// What the framework tests share: the private database and service, a
// client configuration pointing at them, and a recorder of the message
// dialogs the code under test shows (answering yes or no as told).
namespace FrameworkTest {

// Starts the fixture's database and service (once per executable), reloads
// the demo data and points the client's "appConfig.ini" at the service.
void IniciarServico();
// Reloads schema and demo data.
void RecarregarBanco();
// Runs SQL directly on the database; the first column of the first row.
QString Escalar(const QString &ASql);
void Executar(const QString &ASql);

// Records every message instead of showing it; questions get AResposta.
struct TGravador {
    QList<TQuenloraMessage> Mensagens;
    bool Resposta = true;
};
TGravador &Gravador();
void InstalarGravador();

// pt_BR as the default locale, as the program runs.
void LocalePadrao();

} // namespace FrameworkTest
