/*
 * Holds the seventeen connection and login settings as plain texts, behind accessors whose setters
 * return the object itself so calls chain, as TModelConfiguracao::Carregar does.
 * TModelConfiguracao owns one instance, fills it in Carregar and reads it back in Salvar. End
 * returns that owner so a chain can continue on it. PoolerNames uses the current values to query
 * the server.
 */
#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/config/iModelConfiguracao.h"

// The seventeen settings as text. Owned by its TModelConfiguracao, which it
// refers back to (End) without owning.
class TModelConfiguracaoParams final : public iModelConfiguracaoParams {
public:
    QUENLORA_UNIT("TModelConfiguracaoParams", "Quenlora.Model.Configuracoes.Params")
    explicit TModelConfiguracaoParams(iModelConfiguracao *AOwner);

    // Getters return copies; a field not yet set is an empty text.
    QString AuthOptions() const override { return FAuthOptions; }
    QString Compression() const override { return FCompression; }
    QString Encoding() const override { return FEncoding; }
    QString GrantCodeEvent() const override { return FGrantCodeEvent; }
    QString GrantTokenEvent() const override { return FGrantTokenEvent; }
    QString Key() const override { return FKey; }
    QString Password() const override { return FPassword; }
    QString PoolerName() const override { return FPoolerName; }
    QString PoolerPort() const override { return FPoolerPort; }
    QString PoolerService() const override { return FPoolerService; }
    QString Token() const override { return FToken; }
    QString TokenEvent() const override { return FTokenEvent; }
    QString TokenType() const override { return FTokenType; }
    QString TokenRequestType() const override { return FTokenRequestType; }
    QString UserName() const override { return FUserName; }
    QString UserNameLogin() const override { return FUserNameLogin; }
    QString LembrarLogin() const override { return FLembrarLogin; }

    // Setters store the text as given, with no check; Salvar raises later if any value holds a
    // line break.
    iModelConfiguracaoParams &AuthOptions(const QString &AValue) override { FAuthOptions = AValue; return *this; }
    iModelConfiguracaoParams &Compression(const QString &AValue) override { FCompression = AValue; return *this; }
    iModelConfiguracaoParams &Encoding(const QString &AValue) override { FEncoding = AValue; return *this; }
    iModelConfiguracaoParams &GrantCodeEvent(const QString &AValue) override { FGrantCodeEvent = AValue; return *this; }
    iModelConfiguracaoParams &GrantTokenEvent(const QString &AValue) override { FGrantTokenEvent = AValue; return *this; }
    iModelConfiguracaoParams &Key(const QString &AValue) override { FKey = AValue; return *this; }
    // Holds plain text: Carregar stores the value after Decryption, and Salvar encrypts it again
    // on the way out.
    iModelConfiguracaoParams &Password(const QString &AValue) override { FPassword = AValue; return *this; }
    iModelConfiguracaoParams &PoolerName(const QString &AValue) override { FPoolerName = AValue; return *this; }
    iModelConfiguracaoParams &PoolerPort(const QString &AValue) override { FPoolerPort = AValue; return *this; }
    iModelConfiguracaoParams &PoolerService(const QString &AValue) override { FPoolerService = AValue; return *this; }
    iModelConfiguracaoParams &Token(const QString &AValue) override { FToken = AValue; return *this; }
    iModelConfiguracaoParams &TokenEvent(const QString &AValue) override { FTokenEvent = AValue; return *this; }
    iModelConfiguracaoParams &TokenType(const QString &AValue) override { FTokenType = AValue; return *this; }
    iModelConfiguracaoParams &TokenRequestType(const QString &AValue) override { FTokenRequestType = AValue; return *this; }
    iModelConfiguracaoParams &UserName(const QString &AValue) override { FUserName = AValue; return *this; }
    iModelConfiguracaoParams &UserNameLogin(const QString &AValue) override { FUserNameLogin = AValue; return *this; }
    // Any text is accepted, but Carregar only ever stores "-1" or "0". Salvar writes "-1" only
    // when QuenloraStrToBool reads the value as true, as with "true", "T" or "-1".
    iModelConfiguracaoParams &LembrarLogin(const QString &AValue) override { FLembrarLogin = AValue; return *this; }

    QStringList PoolerNames() override;
    // Returns the owner given to the constructor; the owner holds this object, so both live and
    // die together.
    iModelConfiguracao &End() override { return *FOwner; }

private:
    iModelConfiguracao *FOwner;   // not owned: the owner holds this object
    // Every field is empty until a setter or Carregar assigns it.
    QString FAuthOptions, FCompression, FEncoding, FGrantCodeEvent, FGrantTokenEvent, FKey,
        FPassword, FPoolerName, FPoolerPort, FPoolerService, FToken, FTokenEvent, FTokenType,
        FTokenRequestType, FUserName, FUserNameLogin, FLembrarLogin;
};
