/*
 * Edits company assets in a register with an active status. The responsible person is chosen from
 * active employees: the code lands in RESPONSAVEL and the name in NOME_RESPONSAVEL. The label
 * bound to that name gets its caption through TextoSemEscolha once the form is built. A new asset
 * starts with purchase and registration dates of now and EMUSO off. Searches use the Consulta
 * parameter, and Print shows the asset report.
 */
#include "view/cadastros/TViewPatrimonio.h"
#include "controller/TController.h"
#include "model/data/TDataSet.h"
#include "model/entities/IModelEntidade.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "model/reports/TModelRelatorio.h"

#include <QLabel>
#include <QDateTime>

using namespace Qt::StringLiterals;

TViewPatrimonio::TViewPatrimonio(QWidget *AParent) : TViewCadastroStatus(AParent)
{
    setObjectName(u"TViewPatrimonio"_s);
    setWindowTitle(u"Patrimônio"_s);
    lblTitulo->setText(u"Cadastro de Patrimônios"_s);
    FParamsPesquisa = {u"Consulta"_s};
    UsarFiltroStatus(u"STATUS"_s);
    SetTextosLista({{.Coluna = u"OBJETO"_s}, {.Coluna = u"NOME_RESPONSAVEL"_s}, {.Coluna = u"COD_INTERNO"_s}});
    CriarCampos({
        {.Legenda = u"Código Interno *"_s, .Coluna = u"COD_INTERNO"_s, .Obrigatorio = true,
         .Hint = u"Código Interno"_s, .Nome = u"edtCodInterno"_s},
        {.Legenda = u"Data da Compra"_s, .Coluna = u"DATA_COMPRA"_s, .Tipo = TTipoCampo::Data,
         .Hint = u"Data da Compra"_s, .Nome = u"edtDataCompra"_s},
        {.Legenda = u"Série *"_s, .Coluna = u"SERIE"_s, .Obrigatorio = true, .Hint = u"Série"_s,
         .Nome = u"edtSerie"_s},
        {.Legenda = u"Objeto (Computador, Caixa de Isopor e etc...) *"_s, .Coluna = u"OBJETO"_s,
         .Obrigatorio = true, .Hint = u"Descrição do Objeto"_s, .Nome = u"edtObjeto"_s},
        {.Legenda = u"Categoria"_s, .Coluna = u"CATEGORIA"_s, .Hint = u"Categoria"_s, .Nome = u"edtCategoria"_s},
        {.Legenda = u"Modelo"_s, .Coluna = u"MODELO"_s, .Hint = u"Modelo"_s, .Nome = u"edtModelo"_s},
        {.Legenda = u"Responsável *"_s, .Coluna = u"RESPONSAVEL"_s, .Tipo = TTipoCampo::Pesquisa,
         .Obrigatorio = true, .Hint = u"Buscar Funcionário Responsável"_s, .Nome = u"edtResponsavel"_s,
         .ColunaExibicao = u"NOME_RESPONSAVEL"_s, .Texto = u"Responsável"_s,
         .Escolha = {.Tipo = PFuncionarios, .Titulo = u"Pesquisa de Funcionários"_s, .Status = sAtivo,
                     .Colunas = {{TValorEscolha::Codigo, u"RESPONSAVEL"_s}, {TValorEscolha::Nome, u"NOME_RESPONSAVEL"_s}}}},
        {.Legenda = u"Departamento *"_s, .Coluna = u"DEPARTAMENTO"_s, .Obrigatorio = true,
         .Hint = u"Departamento"_s, .Nome = u"edtDepartamento"_s},
        {.Legenda = u"Conservação"_s, .Coluna = u"CONSERVACAO"_s, .Hint = u"Conservação"_s,
         .Nome = u"edtConservacao"_s},
        {.Legenda = u"Nº NFe Compra "_s, .Coluna = u"NFE_COMPRA"_s, .Hint = u"Nº NFe Compra"_s,
         .Nome = u"edtNfeCompra"_s},
        {.Legenda = u"Custo Ult. Compra *"_s, .Coluna = u"CUSTO_ULTIMA_COMPRA"_s, .Obrigatorio = true,
         .Hint = u"Custo da Última compra"_s, .Nome = u"edtCustoUltimaCompra"_s},
        {.Legenda = u"Custo Atual *"_s, .Coluna = u"CUSTO_ATUAL"_s, .Obrigatorio = true, .Hint = u"Custo Atual"_s,
         .Nome = u"edtCustoAtual"_s},
        CampoStatus(),
    });
    FormCreate();
    // This runs after FormCreate and finds the widget by its display column. qobject_cast gives
    // null if that widget is not a QLabel.
    TViewCadastroApoio::TextoSemEscolha(qobject_cast<QLabel *>(Campo(u"NOME_RESPONSAVEL"_s)), Entidade()->DataSet(),
                                        u"Responsável"_s);
    LigarStatus();
}

std::shared_ptr<IModelEntidade> TViewPatrimonio::Entidade()
{
    return FController->Model()->Entidade()->Patrimonio();
}

void TViewPatrimonio::acNovoExecute()
{
    // The base step comes first, so the fields below are written into the new row.
    TViewCadastroStatus::acNovoExecute();
    TDataSet &dados = Entidade()->DataSet();
    // The time is read once so both dates get the same instant. The purchase date stays editable
    // through its date field.
    const QDateTime agora = QDateTime::currentDateTime();
    dados.FieldByName(u"DATA_COMPRA"_s).SetAsDateTime(agora);
    dados.FieldByName(u"DATA_CADASTRO"_s).SetAsDateTime(agora);
    // EMUSO has no field on this form, so the new row gets its value only here.
    dados.FieldByName(u"EMUSO"_s).SetAsBoolean(false);
}

void TViewPatrimonio::acImprimirExecute()
{
    // Prints the asset report from a new factory, taking nothing from the current row.
    TModelRelatoriosFactory::New()->RelatorioCadPatrimonio()->ShowReport();
}
