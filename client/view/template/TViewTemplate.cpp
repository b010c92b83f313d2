#include "view/template/TViewTemplate.h"
#include "view/historico/TViewHistorico.h"
#include "controller/TController.h"
#include "controller/events/TExecuteOnClose.h"
#include "model/data/TDataSet.h"
#include "model/data/TDataSetModel.h"
#include "model/entities/IModelEntidade.h"
#include "model/factory/TModelFactory.h"
#include "utils/TQuenloraExceptions.h"
#include "utils/validation/EAbort.h"
#include "utils/validation/TUtilsFactory.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kSemData = u"__/__/____"_s;

// Draws a list item as up to four lines: the first bold, the others muted.
// Each model column is one line; prefixes come from the window.
class TListaDelegate final : public QStyledItemDelegate {
public:
    TListaDelegate(const QList<TTextoLista> *ATextos, QObject *AParent)
        : QStyledItemDelegate(AParent), FTextos(ATextos) {}

    QSize sizeHint(const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override
    {
        Q_UNUSED(AIndex);
        const int linhas = std::max<qsizetype>(1, FTextos->size());
        return {AOption.rect.width(), 16 + linhas * (AOption.fontMetrics.height() + 3)};
    }

    void paint(QPainter *APainter, const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override
    {
        APainter->save();
        const bool selected = AOption.state.testFlag(QStyle::State_Selected);
        APainter->fillRect(AOption.rect, selected ? QColor(0xDCEBFD) : (AIndex.row() % 2 ? QColor(0xF7F9FB) : Qt::white));
        if (selected)
            APainter->fillRect(QRect(AOption.rect.topLeft(), QSize(4, AOption.rect.height())), QColor(0x086FFB));
        APainter->setPen(QColor(0xE3E7EC));
        APainter->drawLine(AOption.rect.bottomLeft(), AOption.rect.bottomRight());

        QRect linha = AOption.rect.adjusted(16, 8, -16, 0);
        linha.setHeight(AOption.fontMetrics.height() + 3);
        for (int i = 0; i < FTextos->size(); ++i) {
            QFont fonte = AOption.font;
            fonte.setBold(i == 0);
            APainter->setFont(fonte);
            APainter->setPen(i == 0 ? QColor(0x1F2D3D) : QColor(0x5B6B7B));
            const QString texto = FTextos->at(i).Prefixo + AIndex.siblingAtColumn(i).data().toString();
            APainter->drawText(linha, Qt::AlignLeft | Qt::AlignVCenter,
                               QFontMetrics(fonte).elidedText(texto, Qt::ElideRight, linha.width()));
            linha.translate(0, linha.height());
        }
        APainter->restore();
    }

private:
    const QList<TTextoLista> *FTextos;
};

const QString kEstilo = uR"(
    TViewTemplate { background: #F4F6F9; }
    #lblTitulo { color: #0B4F6C; font-size: 20px; font-weight: 600; padding: 4px 2px; }
    #TabLista, #TabCadastro { background: #FFFFFF; border: 1px solid #DDE3EA; border-radius: 8px; }
    #LayoutCadastroEdit { background: #FFFFFF; }
    #LayoutCadastroEdit QLabel { color: #3C4B5C; }
    QLineEdit, QPlainTextEdit, QComboBox, QDateEdit, QDateTimeEdit {
        border: 1px solid #C9D2DC; border-radius: 5px; padding: 5px 7px; background: #FFFFFF; }
    QLineEdit:focus, QPlainTextEdit:focus, QComboBox:focus, QDateEdit:focus { border-color: #086FFB; }
    QLineEdit:disabled, QPlainTextEdit:disabled, QComboBox:disabled, QDateEdit:disabled {
        background: #F2F4F7; color: #4A5868; }
    QToolButton[estilo="primario"] { background: #086FFB; color: white; border: none; border-radius: 5px; padding: 7px 16px; }
    QToolButton[estilo="primario"]:hover { background: #0A5ED3; }
    QToolButton[estilo="perigo"] { background: #FFFFFF; color: #C0392B; border: 1px solid #E3B5AF; border-radius: 5px; padding: 7px 16px; }
    QToolButton[estilo="perigo"]:hover { background: #FBEDEB; }
    QToolButton[estilo="normal"] { background: #FFFFFF; color: #1F2D3D; border: 1px solid #C9D2DC; border-radius: 5px; padding: 7px 16px; }
    QToolButton[estilo="normal"]:hover { background: #EEF3F8; }
    QToolButton[estilo="sucesso"] { background: #0CA950; color: white; border: none; border-radius: 5px; padding: 7px 16px; }
    QToolButton[estilo="sucesso"]:hover { background: #0A9446; }
    QToolButton:disabled { background: #EDF0F3; color: #A3ADB8; border: 1px solid #E1E5EA; }
    QToolButton[estilo="pesquisa"] { background: #EEF3F8; border: 1px solid #C9D2DC; border-radius: 5px; padding: 5px 10px; }
    QListView { border: 1px solid #E3E7EC; border-radius: 6px; outline: none; background: #FFFFFF; }
)"_s;

} // namespace

TViewTemplate::TViewTemplate(QWidget *AParent) : QWidget(AParent)
{
    setObjectName(u"TViewTemplate"_s);
    setWindowTitle(u"Cadastro"_s);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(kEstilo);
    DataSource = new TDataSetModel(this);
    FController = TController::New();
    CriarAcoes();
    CriarTela();
}

TViewTemplate::~TViewTemplate() = default;

QToolButton *TViewTemplate::Botao(QAction *AAction, const QString &AEstilo, QWidget *AParent)
{
    auto *botao = new QToolButton(AParent);
    botao->setDefaultAction(AAction);
    botao->setProperty("estilo", AEstilo);
    botao->setToolButtonStyle(Qt::ToolButtonTextOnly);
    botao->setCursor(Qt::PointingHandCursor);
    botao->setObjectName(u"btn"_s + AAction->objectName().mid(2));
    return botao;
}

void TViewTemplate::CriarAcoes()
{
    const auto acao = [this](QAction *&AField, const QString &AName, const QString &AText) {
        AField = new QAction(AText, this);
        AField->setObjectName(AName);
        addAction(AField);
    };
    acao(acMudaAba, u"acMudaAba"_s, QString());
    acao(acNovo, u"acNovo"_s, u"Novo"_s);
    acao(acEditar, u"acEditar"_s, u"Editar"_s);
    acao(acSalvar, u"acSalvar"_s, u"Salvar"_s);
    acao(acExcluir, u"acExcluir"_s, u"Excluir"_s);
    acao(acCancelar, u"acCancelar"_s, u"Cancelar"_s);
    acao(acPesquisar, u"acPesquisar"_s, u"Pesquisar"_s);
    acao(acVoltar, u"acVoltar"_s, u"Voltar"_s);
    acao(acVoltarForm, u"acVoltarForm"_s, u"Voltar"_s);
    acao(acImprimir, u"acImprimir"_s, u"Imprimir"_s);
    acao(acHistorico, u"acHistorico"_s, u"Histórico"_s);
    acao(acAdicional1, u"acAdicional1"_s, QString());
    acao(acAdicional2, u"acAdicional2"_s, QString());
    acao(acAdicional3, u"acAdicional3"_s, QString());
    acImprimir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    acImprimir->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    acSalvar->setEnabled(false);
    acCancelar->setEnabled(false);

    connect(acMudaAba, &QAction::triggered, this, [this] {
        if (FAbaDestino)
            TabControl->setCurrentWidget(FAbaDestino);
    });
    connect(acNovo, &QAction::triggered, this, QuenloraGuard([this] { acNovoExecute(); }));
    connect(acEditar, &QAction::triggered, this, QuenloraGuard([this] { acEditarExecute(); }));
    connect(acSalvar, &QAction::triggered, this, QuenloraGuard([this] { acSalvarExecute(); }));
    connect(acExcluir, &QAction::triggered, this, QuenloraGuard([this] { acExcluirExecute(); }));
    connect(acCancelar, &QAction::triggered, this, QuenloraGuard([this] { acCancelarExecute(); }));
    connect(acPesquisar, &QAction::triggered, this, QuenloraGuard([this] { Search(); }));
    connect(acVoltar, &QAction::triggered, this, QuenloraGuard([this] { acVoltarExecute(); }));
    connect(acVoltarForm, &QAction::triggered, this, QuenloraGuard([this] { acVoltarFormExecute(); }));
    connect(acImprimir, &QAction::triggered, this, QuenloraGuard([this] { acImprimirExecute(); }));
    connect(acHistorico, &QAction::triggered, this, QuenloraGuard([this] { acHistoricoExecute(); }));
}

void TViewTemplate::CriarTela()
{
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    TabControlMain = new QTabWidget(this);
    TabControlMain->setObjectName(u"TabControlMain"_s);
    TabControlMain->tabBar()->hide();
    TabControlMain->setDocumentMode(true);
    raiz->addWidget(TabControlMain);

    TabItemMain = new QWidget(TabControlMain);
    TabItemMain->setObjectName(u"TabItemMain"_s);
    TabControlMain->addTab(TabItemMain, windowTitle());
    auto *principal = new QVBoxLayout(TabItemMain);
    principal->setContentsMargins(16, 12, 16, 16);
    principal->setSpacing(8);

    lblTitulo = new QLabel(u"Cadastro de xxx"_s, TabItemMain);
    lblTitulo->setObjectName(u"lblTitulo"_s);
    principal->addWidget(lblTitulo);

    TabControl = new QStackedWidget(TabItemMain);
    TabControl->setObjectName(u"TabControl"_s);
    principal->addWidget(TabControl, 1);

    // The list and edit pages share one frame; returns the page's layout.
    const auto pagina = [this](QWidget *&APagina, const QString &ANome) {
        APagina = new QWidget(TabControl);
        APagina->setObjectName(ANome);
        APagina->setAttribute(Qt::WA_StyledBackground);
        TabControl->addWidget(APagina);
        auto *layout = new QVBoxLayout(APagina);
        layout->setContentsMargins(14, 14, 14, 14);
        layout->setSpacing(10);
        return layout;
    };

    // ---- list page
    auto *lista = pagina(TabLista, u"TabLista"_s);

    LayoutListaNavegacao = new QWidget(TabLista);
    LayoutListaNavegacao->setObjectName(u"LayoutListaNavegacao"_s);
    auto *navegacao = new QVBoxLayout(LayoutListaNavegacao);
    navegacao->setContentsMargins(0, 0, 0, 0);
    navegacao->setSpacing(8);

    auto *busca = new QHBoxLayout();
    busca->setSpacing(8);
    LayoutFiltro = new QWidget(LayoutListaNavegacao);
    LayoutFiltro->setObjectName(u"LayoutFiltro"_s);
    auto *filtro = new QHBoxLayout(LayoutFiltro);
    filtro->setContentsMargins(0, 0, 8, 0);
    chkStatus = new QCheckBox(u"Filtrar/Status Ativo"_s, LayoutFiltro);
    chkStatus->setObjectName(u"chkStatus"_s);
    chkStatus->setChecked(true);
    filtro->addWidget(chkStatus);
    LayoutFiltro->hide();
    busca->addWidget(LayoutFiltro);

    edtPesquisa = new QLineEdit(LayoutListaNavegacao);
    edtPesquisa->setObjectName(u"edtPesquisa"_s);
    edtPesquisa->setPlaceholderText(u"Digite algo e pressione ENTER"_s);
    edtPesquisa->setClearButtonEnabled(true);
    busca->addWidget(edtPesquisa, 1);
    busca->addWidget(Botao(acPesquisar, u"primario"_s, LayoutListaNavegacao));
    navegacao->addLayout(busca);

    lyFiltroData = new QWidget(LayoutListaNavegacao);
    lyFiltroData->setObjectName(u"lyFiltroData"_s);
    auto *datas = new QHBoxLayout(lyFiltroData);
    datas->setContentsMargins(0, 0, 0, 0);
    const QDate hoje = QDate::currentDate();
    const auto criarData = [this](const QString &ANome, const QDate &AValor) {
        auto *edit = new QDateEdit(AValor, lyFiltroData);
        edit->setObjectName(ANome);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(u"dd/MM/yyyy"_s);
        return edit;
    };
    datas->addWidget(new QLabel(u"Data Inicial"_s, lyFiltroData));
    DataInicial = criarData(u"DataInicial"_s, hoje.addDays(-7));
    datas->addWidget(DataInicial);
    datas->addSpacing(12);
    datas->addWidget(new QLabel(u"Data Final"_s, lyFiltroData));
    DataFinal = criarData(u"DataFinal"_s, hoje);
    datas->addWidget(DataFinal);
    datas->addSpacing(12);
    lblFiltro = new QLabel(u"Situação"_s, lyFiltroData);
    datas->addWidget(lblFiltro);
    cbFiltro = new QComboBox(lyFiltroData);
    cbFiltro->setObjectName(u"cbFiltro"_s);
    cbFiltro->setMinimumWidth(140);
    datas->addWidget(cbFiltro);
    datas->addStretch(1);
    lyFiltroData->hide();
    navegacao->addWidget(lyFiltroData);
    lista->addWidget(LayoutListaNavegacao);

    LayoutBotoesLista = new QWidget(TabLista);
    LayoutBotoesLista->setObjectName(u"LayoutBotoesLista"_s);
    auto *botoesLista = new QHBoxLayout(LayoutBotoesLista);
    botoesLista->setContentsMargins(0, 0, 0, 0);
    btnNovo = Botao(acNovo, u"sucesso"_s, LayoutBotoesLista);
    btnExcluir = Botao(acExcluir, u"perigo"_s, LayoutBotoesLista);
    btnImprimir = Botao(acImprimir, u"normal"_s, LayoutBotoesLista);
    btnHistorico = Botao(acHistorico, u"normal"_s, LayoutBotoesLista);
    botoesLista->addWidget(btnNovo);
    botoesLista->addWidget(btnExcluir);
    botoesLista->addWidget(btnImprimir);
    botoesLista->addWidget(btnHistorico);
    botoesLista->addStretch(1);
    lista->addWidget(LayoutBotoesLista);

    ListView = new QListView(TabLista);
    ListView->setObjectName(u"ListView"_s);
    ListView->setModel(DataSource);
    ListView->setItemDelegate(new TListaDelegate(&FTextosLista, ListView));
    ListView->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView->setUniformItemSizes(true);
    ListView->installEventFilter(this);
    lista->addWidget(ListView, 1);

    // ---- edit page
    auto *cadastro = pagina(TabCadastro, u"TabCadastro"_s);

    LayoutBotoesCadastro = new QWidget(TabCadastro);
    LayoutBotoesCadastro->setObjectName(u"LayoutBotoesCadastro"_s);
    auto *botoesCadastro = new QHBoxLayout(LayoutBotoesCadastro);
    botoesCadastro->setContentsMargins(0, 0, 0, 0);
    btnEditar = Botao(acEditar, u"primario"_s, LayoutBotoesCadastro);
    btnCancelar = Botao(acCancelar, u"normal"_s, LayoutBotoesCadastro);
    btnSalvar = Botao(acSalvar, u"sucesso"_s, LayoutBotoesCadastro);
    btnVoltar = Botao(acVoltar, u"normal"_s, LayoutBotoesCadastro);
    botoesCadastro->addWidget(btnEditar);
    botoesCadastro->addWidget(btnCancelar);
    botoesCadastro->addWidget(btnSalvar);
    botoesCadastro->addStretch(1);
    botoesCadastro->addWidget(btnVoltar);
    cadastro->addWidget(LayoutBotoesCadastro);

    auto *rolagem = new QScrollArea(TabCadastro);
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    LayoutCadastroEdit = new QWidget();
    LayoutCadastroEdit->setObjectName(u"LayoutCadastroEdit"_s);
    LayoutCadastroEdit->setAttribute(Qt::WA_StyledBackground);
    LayoutCadastroEdit->setEnabled(false);
    FGradeCampos = new QGridLayout(LayoutCadastroEdit);
    FGradeCampos->setContentsMargins(4, 4, 4, 4);
    FGradeCampos->setHorizontalSpacing(18);
    FGradeCampos->setVerticalSpacing(4);
    FGradeCampos->setColumnStretch(0, 1);
    FGradeCampos->setColumnStretch(1, 1);
    rolagem->setWidget(LayoutCadastroEdit);
    cadastro->addWidget(rolagem, 1);

    TabControl->setCurrentWidget(TabLista);

    connect(edtPesquisa, &QLineEdit::returnPressed, this, QuenloraGuard([this] { Search(); }));
    connect(chkStatus, &QCheckBox::toggled, this, QuenloraGuard([this](bool AChecked) { SetStatus(AChecked); }));
    connect(ListView, &QListView::doubleClicked, this, [this] {
        if (ChekRecord())
            ChangeTab(TabCadastro);
    });
    connect(ListView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            QuenloraGuard([this](const QModelIndex &ACurrent, const QModelIndex &) { DataSource->SetCurrentFromIndex(ACurrent); }));
}

// ------------------------------------------------------------------ fields

QWidget *TViewTemplate::CriarCampo(const TCampo &ACampo)
{
    const int colunas = 2;
    const int largura = (ACampo.Largura <= 0 || ACampo.Tipo == TTipoCampo::Memo) ? colunas
                                                                                 : std::min(ACampo.Largura, colunas);
    if (FColunaGrade + largura > colunas) {
        FLinhaGrade += 2;
        FColunaGrade = 0;
    }
    const int linha = FLinhaGrade;
    const int coluna = FColunaGrade;

    if (!ACampo.Legenda.isEmpty()) {
        auto *rotulo = new QLabel(ACampo.Legenda, LayoutCadastroEdit);
        rotulo->setObjectName(u"lbl"_s + (ACampo.Nome.isEmpty() ? ACampo.Coluna : ACampo.Nome));
        FGradeCampos->addWidget(rotulo, linha, coluna, 1, largura);
    }

    QWidget *controle = nullptr;
    QWidget *visivel = nullptr;   // what sits in the grid
    switch (ACampo.Tipo) {
    case TTipoCampo::Texto: {
        auto *edit = new QLineEdit(LayoutCadastroEdit);
        if (!ACampo.Mascara.isEmpty())
            edit->setInputMask(ACampo.Mascara);
        if (ACampo.TamanhoMaximo > 0)
            edit->setMaxLength(ACampo.TamanhoMaximo);
        controle = visivel = edit;
        break;
    }
    case TTipoCampo::Memo: {
        auto *memo = new QPlainTextEdit(LayoutCadastroEdit);
        memo->setMinimumHeight(110);
        memo->setTabChangesFocus(true);
        controle = visivel = memo;
        break;
    }
    case TTipoCampo::Combo: {
        auto *combo = new QComboBox(LayoutCadastroEdit);
        combo->addItems(ACampo.Itens);
        combo->setCurrentIndex(-1);
        controle = visivel = combo;
        break;
    }
    case TTipoCampo::Data:
    case TTipoCampo::DataHora: {
        auto *edit = ACampo.Tipo == TTipoCampo::Data ? new QDateEdit(LayoutCadastroEdit)
                                                     : new QDateTimeEdit(LayoutCadastroEdit);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(ACampo.Tipo == TTipoCampo::Data ? u"dd/MM/yyyy"_s : u"dd/MM/yyyy HH:mm"_s);
        // An empty date shows the empty mask at the minimum date.
        edit->setMinimumDate(QDate(1900, 1, 1));
        edit->setSpecialValueText(kSemData);
        edit->setDate(edit->minimumDate());
        controle = visivel = edit;
        break;
    }
    case TTipoCampo::Check: {
        auto *check = new QCheckBox(ACampo.Texto, LayoutCadastroEdit);
        controle = visivel = check;
        break;
    }
    case TTipoCampo::Rotulo: {
        auto *rotulo = new QLabel(ACampo.Texto, LayoutCadastroEdit);
        controle = visivel = rotulo;
        break;
    }
    case TTipoCampo::Pesquisa: {
        auto *codigo = new QLineEdit(LayoutCadastroEdit);
        codigo->hide();
        auto *nome = new QLabel(ACampo.Texto, LayoutCadastroEdit);
        nome->setObjectName(u"lbl"_s + ACampo.ColunaExibicao);
        nome->setMinimumHeight(30);
        nome->setStyleSheet(u"QLabel { border: 1px solid #C9D2DC; border-radius: 5px; padding: 5px 7px; background: #F7F9FB; }"_s);
        auto *botao = new QToolButton(LayoutCadastroEdit);
        botao->setText(u"Pesquisar"_s);
        botao->setToolTip(ACampo.Hint);
        botao->setProperty("estilo", u"pesquisa"_s);
        botao->setCursor(Qt::PointingHandCursor);
        const QString nomeColuna = ACampo.Coluna;
        connect(botao, &QToolButton::clicked, this, QuenloraGuard([this, nomeColuna] { AoPesquisar(nomeColuna); }));
        auto *linhaPesquisa = new QHBoxLayout();
        linhaPesquisa->addWidget(nome, 1);
        linhaPesquisa->addWidget(botao);
        FGradeCampos->addLayout(linhaPesquisa, linha + 1, coluna, 1, largura);
        if (!ACampo.ColunaExibicao.isEmpty())
            FControles.insert(ACampo.ColunaExibicao.toLower(), nome);
        controle = codigo;
        break;
    }
    }

    controle->setObjectName(ACampo.Nome.isEmpty() ? u"edt"_s + ACampo.Coluna : ACampo.Nome);
    if (ACampo.Obrigatorio)
        controle->setProperty("Tag", 2);
    if (!ACampo.Hint.isEmpty()) {
        controle->setProperty("Hint", ACampo.Hint);
        if (ACampo.Tipo != TTipoCampo::Pesquisa)
            controle->setToolTip(ACampo.Hint);
    }
    if (visivel)
        FGradeCampos->addWidget(visivel, linha + 1, coluna, 1, largura);
    if (ACampo.Tipo != TTipoCampo::Memo && ACampo.Tipo != TTipoCampo::Rotulo)
        SetKeyDown(controle);

    FColunaGrade += largura;
    if (!ACampo.Coluna.isEmpty())
        FControles.insert(ACampo.Coluna.toLower(), controle);
    FControles.insert(controle->objectName().toLower(), controle);
    FCampos.append(ACampo);
    return controle;
}

void TViewTemplate::CriarCampos(const QList<TCampo> &ACampos)
{
    for (const auto &campo : ACampos)
        CriarCampo(campo);
    FGradeCampos->setRowStretch(FLinhaGrade + 2, 1);
}

QWidget *TViewTemplate::Campo(const QString &AColunaOuNome) const
{
    return FControles.value(AColunaOuNome.toLower()).data();
}

void TViewTemplate::SetTextosLista(const QList<TTextoLista> &ATextos)
{
    FTextosLista = ATextos;
    QStringList colunas;
    for (const auto &texto : ATextos)
        colunas.append(texto.Coluna);
    DataSource->SetColumns(colunas);
}

void TViewTemplate::UsarFiltroStatus(const QString &AParam)
{
    FParamStatus = AParam;
    LayoutFiltro->setVisible(!AParam.isEmpty());
}

void TViewTemplate::UsarFiltroData(bool AUsar)
{
    FUsaData = AUsar;
    lyFiltroData->setVisible(AUsar);
}

void TViewTemplate::LigarCampos()
{
    if (FBinder)
        return;
    FBinder = new TDataBinder(&Entidade()->DataSet(), this);
    for (const auto &campo : std::as_const(FCampos)) {
        if (campo.Coluna.isEmpty())
            continue;
        QWidget *controle = Campo(campo.Coluna);
        switch (campo.Tipo) {
        case TTipoCampo::Texto:
        case TTipoCampo::Pesquisa:
            FBinder->Bind(static_cast<QLineEdit *>(controle), campo.Coluna);
            if (campo.Tipo == TTipoCampo::Pesquisa && !campo.ColunaExibicao.isEmpty())
                FBinder->Bind(static_cast<QLabel *>(Campo(campo.ColunaExibicao)), campo.ColunaExibicao);
            break;
        case TTipoCampo::Memo:
            FBinder->Bind(static_cast<QPlainTextEdit *>(controle), campo.Coluna);
            break;
        case TTipoCampo::Combo:
            FBinder->Bind(static_cast<QComboBox *>(controle), campo.Coluna);
            break;
        case TTipoCampo::Data:
            FBinder->Bind(static_cast<QDateEdit *>(controle), campo.Coluna);
            break;
        case TTipoCampo::DataHora:
            FBinder->Bind(static_cast<QDateTimeEdit *>(controle), campo.Coluna);
            break;
        case TTipoCampo::Check:
            FBinder->Bind(static_cast<QCheckBox *>(controle), campo.Coluna, campo.Armazenar);
            break;
        case TTipoCampo::Rotulo:
            FBinder->Bind(static_cast<QLabel *>(controle), campo.Coluna);
            break;
        }
    }
    connect(&Entidade()->DataSet(), &TDataSet::currentRowChanged, this, [this](int ARow) { SeguirLinhaAtual(ARow); });
    FBinder->Refresh();
}

void TViewTemplate::SeguirLinhaAtual(int ARow)
{
    const QModelIndex index = DataSource->index(ARow, 0);
    if (ListView->currentIndex() != index)
        ListView->setCurrentIndex(index);
}

// ------------------------------------------------------------------ template operations

void TViewTemplate::ChangeTab(QWidget *aTabItem, QObject *Sender)
{
    Q_UNUSED(Sender);
    FAbaDestino = aTabItem;
    acMudaAba->trigger();
}

void TViewTemplate::SetStatus(bool aStatus)
{
    chkStatus->setText(aStatus ? u"Filtrar/Status Ativo"_s : u"Filtrar/Status Desativado"_s);
    FStatus = aStatus ? u"1"_s : u"0"_s;
    Search();
}

void TViewTemplate::SetStatusBTN(bool aStatus)
{
    // Flips rather than sets: callers alternate strictly between entering
    // and leaving the edit state, as the buttons themselves guarantee.
    LayoutCadastroEdit->setEnabled(!LayoutCadastroEdit->isEnabled());
    for (QAction *acao : {acNovo, acCancelar, acSalvar, acVoltar, acVoltarForm, acAdicional1, acAdicional2, acAdicional3})
        acao->setEnabled(!acao->isEnabled());
    acEditar->setEnabled(aStatus);
    acExcluir->setEnabled(aStatus);
}

bool TViewTemplate::ChekRecord() const
{
    return DataSource->DataSet() && DataSource->DataSet()->RecordCount() > 0;
}

void TViewTemplate::ChekButtonsAdditional()
{
    const bool temRegistro = ChekRecord();
    for (QAction *acao : {acImprimir, acHistorico, acExcluir, acAdicional1, acAdicional2, acAdicional3})
        acao->setEnabled(temRegistro);
}

void TViewTemplate::SetKeyDown(QWidget *AControl)
{
    if (AControl)
        AControl->installEventFilter(this);
}

bool TViewTemplate::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(AEvent)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (AWatched == ListView) {
                QuenloraRun([this] { ChangeTab(TabCadastro); });
                return true;
            }
            if (AWatched->isWidgetType()) {
                // Enter acts as Tab and is swallowed.
                focusNextChild();
                return true;
            }
        }
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

bool TViewTemplate::Executar(const std::function<void()> &AProc)
{
    try {
        AProc();
        return true;
    } catch (const EAbort &) {
        return false;
    }
}

void TViewTemplate::FormCreate()
{
    FTStateTabela = TSNone;
    FStatus = u"1"_s;
    TabControl->setCurrentWidget(TabLista);
    TabControlMain->setTabText(0, windowTitle());
    FControllerThread = FController->Thread();
    SetEntidade();
    ChekButtonsAdditional();
    acExcluir->setEnabled(ChekRecord());
}

// ------------------------------------------------------------------ the edit cycle

void TViewTemplate::ColetarParametros(IModelEntidade &AEntidade)
{
    const QString texto = u"%"_s + edtPesquisa->text() + u"%"_s;
    for (const auto &nome : std::as_const(FParamsPesquisa))
        AEntidade.Params(nome, texto);
    if (!FParamStatus.isEmpty())
        AEntidade.Params(FParamStatus, FStatus);
    if (FUsaData) {
        AEntidade.Params(u"DataInicial"_s, DataInicial->date().toString(u"dd/MM/yyyy"_s));
        AEntidade.Params(u"DataFinal"_s, DataFinal->date().toString(u"dd/MM/yyyy"_s));
    }
}

void TViewTemplate::SetEntidade()
{
    auto entidade = Entidade();
    ListView->setUpdatesEnabled(false);
    const auto reativar = qScopeGuard([this] { ListView->setUpdatesEnabled(true); });
    entidade->DataSet(*DataSource);
    ColetarParametros(*entidade);
    entidade->OpenParams();
    entidade->SetConfig();
    LigarCampos();
    SeguirLinhaAtual(entidade->DataSet().CurrentRow());
}

void TViewTemplate::Search()
{
    auto entidade = Entidade();
    ListView->setUpdatesEnabled(false);
    const auto reativar = qScopeGuard([this] { ListView->setUpdatesEnabled(true); });
    ColetarParametros(*entidade);
    entidade->OpenParams();
    entidade->SetConfig();
    SeguirLinhaAtual(entidade->DataSet().CurrentRow());
}

void TViewTemplate::acNovoExecute()
{
    Entidade()->Insert();
    ChangeTab(TabCadastro);
    SetStatusBTN(false);
    FTStateTabela = TSInsert;
    for (const auto &campo : std::as_const(FCampos)) {
        QWidget *controle = Campo(campo.Nome.isEmpty() ? campo.Coluna : campo.Nome);
        if (controle && controle->isVisibleTo(LayoutCadastroEdit) && controle->focusPolicy() != Qt::NoFocus) {
            controle->setFocus();
            break;
        }
    }
}

void TViewTemplate::acEditarExecute()
{
    Entidade()->Edit();
    SetStatusBTN(false);
    FTStateTabela = TSEdit;
}

void TViewTemplate::acCancelarExecute()
{
    Entidade()->Cancel();
    ChangeTab(TabLista);
    SetStatusBTN(true);
    Search();
    FTStateTabela = TSNone;
}

void TViewTemplate::acSalvarExecute()
{
    if (!Executar([this] { FController->Utils()->ValidFields()->CheckFilds(LayoutCadastroEdit); }))
        return;
    if (FBinder)
        FBinder->Flush();
    AntesDePostar();
    auto entidade = Entidade();
    entidade->Post();
    entidade->ApplyUpdates();
    entidade->Refresh();
    entidade->SetConfig();
    SetStatusBTN(true);
    ChangeTab(TabLista);
    Search();
    FTStateTabela = TSNone;
}

void TViewTemplate::acExcluirExecute()
{
    Entidade()->Delete();
    ChangeTab(TabLista);
    Search();
}

void TViewTemplate::acHistoricoExecute()
{
    TDataSet &dados = Entidade()->DataSet();
    const TField *codigo = dados.FindField(u"CODIGO"_s);
    if (!codigo || dados.IsEmpty())
        throw ExceptionQuenlora(u"Selecione um registro para ver o histórico."_s);
    // The fields in the words this window uses for them.
    QHash<QString, QString> legendas;
    for (const auto &campo : std::as_const(FCampos))
        if (!campo.Coluna.isEmpty() && !campo.Legenda.isEmpty()) {
            QString legenda = campo.Legenda.trimmed();
            if (legenda.endsWith(u'*'))   // the required-field mark
                legenda = legenda.chopped(1).trimmed();
            legendas.insert(campo.Coluna, legenda);
        }
    TViewHistorico::Mostrar(windowTitle().isEmpty() ? QString::number(codigo->AsLargeInt())
                                                    : windowTitle() + u" - "_s + QString::number(codigo->AsLargeInt()),
                            dados.UpdateTableName(), codigo->AsLargeInt(), legendas, this);
}

void TViewTemplate::acVoltarExecute()
{
    ChangeTab(TabLista);
}

void TViewTemplate::acVoltarFormExecute()
{
    if (!FChaveVoltar.isEmpty())
        TControllerEventsNotify::Default().NotiFyEvent(FChaveVoltar);
}
