/*
 * Builds the main window shown after login: a menu bar, a side menu of shared actions, and a tab
 * strip whose first tab is a home page with a summary panel, an update banner and quick-access
 * cards. Each shared QAction drives a side button, a home card and a linked menu item, so hiding
 * it hides all three and reflows the headings and the card grid. Forms open and close through
 * callbacks that FormCreate takes from the controller's form manager; a page is a tab found by its
 * objectName, used as its key. Closing pages, logging off or quitting first asks every
 * TViewTemplate holding changes.
 */
#include "view/main/TViewMain.h"

#include "app/TQuenloraApplication.h"
#include "controller/TClearMemory.h"
#include "controller/TController.h"
#include "controller/financeiro/TControllerUpdateFinanceiro.h"
#include "controller/forms/TControllerForms.h"
#include "core/TQuenloraUtilsGlobal.h"
#include "model/config/ConfigPaths.h"
#include "utils/TQuenloraExceptions.h"
#include "view/main/TViewPainelInicio.h"
#include "view/template/TViewTemplate.h"
#include "view/template/TViewTemplate.h"
#include "view/tema/TTema.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// QPointer clears itself when the window is destroyed, so Current() returns null afterwards even
// on a path that does not reset it explicitly.
QPointer<TViewMain> GViewMain;

// This is the caption until the window is first shown; FormShow then replaces it with one that
// carries the version.
const QString DesignCaption = QStringLiteral("Quenlora - Sistema para controle ambiental");

// Tool buttons follow their action's text, icon and enabled state but not
// its visibility; permissions hide actions, so the buttons must go too.
void FollowVisibility(QToolButton *AButton, QAction *AAction)
{
    AButton->setVisible(AAction->isVisible());
    // QAction::changed also fires for visibility changes. The button is the connection's context,
    // so the connection ends when the button is destroyed.
    QObject::connect(AAction, &QAction::changed, AButton,
                     [AButton, AAction] { AButton->setVisible(AAction->isVisible()); });
}

QIcon Icon(const QString &AName)
{
    // Icons are read from Qt's resource system; for example, Icon("sair") loads
    // ":/icons/sair.svg".
    return QIcon(QStringLiteral(":/icons/") + AName + QStringLiteral(".svg"));
}

// The selectors match object names and the sideCategory property set in this file (ViewMain,
// MainMenu, LySideMenu, TabControlForms, btnSistema, homeHero and others), so renaming an object
// drops its style. The text goes through TTema::Folha in the constructor before it is applied.
const char *const StyleSheet = R"(
QMainWindow#ViewMain { background: @FundoPrincipal; }
QMenuBar#MainMenu { background: @Branco; border-bottom: 1px solid @BordaMenu; padding: 2px 6px; }
QMenuBar#MainMenu::item { padding: 6px 12px; border-radius: 4px; color: @Texto; }
QMenuBar#MainMenu::item:selected { background: @RealceSuave; }
QMenu { background: @Branco; border: 1px solid @BordaMenuSuspenso; padding: 4px; }
QMenu::item { padding: 6px 28px 6px 22px; border-radius: 3px; color: @Texto; }
QMenu::item:selected { background: @Primaria; color: @Branco; }
QMenu::item:disabled { color: @MenuDesativado; }
QFrame#LySideMenu { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 @Marinho, stop:1 @MarinhoEscuro); }
QFrame#LySideMenu QLabel { color: @Branco; }
QLabel#lblSideTitle { font-size: 17pt; font-weight: bold; }
QLabel#lblSideSubtitle { color: @LateralSubtitulo; font-size: 9pt; }
QLabel[sideCategory="true"] { color: @LateralCategoria; font-size: 8pt; font-weight: bold; padding: 12px 0 4px 14px; }
QFrame#LySideMenu QToolButton { color: @LateralTexto; background: transparent; border: none; border-radius: 6px;
    padding: 8px 10px; text-align: left; font-size: 10pt; }
QFrame#LySideMenu QToolButton:hover { background: rgba(255, 255, 255, 0.10); }
QFrame#LySideMenu QToolButton:pressed { background: rgba(255, 255, 255, 0.18); }
QFrame#LySideMenu QToolButton:disabled { color: @LateralDesativado; }
QFrame#LySideMenu QToolButton#btnSistema { background: rgba(255, 255, 255, 0.06); }
QFrame#LySideMenu QToolButton#btnSistema::menu-indicator { image: none; }
QFrame#sideLine { background: rgba(255, 255, 255, 0.12); max-height: 1px; }
QTabWidget#TabControlForms::pane { border: none; background: @FundoPrincipal; }
QTabWidget#TabControlForms > QTabBar { background: @Aba; }
QTabBar::tab { background: @Aba; color: @Rotulo; padding: 8px 14px; border: none;
    border-top-left-radius: 6px; border-top-right-radius: 6px; margin-right: 2px; min-width: 90px; }
QTabBar::tab:selected { background: @FundoPrincipal; color: @PrimariaProfunda; font-weight: bold; }
QTabBar::tab:hover:!selected { background: @AbaRealce; }
QToolButton#btnClose { border: none; border-radius: 8px; padding: 1px; }
QToolButton#btnClose:hover { background: @AbaFecharRealce; }
QFrame#homeHero { border-radius: 14px; background: qlineargradient(x1:0, y1:0, x2:1, y2:1,
    stop:0 @Primaria, stop:1 @Sucesso); }
QFrame#homeHero QLabel { color: @Branco; background: transparent; }
QLabel#lblWelcome { font-size: 11pt; color: @BannerTexto; }
QLabel#txtUsuario { font-size: 20pt; font-weight: bold; }
QLabel#lblHeroSubtitle { font-size: 10pt; color: @BannerTexto; }
QToolButton#BtnMudarSenha { color: @Branco; background: rgba(255, 255, 255, 0.18); border: 1px solid rgba(255, 255, 255, 0.45);
    border-radius: 8px; padding: 8px 14px; font-weight: bold; }
QToolButton#BtnMudarSenha:hover { background: rgba(255, 255, 255, 0.30); }
QFrame#LyUpdate { background: @AtualizacaoFundo; border: 1px solid @AvisoBorda; border-radius: 10px; }
QLabel#txtUpdateInfo { color: @AtualizacaoTexto; font-weight: bold; }
QPushButton#BtnAtualizar { background: @Sucesso; color: @Branco; border: none; border-radius: 6px;
    padding: 7px 16px; font-weight: bold; }
QPushButton#BtnAtualizar:hover { background: @SucessoClaro; }
QLabel#lblShortcuts { color: @TextoSecao; font-size: 12pt; font-weight: bold; }
QLabel#txtVersion { color: @TextoDiscreto; }
)";

} // namespace

