/*
 * Runs a window's work through the task runner and locks the window against new input until the
 * task ends, then undoes each lock in the completion callback. Executar remembers only what it
 * turned off itself (actions and areas) and which control had the focus. It hands these to the
 * completion by value, as QPointers. AvisarAguarde is the fixed notice a window shows while such a
 * task runs.
 */
#include "view/template/TTarefaDaJanela.h"

#include "controller/TControllerThread.h"
#include "dialogs/TVKMessageDlg.h"
#include "utils/TQuenloraExceptions.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QWidget>

using namespace Qt::StringLiterals;

void TTarefaDaJanela::Executar(QWidget *AJanela, iControllerThread &AThread, const QList<QWidget *> &AAreas,
                               const QString &AMensagem, std::function<void()> AProc, std::function<void()> ADepois,
                               std::function<void(bool)> AAndamento)
{
    // Only actions enabled now are disabled and remembered, so an action the window had already
    // turned off stays off afterwards.
    QList<QPointer<QAction>> desligadas;
    for (QAction *acao : AJanela->actions())
        if (acao->isEnabled()) {
            acao->setEnabled(false);
            desligadas.append(acao);
        }
    // Each area's own setting (not what it inherits), read before any of
    // them changes: one area may hold another.
    QList<QPair<QPointer<QWidget>, bool>> areas;
    for (QWidget *area : AAreas)
        if (area)
            areas.append({area, !area->testAttribute(Qt::WA_ForceDisabled)});
    QWidget *focado = QApplication::focusWidget();
    // Focus held outside this window is not restored, since another window may own it when the
    // task ends.
    const QPointer<QWidget> foco = focado && AJanela->isAncestorOf(focado) ? focado : nullptr;
    for (const auto &[area, ligada] : std::as_const(areas))
        area->setEnabled(false);
    AJanela->setCursor(Qt::BusyCursor);
    if (AAndamento)
        AAndamento(true);
    AThread.Mesage(AMensagem)
        .OnFinalyProc([janela = QPointer<QWidget>(AJanela), &AThread, desligadas, areas, foco,
                       andamento = std::move(AAndamento), depois = std::move(ADepois)] {
            if (andamento)
                andamento(false);
            if (janela)
                janela->unsetCursor();
            for (const auto &[area, ligada] : areas)
                if (area)
                    area->setEnabled(ligada);
            for (const QPointer<QAction> &acao : desligadas)
                if (acao)
                    acao->setEnabled(true);
            if (foco && foco->isEnabled() && foco->isVisible())
                foco->setFocus();
            // ADepois is skipped when the runner reports an error for this task, but the controls
            // and focus are put back in either case.
            if (!AThread.GetErroThread() && depois)
                QuenloraRun(depois);
        })
        .Thread(std::move(AProc));
}

void TTarefaDaJanela::AvisarAguarde()
{
    TVKMessageDlg::New()
        ->MsgTitle(u"Sistema"_s)
        .MsgQuestion(u"Gravação em andamento"_s)
        .MsgBody(u"Aguarde o término da gravação para fechar esta janela."_s)
        .MsgIcon(TiAttention)
        .MsgType(TyOK)
        .DisplayMessage();
}
