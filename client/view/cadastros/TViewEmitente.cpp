/*
 * Edits the issuer's company record. Fields are built from a table of captions and columns, the
 * list and its navigation are hidden, and New and Print are switched off. Two buttons beside the
 * CNPJ and CEP fields run online look-ups, and their answers are written into the issuer dataset
 * returned by Entidade. Every search sends one wildcard pattern for the fantasy name, company name
 * and CNPJ parameters.
 */
#include "view/cadastros/TViewEmitente.h"
#include "controller/TController.h"
#include "model/entities/IModelEntidade.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "model/utils/consulta/TModelUtilsConsultaCEP.h"
#include "model/utils/consulta/TModelUtilsConsultaCNPJ.h"

#include <QLabel>
#include <QAction>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

TViewEmitente::TViewEmitente(QWidget *AParent) : TViewTemplate(AParent)
{
    setObjectName(u"TViewEmitente"_s);
    setWindowTitle(u"Emitente"_s);
    lblTitulo->setText(u"Cadastro de Emitente"_s);
    SetTextosLista({{.Coluna = u"RAZAO_SOCIAL"_s}, {.Coluna = u"NOME_FANTASIA"_s}, {.Coluna = u"CNPJ"_s}});
    // Enter moves through the fields in this order.
    CriarCampos({
        {.Legenda = u"Nome Fantasia"_s, .Coluna = u"NOME_FANTASIA"_s, .Hint = u"Nome do Fantasia"_s,
         .Nome = u"edtFantasia"_s},
        {.Legenda = u"Razão Social "_s, .Coluna = u"RAZAO_SOCIAL"_s, .Hint = u"Razão Social"_s,
         .Nome = u"edtRazaoSocial"_s},
        {.Legenda = u"CNPJ"_s, .Coluna = u"CNPJ"_s, .Hint = u"CNPJ"_s, .Nome = u"edtCnpj"_s, .TamanhoMaximo = 18},
        {.Legenda = u"Insc. Municipal"_s, .Coluna = u"I_E_M"_s, .Hint = u"Inscrição Municipal"_s,
         .Nome = u"edtInscriacaoMunicipal"_s},
        {.Legenda = u"Insc. Estadual"_s, .Coluna = u"I_E"_s, .Hint = u"Inscrição Estadual"_s,
         .Nome = u"edtInscricaoEstadual"_s},
        {.Legenda = u"CEP"_s, .Coluna = u"CEP"_s, .Hint = u"CEP"_s, .Nome = u"edtCep"_s},
        {.Legenda = u"Endereço"_s, .Coluna = u"ENDERECO"_s, .Hint = u"Endereço"_s, .Nome = u"edtEndereco"_s},
        {.Legenda = u"Nº"_s, .Coluna = u"Numero"_s, .Nome = u"edtNumero"_s},
        {.Legenda = u"Bairro"_s, .Coluna = u"Bairro"_s, .Hint = u"Bairro"_s, .Nome = u"edtBairro"_s},
        {.Legenda = u"Cidade"_s, .Coluna = u"CIDADE"_s, .Hint = u"Cidade"_s, .Nome = u"edtCidade"_s},
        {.Legenda = u"UF"_s, .Coluna = u"UF"_s, .Hint = u"UF"_s, .Nome = u"edtUF"_s},
        {.Legenda = u"Telefone"_s, .Coluna = u"TELEFONE"_s, .Hint = u"Telefone"_s, .Nome = u"edtTelefone"_s},
        {.Legenda = u"Celular"_s, .Coluna = u"CELULAR"_s, .Hint = u"Celular"_s, .Nome = u"edtCelular"_s},
        {.Legenda = u"E-mail"_s, .Coluna = u"EMIAL"_s, .Hint = u"E-mail"_s, .Nome = u"edtEmail"_s},
        {.Legenda = u"Complemento"_s, .Coluna = u"Complemento"_s, .Hint = u"Complemento"_s,
         .Nome = u"edtComplemento"_s},
    });
    // Campo finds a widget that CriarCampos built, by its Nome, so these calls must follow
    // CriarCampos. The cast takes a field with no Tipo to be a QLineEdit.
    static_cast<QLineEdit *>(Campo(u"edtEmail"_s))->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    // A CNPJ with its dots, slash and hyphen has 18 characters.
    TViewCadastroApoio::LimitarTamanho(Campo(u"edtCnpj"_s), 18);
    // BotaoAoLado places a tool button beside the field and ties its click to the lambda. The
    // returned pointers are kept in the public members recCNPJ and recCEP.
    recCNPJ = BotaoAoLado(Campo(u"edtCnpj"_s), u"recCNPJ"_s, u"Buscar CNPJ"_s, [this] { recCNPJClick(); });
    recCEP = BotaoAoLado(Campo(u"edtCep"_s), u"recCEP"_s, u"Buscar CEP"_s, [this] { recCEPClick(); });

    // With the list areas and the New and Print actions hidden, the view is left for editing the
    // loaded issuer rows.
    LayoutListaNavegacao->hide();
    LayoutBotoesLista->hide();
    acNovo->setVisible(false);
    acImprimir->setVisible(false);
    // FormCreate runs last, once the fields, the length limit and the look-up buttons are in
    // place.
    FormCreate();
}

std::shared_ptr<IModelEntidade> TViewEmitente::Entidade()
{
    // The entity is fetched from the controller's model on each call, and both look-ups write into
    // this entity's dataset.
    return FController->Model()->Entidade()->Emitente();
}

void TViewEmitente::ColetarParametros(IModelEntidade &AEntidade)
{
    // The search box is hidden and empty, so every issuer row is listed;
    // CNPJ takes the same pattern so that a row with a CNPJ but no names is
    // listed too.
    const QString texto = u"%"_s + edtPesquisa->text() + u"%"_s;
    // Example: a search text of ab gives %ab% for all three parameters.
    AEntidade.Params(u"FANTASIA"_s, texto).Params(u"RAZAO"_s, texto).Params(u"CNPJ"_s, texto);
}

void TViewEmitente::recCEPClick()
{
    auto consulta = TModelUtilsConsultaCEP::New();
    consulta->Buscar(static_cast<QLineEdit *>(Campo(u"edtCep"_s))->text());
    // The looked-up address goes into the issuer dataset through EscreverCEP, using the default
    // for its third argument.
    TViewCadastroApoio::EscreverCEP(Entidade()->DataSet(), *consulta);
}

void TViewEmitente::recCNPJClick()
{
    auto consulta = TModelUtilsConsultaCNPJ::New();
    consulta->Buscar(static_cast<QLineEdit *>(Campo(u"edtCnpj"_s))->text());
    // EMIAL is the same column the edtEmail field is bound to. It is passed to EscreverCNPJ here,
    // while the supplier view passes no such argument.
    TViewCadastroApoio::EscreverCNPJ(Entidade()->DataSet(), *consulta, u"EMIAL"_s);
}
