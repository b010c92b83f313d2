#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;
class iControllerThread;

// A window's save, delete or operation as a background task, so that the
// window keeps painting and answering over a slow link:
//
//   TTarefaDaJanela::Executar(this, *FThread, {FCampos, btnBaixar}, u"Baixa"_s,
//                             [baixa] { baixa->Baixar(); },          // no widgets in here
//                             [this] { accept(); },                  // only when it succeeded
//                             [this](bool AAndamento) { FGravando = AAndamento; });
//
// Until the task ends the window shows the busy cursor, and its enabled
// actions and the given areas are disabled (a second click or key cannot
// start the work twice, and nothing typed changes under it). Then they are
// put back as they were, the focus returns to where it was, AAndamento gets
// false and, when the task succeeded, ADepois runs on the user-interface
// thread (its exceptions reach the application's error display). A failure
// of the task is shown by the task runner. The runner should have the window
// as its context (iControllerThread::Contexto): a window gone by the end is
// not called back.
class TTarefaDaJanela final {
public:
    static void Executar(QWidget *AJanela, iControllerThread &AThread, const QList<QWidget *> &AAreas,
                         const QString &AMensagem, std::function<void()> AProc, std::function<void()> ADepois,
                         std::function<void(bool)> AAndamento);
    // What a window says when asked to close while its task runs: "Aguarde o
    // término da gravação para fechar esta janela."
    static void AvisarAguarde();
};