TViewMain::TViewMain(QWidget *AParent)
    : QMainWindow(AParent)
{
    // This runs before the builders below, all of which load icons from ":/icons/".
    QuenloraInitResources();
    setObjectName(QStringLiteral("ViewMain"));
    // The window is freed once a close is accepted, and the destructor then clears GViewMain.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(DesignCaption);
    setStyleSheet(TTema::Folha(QString::fromUtf8(StyleSheet)));
    // GViewMain is set before anything is built, so Current() already answers while the builders
    // below run.
    GViewMain = this;

    // The order matters. CreateActions fills FActionList, which the side menu and the home cards
    // walk. CreateMainMenu creates FPopupMenu, which the side menu uses. CreateSideMenu creates
    // FTabControlForms, which CreateHomePage and FormCreate need.
    CreateActions();
    CreateMainMenu();
    CreateSideMenu();
    CreateHomePage();
    FormCreate();

    // The geometry is set to the primary screen's work area before maximizing, so the restored
    // (normal) size also fills the work area. Without a primary screen, only the maximize applies.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);
}

TViewMain::~TViewMain()
{
    // The slot is cleared only when it still points here, so a newer main window registered in
    // GViewMain keeps it.
    if (GViewMain == this)
        GViewMain = nullptr;
    // Pages that go with the window change the current tab; the summary
    // must not be asked for then.
    disconnect(FTabControlForms, nullptr, this, nullptr);
}

TViewMain *TViewMain::Current()
{
    // Returns null when no main window exists or after closeEvent has accepted a close.
    return GViewMain.data();
}

// ---------------------------------------------------------------- building

QAction *TViewMain::SharedAction(const QString &AName, const QString &ACaption,
                                 const QString &ACategory, const QString &AIcon,
                                 void (TViewMain::*AHandler)())
{
    // The category is stored as the dynamic property "Category", which CreateSideMenu reads to
    // group the buttons. The order of FActionList becomes the order of the side buttons and the
    // home cards.
    auto *action = new QAction(Icon(AIcon), ACaption, this);
    action->setObjectName(AName);
    action->setProperty("Category", ACategory);
    action->setToolTip(ACaption);
    // The handler is called through a member pointer, so one helper serves every action.
    connect(action, &QAction::triggered, this, QuenloraGuard([this, AHandler] { (this->*AHandler)(); }));
    FActionList.append(action);
    return action;
}

void TViewMain::CreateActions()
{
    // CreateSideMenu starts a new heading each time the category changes from one action to the
    // next. Actions of one category must therefore stay next to each other here, or their heading
    // would appear twice.
    const QString movimentacoes = QStringLiteral("Movimentações");
    const QString financeiro = QStringLiteral("Financeiro");
    const QString pessoas = QStringLiteral("Pessoas");
    // Every name starts with "ac". The side buttons and cards drop those two characters, so
    // "acCliente" becomes "btnCliente" and "cardCliente".
    acExpedicaoSaida = SharedAction(QStringLiteral("acExpedicaoSaida"), QStringLiteral("Expedição"),
                                    movimentacoes, QStringLiteral("expedicao"),
                                    &TViewMain::acExpedicaoSaidaExecute);
    acPropostaComercial = SharedAction(QStringLiteral("acPropostaComercial"),
                                       QStringLiteral("Proposta Comercial"), movimentacoes,
                                       QStringLiteral("proposta"), &TViewMain::acPropostaComercialExecute);
    acSolicitacao = SharedAction(QStringLiteral("acSolicitacao"), QStringLiteral("Solicitação"),
                                 movimentacoes, QStringLiteral("solicitacao"),
                                 &TViewMain::acSolicitacaoExecute);
    acContasPagar = SharedAction(QStringLiteral("acContasPagar"), QStringLiteral("Contas Pagar"),
                                 financeiro, QStringLiteral("contas-pagar"),
                                 &TViewMain::acContasPagarExecute);
    acContasReceber = SharedAction(QStringLiteral("acContasReceber"), QStringLiteral("Contas Receber"),
                                   financeiro, QStringLiteral("contas-receber"),
                                   &TViewMain::acContasReceberExecute);
    acFaturamento = SharedAction(QStringLiteral("acFaturamento"), QStringLiteral("Faturamento"),
                                 financeiro, QStringLiteral("faturamento"),
                                 &TViewMain::acFaturamentoExecute);
    acEngenheiro = SharedAction(QStringLiteral("acEngenheiro"), QStringLiteral("Engenheiros"), pessoas,
                                QStringLiteral("engenheiro"), &TViewMain::acEngenheiroExecute);
    acCliente = SharedAction(QStringLiteral("acCliente"), QStringLiteral("Clientes"), pessoas,
                             QStringLiteral("cliente"), &TViewMain::acClienteExecute);
}

QAction *TViewMain::MenuItem(QMenu *AMenu, const QString &AName, const QString &ACaption,
                             void (TViewMain::*AHandler)())
{
    // The menu creates and owns the item. Its object name lets findChild locate it later.
    QAction *item = AMenu->addAction(ACaption);
    item->setObjectName(AName);
    connect(item, &QAction::triggered, this, QuenloraGuard([this, AHandler] { (this->*AHandler)(); }));
    return item;
}

QMenu *TViewMain::SubMenu(QMenu *AParent, const QString &AName, const QString &ACaption)
{
    QMenu *menu = AParent->addMenu(ACaption);
    // The menu gets the name plus "Menu" and its menu action gets the plain name. For example,
    // "Sub_Financeiro" names the action and "Sub_FinanceiroMenu" names the menu, so
    // findChild<QAction *> with the plain name finds the action.
    menu->setObjectName(AName + QStringLiteral("Menu"));
    menu->menuAction()->setObjectName(AName);
    return menu;
}

QAction *TViewMain::LinkedItem(QMenu *AMenu, const QString &AName, const QString &ACaption,
                               QAction *AAction)
{
    QAction *item = AMenu->addAction(ACaption);
    item->setObjectName(AName);
    // The item copies the action's current state once here; the connections below keep it in step
    // afterwards.
    item->setEnabled(AAction->isEnabled());
    item->setVisible(AAction->isVisible());
    // Choosing the item triggers the shared action, so its handler runs once, exactly as when a
    // side button or card is clicked.
    connect(item, &QAction::triggered, AAction, &QAction::trigger);
    // The item's own state never outlives a change: whichever is set last,
    // the item ends in its action's state.
    const auto follow = [item, AAction] {
        // The != checks end the cycle: setting the item emits its own changed signal, which calls
        // this lambda again, but by then the states match and nothing more happens.
        if (item->isEnabled() != AAction->isEnabled())
            item->setEnabled(AAction->isEnabled());
        if (item->isVisible() != AAction->isVisible())
            item->setVisible(AAction->isVisible());
    };
    connect(AAction, &QAction::changed, item, follow);
    connect(item, &QAction::changed, item, follow);
    return item;
}

