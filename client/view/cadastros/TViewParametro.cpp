/*
 * Edits test parameters through the shared template: code, parameter, methodology, unit, and a
 * value stored in CUSTO. Searches use both the PARAMETRO and METODOLOGIA parameters, the value
 * field gets a numeric input hint, and Print shows the parameters report.
 */
#include "view/cadastros/TViewParametro.h"
#include "controller/TController.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "model/reports/TModelRelatorio.h"

#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

TViewParametro::TViewParametro(QWidget *AParent) : TViewTemplate(AParent)
{
    setObjectName(u"TViewParametro"_s);
    setWindowTitle(u"Parâmetros"_s);
    lblTitulo->setText(u"Cadastro de Parâmetros"_s);
    // Two names are listed here, so a search is keyed on both the parameter and the methodology.
    FParamsPesquisa = {u"PARAMETRO"_s, u"METODOLOGIA"_s};
    SetTextosLista({{.Coluna = u"PARAMETRO"_s}, {.Coluna = u"METODOLOGIA"_s}, {.Coluna = u"COD_INTERNO"_s},
                    {.Coluna = u"UNIDADE"_s}});
    CriarCampos({
        {.Legenda = u"Código Interno "_s, .Coluna = u"COD_INTERNO"_s, .Hint = u"Código Interno"_s,
         .Nome = u"edtCodInterno"_s},
        {.Legenda = u"Parâmetro *"_s, .Coluna = u"PARAMETRO"_s, .Obrigatorio = true, .Hint = u"Parâmetro"_s,
         .Nome = u"edtParametro"_s},
        {.Legenda = u"Metodologia *"_s, .Coluna = u"METODOLOGIA"_s, .Obrigatorio = true, .Hint = u"Metodologia"_s,
         .Nome = u"edtMetodologia"_s, .Largura = 0},
        {.Legenda = u"Unidade"_s, .Coluna = u"UNIDADE"_s, .Hint = u"Unidade"_s, .Nome = u"edtUnidade"_s},
        {.Legenda = u"Valor"_s, .Coluna = u"CUSTO"_s, .Hint = u"Valor"_s, .Nome = u"edtValor"_s},
    });
    // Prices are typed with the numeric keypad.
    static_cast<QLineEdit *>(Campo(u"CUSTO"_s))->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // FormCreate comes after the input hint is set, once every field exists.
    FormCreate();
}

std::shared_ptr<IModelEntidade> TViewParametro::Entidade()
{
    return FController->Model()->Entidade()->Parametro();
}

void TViewParametro::acImprimirExecute()
{
    // A new report factory is built each time, and nothing is passed from the view.
    TModelRelatoriosFactory::New()->RelatorioCadParametros()->ShowReport();
}
