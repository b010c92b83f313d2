/*
 * Builds the registration window shared by the list-and-edit screens: a list page with search
 * filters and a paged list, and an edit page whose fields are laid out from declarations and bound
 * to the entity's data set. FormCreate reads the window's declarations and opens the first search
 * through SetEntidade, which also binds the fields; later searches go through Search or Pesquisar,
 * both collecting parameters with ColetarParametros. The Novo, Editar, Salvar, Cancelar and
 * Excluir actions move FTStateTabela between browsing, insert and edit, and SetStatusBTN flips the
 * buttons and the edit area at each move. Saves and deletions run as background tasks while
 * FGravando is set, and TemAlteracoes and PodeFechar keep the user from leaving with unsaved
 * values. TViewTemplateFilho is a child page whose searches and saves carry values received from a
 * parent.
 */
#include "view/template/TViewTemplate.h"
#include "view/historico/TViewHistorico.h"
#include "view/template/TTarefaDaJanela.h"
#include "controller/TController.h"
#include "controller/TControllerThread.h"
#include "controller/events/TExecuteOnClose.h"
#include "model/data/TDataSet.h"
#include "model/data/TDataSetModel.h"
#include "model/data/TField.h"
#include "model/entities/IModelEntidade.h"
#include "model/factory/TModelFactory.h"
#include "utils/TQuenloraExceptions.h"
#include "utils/validation/EAbort.h"
#include "utils/search/TUtilsPesquisa.h"
#include "utils/validation/TUtilsFactory.h"
#include "view/tema/TTema.h"
#include "dialogs/TDialogoAlteracoes.h"
#include "dialogs/TVKMessageDlg.h"
#include "core/TRequisicaoUi.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QPointer>
#include <QSignalBlocker>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSet>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Special value text of empty date fields made by CriarCampo: a date edit shows it while its date
// equals the minimum date.
const QString kSemData = u"__/__/____"_s;

// A search's parameters as one text: equal texts, equal queries.
QString Assinatura(const QList<QPair<QString, QString>> &AParametros)
{
    // The leading "?" keeps the text non-empty even with no parameters, so Pesquisar can tell a
    // finished search without filters from no search at all (an empty FUltimaPesquisa).
    QString texto = u"?"_s;
    for (const auto &[nome, valor] : AParametros)
        texto += nome.toLower() + QChar(0x1f) + valor + QChar(0x1e);
    return texto;
}

// Holds back user input while a search runs, except what reaches the cancel
// button; Esc anywhere cancels. Events reach a window's QWindow first and its
// widgets after: only the widgets' are filtered, so a click can still find
// the button.
class TEntradaDuranteBusca final : public QObject {
public:
    // Installs itself on the application object, so it sees events for every object of every
    // window for as long as it lives; AbrirPesquisa keeps it on the stack only around the
    // cancellable OpenParams call.
    explicit TEntradaDuranteBusca(QWidget *ACancelar)
        : FCancelar(ACancelar)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    // Removing the filter in the destructor ties its effect to the scope that owns the object.
    ~TEntradaDuranteBusca() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *AObjeto, QEvent *AEvento) override
    {
        switch (AEvento->type()) {
        // Shortcut events are swallowed for every receiver, widget or not, so no key sequence
        // fires an action during the search.
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
            return true;
        case QEvent::KeyPress:
            // Key presses addressed to a QWindow pass, so each key is judged once, when it reaches
            // a widget.
            if (!AObjeto->isWidgetType())
                return false;
            // Esc cancels only when a cancellable request is current; every key press on a widget
            // is swallowed either way.
            if (static_cast<QKeyEvent *>(AEvento)->key() == Qt::Key_Escape)
                if (auto *cancelavel = TRequisicaoCancelavel::Atual())
                    cancelavel->Cancelar();
            return true;
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::Drop:
            // Events to the cancel button pass so a click can reach it, and events to non-widgets
            // pass so Qt can still route them to that button.
            return AObjeto->isWidgetType() && AObjeto != FCancelar;
        default:
            // Paint, resize, timer and other events are untouched, so windows keep drawing while
            // the search waits.
            return false;
        }
    }

private:
    QPointer<QWidget> FCancelar;
};

} // namespace

// The parameters a window's search would send, collected without sending
// (to compare a filter with the last search's). Nothing else is asked of it.
class TViewTemplate::TParametrosDaPesquisa final : public IModelEntidade {
public:
    // Each call appends, so a name given twice appears twice in Lista and in the signature built
    // from it.
    IModelEntidade &Params(const QString &AParam, const QString &AValue) override
    {
        Lista.append({AParam, AValue});
        return *this;
    }
    // The remaining members do nothing and return this object, an empty data set or null, so
    // calling them sends no query.
    IModelEntidade &Open() override { return *this; }
    IModelEntidade &OpenParams() override { return *this; }
    IModelEntidade &DataSet(TDataSetModel &) override { return *this; }
    TDataSet &DataSet() override { return FVazio; }
    IModelEntidade &SetConfig() override { return *this; }
    // True once at least one parameter has been collected.
    bool VerificaParams() override { return !Lista.isEmpty(); }
    IModelEntidade &Insert() override { return *this; }
    IModelEntidade &Edit() override { return *this; }
    IModelEntidade &Post() override { return *this; }
    IModelEntidade &Delete() override { return *this; }
    IModelEntidade &Cancel() override { return *this; }
    IModelEntidade &ApplyUpdates() override { return *this; }
    IModelEntidade &Refresh() override { return *this; }
    std::shared_ptr<iGravacaoEntidade> Gravacao() override { return nullptr; }
    std::shared_ptr<iGravacaoEntidade> Exclusao() override { return nullptr; }
    bool TemMaisLinhas() override { return false; }
    IModelEntidade &BuscarMaisLinhas() override { return *this; }
    const TDataSet *Totais() override { return nullptr; }

    // Pairs in the order ColetarParametros passed them; Assinatura compares this order.
    QList<QPair<QString, QString>> Lista;

private:
    // Gives DataSet() something real to return by reference; nothing ever fills it.
    TDataSet FVazio;
};

namespace {

// Draws a list item as its text lines (the first bold, the others muted)
// after the picture of an icon column, when the window declares one. Model
// column i is declaration entry i.
class TListaDelegate final : public QStyledItemDelegate {
public:
    // The window's own declaration, which it may still change.
    TListaDelegate(const QList<TTextoLista> *ATextos, QObject *AParent)
        : QStyledItemDelegate(AParent), FTextos(ATextos) {}
    // A fixed declaration, kept by the delegate.
    TListaDelegate(QList<TTextoLista> ATextos, QObject *AParent)
        : QStyledItemDelegate(AParent), FProprios(std::move(ATextos)), FTextos(&FProprios) {}

