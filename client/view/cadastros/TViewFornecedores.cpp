/*
 * Edits suppliers in a register with an active status and with company, address and contact
 * fields. CEP and CNPJ buttons placed beside their fields run online look-ups, and each look-up
 * writes its answer into the supplier dataset given by Entidade. STATUS is named as the status
 * column before the fields are built, and LigarStatus is called only after FormCreate. Print shows
 * the supplier report.
 */
#include "view/cadastros/TViewFornecedores.h"
#include "controller/TController.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "model/reports/TModelRelatorio.h"
#include "model/utils/consulta/TModelUtilsConsultaCEP.h"
#include "model/utils/consulta/TModelUtilsConsultaCNPJ.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

TViewFornecedores::TViewFornecedores(QWidget *AParent) : TViewCadastroStatus(AParent)
{
    setObjectName(u"TViewFornecedores"_s);
    setWindowTitle(u"Fornecedores"_s);
    lblTitulo->setText(u"Cadastro de Fornecedores"_s);
    // Searches send their text under the CONSULTA parameter.
    FParamsPesquisa = {u"CONSULTA"_s};
    UsarFiltroStatus(u"STATUS"_s);
    SetTextosLista({{.Coluna = u"RAZAO_SOCIAL"_s}, {.Coluna = u"FORNECEDOR"_s}, {.Coluna = u"CNPJ"_s}});
    CriarCampos({
        {.Legenda = u"Código Interno *"_s, .Coluna = u"COD_INTERNO"_s, .Obrigatorio = true,
         .Hint = u"Código Interno"_s, .Nome = u"edtCodInterno"_s},
        {.Legenda = u"Nome do Fornecedor *"_s, .Coluna = u"FORNECEDOR"_s, .Obrigatorio = true,
         .Hint = u"Nome do Fornecedor"_s, .Nome = u"edtFornecedor"_s},
        {.Legenda = u"Nome Fantasia"_s, .Coluna = u"NOME_FANTASIA"_s, .Hint = u"Nome Fantasia"_s,
         .Nome = u"edtFantasia"_s},
        {.Legenda = u"Razão Social "_s, .Coluna = u"RAZAO_SOCIAL"_s, .Hint = u"Razão Social"_s,
         .Nome = u"edtRazaoSocial"_s},
        {.Legenda = u"CNPJ"_s, .Coluna = u"CNPJ"_s, .Hint = u"CNPJ"_s, .Nome = u"edtCnpj"_s, .TamanhoMaximo = 18},
        {.Legenda = u"Insc. Municipal"_s, .Coluna = u"INSCRICAO_MUNICIPAL"_s, .Hint = u"Inscrição Municipal"_s,
         .Nome = u"edtInscricaoMunicipal"_s},
        {.Legenda = u"Insc. Estadual"_s, .Coluna = u"INSCRICAO_ESTADUAL"_s, .Hint = u"Inscrição Estadual"_s,
         .Nome = u"edtInscricaoEstadual"_s},
        // The supplier table has no column for it: the choice is not kept.
        {.Legenda = u"Pessoa"_s, .Tipo = TTipoCampo::Combo, .Hint = u"Pessoa"_s,
         .Itens = {u"JURIDÍCA"_s, u"FÍSICA"_s}, .Nome = u"cbPessoa"_s},
        {.Legenda = u"CEP"_s, .Coluna = u"CEP"_s, .Hint = u"CEP"_s, .Nome = u"edtCep"_s},
        {.Legenda = u"Endereço"_s, .Coluna = u"Endereco"_s, .Hint = u"Endereço"_s, .Nome = u"edtEndereco"_s},
        {.Legenda = u"Nº"_s, .Coluna = u"Numero"_s, .Hint = u"Nº"_s, .Nome = u"edtNumero"_s},
        {.Legenda = u"Complemento"_s, .Coluna = u"Complemento"_s, .Hint = u"Complemento"_s,
         .Nome = u"edtComplemento"_s},
        {.Legenda = u"Bairro"_s, .Coluna = u"BAIRRO"_s, .Hint = u"Bairro"_s, .Nome = u"edtBairro"_s},
        {.Legenda = u"Cidade"_s, .Coluna = u"Cidade"_s, .Hint = u"Cidade"_s, .Nome = u"edtCidade"_s},
        {.Legenda = u"UF"_s, .Coluna = u"UF"_s, .Hint = u"UF"_s, .Nome = u"edtUF"_s},
        {.Legenda = u"Telefone"_s, .Coluna = u"Telefone"_s, .Hint = u"Telefone"_s, .Nome = u"edtTelefone"_s},
        {.Legenda = u"Celular"_s, .Coluna = u"Celular"_s, .Hint = u"Celular"_s, .Nome = u"edtCelular"_s},
        {.Legenda = u"E-mail"_s, .Coluna = u"Email"_s, .Hint = u"E-mail"_s, .Nome = u"edtEmail"_s},
        CampoStatus(),
    });
    // A CNPJ with its dots, slash and hyphen has 18 characters.
    TViewCadastroApoio::LimitarTamanho(Campo(u"edtCnpj"_s), 18);
    // Campo finds these widgets by the Nome given in CriarCampos, so the buttons can only be added
    // after that call. Both buttons are kept in public members.
    recCNPJ = BotaoAoLado(Campo(u"edtCnpj"_s), u"recCNPJ"_s, u"Buscar CNPJ"_s, [this] { recCNPJClick(); });
    recCEP = BotaoAoLado(Campo(u"edtCep"_s), u"recCEP"_s, u"Buscar CEP"_s, [this] { recCEPClick(); });
    // FormCreate comes once every field and button is in place, and LigarStatus follows it.
    FormCreate();
    LigarStatus();
}

std::shared_ptr<IModelEntidade> TViewFornecedores::Entidade()
{
    // The entity is a fresh lookup through the controller on each call, and the look-ups write
    // into its dataset.
    return FController->Model()->Entidade()->Fornecedores();
}

void TViewFornecedores::recCEPClick()
{
    auto consulta = TModelUtilsConsultaCEP::New();
    // The CEP is read from the widget as it stands, so an entry that has not been posted can still
    // be looked up.
    consulta->Buscar(static_cast<QLineEdit *>(Campo(u"edtCep"_s))->text());
    // EscreverCEP gets the default for its third argument, as in the issuer view; the employee
    // view passes false instead.
    TViewCadastroApoio::EscreverCEP(Entidade()->DataSet(), *consulta);
}

void TViewFornecedores::recCNPJClick()
{
    auto consulta = TModelUtilsConsultaCNPJ::New();
    consulta->Buscar(static_cast<QLineEdit *>(Campo(u"edtCnpj"_s))->text());
    // No column name is passed, so EscreverCNPJ uses its default, unlike the issuer view, which
    // passes its EMIAL column.
    TViewCadastroApoio::EscreverCNPJ(Entidade()->DataSet(), *consulta);
}

void TViewFornecedores::acImprimirExecute()
{
    // Prints the supplier report from a new factory, with nothing passed from this view.
    TModelRelatoriosFactory::New()->RelatorioCadFornecedor()->ShowReport();
}
