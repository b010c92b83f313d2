/*
 * Edits the client's connection settings for the data server through the configuration model that
 * TController provides. It is a plain QWidget that builds its own form, not a TViewTemplate. The
 * constructor runs CreateFields, then ConnectActions, which wraps the handlers in QuenloraGuard,
 * then FormCreate, which loads the stored values. SetEditing holds the editing state: the fields
 * stay locked until Novo or Editar. Salvar validates (CheckFields), copies the fields to the
 * params (StoreFields) and saves; Cancelar reloads the stored values. The authorisation combo
 * shows only its matching group of fields, and Enter moves the focus like Tab.
 */
#include "view/config/TViewConfiguracaoServidor.h"
#include "dialogs/TVKMessageDlg.h"

#include "controller/TController.h"
#include "model/config/TModelConfiguracao.h"
#include "model/factory/TModelFactory.h"
#include "utils/TQuenloraExceptions.h"
#include "view/login/TLoginIcons.h"
#include "view/tema/TTema.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// These exact texts are stored in the params and matched back by SelectText when loading. The
// order of kAuthOptions matters: cbAuthOptionsChange reads indices 1 (Basic), 2 (Bearer) and 3
// (Token).
const QStringList kEncodings{QStringLiteral("esUtf8"), QStringLiteral("esASCII"), QStringLiteral("esANSI")};
const QStringList kAuthOptions{QStringLiteral("rdwAONone"), QStringLiteral("rdwAOBasic"),
                               QStringLiteral("rdwAOBearer"), QStringLiteral("rdwAOToken")};
const QStringList kTokenTypes{QStringLiteral("rdwJWT"), QStringLiteral("rdwPersonal"), QStringLiteral("rdwTS")};
const QStringList kTokenRequestTypes{QStringLiteral("rdwtHeader"), QStringLiteral("rdwtRequest")};

// The window's own rules; buttons and fields take the registrations' look.
const QString StyleSheet = QStringLiteral(R"(
TViewConfiguracaoServidor, QWidget#ConfiguracaoServidorFundo { background: @Fundo; }
QLabel#lblTitulo { font-size: 16pt; font-weight: bold; color: @Titulo; }
QLabel#lblSubtitulo { color: @TextoSuave; }
QFrame#cardCampos { background: @Branco; border: 1px solid @Linha; border-radius: 12px; }
QLabel[secao="true"] { color: @Primaria; font-weight: bold; font-size: 10pt; padding-top: 6px; }
QLabel[legenda="true"] { color: @Rotulo; font-size: 9pt; }
QToolButton[icone="true"] { border: 1px solid @Borda; border-radius: 5px; padding: 4px; background: @Branco; }
QToolButton[icone="true"]:hover { background: @FundoAlternado; }
QCheckBox { color: @Texto; }
)");

// The dynamic property "legenda" is what the stylesheet selector QLabel[legenda="true"] matches.
QLabel *Legenda(const QString &AText, QWidget *AParent)
{
    auto *label = new QLabel(AText, AParent);
    label->setProperty("legenda", true);
    return label;
}

// Styled by the QLabel[secao="true"] rule.
QLabel *Secao(const QString &AText, QWidget *AParent)
{
    auto *label = new QLabel(AText, AParent);
    label->setProperty("secao", true);
    return label;
}

QComboBox *Combo(const QString &AName, const QStringList &AItems, QWidget *AParent)
{
    auto *combo = new QComboBox(AParent);
    combo->setObjectName(AName);
    combo->addItems(AItems);
    return combo;
}

QLineEdit *Edit(const QString &AName, QWidget *AParent)
{
    auto *edit = new QLineEdit(AParent);
    edit->setObjectName(AName);
    return edit;
}

