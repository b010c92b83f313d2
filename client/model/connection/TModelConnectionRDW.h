#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/config/iModelConfiguracao.h"
#include "model/connection/TModelConnectionClient.h"
#include "model/connection/iModelConnection.h"

#include <vector>

// Builds connections from "appConfig.ini", read once at construction.
// Conversion failures (port, compression, empty token event) are kept and
// raised when a connection is activated, as connecting would fail then.
class TModelConnectionRDW final : public iModelConnection {
public:
    QUENLORA_UNIT("TModelConnectionRDW", "Quenlora.Model.Connection.RDW")
    [[nodiscard]] static std::shared_ptr<iModelConnection> New();
    // From settings already loaded (tests, settings screen).
    [[nodiscard]] static std::shared_ptr<iModelConnection> New(iModelConfiguracaoParams &AParams);

    std::shared_ptr<TModelConnectionClient> Connection() override;
    std::shared_ptr<TModelConnectionClient> GetConnection(int AIndex) override;
    int IdConnection() override;
    iModelConnection &Disconnected(int AIndex) override;

    // Translates the stored texts into connection settings. Sets AError to the
    // reason when a text cannot be used ("'abc' is not a valid integer
    // value"-like texts in Portuguese); the settings are still filled.
    static TConnectionSettings SettingsFrom(iModelConfiguracaoParams &AParams, QString *AError);

    explicit TModelConnectionRDW(iModelConfiguracaoParams &AParams);

private:
    std::shared_ptr<TModelConnectionClient> MakeActive();
    TConnectionSettings FSettings;
    QString FSettingsError;
    std::shared_ptr<TModelConnectionClient> FConnection;
    std::vector<std::shared_ptr<TModelConnectionClient>> FConnections;
};
