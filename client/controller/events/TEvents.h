/*
 * Declares the concrete event classes behind the iEvents interfaces and the factory that owns one
 * of each. Every class has a private default constructor, so instances come only from its static
 * New(), always as a shared_ptr to the interface. Getters and setters share names and differ only
 * by argument. The setters return the interface so that values can be chained before the event is
 * posted.
 */
#pragma once

#include "controller/events/iEvents.h"

// Carries a client's integer code and name. A new instance holds code 0 and an empty name until
// they are set.
class TEventCliente final : public iEventCliente {
public:
    [[nodiscard]] static std::shared_ptr<iEventCliente> New();
    int CodigoCliente() const override { return FCodigoCliente; }
    QString NomeCliente() const override { return FNomeCliente; }
    iEventCliente &CodigoCliente(int AValue) override;
    iEventCliente &NomeCliente(const QString &AValue) override;

private:
    // Private, so that only New(), inside the class, can construct it.
    TEventCliente() = default;
    int FCodigoCliente = 0;
    QString FNomeCliente;
};

class TEventExpedicao final : public iEventExpedicao {
public:
    [[nodiscard]] static std::shared_ptr<iEventExpedicao> New();
    int CodigoExpedicao() const override { return FCodigoExpedicao; }
    iEventExpedicao &CodigoExpedicao(int AValue) override;

private:
    TEventExpedicao() = default;
    int FCodigoExpedicao = 0;
};

class TEventPortaria final : public iEventPortaria {
public:
    [[nodiscard]] static std::shared_ptr<iEventPortaria> New();
    int CodigoPortaria() const override { return FCodigoPortaria; }
    iEventPortaria &CodigoPortaria(int AValue) override;

private:
    TEventPortaria() = default;
    int FCodigoPortaria = 0;
};

// Besides the proposal code, it holds a collection-point code and a text identifier. Both ints
// start at 0 and the identifier starts empty.
class TEventProposta final : public iEventProposta {
public:
    [[nodiscard]] static std::shared_ptr<iEventProposta> New();
    int CodigoProposta() const override { return FCodigoProposta; }
    int CodigoPropostaPontoColeta() const override { return FCodigoPropostaPontoColeta; }
    QString CodigoIdentificador() const override { return FCodigoIdentificador; }
    iEventProposta &CodigoProposta(int AValue) override;
    iEventProposta &CodigoPropostaPontoColeta(int AValue) override;
    iEventProposta &CodigoIdentificador(const QString &AValue) override;

private:
    TEventProposta() = default;
    int FCodigoProposta = 0;
    int FCodigoPropostaPontoColeta = 0;
    QString FCodigoIdentificador;
};

// Same shape as TEventProposta, for a request: two integer codes starting at 0 and a text
// identifier.
class TEventSolicitacao final : public iEventSolicitacao {
public:
    [[nodiscard]] static std::shared_ptr<iEventSolicitacao> New();
    int CodigoSolicitacao() const override { return FCodigoSolicitacao; }
    int CodigoSolicitacaoPontoColeta() const override { return FCodigoSolicitacaoPontoColeta; }
    QString CodigoIdentificador() const override { return FCodigoIdentificador; }
    iEventSolicitacao &CodigoSolicitacao(int AValue) override;
    iEventSolicitacao &CodigoSolicitacaoPontoColeta(int AValue) override;
    iEventSolicitacao &CodigoIdentificador(const QString &AValue) override;

private:
    TEventSolicitacao() = default;
    int FCodigoSolicitacao = 0;
    int FCodigoSolicitacaoPontoColeta = 0;
    QString FCodigoIdentificador;
};

// The user code is a QString, unlike the integer codes of the other events.
class TEventUsuario final : public iEventUsuario {
public:
    [[nodiscard]] static std::shared_ptr<iEventUsuario> New();
    QString CodigoUsuario() const override { return FCodigoUsuario; }
    iEventUsuario &CodigoUsuario(const QString &AValue) override;

private:
    TEventUsuario() = default;
    QString FCodigoUsuario;
};

// Creates each event object on its first request and hands out the same one
// afterwards.
class TEventFactory final : public iEventFactory {
public:
    [[nodiscard]] static std::shared_ptr<iEventFactory> New();
    std::shared_ptr<iEventProposta> EventProposta() override;
    std::shared_ptr<iEventSolicitacao> EventSolicitacao() override;
    std::shared_ptr<iEventPortaria> EventPortaria() override;
    std::shared_ptr<iEventExpedicao> EventExpedicao() override;
    std::shared_ptr<iEventCliente> EventCliente() override;
    std::shared_ptr<iEventUsuario> EventUsuario() override;

private:
    TEventFactory() = default;
    // Each field stays null until its getter is first called. From then on it holds the single
    // event of that kind for the factory's lifetime.
    std::shared_ptr<iEventProposta> FProposta;
    std::shared_ptr<iEventSolicitacao> FSolicitacao;
    std::shared_ptr<iEventPortaria> FPortaria;
    std::shared_ptr<iEventExpedicao> FExpedicao;
    std::shared_ptr<iEventCliente> FCliente;
    std::shared_ptr<iEventUsuario> FUsuario;
};
