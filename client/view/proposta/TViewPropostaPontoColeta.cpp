#include "view/proposta/TViewPropostaPontoColeta.h"

#include "controller/TController.h"
#include "controller/TControllerThread.h"
#include "controller/events/TEventBus.h"
#include "controller/events/iControllerEvents.h"
#include "controller/events/iEvents.h"
#include "controller/forms/TControllerFormsByEvents.h"
#include "dialogs/TVKMessageDlg.h"
#include "model/data/TDataSet.h"
#include "model/data/TDataSetModel.h"
#include "model/data/TField.h"
#include "model/entities/IModelEntidade.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "model/utils/proposta/iModelUtilsProposta.h"
#include "utils/search/TUtilsPesquisa.h"
#include "view/proposta/TViewAuxiliar.h"
#include "view/proposta/TViewProgresso.h"

#include <QAction>
#include <QToolButton>
#include <QLabel>
#include <QEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

// A point of the list: the status image (1: parameters added, 2: still to
// add) before three lines of text.
class TPontoDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &AOption, const QModelIndex &) const override
    {
        return {AOption.rect.width(), 16 + 3 * (AOption.fontMetrics.height() + 3)};
    }

    void paint(QPainter *APainter, const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override
    {
        APainter->save();
        APainter->setRenderHint(QPainter::Antialiasing);
        const bool selecionado = AOption.state.testFlag(QStyle::State_Selected);
        APainter->fillRect(AOption.rect, selecionado ? QColor(0xDCEBFD) : (AIndex.row() % 2 ? QColor(0xF7F9FB) : Qt::white));
        if (selecionado)
            APainter->fillRect(QRect(AOption.rect.topLeft(), QSize(4, AOption.rect.height())), QColor(0x086FFB));
        APainter->setPen(QColor(0xE3E7EC));
        APainter->drawLine(AOption.rect.bottomLeft(), AOption.rect.bottomRight());

        const int icone = AIndex.siblingAtColumn(3).data().toInt();
        const QRect circulo(AOption.rect.left() + 16, AOption.rect.center().y() - 13, 26, 26);
        if (icone == 1 || icone == 2) {
            APainter->setPen(Qt::NoPen);
            APainter->setBrush(icone == 1 ? QColor(0x0CA950) : QColor(0xF39C12));
            APainter->drawEllipse(circulo);
            QPen traco(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            APainter->setPen(traco);
            APainter->setBrush(Qt::NoBrush);
            const QPointF c = QRectF(circulo).center();
            if (icone == 1) {
                QPainterPath marca;
                marca.moveTo(c + QPointF(-6, 0));
                marca.lineTo(c + QPointF(-2, 4));
                marca.lineTo(c + QPointF(6, -5));
                APainter->drawPath(marca);
            } else {
                APainter->drawLine(c + QPointF(0, -6), c + QPointF(0, 6));
                APainter->drawLine(c + QPointF(-6, 0), c + QPointF(6, 0));
            }
        }

        QRect linha = AOption.rect.adjusted(56, 8, -16, 0);
        linha.setHeight(AOption.fontMetrics.height() + 3);
        const QString prefixos[3] = {QString(), QString(), u"ID Frasco: "_s};
        for (int i = 0; i < 3; ++i) {
            QFont fonte = AOption.font;
            fonte.setBold(i == 0);
            APainter->setFont(fonte);
            APainter->setPen(i == 0 ? QColor(0x1F2D3D) : QColor(0x5B6B7B));
            const QString texto = prefixos[i] + AIndex.siblingAtColumn(i).data().toString();
            APainter->drawText(linha, Qt::AlignLeft | Qt::AlignVCenter,
                               QFontMetrics(fonte).elidedText(texto, Qt::ElideRight, linha.width()));
            linha.translate(0, linha.height());
        }
        APainter->restore();
    }
};

} // namespace

