/*
 * Each sender keeps the values set through its chained setters. On Notify it asks its own factory
 * for the event of its kind, copies those values onto the event, and posts it to
 * TEventBus::Default(). The values stay after posting, so a second Notify posts the same values
 * unless they were changed. TControllerEventForms hands out one sender of each kind, creating it
 * on the first request and returning the same one afterwards.
 */
#include "controller/events/TControllerEvents.h"
#include "controller/events/TEventBus.h"
#include "controller/events/TEvents.h"

// Each sender creates its own factory once, when it is constructed.
TControllerEventCliente::TControllerEventCliente() : FEvent(TEventFactory::New()) {}
// Built with new because the constructor is private; the object is returned as its interface.
std::shared_ptr<iControllerEventCliente> TControllerEventCliente::New() { return std::shared_ptr<iControllerEventCliente>(new TControllerEventCliente()); }
iControllerEventCliente &TControllerEventCliente::CodigoCliente(int AValue) { FCodigoCliente = AValue; return *this; }
iControllerEventCliente &TControllerEventCliente::NomeCliente(const QString &AValue) { FNomeCliente = AValue; return *this; }
// Posts 0 and an empty name for any value that was never set.
void TControllerEventCliente::NotifyCliente()
{
    // A fresh request to the factory on every notify. The values are applied before posting, so
    // subscribers receive them already filled in.
    auto event = FEvent->EventCliente();
    event->CodigoCliente(FCodigoCliente).NomeCliente(FNomeCliente);
    TEventBus::Default().Post(event);
}

TControllerEventExpedicao::TControllerEventExpedicao() : FEvent(TEventFactory::New()) {}
std::shared_ptr<iControllerEventExpedicao> TControllerEventExpedicao::New() { return std::shared_ptr<iControllerEventExpedicao>(new TControllerEventExpedicao()); }
iControllerEventExpedicao &TControllerEventExpedicao::CodigoExpedicao(int AValue) { FCodigoExpedicao = AValue; return *this; }
void TControllerEventExpedicao::NotifyExpedicao()
{
    auto event = FEvent->EventExpedicao();
    event->CodigoExpedicao(FCodigoExpedicao);
    TEventBus::Default().Post(event);
}

TControllerEventPortaria::TControllerEventPortaria() : FEvent(TEventFactory::New()) {}
std::shared_ptr<iControllerEventPortaria> TControllerEventPortaria::New() { return std::shared_ptr<iControllerEventPortaria>(new TControllerEventPortaria()); }
iControllerEventPortaria &TControllerEventPortaria::CodigoPortaria(int AValue) { FCodigoPortaria = AValue; return *this; }
void TControllerEventPortaria::NotifyPortaria()
{
    auto event = FEvent->EventPortaria();
    event->CodigoPortaria(FCodigoPortaria);
    TEventBus::Default().Post(event);
}

TControllerEventProposta::TControllerEventProposta() : FEvent(TEventFactory::New()) {}
std::shared_ptr<iControllerEventProposta> TControllerEventProposta::New() { return std::shared_ptr<iControllerEventProposta>(new TControllerEventProposta()); }
iControllerEventProposta &TControllerEventProposta::CodigoProposta(int AValue) { FCodigoProposta = AValue; return *this; }
iControllerEventProposta &TControllerEventProposta::CodigoPropostaPontoColeta(int AValue) { FCodigoPropostaPontoColeta = AValue; return *this; }
iControllerEventProposta &TControllerEventProposta::CodigoIdentificador(const QString &AValue) { FCodigoIdentificador = AValue; return *this; }
// Sets all three fields on the event, each from its stored value or its default.
void TControllerEventProposta::NotifyProposta()
{
    auto event = FEvent->EventProposta();
    event->CodigoProposta(FCodigoProposta)
        .CodigoPropostaPontoColeta(FCodigoPropostaPontoColeta)
        .CodigoIdentificador(FCodigoIdentificador);
    TEventBus::Default().Post(event);
}

TControllerEventSolicitacao::TControllerEventSolicitacao() : FEvent(TEventFactory::New()) {}
std::shared_ptr<iControllerEventSolicitacao> TControllerEventSolicitacao::New() { return std::shared_ptr<iControllerEventSolicitacao>(new TControllerEventSolicitacao()); }
iControllerEventSolicitacao &TControllerEventSolicitacao::CodigoSolicitacao(int AValue) { FCodigoSolicitacao = AValue; return *this; }
iControllerEventSolicitacao &TControllerEventSolicitacao::CodigoSolicitacaoPontoColeta(int AValue) { FCodigoSolicitacaoPontoColeta = AValue; return *this; }
iControllerEventSolicitacao &TControllerEventSolicitacao::CodigoIdentificador(const QString &AValue) { FCodigoIdentificador = AValue; return *this; }
// Works like NotifyProposta, applied to a solicitation event.
void TControllerEventSolicitacao::NotifySolicitacao()
{
    auto event = FEvent->EventSolicitacao();
    event->CodigoSolicitacao(FCodigoSolicitacao)
        .CodigoSolicitacaoPontoColeta(FCodigoSolicitacaoPontoColeta)
        .CodigoIdentificador(FCodigoIdentificador);
    TEventBus::Default().Post(event);
}

TControllerEventUsuarios::TControllerEventUsuarios() : FEvent(TEventFactory::New()) {}
std::shared_ptr<iControllerEventUsuarios> TControllerEventUsuarios::New() { return std::shared_ptr<iControllerEventUsuarios>(new TControllerEventUsuarios()); }
iControllerEventUsuarios &TControllerEventUsuarios::CodigoUsuario(const QString &AValue) { FCodigoUsuario = AValue; return *this; }
// Posts the user code as given; an empty string is posted unchanged.
void TControllerEventUsuarios::NotifyUsuario()
{
    auto event = FEvent->EventUsuario();
    event->CodigoUsuario(FCodigoUsuario);
    TEventBus::Default().Post(event);
}

// The constructor is defaulted and private, so every sender field starts null.
std::shared_ptr<iControllerEventForms> TControllerEventForms::New() { return std::shared_ptr<iControllerEventForms>(new TControllerEventForms()); }

template<class I, class T>
static std::shared_ptr<I> OnFirstUse(std::shared_ptr<I> &AField)
{
    if (!AField)
        AField = T::New();
    return AField;
}

// Example: two EventUsuario calls yield one sender, so a CodigoUsuario set through the first one
// is posted by NotifyUsuario called through the second.
std::shared_ptr<iControllerEventUsuarios> TControllerEventForms::EventUsuario() { return OnFirstUse<iControllerEventUsuarios, TControllerEventUsuarios>(FUsuario); }
std::shared_ptr<iControllerEventSolicitacao> TControllerEventForms::EventSolicitacao() { return OnFirstUse<iControllerEventSolicitacao, TControllerEventSolicitacao>(FSolicitacao); }
std::shared_ptr<iControllerEventProposta> TControllerEventForms::EventProposta() { return OnFirstUse<iControllerEventProposta, TControllerEventProposta>(FProposta); }
std::shared_ptr<iControllerEventExpedicao> TControllerEventForms::EventExpedicao() { return OnFirstUse<iControllerEventExpedicao, TControllerEventExpedicao>(FExpedicao); }
std::shared_ptr<iControllerEventCliente> TControllerEventForms::EventCliente() { return OnFirstUse<iControllerEventCliente, TControllerEventCliente>(FCliente); }
std::shared_ptr<iControllerEventPortaria> TControllerEventForms::EventPortaria() { return OnFirstUse<iControllerEventPortaria, TControllerEventPortaria>(FPortaria); }
