/*
 * Declares the one concrete iModelUtilsExpedicaoRetorno. Its constructor is private, so instances
 * come only from New. It keeps the row code set by CodigoPatrimonioExpedicao until Retornar sends
 * it.
 */
#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/utils/expedicao/iModelUtilsExpedicao.h"

// The check-in of one dispatched asset (see iModelUtilsExpedicaoRetorno).
class TModelUtilsExpedicaoRetorno final : public iModelUtilsExpedicaoRetorno {
public:
    QUENLORA_UNIT("TModelUtilsExpedicaoRetorno", "Quenlora.Model.Utils.Expedicao.Retorno")
    [[nodiscard]] static std::shared_ptr<iModelUtilsExpedicaoRetorno> New();
    iModelUtilsExpedicaoRetorno &CodigoPatrimonioExpedicao(const QString &AValue) override;
    bool Retornar() override;

private:
    TModelUtilsExpedicaoRetorno() = default;
    std::shared_ptr<iModelConnectionQuery> FQuery;
    QString FCodigo = QStringLiteral("0");
};
