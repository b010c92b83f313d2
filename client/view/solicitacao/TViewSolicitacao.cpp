/*
 * Builds the request window: a list filtered by date and by an "in collection" choice, an edit
 * page with searches for client, proposal, payment form and engineer, and a side column of twelve
 * actions. Choosing a proposal on a new request fills the client, and changing the client clears
 * the engineer. FCopiarProposta follows COPIARPROPOSTA of the current row and, with PROPOSTA "N",
 * makes "Ponto de Coleta" import the proposal's points in the background instead of opening them.
 * Saving an edit that changes the proposal asks first and then swaps it through TrocarProposta.
 * Imports and copies share the window's one background task, guarded by Ocupado.
 */
#include "view/solicitacao/TViewSolicitacao.h"

#include "controller/TController.h"
#include "controller/TControllerThread.h"
#include "controller/events/iControllerEvents.h"
#include "controller/forms/TControllerFormsByEvents.h"
#include "dialogs/TVKMessageDlg.h"
#include "model/data/TDataSet.h"
#include "model/data/TField.h"
#include "model/entities/IModelEntidade.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "model/utils/solicitacao/iModelUtilsSolicitacao.h"
#include "report/TControllerImpressao.h"
#include "utils/TUtilsInputMensagem.h"
#include "utils/validation/TUtilsFactory.h"
#include "view/proposta/TViewAuxiliar.h"
#include "view/proposta/TViewProgresso.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QTabWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Each title is used both as the task message and as the title of the notice shown when that
// operation ends.
const QString kTituloCopia = u"Salvar como - Solicitação"_s;
const QString kTituloImportacao = u"Importação da proposta para solicitação"_s;

// An OK-only notice with an empty question line, used for results and warnings alike.
void Aviso(const QString &ATitulo, const QString &ACorpo, TIcon AIcone)
{
    TVKMessageDlg::New()->MsgTitle(ATitulo).MsgQuestion(QString()).MsgBody(ACorpo).MsgIcon(AIcone).MsgType(TyOK)
        .DisplayMessage();
}

} // namespace

