#include "view/cadastros/TViewClientesEngenheiro.h"
#include "controller/TController.h"
#include "controller/events/TEventBus.h"
#include "controller/events/iEvents.h"
#include "model/data/TDataSet.h"
#include "model/data/TDataSetModel.h"
#include "model/entities/IModelEntidade.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "utils/search/TUtilsPesquisa.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;

TViewClientesEngenheiro::TViewClientesEngenheiro(QWidget *AParent) : TViewTemplate(AParent)
{
    setObjectName(u"TViewClientesEngenheiro"_s);
    setWindowTitle(u"Cad Engenheiro"_s);
    lblTitulo->setText(u"Cadastro de Clientes - Engenheiro"_s);
    FParamsPesquisa = {u"CONSULTA"_s};
    SetTextosLista({{.Coluna = u"NOME_ENGENHEIRO"_s}});
    CriarCampos({
        {.Legenda = u"Engenheiro *"_s, .Coluna = u"ID_ENGENHEIRO"_s, .Tipo = TTipoCampo::Pesquisa,
         .Obrigatorio = true, .Hint = u"Buscar Engenheiro"_s, .Nome = u"edtEngenheiro"_s, .Largura = 0,
         .ColunaExibicao = u"NOME_ENGENHEIRO"_s, .Texto = u"Engenheiro"_s},
    });
    Campo(u"ID_ENGENHEIRO"_s)->setProperty("Hint", u"Engenheiro"_s);

    // The page always lists every engineer of its client.
    LayoutListaNavegacao->hide();
    btnImprimir->hide();
    acImprimir->setVisible(false);
    SetChaveVoltar(u"Cliente"_s);
    auto *voltar = new QToolButton(LayoutBotoesLista);
    voltar->setDefaultAction(acVoltarForm);
    voltar->setObjectName(u"btnVoltarForm"_s);
    voltar->setProperty("estilo", u"normal"_s);
    voltar->setCursor(Qt::PointingHandCursor);
    static_cast<QBoxLayout *>(LayoutBotoesLista->layout())->addWidget(voltar);

    if (!TEventBus::Default().IsRegistered<iEventCliente>(this))
        TEventBus::Default().Subscribe<iEventCliente>(
            this, [this](const std::shared_ptr<iEventCliente> &AEvent) { OnEventCliente(AEvent); });
    FormCreate();
}

TViewClientesEngenheiro::~TViewClientesEngenheiro()
{
    TEventBus::Default().Unsubscribe(this);
}

std::shared_ptr<IModelEntidade> TViewClientesEngenheiro::Entidade()
{
    return FController->Model()->Entidade()->ClientesEngenheiro();
}

void TViewClientesEngenheiro::ColetarParametros(IModelEntidade &AEntidade)
{
    AEntidade.Params(u"CONSULTA"_s, u"%"_s + edtPesquisa->text() + u"%"_s);
    AEntidade.Params(u"IDCliente"_s, FCodigo);
}

void TViewClientesEngenheiro::OnEventCliente(const std::shared_ptr<iEventCliente> &AEvent)
{
    FCodigo = QString::number(AEvent->CodigoCliente());
    lblTitulo->setText(u"Cadastrando engenheiro para o cliente: "_s + AEvent->NomeCliente());
    // A page left in the middle of an edit for another client drops it.
    if (FTStateTabela != TSNone)
        acCancelarExecute();
    TabControl->setCurrentWidget(TabLista);
    Search();
    ChekButtonsAdditional();
}

void TViewClientesEngenheiro::AntesDePostar()
{
    Entidade()->DataSet().FieldByName(u"ID_CLIENTE"_s).SetAsInteger(FCodigo.toInt());
}

void TViewClientesEngenheiro::AoPesquisar(const QString &AColuna)
{
    Q_UNUSED(AColuna);
    TUtilsPesquisa::New()
        ->TipoPesquisa(PEngenheiro)
        .ParamStatus(sInativo, true)
        .TituloPesquisa(u"Pesquisa de Engenheiros"_s)
        .InterfaceInstace(TExecuteInterface::New())
        .ExecuteOnCloseInt([this](const std::shared_ptr<iExecuteInterface> &AEscolha) {
            TDataSet &dados = Entidade()->DataSet();
            dados.FieldByName(u"ID_ENGENHEIRO"_s).SetAsInteger(AEscolha->Codigo().toInt());
            dados.FieldByName(u"NOME_ENGENHEIRO"_s).SetAsString(AEscolha->Nome());
        })
        .Pesquisar();
}