void TViewMain::CreateMainMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));

    // Uses the same naming scheme as SubMenu, but on the menu bar. The "Financeiro" action created
    // through it is the one AcessosDoPainel looks up.
    auto topMenu = [bar](const QString &AName, const QString &ACaption) {
        QMenu *menu = bar->addMenu(ACaption);
        menu->setObjectName(AName + QStringLiteral("Menu"));
        menu->menuAction()->setObjectName(AName);
        return menu;
    };

    QMenu *cadastro = topMenu(QStringLiteral("Cadastro"), QStringLiteral("&Cadastro"));
    MenuItem(cadastro, QStringLiteral("Analise"), QStringLiteral("&Análise Crítica"), &TViewMain::AnaliseClick);
    MenuItem(cadastro, QStringLiteral("Consideracao"), QStringLiteral("Co&nsiderações"),
             &TViewMain::ConsideracaoClick);
    QMenu *financeiroCad = SubMenu(cadastro, QStringLiteral("Sub_Financeiro"), QStringLiteral("Financeiro"));
    MenuItem(financeiroCad, QStringLiteral("Sub_Bancos"), QStringLiteral("&Bancos"), &TViewMain::Sub_BancosClick);
    MenuItem(financeiroCad, QStringLiteral("Sub_CondicaoPagamento"), QStringLiteral("C&ondição Pagamento"),
             &TViewMain::Sub_CondicaoPagamentoClick);
    MenuItem(financeiroCad, QStringLiteral("Sub_FormaPagamento"), QStringLiteral("&Forma Pagamento"),
             &TViewMain::Sub_FormaPagamentoClick);
    MenuItem(financeiroCad, QStringLiteral("Sub_Contas"), QStringLiteral("Con&tas"), &TViewMain::Sub_ContasClick);
    MenuItem(cadastro, QStringLiteral("Matriz"), QStringLiteral("&Matriz"), &TViewMain::MatrizClick);
    QMenu *pessoas = SubMenu(cadastro, QStringLiteral("Sub_Pessoas"), QStringLiteral("P&essoas"));
    LinkedItem(pessoas, QStringLiteral("Sub_Clientes"), QStringLiteral("&Clientes"), acCliente);
    LinkedItem(pessoas, QStringLiteral("Sub_Engenheiro"), QStringLiteral("&Engenheiro"), acEngenheiro);
    MenuItem(pessoas, QStringLiteral("Sub_Fornecedores"), QStringLiteral("F&ornecedores"),
             &TViewMain::Sub_FornecedoresClick);
    MenuItem(pessoas, QStringLiteral("Sub_Funcionario"), QStringLiteral("F&uncionários"),
             &TViewMain::Sub_FuncionarioClick);
    MenuItem(cadastro, QStringLiteral("Parametro"), QStringLiteral("&Parâmetros"), &TViewMain::ParametroClick);
    MenuItem(cadastro, QStringLiteral("Sub_Patrimonio"), QStringLiteral("P&atrimônio"),
             &TViewMain::Sub_PatrimonioClick);
    MenuItem(cadastro, QStringLiteral("Resolucao"), QStringLiteral("&Resoluções"), &TViewMain::ResolucaoClick);

    // Every item in this menu is linked to a shared action, so the menu follows the same
    // permission-driven visibility as the side buttons.
    QMenu *movimentacao = topMenu(QStringLiteral("Movimentacao"), QStringLiteral("&Movimentações"));
    LinkedItem(movimentacao, QStringLiteral("ExpedicaoSaida"), QStringLiteral("&Expedição"), acExpedicaoSaida);
    LinkedItem(movimentacao, QStringLiteral("Proposta"), QStringLiteral("&Proposta"), acPropostaComercial);
    LinkedItem(movimentacao, QStringLiteral("Solicitacao"), QStringLiteral("&Solicitações"), acSolicitacao);

    QMenu *financeiro = topMenu(QStringLiteral("Financeiro"), QStringLiteral("&Financeiro"));
    LinkedItem(financeiro, QStringLiteral("ContasPagar"), QStringLiteral("&Contas a Pagar"), acContasPagar);
    LinkedItem(financeiro, QStringLiteral("ContasReceber"), QStringLiteral("C&ontas a Receber"), acContasReceber);
    LinkedItem(financeiro, QStringLiteral("Faturamento"), QStringLiteral("&Faturamento"), acFaturamento);
    MenuItem(financeiro, QStringLiteral("Transacoes"), QStringLiteral("&Transações"), &TViewMain::TransacoesClick);
    MenuItem(financeiro, QStringLiteral("TransferenciaConta"), QStringLiteral("Transferência de Conta"),
             &TViewMain::TransferenciaContaClick);

    QMenu *configuracao = topMenu(QStringLiteral("Configuracao"), QStringLiteral("&Configurações"));
    MenuItem(configuracao, QStringLiteral("Emitente"), QStringLiteral("&Emitente"), &TViewMain::EmitenteClick);
    MenuItem(configuracao, QStringLiteral("Servidor"), QStringLiteral("&Servidor"), &TViewMain::ServidorClick);
    QMenu *seguranca = SubMenu(configuracao, QStringLiteral("Sub_Seguranca"), QStringLiteral("S&egurança"));
    MenuItem(seguranca, QStringLiteral("Sub_Usuario"), QStringLiteral("&Usuários"), &TViewMain::Sub_UsuarioClick);
    MenuItem(configuracao, QStringLiteral("Gerais"), QStringLiteral("&Gerais"), &TViewMain::GeraisClick);

    // One popup serves both a right-click on the side menu and the "Sistema" button. It is created
    // here, which is why CreateMainMenu must run before CreateSideMenu.
    FPopupMenu = new QMenu(this);
    FPopupMenu->setObjectName(QStringLiteral("PMSistema"));
    QAction *logoff = MenuItem(FPopupMenu, QStringLiteral("PMSistemaLogoff"), QStringLiteral("Logoff"),
                               &TViewMain::PMSistemaLogoffClick);
    logoff->setIcon(Icon(QStringLiteral("logoff-dark")));
    QAction *fechar = MenuItem(FPopupMenu, QStringLiteral("PMSistemaFechar"), QStringLiteral("Fechar"),
                               &TViewMain::PMSistemaFecharClick);
    fechar->setIcon(Icon(QStringLiteral("sair-dark")));
}