TViewPropostaPontoColeta::TViewPropostaPontoColeta(QWidget *AParent) : TViewTemplate(AParent)
{
    setObjectName(u"TViewPropostaPontoColeta"_s);
    setWindowTitle(u"Proposta Comercial - Ponto Coleta"_s);
    lblTitulo->setText(u"Proposta Comercial - Ponto de Coleta"_s);
    SetTextosLista({{.Coluna = u"LOCAL_COLETA"_s}, {.Coluna = u"Matriz"_s}, {.Coluna = u"ID_FRASCO"_s, .Prefixo = u"ID Frasco: "_s}});
    DataSource->SetColumns({u"LOCAL_COLETA"_s, u"Matriz"_s, u"ID_FRASCO"_s, u"ICONE"_s});
    ListView->setItemDelegate(new TPontoDelegate(ListView));
    CriarCampos({
        {.Legenda = u"Local da Coleta *"_s, .Coluna = u"LOCAL_COLETA"_s, .Obrigatorio = true,
         .Hint = u"Local da Coleta"_s, .Nome = u"edtLocalColeta"_s, .Largura = 0},
        {.Legenda = u"Matriz *"_s, .Coluna = u"COD_MATRIZ"_s, .Tipo = TTipoCampo::Pesquisa, .Obrigatorio = true,
         .Hint = u"Matriz"_s, .Nome = u"edtMatriz"_s, .ColunaExibicao = u"Matriz"_s, .Texto = u"Escolha a matriz"_s},
        {.Legenda = u"Portaria "_s, .Coluna = u"COD_PORTARIA"_s, .Tipo = TTipoCampo::Pesquisa,
         .Hint = u"Portaria"_s, .Nome = u"edtPortaria"_s, .ColunaExibicao = u"Portaria"_s, .Texto = u"Sem portaria"_s},
        {.Legenda = u"ID Frasco *"_s, .Coluna = u"ID_FRASCO"_s, .Obrigatorio = true, .Hint = u"Id Do Frasco"_s,
         .Nome = u"edtIdFrasco"_s, .Largura = 0},
        {.Legenda = u"Valor Unit *"_s, .Coluna = u"VLR_UNITARIO"_s, .Obrigatorio = true, .Hint = u"Valor Unitário"_s,
         .Nome = u"edtValorUnitario"_s},
        {.Legenda = u"Valor Total *"_s, .Coluna = u"VLR_TOTAL"_s, .Obrigatorio = true, .Hint = u"Valor Total"_s,
         .Nome = u"edtValorTotal"_s},
    });
    if (auto *rotulo = LayoutCadastroEdit->findChild<QWidget *>(u"lblMatriz"_s))
        rotulo->setObjectName(u"lblDescMatriz"_s);
    if (auto *rotulo = LayoutCadastroEdit->findChild<QWidget *>(u"lblPortaria"_s))
        rotulo->setObjectName(u"lblDescPortaria"_s);
    TViewAuxiliar::NomearPesquisa(LayoutCadastroEdit, u"Matriz"_s, u"recMatriz"_s);
    TViewAuxiliar::NomearPesquisa(LayoutCadastroEdit, u"Portaria"_s, u"redPortaria"_s);
    Campo(u"VLR_UNITARIO"_s)->installEventFilter(this);

    btnImprimir->hide();
    acAdicional1->setText(u"Add Parâmetros"_s);
    acAdicional1->setToolTip(u"Add Parâmetros"_s);
    TViewAuxiliar::Botao(LayoutBotoesLista, acAdicional1, u"primario"_s);
    TViewAuxiliar::Botao(LayoutBotoesLista, acVoltarForm);
    connect(acAdicional1, &QAction::triggered, this, [this] { acAdicional1Execute(); });
    SetChaveVoltar(u"PropostaComercial"_s);
    Progress = TViewAuxiliar::Progresso(this, u"Progress"_s);

    TExecuteOnClose::Default().RegisterEventToBack(u"PropostaPontoColeta"_s, this);
    TEventBus::Default().Subscribe<iEventProposta>(
        this, [this](const std::shared_ptr<iEventProposta> &AEvent) { onResult(AEvent); });
    FormCreate();
    acImprimir->setEnabled(false);
}

TViewPropostaPontoColeta::~TViewPropostaPontoColeta()
{
    TExecuteOnClose::Default().UnRegisterEventToBack(u"PropostaPontoColeta"_s, this);
}

std::shared_ptr<IModelEntidade> TViewPropostaPontoColeta::Entidade()
{
    return FController->Model()->Entidade()->PropostaPontoColeta();
}

void TViewPropostaPontoColeta::ColetarParametros(IModelEntidade &AEntidade)
{
    AEntidade.Params(u"codigo"_s, FIDProposta.isEmpty() ? u"0"_s : FIDProposta);
}

void TViewPropostaPontoColeta::SetEntidade()
{
    // Binds the edit page to the entity's columns on an empty list.
    FIDProposta.clear();
    TViewTemplate::SetEntidade();
    HabilitarAddParametros();
}

void TViewPropostaPontoColeta::Search()
{
    TViewTemplate::Search();
    HabilitarAddParametros();
}

void TViewPropostaPontoColeta::HabilitarAddParametros()
{
    const bool navegando = ChekRecord() && !LayoutCadastroEdit->isEnabled();
    acAdicional1->setEnabled(navegando);
    acExcluir->setEnabled(navegando);
}

void TViewPropostaPontoColeta::onResult(const std::shared_ptr<iEventProposta> &aEvent)
{
    FIDProposta = QString::number(aEvent->CodigoProposta());
    Search();
}

void TViewPropostaPontoColeta::ExecuteOnCloseEvent()
{
    TabControlMain->setCurrentWidget(TabItemMain);
}

