/*
 * Builds the page that lists one dispatch's assets. It has a required asset search and a required
 * exit date, and it is tied to the dispatch window through the Expedicao event. The dispatch code
 * from the event becomes the page's Consulta parameter, and that parameter fills EXPEDICAO_SAIDA.
 * A new row gets the current time in both of its date columns. An inserted row also records the
 * logged-in user before the base class posts it.
 */
#include "view/expedicao/TViewSaidaPatrimonio.h"

#include "controller/TController.h"
#include "controller/events/iEvents.h"
#include "model/data/TDataSet.h"
#include "model/data/TField.h"
#include "model/entities/IModelEntidade.h"
#include "model/entities/TEntidadeAmbiente.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "view/cadastros/TViewCadastroApoio.h"
#include "view/proposta/TViewAuxiliar.h"

#include <QDateTime>
#include <QLabel>

using namespace Qt::StringLiterals;

TViewSaidaPatrimonio::TViewSaidaPatrimonio(QWidget *AParent) : TViewTemplateFilho(AParent)
{
    setObjectName(u"TViewSaidaPatrimonio"_s);
    setWindowTitle(u"Saída de Patrimônio"_s);
    lblTitulo->setText(u"Saída de Patrimônio"_s);
    SetTextosLista({{.Coluna = u"objeto"_s},
                    {.Coluna = u"Categoria"_s, .Prefixo = u"Categoria: "_s},
                    {.Coluna = u"COD_INTERNO"_s, .Prefixo = u"Código Interno: "_s}});
    // The search field shows the chosen asset through the display column "objeto", which is the
    // same column the list's first line uses. The search is opened with Status sAtivo and Ativo =
    // false as its filter.
    CriarCampos({
        // Status "0": only the assets that are not out with a dispatch.
        {.Legenda = u"Patrimônio *"_s, .Coluna = u"PATRIMONIO"_s, .Tipo = TTipoCampo::Pesquisa, .Obrigatorio = true,
         .Hint = u"Buscar Patrimônios"_s, .Nome = u"edtPatrimonio"_s, .Largura = 0, .ColunaExibicao = u"objeto"_s,
         .Texto = u"Escolha o patrimônio"_s,
         .Escolha = {.Tipo = PPatrimonio, .Titulo = u"Pesquisa de Patrimônios"_s, .Status = sAtivo, .Ativo = false,
                     .Colunas = {{TValorEscolha::Codigo, u"PATRIMONIO"_s}, {TValorEscolha::Nome, u"objeto"_s}}}},
        {.Legenda = u"Data Saída *"_s, .Coluna = u"DATA_SAIDA"_s, .Tipo = TTipoCampo::Data, .Obrigatorio = true,
         .Hint = u"Data da Saída"_s, .Nome = u"edtDataSaida"_s},
    });
    // The button's hint names the search; the required-field message names the field.
    Campo(u"PATRIMONIO"_s)->setProperty("Hint", u"Patrimônio"_s);
    // The search button gets its own object name and hint, separate from the field's
    // required-field hint set just above.
    TViewAuxiliar::NomearPesquisa(LayoutCadastroEdit, u"Buscar Patrimônios"_s, u"btnPesquisarPatrimonio"_s);

    // Each Consulta event from the Expedicao parent becomes a one-element parameter list holding
    // the dispatch code as text. For example, code 42 gives "42".
    OuvirPai<iEventExpedicao>(u"Expedicao"_s, {u"Consulta"_s}, [](const iEventExpedicao &AEvento) {
        return QStringList{QString::number(AEvento.CodigoExpedicao())};
    });
    // Maps the parent's Consulta value onto the EXPEDICAO_SAIDA column of this page's rows.
    ColunasDoPai({{u"EXPEDICAO_SAIDA"_s, u"Consulta"_s}});
    FormCreate();
    // Runs after FormCreate. The "objeto" label shows "Escolha o patrimônio" while the dataset has
    // no asset chosen.
    TViewCadastroApoio::TextoSemEscolha(qobject_cast<QLabel *>(Campo(u"objeto"_s)), Entidade()->DataSet(),
                                        u"Escolha o patrimônio"_s);
}

std::shared_ptr<IModelEntidade> TViewSaidaPatrimonio::Entidade()
{
    return FController->Model()->Entidade()->ExpedicaoPatrimonio();
}

void TViewSaidaPatrimonio::ColetarParametros(IModelEntidade &AEntidade)
{
    // Base parameters come first. Serie is added on top of them.
    TViewTemplateFilho::ColetarParametros(AEntidade);
    // Every asset of the dispatch, whatever its serial.
    AEntidade.Params(u"Serie"_s, u"%%"_s);
}

void TViewSaidaPatrimonio::acNovoExecute()
{
    TViewTemplateFilho::acNovoExecute();
    TDataSet &dados = Entidade()->DataSet();
    const QDateTime agora = QDateTime::currentDateTime();
    // Both stamps take the same instant, so DATACADASTRO and DATA_SAIDA start equal. DATA_SAIDA
    // stays editable in its date field.
    dados.FieldByName(u"DATACADASTRO"_s).SetAsDateTime(agora);
    dados.FieldByName(u"DATA_SAIDA"_s).SetAsDateTime(agora);
}

void TViewSaidaPatrimonio::AntesDePostar()
{
    TDataSet &dados = Entidade()->DataSet();
    // Only an inserted row records who made the exit. An edit leaves USUARIO_SAIDA as it was
    // stored.
    if (dados.State() == TDataSetState::dsInsert)
        dados.FieldByName(u"USUARIO_SAIDA"_s).SetAsInteger(TEntidadeAmbiente::UsuarioLogado());
    // EXPEDICAO_SAIDA from the dispatch that opened the page.
    TViewTemplateFilho::AntesDePostar();
}