// A caption above its control, as one cell of a form grid.
QWidget *Campo(const QString &ACaption, QWidget *AControl, QWidget *AParent, QWidget *ABeside = nullptr)
{
    auto *cell = new QWidget(AParent);
    auto *layout = new QVBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    auto *label = Legenda(ACaption, cell);
    // Makes the caption the control's buddy, so a mnemonic in the caption can move the focus to
    // the control.
    label->setBuddy(AControl);
    layout->addWidget(label);
    // A side widget, such as the refresh button or the key-file button, sits to the right, and the
    // control takes the remaining width.
    if (ABeside) {
        auto *row = new QHBoxLayout;
        row->setSpacing(6);
        row->addWidget(AControl, 1);
        row->addWidget(ABeside);
        layout->addLayout(row);
    } else {
        layout->addWidget(AControl);
    }
    return cell;
}

// Selects the item whose text equals AValue, else the first item.
void SelectText(QComboBox *ACombo, const QString &AValue)
{
    // The match is exact and case-sensitive. A stored "esutf8" would not match "esUtf8" and falls
    // back to the first item.
    const int index = ACombo->findText(AValue, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // For example, an empty stored AuthOptions selects index 0, "rdwAONone". An empty combo gets
    // -1.
    ACombo->setCurrentIndex(index >= 0 ? index : (ACombo->count() > 0 ? 0 : -1));
}

QString SelectedText(const QComboBox *ACombo)
{
    // Returns empty when nothing is selected, as in cbPoolerName when no name is stored and the
    // list has not been filled.
    return ACombo->currentIndex() >= 0 ? ACombo->currentText() : QString();
}

} // namespace

TViewConfiguracaoServidor::TViewConfiguracaoServidor(QWidget *AParent)
    : QWidget(AParent)
{
    setObjectName(QStringLiteral("ViewConfiguracaoServidor"));
    setWindowTitle(QStringLiteral("Configurações Gerais do Servidor"));
    // A plain QWidget subclass paints its stylesheet background only with WA_StyledBackground set.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(TTema::FolhaCadastro() + TTema::Folha(StyleSheet));
    // btnKeyClick calls this std::function, so replacing it changes where the key path comes from
    // without touching the button.
    KeyFileChooser = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Arquivo .Key"), QString(),
                                            QStringLiteral("Aquivo Key (*.Key)"));
    };

    // The order matters: ConnectActions needs the actions and buttons that CreateFields makes, and
    // FormCreate fills those fields.
    CreateFields();
    ConnectActions();
    FormCreate();
}

TViewConfiguracaoServidor::~TViewConfiguracaoServidor() = default;

void TViewConfiguracaoServidor::ExecuteModal()
{
    // The dialog lives on the stack and owns the view, so both are destroyed when exec returns.
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Configurações Gerais do Servidor"));
    dialog.setModal(true);
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    // Created inside the guard: a failure while loading still opens the
    // window, with the message shown by the handler.
    auto *view = new TViewConfiguracaoServidor(&dialog);
    layout->addWidget(view);
    dialog.resize(820, 680);
    dialog.exec();
}

// ---------------------------------------------------------------- building

