/*
 * Declares the read/write interfaces of the event objects and the factory that supplies them. Each
 * property has a const getter and a same-named setter that returns the object. A poster can
 * therefore chain setters, and a subscriber reads the values through the getters.
 */
#pragma once

#include <QString>
#include <memory>

// The event objects a parent window posts to tell its child windows which
// record to show. Each is created once by its TEventFactory and reused for
// every later post, so a property not set again keeps its last value.

class iEventCliente {
public:
    virtual ~iEventCliente() = default;
    // Getter and setter share the name CodigoCliente and differ only by argument: with no argument
    // it reads, with an int it writes.
    virtual int CodigoCliente() const = 0;
    virtual QString NomeCliente() const = 0;
    virtual iEventCliente &CodigoCliente(int AValue) = 0;
    virtual iEventCliente &NomeCliente(const QString &AValue) = 0;
};

class iEventExpedicao {
public:
    virtual ~iEventExpedicao() = default;
    virtual int CodigoExpedicao() const = 0;
    virtual iEventExpedicao &CodigoExpedicao(int AValue) = 0;
};

class iEventPortaria {
public:
    virtual ~iEventPortaria() = default;
    virtual int CodigoPortaria() const = 0;
    virtual iEventPortaria &CodigoPortaria(int AValue) = 0;
};

class iEventProposta {
public:
    virtual ~iEventProposta() = default;
    virtual int CodigoProposta() const = 0;
    virtual int CodigoPropostaPontoColeta() const = 0;
    virtual QString CodigoIdentificador() const = 0;
    virtual iEventProposta &CodigoProposta(int AValue) = 0;
    virtual iEventProposta &CodigoPropostaPontoColeta(int AValue) = 0;
    virtual iEventProposta &CodigoIdentificador(const QString &AValue) = 0;
};

class iEventSolicitacao {
public:
    virtual ~iEventSolicitacao() = default;
    virtual int CodigoSolicitacao() const = 0;
    virtual int CodigoSolicitacaoPontoColeta() const = 0;
    virtual QString CodigoIdentificador() const = 0;
    virtual iEventSolicitacao &CodigoSolicitacao(int AValue) = 0;
    virtual iEventSolicitacao &CodigoSolicitacaoPontoColeta(int AValue) = 0;
    virtual iEventSolicitacao &CodigoIdentificador(const QString &AValue) = 0;
};

class iEventUsuario {
public:
    virtual ~iEventUsuario() = default;
    // CodigoUsuario is a QString here, while the codes of every other event are int.
    virtual QString CodigoUsuario() const = 0;
    virtual iEventUsuario &CodigoUsuario(const QString &AValue) = 0;
};

class iEventFactory {
public:
    virtual ~iEventFactory() = default;
    // The getters return shared_ptr, so a poster and the bus can hold the same event object at
    // once.
    virtual std::shared_ptr<iEventProposta> EventProposta() = 0;
    virtual std::shared_ptr<iEventSolicitacao> EventSolicitacao() = 0;
    virtual std::shared_ptr<iEventPortaria> EventPortaria() = 0;
    virtual std::shared_ptr<iEventExpedicao> EventExpedicao() = 0;
    virtual std::shared_ptr<iEventCliente> EventCliente() = 0;
    virtual std::shared_ptr<iEventUsuario> EventUsuario() = 0;
};
