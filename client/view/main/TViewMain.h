#pragma once

#include "core/ExceptionQuenlora.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class iControllerUpdateFinanceiro;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;
class iController;
class TViewPainelInicio;
struct TPainelAcessos;

// The main window: the main menu, the side menu with the eight shared
// actions, "LogOff" and "Sair", and the tab control TabControlForms whose
// first page is the home page "Inicio". Every other page belongs to one
// window key; a key has at most one page.
//
// Component names are the permission keys: each menu entry (sub-menu headers
// included) is a QAction named after its key, found with
// findChild<QAction *>(key); the sub-menus themselves are QMenu objects named
// key + "Menu". The eight actions of the side menu are ActionListMenu(), each
// with its category in the "Category" property. The pop-up items "Logoff"
// and "Fechar" live in PopupMenu(). Menu items linked to an action
// (Sub_Clientes → acCliente, ...) always end in their action's state.
//
// Page API for the form manager:
//   AddPage(key, caption, content)   one page per key: a known key is brought
//                                    forward and its page returned (content is
//                                    then left to the caller); otherwise
//                                    content is moved into a new page (the
//                                    page owns it) with a close button
//                                    "btnClose" whose "TagString" is the key.
//   RemovePage(key)                  takes the page out and deletes it.
//   FecharAba(sender) / ClosePage(key)  the close rules: closing the active
//                                    page shows "Inicio" first, closing a
//                                    background page keeps the active one;
//                                    both remove through RemoveForm().
//   CloseAllPages()                  log-off: removes every page but "Inicio".
//   PodeFecharPaginas(keys)          asks, page by page, about unsaved edits of
//                                    the registration windows on them (the
//                                    page is shown while asked); false when the
//                                    user cancels. The close button, Ctrl+W /
//                                    Ctrl+F4, log-off and exit ask first.
//
// The tab strip keeps the windows' short captions whole and scrolls; the
// button at its right lists the open windows.
//   SetRemoveForm(proc)              what the close rules call to remove a page
//                                    (default: RemovePage); the form manager
//                                    installs its RemoveForm so that it frees
//                                    its window too.
//   SetFormOpener(proc)              what each menu entry calls with its window
//                                    key ("MudarSenha" for the home button).
//
// The window opens maximized over the screen's work area; closing it frees it.
class TViewMain final : public QMainWindow {
    Q_OBJECT
    QUENLORA_UNIT("TViewMain", "Quenlora.View.Main")
public:
    explicit TViewMain(QWidget *AParent = nullptr);
    ~TViewMain() override;

    // The open main window, or null (cleared when the window closes).
    [[nodiscard]] static TViewMain *Current();

    // --- pages ---
    [[nodiscard]] QTabWidget *TabControlForms() const { return FTabControlForms; }
    [[nodiscard]] QWidget *TabHome() const { return FTabHome; }
    QWidget *AddPage(const QString &AKey, const QString &ACaption, QWidget *AContent);
    [[nodiscard]] QWidget *FindPage(const QString &AKey) const;
    [[nodiscard]] QString ActivePageKey() const;
    // Keys of the open pages in tab order ("Inicio" not included).
    [[nodiscard]] QStringList PageKeys() const;
    void ActivatePage(const QString &AKey);
    bool RemovePage(const QString &AKey);
    void FecharAba(QObject *ASender);
    void ClosePage(const QString &AKey);
    // Raises "Erro ao fechar as telas. ..." when removing a page fails.
    void CloseAllPages();
    [[nodiscard]] bool PodeFecharPaginas(const QStringList &AKeys);
    void SetRemoveForm(std::function<void(const QString &)> AProc);
    void SetFormOpener(std::function<void(const QString &)> AProc);
    // Waits for the window's own background work (the overdue refresh) to
    // end; a log-off calls it before the session that work runs under ends.
    void AguardarTarefas();

    // --- what permissions and the login controller use ---
    [[nodiscard]] QMenuBar *MainMenu() const;
    [[nodiscard]] QList<QAction *> ActionListMenu() const { return FActionList; }
    [[nodiscard]] QMenu *PopupMenu() const { return FPopupMenu; }
    // The running program's version, shown on the home page and the caption.
    void SetVersion(const QString &AVersion);
    [[nodiscard]] QString Version() const { return FVersion; }
    // The update notice: the text always changes, the notice shows only when AFlag.
    void IsUpdate(bool AFlag, const QString &AVersion);

