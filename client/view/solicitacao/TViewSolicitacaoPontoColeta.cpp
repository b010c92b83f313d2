#include "view/solicitacao/TViewSolicitacaoPontoColeta.h"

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
#include "model/utils/solicitacao/iModelUtilsSolicitacao.h"
#include "utils/search/TUtilsPesquisa.h"
#include "view/proposta/TViewAuxiliar.h"
#include "view/proposta/TViewProgresso.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

const QString kTituloAdd = u"Adicionando parâmetros atravéz da portaria"_s;

// Columns of the list model, in the order the delegate reads them.
enum { CLocal, CMatriz, CPortaria, CIcone, CFrasco };

// A point of the list: the status image (1: parameters added, 2: still to
// add) before four lines of text.
class TPontoDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &AOption, const QModelIndex &) const override
    {
        return {AOption.rect.width(), 16 + 4 * (AOption.fontMetrics.height() + 3)};
    }

    void paint(QPainter *APainter, const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override
    {
        APainter->save();
        APainter->setRenderHint(QPainter::Antialiasing);
        const QPalette &cores = AOption.palette;
        const bool selecionado = AOption.state.testFlag(QStyle::State_Selected);
        APainter->fillRect(AOption.rect, selecionado ? cores.highlight().color().lighter(185)
                                                     : (AIndex.row() % 2 ? cores.alternateBase() : cores.base()));
        if (selecionado)
            APainter->fillRect(QRect(AOption.rect.topLeft(), QSize(4, AOption.rect.height())), cores.highlight());
        APainter->setPen(cores.mid().color());
        APainter->drawLine(AOption.rect.bottomLeft(), AOption.rect.bottomRight());

        const int icone = AIndex.siblingAtColumn(CIcone).data().toInt();
        const QRect circulo(AOption.rect.left() + 16, AOption.rect.center().y() - 13, 26, 26);
        if (icone == 1 || icone == 2) {
            APainter->setPen(Qt::NoPen);
            APainter->setBrush(icone == 1 ? QColor(Qt::darkGreen) : QColor(0xE6, 0x7E, 0x22));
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
        const struct {
            int Coluna;
            QString Prefixo;
        } linhas[] = {{CLocal, {}}, {CMatriz, {}}, {CPortaria, {}}, {CFrasco, u"ID Frasco: "_s}};
        for (const auto &l : linhas) {
            QFont fonte = AOption.font;
            fonte.setBold(l.Coluna == CLocal);
            APainter->setFont(fonte);
            APainter->setPen(l.Coluna == CLocal ? cores.text().color() : cores.placeholderText().color());
            const QString texto = l.Prefixo + AIndex.siblingAtColumn(l.Coluna).data().toString();
            APainter->drawText(linha, Qt::AlignLeft | Qt::AlignVCenter,
                               QFontMetrics(fonte).elidedText(texto, Qt::ElideRight, linha.width()));
            linha.translate(0, linha.height());
        }
        APainter->restore();
    }
};

} // namespace

