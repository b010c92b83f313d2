#include "view/proposta/TViewPropostaParametros.h"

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
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

TViewPropostaParametros::TViewPropostaParametros(QWidget *AParent) : TViewTemplate(AParent)
{
    setObjectName(u"TViewPropostaParametros"_s);
    setWindowTitle(u"Proposta Comercial - Parametros"_s);
    lblTitulo->setText(u"Ponto de Coleta - Parâmetros"_s);
    SetTextosLista({{.Coluna = u"PARAMETRO"_s}, {.Coluna = u"METODOLOGIA"_s}, {.Coluna = u"CUSTO"_s}});
    CriarCampos({
        {.Legenda = u"Parâmetro *"_s, .Coluna = u"COD_PARAMETRO"_s, .Tipo = TTipoCampo::Pesquisa, .Obrigatorio = true,
         .Hint = u"Parâmetro"_s, .Nome = u"edtCodParametro"_s, .Largura = 0, .ColunaExibicao = u"PARAMETRO"_s,
         .Texto = u"Escolha o parâmetro"_s},
    });
    if (auto *rotulo = LayoutCadastroEdit->findChild<QWidget *>(u"lblPARAMETRO"_s))
        rotulo->setObjectName(u"lblDescParametro"_s);
    TViewAuxiliar::NomearPesquisa(LayoutCadastroEdit, u"Parâmetro"_s, u"recParametro"_s);

    btnImprimir->hide();
    TViewAuxiliar::Botao(LayoutBotoesLista, acVoltarForm);
    SetChaveVoltar(u"PropostaPontoColeta"_s);

    TEventBus::Default().Subscribe<iEventProposta>(
        this, [this](const std::shared_ptr<iEventProposta> &AEvent) { onResult(AEvent); });
    FormCreate();
    acImprimir->setEnabled(false);
}

std::shared_ptr<IModelEntidade> TViewPropostaParametros::Entidade()
{
    return FController->Model()->Entidade()->PropostaParametros();
}

void TViewPropostaParametros::ColetarParametros(IModelEntidade &AEntidade)
{
    AEntidade.Params(u"CONSULTA"_s, u"%"_s + edtPesquisa->text() + u"%"_s);
    AEntidade.Params(u"codigo"_s, FIDPontoColeta.isEmpty() ? u"0"_s : FIDPontoColeta);
}

void TViewPropostaParametros::SetEntidade()
{
    FIDPontoColeta.clear();
    TViewTemplate::SetEntidade();
}

void TViewPropostaParametros::Search()
{
    TViewTemplate::Search();
    acExcluir->setEnabled(ChekRecord() && !LayoutCadastroEdit->isEnabled());
}

void TViewPropostaParametros::onResult(const std::shared_ptr<iEventProposta> &aEvent)
{
    FIDProposta = QString::number(aEvent->CodigoProposta());
    FIDPontoColeta = QString::number(aEvent->CodigoPropostaPontoColeta());
    FCodIdentificador = aEvent->CodigoIdentificador();
    Search();
}

void TViewPropostaParametros::AntesDePostar()
{
    TDataSet &dados = Entidade()->DataSet();
    dados.FieldByName(u"COD_IDENTIFICADOR"_s).SetValue(FCodIdentificador);
    dados.FieldByName(u"COD_PROPOSTA_PONTO_COLETA"_s).SetValue(FIDPontoColeta.toInt());
    dados.FieldByName(u"COD_PROPOSTA_COMERCIAL"_s).SetValue(FIDProposta.toInt());
}

void TViewPropostaParametros::AoPesquisar(const QString &AColuna)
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