TViewSolicitacao::TViewSolicitacao(QWidget *AParent) : TViewTemplate(AParent)
{
    setObjectName(u"TViewSolicitacao"_s);
    setWindowTitle(u"Solicitação"_s);
    lblTitulo->setText(u"Solicitação de Ensaios"_s);
    FParamsPesquisa = {u"Consulta"_s};
    UsarFiltroData(true);
    // TODAS sends "%%" and EM COLETA sends "1" as the EmColeta parameter of the list search.
    UsarFiltroCombo({.Legenda = u"Coleta"_s, .Parametro = u"EmColeta"_s,
                     .Opcoes = {{u"TODAS"_s, u"%%"_s}, {u"EM COLETA"_s, u"1"_s}}});
    SetTextosLista({{.Coluna = u"Razao_Social"_s},
                    {.Coluna = u"CNPJ"_s},
                    {.Coluna = u"NUMERO_SOLICIT"_s},
                    {.Coluna = u"QTD_AMOSTRA"_s, .Prefixo = u"QTD Amostras: "_s},
                    {.Coluna = u"NOME_ENGENHEIRO"_s, .Prefixo = u"Engenheiro: "_s},
                    {.Coluna = u"DATA"_s, .Prefixo = u"Data Solicitação: "_s}});
    // Picking a client clears the engineer through EsquecerEngenheiro; picking a proposal calls
    // ClienteDaProposta, which fills the client only on insert; the engineer search first asks
    // TemCliente and searches with Cliente() as its key.
    CriarCampos({
        {.Legenda = u"Data Solicitação"_s, .Coluna = u"DATA"_s, .Tipo = TTipoCampo::Data, .Nome = u"edtDataSolicitaca"_s},
        {.Legenda = u"Número Solicitação *"_s, .Coluna = u"NUMERO_SOLICIT"_s, .Obrigatorio = true,
         .Hint = u"Número Solicitação"_s, .Nome = u"edtNumeroSolicitacao"_s},
        {.Legenda = u"Cliente *"_s, .Coluna = u"SOLICIT_CLIENTE"_s, .Tipo = TTipoCampo::Pesquisa, .Obrigatorio = true,
         .Hint = u"Pesquisar Cliente"_s, .Nome = u"edtCliente"_s, .ColunaExibicao = u"Razao_Social"_s,
         .Texto = u"Escolha o cliente"_s,
         .Escolha = {.Tipo = PClientes, .Titulo = u"Pesquisa de clientes"_s,
                     .Colunas = {{TValorEscolha::Codigo, u"SOLICIT_CLIENTE"_s},
                                 {TValorEscolha::Nome, u"Razao_Social"_s},
                                 {TValorEscolha::Campo2, u"CONTATO"_s}},
                     .Depois = [this](const auto &) { EsquecerEngenheiro(); }}},
        {.Legenda = u"Cód. Interno"_s, .Coluna = u"COD_INTERNO"_s, .Tipo = TTipoCampo::Rotulo, .Nome = u"lblCodInterno"_s},
        {.Legenda = u"Proposta Comercial"_s, .Coluna = u"COD_PROPOSTA_COMERCIAL"_s, .Tipo = TTipoCampo::Pesquisa,
         .Hint = u"Pesquisar Proposta Comercial"_s, .Nome = u"edtID_Proposta"_s, .ColunaExibicao = u"PROP_COMERCIAL"_s,
         .Texto = u"Sem proposta"_s,
         .Escolha = {.Tipo = PProposta, .Titulo = u"Pesquisa de proposta comercial"_s,
                     .Colunas = {{TValorEscolha::Codigo, u"COD_PROPOSTA_COMERCIAL"_s},
                                 {TValorEscolha::Nome, u"PROP_COMERCIAL"_s},
                                 {TValorEscolha::Campo1, u"DIST_APRO_LAB"_s},
                                 {TValorEscolha::Campo2, u"QTD_AMOSTRA"_s}},
                     .Depois = [this](const auto &AEscolha) { ClienteDaProposta(*AEscolha); }}},
        {.Legenda = QString(), .Coluna = u"COPIARPROPOSTA"_s, .Tipo = TTipoCampo::Check, .Nome = u"ckCopiarProposta"_s,
         .Texto = u"Copiar Proposta? \"Não\""_s},
        {.Legenda = u"Uso Previsto"_s, .Coluna = u"USO_PREVISTO"_s, .Hint = u"Buscar Matriz"_s, .Nome = u"edtUso_Previsto"_s},
        {.Legenda = u"Exigência"_s, .Coluna = u"EXIGENCIA"_s, .Hint = u"Buscar Matriz"_s, .Nome = u"edtExigencia"_s},
        {.Legenda = u"Distância"_s, .Coluna = u"DIST_APRO_LAB"_s, .Hint = u"Buscar Matriz"_s, .Nome = u"edtDist_Apro_Lab"_s},
        {.Legenda = u"Amostragem"_s, .Coluna = u"AMOSTRAGEM"_s, .Hint = u"Buscar Matriz"_s, .Nome = u"edtAmostragem"_s},
        {.Legenda = u"Qtd. Amostra"_s, .Coluna = u"QTD_AMOSTRA"_s, .Hint = u"Buscar Matriz"_s, .Nome = u"edtQtd_Amostra"_s},
        {.Legenda = u"Prazo para Coleta"_s, .Coluna = u"PRAZO_COLETA"_s, .Hint = u"Buscar Matriz"_s,
         .Nome = u"edtPrazo_Coleta"_s},
        {.Legenda = u"Realização dos Ensaios"_s, .Coluna = u"REALIZA_ENSAIOS"_s, .Hint = u"Buscar Matriz"_s,
         .Nome = u"edtRealiza_Ensaios"_s},
        {.Legenda = u"Forma de entrega dos relatórios"_s, .Coluna = u"FORMA_ENTREGA_REL"_s, .Hint = u"Buscar Matriz"_s,
         .Nome = u"edtForma_Entrega_Rel"_s},
        {.Legenda = u"Agendamento"_s, .Coluna = u"AGENDAMENTO"_s, .Hint = u"Buscar Matriz"_s, .Nome = u"edtAgendamento"_s},
        {.Legenda = u"Responsável pelo atendimento"_s, .Coluna = u"RESPONSAVEL_ATENDIMENTO"_s, .Hint = u"Buscar Matriz"_s,
         .Nome = u"edtResponsavel_Atendimento"_s},
        {.Legenda = u"Valor total"_s, .Coluna = u"VALOR_TOTAL"_s, .Hint = u"Buscar Matriz"_s, .Nome = u"edtValor_Total"_s},
        {.Legenda = u"Contato"_s, .Coluna = u"CONTATO"_s, .Hint = u"Buscar Matriz"_s, .Nome = u"edtContato"_s},
        {.Legenda = u"Forma Pagamento *"_s, .Coluna = u"COD_FORMA_PAGAMENTO"_s, .Tipo = TTipoCampo::Pesquisa,
         .Obrigatorio = true, .Hint = u"Pesquisar Forma de Pagamento"_s, .Nome = u"edtFormaPagamento"_s,
         .ColunaExibicao = u"FORMA_PAGAMENTO"_s, .Texto = u"Escolha a forma de pagamento"_s,
         .Escolha = {.Tipo = PFormaPagamento, .Titulo = u"Pesquisa de forma de pagamento"_s, .Status = sAtivo,
                     .Colunas = {{TValorEscolha::Codigo, u"COD_FORMA_PAGAMENTO"_s},
                                 {TValorEscolha::Nome, u"FORMA_PAGAMENTO"_s}}}},
        {.Legenda = u"Engenheiro"_s, .Coluna = u"ID_ENGENHEIRO"_s, .Tipo = TTipoCampo::Pesquisa, .Obrigatorio = true,
         .Hint = u"Pesquisar Engenheiro"_s, .Nome = u"edtEngenheiro"_s, .ColunaExibicao = u"NOME_ENGENHEIRO"_s,
         .Texto = u"Escolha o engenheiro"_s,
         // Only the engineers of the request's client, so a client comes first.
         .Escolha = {.Tipo = PClientesEngenheiro, .Titulo = u"Pesquisa de Engenheiro"_s,
                     .Colunas = {{TValorEscolha::Codigo, u"ID_ENGENHEIRO"_s},
                                 {TValorEscolha::Nome, u"NOME_ENGENHEIRO"_s}},
                     .Antes = [this] { return TemCliente(); },
                     .IdPesquisa = [this] { return Cliente(); }}},
        {.Legenda = u"Forma de autorização do cliente"_s, .Coluna = u"FORMA_AUT_CLIENTE"_s, .Tipo = TTipoCampo::Memo,
         .Hint = u"Observação"_s, .Nome = u"mmForma_Aut_Cliente"_s},
        {.Legenda = u"Resultado da avaliação"_s, .Coluna = u"RESULTADO_AVALIACAO"_s, .Tipo = TTipoCampo::Memo,
         .Hint = u"Observação"_s, .Nome = u"mmResultado_Avaliacao"_s},
        {.Legenda = u"Observação"_s, .Coluna = u"OBS"_s, .Tipo = TTipoCampo::Memo, .Hint = u"Observação"_s,
         .Nome = u"mmObs"_s, .Largura = 0},
    });
    // Renames a label only when it is found under the edit layout; a missing label is skipped.
    const auto renomear = [this](const QString &ADe, const QString &APara) {
        if (auto *rotulo = LayoutCadastroEdit->findChild<QLabel *>(ADe))
            rotulo->setObjectName(APara);
    };
    renomear(u"lblRazao_Social"_s, u"lblRazaoSocial"_s);
    renomear(u"lblFORMA_PAGAMENTO"_s, u"lblForma_Pagamento"_s);
    renomear(u"lblNOME_ENGENHEIRO"_s, u"lblEngenheiro"_s);
    renomear(u"lblPROP_COMERCIAL"_s, u"edtPropostaComecial"_s);
    TViewAuxiliar::NomearPesquisa(LayoutCadastroEdit, u"Pesquisar Cliente"_s, u"recCliente"_s);
    TViewAuxiliar::NomearPesquisa(LayoutCadastroEdit, u"Pesquisar Proposta Comercial"_s, u"rcProposta"_s);
    TViewAuxiliar::NomearPesquisa(LayoutCadastroEdit, u"Pesquisar Forma de Pagamento"_s, u"rcFomaPagamento"_s);
    TViewAuxiliar::NomearPesquisa(LayoutCadastroEdit, u"Pesquisar Engenheiro"_s, u"rcEngenheiro"_s);
    // The input hints are set only when these fields are line edits; otherwise qobject_cast gives
    // null and nothing changes.
    if (auto *valor = qobject_cast<QLineEdit *>(Campo(u"VALOR_TOTAL"_s)))
        valor->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    if (auto *quantidade = qobject_cast<QLineEdit *>(Campo(u"QTD_AMOSTRA"_s)))
        quantidade->setInputMethodHints(Qt::ImhDigitsOnly);

    // The check box is kept because AntesDePostar reads it and acSalvarExecute sets it.
    ckCopiarProposta = qobject_cast<QCheckBox *>(Campo(u"COPIARPROPOSTA"_s));
    // Both a click and setChecked fire toggled when the state changes, so the caption and
    // FCopiarProposta follow either one.
    connect(ckCopiarProposta, &QCheckBox::toggled, this, [this](bool AMarcado) {
        AtualizarLegendaCopiar(AMarcado);
        FCopiarProposta = AMarcado;
    });

    // The common print button is hidden; the nine printouts in the side column take its place.
    btnImprimir->hide();
    CriarBotoesLaterais();
    Progress = TViewAuxiliar::Progresso(this, u"Progress"_s);

    RegistrarVoltar(u"Solicitacao"_s);
    FormCreate();
    // The import is offered for the selected row only: the flag follows it.
    connect(&Entidade()->DataSet(), &TDataSet::currentRowChanged, this, [this](int) {
        // A non-zero COPIARPROPOSTA turns the flag on; e.g. 1 gives true and 0 gives false.
        FCopiarProposta = TViewAuxiliar::Inteiro(Entidade()->DataSet(), u"COPIARPROPOSTA"_s) != 0;
    });
    // Read once right after connecting, so the flag also matches the row shown before any row
    // change.
    FCopiarProposta = TViewAuxiliar::Inteiro(Entidade()->DataSet(), u"COPIARPROPOSTA"_s) != 0;
}

