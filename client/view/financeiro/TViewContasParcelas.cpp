/*
 * Implements one list-and-form screen for installments, with a receivable variant and a payable
 * variant. The two differ in configuration, entity, form fields, series generator and settlement
 * dialog. Montar adds the date and situation filters, the Baixar action and the totals row. Search
 * and SetEntidade refresh the totals and the Baixar button after the base class. While inserting,
 * leaving interest or total previews each installment's value from the chosen condition's maximum.
 * Saving either posts the row in the background (an edit or a single installment) or hands a
 * series to a generator, and drops the typed row only once that succeeded.
 */
#include "view/financeiro/TViewContasParcelas.h"

#include "controller/TController.h"
#include "controller/TControllerThread.h"
#include "core/MoneyInput.h"
#include "core/QuenloraFormat.h"
#include "dialogs/TVKMessageDlg.h"
#include "model/data/TDataSet.h"
#include "model/data/TDataSetModel.h"
#include "model/entities/IModelEntidade.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "model/reports/TModelRelatorio.h"
#include "model/utils/financeiro/TModelUtilsFinanceiroParcelas.h"
#include "model/utils/financeiro/TModelUtilsFinanceiroVencimento.h"
#include "model/utils/proposta/TModelUtilsComum.h"
#include "utils/TQuenloraExceptions.h"
#include "utils/search/TUtilsPesquisa.h"
#include "utils/validation/TUtilsFactory.h"
#include "view/financeiro/TViewContasBaixar.h"
#include "view/tema/TTema.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Display mask shared by the four totals under the list.
const QString kMascaraTotal = u"R$ ###,###,##0.00"_s;

// The installment's own fields, the same on both sides; interest is required
// only on receivables.
QList<TCampo> CamposDaParcela(bool AJurosObrigatorio)
{
    // Both sides append these nine fields after their own. Situation and installment number are
    // labels only, and saving sets them. The two Pesquisa fields show their description columns
    // and are answered by AoPesquisar.
    return {
        {.Legenda = u"Forma de Pagamento*"_s, .Coluna = u"FORMA_PAGAMENTO"_s, .Tipo = TTipoCampo::Pesquisa,
         .Obrigatorio = true, .Hint = u"Forma de Pagamento"_s, .ColunaExibicao = u"desc_Forma_Pagamento"_s},
        {.Legenda = u"Condição Pagamento *"_s, .Coluna = u"CONDICAO_PAGAMENTO"_s, .Tipo = TTipoCampo::Pesquisa,
         .Obrigatorio = true, .Hint = u"Condição Pagamento"_s, .ColunaExibicao = u"desc_Condicao_Pagamento"_s},
        {.Legenda = u"Valor Total*"_s, .Coluna = u"VALORTOTAL"_s, .Obrigatorio = true, .Hint = u"Valor Total"_s},
        {.Legenda = AJurosObrigatorio ? u"Juros/Multa *"_s : u"Juros/Multa"_s, .Coluna = u"JUROSMULTA"_s,
         .Obrigatorio = AJurosObrigatorio, .Hint = u"Juros/Multa"_s},
        {.Legenda = u"Valor da Parcela *"_s, .Coluna = u"VALOR"_s, .Obrigatorio = true,
         .Hint = u"Valor da Parcela"_s},
        {.Legenda = u"Situação"_s, .Coluna = u"DESC_SITUACAO"_s, .Tipo = TTipoCampo::Rotulo},
        {.Legenda = u"Parcela Nº"_s, .Coluna = u"QTDPARCELAS"_s, .Tipo = TTipoCampo::Rotulo},
        {.Legenda = u"Observação"_s, .Coluna = u"OBSERVACAO"_s, .Tipo = TTipoCampo::Memo},
        {.Legenda = u"Descrição"_s, .Coluna = u"DESCRICAO"_s, .Tipo = TTipoCampo::Memo},
    };
}

QString Texto(TDataSet &ADados, const QString &ACampo)
{
    // Returns empty text for a column the dataset lacks, so built strings and generator parameters
    // get an empty piece instead of an error.
    const TField *campo = ADados.FindField(ACampo);
    return campo ? TQuenloraFormat::FieldToString(*campo) : QString();
}

