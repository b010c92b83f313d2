/*
 * Builds the page for the parameters of one collection point of a request, where a single required
 * search field picks a parameter and shows its name. The page listens for the
 * "SolicitacaoPontoColeta" event. That event supplies the point code used as the list's parent
 * key. As a side effect it also supplies the request code and identifier that AntesDePostar later
 * writes into each new row.
 */
#include "view/solicitacao/TViewSolicitacaoParametros.h"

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

TViewSolicitacaoParametros::TViewSolicitacaoParametros(QWidget *AParent) : TViewTemplateFilho(AParent)
{
    setObjectName(u"TViewSolicitacaoParametros"_s);
    setWindowTitle(u"Solicitação - Parâmetros"_s);
    lblTitulo->setText(u"Solicitação - Parâmetros"_s);
    SetTextosLista({{.Coluna = u"PARAMETRO"_s}, {.Coluna = u"METODOLOGIA"_s}, {.Coluna = u"UNIDADE"_s}});
    CriarCampos({
        {.Legenda = u"Parâmetro *"_s, .Coluna = u"COD_PARAMETRO"_s, .Tipo = TTipoCampo::Pesquisa, .Obrigatorio = true,
         .Hint = u"Parâmetro"_s, .Nome = u"edtIdParametro"_s, .Largura = 0, .ColunaExibicao = u"PARAMETRO"_s,
         .Texto = u"Escolha o parâmetro"_s,
         .Escolha = {.Tipo = PParametro, .Titulo = u"Pesquisa de Parâmetros"_s,
                     .Colunas = {{TValorEscolha::Codigo, u"COD_PARAMETRO"_s}, {TValorEscolha::Nome, u"PARAMETRO"_s}}}},
    });
    // Renames the label found as "lblPARAMETRO"; when no such label exists nothing changes.
    if (auto *rotulo = LayoutCadastroEdit->findChild<QWidget *>(u"lblPARAMETRO"_s))
        rotulo->setObjectName(u"lblDescParametro"_s);
    TViewAuxiliar::NomearPesquisa(LayoutCadastroEdit, u"Parâmetro"_s, u"recMatriz"_s);

    // The list is the point's whole list: no search box, filter or print.
    OuvirPai<iEventSolicitacao>(u"SolicitacaoPontoColeta"_s, {u"codigo"_s}, [this](const iEventSolicitacao &AEvento) {
        // These members keep the latest event's request code and identifier; only the point code
        // becomes the parent key "codigo".
        FIDSolicitacao = QString::number(AEvento.CodigoSolicitacao());
        FCodIdentificador = AEvento.CodigoIdentificador();
        return QStringList{QString::number(AEvento.CodigoSolicitacaoPontoColeta())};
    });
    ColunasDoPai({{u"COD_SOLICITACAO_PONTO_COLETA"_s, u"codigo"_s}});
    FormCreate();
}

std::shared_ptr<IModelEntidade> TViewSolicitacaoParametros::Entidade()
{
    return FController->Model()->Entidade()->SolicitacaoParametros();
}

// Runs the template's own preparation first, then stamps the row with the identifier and request
// from the last event. For a request code of "57" the column gets 57, and an empty code gives 0
// because QString::toInt returns 0 on failure.
void TViewSolicitacaoParametros::AntesDePostar()
{
    TViewTemplateFilho::AntesDePostar();
    TDataSet &dados = Entidade()->DataSet();
    dados.FieldByName(u"COD_IDENTIFICADOR"_s).SetValue(FCodIdentificador);
    dados.FieldByName(u"COD_SOLICITACAO_ENSAIO"_s).SetValue(FIDSolicitacao.toInt());
}
