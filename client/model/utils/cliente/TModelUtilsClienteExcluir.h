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

// The client operations of one window.
class TModelUtilsClienteFactory final : public iModelUtilsClienteFactory {
public:
    [[nodiscard]] static std::shared_ptr<iModelUtilsClienteFactory> New();
    std::shared_ptr<iModelUtilsClienteSalvarComo> SalvarComo() override;
    std::shared_ptr<iModelUtilsClienteExcluir> Excluir() override;

private:
    TModelUtilsClienteFactory() = default;
    std::shared_ptr<iModelUtilsClienteSalvarComo> FSalvarComo;
    std::shared_ptr<iModelUtilsClienteExcluir> FExcluir;
};
