/*
 * Builds and runs the modal settlement dialog for one receivable or payable installment. The
 * constructor opens the installment by its code, puts the row in edit with today's payment date,
 * and lays out read-only labels and editable fields. All of them are bound through one TDataBinder
 * to the same dataset row. Leaving a changed "Juros/Multa" recomputes the total. Baixar checks the
 * fields, flushes them into the row, builds a settlement object from the row and runs it as a
 * window task, accepting the dialog when it ends. reject drops the edit unless a settlement is
 * still being stored.
 */
#include "view/financeiro/TViewContasBaixar.h"

#include "controller/TController.h"
#include "controller/TControllerThread.h"
#include "core/QuenloraFormat.h"
#include "model/data/TDataSet.h"
#include "model/entities/IModelEntidade.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "model/utils/financeiro/TModelUtilsFinanceiroTransacoes.h"
#include "utils/TQuenloraExceptions.h"
#include "utils/search/TUtilsPesquisa.h"
#include "utils/validation/EAbort.h"
#include "utils/validation/TUtilsFactory.h"
#include "view/binding/TDataBinder.h"
#include "view/tema/TTema.h"
#include "view/template/TTarefaDaJanela.h"

#include <QDateEdit>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Returns empty text when the dataset has no such column. A description or parameter built from an
// absent field then gets an empty piece rather than an error.
QString Texto(TDataSet &ADados, const QString &ACampo)
{
    const TField *campo = ADados.FindField(ACampo);
    return campo ? TQuenloraFormat::FieldToString(*campo) : QString();
}

} // namespace

