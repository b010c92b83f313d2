/*
 * A frameless login window filling the screen: a fixed-size card with a welcome panel on the left
 * and the form on the right, over a black painted background. The constructor applies the themed
 * style sheet, builds the widgets, connects the buttons and then runs FormCreate. FormCreate gets
 * the controller, the login controller and the settings, and shows a notice when server settings
 * are missing or an update exists. Entrar saves the remember-user choice and hands the credentials
 * to the login controller, and Enter and Escape in the two fields are handled by the event filter.
 * A file-level guarded pointer records the live window for Current.
 */
#include "view/login/TQuenloraViewLogin.h"

#include "app/TQuenloraApplication.h"
#include "controller/TController.h"
#include "controller/login/TControllerLogin.h"
#include "controller/login/TControllerUpdate.h"
#include "model/config/TModelConfiguracao.h"
#include "model/factory/TModelFactory.h"
#include "utils/TQuenloraExceptions.h"
#include "view/config/TViewConfiguracaoServidor.h"
#include "view/login/TLoginIcons.h"
#include "view/main/TViewMain.h"
#include "view/tema/TTema.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The QPointer turns null by itself when the window is deleted; the destructor and closeEvent also
// clear it when it still points to this window.
QPointer<TQuenloraViewLogin> GViewLogin;

const QString kSemConexao = QStringLiteral("Sistema sem conexão com o servidor. Verifique as configurações!");
const QString kAtualizacao = QStringLiteral("Existe um atualização para o sistema. Versão disponível: ");

// The @ tokens are not Qt style-sheet syntax; the sheet is applied only after passing through
// TTema::Folha. The selectors depend on the object names set in CreateFields and on the "legenda"
// property set by Legenda.
const char *const StyleSheet = R"(
QFrame#cardLogin { background: @Branco; border-radius: 18px; }
QFrame#lyBoasVindas { border-top-left-radius: 18px; border-bottom-left-radius: 18px;
    background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 @Marinho, stop:0.55 @PrimariaProfunda, stop:1 @Sucesso); }
QFrame#lyBoasVindas QLabel { color: @Branco; background: transparent; }
QLabel#lblBemVindo { font-size: 24pt; font-weight: bold; }
QLabel#lblSistema { font-size: 11pt; color: @BannerTextoSuave; }
QLabel#txtVersao { font-size: 9pt; color: @BannerTextoDiscreto; }
QLabel#lblEntrarTitulo { font-size: 18pt; font-weight: bold; color: @Marinho; }
QLabel#lblInformacao { color: @TextoSuave; font-size: 10pt; }
QLabel[legenda="true"] { color: @Rotulo; font-size: 9pt; font-weight: bold; }
QLineEdit { border: 1px solid @Borda; border-radius: 8px; padding: 8px 10px; background: @FundoAlternado;
    font-size: 11pt; color: @Texto; }
QLineEdit:focus { border: 1px solid @Primaria; background: @Branco; }
QCheckBox { color: @Rotulo; }
QPushButton#recbtnLogin { background: @Primaria; color: @Branco; border: none; border-radius: 8px;
    padding: 11px; font-size: 12pt; font-weight: bold; }
QPushButton#recbtnLogin:hover { background: @PrimariaClara; }
QPushButton#recbtnLogin:pressed { background: @PrimariaPressionada; }
QToolButton#imgClose, QToolButton#imgConfiguracao { border: none; border-radius: 16px; padding: 4px; background: transparent; }
QToolButton#imgClose:hover { background: @PerigoRealce; }
QToolButton#imgConfiguracao:hover { background: @RealceSuave; }
QFrame#LyInfoConfig { background: @AvisoFundo; border: 1px solid @AvisoBorda; border-radius: 8px; }
QLabel#txtInformacao { color: @AvisoTexto; font-weight: bold; }
QFrame#LyInfoUpdate { background: @SucessoFundo; border: 1px solid @Sucesso; border-radius: 8px; }
QLabel#txtUpdateInfo { color: @SucessoTexto; font-weight: bold; }
QToolButton#SvgUpdate { border: none; border-radius: 14px; padding: 3px; background: transparent; }
QToolButton#SvgUpdate:hover { background: @SucessoRealce; }
)";