// The situation's picture: open, paid, overdue.
QHash<QString, TIconeLista> IconesSituacao()
{
    // The keys are values of the ICONE column, each mapped to the list icon drawn on that row.
    return {{u"1"_s, TIconeLista::Receita}, {u"2"_s, TIconeLista::Concluido}, {u"3"_s, TIconeLista::Despesa}};
}

} // namespace

// Only stores the configuration. Each subclass constructor creates its fields, then calls Montar
// and FormCreate in that order.
TViewContasParcelas::TViewContasParcelas(const TConfigContas &AConfig, QWidget *AParent)
    : TViewTemplate(AParent), FConfig(AConfig)
{
}

void TViewContasParcelas::Montar()
{
    FParamsPesquisa = {u"CONSULTA"_s};
    UsarFiltroData();
    const QDate hoje = QDate::currentDate();
    // The date filter starts on the current month, from day 1 to the month's last day. For
    // example, a 30-day month gives day 1 to day 30.
    DataInicial->setDate(QDate(hoje.year(), hoje.month(), 1));
    DataFinal->setDate(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
    UsarFiltroCombo({.Parametro = u"SITUACAO"_s,
                     .Opcoes = {{u"TODOS"_s, u"%%"_s}, {u"ABERTO"_s, u"A"_s}, {u"VENCIDO"_s, u"V"_s}, {u"PAGO"_s, u"P"_s},
                                {u"ABERTO E VENCIDO"_s, SituacaoNaoPaga}},
                     .Inicial = 1});

    acBaixar = new QAction(u"Baixar"_s, this);
    acBaixar->setObjectName(u"acBaixar"_s);
    btnBaixar = new QToolButton(LayoutBotoesLista);
    btnBaixar->setObjectName(u"btnBaixar"_s);
    btnBaixar->setDefaultAction(acBaixar);
    btnBaixar->setProperty("estilo", u"primario"_s);
    btnBaixar->setCursor(Qt::PointingHandCursor);
    // Inserted at index 1 of the list's button row, so the button sits second in that row.
    static_cast<QHBoxLayout *>(LayoutBotoesLista->layout())->insertWidget(1, btnBaixar);
    // The action runs through QuenloraGuard, so an error raised while opening the settlement does
    // not escape the slot.
    connect(acBaixar, &QAction::triggered, this, QuenloraGuard([this] { acBaixarExecute(); }));

    // The totals sit under the list, one line each.
    auto *totais = new QWidget(TabLista);
    totais->setObjectName(u"LayoutTotais"_s);
    auto *linha = new QHBoxLayout(totais);
    linha->setContentsMargins(4, 4, 4, 0);
    // Each total label is followed by a stretch, which spreads the four labels evenly along the
    // line.
    const auto total = [&](const QString &ANome) {
        auto *rotulo = new QLabel(totais);
        rotulo->setObjectName(ANome);
        rotulo->setStyleSheet(TTema::Folha(u"QLabel { font-weight: 600; color: @Texto; }"_s));
        linha->addWidget(rotulo);
        linha->addStretch(1);
        return rotulo;
    };
    txtsaldo = total(u"txtsaldo"_s);
    txtContasVencer = total(u"txtContasVencer"_s);
    txtContasAberto = total(u"txtContasAberto"_s);
    txtValorPago = total(u"txtValorPago"_s);
    static_cast<QVBoxLayout *>(TabLista->layout())->addWidget(totais);

    // Only these two money fields feed the preview in eventFilter. A field Campo cannot find is
    // skipped.
    for (const QString &nome : {u"JUROSMULTA"_s, u"VALORTOTAL"_s})
        if (QWidget *campo = Campo(nome))
            campo->installEventFilter(this);
    // Moving the list's current row re-evaluates whether Baixar may run on the new row.
    connect(ListView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { AtualizarBotoes(); });
}

void TViewContasParcelas::SetEntidade()
{
    TViewTemplate::SetEntidade();
    AtualizarTotais();
    ChekButtonsAdditional();
    // Here only the presence of a record counts. AtualizarBotoes narrows that further by situation
    // and dataset state.
    acBaixar->setEnabled(ChekRecord());
}

void TViewContasParcelas::Search()
{
    // The base reloads the list first. The totals and both button checks then read the freshly
    // loaded rows.
    TViewTemplate::Search();
    AtualizarTotais();
    ChekButtonsAdditional();
    AtualizarBotoes();
}

void TViewContasParcelas::AtualizarBotoes()
{
    // Guards against a call made before Montar has created the action.
    if (!acBaixar)
        return;
    TDataSet &dados = Entidade()->DataSet();
    const bool temRegistro = ChekRecord();
    // Baixar needs a row that is not paid (SITUACAO other than "P") and a dataset in browse. The
    // button therefore stays off while a row is being edited or inserted.
    acBaixar->setEnabled(temRegistro && Texto(dados, u"SITUACAO"_s) != u"P"_s
                         && dados.State() == TDataSetState::dsBrowse);
}

void TViewContasParcelas::AtualizarTotais()
{
    TMoney aReceber, vencido, aberto, pago;
    // A value may arrive as TMoney or as text. Text is parsed with TMoney::FromString.
    const auto dinheiro = [](const QVariant &ABruto) {
        return ABruto.canConvert<TMoney>() ? ABruto.value<TMoney>() : TMoney::FromString(ABruto.toString());
    };
    TDataSet &dados = Entidade()->DataSet();
    const int situacao = dados.FieldIndex(u"SITUACAO"_s);
    const int valor = dados.FieldIndex(u"VALOR"_s);
    // The list holds only the pages read so far: the totals of the whole
    // filter come from the database, read with the first page.
    if (const TDataSet *totais = Entidade()->Totais(); totais && !totais->IsEmpty()) {
        // Reads the first row of the totals dataset, looking up each column by name.
        const auto total = [&](const QString &AColuna) { return dinheiro(totais->Value(0, totais->FieldIndex(AColuna))); };
        aReceber = total(u"A_RECEBER"_s);
        vencido = total(u"VENCIDO"_s);
        aberto = total(u"ABERTO"_s);
        pago = total(u"PAGO"_s);
    } else if (situacao >= 0 && valor >= 0) {
        // With no totals from the database, the rows in memory are summed instead. If SITUACAO or
        // VALOR is missing, all four totals stay zero. For example, rows A 100.00, V 50.00 and P
        // 30.00 give 150.00 to receive, 50.00 overdue, 100.00 open and 30.00 paid. Every unpaid
        // row counts toward the first total.
        for (int linha = 0; linha < dados.RecordCount(); ++linha) {
            const QString s = dados.Value(linha, situacao).toString();
            const TMoney v = dinheiro(dados.Value(linha, valor));
            if (s != u"P"_s)
                aReceber += v;
            if (s == u"V"_s)
                vencido += v;
            if (s == u"A"_s)
                aberto += v;
            if (s == u"P"_s)
                pago += v;
        }
    }
    // The first and third captions come from the configuration, so they read "receber" or "pagar"
    // by side. The other two captions are fixed.
    txtsaldo->setText(FConfig.TextoAReceber + TQuenloraFormat::FormatMask(kMascaraTotal, aReceber));
    txtContasVencer->setText(u"Total vencido: "_s + TQuenloraFormat::FormatMask(kMascaraTotal, vencido));
    txtContasAberto->setText(FConfig.TextoAberto + TQuenloraFormat::FormatMask(kMascaraTotal, aberto));
    txtValorPago->setText(u"Total pago: "_s + TQuenloraFormat::FormatMask(kMascaraTotal, pago));
}

void TViewContasParcelas::acNovoExecute()
{
    TViewTemplate::acNovoExecute();
    // A new installment defaults its due date to seven days from now.
    Entidade()->DataSet().FieldByName(u"DATA_VENCIMENTO"_s).SetAsDateTime(QDateTime::currentDateTime().addDays(7));
    // Baixar stays off for the whole insert. AtualizarBotoes would also refuse it outside browse
    // state.
    acBaixar->setEnabled(false);
}

bool TViewContasParcelas::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // One warning per focus change: moving the focus after the warning
    // leaves the other money field too.
    if (AEvent->type() == QEvent::FocusOut && FTStateTabela == TSInsert && !FAvisando
        && (AWatched == Campo(u"JUROSMULTA"_s) || AWatched == Campo(u"VALORTOTAL"_s)))
        QuenloraRun([this] { Previsualizar(); });
    // The event always continues to the base filter, whether or not a preview ran.
    return TViewTemplate::eventFilter(AWatched, AEvent);
}

