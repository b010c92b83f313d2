/*
 * Manages resolutions: a list with one description field, a printout, a button that opens the
 * selected resolution's parameter sub-window, and a background copy. The button tells the
 * sub-window the resolution code through the controller's events. The copy reads the current row
 * and asks for a new description. It then runs the model's SalvarComo on FControllerThread with a
 * TViewProgresso over the window's bar, and when finished it searches again and selects the copy.
 */
#include "view/portaria/TViewResolucao.h"

#include "controller/TController.h"
#include "controller/TControllerThread.h"
#include "controller/events/iControllerEvents.h"
#include "controller/forms/TControllerFormsByEvents.h"
#include "dialogs/TVKMessageDlg.h"
#include "model/data/TDataSet.h"
#include "model/entities/IModelEntidade.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "model/utils/portaria/iModelPortaria.h"
#include "report/TControllerImpressao.h"
#include "utils/TUtilsInputMensagem.h"
#include "view/proposta/TViewAuxiliar.h"
#include "view/proposta/TViewProgresso.h"

#include <QAction>
#include <QToolButton>
#include <QLineEdit>
#include <QLabel>
#include <QProgressBar>
#include <QTabWidget>
#include <QThread>

using namespace Qt::StringLiterals;

TViewResolucao::TViewResolucao(QWidget *AParent) : TViewTemplate(AParent)
{
    setObjectName(u"TViewResolucao"_s);
    setWindowTitle(u"Resolução"_s);
    lblTitulo->setText(u"Cadastro de Resolução"_s);
    FParamsPesquisa = {u"DESCRICAO"_s};
    SetTextosLista({{.Coluna = u"DESCRICAO"_s}});
    CriarCampos({
        {.Legenda = u"Resolução *"_s, .Coluna = u"DESCRICAO"_s, .Obrigatorio = true,
         .Hint = u"Descrição da Resolução"_s, .Nome = u"edtResolucao"_s, .Largura = 0},
    });

    AdicionarAcao(acAdicional1, u"Add Parâmetros"_s, [this] { acAdicional1Execute(); }, u"primario"_s);
    AdicionarAcao(acAdicional3, u"Copiar Resolução"_s, [this] { acAdicional3Execute(); });
    // A hidden bar under the list; each copy wraps it in its own TViewProgresso.
    Progresso = TViewAuxiliar::Progresso(this, u"Progresso"_s);
    RegistrarVoltar(u"Resolucao"_s);
    FormCreate();
}

std::shared_ptr<IModelEntidade> TViewResolucao::Entidade()
{
    return FController->Model()->Entidade()->Portaria();
}

void TViewResolucao::acImprimirExecute()
{
    // The printout gets the current row's CODIGO, which is empty when there is no row.
    TControllerImpressao::New()
        ->ParamByValue(u"CODIGO"_s, TViewAuxiliar::Texto(Entidade()->DataSet(), u"CODIGO"_s))
        .CadPortaria();
}

void TViewResolucao::acAdicional1Execute()
{
    // Read before the sub-window opens; 0 when there is no row or the code is not a number.
    const int codigo = TViewAuxiliar::Inteiro(Entidade()->DataSet(), u"CODIGO"_s);
    auto eventos = FController->Events(TabControlMain);
    eventos->GetViewPortaria(this);
    // Found by the object name that TViewPortariaParametros gives itself; when it is absent no
    // parent name is set, but the event still goes out.
    if (auto *parametros = findChild<TViewTemplateFilho *>(u"TViewPortariaParametros"_s))
        parametros->SetNomePai(TViewAuxiliar::Texto(Entidade()->DataSet(), u"DESCRICAO"_s));
    // Sent after GetViewPortaria and SetNomePai, so the sub-window exists by the time the event
    // carrying the code is notified.
    eventos->GetEvent()->EventPortaria()->CodigoPortaria(codigo).NotifyPortaria();
}

void TViewResolucao::acAdicional3Execute()
{
    // One operation at a time: the window's operation objects are reused.
    if (FControllerThread->Ocupado())
        return;
    // Description and code are read before the dialog, so the copy uses the row that was selected
    // when the user clicked.
    TDataSet &dados = Entidade()->DataSet();
    const QString antiga = TViewAuxiliar::Texto(dados, u"DESCRICAO"_s);
    const QString codigo = TViewAuxiliar::Texto(dados, u"CODIGO"_s);

    auto entrada = TUtilsInputMensagem::New();
    // Cancelling the dialog (ShowInput false) leaves without starting anything.
    if (!entrada->Titulo(u"Resolução: "_s + antiga + u" esta sendo copiada."_s)
             .Descricao(u"Digite uma nova descrição:"_s)
             .ShowInput())
        return;
    const QString nova = entrada->GetResposta();

    auto copia = FController->Model()->Portaria()->SalvarComo();
    auto progresso = TViewProgresso::New(Progresso);
    auto tarefa = FControllerThread;
    // The background lambda captures only values and the progress object, with no pointer to the
    // window. The finishing lambda keeps tarefa so it can read the thread's error.
    tarefa->Mesage(u"Salvar Como - Resoluções"_s)
        .OnFinalyProc([this, tarefa, antiga, nova] {
            if (!tarefa->GetErroThread())
                TVKMessageDlg::New()
                    ->MsgTitle(u"Salvar Como - Resoluções"_s)
                    .MsgQuestion(u"Criação de Resolução"_s)
                    .MsgBody(u"Dados da Resolução: "_s + antiga + u" copiados com sucesso para a Resolução: "_s + nova)
                    .MsgIcon(TiLike)
                    .MsgType(TyOK)
                    .DisplayMessage();
            // The success box shows only without an error, but the list is refreshed and the copy
            // selected either way. For example, copying "Res A" to "Res B" searches again and
            // selects the row whose DESCRICAO is "Res B".
            Search();
            // The copy is the selected resolution.
            SelecionarRegistro(u"DESCRICAO"_s, nova);
        })
        .Thread([copia, progresso, codigo, nova] {
            // The copy is given the old code as text, the progress object and the new description
            // before CriarPortaria runs.
            copia->OldIdPortaria(codigo).Progresso(progresso).Descricao(nova).CriarPortaria();
        });
}
