/*
 * Implements the event objects and their factory. Each event class gets a New() that wraps its
 * private constructor in a shared_ptr of its interface, plus setters that store one value and
 * return the object so calls chain. TEventFactory creates each event lazily through OnFirstUse and
 * keeps it in a field. Every request for the same kind therefore returns one shared object, whose
 * values persist from one post to the next.
 */
#include "controller/events/TEvents.h"

// The shared_ptr is built from a raw new because the constructor is private, and std::make_shared
// could not reach it.
std::shared_ptr<iEventCliente> TEventCliente::New() { return std::shared_ptr<iEventCliente>(new TEventCliente()); }
// Returning *this lets a caller write CodigoCliente(7).NomeCliente(nome) in one expression.
iEventCliente &TEventCliente::CodigoCliente(int AValue) { FCodigoCliente = AValue; return *this; }
iEventCliente &TEventCliente::NomeCliente(const QString &AValue) { FNomeCliente = AValue; return *this; }

std::shared_ptr<iEventExpedicao> TEventExpedicao::New() { return std::shared_ptr<iEventExpedicao>(new TEventExpedicao()); }
iEventExpedicao &TEventExpedicao::CodigoExpedicao(int AValue) { FCodigoExpedicao = AValue; return *this; }

std::shared_ptr<iEventPortaria> TEventPortaria::New() { return std::shared_ptr<iEventPortaria>(new TEventPortaria()); }
iEventPortaria &TEventPortaria::CodigoPortaria(int AValue) { FCodigoPortaria = AValue; return *this; }

std::shared_ptr<iEventProposta> TEventProposta::New() { return std::shared_ptr<iEventProposta>(new TEventProposta()); }
iEventProposta &TEventProposta::CodigoProposta(int AValue) { FCodigoProposta = AValue; return *this; }
iEventProposta &TEventProposta::CodigoPropostaPontoColeta(int AValue) { FCodigoPropostaPontoColeta = AValue; return *this; }
iEventProposta &TEventProposta::CodigoIdentificador(const QString &AValue) { FCodigoIdentificador = AValue; return *this; }

std::shared_ptr<iEventSolicitacao> TEventSolicitacao::New() { return std::shared_ptr<iEventSolicitacao>(new TEventSolicitacao()); }
iEventSolicitacao &TEventSolicitacao::CodigoSolicitacao(int AValue) { FCodigoSolicitacao = AValue; return *this; }
iEventSolicitacao &TEventSolicitacao::CodigoSolicitacaoPontoColeta(int AValue) { FCodigoSolicitacaoPontoColeta = AValue; return *this; }
iEventSolicitacao &TEventSolicitacao::CodigoIdentificador(const QString &AValue) { FCodigoIdentificador = AValue; return *this; }

std::shared_ptr<iEventUsuario> TEventUsuario::New() { return std::shared_ptr<iEventUsuario>(new TEventUsuario()); }
iEventUsuario &TEventUsuario::CodigoUsuario(const QString &AValue) { FCodigoUsuario = AValue; return *this; }

std::shared_ptr<iEventFactory> TEventFactory::New() { return std::shared_ptr<iEventFactory>(new TEventFactory()); }

template<class I, class T>
static std::shared_ptr<I> OnFirstUse(std::shared_ptr<I> &AField)
{
    // Only an empty field is filled. After that, creation is skipped, so two calls to
    // EventCliente() return the same pointer, and a code set through the first is still there
    // through the second.
    if (!AField)
        AField = T::New();
    return AField;
}

std::shared_ptr<iEventProposta> TEventFactory::EventProposta() { return OnFirstUse<iEventProposta, TEventProposta>(FProposta); }
std::shared_ptr<iEventSolicitacao> TEventFactory::EventSolicitacao() { return OnFirstUse<iEventSolicitacao, TEventSolicitacao>(FSolicitacao); }
std::shared_ptr<iEventPortaria> TEventFactory::EventPortaria() { return OnFirstUse<iEventPortaria, TEventPortaria>(FPortaria); }
std::shared_ptr<iEventExpedicao> TEventFactory::EventExpedicao() { return OnFirstUse<iEventExpedicao, TEventExpedicao>(FExpedicao); }
std::shared_ptr<iEventCliente> TEventFactory::EventCliente() { return OnFirstUse<iEventCliente, TEventCliente>(FCliente); }
std::shared_ptr<iEventUsuario> TEventFactory::EventUsuario() { return OnFirstUse<iEventUsuario, TEventUsuario>(FUsuario); }
