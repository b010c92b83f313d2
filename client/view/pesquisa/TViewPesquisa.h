#pragma once

#include "core/ExceptionQuenlora.h"
#include "utils/search/TUtilsPesquisaAuxiliares.h"

#include <QDialog>
#include <QPoint>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QToolButton;
class TDataSetModel;
class iModelPesquisa;
class iModelPesquisaFactory;

// The common search dialog: a borderless 800 x 500 window centred on its
// parent, with a title strip that moves it, a search box and the list of
// matches. Opening lists the matches of the empty text; Enter in the box
// searches and moves to the list; Enter or a double click on an item hands
// the row to the callback and closes; Esc and the close button close with no
// choice. Normally opened through TUtilsPesquisa.
class TViewPesquisa final : public QDialog {
    Q_OBJECT
    QUENLORA_UNIT("TViewPesquisa", "Quenlora.View.Pesquisa")
public:
    // Roles of the list items.
    enum TRole { RoleCodigo = Qt::UserRole + 1, RoleId, RoleNome, RoleDescricao, RoleCampo1,
                 RoleCampo2, RoleCampo3, RoleCodInterno };

    explicit TViewPesquisa(QWidget *AParent = nullptr);
    ~TViewPesquisa() override;

    TViewPesquisa &SetTipoPesquisa(TTipoPesquisa ATipo);
    TViewPesquisa &SetTitulo(const QString &ATitulo);
    TViewPesquisa &SetParamStatus(TParamStatus AStatus, bool AValue);
    TViewPesquisa &SetExecuteOnClose(TExecuteOnCloseInt AProc);
    TViewPesquisa &SetInterface(std::shared_ptr<iExecuteInterface> AInterface);
    TViewPesquisa &SetIdPesquisa(const QString &AId);

    // Runs the search for the text in the search box and fills the list.
    void Pesquisar();
    // Hands the selected item to the callback and closes (only with items).
    void Selecionar();

    [[nodiscard]] QLineEdit *edtPesquisa() const { return FEdtPesquisa; }
    [[nodiscard]] QListWidget *ListView() const { return FListView; }
    [[nodiscard]] QLabel *txtTitulo() const { return FTxtTitulo; }

protected:
    void showEvent(QShowEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void CriarTela();
    void PreencherLista();
    std::shared_ptr<iModelPesquisa> Modelo();

    std::shared_ptr<iModelPesquisaFactory> FFactory;
    TDataSetModel *FDataSource = nullptr;
    TTipoPesquisa FTipo = PGenerica;
    bool FFiltraStatus = false;
    QString FStatus = QStringLiteral("1");
    QString FIdPesquisa;
    TExecuteOnCloseInt FExecuteOnClose;
    std::shared_ptr<iExecuteInterface> FInterface;
    QPoint FDragStart;
    bool FArrastando = false;

    QWidget *FTitleBar = nullptr;
    QLabel *FTxtTitulo = nullptr;
    QToolButton *FBtnFechar = nullptr;
    QLineEdit *FEdtPesquisa = nullptr;
    QToolButton *FBtnPesquisar = nullptr;
    QListWidget *FListView = nullptr;
};