void TViewConfiguracaoServidor::CreateFields()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(24, 18, 24, 18);
    root->setSpacing(12);

    auto *header = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(TLoginIcons::Pixmap(TLoginIcons::TKind::Server, TTema::Cor(TTema::TCor::Primaria), 34));
    header->addWidget(icon);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto *title = new QLabel(QStringLiteral("Configurações Gerais do Servidor"), this);
    title->setObjectName(QStringLiteral("lblTitulo"));
    auto *subtitle = new QLabel(QStringLiteral("Como o sistema chega ao servidor de dados"), this);
    subtitle->setObjectName(QStringLiteral("lblSubtitulo"));
    titles->addWidget(title);
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    root->addLayout(header);

    // Buttons.
    auto *bar = new QHBoxLayout;
    bar->setSpacing(8);
    // Creates the action in the member passed by reference, plus a tool button that shows it. The
    // "estilo" property selects the button's look in the registration stylesheet.
    auto makeAction = [this, bar](QAction *&AAction, const QString &AName, const QString &AText,
                                  const QString &AButton, const QString &AEstilo) {
        AAction = new QAction(AText, this);
        AAction->setObjectName(AName);
        auto *button = new QToolButton(this);
        button->setObjectName(AButton);
        button->setDefaultAction(AAction);
        button->setProperty("estilo", AEstilo);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setCursor(Qt::PointingHandCursor);
        bar->addWidget(button);
    };
    makeAction(acNovo, QStringLiteral("acNovo"), QStringLiteral("Novo"), QStringLiteral("btnNovo"), QStringLiteral("sucesso"));
    makeAction(acEditar, QStringLiteral("acEditar"), QStringLiteral("Editar"), QStringLiteral("btnEditar"), QStringLiteral("primario"));
    makeAction(acCancelar, QStringLiteral("acCancelar"), QStringLiteral("Cancelar"), QStringLiteral("btnCancelar"), QStringLiteral("normal"));
    makeAction(acSalvar, QStringLiteral("acSalvar"), QStringLiteral("Salvar"), QStringLiteral("btnSalvar"), QStringLiteral("sucesso"));
    bar->addStretch(1);
    root->addLayout(bar);

    // The field area, in a card that scrolls on small screens.
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *background = new QWidget(scroll);
    background->setObjectName(QStringLiteral("ConfiguracaoServidorFundo"));
    auto *backgroundLayout = new QVBoxLayout(background);
    backgroundLayout->setContentsMargins(0, 0, 0, 0);
    auto *card = new QFrame(background);
    card->setObjectName(QStringLiteral("cardCampos"));
    card->setMinimumWidth(720);
    card->setMaximumWidth(860);
    backgroundLayout->addWidget(card, 0, Qt::AlignTop | Qt::AlignHCenter);
    backgroundLayout->addStretch(1);
    scroll->setWidget(background);
    root->addWidget(scroll, 1);

    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(22, 16, 22, 20);
    lyCampos = new QWidget(card);
    lyCampos->setObjectName(QStringLiteral("lyCampos"));
    cardLayout->addWidget(lyCampos);
    auto *fields = new QVBoxLayout(lyCampos);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(10);

    fields->addWidget(Secao(QStringLiteral("Conexão"), lyCampos));
    auto *connection = new QGridLayout;
    connection->setHorizontalSpacing(16);
    connection->setVerticalSpacing(10);
    connection->setColumnStretch(0, 1);
    connection->setColumnStretch(1, 1);
    edtPoolerPort = Edit(QStringLiteral("edtPoolerPort"), lyCampos);
    cbPoolerName = new QComboBox(lyCampos);
    cbPoolerName->setObjectName(QStringLiteral("cbPoolerName"));
    btnRecarregarPooler = new QToolButton(lyCampos);
    btnRecarregarPooler->setObjectName(QStringLiteral("btnRecarregarPooler"));
    btnRecarregarPooler->setToolTip(QStringLiteral("Pesquisar Servidores"));
    btnRecarregarPooler->setIcon(TLoginIcons::Icon(TLoginIcons::TKind::Refresh, TTema::Cor(TTema::TCor::Primaria), 20));
    btnRecarregarPooler->setProperty("icone", true);
    btnRecarregarPooler->setCursor(Qt::PointingHandCursor);
    edtPoolerService = Edit(QStringLiteral("edtPoolerService"), lyCampos);
    cbEncoding = Combo(QStringLiteral("cbEncoding"), kEncodings, lyCampos);
    ckCompression = new QCheckBox(QStringLiteral("Comprimir"), lyCampos);
    ckCompression->setObjectName(QStringLiteral("ckCompression"));
    cbAuthOptions = Combo(QStringLiteral("cbAuthOptions"), kAuthOptions, lyCampos);

    connection->addWidget(Campo(QStringLiteral("Porta do Servidor (8082)"), edtPoolerPort, lyCampos), 0, 0);
    connection->addWidget(Campo(QStringLiteral("Nome do Servidor"), cbPoolerName, lyCampos, btnRecarregarPooler), 0, 1);
    connection->addWidget(Campo(QStringLiteral("IP do servidor (127.0.0.1)"), edtPoolerService, lyCampos), 1, 0);
    connection->addWidget(Campo(QStringLiteral("Encoding"), cbEncoding, lyCampos), 1, 1);
    // The checkbox has no caption, so an 18-pixel top margin lines it up with the captioned cell
    // beside it.
    auto *compression = new QWidget(lyCampos);
    auto *compressionLayout = new QVBoxLayout(compression);
    compressionLayout->setContentsMargins(0, 18, 0, 0);
    compressionLayout->addWidget(ckCompression);
    connection->addWidget(compression, 2, 0);
    connection->addWidget(Campo(QStringLiteral("Opções de Autorização"), cbAuthOptions, lyCampos), 2, 1);
    fields->addLayout(connection);

    // Basic authentication.
    lyBasic = new QWidget(lyCampos);
    lyBasic->setObjectName(QStringLiteral("lyBasic"));
    auto *basic = new QGridLayout(lyBasic);
    basic->setContentsMargins(0, 0, 0, 0);
    basic->setHorizontalSpacing(16);
    basic->setVerticalSpacing(10);
    basic->setColumnStretch(0, 1);
    basic->setColumnStretch(1, 1);
    basic->addWidget(Secao(QStringLiteral("Autenticação básica"), lyBasic), 0, 0, 1, 2);
    edtUserName = Edit(QStringLiteral("edtUserName"), lyBasic);
    edtPassword = Edit(QStringLiteral("edtPassword"), lyBasic);
    edtPassword->setEchoMode(QLineEdit::Password);
    auto *showPassword = edtPassword->addAction(TLoginIcons::Icon(TLoginIcons::TKind::Eye, TTema::Cor(TTema::TCor::TextoSuave), 18),
                                                QLineEdit::TrailingPosition);
    showPassword->setToolTip(QStringLiteral("Mostrar senha"));
    // Toggles between clear and hidden text, and swaps the eye icon to match the new state.
    connect(showPassword, &QAction::triggered, this, [this, showPassword] {
        const bool hidden = edtPassword->echoMode() == QLineEdit::Password;
        edtPassword->setEchoMode(hidden ? QLineEdit::Normal : QLineEdit::Password);
        showPassword->setIcon(TLoginIcons::Icon(hidden ? TLoginIcons::TKind::EyeOff : TLoginIcons::TKind::Eye,
                                                TTema::Cor(TTema::TCor::TextoSuave), 18));
    });
    basic->addWidget(Campo(QStringLiteral("Usuário"), edtUserName, lyBasic), 1, 0);
    basic->addWidget(Campo(QStringLiteral("Senha"), edtPassword, lyBasic), 1, 1);
    fields->addWidget(lyBasic);

    // Bearer and token authentication.
    lyToken = new QWidget(lyCampos);
    lyToken->setObjectName(QStringLiteral("lyToken"));
    auto *token = new QGridLayout(lyToken);
    token->setContentsMargins(0, 0, 0, 0);
    token->setHorizontalSpacing(16);
    token->setVerticalSpacing(10);
    token->setColumnStretch(0, 1);
    token->setColumnStretch(1, 1);
    token->addWidget(Secao(QStringLiteral("Autenticação por token"), lyToken), 0, 0, 1, 2);
    edtGetTokenEvent = Edit(QStringLiteral("edtGetTokenEvent"), lyToken);
    edtKey = Edit(QStringLiteral("edtKey"), lyToken);
    btnKey = new QToolButton(lyToken);
    btnKey->setObjectName(QStringLiteral("btnKey"));
    btnKey->setToolTip(QStringLiteral("Procurar arquivo .Key"));
    btnKey->setIcon(TLoginIcons::Icon(TLoginIcons::TKind::Folder, TTema::Cor(TTema::TCor::Primaria), 20));
    btnKey->setProperty("icone", true);
    btnKey->setCursor(Qt::PointingHandCursor);
    cbTokenType = Combo(QStringLiteral("cbTokenType"), kTokenTypes, lyToken);
    edtToken = Edit(QStringLiteral("edtToken"), lyToken);
    edtTokenHash = Edit(QStringLiteral("edtTokenHash"), lyToken);
    cbTokenRequestType = Combo(QStringLiteral("cbTokenRequestType"), kTokenRequestTypes, lyToken);
    edtGrantTokenEvent = Edit(QStringLiteral("edtGrantTokenEvent"), lyToken);
    edtGrantType = Edit(QStringLiteral("edtGrantType"), lyToken);
    token->addWidget(Campo(QStringLiteral("GetToken Event"), edtGetTokenEvent, lyToken), 1, 0);
    token->addWidget(Campo(QStringLiteral("Arquivo .Key"), edtKey, lyToken, btnKey), 1, 1);
    token->addWidget(Campo(QStringLiteral("Token Type"), cbTokenType, lyToken), 2, 0);
    token->addWidget(Campo(QStringLiteral("Token"), edtToken, lyToken), 2, 1);
    token->addWidget(Campo(QStringLiteral("Token Hash"), edtTokenHash, lyToken), 3, 0);
    token->addWidget(Campo(QStringLiteral("Token Request Type"), cbTokenRequestType, lyToken), 3, 1);
    token->addWidget(Campo(QStringLiteral("Grant Token Event"), edtGrantTokenEvent, lyToken), 4, 0);
    token->addWidget(Campo(QStringLiteral("Grant Type"), edtGrantType, lyToken), 4, 1);
    fields->addWidget(lyToken);
    fields->addStretch(1);

    // Tab order follows the order of the fields in the window.
    const QList<QWidget *> order{edtPoolerPort, cbPoolerName, btnRecarregarPooler, edtPoolerService, cbEncoding,
                                 ckCompression, cbAuthOptions, edtUserName, edtPassword, edtGetTokenEvent,
                                 edtKey, btnKey, cbTokenType, edtToken, edtTokenHash, cbTokenRequestType,
                                 edtGrantTokenEvent, edtGrantType};
    // Chains each control to the next: for example, the pair (edtPoolerPort, cbPoolerName), then
    // (cbPoolerName, btnRecarregarPooler).
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    // Every control in the chain routes its key presses through eventFilter, so Enter works in any
    // of them.
    for (QWidget *control : order)
        control->installEventFilter(this);
}

