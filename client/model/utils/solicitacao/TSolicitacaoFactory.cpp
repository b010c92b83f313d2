/*
 * Implements the request-operation factory: every accessor returns the field holding its
 * operation, filling it through that operation's New on first use. Nested factories are cached the
 * same way, so UpdateSolicitacao gives one update factory whose own operations are cached in turn.
 */
#include "model/utils/solicitacao/TSolicitacaoFactory.h"

#include "model/utils/solicitacao/TModelUtilsSolicitacaoAddParametrosPortaria.h"
#include "model/utils/solicitacao/TModelUtilsSolicitacaoExcluir.h"
#include "model/utils/solicitacao/TModelUtilsSolicitacaoImportProposta.h"
#include "model/utils/solicitacao/TModelUtilsSolicitacaoSalvarComo.h"
#include "model/utils/solicitacao/TModelUtilsSolicitacaoTrocarProposta.h"
#include "model/utils/solicitacao/TModelUtilsUpdateSolicitacao.h"

namespace {
// Same lazy fill as in the update factory's file, kept in this file's own anonymous namespace;
// TClass must have a static New whose result converts to the field's pointer type.
template<class TClass, class TInterface>
std::shared_ptr<TInterface> &Unico(std::shared_ptr<TInterface> &AField)
{
    if (!AField)
        AField = TClass::New();
    return AField;
}
} // namespace

std::shared_ptr<iModelUtilsSolicitacaoFactory> TSolicitacaoFactory::New()
{
    return std::shared_ptr<iModelUtilsSolicitacaoFactory>(new TSolicitacaoFactory());
}

std::shared_ptr<iModelUtilsSolicitacaoAddParametrosPortaria> TSolicitacaoFactory::AddParametrosPortaria()
{
    return Unico<TModelUtilsSolicitacaoAddParametrosPortaria>(FAddParametrosPortaria);
}

std::shared_ptr<iModelUtilsSolicitacaoExcluirAnalise> TSolicitacaoFactory::ExcluirAnalise()
{
    return Unico<TModelUtilsSolicitacaoExcluirAnalise>(FExcluirAnalise);
}

std::shared_ptr<iModelUtilsSolicitacaoExcluirParametros> TSolicitacaoFactory::ExcluirParametros()
{
    return Unico<TModelUtilsSolicitacaoExcluirParametros>(FExcluirParametros);
}

std::shared_ptr<iModelUtilsSolicitacaoExcluirPontoColeta> TSolicitacaoFactory::ExcluirPontoColeta()
{
    return Unico<TModelUtilsSolicitacaoExcluirPontoColeta>(FExcluirPontoColeta);
}

std::shared_ptr<iModelUtilsSolicitacaoExcluirSolicitacao> TSolicitacaoFactory::ExcluirSolicitacao()
{
    return Unico<TModelUtilsSolicitacaoExcluirSolicitacao>(FExcluirSolicitacao);
}

std::shared_ptr<iModelUtilsSolicitacaoSalvarComo> TSolicitacaoFactory::SalvarComo()
{
    return Unico<TModelUtilsSolicitacaoSalvarComo>(FSalvarComo);
}

std::shared_ptr<iModelUtilsUpdateSolicitacaoFactory> TSolicitacaoFactory::UpdateSolicitacao()
{
    return Unico<TModelUtilsUpdateSolicitacaoFactory>(FUpdateSolicitacao);
}

// ImportProposta hands out the point importer, the operation that brings a proposal's points and
// their parameters into a request.
std::shared_ptr<IModelUtilsSolicitacaoImportPropostaPontoColeta> TSolicitacaoFactory::ImportProposta()
{
    return Unico<TModelUtilsSolicitacaoImportPropostaPontoColeta>(FImportProposta);
}

std::shared_ptr<iModelUtilsSolicitacaoTrocarProposta> TSolicitacaoFactory::TrocarProposta()
{
    // The proposal-switch save keeps its query across calls too, since every caller gets this
    // cached instance.
    return Unico<TModelUtilsSolicitacaoTrocarProposta>(FTrocarProposta);
}
