/*
 * Declares the CNPJ checker, which can only be created through New() and is handed out as its
 * interface.
 */
#pragma once

#include "core/ExceptionQuenlora.h"
#include "utils/validation/iValidacao.h"

class TValidCNPJ final : public iValidCNPJ {
    QUENLORA_UNIT("TValidCNPJ", "Quenlora.Utils.ValidCNPJ")
public:
    [[nodiscard]] static std::shared_ptr<iValidCNPJ> New();
    bool IsValidCNPJ(const QString &aCNPJ) override;

private:
    TValidCNPJ() = default;
};
