/*
 * Two list-and-form screens over financial accounts, both built on the shared template view: a
 * read-only account journal and transfers between accounts. Each constructor configures the
 * template (a date filter preset to the current month, hidden buttons, list captions and, for
 * transfers, form fields) and only then calls FormCreate, while Entidade picks the model entity
 * the template loads and saves. The transfer form fills its two account fields from a search
 * dialog through AoPesquisar and EscolherConta. On save it validates, asks before overdrawing and
 * runs the transfer utility in the background before it returns to the list. Printing sends the
 * date window, and for the journal the chosen account, to a report.
 */
#include "view/financeiro/TViewTransacoes.h"

#include "controller/TController.h"
#include "controller/TControllerThread.h"
#include "core/QuenloraFormat.h"
#include "dialogs/TVKMessageDlg.h"
#include "model/data/TDataSet.h"
#include "model/entities/IModelEntidade.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "model/reports/TModelRelatorio.h"
#include "model/utils/financeiro/TModelUtilsFinanceiroTransacoes.h"
#include "utils/TQuenloraExceptions.h"
#include "utils/search/TUtilsPesquisa.h"
#include "utils/validation/TUtilsFactory.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Gives the field's formatted text, or an empty string when the dataset has no such field, so
// callers can compare and pass values without first checking that the field exists.
QString Texto(TDataSet &ADados, const QString &ACampo)
{
    const TField *campo = ADados.FindField(ACampo);
    return campo ? TQuenloraFormat::FieldToString(*campo) : QString();
}

// Sets the window to the first and last day of today's month; daysInMonth handles the month's
// length, so in February of a leap year the final date is the 29th.
void MesAtual(QDateEdit *AInicial, QDateEdit *AFinal)
{
    const QDate hoje = QDate::currentDate();
    AInicial->setDate(QDate(hoje.year(), hoje.month(), 1));
    AFinal->setDate(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
}

} // namespace

// ------------------------------------------------------------------ journal

TViewTransacoes::TViewTransacoes(QWidget *AParent) : TViewTemplate(AParent)
{
    setObjectName(u"TViewTransacoes"_s);
    setWindowTitle(u"Transações"_s);
    lblTitulo->setText(u"Transações Realizadas"_s);
    UsarFiltroData();
    MesAtual(DataInicial, DataFinal);
    SemCaixaDePesquisa();
    btnNovo->hide();
    btnExcluir->hide();
    btnEditar->hide();
    // Active accounts; until one is chosen the filter is 0, which lists nothing.
    UsarFiltroCombo({.Legenda = u"Conta"_s, .Parametro = u"idConta"_s, .Carregar = [this] { return Contas(); }});
    // The icon column maps the stored "1" to Receita and "2" to Despesa; every other column shows
    // its value after its prefix.
    SetTextosLista({{.Coluna = u"ICONE"_s,
                     .Icones = {{u"1"_s, TIconeLista::Receita}, {u"2"_s, TIconeLista::Despesa}}},
                    {.Coluna = u"DESCRICAO"_s},
                    {.Coluna = u"DESC_TIPO"_s, .Prefixo = u"Transação: "_s},
                    {.Coluna = u"SALDO_ANTERIOR"_s, .Prefixo = u"Saldo anterior: "_s},
                    {.Coluna = u"VALOR_TRANSACAO"_s, .Prefixo = u"Valor da transação: "_s},
                    {.Coluna = u"SALDO_ATUAL"_s, .Prefixo = u"Saldo atual: "_s},
                    {.Coluna = u"nome_conta"_s, .Prefixo = u"Conta: "_s}});
    // Called last, once the filters, captions and hidden buttons are configured on the template.
    FormCreate();
    // Printing is switched on here, after FormCreate, because this screen only lists and prints
    // the journal.
    acImprimir->setEnabled(true);
}

// Loads the accounts with STATUS "1" and CONSULTA "%%" and turns each row into a filter option of
// name and code. An empty result gives an empty list, and the combo then offers nothing.
QList<TOpcaoFiltro> TViewTransacoes::Contas()
{
    auto contas = FController->Model()->Entidade()->Contas();
    contas->Params(u"CONSULTA"_s, u"%%"_s).Params(u"STATUS"_s, u"1"_s).OpenParams();
    TDataSet &dados = contas->DataSet();
    QList<TOpcaoFiltro> opcoes;
    for (int linha = 0; linha < dados.RecordCount(); ++linha)
        opcoes.append({dados.Value(linha, dados.FieldIndex(u"NOME_CONTA"_s)).toString(),
                       dados.Value(linha, dados.FieldIndex(u"CODIGO"_s)).toString()});
    return opcoes;
}

