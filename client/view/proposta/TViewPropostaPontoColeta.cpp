/*
 * Builds the page of the collection points of one proposal and the way from a point to its
 * parameters. The page follows the "PropostaComercial" event, and leaving the unit value copies it
 * into the total. "Add Parâmetros" opens the parameters page at once, or, for a point whose
 * ADD_PARAMETRO is "N", first runs addParametrosPortaria on the window's background task with a
 * progress bar and opens the page when it ends. Opening places the parameters page under this one,
 * names it and sends a proposal event with the proposal, point and identifier codes that the page
 * listens to.
 */
#include "view/proposta/TViewPropostaPontoColeta.h"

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
#include "model/utils/proposta/iModelUtilsProposta.h"
#include "view/proposta/TViewAuxiliar.h"
#include "view/proposta/TViewProgresso.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>

using namespace Qt::StringLiterals;

TViewPropostaPontoColeta::TViewPropostaPontoColeta(QWidget *AParent) : TViewTemplateFilho(AParent)
{
    setObjectName(u"TViewPropostaPontoColeta"_s);
    setWindowTitle(u"Proposta Comercial - Ponto Coleta"_s);
    lblTitulo->setText(u"Proposta Comercial - Ponto de Coleta"_s);
    // The picture tells whether the point's parameters were added (1) or
    // are still to add (2).
    SetTextosLista({{.Coluna = u"LOCAL_COLETA"_s},
                    {.Coluna = u"Matriz"_s},
                    {.Coluna = u"ID_FRASCO"_s, .Prefixo = u"ID Frasco: "_s},
                    {.Coluna = u"ICONE"_s, .Icones = {{u"1"_s, TIconeLista::Concluido}, {u"2"_s, TIconeLista::Pendente}}}});
    CriarCampos(QList<TCampo>{{.Legenda = u"Local da Coleta *"_s, .Coluna = u"LOCAL_COLETA"_s, .Obrigatorio = true,
                               .Hint = u"Local da Coleta"_s, .Nome = u"edtLocalColeta"_s, .Largura = 0}}
                + TViewAuxiliar::CamposMatrizPortaria(u"Matriz"_s, u"Portaria"_s) + QList<TCampo>{
        {.Legenda = u"ID Frasco *"_s, .Coluna = u"ID_FRASCO"_s, .Obrigatorio = true, .Hint = u"Id Do Frasco"_s,
         .Nome = u"edtIdFrasco"_s, .Largura = 0},
        {.Legenda = u"Valor Unit *"_s, .Coluna = u"VLR_UNITARIO"_s, .Obrigatorio = true, .Hint = u"Valor Unitário"_s,
         .Nome = u"edtValorUnitario"_s},
        {.Legenda = u"Valor Total *"_s, .Coluna = u"VLR_TOTAL"_s, .Obrigatorio = true, .Hint = u"Valor Total"_s,
         .Nome = u"edtValorTotal"_s},
    });
    TViewAuxiliar::NomearMatrizPortaria(LayoutCadastroEdit, u"Matriz"_s, u"Portaria"_s);
    // Without this filter eventFilter never sees the unit value losing focus, and the total would
    // not be filled from it.
    Campo(u"VLR_UNITARIO"_s)->installEventFilter(this);

    AdicionarAcao(acAdicional1, u"Add Parâmetros"_s, [this] { acAdicional1Execute(); }, u"primario"_s);
    // A proposal event's code becomes the parent parameter "codigo", tied to
    // COD_PROPOSTA_COMERCIAL, which acAdicional1Execute later reads from the current row.
    OuvirPai<iEventProposta>(u"PropostaComercial"_s, {u"codigo"_s}, [](const iEventProposta &AEvento) {
        return QStringList{QString::number(AEvento.CodigoProposta())};
    });
    ColunasDoPai({{u"COD_PROPOSTA_COMERCIAL"_s, u"codigo"_s}});
    RegistrarVoltar(u"PropostaPontoColeta"_s);
    Progress = TViewAuxiliar::Progresso(this, u"Progress"_s);
    FormCreate();
}

std::shared_ptr<IModelEntidade> TViewPropostaPontoColeta::Entidade()
{
    return FController->Model()->Entidade()->PropostaPontoColeta();
}

