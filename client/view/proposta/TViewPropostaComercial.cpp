/*
 * Manages commercial proposals: a list with a date filter, the edit fields, a side column of three
 * actions and five printouts, and a background copy. The side actions open the considerations or
 * collection-point sub-windows, then publish the proposal code through the controller's events.
 * Each printout reads the current row when clicked. The copy asks for a new number and runs the
 * model's SalvarComo on FControllerThread with a TViewProgresso over Progress. It then searches
 * again and selects the new number.
 */
#include "view/proposta/TViewPropostaComercial.h"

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
#include "model/utils/proposta/iModelUtilsProposta.h"
#include "report/TControllerImpressao.h"
#include "report/TReportPreview.h"
#include "utils/TUtilsInputMensagem.h"
#include "utils/search/TUtilsPesquisa.h"
#include "view/proposta/TViewAuxiliar.h"
#include "view/proposta/TViewProgresso.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QBoxLayout>
#include <QDateTime>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>

using namespace Qt::StringLiterals;

TViewPropostaComercial::TViewPropostaComercial(QWidget *AParent) : TViewTemplate(AParent)
{
    setObjectName(u"TViewPropostaComercial"_s);
    setWindowTitle(u"Proposta Comercial"_s);
    lblTitulo->setText(u"Proposta Comercial"_s);
    FParamsPesquisa = {u"Consulta"_s};
    UsarFiltroData(true);
    // The list shows DATA twice, once bare and once after a prefix, and QTD_PONTO after its own
    // prefix.
    SetTextosLista({{.Coluna = u"Razao_Social"_s},
                    {.Coluna = u"N_PROPOSTA"_s},
                    {.Coluna = u"DATA"_s},
                    {.Coluna = u"QTD_PONTO"_s, .Prefixo = u"QTD Amostras: "_s},
                    {.Coluna = u"DATA"_s, .Prefixo = u"Data Proposta: "_s}});
    // The client field searches clients by code and displays Razao_Social; the chosen row's Codigo
    // and Nome fill COD_CLIENTE and Razao_Social.
    CriarCampos({
        {.Legenda = u"Data Proposta"_s, .Coluna = u"DATA"_s, .Tipo = TTipoCampo::Data, .Nome = u"edtDataProposta"_s},
        {.Legenda = u"Número Proposta *"_s, .Coluna = u"N_PROPOSTA"_s, .Obrigatorio = true,
         .Hint = u"Número Proposta"_s, .Nome = u"edtNumeroProposta"_s},
        {.Legenda = u"Cliente *"_s, .Coluna = u"COD_CLIENTE"_s, .Tipo = TTipoCampo::Pesquisa, .Obrigatorio = true,
         .Hint = u"Buscar Matriz"_s, .Nome = u"edtCliente"_s, .Largura = 0, .ColunaExibicao = u"Razao_Social"_s,
         .Texto = u"Escolha o cliente"_s,
         .Escolha = {.Tipo = PClientes, .Titulo = u"Pesquisa de Clientes"_s,
                     .Colunas = {{TValorEscolha::Codigo, u"COD_CLIENTE"_s}, {TValorEscolha::Nome, u"Razao_Social"_s}}}},
        {.Legenda = u"Dist. Laboratório"_s, .Coluna = u"DIST_LABORATORIO"_s, .Hint = u"Distância do Laboratório"_s,
         .Nome = u"edtDistLaboratorio"_s},
        {.Legenda = u"Qtd Pontos"_s, .Coluna = u"QTD_PONTO"_s, .Hint = u"Modelo"_s, .Nome = u"edtQTDPontos"_s},
        {.Legenda = u"Motivo Proposta"_s, .Coluna = u"MOTIVO_SOLICITA"_s, .Hint = u"Motivo da Proposta"_s,
         .Nome = u"edtMotivoProposta"_s},
        {.Legenda = u"Valor Proposta"_s, .Coluna = u"VLOR_PROPOSTA"_s, .Hint = u"Valor da Proposta"_s,
         .Nome = u"edtValorProposta"_s},
        {.Legenda = u"Observação"_s, .Coluna = u"OBS"_s, .Tipo = TTipoCampo::Memo, .Hint = u"Observação"_s,
         .Nome = u"mmObs"_s},
    });
    // Renames the label found as "lbl" plus the display column to a name without the underscore;
    // nothing happens when it is absent.
    if (auto *razao = LayoutCadastroEdit->findChild<QLabel *>(u"lblRazao_Social"_s))
        razao->setObjectName(u"lblRazaoSocial"_s);
    // The client search button is found by its hint "Buscar Matriz" and named recFuncionario.
    TViewAuxiliar::NomearPesquisa(LayoutCadastroEdit, u"Buscar Matriz"_s, u"recFuncionario"_s);
    // The formatted-number input hint is set only when the value field is a QLineEdit.
    if (auto *valor = qobject_cast<QLineEdit *>(Campo(u"VLOR_PROPOSTA"_s)))
        valor->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

    // The single print button is hidden; the printouts are the side buttons instead.
    btnImprimir->hide();
    CriarBotoesLaterais();
    // Created after the side column, under the list, and hidden until TViewProgresso::Iniciar
    // shows it.
    Progress = TViewAuxiliar::Progresso(this, u"Progress"_s);

    RegistrarVoltar(u"PropostaComercial"_s);
    FormCreate();
}

