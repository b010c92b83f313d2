/*
 * Child page listing one client's engineers. It takes its client from the "Cliente" event and ties
 * the ID_CLIENTE column to that client. The user picks an engineer in a search dialog, whose code
 * and name fill ID_ENGENHEIRO and NOME_ENGENHEIRO. The engineer's name label shows "Engenheiro"
 * until an engineer is chosen.
 */
#include "view/cadastros/TViewClientesEngenheiro.h"
#include "controller/TController.h"
#include "controller/events/iEvents.h"
#include "model/data/TDataSet.h"
#include "model/entities/IModelEntidade.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"

#include <QLabel>

using namespace Qt::StringLiterals;

TViewClientesEngenheiro::TViewClientesEngenheiro(QWidget *AParent) : TViewTemplateFilho(AParent)
{
    setObjectName(u"TViewClientesEngenheiro"_s);
    setWindowTitle(u"Cad Engenheiro"_s);
    lblTitulo->setText(u"Cadastro de Clientes - Engenheiro"_s);
    FParamsPesquisa = {u"CONSULTA"_s};
    SetTextosLista({{.Coluna = u"NOME_ENGENHEIRO"_s}});
    CriarCampos({
        {.Legenda = u"Engenheiro *"_s, .Coluna = u"ID_ENGENHEIRO"_s, .Tipo = TTipoCampo::Pesquisa,
         .Obrigatorio = true, .Hint = u"Buscar Engenheiro"_s, .Nome = u"edtEngenheiro"_s, .Largura = 0,
         .ColunaExibicao = u"NOME_ENGENHEIRO"_s, .Texto = u"Engenheiro"_s,
         .Escolha = {.Tipo = PEngenheiro, .Titulo = u"Pesquisa de Engenheiros"_s,
                     .Colunas = {{TValorEscolha::Codigo, u"ID_ENGENHEIRO"_s}, {TValorEscolha::Nome, u"NOME_ENGENHEIRO"_s}}}},
    });

    // The page always lists every engineer of its client.
    LayoutListaNavegacao->hide();
    // Each client event retitles the page. The event also returns the client code as the single
    // value for the IDCliente parameter named just before.
    OuvirPai<iEventCliente>(u"Cliente"_s, {u"IDCliente"_s}, [this](const iEventCliente &AEvento) {
        lblTitulo->setText(u"Cadastrando engenheiro para o cliente: "_s + AEvento.NomeCliente());
        return QStringList{QString::number(AEvento.CodigoCliente())};
    });
    // The entity's ID_CLIENTE column is matched to the IDCliente parameter taken from the event.
    ColunasDoPai({{u"ID_CLIENTE"_s, u"IDCliente"_s}});
    FormCreate();
    // Placed after FormCreate because it needs the name label, which is looked up under the
    // display column NOME_ENGENHEIRO.
    TViewCadastroApoio::TextoSemEscolha(qobject_cast<QLabel *>(Campo(u"NOME_ENGENHEIRO"_s)), Entidade()->DataSet(),
                                        u"Engenheiro"_s);
}

std::shared_ptr<IModelEntidade> TViewClientesEngenheiro::Entidade()
{
    return FController->Model()->Entidade()->ClientesEngenheiro();
}
