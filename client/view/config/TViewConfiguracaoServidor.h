#pragma once

#include "core/ExceptionQuenlora.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class iController;
class iModelConfiguracao;

// The server settings window: edits "appConfig.ini" (how to reach the
// database service) and fills the pooler list from the service. Opens as a
// page of the main window (key "ConfiguraçãoServidor") or modally from the
// login window (ExecuteModal).
//
// Browsing: the fields are read-only; "Novo" is offered while no settings
// file exists, "Editar" once one does. Editing: the fields, "Cancelar" and
// "Salvar" are enabled. Saving checks port, host and authentication option
// (focus and message on the first that fails) and writes every setting, the
// password enciphered.
class TViewConfiguracaoServidor final : public QWidget {
    Q_OBJECT
    QUENLORA_UNIT("TViewConfiguracaoServidor", "Quenlora.View.Configuracao.Servidor")
public:
    explicit TViewConfiguracaoServidor(QWidget *AParent = nullptr);
    ~TViewConfiguracaoServidor() override;

    // Shows the window in a modal dialog with no owner and frees it when the
    // dialog closes.
    static void ExecuteModal();

    [[nodiscard]] bool Configured() const { return FConfigured; }
    [[nodiscard]] bool Editing() const { return FEditing; }

    // The actions, as the buttons run them (tests call them too). Failures
    // raise ExceptionQuenlora.
    void acNovoExecute();
    void acEditarExecute();
    void acCancelarExecute();
    void acSalvarExecute();
    void btnRecarregarPoolerClick();
    void btnKeyClick();

    // Fields, by the names the window's users refer to.
    QLineEdit *edtPoolerPort = nullptr;
    QComboBox *cbPoolerName = nullptr;
    QLineEdit *edtPoolerService = nullptr;
    QComboBox *cbEncoding = nullptr;
    QCheckBox *ckCompression = nullptr;
    QComboBox *cbAuthOptions = nullptr;
    QLineEdit *edtUserName = nullptr;
    QLineEdit *edtPassword = nullptr;
    QLineEdit *edtGetTokenEvent = nullptr;
    QLineEdit *edtKey = nullptr;
    QComboBox *cbTokenType = nullptr;
    QLineEdit *edtToken = nullptr;
    QLineEdit *edtTokenHash = nullptr;
    QComboBox *cbTokenRequestType = nullptr;
    QLineEdit *edtGrantTokenEvent = nullptr;
    QLineEdit *edtGrantType = nullptr;

    QWidget *lyCampos = nullptr;      // the field area
    QWidget *lyBasic = nullptr;       // user and password
    QWidget *lyToken = nullptr;       // token settings
    QToolButton *btnRecarregarPooler = nullptr;
    QToolButton *btnKey = nullptr;
    QAction *acNovo = nullptr;
    QAction *acEditar = nullptr;
    QAction *acCancelar = nullptr;
    QAction *acSalvar = nullptr;

    // Asks for the key file; tests replace it. Returns the chosen path or "".
    std::function<QString()> KeyFileChooser;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void CreateFields();
    void ConnectActions();
    void FormCreate();
    void Carregar();
    void FillPoolers();
    void CheckFields();
    void StoreFields();
    void SetEditing(bool AEditing);
    void cbAuthOptionsChange();

    std::shared_ptr<iController> FController;
    std::shared_ptr<iModelConfiguracao> FConfig;
    bool FConfigured = false;
    bool FEditing = false;
};
