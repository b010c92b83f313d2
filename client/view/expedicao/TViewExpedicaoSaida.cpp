/*
 * The dispatch register page, built on TViewTemplate. The constructor declares the list texts and
 * the edit fields, adds a request summary block under the fields, and adds two extra actions.
 * While browsing, the summary follows the current row of the Expedicao dataset through
 * SeguirDispatch. While a record is inserted or edited, the request search's callback loads the
 * summary instead and copies the request's client into the record. HabilitarAcoes runs after each
 * template step that changes the list or the edit state. Finalizing opens TViewFinalizarExpedicao
 * modally and searches the list again once it closes.
 */
#include "view/expedicao/TViewExpedicaoSaida.h"

#include "controller/TController.h"
#include "controller/events/iControllerEvents.h"
#include "controller/forms/TControllerFormsByEvents.h"
#include "model/data/TDataSet.h"
#include "model/data/TField.h"
#include "model/entities/IModelEntidade.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "report/TControllerImpressao.h"
#include "utils/TQuenloraExceptions.h"
#include "view/cadastros/TViewCadastroApoio.h"
#include "view/expedicao/TViewFinalizarExpedicao.h"
#include "view/proposta/TViewAuxiliar.h"
#include "view/tema/TTema.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

using namespace Qt::StringLiterals;

