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
    lblFiltro->hide();
    cbFiltro->hide();
    SetTextosLista({{.Coluna = u"Razao_Social"_s},
                    {.Coluna = u"N_PROPOSTA"_s},
                    {.Coluna = u"DATA"_s},
                    {.Coluna = u"QTD_PONTO"_s, .Prefixo = u"QTD Amostras: "_s},
                    {.Coluna = u"DATA"_s, .Prefixo = u"Data Proposta: "_s}});
    CriarCampos({
        {.Legenda = u"Data Proposta"_s, .Coluna = u"DATA"_s, .Tipo = TTipoCampo::Data, .Nome = u"edtDataProposta"_s},
        {.Legenda = u"Número Proposta *"_s, .Coluna = u"N_PROPOSTA"_s, .Obrigatorio = true,
         .Hint = u"Buscar Matriz"_s, .Nome = u"edtNumeroProposta"_s},
        {.Legenda = u"Cliente *"_s, .Coluna = u"COD_CLIENTE"_s, .Tipo = TTipoCampo::Pesquisa, .Obrigatorio = true,
         .Hint = u"Buscar Matriz"_s, .Nome = u"edtCliente"_s, .Largura = 0, .ColunaExibicao = u"Razao_Social"_s,
         .Texto = u"Escolha o cliente"_s},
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
    if (auto *razao = LayoutCadastroEdit->findChild<QLabel *>(u"lblRazao_Social"_s))
        razao->setObjectName(u"lblRazaoSocial"_s);
    TViewAuxiliar::NomearPesquisa(LayoutCadastroEdit, u"Buscar Matriz"_s, u"recFuncionario"_s);
    if (auto *valor = qobject_cast<QLineEdit *>(Campo(u"VLOR_PROPOSTA"_s)))
        valor->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

    btnImprimir->hide();
    CriarBotoesLaterais();
    Progress = TViewAuxiliar::Progresso(this, u"Progress"_s);

    TExecuteOnClose::Default().RegisterEventToBack(u"PropostaComercial"_s, this);
    FormCreate();
    HabilitarAcoes();
}

TViewPropostaComercial::~TViewPropostaComercial()
{
    TExecuteOnClose::Default().UnRegisterEventToBack(u"PropostaComercial"_s, this);
}

void TViewPropostaComercial::CriarBotoesLaterais()
{
    const auto acao = [this](QAction *&AField, const QString &AName, const QString &AText, const QString &AHint) {
        if (!AField) {
            AField = new QAction(AText, this);
            AField->setObjectName(AName);
            addAction(AField);
        }
        AField->setText(AText);
        AField->setToolTip(AHint);
        FAcoesLista.append(AField);
    };
    acao(acAdicional1, u"acAdicional1"_s, u"Considerações"_s, u"Considerações"_s);
    acao(acAdicional2, u"acAdicional2"_s, u"Ponto de Coleta"_s, u"Ponto de Coleta"_s);
    acao(acAdicional3, u"acAdicional3"_s, u"Copiar Proposta"_s, u"Copiar Proposta"_s);
    acao(acImprimirProposta, u"acImprimirProposta"_s, u"Proposta"_s, u"Imprimir Proposta"_s);
    acao(acImprimirValorParametro, u"acImprimirValorParametro"_s, u"Valor Parâmetro"_s, u"Imprimir Valor Parâmetro"_s);
    acao(acImprimirValorPonto, u"acImprimirValorPonto"_s, u"Valor Ponto"_s, u"Imprimir Valor Ponto"_s);
    acao(acImprimirValorFinal, u"acImprimirValorFinal"_s, u"Valor Final"_s, u"Imprimir Valor Final"_s);
    acao(acImprimirAssinatura, u"acImprimirAssinatura"_s, u"Assinatura"_s, u"Imprimir com Assinatura"_s);

    connect(acAdicional1, &QAction::triggered, this, [this] { acAdicional1Execute(); });
    connect(acAdicional2, &QAction::triggered, this, [this] { acAdicional2Execute(); });
    connect(acAdicional3, &QAction::triggered, this, [this] { acAdicional3Execute(); });
    const auto imprimir = [this](QAction *AAcao, void (iControllerImpressao::*ARelatorio)()) {
        connect(AAcao, &QAction::triggered, this, [this, ARelatorio] {
            auto impressao = TControllerImpressao::New();
            (impressao->ParamByValue(u"Codigo"_s, CodigoAtual()).*ARelatorio)();
        });
    };
    imprimir(acImprimirProposta, &iControllerImpressao::FO047);
    imprimir(acImprimirValorParametro, &iControllerImpressao::FO047ValorUnitario);
    imprimir(acImprimirValorPonto, &iControllerImpressao::FO047ValorPontoColeta);
    imprimir(acImprimirValorFinal, &iControllerImpressao::FO047ValorTotal);
    imprimir(acImprimirAssinatura, &iControllerImpressao::FO047Assinatura);

    // The eight buttons stand in a column beside the list.
    auto *lista = qobject_cast<QBoxLayout *>(TabLista->layout());
    const int posicao = lista->indexOf(ListView);
    lista->removeWidget(ListView);
    auto *linha = new QWidget(TabLista);
    linha->setObjectName(u"LayoutListaBotoes"_s);
    auto *horizontal = new QHBoxLayout(linha);
    horizontal->setContentsMargins(0, 0, 0, 0);
    horizontal->addWidget(ListView, 1);
    auto *coluna = new QWidget(linha);
    coluna->setObjectName(u"LayoutBotoesLaterais"_s);
    auto *vertical = new QVBoxLayout(coluna);
    vertical->setContentsMargins(0, 0, 0, 0);
    vertical->setSpacing(6);
    for (QAction *a : std::as_const(FAcoesLista)) {
        auto *botao = new QToolButton(coluna);
        botao->setDefaultAction(a);
        botao->setObjectName(u"btn"_s + a->objectName().mid(2));
        botao->setProperty("estilo", a == acAdicional2 ? u"primario"_s : u"normal"_s);
        botao->setToolButtonStyle(Qt::ToolButtonTextOnly);
        botao->setCursor(Qt::PointingHandCursor);
        botao->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        vertical->addWidget(botao);
        if (a == acAdicional3)
            vertical->addSpacing(12);
    }
    vertical->addStretch(1);
    coluna->setFixedWidth(170);
    horizontal->addWidget(coluna);
    lista->insertWidget(posicao, linha, 1);
}

std::shared_ptr<IModelEntidade> TViewPropostaComercial::Entidade()
{
    return FController->Model()->Entidade()->Proposta();
}

QString TViewPropostaComercial::CodigoAtual()
{
    return TViewAuxiliar::Texto(Entidade()->DataSet(), u"CODIGO"_s);
}

void TViewPropostaComercial::HabilitarAcoes()
{
    const bool temRegistro = ChekRecord();
    for (QAction *a : std::as_const(FAcoesLista))
        a->setEnabled(temRegistro);
}

void TViewPropostaComercial::SetEntidade()
{
    TViewTemplate::SetEntidade();
    HabilitarAcoes();
}

void TViewPropostaComercial::Search()
{
    TViewTemplate::Search();
    HabilitarAcoes();
}

void TViewPropostaComercial::ExecuteOnCloseEvent()
{
    TabControlMain->setCurrentWidget(TabItemMain);
}

void TViewPropostaComercial::acNovoExecute()
{
    TViewTemplate::acNovoExecute();
    Entidade()->DataSet().FieldByName(u"DATA"_s).SetValue(QDateTime::currentDateTime());
}

void TViewPropostaComercial::AoPesquisar(const QString &AColuna)
{
    Q_UNUSED(AColuna);
    TUtilsPesquisa::New()
        ->TipoPesquisa(PClientes)
        .ParamStatus(sInativo, false)
        .TituloPesquisa(u"Pesquisa de Clientes"_s)
        .InterfaceInstace(TExecuteInterface::New())
        .ExecuteOnCloseInt([this](const std::shared_ptr<iExecuteInterface> &AEscolha) {
            TDataSet &dados = Entidade()->DataSet();
            dados.FieldByName(u"COD_CLIENTE"_s).SetValue(AEscolha->Codigo());
            dados.FieldByName(u"Razao_Social"_s).SetValue(AEscolha->Nome());
        })
        .Pesquisar();
}

void TViewPropostaComercial::NotificarProposta()
{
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
    FController->Events(TabControlMain)->GetViewPropostaConsideracao(this);
    NotificarProposta();
}

void TViewPropostaComercial::acAdicional2Execute()
{
    FController->Events(TabControlMain)->GetViewPropostaPontoColeta(this);
    NotificarProposta();
}

void TViewPropostaComercial::acAdicional3Execute()
{
    // One operation at a time: the window's operation objects are reused.
    if (const QThread *tarefa = FControllerThread->GetThread(); tarefa && tarefa->isRunning())
        return;
    const QString antigo = TViewAuxiliar::Texto(Entidade()->DataSet(), u"N_PROPOSTA"_s);
    const int codigo = CodigoAtual().toInt();

    auto entrada = TUtilsInputMensagem::New();
    if (!entrada->Titulo(u"Proposta comercial nº: "_s + antigo + u" esta sendo copiada."_s)
             .Descricao(u"Digite o novo nº da proposta: "_s)
             .ShowInput())
        return;
    const QString novo = entrada->GetResposta();

    auto copia = FController->Model()->Proposta()->SalvarComo();
    auto progresso = TViewProgresso::New(Progress);
    auto tarefa = FControllerThread;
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
            Search();
        })
        .Thread([copia, progresso, codigo, novo] {
            copia->Progress(progresso).IDPropostaPesquisa(codigo).NewNumeroProposta(novo).SalvarComo();
        });
}
