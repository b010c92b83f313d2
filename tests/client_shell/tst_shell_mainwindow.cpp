/*
 * Tests the main window TViewMain. Its menu bar and side buttons should open a page per key in a
 * tab control whose first tab is a fixed home tab, pages should close through a remove-form
 * callback, and log-off and update notices should behave as expected. init builds a fresh window
 * for each test and replaces the form opener and remover with callbacks that record keys and dock
 * plain pages. realFormManager instead uses TControllerForms factories registered for the duration
 * of the test. The Ctrl+Tab tests install TCtrlTabGuard on the application, and cleanup uninstalls
 * it again so the next test starts without the guard.
 */
#include "ShellTestSupport.h"

#include "app/TCtrlTabGuard.h"
#include "app/TQuenloraApplication.h"
#include "core/ExceptionQuenlora.h"
#include "controller/forms/TControllerForms.h"
#include "core/TQuenloraUtilsGlobal.h"
#include "view/main/TViewMain.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

class TestShellMainWindow : public QObject {
    Q_OBJECT
private slots:
    // Creates FMain with a recording opener before each test. cleanup deletes it.
    void init();
    // Deletes the window, removes the application-wide Ctrl+Tab guard and fails the test on any
    // unexpected warning.
    void cleanup();

    void menuEntries_data();
    void menuEntries();
    void sideButtons_data();
    void sideButtons();
    void menuEntryTwiceOnePage();
    void closeActivePage();
    void closeBackgroundPage();
    void closeGoesThroughRemoveForm();
    void realFormManager();
    void ctrlTabNeverSwitchesPages_data();
    void ctrlTabNeverSwitchesPages();
    void tabAloneStillMovesFocus();
    void guardInstalledOnce();
    void linkedItemsFollowTheirAction();
    void updateNotice();
    void captionAndHome();
    void logOff();
    void logOffFailure();
    void screenshot();

private:
    // Owned by the test fixture. It is created in init and deleted and nulled in cleanup.
    TViewMain *FMain = nullptr;
    // Keys handed to the form opener, in the order they arrived, for the current test only.
    QStringList FOpened;
};

namespace {

// What the form manager does for a menu entry: one page per key.
void OpenPlainPage(TViewMain *AMain, const QString &AKey)
{
    // A key that already has a page is only brought forward, so opening the same entry twice never
    // adds a second tab.
    if (AMain->FindPage(AKey)) {
        AMain->ActivatePage(AKey);
        return;
    }
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    // The two line edits are looked up by name in the focus and Ctrl+Tab tests.
    auto *first = new QLineEdit(content);
    first->setObjectName(QStringLiteral("first"));
    auto *second = new QLineEdit(content);
    second->setObjectName(QStringLiteral("second"));
    layout->addWidget(new QLabel(AKey, content));
    layout->addWidget(first);
    layout->addWidget(second);
    // The key is used both as the page key and as its tab caption.
    AMain->AddPage(AKey, AKey, content);
}

QToolButton *CloseButton(TViewMain *AMain, const QString &AKey)
{
    // Finds the tab index of the page for the key, then the close button on the right side of that
    // tab. A button that is not a QToolButton gives nullptr through qobject_cast.
    QTabWidget *tabs = AMain->TabControlForms();
    const int index = tabs->indexOf(AMain->FindPage(AKey));
    return qobject_cast<QToolButton *>(tabs->tabBar()->tabButton(index, QTabBar::RightSide));
}

} // namespace

void TestShellMainWindow::init()
{
    ResetUnexpectedWarnings();
    FOpened.clear();
    FMain = new TViewMain;
    // Every menu entry and side button of FMain goes through this opener. It records the key and
    // docks a plain page, so no real form is built.
    FMain->SetFormOpener([this](const QString &AKey) {
        FOpened.append(AKey);
        OpenPlainPage(FMain, AKey);
    });
    // These tests dock plain pages of their own; realFormManager drives the
    // window's own form manager.
    FMain->SetRemoveForm([this](const QString &AKey) { FMain->RemovePage(AKey); });
    // The version set here appears in the window title and the version label checked by
    // captionAndHome.
    FMain->SetVersion(QStringLiteral("1.0.0.7"));
    FMain->setWindowState(Qt::WindowNoState);
    FMain->resize(1280, 800);
    FMain->show();
    // Waiting until the window is exposed makes mouse clicks and focus changes in the tests reach
    // real, visible widgets.
    QVERIFY(QTest::qWaitForWindowExposed(FMain));
}