void TViewPropostaComercial::CriarBotoesLaterais()
{
    // The eight buttons stand in a column beside the list.
    ColunaLateral(170, 6);
    // Takes one report method of iControllerImpressao and returns the click handler for it, so the
    // five printouts differ only in the method they call.
    const auto imprimir = [this](void (iControllerImpressao::*ARelatorio)()) {
        return [this, ARelatorio] {
            // "Proposta 002-2025.pdf" when the user exports it.
            QString numero = TViewAuxiliar::Texto(Entidade()->DataSet(), u"N_PROPOSTA"_s);
            // The number is read at click time, from the row current then; '/' becomes '-' because
            // it cannot stand in a file name.
            TReportPreview::SetNomeArquivo(u"Proposta "_s + numero.replace(u'/', u'-'));
            auto impressao = TControllerImpressao::New();
            (impressao->ParamByValue(u"Codigo"_s, CodigoAtual()).*ARelatorio)();
        };
    };
    // Each side action gets an object name, two texts and its handler; only Ponto de Coleta gets
    // the primario style.
    AcaoLateral(acAdicional1, u"acAdicional1"_s, u"Considerações"_s, u"Considerações"_s, [this] { acAdicional1Execute(); });
    AcaoLateral(acAdicional2, u"acAdicional2"_s, u"Ponto de Coleta"_s, u"Ponto de Coleta"_s, [this] { acAdicional2Execute(); },
         u"primario"_s);
    AcaoLateral(acAdicional3, u"acAdicional3"_s, u"Copiar Proposta"_s, u"Copiar Proposta"_s, [this] { acAdicional3Execute(); });
    // A gap between the actions and the printouts.
    SeparadorLateral();
    AcaoLateral(acImprimirProposta, u"acImprimirProposta"_s, u"Proposta"_s, u"Imprimir Proposta"_s,
         imprimir(&iControllerImpressao::FO047));
    AcaoLateral(acImprimirValorParametro, u"acImprimirValorParametro"_s, u"Valor Parâmetro"_s, u"Imprimir Valor Parâmetro"_s,
         imprimir(&iControllerImpressao::FO047ValorUnitario));
    AcaoLateral(acImprimirValorPonto, u"acImprimirValorPonto"_s, u"Valor Ponto"_s, u"Imprimir Valor Ponto"_s,
         imprimir(&iControllerImpressao::FO047ValorPontoColeta));
    AcaoLateral(acImprimirValorFinal, u"acImprimirValorFinal"_s, u"Valor Final"_s, u"Imprimir Valor Final"_s,
         imprimir(&iControllerImpressao::FO047ValorTotal));
    AcaoLateral(acImprimirAssinatura, u"acImprimirAssinatura"_s, u"Assinatura"_s, u"Imprimir com Assinatura"_s,
         imprimir(&iControllerImpressao::FO047Assinatura));
}

std::shared_ptr<IModelEntidade> TViewPropostaComercial::Entidade()
{
    return FController->Model()->Entidade()->Proposta();
}