void TViewContasParcelas::Previsualizar()
{
    // Outside an insert, nothing is previewed and no field is touched.
    if (FTStateTabela != TSInsert)
        return;
    const auto aviso = [this](const QString &ACorpo) {
        TVKMessageDlg::New()
            ->MsgTitle(FConfig.TituloMensagem)
            .MsgQuestion(QString())
            .MsgBody(ACorpo)
            .MsgIcon(TiAttention)
            .MsgType(TyOK)
            .DisplayMessage();
    };
    // FMaxParcela is set only by a condition pick, so empty text means no condition has been
    // chosen yet. FAvisando blocks the preview that the message box and setFocus would set off
    // through the other money field's focus-out. The flag is cleared on the next pass of the event
    // loop.
    if (FMaxParcela.trimmed().isEmpty()) {
        FAvisando = true;
        aviso(u"Por favor, selecione uma forma de pagamento para inserir o valor."_s);
        if (QWidget *foco = Campo(FConfig.CampoFocoSemCondicao))
            foco->setFocus();
        QTimer::singleShot(0, this, [this] { FAvisando = false; });
        return;
    }
    // Text that is not a number converts to 0, so it falls into the no-installments message.
    const int parcelas = FMaxParcela.trimmed().toInt();
    if (parcelas < 1) {
        aviso(TModelUtilsFinanceiroPlano::MensagemSemParcelas());
        return;
    }
    // Flush so that the total and interest just typed are the values read below.
    Binder()->Flush();
    TDataSet &dados = Entidade()->DataSet();
    const TMoney total = dados.FieldByName(u"VALORTOTAL"_s).AsMoney();
    const TMoney juros = dados.FieldByName(u"JUROSMULTA"_s).AsMoney();
    // Interest is added whole to each installment, not divided. For example, a total of 300.00
    // over 3 installments with 10.00 interest gives 110.00 each.
    dados.FieldByName(u"VALOR"_s).SetAsMoney(total / qint64(parcelas) + juros);
}

