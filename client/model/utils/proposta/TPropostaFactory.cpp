/*
 * Hands out the proposal operations: each accessor creates its object on the first call and
 * returns that same shared object afterwards. The Unico helper is where this happens for every
 * operation.
 */
#include "model/utils/proposta/TPropostaFactory.h"

#include "model/utils/proposta/TModelUtilsPropostaAddParametrosPortaria.h"
#include "model/utils/proposta/TModelUtilsPropostaExcluir.h"
#include "model/utils/proposta/TModelUtilsPropostaSalvarComo.h"
#include "model/utils/proposta/TModelUtilsPropostaUpdate.h"

namespace {
// Takes the field by reference, so the object it creates is stored in the factory and the next
// call finds it. TClass picks the concrete type, and TInterface is deduced from the field.
template<class TClass, class TInterface>
std::shared_ptr<TInterface> &Unico(std::shared_ptr<TInterface> &AField)
{
    if (!AField)
        AField = TClass::New();
    return AField;
}
} // namespace

std::shared_ptr<iModelUtilsPropostaFactory> TPropostaFactory::New()
{
    return std::shared_ptr<iModelUtilsPropostaFactory>(new TPropostaFactory());
}

std::shared_ptr<iModelUtilsPropostaAddParametrosPortaria> TPropostaFactory::addParametrosPortaria()
{
    return Unico<TModelUtilsPropostaAddParametrosPortaria>(FAddParametrosPortaria);
}

std::shared_ptr<iModelUtilsPropostaExcluirProposta> TPropostaFactory::ExcluirProposta()
{
    return Unico<TModelUtilsPropostaExcluirProposta>(FExcluirProposta);
}

std::shared_ptr<iModelUtilsPropostaExcluirPontoColeta> TPropostaFactory::ExcluirPontoColeta()
{
    return Unico<TModelUtilsPropostaExcluirPontoColeta>(FExcluirPontoColeta);
}

std::shared_ptr<iModelUtilsPropostaExcluirParametros> TPropostaFactory::ExcluirParametros()
{
    return Unico<TModelUtilsPropostaExcluirParametros>(FExcluirParametros);
}

std::shared_ptr<iModelUtilsPropostaExcluirConsideracoes> TPropostaFactory::ExcluirConsideracao()
{
    return Unico<TModelUtilsPropostaExcluirConsideracoes>(FExcluirConsideracao);
}

std::shared_ptr<iModelUtilsPropostaSalvarComo> TPropostaFactory::SalvarComo()
{
    return Unico<TModelUtilsPropostaSalvarComo>(FSalvarComo);
}

std::shared_ptr<iModelUtilsPropostaUpdatePropostaFactory> TPropostaFactory::UpdateProposta()
{
    return Unico<TModelUtilsPropostaUpdatePropostaFactory>(FUpdateProposta);
}
