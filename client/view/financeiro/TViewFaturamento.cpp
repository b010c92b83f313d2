/*
 * Lists billing requests within a date range that defaults to the current month. From the selected
 * request it opens a prefilled form in a separate invoice entity's data set, with the request's
 * collection points listed beside it. Double click or Enter on the list starts invoicing instead
 * of opening the edit page, and acNovo is enabled only while ChekRecord holds. Saving checks the
 * marked controls, flushes the binder into the invoice row, requires a positive value and hands
 * the fields to the financial invoicing utility as a background task. On success a message shows,
 * the typed row is cancelled and the list returns; Cancel discards the row the same way.
 */
#include "view/financeiro/TViewFaturamento.h"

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
#include "model/utils/financeiro/TModelUtilsFinanceiroFaturar.h"
#include "utils/TQuenloraExceptions.h"
#include "utils/search/TUtilsPesquisa.h"
#include "utils/validation/TUtilsFactory.h"
#include "view/tema/TTema.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Returns the field formatted as text, or an empty string when the data set has no such column, so
// a missing column reads as empty instead of failing.
QString Texto(TDataSet &ADados, const QString &ACampo)
{
    const TField *campo = ADados.FindField(ACampo);
    return campo ? TQuenloraFormat::FieldToString(*campo) : QString();
}

// Formats the first day of the current month as dd/MM/yyyy; on 17/03 it gives 01/03 of the same
// year.
QString PrimeiroDiaDoMes()
{
    const QDate hoje = QDate::currentDate();
    return QDate(hoje.year(), hoje.month(), 1).toString(u"dd/MM/yyyy"_s);
}

} // namespace