void TViewMain::CreateSideMenu()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("LyMain"));
    auto *mainLayout = new QHBoxLayout(central);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);

    auto *side = new QFrame(central);
    side->setObjectName(QStringLiteral("LySideMenu"));
    side->setFixedWidth(236);
    side->setContextMenuPolicy(Qt::CustomContextMenu);
    // The click position arrives in the side frame's coordinates and is mapped to global
    // coordinates for the popup.
    connect(side, &QWidget::customContextMenuRequested, this,
            [this, side](const QPoint &APos) { FPopupMenu->popup(side->mapToGlobal(APos)); });
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(12, 16, 12, 14);
    sideLayout->setSpacing(2);

    auto *brand = new QHBoxLayout;
    auto *logo = new QLabel(side);
    logo->setPixmap(Icon(QStringLiteral("logo")).pixmap(44, 44));
    auto *brandTexts = new QVBoxLayout;
    brandTexts->setSpacing(0);
    auto *title = new QLabel(QStringLiteral("Quenlora"), side);
    title->setObjectName(QStringLiteral("lblSideTitle"));
    auto *subtitle = new QLabel(QStringLiteral("Gestão Ambiental"), side);
    subtitle->setObjectName(QStringLiteral("lblSideSubtitle"));
    brandTexts->addWidget(title);
    brandTexts->addWidget(subtitle);
    brand->addWidget(logo);
    brand->addSpacing(6);
    brand->addLayout(brandTexts, 1);
    sideLayout->addLayout(brand);
    sideLayout->addSpacing(10);
    auto *line = new QFrame(side);
    line->setObjectName(QStringLiteral("sideLine"));
    line->setFrameShape(QFrame::HLine);
    sideLayout->addWidget(line);

    // A side button takes its text, icon, enabled state and trigger from its default action;
    // FollowVisibility adds the visibility, which the default action does not carry.
    auto sideButton = [side](QAction *AAction) {
        auto *button = new QToolButton(side);
        button->setDefaultAction(AAction);
        button->setObjectName(QStringLiteral("btn") + AAction->objectName().mid(2));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIconSize(QSize(22, 22));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setCursor(Qt::PointingHandCursor);
        FollowVisibility(button, AAction);
        return button;
    };

    QString category;
    QLabel *categoryLabel = nullptr;
    QList<QAction *> categoryActions;
    // Once wired, each heading rechecks its group on every change of any action in that group and
    // stays visible while at least one action is visible.
    const auto watchCategory = [](QLabel *ALabel, const QList<QAction *> &AActions) {
        // A heading whose actions are all hidden (no permission) goes too.
        const auto update = [ALabel, AActions] {
            bool any = false;
            for (const QAction *action : AActions)
                any = any || action->isVisible();
            ALabel->setVisible(any);
        };
        for (QAction *action : AActions)
            QObject::connect(action, &QAction::changed, ALabel, update);
    };
    // Walks the actions in list order. For example, three Movimentações actions, three Financeiro
    // and two Pessoas give three headings, each followed by its buttons.
    for (QAction *action : std::as_const(FActionList)) {
        const QString actionCategory = action->property("Category").toString();
        if (actionCategory != category) {
            // The previous group is complete once the category changes, so its heading is wired
            // now, with the finished list.
            if (categoryLabel)
                watchCategory(categoryLabel, categoryActions);
            category = actionCategory;
            categoryActions.clear();
            // The heading shows the category in capitals, for example "FINANCEIRO".
            categoryLabel = new QLabel(category.toUpper(), side);
            categoryLabel->setProperty("sideCategory", true);
            sideLayout->addWidget(categoryLabel);
        }
        categoryActions.append(action);
        sideLayout->addWidget(sideButton(action));
    }
    // The last group never meets a category change inside the loop, so its heading is wired here.
    if (categoryLabel)
        watchCategory(categoryLabel, categoryActions);

    // The stretch pushes the user button, log-off and exit to the bottom of the side menu.
    sideLayout->addStretch(1);

    auto *user = new QToolButton(side);
    user->setObjectName(QStringLiteral("btnSistema"));
    user->setIcon(Icon(QStringLiteral("usuario")));
    user->setIconSize(QSize(22, 22));
    user->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    user->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // InstantPopup opens FPopupMenu on any click; the button has no action of its own.
    user->setPopupMode(QToolButton::InstantPopup);
    user->setMenu(FPopupMenu);
    user->setToolTip(QStringLiteral("Sistema"));
    user->setCursor(Qt::PointingHandCursor);
    // FormShow replaces this text with the logged-in user's name when that name is not empty.
    user->setText(QStringLiteral("Sistema"));
    sideLayout->addWidget(user);
    sideLayout->addSpacing(6);
    auto *line2 = new QFrame(side);
    line2->setObjectName(QStringLiteral("sideLine"));
    line2->setFrameShape(QFrame::HLine);
    sideLayout->addWidget(line2);
    sideLayout->addSpacing(4);

    auto plainButton = [side](const QString &AName, const QString &ACaption, const QString &AIcon) {
        auto *button = new QToolButton(side);
        button->setObjectName(AName);
        button->setText(ACaption);
        button->setToolTip(ACaption);
        button->setIcon(Icon(AIcon));
        button->setIconSize(QSize(22, 22));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setCursor(Qt::PointingHandCursor);
        return button;
    };
    QToolButton *btnLogOff = plainButton(QStringLiteral("btnLogOff"), QStringLiteral("LogOff"),
                                         QStringLiteral("logoff"));
    QToolButton *btnSair = plainButton(QStringLiteral("btnSair"), QStringLiteral("Sair"), QStringLiteral("sair"));
    // These buttons call the same handlers as the popup items, so the unsaved-changes check
    // applies to them too.
    connect(btnLogOff, &QToolButton::clicked, this, QuenloraGuard([this] { PMSistemaLogoffClick(); }));
    connect(btnSair, &QToolButton::clicked, this, QuenloraGuard([this] { PMSistemaFecharClick(); }));
    sideLayout->addWidget(btnLogOff);
    sideLayout->addWidget(btnSair);

    FTabControlForms = new QTabWidget(central);
    FTabControlForms->setObjectName(QStringLiteral("TabControlForms"));
    FTabControlForms->setDocumentMode(true);
    FTabControlForms->setIconSize(QSize(16, 16));
    FTabControlForms->tabBar()->setExpanding(false);
    // Whole captions and scroll buttons: a strip that does not shift under
    // the mouse as windows open.
    FTabControlForms->tabBar()->setElideMode(Qt::ElideNone);
    FTabControlForms->setUsesScrollButtons(true);
    // The corner button lists every open tab, which helps when the scrolled strip hides some of
    // them.
    FBtnJanelas = new QToolButton(FTabControlForms);
    FBtnJanelas->setObjectName(QStringLiteral("btnJanelas"));
    FBtnJanelas->setText(QStringLiteral("Janelas ▾"));
    FBtnJanelas->setToolTip(QStringLiteral("Janelas abertas"));
    FBtnJanelas->setAutoRaise(true);
    FBtnJanelas->setCursor(Qt::PointingHandCursor);
    FTabControlForms->setCornerWidget(FBtnJanelas, Qt::TopRightCorner);
    connect(FBtnJanelas, &QToolButton::clicked, this, QuenloraGuard([this] { MostrarListaJanelas(); }));
    // Ctrl+W and Ctrl+F4 close the current tab. WindowShortcut limits them to while this window is
    // active, and FecharAbaAtual ignores the home tab.
    for (const QKeySequence &atalho : {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_F4)}) {
        auto *fechar = new QShortcut(atalho, this);
        fechar->setContext(Qt::WindowShortcut);
        connect(fechar, &QShortcut::activated, this, QuenloraGuard([this] { FecharAbaAtual(); }));
    }

    mainLayout->addWidget(side);
    mainLayout->addWidget(FTabControlForms, 1);
    setCentralWidget(central);
    statusBar()->hide();
}