void TestShellMainWindow::cleanup()
{
    delete FMain;
    FMain = nullptr;
    // The guard lives on the application, not on FMain, so it survives the window and must be
    // removed here.
    TCtrlTabGuard::Uninstall();
    QCOMPARE(UnexpectedWarnings(), QStringList());
}

void TestShellMainWindow::menuEntries_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");

    // The row name doubles as the objectName expected on the final action. Each path lists raw
    // captions, including their '&' mnemonic markers, because action text is compared as is.
    const auto row = [](const char *AName, QStringList APath, const QString &AKey) {
        QTest::newRow(AName) << APath << QString::fromLatin1(AName) << AKey;
    };
    using S = QStringList;
    const QString c = QStringLiteral("&Cadastro");
    row("Analise", S{c, QStringLiteral("&Análise Crítica")}, QStringLiteral("AnaliseCritica"));
    row("Consideracao", S{c, QStringLiteral("Co&nsiderações")}, QStringLiteral("Consideracao"));
    row("Sub_Bancos", S{c, QStringLiteral("Financeiro"), QStringLiteral("&Bancos")}, QStringLiteral("Bancos"));
    row("Sub_CondicaoPagamento", S{c, QStringLiteral("Financeiro"), QStringLiteral("C&ondição Pagamento")},
        QStringLiteral("CondicaoPagamento"));
    row("Sub_FormaPagamento", S{c, QStringLiteral("Financeiro"), QStringLiteral("&Forma Pagamento")},
        QStringLiteral("FormaPagamento"));
    row("Sub_Contas", S{c, QStringLiteral("Financeiro"), QStringLiteral("Con&tas")}, QStringLiteral("Contas"));
    row("Matriz", S{c, QStringLiteral("&Matriz")}, QStringLiteral("Matriz"));
    row("Sub_Clientes", S{c, QStringLiteral("P&essoas"), QStringLiteral("&Clientes")}, QStringLiteral("Clientes"));
    row("Sub_Engenheiro", S{c, QStringLiteral("P&essoas"), QStringLiteral("&Engenheiro")}, QStringLiteral("Engenheiro"));
    row("Sub_Fornecedores", S{c, QStringLiteral("P&essoas"), QStringLiteral("F&ornecedores")},
        QStringLiteral("Fornecedores"));
    row("Sub_Funcionario", S{c, QStringLiteral("P&essoas"), QStringLiteral("F&uncionários")},
        QStringLiteral("Funcionario"));
    row("Parametro", S{c, QStringLiteral("&Parâmetros")}, QStringLiteral("Parâmetro"));
    row("Sub_Patrimonio", S{c, QStringLiteral("P&atrimônio")}, QStringLiteral("Patrimônio"));
    // The key can differ from the entry's name, as here, where "Resolucao" opens the "Portaria"
    // page.
    row("Resolucao", S{c, QStringLiteral("&Resoluções")}, QStringLiteral("Portaria"));
    const QString m = QStringLiteral("&Movimentações");
    row("ExpedicaoSaida", S{m, QStringLiteral("&Expedição")}, QStringLiteral("ExpedicaoSaida"));
    row("Proposta", S{m, QStringLiteral("&Proposta")}, QStringLiteral("Proposta"));
    row("Solicitacao", S{m, QStringLiteral("&Solicitações")}, QStringLiteral("Solicitação"));
    const QString f = QStringLiteral("&Financeiro");
    row("ContasPagar", S{f, QStringLiteral("&Contas a Pagar")}, QStringLiteral("ContasPagar"));
    row("ContasReceber", S{f, QStringLiteral("C&ontas a Receber")}, QStringLiteral("ContasReceber"));
    row("Faturamento", S{f, QStringLiteral("&Faturamento")}, QStringLiteral("Faturamento"));
    row("Transacoes", S{f, QStringLiteral("&Transações")}, QStringLiteral("Transações"));
    row("TransferenciaConta", S{f, QStringLiteral("Transferência de Conta")}, QStringLiteral("TransfereciaConta"));
    const QString g = QStringLiteral("&Configurações");
    row("Emitente", S{g, QStringLiteral("&Emitente")}, QStringLiteral("Emitente"));
    row("Servidor", S{g, QStringLiteral("&Servidor")}, QStringLiteral("ConfiguraçãoServidor"));
    row("Sub_Usuario", S{g, QStringLiteral("S&egurança"), QStringLiteral("&Usuários")}, QStringLiteral("Usuário"));
    row("Gerais", S{g, QStringLiteral("&Gerais")}, QStringLiteral("ConfiguraçãoGerais"));
}