TViewFaturamento::TViewFaturamento(QWidget *AParent) : TViewTemplate(AParent)
{
    setObjectName(u"TViewFaturamento"_s);
    setWindowTitle(u"Faturamento"_s);
    lblTitulo->setText(u"Faturamento"_s);
    FParamsPesquisa = {u"consulta"_s};
    UsarFiltroData();
    const QDate hoje = QDate::currentDate();
    // The default range covers the whole current month; daysInMonth makes February of a leap year
    // end on 29/02.
    DataInicial->setDate(QDate(hoje.year(), hoje.month(), 1));
    DataFinal->setDate(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
    // The situation filter, delete, print and edit are hidden, so the only action left is
    // invoicing, relabelled from "Novo".
    lblFiltro->hide();
    cbFiltro->hide();
    btnExcluir->hide();
    btnImprimir->hide();
    btnEditar->hide();
    acNovo->setText(u"Faturar"_s);
    SetTextosLista({{.Coluna = u"RAZAO_SOCIAL"_s}, {.Coluna = u"CNPJ"_s}, {.Coluna = u"NUMERO_SOLICIT"_s}});
    CriarFormulario();

    // Double click and Enter invoice the request instead of opening the page.
    disconnect(ListView, &QListView::doubleClicked, this, nullptr);
    // The replacement handler fires only while acNovo is enabled, so a double click without a
    // valid record does nothing.
    connect(ListView, &QListView::doubleClicked, this, [this] {
        if (acNovo->isEnabled())
            acNovo->trigger();
    });
    FormCreate();
    // The action's enabled state follows ChekRecord here, then again after each SetEntidade and
    // each Search made outside an edit.
    acNovo->setEnabled(ChekRecord());
}

void TViewFaturamento::CriarFormulario()
{
    // Treats the edit area's layout as a grid; each caption sits on row linha and its control on
    // linha + 1, then linha advances by two.
    auto *grade = static_cast<QGridLayout *>(LayoutCadastroEdit->layout());
    auto fatura = Fatura();
    // Opened only to have a data set to insert into.
    fatura->Params(u"Consulta"_s, u"%%%"_s)
        .Params(u"DataInicial"_s, PrimeiroDiaDoMes())
        .Params(u"DataFinal"_s, PrimeiroDiaDoMes())
        .OpenParams()
        .SetConfig();
    // Binds the controls to the invoice entity's data set, not to the listed requests, so typed
    // values land in the row acNovoExecute inserts.
    FBinderFatura = new TDataBinder(&fatura->DataSet(), this);

    int linha = 0;
    const auto legenda = [&](const QString &ATexto, int AColuna) {
        grade->addWidget(new QLabel(ATexto, LayoutCadastroEdit), linha, AColuna);
    };
    // Sets a control's object name and its Tag = 2 and Hint properties; these controls live in
    // LayoutCadastroEdit, which acSalvarExecute hands to CheckFilds.
    const auto obrigatorio = [](QWidget *AControle, const QString &AHint, const QString &ANome) {
        AControle->setObjectName(ANome);
        AControle->setProperty("Tag", 2);
        AControle->setProperty("Hint", AHint);
    };
    // Builds a lookup field from a hidden line edit bound to the code column and a styled label
    // bound to the display column. A search button is added when AHint is non-empty and the column
    // is not COD_CLIENTE, and ACondicao picks which search it opens.
    const auto pesquisa = [&](const QString &AColuna, const QString &AExibicao, const QString &AHint, bool ACondicao) {
        auto *codigo = new QLineEdit(LayoutCadastroEdit);
        obrigatorio(codigo, AHint, u"edt"_s + AColuna);
        codigo->hide();
        auto *nome = new QLabel(LayoutCadastroEdit);
        nome->setObjectName(u"lbl"_s + AExibicao);
        nome->setMinimumHeight(30);
        nome->setStyleSheet(TTema::FolhaRotuloPesquisa());
        FBinderFatura->Bind(codigo, AColuna).Bind(nome, AExibicao);
        auto *caixa = new QWidget(LayoutCadastroEdit);
        auto *h = new QHBoxLayout(caixa);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(nome, 1);
        if (!AHint.isEmpty() && AColuna != u"COD_CLIENTE"_s) {
            auto *botao = new QToolButton(caixa);
            botao->setObjectName(u"btnPesquisar"_s + AColuna);
            botao->setText(u"Pesquisar"_s);
            botao->setProperty("estilo", u"pesquisa"_s);
            connect(botao, &QToolButton::clicked, this, QuenloraGuard([this, ACondicao] { Pesquisar(ACondicao); }));
            h->addWidget(botao);
        }
        return caixa;
    };

    legenda(u"Cliente *"_s, 0);
    // The client has no button because acNovoExecute copies it from the request; its box spans
    // both grid columns.
    grade->addWidget(pesquisa(u"COD_CLIENTE"_s, u"Razao_Social"_s, u"Cliente"_s, false), linha + 1, 0, 1, 2);
    linha += 2;
    legenda(u"Nº NFS-e *"_s, 0);
    legenda(u"Valor Total *"_s, 1);
    edtNFSe = new QLineEdit(LayoutCadastroEdit);
    obrigatorio(edtNFSe, u"Nº NFS-e"_s, u"edtNUMERO_NFSE"_s);
    edtValor = new QLineEdit(LayoutCadastroEdit);
    obrigatorio(edtValor, u"Valor Total"_s, u"edtVALOR"_s);
    grade->addWidget(edtNFSe, linha + 1, 0);
    grade->addWidget(edtValor, linha + 1, 1);
    linha += 2;
    legenda(u"Data 1º Vencimento"_s, 0);
    auto *vencimento = new QDateEdit(LayoutCadastroEdit);
    vencimento->setObjectName(u"edtVENCIMENTO_BOLETO"_s);
    vencimento->setCalendarPopup(true);
    vencimento->setDisplayFormat(u"dd/MM/yyyy"_s);
    grade->addWidget(vencimento, linha + 1, 0);
    linha += 2;
    legenda(u"Forma de Pagamento*"_s, 0);
    legenda(u"Condição Pagamento *"_s, 1);
    grade->addWidget(pesquisa(u"FORMA_PAGAMENTO"_s, u"desc_Pagamento"_s, u"Forma de Pagamento"_s, false), linha + 1, 0);
    // Picking a condition also overwrites the payment form through EscolherCondicao, while picking
    // a form changes only the form.
    grade->addWidget(pesquisa(u"CONDICAO_PAGAMENTO"_s, u"desc_Condicao"_s, u"Condição Pagamento"_s, true), linha + 1, 1);
    linha += 2;
    legenda(u"Amostras/Solicitação Nº *"_s, 0);
    btnCopiar = new QToolButton(LayoutCadastroEdit);
    btnCopiar->setObjectName(u"btnCopiar"_s);
    btnCopiar->setText(u"Copiar Informações da Solicitação"_s);
    btnCopiar->setProperty("estilo", u"normal"_s);
    // The copy button goes on the caption row itself, right-aligned, not on the row below.
    grade->addWidget(btnCopiar, linha, 1, Qt::AlignRight);
    edtAmostras = new QPlainTextEdit(LayoutCadastroEdit);
    obrigatorio(edtAmostras, u"Amostras/Solicitação Nº"_s, u"edtAMOSTRAS"_s);
    // Makes Tab move to the next control instead of typing a tab character; the observation edit
    // does the same.
    edtAmostras->setTabChangesFocus(true);
    grade->addWidget(edtAmostras, linha + 1, 0, 1, 2);
    linha += 2;
    legenda(u"Observação"_s, 0);
    edtObs = new QPlainTextEdit(LayoutCadastroEdit);
    edtObs->setObjectName(u"edtOBS"_s);
    edtObs->setTabChangesFocus(true);
    grade->addWidget(edtObs, linha + 1, 0, 1, 2);
    linha += 2;
    grade->setRowStretch(linha, 1);

    FBinderFatura->Bind(edtNFSe, u"NUMERO_NFSE"_s)
        .Bind(edtValor, u"VALOR"_s)
        .Bind(vencimento, u"VENCIMENTO_BOLETO"_s)
        .Bind(edtAmostras, u"AMOSTRAS"_s)
        .Bind(edtObs, u"OBS"_s);
    // Only the single-line controls get SetKeyDown; the two multi-line edits are left out.
    for (QWidget *w : {static_cast<QWidget *>(edtNFSe), static_cast<QWidget *>(edtValor),
                       static_cast<QWidget *>(vencimento)})
        SetKeyDown(w);
    connect(btnCopiar, &QToolButton::clicked, this, QuenloraGuard([this] { CopiarInformacoes(); }));

    // The request's points, beside the form.
    auto *pontos = new QWidget(TabCadastro);
    pontos->setObjectName(u"LayoutPontos"_s);
    pontos->setMinimumWidth(300);
    auto *v = new QVBoxLayout(pontos);
    v->setContentsMargins(0, 0, 0, 0);
    lblPontos = new QLabel(pontos);
    lblPontos->setObjectName(u"lblPontos"_s);
    lblPontos->setStyleSheet(TTema::Folha(u"font-weight: 600; color: @Titulo;"_s));
    lblPontos->setWordWrap(true);
    v->addWidget(lblPontos);
    dsPontos = new TDataSetModel(this);
    ListPontos = new QListView(pontos);
    ListPontos->setObjectName(u"ListPontos"_s);
    // A point of the request: its place, then "Valor: " and "ID da Amostra: ".
    ListaDeTextos(ListPontos, dsPontos,
                  {{.Coluna = u"LOCAL_COLETA"_s},
                   {.Coluna = u"VALOR_AMOSTRA"_s, .Prefixo = u"Valor: "_s},
                   {.Coluna = u"ID_AMOSTRA"_s, .Prefixo = u"ID da Amostra: "_s}});
    v->addWidget(ListPontos, 1);
    // The edit page holds the button bar and the scroll area; the points
    // list goes to the right of the scroll area.
    auto *pagina = static_cast<QVBoxLayout *>(TabCadastro->layout());
    // Takes the last item of the page layout as the scroll area. Deleting the layout item after
    // its widget is moved frees only the item, not the widget.
    QLayoutItem *rolagem = pagina->takeAt(pagina->count() - 1);
    FLadoPontos = new QHBoxLayout();
    // The form takes two parts of the width and the points one.
    FLadoPontos->addWidget(rolagem->widget(), 2);
    FLadoPontos->addWidget(pontos, 1);
    delete rolagem;
    pagina->addLayout(FLadoPontos, 1);
}

void TViewFaturamento::resizeEvent(QResizeEvent *AEvent)
{
    TViewTemplate::resizeEvent(AEvent);
    // Two columns of fields with their search buttons need about 700 px;
    // the points take 300 beside them.
    if (FLadoPontos)
        FLadoPontos->setDirection(width() < 1080 ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

std::shared_ptr<IModelEntidade> TViewFaturamento::Entidade()
{
    // The request list the window browses, while Fatura is the separate invoice entity the form
    // edits.
    return FController->Model()->Entidade()->FaturamentoSolicitacao();
}

std::shared_ptr<IModelEntidade> TViewFaturamento::Fatura()
{
    return FController->Model()->Entidade()->Faturamento();
}

void TViewFaturamento::SetEntidade()
{
    TViewTemplate::SetEntidade();
    acNovo->setEnabled(ChekRecord());
}

void TViewFaturamento::Search()
{
    TViewTemplate::Search();
    // The button state is refreshed only outside an insert, so a search during the form leaves
    // Faturar as it was.
    if (FTStateTabela == TSNone)
        acNovo->setEnabled(ChekRecord());
}

bool TViewFaturamento::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == ListView && AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(AEvent)->key();
        // Enter is consumed even when acNovo is disabled, so it never reaches the template's own
        // key handling.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (acNovo->isEnabled())
                acNovo->trigger();
            return true;
        }
    }
    return TViewTemplate::eventFilter(AWatched, AEvent);
}

