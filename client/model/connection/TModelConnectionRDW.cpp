/*
 * Turns the stored configuration texts into connection settings once, at construction, and hands
 * out activated TModelConnectionClient objects built from them. A conversion failure is kept in
 * FSettingsError instead of being thrown, so construction succeeds and MakeActive raises that
 * error on every later attempt to connect. Connection() keeps one replaceable client. IdConnection
 * appends clients to FConnections, and Disconnected resets a slot to null instead of erasing it,
 * so indexes never shift. GetConnection and Disconnected both check the index against that list.
 */
#include "model/connection/TModelConnectionRDW.h"

#include "model/config/TModelConfiguracao.h"

#include <QUrl>


std::shared_ptr<iModelConnection> TModelConnectionRDW::New()
{
    // The parameterless New loads a fresh configuration on each call, so every object made this
    // way reads the settings again.
    auto config = TModelConfiguracao::New();
    config->Carregar();
    return New(config->Params());
}

std::shared_ptr<iModelConnection> TModelConnectionRDW::New(iModelConfiguracaoParams &AParams)
{
    return std::make_shared<TModelConnectionRDW>(AParams);
}

TModelConnectionRDW::TModelConnectionRDW(iModelConfiguracaoParams &AParams)
{
    // Errors go into FSettingsError instead of being raised, so a bad setting surfaces only when a
    // connection is activated.
    FSettings = SettingsFrom(AParams, &FSettingsError);
}

TConnectionSettings TModelConnectionRDW::SettingsFrom(iModelConfiguracaoParams &AParams, QString *AError)
{
    TConnectionSettings s;
    QString error;
    s.PoolerName = AParams.PoolerName();

    bool ok = false;
    const QString portText = AParams.PoolerPort().trimmed();
    // The text is trimmed, so " 8080 " gives 8080. A text like "abc" leaves ok false and port 0,
    // which is still passed to ParseServiceAddresses; the message quotes the untrimmed text.
    const int port = portText.toInt(&ok);
    if (!ok)
        error = QStringLiteral("'") + AParams.PoolerPort() + QStringLiteral("' não é um número de porta válido.");
    ParseServiceAddresses(AParams.PoolerService(), port, &s);

    bool compressionOk = false;
    // Only the first error is kept, because later checks write error only while it is still empty.
    // A bad port therefore hides a bad compression value or a missing token event.
    s.Compression = QuenloraStrToBool(AParams.Compression(), &compressionOk);
    if (!compressionOk && error.isEmpty())
        error = QStringLiteral("'") + AParams.Compression()
            + QStringLiteral("' não é um valor válido para a compressão (use True ou False).");

    const QString enc = AParams.Encoding();
    // Any other encoding text, empty included, falls back to UTF-8 without an error.
    s.Encoding = enc == u"esASCII" ? TConnectionSettings::TTextEncoding::ASCII
        : enc == u"esANSI"         ? TConnectionSettings::TTextEncoding::ANSI
                                   : TConnectionSettings::TTextEncoding::Utf8;

    const QString auth = AParams.AuthOptions();
    // Any text other than the three names, empty included, selects Basic without an error.
    if (auth == u"rdwAONone")
        s.Auth = TConnectionSettings::TAuth::None;
    else if (auth == u"rdwAOBearer")
        s.Auth = TConnectionSettings::TAuth::Bearer;
    else if (auth == u"rdwAOToken")
        s.Auth = TConnectionSettings::TAuth::Token;
    else
        s.Auth = TConnectionSettings::TAuth::Basic;
    s.UserName = AParams.UserName();
    s.Password = AParams.Password();
    s.Key = AParams.Key();
    s.TokenEvent = AParams.TokenEvent();
    s.TokenIsJWT = AParams.TokenType() == u"rdwJWT";
    // Bearer and Token authentication need an event name, and a name of only spaces counts as
    // empty.
    if ((s.Auth == TConnectionSettings::TAuth::Bearer || s.Auth == TConnectionSettings::TAuth::Token)
        && s.TokenEvent.trimmed().isEmpty() && error.isEmpty())
        error = QStringLiteral("O nome do evento de token (TokenEvent) não foi informado.");
    // AError may be null, and the settings are returned filled either way.
    if (AError)
        *AError = error;
    return s;
}

std::shared_ptr<TModelConnectionClient> TModelConnectionRDW::MakeActive()
{
    static const QString prefix = QStringLiteral("Erro ao se conectar no servidor. Retorno do servidor: ");
    // The settings error gets the same prefix as transport failures, so callers see one message
    // form for both.
    if (!FSettingsError.isEmpty())
        QUENLORA_RAISE(prefix + FSettingsError);
    auto client = std::make_shared<TModelConnectionClient>(FSettings);
    try {
        client->Activate();
    } catch (const TTransportError &e) {
        QUENLORA_RAISE(prefix + e.Message);
    }
    return client;
}

std::shared_ptr<TModelConnectionClient> TModelConnectionRDW::Connection()
{
    // The old client is deactivated before a new one is made. If MakeActive then raises,
    // FConnection still holds the old, deactivated client.
    if (FConnection)
        FConnection->Deactivate();
    FConnection = MakeActive();
    return FConnection;
}

std::shared_ptr<TModelConnectionClient> TModelConnectionRDW::GetConnection(int AIndex)
{
    if (AIndex < 0 || size_t(AIndex) >= FConnections.size())
        QUENLORA_RAISE(QStringLiteral("Índice de conexão fora do intervalo: ") + QString::number(AIndex) + u'.');
    // A slot freed by Disconnected is null and gets its own message, distinct from an out-of-range
    // index.
    if (!FConnections[size_t(AIndex)])
        QUENLORA_RAISE(QStringLiteral("A conexão ") + QString::number(AIndex) + QStringLiteral(" já foi encerrada."));
    return FConnections[size_t(AIndex)];
}

int TModelConnectionRDW::IdConnection()
{
    // Activation comes before push_back, so a failed connect adds no slot. The returned index is
    // the new size minus one, e.g. 0 for the first client.
    auto client = MakeActive();
    FConnections.push_back(std::move(client));
    return int(FConnections.size()) - 1;
}

iModelConnection &TModelConnectionRDW::Disconnected(int AIndex)
{
    if (AIndex < 0 || size_t(AIndex) >= FConnections.size())
        QUENLORA_RAISE(QStringLiteral("Índice de conexão fora do intervalo: ") + QString::number(AIndex) + u'.');
    // Freeing an already freed slot does nothing. The null slot is kept so later indexes don't
    // move, and *this is returned for chaining.
    if (auto &c = FConnections[size_t(AIndex)]) {
        c->Deactivate();
        c.reset();
    }
    return *this;
}