void TestShellMainWindow::menuEntries()
{
    QFETCH(QStringList, path);
    QFETCH(QString, name);
    QFETCH(QString, key);

    // Walk the menu bar by caption, as the user does.
    QList<QAction *> actions = FMain->MainMenu()->actions();
    QAction *found = nullptr;
    for (const QString &caption : std::as_const(path)) {
        found = nullptr;
        for (QAction *action : std::as_const(actions))
            if (action->text() == caption)
                found = action;
        QVERIFY2(found, qPrintable(caption));
        // A leaf action has no menu. Its actions list is kept, and the loop ends because the path
        // ends.
        if (found->menu())
            actions = found->menu()->actions();
    }
    QCOMPARE(found->objectName(), name);
    // The action found by walking must also be the one findChild returns by name, so the name
    // leads to this entry.
    QCOMPARE(FMain->findChild<QAction *>(name), found);
    found->trigger();
    // One trigger must ask the opener for exactly one key, and that page must become active.
    QCOMPARE(FOpened, QStringList{key});
    QCOMPARE(FMain->ActivePageKey(), key);
}

void TestShellMainWindow::sideButtons_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("key");
    QTest::newRow("expedicao") << "acExpedicaoSaida" << "Expedição" << "Movimentações" << "ExpedicaoSaida";
    QTest::newRow("proposta") << "acPropostaComercial" << "Proposta Comercial" << "Movimentações" << "Proposta";
    QTest::newRow("solicitacao") << "acSolicitacao" << "Solicitação" << "Movimentações" << "Solicitação";
    QTest::newRow("pagar") << "acContasPagar" << "Contas Pagar" << "Financeiro" << "ContasPagar";
    QTest::newRow("receber") << "acContasReceber" << "Contas Receber" << "Financeiro" << "ContasReceber";
    QTest::newRow("faturamento") << "acFaturamento" << "Faturamento" << "Financeiro" << "Faturamento";
    QTest::newRow("engenheiro") << "acEngenheiro" << "Engenheiros" << "Pessoas" << "Engenheiro";
    QTest::newRow("cliente") << "acCliente" << "Clientes" << "Pessoas" << "Clientes";
}

void TestShellMainWindow::sideButtons()
{
    QFETCH(QString, action);
    QFETCH(QString, caption);
    QFETCH(QString, category);
    QFETCH(QString, key);

    QAction *shared = FMain->findChild<QAction *>(action);
    QVERIFY(shared);
    // The side button's action must also be listed in ActionListMenu, so menu and side bar share
    // one QAction object.
    QVERIFY(FMain->ActionListMenu().contains(shared));
    QCOMPARE(shared->text(), caption);
    // Category is a dynamic property used to group side buttons.
    QCOMPARE(shared->property("Category").toString(), category);

    QToolButton *button = nullptr;
    // Only tool buttons placed directly in LySideMenu count. Other tool buttons that share the
    // same default action are skipped.
    for (QToolButton *candidate : FMain->findChildren<QToolButton *>())
        if (candidate->defaultAction() == shared && candidate->parentWidget()->objectName() == QStringLiteral("LySideMenu"))
            button = candidate;
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(FOpened, QStringList{key});

    // Disabling the action (no permission) disables and hides its button too.
    shared->setEnabled(false);
    shared->setVisible(false);
    QVERIFY(!button->isEnabled());
    QVERIFY(!button->isVisible());
}

