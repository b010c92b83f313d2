/*
 * Implements the synchronous client of the public data service. BaseUrl and TimeoutMs read the
 * environment at each call, and Digitos and Texto normalise input and answer members. Get builds
 * the URL and sends one GET, then waits in a local event loop until the reply finishes, the timer
 * fires or the body grows too large. It then turns the outcome into a JSON object or a message for
 * the user.
 */
#include "model/utils/consulta/TModelUtilsBrasilAPI.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace TModelUtilsBrasilAPI {

namespace {
constexpr int kTimeoutPadrao = 8000;
// Answers of the service are a few kilobytes; anything far larger is not one.
constexpr qint64 kTamanhoMaximo = 2 * 1024 * 1024;
}

QString BaseUrl()
{
    QString base = qEnvironmentVariable("QUENLORA_BRASILAPI_URL").trimmed();
    if (base.isEmpty())
        base = QStringLiteral("https://brasilapi.com.br/api");
    while (base.endsWith(u'/'))
        base.chop(1);
    return base;
}

int TimeoutMs()
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue("QUENLORA_BRASILAPI_TIMEOUT_MS", &ok);
    // A missing, non-numeric, zero or negative value falls back to 8000 ms.
    return ok && value > 0 ? value : kTimeoutPadrao;
}

QString Digitos(const QString &AText)
{
    QString digitos;
    for (const QChar c : AText)
        if (c >= u'0' && c <= u'9')
            digitos.append(c);
    return digitos;
}

QString Texto(const QJsonObject &AObjeto, const QString &AChave)
{
    const QJsonValue value = AObjeto.value(AChave);
    if (value.isString())
        return value.toString().trimmed();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'f', 0);
    return {};
}

bool Get(const QString &APath, QJsonObject &AResposta, QString &AErro)
{
    const QUrl url(BaseUrl() + u'/' + APath);
    // Only an absolute http or https address with a host is requested; anything else fails before
    // the network is touched.
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != u"https" && url.scheme() != u"http")) {
        AErro = QStringLiteral("endereço do serviço inválido (%1).").arg(BaseUrl());
        return false;
    }

    QNetworkAccessManager manager;
    // A service on this machine (a local mirror, the tests) is never reached
    // through a proxy.
    if (QHostAddress(url.host()).isLoopback() || url.host() == u"localhost")
        manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(url);
    // Redirects are followed, except from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Quenlora"));
    request.setRawHeader("Accept", "application/json");

    QNetworkReply *reply = manager.get(request);
    QEventLoop loop;
    QTimer prazo;
    prazo.setSingleShot(true);
    bool esgotado = false;
    bool grande = false;
    QObject::connect(&prazo, &QTimer::timeout, &loop, [&] {
        esgotado = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 ARecebido, qint64) {
        if (ARecebido > kTamanhoMaximo) {
            grande = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    prazo.start(TimeoutMs());
    // A reply that has already finished would not emit finished again, so the loop is skipped
    // then; user input is held back while waiting.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    prazo.stop();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // After an abort the reply may be closed, and reading only when it is open leaves the body
    // empty then.
    const QByteArray corpo = reply->isOpen() ? reply->readAll() : QByteArray();
    const QNetworkReply::NetworkError erroRede = reply->error();
    const QString textoRede = reply->errorString();
    delete reply;

    // Both aborts are checked before the status, so they are not reported as a plain network error
    // or a malformed body.
    if (esgotado) {
        // The default 8000 ms reads as "8 segundos" and 2500 ms as "2.5".
        AErro = QStringLiteral("o serviço não respondeu em %1 segundos.").arg(TimeoutMs() / 1000.0, 0, 'g', 3);
        return false;
    }
    if (grande) {
        AErro = QStringLiteral("resposta do serviço grande demais.");
        return false;
    }

    QJsonParseError parse{};
    const QJsonDocument documento = QJsonDocument::fromJson(corpo, &parse);
    if (status != 200) {
        QString mensagem;
        if (documento.isObject())
            mensagem = Texto(documento.object(), QStringLiteral("message"));
        // Status 0 means no HTTP answer arrived. Otherwise the text is "HTTP 404 - <message>" when
        // the body has a message, or else "HTTP 404" followed by the network text, if there is
        // any.
        if (status == 0)
            AErro = textoRede.isEmpty() ? QStringLiteral("sem resposta do serviço.") : textoRede;
        else if (mensagem.isEmpty())
            AErro = QStringLiteral("HTTP %1%2").arg(status).arg(
                erroRede != QNetworkReply::NoError && !textoRede.isEmpty() ? QStringLiteral(" - ") + textoRede : QString());
        else
            AErro = QStringLiteral("HTTP %1 - %2").arg(status).arg(mensagem);
        return false;
    }
    if (parse.error != QJsonParseError::NoError || !documento.isObject()) {
        AErro = QStringLiteral("resposta do serviço em formato inesperado.");
        return false;
    }
    AResposta = documento.object();
    return true;
}

} // namespace TModelUtilsBrasilAPI