TViewSolicitacaoPontoColeta::TViewSolicitacaoPontoColeta(QWidget *AParent) : TViewTemplate(AParent)
{
    setObjectName(u"TViewSolicitacaoPontoColeta"_s);
    setWindowTitle(u"Solicitação Ponto de Coleta"_s);
    lblTitulo->setText(u"Solicitação - Ponto de Coleta"_s);
    SetTextosLista({{.Coluna = u"LOCAL_COLETA"_s},
                    {.Coluna = u"DESC_MATRIZ"_s},
                    {.Coluna = u"DESC_PORTARIA"_s},
                    {.Coluna = u"ID_FRASCO"_s, .Prefixo = u"ID Frasco: "_s}});
    DataSource->SetColumns({u"LOCAL_COLETA"_s, u"DESC_MATRIZ"_s, u"DESC_PORTARIA"_s, u"ICONE"_s, u"ID_FRASCO"_s});
    ListView->setItemDelegate(new TPontoDelegate(ListView));
    CriarCampos({
        {.Legenda = u"Local da Coleta *"_s, .Coluna = u"LOCAL_COLETA"_s, .Obrigatorio = true,
         .Hint = u"Local da Coleta"_s, .Nome = u"edtLocalColeta"_s, .Largura = 0},
        {.Legenda = u"Matriz *"_s, .Coluna = u"COD_MATRIZ"_s, .Tipo = TTipoCampo::Pesquisa, .Obrigatorio = true,
         .Hint = u"Matriz"_s, .Nome = u"edtMatriz"_s, .ColunaExibicao = u"DESC_MATRIZ"_s, .Texto = u"Escolha a matriz"_s},
        {.Legenda = u"Portaria "_s, .Coluna = u"COD_PORTARIA"_s, .Tipo = TTipoCampo::Pesquisa, .Hint = u"Portaria"_s,
         .Nome = u"edtPortaria"_s, .ColunaExibicao = u"DESC_PORTARIA"_s, .Texto = u"Sem portaria"_s},
        {.Legenda = u"ID Frasco *"_s, .Coluna = u"ID_FRASCO"_s, .Obrigatorio = true, .Hint = u"Id Do Frasco"_s,
         .Nome = u"edtIdFrasco"_s},
        {.Legenda = u"Valor Amostra *"_s, .Coluna = u"VALOR_AMOSTRA"_s, .Obrigatorio = true, .Hint = u"Valor Amostra"_s,
         .Nome = u"edtValoraMOSTRA"_s},
        {.Legenda = u"Coordenadas - Longitude"_s, .Coluna = u"COORD_LONG"_s, .Hint = u"Valor Amostra"_s,
         .Nome = u"edtLongitude"_s},
        {.Legenda = u"Coordenadas - Latitude"_s, .Coluna = u"COORD_LAT"_s, .Hint = u"Valor Amostra"_s,
         .Nome = u"edtLatitude"_s},
    });
    if (auto *rotulo = LayoutCadastroEdit->findChild<QWidget *>(u"lblDESC_MATRIZ"_s))
        rotulo->setObjectName(u"lblDescMatriz"_s);
    if (auto *rotulo = LayoutCadastroEdit->findChild<QWidget *>(u"lblDESC_PORTARIA"_s))
        rotulo->setObjectName(u"lblDescPortaria"_s);
    TViewAuxiliar::NomearPesquisa(LayoutCadastroEdit, u"Matriz"_s, u"recMatriz"_s);
    TViewAuxiliar::NomearPesquisa(LayoutCadastroEdit, u"Portaria"_s, u"redPortaria"_s);
    if (auto *valor = qobject_cast<QLineEdit *>(Campo(u"VALOR_AMOSTRA"_s)))
        valor->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

    chkStatus->hide();
    lblFiltro->hide();
    cbFiltro->hide();
    btnImprimir->hide();
    AdicionarAcao(acAdicional1, u"Add Parâmetros"_s, [this] { acAdicional1Execute(); }, u"primario"_s);
    // "Voltar" is already connected to the back notification.
    AdicionarAcao(acVoltarForm, QString(), {});
    SetChaveVoltar(u"Solicitacao"_s);
    Progress = TViewAuxiliar::Progresso(this, u"Progress"_s);

    TExecuteOnClose::Default().RegisterEventToBack(u"SolicitacaoPontoColeta"_s, this);
    TEventBus::Default().Subscribe<iEventSolicitacao>(
        this, [this](const std::shared_ptr<iEventSolicitacao> &AEvent) { onResult(AEvent); });
    FormCreate();
    acImprimir->setEnabled(false);
}

TViewSolicitacaoPontoColeta::~TViewSolicitacaoPontoColeta()
{
    TExecuteOnClose::Default().UnRegisterEventToBack(u"SolicitacaoPontoColeta"_s, this);
}

std::shared_ptr<IModelEntidade> TViewSolicitacaoPontoColeta::Entidade()
{
    return FController->Model()->Entidade()->SolicitacaoPontoColeta();
}

void TViewSolicitacaoPontoColeta::ColetarParametros(IModelEntidade &AEntidade)
{
    AEntidade.Params(u"Codigo"_s, FIDSolicitacao.isEmpty() ? u"0"_s : FIDSolicitacao);
}

void TViewSolicitacaoPontoColeta::SetEntidade()
{
    // Binds the edit page to the entity's columns on an empty list.
    FIDSolicitacao.clear();
    TViewTemplate::SetEntidade();
    HabilitarAddParametros();
}

