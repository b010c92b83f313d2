/*
 * Window for standard considerations. After each Search and each SetEntidade it runs the
 * template's own step first and then ChekButtonsAdditional, so the extra buttons match the
 * reloaded data. The internal code and the text are declared as fields, and only the code is
 * required.
 */
#include "view/cadastros/TViewConsideracao.h"
#include "controller/TController.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "model/reports/TModelRelatorio.h"

#include <QLabel>

using namespace Qt::StringLiterals;

TViewConsideracao::TViewConsideracao(QWidget *AParent) : TViewTemplate(AParent)
{
    setObjectName(u"TViewConsideracao"_s);
    setWindowTitle(u"Considerações"_s);
    lblTitulo->setText(u"Cadastro de Considerações"_s);
    // Searches by consideration text and internal code.
    FParamsPesquisa = {u"Consideracao"_s, u"COD_INTERNO"_s};
    SetTextosLista({{.Coluna = u"CONSIDERACAO"_s}, {.Coluna = u"COD_INTERNO"_s}});
    CriarCampos({
        {.Legenda = u"Código Interno *"_s, .Coluna = u"COD_INTERNO"_s, .Obrigatorio = true,
         .Hint = u"Código Interno"_s, .Nome = u"edtCodInterno"_s},
        // The label carries the mark, but an empty consideration is accepted.
        {.Legenda = u"Consideração *"_s, .Coluna = u"CONSIDERACAO"_s, .Tipo = TTipoCampo::Memo,
         .Hint = u"Consideração"_s, .Nome = u"edtConsideracao"_s},
    });
    FormCreate();
}

std::shared_ptr<IModelEntidade> TViewConsideracao::Entidade()
{
    return FController->Model()->Entidade()->Consideracoes();
}

void TViewConsideracao::Search()
{
    // The base reload runs first, so the button check sees the new data.
    TViewTemplate::Search();
    ChekButtonsAdditional();
}

void TViewConsideracao::SetEntidade()
{
    TViewTemplate::SetEntidade();
    ChekButtonsAdditional();
}

void TViewConsideracao::acImprimirExecute()
{
    TModelRelatoriosFactory::New()->RelatorioCadConsideracoes()->ShowReport();
}
