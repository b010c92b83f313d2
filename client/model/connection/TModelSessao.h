#pragma once

#include "core/ExceptionQuenlora.h"

#include <QJsonObject>
#include <QString>

#include <functional>

// The signed-in user's session at the service: a token the service gives
// at sign-in, sent with every data request (header X-Quenlora-Session)
// beside the machine's own credentials. The token lives in this process's
// memory only. Thread-safe: background tasks send it too.
//
// When nobody signed in, the token of the environment variable
// QUENLORA_SESSION_TOKEN is used (a session handed down by a parent
// process, as the test fixture does).
class TModelSessao final {
public:
    QUENLORA_UNIT("TModelSessao", "Quenlora.Model.Sessao")

    [[nodiscard]] static QString Token();
    static void Definir(const QString &AToken);
    static void Limpar();

    // The outcome of a sign-in at the service.
    enum class TResultado { Entrou, Recusado };
    struct TEntrada {
        TResultado Resultado = TResultado::Recusado;
        QString Mensagem;      // why it was refused, for the user
        QString IdUsuario;     // decimal text
        QString NomeCompleto;
    };
    // Signs AUsuario in with the configured connection (appConfig.ini) and
    // keeps the session. A wrong password, a deactivated user or too many
    // attempts come back as Recusado with the service's message; a service
    // out of reach raises ExceptionQuenlora ("Erro ao se conectar no
    // servidor. Retorno do servidor: ...").
    static TEntrada Entrar(const QString &AUsuario, const QString &ASenha);
    // Ends the session at the service (errors ignored: the service ends
    // idle sessions anyway) and forgets it.
    static void Sair();
    // Changes a password through the service. AIdUsuario empty: the
    // signed-in user's own, checked against ASenhaAtual; otherwise that
    // user's (users' administrators only). Raises ExceptionQuenlora with the
    // service's message ("Senha atual incorreta!", ...).
    static void MudarSenha(const QString &AIdUsuario, const QString &ASenhaAtual, const QString &ANovaSenha,
                           const QString &AConfirmacao);

    // The user name of the last sign-in of this run.
    [[nodiscard]] static QString Usuario();

    // What to do when the service says the session ended in the middle of
    // the work (idle too long, signed out elsewhere): the program installs a
    // handler that asks for the password again and signs in (Entrar); when
    // it returns true the request is sent once more, so whatever a window
    // holds is neither lost nor saved twice. Called on the user-interface
    // thread only; elsewhere, or with no handler, the failure goes on.
    using TRenovacao = std::function<bool()>;
    static void DefinirRenovacao(TRenovacao AHandler);
    [[nodiscard]] static bool Renovar();
};
