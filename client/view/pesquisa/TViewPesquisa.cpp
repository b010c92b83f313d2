/*
 * A frameless modal search dialog. The type set by SetTipoPesquisa picks a model from FFactory;
 * Pesquisar binds that model to FDataSource with the typed text and an optional status or code
 * parameter. PreencherLista then copies each row into a list item under custom roles, which
 * TPesquisaDelegate paints. Enter in the box searches and moves focus to the list; Enter or a
 * double-click there runs Selecionar, which copies the chosen item into FInterface, passes it to
 * FExecuteOnClose and accepts. The setters must run before the dialog is shown, since showEvent
 * searches at once.
 */
#include "view/pesquisa/TViewPesquisa.h"
#include "view/tema/TTema.h"
#include "model/data/TDataSet.h"
#include "model/data/TDataSetModel.h"
#include "model/search/TModelPesquisaFactory.h"
#include "utils/TQuenloraExceptions.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Draws an item as its name on the first line, description and the further
// fields below, and the internal code on the right.
class TPesquisaDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override
    {
        // Fixed 60-pixel height for the two text lines; with setUniformItemSizes the list measures
        // one item for all.
        return {QStyledItemDelegate::sizeHint(AOption, AIndex).width(), 60};
    }

    void paint(QPainter *APainter, const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override
    {
        APainter->save();
        const bool selected = AOption.state.testFlag(QStyle::State_Selected);
        // The selection colour wins; otherwise rows alternate, with odd rows tinted and even rows
        // white.
        APainter->fillRect(AOption.rect, selected ? TTema::Cor(TTema::TCor::Selecao) : (AIndex.row() % 2 ? TTema::Cor(TTema::TCor::FundoAlternado) : Qt::white));
        APainter->setPen(TTema::Cor(TTema::TCor::Linha));
        APainter->drawLine(AOption.rect.bottomLeft(), AOption.rect.bottomRight());

        // Content is inset 14 pixels at the sides and 6 at top and bottom.
        const QRect area = AOption.rect.adjusted(14, 6, -14, -6);
        QFont nome = AOption.font;
        nome.setBold(true);
        nome.setPointSizeF(nome.pointSizeF() + 1);
        APainter->setFont(nome);
        APainter->setPen(TTema::Cor(TTema::TCor::Texto));
        const QString codInterno = AIndex.data(TViewPesquisa::RoleCodInterno).toString();
        // 140 pixels on the right are reserved only when there is a code, so otherwise the name
        // can fill the row.
        const int reserva = codInterno.isEmpty() ? 0 : 140;
        // The name is cut with an ellipsis to the row width less that reserve, so it never runs
        // under the code.
        APainter->drawText(area.adjusted(0, 0, -reserva, 0), Qt::AlignLeft | Qt::AlignTop,
                           APainter->fontMetrics().elidedText(AIndex.data(TViewPesquisa::RoleNome).toString(),
                                                              Qt::ElideRight, area.width() - reserva));

        QStringList linha;
        for (int role : {TViewPesquisa::RoleDescricao, TViewPesquisa::RoleCampo1, TViewPesquisa::RoleCampo2,
                         TViewPesquisa::RoleCampo3}) {
            // simplified() collapses line breaks and runs of spaces, keeping multi-line fields on
            // the one second line; empty fields are dropped so separators never repeat.
            const QString text = AIndex.data(role).toString().simplified();
            if (!text.isEmpty())
                linha.append(text);
        }
        APainter->setFont(AOption.font);
        APainter->setPen(TTema::Cor(TTema::TCor::TextoSuave));
        // Bottom-aligned in the same area as the name and elided to the full width.
        APainter->drawText(area, Qt::AlignLeft | Qt::AlignBottom,
                           APainter->fontMetrics().elidedText(linha.join(u"  ·  "_s), Qt::ElideRight, area.width()));
        if (!codInterno.isEmpty()) {
            APainter->setPen(TTema::Cor(TTema::TCor::Primaria));
            // The code is drawn last, at the top right, in the space the name left free.
            APainter->drawText(area, Qt::AlignRight | Qt::AlignTop, codInterno);
        }
        // The save and restore pair leaves the painter as the view passed it.
        APainter->restore();
    }
};

QString Texto(const TDataSet &ADataSet, int ARow, const QString &AColumn)
{
    // A missing column gives an empty string rather than failing, so a model without, say, Campo3
    // just leaves that role empty.
    const int field = ADataSet.FieldIndex(AColumn);
    return field < 0 ? QString() : ADataSet.DisplayText(ARow, field);
}

} // namespace