void TestShellMainWindow::menuEntryTwiceOnePage()
{
    QAction *bancos = FMain->findChild<QAction *>(QStringLiteral("Sub_Bancos"));
    bancos->trigger();
    FMain->findChild<QAction *>(QStringLiteral("Matriz"))->trigger();
    QCOMPARE(FMain->ActivePageKey(), QStringLiteral("Matriz"));
    bancos->trigger();

    // Bancos was opened twice but has only one page. The count of 3 includes the home tab.
    QCOMPARE(FMain->PageKeys(), QStringList({QStringLiteral("Bancos"), QStringLiteral("Matriz")}));
    QCOMPARE(FMain->TabControlForms()->count(), 3);
    QCOMPARE(FMain->ActivePageKey(), QStringLiteral("Bancos"));
    // The page API on its own keeps one page per key as well.
    QWidget *page = FMain->FindPage(QStringLiteral("Bancos"));
    // AddPage with an existing key returns the page already there and adds nothing, even though
    // its caption and content (nullptr) differ.
    QCOMPARE(FMain->AddPage(QStringLiteral("Bancos"), QStringLiteral("Outro"), nullptr), page);
    QCOMPARE(FMain->TabControlForms()->count(), 3);
}

void TestShellMainWindow::closeActivePage()
{
    for (const char *name : {"Sub_Bancos", "Matriz", "Sub_Contas"})
        FMain->findChild<QAction *>(QString::fromLatin1(name))->trigger();
    QCOMPARE(FMain->ActivePageKey(), QStringLiteral("Contas"));

    // Pages are opened in the order Bancos, Matriz, Contas, so Contas is active when its close
    // button is clicked.
    QToolButton *close = CloseButton(FMain, QStringLiteral("Contas"));
    QVERIFY(close);
    QCOMPARE(close->objectName(), QStringLiteral("btnClose"));
    // The key travels with the close button in its TagString property.
    QCOMPARE(close->property("TagString").toString(), QStringLiteral("Contas"));
    QTest::mouseClick(close, Qt::LeftButton);

    QCOMPARE(FMain->PageKeys(), QStringList({QStringLiteral("Bancos"), QStringLiteral("Matriz")}));
    // Closing the active page brings the home tab forward rather than a neighbouring page.
    QCOMPARE(FMain->TabControlForms()->currentWidget(), FMain->TabHome());
    QCOMPARE(FMain->TabControlForms()->tabText(0), QStringLiteral("Inicio"));
    QCOMPARE(FMain->TabHome()->objectName(), QStringLiteral("TabHome"));
}

void TestShellMainWindow::closeBackgroundPage()
{
    for (const char *name : {"Sub_Bancos", "Matriz", "Sub_Contas"})
        FMain->findChild<QAction *>(QString::fromLatin1(name))->trigger();
    // Matriz is made active, so both pages closed below are background pages.
    FMain->ActivatePage(QStringLiteral("Matriz"));

    QTest::mouseClick(CloseButton(FMain, QStringLiteral("Contas")), Qt::LeftButton);
    QCOMPARE(FMain->ActivePageKey(), QStringLiteral("Matriz"));
    QTest::mouseClick(CloseButton(FMain, QStringLiteral("Bancos")), Qt::LeftButton);
    QCOMPARE(FMain->ActivePageKey(), QStringLiteral("Matriz"));
    QCOMPARE(FMain->PageKeys(), QStringList{QStringLiteral("Matriz")});
    // The home page has no close button and cannot be closed by key.
    QVERIFY(!FMain->TabControlForms()->tabBar()->tabButton(0, QTabBar::RightSide));
    // Closing by the home tab's object name does nothing. The count of 2 is the home tab plus
    // Matriz.
    FMain->ClosePage(QStringLiteral("TabHome"));
    QCOMPARE(FMain->TabControlForms()->count(), 2);
}

