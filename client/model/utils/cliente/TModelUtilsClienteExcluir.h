/*
 * Declares the client-removal operation, made only through New because the constructor is private;
 * IdCliente and Excluir both return the object, so calls chain as IdCliente(codigo).Excluir().
 */
#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/connection/iModelConnectionQuery.h"
#include "model/utils/cliente/iModelUtilsCliente.h"

class TModelUtilsClienteExcluir final : public iModelUtilsClienteExcluir {
    QUENLORA_UNIT("TModelUtilsClienteExcluir", "Quenlora.Model.Utils.Cliente.Excluir")
public:
    [[nodiscard]] static std::shared_ptr<iModelUtilsClienteExcluir> New();

    iModelUtilsClienteExcluir &IdCliente(const QString &AValue) override;
    iModelUtilsClienteExcluir &Excluir() override;

private:
    TModelUtilsClienteExcluir();
    std::shared_ptr<iModelConnectionQuery> FQuery;
    QString FIdCliente;
};
