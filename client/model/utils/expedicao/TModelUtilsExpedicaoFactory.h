#pragma once

#include "model/utils/expedicao/iModelUtilsExpedicao.h"

// The model factory's Expedicao(): each operation created on first request
// and handed out again afterwards (with the values last set on it).
class TModelUtilsExpedicaoFactory final : public iModelUtilsExpedicaoFactory {
public:
    [[nodiscard]] static std::shared_ptr<iModelUtilsExpedicaoFactory> New();
    std::shared_ptr<iModelUtilsExcluirExpedicao> ExcluirExpedicao() override;
    std::shared_ptr<iModelUtilsExpedicaoStatus> UpdateExpedicao() override;
    std::shared_ptr<iModelUtilsExpedicaoRetorno> RetornoPatrimonio() override;

private:
    TModelUtilsExpedicaoFactory() = default;
    std::shared_ptr<iModelUtilsExcluirExpedicao> FExcluirExpedicao;
    std::shared_ptr<iModelUtilsExpedicaoStatus> FUpdateExpedicao;
    std::shared_ptr<iModelUtilsExpedicaoRetorno> FRetornoPatrimonio;
};