void TestShellMainWindow::closeGoesThroughRemoveForm()
{
    QStringList removed;
    // Replaces the init callback so that every removal is recorded and the page is still dropped.
    FMain->SetRemoveForm([this, &removed](const QString &AKey) {
        // The active page was left before the manager is asked to remove.
        QVERIFY(FMain->ActivePageKey() != AKey);
        removed.append(AKey);
        FMain->RemovePage(AKey);
    });
    FMain->findChild<QAction *>(QStringLiteral("Sub_Bancos"))->trigger();
    // FecharAba takes the close button itself and reads the key from it.
    FMain->FecharAba(CloseButton(FMain, QStringLiteral("Bancos")));
    QCOMPARE(removed, QStringList{QStringLiteral("Bancos")});
    QVERIFY(FMain->PageKeys().isEmpty());
}

void TestShellMainWindow::realFormManager()
{
    // QPointer entries become null when their window is deleted, which shows whether closing a
    // page frees its window.
    QList<QPointer<QWidget>> created;
    const QStringList keys{QStringLiteral("Matriz"), QStringLiteral("Contas")};
    QList<TFormFactory> previous;
    for (const QString &key : keys) {
        // The factories already registered are saved and put back at the end, so the rest of the
        // program sees them unchanged.
        previous.append(TControllerForms::Classe(key));
        // Each factory builds a named, titled QWidget and records it. The title later becomes the
        // tab text.
        TControllerForms::RegistrarClasse(key, [&created, key] {
            auto *window = new QWidget;
            window->setObjectName(QStringLiteral("View") + key);
            window->setWindowTitle(QStringLiteral("Janela ") + key);
            created.append(window);
            return window;
        });
    }
    {
        // This window gets no SetFormOpener or SetRemoveForm, so it goes through TControllerForms.
        TViewMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QAction *matriz = main.findChild<QAction *>(QStringLiteral("Matriz"));
        matriz->trigger();
        main.findChild<QAction *>(QStringLiteral("Sub_Contas"))->trigger();
        // Triggering Matriz again re-activates its page, so only two windows are made: Matriz and
        // Contas.
        matriz->trigger();
        QCOMPARE(created.size(), 2);
        QCOMPARE(main.PageKeys(), keys);
        QCOMPARE(main.ActivePageKey(), QStringLiteral("Matriz"));
        QCOMPARE(main.TabControlForms()->tabText(1), QStringLiteral("Janela Matriz"));

        // Background page: the active one stays and the window is freed.
        QTest::mouseClick(CloseButton(&main, QStringLiteral("Contas")), Qt::LeftButton);
        QCOMPARE(main.ActivePageKey(), QStringLiteral("Matriz"));
        // Closing a background page deletes its window and leaves the active page alone.
        QVERIFY(created.at(1).isNull());
        // Active page: "Inicio" comes forward.
        QTest::mouseClick(CloseButton(&main, QStringLiteral("Matriz")), Qt::LeftButton);
        QCOMPARE(main.TabControlForms()->currentWidget(), main.TabHome());
        QVERIFY(created.at(0).isNull());
        QVERIFY(main.PageKeys().isEmpty());

        // Opened again after closing: a new window in a new page.
        matriz->trigger();
        // A closed key opens a fresh window in a fresh page. The earlier window is not reused.
        QCOMPARE(created.size(), 3);
        QCOMPARE(main.PageKeys(), QStringList{QStringLiteral("Matriz")});
        // CloseAllPages frees every window it closes.
        main.CloseAllPages();
        QVERIFY(created.at(2).isNull());
    }
    // Runs after the inner block has destroyed the window, so no page still refers to the test
    // factories when they are replaced.
    for (int i = 0; i < keys.size(); ++i)
        TControllerForms::RegistrarClasse(keys.at(i), previous.at(i));
}

