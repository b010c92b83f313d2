/*
 * Edits engineers through the shared template: name and phone are required, searches go through
 * the CONSULTA parameter, and Print shows the engineer report. Search and SetEntidade each run the
 * base step and then ChekButtonsAdditional, so the extra button states are rechecked after the
 * base work of either.
 */
#include "view/cadastros/TViewEngenheiro.h"
#include "controller/TController.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "model/reports/TModelRelatorio.h"

#include <QLabel>

using namespace Qt::StringLiterals;

TViewEngenheiro::TViewEngenheiro(QWidget *AParent) : TViewTemplate(AParent)
{
    setObjectName(u"TViewEngenheiro"_s);
    setWindowTitle(u"Engenheiro"_s);
    lblTitulo->setText(u"Cadastro de Engenheiros"_s);
    FParamsPesquisa = {u"CONSULTA"_s};
    SetTextosLista({{.Coluna = u"NOME"_s}, {.Coluna = u"TELEFONE"_s}, {.Coluna = u"EMAIL"_s}});
    CriarCampos({
        {.Legenda = u"Nome *"_s, .Coluna = u"NOME"_s, .Obrigatorio = true, .Hint = u"Nome do Engenheiro"_s,
         .Nome = u"edtNome"_s, .Largura = 0},
        {.Legenda = u"Telefone *"_s, .Coluna = u"TELEFONE"_s, .Obrigatorio = true,
         .Hint = u"Telefone - Celular"_s, .Nome = u"edtTelefone"_s},
        {.Legenda = u"E-mail"_s, .Coluna = u"EMAIL"_s, .Hint = u"E-mail"_s, .Nome = u"edtEmail"_s},
        {.Legenda = u"Observação"_s, .Coluna = u"OBS"_s, .Tipo = TTipoCampo::Memo, .Hint = u"Observação"_s,
         .Nome = u"edtObs"_s},
    });
    FormCreate();
}

std::shared_ptr<IModelEntidade> TViewEngenheiro::Entidade()
{
    return FController->Model()->Entidade()->Engenheiro();
}

void TViewEngenheiro::Search()
{
    TViewTemplate::Search();
    // This runs after the base search, so it sees the rows that search just loaded.
    ChekButtonsAdditional();
}

void TViewEngenheiro::SetEntidade()
{
    TViewTemplate::SetEntidade();
    ChekButtonsAdditional();
}

void TViewEngenheiro::acImprimirExecute()
{
    // The report is built from a new factory each time and takes no row or filter from this view.
    TModelRelatoriosFactory::New()->RelatorioCadEngenheiro()->ShowReport();
}
