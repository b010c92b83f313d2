#pragma once

#include "controller/events/TEventBus.h"
#include "controller/events/TExecuteOnClose.h"
#include "core/ExceptionQuenlora.h"
#include "utils/search/TUtilsPesquisaAuxiliares.h"
#include "view/binding/TDataBinder.h"
#include "view/template/TFiltroLista.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListView;
class QScrollArea;
class QLayoutItem;
class QShortcut;
class QStackedWidget;
class QTimer;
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

// Which value of the search dialog's choice a picker copies.
enum class TValorEscolha { Codigo, Id, Nome, Descricao, Campo1, Campo2, Campo3 };

// One copy of a picker: the choice's value into a column of the current row.
struct TColunaEscolha {
    TValorEscolha Valor = TValorEscolha::Codigo;
    QString Coluna = {};
};

// A picker: the common search dialog that fills the columns of a related
// record in the row being edited.
//   {.Tipo = PMatriz, .Titulo = u"Pesquisa de Matriz"_s,
//    .Colunas = {{TValorEscolha::Codigo, u"COD_MATRIZ"_s}, {TValorEscolha::Nome, u"Matriz"_s}}}
struct TEscolha {
    TTipoPesquisa Tipo = PGenerica;
    QString Titulo = {};
    TParamStatus Status = sInativo;   // sAtivo: only rows whose status is Ativo
    bool Ativo = true;
    QList<TColunaEscolha> Colunas = {};
    // Asked before the dialog opens: false opens nothing (the window has
    // told the user why, e.g. "choose the client first").
    std::function<bool()> Antes = {};
    // The parent code that restricts the search (the client of an engineer
    // search); asked when the dialog opens.
    std::function<QString()> IdPesquisa = {};
    // Runs after the columns were copied (window rules on the choice).
    std::function<void(const std::shared_ptr<iExecuteInterface> &)> Depois = {};
};

// One field of an edit page, as a window declares it:
//   {.Legenda = u"Nome do banco *"_s, .Coluna = u"banco"_s, .Obrigatorio = true, .Hint = u"Nome do Banco"_s}
struct TCampo {
    QString Legenda = {};          // the label above the control ("" for none)
    QString Coluna = {};           // bound column of the entity's data set ("" for none)
    TTipoCampo Tipo = TTipoCampo::Texto;
    bool Obrigatorio = false;      // checked before every save; Tag 2
    QString Hint = {};             // tool tip (and the search button's for Pesquisa)
    QString Mascara = {};          // input mask of a line edit
    QStringList Itens = {};        // combo items
    QString Nome = {};             // object name of the control (edtXxx)
    int Largura = 1;               // grid columns the field spans (0: the whole row)
    TCheckStore Armazenar = TCheckStore::OneZero;
    QString ColunaExibicao = {};   // Pesquisa: the looked-up name's column
    QString Texto = {};            // Check caption; Pesquisa/Rotulo text before a value
    int TamanhoMaximo = 0;         // maximum length of a line edit (0: none)
    TEscolha Escolha = {};         // Pesquisa: the picker its button opens
};

// The pictures an icon column of the list can show.
enum class TIconeLista { Nenhum, Concluido, Pendente, Alerta, Cancelado, Receita, Despesa };

// One line of a list item: the column's display text after a prefix. With
// Icones the column is drawn as a picture before the lines instead:
//   {.Coluna = u"ICONE"_s, .Icones = {{u"1"_s, TIconeLista::Concluido}, {u"2"_s, TIconeLista::Pendente}}}
struct TTextoLista {
    QString Coluna = {};
    QString Prefixo = {};
    QHash<QString, TIconeLista> Icones = {};
};

// One item of the date-filter area's combo: what it shows and what the
// search receives.
struct TOpcaoFiltro {
    QString Texto = {};
    QString Valor = {};
};

