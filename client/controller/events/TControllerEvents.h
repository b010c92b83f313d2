/*
 * Declares the six event senders and the hub that hands them out. Each sender has a private
 * constructor and a public New that returns its interface, holds its own iEventFactory, and stores
 * the values its setters take until Notify posts them. The hub keeps one pointer per sender kind,
 * filled on first request.
 */
#pragma once

#include "controller/events/iControllerEvents.h"
#include "controller/events/iEvents.h"

// Each sender owns its event factory and keeps the values set on it until it
// posts; every post reuses the same event object.

class TControllerEventCliente final : public iControllerEventCliente {
public:
    // The only way to create a sender, because the constructor is private.
    [[nodiscard]] static std::shared_ptr<iControllerEventCliente> New();
    iControllerEventCliente &CodigoCliente(int AValue) override;
    iControllerEventCliente &NomeCliente(const QString &AValue) override;
    void NotifyCliente() override;

private:
    TControllerEventCliente();
    // Created in the constructor and used by every Notify of this sender.
    std::shared_ptr<iEventFactory> FEvent;
    // Posted as 0 if CodigoCliente is never called.
    int FCodigoCliente = 0;
    // Posted empty if NomeCliente is never called.
    QString FNomeCliente;
};

class TControllerEventExpedicao final : public iControllerEventExpedicao {
public:
    [[nodiscard]] static std::shared_ptr<iControllerEventExpedicao> New();
    iControllerEventExpedicao &CodigoExpedicao(int AValue) override;
    void NotifyExpedicao() override;

private:
    TControllerEventExpedicao();
    std::shared_ptr<iEventFactory> FEvent;
    // Kept after posting, so repeated notifies send the same code.
    int FCodigoExpedicao = 0;
};

class TControllerEventPortaria final : public iControllerEventPortaria {
public:
    [[nodiscard]] static std::shared_ptr<iControllerEventPortaria> New();
    iControllerEventPortaria &CodigoPortaria(int AValue) override;
    void NotifyPortaria() override;

private:
    TControllerEventPortaria();
    std::shared_ptr<iEventFactory> FEvent;
    // Defaults to 0, like every other numeric code here.
    int FCodigoPortaria = 0;
};

class TControllerEventProposta final : public iControllerEventProposta {
public:
    [[nodiscard]] static std::shared_ptr<iControllerEventProposta> New();
    iControllerEventProposta &CodigoProposta(int AValue) override;
    iControllerEventProposta &CodigoPropostaPontoColeta(int AValue) override;
    iControllerEventProposta &CodigoIdentificador(const QString &AValue) override;
    void NotifyProposta() override;

private:
    TControllerEventProposta();
    std::shared_ptr<iEventFactory> FEvent;
    int FCodigoProposta = 0;
    // Set separately from FCodigoProposta; each keeps its own value or its default of 0.
    int FCodigoPropostaPontoColeta = 0;
    // An empty string until CodigoIdentificador is called.
    QString FCodigoIdentificador;
};

class TControllerEventSolicitacao final : public iControllerEventSolicitacao {
public:
    [[nodiscard]] static std::shared_ptr<iControllerEventSolicitacao> New();
    iControllerEventSolicitacao &CodigoSolicitacao(int AValue) override;
    iControllerEventSolicitacao &CodigoSolicitacaoPontoColeta(int AValue) override;
    iControllerEventSolicitacao &CodigoIdentificador(const QString &AValue) override;
    void NotifySolicitacao() override;

private:
    TControllerEventSolicitacao();
    std::shared_ptr<iEventFactory> FEvent;
    int FCodigoSolicitacao = 0;
    // Set independently of FCodigoSolicitacao, and defaults to 0.
    int FCodigoSolicitacaoPontoColeta = 0;
    QString FCodigoIdentificador;
};

class TControllerEventUsuarios final : public iControllerEventUsuarios {
public:
    [[nodiscard]] static std::shared_ptr<iControllerEventUsuarios> New();
    iControllerEventUsuarios &CodigoUsuario(const QString &AValue) override;
    void NotifyUsuario() override;

private:
    TControllerEventUsuarios();
    std::shared_ptr<iEventFactory> FEvent;
    // The user code is text, unlike the numeric codes of the other senders.
    QString FCodigoUsuario;
};

class TControllerEventForms final : public iControllerEventForms {
public:
    [[nodiscard]] static std::shared_ptr<iControllerEventForms> New();
    std::shared_ptr<iControllerEventUsuarios> EventUsuario() override;
    std::shared_ptr<iControllerEventSolicitacao> EventSolicitacao() override;
    std::shared_ptr<iControllerEventProposta> EventProposta() override;
    std::shared_ptr<iControllerEventExpedicao> EventExpedicao() override;
    std::shared_ptr<iControllerEventCliente> EventCliente() override;
    std::shared_ptr<iControllerEventPortaria> EventPortaria() override;

private:
    // Private, so hubs come only from New.
    TControllerEventForms() = default;
    // Null until EventUsuario is first called, then shared by every later call.
    std::shared_ptr<iControllerEventUsuarios> FUsuario;
    std::shared_ptr<iControllerEventSolicitacao> FSolicitacao;
    std::shared_ptr<iControllerEventProposta> FProposta;
    std::shared_ptr<iControllerEventExpedicao> FExpedicao;
    std::shared_ptr<iControllerEventCliente> FCliente;
    std::shared_ptr<iControllerEventPortaria> FPortaria;
};