QString TViewPropostaComercial::CodigoAtual()
{
    // Empty when there is no row, so callers that convert it to a number get 0.
    return TViewAuxiliar::Texto(Entidade()->DataSet(), u"CODIGO"_s);
}

void TViewPropostaComercial::acNovoExecute()
{
    // The base action runs first, then DATA of the data set's current row is set to the present
    // date and time.
    TViewTemplate::acNovoExecute();
    Entidade()->DataSet().FieldByName(u"DATA"_s).SetValue(QDateTime::currentDateTime());
}

void TViewPropostaComercial::NotificarProposta(TViewTemplateFilho *AFilho)
{
    // AFilho is null when no sub-window is found by its object name; then no parent name is set,
    // but the event is still sent.
    if (AFilho)
        AFilho->SetNomePai(u"Proposta "_s + TViewAuxiliar::Texto(Entidade()->DataSet(), u"N_PROPOSTA"_s));
    // Codes this window does not know go out as 0 and empty, so that an open
    // parameters window shows no point rather than the last one.
    FController->Events(TabControlMain)
        ->GetEvent()
        ->EventProposta()
        ->CodigoProposta(CodigoAtual().toInt())
        .CodigoPropostaPontoColeta(0)
        .CodigoIdentificador(QString())
        .NotifyProposta();
}

void TViewPropostaComercial::acAdicional1Execute()
{
    // The sub-window is requested first, then found by its object name and given the proposal.
    FController->Events(TabControlMain)->GetViewPropostaConsideracao(this);
    NotificarProposta(findChild<TViewTemplateFilho *>(u"TViewPropostaConsideracao"_s));
}

void TViewPropostaComercial::acAdicional2Execute()
{
    // Same order as the considerations action, for the collection-point sub-window.
    FController->Events(TabControlMain)->GetViewPropostaPontoColeta(this);
    NotificarProposta(findChild<TViewTemplateFilho *>(u"TViewPropostaPontoColeta"_s));
}

void TViewPropostaComercial::acAdicional3Execute()
{
    // One operation at a time: the window's operation objects are reused.
    if (FControllerThread->Ocupado())
        return;
    // Number and code are read before the dialog, from the row selected at the click; the code
    // becomes an integer, 0 when there is no row.
    const QString antigo = TViewAuxiliar::Texto(Entidade()->DataSet(), u"N_PROPOSTA"_s);
    const int codigo = CodigoAtual().toInt();

    auto entrada = TUtilsInputMensagem::New();
    // A cancelled dialog ends here without starting a task.
    if (!entrada->Titulo(u"Proposta comercial nº: "_s + antigo + u" esta sendo copiada."_s)
             .Descricao(u"Digite o novo nº da proposta: "_s)
             .ShowInput())
        return;
    const QString novo = entrada->GetResposta();

    auto copia = FController->Model()->Proposta()->SalvarComo();
    auto progresso = TViewProgresso::New(Progress);
    auto tarefa = FControllerThread;
    // As in the resolution copy, the background lambda holds only values and the progress object,
    // while the finishing lambda holds the window and the task so it can check for an error.
    tarefa->Mesage(u"Salvar Como - Proposta Comercial"_s)
        .OnFinalyProc([this, tarefa, antigo, novo] {
            if (!tarefa->GetErroThread())
                TVKMessageDlg::New()
                    ->MsgTitle(u"Salvar Como - Proposta Comercial"_s)
                    .MsgQuestion(QString())
                    .MsgBody(u"Dados da Proposta Comercial nº: "_s + antigo
                             + u" copiados com sucesso para a Proposta Comercial nº: "_s + novo)
                    .MsgIcon(TiLike)
                    .MsgType(TyOK)
                    .DisplayMessage();
            // Refresh and selection run even after an error. For example, copying 001/2025 to
            // 002/2025 searches again and selects the row whose N_PROPOSTA is 002/2025.
            Search();
            // The copy is the selected proposal.
            SelecionarRegistro(u"N_PROPOSTA"_s, novo);
        })
        .Thread([copia, progresso, codigo, novo] {
            // The copy is given the progress object, the source proposal code and the new number
            // before SalvarComo runs.
            copia->Progress(progresso).IDPropostaPesquisa(codigo).NewNumeroProposta(novo).SalvarComo();
        });
}
