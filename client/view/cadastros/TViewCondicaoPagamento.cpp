/*
 * Payment-condition window with a status box. The constructor declares the fields, among them a
 * payment-form picker that offers only active forms and the standard status field, and lets the
 * list be filtered by STATUS. After FormCreate it puts placeholder text in the picker's name label
 * and wires the status box with LigarStatus; both need the widgets FormCreate builds.
 */
#include "view/cadastros/TViewCondicaoPagamento.h"
#include "controller/TController.h"
#include "model/data/TDataSet.h"
#include "model/entities/IModelEntidade.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "model/reports/TModelRelatorio.h"

#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

TViewCondicaoPagamento::TViewCondicaoPagamento(QWidget *AParent) : TViewCadastroStatus(AParent)
{
    setObjectName(u"TViewCondicaoPagamento"_s);
    setWindowTitle(u"Condição Pagamento"_s);
    lblTitulo->setText(u"Cadastro de Condições de Pagamento"_s);
    FParamsPesquisa = {u"CONSULTA"_s};
    // The list can be filtered on the STATUS column.
    UsarFiltroStatus(u"STATUS"_s);
    SetTextosLista({{.Coluna = u"CONDICAO_PAGAMENTO"_s}, {.Coluna = u"desc_Pagamento"_s}});
    CriarCampos({
        {.Legenda = u"Descrição da Condição do Pagamento *"_s, .Coluna = u"CONDICAO_PAGAMENTO"_s,
         .Obrigatorio = true, .Hint = u"Descrição da Condição do Pagamento"_s, .Nome = u"edtCondicao"_s,
         .Largura = 0},
        {.Legenda = u"Max Parcelas *"_s, .Coluna = u"MAX_PARCELA"_s, .Obrigatorio = true,
         .Hint = u"Número Maximo de Parcelas"_s, .Nome = u"edtMaxParcelas"_s},
        {.Legenda = u"Periodicidade"_s, .Coluna = u"PERIODICIDADE"_s, .Tipo = TTipoCampo::Combo,
         .Hint = u"Periodicidade"_s, .Itens = {u"MENSAL"_s}, .Nome = u"cbPeriodicidade"_s},
        {.Legenda = u"Forma de Pagamento*"_s, .Coluna = u"FORMA_PAGAMENTO"_s, .Tipo = TTipoCampo::Pesquisa,
         .Obrigatorio = true, .Hint = u"Pesquisar Forma de Pagamento"_s, .Nome = u"edtFormaPagamento"_s,
         .Largura = 0, .ColunaExibicao = u"desc_Pagamento"_s, .Texto = u"descrição forma de pagamento"_s,
         .Escolha = {.Tipo = PFormaPagamento, .Titulo = u"Pesquisa de Formas de Pagamento"_s, .Status = sAtivo,
                     .Colunas = {{TValorEscolha::Codigo, u"forma_pagamento"_s}, {TValorEscolha::Nome, u"desc_Pagamento"_s}}}},
        CampoStatus(),
    });
    FormCreate();
    // The placeholder shows until a payment form is chosen. The label is found under the display
    // column desc_Pagamento.
    TViewCadastroApoio::TextoSemEscolha(qobject_cast<QLabel *>(Campo(u"desc_Pagamento"_s)), Entidade()->DataSet(),
                                        u"descrição forma de pagamento"_s);
    // LigarStatus comes after FormCreate, so the box starts with the current row's status.
    LigarStatus();
}

std::shared_ptr<IModelEntidade> TViewCondicaoPagamento::Entidade()
{
    return FController->Model()->Entidade()->CondicaoPagamento();
}

void TViewCondicaoPagamento::acImprimirExecute()
{
    // Prints every condition; no parameter limits it to the current row.
    TModelRelatoriosFactory::New()->RelatorioCadCondicaoPagamento()->ShowReport();
}