void TViewMain::CreateHomePage()
{
    FTabHome = new QWidget(FTabControlForms);
    FTabHome->setObjectName(QStringLiteral("TabHome"));
    // On a small screen the home page scrolls rather than squeezing its
    // cards.
    auto *rolagem = new QScrollArea(FTabHome);
    rolagem->setObjectName(QStringLiteral("homeRolagem"));
    // A resizable content widget follows the viewport's width. With the horizontal bar off, only
    // vertical scrolling remains.
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content widget has no parent here; setWidget hands it to the scroll area, which then
    // owns it.
    auto *conteudo = new QWidget();
    conteudo->setObjectName(QStringLiteral("homeConteudo"));
    rolagem->setWidget(conteudo);
    auto *externo = new QVBoxLayout(FTabHome);
    externo->setContentsMargins(0, 0, 0, 0);
    externo->addWidget(rolagem);
    auto *layout = new QVBoxLayout(conteudo);
    layout->setContentsMargins(28, 24, 28, 16);
    layout->setSpacing(18);

    auto *hero = new QFrame(FTabHome);
    hero->setObjectName(QStringLiteral("homeHero"));
    hero->setMinimumHeight(150);
    auto *heroLayout = new QHBoxLayout(hero);
    heroLayout->setContentsMargins(30, 22, 30, 22);
    auto *heroTexts = new QVBoxLayout;
    heroTexts->setSpacing(4);
    auto *welcome = new QLabel(QStringLiteral("Bem-vindo(a),"), hero);
    welcome->setObjectName(QStringLiteral("lblWelcome"));
    txtUsuario = new QLabel(hero);
    txtUsuario->setObjectName(QStringLiteral("txtUsuario"));
    auto *heroSubtitle = new QLabel(QStringLiteral("Quenlora - Gestão Ambiental"), hero);
    heroSubtitle->setObjectName(QStringLiteral("lblHeroSubtitle"));
    heroTexts->addStretch(1);
    heroTexts->addWidget(welcome);
    heroTexts->addWidget(txtUsuario);
    heroTexts->addWidget(heroSubtitle);
    heroTexts->addStretch(1);
    heroLayout->addLayout(heroTexts, 1);

    BtnMudarSenha = new QToolButton(hero);
    BtnMudarSenha->setObjectName(QStringLiteral("BtnMudarSenha"));
    BtnMudarSenha->setText(QStringLiteral("Mudar Senha"));
    BtnMudarSenha->setToolTip(QStringLiteral("Mudar Senha"));
    BtnMudarSenha->setIcon(Icon(QStringLiteral("senha")));
    BtnMudarSenha->setIconSize(QSize(22, 22));
    BtnMudarSenha->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    BtnMudarSenha->setCursor(Qt::PointingHandCursor);
    connect(BtnMudarSenha, &QToolButton::clicked, this, QuenloraGuard([this] { BtnMudarSenhaClick(); }));
    heroLayout->addWidget(BtnMudarSenha, 0, Qt::AlignTop);
    layout->addWidget(hero);

    auto *update = new QFrame(FTabHome);
    update->setObjectName(QStringLiteral("LyUpdate"));
    LyUpdate = update;
    auto *updateLayout = new QHBoxLayout(update);
    updateLayout->setContentsMargins(16, 10, 12, 10);
    auto *updateIcon = new QLabel(update);
    updateIcon->setPixmap(Icon(QStringLiteral("atualizar")).pixmap(26, 26));
    txtUpdateInfo = new QLabel(update);
    txtUpdateInfo->setObjectName(QStringLiteral("txtUpdateInfo"));
    BtnAtualizar = new QPushButton(QStringLiteral("Atualizar agora"), update);
    BtnAtualizar->setObjectName(QStringLiteral("BtnAtualizar"));
    BtnAtualizar->setCursor(Qt::PointingHandCursor);
    connect(BtnAtualizar, &QPushButton::clicked, this, QuenloraGuard([this] { BtnAtualizarClick(); }));
    updateLayout->addWidget(updateIcon);
    updateLayout->addWidget(txtUpdateInfo, 1);
    updateLayout->addWidget(BtnAtualizar);
    // The update banner stays hidden until IsUpdate is called with true.
    LyUpdate->setVisible(false);
    layout->addWidget(update);

    // The panel asks AcessosDoPainel which sections the user may see. It opens windows through the
    // callback below, optionally with a filter.
    FPainel = new TViewPainelInicio(FTabHome);
    FPainel->SetAcessos([this] { return AcessosDoPainel(); });
    FPainel->SetAbrir([this](const QString &AKey, const std::optional<TFiltroLista> &AFiltro) {
        OpenForm(AKey);
        // A window holding typed values keeps them: it only comes forward.
        if (auto *janela = qobject_cast<TViewTemplate *>(FFormLookup ? FFormLookup(AKey) : nullptr); janela && AFiltro)
            janela->MostrarFiltrado(*AFiltro);
    });
    layout->addWidget(FPainel);

    auto *shortcutsTitle = new QLabel(QStringLiteral("Acesso rápido"), FTabHome);
    shortcutsTitle->setObjectName(QStringLiteral("lblShortcuts"));
    layout->addWidget(shortcutsTitle);
    auto *grid = new QGridLayout;
    grid->setSpacing(14);
    // The same sheet is applied to each card, giving the cards their own look apart from the
    // window's sheet.
    const QString cardSheet = TTema::Folha(QStringLiteral(
        "QToolButton { background: @Branco; border: 1px solid @BordaCartao; border-radius: 12px;"
        " color: @Texto; padding: 14px 8px; font-size: 10pt; }"
        "QToolButton:hover { border-color: @Primaria; background: @PrimariaFundo; }"
        "QToolButton:disabled { color: @MenuDesativado; }"));
    QList<QToolButton *> cards;
    for (QAction *action : std::as_const(FActionList)) {
        auto *card = new QToolButton(FTabHome);
        card->setDefaultAction(action);
        // For example, "acFaturamento" becomes "cardFaturamento".
        card->setObjectName(QStringLiteral("card") + action->objectName().mid(2));
        card->setStyleSheet(cardSheet);
        card->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        card->setIconSize(QSize(40, 40));
        card->setMinimumSize(150, 104);
        card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        card->setCursor(Qt::PointingHandCursor);
        FollowVisibility(card, action);
        cards.append(card);
    }
    // The cards the user may open fill the grid from its start: a hidden
    // card leaves no hole.
    const auto arrange = [grid, cards] {
        // Every card is taken out first, so each run rebuilds the grid from scratch and hidden
        // cards stay out of it.
        for (QToolButton *card : cards)
            grid->removeWidget(card);
        int position = 0;
        for (QToolButton *card : cards) {
            if (card->isHidden())
                continue;
            // The grid has four columns. For example, with eight actions and the fourth hidden,
            // the seven visible cards take positions 0 to 6: the fifth action's card lands at
            // position 3 (row 0, column 3), and the last card at position 6 (row 1, column 2).
            grid->addWidget(card, position / 4, position % 4);
            ++position;
        }
        for (int column = 0; column < 4; ++column)
            grid->setColumnStretch(column, 1);
    };
    // Runs once for the initial state. After that, any change of any action lays the grid out
    // again, with FTabHome as the connections' context.
    arrange();
    for (QAction *action : std::as_const(FActionList))
        connect(action, &QAction::changed, FTabHome, arrange);
    layout->addLayout(grid);
    layout->addStretch(1);

    txtVersion = new QLabel(FTabHome);
    txtVersion->setObjectName(QStringLiteral("txtVersion"));
    txtVersion->setAlignment(Qt::AlignRight);
    layout->addWidget(txtVersion);

    // The home tab gets no close button and is always at index 0. FindPage, PageKeys and ClosePage
    // all skip it.
    FTabControlForms->addTab(FTabHome, Icon(QStringLiteral("inicio")), QStringLiteral("Inicio"));
    // The panel is refreshed each time the user returns to the home tab while the window is
    // visible. The destructor disconnects this before pages go away.
    connect(FTabControlForms, &QTabWidget::currentChanged, this, [this] {
        if (isVisible() && FTabControlForms->currentWidget() == FTabHome)
            AtualizarPainel();
    });
}