void TestShellMainWindow::ctrlTabNeverSwitchesPages_data()
{
    // Key and modifiers are stored as int and cast back to Qt::Key and Qt::KeyboardModifiers when
    // used.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier);
    // Ctrl+Shift+Tab arrives as Key_Backtab with Shift held.
    QTest::newRow("Ctrl+Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ControlModifier | Qt::ShiftModifier);
}

void TestShellMainWindow::ctrlTabNeverSwitchesPages()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    FMain->findChild<QAction *>(QStringLiteral("Sub_Bancos"))->trigger();
    FMain->findChild<QAction *>(QStringLiteral("Matriz"))->trigger();
    FMain->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FMain));
    auto *edit = FMain->FindPage(QStringLiteral("Matriz"))->findChild<QLineEdit *>(QStringLiteral("first"));
    edit->setFocus();
    QVERIFY(edit->hasFocus());

    // Without the guard the tab control would switch pages...
    QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(FMain->ActivePageKey() != QStringLiteral("Matriz"));

    FMain->ActivatePage(QStringLiteral("Matriz"));
    edit->setFocus();
    // Installed only after the unguarded press above, so the test can compare both behaviours.
    TCtrlTabGuard::Install();
    // ... with it, nothing happens at all.
    QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The key is pressed twice to show that neither press switches pages or moves focus away from
    // the edit.
    QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(FMain->ActivePageKey(), QStringLiteral("Matriz"));
    QVERIFY(edit->hasFocus());
}

void TestShellMainWindow::tabAloneStillMovesFocus()
{
    TCtrlTabGuard::Install();
    FMain->findChild<QAction *>(QStringLiteral("Matriz"))->trigger();
    FMain->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FMain));
    QWidget *page = FMain->FindPage(QStringLiteral("Matriz"));
    auto *first = page->findChild<QLineEdit *>(QStringLiteral("first"));
    auto *second = page->findChild<QLineEdit *>(QStringLiteral("second"));
    first->setFocus();
    // Plain Tab is not swallowed and moves focus from the first edit to the second.
    QTest::keyClick(first, Qt::Key_Tab);
    QVERIFY(second->hasFocus());
    // Ctrl with other keys reaches the widget.
    QTest::keyClicks(second, QStringLiteral("abc"));
    // Ctrl+A still reaches the line edit and selects all of its text, so the guard only blocks Tab
    // combined with Ctrl.
    QTest::keyClick(second, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(second->selectedText(), QStringLiteral("abc"));
}

void TestShellMainWindow::guardInstalledOnce()
{
    TCtrlTabGuard::Install();
    // A second Install must not add a second guard. The guard is a child of the application, so
    // the count there stays at 1.
    TCtrlTabGuard::Install();
    QVERIFY(TCtrlTabGuard::IsInstalled());
    QCOMPARE(qApp->findChildren<TCtrlTabGuard *>().size(), 1);
}

void TestShellMainWindow::linkedItemsFollowTheirAction()
{
    QAction *action = FMain->findChild<QAction *>(QStringLiteral("acCliente"));
    QAction *item = FMain->findChild<QAction *>(QStringLiteral("Sub_Clientes"));
    QVERIFY(action && item && item != action);

    // Permissions switch the menu first and the actions second; the item
    // ends in its action's state whatever the menu step did.
    item->setEnabled(false);
    item->setVisible(false);
    action->setEnabled(true);
    action->setVisible(true);
    QVERIFY(item->isEnabled());
    QVERIFY(item->isVisible());

    action->setEnabled(false);
    action->setVisible(false);
    // When set after the action, the item's own changes must not override a disabled, hidden
    // action.
    item->setEnabled(true);
    item->setVisible(true);
    QVERIFY(!item->isEnabled());
    QVERIFY(!item->isVisible());

    action->setEnabled(true);
    action->setVisible(true);
    FOpened.clear();
    // Triggering the linked menu item opens the same key as the side action.
    item->trigger();
    QCOMPARE(FOpened, QStringList{QStringLiteral("Clientes")});
}