void TViewContasParcelas::AoPesquisar(const QString &AColuna)
{
    TDataSet &dados = Entidade()->DataSet();
    // Column names are compared upper-cased, so "Cliente" matches CLIENTE.
    const QString coluna = AColuna.toUpper();
    auto pesquisa = TUtilsPesquisa::New();
    pesquisa->InterfaceInstace(TExecuteInterface::New());
    if (coluna == u"CONDICAO_PAGAMENTO"_s) {
        pesquisa->TipoPesquisa(PCondicaoPagamento)
            .ParamStatus(sAtivo, true)
            .TituloPesquisa(u"Pesquisa de Condições de Pagamento"_s)
            .ExecuteOnCloseInt([this](const std::shared_ptr<iExecuteInterface> &AEscolha) {
                // A condition pick also brings its payment form, that form's description and the
                // condition's maximum installments.
                EscolherCondicao(AEscolha->Codigo(), AEscolha->Nome(), AEscolha->Id(), AEscolha->Descricao(),
                                 AEscolha->Campo2());
            });
    } else if (coluna == u"FORMA_PAGAMENTO"_s) {
        pesquisa->TipoPesquisa(PFormaPagamento)
            .ParamStatus(sAtivo, true)
            .TituloPesquisa(u"Pesquisa de Formas de Pagamento"_s)
            .ExecuteOnCloseInt([&dados](const std::shared_ptr<iExecuteInterface> &AEscolha) {
                // A form pick sets only the form and its description. FMaxParcela keeps the value
                // from the last condition pick.
                dados.FieldByName(u"FORMA_PAGAMENTO"_s).SetAsString(AEscolha->Codigo());
                dados.FieldByName(u"desc_Forma_Pagamento"_s).SetAsString(AEscolha->Nome());
            });
    } else {
        // Any other column opens the person search. CLIENTE searches clients, and every other
        // column searches suppliers.
        const bool cliente = coluna == u"CLIENTE"_s;
        pesquisa->TipoPesquisa(cliente ? PClientes : PFornecedores)
            .ParamStatus(cliente ? sInativo : sAtivo, true)
            .TituloPesquisa(cliente ? u"Pesquisa de Clientes"_s : u"Pesquisa de Fornecedores"_s)
            .ExecuteOnCloseInt([this](const std::shared_ptr<iExecuteInterface> &AEscolha) {
                EscolherPessoa(AEscolha->Codigo(), AEscolha->Nome());
            });
    }
    pesquisa->Pesquisar();
}

