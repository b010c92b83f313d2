/*
 * Builds the page that lists and edits the critical-analysis entries of one request. It declares
 * two fields: the analysis key, which may be typed or picked through a search dialog, and its free
 * text. The page takes the request's code from the parent's "Solicitacao" event and binds it to
 * its own COD_SOLICITACAO column. Every declaration comes before FormCreate, the constructor's
 * last step.
 */
#include "view/solicitacao/TViewSolicitacaoAnalise.h"

#include "controller/TController.h"
#include "controller/events/iEvents.h"
#include "model/entities/IModelEntidade.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

TViewSolicitacaoAnalise::TViewSolicitacaoAnalise(QWidget *AParent) : TViewTemplateFilho(AParent)
{
    setObjectName(u"TViewSolicitacaoAnalise"_s);
    setWindowTitle(u"Análise Crítica"_s);
    lblTitulo->setText(u"Solicitação - Análise Crítica"_s);
    SetTextosLista({{.Coluna = u"COD_ANALISE"_s}, {.Coluna = u"ANALISE_CRITICA"_s}});
    CriarCampos({
        {.Legenda = u"Análise Crítica *"_s, .Coluna = u"COD_ANALISE"_s, .Obrigatorio = true,
         .Hint = u"Análise Crítica"_s, .Nome = u"edtCodAnalise"_s},
        {.Legenda = u"Texto da análise"_s, .Coluna = u"ANALISE_CRITICA"_s, .Tipo = TTipoCampo::Memo,
         .Obrigatorio = true, .Hint = u"Análise Crítica"_s, .Nome = u"mmAnaliseCritica"_s, .Largura = 0},
    });
    // COD_ANALISE is the analysis' key (an integer column); its internal
    // code ("A01") is text and would be refused.
    DeclararEscolha(u"COD_ANALISE"_s,
                    {.Tipo = PAnalise, .Titulo = u"Pesquisa de Análise Crítica"_s,
                     .Colunas = {{TValorEscolha::Codigo, u"COD_ANALISE"_s},
                                 {TValorEscolha::Descricao, u"ANALISE_CRITICA"_s}}});
    // The code may be typed; the search button stands beside it.
    BotaoAoLado(Campo(u"COD_ANALISE"_s), u"recAnaliseCritica"_s, u"Pesquisar"_s, [this] { Escolher(u"COD_ANALISE"_s); })
        ->setToolTip(u"Busca de Análise Crítica"_s);
    // Long analysis texts wrap at the widget's edge instead of scrolling sideways.
    if (auto *memo = qobject_cast<QPlainTextEdit *>(Campo(u"ANALISE_CRITICA"_s)))
        memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // This is only a hint to input methods; Qt does not stop other characters from being typed.
    if (auto *edit = qobject_cast<QLineEdit *>(Campo(u"COD_ANALISE"_s)))
        edit->setInputMethodHints(Qt::ImhDigitsOnly);

    // The parameter key "CODIGO" must be spelled exactly as in ColunasDoPai below and in
    // IDSolicitacao in the header, which reads it back.
    OuvirPai<iEventSolicitacao>(u"Solicitacao"_s, {u"CODIGO"_s}, [](const iEventSolicitacao &AEvento) {
        return QStringList{QString::number(AEvento.CodigoSolicitacao())};
    });
    ColunasDoPai({{u"COD_SOLICITACAO"_s, u"CODIGO"_s}});
    FormCreate();
}

std::shared_ptr<IModelEntidade> TViewSolicitacaoAnalise::Entidade()
{
    return FController->Model()->Entidade()->SolicitacaoAnalise();
}
