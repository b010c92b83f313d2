/*
 * Builds the page of the parameters of one collection point, with a list of parameter, method and
 * cost and one required parameter search. It listens to the "PropostaPontoColeta" event: the point
 * code becomes the parent parameter "codigo", tied to COD_PROPOSTA_PONTO_COLETA, while the
 * proposal code and identifier of the same event are kept in fields. AntesDePostar writes those
 * two into the row being posted, so they come from the last event received.
 */
#include "view/proposta/TViewPropostaParametros.h"

#include "controller/TController.h"
#include "controller/events/iEvents.h"
#include "model/data/TDataSet.h"
#include "model/data/TField.h"
#include "model/entities/IModelEntidade.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "view/proposta/TViewAuxiliar.h"

#include <QLabel>
#include <QWidget>

using namespace Qt::StringLiterals;

TViewPropostaParametros::TViewPropostaParametros(QWidget *AParent) : TViewTemplateFilho(AParent)
{
    setObjectName(u"TViewPropostaParametros"_s);
    setWindowTitle(u"Proposta Comercial - Parametros"_s);
    lblTitulo->setText(u"Ponto de Coleta - Parâmetros"_s);
    FParamsPesquisa = {u"CONSULTA"_s};
    SetTextosLista({{.Coluna = u"PARAMETRO"_s}, {.Coluna = u"METODOLOGIA"_s}, {.Coluna = u"CUSTO"_s}});
    CriarCampos({
        {.Legenda = u"Parâmetro *"_s, .Coluna = u"COD_PARAMETRO"_s, .Tipo = TTipoCampo::Pesquisa, .Obrigatorio = true,
         .Hint = u"Parâmetro"_s, .Nome = u"edtCodParametro"_s, .Largura = 0, .ColunaExibicao = u"PARAMETRO"_s,
         .Texto = u"Escolha o parâmetro"_s,
         .Escolha = {.Tipo = PParametro, .Titulo = u"Pesquisa de Parâmetros"_s,
                     .Colunas = {{TValorEscolha::Codigo, u"COD_PARAMETRO"_s}, {TValorEscolha::Nome, u"PARAMETRO"_s}}}},
    });
    // The label found as lblPARAMETRO takes the object name lblDescParametro; when no such label
    // exists nothing is renamed.
    if (auto *rotulo = LayoutCadastroEdit->findChild<QWidget *>(u"lblPARAMETRO"_s))
        rotulo->setObjectName(u"lblDescParametro"_s);
    TViewAuxiliar::NomearPesquisa(LayoutCadastroEdit, u"Parâmetro"_s, u"recParametro"_s);

    // The lambda stores the proposal and identifier before returning the point code, so both
    // fields always match the point the page shows.
    OuvirPai<iEventProposta>(u"PropostaPontoColeta"_s, {u"codigo"_s}, [this](const iEventProposta &AEvento) {
        FIDProposta = QString::number(AEvento.CodigoProposta());
        FCodIdentificador = AEvento.CodigoIdentificador();
        return QStringList{QString::number(AEvento.CodigoPropostaPontoColeta())};
    });
    ColunasDoPai({{u"COD_PROPOSTA_PONTO_COLETA"_s, u"codigo"_s}});
    FormCreate();
}

std::shared_ptr<IModelEntidade> TViewPropostaParametros::Entidade()
{
    return FController->Model()->Entidade()->PropostaParametros();
}

void TViewPropostaParametros::AntesDePostar()
{
    // The base preparation runs first; these two columns are then set on top of whatever it wrote.
    TViewTemplateFilho::AntesDePostar();
    TDataSet &dados = Entidade()->DataSet();
    dados.FieldByName(u"COD_IDENTIFICADOR"_s).SetValue(FCodIdentificador);
    // FIDProposta holds the number as text; toInt gives 0 when it is empty, as it is before any
    // event has arrived.
    dados.FieldByName(u"COD_PROPOSTA_COMERCIAL"_s).SetValue(FIDProposta.toInt());
}