void TViewContasParcelas::EscolherCondicao(const QString &ACodigo, const QString &ANome, const QString &AForma,
                                           const QString &ADescForma, const QString &AMaxParcela)
{
    TDataSet &dados = Entidade()->DataSet();
    dados.FieldByName(u"CONDICAO_PAGAMENTO"_s).SetAsString(ACodigo);
    dados.FieldByName(u"desc_Condicao_Pagamento"_s).SetAsString(ANome);
    dados.FieldByName(u"FORMA_PAGAMENTO"_s).SetAsString(AForma);
    dados.FieldByName(u"desc_Forma_Pagamento"_s).SetAsString(ADescForma);
    // Kept for Previsualizar. acSalvarExecute reads the maximum again from the database instead of
    // using this value.
    FMaxParcela = AMaxParcela;
}

void TViewContasParcelas::EscolherPessoa(const QString &ACodigo, const QString &ANome)
{
    TDataSet &dados = Entidade()->DataSet();
    // The code goes to CLIENTE or FORNECEDOR depending on the side. Both sides write the name into
    // Razao_Social.
    dados.FieldByName(FConfig.Receber ? u"CLIENTE"_s : u"FORNECEDOR"_s).SetAsString(ACodigo);
    dados.FieldByName(u"Razao_Social"_s).SetAsString(ANome);
}

void TViewContasParcelas::FinalizarGravacao()
{
    // Ends every successful save. Buttons come back, the list tab is shown, the table state is
    // cleared, and Search reloads the list, totals and buttons.
    SetStatusBTN(true);
    ChangeTab(TabLista);
    FTStateTabela = TSNone;
    Search();
}

void TViewContasParcelas::GravarLinha()
{
    auto entidade = Entidade();
    // Post comes first, so the recording taken next holds the posted row. Enviar runs in the
    // background. The completion step concludes it, refreshes the entity, reapplies its
    // configuration and returns to the list.
    entidade->Post();
    auto gravacao = entidade->Gravacao();
    EmSegundoPlano(u"Gravação da parcela"_s, [gravacao] { gravacao->Enviar(); }, [this, gravacao] {
        gravacao->Concluir();
        auto gravada = Entidade();
        gravada->Refresh();
        gravada->SetConfig();
        FinalizarGravacao();
    });
}

