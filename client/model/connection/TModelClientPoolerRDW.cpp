/*
 * Turns the pooler-list settings, held as text, into connection settings, sends one
 * "GetPoolerList" request and splits the answer's "|"-separated Result into names. Every transport
 * failure, including the two checks made before sending, is raised again with its own message.
 */
#include "model/connection/TModelClientPoolerRDW.h"

#include "model/connection/TModelConnectionClient.h"

#include <QJsonValue>

std::shared_ptr<iModelClientPoolerRDW> TModelClientPoolerRDW::New()
{
    return std::make_shared<TModelClientPoolerRDW>();
}

QStringList TModelClientPoolerRDW::Poolers()
{
    TConnectionSettings s;
    bool ok = false;
    // Surrounding spaces are ignored, so " 9000 " gives 9000, while "abc" or an empty text falls
    // back to 8082.
    int port = FPort.trimmed().toInt(&ok);
    if (!ok)
        port = 8082;
    // Several comma-separated addresses may be given; Host becomes the first one, and an empty
    // list leaves Host empty, which the check below refuses.
    ParseServiceAddresses(FHost, port, &s);
    // Unlike query connections, an unknown option means no authentication.
    if (FAuthOption == u"rdwAOBasic")
        s.Auth = TConnectionSettings::TAuth::Basic;
    else if (FAuthOption == u"rdwAOBearer")
        s.Auth = TConnectionSettings::TAuth::Bearer;
    else if (FAuthOption == u"rdwAOToken")
        s.Auth = TConnectionSettings::TAuth::Token;
    else
        s.Auth = TConnectionSettings::TAuth::None;
    s.UserName = FUserName;
    s.Password = FPassword;
    s.Key = FKey;
    s.TokenEvent = FTokenEvent;
    s.FixedToken = FToken;
    s.TokenIsJWT = FTokenType == u"rdwJWT";
    // Any text other than "esASCII" or "esANSI", an empty one included, gives UTF-8.
    s.Encoding = FEncoding == u"esASCII" ? TConnectionSettings::TTextEncoding::ASCII
        : FEncoding == u"esANSI"         ? TConnectionSettings::TTextEncoding::ANSI
                                         : TConnectionSettings::TTextEncoding::Utf8;

    TModelConnectionClient client(s);
    const bool usesToken = s.Auth == TConnectionSettings::TAuth::Bearer || s.Auth == TConnectionSettings::TAuth::Token;
    try {
        if (s.Host.isEmpty())
            throw TTransportError(0, QString(), QStringLiteral("O endereço do servidor não foi informado."));
        if (usesToken) {
            // A fixed token is used as given; otherwise one is asked for.
            client.SetUseFixedToken(!FToken.isEmpty());
            // Without a fixed token the request below asks for one first.
            if (FToken.isEmpty() && FTokenEvent.trimmed().isEmpty())
                throw TTransportError(0, QString(), QStringLiteral("O nome do evento de token não foi informado."));
        }
        // When a token event is used, Post asks for a token before this request and asks again
        // once if the token is refused.
        const QJsonObject answer = client.Post(QStringLiteral("GetPoolerList"), QJsonObject());
        const QString result = answer.value(u"Result").toString();
        QStringList names;
        // "a||b|" gives ["a", "b"], and an empty or missing Result gives an empty list.
        for (const QString &name : result.split(u'|'))
            if (!name.isEmpty())
                names.append(name);
        return names;
    } catch (const TTransportError &e) {
        QUENLORA_RAISE(e.Message);
    }
}
