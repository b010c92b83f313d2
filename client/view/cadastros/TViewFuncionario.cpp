/*
 * Edits employees in a register with an active status and a CEP look-up. A new employee enters
 * insert with its status switched off. The registration date is stamped only when an inserted row
 * is about to be posted, and StatusAtivo reads STATUS as boolean text. Searches go by the NOME
 * parameter, and Print shows the employee report.
 */
#include "view/cadastros/TViewFuncionario.h"
#include "controller/TController.h"
#include "model/data/TDataSet.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "model/reports/TModelRelatorio.h"
#include "model/utils/consulta/TModelUtilsConsultaCEP.h"

#include <QLabel>
#include <QDateTime>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

TViewFuncionario::TViewFuncionario(QWidget *AParent) : TViewCadastroStatus(AParent)
{
    setObjectName(u"TViewFuncionario"_s);
    setWindowTitle(u"Funcionários"_s);
    lblTitulo->setText(u"Cadastro de Funcionários"_s);
    FParamsPesquisa = {u"NOME"_s};
    UsarFiltroStatus(u"STATUS"_s);
    SetTextosLista({{.Coluna = u"NOME"_s}});
    CriarCampos({
        {.Legenda = u"Nome Completo do funcionário *"_s, .Coluna = u"NOME"_s, .Obrigatorio = true,
         .Hint = u"Nome Completo do funcionário"_s, .Nome = u"edtNome"_s, .Largura = 0},
        {.Legenda = u"Função"_s, .Coluna = u"FUNCAO"_s, .Hint = u"Função impressa sob a assinatura dos formulários"_s,
         .Nome = u"edtFuncao"_s, .Largura = 0},
        {.Legenda = u"CEP"_s, .Coluna = u"CEP"_s, .Hint = u"CEP"_s, .Nome = u"edtCep"_s},
        {.Legenda = u"Endereço"_s, .Coluna = u"ENDERECO"_s, .Hint = u"Endereço"_s, .Nome = u"edtEndereco"_s},
        {.Legenda = u"Nº"_s, .Coluna = u"NUMERO"_s, .Hint = u"Nº"_s, .Nome = u"edtNumero"_s},
        {.Legenda = u"Complemento"_s, .Coluna = u"COMPLEMENTO"_s, .Hint = u"Complemento"_s,
         .Nome = u"edtComplemento"_s},
        {.Legenda = u"Cidade"_s, .Coluna = u"CIDADE"_s, .Hint = u"Cidade"_s, .Nome = u"edtCidade"_s},
        {.Legenda = u"Telefone"_s, .Coluna = u"TELEFONE"_s, .Hint = u"Telefone"_s, .Nome = u"edtTelefone"_s},
        {.Legenda = u"Celular *"_s, .Coluna = u"CELULAR"_s, .Obrigatorio = true, .Hint = u"Celular"_s,
         .Nome = u"edtCelular"_s},
        CampoStatus(),
    });
    recCEP = BotaoAoLado(Campo(u"edtCep"_s), u"recCEP"_s, u"Buscar CEP"_s, [this] { recCEPClick(); });
    FormCreate();
    LigarStatus();
}

std::shared_ptr<IModelEntidade> TViewFuncionario::Entidade()
{
    return FController->Model()->Entidade()->Funcionario();
}

// Without an open, non-empty dataset or a STATUS field, the row counts as active. Example: false,
// FALSE or 0 gives inactive; True or 1 gives active.
bool TViewFuncionario::StatusAtivo(const TDataSet &ADataSet) const
{
    // The column is boolean here: it reads "False" (or 0) when inactive.
    const TField *status = ADataSet.Active() && !ADataSet.IsEmpty() ? ADataSet.FindField(u"STATUS"_s) : nullptr;
    if (!status)
        return true;
    const QString texto = status->AsString();
    return texto.compare(u"False"_s, Qt::CaseInsensitive) != 0 && texto != u"0"_s;
}

void TViewFuncionario::acNovoExecute()
{
    TViewCadastroStatus::acNovoExecute();
    // This is called after the base step, so the new row exists before its status is switched off.
    SetStatusEdit(false);
}

void TViewFuncionario::AntesDePostar()
{
    // The registration date is the day the employee was entered; an edit
    // keeps it.
    if (FTStateTabela == TSInsert)
        Entidade()->DataSet().FieldByName(u"DATA_CADASTRO"_s).SetAsDateTime(QDateTime::currentDateTime());
    // The date is written before the base step runs, so it is already in the row when that step
    // goes on.
    TViewCadastroStatus::AntesDePostar();
}

void TViewFuncionario::recCEPClick()
{
    auto consulta = TModelUtilsConsultaCEP::New();
    consulta->Buscar(static_cast<QLineEdit *>(Campo(u"edtCep"_s))->text());
    // false is passed as the third argument to EscreverCEP, where the supplier and issuer views
    // use its default.
    TViewCadastroApoio::EscreverCEP(Entidade()->DataSet(), *consulta, false);
}

void TViewFuncionario::acImprimirExecute()
{
    // Prints the employee report; nothing from the current row or filter is passed.
    TModelRelatoriosFactory::New()->RelatorioCadFuncionarios()->ShowReport();
}
