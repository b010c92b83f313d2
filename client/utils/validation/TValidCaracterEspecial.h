/*
 * Declares the text cleaner, which can only be created through New() and is handed out as its
 * interface.
 */
#pragma once

#include "utils/validation/iValidacao.h"

class TValidCaracterEspecial final : public iValidCaracterEspecial {
public:
    [[nodiscard]] static std::shared_ptr<iValidCaracterEspecial> New();
    QString ChangeCaracterEspecial(const QString &aValue, bool aLimt) override;

private:
    TValidCaracterEspecial() = default;
};
