#include "view/config/TViewConfiguracaoGerais.h"

#include "controller/TController.h"
#include "model/entities/IModelEntidade.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

TViewConfiguracaoGerais::TViewConfiguracaoGerais(QWidget *AParent)
    : TViewTemplate(AParent)
{
    setObjectName(u"TViewConfiguracaoGerais"_s);
    setWindowTitle(u"Configurações Gerais do Sistema"_s);
    lblTitulo->setText(u"Configurações Gerais do Sistema"_s);
    SetTextosLista({{.Coluna = u"EMPRESA"_s}, {.Coluna = u"PROPOSTA_EMAIL"_s, .Prefixo = u"E-mail: "_s}});
    CriarCampos({
        {.Legenda = u"Proposta - Telefone"_s, .Coluna = u"PROPOSTA_TELEFONE"_s, .Nome = u"edtPropostaTelefone"_s},
        {.Legenda = u"Proposta - E-mail"_s, .Coluna = u"PROPOSTA_EMAIL"_s, .Nome = u"edtPropostaEmail"_s},
        {.Legenda = u"Proposta - Cidade"_s, .Coluna = u"PROPOSTA_CIDADE"_s, .Nome = u"edtPropostaCidade"_s},
        {.Legenda = u"Solicitação - Declaração"_s, .Coluna = u"SOLICITACAO_DECLARACAO"_s,
         .Tipo = TTipoCampo::Memo, .Nome = u"mmSolicitacaoDeclaracao"_s},
        {.Legenda = u"Revisão - FO-47 "_s, .Coluna = u"FO_047"_s, .Nome = u"edtFO047"_s},
        {.Legenda = u"Revisão - FO-47 Assinatura"_s, .Coluna = u"FO_047_ASSINATURTA"_s, .Nome = u"edtFO047Assinatura"_s},
        {.Legenda = u"Revisão - FO-47 Valor Ponto"_s, .Coluna = u"FO_047_VALOR_PONTO"_s, .Nome = u"edtFO047ValorPonto"_s},
        {.Legenda = u"Revisão - FO-47 Valor Total"_s, .Coluna = u"FO_047_VALOR_TOTAL"_s, .Nome = u"edtFO047ValorTotal"_s},
        {.Legenda = u"Revisão - FO-47 Valor Un."_s, .Coluna = u"FO_047_VALOR_UNITARIO"_s, .Nome = u"edtFO047ValorUnitario"_s},
        {.Legenda = u"Revisão - FO-49"_s, .Coluna = u"FO_049_REV"_s, .Nome = u"edtFO049"_s},
        {.Legenda = u"Revisão - FO-49A"_s, .Coluna = u"FO_049_A_REV"_s, .Nome = u"edtFO049A"_s},
        {.Legenda = u"Revisão - FO005"_s, .Coluna = u"FO_005_REV"_s, .Nome = u"edtFO005"_s},
        {.Legenda = u"Revisão - FO102A"_s, .Coluna = u"FO_102A_REV"_s, .Nome = u"edtFO102A"_s},
        {.Legenda = u"Revisão - FO102B"_s, .Coluna = u"FO_102B_REV"_s, .Nome = u"edtFO102B"_s},
        {.Legenda = u"Revisão - FO102C"_s, .Coluna = u"FO_102C_REV"_s, .Nome = u"edtFO102C"_s},
        {.Legenda = u"Revisão - FO102D"_s, .Coluna = u"FO_102D_REV"_s, .Nome = u"edtFO102D"_s},
        {.Legenda = u"Revisão - FO-49 Declaração"_s, .Coluna = u"FO_049_DECLARACAO_REV"_s, .Nome = u"edtFO049Declaracao"_s},
        {.Legenda = u"Revisão - FO-49 Incerteza"_s, .Coluna = u"FO_049_INCERTEZA_REV"_s, .Nome = u"edtFO049Incerteza"_s},
        {.Legenda = u"Empresa"_s, .Coluna = u"EMPRESA"_s, .Nome = u"edtEmpresa"_s, .Largura = 0},
    });
    // Only row 1 is ever listed: a new row would never be seen again.
    for (QToolButton *button : {btnNovo, btnExcluir, btnImprimir})
        button->hide();
    // The search text plays no part in finding that row.
    edtPesquisa->hide();
    for (QToolButton *button : findChildren<QToolButton *>())
        if (button->defaultAction() == acPesquisar)
            button->hide();
    FormCreate();
}

std::shared_ptr<IModelEntidade> TViewConfiguracaoGerais::Entidade()
{
    return FController->Model()->Entidade()->Configuracao();
}

void TViewConfiguracaoGerais::ColetarParametros(IModelEntidade &AEntidade)
{
    AEntidade.Params(u"CODIGO"_s, u"1"_s);
}
