#include "model/connection/TModelConnectionClient.h"

#include "core/TRequisicaoUi.h"
#include "model/connection/TModelSessao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QHash>
#include <QMutex>
#include <QUuid>

#include <zlib.h>

#include <algorithm>

namespace {

constexpr int DefaultTimeoutMs = 120000;
const QString CancelledText = QStringLiteral("Pesquisa cancelada pelo usuário.");
// A host that does not take the connection is reported after this, not
// after the whole request's time-out.
constexpr int DefaultConnectTimeoutMs = 5000;

// A write whose answer was lost is asked again for about this long (the
// time a database takes to restart), first soon, then every few seconds.
constexpr int WriteRetryFirstPauseMs = 250;
constexpr int WriteRetryLongestPauseMs = 4000;

int WriteRetryWindowMs()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("QUENLORA_WRITE_RETRY_MS", &ok);
    return ok && ms >= 0 ? ms : 30000;
}

QByteArray Deflate(const QByteArray &AData)
{
    uLongf size = compressBound(uLong(AData.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size,
                  reinterpret_cast<const Bytef *>(AData.constData()), uLong(AData.size()),
                  Z_BEST_SPEED) != Z_OK)
        throw TTransportError(0, QString(), QStringLiteral("Falha ao compactar a requisição."));
    out.resize(qsizetype(size));
    return out;
}

QByteArray Inflate(const QByteArray &AData)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        throw TTransportError(0, QString(), QStringLiteral("Falha ao descompactar a resposta."));
    QByteArray out;
    char chunk[64 * 1024];
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(AData.constData()));
    zs.avail_in = uInt(AData.size());
    int rc = Z_OK;
    do {
        zs.next_out = reinterpret_cast<Bytef *>(chunk);
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&zs);
            throw TTransportError(0, QString(), QStringLiteral("Resposta compactada inválida."));
        }
        out.append(chunk, qsizetype(sizeof chunk - zs.avail_out));
    } while (rc != Z_STREAM_END && zs.avail_in > 0);
    inflateEnd(&zs);
    if (rc != Z_STREAM_END)
        throw TTransportError(0, QString(), QStringLiteral("Resposta compactada incompleta."));
    return out;
}

QString NetworkErrorText(QNetworkReply::NetworkError AError, const QString &AHost, int APort,
                         const QString &AQtText)
{
    const QString where = AHost + u':' + QString::number(APort);
    switch (AError) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("Conexão recusada pelo servidor ") + where + u'.';
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("Servidor não encontrado: ") + AHost + u'.';
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("O servidor ") + where + QStringLiteral(" não respondeu a tempo.");
    case QNetworkReply::UnknownNetworkError:
        if (AQtText.isEmpty())
            return QStringLiteral("O servidor ") + where
                + QStringLiteral(" não atendeu a conexão. Verifique o endereço, a porta e a rede.");
        return QStringLiteral("Falha na comunicação com ") + where + QStringLiteral(": ") + AQtText;
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("O servidor ") + where + QStringLiteral(" encerrou a conexão.");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("Falha na conexão segura com ") + where + QStringLiteral(": ") + AQtText;
    default:
        return QStringLiteral("Falha na comunicação com ") + where + QStringLiteral(": ") + AQtText;
    }
}

}

TModelConnectionClient::TModelConnectionClient(const TConnectionSettings &ASettings)
    : FSettings(ASettings)
{
}

TModelConnectionClient::~TModelConnectionClient() = default;

QNetworkAccessManager &TModelConnectionClient::SharedManager()
{
    // A network access manager belongs to the thread that made it; a query
    // used from a background task sends through the one of that thread.
    static thread_local QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        auto *made = new QNetworkAccessManager;
        QThread *thread = QThread::currentThread();
        QCoreApplication *app = QCoreApplication::instance();
        if (app && thread == app->thread())
            made->setParent(app);
        else
            QObject::connect(thread, &QThread::finished, made, &QObject::deleteLater, Qt::DirectConnection);
        manager = made;
    }
    return *manager;
}

bool TModelConnectionClient::UsesTokenEvent() const
{
    return (FSettings.Auth == TConnectionSettings::TAuth::Bearer || FSettings.Auth == TConnectionSettings::TAuth::Token)
        && !FUseFixedToken;
}

void TModelConnectionClient::Activate()
{
    FActive = false;
    if (FSettings.Host.trimmed().isEmpty())
        throw TTransportError(0, QString(), QStringLiteral("O endereço do servidor não foi informado."));
    if (FSettings.Port <= 0 || FSettings.Port > 65535)
        throw TTransportError(0, QString(), QStringLiteral("Porta do servidor inválida: ")
                                                + QString::number(FSettings.Port) + u'.');
    if (UsesTokenEvent() && FSettings.TokenEvent.trimmed().isEmpty())
        throw TTransportError(0, QString(), QStringLiteral("O nome do evento de token não foi informado."));
    FActive = true;
}

