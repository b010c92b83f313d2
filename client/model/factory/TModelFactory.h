#pragma once

#include <memory>

class iCodIdentificador;
class iModelConnectionFactory;
class iModelConfiguracao;
class iModelCriptografia;
class iModelUtilsClienteFactory;
class iModelUtilsConsultaCEP;
class iModelUtilsConsultaCNPJ;
class IModelEntidadeFactory;
class iModelPesquisaFactory;
class iModelRelatoriosFactory;
class iModelPortariaFactory;
class iModelUtilsPropostaFactory;
class iModelUtilsExpedicaoFactory;
class iModelUtilsPatrimonioUpdate;
class iModelUtilsSolicitacaoFactory;

// A window's model factory, reached through its controller's Model(). Each
// getter creates its service on the first request and returns the same one
// afterwards; two windows have two factories, so they never share an entity
// or its unsaved changes.
//
// Services of later areas (look-ups, access control, client, dispatch,
// finance, login, resolution, proposal, reports, request, asset update,
// password change) are added here as getters of the same shape.
class iModelFactory {
public:
    virtual ~iModelFactory() = default;
    virtual std::shared_ptr<iCodIdentificador> CodIdentificador() = 0;
    virtual std::shared_ptr<iModelConnectionFactory> Conexao() = 0;
    virtual std::shared_ptr<iModelConfiguracao> Configuracao() = 0;
    // CNPJ and CEP look-ups (windows usually make a new one per look-up).
    virtual std::shared_ptr<iModelUtilsConsultaCNPJ> ConsultaCNPJ() = 0;
    virtual std::shared_ptr<iModelUtilsConsultaCEP> ConsultaCEP() = 0;
    // Client copy and engineer-link removal.
    virtual std::shared_ptr<iModelUtilsClienteFactory> Cliente() = 0;
    virtual std::shared_ptr<iModelCriptografia> Criptografia() = 0;
    virtual std::shared_ptr<IModelEntidadeFactory> Entidade() = 0;
    // Dispatch removal, finalization and the return of an asset.
    virtual std::shared_ptr<iModelUtilsExpedicaoFactory> Expedicao() = 0;
    // The in-use flag of an asset.
    virtual std::shared_ptr<iModelUtilsPatrimonioUpdate> UpdatePatrimonio() = 0;
    virtual std::shared_ptr<iModelPesquisaFactory> Pesquisa() = 0;
    // Resolution copy and parameter delete.
    virtual std::shared_ptr<iModelPortariaFactory> Portaria() = 0;
    // Proposal copy, add-parameters, deletes and one-column updates.
    virtual std::shared_ptr<iModelUtilsPropostaFactory> Proposta() = 0;
    // Report objects: the listings and the quality forms.
    virtual std::shared_ptr<iModelRelatoriosFactory> Relatorios() = 0;
    // Test request import, copy, add-parameters, deletes and status updates.
    virtual std::shared_ptr<iModelUtilsSolicitacaoFactory> Solicitacao() = 0;
};

class TModelFactory final : public iModelFactory {
public:
    [[nodiscard]] static std::shared_ptr<iModelFactory> New();
    std::shared_ptr<iCodIdentificador> CodIdentificador() override;
    std::shared_ptr<iModelConnectionFactory> Conexao() override;
    std::shared_ptr<iModelConfiguracao> Configuracao() override;
    std::shared_ptr<iModelUtilsConsultaCNPJ> ConsultaCNPJ() override;
    std::shared_ptr<iModelUtilsConsultaCEP> ConsultaCEP() override;
    std::shared_ptr<iModelUtilsClienteFactory> Cliente() override;
    std::shared_ptr<iModelCriptografia> Criptografia() override;
    std::shared_ptr<IModelEntidadeFactory> Entidade() override;
    std::shared_ptr<iModelUtilsExpedicaoFactory> Expedicao() override;
    std::shared_ptr<iModelUtilsPatrimonioUpdate> UpdatePatrimonio() override;
    std::shared_ptr<iModelPesquisaFactory> Pesquisa() override;
    std::shared_ptr<iModelPortariaFactory> Portaria() override;
    std::shared_ptr<iModelUtilsPropostaFactory> Proposta() override;
    std::shared_ptr<iModelRelatoriosFactory> Relatorios() override;
    std::shared_ptr<iModelUtilsSolicitacaoFactory> Solicitacao() override;

private:
    TModelFactory() = default;
    std::shared_ptr<iCodIdentificador> FCodIdentificador;
    std::shared_ptr<iModelConnectionFactory> FConexao;
    std::shared_ptr<iModelConfiguracao> FConfiguracao;
    std::shared_ptr<iModelUtilsConsultaCNPJ> FConsultaCNPJ;
    std::shared_ptr<iModelUtilsConsultaCEP> FConsultaCEP;
    std::shared_ptr<iModelUtilsClienteFactory> FCliente;
    std::shared_ptr<iModelCriptografia> FCriptografia;
    std::shared_ptr<IModelEntidadeFactory> FEntidade;
    std::shared_ptr<iModelUtilsExpedicaoFactory> FExpedicao;
    std::shared_ptr<iModelUtilsPatrimonioUpdate> FUpdatePatrimonio;
    std::shared_ptr<iModelPesquisaFactory> FPesquisa;
    std::shared_ptr<iModelPortariaFactory> FPortaria;
    std::shared_ptr<iModelUtilsPropostaFactory> FProposta;
    std::shared_ptr<iModelRelatoriosFactory> FRelatorios;
    std::shared_ptr<iModelUtilsSolicitacaoFactory> FSolicitacao;
};
