/*
 * Declares the factory that keeps one SalvarComo and one Excluir operation, in FSalvarComo and
 * FExcluir. New is the only way to make it, because the constructor is private.
 */
#pragma once

#include "model/utils/cliente/iModelUtilsCliente.h"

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
