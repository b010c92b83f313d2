#include "view/expedicao/TViewSaidaPatrimonio.h"

#include "controller/TController.h"
#include "controller/events/TEventBus.h"
#include "controller/events/iEvents.h"
#include "model/data/TDataSet.h"
#include "model/data/TField.h"
#include "model/entities/IModelEntidade.h"
#include "model/entities/TEntidadeAmbiente.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "utils/search/TUtilsPesquisa.h"
#include "view/cadastros/TViewCadastroApoio.h"
#include "view/proposta/TViewAuxiliar.h"

#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QToolButton>

using namespace Qt::StringLiterals;

TViewSaidaPatrimonio::TViewSaidaPatrimonio(QWidget *AParent) : TViewTemplate(AParent)
{
    setObjectName(u"TViewSaidaPatrimonio"_s);
    setWindowTitle(u"Saída de Patrimônio"_s);
    lblTitulo->setText(u"Saída de Patrimônio"_s);
    SetTextosLista({{.Coluna = u"objeto"_s},
                    {.Coluna = u"Categoria"_s, .Prefixo = u"Categoria: "_s},
                    {.Coluna = u"COD_INTERNO"_s, .Prefixo = u"Código Interno: "_s}});
    CriarCampos({
        {.Legenda = u"Patrimônio *"_s, .Coluna = u"PATRIMONIO"_s, .Tipo = TTipoCampo::Pesquisa, .Obrigatorio = true,
         .Hint = u"Buscar Patrimônios"_s, .Nome = u"edtPatrimonio"_s, .Largura = 0, .ColunaExibicao = u"objeto"_s,
         .Texto = u"Escolha o patrimônio"_s},
        {.Legenda = u"Data Saída *"_s, .Coluna = u"DATA_SAIDA"_s, .Tipo = TTipoCampo::Data, .Obrigatorio = true,
         .Hint = u"Data da Saída"_s, .Nome = u"edtDataSaida"_s},
    });
    // The button's hint names the search; the required-field message names the field.
    Campo(u"PATRIMONIO"_s)->setProperty("Hint", u"Patrimônio"_s);
    TViewAuxiliar::NomearPesquisa(LayoutCadastroEdit, u"Buscar Patrimônios"_s, u"btnPesquisarPatrimonio"_s);

    LayoutListaNavegacao->hide();
    btnImprimir->hide();
    TViewAuxiliar::Botao(LayoutBotoesLista, acVoltarForm);
    SetChaveVoltar(u"Expedicao"_s);

    TEventBus::Default().Subscribe<iEventExpedicao>(
        this, [this](const std::shared_ptr<iEventExpedicao> &AEvent) { onResult(AEvent); });
    FormCreate();
    TViewCadastroApoio::TextoSemEscolha(qobject_cast<QLabel *>(Campo(u"objeto"_s)), Entidade()->DataSet(),
                                        u"Escolha o patrimônio"_s);
    acImprimir->setEnabled(false);
}

TViewSaidaPatrimonio::~TViewSaidaPatrimonio()
{
    TEventBus::Default().Unsubscribe(this);
}

std::shared_ptr<IModelEntidade> TViewSaidaPatrimonio::Entidade()
{
    return FController->Model()->Entidade()->ExpedicaoPatrimonio();
}

void TViewSaidaPatrimonio::ColetarParametros(IModelEntidade &AEntidade)
{
    AEntidade.Params(u"Consulta"_s, FIDExpedicao.isEmpty() ? u"0"_s : FIDExpedicao);
    AEntidade.Params(u"Serie"_s, u"%%"_s);
}

void TViewSaidaPatrimonio::SetEntidade()
{
    // Binds the edit page to the entity's columns on an empty list.
    FIDExpedicao.clear();
    TViewTemplate::SetEntidade();
    HabilitarAcoes();
}

void TViewSaidaPatrimonio::Search()
{
    TViewTemplate::Search();
    HabilitarAcoes();
}

void TViewSaidaPatrimonio::HabilitarAcoes()
{
    const bool navegando = ChekRecord() && !LayoutCadastroEdit->isEnabled();
    acExcluir->setEnabled(navegando);
    acImprimir->setEnabled(false);
}

void TViewSaidaPatrimonio::onResult(const std::shared_ptr<iEventExpedicao> &aEvent)
{
    FIDExpedicao = QString::number(aEvent->CodigoExpedicao());
    Search();
}

void TViewSaidaPatrimonio::acNovoExecute()
{
    TViewTemplate::acNovoExecute();
    TDataSet &dados = Entidade()->DataSet();
    const QDateTime agora = QDateTime::currentDateTime();
    dados.FieldByName(u"DATACADASTRO"_s).SetAsDateTime(agora);
    dados.FieldByName(u"DATA_SAIDA"_s).SetAsDateTime(agora);
}

void TViewSaidaPatrimonio::AntesDePostar()
{
    TDataSet &dados = Entidade()->DataSet();
    if (dados.State() == TDataSetState::dsInsert)
        dados.FieldByName(u"USUARIO_SAIDA"_s).SetAsInteger(TEntidadeAmbiente::UsuarioLogado());
    bool numero = false;
    const int expedicao = FIDExpedicao.toInt(&numero);
    dados.FieldByName(u"EXPEDICAO_SAIDA"_s).SetAsInteger(numero ? expedicao : 0);
}

void TViewSaidaPatrimonio::AoPesquisar(const QString &AColuna)
{
    Q_UNUSED(AColuna);
    // Status "0": only the assets that are not out with a dispatch.
    TUtilsPesquisa::New()
        ->TipoPesquisa(PPatrimonio)
        .ParamStatus(sAtivo, false)
        .TituloPesquisa(u"Pesquisa de Patrimônios"_s)
        .InterfaceInstace(TExecuteInterface::New())
        .ExecuteOnCloseInt([this](const std::shared_ptr<iExecuteInterface> &AEscolha) {
            TDataSet &dados = Entidade()->DataSet();
            dados.FieldByName(u"PATRIMONIO"_s).SetAsInteger(AEscolha->Codigo().toInt());
            dados.FieldByName(u"objeto"_s).SetAsString(AEscolha->Nome());
        })
        .Pesquisar();
}
