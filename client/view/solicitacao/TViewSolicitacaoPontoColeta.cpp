/*
 * Builds the page for the collection points of one request and drives the way from a point to its
 * parameters. The constructor declares the list and edit fields and binds COD_SOLICITACAO_ENSAIO
 * to the request code from the parent's "Solicitacao" event. It also adds an "Add Parâmetros"
 * action. When the row's ADD_PARAMETRO is not "N", that action opens the parameters page at once.
 * Otherwise it first runs AddParametrosPortaria on the window's controller thread with a progress
 * bar, then refreshes the list and opens the page.
 */
#include "view/solicitacao/TViewSolicitacaoPontoColeta.h"

#include "controller/TController.h"
#include "controller/TControllerThread.h"
#include "controller/events/iControllerEvents.h"
#include "controller/events/iEvents.h"
#include "controller/forms/TControllerFormsByEvents.h"
#include "dialogs/TVKMessageDlg.h"
#include "model/data/TDataSet.h"
#include "model/data/TField.h"
#include "model/entities/IModelEntidade.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "model/utils/solicitacao/iModelUtilsSolicitacao.h"
#include "view/proposta/TViewAuxiliar.h"
#include "view/proposta/TViewProgresso.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

using namespace Qt::StringLiterals;

namespace {

// Shared by the running task's message and the success dialog, so both carry the same title.
const QString kTituloAdd = u"Adicionando parâmetros atravéz da portaria"_s;

} // namespace

TViewSolicitacaoPontoColeta::TViewSolicitacaoPontoColeta(QWidget *AParent) : TViewTemplateFilho(AParent)
{
    setObjectName(u"TViewSolicitacaoPontoColeta"_s);
    setWindowTitle(u"Solicitação Ponto de Coleta"_s);
    lblTitulo->setText(u"Solicitação - Ponto de Coleta"_s);
    // The picture tells whether the point's parameters were added (1) or
    // are still to add (2).
    SetTextosLista({{.Coluna = u"LOCAL_COLETA"_s},
                    {.Coluna = u"DESC_MATRIZ"_s},
                    {.Coluna = u"DESC_PORTARIA"_s},
                    {.Coluna = u"ID_FRASCO"_s, .Prefixo = u"ID Frasco: "_s},
                    {.Coluna = u"ICONE"_s, .Icones = {{u"1"_s, TIconeLista::Concluido}, {u"2"_s, TIconeLista::Pendente}}}});
    // The fields are built as one concatenated list: the collection place, then the DESC_MATRIZ
    // and DESC_PORTARIA fields from TViewAuxiliar, then bottle, sample value and coordinates.
    CriarCampos(QList<TCampo>{{.Legenda = u"Local da Coleta *"_s, .Coluna = u"LOCAL_COLETA"_s, .Obrigatorio = true,
                               .Hint = u"Local da Coleta"_s, .Nome = u"edtLocalColeta"_s, .Largura = 0}}
                + TViewAuxiliar::CamposMatrizPortaria(u"DESC_MATRIZ"_s, u"DESC_PORTARIA"_s) + QList<TCampo>{
        {.Legenda = u"ID Frasco *"_s, .Coluna = u"ID_FRASCO"_s, .Obrigatorio = true, .Hint = u"Id Do Frasco"_s,
         .Nome = u"edtIdFrasco"_s},
        {.Legenda = u"Valor Amostra *"_s, .Coluna = u"VALOR_AMOSTRA"_s, .Obrigatorio = true, .Hint = u"Valor Amostra"_s,
         .Nome = u"edtValoraMOSTRA"_s},
        {.Legenda = u"Coordenadas - Longitude"_s, .Coluna = u"COORD_LONG"_s, .Hint = u"Valor Amostra"_s,
         .Nome = u"edtLongitude"_s},
        {.Legenda = u"Coordenadas - Latitude"_s, .Coluna = u"COORD_LAT"_s, .Hint = u"Valor Amostra"_s,
         .Nome = u"edtLatitude"_s},
    });
    TViewAuxiliar::NomearMatrizPortaria(LayoutCadastroEdit, u"DESC_MATRIZ"_s, u"DESC_PORTARIA"_s);
    if (auto *valor = qobject_cast<QLineEdit *>(Campo(u"VALOR_AMOSTRA"_s)))
        valor->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

    AdicionarAcao(acAdicional1, u"Add Parâmetros"_s, [this] { acAdicional1Execute(); }, u"primario"_s);
    // The key "Codigo" must match ColunasDoPai below and IDSolicitacao in the header; each page of
    // this family spells its own key differently.
    OuvirPai<iEventSolicitacao>(u"Solicitacao"_s, {u"Codigo"_s}, [](const iEventSolicitacao &AEvento) {
        return QStringList{QString::number(AEvento.CodigoSolicitacao())};
    });
    ColunasDoPai({{u"COD_SOLICITACAO_ENSAIO"_s, u"Codigo"_s}});
    // This name matches the event that TViewSolicitacaoParametros listens for through OuvirPai.
    RegistrarVoltar(u"SolicitacaoPontoColeta"_s);
    Progress = TViewAuxiliar::Progresso(this, u"Progress"_s);
    FormCreate();
}