// The combo of the date-filter area ("Situação", or an account combo):
//   UsarFiltroCombo({.Parametro = u"SITUACAO"_s, .Opcoes = {{u"TODOS"_s, u"%%"_s}, {u"ABERTO"_s, u"A"_s}}, .Inicial = 1});
// Every change of the choice reloads the list.
struct TFiltroCombo {
    QString Legenda = QStringLiteral("Situação");
    QString Parametro = {};                     // the search parameter that gets the chosen value
    QList<TOpcaoFiltro> Opcoes = {};            // fixed items
    int Inicial = 0;                            // the item chosen at opening
    std::function<QList<TOpcaoFiltro>()> Carregar = {};  // items read when the window opens
    QString SemEscolha = QStringLiteral("0");   // sent while nothing is chosen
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
    // The controls Tab and Enter walk through on APagina (a page of this
    // window or its edit area), in the order the eye reads them: rows from
    // top to bottom, left to right within a row. Only controls the user
    // can see and reach; child windows docked in this one are left out.
    [[nodiscard]] QList<QWidget *> OrdemDeFoco(QWidget *APagina) const;

    [[nodiscard]] TStateTabela State() const { return FTStateTabela; }
    [[nodiscard]] QString Status() const { return FStatus; }
    // The control bound to a column (or named so), or nullptr.
    [[nodiscard]] QWidget *Campo(const QString &AColunaOuNome) const;
    [[nodiscard]] TDataBinder *Binder() const { return FBinder; }
    // The value the date-filter combo sends (its SemEscolha when none).
    [[nodiscard]] QString ValorFiltro() const;

    // True while an insert or edit holds typed values not yet saved, and
    // while a save runs in the background (EmSegundoPlano).
    [[nodiscard]] bool TemAlteracoes() const;
    // Before the window goes away (tab closed, log-off, exit): with unsaved
    // changes asks whether to save them; false when the user cancels or the
    // save fails, and the window is then left exactly as it was. "Salvar"
    // waits for its background save to end (the window paints meanwhile;
    // the user's input waits, as the user chose to close). While a save
    // started otherwise runs it tells the user to wait for it and answers
    // false.
    bool PodeFechar();
    // True while a task started by EmSegundoPlano runs.
    [[nodiscard]] bool Gravando() const { return FGravando; }
    // Runs the declared picker of AColuna (nothing when none is declared).
    void Escolher(const QString &AColuna);
    // Shows the list page with its filter fields set to AFiltro and searches
    // once. A window holding typed values (insert or edit) or saving is left
    // exactly as it is: false then.
    bool MostrarFiltrado(const TFiltroLista &AFiltro);

    // Back notification from a child window: shows this window's own page.
    Q_INVOKABLE EventToBack void ExecuteOnEnventClose();

signals:
    // A task started by EmSegundoPlano ended (Gravando() is false again);
    // what follows a success runs right after, in the same turn.
    void GravacaoTerminada();

public:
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
    // Shown while a search has run for a moment, with its cancel button;
    // the notice says when a cancelled search left the previous rows.
    QWidget *LayoutPesquisando = nullptr;
    QToolButton *btnCancelarPesquisa = nullptr;
    QLabel *lblAvisoPesquisa = nullptr;
    QWidget *LayoutBotoesCadastro = nullptr;

public:
    // "Pesquisar" and Enter in the search box: Search, unless the filter is
    // the one of the last search that ended (its rows are on the list).
    void Pesquisar();

