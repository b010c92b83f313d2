/*
 * Edits payment forms that carry an active status. UsarFiltroStatus names STATUS as the status
 * column before the fields are built. CampoStatus adds the status control to the field list, and
 * LigarStatus runs only after FormCreate has set up the form. Print shows the payment-form report.
 */
#include "view/cadastros/TViewFormaPagamento.h"
#include "controller/TController.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "model/reports/TModelRelatorio.h"

#include <QLabel>

using namespace Qt::StringLiterals;

TViewFormaPagamento::TViewFormaPagamento(QWidget *AParent) : TViewCadastroStatus(AParent)
{
    setObjectName(u"TViewFormaPagamento"_s);
    setWindowTitle(u"Forma Pagamento"_s);
    lblTitulo->setText(u"Cadastro de formas de pagamento"_s);
    // The search text is sent under the CONSULTA parameter.
    FParamsPesquisa = {u"CONSULTA"_s};
    UsarFiltroStatus(u"STATUS"_s);
    SetTextosLista({{.Coluna = u"FORMA_PAGAMENTO"_s}, {.Coluna = u"CODIGO"_s}});
    CriarCampos({
        {.Legenda = u"Descrição da Forma de Pagamento *"_s, .Coluna = u"FORMA_PAGAMENTO"_s, .Obrigatorio = true,
         .Hint = u"Descrição da Forma de Pagamento"_s, .Nome = u"edtFormaPagamento"_s, .Largura = 0},
        CampoStatus(),
    });
    FormCreate();
    LigarStatus();
}

std::shared_ptr<IModelEntidade> TViewFormaPagamento::Entidade()
{
    return FController->Model()->Entidade()->FormaPagamento();
}

void TViewFormaPagamento::acImprimirExecute()
{
    TModelRelatoriosFactory::New()->RelatorioCadFormaPagamento()->ShowReport();
}