void TViewContasParcelas::acSalvarExecute()
{
    // A failed field check stops the save before anything is flushed or any amount is checked.
    if (!Executar([this] { FController->Utils()->ValidFields()->CheckFilds(LayoutCadastroEdit); }))
        return;
    Binder()->Flush();
    auto entidade = Entidade();
    TDataSet &dados = entidade->DataSet();
    // Amounts are refused on the form, naming the field, before anything is
    // sent; the installment's own value matters only where the row itself is
    // stored (an edit, a single installment).
    TMoneyInput::ExigirPositivo(dados.FieldByName(u"VALORTOTAL"_s).AsMoney(), u"Valor Total"_s);
    TMoneyInput::ExigirNaoNegativo(dados.FieldByName(u"JUROSMULTA"_s).AsMoney(), u"Juros/Multa"_s);

    // An edit changes its own row only (the entity stamps DATA_ALTERACAO and
    // ID_USUARIO): never a new series, never the situation or the number.
    if (FTStateTabela == TSEdit) {
        TMoneyInput::ExigirPositivo(dados.FieldByName(u"VALOR"_s).AsMoney(), u"Valor da Parcela"_s);
        GravarLinha();
        return;
    }

    // The launch date is stamped only on inserts, because an edit returned above.
    dados.FieldByName(u"DATA_LANCAMENTO"_s).SetAsDateTime(QDateTime::currentDateTime());
    // The maximum is read from the database for the chosen condition, not taken from FMaxParcela.
    const int parcelas = TModelUtilsFinanceiroPlano::BuscarMaxParcela(
        *TModelUtilsComum::NovaQuery(), Texto(dados, u"CONDICAO_PAGAMENTO"_s));
    if (parcelas < 1) {
        TVKMessageDlg::New()
            ->MsgTitle(FConfig.TituloMensagem)
            .MsgQuestion(QString())
            .MsgBody(TModelUtilsFinanceiroPlano::MensagemSemParcelas())
            .MsgIcon(TiAttention)
            .MsgType(TyOK)
            .DisplayMessage();
        return;
    }
    // Reached only with a count of at least 1, because zero or less was answered with a message
    // above.
    TModelUtilsFinanceiroPlano::ValidarQuantidade(parcelas);
    // A one-installment plan stores the typed row itself as open ("A"), numbered 1/1. It needs a
    // positive installment value.
    if (parcelas == 1) {
        TMoneyInput::ExigirPositivo(dados.FieldByName(u"VALOR"_s).AsMoney(), u"Valor da Parcela"_s);
        dados.FieldByName(u"SITUACAO"_s).SetAsString(u"A"_s);
        dados.FieldByName(u"QTDPARCELAS"_s).SetAsString(u"1/1"_s);
        GravarLinha();
        return;
    }

    // The series replaces the typed row: it is stored by the generator in
    // one batch, and the typed row is dropped only once that succeeded, so a
    // refused series leaves the user's entry on screen.
    // Read from the row here, on the UI thread; stored in the background.
    EmSegundoPlano(u"Geração de parcelas"_s, PrepararParcelas(), [this] {
        // On success a notice names the side's list, then the typed row is dropped and the list
        // reloaded.
        TVKMessageDlg::New()
            ->MsgTitle(u"Sistema"_s)
            .MsgQuestion(u"Geração de parcelas"_s)
            .MsgBody(FConfig.Receber ? u"Parcelas geradas com Sucesso! Verifique Contas a Receber."_s
                                     : u"Parcelas geradas com Sucesso! Verifique Contas a Pagar."_s)
            .MsgIcon(TiLike)
            .MsgType(TyOK)
            .DisplayMessage();
        // The cancel happens only here, after the generator stored the series. A refusal never
        // reaches it and leaves the entry on screen.
        Entidade()->Cancel();
        FinalizarGravacao();
    });
}

void TViewContasParcelas::acImprimirExecute()
{
    auto relatorios = FController->Model()->Relatorios();
    auto relatorio = FConfig.Receber ? relatorios->RelatorioFinanContasReceber()
                                     : relatorios->RelatorioFinanContasPagar();
    // The report gets the filter dates as dd/MM/yyyy text and the situation filter currently
    // selected.
    relatorio->Params(u"DataInicial"_s, DataInicial->date().toString(u"dd/MM/yyyy"_s))
        .Params(u"DataFinal"_s, DataFinal->date().toString(u"dd/MM/yyyy"_s))
        .Params(u"Situacao"_s, Situacao());
    relatorio->ShowReport();
}

void TViewContasParcelas::acBaixarExecute()
{
    // Nothing happens without a row or for a paid one, the same rule AtualizarBotoes applies to
    // the button.
    if (!ChekRecord())
        return;
    TDataSet &dados = Entidade()->DataSet();
    if (Texto(dados, u"SITUACAO"_s) == u"P"_s)
        return;
    // Each side opens its own settlement dialog for the row's CODIGO.
    AbrirBaixa(Texto(dados, u"CODIGO"_s));
}

// ------------------------------------------------------------------ receivables