TViewContasBaixar::TViewContasBaixar(bool AReceber, const QString &ACodigo, QWidget *AParent)
    : QDialog(AParent), FReceber(AReceber), FController(TController::New())
{
    setObjectName(AReceber ? u"TViewContasReceberBaixar"_s : u"TViewContasPagarBaixar"_s);
    setWindowTitle(AReceber ? u"Baixar Contas Receber"_s : u"Baixar Pagar Receber"_s);
    setModal(true);
    setMinimumWidth(560);
    setStyleSheet(TTema::Folha(u"QDialog { background: @Branco; } QLabel#lblTitulo { color: @Titulo; font-size: 18px; font-weight: 600; }"
                               "QLineEdit, QDateEdit { border: 1px solid @Borda; border-radius: 5px; padding: 5px 7px; }"
                               "QToolButton { border: 1px solid @Borda; border-radius: 5px; padding: 7px 16px; background: @Branco; }"
                               "QToolButton#btnBaixar { background: @Sucesso; color: @Branco; border: none; }"_s));
    // The thread comes from the controller created for this dialog. Baixar runs the settlement
    // task on it.
    FThread = FController->Thread();
    // A settlement that ends after the dialog went is not called back.
    FThread->Contexto(this);

    FEntidade = AReceber ? FController->Model()->Entidade()->ContasReceberBaixar()
                         : FController->Model()->Entidade()->ContasPagarBaixar();
    // Receivables pass the parameter as "Codigo" and payables as "CODIGO". The query is opened
    // before the emptiness check below, so that check sees the server's answer.
    FEntidade->Params(AReceber ? u"Codigo"_s : u"CODIGO"_s, ACodigo).OpenParams().SetConfig();
    TDataSet &dados = FEntidade->DataSet();
    // No row for the code means the installment was removed after the list was read. The throw
    // stops the constructor before any widget is laid out.
    if (dados.IsEmpty())
        throw ExceptionQuenlora(u"A parcela escolhida não existe mais. Atualize a lista."_s,
                                u"TViewContasBaixar"_s, u"Quenlora.View.Contas.Baixar"_s);
    // The row stays in edit for the dialog's whole life. Both reject and the success path end it
    // with Cancel, never with a post. DATA_PAGAMENTO defaults to today and can be changed in the
    // date field.
    FEntidade->Edit();
    dados.FieldByName(u"DATA_PAGAMENTO"_s).SetAsDate(QDate::currentDate());

    auto *raiz = new QVBoxLayout(this);
    auto *titulo = new QLabel(AReceber ? u"Baixar Contas Receber"_s : u"Baixar Contas Pagar"_s, this);
    titulo->setObjectName(u"lblTitulo"_s);
    raiz->addWidget(titulo);

    FCampos = new QWidget(this);
    auto *grade = new QGridLayout(FCampos);
    grade->setContentsMargins(0, 0, 0, 0);
    // One binder holds both the read-only labels and the editable fields. Flush writes the edits
    // back into the row, and Refresh fills every bound widget from it.
    FBinder = new TDataBinder(&dados, this);
    int linha = 0;
    // Adds a read-only row: a bold caption in column 0 and a wrapping value label spanning columns
    // 1 and 2. linha advances after each call, so rows stack in call order.
    const auto info = [&](const QString &ALegenda, const QString &ACampo) {
        auto *legenda = new QLabel(ALegenda, FCampos);
        legenda->setStyleSheet(u"font-weight: 600;"_s);
        auto *valor = new QLabel(FCampos);
        valor->setObjectName(u"lbl"_s + ACampo);
        valor->setWordWrap(true);
        FBinder->Bind(valor, ACampo);
        grade->addWidget(legenda, linha, 0);
        grade->addWidget(valor, linha++, 1, 1, 2);
    };
    // The read-only block differs by side. Receivables show client, due date and request number.
    // Payables show supplier, description, due date, NFe and expense type.
    if (AReceber) {
        info(u"Cliente: "_s, u"Razao_Social"_s);
        info(u"Data do vencimento:"_s, u"DATA_VENCIMENTO"_s);
        info(u"Nº Solicitação:"_s, u"NUMERO_SOLICIT"_s);
    } else {
        info(u"Fornecedor:"_s, u"Razao_Social"_s);
        info(u"Descrição:"_s, u"DESCRICAO"_s);
        info(u"Data do vencimento:"_s, u"DATA_VENCIMENTO"_s);
        info(u"NFe:"_s, u"NOTA_FISCAL"_s);
        info(u"Tipo da despesa:"_s, u"TIPO_DESPESA"_s);
    }
    // Each editable control carries its Hint and, when required, a Tag property, and is watched by
    // this dialog's eventFilter. That filter drives Enter-to-next-field and the interest
    // recompute.
    const auto campo = [&](QWidget *AControle, const QString &ALegenda, const QString &AHint, bool AObrigatorio) {
        AControle->setProperty("Hint", AHint);
        if (AObrigatorio)
            AControle->setProperty("Tag", 2);
        AControle->installEventFilter(this);
        grade->addWidget(new QLabel(ALegenda, FCampos), linha, 0);
        grade->addWidget(AControle, linha++, 1, 1, 2);
    };
    edtDataPagamento = new QDateEdit(FCampos);
    edtDataPagamento->setObjectName(u"edtDataPagamento"_s);
    edtDataPagamento->setCalendarPopup(true);
    edtDataPagamento->setDisplayFormat(u"dd/MM/yyyy"_s);
    campo(edtDataPagamento, u"Data Pagamento *"_s, u"Data Pagamento"_s, true);
    edtValor = new QLineEdit(FCampos);
    edtValor->setObjectName(u"edtValor"_s);
    campo(edtValor, u"Valor da Parcela *"_s, u"Valor da Parcela"_s, true);
    edtJurosMulta = new QLineEdit(FCampos);
    edtJurosMulta->setObjectName(u"edtJurosMulta"_s);
    campo(edtJurosMulta, u"Juros/Multa"_s, u"Juros/Multa"_s, false);
    edtValorTotal = new QLineEdit(FCampos);
    edtValorTotal->setObjectName(u"edtValorTotal"_s);
    campo(edtValorTotal, u"Valor Total *"_s, u"Valor Total"_s, true);

    // The account code is required but hidden. The user sees only the name label and picks through
    // the search button, and EscolherConta writes both ID_CONTA and NOME_CONTA.
    edtIdConta = new QLineEdit(FCampos);
    edtIdConta->setObjectName(u"edtIdConta"_s);
    edtIdConta->setProperty("Hint", u"Plano de Conta"_s);
    edtIdConta->setProperty("Tag", 2);
    edtIdConta->hide();
    lblNomeConta = new QLabel(FCampos);
    lblNomeConta->setObjectName(u"lblNOME_CONTA"_s);
    lblNomeConta->setMinimumHeight(30);
    lblNomeConta->setStyleSheet(TTema::FolhaRotuloPesquisa());
    btnPesquisarConta = new QToolButton(FCampos);
    btnPesquisarConta->setObjectName(u"btnPesquisarConta"_s);
    btnPesquisarConta->setText(u"Pesquisar"_s);
    btnPesquisarConta->setToolTip(u"Pesquisa de Contas"_s);
    // The visible account row uses all three columns: caption, name, button. The hidden code edit
    // takes a row of its own below it.
    grade->addWidget(new QLabel(u"Plano de Conta *"_s, FCampos), linha, 0);
    grade->addWidget(lblNomeConta, linha, 1);
    grade->addWidget(btnPesquisarConta, linha++, 2);
    grade->addWidget(edtIdConta, linha++, 1);
    grade->setColumnStretch(1, 1);
    raiz->addWidget(FCampos);

    // VALORTOTAL is bound like any other field, so a typed total is kept as typed unless
    // "Juros/Multa" is changed afterwards.
    FBinder->Bind(edtDataPagamento, u"DATA_PAGAMENTO"_s)
        .Bind(edtValor, u"VALOR"_s)
        .Bind(edtJurosMulta, u"JUROSMULTA"_s)
        .Bind(edtValorTotal, u"VALORTOTAL"_s)
        .Bind(edtIdConta, u"ID_CONTA"_s)
        .Bind(lblNomeConta, u"NOME_CONTA"_s);
    // Fills every bound widget from the row, so today's date and the stored amounts show at once.
    FBinder->Refresh();

    auto *botoes = new QHBoxLayout();
    btnCancelar = new QToolButton(this);
    btnCancelar->setObjectName(u"btnCancelar"_s);
    btnCancelar->setText(u"Cancelar Baixa"_s);
    btnBaixar = new QToolButton(this);
    btnBaixar->setObjectName(u"btnBaixar"_s);
    btnBaixar->setText(AReceber ? u"Baixar Contas a Receber"_s : u"Baixar Contas a Pagar"_s);
    botoes->addStretch(1);
    botoes->addWidget(btnCancelar);
    botoes->addWidget(btnBaixar);
    raiz->addLayout(botoes);

    connect(btnCancelar, &QToolButton::clicked, this, [this] { reject(); });
    // Baixar and the account search run through QuenloraGuard. Cancelar goes straight to reject,
    // which refuses to close while a settlement is being stored.
    connect(btnBaixar, &QToolButton::clicked, this, QuenloraGuard([this] { Baixar(); }));
    connect(btnPesquisarConta, &QToolButton::clicked, this, QuenloraGuard([this] { PesquisarConta(); }));
}