void TestShellMainWindow::updateNotice()
{
    auto *notice = FMain->findChild<QWidget *>(QStringLiteral("LyUpdate"));
    auto *text = FMain->findChild<QLabel *>(QStringLiteral("txtUpdateInfo"));
    QVERIFY(!notice->isVisible());

    // Passing false still writes the version into the text but keeps the notice hidden.
    FMain->IsUpdate(false, QStringLiteral("0.0.0.0"));
    QVERIFY(!notice->isVisible());
    QCOMPARE(text->text(), QStringLiteral("Exite uma atualização disponível! Versão disponível: 0.0.0.0"));

    FMain->IsUpdate(true, QStringLiteral("1.1.0.0"));
    QVERIFY(notice->isVisible());
    QCOMPARE(text->text(), QStringLiteral("Exite uma atualização disponível! Versão disponível: 1.1.0.0"));
    auto *button = FMain->findChild<QPushButton *>(QStringLiteral("BtnAtualizar"));
    QCOMPARE(button->text(), QStringLiteral("Atualizar agora"));
    // Clicking the button emits UpdateRequested once and does not open a page.
    QSignalSpy update(FMain, &TViewMain::UpdateRequested);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(update.size(), 1);
}

void TestShellMainWindow::captionAndHome()
{
    // The title joins the fixed caption and the version set in init.
    QCOMPARE(FMain->windowTitle(), QStringLiteral("Quenlora - Gestão Ambiental     | Versão atual do sistema: 1.0.0.7"));
    QCOMPARE(FMain->findChild<QLabel *>(QStringLiteral("txtVersion"))->text(),
             QStringLiteral("Versão atual do sistema: 1.0.0.7"));
    auto *password = FMain->findChild<QToolButton *>(QStringLiteral("BtnMudarSenha"));
    QCOMPARE(password->toolTip(), QStringLiteral("Mudar Senha"));
    // The password button goes through the form opener with the key "MudarSenha".
    QTest::mouseClick(password, Qt::LeftButton);
    QCOMPARE(FOpened, QStringList{QStringLiteral("MudarSenha")});

    // The provider must be in place while the second window is built and shown. It is reset once
    // the window is exposed, yet the label keeps the name it read.
    TQuenloraUtilsGlobal::SetNomeUsuarioSistemaProvider([] { return QStringLiteral("Ana Souza"); });
    TViewMain second;
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    TQuenloraUtilsGlobal::SetNomeUsuarioSistemaProvider({});
    QCOMPARE(second.findChild<QLabel *>(QStringLiteral("txtUsuario"))->text(), QStringLiteral("Ana Souza"));
    // The most recently created window becomes TViewMain::Current.
    QCOMPARE(TViewMain::Current(), &second);
}

void TestShellMainWindow::logOff()
{
    QSignalSpy logOff(FMain, &TViewMain::LogOffRequested);
    // With nothing open it goes straight on.
    FMain->findChild<QToolButton *>(QStringLiteral("btnLogOff"))->click();
    QCOMPARE(logOff.size(), 1);

    for (const char *name : {"Sub_Bancos", "Matriz", "Gerais"})
        FMain->findChild<QAction *>(QString::fromLatin1(name))->trigger();
    QStringList removed;
    FMain->SetRemoveForm([this, &removed](const QString &AKey) {
        removed.append(AKey);
        FMain->RemovePage(AKey);
    });
    // Log-off removes each page through the callback in the order the pages were opened, leaving
    // only the home tab, and then emits the signal.
    FMain->findChild<QAction *>(QStringLiteral("PMSistemaLogoff"))->trigger();
    QCOMPARE(removed, QStringList({QStringLiteral("Bancos"), QStringLiteral("Matriz"),
                                   QStringLiteral("ConfiguraçãoGerais")}));
    QCOMPARE(FMain->TabControlForms()->count(), 1);
    QCOMPARE(logOff.size(), 2);
    // The system popup menu holds exactly two actions, Fechar and Logoff.
    QCOMPARE(FMain->PopupMenu()->actions().size(), 2);
    QCOMPARE(FMain->findChild<QAction *>(QStringLiteral("PMSistemaFechar"))->text(), QStringLiteral("Fechar"));
    QCOMPARE(FMain->findChild<QAction *>(QStringLiteral("PMSistemaLogoff"))->text(), QStringLiteral("Logoff"));
}