TViewContasReceber::TViewContasReceber(QWidget *AParent)
    : TViewContasParcelas({.Receber = true,
                           .Titulo = u"Contas a Receber"_s,
                           .TituloMensagem = u"Contas a receber"_s,
                           .CampoFocoSemCondicao = u"NUMERO_NFSE"_s,
                           .TextoAReceber = u"Total a receber: "_s,
                           .TextoAberto = u"Total aberto: "_s},
                          AParent)
{
    // Receivables require client, NFS-e and due date, and also the interest in the shared fields.
    // With no condition chosen, the preview sends the focus to NUMERO_NFSE.
    setObjectName(u"TViewContasReceber"_s);
    setWindowTitle(u"Contas Receber"_s);
    lblTitulo->setText(u"Contas a Receber"_s);
    SetTextosLista({{.Coluna = u"ICONE"_s, .Icones = IconesSituacao()},
                    {.Coluna = u"Razao_Social"_s},
                    {.Coluna = u"VALOR"_s, .Prefixo = u"Valor da parcela: "_s},
                    {.Coluna = u"DESC_SITUACAO"_s},
                    {.Coluna = u"QTDPARCELAS"_s, .Prefixo = u"Parcela nº: "_s},
                    {.Coluna = u"DATA_VENCIMENTO"_s, .Prefixo = u"Data do vencimento: "_s}});
    CriarCampos(QList<TCampo>{
        {.Legenda = u"Cliente *"_s, .Coluna = u"CLIENTE"_s, .Tipo = TTipoCampo::Pesquisa, .Obrigatorio = true,
         .Hint = u"Cliente"_s, .Largura = 0, .ColunaExibicao = u"Razao_Social"_s},
        {.Legenda = u"Nº NFS-e *"_s, .Coluna = u"NUMERO_NFSE"_s, .Obrigatorio = true, .Hint = u"Nº NFS-e"_s},
        {.Legenda = u"Data do vencimento *"_s, .Coluna = u"DATA_VENCIMENTO"_s, .Tipo = TTipoCampo::Data,
         .Obrigatorio = true, .Hint = u"Data do vencimento"_s},
    } + CamposDaParcela(true));
    // Montar comes after CriarCampos because it looks up JUROSMULTA and VALORTOTAL with Campo.
    Montar();
    FormCreate();
}

std::shared_ptr<IModelEntidade> TViewContasReceber::Entidade()
{
    return FController->Model()->Entidade()->ContasReceber();
}

std::function<void()> TViewContasReceber::PrepararParcelas()
{
    // Every value is taken from the row as text through Texto, except the due date. The returned
    // call then runs the generator with no access to the form.
    TDataSet &dados = Entidade()->DataSet();
    auto parcelas = TModelUtilsFinanceiroFactory::New()->GerarParcelas()->ParcelasContasReceber();
    parcelas->DataVencimento(dados.FieldByName(u"DATA_VENCIMENTO"_s).AsDate())
        .IdCliente(Texto(dados, u"CLIENTE"_s))
        .Descricao(Texto(dados, u"DESCRICAO"_s))
        .IdSolicitacao(Texto(dados, u"SOLICITACAO"_s))
        .NFSe(Texto(dados, u"NUMERO_NFSE"_s))
        .IdFormaPag(Texto(dados, u"FORMA_PAGAMENTO"_s))
        .IdCondicaoPag(Texto(dados, u"CONDICAO_PAGAMENTO"_s))
        .Valor(Texto(dados, u"VALORTOTAL"_s))
        .JurosMulta(Texto(dados, u"JUROSMULTA"_s))
        .Observacao(Texto(dados, u"OBSERVACAO"_s));
    return [parcelas] { parcelas->GerarParcelasContasReceber(0, 1); };
}

void TViewContasReceber::AbrirBaixa(const QString &ACodigo)
{
    // The dialog runs modally on the stack. Only an Accepted close, meaning a stored settlement,
    // reloads the list and totals.
    TViewContasReceberBaixar baixa(ACodigo, this);
    if (baixa.exec() == QDialog::Accepted)
        Search();
}

// ------------------------------------------------------------------ payables