void TViewSolicitacao::AtualizarLegendaCopiar(bool AMarcado)
{
    ckCopiarProposta->setText(AMarcado ? u"Copiar proposta? \"Sim\""_s : u"Copiar proposta? \"Não\""_s);
}

void TViewSolicitacao::CriarBotoesLaterais()
{
    // The twelve buttons stand in a column beside the list: the three ways
    // on, then the printouts.
    ColunaLateral(150, 5);
    // imprimir turns a report method of iControllerImpressao into a button handler; CodigoAtual is
    // read on each click, so every printout uses the row current at that moment as parameter
    // "Codigo".
    const auto imprimir = [this](void (iControllerImpressao::*ARelatorio)()) {
        return [this, ARelatorio] {
            auto impressao = TControllerImpressao::New();
            (impressao->ParamByValue(u"Codigo"_s, CodigoAtual()).*ARelatorio)();
        };
    };
    // The ways on come in this order: Análise Crítica, Copiar Solicitação, then Ponto de Coleta
    // marked as primary.
    AcaoLateral(acAdicional1, u"acAdicional1"_s, u"Análise Crítica"_s, QString(), [this] { acAdicional1Execute(); });
    AcaoLateral(acAdicional3, u"acAdicional3"_s, u"Copiar Solicita."_s, u"Copiar Solicitação"_s, [this] { acAdicional3Execute(); });
    AcaoLateral(acAdicional2, u"acAdicional2"_s, u"Ponto de Coleta"_s, QString(), [this] { acAdicional2Execute(); },
         u"primario"_s);
    // A gap between the ways on and the printouts.
    SeparadorLateral();
    AcaoLateral(acImprimirFO1002B, u"acImprimirFO1002B"_s, u"FO102B"_s, QString(), imprimir(&iControllerImpressao::FO102B));
    AcaoLateral(acImprimirFO1002A, u"acImprimirFO1002A"_s, u"FO102A"_s, QString(), imprimir(&iControllerImpressao::FO102A));
    AcaoLateral(acImprimirFO49AIn, u"acImprimirFO49AIn"_s, u"FO49A Inc."_s, QString(),
         imprimir(&iControllerImpressao::FO049AIncerteza));
    AcaoLateral(acImprimirFO49Dec, u"acImprimirFO49Dec"_s, u"FO49 Dec."_s, QString(),
         imprimir(&iControllerImpressao::FO049Declaracao));
    AcaoLateral(acImprimirFO49A, u"acImprimirFO49A"_s, u"FO49A"_s, QString(), imprimir(&iControllerImpressao::FO049A));
    AcaoLateral(acImprimirFO005, u"acImprimirFO005"_s, u"FO005"_s, QString(), imprimir(&iControllerImpressao::FO005));
    AcaoLateral(acImprimirFO49, u"acImprimirFO49"_s, u"FO49"_s, QString(), imprimir(&iControllerImpressao::FO049));
    AcaoLateral(acImprimirFO1002C, u"acImprimirFO1002C"_s, u"FO102C"_s, QString(), imprimir(&iControllerImpressao::FO102C));
    AcaoLateral(acImprimirFO1002D, u"acImprimirFO1002D"_s, u"FO102D"_s, QString(), imprimir(&iControllerImpressao::FO102D));
}

