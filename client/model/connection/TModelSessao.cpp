/*
 * Keeps the signed-in session in process-wide globals guarded by one mutex, and reaches the
 * service's session endpoints through a newly configured connection on each call. Entrar posts the
 * credentials, stores the returned token through Definir and remembers the user name. Sair posts
 * logout only when a token exists, then clears it even if the call fails with a transport or
 * Quenlora error. MudarSenha posts a password change and sorts failures into user warnings or
 * errors. Renovar runs the installed re-sign-in handler only on the application's main thread and
 * never while one is already running.
 */
#include "model/connection/TModelSessao.h"

#include "core/ExceptionQuenloraAviso.h"

#include "model/connection/TModelConnectionClient.h"
#include "model/connection/TModelConnectionRDW.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>
#include <QUrl>

namespace {

// gLock guards gToken, gDefinido, gUsuario and gRenovacao. gRenovando is read and written only on
// the main thread, so it stays outside the lock.
QMutex gLock;
QString gToken;
// Separates "set to empty" from "never set": after Definir(""), Token returns empty instead of
// falling back to the environment variable.
bool gDefinido = false;
QString gUsuario;
TModelSessao::TRenovacao gRenovacao;
bool gRenovando = false;

const QString kErroConexao = QStringLiteral("Erro ao se conectar no servidor. Retorno do servidor: ");

QJsonObject Chamar(const QString &AOperacao, const QJsonObject &ACorpo)
{
    // Every call rereads the configuration and activates a new connection. The pooler name is
    // percent-encoded so it stays one path segment; e.g. pooler "A B" and operation "login" give
    // "session/A%20B/login".
    const std::shared_ptr<TModelConnectionClient> conexao = TModelConnectionRDW::New()->Connection();
    const QString caminho = QStringLiteral("session/")
        + QString::fromLatin1(QUrl::toPercentEncoding(conexao->Settings().PoolerName)) + u'/' + AOperacao;
    return conexao->Post(caminho, ACorpo);
}

} // namespace

QString TModelSessao::Token()
{
    {
        // The lock is released before the environment variable is read.
        QMutexLocker lock(&gLock);
        if (gDefinido)
            return gToken;
    }
    return qEnvironmentVariable("QUENLORA_SESSION_TOKEN");
}

void TModelSessao::Definir(const QString &AToken)
{
    QMutexLocker lock(&gLock);
    gToken = AToken;
    gDefinido = true;
}

void TModelSessao::Limpar()
{
    QMutexLocker lock(&gLock);
    gToken.clear();
    gDefinido = false;
}

TModelSessao::TEntrada TModelSessao::Entrar(const QString &AUsuario, const QString &ASenha)
{
    TEntrada entrada;
    QJsonObject resposta;
    try {
        resposta = Chamar(QStringLiteral("login"),
                          QJsonObject{{QStringLiteral("user"), AUsuario}, {QStringLiteral("password"), ASenha}});
    } catch (const TTransportError &e) {
        // These three codes return Recusado with the service's message for the user to act on. Any
        // other transport failure is raised as a connection error.
        if (e.Code == u"login_failed" || e.Code == u"inactive" || e.Code == u"throttled") {
            entrada.Mensagem = e.Message;
            return entrada;
        }
        QUENLORA_RAISE(kErroConexao + e.Message);
    }
    const QString token = resposta.value(u"token").toString();
    // A reply without a token is treated as a broken service, not as a refusal.
    if (token.isEmpty())
        QUENLORA_RAISE(kErroConexao + QStringLiteral("Resposta inválida do servidor."));
    Definir(token);
    {
        QMutexLocker lock(&gLock);
        gUsuario = AUsuario;
    }
    entrada.Resultado = TResultado::Entrou;
    // userId is read as an integer and turned into decimal text; a missing field gives "0".
    entrada.IdUsuario = QString::number(resposta.value(u"userId").toInteger());
    entrada.NomeCompleto = resposta.value(u"fullName").toString();
    return entrada;
}

void TModelSessao::Sair()
{
    // Without a token there is no session to end, so no request is sent.
    if (!Token().isEmpty()) {
        try {
            Chamar(QStringLiteral("logout"), QJsonObject());
        } catch (const TTransportError &) {
        } catch (const ExceptionQuenlora &) {
        }
    }
    Limpar();
}

void TModelSessao::MudarSenha(const QString &AIdUsuario, const QString &ASenhaAtual, const QString &ANovaSenha,
                              const QString &AConfirmacao)
{
    QJsonObject corpo{{QStringLiteral("new"), ANovaSenha}};
    // An empty id means the user's own password, so the current password and the confirmation go
    // along for the service to check. With an id, only the numeric user id goes with the new
    // password.
    if (AIdUsuario.isEmpty()) {
        corpo.insert(QStringLiteral("current"), ASenhaAtual);
        corpo.insert(QStringLiteral("confirm"), AConfirmacao);
    } else {
        corpo.insert(QStringLiteral("userId"), AIdUsuario.toLongLong());
    }
    try {
        Chamar(QStringLiteral("password"), corpo);
    } catch (const TTransportError &e) {
        // A zero status is raised with the connection-error prefix; every other status goes on to
        // the checks below.
        if (e.Status == 0)
            QUENLORA_RAISE(kErroConexao + e.Message);
        // The service's refusals (wrong current password, confirmation that
        // differs, someone else's password, a change made meanwhile) are the
        // user's to fix: a message, not an internal error.
        static const QStringList recusas{QStringLiteral("wrong_password"), QStringLiteral("mismatch"),
                                         QStringLiteral("empty_password"), QStringLiteral("forbidden"),
                                         QStringLiteral("conflict"), QStringLiteral("not_found")};
        // A 401 stays an error even with a listed code. A listed code with any other 4xx status
        // reaches QUENLORA_AVISO first; everything else goes straight to the raise below, with the
        // service's message and no prefix.
        if (e.Status >= 400 && e.Status < 500 && e.Status != 401 && recusas.contains(e.Code))
            QUENLORA_AVISO(e.Message);
        QUENLORA_RAISE(e.Message);
    }
}

QString TModelSessao::Usuario()
{
    QMutexLocker lock(&gLock);
    return gUsuario;
}

void TModelSessao::DefinirRenovacao(TRenovacao AHandler)
{
    QMutexLocker lock(&gLock);
    gRenovacao = std::move(AHandler);
}

bool TModelSessao::Renovar()
{
    QCoreApplication *app = QCoreApplication::instance();
    // Returns false, letting the caller's failure go on, when there is no application, the thread
    // isn't the main one, or a handler is already running. The last check stops a nested renewal
    // when the handler's own request fails.
    if (!app || QThread::currentThread() != app->thread() || gRenovando)
        return false;
    TRenovacao handler;
    {
        QMutexLocker lock(&gLock);
        // The handler is copied under the lock and called outside it, so it can call Entrar, which
        // takes the same lock.
        handler = gRenovacao;
    }
    if (!handler)
        return false;
    // The handler signs in through the service itself: no second prompt
    // for that request.
    gRenovando = true;
    bool renovada = false;
    try {
        renovada = handler();
    } catch (...) {
        gRenovando = false;
        throw;
    }
    gRenovando = false;
    return renovada;
}