    // --- the edit cycle (each runs the entity's part, then the template's)
    // Search reloads the list whatever the filter (after a save, a delete,
    // a changed combo). While it runs the list keeps its rows, the window
    // paints, a busy bar shows after a moment, and "Cancelar pesquisa" or Esc
    // cancels it: the previous rows stay and a notice says so. Other input
    // waits until the search ends.
    virtual void Search();
    virtual void SetEntidade();
    virtual void acNovoExecute();
    virtual void acEditarExecute();
    virtual void acCancelarExecute();
    // Salvar and Excluir run the request as the window's background task
    // (EmSegundoPlano): they return at once, the window keeps answering,
    // and the list, the messages and AposGravar/AposExcluir follow when the
    // service has answered. A field refused before anything is sent stops
    // the save here; the service's refusal is shown when the task ends and
    // leaves the page as typed.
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
    // After the list read the next page of a paged search.
    virtual void AoLerPagina() {}
    // After a save ended well (the list is back, the saved row selected):
    // the window's own rules that follow a save.
    virtual void AposGravar() {}
    // After a delete ended well and the list was read again.
    virtual void AposExcluir() {}
    // Window-specific column copies, after the required-field check and
    // before the entity's Post.
    virtual void AntesDePostar() {}
    // The search button of a Pesquisa field was pressed: runs the field's
    // declared picker.
    virtual void AoPesquisar(const QString &AColuna) { Escolher(AColuna); }

    // Creation: state TSNone, FStatus "1", list page, controller, SetEntidade,
    // button rules. Windows call it at the end of their constructor.
    void FormCreate();
    // Builds a field in the edit area and returns its data control.
    QWidget *CriarCampo(const TCampo &ACampo);
    void CriarCampos(const QList<TCampo> &ACampos);
    // The columns the list items show, one line each.
    void SetTextosLista(const QList<TTextoLista> &ATextos);
    // Another list of the window (a side list of related rows) drawn like
    // the main one: AModelo gets the columns, ALista the model and the look.
    static void ListaDeTextos(QListView *ALista, TDataSetModel *AModelo, const QList<TTextoLista> &ATextos);
    // Shows the status filter and sends FStatus under AParam on searches.
    void UsarFiltroStatus(const QString &AParam);
    // Shows the date filter and sends "DataInicial"/"DataFinal".
    void UsarFiltroData(bool AUsar = true);
    // The combo of the date-filter area, declared (see TFiltroCombo).
    void UsarFiltroCombo(const TFiltroCombo &AFiltro);
    // For a list chosen by its date filter alone: no search box, and
    // "Pesquisar", which applies the dates, at the end of their row.
    void SemCaixaDePesquisa();
    // A picker for a column that is not a Pesquisa field of the declaration
    // (a control the window builds itself).
    void DeclararEscolha(const QString &AColuna, const TEscolha &AEscolha);
    // The key that the child window's "Voltar" notifies (its parent's).
    void SetChaveVoltar(const QString &AKey) { FChaveVoltar = AKey; }
    // Registers this window as a parent under AKey in the back registry
    // (until it is destroyed): its children's "Voltar" shows its own page.
    void RegistrarVoltar(const QString &AKey);