// The buddy makes the label's mnemonic move focus to its field, and the property selects the
// caption style.
QLabel *Legenda(const QString &AText, QWidget *ABuddy, QWidget *AParent)
{
    auto *label = new QLabel(AText, AParent);
    label->setProperty("legenda", true);
    label->setBuddy(ABuddy);
    return label;
}

// NoFocus keeps these buttons out of the Tab order, which stays among the fields and the login
// button.
QToolButton *IconButton(const QString &AName, const QString &AHint, TLoginIcons::TKind AKind,
                        const QColor &AColor, int ASize, QWidget *AParent)
{
    auto *button = new QToolButton(AParent);
    button->setObjectName(AName);
    button->setToolTip(AHint);
    button->setIcon(TLoginIcons::Icon(AKind, AColor, ASize));
    button->setIconSize(QSize(ASize, ASize));
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// WA_DeleteOnClose frees the window once it closes. CreateFields must run before ConnectActions,
// which connects the widgets it creates, and FormCreate comes last because it fills those widgets.
TQuenloraViewLogin::TQuenloraViewLogin(QWidget *AParent)
    : QWidget(AParent, Qt::Window | Qt::FramelessWindowHint)
{
    QuenloraInitResources();
    setObjectName(QStringLiteral("QuenloraViewLogin"));
    setWindowTitle(QStringLiteral("Quenlora - Login"));
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(TTema::Folha(QString::fromUtf8(StyleSheet)));
    GViewLogin = this;

    CreateFields();
    ConnectActions();
    FormCreate();
}

TQuenloraViewLogin::~TQuenloraViewLogin()
{
    if (GViewLogin == this)
        GViewLogin = nullptr;
}

// Gives null once the login window has been deleted or closed.
TQuenloraViewLogin *TQuenloraViewLogin::Current()
{
    return GViewLogin.data();
}

// ---------------------------------------------------------------- building

void TQuenloraViewLogin::CreateFields()
{
    // The stretches above, below and on either side keep the fixed card centred however large the
    // window is.
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(24, 24, 24, 24);
    root->addStretch(1);

    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("cardLogin"));
    // A zero offset spreads the blurred shadow evenly around the card as a glow in the primary
    // colour at alpha 90 of 255.
    card->setFixedSize(920, 560);
    auto *shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(60);
    shadow->setOffset(0, 0);
    QColor glow = TTema::Cor(TTema::TCor::Primaria);
    glow.setAlpha(90);
    shadow->setColor(glow);
    card->setGraphicsEffect(shadow);
    auto *centre = new QHBoxLayout;
    centre->addStretch(1);
    centre->addWidget(card);
    centre->addStretch(1);
    root->addLayout(centre);
    root->addStretch(1);

    auto *cardLayout = new QHBoxLayout(card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setSpacing(0);

    // Left: greeting, picture, version.
    auto *welcome = new QFrame(card);
    welcome->setObjectName(QStringLiteral("lyBoasVindas"));
    welcome->setFixedWidth(400);
    auto *welcomeLayout = new QVBoxLayout(welcome);
    welcomeLayout->setContentsMargins(36, 40, 36, 28);
    welcomeLayout->setSpacing(10);
    auto *greeting = new QLabel(QStringLiteral("Seja bem vindo!"), welcome);
    greeting->setObjectName(QStringLiteral("lblBemVindo"));
    auto *system = new QLabel(QStringLiteral("Quenlora - Gestão Ambiental"), welcome);
    system->setObjectName(QStringLiteral("lblSistema"));
    auto *picture = new QLabel(welcome);
    picture->setObjectName(QStringLiteral("imgSistema"));
    picture->setAlignment(Qt::AlignCenter);
    const QIcon logo(QStringLiteral(":/icons/logo.svg"));
    // The resource logo is used when it loads; otherwise the drawn Logo icon is used in white at
    // the same 190-pixel size.
    picture->setPixmap(!logo.isNull() ? logo.pixmap(190, 190)
                                      : TLoginIcons::Pixmap(TLoginIcons::TKind::Logo, TTema::Cor(TTema::TCor::Branco), 190));
    txtVersao = new QLabel(welcome);
    txtVersao->setObjectName(QStringLiteral("txtVersao"));
    welcomeLayout->addWidget(greeting);
    welcomeLayout->addWidget(system);
    welcomeLayout->addStretch(1);
    welcomeLayout->addWidget(picture);
    welcomeLayout->addStretch(1);
    welcomeLayout->addWidget(txtVersao);
    cardLayout->addWidget(welcome);

    // Right: the form.
    auto *form = new QWidget(card);
    auto *formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(40, 16, 20, 26);
    formLayout->setSpacing(6);
    cardLayout->addWidget(form, 1);

    auto *top = new QHBoxLayout;
    top->addStretch(1);
    imgConfiguracao = IconButton(QStringLiteral("imgConfiguracao"), QStringLiteral("Configurações do Sistema"),
                                 TLoginIcons::TKind::Settings, TTema::Cor(TTema::TCor::Rotulo), 24, form);
    imgClose = IconButton(QStringLiteral("imgClose"), QStringLiteral("Fechar Sistema"), TLoginIcons::TKind::Close,
                          TTema::Cor(TTema::TCor::PerigoClaro), 24, form);
    top->addWidget(imgConfiguracao);
    top->addWidget(imgClose);
    formLayout->addLayout(top);

    auto *fields = new QVBoxLayout;
    fields->setContentsMargins(0, 0, 20, 0);
    fields->setSpacing(6);
    auto *heading = new QLabel(QStringLiteral("Entrar"), form);
    heading->setObjectName(QStringLiteral("lblEntrarTitulo"));
    auto *information = new QLabel(QStringLiteral("Faça login com a sua conta de usuário"), form);
    information->setObjectName(QStringLiteral("lblInformacao"));
    fields->addStretch(1);
    fields->addWidget(heading);
    fields->addWidget(information);
    fields->addSpacing(14);

    edtUsuario = new QLineEdit(form);
    edtUsuario->setObjectName(QStringLiteral("edtUsuario"));
    edtUsuario->addAction(TLoginIcons::Icon(TLoginIcons::TKind::User, TTema::Cor(TTema::TCor::IconeCampo), 18),
                          QLineEdit::LeadingPosition);
    edtSenha = new QLineEdit(form);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    edtSenha->addAction(TLoginIcons::Icon(TLoginIcons::TKind::Lock, TTema::Cor(TTema::TCor::IconeCampo), 18),
                        QLineEdit::LeadingPosition);
    // The trailing action toggles between hidden and visible text; its icon changes to EyeOff
    // while the password is visible.
    auto *showPassword = edtSenha->addAction(TLoginIcons::Icon(TLoginIcons::TKind::Eye, TTema::Cor(TTema::TCor::TextoSuave), 18),
                                            QLineEdit::TrailingPosition);
    showPassword->setObjectName(QStringLiteral("btnMostrarSenha"));
    showPassword->setToolTip(QStringLiteral("Mostrar senha"));
    connect(showPassword, &QAction::triggered, this, [this, showPassword] {
        const bool hidden = edtSenha->echoMode() == QLineEdit::Password;
        edtSenha->setEchoMode(hidden ? QLineEdit::Normal : QLineEdit::Password);
        showPassword->setIcon(TLoginIcons::Icon(hidden ? TLoginIcons::TKind::EyeOff : TLoginIcons::TKind::Eye,
                                                TTema::Cor(TTema::TCor::TextoSuave), 18));
    });
    fields->addWidget(Legenda(QStringLiteral("Usuário"), edtUsuario, form));
    fields->addWidget(edtUsuario);
    fields->addSpacing(6);
    fields->addWidget(Legenda(QStringLiteral("Senha"), edtSenha, form));
    fields->addWidget(edtSenha);
    fields->addSpacing(4);
    ckLembrarLogin = new QCheckBox(QStringLiteral("Lembrar usuário"), form);
    ckLembrarLogin->setObjectName(QStringLiteral("ckLembrarLogin"));
    fields->addWidget(ckLembrarLogin);
    fields->addSpacing(10);

    lyBtnLogin = new QWidget(form);
    lyBtnLogin->setObjectName(QStringLiteral("lyBtnLogin"));
    auto *buttonLayout = new QVBoxLayout(lyBtnLogin);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    recbtnLogin = new QPushButton(QStringLiteral("Entrar"), lyBtnLogin);
    recbtnLogin->setObjectName(QStringLiteral("recbtnLogin"));
    recbtnLogin->setCursor(Qt::PointingHandCursor);
    buttonLayout->addWidget(recbtnLogin);
    fields->addWidget(lyBtnLogin);

    // Notices.
    auto *infoConfig = new QFrame(form);
    infoConfig->setObjectName(QStringLiteral("LyInfoConfig"));
    LyInfoConfig = infoConfig;
    auto *infoConfigLayout = new QHBoxLayout(infoConfig);
    infoConfigLayout->setContentsMargins(12, 8, 12, 8);
    txtInformacao = new QLabel(infoConfig);
    txtInformacao->setObjectName(QStringLiteral("txtInformacao"));
    txtInformacao->setWordWrap(true);
    infoConfigLayout->addWidget(txtInformacao, 1);
    fields->addWidget(infoConfig);

    auto *infoUpdate = new QFrame(form);
    infoUpdate->setObjectName(QStringLiteral("LyInfoUpdate"));
    LyInfoUpdate = infoUpdate;
    auto *infoUpdateLayout = new QHBoxLayout(infoUpdate);
    infoUpdateLayout->setContentsMargins(8, 6, 12, 6);
    SvgUpdate = IconButton(QStringLiteral("SvgUpdate"), QStringLiteral("Atualizar o Sistema"),
                           TLoginIcons::TKind::Update, TTema::Cor(TTema::TCor::Sucesso), 24, infoUpdate);
    txtUpdateInfo = new QLabel(infoUpdate);
    txtUpdateInfo->setObjectName(QStringLiteral("txtUpdateInfo"));
    txtUpdateInfo->setWordWrap(true);
    infoUpdateLayout->addWidget(SvgUpdate);
    infoUpdateLayout->addWidget(txtUpdateInfo, 1);
    fields->addWidget(infoUpdate);
    fields->addStretch(1);
    formLayout->addLayout(fields, 1);

    setTabOrder(edtUsuario, edtSenha);
    setTabOrder(edtSenha, ckLembrarLogin);
    setTabOrder(ckLembrarLogin, recbtnLogin);
    // The filter lets Enter and Escape in these two fields drive the window, as eventFilter
    // handles them.
    edtUsuario->installEventFilter(this);
    edtSenha->installEventFilter(this);
}

void TQuenloraViewLogin::ConnectActions()
{
    connect(recbtnLogin, &QPushButton::clicked, this, QuenloraGuard([this] { Entrar(); }));
    // Closing goes through Fechar, which asks the update controller to terminate.
    connect(imgClose, &QToolButton::clicked, this, [this] { Fechar(); });
    connect(imgConfiguracao, &QToolButton::clicked, this, QuenloraGuard([this] { imgConfiguracaoClick(); }));
    connect(SvgUpdate, &QToolButton::clicked, this, QuenloraGuard([this] { SvgUpdateClick(); }));
}

// ---------------------------------------------------------------- behaviour

void TQuenloraViewLogin::FormCreate()
{
    // Fills the available area of the primary screen, with that size as the maximum. Without a
    // primary screen the geometry is left unchanged.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        setMaximumSize(area.size());
        setGeometry(area);
    }
    FController = TController::New();
    FLogin = FController->Login();
    FConfig = FController->Model()->Configuracao();
    VerificaConfiguracao();
    SetUpdateNotice(FLogin->GetUpdate(), FLogin->GetVersionUpdate());
}

