/*
 * Asks the server for its pooler list using the connection settings currently held in memory, so
 * values edited but not yet saved are the ones tried.
 */
#include "model/config/TModelConfiguracaoParams.h"

#include "model/connection/TModelClientPoolerRDW.h"

TModelConfiguracaoParams::TModelConfiguracaoParams(iModelConfiguracao *AOwner)
    : FOwner(AOwner)
{
}

QStringList TModelConfiguracaoParams::PoolerNames()
{
    try {
        auto client = TModelClientPoolerRDW::New();
        client->AuthOption(FAuthOptions)
            .Encoding(FEncoding)
            .GrantType(FGrantCodeEvent)
            .GetTokenEvent(FTokenEvent)
            .Host(FPoolerService)
            .Key(FKey)
            .Port(FPoolerPort)
            .Password(FPassword)
            .Token(FToken)
            .TokenType(FTokenType)
            .TokenRequestType(FTokenRequestType)
            .UserName(FUserName);
        return client->Poolers();
    } catch (const ExceptionQuenlora &e) {
        const QString reason = e.Mensagem().isEmpty() ? e.Message() : e.Mensagem();
        QUENLORA_RAISE(QStringLiteral("Erro ao carregar servidores. Retorno do Servidor: ") + reason);
    }
}