std::shared_ptr<IModelEntidade> TViewSolicitacao::Entidade()
{
    return FController->Model()->Entidade()->Solicitacao();
}

QString TViewSolicitacao::CodigoAtual()
{
    // CODIGO of the current row as text; callers needing a number convert it with toInt, which
    // gives 0 for empty text.
    return TViewAuxiliar::Texto(Entidade()->DataSet(), u"CODIGO"_s);
}

void TViewSolicitacao::Search()
{
    // The flag is refreshed after the base search because the reload can change the current row
    // and its COPIARPROPOSTA.
    TViewTemplate::Search();
    FCopiarProposta = TViewAuxiliar::Inteiro(Entidade()->DataSet(), u"COPIARPROPOSTA"_s) != 0;
}

void TViewSolicitacao::acNovoExecute()
{
    // The base insert runs first so the new row exists before DATA is set to now and the focus
    // moves to the number.
    TViewTemplate::acNovoExecute();
    Entidade()->DataSet().FieldByName(u"DATA"_s).SetValue(QDateTime::currentDateTime());
    Campo(u"NUMERO_SOLICIT"_s)->setFocus();
}

void TViewSolicitacao::acEditarExecute()
{
    // The proposal held before editing is kept so acSalvarExecute can tell whether it changed.
    FOldIdProposta = TViewAuxiliar::Inteiro(Entidade()->DataSet(), u"COD_PROPOSTA_COMERCIAL"_s);
    TViewTemplate::acEditarExecute();
}

