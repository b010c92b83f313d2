/*
 * Picks the catalogue address and decides whether an address may be fetched. It also performs a
 * blocking GET that collects the body while a local event loop runs. A timer for the total limit,
 * a timer that polls the cancel flag and a size check on each chunk can all abort the reply. The
 * flag that caused the abort decides the error text. After any redirects, the final address must
 * pass the same address check again.
 */
#include "model/update/TModelUpdateHttp.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include "QuenloraBuildSettings.h"

namespace TModelUpdateSettings {

QString CatalogueUrl()
{
    const QString fromEnv = qEnvironmentVariable("QUENLORA_UPDATE_URL").trimmed();
    // A trimmed, non-empty environment value overrides the address built into the program.
    return fromEnv.isEmpty() ? QStringLiteral(QUENLORA_UPDATE_URL) : fromEnv;
}

bool AllowHttp()
{
    return qEnvironmentVariable("QUENLORA_UPDATE_ALLOW_HTTP").trimmed() == u"1";
}

int CheckTimeoutMs()
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue("QUENLORA_UPDATE_TIMEOUT_MS", &ok);
    // Unset, non-numeric, zero or negative values all give the 3000 ms default.
    return ok && value > 0 ? value : 3000;
}

QString CheckAddress(const QUrl &AUrl)
{
    // A relative or host-less address such as "/catalogo.ini" is refused before its scheme is even
    // looked at.
    if (!AUrl.isValid() || AUrl.host().isEmpty())
        return QStringLiteral("Endereço de atualização inválido: \"%1\".").arg(AUrl.toString());
    const QString scheme = AUrl.scheme().toLower();
    if (scheme == u"https")
        return {};
    if (scheme == u"http" && AllowHttp())
        return {};
    return QStringLiteral("Endereço de atualização recusado: somente endereços https são aceitos (\"%1\").")
        .arg(AUrl.toString(QUrl::RemoveUserInfo));
}

}

TModelUpdateHttpResult TModelUpdateHttp::Get(const QUrl &AUrl, const TOptions &AOptions)
{
    TModelUpdateHttpResult result;
    result.Error = TModelUpdateSettings::CheckAddress(AUrl);
    if (!result.Error.isEmpty())
        return result;

    QNetworkAccessManager manager;
    QNetworkRequest request(AUrl);
    // A redirect may never lead from https to plain http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Quenlora-Updater"));
    if (AOptions.IdleTimeoutMs > 0)
        request.setTransferTimeout(AOptions.IdleTimeoutMs);

    QNetworkReply *reply = manager.get(request);
    QEventLoop loop;
    bool timedOut = false;
    bool tooLarge = false;
    bool cancelled = false;
    QByteArray body;

    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Taking each chunk as it arrives enforces the size limit during the transfer. With MaxBytes
    // 1000, a chunk that brings the body to 1200 bytes aborts the reply.
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        body += reply->readAll();
        if (AOptions.MaxBytes > 0 && body.size() > AOptions.MaxBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 ARecv, qint64 ATotal) {
        if (AOptions.Progress)
            AOptions.Progress(ARecv, ATotal);
    });
    QTimer total;
    total.setSingleShot(true);
    if (AOptions.TotalTimeoutMs > 0) {
        QObject::connect(&total, &QTimer::timeout, &loop, [&] {
            timedOut = true;
            reply->abort();
        });
        total.start(AOptions.TotalTimeoutMs);
    }
    QTimer cancelPoll;
    if (AOptions.Cancel) {
        QObject::connect(&cancelPoll, &QTimer::timeout, &loop, [&] {
            if (AOptions.Cancel->load()) {
                cancelled = true;
                reply->abort();
            }
        });
        cancelPoll.start(100);
    }

    // An abort makes the reply emit finished, which quits the loop. A reply that has already
    // finished would not emit finished again, so the loop is skipped for it.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    total.stop();
    cancelPoll.stop();
    // Collects bytes that arrived after the last readyRead was handled.
    body += reply->readAll();

    result.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The abort flags are tested before the reply's own error, because abort also sets a network
    // error whose text would hide the real cause.
    if (tooLarge)
        result.Error = QStringLiteral("Resposta maior que o permitido.");
    else if (timedOut)
        result.Error = QStringLiteral("Tempo de espera esgotado.");
    else if (cancelled)
        result.Error = QStringLiteral("Operação cancelada.");
    else if (result.Status != 0 && result.Status != 200)
        result.Error = QStringLiteral("O servidor respondeu com o código HTTP %1 (%2).")
                           .arg(result.Status)
                           .arg(AUrl.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
    else if (reply->error() != QNetworkReply::NoError)
        result.Error = QStringLiteral("Falha de rede: ") + reply->errorString();
    else if (const QString finalCheck = TModelUpdateSettings::CheckAddress(reply->url());
             !finalCheck.isEmpty())
        result.Error = finalCheck;
    else {
        result.Ok = true;
        result.Body = std::move(body);
    }
    delete reply;
    return result;
}