    // Gives an action (a spare one or the window's own) its text and a button
    // in ABarra (LayoutBotoesLista by default), and connects AExecutar to it.
    // The handler is guarded: an exception reaches the application's error
    // display, never Qt's frames.
    QToolButton *AdicionarAcao(QAction *AAcao, const QString &ATexto, std::function<void()> AExecutar,
                               const QString &AEstilo = QStringLiteral("normal"), QWidget *ABarra = nullptr);
    // A column of buttons beside the list, for windows with many actions on
    // the selected record; ALargura is its width, AEspaco the gap between
    // buttons. Its actions are enabled only while the list has a record
    // (after every open and search, and by HabilitarAcoesLaterais).
    void ColunaLateral(int ALargura, int AEspaco);
    // A button in that column for AAcao (created and named ANome when
    // null), guarded like AdicionarAcao; an empty ADica keeps the text.
    void AcaoLateral(QAction *&AAcao, const QString &ANome, const QString &ATexto, const QString &ADica,
                     std::function<void()> AExecutar, const QString &AEstilo = QStringLiteral("normal"));
    // A gap between two groups of the column.
    void SeparadorLateral();
    void HabilitarAcoesLaterais();
    // Histórico and the side column follow whether the list has a record
    // (after every open and search).
    void HabilitarAcoesDoRegistro();
    // A button at the right of a control of the edit area (look-ups such as
    // "Buscar CNPJ"), reachable with Tab, its handler guarded like above.
    QToolButton *BotaoAoLado(QWidget *AControle, const QString &ANome, const QString &ATexto,
                             std::function<void()> AExecutar);
    // Runs AProc, swallowing a silent stop.
    static bool Executar(const std::function<void()> &AProc);
    // Runs AProc (service work only, no widgets) as this window's background
    // task with the busy indicator (TTarefaDaJanela), so the window keeps
    // answering over a slow link: until it ends the window's actions, its
    // pages and its filters are disabled (a second click or Ctrl+S cannot
    // start it twice, the typed values and the list's rows cannot change
    // under it) and closing is refused (PodeFechar). Then everything is put
    // back as it was and, when the task succeeded, ADepois runs on the
    // user-interface thread (what it raises is shown as any action's
    // failure). A failure is shown by the task runner and leaves the page as
    // typed.
    void EmSegundoPlano(const QString &AMensagem, std::function<void()> AProc, std::function<void()> ADepois);
    // Makes the row whose AColuna holds AValor the current one (list and
    // edit page follow); false when the list has no such row.
    bool SelecionarRegistro(const QString &AColuna, const QVariant &AValor);

    TStateTabela FTStateTabela = TSNone;
    QString FStatus = QStringLiteral("1");
    std::shared_ptr<iController> FController;
    std::shared_ptr<iControllerThread> FControllerThread;
    QStringList FParamsPesquisa;
    QString FParamStatus;

    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    // Tab and Shift+Tab go round the current page and never leave it.
    bool focusNextPrevChild(bool ANext) override;

private:
    class TParametrosDaPesquisa;
    // The parameters ColetarParametros gives now, in order.
    QList<QPair<QString, QString>> ParametrosDaPesquisa();
    // Collects the parameters into AEntidade and opens it; ACancelavel lets
    // the user cancel (false then, with the previous rows kept). Other
    // failures raise.
    bool AbrirPesquisa(IModelEntidade &AEntidade, bool ACancelavel);
    void CriarTela();
    void CriarAcoes();
    // The keyboard of every window: Ctrl+S saves, Ctrl+N starts a new
    // record, F5 and Ctrl+R reload the list (Escape is keyPressEvent's).
    // A window docked inside another answers them while its page shows; the
    // outer window's keys wait meanwhile, so one key never means two things.
    void CriarAtalhos();
    // Moves the focus from AAtual to the next (or previous) control of
    // APagina in OrdemDeFoco, going round at the ends.
    bool MoverFoco(QWidget *APagina, QWidget *AAtual, bool ANext);
    QToolButton *Botao(QAction *AAction, const QString &AEstilo, QWidget *AParent);
    void LigarCampos();
    void SeguirLinhaAtual(int ARow);

    // Lays the fields out again in one column when two no longer fit the
    // edit area's width, and in two once they fit again, so a narrow
    // screen scrolls down instead of cutting fields on the right. Windows
    // that placed fields of their own keep their layout, unless those are
    // full rows after the declared fields (they stay after them).
    void AjustarColunasDaGrade();

