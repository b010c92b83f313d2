/*
 * The modal window that checks a dispatch's assets back in and then finalizes the dispatch.
 * SetCodExpedicao stores the dispatch code and loads all its assets from the ExpedicaoPatrimonio
 * dataset. Each serial entered with Enter reloads only the matching asset, marks it returned on
 * the server if it is still out, then reloads the full list. Preencher rebuilds the header and the
 * list from the dataset, and Recontar counts the unchecked items, showing the finalize button only
 * at zero. Finalizing asks for confirmation, sets the dispatch status to false and accepts the
 * dialog.
 */
#include "view/expedicao/TViewFinalizarExpedicao.h"

#include "controller/TController.h"
#include "dialogs/TVKMessageDlg.h"
#include "model/connection/ExceptionQuenloraInstrucao.h"
#include "model/data/TDataSet.h"
#include "model/data/TField.h"
#include "model/entities/IModelEntidade.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "model/utils/expedicao/iModelUtilsExpedicao.h"
#include "utils/TQuenloraExceptions.h"
#include "view/tema/TTema.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The "Serie" value that loads every asset. Carregar compares against it to tell a full reload
// from a serial lookup.
const QString kSerieTodas = u"%%"_s;
const QString kQtdRetornar = u"QTD patrimônios a retornar: "_s;

// The zero-sized indicator hides the items' check boxes, so an item's state is seen only through
// the Marca icon.
const QString kEstilo = uR"(
    TViewFinalizarExpedicao { background: @Fundo; }
    #lblTituloFinalizacao { color: @Titulo; font-size: 20px; font-weight: 600; }
    #LayoutCabecalho, #LayoutLista { background: @Branco; border: 1px solid @Borda; border-radius: 8px; }
    #LayoutCabecalho QLabel[papel="legenda"] { color: @TextoSuave; }
    #LayoutCabecalho QLabel[papel="valor"] { color: @Texto; font-weight: 600; }
    #lblListaPatrimonios { color: @Titulo; font-weight: 600; }
    #lblQtdRetornar { color: @Texto; font-weight: 600; }
    QListWidget { border: 1px solid @Linha; border-radius: 6px; outline: none; background: @Branco; }
    QListWidget::item { padding: 6px; border-bottom: 1px solid @Linha; color: @Texto; }
    QListWidget::item:selected { background: @Selecao; color: @Texto; }
    QListWidget::indicator { width: 0px; height: 0px; }
    QLineEdit { border: 1px solid @Borda; border-radius: 5px; padding: 7px 9px; background: @Branco; font-size: 14px; }
    QLineEdit:focus { border-color: @Primaria; }
    QToolButton { border-radius: 5px; padding: 8px 18px; }
    #btnFinalizarExpedicao { background: @Sucesso; color: white; border: none; }
    #btnFinalizarExpedicao:hover { background: @SucessoEscuro; }
    #btnCancelarFinalizacao { background: @Branco; color: @Perigo; border: 1px solid @Perigo; }
    #btnCancelarFinalizacao:hover { background: @PerigoFundo; }
)"_s;

