#include "view/solicitacao/TViewSolicitacaoParametros.h"

#include "controller/TController.h"
#include "controller/events/TEventBus.h"
#include "controller/events/iEvents.h"
#include "model/data/TDataSet.h"
#include "model/data/TField.h"
#include "model/entities/IModelEntidade.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "utils/search/TUtilsPesquisa.h"
#include "view/proposta/TViewAuxiliar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

TViewSolicitacaoParametros::TViewSolicitacaoParametros(QWidget *AParent) : TViewTemplate(AParent)
{
    setObjectName(u"TViewSolicitacaoParametros"_s);
    setWindowTitle(u"Solicitação - Parâmetros"_s);
    lblTitulo->setText(u"Solicitação - Parâmetros"_s);
    SetTextosLista({{.Coluna = u"PARAMETRO"_s}, {.Coluna = u"METODOLOGIA"_s}, {.Coluna = u"UNIDADE"_s}});
    CriarCampos({
        {.Legenda = u"Parâmetro *"_s, .Coluna = u"COD_PARAMETRO"_s, .Tipo = TTipoCampo::Pesquisa, .Obrigatorio = true,
         .Hint = u"Parâmetro"_s, .Nome = u"edtIdParametro"_s, .Largura = 0, .ColunaExibicao = u"PARAMETRO"_s,
         .Texto = u"Escolha o parâmetro"_s},
    });
    if (auto *rotulo = LayoutCadastroEdit->findChild<QWidget *>(u"lblPARAMETRO"_s))
        rotulo->setObjectName(u"lblDescParametro"_s);
    TViewAuxiliar::NomearPesquisa(LayoutCadastroEdit, u"Parâmetro"_s, u"recMatriz"_s);

    // The list is the point's whole list: no search box, filter or print.
    edtPesquisa->hide();
    chkStatus->hide();
    lblFiltro->hide();
    cbFiltro->hide();
    btnImprimir->hide();
    // "Voltar" is already connected to the back notification.
    AdicionarAcao(acVoltarForm, QString(), {});
    SetChaveVoltar(u"SolicitacaoPontoColeta"_s);

    TEventBus::Default().Subscribe<iEventSolicitacao>(
        this, [this](const std::shared_ptr<iEventSolicitacao> &AEvent) { onResult(AEvent); });
    FormCreate();
    acImprimir->setEnabled(false);
}

std::shared_ptr<IModelEntidade> TViewSolicitacaoParametros::Entidade()
{
    return FController->Model()->Entidade()->SolicitacaoParametros();
}

void TViewSolicitacaoParametros::ColetarParametros(IModelEntidade &AEntidade)
{
    AEntidade.Params(u"codigo"_s, FIDPontoColeta.isEmpty() ? u"0"_s : FIDPontoColeta);
}

void TViewSolicitacaoParametros::SetEntidade()
{
    FIDPontoColeta.clear();
    TViewTemplate::SetEntidade();
}

void TViewSolicitacaoParametros::Search()
{
    TViewTemplate::Search();
    acExcluir->setEnabled(ChekRecord() && !LayoutCadastroEdit->isEnabled());
}

void TViewSolicitacaoParametros::onResult(const std::shared_ptr<iEventSolicitacao> &aEvent)
{
    FIDSolicitacao = QString::number(aEvent->CodigoSolicitacao());
    FIDPontoColeta = QString::number(aEvent->CodigoSolicitacaoPontoColeta());
    FCodIdentificador = aEvent->CodigoIdentificador();
    Search();
}

void TViewSolicitacaoParametros::AntesDePostar()
{
    TDataSet &dados = Entidade()->DataSet();
    dados.FieldByName(u"COD_IDENTIFICADOR"_s).SetValue(FCodIdentificador);
    dados.FieldByName(u"COD_SOLICITACAO_PONTO_COLETA"_s).SetValue(FIDPontoColeta.toInt());
    dados.FieldByName(u"COD_SOLICITACAO_ENSAIO"_s).SetValue(FIDSolicitacao.toInt());
}

void TViewSolicitacaoParametros::AoPesquisar(const QString &AColuna)
{
    Q_UNUSED(AColuna);
    TUtilsPesquisa::New()
        ->TipoPesquisa(PParametro)
        .ParamStatus(sInativo, false)
        .TituloPesquisa(u"Pesquisa de Parâmetros"_s)
        .InterfaceInstace(TExecuteInterface::New())
        .ExecuteOnCloseInt([this](const std::shared_ptr<iExecuteInterface> &AEscolha) {
            TDataSet &dados = Entidade()->DataSet();
            dados.FieldByName(u"COD_PARAMETRO"_s).SetValue(AEscolha->Codigo());
            dados.FieldByName(u"PARAMETRO"_s).SetValue(AEscolha->Nome());
        })
        .Pesquisar();
}