void TViewConfiguracaoServidor::ConnectActions()
{
    // The four actions and two buttons go through QuenloraGuard. The combo's signal calls
    // cbAuthOptionsChange directly.
    connect(acNovo, &QAction::triggered, this, QuenloraGuard([this] { acNovoExecute(); }));
    connect(acEditar, &QAction::triggered, this, QuenloraGuard([this] { acEditarExecute(); }));
    connect(acCancelar, &QAction::triggered, this, QuenloraGuard([this] { acCancelarExecute(); }));
    connect(acSalvar, &QAction::triggered, this, QuenloraGuard([this] { acSalvarExecute(); }));
    connect(btnRecarregarPooler, &QToolButton::clicked, this, QuenloraGuard([this] { btnRecarregarPoolerClick(); }));
    connect(btnKey, &QToolButton::clicked, this, QuenloraGuard([this] { btnKeyClick(); }));
    connect(cbAuthOptions, &QComboBox::currentIndexChanged, this, [this] { cbAuthOptionsChange(); });
}

bool TViewConfiguracaoServidor::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // Return or Enter with no modifier moves to the next widget in the focus chain that is
    // visible, enabled and focusable; the keypad modifier is ignored, so the numeric Enter counts.
    // The loop stops if the chain wraps back to the widget itself. The key is consumed even when
    // nothing takes the focus, so the control never receives it. Keys with other modifiers pass
    // through.
    if (AEvent->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(AEvent);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
            if (auto *widget = qobject_cast<QWidget *>(AWatched))
                if (QWidget *next = widget->nextInFocusChain()) {
                    // Skip what cannot take the focus (hidden or disabled fields).
                    QWidget *candidate = next;
                    while (candidate && candidate != widget
                           && (!candidate->isVisible() || !candidate->isEnabled()
                               || candidate->focusPolicy() == Qt::NoFocus))
                        candidate = candidate->nextInFocusChain();
                    if (candidate && candidate != widget)
                        candidate->setFocus(Qt::TabFocusReason);
                }
            return true;
        }
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

