/*
 * Builds the parameter sub-window of a resolution. It has a hidden code field whose search fills
 * the description, unit and methodology boxes, and a link to its parent that takes the resolution
 * code from each iEventPortaria. Entidade hands the template the model's resolution-parameter
 * entity, so the list and saves work on that entity's data set.
 */
#include "view/portaria/TViewPortariaParametros.h"

#include "controller/TController.h"
#include "controller/events/iEvents.h"
#include "model/entities/IModelEntidade.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "view/proposta/TViewAuxiliar.h"

#include <QLabel>

using namespace Qt::StringLiterals;

TViewPortariaParametros::TViewPortariaParametros(QWidget *AParent) : TViewTemplateFilho(AParent)
{
    setObjectName(u"TViewPortariaParametros"_s);
    setWindowTitle(u"Parâmetros"_s);
    lblTitulo->setText(u"Cadastro de Resolução - Parâmetros"_s);
    FParamsPesquisa = {u"Consulta"_s};
    SetTextosLista({{.Coluna = u"PARAMETRO"_s}, {.Coluna = u"UNIDADE"_s}, {.Coluna = u"METODOLOGIA"_s}});
    // The registry's code is filled by the search only; its box is where the
    // search is started.
    QWidget *codigo = CriarCampo(
        {.Legenda = u"Cod Parâmetro *"_s, .Coluna = u"COD_PARAM"_s, .Tipo = TTipoCampo::Pesquisa,
         .Hint = u"Pesquisa de parâmetros"_s, .Nome = u"edtCodigoParametro"_s, .Largura = 0,
         .Texto = u"Escolha um parâmetro do cadastro para preencher os campos abaixo"_s,
         .Escolha = {.Tipo = PParametro, .Titulo = u"Pesquisa de Parâmetros"_s,
                     .Colunas = {{TValorEscolha::Codigo, u"COD_PARAM"_s}, {TValorEscolha::Nome, u"PARAMETRO"_s},
                                 {TValorEscolha::Descricao, u"UNIDADE"_s}, {TValorEscolha::Campo1, u"METODOLOGIA"_s}}}});
    // Each Colunas pair copies one role of the chosen search row into a column: Codigo to
    // COD_PARAM, Nome to PARAMETRO, Descricao to UNIDADE and Campo1 to METODOLOGIA. One choice
    // therefore fills all three visible boxes. Hiding also hides the label found as "lbl" plus the
    // box's object name.
    TViewAuxiliar::Ocultar(LayoutCadastroEdit, codigo);
    // The tool tip given here must equal the field's Hint above, or no button is found and named
    // rcParametro.
    TViewAuxiliar::NomearPesquisa(LayoutCadastroEdit, u"Pesquisa de parâmetros"_s, u"rcParametro"_s);
    CriarCampos({
        {.Legenda = u"Descrição Parâmetro *"_s, .Coluna = u"PARAMETRO"_s, .Obrigatorio = true,
         .Hint = u"Descrição do Parâmetro"_s, .Nome = u"edtDescParametro"_s, .Largura = 0},
        {.Legenda = u"Unidade *"_s, .Coluna = u"UNIDADE"_s, .Obrigatorio = true,
         .Hint = u"Unidade do Parâmetro"_s, .Nome = u"edtUnidadeParametro"_s},
        {.Legenda = u"Metodologia *"_s, .Coluna = u"METODOLOGIA"_s, .Obrigatorio = true,
         .Hint = u"Metodologia"_s, .Nome = u"edtMetodologia"_s},
    });

    // The lambda turns each resolution event into the values for the names listed, here a single
    // entry: the code as text, which Codigo() in the header reads back.
    OuvirPai<iEventPortaria>(u"Resolucao"_s, {u"Codigo"_s}, [](const iEventPortaria &AEvento) {
        return QStringList{QString::number(AEvento.CodigoPortaria())};
    });
    // Pairs the child's COD_PORTARIA column with the parent value Codigo.
    ColunasDoPai({{u"COD_PORTARIA"_s, u"Codigo"_s}});
    // Runs after every field and parent link has been declared.
    FormCreate();
}

std::shared_ptr<IModelEntidade> TViewPortariaParametros::Entidade()
{
    return FController->Model()->Entidade()->PortariaParams();
}