void TViewSolicitacao::AntesDePostar()
{
    // Only new requests: a checked box writes PROPOSTA "N", which acAdicional2Execute reads to
    // import, and an unchecked one "S"; edits keep their value.
    if (FTStateTabela == TSInsert)
        Entidade()->DataSet().FieldByName(u"PROPOSTA"_s).SetValue(ckCopiarProposta->isChecked() ? u"N"_s : u"S"_s);
}

void TViewSolicitacao::acSalvarExecute()
{
    // Inserts and any other state save the usual way; only an edit checks for a change of
    // proposal.
    if (FTStateTabela != TSEdit) {
        TViewTemplate::acSalvarExecute();
        return;
    }
    // Required fields are checked first; when Executar reports a failure nothing is saved.
    if (!Executar([this] { FController->Utils()->ValidFields()->CheckFilds(LayoutCadastroEdit); }))
        return;
    // Flush before reading so the proposal just chosen is compared, not the one stored in the row.
    Binder()->Flush();
    TDataSet &dados = Entidade()->DataSet();
    const int proposta = dados.FieldByName(u"COD_PROPOSTA_COMERCIAL"_s).AsInteger();
    // The question is asked only when the proposal differs from FOldIdProposta; e.g. 7 before and
    // 9 now asks, 7 and 7 saves at once. Declining also saves the usual way, keeping the new
    // proposal.
    const bool trocar = proposta != FOldIdProposta
        && TVKMessageDlg::New()
               ->MsgTitle(u"Alteração de proposta"_s)
               .MsgQuestion(u"Deseja mudar a proposta?"_s)
               .MsgBody(u"Ao mudar a proposta o sistema irá apagar os pontos e parâmetros anterior. Deseja continuar?"_s)
               .MsgIcon(TiQuestion)
               .MsgType(TyQuestion)
               .DisplayQuestion();
    if (!trocar) {
        TViewTemplate::acSalvarExecute();
        return;
    }

    // Marks the request for import: the check box, which also sets FCopiarProposta, the
    // COPIARPROPOSTA column and PROPOSTA "N" together make "Ponto de Coleta" import the new
    // proposal's points.
    ckCopiarProposta->setChecked(true);
    Binder()->Flush();
    dados.FieldByName(u"COPIARPROPOSTA"_s).SetValue(1);
    dados.FieldByName(u"PROPOSTA"_s).SetValue(u"N"_s);
    // The code is read before Post, while the row being saved is still current.
    const QString codigo = CodigoAtual();
    auto entidade = Entidade();
    entidade->Post();
    // The header and the removal of the old points go in one transaction,
    // the header first: a refused header leaves the old points in place.
    FController->Model()->Solicitacao()->TrocarProposta()->IdSolicitacao(codigo).Salvar(dados);
    // The remaining steps leave the window on the list with no edit under way and the side actions
    // enabled again.
    entidade->Refresh();
    entidade->SetConfig();
    SetStatusBTN(true);
    ChangeTab(TabLista);
    FTStateTabela = TSNone;
    // The notice is shown only after TrocarProposta returned, so it follows a completed swap.
    Aviso(u"Deletando dados anteriores da Solicitação"_s, u"Dados excluidos com sucesso"_s, TiLike);
    SetStatus(true);
    HabilitarAcoesLaterais();
}

