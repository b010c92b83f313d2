#pragma once

#include "core/ExceptionQuenlora.h"
#include "view/binding/TDataBinder.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class IModelEntidade;
class TDataSetModel;
class iController;
class iControllerThread;

// Where the edit cycle stands.
enum TStateTabela { TSNone, TSInsert, TSEdit };

// The kinds of data control a window declares.
enum class TTipoCampo {
    Texto,    // line edit
    Memo,     // multi-line text
    Combo,    // fixed list of items (Itens); the chosen text is the value
    Data,     // date edit; empty shows "__/__/____"
    DataHora, // date and time edit
    Check,    // check box (Texto is its caption, Armazenar how it stores)
    Rotulo,   // label showing the column (one way)
    Pesquisa  // a related record: hidden edit bound to Coluna, a label bound to
              // ColunaExibicao (Texto before a choice) and a search button
              // (Hint is its tool tip) that runs the window's AoPesquisar(Coluna)
};

// One field of an edit page, as a window declares it:
//   {.Legenda = u"Nome do banco *"_s, .Coluna = u"banco"_s, .Obrigatorio = true, .Hint = u"Nome do Banco"_s}
struct TCampo {
    QString Legenda = {};          // the label above the control ("" for none)
    QString Coluna = {};           // bound column of the entity's data set ("" for none)
    TTipoCampo Tipo = TTipoCampo::Texto;
    bool Obrigatorio = false;      // checked before every save; Tag 2
    QString Hint = {};             // the field's name in the required-field message
    QString Mascara = {};          // input mask of a line edit
    QStringList Itens = {};        // combo items
    QString Nome = {};             // object name of the control (edtXxx)
    int Largura = 1;               // grid columns the field spans (0: the whole row)
    TCheckStore Armazenar = TCheckStore::OneZero;
    QString ColunaExibicao = {};   // Pesquisa: the looked-up name's column
    QString Texto = {};            // Check caption; Pesquisa/Rotulo text before a value
    int TamanhoMaximo = 0;         // maximum length of a line edit (0: none)
};

// One line of a list item: the column's display text after a prefix.
struct TTextoLista {
    QString Coluna = {};
    QString Prefixo = {};
};

// The registration window template: a list page (search box, status and
// date filters, Novo / Excluir / Imprimir, the list) and an edit page
// (Editar / Cancelar / Salvar / Voltar and the edit area), bound to one
// entity of the window's own controller.
//
// A window is a short class:
//
//   class TViewBancos final : public TViewTemplate {
//   public:
//       explicit TViewBancos(QWidget *AParent = nullptr) : TViewTemplate(AParent) {
//           setWindowTitle(u"Cadastro de Bancos"_s);                 // page text
//           lblTitulo->setText(u"Cadastro de Bancos"_s);
//           FParamsPesquisa = {u"Consulta"_s};                        // search parameters
//           SetTextosLista({{u"banco"_s}, {u"codCOMPE"_s}});            // list item lines
//           CriarCampos({{.Legenda = u"Código COMPE *"_s, .Coluna = u"codCOMPE"_s,
//                         .Obrigatorio = true, .Hint = u"Código COMPE"_s}, ...});
//           FormCreate();                                             // opens the list
//       }
//   protected:
//       std::shared_ptr<IModelEntidade> Entidade() override { return FController->Model()->Entidade()->Bancos(); }
//   };
//
// The default Search/SetEntidade and action handlers run the entity's part
// and then the template's, as every registration window does; a window
// overrides one to add its own rules (call the base where it fits).
// Exceptions from the entity reach the application's error handler; the
// required-field check stops a save silently after its own message.
class TViewTemplate : public QWidget {
    Q_OBJECT
public:
    explicit TViewTemplate(QWidget *AParent = nullptr);
    ~TViewTemplate() override;

    // --- what windows and tests use -------------------------------------
    void ChangeTab(QWidget *aTabItem, QObject *Sender = nullptr);
    // true: "Filtrar/Status Ativo", FStatus "1"; false: "Filtrar/Status
    // Desativado", FStatus "0"; then Search.
    void SetStatus(bool aStatus);
    // Flips the buttons between browsing (true) and editing (false).
    void SetStatusBTN(bool aStatus);
    [[nodiscard]] bool ChekRecord() const;
    void ChekButtonsAdditional();
    // Makes Enter in AControl move the focus on as Tab does.
    void SetKeyDown(QWidget *AControl);

    [[nodiscard]] TStateTabela State() const { return FTStateTabela; }
    [[nodiscard]] QString Status() const { return FStatus; }
    // The control bound to a column (or named so), or nullptr.
    [[nodiscard]] QWidget *Campo(const QString &AColunaOuNome) const;
    [[nodiscard]] TDataBinder *Binder() const { return FBinder; }

