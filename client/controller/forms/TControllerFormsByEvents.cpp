/*
 * Maps the ten child-window keys to their window classes and drives a child-window manager bound
 * to one parent's tab control. Each GetView… opener passes its fixed key, the catalogue's class
 * for that key and the requesting parent to the manager's AddForm. Each RemoveView… passes the
 * same key to RemoveForm. The catalogue is one static hash shared by every instance, so
 * RegistrarClasse changes the class used by every later open of that key. The event object that
 * carries the record to show is created on the first GetEvent and then reused by this instance.
 */
#include "controller/forms/TControllerFormsByEvents.h"
#include "controller/events/TControllerEvents.h"
#include "view/cadastros/TViewClientesEngenheiro.h"
#include "view/expedicao/TViewSaidaPatrimonio.h"
#include "view/portaria/TViewPortariaParametros.h"
#include "view/proposta/TViewPropostaConsideracao.h"
#include "view/proposta/TViewPropostaParametros.h"
#include "view/proposta/TViewPropostaPontoColeta.h"
#include "view/solicitacao/TViewSolicitacaoAnalise.h"
#include "view/solicitacao/TViewSolicitacaoParametros.h"
#include "view/solicitacao/TViewSolicitacaoPontoColeta.h"
#include "view/usuario/TViewUsuarioPermissoes.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

// Child key -> window class; windows of later areas add their line here.
QHash<QString, TFormFactory> &Catalogo()
{
    // Function-local static: built on the first call and shared by every controller.
    // RegistrarClasse writes into this same hash, so a replaced class stays in effect for the rest
    // of the process.
    static QHash<QString, TFormFactory> catalogo{
        {u"ClienteEngenheiro"_s, FormFactoryOf<TViewClientesEngenheiro>()},
        {u"ExpedicaoPatrimonio"_s, FormFactoryOf<TViewSaidaPatrimonio>()},
        {u"Portaria"_s, FormFactoryOf<TViewPortariaParametros>()},
        {u"PropostaConsideracao"_s, FormFactoryOf<TViewPropostaConsideracao>()},
        {u"PropostaPontoColeta"_s, FormFactoryOf<TViewPropostaPontoColeta>()},
        {u"PropostaParametros"_s, FormFactoryOf<TViewPropostaParametros>()},
        {u"SolicitacaoAnalise"_s, FormFactoryOf<TViewSolicitacaoAnalise>()},
        {u"SolicitacaoPontoColeta"_s, FormFactoryOf<TViewSolicitacaoPontoColeta>()},
        {u"SolicitacaoParametros"_s, FormFactoryOf<TViewSolicitacaoParametros>()},
        {u"UsuarioPermissao"_s, FormFactoryOf<TViewUsuarioPermissoes>()},
    };
    // Returned by reference so that RegistrarClasse inserts into the static hash itself, not into
    // a copy.
    return catalogo;
}

} // namespace

std::shared_ptr<iControllerFormsByEvents> TControllerFormsByEvents::New(QTabWidget *ATabControlMain)
{
    // The constructor is private, so make_shared cannot reach it; New is the only way to build an
    // instance.
    return std::shared_ptr<iControllerFormsByEvents>(new TControllerFormsByEvents(ATabControlMain));
}

// Every child page of this controller is added to the tab control given here.
TControllerFormsByEvents::TControllerFormsByEvents(QTabWidget *ATabControlMain)
    : FGerenciador(TControllerGerenciadorFormEvent::New(ATabControlMain))
{
}

TFormFactory TControllerFormsByEvents::Classe(const QString &AKey)
{
    // For an unknown key value() returns an empty TFormFactory, and the manager then creates
    // nothing unless a window under that key is already alive.
    return Catalogo().value(AKey);
}

void TControllerFormsByEvents::RegistrarClasse(const QString &AKey, TFormFactory AClass)
{
    // insert overwrites any class already registered for the key.
    Catalogo().insert(AKey, std::move(AClass));
}

iControllerFormsByEvents &TControllerFormsByEvents::Abrir(const QString &AKey, QWidget *AParent)
{
    // The class is looked up on every open, but the manager calls it only when no live window
    // exists under the key. Otherwise the existing window is reused and its page brought forward.
    FGerenciador->AddForm(AKey, Classe(AKey), AParent);
    return *this;
}