TViewExpedicaoSaida::TViewExpedicaoSaida(QWidget *AParent) : TViewTemplate(AParent)
{
    setObjectName(u"TViewExpedicaoSaida"_s);
    setWindowTitle(u"Expedição Saída"_s);
    lblTitulo->setText(u"Expedição - Saída"_s);
    FParamsPesquisa = {u"Consulta"_s};
    // Only open dispatches are listed: the status goes with every search, but
    // the filter is not offered.
    UsarFiltroStatus(u"status"_s);
    LayoutFiltro->hide();
    UsarFiltroData(false);
    // Each list entry shows these three columns, each prefix placed before its value.
    SetTextosLista({{.Coluna = u"RAZAO_SOCIAL"_s},
                    {.Coluna = u"NOME_FUNCIONARIO"_s, .Prefixo = u"Funcionário: "_s},
                    {.Coluna = u"DATASAIDA"_s, .Prefixo = u"Data Saída: "_s}});
    CriarCampos({
        // The search offers only open requests that no dispatch holds.
        {.Legenda = u"Solicitação *"_s, .Coluna = u"COD_SOLICITACAO"_s, .Tipo = TTipoCampo::Pesquisa,
         .Obrigatorio = true, .Hint = u"Buscar Solicitações"_s, .Nome = u"edtSolicitacao"_s,
         .ColunaExibicao = u"NUMERO_SOLICITACAO"_s, .Texto = u"Escolha a solicitação"_s,
         .Escolha = {.Tipo = PSolicitacao, .Titulo = u"Pesquisa de Solicitações"_s,
                     .Colunas = {{TValorEscolha::Codigo, u"COD_SOLICITACAO"_s},
                                 {TValorEscolha::Descricao, u"NUMERO_SOLICITACAO"_s}},
                     .Depois = [this](const std::shared_ptr<iExecuteInterface> &AEscolha) {
                         // When the record is being inserted or edited, CarregarResumo also writes
                         // the request's client into COD_CLIENTE. This callback is therefore the
                         // only path that fills the client during editing.
                         CarregarResumo(AEscolha->Codigo());
                     }}},
        {.Legenda = u"Data Saída *"_s, .Coluna = u"DATASAIDA"_s, .Tipo = TTipoCampo::Data, .Obrigatorio = true,
         .Hint = u"Data da Saída"_s, .Nome = u"edtDataSaida"_s},
        {.Legenda = u"Funcionário *"_s, .Coluna = u"FUNCIONARIO"_s, .Tipo = TTipoCampo::Pesquisa,
         .Obrigatorio = true, .Hint = u"Buscar Funcionários"_s, .Nome = u"edtFuncionario"_s, .Largura = 0,
         .ColunaExibicao = u"NOME_FUNCIONARIO"_s, .Texto = u"Escolha o funcionário"_s,
         .Escolha = {.Tipo = PFuncionarios, .Titulo = u"Pesquisa de Funcionarios"_s, .Status = sAtivo, .Ativo = true,
                     .Colunas = {{TValorEscolha::Codigo, u"FUNCIONARIO"_s},
                                 {TValorEscolha::Nome, u"NOME_FUNCIONARIO"_s}}}},
        {.Legenda = u"Observações"_s, .Coluna = u"OBS"_s, .Tipo = TTipoCampo::Memo, .Hint = u"Observações"_s,
         .Nome = u"mmObs"_s},
    });
    // The buttons' hints name the searches; the required-field messages name
    // the fields.
    Campo(u"COD_SOLICITACAO"_s)->setProperty("Hint", u"Solicitação"_s);
    Campo(u"FUNCIONARIO"_s)->setProperty("Hint", u"Funcionário"_s);
    // The hint text repeats the .Hint given in CriarCampos, and the second argument is the object
    // name for that search's button.
    TViewAuxiliar::NomearPesquisa(LayoutCadastroEdit, u"Buscar Solicitações"_s, u"btnPesquisarSolicitacao"_s);
    TViewAuxiliar::NomearPesquisa(LayoutCadastroEdit, u"Buscar Funcionários"_s, u"btnPesquisarFuncionario"_s);
    // This must run after CriarCampos, because the summary is appended below the grid rows the
    // fields already occupy.
    CriarResumo();

    // Dispatches are not deleted from this page: the button is hidden and HabilitarAcoes keeps
    // acExcluir disabled.
    btnExcluir->hide();
    // The template's spare actions 1 and 3 are reused as "Inserir Patrimônio" and "Finalizar
    // Expedição", and HabilitarAcoes enables them together with printing.
    btnInserirPatrimonio = AdicionarAcao(acAdicional1, u"Inserir Patrimônio"_s, [this] { acAdicional1Execute(); },
                                         u"primario"_s);
    btnInserirPatrimonio->setObjectName(u"btnInserirPatrimonio"_s);
    btnFinalizarExpedicao = AdicionarAcao(acAdicional3, u"Finalizar Expedição"_s, [this] { acAdicional3Execute(); },
                                          u"sucesso"_s);
    btnFinalizarExpedicao->setObjectName(u"btnFinalizarExpedicao"_s);

    RegistrarVoltar(u"Expedicao"_s);
    FormCreate();
    // Campo looks the label up by the .ColunaExibicao of its search field. The placeholder text
    // repeats that field's .Texto.
    TViewCadastroApoio::TextoSemEscolha(qobject_cast<QLabel *>(Campo(u"NOME_FUNCIONARIO"_s)),
                                        Entidade()->DataSet(), u"Escolha o funcionário"_s);
    TViewCadastroApoio::TextoSemEscolha(qobject_cast<QLabel *>(Campo(u"NUMERO_SOLICITACAO"_s)),
                                        Entidade()->DataSet(), u"Escolha a solicitação"_s);
    // The summary follows the selected dispatch (a click, a key or a double
    // click in the list).
    connect(&Entidade()->DataSet(), &TDataSet::currentRowChanged, this,
            QuenloraGuard([this](int) { SeguirDispatch(); }));
    // This runs once here, so the summary already matches the first row before any row change
    // arrives.
    SeguirDispatch();
}