void TViewMain::FormCreate()
{
    FController = TController::New();
    // The form manager docks every menu window in TabControlForms; the close
    // rules stay here and free the window through the manager.
    auto forms = FController->Views(FTabControlForms, [this](QObject *ASender) { FecharAba(ASender); });
    // A key the manager knows is removed by the manager; any other key falls back to RemovePage.
    SetRemoveForm([this, forms](const QString &AKey) {
        if (forms->GetForm(AKey))
            forms->RemoveForm(AKey);
        else
            RemovePage(AKey);   // a page added directly with AddPage
    });
    SetFormOpener([forms](const QString &AKey) { forms->Open(AKey); });
    // The lookup lets the home panel reach an opened window to apply a filter.
    FFormLookup = [forms](const QString &AKey) { return forms->GetForm(AKey); };
}

void TViewMain::FormShow()
{
    const QString userName = TQuenloraUtilsGlobal::NomeUsuarioSistema();
    txtUsuario->setText(userName);
    // With an empty user name, the welcome label is hidden and the side button keeps "Sistema".
    txtUsuario->setVisible(!userName.isEmpty());
    if (auto *user = findChild<QToolButton *>(QStringLiteral("btnSistema")))
        user->setText(userName.isEmpty() ? QStringLiteral("Sistema") : userName);
    // FVersion may still be empty here; SetVersion rewrites both texts later if it is called while
    // the window is visible.
    txtVersion->setText(QStringLiteral("Versão atual do sistema: ") + FVersion);
    setWindowTitle(QStringLiteral("Quenlora - Gestão Ambiental     | Versão atual do sistema: ") + FVersion);
    // Every main window starts the daily overdue refresh (its day stamp
    // keeps it to one effective run a day), so a log-off and log-on the next
    // day refreshes again. On first show rather than at construction: the
    // window is built before the credentials are checked, and shown only
    // once they passed.
    if (!FUpdateFinanceiro)
        FUpdateFinanceiro = TControllerUpdateFinanceiro::IniciarParaJanela();
    // The panel is refreshed on every first-show of the program, not only when the home tab is
    // chosen.
    AtualizarPainel();
    TClearMemory::Instance()->ClearResidualMemory();
}

void TViewMain::AguardarTarefas()
{
    // Waits for the overdue refresh only if FormShow started it. A window that was never shown has
    // nothing to wait for.
    if (FUpdateFinanceiro)
        FUpdateFinanceiro->Aguardar();
}

void TViewMain::showEvent(QShowEvent *AEvent)
{
    QMainWindow::showEvent(AEvent);
    // Spontaneous show events come from the window system, for example when the window is restored
    // from minimized. Only a show requested by the program runs FormShow.
    if (!AEvent->spontaneous())
        QuenloraRun([this] { FormShow(); });
}

void TViewMain::closeEvent(QCloseEvent *AEvent)
{
    // Any page whose windows refuse to close vetoes the whole close, and the window stays open.
    if (!PodeFecharPaginas(PageKeys())) {
        AEvent->ignore();
        return;
    }
    // GViewMain is cleared before the base class accepts the close. WA_DeleteOnClose then frees
    // the window.
    if (GViewMain == this)
        GViewMain = nullptr;
    QMainWindow::closeEvent(AEvent);
}

// ------------------------------------------------------------------ pages

int TViewMain::TabIndexOf(const QString &AKey) const
{
    // A linear search by objectName that returns the first match, or -1 when there is none. The
    // home tab's own name, "TabHome", can match too, so callers exclude FTabHome themselves.
    for (int i = 0; i < FTabControlForms->count(); ++i)
        if (FTabControlForms->widget(i)->objectName() == AKey)
            return i;
    return -1;
}