// ---------------------------------------------------------------- behaviour

void TViewConfiguracaoServidor::FormCreate()
{
    // FConfigured decides the offer: a stored configuration can only be edited, and Novo is
    // offered only when none exists.
    FController = TController::New();
    FConfig = FController->Model()->Configuracao();
    FConfigured = FConfig->VerificaConfig();
    // Everything is locked until Novo or Editar calls SetEditing(true).
    lyCampos->setEnabled(false);
    acSalvar->setEnabled(false);
    acCancelar->setEnabled(false);
    acNovo->setEnabled(!FConfigured);
    acEditar->setEnabled(FConfigured);
    // A server that cannot be reached still leaves the window open with the
    // stored values; the handler shows why the list is empty.
    QuenloraRun([this] { Carregar(); });
}

void TViewConfiguracaoServidor::Carregar()
{
    FConfig->Carregar();
    iModelConfiguracaoParams &params = FConfig->Params();

    edtPoolerPort->setText(params.PoolerPort());
    edtPoolerService->setText(params.PoolerService());
    SelectText(cbEncoding, params.Encoding());
    bool ok = false;
    // Text that is not a valid boolean leaves ok false, so the box is unchecked.
    const bool compression = QuenloraStrToBool(params.Compression(), &ok);
    ckCompression->setChecked(ok && compression);
    SelectText(cbAuthOptions, params.AuthOptions());
    // Called explicitly because SelectText may leave the index unchanged, in which case
    // currentIndexChanged does not fire and the groups would not be updated.
    cbAuthOptionsChange();
    edtUserName->setText(params.UserName());
    // The stored password is never shown (the window opens from the login
    // screen, before anyone is known): an empty field keeps it.
    edtPassword->clear();
    // The placeholder appears only when a password is stored, to show that leaving the box empty
    // keeps it.
    edtPassword->setPlaceholderText(params.Password().isEmpty() ? QString()
                                                                : QStringLiteral("Senha gravada (em branco mantém a atual)"));
    edtGetTokenEvent->setText(params.TokenEvent());
    edtKey->setText(params.Key());
    SelectText(cbTokenType, params.TokenType());
    edtToken->setText(params.Token());
    SelectText(cbTokenRequestType, params.TokenRequestType());
    edtGrantTokenEvent->setText(params.GrantTokenEvent());

    // The stored pooler name stays selectable even when the service cannot
    // list its poolers, so that saving other settings never drops it.
    cbPoolerName->clear();
    // With no stored name the combo stays empty. SelectedText then gives an empty string, and
    // acSalvarExecute warns about it.
    if (!params.PoolerName().isEmpty()) {
        cbPoolerName->addItem(params.PoolerName());
        cbPoolerName->setCurrentIndex(0);
    }
    // The list of the service's poolers is asked for on demand ("Pesquisar
    // Servidores"): opening the window to correct a wrong address must not
    // wait for that address.
}

