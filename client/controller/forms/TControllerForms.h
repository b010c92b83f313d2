#pragma once

#include "controller/forms/TControllerGerenciadorForm.h"

#include <QString>
#include <memory>

// The catalogue of top-level windows that the main window's menus open. Each
// opener asks the form manager for its window key; a window that is already
// open comes forward. Open(key) serves the main window's menu entries by key.
class iControllerForms {
public:
    virtual ~iControllerForms() = default;
    virtual QWidget *GetForm(const QString &AKey) = 0;
    virtual iControllerForms &RemoveForm(const QString &AKey) = 0;
    // Opens the window of a key of the catalogue; unknown keys do nothing.
    virtual iControllerForms &Open(const QString &AKey) = 0;

    virtual iControllerForms &AnaliseCritica() = 0;
    virtual iControllerForms &Bancos() = 0;
    virtual iControllerForms &Clientes() = 0;
    virtual iControllerForms &CondicaoPagamento() = 0;
    virtual iControllerForms &Consideracao() = 0;
    virtual iControllerForms &ContasReceber() = 0;
    virtual iControllerForms &Contas() = 0;
    virtual iControllerForms &ContasPagar() = 0;
    virtual iControllerForms &Emitente() = 0;
    virtual iControllerForms &Engenheiro() = 0;
    virtual iControllerForms &ExpedicaoSaida() = 0;
    virtual iControllerForms &Faturamento() = 0;
    virtual iControllerForms &FormaPagamento() = 0;
    virtual iControllerForms &Fornecedores() = 0;
    virtual iControllerForms &Funcionario() = 0;
    virtual iControllerForms &Matriz() = 0;
    virtual iControllerForms &Parametro() = 0;
    virtual iControllerForms &Patrimonio() = 0;
    virtual iControllerForms &PortariaResolucao() = 0;
    virtual iControllerForms &Proposta() = 0;
    virtual iControllerForms &Solicitacao() = 0;
    virtual iControllerForms &Transacoes() = 0;
    virtual iControllerForms &Usuario() = 0;
    virtual iControllerForms &TransferenciaContas() = 0;
    virtual iControllerForms &ConfiguracaoGerais() = 0;
    virtual iControllerForms &ConfiguracaoServidor() = 0;
    // Shows the password change modally, with no owner; freed when closed.
    virtual iControllerForms &MudarSenha() = 0;
};

class TControllerForms final : public iControllerForms {
public:
    [[nodiscard]] static std::shared_ptr<iControllerForms> New(QTabWidget *AContainer,
                                                               TFormContainer::TFecharAba AFecharAba);

    // The window class of a key: how the catalogue creates it. Windows of
    // later areas are listed in TControllerForms.cpp; a key without a class
    // opens nothing.
    [[nodiscard]] static TFormFactory Classe(const QString &AKey);
    // Replaces the class of a key (tests use it to dock windows of their own).
    static void RegistrarClasse(const QString &AKey, TFormFactory AClass);

    QWidget *GetForm(const QString &AKey) override;
    iControllerForms &RemoveForm(const QString &AKey) override;
    iControllerForms &Open(const QString &AKey) override;

    iControllerForms &AnaliseCritica() override;
    iControllerForms &Bancos() override;
    iControllerForms &Clientes() override;
    iControllerForms &CondicaoPagamento() override;
    iControllerForms &Consideracao() override;
    iControllerForms &ContasReceber() override;
    iControllerForms &Contas() override;
    iControllerForms &ContasPagar() override;
    iControllerForms &Emitente() override;
    iControllerForms &Engenheiro() override;
    iControllerForms &ExpedicaoSaida() override;
    iControllerForms &Faturamento() override;
    iControllerForms &FormaPagamento() override;
    iControllerForms &Fornecedores() override;
    iControllerForms &Funcionario() override;
    iControllerForms &Matriz() override;
    iControllerForms &Parametro() override;
    iControllerForms &Patrimonio() override;
    iControllerForms &PortariaResolucao() override;
    iControllerForms &Proposta() override;
    iControllerForms &Solicitacao() override;
    iControllerForms &Transacoes() override;
    iControllerForms &Usuario() override;
    iControllerForms &TransferenciaContas() override;
    iControllerForms &ConfiguracaoGerais() override;
    iControllerForms &ConfiguracaoServidor() override;
    iControllerForms &MudarSenha() override;

private:
    TControllerForms(QTabWidget *AContainer, TFormContainer::TFecharAba AFecharAba);
    iControllerForms &Abrir(const QString &AKey);
    std::shared_ptr<iControllerGerenciadorForm> FGerenciador;
};