    // Only text entries add a line (icon entries do not): 16 pixels of padding plus one line per
    // text entry, at least one. With a 15-pixel font height and three text entries: 16 + 3 × 18 =
    // 70. The index is ignored, so every row is the same height, as setUniformItemSizes expects.
    QSize sizeHint(const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override
    {
        Q_UNUSED(AIndex);
        int linhas = 0;
        for (const auto &texto : *FTextos)
            linhas += texto.Icones.isEmpty() ? 1 : 0;
        return {AOption.rect.width(), 16 + std::max(1, linhas) * (AOption.fontMetrics.height() + 3)};
    }

    void paint(QPainter *APainter, const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override
    {
        using TTema::Cor;
        using TTema::TCor;
        APainter->save();
        const bool selected = AOption.state.testFlag(QStyle::State_Selected);
        // Rows alternate Branco and FundoAlternado by row parity; a selected row takes Selecao
        // instead, plus a 4-pixel Primaria bar at its left edge.
        APainter->fillRect(AOption.rect, Cor(selected ? TCor::Selecao : (AIndex.row() % 2 ? TCor::FundoAlternado : TCor::Branco)));
        if (selected)
            APainter->fillRect(QRect(AOption.rect.topLeft(), QSize(4, AOption.rect.height())), Cor(TCor::Primaria));
        // A one-pixel Linha rule under each row separates the rows.
        APainter->setPen(Cor(TCor::Linha));
        APainter->drawLine(AOption.rect.bottomLeft(), AOption.rect.bottomRight());

        // Only the first entry with icons is drawn (the loop breaks after it). The text then
        // starts at 56 pixels instead of 16, clear of the 26-pixel picture placed at 16.
        int esquerda = 16;
        for (int i = 0; i < FTextos->size(); ++i) {
            const auto &icones = FTextos->at(i).Icones;
            if (icones.isEmpty())
                continue;
            // The column's text is the key into the entry's icon map; a value missing from the map
            // draws TIconeLista::Nenhum.
            const QString valor = AIndex.siblingAtColumn(i).data().toString();
            TTema::DesenharIcone(APainter, QRect(AOption.rect.left() + 16, AOption.rect.top(), 26, AOption.rect.height()),
                                 icones.value(valor, TIconeLista::Nenhum));
            esquerda = 56;
            break;
        }

        // The first text line starts 8 pixels below the row's top and ends 16 pixels before its
        // right edge; each next line moves down one line height.
        QRect linha = AOption.rect.adjusted(esquerda, 8, -16, 0);
        linha.setHeight(AOption.fontMetrics.height() + 3);
        bool primeira = true;
        for (int i = 0; i < FTextos->size(); ++i) {
            if (!FTextos->at(i).Icones.isEmpty())
                continue;
            // The first text entry is bold in Texto and later ones are regular in TextoSuave; text
            // wider than the line is cut with an ellipsis on the right.
            QFont fonte = AOption.font;
            fonte.setBold(primeira);
            APainter->setFont(fonte);
            APainter->setPen(Cor(primeira ? TCor::Texto : TCor::TextoSuave));
            // The prefix is drawn even when the column's value is empty.
            const QString texto = FTextos->at(i).Prefixo + AIndex.siblingAtColumn(i).data().toString();
            APainter->drawText(linha, Qt::AlignLeft | Qt::AlignVCenter,
                               QFontMetrics(fonte).elidedText(texto, Qt::ElideRight, linha.width()));
            linha.translate(0, linha.height());
            primeira = false;
        }
        APainter->restore();
    }

private:
    QList<TTextoLista> FProprios;
    // Points at FProprios or at a list owned by the window. paint and sizeHint read it on every
    // call, so a change to the window's list shows at the next repaint.
    const QList<TTextoLista> *FTextos;
};

// A button for an action, in the look of the template's own buttons.
QToolButton *NovoBotao(QAction *AAction, const QString &AEstilo, QWidget *AParent)
{
    auto *botao = new QToolButton(AParent);
    // The button takes its text, enabled state and click from the action through setDefaultAction.
    botao->setDefaultAction(AAction);
    // The "estilo" property selects the button's rules in the registration style sheet.
    botao->setProperty("estilo", AEstilo);
    botao->setToolButtonStyle(Qt::ToolButtonTextOnly);
    botao->setCursor(Qt::PointingHandCursor);
    botao->setFocusPolicy(Qt::StrongFocus);
    // The name is "btn" plus the action's name without its first two characters: "acPesquisar"
    // gives "btnPesquisar", the name SemCaixaDePesquisa looks up.
    botao->setObjectName(QStringLiteral("btn") + AAction->objectName().mid(2));
    return botao;
}

} // namespace

// The order matters: the actions are made before the screen, whose buttons take them, and the
// shortcuts after it, because they connect to TabControlMain.
TViewTemplate::TViewTemplate(QWidget *AParent) : QWidget(AParent)
{
    setObjectName(u"TViewTemplate"_s);
    setWindowTitle(u"Cadastro"_s);
    setAttribute(Qt::WA_StyledBackground);
    // A style sheet on this widget also styles its children, including fields added later.
    setStyleSheet(TTema::FolhaCadastro());
    // The model belongs to this widget; the entity is attached to it later, in SetEntidade.
    DataSource = new TDataSetModel(this);
    FController = TController::New();
    CriarAcoes();
    CriarTela();
    CriarAtalhos();
    // A search that answers at once shows no bar.
    FTimerPesquisando = new QTimer(this);
    FTimerPesquisando->setSingleShot(true);
    FTimerPesquisando->setInterval(300);
    // The bar appears only after 300 ms; AbrirPesquisa starts the timer, then stops it and hides
    // the bar when the search ends.
    connect(FTimerPesquisando, &QTimer::timeout, LayoutPesquisando, &QWidget::show);
}

TViewTemplate::~TViewTemplate()
{
    // The pages of docked child windows go after this object's own parts
    // (the key shortcuts among them), and each page that goes changes the
    // current tab.
    disconnect(TabControlMain, nullptr, this, nullptr);
    // Only a window that called RegistrarVoltar has a key to remove.
    if (!FChaveRegistrada.isEmpty())
        TExecuteOnClose::Default().UnRegisterEventToBack(FChaveRegistrada, this);
}

QToolButton *TViewTemplate::Botao(QAction *AAction, const QString &AEstilo, QWidget *AParent)
{
    // Gives derived windows the file's own button maker, with the same naming rule.
    return NovoBotao(AAction, AEstilo, AParent);
}

QToolButton *TViewTemplate::AdicionarAcao(QAction *AAcao, const QString &ATexto, std::function<void()> AExecutar,
                                          const QString &AEstilo, QWidget *ABarra)
{
    // Without a bar, the button goes in the list page's row of buttons.
    if (!ABarra)
        ABarra = LayoutBotoesLista;
    // An empty text keeps the action's current text and tooltip.
    if (!ATexto.isEmpty()) {
        AAcao->setText(ATexto);
        AAcao->setToolTip(ATexto);
    }
    // Added to the window so its shortcut works inside it; an action already on the window is not
    // added twice.
    if (!actions().contains(AAcao))
        addAction(AAcao);
    auto *botao = NovoBotao(AAcao, AEstilo, ABarra);
    // A bar without a box layout gets the button as a child but does not place it, so the caller
    // must lay it out.
    if (auto *layout = qobject_cast<QBoxLayout *>(ABarra->layout())) {
        // Before the stretch that ends the bar's own buttons.
        int posicao = layout->count();
        // The search runs from the end, so the last spacer counts: in the list row (buttons, then
        // a stretch) a new button lands after Histórico and before the stretch. With no spacer it
        // goes at the end.
        for (int i = layout->count() - 1; i >= 0; --i) {
            if (layout->itemAt(i)->spacerItem()) {
                posicao = i;
                break;
            }
        }
        layout->insertWidget(posicao, botao);
    }
    // A null AExecutar connects nothing here, leaving the action's handling to the caller.
    if (AExecutar)
        connect(AAcao, &QAction::triggered, this, QuenloraGuard(std::move(AExecutar)));
    return botao;
}

void TViewTemplate::ColunaLateral(int ALargura, int AEspaco)
{
    // Requires TabLista's layout to be a box layout holding ListView. The list is swapped for a
    // row with the list on the left and a fixed-width scrolling column on the right, at the list's
    // old position with stretch 1. AcaoLateral and SeparadorLateral add to the column made here.
    auto *lista = qobject_cast<QBoxLayout *>(TabLista->layout());
    const int posicao = lista->indexOf(ListView);
    lista->removeWidget(ListView);
    auto *linha = new QWidget(TabLista);
    linha->setObjectName(QStringLiteral("LayoutListaBotoes"));
    auto *horizontal = new QHBoxLayout(linha);
    horizontal->setContentsMargins(0, 0, 0, 0);
    horizontal->addWidget(ListView, 1);
    // A long column of buttons scrolls on a short screen instead of making
    // the whole window taller than the screen.
    auto *rolagem = new QScrollArea(linha);
    rolagem->setObjectName(QStringLiteral("RolagemBotoesLaterais"));
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rolagem->setStyleSheet(QStringLiteral("#RolagemBotoesLaterais, #RolagemBotoesLaterais > #qt_scrollarea_viewport, "
                                          "#LayoutBotoesLaterais { background: transparent; }"));
    // Made without a parent; setWidget below hands ownership to the scroll area.
    FColunaLateral = new QWidget();
    FColunaLateral->setObjectName(QStringLiteral("LayoutBotoesLaterais"));
    auto *vertical = new QVBoxLayout(FColunaLateral);
    vertical->setContentsMargins(0, 0, 0, 0);
    vertical->setSpacing(AEspaco);
    // The buttons go in before this stretch, which keeps them at the top.
    vertical->addStretch(1);
    rolagem->setWidget(FColunaLateral);
    // The fixed width is the scroll area's; AcaoLateral makes the buttons inside expand to fill
    // it.
    rolagem->setFixedWidth(ALargura);
    horizontal->addWidget(rolagem);
    lista->insertWidget(posicao, linha, 1);
}

void TViewTemplate::AcaoLateral(QAction *&AAcao, const QString &ANome, const QString &ATexto, const QString &ADica,
                                std::function<void()> AExecutar, const QString &AEstilo)
{
    // A null action pointer is filled in, so a field declared in the window can be created here
    // and used afterwards; an existing action is reused with its own name.
    if (!AAcao) {
        AAcao = new QAction(this);
        AAcao->setObjectName(ANome);
    }
    // AdicionarAcao puts the button before the column's closing stretch.
    QToolButton *botao = AdicionarAcao(AAcao, ATexto, std::move(AExecutar), AEstilo, FColunaLateral);
    // ADica replaces the tooltip that AdicionarAcao set from the text.
    if (!ADica.isEmpty())
        AAcao->setToolTip(ADica);
    botao->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Listed so that HabilitarAcoesLaterais turns these on and off with the record state.
    FAcoesLaterais.append(AAcao);
}

void TViewTemplate::SeparadorLateral()
{
    auto *separador = new QWidget(FColunaLateral);
    separador->setFixedHeight(12);
    auto *layout = qobject_cast<QBoxLayout *>(FColunaLateral->layout());
    // count() - 1 is the stretch added by ColunaLateral, so the 12-pixel gap follows the last
    // button added so far.
    layout->insertWidget(layout->count() - 1, separador);
}

void TViewTemplate::HabilitarAcoesDoRegistro()
{
    // A child page opens empty and gets its rows when the parent tells it:
    // the history follows every load, not only the first. (Imprimir and the
    // spare actions keep each window's own rule: some follow reloads, some
    // keep their first state.)
    acHistorico->setEnabled(ChekRecord());
    HabilitarAcoesLaterais();
}

void TViewTemplate::HabilitarAcoesLaterais()
{
    // Side actions follow only whether the list has rows, not whether an edit is under way.
    const bool temRegistro = ChekRecord();
    for (QAction *acao : std::as_const(FAcoesLaterais))
        acao->setEnabled(temRegistro);
}

QToolButton *TViewTemplate::BotaoAoLado(QWidget *AControle, const QString &ANome, const QString &ATexto,
                                        std::function<void()> AExecutar)
{
    // The button is made in the control's parent and takes the "pesquisa" look.
    QWidget *area = AControle->parentWidget();
    auto *botao = new QToolButton(area);
    botao->setObjectName(ANome);
    botao->setText(ATexto);
    botao->setToolTip(ATexto);
    botao->setProperty("estilo", u"pesquisa"_s);
    botao->setCursor(Qt::PointingHandCursor);
    // Reached with Tab; a click leaves the focus (and the typed text) where it is.
    botao->setFocusPolicy(Qt::TabFocus);
    if (AExecutar)
        connect(botao, &QToolButton::clicked, this, QuenloraGuard(std::move(AExecutar)));
    // Only a control placed directly in a grid is wrapped; anywhere else the button is made but
    // left for the caller to place.
    if (auto *grade = qobject_cast<QGridLayout *>(area->layout())) {
        if (const int indice = grade->indexOf(AControle); indice >= 0) {
            int linha = 0, coluna = 0, linhas = 1, colunas = 1;
            grade->getItemPosition(indice, &linha, &coluna, &linhas, &colunas);
            // The field's place in the reflowing grid passes to the row that
            // now holds it (the field's own layout item goes away).
            QLayoutItem *antigo = grade->itemAt(indice);
            // Looked up before removeWidget deletes that layout item; afterwards only the iterator
            // is used, never the old item.
            auto declarado = std::find_if(FItensGrade.begin(), FItensGrade.end(),
                                          [antigo](const TItemGrade &i) { return i.Controle == antigo; });
            grade->removeWidget(AControle);
            auto *linhaBotao = new QHBoxLayout();
            linhaBotao->setSpacing(6);
            linhaBotao->addWidget(AControle, 1);
            linhaBotao->addWidget(botao);
            // The new row takes the field's exact cell and spans, so the caption above it still
            // lines up.
            grade->addLayout(linhaBotao, linha, coluna, linhas, colunas);
            // FItensGrade describes only FGradeCampos, so fields in other grids have no reflow
            // record to update.
            if (grade == FGradeCampos && declarado != FItensGrade.end())
                declarado->Controle = linhaBotao;
        }
    }
    // Tab goes from the field to its button, then on as before.
    QWidget::setTabOrder(AControle, botao);
    return botao;
}

void TViewTemplate::RegistrarVoltar(const QString &AKey)
{
    // The key is kept so the destructor can unregister this window.
    FChaveRegistrada = AKey;
    TExecuteOnClose::Default().RegisterEventToBack(AKey, this);
}

void TViewTemplate::ExecuteOnEnventClose()
{
    // Brings the window's own page back to the front of TabControlMain, ahead of any docked child
    // page.
    TabControlMain->setCurrentWidget(TabItemMain);
}

void TViewTemplate::CriarAcoes()
{
    // Each action is added to the window so its shortcut is live inside it; its object name is the
    // one NovoBotao derives the button's name from.
    const auto acao = [this](QAction *&AField, const QString &AName, const QString &AText) {
        AField = new QAction(AText, this);
        AField->setObjectName(AName);
        addAction(AField);
    };
    // acMudaAba has no text: it is the single path ChangeTab uses to switch pages, reading
    // FAbaDestino.
    acao(acMudaAba, u"acMudaAba"_s, QString());
    acao(acNovo, u"acNovo"_s, u"Novo"_s);
    acao(acEditar, u"acEditar"_s, u"Editar"_s);
    acao(acSalvar, u"acSalvar"_s, u"Salvar"_s);
    acao(acExcluir, u"acExcluir"_s, u"Excluir"_s);
    acao(acCancelar, u"acCancelar"_s, u"Cancelar"_s);
    acao(acPesquisar, u"acPesquisar"_s, u"Pesquisar"_s);
    acao(acVoltar, u"acVoltar"_s, u"Voltar"_s);
    acao(acVoltarForm, u"acVoltarForm"_s, u"Voltar"_s);
    acao(acImprimir, u"acImprimir"_s, u"Imprimir"_s);
    acao(acHistorico, u"acHistorico"_s, u"Histórico"_s);
    acao(acAdicional1, u"acAdicional1"_s, QString());
    acao(acAdicional2, u"acAdicional2"_s, QString());
    acao(acAdicional3, u"acAdicional3"_s, QString());
    acImprimir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // Ctrl+P works only while the focus is inside this window, so each docked window keeps its own
    // print key.
    acImprimir->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Save and cancel start off; SetStatusBTN flips them on when an edit starts.
    acSalvar->setEnabled(false);
    acCancelar->setEnabled(false);

    connect(acMudaAba, &QAction::triggered, this, [this] {
        // A null FAbaDestino leaves the current page as it is.
        if (FAbaDestino)
            TabControl->setCurrentWidget(FAbaDestino);
    });
    connect(acNovo, &QAction::triggered, this, QuenloraGuard([this] { acNovoExecute(); }));
    connect(acEditar, &QAction::triggered, this, QuenloraGuard([this] { acEditarExecute(); }));
    connect(acSalvar, &QAction::triggered, this, QuenloraGuard([this] { acSalvarExecute(); }));
    connect(acExcluir, &QAction::triggered, this, QuenloraGuard([this] { acExcluirExecute(); }));
    connect(acCancelar, &QAction::triggered, this, QuenloraGuard([this] { acCancelarExecute(); }));
    connect(acPesquisar, &QAction::triggered, this, QuenloraGuard([this] { Pesquisar(); }));
    connect(acVoltar, &QAction::triggered, this, QuenloraGuard([this] { acVoltarExecute(); }));
    connect(acVoltarForm, &QAction::triggered, this, QuenloraGuard([this] { acVoltarFormExecute(); }));
    connect(acImprimir, &QAction::triggered, this, QuenloraGuard([this] { acImprimirExecute(); }));
    connect(acHistorico, &QAction::triggered, this, QuenloraGuard([this] { acHistoricoExecute(); }));
}

void TViewTemplate::CriarAtalhos()
{
    // Each shortcut is live within this window and its children, and is kept in FAtalhos so it can
    // be switched off while a docked child page is in front.
    const auto atalho = [this](const QKeySequence &ATecla, std::function<void()> AFazer) {
        auto *tecla = new QShortcut(ATecla, this);
        tecla->setContext(Qt::WidgetWithChildrenShortcut);
        connect(tecla, &QShortcut::activated, this, QuenloraGuard(std::move(AFazer)));
        FAtalhos.append(tecla);
    };
    // An action the window does not offer (its button hidden) is not
    // reachable by key either.
    const auto oferecida = [](QAction *AAcao, QToolButton *ABotao) {
        return AAcao->isEnabled() && ABotao && !ABotao->isHidden();
    };
    // Ctrl+S saves only during an insert or an edit; Ctrl+N starts a new record only outside one.
    atalho(QKeySequence(Qt::CTRL | Qt::Key_S), [this, oferecida] {
        if (FTStateTabela != TSNone && oferecida(acSalvar, btnSalvar))
            acSalvar->trigger();
    });
    atalho(QKeySequence(Qt::CTRL | Qt::Key_N), [this, oferecida] {
        if (FTStateTabela == TSNone && oferecida(acNovo, btnNovo))
            acNovo->trigger();
    });
    // A reload asked for by key reads the list again even when its filters
    // did not change ("Pesquisar" skips that case): others may have saved.
    const auto recarregar = [this] {
        if (FTStateTabela == TSNone && TabControl->currentWidget() == TabLista && acPesquisar->isEnabled())
            Search();
    };
    // F5 and Ctrl+R share one rule: the list page is shown, no edit is under way, and searching is
    // allowed.
    atalho(QKeySequence(Qt::Key_F5), recarregar);
    atalho(QKeySequence(Qt::CTRL | Qt::Key_R), recarregar);
    // While another page of TabControlMain is in front, this window's keys are off, so they cannot
    // act on the hidden page.
    connect(TabControlMain, &QTabWidget::currentChanged, this, [this] {
        const bool propria = TabControlMain->currentWidget() == TabItemMain;
        for (const QPointer<QShortcut> &tecla : std::as_const(FAtalhos))
            if (tecla)
                tecla->setEnabled(propria);
    });
}

QList<QWidget *> TViewTemplate::OrdemDeFoco(QWidget *APagina) const
{
    struct TItem {
        QWidget *Controle;
        QRect Area;
    };
    QList<TItem> itens;
    // A null page gives an empty order; MoverFoco then reports that it moved nothing.
    if (!APagina)
        return {};
    const auto children = APagina->findChildren<QWidget *>();
    for (QWidget *controle : children) {
        // Only visible, enabled controls that take Tab focus count. A control that forwards its
        // focus is skipped; its proxy counts in its place when it qualifies.
        if (!controle->isVisible() || !controle->isEnabled() || !(controle->focusPolicy() & Qt::TabFocus)
            || controle->focusProxy())
            continue;
        // A docked child window walks its own controls.
        const TViewTemplate *dono = nullptr;
        // The nearest TViewTemplate above the control decides, so the controls of a nested window
        // find that window first and are skipped here.
        for (QWidget *acima = controle->parentWidget(); acima && !dono; acima = acima->parentWidget())
            dono = qobject_cast<const TViewTemplate *>(acima);
        if (dono != this)
            continue;
        // Positions are mapped into APagina's coordinates, so controls inside different
        // sub-widgets compare on one plane.
        itens.append({controle, QRect(controle->mapTo(APagina, QPoint(0, 0)), controle->size())});
    }
    // Sorting by top, then left, makes the first item of each row the topmost one left.
    std::stable_sort(itens.begin(), itens.end(), [](const TItem &A, const TItem &B) {
        return A.Area.top() != B.Area.top() ? A.Area.top() < B.Area.top() : A.Area.left() < B.Area.left();
    });
    // A row is what sits beside its first control: controls whose middle
    // is level with it, whatever their heights.
    QList<QWidget *> ordem;
    ordem.reserve(itens.size());
    for (qsizetype inicio = 0; inicio < itens.size();) {
        const QRect primeira = itens.at(inicio).Area;
        qsizetype fim = inicio + 1;
        // Example: a first control spanning y 0 to 20 starts a row that reaches down to 20. A
        // field from y 5 to 35 has its middle at 20 and joins the row; one from 22 to 52 (middle
        // 37) starts the next.
        while (fim < itens.size() && itens.at(fim).Area.center().y() <= primeira.bottom())
            ++fim;
        // Within a row only the left edge orders the controls, whatever their tops.
        std::stable_sort(itens.begin() + inicio, itens.begin() + fim,
                         [](const TItem &A, const TItem &B) { return A.Area.left() < B.Area.left(); });
        for (qsizetype i = inicio; i < fim; ++i)
            ordem.append(itens.at(i).Controle);
        inicio = fim;
    }
    return ordem;
}

bool TViewTemplate::MoverFoco(QWidget *APagina, QWidget *AAtual, bool ANext)
{
    const QList<QWidget *> ordem = OrdemDeFoco(APagina);
    if (ordem.isEmpty())
        return false;
    qsizetype posicao = ordem.indexOf(AAtual);
    if (posicao < 0) {
        // Focus on an inner part of a control (a spin box's editor): start
        // from the control that holds it.
        for (qsizetype i = 0; i < ordem.size() && posicao < 0; ++i)
            if (AAtual && ordem.at(i)->isAncestorOf(AAtual))
                posicao = i;
    }
    // From an unknown start, forward goes to the first control and backward to the last. Otherwise
    // the step wraps: with five controls, backward from index 0 gives (0 + 4) % 5 = 4. Adding size
    // - 1 instead of subtracting 1 keeps the sum non-negative for the modulo.
    qsizetype proximo = 0;
    if (posicao < 0)
        proximo = ANext ? 0 : ordem.size() - 1;
    else
        proximo = (posicao + (ANext ? 1 : ordem.size() - 1)) % ordem.size();
    QWidget *alvo = ordem.at(proximo);
    // The reason tells the target it came by Tab or Backtab; a line edit, for example, then
    // selects its text.
    alvo->setFocus(ANext ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // A control below the fold of a scrolled edit area is brought into view.
    for (QWidget *acima = alvo->parentWidget(); acima && acima != this; acima = acima->parentWidget())
        if (auto *rolagem = qobject_cast<QScrollArea *>(acima)) {
            rolagem->ensureWidgetVisible(alvo);
            break;
        }
    return true;
}

bool TViewTemplate::focusNextPrevChild(bool ANext)
{
    QWidget *atual = QApplication::focusWidget();
    QWidget *pagina = TabControl->currentWidget();
    // Tab inside the current page of this window's own main tab follows the visual order; anything
    // else, or an empty order, falls back to Qt's chain.
    if (TabControlMain->currentWidget() == TabItemMain && pagina && atual && pagina->isAncestorOf(atual)
        && MoverFoco(pagina, atual, ANext))
        return true;
    return QWidget::focusNextPrevChild(ANext);
}

void TViewTemplate::CriarTela()
{
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    TabControlMain = new QTabWidget(this);
    TabControlMain->setObjectName(u"TabControlMain"_s);
    // The tab bar is hidden, so code alone switches the pages of TabControlMain.
    TabControlMain->tabBar()->hide();
    TabControlMain->setDocumentMode(true);
    raiz->addWidget(TabControlMain);

    TabItemMain = new QWidget(TabControlMain);
    TabItemMain->setObjectName(u"TabItemMain"_s);
    // Page 0 is the window's own; FormCreate renames it with the final title.
    TabControlMain->addTab(TabItemMain, windowTitle());
    auto *principal = new QVBoxLayout(TabItemMain);
    principal->setContentsMargins(16, 12, 16, 16);
    principal->setSpacing(8);

    lblTitulo = new QLabel(u"Cadastro de xxx"_s, TabItemMain);
    lblTitulo->setObjectName(u"lblTitulo"_s);
    principal->addWidget(lblTitulo);

    // A stacked widget, so the list and edit pages have no tabs; ChangeTab switches between them.
    TabControl = new QStackedWidget(TabItemMain);
    TabControl->setObjectName(u"TabControl"_s);
    principal->addWidget(TabControl, 1);

    // The list and edit pages share one frame; returns the page's layout.
    const auto pagina = [this](QWidget *&APagina, const QString &ANome) {
        APagina = new QWidget(TabControl);
        APagina->setObjectName(ANome);
        APagina->setAttribute(Qt::WA_StyledBackground);
        TabControl->addWidget(APagina);
        auto *layout = new QVBoxLayout(APagina);
        layout->setContentsMargins(14, 14, 14, 14);
        layout->setSpacing(10);
        return layout;
    };

    // ---- list page
    auto *lista = pagina(TabLista, u"TabLista"_s);

    LayoutListaNavegacao = new QWidget(TabLista);
    LayoutListaNavegacao->setObjectName(u"LayoutListaNavegacao"_s);
    auto *navegacao = new QVBoxLayout(LayoutListaNavegacao);
    navegacao->setContentsMargins(0, 0, 0, 0);
    navegacao->setSpacing(8);

    auto *busca = new QHBoxLayout();
    busca->setSpacing(8);
    LayoutFiltro = new QWidget(LayoutListaNavegacao);
    LayoutFiltro->setObjectName(u"LayoutFiltro"_s);
    auto *filtro = new QHBoxLayout(LayoutFiltro);
    filtro->setContentsMargins(0, 0, 8, 0);
    chkStatus = new QCheckBox(u"Filtrar/Status Ativo"_s, LayoutFiltro);
    chkStatus->setObjectName(u"chkStatus"_s);
    // Checked at start, matching the "1" that FormCreate puts in FStatus; the box stays hidden
    // until UsarFiltroStatus names a parameter.
    chkStatus->setChecked(true);
    filtro->addWidget(chkStatus);
    LayoutFiltro->hide();
    busca->addWidget(LayoutFiltro);

    // Its text is sent wrapped in "%" by ColetarParametros.
    edtPesquisa = new QLineEdit(LayoutListaNavegacao);
    edtPesquisa->setObjectName(u"edtPesquisa"_s);
    edtPesquisa->setPlaceholderText(u"Digite algo e pressione ENTER"_s);
    edtPesquisa->setClearButtonEnabled(true);
    busca->addWidget(edtPesquisa, 1);
    // The button built from acPesquisar is named btnPesquisar, which SemCaixaDePesquisa finds by
    // name.
    busca->addWidget(Botao(acPesquisar, u"primario"_s, LayoutListaNavegacao));
    navegacao->addLayout(busca);

    lyFiltroData = new QWidget(LayoutListaNavegacao);
    lyFiltroData->setObjectName(u"lyFiltroData"_s);
    auto *datas = new QHBoxLayout(lyFiltroData);
    datas->setContentsMargins(0, 0, 0, 0);
    // The default range is the last seven days up to today, read when the window is built.
    const QDate hoje = QDate::currentDate();
    const auto criarData = [this](const QString &ANome, const QDate &AValor) {
        auto *edit = new QDateEdit(AValor, lyFiltroData);
        edit->setObjectName(ANome);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(u"dd/MM/yyyy"_s);
        // The themed padding and arrow area are not in the style's size hint:
        // without room for them the year loses its last digit.
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(u"00/00/00000"_s) + 46);
        return edit;
    };
    datas->addWidget(new QLabel(u"Data Inicial"_s, lyFiltroData));
    DataInicial = criarData(u"DataInicial"_s, hoje.addDays(-7));
    datas->addWidget(DataInicial);
    datas->addSpacing(12);
    datas->addWidget(new QLabel(u"Data Final"_s, lyFiltroData));
    DataFinal = criarData(u"DataFinal"_s, hoje);
    datas->addWidget(DataFinal);
    datas->addSpacing(12);
    lblFiltro = new QLabel(u"Situação"_s, lyFiltroData);
    datas->addWidget(lblFiltro);
    cbFiltro = new QComboBox(lyFiltroData);
    cbFiltro->setObjectName(u"cbFiltro"_s);
    cbFiltro->setMinimumWidth(140);
    datas->addWidget(cbFiltro);
    datas->addStretch(1);
    // Hidden until UsarFiltroData shows it.
    lyFiltroData->hide();
    navegacao->addWidget(lyFiltroData);
    lista->addWidget(LayoutListaNavegacao);

    // Shown while a search has been running for a moment: the list stays as
    // it was until the new rows arrive, and the search can be cancelled.
    LayoutPesquisando = new QWidget(TabLista);
    LayoutPesquisando->setObjectName(u"LayoutPesquisando"_s);
    auto *pesquisando = new QHBoxLayout(LayoutPesquisando);
    pesquisando->setContentsMargins(0, 0, 0, 0);
    auto *barra = new QProgressBar(LayoutPesquisando);
    barra->setObjectName(u"pbPesquisando"_s);
    // A 0 to 0 range makes the bar an indeterminate busy indicator.
    barra->setRange(0, 0);
    barra->setTextVisible(false);
    barra->setMaximumHeight(8);
    pesquisando->addWidget(new QLabel(u"Pesquisando..."_s, LayoutPesquisando));
    pesquisando->addWidget(barra, 1);
    btnCancelarPesquisa = new QToolButton(LayoutPesquisando);
    btnCancelarPesquisa->setObjectName(u"btnCancelarPesquisa"_s);
    btnCancelarPesquisa->setText(u"Cancelar pesquisa"_s);
    btnCancelarPesquisa->setToolTip(u"Cancelar pesquisa (Esc)"_s);
    btnCancelarPesquisa->setProperty("estilo", u"perigo"_s);
    pesquisando->addWidget(btnCancelarPesquisa);
    LayoutPesquisando->hide();
    lista->addWidget(LayoutPesquisando);
    lblAvisoPesquisa = new QLabel(TabLista);
    lblAvisoPesquisa->setObjectName(u"lblAvisoPesquisa"_s);
    lblAvisoPesquisa->setWordWrap(true);
    lblAvisoPesquisa->hide();
    lista->addWidget(lblAvisoPesquisa);
    // Cancels whatever request is current when clicked; during a search TEntradaDuranteBusca lets
    // clicks through only to this button.
    connect(btnCancelarPesquisa, &QToolButton::clicked, this, [] {
        if (auto *cancelavel = TRequisicaoCancelavel::Atual())
            cancelavel->Cancelar();
    });

    LayoutBotoesLista = new QWidget(TabLista);
    LayoutBotoesLista->setObjectName(u"LayoutBotoesLista"_s);
    auto *botoesLista = new QHBoxLayout(LayoutBotoesLista);
    botoesLista->setContentsMargins(0, 0, 0, 0);
    btnNovo = Botao(acNovo, u"sucesso"_s, LayoutBotoesLista);
    btnExcluir = Botao(acExcluir, u"perigo"_s, LayoutBotoesLista);
    btnImprimir = Botao(acImprimir, u"normal"_s, LayoutBotoesLista);
    btnHistorico = Botao(acHistorico, u"normal"_s, LayoutBotoesLista);
    botoesLista->addWidget(btnNovo);
    botoesLista->addWidget(btnExcluir);
    botoesLista->addWidget(btnImprimir);
    botoesLista->addWidget(btnHistorico);
    // The stretch closes the button row; AdicionarAcao inserts later buttons before it.
    botoesLista->addStretch(1);
    lista->addWidget(LayoutBotoesLista);

    ListView = new QListView(TabLista);
    ListView->setObjectName(u"ListView"_s);
    ListView->setModel(DataSource);
    // The delegate reads FTextosLista through a pointer, so SetTextosLista changes the drawing
    // without a new delegate.
    ListView->setItemDelegate(new TListaDelegate(&FTextosLista, ListView));
    ListView->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Uniform sizes suit the delegate, whose size hint ignores the row.
    ListView->setUniformItemSizes(true);
    // The window filters the list's keys so that Enter opens the edit page.
    ListView->installEventFilter(this);
    lista->addWidget(ListView, 1);

    // ---- edit page
    auto *cadastro = pagina(TabCadastro, u"TabCadastro"_s);

    LayoutBotoesCadastro = new QWidget(TabCadastro);
    LayoutBotoesCadastro->setObjectName(u"LayoutBotoesCadastro"_s);
    auto *botoesCadastro = new QHBoxLayout(LayoutBotoesCadastro);
    botoesCadastro->setContentsMargins(0, 0, 0, 0);
    btnEditar = Botao(acEditar, u"primario"_s, LayoutBotoesCadastro);
    btnCancelar = Botao(acCancelar, u"normal"_s, LayoutBotoesCadastro);
    btnSalvar = Botao(acSalvar, u"sucesso"_s, LayoutBotoesCadastro);
    btnVoltar = Botao(acVoltar, u"normal"_s, LayoutBotoesCadastro);
    botoesCadastro->addWidget(btnEditar);
    botoesCadastro->addWidget(btnCancelar);
    botoesCadastro->addWidget(btnSalvar);
    botoesCadastro->addStretch(1);
    // After the stretch, so Voltar sits at the right end of the row.
    botoesCadastro->addWidget(btnVoltar);
    cadastro->addWidget(LayoutBotoesCadastro);

    auto *rolagem = new QScrollArea(TabCadastro);
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    // Parentless until setWidget hands it to the scroll area.
    LayoutCadastroEdit = new QWidget();
    LayoutCadastroEdit->setObjectName(u"LayoutCadastroEdit"_s);
    LayoutCadastroEdit->setAttribute(Qt::WA_StyledBackground);
    // The fields start disabled; SetStatusBTN flips this on entering and on leaving an edit.
    LayoutCadastroEdit->setEnabled(false);
    FGradeCampos = new QGridLayout(LayoutCadastroEdit);
    FGradeCampos->setContentsMargins(4, 4, 4, 4);
    FGradeCampos->setHorizontalSpacing(18);
    FGradeCampos->setVerticalSpacing(4);
    // Two equal columns; AjustarColunasDaGrade removes the second column's stretch when it reflows
    // to one.
    FGradeCampos->setColumnStretch(0, 1);
    FGradeCampos->setColumnStretch(1, 1);
    rolagem->setWidget(LayoutCadastroEdit);
    // The fields reflow into one column before they would need a
    // horizontal scroll bar (AjustarColunasDaGrade).
    FRolagemCampos = rolagem;
    // Resizes of the viewport reach eventFilter, which reflows the grid.
    rolagem->viewport()->installEventFilter(this);
    cadastro->addWidget(rolagem, 1);

    TabControl->setCurrentWidget(TabLista);

    connect(edtPesquisa, &QLineEdit::returnPressed, this, QuenloraGuard([this] { Pesquisar(); }));
    connect(chkStatus, &QCheckBox::toggled, this, QuenloraGuard([this](bool AChecked) { SetStatus(AChecked); }));
    // A double click on an empty list does nothing.
    connect(ListView, &QListView::doubleClicked, this, [this] {
        if (ChekRecord())
            ChangeTab(TabCadastro);
    });
    connect(ListView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            QuenloraGuard([this](const QModelIndex &ACurrent, const QModelIndex &APrevious) {
                // Another row picked in the list while typed values wait:
                // ask first; on Cancelar the list goes back to the row being
                // edited. Rows the data set moves itself (a cancel, a
                // reload) are not the user's choice and ask nothing.
                const TDataSet *dados = DataSource->DataSet();
                // A new row equal to the data set's current row means the data set moved itself,
                // so nothing is asked; while the edit page is in front the list is not visible and
                // nothing is asked either.
                if (dados && ListView->isVisible() && ACurrent.row() != dados->CurrentRow() && TemAlteracoes()
                    && !PodeFechar()) {
                    // Blocked so that going back to the previous row does not run this slot again.
                    const QSignalBlocker bloqueio(ListView->selectionModel());
                    ListView->setCurrentIndex(APrevious);
                    return;
                }
                // Moves the data set to the picked row; the handler from LigarCampos then keeps
                // the list in step with it.
                DataSource->SetCurrentFromIndex(ACurrent);
            }));
}

// ------------------------------------------------------------------ fields

QWidget *TViewTemplate::CriarCampo(const TCampo &ACampo)
{
    // Each field takes two grid rows (caption, control) and Largura columns; FLinhaGrade and
    // FColunaGrade hold the next free cell between calls.
    const int colunas = FColunasGrade;
    // The item keeps the declared width, with 0 meaning the whole row (a memo always takes the
    // whole row). The span used now is clipped to the current column count, so Largura 2 in one
    // column spans 1.
    TItemGrade item{.Largura = (ACampo.Largura <= 0 || ACampo.Tipo == TTipoCampo::Memo) ? 0 : ACampo.Largura};
    const int largura = (ACampo.Largura <= 0 || ACampo.Tipo == TTipoCampo::Memo) ? colunas
                                                                                 : std::min(ACampo.Largura, colunas);
    // Example with two columns: a width-1 field at column 1 fits (1 + 1 = 2); a width-2 field at
    // column 1 does not, so it starts two rows lower, at column 0.
    if (FColunaGrade + largura > colunas) {
        FLinhaGrade += 2;
        FColunaGrade = 0;
    }
    const int linha = FLinhaGrade;
    const int coluna = FColunaGrade;

    if (!ACampo.Legenda.isEmpty()) {
        auto *rotulo = new QLabel(ACampo.Legenda, LayoutCadastroEdit);
        rotulo->setObjectName(u"lbl"_s + (ACampo.Nome.isEmpty() ? ACampo.Coluna : ACampo.Nome));
        FGradeCampos->addWidget(rotulo, linha, coluna, 1, largura);
        // The last item is the caption just added, kept so the grid can be rebuilt later.
        item.Rotulo = FGradeCampos->itemAt(FGradeCampos->count() - 1);
    }

    QWidget *controle = nullptr;
    QWidget *visivel = nullptr;   // what sits in the grid
    switch (ACampo.Tipo) {
    case TTipoCampo::Texto: {
        auto *edit = new QLineEdit(LayoutCadastroEdit);
        if (!ACampo.Mascara.isEmpty())
            edit->setInputMask(ACampo.Mascara);
        if (ACampo.TamanhoMaximo > 0)
            edit->setMaxLength(ACampo.TamanhoMaximo);
        controle = visivel = edit;
        break;
    }
    case TTipoCampo::Memo: {
        auto *memo = new QPlainTextEdit(LayoutCadastroEdit);
        memo->setMinimumHeight(110);
        memo->setTabChangesFocus(true);
        controle = visivel = memo;
        break;
    }
    case TTipoCampo::Combo: {
        auto *combo = new QComboBox(LayoutCadastroEdit);
        combo->addItems(ACampo.Itens);
        // Nothing is selected at first, so an empty value stays empty until the field is bound.
        combo->setCurrentIndex(-1);
        controle = visivel = combo;
        break;
    }
    case TTipoCampo::Data:
    case TTipoCampo::DataHora: {
        auto *edit = ACampo.Tipo == TTipoCampo::Data ? new QDateEdit(LayoutCadastroEdit)
                                                     : new QDateTimeEdit(LayoutCadastroEdit);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(ACampo.Tipo == TTipoCampo::Data ? u"dd/MM/yyyy"_s : u"dd/MM/yyyy HH:mm"_s);
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(
                                  ACampo.Tipo == TTipoCampo::Data ? u"00/00/00000"_s : u"00/00/0000 00:000"_s) +
                              46);
        // An empty date shows the empty mask at the minimum date.
        edit->setMinimumDate(QDate(1900, 1, 1));
        edit->setSpecialValueText(kSemData);
        // Starts at the minimum date, so a new date field shows as empty.
        edit->setDate(edit->minimumDate());
        controle = visivel = edit;
        break;
    }
    case TTipoCampo::Check: {
        auto *check = new QCheckBox(ACampo.Texto, LayoutCadastroEdit);
        controle = visivel = check;
        break;
    }
    case TTipoCampo::Rotulo: {
        auto *rotulo = new QLabel(ACampo.Texto, LayoutCadastroEdit);
        controle = visivel = rotulo;
        break;
    }
    case TTipoCampo::Pesquisa: {
        auto *codigo = new QLineEdit(LayoutCadastroEdit);
        // The code lives in a hidden line edit, the control returned and bound; the user sees only
        // the name label and the search button.
        codigo->hide();
        auto *nome = new QLabel(ACampo.Texto, LayoutCadastroEdit);
        nome->setObjectName(u"lbl"_s + ACampo.ColunaExibicao);
        nome->setMinimumHeight(30);
        nome->setStyleSheet(TTema::FolhaRotuloPesquisa());
        auto *botao = new QToolButton(LayoutCadastroEdit);
        botao->setText(u"Pesquisar"_s);
        botao->setToolTip(ACampo.Hint);
        botao->setProperty("estilo", u"pesquisa"_s);
        botao->setCursor(Qt::PointingHandCursor);
        botao->setFocusPolicy(Qt::StrongFocus);
        const QString nomeColuna = ACampo.Coluna;
        // Declaring copy columns here registers the lookup the same way DeclararEscolha does.
        if (!ACampo.Escolha.Colunas.isEmpty())
            FEscolhas.insert(nomeColuna.toLower(), ACampo.Escolha);
        // The connection keeps its own copy of the column name for AoPesquisar.
        connect(botao, &QToolButton::clicked, this, QuenloraGuard([this, nomeColuna] { AoPesquisar(nomeColuna); }));
        auto *linhaPesquisa = new QHBoxLayout();
        linhaPesquisa->addWidget(nome, 1);
        linhaPesquisa->addWidget(botao);
        // The label and button row takes the field's cell; visivel stays null, so nothing else is
        // placed for this field.
        FGradeCampos->addLayout(linhaPesquisa, linha + 1, coluna, 1, largura);
        item.Controle = FGradeCampos->itemAt(FGradeCampos->count() - 1);
        // The label is registered under its display column, so Campo finds it and LigarCampos
        // binds it.
        if (!ACampo.ColunaExibicao.isEmpty())
            FControles.insert(ACampo.ColunaExibicao.toLower(), nome);
        controle = codigo;
        break;
    }
    }