QWidget *TViewMain::AddPage(const QString &AKey, const QString &ACaption, QWidget *AContent)
{
    // If a page with this key already exists, it is brought forward and returned as it is; the
    // home tab never counts as an existing page.
    if (const int index = TabIndexOf(AKey); index >= 0 && FTabControlForms->widget(index) != FTabHome) {
        FTabControlForms->setCurrentIndex(index);
        return FTabControlForms->widget(index);
    }
    auto *page = new QWidget(FTabControlForms);
    page->setObjectName(AKey);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    if (AContent) {
        // Reparenting hides a widget, and Qt::Widget turns a top-level window into a child. The
        // explicit show() makes the content appear inside the tab.
        AContent->setParent(page);
        AContent->setWindowFlags(Qt::Widget);
        pageLayout->addWidget(AContent);
        AContent->show();
    }
    const int index = FTabControlForms->addTab(page, ACaption);

    // The close button stores the page key in "TagString", which FecharAba reads back when it is
    // clicked.
    auto *close = new QToolButton(FTabControlForms->tabBar());
    close->setObjectName(QStringLiteral("btnClose"));
    close->setProperty("TagString", AKey);
    close->setIcon(Icon(QStringLiteral("fechar")));
    close->setIconSize(QSize(12, 12));
    close->setAutoRaise(true);
    close->setToolTip(QStringLiteral("Fechar"));
    close->setCursor(Qt::PointingHandCursor);
    // NoFocus keeps a click on the close button from taking focus away from the form being edited.
    close->setFocusPolicy(Qt::NoFocus);
    connect(close, &QToolButton::clicked, this, QuenloraGuard([this, close] { FecharAba(close); }));
    FTabControlForms->tabBar()->setTabButton(index, QTabBar::RightSide, close);

    FTabControlForms->setCurrentIndex(index);
    return page;
}

QWidget *TViewMain::FindPage(const QString &AKey) const
{
    const int index = TabIndexOf(AKey);
    if (index < 0 || FTabControlForms->widget(index) == FTabHome)
        return nullptr;
    return FTabControlForms->widget(index);
}

// The home tab gives "TabHome"; an empty tab widget gives an empty string.
QString TViewMain::ActivePageKey() const
{
    const QWidget *page = FTabControlForms->currentWidget();
    return page ? page->objectName() : QString();
}

// Keys come in tab order, without the home tab.
QStringList TViewMain::PageKeys() const
{
    QStringList keys;
    for (int i = 0; i < FTabControlForms->count(); ++i)
        if (FTabControlForms->widget(i) != FTabHome)
            keys.append(FTabControlForms->widget(i)->objectName());
    return keys;
}

void TViewMain::ActivatePage(const QString &AKey)
{
    const int index = TabIndexOf(AKey);
    if (index >= 0)
        FTabControlForms->setCurrentIndex(index);
}

bool TViewMain::RemovePage(const QString &AKey)
{
    QWidget *page = FindPage(AKey);
    if (!page)
        return false;
    // removeTab does not delete the page widget, so it is deleted here, together with the content
    // AddPage placed in it.
    FTabControlForms->removeTab(FTabControlForms->indexOf(page));
    delete page;
    return true;
}

void TViewMain::FecharAba(QObject *ASender)
{
    if (!ASender)
        return;
    // The key comes from the "TagString" property set by AddPage on the tab's close button.
    ClosePage(ASender->property("TagString").toString());
}

void TViewMain::FecharAbaAtual()
{
    const QWidget *page = FTabControlForms->currentWidget();
    if (page && page != FTabHome)
        ClosePage(page->objectName());
}

void TViewMain::MostrarListaJanelas()
{
    // The menu lives on the stack, and exec blocks until it closes. Every tab is listed, home
    // included, the current one checked, and each item keeps its own index i.
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnuJanelas"));
    for (int i = 0; i < FTabControlForms->count(); ++i) {
        QAction *item = menu.addAction(FTabControlForms->tabText(i));
        item->setCheckable(true);
        item->setChecked(i == FTabControlForms->currentIndex());
        connect(item, &QAction::triggered, this, [this, i] { FTabControlForms->setCurrentIndex(i); });
    }
    menu.exec(FBtnJanelas->mapToGlobal(QPoint(0, FBtnJanelas->height())));
}

// For each page, every TViewTemplate inside it that has changes is brought into view and asked.
// The first refusal stops the walk and returns false, so later pages are not asked. Windows
// without changes pass without a question.
bool TViewMain::PodeFecharPaginas(const QStringList &AKeys)
{
    for (const QString &key : AKeys) {
        QWidget *page = FindPage(key);
        if (!page)
            continue;
        const auto janelas = page->findChildren<TViewTemplate *>();
        for (TViewTemplate *janela : janelas) {
            if (!janela->TemAlteracoes())
                continue;
            // Show what the question is about: the page and, for a child
            // window, its page inside the parent.
            FTabControlForms->setCurrentWidget(page);
            for (QWidget *w = janela; w && w != page; w = w->parentWidget()) {
                // Walking up from the window: when a widget's parent has a QTabWidget as its own
                // parent, that parent is the tab widget's stack, so the widget is selected as that
                // tab widget's current page.
                QWidget *pilha = w->parentWidget();
                if (auto *abas = pilha ? qobject_cast<QTabWidget *>(pilha->parentWidget()) : nullptr)
                    abas->setCurrentWidget(w);
            }
            if (!janela->PodeFechar())
                return false;
        }
    }
    return true;
}

void TViewMain::ClosePage(const QString &AKey)
{
    const int index = TabIndexOf(AKey);
    if (index < 0 || FTabControlForms->widget(index) == FTabHome)
        return;
    // Only the page being closed is asked; other pages are untouched.
    if (!PodeFecharPaginas({AKey}))
        return;
    const auto remove = [this](const QString &AKeyToRemove) {
        if (FRemoveForm)
            FRemoveForm(AKeyToRemove);
        else
            RemovePage(AKeyToRemove);
    };
    // When the closing tab is the current one, the strip moves to the home tab first, so the
    // removal does not let QTabWidget choose a neighbour. That switch also refreshes the panel
    // through currentChanged.
    if (index == FTabControlForms->currentIndex()) {
        FTabControlForms->setCurrentWidget(FTabHome);
        remove(AKey);
        return;
    }
    // QPointer guards the remembered page in case the removal deletes it. When it survives, it is
    // made current again, so closing a background tab does not move the user.
    QPointer<QWidget> active = FTabControlForms->currentWidget();
    remove(AKey);
    if (active)
        FTabControlForms->setCurrentWidget(active);
}