QString TViewSolicitacao::Cliente()
{
    // Trimmed text of SOLICIT_CLIENTE; it is both the engineer search's key and what TemCliente
    // checks.
    return Entidade()->DataSet().FieldByName(u"SOLICIT_CLIENTE"_s).AsString().trimmed();
}

bool TViewSolicitacao::TemCliente()
{
    const QString cliente = Cliente();
    // Empty text and "0" both mean no client; e.g. " 0 " trims to "0" and brings up the warning.
    if (!cliente.isEmpty() && cliente != u"0"_s)
        return true;
    Aviso(u"Solicitação"_s, u"Selecione um cliente para poder pesquisar o engenheiro!"_s, TiAttention);
    return false;
}

void TViewSolicitacao::EsquecerEngenheiro()
{
    // Another client's engineer cannot answer for this one.
    TDataSet &dados = Entidade()->DataSet();
    // Both the id and the displayed name are cleared, so the search field shows no engineer.
    dados.FieldByName(u"ID_ENGENHEIRO"_s).SetValue(QVariant());
    dados.FieldByName(u"NOME_ENGENHEIRO"_s).SetValue(QString());
}

void TViewSolicitacao::ClienteDaProposta(const iExecuteInterface &AEscolha)
{
    // The client of a saved request is not changed by picking another
    // proposal.
    TDataSet &dados = Entidade()->DataSet();
    // Only an inserted row takes the client of the chosen proposal; in edit or browse the proposal
    // changes alone.
    if (dados.State() != TDataSetState::dsInsert)
        return;
    // The choice's Id, Descricao and Campo3 go to the client code, its name and COD_INTERNO.
    dados.FieldByName(u"SOLICIT_CLIENTE"_s).SetValue(AEscolha.Id());
    dados.FieldByName(u"Razao_Social"_s).SetValue(AEscolha.Descricao());
    dados.FieldByName(u"COD_INTERNO"_s).SetValue(AEscolha.Campo3());
}

void TViewSolicitacao::NotificarSolicitacao()
{
    // Its pages say which request they belong to.
    const QString nome = u"Solicitação "_s + TViewAuxiliar::Texto(Entidade()->DataSet(), u"NUMERO_SOLICIT"_s);
    // Only the pages that are found are named; pages not open under this window are skipped.
    for (const QString &pagina : {u"TViewSolicitacaoPontoColeta"_s, u"TViewSolicitacaoAnalise"_s})
        if (auto *filho = findChild<TViewTemplateFilho *>(pagina))
            filho->SetNomePai(nome);
    // Codes this window does not know go out as 0 and empty, so that an open
    // parameters window shows no point rather than the last one.
    FController->Events(TabControlMain)
        ->GetEvent()
        ->EventSolicitacao()
        ->CodigoSolicitacao(CodigoAtual().toInt())
        .CodigoSolicitacaoPontoColeta(0)
        .CodigoIdentificador(QString())
        .NotifySolicitacao();
}

void TViewSolicitacao::acAdicional1Execute()
{
    // The analysis page is opened first so it exists when the request event is sent and can pick
    // up this request.
    FController->Events(TabControlMain)->GetViewSolicitacaoAnalise(this);
    NotificarSolicitacao();
}