    // --- the form, by the names windows refer to ------------------------
    QTabWidget *TabControlMain = nullptr;
    QWidget *TabItemMain = nullptr;
    QLabel *lblTitulo = nullptr;
    QStackedWidget *TabControl = nullptr;
    QWidget *TabLista = nullptr;
    QWidget *TabCadastro = nullptr;
    QWidget *LayoutListaNavegacao = nullptr;
    QWidget *LayoutFiltro = nullptr;
    QCheckBox *chkStatus = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QWidget *lyFiltroData = nullptr;
    QDateEdit *DataInicial = nullptr;
    QDateEdit *DataFinal = nullptr;
    QLabel *lblFiltro = nullptr;
    QComboBox *cbFiltro = nullptr;
    QListView *ListView = nullptr;
    QWidget *LayoutCadastroEdit = nullptr;
    TDataSetModel *DataSource = nullptr;

    QAction *acMudaAba = nullptr;
    QAction *acNovo = nullptr;
    QAction *acEditar = nullptr;
    QAction *acSalvar = nullptr;
    QAction *acExcluir = nullptr;
    QAction *acCancelar = nullptr;
    QAction *acPesquisar = nullptr;
    QAction *acVoltar = nullptr;
    QAction *acVoltarForm = nullptr;
    QAction *acImprimir = nullptr;
    QAction *acHistorico = nullptr;   // the selected record's versions (read-only)
    QAction *acAdicional1 = nullptr;
    QAction *acAdicional2 = nullptr;
    QAction *acAdicional3 = nullptr;

    // Buttons of the two pages (windows hide the ones they do not offer).
    QToolButton *btnNovo = nullptr;
    QToolButton *btnExcluir = nullptr;
    QToolButton *btnImprimir = nullptr;
    QToolButton *btnHistorico = nullptr;
    QToolButton *btnEditar = nullptr;
    QToolButton *btnCancelar = nullptr;
    QToolButton *btnSalvar = nullptr;
    QToolButton *btnVoltar = nullptr;
    QWidget *LayoutBotoesLista = nullptr;   // where windows add buttons for the spare actions
    QWidget *LayoutBotoesCadastro = nullptr;

public:
    // --- the edit cycle (each runs the entity's part, then the template's)
    virtual void Search();
    virtual void SetEntidade();
    virtual void acNovoExecute();
    virtual void acEditarExecute();
    virtual void acCancelarExecute();
    virtual void acSalvarExecute();
    virtual void acExcluirExecute();
    virtual void acImprimirExecute() {}
    virtual void acHistoricoExecute();
    virtual void acVoltarExecute();
    virtual void acVoltarFormExecute();

protected:
    // The window's entity, from its controller's entity factory (the same
    // object on every call).
    virtual std::shared_ptr<IModelEntidade> Entidade() = 0;
    // Collects the search parameters: each name of FParamsPesquisa gets the
    // search text between "%"; FParamStatus gets FStatus; with the date
    // filter, "DataInicial" and "DataFinal" get the two dates.
    virtual void ColetarParametros(IModelEntidade &AEntidade);
    // Window-specific column copies, after the required-field check and
    // before the entity's Post.
    virtual void AntesDePostar() {}
    // The search button of a Pesquisa field was pressed.
    virtual void AoPesquisar(const QString &AColuna) { Q_UNUSED(AColuna); }

    // Creation: state TSNone, FStatus "1", list page, controller, SetEntidade,
    // button rules. Windows call it at the end of their constructor.
    void FormCreate();
    // Builds a field in the edit area and returns its data control.
    QWidget *CriarCampo(const TCampo &ACampo);
    void CriarCampos(const QList<TCampo> &ACampos);
    // The columns the list items show, one line each.
    void SetTextosLista(const QList<TTextoLista> &ATextos);
    // Shows the status filter and sends FStatus under AParam on searches.
    void UsarFiltroStatus(const QString &AParam);
    // Shows the date filter and sends "DataInicial"/"DataFinal".
    void UsarFiltroData(bool AUsar = true);
    // The key that the child window's "Voltar" notifies (its parent's).
    void SetChaveVoltar(const QString &AKey) { FChaveVoltar = AKey; }
    // Runs AProc, swallowing a silent stop.
    static bool Executar(const std::function<void()> &AProc);

    TStateTabela FTStateTabela = TSNone;
    QString FStatus = QStringLiteral("1");
    std::shared_ptr<iController> FController;
    std::shared_ptr<iControllerThread> FControllerThread;
    QStringList FParamsPesquisa;
    QString FParamStatus;

    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void CriarTela();
    void CriarAcoes();
    QToolButton *Botao(QAction *AAction, const QString &AEstilo, QWidget *AParent);
    void LigarCampos();
    void SeguirLinhaAtual(int ARow);

    TDataBinder *FBinder = nullptr;
    QGridLayout *FGradeCampos = nullptr;
    int FLinhaGrade = 0;
    int FColunaGrade = 0;
    QList<TCampo> FCampos;
    QHash<QString, QPointer<QWidget>> FControles;   // column or name -> data control
    QList<TTextoLista> FTextosLista;
    bool FUsaData = false;
    QString FChaveVoltar;
    QPointer<QWidget> FAbaDestino;
};