void TViewMain::CloseAllPages()
{
    try {
        // Keys are taken before removal starts, because removing tabs changes the indexes. No
        // window is asked here; callers such as PMSistemaLogoffClick ask first.
        const QStringList keys = PageKeys();
        for (const QString &key : keys) {
            if (FRemoveForm)
                FRemoveForm(key);
            else
                RemovePage(key);
        }
    } catch (const ExceptionQuenlora &E) {
        // The message prefers Mensagem and falls back to Message when Mensagem is empty. The error
        // is raised again with the same prefix for both exception kinds.
        const QString reason = E.Mensagem().isEmpty() ? E.Message() : E.Mensagem();
        QUENLORA_RAISE(QStringLiteral("Erro ao fechar as telas. ") + reason);
    } catch (const std::exception &E) {
        QUENLORA_RAISE(QStringLiteral("Erro ao fechar as telas. ") + QString::fromUtf8(E.what()));
    }
}

void TViewMain::SetRemoveForm(std::function<void(const QString &)> AProc)
{
    FRemoveForm = std::move(AProc);
}

void TViewMain::SetFormOpener(std::function<void(const QString &)> AProc)
{
    FFormOpener = std::move(AProc);
}

TPainelAcessos TViewMain::AcessosDoPainel() const
{
    const auto visivel = [this](const QString &AName) {
        // findChild searches this window's children. For "Financeiro" it finds the top menu's
        // action named in CreateMainMenu; when none is found, that access counts as false.
        const QAction *action = findChild<QAction *>(AName);
        return action && action->isVisible();
    };
    TPainelAcessos acessos;
    // The other accesses follow the shared actions directly, so they match what the side menu
    // shows.
    acessos.ContasReceber = acContasReceber->isVisible();
    acessos.ContasPagar = acContasPagar->isVisible();
    acessos.Solicitacao = acSolicitacao->isVisible();
    acessos.Expedicao = acExpedicaoSaida->isVisible();
    acessos.Proposta = acPropostaComercial->isVisible();
    acessos.Financeiro = visivel(QStringLiteral("Financeiro"));
    return acessos;
}

void TViewMain::AtualizarPainel()
{
    // Without a configuration file nobody has logged in: no server to ask.
    if (QFile::exists(QuenloraPaths::ConfigFilePath()))
        FPainel->Atualizar();
}

void TViewMain::OpenForm(const QString &AKey)
{
    // Without an opener installed, the request does nothing; FormCreate installs one during
    // construction.
    if (FFormOpener)
        FFormOpener(AKey);
}

// ------------------------------------------------- main window services

QMenuBar *TViewMain::MainMenu() const
{
    return menuBar();
}

void TViewMain::SetVersion(const QString &AVersion)
{
    FVersion = AVersion;
    // While hidden, only the field changes; FormShow writes the texts when the window is shown.
    if (isVisible()) {
        txtVersion->setText(QStringLiteral("Versão atual do sistema: ") + FVersion);
        setWindowTitle(QStringLiteral("Quenlora - Gestão Ambiental     | Versão atual do sistema: ") + FVersion);
    }
}

void TViewMain::IsUpdate(bool AFlag, const QString &AVersion)
{
    // The text is set even when AFlag is false; only the banner's visibility follows the flag.
    txtUpdateInfo->setText(QStringLiteral("Exite uma atualização disponível! Versão disponível: ") + AVersion);
    LyUpdate->setVisible(AFlag);
}

// --------------------------------------------------------------- handlers

void TViewMain::AnaliseClick() { OpenForm(QStringLiteral("AnaliseCritica")); }
// Each handler passes a fixed key to OpenForm, and the form manager decides what each key opens.
// Changing a key here changes which form the item opens.
void TViewMain::ConsideracaoClick() { OpenForm(QStringLiteral("Consideracao")); }
void TViewMain::Sub_BancosClick() { OpenForm(QStringLiteral("Bancos")); }
void TViewMain::Sub_CondicaoPagamentoClick() { OpenForm(QStringLiteral("CondicaoPagamento")); }
void TViewMain::Sub_FormaPagamentoClick() { OpenForm(QStringLiteral("FormaPagamento")); }
void TViewMain::Sub_ContasClick() { OpenForm(QStringLiteral("Contas")); }
void TViewMain::MatrizClick() { OpenForm(QStringLiteral("Matriz")); }
void TViewMain::Sub_FornecedoresClick() { OpenForm(QStringLiteral("Fornecedores")); }
void TViewMain::Sub_FuncionarioClick() { OpenForm(QStringLiteral("Funcionario")); }
void TViewMain::ParametroClick() { OpenForm(QStringLiteral("Parâmetro")); }
void TViewMain::Sub_PatrimonioClick() { OpenForm(QStringLiteral("Patrimônio")); }
void TViewMain::ResolucaoClick() { OpenForm(QStringLiteral("Portaria")); }
void TViewMain::TransacoesClick() { OpenForm(QStringLiteral("Transações")); }
void TViewMain::TransferenciaContaClick() { OpenForm(QStringLiteral("TransfereciaConta")); }
void TViewMain::EmitenteClick() { OpenForm(QStringLiteral("Emitente")); }
void TViewMain::ServidorClick() { OpenForm(QStringLiteral("ConfiguraçãoServidor")); }
void TViewMain::Sub_UsuarioClick() { OpenForm(QStringLiteral("Usuário")); }
void TViewMain::GeraisClick() { OpenForm(QStringLiteral("ConfiguraçãoGerais")); }
void TViewMain::acClienteExecute() { OpenForm(QStringLiteral("Clientes")); }
void TViewMain::acEngenheiroExecute() { OpenForm(QStringLiteral("Engenheiro")); }
void TViewMain::acExpedicaoSaidaExecute() { OpenForm(QStringLiteral("ExpedicaoSaida")); }
void TViewMain::acPropostaComercialExecute() { OpenForm(QStringLiteral("Proposta")); }
void TViewMain::acSolicitacaoExecute() { OpenForm(QStringLiteral("Solicitação")); }
void TViewMain::acContasPagarExecute() { OpenForm(QStringLiteral("ContasPagar")); }
void TViewMain::acContasReceberExecute() { OpenForm(QStringLiteral("ContasReceber")); }
void TViewMain::acFaturamentoExecute() { OpenForm(QStringLiteral("Faturamento")); }
void TViewMain::BtnMudarSenhaClick() { OpenForm(QStringLiteral("MudarSenha")); }

void TViewMain::BtnAtualizarClick()
{
    // The window only emits the request; whatever is connected to UpdateRequested runs the update.
    emit UpdateRequested();
}

void TViewMain::PMSistemaLogoffClick()
{
    // After the user has agreed, CloseAllPages removes every page without asking again, and then
    // the log-off is signalled to whatever is connected.
    if (!PodeFecharPaginas(PageKeys()))
        return;
    CloseAllPages();
    emit LogOffRequested();
}

void TViewMain::PMSistemaFecharClick()
{
    if (!PodeFecharPaginas(PageKeys()))
        return;
    // quit() ends the event loop once every page has agreed to close.
    QApplication::quit();
}