// The check image of an item: a green circle with a tick once the asset is
// back, an empty grey ring while it is out.
QIcon Marca(bool AVoltou)
{
    // 28 pixels square, the same as the list's icon size, so the image is not scaled.
    QPixmap imagem(28, 28);
    imagem.fill(Qt::transparent);
    QPainter pintor(&imagem);
    pintor.setRenderHint(QPainter::Antialiasing);
    // The 2-pixel inset leaves room for the antialiased edge of the filled circle.
    const QRectF circulo(2, 2, 24, 24);
    if (AVoltou) {
        pintor.setPen(Qt::NoPen);
        pintor.setBrush(TTema::Cor(TTema::TCor::Sucesso));
        pintor.drawEllipse(circulo);
        pintor.setPen(QPen(TTema::Cor(TTema::TCor::Branco), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tique;
        // Tick points in the 28-pixel image's coordinates, drawn in white over the green circle.
        tique.moveTo(8.5, 14.5);
        tique.lineTo(12.5, 18.5);
        tique.lineTo(19.5, 10.0);
        pintor.drawPath(tique);
    } else {
        pintor.setPen(QPen(TTema::Cor(TTema::TCor::TextoSuave), 2.0));
        pintor.setBrush(Qt::NoBrush);
        // The ring is inset one more pixel so its 2-pixel pen stays inside the image.
        pintor.drawEllipse(circulo.adjusted(1, 1, -1, -1));
    }
    return QIcon(imagem);
}

} // namespace

TViewFinalizarExpedicao::TViewFinalizarExpedicao(QWidget *AParent)
    : QDialog(AParent), FController(TController::New())
{
    setObjectName(u"TViewFinalizarExpedicao"_s);
    setWindowTitle(u"Finalização de Expedição"_s);
    setModal(true);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(TTema::Folha(kEstilo));
    resize(640, 620);
    CriarTela();

    connect(edtSerie, &QLineEdit::returnPressed, this, QuenloraGuard([this] { RetornarSerie(); }));
    connect(btnFinalizarExpedicao, &QToolButton::clicked, this, QuenloraGuard([this] { FinalizarExpedicao(); }));
    // Cancelling only rejects the dialog. Returns already sent by RetornarSerie stay on the
    // server.
    connect(btnCancelarFinalizacao, &QToolButton::clicked, this, &QDialog::reject);

    // The serial is usually read by a barcode scanner: the focus goes back to
    // its edit whatever was clicked.
    FFoco = new QTimer(this);
    FFoco->setInterval(500);
    // The timer acts only while this dialog is the active window. A message box opened over it,
    // such as the "not found" message or the confirmation, therefore keeps its focus.
    connect(FFoco, &QTimer::timeout, this, [this] {
        if (isActiveWindow() && !edtSerie->hasFocus())
            edtSerie->setFocus();
    });
    FFoco->start();
}

TViewFinalizarExpedicao::~TViewFinalizarExpedicao() = default;

void TViewFinalizarExpedicao::CriarTela()
{
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(18, 14, 18, 16);
    raiz->setSpacing(10);

    auto *titulo = new QLabel(u"Finalização de Expedição"_s, this);
    titulo->setObjectName(u"lblTituloFinalizacao"_s);
    raiz->addWidget(titulo);

    auto *cabecalho = new QWidget(this);
    cabecalho->setObjectName(u"LayoutCabecalho"_s);
    cabecalho->setAttribute(Qt::WA_StyledBackground);
    auto *grade = new QGridLayout(cabecalho);
    grade->setContentsMargins(14, 10, 14, 10);
    grade->setHorizontalSpacing(10);
    grade->setVerticalSpacing(6);
    const auto par = [&](int ALinha, const QString &ALegenda, QLabel *&AValor, const QString &ANome) {
        auto *legenda = new QLabel(ALegenda, cabecalho);
        legenda->setProperty("papel", u"legenda"_s);
        AValor = new QLabel(cabecalho);
        AValor->setObjectName(ANome);
        AValor->setProperty("papel", u"valor"_s);
        grade->addWidget(legenda, ALinha, 0);
        grade->addWidget(AValor, ALinha, 1);
    };
    par(0, u"Funcionário Responsável:"_s, lblFuncionario, u"lblFuncionario"_s);
    par(1, u"Nº da Solicitação:"_s, lblNumeroSolicitacao, u"lblNumeroSolicitacao"_s);
    par(2, u"Data da Saída:"_s, lblDataSaida, u"lblDataSaida"_s);
    grade->setColumnStretch(1, 1);
    raiz->addWidget(cabecalho);

    auto *quadro = new QWidget(this);
    quadro->setObjectName(u"LayoutLista"_s);
    quadro->setAttribute(Qt::WA_StyledBackground);
    auto *lista = new QVBoxLayout(quadro);
    lista->setContentsMargins(14, 10, 14, 12);
    lista->setSpacing(8);
    auto *cabecalhoLista = new QLabel(u"Lista de Patrimônios"_s, quadro);
    cabecalhoLista->setObjectName(u"lblListaPatrimonios"_s);
    lista->addWidget(cabecalhoLista);
    lstPatrimonios = new QListWidget(quadro);
    lstPatrimonios->setObjectName(u"lstPatrimonios"_s);
    lstPatrimonios->setIconSize(QSize(28, 28));
    // The items can be neither selected nor focused, so clicking the list takes nothing away from
    // the serial edit.
    lstPatrimonios->setSelectionMode(QAbstractItemView::NoSelection);
    lstPatrimonios->setFocusPolicy(Qt::NoFocus);
    lista->addWidget(lstPatrimonios, 1);
    lblQtdRetornar = new QLabel(kQtdRetornar + u"0"_s, quadro);
    lblQtdRetornar->setObjectName(u"lblQtdRetornar"_s);
    lista->addWidget(lblQtdRetornar);
    edtSerie = new QLineEdit(quadro);
    edtSerie->setObjectName(u"edtSerie"_s);
    edtSerie->setPlaceholderText(u"Digite a Série do Patrimônio e pressione ENTER"_s);
    lista->addWidget(edtSerie);
    raiz->addWidget(quadro, 1);

    auto *botoes = new QHBoxLayout();
    btnCancelarFinalizacao = new QToolButton(this);
    btnCancelarFinalizacao->setObjectName(u"btnCancelarFinalizacao"_s);
    btnCancelarFinalizacao->setText(u"Cancelar Finalização"_s);
    btnCancelarFinalizacao->setCursor(Qt::PointingHandCursor);
    btnFinalizarExpedicao = new QToolButton(this);
    btnFinalizarExpedicao->setObjectName(u"btnFinalizarExpedicao"_s);
    btnFinalizarExpedicao->setText(u"Finalizar Expedição"_s);
    btnFinalizarExpedicao->setCursor(Qt::PointingHandCursor);
    // Stays hidden until Recontar finds no asset left to return.
    btnFinalizarExpedicao->hide();
    botoes->addWidget(btnCancelarFinalizacao);
    botoes->addStretch(1);
    botoes->addWidget(btnFinalizarExpedicao);
    raiz->addLayout(botoes);
}

std::shared_ptr<IModelEntidade> TViewFinalizarExpedicao::Entidade()
{
    // Carregar, Preencher and RetornarSerie all work on this one dataset, so each reload replaces
    // what the others read.
    return FController->Model()->Entidade()->ExpedicaoPatrimonio();
}

void TViewFinalizarExpedicao::SetCodExpedicao(int AValue)
{
    FCodExpedicao = AValue;
    // The full list is loaded as soon as the code is known, before the dialog is shown.
    Carregar(kSerieTodas);
}

bool TViewFinalizarExpedicao::Carregar(const QString &ASerie)
{
    auto entidade = Entidade();
    try {
        // "Consulta" carries the dispatch code and "Serie" either a serial or the value for all
        // assets.
        entidade->Params(u"Consulta"_s, QString::number(FCodExpedicao)).Params(u"Serie"_s, ASerie).OpenParams();
    } catch (const ExceptionQuenlora &e) {
        // A server error is raised again with the server's reply attached, so nothing below runs
        // for a failed query.
        QUENLORA_RAISE(u"Ocorreu um erro ao exibir os Patrimonios! Retorno do servidor: "_s + RetornoDoServidor(e));
    }
    // Rows were found: the list is redrawn from them. After a serial lookup, this shows only the
    // matching rows until RetornarSerie reloads everything.
    if (!entidade->DataSet().IsEmpty()) {
        Preencher();
        return true;
    }
    if (ASerie == kSerieTodas) {
        // A dispatch without assets: the empty list once, nothing left to
        // return, so it may be finalized.
        Preencher();
        return false;
    }
    // Serial not found: the full list is restored first, then the message is shown. The recursion
    // ends because the all-assets case never recurses.
    Carregar(kSerieTodas);
    TVKMessageDlg::New()
        ->MsgTitle(u"Banco de Dados"_s)
        .MsgQuestion(u"Patrimônio não encontrado!"_s)
        .MsgBody(u"Verifique e tente novamente."_s)
        .MsgIcon(TiError)
        .MsgType(TyOK)
        .DisplayMessage();
    return false;
}

void TViewFinalizarExpedicao::Preencher()
{
    const TDataSet &dados = Entidade()->DataSet();
    lstPatrimonios->clear();
    const auto valor = [&dados](int ALinha, const QString &AColuna) {
        // A column missing from the dataset yields a null QVariant, so that text simply stays
        // empty.
        const int campo = dados.FieldIndex(AColuna);
        return campo < 0 ? QVariant() : dados.Value(ALinha, campo);
    };
    const auto dataHora = [&valor](int ALinha, const QString &AColuna) {
        const QVariant v = valor(ALinha, AColuna);
        return v.isNull() ? QString() : v.toDateTime().toString(u"dd/MM/yyyy HH:mm"_s);
    };
    // The header comes from the asset rows' joined columns.
    lblFuncionario->setText(dados.IsEmpty() ? QString() : valor(0, u"NOME_FUNCIONARIO"_s).toString());
    lblNumeroSolicitacao->setText(dados.IsEmpty() ? QString() : valor(0, u"NUMERO_SOLICITACAO"_s).toString());
    lblDataSaida->setText(dados.IsEmpty() ? QString() : dataHora(0, u"datasaida"_s));
    for (int linha = 0; linha < dados.RecordCount(); ++linha) {
        const bool voltou = valor(linha, u"VOLTOU"_s).toBool();
        // The serial is what the user types to check the asset in.
        const QString texto = valor(linha, u"OBJETO"_s).toString() + u"\nSérie: "_s
                              + valor(linha, u"SERIE"_s).toString() + u"    Data Saída: "_s
                              + dataHora(linha, u"DATA_SAIDA"_s);
        auto *item = new QListWidgetItem(Marca(voltou), texto, lstPatrimonios);
        item->setData(RoleCodigo, valor(linha, u"CODIGO"_s));
        // Only enabled, not user-checkable: the check state changes only when Preencher rebuilds
        // the items from VOLTOU.
        item->setFlags(Qt::ItemIsEnabled);
        // QtdRetornar counts this state, so it decides whether finalizing is offered.
        item->setCheckState(voltou ? Qt::Checked : Qt::Unchecked);
        item->setSizeHint(QSize(0, 52));
    }
    Recontar();
}

int TViewFinalizarExpedicao::QtdRetornar() const
{
    int quantos = 0;
    // Counts the items that are not checked. For example, 5 items with 3 checked give 2 and the
    // button stays hidden. An empty list gives 0 and the button is shown.
    for (int i = 0; i < lstPatrimonios->count(); ++i)
        if (lstPatrimonios->item(i)->checkState() != Qt::Checked)
            ++quantos;
    return quantos;
}

void TViewFinalizarExpedicao::Recontar()
{
    const int quantos = QtdRetornar();
    lblQtdRetornar->setText(kQtdRetornar + QString::number(quantos));
    btnFinalizarExpedicao->setVisible(quantos == 0);
}

void TViewFinalizarExpedicao::RetornarSerie()
{
    // The guard clears the edit on every exit, including the early return and an exception raised
    // by Carregar.
    const auto limpar = qScopeGuard([this] { edtSerie->clear(); });
    // The serial as typed: no wildcards are added.
    if (!Carregar(edtSerie->text()) || lstPatrimonios->count() == 0)
        return;
    TDataSet &dados = Entidade()->DataSet();
    // When a serial matches several rows, only the first one is returned.
    dados.First();
    // An asset that is already back is not sent again; either way the full list is reloaded.
    if (!dados.FieldByName(u"VOLTOU"_s).AsBoolean())
        FController->Model()->Expedicao()->RetornoPatrimonio()
            ->CodigoPatrimonioExpedicao(dados.FieldByName(u"CODIGO"_s).AsString())
            .Retornar();
    // The full reload redraws the check marks and recounts, which can reveal the finalize button.
    Carregar(kSerieTodas);
}

void TViewFinalizarExpedicao::FinalizarExpedicao()
{
    const bool confirmou = TVKMessageDlg::New()
                               ->MsgTitle(u"Banco de dados"_s)
                               .MsgQuestion(u"Deseja realmente Finalizar essa Expedição?"_s)
                               .MsgBody(u"Caso confirme, você não poderá mais fazer alterações!"_s)
                               .MsgIcon(TiAttention)
                               .MsgType(TyQuestion)
                               .DisplayQuestion();
    if (!confirmou)
        return;
    // If this update throws, accept is not reached and the dialog stays open.
    FController->Model()->Expedicao()->UpdateExpedicao()
        ->CodigoExpedicao(QString::number(FCodExpedicao))
        .Status(false)
        .Update();
    // The dialog is closed before the success message, so the message appears after the window is
    // gone.
    accept();
    TVKMessageDlg::New()
        ->MsgTitle(u"Sistema"_s)
        .MsgQuestion(u"Finalização de Expedição"_s)
        .MsgBody(u"Expedição finalizada com sucesso!"_s)
        .MsgIcon(TiLike)
        .MsgType(TyOK)
        .DisplayMessage();
}
