/*
 * Gives one model factory that creates each of its services on first request and keeps it in a
 * member for later calls. Every getter goes through the OnFirstUse helper and passes its own
 * F-prefixed field by reference. The helper fills the field through the concrete class's New()
 * when it is empty. Entidade() returns an entity factory that caches its entities in the same way,
 * so repeated calls on one TModelFactory reach the same entity objects.
 */
#include "model/factory/TModelFactory.h"
#include "model/config/TModelConfiguracao.h"
#include "model/config/TModelCriptografia.h"
#include "model/connection/TModelConnectionFactory.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/reports/TModelRelatorio.h"
#include "model/search/TModelPesquisaFactory.h"
#include "model/utils/TCodIdentificador.h"
#include "model/utils/cliente/TModelUtilsClienteFactory.h"
#include "model/utils/consulta/TModelUtilsConsultaCEP.h"
#include "model/utils/consulta/TModelUtilsConsultaCNPJ.h"
#include "model/utils/expedicao/TModelUtilsExpedicaoFactory.h"
#include "model/utils/expedicao/TModelUtilsPatrimonioUpdate.h"
#include "model/utils/portaria/TModelPortaria.h"
#include "model/utils/proposta/TPropostaFactory.h"
#include "model/utils/solicitacao/TSolicitacaoFactory.h"

// Uses a plain new because the constructor is private and std::make_shared cannot call it.
std::shared_ptr<iModelFactory> TModelFactory::New()
{
    return std::shared_ptr<iModelFactory>(new TModelFactory());
}

template<class I, class T>
static std::shared_ptr<I> OnFirstUse(std::shared_ptr<I> &AField)
{
    if (!AField)
        AField = T::New();
    return AField;
}

std::shared_ptr<iCodIdentificador> TModelFactory::CodIdentificador() { return OnFirstUse<iCodIdentificador, TCodIdentificador>(FCodIdentificador); }
std::shared_ptr<iModelConnectionFactory> TModelFactory::Conexao() { return OnFirstUse<iModelConnectionFactory, TModelConnectionFactory>(FConexao); }
std::shared_ptr<iModelConfiguracao> TModelFactory::Configuracao() { return OnFirstUse<iModelConfiguracao, TModelConfiguracao>(FConfiguracao); }
std::shared_ptr<iModelUtilsConsultaCNPJ> TModelFactory::ConsultaCNPJ() { return OnFirstUse<iModelUtilsConsultaCNPJ, TModelUtilsConsultaCNPJ>(FConsultaCNPJ); }
std::shared_ptr<iModelUtilsConsultaCEP> TModelFactory::ConsultaCEP() { return OnFirstUse<iModelUtilsConsultaCEP, TModelUtilsConsultaCEP>(FConsultaCEP); }
std::shared_ptr<iModelUtilsClienteFactory> TModelFactory::Cliente() { return OnFirstUse<iModelUtilsClienteFactory, TModelUtilsClienteFactory>(FCliente); }
std::shared_ptr<iModelCriptografia> TModelFactory::Criptografia() { return OnFirstUse<iModelCriptografia, TModelCriptografia>(FCriptografia); }
// The caching here nests with the entity factory's own. Model()->Entidade()->Clientes() on one
// TModelFactory yields one entity until that factory is destroyed.
std::shared_ptr<IModelEntidadeFactory> TModelFactory::Entidade() { return OnFirstUse<IModelEntidadeFactory, TModelEntidadeFactory>(FEntidade); }
std::shared_ptr<iModelUtilsExpedicaoFactory> TModelFactory::Expedicao() { return OnFirstUse<iModelUtilsExpedicaoFactory, TModelUtilsExpedicaoFactory>(FExpedicao); }
std::shared_ptr<iModelUtilsPatrimonioUpdate> TModelFactory::UpdatePatrimonio() { return OnFirstUse<iModelUtilsPatrimonioUpdate, TModelUtilsPatrimonioUpdate>(FUpdatePatrimonio); }
std::shared_ptr<iModelPesquisaFactory> TModelFactory::Pesquisa() { return OnFirstUse<iModelPesquisaFactory, TModelPesquisaFactory>(FPesquisa); }
std::shared_ptr<iModelPortariaFactory> TModelFactory::Portaria() { return OnFirstUse<iModelPortariaFactory, TModelPortariaFactory>(FPortaria); }
std::shared_ptr<iModelUtilsPropostaFactory> TModelFactory::Proposta() { return OnFirstUse<iModelUtilsPropostaFactory, TPropostaFactory>(FProposta); }
std::shared_ptr<iModelRelatoriosFactory> TModelFactory::Relatorios() { return OnFirstUse<iModelRelatoriosFactory, TModelRelatoriosFactory>(FRelatorios); }
std::shared_ptr<iModelUtilsSolicitacaoFactory> TModelFactory::Solicitacao() { return OnFirstUse<iModelUtilsSolicitacaoFactory, TSolicitacaoFactory>(FSolicitacao); }