std::shared_ptr<IModelEntidade> TViewTransacoes::Entidade()
{
    return FController->Model()->Entidade()->Transacoes();
}

void TViewTransacoes::acImprimirExecute()
{
    // Dates go to the report as dd/MM/yyyy text and the account comes from the combo filter, so
    // the printout covers the same window and account as the list.
    auto relatorio = FController->Model()->Relatorios()->RelatorioFinanTransacoes();
    relatorio->Params(u"DataInicial"_s, DataInicial->date().toString(u"dd/MM/yyyy"_s))
        .Params(u"DataFinal"_s, DataFinal->date().toString(u"dd/MM/yyyy"_s))
        .Params(u"IdConta"_s, IdConta());
    relatorio->ShowReport();
}

// ------------------------------------------------------------------ transfers

TViewTransferenciaContas::TViewTransferenciaContas(QWidget *AParent) : TViewTemplate(AParent)
{
    setObjectName(u"TViewTransferenciaContas"_s);
    setWindowTitle(u"Transferencia entre Contas"_s);
    lblTitulo->setText(u"Transferência entre Contas"_s);
    UsarFiltroData();
    MesAtual(DataInicial, DataFinal);
    SemCaixaDePesquisa();
    // Only the date filter is used here, so the template's combo filter and its caption are
    // hidden.
    lblFiltro->hide();
    cbFiltro->hide();
    btnEditar->hide();
    SetTextosLista({{.Coluna = u"DESCRICAO"_s},
                    {.Coluna = u"VALOR_TRANS"_s, .Prefixo = u"Valor da Transferência: "_s},
                    {.Coluna = u"CONTASAI"_s, .Prefixo = u"Saiu da conta: "_s},
                    {.Coluna = u"CONTAENTRA"_s, .Prefixo = u"Entrou na conta: "_s}});
    // The two search fields store the account code in ID_CONTA_SAI / ID_CONTA_ENTRA and show the
    // name kept in CONTASAI / CONTAENTRA. The two label entries have no column and are named so
    // they can be fetched below to show each account's balance.
    CriarCampos({
        {.Legenda = u"Conta que vai sair *"_s, .Coluna = u"ID_CONTA_SAI"_s, .Tipo = TTipoCampo::Pesquisa,
         .Obrigatorio = true, .Hint = u"Conta que vai sair"_s, .ColunaExibicao = u"CONTASAI"_s},
        {.Legenda = u"Conta que vai entrar *"_s, .Coluna = u"ID_CONTA_ENTRA"_s, .Tipo = TTipoCampo::Pesquisa,
         .Obrigatorio = true, .Hint = u"Conta que vai entrar"_s, .ColunaExibicao = u"CONTAENTRA"_s},
        {.Coluna = QString(), .Tipo = TTipoCampo::Rotulo, .Nome = u"lblSaldoSai"_s},
        {.Coluna = QString(), .Tipo = TTipoCampo::Rotulo, .Nome = u"lblSaldoEntra"_s},
        {.Legenda = u"Descrição da transferência *"_s, .Coluna = u"DESCRICAO"_s, .Obrigatorio = true,
         .Hint = u"Descrição da transferência"_s, .Largura = 0},
        {.Legenda = u"Valor da transferência *"_s, .Coluna = u"VALOR_TRANS"_s, .Obrigatorio = true,
         .Hint = u"Valor da transferência"_s},
    });
    // The casts rely on Rotulo entries being created as QLabel widgets.
    lblSaldoSai = static_cast<QLabel *>(Campo(u"lblSaldoSai"_s));
    lblSaldoEntra = static_cast<QLabel *>(Campo(u"lblSaldoEntra"_s));
    FormCreate();
}

std::shared_ptr<IModelEntidade> TViewTransferenciaContas::Entidade()
{
    return FController->Model()->Entidade()->TransferenciaContas();
}

// Clears the balances of the previous pick, which would otherwise stay on the new blank form.
void TViewTransferenciaContas::acNovoExecute()
{
    TViewTemplate::acNovoExecute();
    lblSaldoSai->clear();
    lblSaldoEntra->clear();
}