// Frameless, so the title bar, its close button and the dragging come from CriarTela and
// eventFilter.
TViewPesquisa::TViewPesquisa(QWidget *AParent)
    : QDialog(AParent, Qt::Dialog | Qt::FramelessWindowHint),
      FFactory(TModelPesquisaFactory::New()),
      FDataSource(new TDataSetModel(this))
{
    setObjectName(u"TViewPesquisa"_s);
    setWindowTitle(u"Pesquisa"_s);
    CriarTela();
}

TViewPesquisa::~TViewPesquisa() = default;

void TViewPesquisa::CriarTela()
{
    // Starting size; showEvent then centres the dialog over its opener.
    resize(800, 500);
    // The opener's style sheet (a dialog that paints its buttons white, say)
    // reaches this window too: every property of the title bar's button is
    // said here, so that it never turns into a white box.
    setStyleSheet(TTema::Folha(uR"(
        TViewPesquisa { background: @Branco; border: 1px solid @Borda; }
        #TitleBar { background: @Titulo; }
        #txtTitulo { color: white; font-size: 15px; font-weight: 600; }
        #btnFechar { background: transparent; color: white; border: none; border-radius: 0px; font-size: 16px; padding: 4px 10px; }
        #btnFechar:hover { background: @Perigo; }
        #edtPesquisa { border: 1px solid @Borda; border-radius: 6px; padding: 7px 10px; font-size: 13px; }
        #edtPesquisa:focus { border-color: @Primaria; }
        #btnPesquisar { background: @Primaria; color: white; border: none; border-radius: 6px; padding: 7px 16px; }
        #btnPesquisar:hover { background: @PrimariaEscura; }
        #btnPesquisar:focus { border: 2px solid @Titulo; }
        QListWidget { border: 1px solid @Linha; outline: none; }
    )"_s));

    auto *layout = new QVBoxLayout(this);
    // A 1-pixel margin lets the dialog's style sheet border show around the contents.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);

    FTitleBar = new QWidget(this);
    FTitleBar->setObjectName(u"TitleBar"_s);
    FTitleBar->setAttribute(Qt::WA_StyledBackground);
    FTitleBar->setCursor(Qt::SizeAllCursor);
    // Mouse events on the title bar go to eventFilter, which drags the dialog.
    FTitleBar->installEventFilter(this);
    auto *title = new QHBoxLayout(FTitleBar);
    title->setContentsMargins(16, 8, 6, 8);
    FTxtTitulo = new QLabel(u"Pesquisa de xxx"_s, FTitleBar);
    FTxtTitulo->setObjectName(u"txtTitulo"_s);
    // Clicks on the title text pass through to the title bar, so dragging also works on the text.
    FTxtTitulo->setAttribute(Qt::WA_TransparentForMouseEvents);
    FBtnFechar = new QToolButton(FTitleBar);
    FBtnFechar->setObjectName(u"btnFechar"_s);
    FBtnFechar->setText(u"✕"_s);
    FBtnFechar->setToolTip(u"Fechar"_s);
    FBtnFechar->setCursor(Qt::PointingHandCursor);
    // With no focus on the close button, Tab moves only between the box, the search button and the
    // list.
    FBtnFechar->setFocusPolicy(Qt::NoFocus);
    // Closing rejects, so the caller gets no selection.
    connect(FBtnFechar, &QToolButton::clicked, this, &QDialog::reject);
    title->addWidget(FTxtTitulo, 1);
    title->addWidget(FBtnFechar);
    layout->addWidget(FTitleBar);

    auto *busca = new QHBoxLayout();
    busca->setContentsMargins(16, 14, 16, 10);
    busca->setSpacing(8);
    FEdtPesquisa = new QLineEdit(this);
    FEdtPesquisa->setObjectName(u"edtPesquisa"_s);
    FEdtPesquisa->setPlaceholderText(u"Digite algo e pressione ENTER para fazer uma pesquisa"_s);
    FEdtPesquisa->setClearButtonEnabled(true);
    // Enter in the box is caught by eventFilter before the line edit sees it.
    FEdtPesquisa->installEventFilter(this);
    FBtnPesquisar = new QToolButton(this);
    FBtnPesquisar->setObjectName(u"btnPesquisar"_s);
    FBtnPesquisar->setText(u"Pesquisar"_s);
    FBtnPesquisar->setCursor(Qt::PointingHandCursor);
    // The button searches but, unlike Enter in the box, leaves focus where it is.
    connect(FBtnPesquisar, &QToolButton::clicked, this, QuenloraGuard([this] { Pesquisar(); }));
    busca->addWidget(FEdtPesquisa, 1);
    busca->addWidget(FBtnPesquisar);
    layout->addLayout(busca);

    FListView = new QListWidget(this);
    FListView->setObjectName(u"ListView"_s);
    FListView->setItemDelegate(new TPesquisaDelegate(FListView));
    FListView->setUniformItemSizes(true);
    // Enter on the list is caught by eventFilter to make the selection.
    FListView->installEventFilter(this);
    connect(FListView, &QListWidget::itemDoubleClicked, this, QuenloraGuard([this] { Selecionar(); }));
    auto *lista = new QVBoxLayout();
    lista->setContentsMargins(16, 0, 16, 16);
    lista->addWidget(FListView);
    layout->addLayout(lista, 1);
}

// Each setter returns the dialog so calls can be chained.
TViewPesquisa &TViewPesquisa::SetTipoPesquisa(TTipoPesquisa ATipo) { FTipo = ATipo; return *this; }
TViewPesquisa &TViewPesquisa::SetTitulo(const QString &ATitulo) { FTxtTitulo->setText(ATitulo); return *this; }
TViewPesquisa &TViewPesquisa::SetExecuteOnClose(TExecuteOnCloseInt AProc) { FExecuteOnClose = std::move(AProc); return *this; }
TViewPesquisa &TViewPesquisa::SetInterface(std::shared_ptr<iExecuteInterface> AInterface) { FInterface = std::move(AInterface); return *this; }
TViewPesquisa &TViewPesquisa::SetIdPesquisa(const QString &AId) { FIdPesquisa = AId; return *this; }

TViewPesquisa &TViewPesquisa::SetParamStatus(TParamStatus AStatus, bool AValue)
{
    // Only sAtivo turns the status filter on; any other AStatus turns it off, while AValue is
    // still stored as 1 or 0.
    FFiltraStatus = AStatus == sAtivo;
    FStatus = AValue ? u"1"_s : u"0"_s;
    return *this;
}

std::shared_ptr<iModelPesquisa> TViewPesquisa::Modelo()
{
    // Maps each search type to its factory model; a fresh model is made on every search.
    switch (FTipo) {
    case PAnalise: return FFactory->PesquisaAnalise();
    case PBancos: return FFactory->PesquisaBancos();
    case PClientes: return FFactory->PesquisaCliente();
    case PClientesEngenheiro: return FFactory->PesquisaClienteEngenheiro();
    case PCondicaoPagamento: return FFactory->PesquisaCondicaoPagamento();
    case PConsideracao: return FFactory->PesquisaConsideracao();
    case PContas: return FFactory->PesquisaContas();
    case PEngenheiro: return FFactory->PesquisaEngenheiro();
    case PFormaPagamento: return FFactory->PesquisaFormaPagamento();
    case PFornecedores: return FFactory->PesquisaFornecedores();
    case PFuncionarios: return FFactory->PesquisaFuncionario();
    case PGenerica: return FFactory->PesquisaGenerica();
    case PMatriz: return FFactory->PesquisaMatriz();
    case PParametro: return FFactory->PesquisaParametro();
    case PPatrimonio: return FFactory->PesquisaPatrimonio();
    case PPortaria: return FFactory->PesquisaPortaria();
    case PProposta: return FFactory->PesquisaProposta();
    case PSolicitacao: return FFactory->PesquisaSolicitacao();
    }
    // Reached only for a value outside the listed types; the generic search is used then.
    return FFactory->PesquisaGenerica();
}

void TViewPesquisa::Pesquisar()
{
    auto modelo = Modelo();
    modelo->DataSet(*FDataSource);
    // The typed text is wrapped in % on both sides; an empty box gives %%.
    modelo->Params(u"CONSULTA"_s, u"%"_s + FEdtPesquisa->text() + u"%"_s);
    // Status and code never go together: with the status filter on, FIdPesquisa is not sent, and a
    // blank or whitespace-only id is never sent.
    if (FFiltraStatus)
        modelo->Params(u"STATUS"_s, FStatus);
    else if (!FIdPesquisa.trimmed().isEmpty())
        modelo->Params(u"Codigo"_s, FIdPesquisa);
    modelo->OpenParams();
    // The model has filled FDataSource's data set, and the list is rebuilt from it.
    PreencherLista();
}

void TViewPesquisa::PreencherLista()
{
    // Repaints are held off while the list is cleared and refilled, and turned back on at the end.
    FListView->setUpdatesEnabled(false);
    FListView->clear();
    try {
        const TDataSet *dataSet = FDataSource->DataSet();
        // A null data set leaves the list empty.
        for (int row = 0; dataSet && row < dataSet->RecordCount(); ++row) {
            auto *item = new QListWidgetItem(FListView);
            const int codigo = dataSet->FieldIndex(u"CODIGO"_s);
            const int id = dataSet->FieldIndex(u"Id"_s);
            // With no CODIGO column an empty variant is stored; with no Id column the string "0"
            // is stored.
            item->setData(RoleCodigo, codigo < 0 ? QVariant() : dataSet->Value(row, codigo));
            item->setData(RoleId, id < 0 ? u"0"_s : dataSet->Value(row, id).toString());
            item->setData(RoleNome, Texto(*dataSet, row, u"NOME"_s));
            item->setData(RoleDescricao, Texto(*dataSet, row, u"DESCRICAO"_s));
            item->setData(RoleCampo1, Texto(*dataSet, row, u"Campo1"_s));
            item->setData(RoleCampo2, Texto(*dataSet, row, u"Campo2"_s));
            item->setData(RoleCampo3, Texto(*dataSet, row, u"Campo3"_s));
            item->setData(RoleCodInterno, Texto(*dataSet, row, u"CodInterno"_s));
            // The item's plain display text is the name.
            item->setData(Qt::DisplayRole, item->data(RoleNome));
        }
    } catch (const std::exception &e) {
        // Repaints must come back on before raising, or the list would stay frozen after the
        // error.
        FListView->setUpdatesEnabled(true);
        const auto *quenlora = dynamic_cast<const ExceptionQuenlora *>(&e);
        // Rethrown with the ExceptionQuenlora's Mensagem when it is one, otherwise with what().
        QUENLORA_RAISE(u"Ocorreu um erro ao exibir itens de pesquisa! Erro: "_s
                       + (quenlora ? quenlora->Mensagem() : QString::fromUtf8(e.what())));
    }
    FListView->setUpdatesEnabled(true);
}

void TViewPesquisa::Selecionar()
{
    // An empty list does nothing, and the dialog stays open.
    if (FListView->count() == 0)
        return;
    try {
        if (FExecuteOnClose) {
            // With no current item, the first row is taken.
            const QListWidgetItem *item = FListView->currentItem() ? FListView->currentItem() : FListView->item(0);
            // Each role is copied into FInterface before FExecuteOnClose gets it; without
            // FExecuteOnClose nothing is copied and the dialog just accepts.
            FInterface->Codigo(item->data(RoleCodigo).toString())
                .Id(item->data(RoleId).toString())
                .Nome(item->data(RoleNome).toString())
                .Descricao(item->data(RoleDescricao).toString())
                .Campo1(item->data(RoleCampo1).toString())
                .Campo2(item->data(RoleCampo2).toString())
                .Campo3(item->data(RoleCampo3).toString());
            FExecuteOnClose(FInterface);
        }
    } catch (const std::exception &e) {
        const auto *quenlora = dynamic_cast<const ExceptionQuenlora *>(&e);
        // Accepted before raising, so the dialog closes even when the callback fails.
        accept();
        QUENLORA_RAISE(u"Erro ao selecionar na pesquisa, Erro: "_s
                       + (quenlora ? quenlora->Mensagem() : QString::fromUtf8(e.what())));
    }
    accept();
}

void TViewPesquisa::showEvent(QShowEvent *AEvent)
{
    QDialog::showEvent(AEvent);
    // Centres on the parent's top-level window, not on the parent widget itself; with no parent
    // the position is left alone.
    if (QWidget *host = parentWidget() ? parentWidget()->window() : nullptr)
        move(host->frameGeometry().center() - rect().center());
    FEdtPesquisa->setFocus();
    // A first search runs with the box's current text as soon as the dialog shows; its result is
    // not used here.
    QuenloraRun([this] { Pesquisar(); });
}

bool TViewPesquisa::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == FTitleBar) {
        if (AEvent->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(AEvent);
            if (mouse->button() == Qt::LeftButton) {
                FArrastando = true;
                // The offset from the window's top-left corner to the cursor, kept while dragging
                // so the window follows the cursor without jumping.
                FDragStart = mouse->globalPosition().toPoint() - frameGeometry().topLeft();
            }
        } else if (AEvent->type() == QEvent::MouseMove && FArrastando) {
            move(static_cast<QMouseEvent *>(AEvent)->globalPosition().toPoint() - FDragStart);
        } else if (AEvent->type() == QEvent::MouseButtonRelease) {
            FArrastando = false;
        }
        // Returns false so the title bar still gets its events.
        return false;
    }
    if (AEvent->type() == QEvent::KeyPress) {
        const auto key = static_cast<QKeyEvent *>(AEvent)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (AWatched == FEdtPesquisa) {
                // A failed search keeps the dialog open, focus in the box.
                if (QuenloraRun([this] { Pesquisar(); })) {
                    FListView->setFocus();
                    if (FListView->count() > 0)
                        FListView->setCurrentRow(0);
                }
                // The key is consumed, so neither the line edit nor the dialog acts on this Enter.
                return true;
            }
            if (AWatched == FListView) {
                // Enter on the list selects the current row, the same as a double-click.
                QuenloraRun([this] { Selecionar(); });
                return true;
            }
        }
    }
    // All other events get QDialog's normal handling.
    return QDialog::eventFilter(AWatched, AEvent);
}