void TViewFaturamento::acNovoExecute()
{
    if (!ChekRecord())
        return;
    TDataSet &solicitacao = Entidade()->DataSet();
    const QString codigo = Texto(solicitacao, u"CODIGO"_s);
    FNumeroSolicitacao = Texto(solicitacao, u"NUMERO_SOLICIT"_s);

    // Loads this request's points into dsPontos, feeding both the side list and CopiarInformacoes.
    auto pontos = FController->Model()->Entidade()->FaturamentoPontoColeta();
    pontos->Params(u"ID_SOLICITACAO"_s, codigo).OpenParams().SetConfig();
    pontos->DataSet(*dsPontos);
    lblPontos->setText(u"Pontos de coleta da solicitação nº: "_s + FNumeroSolicitacao);

    auto fatura = Fatura();
    // Inserts and then prefills the row. The due date is five days ahead (issued on the 10th, it
    // is due on the 15th), the value comes from VALOR_TOTAL, and Razao_Social is filled so the
    // client label shows the name.
    fatura->Insert();
    TDataSet &dados = fatura->DataSet();
    dados.FieldByName(u"DATA"_s).SetAsDateTime(QDateTime::currentDateTime());
    dados.FieldByName(u"VENCIMENTO_BOLETO"_s).SetAsDate(QDate::currentDate().addDays(5));
    dados.FieldByName(u"COD_CLIENTE"_s).SetAsString(Texto(solicitacao, u"SOLICIT_CLIENTE"_s));
    dados.FieldByName(u"COD_SOLICITACAO"_s).SetAsString(codigo);
    dados.FieldByName(u"VALOR"_s).SetAsMoney(solicitacao.FieldByName(u"VALOR_TOTAL"_s).AsMoney());
    dados.FieldByName(u"Razao_Social"_s).SetAsString(Texto(solicitacao, u"RAZAO_SOCIAL"_s));

    ChangeTab(TabCadastro);
    SetStatusBTN(false);
    // TSInsert stops Search from touching acNovo until Voltar resets it.
    FTStateTabela = TSInsert;
    edtNFSe->setFocus();
}