void TestShellMainWindow::logOffFailure()
{
    TTemporaryLog log;
    TGravadorMensagens recorder(false);
    FMain->findChild<QAction *>(QStringLiteral("Sub_Bancos"))->trigger();
    // Every removal throws, so closing pages cannot succeed.
    FMain->SetRemoveForm([](const QString &) { throw ExceptionQuenlora(QStringLiteral("janela presa")); });
    QSignalSpy logOff(FMain, &TViewMain::LogOffRequested);
    try {
        // CloseAllPages wraps the error in a new ExceptionQuenlora. Its message gets the prefix
        // "Erro ao fechar as telas. " and its class and unit are set to the main window's own.
        FMain->CloseAllPages();
        QFAIL("no error raised");
    } catch (const ExceptionQuenlora &E) {
        QCOMPARE(E.Mensagem(), QStringLiteral("Erro ao fechar as telas. janela presa"));
        QCOMPARE(E.ClassName(), QStringLiteral("TViewMain"));
        QCOMPARE(E.UnitName(), QStringLiteral("Quenlora.View.Main"));
    }
    // Through the side button the error reaches the handler and log-off stops.
    QTest::mouseClick(FMain->findChild<QToolButton *>(QStringLiteral("btnLogOff")), Qt::LeftButton);
    QCOMPARE(recorder.Mensagens.size(), 1);
    QCOMPARE(recorder.Mensagens.first().Body, QStringLiteral("Erro ao fechar as telas. janela presa"));
    QCOMPARE(logOff.size(), 0);
    QVERIFY(log.Lines().contains(QStringLiteral("Classe Exceção...........: TViewMain")));
}

void TestShellMainWindow::screenshot()
{
    const QString folder = qEnvironmentVariable("QUENLORA_SHOT_DIR");
    // Pictures are saved only when the variable names a folder. Otherwise the test is skipped.
    if (folder.isEmpty())
        QSKIP("set QUENLORA_SHOT_DIR to save a picture of the main window");
    QDir().mkpath(folder);
    FMain->findChild<QAction *>(QStringLiteral("Sub_Bancos"))->trigger();
    FMain->findChild<QAction *>(QStringLiteral("acPropostaComercial"))->trigger();
    FMain->IsUpdate(true, QStringLiteral("1.1.0.0"));
    // Index 0 is the home tab, so the picture shows home even though two pages are open.
    FMain->TabControlForms()->setCurrentIndex(0);
    QVERIFY(FMain->grab().save(folder + QStringLiteral("/main-window.png")));
    for (const char *name : {"CadastroMenu", "MovimentacaoMenu", "FinanceiroMenu", "ConfiguracaoMenu", "PMSistema"}) {
        auto *menu = FMain->findChild<QMenu *>(QString::fromLatin1(name));
        QVERIFY(menu);
        // Each menu is popped up near the window's top-left corner and waited on until exposed, so
        // grab() captures what is painted.
        menu->popup(FMain->mapToGlobal(QPoint(20, 30)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QVERIFY(menu->grab().save(folder + QStringLiteral("/menu-") + QString::fromLatin1(name) + QStringLiteral(".png")));
        // Hidden before the next one, so only one menu is open at a time.
        menu->hide();
    }
}

// Builds main() with TQuenloraApplication as the application type. The .moc include is needed
// because a Q_OBJECT class is declared in this .cpp file.
QUENLORA_SHELL_TEST_MAIN(TestShellMainWindow, TQuenloraApplication)
#include "tst_shell_mainwindow.moc"
