/*
 * Builds the three dispatch operations lazily: each getter creates its operation on the first call
 * and returns that same object afterwards. One factory therefore shares one instance per operation
 * among its callers, and the values last set on it persist.
 */
#include "model/utils/expedicao/TModelUtilsExpedicaoFactory.h"

#include "model/utils/expedicao/TModelUtilsExcluirExpedicao.h"
#include "model/utils/expedicao/TModelUtilsExpedicaoRetorno.h"
#include "model/utils/expedicao/TModelUtilsExpedicaoStatus.h"

std::shared_ptr<iModelUtilsExpedicaoFactory> TModelUtilsExpedicaoFactory::New()
{
    return std::shared_ptr<iModelUtilsExpedicaoFactory>(new TModelUtilsExpedicaoFactory());
}

std::shared_ptr<iModelUtilsExcluirExpedicao> TModelUtilsExpedicaoFactory::ExcluirExpedicao()
{
    if (!FExcluirExpedicao)
        FExcluirExpedicao = TModelUtilsExcluirExpedicao::New();
    return FExcluirExpedicao;
}

std::shared_ptr<iModelUtilsExpedicaoStatus> TModelUtilsExpedicaoFactory::UpdateExpedicao()
{
    if (!FUpdateExpedicao)
        FUpdateExpedicao = TModelUtilsExpedicaoStatus::New();
    return FUpdateExpedicao;
}

std::shared_ptr<iModelUtilsExpedicaoRetorno> TModelUtilsExpedicaoFactory::RetornoPatrimonio()
{
    if (!FRetornoPatrimonio)
        FRetornoPatrimonio = TModelUtilsExpedicaoRetorno::New();
    return FRetornoPatrimonio;
}