void TViewFaturamento::CopiarInformacoes()
{
    TDataSet &fatura = Fatura()->DataSet();
    // Does nothing unless the invoice row is being inserted or edited.
    if (fatura.State() != TDataSetState::dsInsert && fatura.State() != TDataSetState::dsEdit)
        return;
    // Replaces AMOSTRAS rather than appending to it. For request 12 with points A and B the result
    // is "Solicitação Nº: 12\rA\rB\r", and the loop is skipped when LOCAL_COLETA is absent.
    QString amostras = u"Solicitação Nº: "_s + FNumeroSolicitacao + u"\r"_s;
    if (TDataSet *pontos = dsPontos->DataSet()) {
        const int local = pontos->FieldIndex(u"LOCAL_COLETA"_s);
        for (int linha = 0; local >= 0 && linha < pontos->RecordCount(); ++linha)
            amostras += pontos->Value(linha, local).toString() + u"\r"_s;
    }
    fatura.FieldByName(u"AMOSTRAS"_s).SetAsString(amostras);
}

void TViewFaturamento::Pesquisar(bool ACondicao)
{
    TDataSet &dados = Fatura()->DataSet();
    auto pesquisa = TUtilsPesquisa::New();
    pesquisa->InterfaceInstace(TExecuteInterface::New()).ParamStatus(sAtivo, true);
    if (ACondicao) {
        pesquisa->TipoPesquisa(PCondicaoPagamento)
            .TituloPesquisa(u"Pesquisa de Condições de Pagamento"_s)
            .ExecuteOnCloseInt([this](const std::shared_ptr<iExecuteInterface> &AEscolha) {
                // The condition's Id and Descricao are passed as the payment form code and name.
                EscolherCondicao(AEscolha->Codigo(), AEscolha->Nome(), AEscolha->Id(), AEscolha->Descricao());
            });
    } else {
        pesquisa->TipoPesquisa(PFormaPagamento)
            .TituloPesquisa(u"Pesquisa de Formas de Pagamento"_s)
            .ExecuteOnCloseInt([&dados](const std::shared_ptr<iExecuteInterface> &AEscolha) {
                // A form pick writes its code and name straight into the invoice row.
                dados.FieldByName(u"FORMA_PAGAMENTO"_s).SetAsString(AEscolha->Codigo());
                dados.FieldByName(u"desc_Pagamento"_s).SetAsString(AEscolha->Nome());
            });
    }
    pesquisa->Pesquisar();
}

