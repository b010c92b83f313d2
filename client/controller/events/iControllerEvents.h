/*
 * Declares the sender interfaces a parent window uses to fill in a record's codes and post them,
 * and the factory that supplies one sender per record kind. Each setter returns the sender itself
 * so calls chain, and the Notify method ends the chain.
 */
#pragma once

#include <QString>
#include <memory>

// Event senders: a parent window sets the codes of its current record and
// posts them on the bus; every open child window of that kind reloads before
// the Notify call returns.
//
//   FController->Events(TabControlMain)->GetEvent()->EventCliente()
//       ->NomeCliente(nome).CodigoCliente(codigo).NotifyCliente();

class iControllerEventCliente {
public:
    virtual ~iControllerEventCliente() = default;
    // Returns the sender, so the next setter or NotifyCliente can follow in the same expression.
    virtual iControllerEventCliente &CodigoCliente(int AValue) = 0;
    virtual iControllerEventCliente &NomeCliente(const QString &AValue) = 0;
    virtual void NotifyCliente() = 0;
};

class iControllerEventExpedicao {
public:
    virtual ~iControllerEventExpedicao() = default;
    virtual iControllerEventExpedicao &CodigoExpedicao(int AValue) = 0;
    virtual void NotifyExpedicao() = 0;
};

class iControllerEventPortaria {
public:
    virtual ~iControllerEventPortaria() = default;
    virtual iControllerEventPortaria &CodigoPortaria(int AValue) = 0;
    virtual void NotifyPortaria() = 0;
};

class iControllerEventProposta {
public:
    virtual ~iControllerEventProposta() = default;
    virtual iControllerEventProposta &CodigoProposta(int AValue) = 0;
    // Proposals and requests carry two integer codes plus a text identifier. The identifier is the
    // only string among them.
    virtual iControllerEventProposta &CodigoPropostaPontoColeta(int AValue) = 0;
    virtual iControllerEventProposta &CodigoIdentificador(const QString &AValue) = 0;
    virtual void NotifyProposta() = 0;
};

class iControllerEventSolicitacao {
public:
    virtual ~iControllerEventSolicitacao() = default;
    virtual iControllerEventSolicitacao &CodigoSolicitacao(int AValue) = 0;
    virtual iControllerEventSolicitacao &CodigoSolicitacaoPontoColeta(int AValue) = 0;
    virtual iControllerEventSolicitacao &CodigoIdentificador(const QString &AValue) = 0;
    virtual void NotifySolicitacao() = 0;
};

class iControllerEventUsuarios {
public:
    virtual ~iControllerEventUsuarios() = default;
    // The user code is text rather than an integer, matching iEventUsuario.
    virtual iControllerEventUsuarios &CodigoUsuario(const QString &AValue) = 0;
    virtual void NotifyUsuario() = 0;
};

// Hands out one sender of each kind, created on first use.
class iControllerEventForms {
public:
    virtual ~iControllerEventForms() = default;
    // Each getter returns a shared_ptr, so a caller may keep the sender after the call.
    virtual std::shared_ptr<iControllerEventUsuarios> EventUsuario() = 0;
    virtual std::shared_ptr<iControllerEventSolicitacao> EventSolicitacao() = 0;
    virtual std::shared_ptr<iControllerEventProposta> EventProposta() = 0;
    virtual std::shared_ptr<iControllerEventExpedicao> EventExpedicao() = 0;
    virtual std::shared_ptr<iControllerEventCliente> EventCliente() = 0;
    virtual std::shared_ptr<iControllerEventPortaria> EventPortaria() = 0;
};
