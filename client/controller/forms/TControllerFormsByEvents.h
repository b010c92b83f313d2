/*
 * Declares the catalogue of child windows: ten paired open and remove methods, an accessor for the
 * shared event object, and a lookup of an open window by key. Openers take the widget of the
 * parent that asks for the child. All methods except GetEvent and GetForm return the object
 * itself, so calls can be chained. Instances come only from New, which binds each one to a single
 * tab control. The window class of each key is resolved when the window is opened, not when the
 * controller is created.
 */
#pragma once

#include "controller/events/iControllerEvents.h"
#include "controller/forms/TControllerGerenciadorForm.h"

#include <memory>

// The catalogue of child windows, opened as pages of their parent window's
// TabControlMain. A parent opens a child, then posts the event that tells it
// which record to show:
//
//   auto events = FController->Events(TabControlMain);
//   events->GetViewCliente(this);
//   events->GetEvent()->EventCliente()->NomeCliente(nome).CodigoCliente(codigo).NotifyCliente();
class iControllerFormsByEvents {
public:
    // Deleting through this interface is safe because the destructor is virtual; the shared_ptr
    // returned by New relies on it.
    virtual ~iControllerFormsByEvents() = default;
    // AParent is used only when the window is first created. When the key's window is already
    // open, the call just brings its page forward.
    virtual iControllerFormsByEvents &GetViewUsuario(QWidget *AParent) = 0;
    virtual iControllerFormsByEvents &GetViewSolicitacaoAnalise(QWidget *AParent) = 0;
    virtual iControllerFormsByEvents &GetViewSolicitacaoPontoColeta(QWidget *AParent) = 0;
    virtual iControllerFormsByEvents &GetViewSolicitacaoParametros(QWidget *AParent) = 0;
    virtual iControllerFormsByEvents &GetViewPropostaConsideracao(QWidget *AParent) = 0;
    virtual iControllerFormsByEvents &GetViewPropostaPontoColeta(QWidget *AParent) = 0;
    virtual iControllerFormsByEvents &GetViewPropostaParametros(QWidget *AParent) = 0;
    virtual iControllerFormsByEvents &GetViewExpedicao(QWidget *AParent) = 0;
    virtual iControllerFormsByEvents &GetViewCliente(QWidget *AParent) = 0;
    virtual iControllerFormsByEvents &GetViewPortaria(QWidget *AParent) = 0;
    // Returns the same event object on every call for the lifetime of this controller.
    virtual std::shared_ptr<iControllerEventForms> GetEvent() = 0;
    // Deletes the child window and its page; a child that is not open is ignored.
    virtual iControllerFormsByEvents &RemoveViewUsuario() = 0;
    virtual iControllerFormsByEvents &RemoveViewSolicitacaoAnalise() = 0;
    virtual iControllerFormsByEvents &RemoveViewSolicitacaoPontoColeta() = 0;
    virtual iControllerFormsByEvents &RemoveViewSolicitacaoParametros() = 0;
    virtual iControllerFormsByEvents &RemoveViewPropostaConsideracao() = 0;
    virtual iControllerFormsByEvents &RemoveViewPropostaPontoColeta() = 0;
    virtual iControllerFormsByEvents &RemoveViewPropostaParametros() = 0;
    virtual iControllerFormsByEvents &RemoveViewExpedicao() = 0;
    virtual iControllerFormsByEvents &RemoveViewCliente() = 0;
    virtual iControllerFormsByEvents &RemoveViewPortaria() = 0;
    // The child window open under a key, or nullptr.
    virtual QWidget *GetForm(const QString &AKey) = 0;
};

class TControllerFormsByEvents final : public iControllerFormsByEvents {
public:
    // The only way to construct an instance, because the constructor is private.
    [[nodiscard]] static std::shared_ptr<iControllerFormsByEvents> New(QTabWidget *ATabControlMain);

    // The child window class of a key; windows of later areas are listed in
    // TControllerFormsByEvents.cpp. Tests may register their own.
    [[nodiscard]] static TFormFactory Classe(const QString &AKey);
    // Affects every controller, including those already built, because each open looks the class
    // up again. A window already open under the key keeps its old class until it is removed.
    static void RegistrarClasse(const QString &AKey, TFormFactory AClass);

    iControllerFormsByEvents &GetViewUsuario(QWidget *AParent) override;
    iControllerFormsByEvents &GetViewSolicitacaoAnalise(QWidget *AParent) override;
    iControllerFormsByEvents &GetViewSolicitacaoPontoColeta(QWidget *AParent) override;
    iControllerFormsByEvents &GetViewSolicitacaoParametros(QWidget *AParent) override;
    iControllerFormsByEvents &GetViewPropostaConsideracao(QWidget *AParent) override;
    iControllerFormsByEvents &GetViewPropostaPontoColeta(QWidget *AParent) override;
    iControllerFormsByEvents &GetViewPropostaParametros(QWidget *AParent) override;
    iControllerFormsByEvents &GetViewExpedicao(QWidget *AParent) override;
    iControllerFormsByEvents &GetViewCliente(QWidget *AParent) override;
    iControllerFormsByEvents &GetViewPortaria(QWidget *AParent) override;
    // Creates the event object on first use.
    std::shared_ptr<iControllerEventForms> GetEvent() override;
    iControllerFormsByEvents &RemoveViewUsuario() override;
    iControllerFormsByEvents &RemoveViewSolicitacaoAnalise() override;
    iControllerFormsByEvents &RemoveViewSolicitacaoPontoColeta() override;
    iControllerFormsByEvents &RemoveViewSolicitacaoParametros() override;
    iControllerFormsByEvents &RemoveViewPropostaConsideracao() override;
    iControllerFormsByEvents &RemoveViewPropostaPontoColeta() override;
    iControllerFormsByEvents &RemoveViewPropostaParametros() override;
    iControllerFormsByEvents &RemoveViewExpedicao() override;
    iControllerFormsByEvents &RemoveViewCliente() override;
    iControllerFormsByEvents &RemoveViewPortaria() override;
    QWidget *GetForm(const QString &AKey) override;

private:
    explicit TControllerFormsByEvents(QTabWidget *ATabControlMain);
    // The shared path of all openers; Fechar is the shared path of all closers.
    iControllerFormsByEvents &Abrir(const QString &AKey, QWidget *AParent);
    iControllerFormsByEvents &Fechar(const QString &AKey);
    // Tracks the windows and pages of this controller; its destructor deletes those still alive.
    std::shared_ptr<iControllerGerenciadorFormsEvent> FGerenciador;
    // Empty until the first GetEvent.
    std::shared_ptr<iControllerEventForms> FEvent;
};
