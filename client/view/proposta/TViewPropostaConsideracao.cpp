/*
 * Builds the page that lists the considerations of one proposal, with a required code field, a
 * search button beside it and a wrapping memo for the text. The page follows the proposal window's
 * "PropostaComercial" event and keeps that proposal's code as its parent parameter "CODIGO", which
 * it ties to the COD_PROPOSTA column. Its rows come from the model's proposal-consideration
 * entity.
 */
#include "view/proposta/TViewPropostaConsideracao.h"

#include "controller/TController.h"
#include "controller/events/iEvents.h"
#include "model/entities/IModelEntidade.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

TViewPropostaConsideracao::TViewPropostaConsideracao(QWidget *AParent) : TViewTemplateFilho(AParent)
{
    setObjectName(u"TViewPropostaConsideracao"_s);
    setWindowTitle(u"Considerações"_s);
    lblTitulo->setText(u"Proposta Comercial - Considerações"_s);
    SetTextosLista({{.Coluna = u"COD_CONSIDERACAO"_s}, {.Coluna = u"CONSIDERACAO"_s}});
    QWidget *codigo = CriarCampo({.Legenda = u"Cod Consideração *"_s, .Coluna = u"COD_CONSIDERACAO"_s,
                                  .Obrigatorio = true, .Hint = u"Codigo Consideração"_s,
                                  .Nome = u"edtCodConsideracao"_s});
    // A pick from the PConsideracao search puts its code into COD_CONSIDERACAO and its description
    // into CONSIDERACAO, so the memo is filled with the chosen text.
    DeclararEscolha(u"COD_CONSIDERACAO"_s,
                    {.Tipo = PConsideracao, .Titulo = u"Pesquisa de Considerações"_s,
                     .Colunas = {{TValorEscolha::Codigo, u"COD_CONSIDERACAO"_s},
                                 {TValorEscolha::Descricao, u"CONSIDERACAO"_s}}});
    BotaoAoLado(codigo, u"recConsideracao"_s, u"Pesquisar"_s, [this] { Escolher(u"COD_CONSIDERACAO"_s); })
        ->setToolTip(u"Buscar Funcionário Responsável"_s);
    CriarCampos({
        {.Legenda = u"Consideração"_s, .Coluna = u"CONSIDERACAO"_s, .Tipo = TTipoCampo::Memo,
         .Nome = u"mmConsideracao"_s},
    });
    // The wrap mode is only set when the field really is a plain text edit; otherwise the cast
    // gives null and nothing changes.
    if (auto *memo = qobject_cast<QPlainTextEdit *>(Campo(u"CONSIDERACAO"_s)))
        memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    // Each event's proposal code becomes the single value of "CODIGO", which IDProposta in the
    // header reads back.
    OuvirPai<iEventProposta>(u"PropostaComercial"_s, {u"CODIGO"_s}, [](const iEventProposta &AEvento) {
        return QStringList{QString::number(AEvento.CodigoProposta())};
    });
    ColunasDoPai({{u"COD_PROPOSTA"_s, u"CODIGO"_s}});
    FormCreate();
}

std::shared_ptr<IModelEntidade> TViewPropostaConsideracao::Entidade()
{
    return FController->Model()->Entidade()->PropostaConsideracao();
}