    // Without a declared name the control is "edt" plus the column, for example "edtNOME".
    controle->setObjectName(ACampo.Nome.isEmpty() ? u"edt"_s + ACampo.Coluna : ACampo.Nome);
    if (ACampo.Obrigatorio)
        controle->setProperty("Tag", 2);
    // The required-field message names the field. A picker's hint belongs
    // to its search button ("Buscar Engenheiro"), so the field goes by its
    // caption without the "*"; so does a field declared without a hint.
    QString legenda = ACampo.Legenda;
    legenda.remove(u'*');
    legenda = legenda.trimmed();
    const bool nomePelaLegenda = ACampo.Tipo == TTipoCampo::Pesquisa || ACampo.Hint.isEmpty();
    // Example: a picker captioned "Cliente *" is named "Cliente", while a text field with the hint
    // "Nome do cliente" keeps the hint. With neither caption nor hint the name is empty.
    controle->setProperty("Hint", nomePelaLegenda && !legenda.isEmpty() ? legenda : ACampo.Hint);
    if (ACampo.Tipo != TTipoCampo::Pesquisa && !ACampo.Hint.isEmpty())
        controle->setToolTip(ACampo.Hint);
    if (visivel) {
        FGradeCampos->addWidget(visivel, linha + 1, coluna, 1, largura);
        item.Controle = FGradeCampos->itemAt(FGradeCampos->count() - 1);
    }
    if (item.Rotulo || item.Controle)
        FItensGrade.append(item);
    // Memos keep Enter for new lines and labels take no input; every other control gets the
    // window's filter, where Enter moves the focus.
    if (ACampo.Tipo != TTipoCampo::Memo && ACampo.Tipo != TTipoCampo::Rotulo)
        SetKeyDown(controle);