void TQuenloraViewLogin::VerificaConfiguracao()
{
    // Both the settings check and the pooler check must pass. If either fails, the login button is
    // hidden and the missing-connection notice is shown instead.
    FConfigurado = FConfig->VerificaConfig() && FConfig->VerificaPooler();
    if (FConfigurado) {
        LyInfoConfig->setVisible(false);
        lyBtnLogin->setVisible(true);
        FConfig->Carregar();
        bool ok = false;
        // The box is ticked only when the stored value parses as a boolean and is true; Entrar
        // writes "-1" for ticked.
        const bool lembrar = QuenloraStrToBool(FConfig->Params().LembrarLogin(), &ok);
        ckLembrarLogin->setChecked(ok && lembrar);
        if (ckLembrarLogin->isChecked())
            edtUsuario->setText(FConfig->Params().UserNameLogin());
    } else {
        txtInformacao->setText(kSemConexao);
        LyInfoConfig->setVisible(true);
        lyBtnLogin->setVisible(false);
    }
}

// The text is set only when an update exists; otherwise the frame is simply hidden.
void TQuenloraViewLogin::SetUpdateNotice(bool AFlag, const QString &AVersion)
{
    if (AFlag)
        txtUpdateInfo->setText(kAtualizacao + AVersion);
    LyInfoUpdate->setVisible(AFlag);
}