// Compares the account picked for one side with the code already on the other side. When they
// match, an error message is shown and the row is left as it was. Otherwise the code and name go
// into the row, and the balance string is read as money and shown through the currency mask on
// that side's label.
void TViewTransferenciaContas::EscolherConta(bool ASai, const QString &ACodigo, const QString &ANome,
                                             const QString &ASaldo)
{
    TDataSet &dados = Entidade()->DataSet();
    const QString outra = Texto(dados, ASai ? u"ID_CONTA_ENTRA"_s : u"ID_CONTA_SAI"_s);
    // An empty other side means it is not chosen yet, so the first pick of either side is always
    // accepted.
    if (!outra.isEmpty() && outra == ACodigo) {
        TVKMessageDlg::New()
            ->MsgTitle(u"Transferência entre contas"_s)
            .MsgQuestion(QString())
            .MsgBody(TModelUtilsFinanceiroTransferir::MensagemMesmaConta())
            .MsgIcon(TiError)
            .MsgType(TyOK)
            .DisplayMessage();
        return;
    }
    dados.FieldByName(ASai ? u"ID_CONTA_SAI"_s : u"ID_CONTA_ENTRA"_s).SetAsString(ACodigo);
    dados.FieldByName(ASai ? u"CONTASAI"_s : u"CONTAENTRA"_s).SetAsString(ANome);
    (ASai ? lblSaldoSai : lblSaldoEntra)
        ->setText(TQuenloraFormat::FormatMask(u"R$ ###,###,##0.00"_s, TMoney::FromString(ASaldo)));
}

// The column name is compared case-insensitively; any column other than ID_CONTA_SAI is treated as
// the destination side.
void TViewTransferenciaContas::AoPesquisar(const QString &AColuna)
{
    const bool sai = AColuna.compare(u"ID_CONTA_SAI"_s, Qt::CaseInsensitive) == 0;
    TUtilsPesquisa::New()
        ->TipoPesquisa(PContas)
        .ParamStatus(sAtivo, true)
        .TituloPesquisa(u"Pesquisa de contas"_s)
        .InterfaceInstace(TExecuteInterface::New())
        .ExecuteOnCloseInt([this, sai](const std::shared_ptr<iExecuteInterface> &AEscolha) {
            // Campo1 of the chosen row is taken as the account balance shown under the field.
            EscolherConta(sai, AEscolha->Codigo(), AEscolha->Nome(), AEscolha->Campo1());
        })
        .Pesquisar();
}

// The order matters. Required fields are checked first and nothing happens if that fails. Flush
// copies the editors into the dataset before its values are read, Validar rejects bad input, and
// ConfirmarDebito returning false (the user declined) stops before anything runs.
void TViewTransferenciaContas::acSalvarExecute()
{
    if (!Executar([this] { FController->Utils()->ValidFields()->CheckFilds(LayoutCadastroEdit); }))
        return;
    Binder()->Flush();
    auto entidade = Entidade();
    TDataSet &dados = entidade->DataSet();
    // The utility is built from the typed row, not from the saved entity, because the row itself
    // is never posted.
    auto transferir = TModelUtilsFinanceiroTransferir::New();
    transferir->ContaSai(Texto(dados, u"ID_CONTA_SAI"_s), Texto(dados, u"CONTASAI"_s))
        .ContaEntra(Texto(dados, u"ID_CONTA_ENTRA"_s), Texto(dados, u"CONTAENTRA"_s))
        .Descricao(Texto(dados, u"DESCRICAO"_s))
        .Valor(dados.FieldByName(u"VALOR_TRANS"_s).AsMoney());
    // Refused here, on the form, before anything runs; a debit that leaves
    // the source account negative goes on only after the user said so.
    transferir->Validar();
    if (!TModelUtilsFinanceiroSaldo::ConfirmarDebito(Texto(dados, u"ID_CONTA_SAI"_s), Texto(dados, u"CONTASAI"_s),
                                                     dados.FieldByName(u"VALOR_TRANS"_s).AsMoney()))
        return;
    // The lambda holds the shared pointer, so the utility outlives this method while it runs in
    // the background; the second lambda runs afterwards to bring the screen back.
    EmSegundoPlano(u"Automação do financeiro: Geração de transações."_s, [transferir] { transferir->Transferir(); },
                   [this] {
                       // The transfer row went with the batch; the typed row is only a form.
                       Entidade()->Cancel();
                       SetStatusBTN(true);
                       ChangeTab(TabLista);
                       // With the state reset and the list on screen, Search reloads it so the new
                       // transfer appears in the month's list.
                       FTStateTabela = TSNone;
                       Search();
                   });
}

// Unlike the journal, the transfers report takes only the date window.
void TViewTransferenciaContas::acImprimirExecute()
{
    auto relatorio = FController->Model()->Relatorios()->RelatorioFinanTransferenciaContas();
    relatorio->Params(u"DataInicial"_s, DataInicial->date().toString(u"dd/MM/yyyy"_s))
        .Params(u"DataFinal"_s, DataFinal->date().toString(u"dd/MM/yyyy"_s));
    relatorio->ShowReport();
}
