#pragma once

#include "core/ExceptionQuenlora.h"

#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class iController;
class iEventUsuario;
class iModelControleAcesso;

// The permissions of one user, a page of the users window: the main window's
// side actions ("Menu Lateral") and main menu ("Menu Principal") as two
// trees. "Editar" unlocks the trees, a double click grants or revokes an
// entry, "Salvar" replaces the user's rows in one transaction, "Cancelar"
// reads them again, "Voltar" returns to the users list.
class TViewUsuarioPermissoes final : public QWidget {
    Q_OBJECT
    QUENLORA_UNIT("TViewUsuarioPermissoes", "Quenlora.View.Usuario.Permissoes")
public:
    explicit TViewUsuarioPermissoes(QWidget *AParent = nullptr);
    ~TViewUsuarioPermissoes() override;

    // The user event: load both trees of that user.
    void OnEventUsuario(const std::shared_ptr<iEventUsuario> &AEvent);
    [[nodiscard]] QString IdUsuario() const { return FIdUsuario; }
    [[nodiscard]] iModelControleAcesso &ControleAcesso() const { return *FControleAcesso; }

    void acEditarExecute();
    void acSalvarExecute();
    void acCancelarExecute();
    void acVoltarFormExecute();

    QLabel *lblTitulo = nullptr;
    QWidget *lyPermissoes = nullptr;
    QTreeWidget *TvPermissoesMenuLateral = nullptr;
    QTreeWidget *TvMenuPrincipal = nullptr;
    QAction *acEditar = nullptr;
    QAction *acCancelar = nullptr;
    QAction *acSalvar = nullptr;
    QAction *acVoltarForm = nullptr;
    QAction *acImprimir = nullptr;

private:
    void CriarTela();
    // Flips the tree area, "Cancelar", "Salvar" and "Voltar"; "Editar" on
    // when leaving the edit mode.
    void AlternarEdicao(bool AEditando);
    void Carregar();
    void MostrarArvores();
    void AtualizarImagens();

    std::shared_ptr<iController> FController;
    std::shared_ptr<iModelControleAcesso> FControleAcesso;
    QString FIdUsuario;
};