void TViewSolicitacaoPontoColeta::Search()
{
    TViewTemplate::Search();
    HabilitarAddParametros();
}

void TViewSolicitacaoPontoColeta::HabilitarAddParametros()
{
    const bool navegando = ChekRecord() && !LayoutCadastroEdit->isEnabled();
    acAdicional1->setEnabled(navegando);
    acExcluir->setEnabled(navegando);
}

void TViewSolicitacaoPontoColeta::onResult(const std::shared_ptr<iEventSolicitacao> &aEvent)
{
    FIDSolicitacao = QString::number(aEvent->CodigoSolicitacao());
    Search();
}

void TViewSolicitacaoPontoColeta::ExecuteOnEnventClose()
{
    TabControlMain->setCurrentWidget(TabItemMain);
}

void TViewSolicitacaoPontoColeta::acNovoExecute()
{
    TViewTemplate::acNovoExecute();
    acAdicional1->setEnabled(false);
    Campo(u"LOCAL_COLETA"_s)->setFocus();
}

void TViewSolicitacaoPontoColeta::acEditarExecute()
{
    TViewTemplate::acEditarExecute();
    acAdicional1->setEnabled(false);
}

void TViewSolicitacaoPontoColeta::AntesDePostar()
{
    Entidade()->DataSet().FieldByName(u"COD_SOLICITACAO_ENSAIO"_s).SetValue(FIDSolicitacao.toInt());
}

void TViewSolicitacaoPontoColeta::AoPesquisar(const QString &AColuna)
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
            dados.FieldByName(matriz ? u"DESC_MATRIZ"_s : u"DESC_PORTARIA"_s).SetValue(AEscolha->Nome());
        })
        .Pesquisar();
}

void TViewSolicitacaoPontoColeta::AbrirParametros(int ASolicitacao, int APonto, const QString &AIdentificador)
{
    auto eventos = FController->Events(TabControlMain);
    eventos->GetViewSolicitacaoParametros(this);
    eventos->GetEvent()
        ->EventSolicitacao()
        ->CodigoSolicitacao(ASolicitacao)
        .CodigoSolicitacaoPontoColeta(APonto)
        .CodigoIdentificador(AIdentificador)
        .NotifySolicitacao();
}

void TViewSolicitacaoPontoColeta::acAdicional1Execute()
{
    TDataSet &dados = Entidade()->DataSet();
    const int solicitacao = TViewAuxiliar::Inteiro(dados, u"COD_SOLICITACAO_ENSAIO"_s);
    const int ponto = TViewAuxiliar::Inteiro(dados, u"CODIGO"_s);
    const QString portaria = TViewAuxiliar::Texto(dados, u"COD_PORTARIA"_s);
    const QString identificador = TViewAuxiliar::Texto(dados, u"COD_IDENTIFICADOR"_s);
    if (TViewAuxiliar::Texto(dados, u"ADD_PARAMETRO"_s) != u"N"_s) {
        AbrirParametros(solicitacao, ponto, identificador);
        return;
    }
    // One operation at a time: the window's operation objects are reused.
    if (const QThread *tarefa = FControllerThread->GetThread(); tarefa && tarefa->isRunning())
        return;

    auto adicionar = FController->Model()->Solicitacao()->AddParametrosPortaria();
    auto progresso = TViewProgresso::New(Progress);
    auto tarefa = FControllerThread;
    tarefa->Mesage(kTituloAdd)
        .OnFinalyProc([this, tarefa, solicitacao, ponto, identificador] {
            if (!tarefa->GetErroThread())
                TVKMessageDlg::New()
                    ->MsgTitle(kTituloAdd)
                    .MsgQuestion(QString())
                    .MsgBody(u"Parâmetros adicionado com sucesso!"_s)
                    .MsgIcon(TiLike)
                    .MsgType(TyOK)
                    .DisplayMessage();
            Search();
            AbrirParametros(solicitacao, ponto, identificador);
        })
        .Thread([adicionar, progresso, solicitacao, ponto, portaria, identificador] {
            adicionar->IdSolicitacao(QString::number(solicitacao))
                .IdPontoColeta(QString::number(ponto))
                .IdPortaria(portaria)
                .CodIdentificador(identificador)
                .Progress(progresso)
                .AddParametros();
        });
}
