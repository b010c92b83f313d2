#pragma once

#include "core/ExceptionQuenlora.h"

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class iController;
class iControllerLogin;
class iModelConfiguracao;

// The login window: the first window of the program and the one shown after
// a log-off. Borderless over a black background, filling the screen's work
// area. It tells whether the client is configured (and hides "Entrar" when it
// is not), offers the server settings and the update, remembers the last
// login name on request and hands the credentials to the login controller.
//
// Only one exists at a time (Current()); it frees itself when closed.
class TQuenloraViewLogin final : public QWidget {
    Q_OBJECT
    QUENLORA_UNIT("TQuenloraViewLogin", "Quenlora.View.Login")
public:
    explicit TQuenloraViewLogin(QWidget *AParent = nullptr);
    ~TQuenloraViewLogin() override;

    // The open login window, or null.
    [[nodiscard]] static TQuenloraViewLogin *Current();

    // Shows the window over the screen's work area.
    void ShowLogin();
    // The update notice: shown exactly when AFlag.
    void SetUpdateNotice(bool AFlag, const QString &AVersion);
    // Checks the configuration file and shows or hides "Entrar".
    void VerificaConfiguracao();
    [[nodiscard]] bool Configurado() const { return FConfigurado; }

    // What the controls run (tests call them too). Entrar raises
    // ExceptionQuenlora for empty fields or an unconfigured client.
    void Entrar();
    void imgConfiguracaoClick();
    void SvgUpdateClick();
    // The program's end (Escape, the close icon).
    void Fechar();

    // Opens the server settings modally (replaced by tests).
    static inline std::function<void()> OpenServerSettings;

    QLineEdit *edtUsuario = nullptr;
    QLineEdit *edtSenha = nullptr;
    QCheckBox *ckLembrarLogin = nullptr;
    QWidget *lyBtnLogin = nullptr;
    QPushButton *recbtnLogin = nullptr;
    QToolButton *imgClose = nullptr;
    QToolButton *imgConfiguracao = nullptr;
    QLabel *txtVersao = nullptr;
    QWidget *LyInfoConfig = nullptr;
    QLabel *txtInformacao = nullptr;
    QWidget *LyInfoUpdate = nullptr;
    QToolButton *SvgUpdate = nullptr;
    QLabel *txtUpdateInfo = nullptr;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;
    void closeEvent(QCloseEvent *AEvent) override;
    void paintEvent(QPaintEvent *AEvent) override;

private:
    void CreateFields();
    void ConnectActions();
    void FormCreate();
    void FormShow();

    std::shared_ptr<iController> FController;
    std::shared_ptr<iControllerLogin> FLogin;
    std::shared_ptr<iModelConfiguracao> FConfig;
    bool FConfigurado = false;
    bool FShownOnce = false;
};
