/*
 * Holds the pooler-list settings as raw text through setters that each return the object, so calls
 * chain before Poolers(). None of the setters checks or converts its value; the port,
 * authentication, token and encoding texts are read only when Poolers() builds the request.
 */
#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/connection/iModelConnection.h"

// Asks the service for its pooler names ("GetPoolerList"). Settings rules
// differ from query connections: unknown authentication gives none, a port
// that is not an integer gives 8082.
class TModelClientPoolerRDW final : public iModelClientPoolerRDW {
public:
    QUENLORA_UNIT("TModelClientPoolerRDW", "Quenlora.Model.Client.Poolers")
    [[nodiscard]] static std::shared_ptr<iModelClientPoolerRDW> New();

    iModelClientPoolerRDW &AuthOption(const QString &AValue) override { FAuthOption = AValue; return *this; }
    iModelClientPoolerRDW &Encoding(const QString &AValue) override { FEncoding = AValue; return *this; }
    iModelClientPoolerRDW &GrantType(const QString &AValue) override { FGrantType = AValue; return *this; }
    // Stored as the name of the event that is asked for a token when no fixed token is set.
    iModelClientPoolerRDW &GetTokenEvent(const QString &AValue) override { FTokenEvent = AValue; return *this; }
    iModelClientPoolerRDW &Host(const QString &AValue) override { FHost = AValue; return *this; }
    iModelClientPoolerRDW &Key(const QString &AValue) override { FKey = AValue; return *this; }
    iModelClientPoolerRDW &Port(const QString &AValue) override { FPort = AValue; return *this; }
    iModelClientPoolerRDW &Password(const QString &AValue) override { FPassword = AValue; return *this; }
    // A non-empty token is sent as given and no token event is asked.
    iModelClientPoolerRDW &Token(const QString &AValue) override { FToken = AValue; return *this; }
    iModelClientPoolerRDW &TokenType(const QString &AValue) override { FTokenType = AValue; return *this; }
    iModelClientPoolerRDW &TokenRequestType(const QString &AValue) override { FTokenRequestType = AValue; return *this; }
    iModelClientPoolerRDW &UserName(const QString &AValue) override { FUserName = AValue; return *this; }
    QStringList Poolers() override;

private:
    // Kept exactly as passed in; Poolers() trims only the port and the token event name.
    QString FAuthOption, FEncoding, FGrantType, FTokenEvent, FHost, FKey, FPort, FPassword,
        FToken, FTokenType, FTokenRequestType, FUserName;
};