void TViewExpedicaoSaida::CriarResumo()
{
    auto *grade = qobject_cast<QGridLayout *>(LayoutCadastroEdit->layout());
    // rowCount is the first free row of the edit grid. For example, fields in rows 0–4 give linha
    // = 5, so the summary goes in row 5 and the stretch in row 6.
    const int linha = grade->rowCount();
    // Clearing the existing row stretches sends the spare height below the summary, not between
    // the fields.
    for (int i = 0; i < linha; ++i)
        grade->setRowStretch(i, 0);

    auto *resumo = new QWidget(LayoutCadastroEdit);
    resumo->setObjectName(u"LayoutResumoSolicitacao"_s);
    auto *layout = new QGridLayout(resumo);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(6);
    auto *traco = new QFrame(resumo);
    traco->setFrameShape(QFrame::HLine);
    traco->setStyleSheet(TTema::Folha(u"color: @Borda;"_s));
    // Each summary row holds two label/value pairs, so the line and the title span all four
    // columns.
    layout->addWidget(traco, 0, 0, 1, 4);
    auto *titulo = new QLabel(u"Informações adicionais da solicitação"_s, resumo);
    titulo->setObjectName(u"lblInformacoesAdicionais"_s);
    titulo->setStyleSheet(TTema::Folha(u"font-weight: 600; color: @Titulo;"_s));
    layout->addWidget(titulo, 1, 0, 1, 4);
    // Puts the caption in AColuna and the value in AColuna + 1. It writes the new value label into
    // the member passed by reference, which is where CarregarResumo and LimparResumo later find
    // it.
    const auto par = [&](int ALinha, int AColuna, const QString &ALegenda, QLabel *&AValor, const QString &ANome) {
        auto *legenda = new QLabel(ALegenda, resumo);
        legenda->setStyleSheet(TTema::Folha(u"color: @TextoSuave;"_s));
        AValor = new QLabel(resumo);
        AValor->setObjectName(ANome);
        AValor->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(legenda, ALinha, AColuna);
        layout->addWidget(AValor, ALinha, AColuna + 1);
    };
    par(2, 0, u"Cliente:"_s, lblCliente, u"lblCliente"_s);
    par(2, 2, u"Prazo para coleta: "_s, lblPrazoColeta, u"lblPrazoColeta"_s);
    par(3, 0, u"QTD Amostra: "_s, lblQtdAmostra, u"lblQtdAmostra"_s);
    par(3, 2, u"Data Solicitação:"_s, lblDataSolicitacao, u"lblDataSolicitacao"_s);
    // Only the value columns 1 and 3 take the spare width; the caption columns keep their natural
    // size.
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(3, 1);
    grade->addWidget(resumo, linha, 0, 1, 2);
    grade->setRowStretch(linha + 1, 1);
}

std::shared_ptr<IModelEntidade> TViewExpedicaoSaida::Entidade()
{
    return FController->Model()->Entidade()->Expedicao();
}

QString TViewExpedicaoSaida::CodigoAtual()
{
    // Every action below returns early when this text is empty.
    return TViewAuxiliar::Texto(Entidade()->DataSet(), u"CODIGO"_s);
}

void TViewExpedicaoSaida::HabilitarAcoes()
{
    // The template flips the spare actions when the edit page opens and
    // closes; here they follow the list exactly, and none is there while a
    // dispatch is being edited.
    const bool navegando = ChekRecord() && !LayoutCadastroEdit->isEnabled();
    for (QAction *acao : {acImprimir, acAdicional1, acAdicional3})
        acao->setEnabled(navegando);
    // The action stays disabled in every state, matching the hidden delete button.
    acExcluir->setEnabled(false);
}

// SetEntidade and Search both run the template's step first and then HabilitarAcoes. This way the
// rule here replaces whatever the template has just enabled.
void TViewExpedicaoSaida::SetEntidade()
{
    TViewTemplate::SetEntidade();
    HabilitarAcoes();
}

void TViewExpedicaoSaida::Search()
{
    TViewTemplate::Search();
    HabilitarAcoes();
}

// ------------------------------------------------------------------ summary

void TViewExpedicaoSaida::LimparResumo()
{
    for (QLabel *rotulo : {lblCliente, lblPrazoColeta, lblQtdAmostra, lblDataSolicitacao})
        rotulo->clear();
}

void TViewExpedicaoSaida::SeguirDispatch()
{
    TDataSet &dados = Entidade()->DataSet();
    // While editing, row changes must not overwrite the summary of the request picked through the
    // search. Returning here also prevents any client from being copied.
    if (dados.State() == TDataSetState::dsInsert || dados.State() == TDataSetState::dsEdit)
        return;
    const QString solicitacao = TViewAuxiliar::Texto(dados, u"COD_SOLICITACAO"_s);
    // An empty request code, such as on an empty list, blanks the summary instead of opening a
    // query.
    if (solicitacao.isEmpty())
        LimparResumo();
    else
        CarregarResumo(solicitacao);
}