bool TViewPropostaPontoColeta::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // Leaving "Valor Unit *" while the point is inserted or edited copies
    // the unit value into the total, which the user may then change.
    if (AEvent->type() == QEvent::FocusOut && AWatched == Campo(u"VLR_UNITARIO"_s)) {
        TDataSet &dados = Entidade()->DataSet();
        if (dados.State() == TDataSetState::dsInsert || dados.State() == TDataSetState::dsEdit) {
            // Flush comes before the read so the value just typed, not the one the row held, is
            // copied; e.g. typing 150 over 300 and leaving the field sets VLR_TOTAL to 150.
            Binder()->Flush();
            dados.FieldByName(u"VLR_TOTAL"_s).SetValue(dados.FieldByName(u"VLR_UNITARIO"_s).Value());
        }
    }
    // The event is always passed on to the base filter, so the focus change itself still takes
    // place.
    return TViewTemplateFilho::eventFilter(AWatched, AEvent);
}

void TViewPropostaPontoColeta::AbrirParametros(int AProposta, int APonto, const QString &AIdentificador,
                                               const QString &ANome)
{
    // GetViewPropostaParametros(this) creates or shows the parameters page under this one; it is
    // then looked up by object name among this page's children, and the name is set only when it
    // is found.
    auto eventos = FController->Events(TabControlMain);
    eventos->GetViewPropostaParametros(this);
    if (auto *parametros = findChild<TViewTemplateFilho *>(u"TViewPropostaParametros"_s))
        parametros->SetNomePai(ANome);
    // The event goes out after the page exists, so the page's listener stores this proposal, point
    // and identifier.
    eventos->GetEvent()
        ->EventProposta()
        ->CodigoProposta(AProposta)
        .CodigoPropostaPontoColeta(APonto)
        .CodigoIdentificador(AIdentificador)
        .NotifyProposta();
}

void TViewPropostaPontoColeta::acAdicional1Execute()
{
    TDataSet &dados = Entidade()->DataSet();
    // All values are read from the current row before any background work and captured by value,
    // so a later change of row does not change which point is handled.
    const int proposta = TViewAuxiliar::Inteiro(dados, u"COD_PROPOSTA_COMERCIAL"_s);
    const int ponto = TViewAuxiliar::Inteiro(dados, u"CODIGO"_s);
    const int portaria = TViewAuxiliar::Inteiro(dados, u"COD_PORTARIA"_s);
    const QString identificador = TViewAuxiliar::Texto(dados, u"COD_IDENTIFICADOR"_s);
    // The parameters page names its proposal and its point.
    const QString local = u"Ponto: "_s + TViewAuxiliar::Texto(dados, u"LOCAL_COLETA"_s);
    // Example: parent name "Proposta 12" and place "Poço 3" give "Proposta 12 — Ponto: Poço 3";
    // with no parent name the result is just "Ponto: Poço 3".
    const QString nome = NomePai().isEmpty() ? local : NomePai() + u" — "_s + local;
    // Any value other than "N", an empty one included, opens the parameters page without copying
    // anything.
    if (TViewAuxiliar::Texto(dados, u"ADD_PARAMETRO"_s) != u"N"_s) {
        AbrirParametros(proposta, ponto, identificador, nome);
        return;
    }
    // One operation at a time: the window's operation objects are reused.
    if (FControllerThread->Ocupado())
        return;

    // The operation object and the progress are made on the interface thread; only the thread
    // lambda calls the model with them.
    auto adicionar = FController->Model()->Proposta()->addParametrosPortaria();
    auto progresso = TViewProgresso::New(Progress);
    auto tarefa = FControllerThread;
    tarefa->Mesage(u"Adicionando parâmetros atravéz da portaria"_s)
        .OnFinalyProc([this, tarefa, proposta, ponto, identificador, nome] {
            // The success notice is shown only when the task reports no error, but the parameters
            // page is opened in both cases.
            if (!tarefa->GetErroThread())
                TVKMessageDlg::New()
                    ->MsgTitle(u"Adicionando parâmetros atravéz da portaria"_s)
                    .MsgQuestion(QString())
                    .MsgBody(u"Parâmetros adicionado com sucesso!"_s)
                    .MsgIcon(TiLike)
                    .MsgType(TyOK)
                    .DisplayMessage();
            AbrirParametros(proposta, ponto, identificador, nome);
        })
        .Thread([adicionar, progresso, proposta, ponto, portaria, identificador] {
            // The point's COD_PORTARIA chooses which portaria's parameters are added to this
            // proposal point and identifier.
            adicionar->IDProposta(proposta)
                .IDPontoColeta(ponto)
                .IDPesquisaPortaria(portaria)
                .CodIdentificador(identificador)
                .Progress(progresso)
                .addParametrosPortaria();
        });
}