TViewContasPagar::TViewContasPagar(QWidget *AParent)
    : TViewContasParcelas({.Receber = false,
                           .Titulo = u"Contas a Pagar"_s,
                           .TituloMensagem = u"Contas a Pagar"_s,
                           .CampoFocoSemCondicao = u"NOTA_FISCAL"_s,
                           .TextoAReceber = u"Total a pagar: "_s,
                           .TextoAberto = u"Total em aberto: "_s},
                          AParent)
{
    // Payables require supplier and expense type. NFe or boleto, due date and interest are
    // optional. With no condition chosen, the preview sends the focus to NOTA_FISCAL.
    setObjectName(u"TViewContasPagar"_s);
    setWindowTitle(u"Contas a Pagar"_s);
    lblTitulo->setText(u"Contas a Pagar"_s);
    SetTextosLista({{.Coluna = u"ICONE"_s, .Icones = IconesSituacao()},
                    {.Coluna = u"Razao_Social"_s},
                    {.Coluna = u"VALOR"_s, .Prefixo = u"Valor da parcela: "_s},
                    {.Coluna = u"DESC_SITUACAO"_s},
                    {.Coluna = u"QTDPARCELAS"_s, .Prefixo = u"Parcela nº: "_s},
                    {.Coluna = u"DATA_VENCIMENTO"_s, .Prefixo = u"Data do vencimento: "_s}});
    CriarCampos(QList<TCampo>{
        {.Legenda = u"Fornecedor *"_s, .Coluna = u"FORNECEDOR"_s, .Tipo = TTipoCampo::Pesquisa, .Obrigatorio = true,
         .Hint = u"Fornecedor"_s, .Largura = 0, .ColunaExibicao = u"Razao_Social"_s},
        {.Legenda = u"Tipo da Despesa (Parcelamento, recorrente e etc...) *"_s, .Coluna = u"TIPO_DESPESA"_s,
         .Obrigatorio = true, .Hint = u"Tipo da Despesa"_s},
        {.Legenda = u"Nº NFe / Boleto"_s, .Coluna = u"NOTA_FISCAL"_s, .Hint = u"Nº NFe / Boleto"_s},
        {.Legenda = u"Data do vencimento"_s, .Coluna = u"DATA_VENCIMENTO"_s, .Tipo = TTipoCampo::Data,
         .Hint = u"Data do vencimento"_s},
    } + CamposDaParcela(false));
    // Same order as the receivable side: fields first, then Montar, then FormCreate.
    Montar();
    FormCreate();
}

std::shared_ptr<IModelEntidade> TViewContasPagar::Entidade()
{
    return FController->Model()->Entidade()->ContasPagar();
}

std::function<void()> TViewContasPagar::PrepararParcelas()
{
    TDataSet &dados = Entidade()->DataSet();
    auto parcelas = TModelUtilsFinanceiroFactory::New()->GerarParcelas()->ParcelasContasPagar();
    // Same shape as the receivable side. Supplier and expense type replace client, request and
    // NFS-e, and the NFe goes in as NFe.
    parcelas->DataVencimento(dados.FieldByName(u"DATA_VENCIMENTO"_s).AsDate())
        .TipoDespesa(Texto(dados, u"TIPO_DESPESA"_s))
        .Descricao(Texto(dados, u"DESCRICAO"_s))
        .NFe(Texto(dados, u"NOTA_FISCAL"_s))
        .Fornecedor(Texto(dados, u"FORNECEDOR"_s))
        .IdCondicaoPag(Texto(dados, u"CONDICAO_PAGAMENTO"_s))
        .IdFormaPag(Texto(dados, u"FORMA_PAGAMENTO"_s))
        .Valor(Texto(dados, u"VALORTOTAL"_s))
        .JurosMulta(Texto(dados, u"JUROSMULTA"_s))
        .Observacao(Texto(dados, u"OBSERVACAO"_s));
    return [parcelas] { parcelas->GerarParcelasContasPagar(); };
}

void TViewContasPagar::AbrirBaixa(const QString &ACodigo)
{
    // As on the receivable side, only a stored settlement reloads the list.
    TViewContasPagarBaixar baixa(ACodigo, this);
    if (baixa.exec() == QDialog::Accepted)
        Search();
}
