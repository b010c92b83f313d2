#include "view/proposta/TViewPropostaConsideracao.h"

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
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

TViewPropostaConsideracao::TViewPropostaConsideracao(QWidget *AParent) : TViewTemplate(AParent)
{
    setObjectName(u"TViewPropostaConsideracao"_s);
    setWindowTitle(u"Considerações"_s);
    lblTitulo->setText(u"Proposta Comercial - Considerações"_s);
    SetTextosLista({{.Coluna = u"COD_CONSIDERACAO"_s}, {.Coluna = u"CONSIDERACAO"_s}});
    QWidget *codigo = CriarCampo({.Legenda = u"Cod Consideração *"_s, .Coluna = u"COD_CONSIDERACAO"_s,
                                  .Obrigatorio = true, .Hint = u"Codigo Consideração"_s,
                                  .Nome = u"edtCodConsideracao"_s});
    // The search button stands beside the code.
    auto *grade = qobject_cast<QGridLayout *>(LayoutCadastroEdit->layout());
    int linha = 0, coluna = 0, linhas = 0, colunas = 0;
    grade->getItemPosition(grade->indexOf(codigo), &linha, &coluna, &linhas, &colunas);
    auto *pesquisar = new QToolButton(LayoutCadastroEdit);
    pesquisar->setObjectName(u"recConsideracao"_s);
    pesquisar->setText(u"Pesquisar"_s);
    pesquisar->setToolTip(u"Buscar Funcionário Responsável"_s);
    pesquisar->setProperty("estilo", u"pesquisa"_s);
    pesquisar->setCursor(Qt::PointingHandCursor);
    grade->addWidget(pesquisar, linha, coluna + 1, Qt::AlignLeft);
    connect(pesquisar, &QToolButton::clicked, this, [this] { AoPesquisar(u"COD_CONSIDERACAO"_s); });
    CriarCampos({
        {.Legenda = u"Consideração"_s, .Coluna = u"CONSIDERACAO"_s, .Tipo = TTipoCampo::Memo,
         .Nome = u"mmConsideracao"_s},
    });
    if (auto *memo = qobject_cast<QPlainTextEdit *>(Campo(u"CONSIDERACAO"_s)))
        memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    btnImprimir->hide();
    TViewAuxiliar::Botao(LayoutBotoesLista, acVoltarForm);
    SetChaveVoltar(u"PropostaComercial"_s);

    TEventBus::Default().Subscribe<iEventProposta>(
        this, [this](const std::shared_ptr<iEventProposta> &AEvent) { onResult(AEvent); });
    FormCreate();
    acImprimir->setEnabled(false);
}

std::shared_ptr<IModelEntidade> TViewPropostaConsideracao::Entidade()
{
    return FController->Model()->Entidade()->PropostaConsideracao();
}

void TViewPropostaConsideracao::ColetarParametros(IModelEntidade &AEntidade)
{
    AEntidade.Params(u"CODIGO"_s, FIDProposta.isEmpty() ? u"0"_s : FIDProposta);
}

void TViewPropostaConsideracao::SetEntidade()
{
    FIDProposta.clear();
    TViewTemplate::SetEntidade();
}

void TViewPropostaConsideracao::Search()
{
    TViewTemplate::Search();
    acExcluir->setEnabled(ChekRecord() && !LayoutCadastroEdit->isEnabled());
}

void TViewPropostaConsideracao::onResult(const std::shared_ptr<iEventProposta> &aEvent)
{
    FIDProposta = QString::number(aEvent->CodigoProposta());
    Search();
}

void TViewPropostaConsideracao::AntesDePostar()
{
    Entidade()->DataSet().FieldByName(u"COD_PROPOSTA"_s).SetValue(FIDProposta.toInt());
}

void TViewPropostaConsideracao::AoPesquisar(const QString &AColuna)
{
    Q_UNUSED(AColuna);
    TUtilsPesquisa::New()
        ->TipoPesquisa(PConsideracao)
        .ParamStatus(sInativo, false)
        .TituloPesquisa(u"Pesquisa de Considerações"_s)
        .InterfaceInstace(TExecuteInterface::New())
        .ExecuteOnCloseInt([this](const std::shared_ptr<iExecuteInterface> &AEscolha) {
            TDataSet &dados = Entidade()->DataSet();
            dados.FieldByName(u"COD_CONSIDERACAO"_s).SetValue(AEscolha->Codigo());
            dados.FieldByName(u"CONSIDERACAO"_s).SetValue(AEscolha->Descricao());
        })
        .Pesquisar();
}
