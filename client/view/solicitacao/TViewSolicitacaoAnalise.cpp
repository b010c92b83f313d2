#include "view/solicitacao/TViewSolicitacaoAnalise.h"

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
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

TViewSolicitacaoAnalise::TViewSolicitacaoAnalise(QWidget *AParent) : TViewTemplate(AParent)
{
    setObjectName(u"TViewSolicitacaoAnalise"_s);
    setWindowTitle(u"Análise Crítica"_s);
    lblTitulo->setText(u"Solicitação - Análise Crítica"_s);
    SetTextosLista({{.Coluna = u"COD_ANALISE"_s}, {.Coluna = u"ANALISE_CRITICA"_s}});
    QWidget *codigo = CriarCampo({.Legenda = u"Análise Crítica *"_s, .Coluna = u"COD_ANALISE"_s, .Obrigatorio = true,
                                  .Hint = u"Análise Crítica"_s, .Nome = u"edtCodAnalise"_s});
    // The search button stands beside the code.
    auto *grade = qobject_cast<QGridLayout *>(LayoutCadastroEdit->layout());
    int linha = 0, coluna = 0, linhas = 0, colunas = 0;
    grade->getItemPosition(grade->indexOf(codigo), &linha, &coluna, &linhas, &colunas);
    auto *pesquisar = new QToolButton(LayoutCadastroEdit);
    pesquisar->setObjectName(u"recAnaliseCritica"_s);
    pesquisar->setText(u"Pesquisar"_s);
    pesquisar->setToolTip(u"Busca de Análise Crítica"_s);
    pesquisar->setProperty("estilo", u"pesquisa"_s);
    pesquisar->setCursor(Qt::PointingHandCursor);
    grade->addWidget(pesquisar, linha, coluna + 1, Qt::AlignLeft);
    connect(pesquisar, &QToolButton::clicked, this, [this] { AoPesquisar(u"COD_ANALISE"_s); });
    CriarCampos({
        {.Legenda = u"Texto da análise"_s, .Coluna = u"ANALISE_CRITICA"_s, .Tipo = TTipoCampo::Memo,
         .Obrigatorio = true, .Hint = u"Análise Crítica"_s, .Nome = u"mmAnaliseCritica"_s, .Largura = 0},
    });
    if (auto *memo = qobject_cast<QPlainTextEdit *>(Campo(u"ANALISE_CRITICA"_s)))
        memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    if (auto *edit = qobject_cast<QLineEdit *>(codigo))
        edit->setInputMethodHints(Qt::ImhDigitsOnly);

    btnImprimir->hide();
    // "Voltar" is already connected to the back notification.
    AdicionarAcao(acVoltarForm, QString(), {});
    SetChaveVoltar(u"Solicitacao"_s);

    TEventBus::Default().Subscribe<iEventSolicitacao>(
        this, [this](const std::shared_ptr<iEventSolicitacao> &AEvent) { onResult(AEvent); });
    FormCreate();
    acImprimir->setEnabled(false);
}

std::shared_ptr<IModelEntidade> TViewSolicitacaoAnalise::Entidade()
{
    return FController->Model()->Entidade()->SolicitacaoAnalise();
}

void TViewSolicitacaoAnalise::ColetarParametros(IModelEntidade &AEntidade)
{
    AEntidade.Params(u"CODIGO"_s, FIDSolicitacao.isEmpty() ? u"0"_s : FIDSolicitacao);
}

void TViewSolicitacaoAnalise::SetEntidade()
{
    FIDSolicitacao.clear();
    TViewTemplate::SetEntidade();
}

void TViewSolicitacaoAnalise::Search()
{
    TViewTemplate::Search();
    acExcluir->setEnabled(ChekRecord() && !LayoutCadastroEdit->isEnabled());
}

void TViewSolicitacaoAnalise::onResult(const std::shared_ptr<iEventSolicitacao> &aEvent)
{
    FIDSolicitacao = QString::number(aEvent->CodigoSolicitacao());
    Search();
}

void TViewSolicitacaoAnalise::AntesDePostar()
{
    Entidade()->DataSet().FieldByName(u"COD_SOLICITACAO"_s).SetValue(FIDSolicitacao.toInt());
}

void TViewSolicitacaoAnalise::AoPesquisar(const QString &AColuna)
{
    Q_UNUSED(AColuna);
    TUtilsPesquisa::New()
        ->TipoPesquisa(PAnalise)
        .ParamStatus(sInativo, false)
        .TituloPesquisa(u"Pesquisa de Análise Crítica"_s)
        .InterfaceInstace(TExecuteInterface::New())
        .ExecuteOnCloseInt([this](const std::shared_ptr<iExecuteInterface> &AEscolha) {
            TDataSet &dados = Entidade()->DataSet();
            // COD_ANALISE is the analysis' key (an integer column); its
            // internal code ("A01") is text and would be refused.
            dados.FieldByName(u"COD_ANALISE"_s).SetValue(AEscolha->Codigo());
            dados.FieldByName(u"ANALISE_CRITICA"_s).SetValue(AEscolha->Descricao());
        })
        .Pesquisar();
}