void TViewFaturamento::EscolherCondicao(const QString &ACodigo, const QString &ANome, const QString &AForma,
                                        const QString &ADescForma)
{
    TDataSet &dados = Fatura()->DataSet();
    dados.FieldByName(u"CONDICAO_PAGAMENTO"_s).SetAsString(ACodigo);
    dados.FieldByName(u"desc_Condicao"_s).SetAsString(ANome);
    dados.FieldByName(u"FORMA_PAGAMENTO"_s).SetAsString(AForma);
    dados.FieldByName(u"desc_Pagamento"_s).SetAsString(ADescForma);
}

void TViewFaturamento::Voltar()
{
    // Restores the buttons and the list, and sets TSNone before Search so that Search re-evaluates
    // acNovo.
    SetStatusBTN(true);
    ChangeTab(TabLista);
    FTStateTabela = TSNone;
    Search();
}

void TViewFaturamento::acCancelarExecute()
{
    // Drops the inserted invoice row, so nothing typed is kept.
    Fatura()->Cancel();
    Voltar();
}

void TViewFaturamento::acSalvarExecute()
{
    // Stops when Executar reports that the field check failed.
    if (!Executar([this] { FController->Utils()->ValidFields()->CheckFilds(LayoutCadastroEdit); }))
        return;
    // Flushes first so that the values read below include the last edits still held in the
    // controls.
    FBinderFatura->Flush();
    TDataSet &dados = Fatura()->DataSet();
    // Refused on the form, before anything runs.
    TMoneyInput::ExigirPositivo(dados.FieldByName(u"VALOR"_s).AsMoney(), u"Valor Total"_s);
    auto faturar = TModelUtilsFinanceiroFaturar::New();
    // Every value goes as formatted text except the due date; VALOR is sent as its display string.
    faturar->IdSolicitacao(Texto(dados, u"COD_SOLICITACAO"_s))
        .IdCliente(Texto(dados, u"COD_CLIENTE"_s))
        .NFSe(Texto(dados, u"NUMERO_NFSE"_s))
        .Valor(Texto(dados, u"VALOR"_s))
        .VencimentoBoleto(dados.FieldByName(u"VENCIMENTO_BOLETO"_s).AsDate())
        .Amostras(Texto(dados, u"AMOSTRAS"_s))
        .Obs(Texto(dados, u"OBS"_s))
        .IdFormaPag(Texto(dados, u"FORMA_PAGAMENTO"_s))
        .IdCondicaoPag(Texto(dados, u"CONDICAO_PAGAMENTO"_s));
    // A refused invoice keeps the form as typed; nothing was written.
    EmSegundoPlano(u"Geração de parcelas - Contas a Receber"_s, [faturar] { faturar->Faturar(); }, [this] {
        // Runs only after Faturar finishes on the background task without failing.
        TVKMessageDlg::New()
            ->MsgTitle(u"Sistema"_s)
            .MsgQuestion(u"Geração de parcelas"_s)
            .MsgBody(u"Parcelas geradas com Sucesso! Verifique Contas a Receber."_s)
            .MsgIcon(TiLike)
            .MsgType(TyOK)
            .DisplayMessage();
        // The invoice row went with the batch; the typed row is only a form.
        Fatura()->Cancel();
        // Returns to the list and refreshes it, and the invoiced request's state is then shown as
        // the next Search finds it.
        Voltar();
    });
}
