/*
 * Creates the search-result value object, owned through a shared pointer.
 */
#include "utils/search/TUtilsPesquisaAuxiliares.h"

std::shared_ptr<iExecuteInterface> TExecuteInterface::New()
{
    return std::shared_ptr<iExecuteInterface>(new TExecuteInterface());
}