iControllerFormsByEvents &TControllerFormsByEvents::Fechar(const QString &AKey)
{
    // The manager deletes the window and its page only when both are tracked under the key;
    // otherwise nothing happens.
    FGerenciador->RemoveForm(AKey);
    return *this;
}

QWidget *TControllerFormsByEvents::GetForm(const QString &AKey)
{
    return FGerenciador->GetForm(AKey);
}

std::shared_ptr<iControllerEventForms> TControllerFormsByEvents::GetEvent()
{
    // Created lazily, once per controller, so a parent that opens a child and then posts a record
    // through GetEvent works on the same object each time.
    if (!FEvent)
        FEvent = TControllerEventForms::New();
    return FEvent;
}

// The openers differ only in their key. Each key must match a catalogue entry above, or the opener
// silently does nothing.
iControllerFormsByEvents &TControllerFormsByEvents::GetViewUsuario(QWidget *AParent) { return Abrir(u"UsuarioPermissao"_s, AParent); }
iControllerFormsByEvents &TControllerFormsByEvents::GetViewSolicitacaoAnalise(QWidget *AParent) { return Abrir(u"SolicitacaoAnalise"_s, AParent); }
iControllerFormsByEvents &TControllerFormsByEvents::GetViewSolicitacaoPontoColeta(QWidget *AParent) { return Abrir(u"SolicitacaoPontoColeta"_s, AParent); }
iControllerFormsByEvents &TControllerFormsByEvents::GetViewSolicitacaoParametros(QWidget *AParent) { return Abrir(u"SolicitacaoParametros"_s, AParent); }
iControllerFormsByEvents &TControllerFormsByEvents::GetViewPropostaConsideracao(QWidget *AParent) { return Abrir(u"PropostaConsideracao"_s, AParent); }
iControllerFormsByEvents &TControllerFormsByEvents::GetViewPropostaPontoColeta(QWidget *AParent) { return Abrir(u"PropostaPontoColeta"_s, AParent); }
iControllerFormsByEvents &TControllerFormsByEvents::GetViewPropostaParametros(QWidget *AParent) { return Abrir(u"PropostaParametros"_s, AParent); }
iControllerFormsByEvents &TControllerFormsByEvents::GetViewExpedicao(QWidget *AParent) { return Abrir(u"ExpedicaoPatrimonio"_s, AParent); }
iControllerFormsByEvents &TControllerFormsByEvents::GetViewCliente(QWidget *AParent) { return Abrir(u"ClienteEngenheiro"_s, AParent); }
iControllerFormsByEvents &TControllerFormsByEvents::GetViewPortaria(QWidget *AParent) { return Abrir(u"Portaria"_s, AParent); }

// The closers use the same keys as the openers, so each RemoveView… undoes its GetView…
// counterpart.
iControllerFormsByEvents &TControllerFormsByEvents::RemoveViewUsuario() { return Fechar(u"UsuarioPermissao"_s); }
iControllerFormsByEvents &TControllerFormsByEvents::RemoveViewSolicitacaoAnalise() { return Fechar(u"SolicitacaoAnalise"_s); }
iControllerFormsByEvents &TControllerFormsByEvents::RemoveViewSolicitacaoPontoColeta() { return Fechar(u"SolicitacaoPontoColeta"_s); }
iControllerFormsByEvents &TControllerFormsByEvents::RemoveViewSolicitacaoParametros() { return Fechar(u"SolicitacaoParametros"_s); }
iControllerFormsByEvents &TControllerFormsByEvents::RemoveViewPropostaConsideracao() { return Fechar(u"PropostaConsideracao"_s); }
iControllerFormsByEvents &TControllerFormsByEvents::RemoveViewPropostaPontoColeta() { return Fechar(u"PropostaPontoColeta"_s); }
iControllerFormsByEvents &TControllerFormsByEvents::RemoveViewPropostaParametros() { return Fechar(u"PropostaParametros"_s); }
iControllerFormsByEvents &TControllerFormsByEvents::RemoveViewExpedicao() { return Fechar(u"ExpedicaoPatrimonio"_s); }
iControllerFormsByEvents &TControllerFormsByEvents::RemoveViewCliente() { return Fechar(u"ClienteEngenheiro"_s); }
iControllerFormsByEvents &TControllerFormsByEvents::RemoveViewPortaria() { return Fechar(u"Portaria"_s); }
