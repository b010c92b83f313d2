/*
 * Registration window for critical-analysis texts, built on TViewTemplate. The constructor
 * declares the search parameters, the two list columns and two required edit fields, then calls
 * FormCreate. Entidade hands the template the Analise entity from the controller's model, and
 * printing goes through a new TControllerImpressao.
 */
#include "view/cadastros/TViewAnalise.h"
#include "controller/TController.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "report/TControllerImpressao.h"

#include <QLabel>

using namespace Qt::StringLiterals;

TViewAnalise::TViewAnalise(QWidget *AParent) : TViewTemplate(AParent)
{
    setObjectName(u"TViewAnalise"_s);
    setWindowTitle(u"Análise Crítica"_s);
    lblTitulo->setText(u"Cadastro de Análises Críticas"_s);
    // Two search parameters: the analysis text and the internal code.
    FParamsPesquisa = {u"ANALISE"_s, u"COD_INTERNO"_s};
    SetTextosLista({{.Coluna = u"ANALISE_CRITICA"_s}, {.Coluna = u"COD_INTERNO"_s}});
    CriarCampos({
        {.Legenda = u"Código Interno *"_s, .Coluna = u"COD_INTERNO"_s, .Obrigatorio = true,
         .Hint = u"Código Interno"_s, .Nome = u"edtCodInterno"_s},
        {.Legenda = u"Análise Crítica *"_s, .Coluna = u"ANALISE_CRITICA"_s, .Tipo = TTipoCampo::Memo,
         .Obrigatorio = true, .Hint = u"Análise Crítica"_s, .Nome = u"edtAnalise"_s},
    });
    // FormCreate runs after the list texts and fields are declared.
    FormCreate();
}

std::shared_ptr<IModelEntidade> TViewAnalise::Entidade()
{
    return FController->Model()->Entidade()->Analise();
}

void TViewAnalise::acImprimirExecute()
{
    TControllerImpressao::New()->CadAnalise();
}