void TQuenloraViewLogin::ShowLogin()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    showMaximized();
    raise();
    activateWindow();
}

// With a remembered user name already filled in, focus goes straight to the password.
void TQuenloraViewLogin::FormShow()
{
    if (ckLembrarLogin->isChecked())
        edtSenha->setFocus();
    else
        edtUsuario->setFocus();
    txtVersao->setText(QStringLiteral("Versão: ") + FLogin->GetVersion());
}

void TQuenloraViewLogin::showEvent(QShowEvent *AEvent)
{
    QWidget::showEvent(AEvent);
    // FShownOnce limits FormShow to the first show, so later shows keep the fields and focus as
    // they are.
    if (!FShownOnce) {
        FShownOnce = true;
        FormShow();
    }
}

void TQuenloraViewLogin::paintEvent(QPaintEvent *AEvent)
{
    Q_UNUSED(AEvent);
    QPainter painter(this);
    // The whole window is painted black behind the card.
    painter.fillRect(rect(), Qt::black);
}

bool TQuenloraViewLogin::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // Escape closes from either field. Enter moves from the user field to the password, and from
    // the password it logs in through QuenloraRun. Returning true consumes the key, and other
    // events pass on unchanged.
    if (AEvent->type() == QEvent::KeyPress && (AWatched == edtUsuario || AWatched == edtSenha)) {
        const auto *key = static_cast<QKeyEvent *>(AEvent);
        if (key->key() == Qt::Key_Escape) {
            Fechar();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (AWatched == edtSenha)
                QuenloraRun([this] { Entrar(); });
            else
                edtSenha->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

void TQuenloraViewLogin::closeEvent(QCloseEvent *AEvent)
{
    // While an update is running the close is refused and the window stays open.
    if (TControllerUpdate::Running()) {
        AEvent->ignore();
        return;
    }
    if (GViewLogin == this)
        GViewLogin = nullptr;
    QWidget::closeEvent(AEvent);
}

void TQuenloraViewLogin::Entrar()
{
    // Without complete settings nothing is checked and nothing is saved:
    // saving here would write empty server settings over the file. The
    // window's own notice says so; it is not an error of the program.
    if (!FConfigurado) {
        txtInformacao->setText(kSemConexao);
        LyInfoConfig->setVisible(true);
        return;
    }
    // QUENLORA_RAISE throws, so an empty user or password stops here before the settings are
    // touched.
    if (edtUsuario->text().isEmpty() || edtSenha->text().isEmpty())
        QUENLORA_RAISE(QStringLiteral("Usuário e Senha precisa ser preenchido!"));

    // The choice is saved before the credentials are checked, so a failed
    // attempt still remembers (or forgets) the name. The file is read again
    // first so that only the two login keys change.
    FConfig->Carregar();
    // "-1" marks the box as ticked and "0" as clear. The user name is stored only when ticked and
    // emptied otherwise.
    FConfig->Params()
        .LembrarLogin(ckLembrarLogin->isChecked() ? QStringLiteral("-1") : QStringLiteral("0"))
        .UserNameLogin(ckLembrarLogin->isChecked() ? edtUsuario->text() : QString());
    FConfig->Salvar();

    FLogin->Usuario(edtUsuario->text()).Senha(edtSenha->text());
    // The controller may close (and free) this window on success.
    std::shared_ptr<iControllerLogin> login = FLogin;
    QPointer<TQuenloraViewLogin> janela(this);
    login->Login();
    // Refused: the password goes, ready for the next try.
    if (janela && janela->isVisible() && !(TViewMain::Current() && TViewMain::Current()->isVisible())) {
        edtSenha->clear();
        edtSenha->setFocus(Qt::OtherFocusReason);
    }
}

void TQuenloraViewLogin::imgConfiguracaoClick()
{
    // Uses the OpenServerSettings hook when one is set and the modal settings dialog otherwise.
    // Either way the settings are checked again, so the notice and the login button follow the new
    // values.
    if (OpenServerSettings)
        OpenServerSettings();
    else
        TViewConfiguracaoServidor::ExecuteModal();
    VerificaConfiguracao();
}

void TQuenloraViewLogin::SvgUpdateClick()
{
    FLogin->UpdateNow();
}

void TQuenloraViewLogin::Fechar()
{
    // The window is not closed here directly; the update controller is asked to terminate.
    TControllerUpdate::Terminate();
}