void TViewPropostaPontoColeta::acNovoExecute()
{
    TViewTemplate::acNovoExecute();
    acAdicional1->setEnabled(false);
    Campo(u"LOCAL_COLETA"_s)->setFocus();
}

void TViewPropostaPontoColeta::acEditarExecute()
{
    TViewTemplate::acEditarExecute();
    acAdicional1->setEnabled(false);
}

void TViewPropostaPontoColeta::AntesDePostar()
{
    Entidade()->DataSet().FieldByName(u"COD_PROPOSTA_COMERCIAL"_s).SetValue(FIDProposta.toInt());
}

bool TViewPropostaPontoColeta::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // Leaving "Valor Unit *" while the point is inserted or edited copies
    // the unit value into the total, which the user may then change.
    if (AEvent->type() == QEvent::FocusOut && AWatched == Campo(u"VLR_UNITARIO"_s)) {
        TDataSet &dados = Entidade()->DataSet();
        if (dados.State() == TDataSetState::dsInsert || dados.State() == TDataSetState::dsEdit) {
            Binder()->Flush();
            dados.FieldByName(u"VLR_TOTAL"_s).SetValue(dados.FieldByName(u"VLR_UNITARIO"_s).Value());
        }
    }
    return TViewTemplate::eventFilter(AWatched, AEvent);
}

void TViewPropostaPontoColeta::AoPesquisar(const QString &AColuna)
{
    const bool matriz = AColuna.compare(u"COD_MATRIZ"_s, Qt::CaseInsensitive) == 0;
    TUtilsPesquisa::New()
        ->TipoPesquisa(matriz ? PMatriz : PPortaria)
        .ParamStatus(sInativo, false)
        .TituloPesquisa(matriz ? u"Pesquisa de Matriz"_s : u"Pesquisa de Portaria"_s)
        .InterfaceInstace(TExecuteInterface::New())
        .ExecuteOnCloseInt([this, matriz](const std::shared_ptr<iExecuteInterface> &AEscolha) {
            TDataSet &dados = Entidade()->DataSet();
            dados.FieldByName(matriz ? u"COD_MATRIZ"_s : u"COD_PORTARIA"_s).SetValue(AEscolha->Codigo());
            dados.FieldByName(matriz ? u"Matriz"_s : u"Portaria"_s).SetValue(AEscolha->Nome());
        })
        .Pesquisar();
}

void TViewPropostaPontoColeta::AbrirParametros(int AProposta, int APonto, const QString &AIdentificador)
{
    auto eventos = FController->Events(TabControlMain);
    eventos->GetViewPropostaParametros(this);
    eventos->GetEvent()
        ->EventProposta()
        ->CodigoProposta(AProposta)
        .CodigoPropostaPontoColeta(APonto)
        .CodigoIdentificador(AIdentificador)
        .NotifyProposta();
}

void TViewPropostaPontoColeta::acAdicional1Execute()
{
    TDataSet &dados = Entidade()->DataSet();
    const int proposta = TViewAuxiliar::Inteiro(dados, u"COD_PROPOSTA_COMERCIAL"_s);
    const int ponto = TViewAuxiliar::Inteiro(dados, u"CODIGO"_s);
    const int portaria = TViewAuxiliar::Inteiro(dados, u"COD_PORTARIA"_s);
    const QString identificador = TViewAuxiliar::Texto(dados, u"COD_IDENTIFICADOR"_s);
    if (TViewAuxiliar::Texto(dados, u"ADD_PARAMETRO"_s) != u"N"_s) {
        AbrirParametros(proposta, ponto, identificador);
        return;
    }
    // One operation at a time: the window's operation objects are reused.
    if (const QThread *tarefa = FControllerThread->GetThread(); tarefa && tarefa->isRunning())
        return;

    auto adicionar = FController->Model()->Proposta()->addParametrosPortaria();
    auto progresso = TViewProgresso::New(Progress);
    auto tarefa = FControllerThread;
    tarefa->Mesage(u"Adicionando parâmetros atravéz da portaria"_s)
        .OnFinalyProc([this, tarefa, proposta, ponto, identificador] {
            if (!tarefa->GetErroThread())
                TVKMessageDlg::New()
                    ->MsgTitle(u"Adicionando parâmetros atravéz da portaria"_s)
                    .MsgQuestion(QString())
                    .MsgBody(u"Parâmetros adicionado com sucesso!"_s)
                    .MsgIcon(TiLike)
                    .MsgType(TyOK)
                    .DisplayMessage();
            AbrirParametros(proposta, ponto, identificador);
        })
        .Thread([adicionar, progresso, proposta, ponto, portaria, identificador] {
            adicionar->IDProposta(proposta)
                .IDPontoColeta(ponto)
                .IDPesquisaPortaria(portaria)
                .CodIdentificador(identificador)
                .Progress(progresso)
                .addParametrosPortaria();
        });
}