    // The window's own controller (created with the window).
    [[nodiscard]] std::shared_ptr<iController> Controller() const { return FController; }

    // The office summary on the home page. It is read when the window is
    // first shown, whenever the home page comes back to the front, and on
    // its own "Atualizar" button; each figure follows the permission of the
    // window it opens (the actions' visibility).
    [[nodiscard]] TViewPainelInicio *Painel() const { return FPainel; }
    [[nodiscard]] TPainelAcessos AcessosDoPainel() const;
    void AtualizarPainel();

signals:
    // The user asked to log off; every page has been closed already.
    void LogOffRequested();
    // "Atualizar agora" was pressed.
    void UpdateRequested();

public:
    // Menu handlers, each opening its window key.
    void AnaliseClick();
    void ConsideracaoClick();
    void Sub_BancosClick();
    void Sub_CondicaoPagamentoClick();
    void Sub_FormaPagamentoClick();
    void Sub_ContasClick();
    void MatrizClick();
    void Sub_FornecedoresClick();
    void Sub_FuncionarioClick();
    void ParametroClick();
    void Sub_PatrimonioClick();
    void ResolucaoClick();
    void TransacoesClick();
    void TransferenciaContaClick();
    void EmitenteClick();
    void ServidorClick();
    void Sub_UsuarioClick();
    void GeraisClick();
    void acClienteExecute();
    void acEngenheiroExecute();
    void acExpedicaoSaidaExecute();
    void acPropostaComercialExecute();
    void acSolicitacaoExecute();
    void acContasPagarExecute();
    void acContasReceberExecute();
    void acFaturamentoExecute();
    void BtnMudarSenhaClick();
    void BtnAtualizarClick();
    void PMSistemaLogoffClick();
    void PMSistemaFecharClick();

protected:
    void showEvent(QShowEvent *AEvent) override;
    void closeEvent(QCloseEvent *AEvent) override;

private:
    void FormCreate();
    void FormShow();
    void CreateActions();
    void CreateMainMenu();
    void CreateSideMenu();
    void CreateHomePage();
    void OpenForm(const QString &AKey);
    int TabIndexOf(const QString &AKey) const;
    void FecharAbaAtual();
    void MostrarListaJanelas();
    QAction *MenuItem(QMenu *AMenu, const QString &AName, const QString &ACaption,
                      void (TViewMain::*AHandler)());
    QMenu *SubMenu(QMenu *AParent, const QString &AName, const QString &ACaption);
    QAction *LinkedItem(QMenu *AMenu, const QString &AName, const QString &ACaption, QAction *AAction);
    QAction *SharedAction(const QString &AName, const QString &ACaption, const QString &ACategory,
                          const QString &AIcon, void (TViewMain::*AHandler)());

    std::shared_ptr<iController> FController;
    std::shared_ptr<iControllerUpdateFinanceiro> FUpdateFinanceiro;   // null without a configuration file
    std::function<void(const QString &)> FRemoveForm;
    std::function<void(const QString &)> FFormOpener;
    std::function<QWidget *(const QString &)> FFormLookup;   // an open window by its key
    QString FVersion;
    bool FShownOnce = false;

    QTabWidget *FTabControlForms = nullptr;
    QWidget *FTabHome = nullptr;
    QToolButton *FBtnJanelas = nullptr;
    QMenu *FPopupMenu = nullptr;
    QList<QAction *> FActionList;

    QAction *acExpedicaoSaida = nullptr;
    QAction *acPropostaComercial = nullptr;
    QAction *acSolicitacao = nullptr;
    QAction *acContasPagar = nullptr;
    QAction *acContasReceber = nullptr;
    QAction *acFaturamento = nullptr;
    QAction *acEngenheiro = nullptr;
    QAction *acCliente = nullptr;

    QLabel *txtUsuario = nullptr;
    QLabel *txtVersion = nullptr;
    QLabel *txtUpdateInfo = nullptr;
    QWidget *LyUpdate = nullptr;
    QPushButton *BtnAtualizar = nullptr;
    QToolButton *BtnMudarSenha = nullptr;
    TViewPainelInicio *FPainel = nullptr;
};