    FColunaGrade += largura;
    // A control is found both by its column and by its object name, both lowercased; a key given
    // twice keeps the later control.
    if (!ACampo.Coluna.isEmpty())
        FControles.insert(ACampo.Coluna.toLower(), controle);
    FControles.insert(controle->objectName().toLower(), controle);
    // Declarations are kept in order; LigarCampos, acNovoExecute and the history read them.
    FCampos.append(ACampo);
    return controle;
}

void TViewTemplate::CriarCampos(const QList<TCampo> &ACampos)
{
    for (const auto &campo : ACampos)
        CriarCampo(campo);
    // One stretch row after the last field pushes the fields to the top; the last control sits at
    // FLinhaGrade + 1.
    FGradeCampos->setRowStretch(FLinhaGrade + 2, 1);
}

void TViewTemplate::AjustarColunasDaGrade()
{
    // Rebuilds the grid from FItensGrade in one or two columns, whichever fits the viewport's
    // width; it does nothing until fields have been declared.
    if (!FRolagemCampos || FItensGrade.isEmpty())
        return;
    // A window that moved or removed a declared field keeps its own layout:
    // its items may be gone, so nothing is read from them before this check.
    QSet<QLayoutItem *> presentes;
    for (int i = 0; i < FGradeCampos->count(); ++i)
        presentes.insert(FGradeCampos->itemAt(i));
    QSet<QLayoutItem *> declarados;
    int largura = 0;   // the widest field of one column
    for (const TItemGrade &i : std::as_const(FItensGrade))
        for (QLayoutItem *parte : {i.Rotulo, i.Controle})
            if (parte) {
                if (!presentes.contains(parte))
                    return;
                declarados.insert(parte);
                // Only single-column fields set the width needed, since a full-width field spans
                // both columns anyway.
                if (i.Largura == 1)
                    largura = std::max(largura, parte->minimumSize().width());
            }
    // What the window added itself: only whole rows after the fields can
    // follow them into the new layout.
    QList<QPair<int, QLayoutItem *>> extras;
    int ultimaLinhaDeclarada = 0;
    for (int i = 0; i < FGradeCampos->count(); ++i) {
        int linha = 0, coluna = 0, linhas = 0, colunas = 0;
        FGradeCampos->getItemPosition(i, &linha, &coluna, &linhas, &colunas);
        QLayoutItem *parte = FGradeCampos->itemAt(i);
        if (declarados.contains(parte))
            ultimaLinhaDeclarada = std::max(ultimaLinhaDeclarada, linha);
        else
            extras.append({linha, parte});
    }
    for (const auto &[linha, parte] : std::as_const(extras)) {
        int indice = FGradeCampos->indexOf(parte);
        int l = 0, c = 0, ls = 0, cs = 0;
        FGradeCampos->getItemPosition(indice, &l, &c, &ls, &cs);
        // Any extra item that is not a full-width row below every declared row leaves a layout
        // this code cannot rebuild, so nothing moves.
        if (linha <= ultimaLinhaDeclarada || c != 0 || cs < FColunasGrade)
            return;
    }
    const QMargins margens = FGradeCampos->contentsMargins();
    // Example: widest single-column field 200, spacing 18, margins 4 + 4: 2 × 200 + 18 + 8 = 426,
    // so a viewport narrower than 426 pixels gets one column.
    const int precisa = 2 * largura + FGradeCampos->horizontalSpacing() + margens.left() + margens.right();
    const int colunas = FRolagemCampos->viewport()->width() < precisa ? 1 : 2;
    // No change, no rebuild; this runs on every resize.
    if (colunas == FColunasGrade)
        return;
    FColunasGrade = colunas;
    FGradeCampos->setColumnStretch(1, colunas == 2 ? 1 : 0);
    std::sort(extras.begin(), extras.end(), [](const auto &A, const auto &B) { return A.first < B.first; });
    const int linhasAntes = FGradeCampos->rowCount();
    // takeAt removes the items without deleting them; the same items go back in below.
    while (FGradeCampos->count() > 0)
        (void)FGradeCampos->takeAt(0);
    // The old stretches are cleared, because the stretch row moves after the rebuild.
    for (int r = 0; r < linhasAntes; ++r)
        FGradeCampos->setRowStretch(r, 0);
    int linha = 0;
    int coluna = 0;
    for (const TItemGrade &i : std::as_const(FItensGrade)) {
        // The same span rule as CriarCampo: 0 takes every column, anything else is clipped to the
        // column count.
        const int span = i.Largura <= 0 ? colunas : std::min(i.Largura, colunas);
        if (coluna + span > colunas) {
            linha += 2;
            coluna = 0;
        }
        if (i.Rotulo)
            FGradeCampos->addItem(i.Rotulo, linha, coluna, 1, span);
        if (i.Controle)
            FGradeCampos->addItem(i.Controle, linha + 1, coluna, 1, span);
        coluna += span;
    }
    // A field created later continues after the rebuilt layout.
    FLinhaGrade = linha;
    FColunaGrade = coluna;
    int proxima = linha + 2;
    // Extras follow in their old order, one full-width row each, and the stretch row comes after
    // them.
    for (const auto &[antiga, parte] : std::as_const(extras)) {
        Q_UNUSED(antiga);
        FGradeCampos->addItem(parte, proxima++, 0, 1, colunas);
    }
    FGradeCampos->setRowStretch(proxima, 1);
}

QWidget *TViewTemplate::Campo(const QString &AColunaOuNome) const
{
    // Keys are lowercased; an unknown name or a control already deleted gives null.
    return FControles.value(AColunaOuNome.toLower()).data();
}

void TViewTemplate::SetTextosLista(const QList<TTextoLista> &ATextos)
{
    // Model column i is declaration entry i, because the columns are set in the order of the
    // declaration the delegate reads.
    FTextosLista = ATextos;
    QStringList colunas;
    for (const auto &texto : ATextos)
        colunas.append(texto.Coluna);
    DataSource->SetColumns(colunas);
}

void TViewTemplate::ListaDeTextos(QListView *ALista, TDataSetModel *AModelo, const QList<TTextoLista> &ATextos)
{
    QStringList colunas;
    for (const auto &texto : ATextos)
        colunas.append(texto.Coluna);
    AModelo->SetColumns(colunas);
    ALista->setModel(AModelo);
    // For another list: that delegate keeps its own copy of the declaration and belongs to that
    // list.
    ALista->setItemDelegate(new TListaDelegate(ATextos, ALista));
}

void TViewTemplate::UsarFiltroStatus(const QString &AParam)
{
    // An empty parameter hides the check box and leaves the status out of the search.
    FParamStatus = AParam;
    LayoutFiltro->setVisible(!AParam.isEmpty());
}

void TViewTemplate::UsarFiltroData(bool AUsar)
{
    FUsaData = AUsar;
    lyFiltroData->setVisible(AUsar);
    // The combo shows only when a window declares it.
    lblFiltro->setVisible(!FFiltroCombo.Parametro.isEmpty());
    cbFiltro->setVisible(!FFiltroCombo.Parametro.isEmpty());
}

void TViewTemplate::UsarFiltroCombo(const TFiltroCombo &AFiltro)
{
    FFiltroCombo = AFiltro;
    lblFiltro->setText(AFiltro.Legenda);
    // Blocked so that filling the combo starts no search.
    const QSignalBlocker bloqueio(cbFiltro);
    cbFiltro->clear();
    for (const auto &opcao : AFiltro.Opcoes)
        cbFiltro->addItem(opcao.Texto, opcao.Valor);
    // With no options nothing is chosen, so ValorFiltro returns SemEscolha.
    cbFiltro->setCurrentIndex(AFiltro.Opcoes.isEmpty() ? -1 : AFiltro.Inicial);
    // A combo shows the date row too, since the combo lives in that row.
    UsarFiltroData(true);
}

void TViewTemplate::SemCaixaDePesquisa()
{
    edtPesquisa->hide();
    auto *botao = LayoutListaNavegacao->findChild<QToolButton *>(u"btnPesquisar"_s);
    auto *linha = qobject_cast<QHBoxLayout *>(lyFiltroData->layout());
    // A second call finds the button already in the date row and stops; without the button or the
    // row nothing moves.
    if (!botao || !linha || botao->parentWidget() == lyFiltroData)
        return;
    // Reparenting hides a widget, hence the show below.
    botao->setParent(lyFiltroData);
    // Before the row's closing stretch.
    linha->insertSpacing(linha->count() - 1, 12);
    linha->insertWidget(linha->count() - 1, botao);
    botao->show();
}

QString TViewTemplate::ValorFiltro() const
{
    // With no item chosen the declared SemEscolha value is sent; otherwise the item's data, not
    // its text.
    return cbFiltro->currentIndex() < 0 ? FFiltroCombo.SemEscolha : cbFiltro->currentData().toString();
}

void TViewTemplate::DeclararEscolha(const QString &AColuna, const TEscolha &AEscolha)
{
    FEscolhas.insert(AColuna.toLower(), AEscolha);
}

void TViewTemplate::Escolher(const QString &AColuna)
{
    // Opens the lookup declared for the column; an undeclared column does nothing.
    const auto encontrada = FEscolhas.constFind(AColuna.toLower());
    if (encontrada == FEscolhas.constEnd())
        return;
    const TEscolha escolha = *encontrada;
    // Antes can refuse the lookup by returning false.
    if (escolha.Antes && !escolha.Antes())
        return;
    auto pesquisa = TUtilsPesquisa::New();
    pesquisa->TipoPesquisa(escolha.Tipo)
        .ParamStatus(escolha.Status, escolha.Ativo)
        .TituloPesquisa(escolha.Titulo)
        .InterfaceInstace(TExecuteInterface::New());
    if (escolha.IdPesquisa)
        pesquisa->IdPesquisa(escolha.IdPesquisa());
    // The choice may come back after the window is gone; the QPointer turns that case into
    // nothing.
    QPointer<TViewTemplate> janela(this);
    pesquisa->ExecuteOnCloseInt([janela, escolha](const std::shared_ptr<iExecuteInterface> &AEscolhido) {
        if (!janela)
            return;
        TDataSet &dados = janela->Entidade()->DataSet();
        for (const auto &copia : escolha.Colunas) {
            QString valor;
            switch (copia.Valor) {
            case TValorEscolha::Codigo: valor = AEscolhido->Codigo(); break;
            case TValorEscolha::Id: valor = AEscolhido->Id(); break;
            case TValorEscolha::Nome: valor = AEscolhido->Nome(); break;
            case TValorEscolha::Descricao: valor = AEscolhido->Descricao(); break;
            case TValorEscolha::Campo1: valor = AEscolhido->Campo1(); break;
            case TValorEscolha::Campo2: valor = AEscolhido->Campo2(); break;
            case TValorEscolha::Campo3: valor = AEscolhido->Campo3(); break;
            }
            // Each declared column of the entity's current record gets its value from the chosen
            // item, as text; Depois runs after all of them are set.
            dados.FieldByName(copia.Coluna).SetValue(valor);
        }
        if (escolha.Depois)
            escolha.Depois(AEscolhido);
    });
    pesquisa->Pesquisar();
}

void TViewTemplate::LigarCampos()
{
    // Binding happens once; later calls do nothing, so fields created afterwards are not bound.
    if (FBinder)
        return;
    FBinder = new TDataBinder(&Entidade()->DataSet(), this);
    for (const auto &campo : std::as_const(FCampos)) {
        if (campo.Coluna.isEmpty())
            continue;
        // The casts rely on CriarCampo having made, under that column, a control of the type the
        // declaration names.
        QWidget *controle = Campo(campo.Coluna);
        switch (campo.Tipo) {
        case TTipoCampo::Texto:
        case TTipoCampo::Pesquisa:
            FBinder->Bind(static_cast<QLineEdit *>(controle), campo.Coluna);
            if (campo.Tipo == TTipoCampo::Pesquisa && !campo.ColunaExibicao.isEmpty())
                FBinder->Bind(static_cast<QLabel *>(Campo(campo.ColunaExibicao)), campo.ColunaExibicao);
            break;
        case TTipoCampo::Memo:
            FBinder->Bind(static_cast<QPlainTextEdit *>(controle), campo.Coluna);
            break;
        case TTipoCampo::Combo:
            FBinder->Bind(static_cast<QComboBox *>(controle), campo.Coluna);
            break;
        case TTipoCampo::Data:
            FBinder->Bind(static_cast<QDateEdit *>(controle), campo.Coluna);
            break;
        case TTipoCampo::DataHora:
            FBinder->Bind(static_cast<QDateTimeEdit *>(controle), campo.Coluna);
            break;
        case TTipoCampo::Check:
            FBinder->Bind(static_cast<QCheckBox *>(controle), campo.Coluna, campo.Armazenar);
            break;
        case TTipoCampo::Rotulo:
            FBinder->Bind(static_cast<QLabel *>(controle), campo.Coluna);
            break;
        }
    }
    // When the data set moves its current row (a search, a locate), the list selection follows.
    connect(&Entidade()->DataSet(), &TDataSet::currentRowChanged, this, [this](int ARow) { SeguirLinhaAtual(ARow); });
    // Fills the controls from the current record.
    FBinder->Refresh();
}

void TViewTemplate::SeguirLinhaAtual(int ARow)
{
    const QModelIndex index = DataSource->index(ARow, 0);
    // Set only when different, so the currentRowChanged slot does not run again and move the data
    // set back.
    if (ListView->currentIndex() != index)
        ListView->setCurrentIndex(index);
}

// ------------------------------------------------------------------ template operations

void TViewTemplate::ChangeTab(QWidget *aTabItem, QObject *Sender)
{
    Q_UNUSED(Sender);
    FAbaDestino = aTabItem;
    // Switching goes through acMudaAba, so it runs as that action's trigger.
    acMudaAba->trigger();
}

void TViewTemplate::SetStatus(bool aStatus)
{
    chkStatus->setText(aStatus ? u"Filtrar/Status Ativo"_s : u"Filtrar/Status Desativado"_s);
    // Sent as "1" or "0" under FParamStatus; each toggle searches again at once.
    FStatus = aStatus ? u"1"_s : u"0"_s;
    Search();
}

void TViewTemplate::SetStatusBTN(bool aStatus)
{
    // Flips rather than sets: callers alternate strictly between entering
    // and leaving the edit state, as the buttons themselves guarantee.
    LayoutCadastroEdit->setEnabled(!LayoutCadastroEdit->isEnabled());
    for (QAction *acao : {acNovo, acCancelar, acSalvar, acVoltar, acVoltarForm, acAdicional1, acAdicional2, acAdicional3})
        acao->setEnabled(!acao->isEnabled());
    // Edit and delete are set, not flipped: false on entering an edit, true on leaving it.
    acEditar->setEnabled(aStatus);
    acExcluir->setEnabled(aStatus);
}

bool TViewTemplate::ChekRecord() const
{
    // False also while no data set is attached.
    return DataSource->DataSet() && DataSource->DataSet()->RecordCount() > 0;
}

void TViewTemplate::ChekButtonsAdditional()
{
    const bool temRegistro = ChekRecord();
    // Print, history, delete and the spare actions all follow whether the list has rows.
    for (QAction *acao : {acImprimir, acHistorico, acExcluir, acAdicional1, acAdicional2, acAdicional3})
        acao->setEnabled(temRegistro);
}

void TViewTemplate::SetKeyDown(QWidget *AControl)
{
    if (AControl)
        AControl->installEventFilter(this);
}

bool TViewTemplate::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // A resize of the edit area's viewport reflows the grid, and the event still goes on.
    if (AEvent->type() == QEvent::Resize && FRolagemCampos && AWatched == FRolagemCampos->viewport())
        AjustarColunasDaGrade();
    if (AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(AEvent)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (AWatched == ListView) {
                // Enter on the list opens the edit page and is swallowed, so the list does not act
                // on it too.
                QuenloraRun([this] { ChangeTab(TabCadastro); });
                return true;
            }
            if (AWatched->isWidgetType()) {
                // Enter acts as Tab and is swallowed. It stays among the
                // visible controls of the edit area (with their buttons), in
                // visual order, so typed text never lands on a control the
                // user cannot see.
                auto *atual = static_cast<QWidget *>(AWatched);
                // The area is the edit fields when the control is among them, otherwise the
                // current page.
                QWidget *area = LayoutCadastroEdit->isAncestorOf(atual) ? LayoutCadastroEdit : TabControl->currentWidget();
                if (area && area->isAncestorOf(atual))
                    MoverFoco(area, atual, !(static_cast<QKeyEvent *>(AEvent)->modifiers() & Qt::ShiftModifier));
                return true;
            }
        }
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

void TViewTemplate::keyPressEvent(QKeyEvent *AEvent)
{
    // Escape leaves an edit (asking when there are changes) or the edit
    // page. The innermost window gets it first: a child page's Escape is
    // its own.
    if (AEvent->key() == Qt::Key_Escape && AEvent->modifiers() == Qt::NoModifier) {
        // During an edit, Esc with changes asks what to do with them; without changes it cancels.
        if (FTStateTabela != TSNone) {
            AEvent->accept();
            QuenloraRun([this] {
                if (TemAlteracoes())
                    PodeFechar();
                else
                    acCancelarExecute();
            });
            return;
        }
        // Outside an edit, Esc on the edit page goes back to the list; anywhere else the key goes
        // to QWidget.
        if (TabControl->currentWidget() == TabCadastro) {
            AEvent->accept();
            QuenloraRun([this] { acVoltarExecute(); });
            return;
        }
    }
    QWidget::keyPressEvent(AEvent);
}

void TViewTemplate::EmSegundoPlano(const QString &AMensagem, std::function<void()> AProc,
                                   std::function<void()> ADepois)
{
    // The list too: the task may read the window's rows, and a click on the
    // list or a search would change them under it.
    TTarefaDaJanela::Executar(this, *FControllerThread, {TabControl, LayoutListaNavegacao}, AMensagem,
                              std::move(AProc), std::move(ADepois),
                              [this](bool AAndamento) {
                                  // FGravando is true from start to end; GravacaoTerminada fires
                                  // at the end, success or not, which the wait in PodeFechar
                                  // relies on.
                                  FGravando = AAndamento;
                                  if (!AAndamento)
                                      emit GravacaoTerminada();
                              });
}

bool TViewTemplate::Executar(const std::function<void()> &AProc)
{
    // EAbort means a check stopped the step and gives false; any other exception goes on to the
    // caller.
    try {
        AProc();
        return true;
    } catch (const EAbort &) {
        return false;
    }
}

void TViewTemplate::FormCreate()
{
    // Reads the window's declarations (search parameters, status, dates, combo), so they must be
    // set before it runs; it ends by opening the first search through SetEntidade.
    FTStateTabela = TSNone;
    FStatus = u"1"_s;
    TabControl->setCurrentWidget(TabLista);
    TabControlMain->setTabText(0, windowTitle());
    // A search box that filters nothing is not offered.
    if (FParamsPesquisa.isEmpty() && FParamStatus.isEmpty() && !FUsaData)
        LayoutListaNavegacao->hide();
    // The thread is taken here, so EmSegundoPlano can run only after FormCreate.
    FControllerThread = FController->Thread();
    // Completions of this window's tasks are dropped once it is closed.
    FControllerThread->Contexto(this);
    if (FFiltroCombo.Carregar) {
        const QSignalBlocker bloqueio(cbFiltro);
        for (const auto &opcao : FFiltroCombo.Carregar())
            cbFiltro->addItem(opcao.Texto, opcao.Valor);
        if (cbFiltro->count() > 0)
            cbFiltro->setCurrentIndex(std::clamp(FFiltroCombo.Inicial, 0, static_cast<int>(cbFiltro->count()) - 1));
    }
    // Connected after the combo is filled, so loading it starts no search.
    if (!FFiltroCombo.Parametro.isEmpty())
        connect(cbFiltro, &QComboBox::currentIndexChanged, this, QuenloraGuard([this] { Search(); }));
    SetEntidade();
    ChekButtonsAdditional();
    acExcluir->setEnabled(ChekRecord());
}

// ------------------------------------------------------------------ the edit cycle

void TViewTemplate::ColetarParametros(IModelEntidade &AEntidade)
{
    // Example: typing "ana" sends "%ana%" under each search parameter; an empty box sends "%%".
    const QString texto = u"%"_s + edtPesquisa->text() + u"%"_s;
    for (const auto &nome : std::as_const(FParamsPesquisa))
        AEntidade.Params(nome, texto);
    if (!FParamStatus.isEmpty())
        AEntidade.Params(FParamStatus, FStatus);
    if (FUsaData) {
        // The dates go as dd/MM/yyyy text under the fixed names DataInicial and DataFinal.
        AEntidade.Params(u"DataInicial"_s, DataInicial->date().toString(u"dd/MM/yyyy"_s));
        AEntidade.Params(u"DataFinal"_s, DataFinal->date().toString(u"dd/MM/yyyy"_s));
    }
    if (!FFiltroCombo.Parametro.isEmpty())
        AEntidade.Params(FFiltroCombo.Parametro, ValorFiltro());
}

QList<QPair<QString, QString>> TViewTemplate::ParametrosDaPesquisa()
{
    // The recording entity collects through this window's ColetarParametros, so the same code
    // defines both the query and its signature.
    TParametrosDaPesquisa coletados;
    ColetarParametros(coletados);
    return coletados.Lista;
}

bool TViewTemplate::AbrirPesquisa(IModelEntidade &AEntidade, bool ACancelavel)
{
    // The parameters are collected once and serve both the query and, on success, the signature,
    // so the two cannot differ.
    const auto parametros = ParametrosDaPesquisa();
    for (const auto &[nome, valor] : parametros)
        AEntidade.Params(nome, valor);
    if (ACancelavel) {
        // The request, the input filter and the bar's timer last only until OpenParams returns or
        // throws; the scope guard stops the timer and hides the bar on every way out.
        TRequisicaoCancelavel cancelavel;
        const TEntradaDuranteBusca entrada(btnCancelarPesquisa);
        FTimerPesquisando->start();
        const auto fim = qScopeGuard([this] {
            FTimerPesquisando->stop();
            LayoutPesquisando->hide();
        });
        try {
            AEntidade.OpenParams();
        } catch (const ExceptionQuenlora &) {
            // An error that was not a cancellation goes on unchanged.
            if (!cancelavel.Cancelada())
                throw;
            // The rows of the last search stay; "Pesquisar" runs again even
            // with the same filter.
            FUltimaPesquisa.clear();
            lblAvisoPesquisa->setText(u"Pesquisa cancelada: a lista mostra o resultado da pesquisa anterior."_s);
            lblAvisoPesquisa->show();
            return false;
        }
    } else {
        AEntidade.OpenParams();
    }
    // Only a search that completed records its signature and clears the warning.
    FUltimaPesquisa = Assinatura(parametros);
    lblAvisoPesquisa->hide();
    return true;
}

bool TViewTemplate::MostrarFiltrado(const TFiltroLista &AFiltro)
{
    // Refused, returning false, during an edit or a save, so a filter never discards typed values.
    if (FTStateTabela != TSNone || FGravando)
        return false;
    if (TabControl->currentWidget() != TabLista)
        ChangeTab(TabLista);
    // The text is always set (an empty one clears the box); the dates and the combo change only
    // when given.
    edtPesquisa->setText(AFiltro.Texto);
    if (AFiltro.DataInicial)
        DataInicial->setDate(*AFiltro.DataInicial);
    if (AFiltro.DataFinal)
        DataFinal->setDate(*AFiltro.DataFinal);
    if (AFiltro.Filtro) {
        // The combo searches on every change; the one search comes below.
        const QSignalBlocker bloqueio(cbFiltro);
        // A value missing from the combo's items leaves the choice as it was.
        if (const int item = cbFiltro->findData(*AFiltro.Filtro); item >= 0)
            cbFiltro->setCurrentIndex(item);
    }
    // Search, not Pesquisar, so it runs even when the filters match the last search.
    Search();
    return true;
}

void TViewTemplate::Pesquisar()
{
    // A filter that changed has already searched (the combo searches at
    // once); the same query again would only send the same rows again.
    if (!FUltimaPesquisa.isEmpty() && Assinatura(ParametrosDaPesquisa()) == FUltimaPesquisa)
        return;
    Search();
}

void TViewTemplate::SetEntidade()
{
    auto entidade = Entidade();
    // List repaints are held off while the model is attached and filled; the scope guard turns
    // them back on at every exit, exceptions included.
    ListView->setUpdatesEnabled(false);
    const auto reativar = qScopeGuard([this] { ListView->setUpdatesEnabled(true); });
    entidade->DataSet(*DataSource);
    // Scrolled to its end, the list reads the search's next page.
    DataSource->SetPaginas([this] { return Entidade()->TemMaisLinhas(); },
                           QuenloraGuard([this] {
                               Entidade()->BuscarMaisLinhas();
                               AoLerPagina();
                           }));
    // The first open cannot be cancelled, so it shows no bar and holds back no input.
    AbrirPesquisa(*entidade, false);
    entidade->SetConfig();
    // Binding comes after the first open and SetConfig.
    LigarCampos();
    SeguirLinhaAtual(entidade->DataSet().CurrentRow());
    HabilitarAcoesDoRegistro();
}

void TViewTemplate::Search()
{
    auto entidade = Entidade();
    // The list keeps painting its rows while the search runs.
    if (!AbrirPesquisa(*entidade, true))
        return;
    // Repaints are held off only after the rows arrived, while the configuration and selection
    // change.
    ListView->setUpdatesEnabled(false);
    const auto reativar = qScopeGuard([this] { ListView->setUpdatesEnabled(true); });
    entidade->SetConfig();
    SeguirLinhaAtual(entidade->DataSet().CurrentRow());
    HabilitarAcoesDoRegistro();
}

void TViewTemplate::acNovoExecute()
{
    // The state is set after SetStatusBTN, whose flips assume the window was browsing.
    Entidade()->Insert();
    ChangeTab(TabCadastro);
    SetStatusBTN(false);
    FTStateTabela = TSInsert;
    // The focus goes to the first declared field that is shown and takes focus; a picker's hidden
    // code edit is skipped because it is not visible.
    for (const auto &campo : std::as_const(FCampos)) {
        QWidget *controle = Campo(campo.Nome.isEmpty() ? campo.Coluna : campo.Nome);
        if (controle && controle->isVisibleTo(LayoutCadastroEdit) && controle->focusPolicy() != Qt::NoFocus) {
            controle->setFocus();
            break;
        }
    }
}

void TViewTemplate::acEditarExecute()
{
    Entidade()->Edit();
    SetStatusBTN(false);
    FTStateTabela = TSEdit;
}

void TViewTemplate::acCancelarExecute()
{
    // The list is searched again before the state returns to TSNone.
    Entidade()->Cancel();
    ChangeTab(TabLista);
    SetStatusBTN(true);
    Search();
    FTStateTabela = TSNone;
}

void TViewTemplate::acSalvarExecute()
{
    // A check that aborts with EAbort stops the save here, before anything is posted.
    if (!Executar([this] { FController->Utils()->ValidFields()->CheckFilds(LayoutCadastroEdit); }))
        return;
    // Values still in the controls are pushed into the record before posting.
    if (FBinder)
        FBinder->Flush();
    // Lets a window fill columns the user does not type; a child page fills its parent's values
    // there.
    AntesDePostar();
    auto entidade = Entidade();
    entidade->Post();
    // The send runs in the background and touches no widgets; Concluir and all screen work run
    // afterwards on the user-interface thread.
    auto gravacao = entidade->Gravacao();
    EmSegundoPlano(u"Gravação do registro"_s, [gravacao] { gravacao->Enviar(); }, [this, gravacao] {
        auto gravada = Entidade();
        // A refusal raises here, the page left as typed.
        gravacao->Concluir();
        // The saved row (a new one has its generated key by now) stays the
        // selected one, so the next action works on it.
        TDataSet &dados = gravada->DataSet();
        const QString chave = dados.KeyFieldName();
        // The key is read before Refresh reloads the rows; with no key column or no rows nothing
        // is reselected.
        const TField *campoChave = chave.isEmpty() || dados.IsEmpty() ? nullptr : dados.FindField(chave);
        const QVariant salvo = campoChave ? campoChave->Value() : QVariant();
        gravada->Refresh();
        gravada->SetConfig();
        SetStatusBTN(true);
        ChangeTab(TabLista);
        Search();
        FTStateTabela = TSNone;
        // Reselects after the list is searched again, so the saved row is found only if it is
        // among the new search's rows.
        SelecionarRegistro(chave, salvo);
        AposGravar();
    });
}

bool TViewTemplate::SelecionarRegistro(const QString &AColuna, const QVariant &AValor)
{
    TDataSet &dados = Entidade()->DataSet();
    // False when the column, the value or the data set rules out a locate.
    if (AColuna.isEmpty() || !AValor.isValid() || AValor.isNull() || !dados.Active() || dados.IsEmpty()
        || !dados.FindField(AColuna))
        return false;
    if (!dados.Locate(AColuna, AValor))
        return false;
    SeguirLinhaAtual(dados.CurrentRow());
    ListView->scrollTo(ListView->currentIndex());
    return true;
}

void TViewTemplate::acExcluirExecute()
{
    auto exclusao = Entidade()->Exclusao();
    // Without a deletion object the list is only shown and searched again.
    if (!exclusao) {
        ChangeTab(TabLista);
        Search();
        return;
    }
    // Concluir runs first, so a refusal raised there stops before the list is reloaded and
    // AposExcluir runs.
    EmSegundoPlano(u"Exclusão do registro"_s, [exclusao] { exclusao->Enviar(); }, [this, exclusao] {
        exclusao->Concluir();
        ChangeTab(TabLista);
        Search();
        AposExcluir();
    });
}

void TViewTemplate::acHistoricoExecute()
{
    TDataSet &dados = Entidade()->DataSet();
    const TField *codigo = dados.FindField(u"CODIGO"_s);
    // Requires a CODIGO column and a current row; otherwise the message goes up as an exception.
    if (!codigo || dados.IsEmpty())
        throw ExceptionQuenlora(u"Selecione um registro para ver o histórico."_s);
    // The fields in the words this window uses for them, and a check box's
    // stored value as the yes or no it shows.
    THistoricoApresentacao apresentacao;
    for (const auto &campo : std::as_const(FCampos)) {
        if (campo.Coluna.isEmpty())
            continue;
        QString legenda = campo.Legenda.trimmed();
        // Only a trailing "*" is removed; an asterisk elsewhere stays.
        if (legenda.endsWith(u'*'))   // the required-field mark
            legenda = legenda.chopped(1).trimmed();
        if (legenda.isEmpty() && campo.Tipo == TTipoCampo::Check)
            legenda = campo.Texto.trimmed();
        if (!legenda.isEmpty())
            apresentacao.Legendas.insert(campo.Coluna, legenda);
        if (campo.Tipo != TTipoCampo::Check)
            continue;
        // Example: a check stored as S/N shows "S" as "Sim" in the history; Boolean stores get no
        // mapping.
        switch (campo.Armazenar) {
        case TCheckStore::OneZero:
            apresentacao.Textos.insert(campo.Coluna, {{u"1"_s, u"Sim"_s}, {u"0"_s, u"Não"_s}});
            break;
        case TCheckStore::SN:
            apresentacao.Textos.insert(campo.Coluna, {{u"S"_s, u"Sim"_s}, {u"N"_s, u"Não"_s}});
            break;
        case TCheckStore::SimNao:
            apresentacao.Textos.insert(campo.Coluna, {{u"SIM"_s, u"Sim"_s}, {u"NÃO"_s, u"Não"_s}});
            break;
        case TCheckStore::Boolean:
            break;
        }
    }
    // Example: window "Clientes" and code 42 give the title "Clientes - 42"; an untitled window
    // uses the code alone.
    TViewHistorico::Mostrar(windowTitle().isEmpty() ? QString::number(codigo->AsLargeInt())
                                                    : windowTitle() + u" - "_s + QString::number(codigo->AsLargeInt()),
                            dados.UpdateTableName(), codigo->AsLargeInt(), apresentacao, this);
}

void TViewTemplate::acVoltarExecute()
{
    ChangeTab(TabLista);
}

void TViewTemplate::acVoltarFormExecute()
{
    // Sends the key set by SetChaveVoltar; a window without one does nothing.
    if (!FChaveVoltar.isEmpty())
        TControllerEventsNotify::Default().NotiFyEvent(FChaveVoltar);
}

// ------------------------------------------------------------------ unsaved edits

bool TViewTemplate::TemAlteracoes() const
{
    // A save under way counts as unsaved, so leaving is held back until it ends.
    if (FGravando)
        return true;
    if (FTStateTabela == TSNone)
        return false;
    // Flushing first makes a value typed but not yet in the record count as a change.
    if (FBinder)
        FBinder->Flush();
    const TDataSet *dados = DataSource->DataSet();
    return dados && dados->Modified();
}

bool TViewTemplate::PodeFechar()
{
    if (FGravando) {
        // The task's end belongs to this window (success message, list
        // reload): it is not left to end unseen.
        TTarefaDaJanela::AvisarAguarde();
        return false;
    }
    if (!TemAlteracoes())
        return true;
    // The dialog offers to save, discard or cancel; cancel and any other answer keep the window
    // open.
    switch (TDialogoAlteracoes::Perguntar(this, windowTitle())) {
    case TDialogoAlteracoes::Salvar:
        QuenloraRun([this] { acSalvarExecute(); });
        if (FGravando) {
            // The user asked to save and close: the window goes once the
            // save has ended well. It paints meanwhile; input waits.
            QEventLoop espera;
            connect(this, &TViewTemplate::GravacaoTerminada, &espera, &QEventLoop::quit);
            // Input waits while paints and the task's completion are handled; GravacaoTerminada
            // ends the loop on success or failure.
            espera.exec(QEventLoop::ExcludeUserInputEvents);
        }
        // True only when the save finished and left the edit state; a refused save keeps the
        // window in the edit and the close is refused.
        return FTStateTabela == TSNone;
    case TDialogoAlteracoes::Descartar:
        QuenloraRun([this] { acCancelarExecute(); });
        // Discarding cancels the edit and allows leaving.
        return true;
    case TDialogoAlteracoes::Cancelar:
        break;
    }
    return false;
}

// ------------------------------------------------------------------ child windows

TViewTemplateFilho::TViewTemplateFilho(QWidget *AParent) : TViewTemplate(AParent) {}

void TViewTemplateFilho::IniciarFilho(const QString &AChaveVoltar, const QStringList &ANomes)
{
    SetChaveVoltar(AChaveVoltar);
    FNomesPai = ANomes;
    // Print is hidden on a child page, and HabilitarFilho keeps acImprimir disabled as well.
    btnImprimir->hide();
    // The Voltar button to the parent is added once, even if IniciarFilho runs again.
    if (!btnVoltarForm)
        btnVoltarForm = AdicionarAcao(acVoltarForm, QString(), {});
    // The caption as it stands is kept as the base that SetNomePai appends to.
    FTituloBase = lblTitulo->text();
}

QString TViewTemplateFilho::ParametroPai(const QString &ANome) const
{
    // Names match without regard to case; a name with no value at its index gives an empty string.
    for (int i = 0; i < FNomesPai.size(); ++i)
        if (FNomesPai.at(i).compare(ANome, Qt::CaseInsensitive) == 0)
            return FValoresPai.value(i);
    return {};
}

void TViewTemplateFilho::SetNomePai(const QString &ANome)
{
    FNomePai = ANome;
    if (FTituloBase.isEmpty())
        FTituloBase = lblTitulo->text();
    // A long name wraps rather than widen the window past a small screen.
    lblTitulo->setWordWrap(true);
    // Example: base "Itens" with the name "Pedido 7" shows "Itens — Pedido 7"; an empty name
    // restores the base.
    lblTitulo->setText(ANome.isEmpty() ? FTituloBase : FTituloBase + u" — "_s + ANome);
}

void TViewTemplateFilho::ReceberPai(const QStringList &AValores)
{
    // A page left in the middle of an edit for another parent drops it.
    if (FTStateTabela != TSNone)
        acCancelarExecute();
    // Values pair with FNomesPai by index.
    FValoresPai = AValores;
    TabControl->setCurrentWidget(TabLista);
    Search();
    AoEventoPai();
}

void TViewTemplateFilho::ColetarParametros(IModelEntidade &AEntidade)
{
    // Replaces the base collection: a child sends only the text parameters and its parent values,
    // with no status, date or combo filter.
    const QString texto = u"%"_s + edtPesquisa->text() + u"%"_s;
    for (const auto &nome : std::as_const(FParamsPesquisa))
        AEntidade.Params(nome, texto);
    for (int i = 0; i < FNomesPai.size(); ++i) {
        const QString valor = FValoresPai.value(i);
        // A missing or empty parent value goes as "0".
        AEntidade.Params(FNomesPai.at(i), valor.isEmpty() ? u"0"_s : valor);
    }
}

void TViewTemplateFilho::AntesDePostar()
{
    TDataSet &dados = Entidade()->DataSet();
    for (const auto &[coluna, parametro] : std::as_const(FColunasPai)) {
        const QString valor = ParametroPai(parametro);
        // Each parent column gets the parent value named by its parameter, or "0" when there is
        // none.
        dados.FieldByName(coluna).SetValue(valor.isEmpty() ? u"0"_s : valor);
    }
}

void TViewTemplateFilho::SetEntidade()
{
    // Binds the edit page to the entity's columns on an empty list: the
    // parent's event names the record to show.
    FValoresPai.clear();
    TViewTemplate::SetEntidade();
    HabilitarFilho();
}

void TViewTemplateFilho::Search()
{
    TViewTemplate::Search();
    HabilitarFilho();
}

void TViewTemplateFilho::acNovoExecute()
{
    TViewTemplate::acNovoExecute();
    HabilitarFilho();
}

void TViewTemplateFilho::acEditarExecute()
{
    TViewTemplate::acEditarExecute();
    HabilitarFilho();
}

void TViewTemplateFilho::HabilitarFilho()
{
    // Delete and the spare actions are on only while browsing a list with rows, and off during an
    // edit.
    const bool navegando = ChekRecord() && !LayoutCadastroEdit->isEnabled();
    for (QAction *acao : {acExcluir, acAdicional1, acAdicional2, acAdicional3})
        acao->setEnabled(navegando);
    acImprimir->setEnabled(false);
}