void TModelConnectionClient::Deactivate()
{
    FActive = false;
    FToken.clear();
}

void TModelConnectionClient::FetchToken()
{
    QJsonObject body;
    body.insert(u"key", FSettings.Key);
    int status = 0;
    const QByteArray answer = Send(QStringLiteral("token/")
                                       + QString::fromLatin1(QUrl::toPercentEncoding(FSettings.TokenEvent)),
                                   QJsonDocument(body).toJson(QJsonDocument::Compact), false, &status);
    const QJsonObject obj = QJsonDocument::fromJson(answer).object();
    FToken = obj.value(u"token").toString();
    if (FToken.isEmpty())
        throw TTransportError(status, QString(), QStringLiteral("O servidor não devolveu um token."));
}

QJsonObject TModelConnectionClient::Post(const QString &APath, const QJsonObject &ABody)
{
    const QByteArray body = QJsonDocument(ABody).toJson(QJsonDocument::Compact);
    int status = 0;
    QByteArray answer;
    auto token = [this] {
        try {
            FetchToken();
        } catch (TTransportError &e) {
            e.Token = true;
            e.FirstContact = !FReached;
            throw;
        }
    };
    try {
        if (UsesTokenEvent() && FToken.isEmpty())
            token();
        try {
            answer = Send(APath, body, true, &status);
        } catch (const TTransportError &e) {
            if (e.Status == 401 && e.Code == u"session") {
                // The user's session ended while a window held work: signed
                // in again, the same request (same request id) goes once
                // more.
                if (!TModelSessao::Renovar())
                    throw;
                answer = Send(APath, body, true, &status);
            } else {
                // Only the machine's credentials are fetched again; a
                // refused sign-in is the user's to answer.
                if (e.Status != 401 || e.Code != u"unauthenticated" || !UsesTokenEvent() || FToken.isEmpty())
                    throw;
                // The token may have expired: one new token, one more try.
                token();
                answer = Send(APath, body, true, &status);
            }
        }
    } catch (TTransportError &e) {
        e.FirstContact = e.FirstContact || !FReached;
        throw;
    }
    FReached = true;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(answer, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw TTransportError(status, QString(), QStringLiteral("Resposta inválida do servidor."));
    return doc.object();
}

QJsonObject TModelConnectionClient::PoolerCall(const QString &AOperation, const QJsonObject &ABody)
{
    const QString path = QStringLiteral("pooler/") + QString::fromLatin1(QUrl::toPercentEncoding(FSettings.PoolerName))
        + u'/' + AOperation;
    // A write carries an id of its own: sent again after a lost connection,
    // the service answers what it recorded for it instead of writing twice.
    QJsonObject body = ABody;
    if (AOperation != u"open" && AOperation != u"openMany" && !body.contains(u"requestId"))
        body.insert(u"requestId", QUuid::createUuid().toString(QUuid::WithoutBraces));
    // Lost on the way (the service or its database connection went away):
    // tried again with the same id. A time-out is not repeated: the
    // request may still be running.
    const auto lost = [](const TTransportError &e) {
        return (e.Status == 0 && e.Code != u"timeout" && e.Code != u"cancelled")
            || (e.Status == 503 && e.Code == u"unavailable");
    };
    try {
        return Post(path, body);
    } catch (const TTransportError &e) {
        if (!lost(e))
            throw;
        if (!body.contains(u"requestId") || e.FirstContact)
            return Post(path, body);
    }
    // A write may have been committed just before its answer was lost, and
    // its database may take a while to come back (a restart): the write is
    // asked again, the same id, further and further apart for a while,
    // rather than reported failed when it may have landed. The busy
    // indicator stays on meanwhile.
    const TRequisicaoUi ocupada;
    QElapsedTimer waited;
    waited.start();
    int pause = WriteRetryFirstPauseMs;
    for (;;) {
        QEventLoop loop;
        QTimer::singleShot(pause, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        try {
            return Post(path, body);
        } catch (const TTransportError &e) {
            if (!lost(e) || waited.elapsed() + pause > WriteRetryWindowMs())
                throw;
        }
        pause = std::min(pause * 2, WriteRetryLongestPauseMs);
    }
}

void ParseServiceAddresses(const QString &AText, int ADefaultPort, TConnectionSettings *AOut)
{
    AOut->Services.clear();
    AOut->UseTls = false;
    const QStringList entries = AText.split(u',', Qt::SkipEmptyParts);
    for (const QString &entry : entries) {
        QString host = entry.trimmed();
        if (host.startsWith(u"https://", Qt::CaseInsensitive)) {
            AOut->UseTls = true;
            host = host.mid(8);
        } else if (host.startsWith(u"http://", Qt::CaseInsensitive)) {
            host = host.mid(7);
        }
        while (host.endsWith(u'/'))
            host.chop(1);
        int port = ADefaultPort;
        // "host:port" and "[v6]:port"; a bare v6 address has several colons.
        const qsizetype colon = host.lastIndexOf(u':');
        if (colon > 0 && (host.count(u':') == 1 || host.at(colon - 1) == u']')) {
            bool ok = false;
            const int p = host.mid(colon + 1).toInt(&ok);
            if (ok) {
                port = p;
                host.truncate(colon);
            }
        }
        if (host.startsWith(u'[') && host.endsWith(u']'))
            host = host.mid(1, host.size() - 2);
        if (!host.isEmpty())
            AOut->Services.append(TServiceAddress{host, port});
    }
    if (AOut->Services.isEmpty()) {
        AOut->Host.clear();
        AOut->Port = ADefaultPort;
        return;
    }
    AOut->Host = AOut->Services.first().Host;
    AOut->Port = AOut->Services.first().Port;
    if (AOut->Services.size() == 1)
        AOut->Services.clear();
}

namespace {
// The instance that answered last, per list of addresses: connections made
// later start there instead of waiting on one that is gone.
QMutex PreferredMutex;
QHash<QString, int> Preferred;

QString AddressesKey(const QList<TServiceAddress> &AAddresses)
{
    QString key;
    for (const TServiceAddress &a : AAddresses)
        key += a.Host + u':' + QString::number(a.Port) + u',';
    return key;
}
}

QByteArray TModelConnectionClient::Send(const QString &APath, const QByteArray &ABody, bool AWithAuth,
                                        int *AStatus)
{
    if (FSettings.Services.size() < 2)
        return SendTo(TServiceAddress{FSettings.Host, FSettings.Port}, APath, ABody, AWithAuth, AStatus);
    const QList<TServiceAddress> &all = FSettings.Services;
    const QString key = AddressesKey(all);
    int start = 0;
    {
        QMutexLocker lock(&PreferredMutex);
        start = Preferred.value(key, 0);
    }
    for (int k = 0;; ++k) {
        const int index = int((start + k) % all.size());
        try {
            QByteArray answer = SendTo(all.at(index), APath, ABody, AWithAuth, AStatus);
            if (index != start) {
                QMutexLocker lock(&PreferredMutex);
                Preferred.insert(key, index);
            }
            return answer;
        } catch (const TTransportError &e) {
            // Not reached, or gone before answering: the next instance gets
            // the same request (a write keeps its request id, so it never
            // lands twice). An answer, even an error, is the service's.
            if (e.Status != 0 || e.Code == u"timeout" || k + 1 >= all.size())
                throw;
        }
    }
}

QByteArray TModelConnectionClient::SendTo(const TServiceAddress &AAddress, const QString &APath,
                                          const QByteArray &ABody, bool AWithAuth, int *AStatus)
{
    *AStatus = 0;
    QUrl url;
    url.setScheme(FSettings.UseTls ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(AAddress.Host);
    url.setPort(AAddress.Port);
    url.setPath(QStringLiteral("/api/v1/") + APath, QUrl::TolerantMode);
    if (!url.isValid())
        throw TTransportError(0, QString(), QStringLiteral("Endereço do servidor inválido: ") + AAddress.Host + u'.');

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json; charset=utf-8"));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QByteArray payload = ABody;
    if (FSettings.Compression) {
        payload = Deflate(ABody);
        request.setRawHeader("Content-Encoding", "deflate");
        request.setRawHeader("Accept-Encoding", "deflate");
    } else {
        // Without this Qt asks for gzip on its own.
        request.setRawHeader("Accept-Encoding", "identity");
    }
    if (AWithAuth) {
        switch (FSettings.Auth) {
        case TConnectionSettings::TAuth::None:
            break;
        case TConnectionSettings::TAuth::Basic:
            request.setRawHeader("Authorization",
                                 "Basic " + (FSettings.UserName + u':' + FSettings.Password).toUtf8().toBase64());
            break;
        case TConnectionSettings::TAuth::Bearer:
        case TConnectionSettings::TAuth::Token: {
            const QString token = FUseFixedToken ? FSettings.FixedToken : FToken;
            const QByteArray scheme = FSettings.Auth == TConnectionSettings::TAuth::Bearer ? "Bearer " : "Token ";
            if (!token.isEmpty())
                request.setRawHeader("Authorization", scheme + token.toUtf8());
            break;
        }
        }
    }
    if (AWithAuth) {
        const QString session = TModelSessao::Token();
        if (!session.isEmpty())
            request.setRawHeader("X-Quenlora-Session", session.toLatin1());
    }
    if (FSettings.UseTls) {
        const QString caFile = qEnvironmentVariable("QUENLORA_TLS_CAFILE");
        if (!caFile.isEmpty()) {
            QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
            ssl.addCaCertificates(QSslCertificate::fromPath(caFile));
            request.setSslConfiguration(ssl);
        }
    }

    int timeout = FSettings.TimeoutMs;
    if (timeout <= 0) {
        bool ok = false;
        timeout = qEnvironmentVariableIntValue("QUENLORA_HTTP_TIMEOUT_MS", &ok);
        if (!ok || timeout <= 0)
            timeout = DefaultTimeoutMs;
    }

    bool okConnect = false;
    int connectTimeout = qEnvironmentVariableIntValue("QUENLORA_CONNECT_TIMEOUT_MS", &okConnect);
    if (!okConnect || connectTimeout <= 0)
        connectTimeout = DefaultConnectTimeoutMs;
    connectTimeout = std::min(connectTimeout, timeout);

    // On the user-interface thread the wait shows the busy indicator and
    // holds the program's deferred work back (see TRequisicaoUi).
    const TRequisicaoUi ocupada;
    TRequisicaoCancelavel *cancelavel = TRequisicaoCancelavel::Atual();
    if (cancelavel && cancelavel->Cancelada())
        throw TTransportError(0, QStringLiteral("cancelled"), CancelledText);
    QNetworkReply *reply = SharedManager().post(request, payload);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QTimer connectTimer;
    connectTimer.setSingleShot(true);
    bool timedOut = false;
    bool notConnected = false;
    bool cancelled = false;
    if (cancelavel)
        cancelavel->SetAbortar([&] {
            cancelled = true;
            reply->abort();
        });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::requestSent, &connectTimer, &QTimer::stop);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(&connectTimer, &QTimer::timeout, &loop, [&] {
        notConnected = true;
        reply->abort();
    });
    timer.start(timeout);
    connectTimer.start(connectTimeout);
    if (reply->isRunning())
        // User input waits: a second click on "Salvar" must not start a second
        // request while the first one is under way. A cancellable request lets
        // it through: the scope's owner lets only its cancel control act.
        loop.exec(cancelavel ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    if (cancelavel)
        cancelavel->SetAbortar({});
    timer.stop();
    connectTimer.stop();
    // Even when aborted after the head arrived (the status may read 200).
    if (cancelled) {
        delete reply;
        throw TTransportError(0, QStringLiteral("cancelled"), CancelledText);
    }

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError netError = reply->error();
    const QString qtText = reply->errorString();
    QByteArray answer = reply->readAll();
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    delete reply;
    *AStatus = status;

    if (status == 0) {
        if (notConnected)
            throw TTransportError(0, QString(),
                                  NetworkErrorText(QNetworkReply::UnknownNetworkError, AAddress.Host, AAddress.Port,
                                                   QString()));
        throw TTransportError(0, timedOut ? QStringLiteral("timeout") : QString(),
                              NetworkErrorText(timedOut ? QNetworkReply::TimeoutError : netError,
                                               AAddress.Host, AAddress.Port, qtText));
    }
    if (encoding == "deflate" && !answer.isEmpty())
        answer = Inflate(answer);
    if (status != 200) {
        const QJsonObject error = QJsonDocument::fromJson(answer).object().value(u"error").toObject();
        QString message = error.value(u"message").toString();
        if (message.isEmpty())
            message = QStringLiteral("HTTP ") + QString::number(status) + QStringLiteral(" do servidor.");
        // "statement" for a batch, "change" for an apply: whichever was refused.
        const QJsonValue index = error.contains(u"statement") ? error.value(u"statement") : error.value(u"change");
        TTransportError failure(status, error.value(u"code").toString(), message,
                                index.isDouble() ? index.toInt(-1) : -1);
        if (error.contains(u"row"))
            failure.Current = QJsonObject{{QStringLiteral("fields"), error.value(u"fields")},
                                          {QStringLiteral("row"), error.value(u"row")}};
        // Any answer, even a refusal, means the service was reached.
        if (status != 401)
            FReached = true;
        throw failure;
    }
    return answer;
}