void TViewSolicitacao::acAdicional2Execute()
{
    TDataSet &dados = Entidade()->DataSet();
    // Points open directly unless the flag is on and PROPOSTA is "N"; e.g. flag on with PROPOSTA
    // "S" just opens them.
    if (!FCopiarProposta || TViewAuxiliar::Texto(dados, u"PROPOSTA"_s) != u"N"_s) {
        FController->Events(TabControlMain)->GetViewSolicitacaoPontoColeta(this);
        NotificarSolicitacao();
        return;
    }
    // One operation at a time: the window's operation objects are reused.
    if (FControllerThread->Ocupado())
        return;
    // The numbers for the notice and the codes for the task are taken from the current row before
    // the task starts.
    const QString numeroProposta = TViewAuxiliar::Texto(dados, u"PROP_COMERCIAL"_s);
    const QString numeroSolicitacao = TViewAuxiliar::Texto(dados, u"NUMERO_SOLICIT"_s);
    const int proposta = TViewAuxiliar::Inteiro(dados, u"COD_PROPOSTA_COMERCIAL"_s);
    const int solicitacao = TViewAuxiliar::Inteiro(dados, u"CODIGO"_s);

    auto importar = FController->Model()->Solicitacao()->ImportProposta();
    auto progresso = TViewProgresso::New(Progress);
    auto tarefa = FControllerThread;
    tarefa->Mesage(kTituloImportacao)
        .OnFinalyProc([this, tarefa, numeroProposta, numeroSolicitacao] {
            if (!tarefa->GetErroThread())
                Aviso(kTituloImportacao,
                      u"Dados da Proposta nº: "_s + numeroProposta + u" copiados com sucesso para a Solicitação nº: "_s
                          + numeroSolicitacao,
                      TiLike);
            // Search runs after success or error alike, reloading the list and, through Search,
            // FCopiarProposta.
            Search();
        })
        .Thread([importar, progresso, proposta, solicitacao] {
            // The proposal's points are imported into the request with this code, reporting to the
            // progress bar.
            importar->IDPropostaPesquisa(proposta).IDSoliticatacao(solicitacao).Progress(progresso)
                .ImportPropostaPontoColeta();
        });
}

void TViewSolicitacao::acAdicional3Execute()
{
    TDataSet &dados = Entidade()->DataSet();
    // The copy is refused when the current row has no engineer, a value of only spaces included.
    if (TViewAuxiliar::Texto(dados, u"ID_ENGENHEIRO"_s).trimmed().isEmpty()) {
        Aviso(kTituloCopia, u"Engenheiro não informado. Informe o engenheiro e tente novamente."_s, TiError);
        return;
    }
    // While the task is busy the click is ignored without a message.
    if (FControllerThread->Ocupado())
        return;
    const QString antigo = TViewAuxiliar::Texto(dados, u"NUMERO_SOLICIT"_s);
    const int codigo = CodigoAtual().toInt();

    // Cancelling the input returns before any task starts.
    auto entrada = TUtilsInputMensagem::New();
    if (!entrada->Titulo(u"Solicitação nº: "_s + antigo + u" esta sendo copiada."_s)
             .Descricao(u"Digite o novo número da solicitação: "_s)
             .ShowInput())
        return;
    const QString novo = entrada->GetResposta();

    auto copia = FController->Model()->Solicitacao()->SalvarComo();
    auto progresso = TViewProgresso::New(Progress);
    auto tarefa = FControllerThread;
    tarefa->Mesage(kTituloCopia)
        .OnFinalyProc([this, tarefa, antigo, novo] {
            // The notice names the old number and the number typed, and appears only when the task
            // reports no error.
            if (!tarefa->GetErroThread())
                Aviso(kTituloCopia,
                      u"Dados da Solicitação nº: "_s + antigo + u" copiados com sucesso para a Solicitação nº: "_s + novo,
                      TiLike);
            Search();
        })
        .Thread([copia, progresso, codigo, novo] {
            // The copy is looked up by the old request's code and saved under the new number typed
            // by the user.
            copia->Progress(progresso).IDSolicitacaoPesquisa(codigo).NewNumeroSolicitacao(novo).SalvarComo();
        });
}