void TViewExpedicaoSaida::CarregarResumo(const QString &ASolicitacao)
{
    auto resumo = FController->Model()->Entidade()->ExpedicaoSolicitacao();
    // Opens the request summary with the request code as "Consulta"; the labels read the current
    // row of that dataset.
    resumo->Params(u"Consulta"_s, ASolicitacao).OpenParams();
    TDataSet &linha = resumo->DataSet();
    const auto texto = [&linha](const QString &AColuna) { return TViewAuxiliar::Texto(linha, AColuna); };
    lblCliente->setText(texto(u"Razao_Social"_s));
    lblPrazoColeta->setText(texto(u"PRAZO_COLETA"_s));
    lblQtdAmostra->setText(texto(u"QTD_AMOSTRA"_s));
    // The date is shown only when the DATA column exists, a row was found and the value is not
    // null; otherwise the label is cleared.
    const TField *quando = linha.FindField(u"DATA"_s);
    lblDataSolicitacao->setText(quando && !linha.IsEmpty() && !quando->IsNull()
                                    ? quando->AsDateTime().toString(u"dd/MM/yyyy"_s)
                                    : QString());
    TDataSet &dados = Entidade()->DataSet();
    // The client is copied only while the dispatch is inserted or edited, and only when the
    // request was found. The source column is read by its lower-case name.
    if ((dados.State() == TDataSetState::dsInsert || dados.State() == TDataSetState::dsEdit) && !linha.IsEmpty())
        dados.FieldByName(u"COD_CLIENTE"_s).SetValue(linha.FieldByName(u"solicit_cliente"_s).Value());
}

// ------------------------------------------------------------------ edit cycle

void TViewExpedicaoSaida::acNovoExecute()
{
    // The template's insert runs first, so the fields written below belong to the new record.
    // Registration and departure both get the same current moment.
    TViewTemplate::acNovoExecute();
    TDataSet &dados = Entidade()->DataSet();
    const QDateTime agora = QDateTime::currentDateTime();
    dados.FieldByName(u"DATACADASTRO"_s).SetAsDateTime(agora);
    dados.FieldByName(u"DATASAIDA"_s).SetAsDateTime(agora);
    // The template's status box is hidden and stays checked: new dispatches
    // are open.
    dados.FieldByName(u"STATUS"_s).SetAsInteger(chkStatus->isChecked() ? 1 : 0);
    // A new record has no request yet, so the summary of the row that was selected before is
    // cleared.
    LimparResumo();
    HabilitarAcoes();
}

void TViewExpedicaoSaida::acEditarExecute()
{
    TViewTemplate::acEditarExecute();
    // The departure date of an existing dispatch cannot be changed. AposGravar and
    // acCancelarExecute re-enable the field so a later insert can set it.
    Campo(u"DATASAIDA"_s)->setEnabled(false);
    HabilitarAcoes();
}

void TViewExpedicaoSaida::AposGravar()
{
    Campo(u"DATASAIDA"_s)->setEnabled(true);
}

void TViewExpedicaoSaida::acCancelarExecute()
{
    TViewTemplate::acCancelarExecute();
    Campo(u"DATASAIDA"_s)->setEnabled(true);
    // A cancelled edit may have left the summary of a request picked during that edit, so it is
    // rebuilt from the current row.
    SeguirDispatch();
}

void TViewExpedicaoSaida::acImprimirExecute()
{
    const QString codigo = CodigoAtual();
    if (codigo.isEmpty())
        return;
    // The dispatch report is printed for the selected dispatch's code.
    TControllerImpressao::New()->ParamByValue(u"Codigo"_s, codigo).Expedicao();
}

// ------------------------------------------------------------------ assets, finalization

void TViewExpedicaoSaida::acAdicional1Execute()
{
    const QString codigo = CodigoAtual();
    if (codigo.isEmpty())
        return;
    // The events object is tied to the main tab control and told about this view before the
    // dispatch code is sent. toInt gives 0 if the text is not numeric.
    auto eventos = FController->Events(TabControlMain);
    eventos->GetViewExpedicao(this);
    eventos->GetEvent()->EventExpedicao()->CodigoExpedicao(codigo.toInt()).NotifyExpedicao();
}

void TViewExpedicaoSaida::acAdicional3Execute()
{
    const QString codigo = CodigoAtual();
    if (codigo.isEmpty())
        return;
    {
        // Modal, with no owner: freed as soon as it closes.
        TViewFinalizarExpedicao janela;
        janela.SetCodExpedicao(codigo.toInt());
        janela.exec();
    }
    // After finalizing, the dispatch's status is false. Because only open dispatches are listed,
    // searching again removes it from the list.
    Search();
}