std::shared_ptr<IModelEntidade> TViewSolicitacaoPontoColeta::Entidade()
{
    return FController->Model()->Entidade()->SolicitacaoPontoColeta();
}

// Opens the parameters page in this window's tab control, labels it, and tells it which request,
// point and identifier to show.
void TViewSolicitacaoPontoColeta::AbrirParametros(int ASolicitacao, int APonto, const QString &AIdentificador,
                                                  const QString &ALocal)
{
    auto eventos = FController->Events(TabControlMain);
    eventos->GetViewSolicitacaoParametros(this);
    // The parameters page names its request and its point.
    if (auto *parametros = findChild<TViewTemplateFilho *>(u"TViewSolicitacaoParametros"_s)) {
        const QString ponto = u"Ponto: "_s + ALocal;
        // With a parent name "Solicitação 12" and place "Poço 3", the label becomes "Solicitação
        // 12 — Ponto: Poço 3"; with no parent name it is just "Ponto: Poço 3".
        parametros->SetNomePai(NomePai().isEmpty() ? ponto : NomePai() + u" — "_s + ponto);
    }
    // Fills the three values the parameters page reads in its listener: request code, point code
    // and identifier.
    eventos->GetEvent()
        ->EventSolicitacao()
        ->CodigoSolicitacao(ASolicitacao)
        .CodigoSolicitacaoPontoColeta(APonto)
        .CodigoIdentificador(AIdentificador)
        .NotifySolicitacao();
}

void TViewSolicitacaoPontoColeta::acAdicional1Execute()
{
    // The current row is read once, and the values are copied by value into the lambdas below, so
    // moving the selection during the run does not alter them.
    TDataSet &dados = Entidade()->DataSet();
    const int solicitacao = TViewAuxiliar::Inteiro(dados, u"COD_SOLICITACAO_ENSAIO"_s);
    const int ponto = TViewAuxiliar::Inteiro(dados, u"CODIGO"_s);
    const QString portaria = TViewAuxiliar::Texto(dados, u"COD_PORTARIA"_s);
    const QString identificador = TViewAuxiliar::Texto(dados, u"COD_IDENTIFICADOR"_s);
    const QString local = TViewAuxiliar::Texto(dados, u"LOCAL_COLETA"_s);
    // Any value other than "N", the empty string included, counts as parameters already added.
    if (TViewAuxiliar::Texto(dados, u"ADD_PARAMETRO"_s) != u"N"_s) {
        AbrirParametros(solicitacao, ponto, identificador, local);
        return;
    }
    // One operation at a time: the window's operation objects are reused.
    if (FControllerThread->Ocupado())
        return;

    // The operation object and progress wrapper are made here and captured into the worker lambda,
    // which only sets the request, point, COD_PORTARIA and identifier before calling
    // AddParametros.
    auto adicionar = FController->Model()->Solicitacao()->AddParametrosPortaria();
    auto progresso = TViewProgresso::New(Progress);
    auto tarefa = FControllerThread;
    tarefa->Mesage(kTituloAdd)
        .OnFinalyProc([this, tarefa, solicitacao, ponto, identificador, local] {
            // The success dialog appears only when the thread reported no error; the refresh and
            // the opening below happen either way.
            if (!tarefa->GetErroThread())
                TVKMessageDlg::New()
                    ->MsgTitle(kTituloAdd)
                    .MsgQuestion(QString())
                    .MsgBody(u"Parâmetros adicionado com sucesso!"_s)
                    .MsgIcon(TiLike)
                    .MsgType(TyOK)
                    .DisplayMessage();
            // Search reloads the list before the parameters page opens for the same point.
            Search();
            AbrirParametros(solicitacao, ponto, identificador, local);
        })
        .Thread([adicionar, progresso, solicitacao, ponto, portaria, identificador] {
            adicionar->IdSolicitacao(QString::number(solicitacao))
                .IdPontoColeta(QString::number(ponto))
                .IdPortaria(portaria)
                .CodIdentificador(identificador)
                .Progress(progresso)
                .AddParametros();
        });
}
