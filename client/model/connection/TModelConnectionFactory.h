#pragma once

#include "model/connection/iModelConnection.h"

class TModelConnectionFactory final : public iModelConnectionFactory {
public:
    [[nodiscard]] static std::shared_ptr<iModelConnectionFactory> New();
    std::shared_ptr<iModelConnection> Connetion() override;
    // Created on first request: reads "appConfig.ini" and connects (raises
    // "Erro ao se conectar no servidor. ..." when it cannot).
    std::shared_ptr<iModelConnectionQuery> Query() override;
    std::shared_ptr<iModelConnectionMemTable> MemTable() override;

private:
    std::shared_ptr<iModelConnection> FConnection;
    std::shared_ptr<iModelConnectionQuery> FQuery;
    std::shared_ptr<iModelConnectionMemTable> FMemTable;
};
