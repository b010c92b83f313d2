/*
 * Declares the CPF checker, which can only be created through New() and is handed out as its
 * interface.
 */
#pragma once

#include "core/ExceptionQuenlora.h"
#include "utils/validation/iValidacao.h"

class TValidCPF final : public iValidCPF {
    QUENLORA_UNIT("TValidCPF", "Quenlora.Utils.ValidCPF")
public:
    [[nodiscard]] static std::shared_ptr<iValidCPF> New();
    bool IsValidCPF(const QString &aValue) override;

private:
    TValidCPF() = default;
};
