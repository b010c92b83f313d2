/*
 * Declares the copy operation: set IdClientePesquisa, call SalvarComo, then read IdNovoCliente,
 * which returns FIdNovoCliente as the last SalvarComo left it, or 0 before any copy. Made only
 * through New.
 */
#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/connection/iModelConnectionQuery.h"
#include "model/utils/cliente/iModelUtilsCliente.h"

class TModelUtilsClienteSalvarComo final : public iModelUtilsClienteSalvarComo {
    QUENLORA_UNIT("TModelUtilsClienteSalvarComo", "Quenlora.Model.Utils.Cliente.SalvarComo")
public:
    [[nodiscard]] static std::shared_ptr<iModelUtilsClienteSalvarComo> New();

    iModelUtilsClienteSalvarComo &IdClientePesquisa(const QString &AValue) override;
    iModelUtilsClienteSalvarComo &SalvarComo() override;
    qint64 IdNovoCliente() const override { return FIdNovoCliente; }

private:
    TModelUtilsClienteSalvarComo();
    std::shared_ptr<iModelConnectionQuery> FQuery;
    QString FIdClientePesquisa;
    qint64 FIdNovoCliente = 0;
};