void TViewConfiguracaoServidor::FillPoolers()
{
    // Fills the combo from the params, so the settings on screen must be stored first;
    // btnRecarregarPoolerClick does that.
    FConfig->Params().ClientPoolerName(cbPoolerName);
}

void TViewConfiguracaoServidor::cbAuthOptionsChange()
{
    const int index = cbAuthOptions->currentIndex();
    // Index 0 (None) hides both groups, index 1 shows basic authentication, and indices 2 and 3
    // share the token group.
    lyBasic->setVisible(index == 1);
    lyToken->setVisible(index == 2 || index == 3);
}

void TViewConfiguracaoServidor::SetEditing(bool AEditing)
{
    FEditing = AEditing;
    lyCampos->setEnabled(AEditing);
    acCancelar->setEnabled(AEditing);
    acSalvar->setEnabled(AEditing);
    // Editar stays enabled while editing whenever a configuration exists. Novo is offered only
    // outside editing with nothing configured.
    acEditar->setEnabled(FConfigured);
    acNovo->setEnabled(!AEditing && !FConfigured);
    if (AEditing)
        edtPoolerPort->setFocus();
}

void TViewConfiguracaoServidor::acNovoExecute()
{
    SetEditing(true);
}

void TViewConfiguracaoServidor::acEditarExecute()
{
    SetEditing(true);
}

void TViewConfiguracaoServidor::acCancelarExecute()
{
    // Cancelling discards the edits by reloading from storage, which also resets the combos and
    // the password placeholder.
    SetEditing(false);
    Carregar();
}

