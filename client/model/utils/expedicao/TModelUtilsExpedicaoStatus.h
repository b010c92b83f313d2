#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/utils/expedicao/iModelUtilsExpedicao.h"

// Finalizes (false) or reopens (true) a dispatch, stamping the return
// date-time, the user and the change time.
class TModelUtilsExpedicaoStatus final : public iModelUtilsExpedicaoStatus {
public:
    QUENLORA_UNIT("TModelUtilsExpedicaoStatus", "Quenlora.Model.Utils.Expedicao.Status")
    [[nodiscard]] static std::shared_ptr<iModelUtilsExpedicaoStatus> New();
    iModelUtilsExpedicaoStatus &CodigoExpedicao(const QString &AValue) override;
    iModelUtilsExpedicaoStatus &Status(bool AValue) override;
    void Update() override;
    TBatchStatement Instrucao() const override;

private:
    TModelUtilsExpedicaoStatus() = default;
    std::shared_ptr<iModelConnectionQuery> FQuery;
    QString FCodigoExpedicao = QStringLiteral("0");
    bool FStatus = false;
};
