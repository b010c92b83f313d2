/*
 * Edits sample matrices through the shared template, with one required description field. Searches
 * use the Descricao parameter, and Print shows the matrix report.
 */
#include "view/cadastros/TViewMatriz.h"
#include "controller/TController.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "model/reports/TModelRelatorio.h"

#include <QLabel>

using namespace Qt::StringLiterals;

TViewMatriz::TViewMatriz(QWidget *AParent) : TViewTemplate(AParent)
{
    setObjectName(u"TViewMatriz"_s);
    setWindowTitle(u"Matriz"_s);
    lblTitulo->setText(u"Cadastro de Matriz"_s);
    FParamsPesquisa = {u"Descricao"_s};
    SetTextosLista({{.Coluna = u"DESCRICAO"_s}});
    CriarCampos({
        {.Legenda = u"Descrição da Matriz *"_s, .Coluna = u"DESCRICAO"_s, .Obrigatorio = true,
         .Hint = u"Descrição da Matriz"_s, .Nome = u"edtDescricao"_s, .Largura = 0},
    });
    // FormCreate runs after CriarCampos, so the form is set up with its only field already built.
    FormCreate();
}

std::shared_ptr<IModelEntidade> TViewMatriz::Entidade()
{
    return FController->Model()->Entidade()->Matriz();
}

void TViewMatriz::acImprimirExecute()
{
    TModelRelatoriosFactory::New()->RelatorioCadMatriz()->ShowReport();
}