void TViewConfiguracaoServidor::CheckFields()
{
    // The checks stop at the first failure, which focuses the field and raises. Salvar then stops
    // before anything is stored.
    if (edtPoolerPort->text().trimmed().isEmpty()) {
        edtPoolerPort->setFocus();
        QUENLORA_RAISE(QStringLiteral("Porta do Servidor precisa ser preenchido."));
    }
    bool ok = false;
    // For example, "8082" passes, "80a" fails the conversion, and "70000" is above 65535.
    const int port = edtPoolerPort->text().trimmed().toInt(&ok);
    if (!ok || port < 1 || port > 65535) {
        edtPoolerPort->setFocus();
        QUENLORA_RAISE(QStringLiteral("Porta do Servidor precisa ser um número entre 1 e 65535."));
    }
    if (edtPoolerService->text().trimmed().isEmpty()) {
        edtPoolerService->setFocus();
        QUENLORA_RAISE(QStringLiteral("IP do Servidor precisa ser preenchido."));
    }
    // SelectText leaves -1 only for an empty combo, and this check catches that case.
    if (cbAuthOptions->currentIndex() < 0) {
        cbAuthOptions->setFocus();
        QUENLORA_RAISE(QStringLiteral("Selecione uma opção de autorização."));
    }
}

void TViewConfiguracaoServidor::StoreFields()
{
    // GrantCodeEvent takes the same text as TokenEvent, the GetToken field.
    FConfig->Params()
        .PoolerPort(edtPoolerPort->text().trimmed())
        .PoolerName(SelectedText(cbPoolerName))
        .PoolerService(edtPoolerService->text().trimmed())
        .Encoding(SelectedText(cbEncoding))
        .Compression(ckCompression->isChecked() ? QStringLiteral("True") : QStringLiteral("False"))
        .AuthOptions(SelectedText(cbAuthOptions))
        .UserName(edtUserName->text())
        .TokenEvent(edtGetTokenEvent->text())
        .GrantCodeEvent(edtGetTokenEvent->text())
        .Key(edtKey->text())
        .TokenType(SelectedText(cbTokenType))
        .Token(edtToken->text())
        .TokenRequestType(SelectedText(cbTokenRequestType))
        .GrantTokenEvent(edtGrantTokenEvent->text());
    // An empty box keeps the stored password, as the placeholder says.
    if (!edtPassword->text().isEmpty())
        FConfig->Params().Password(edtPassword->text());
    FConfig->Salvar();
}

void TViewConfiguracaoServidor::acSalvarExecute()
{
    CheckFields();
    StoreFields();
    // Recomputed after the save so that SetEditing offers Editar or Novo according to what is now
    // stored.
    FConfigured = FConfig->VerificaConfig();
    SetEditing(false);
    // The settings are already saved at this point; the message only warns that logging in needs a
    // pooler name.
    if (SelectedText(cbPoolerName).isEmpty())
        TVKMessageDlg::New()
            ->MsgTitle(QStringLiteral("Configurações Gerais do Servidor"))
            .MsgQuestion(QStringLiteral("Nome do Servidor não escolhido."))
            .MsgBody(QStringLiteral("As configurações foram salvas, mas sem o Nome do Servidor não é possível entrar "
                                    "no sistema. Use \"Pesquisar Servidores\" para escolhê-lo."))
            .MsgIcon(TiAttention)
            .MsgType(TyOK)
            .DisplayMessage();
}

void TViewConfiguracaoServidor::btnRecarregarPoolerClick()
{
    // Validates and saves the current fields before the pooler list is asked for, because
    // FillPoolers reads the stored params. This saves the settings even without Salvar, and the
    // view stays in edit mode.
    CheckFields();
    StoreFields();
    FConfigured = FConfig->VerificaConfig();
    FillPoolers();
}

void TViewConfiguracaoServidor::btnKeyClick()
{
    // The path is empty when there is no chooser or the user cancels, and edtKey is then left as
    // it was.
    const QString path = KeyFileChooser ? KeyFileChooser() : QString();
    if (!path.isEmpty())
        edtKey->setText(path);
}
