#include "view/portaria/TViewPortariaParametros.h"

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
#include <QLineEdit>
#include <QLabel>
#include <QToolButton>

using namespace Qt::StringLiterals;

TViewPortariaParametros::TViewPortariaParametros(QWidget *AParent) : TViewTemplate(AParent)
{
    setObjectName(u"TViewPortariaParametros"_s);
    setWindowTitle(u"Parâmetros"_s);
    lblTitulo->setText(u"Cadastro de Resolução - Parâmetros"_s);
    SetTextosLista({{.Coluna = u"PARAMETRO"_s}, {.Coluna = u"UNIDADE"_s}, {.Coluna = u"METODOLOGIA"_s}});
    // The registry's code is filled by the search only; its box is where the
    // search is started.
    QWidget *codigo = CriarCampo({.Legenda = u"Cod Parâmetro *"_s, .Coluna = u"COD_PARAM"_s, .Tipo = TTipoCampo::Pesquisa,
                                  .Hint = u"Pesquisa de parâmetros"_s, .Nome = u"edtCodigoParametro"_s, .Largura = 0,
                                  .Texto = u"Escolha um parâmetro do cadastro para preencher os campos abaixo"_s});
    codigo->setProperty("Hint", u"Código do Parâmetro"_s);
    TViewAuxiliar::Ocultar(LayoutCadastroEdit, codigo);
    TViewAuxiliar::NomearPesquisa(LayoutCadastroEdit, u"Pesquisa de parâmetros"_s, u"rcParametro"_s);
    CriarCampos({
        {.Legenda = u"Descrição Parâmetro *"_s, .Coluna = u"PARAMETRO"_s, .Obrigatorio = true,
         .Hint = u"Descrição do Parâmetro"_s, .Nome = u"edtDescParametro"_s, .Largura = 0},
        {.Legenda = u"Unidade *"_s, .Coluna = u"UNIDADE"_s, .Obrigatorio = true,
         .Hint = u"Unidade do Parâmetro"_s, .Nome = u"edtUnidadeParametro"_s},
        {.Legenda = u"Metodologia *"_s, .Coluna = u"METODOLOGIA"_s, .Obrigatorio = true,
         .Hint = u"Metodologia"_s, .Nome = u"edtMetodologia"_s},
    });

    btnImprimir->hide();
    TViewAuxiliar::Botao(LayoutBotoesLista, acVoltarForm);
    SetChaveVoltar(u"Resolucao"_s);

    TEventBus::Default().Subscribe<iEventPortaria>(
        this, [this](const std::shared_ptr<iEventPortaria> &AEvent) { onResult(AEvent); });
    FormCreate();
    acImprimir->setEnabled(false);
}

std::shared_ptr<IModelEntidade> TViewPortariaParametros::Entidade()
{
    return FController->Model()->Entidade()->PortariaParams();
}

void TViewPortariaParametros::ColetarParametros(IModelEntidade &AEntidade)
{
    AEntidade.Params(u"Codigo"_s, FCodigo.isEmpty() ? u"0"_s : FCodigo);
    AEntidade.Params(u"Consulta"_s, u"%"_s + edtPesquisa->text() + u"%"_s);
}

void TViewPortariaParametros::SetEntidade()
{
    // Binds the edit page to the entity's columns on an empty list.
    FCodigo.clear();
    TViewTemplate::SetEntidade();
}

void TViewPortariaParametros::Search()
{
    TViewTemplate::Search();
    acImprimir->setEnabled(false);
    acExcluir->setEnabled(ChekRecord() && !LayoutCadastroEdit->isEnabled());
}

void TViewPortariaParametros::onResult(const std::shared_ptr<iEventPortaria> &aEvent)
{
    FCodigo = QString::number(aEvent->CodigoPortaria());
    Search();
}

void TViewPortariaParametros::AntesDePostar()
{
    Entidade()->DataSet().FieldByName(u"COD_PORTARIA"_s).SetValue(FCodigo.toInt());
}

void TViewPortariaParametros::AoPesquisar(const QString &AColuna)
{
    Q_UNUSED(AColuna);
    TUtilsPesquisa::New()
        ->TipoPesquisa(PParametro)
        .ParamStatus(sInativo, false)
        .TituloPesquisa(u"Pesquisa de Parâmetros"_s)
        .InterfaceInstace(TExecuteInterface::New())
        .ExecuteOnCloseInt([this](const std::shared_ptr<iExecuteInterface> &AEscolha) {
            TDataSet &dados = Entidade()->DataSet();
            dados.FieldByName(u"COD_PARAM"_s).SetValue(AEscolha->Codigo());
            dados.FieldByName(u"PARAMETRO"_s).SetValue(AEscolha->Nome());
            dados.FieldByName(u"UNIDADE"_s).SetValue(AEscolha->Descricao());
            dados.FieldByName(u"METODOLOGIA"_s).SetValue(AEscolha->Campo1());
        })
        .Pesquisar();
}
