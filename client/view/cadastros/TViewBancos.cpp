/*
 * Registration window for banks, identified by COMPE code and name. The constructor declares one
 * search parameter, the list texts and two required fields before calling FormCreate. Entidade
 * supplies the Bancos entity, and printing shows the bank listing taken from the model's report
 * set.
 */
#include "view/cadastros/TViewBancos.h"
#include "controller/TController.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "model/reports/iModelRelatorio.h"

#include <QLabel>

using namespace Qt::StringLiterals;

TViewBancos::TViewBancos(QWidget *AParent) : TViewTemplate(AParent)
{
    setObjectName(u"TViewBancos"_s);
    setWindowTitle(u"Cadastro de Bancos"_s);
    lblTitulo->setText(u"Cadastro de Bancos"_s);
    // A single search parameter; the list texts show the bank name first, then the COMPE code.
    FParamsPesquisa = {u"Consulta"_s};
    SetTextosLista({{.Coluna = u"banco"_s}, {.Coluna = u"codCOMPE"_s}});
    CriarCampos({
        {.Legenda = u"Código COMPE *"_s, .Coluna = u"codCOMPE"_s, .Obrigatorio = true,
         .Hint = u"Código COMPE"_s, .Nome = u"edtCodCompe"_s},
        {.Legenda = u"Nome do banco *"_s, .Coluna = u"banco"_s, .Obrigatorio = true,
         .Hint = u"Nome do Banco"_s, .Nome = u"edtBanco"_s},
    });
    FormCreate();
}

std::shared_ptr<IModelEntidade> TViewBancos::Entidade()
{
    return FController->Model()->Entidade()->Bancos();
}

void TViewBancos::acImprimirExecute()
{
    FController->Model()->Relatorios()->RelatorioCadBancos()->ShowReport();
}