bool TViewContasBaixar::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // Only a changed interest rebuilds the total: passing through the field
    // must not add the interest a series installment's value already holds.
    if (AEvent->type() == QEvent::FocusOut && AWatched == edtJurosMulta && edtJurosMulta->isModified()) {
        // The modified flag is cleared first. A second focus-out without new typing then leaves
        // the total alone.
        edtJurosMulta->setModified(false);
        QuenloraRun([this] { CalcularTotal(); });
    }
    if (AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(AEvent)->key();
        // Enter in any watched control moves the focus to the next field and is consumed, so it
        // never reaches the dialog as a key press.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

void TViewContasBaixar::CalcularTotal()
{
    // Flush first, so VALOR and JUROSMULTA hold what is on screen and not the last stored values.
    // For example, VALOR 100.00 and JUROSMULTA 5.50 give VALORTOTAL 105.50.
    FBinder->Flush();
    TDataSet &dados = FEntidade->DataSet();
    dados.FieldByName(u"VALORTOTAL"_s)
        .SetAsMoney(dados.FieldByName(u"VALOR"_s).AsMoney() + dados.FieldByName(u"JUROSMULTA"_s).AsMoney());
}

void TViewContasBaixar::EscolherConta(const QString &ACodigo, const QString &ANome)
{
    TDataSet &dados = FEntidade->DataSet();
    // Writes both the code and the name, so the hidden edit and the visible label stay in step
    // through the binder.
    dados.FieldByName(u"ID_CONTA"_s).SetAsString(ACodigo);
    dados.FieldByName(u"NOME_CONTA"_s).SetAsString(ANome);
}

void TViewContasBaixar::PesquisarConta()
{
    // Only active accounts are offered in the search. A pick goes to EscolherConta.
    TUtilsPesquisa::New()
        ->TipoPesquisa(PContas)
        .ParamStatus(sAtivo, true)
        .TituloPesquisa(u"Pesquisa de Contas"_s)
        .InterfaceInstace(TExecuteInterface::New())
        .ExecuteOnCloseInt([this](const std::shared_ptr<iExecuteInterface> &AEscolha) {
            EscolherConta(AEscolha->Codigo(), AEscolha->Nome());
        })
        .Pesquisar();
}

void TViewContasBaixar::Baixar()
{
    try {
        // An EAbort from the field check stops the settlement quietly. Nothing has been flushed or
        // sent at that point.
        FController->Utils()->ValidFields()->CheckFilds(FCampos);
    } catch (const EAbort &) {
        return;
    }
    // What moves is the "Valor Total" on screen: it was recomputed when
    // "Juros/Multa" was left, or typed, or is the installment's stored total.
    FBinder->Flush();
    TDataSet &dados = FEntidade->DataSet();
    // The journal text is built from the flushed row. Receivables name the client, request, NFS-e
    // and installment number. Payables name the supplier, expense type, NFe or boleto and
    // installment number. A missing column adds an empty piece.
    const QString descricao =
        FReceber ? u"Recebimento do cliente: "_s + Texto(dados, u"Razao_Social"_s) + u", Ref Solicitação nº: "_s
                       + Texto(dados, u"NUMERO_SOLICIT"_s) + u", NFSe nº: "_s + Texto(dados, u"NUMERO_NFSE"_s)
                       + u", Parcela paga nº: "_s + Texto(dados, u"QTDPARCELAS"_s)
                 : u"Pagamento do fornecedor: "_s + Texto(dados, u"Razao_Social"_s) + u", Ref a despesa: "_s
                       + Texto(dados, u"TIPO_DESPESA"_s) + u", NFe/Boleto nº: "_s + Texto(dados, u"NOTA_FISCAL"_s)
                       + u", Parcela paga nº: "_s + Texto(dados, u"QTDPARCELAS"_s);
    // The settlement takes every value from the flushed row. The person comes from CLIENTE or
    // FORNECEDOR depending on the side, and the code, account and description come from their own
    // columns.
    auto baixa = TModelUtilsFinanceiroBaixar::New(FReceber ? TModelUtilsFinanceiroBaixar::TTipo::Receber
                                                           : TModelUtilsFinanceiroBaixar::TTipo::Pagar);
    baixa->Codigo(Texto(dados, u"CODIGO"_s))
        .DataPagamento(dados.FieldByName(u"DATA_PAGAMENTO"_s).AsDate())
        .Valor(dados.FieldByName(u"VALOR"_s).AsMoney())
        .JurosMulta(dados.FieldByName(u"JUROSMULTA"_s).AsMoney())
        .ValorTotal(dados.FieldByName(u"VALORTOTAL"_s).AsMoney())
        .IDConta(Texto(dados, u"ID_CONTA"_s))
        .IDPessoa(Texto(dados, FReceber ? u"CLIENTE"_s : u"FORNECEDOR"_s))
        .Descricao(descricao);
    // Validar runs on the UI side before any question is asked or any task starts. A refusal here
    // leaves the dialog open as typed.
    baixa->Validar();
    // Only payments ask about the account's balance. A "no" returns with nothing stored and the
    // dialog still open.
    if (!FReceber
        && !TModelUtilsFinanceiroSaldo::ConfirmarDebito(Texto(dados, u"ID_CONTA"_s), Texto(dados, u"NOME_CONTA"_s),
                                                        dados.FieldByName(u"VALORTOTAL"_s).AsMoney()))
        return;
    // A refused settlement keeps the dialog open with what was typed.
    TTarefaDaJanela::Executar(this, *FThread, {FCampos, btnBaixar, btnCancelar},
                              FReceber ? u"Automação do financeiro: Geração de transações. "_s
                                       : u"Automação do financeiro: Geração de transações."_s,
                              [baixa] { baixa->Baixar(); },
                              [this] {
                                  // On success the local edit is cancelled rather than posted,
                                  // because the settlement object did the storing. accept then
                                  // closes the dialog with Accepted, which makes the opener search
                                  // again.
                                  FEntidade->Cancel();
                                  accept();
                              },
                              [this](bool AAndamento) { FGravando = AAndamento; });
}

void TViewContasBaixar::reject()
{
    // Esc and the title bar's close come here: the settlement under way
    // ends in this dialog (it closes it), never unseen.
    if (FGravando) {
        // While a settlement is being stored, Esc and the close box only show the wait notice and
        // the dialog stays open.
        TTarefaDaJanela::AvisarAguarde();
        return;
    }
    // Cancel drops the edit, including the defaulted payment date, so the installment's row is
    // left as it was read.
    FEntidade->Cancel();
    QDialog::reject();
}