    // A declared field's place in the grid, in declaration order.
    struct TItemGrade {
        QLayoutItem *Rotulo = nullptr;
        QLayoutItem *Controle = nullptr;
        int Largura = 1;   // 0: the whole row
    };
    TDataBinder *FBinder = nullptr;
    QGridLayout *FGradeCampos = nullptr;
    QScrollArea *FRolagemCampos = nullptr;
    QList<TItemGrade> FItensGrade;
    int FColunasGrade = 2;
    int FLinhaGrade = 0;
    int FColunaGrade = 0;
    QList<TCampo> FCampos;
    QHash<QString, QPointer<QWidget>> FControles;   // column or name -> data control
    QList<TTextoLista> FTextosLista;
    bool FUsaData = false;
    TFiltroCombo FFiltroCombo;
    QHash<QString, TEscolha> FEscolhas;   // column (lower case) -> picker
    QString FChaveVoltar;
    QWidget *FColunaLateral = nullptr;
    QList<QAction *> FAcoesLaterais;
    QString FChaveRegistrada;
    QPointer<QWidget> FAbaDestino;
    QList<QPointer<QShortcut>> FAtalhos;
    bool FGravando = false;
    QString FUltimaPesquisa;   // the parameters of the last search that ended ("" after a cancel)
    QTimer *FTimerPesquisando = nullptr;
};

// A child window: a page inside its parent window that works on the parent
// record named by the parent's event (the points of a proposal, the
// engineers of a client). It subscribes to the event, keeps the parent's
// codes as named parameters sent with every search ("0" before the first
// event, so the first load lists nothing), copies them into the row's
// columns on save, and gets a "Voltar" button that returns to the parent:
//
//   OuvirPai<iEventPortaria>(u"Resolucao"_s, {u"Codigo"_s}, [](const iEventPortaria &AEvento) {
//       return QStringList{QString::number(AEvento.CodigoPortaria())};
//   });
//   ColunasDoPai({{u"COD_PORTARIA"_s, u"Codigo"_s}});
class TViewTemplateFilho : public TViewTemplate {
    Q_OBJECT
public:
    explicit TViewTemplateFilho(QWidget *AParent = nullptr);

    // A parent parameter as the last event gave it ("" before any).
    [[nodiscard]] QString ParametroPai(const QString &ANome) const;
    // The parent named on the page ("" before any event).
    [[nodiscard]] QString NomePai() const { return FNomePai; }
    // Names the parent on the page ("Proposta 002/2025"): the title ends
    // with it. The parent window calls it when it opens the page.
    void SetNomePai(const QString &ANome);

    void SetEntidade() override;
    void Search() override;
    void acNovoExecute() override;
    void acEditarExecute() override;

protected:
    // Subscribes to the parent's event E (once). AChaveVoltar is the key the
    // "Voltar" button notifies; ANomes the search parameters that carry the
    // parent's codes; AValores reads their values from an event, in the same
    // order. On each event: an edit left open is cancelled, the values are
    // taken, the list page is shown and reloaded, then AoEventoPai runs.
    template<class E>
    void OuvirPai(const QString &AChaveVoltar, const QStringList &ANomes,
                  std::function<QStringList(const E &)> AValores)
    {
        IniciarFilho(AChaveVoltar, ANomes);
        if (TEventBus::Default().IsRegistered<E>(this))
            return;
        TEventBus::Default().Subscribe<E>(this, [this, ler = std::move(AValores)](const std::shared_ptr<E> &AEvento) {
            ReceberPai(ler(*AEvento));
        });
    }
    // Columns of the row written from parent parameters before each save:
    // {column, parameter}.
    void ColunasDoPai(const QList<QPair<QString, QString>> &AColunas) { FColunasPai = AColunas; }
    // After the parent changed and the list was reloaded.
    virtual void AoEventoPai() {}

    // Search text under FParamsPesquisa, then every parent parameter.
    void ColetarParametros(IModelEntidade &AEntidade) override;
    void AntesDePostar() override;

    QToolButton *btnVoltarForm = nullptr;

private:
    void IniciarFilho(const QString &AChaveVoltar, const QStringList &ANomes);
    void ReceberPai(const QStringList &AValores);
    // Excluir and the spare actions follow the rows while browsing.
    void HabilitarFilho();

    QStringList FNomesPai;
    QStringList FValoresPai;
    QList<QPair<QString, QString>> FColunasPai;
    QString FNomePai;
    QString FTituloBase;
};
