/*
 * Maps window keys to window factories and opens windows by key. A function-local static catalog
 * pairs each key with a TFormFactory. Open and the named shortcuts look up the factory and pass
 * key and factory to a TControllerGerenciadorForm, which was built with the tab container and
 * close callback given at construction. MudarSenha is the exception and is shown as a modal dialog
 * instead. RegistrarClasse adds or replaces catalog entries at run time, and every
 * TControllerForms shares the same catalog.
 */
#include "controller/forms/TControllerForms.h"
#include "view/cadastros/TViewAnalise.h"
#include "view/cadastros/TViewBancos.h"
#include "view/config/TViewConfiguracaoGerais.h"
#include "view/config/TViewConfiguracaoServidor.h"
#include "view/financeiro/TViewContasParcelas.h"
#include "view/financeiro/TViewFaturamento.h"
#include "view/financeiro/TViewTransacoes.h"
#include "view/cadastros/TViewCliente.h"
#include "view/cadastros/TViewCondicaoPagamento.h"
#include "view/cadastros/TViewConsideracao.h"
#include "view/cadastros/TViewContas.h"
#include "view/cadastros/TViewEmitente.h"
#include "view/cadastros/TViewEngenheiro.h"
#include "view/cadastros/TViewFormaPagamento.h"
#include "view/cadastros/TViewFornecedores.h"
#include "view/cadastros/TViewFuncionario.h"
#include "view/cadastros/TViewMatriz.h"
#include "view/cadastros/TViewParametro.h"
#include "view/cadastros/TViewPatrimonio.h"
#include "view/expedicao/TViewExpedicaoSaida.h"
#include "view/portaria/TViewResolucao.h"
#include "view/proposta/TViewPropostaComercial.h"
#include "view/solicitacao/TViewSolicitacao.h"
#include "view/usuario/TViewUsuario.h"
#include "view/usuario/TViewUsuarioMudarSenha.h"

#include <QDialog>
#include <QHash>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

// Window key -> window class. The keys are the main window's, accents
// included; windows of later areas add their line here.
QHash<QString, TFormFactory> &Catalogo()
{
    // Built on the first Catalogo() call and kept for the life of the process. Lookups must match
    // exactly, so "Parametro" without the accent finds nothing.
    static QHash<QString, TFormFactory> catalogo{
        {u"AnaliseCritica"_s, FormFactoryOf<TViewAnalise>()},
        {u"Bancos"_s, FormFactoryOf<TViewBancos>()},
        {u"ConfiguraçãoGerais"_s, FormFactoryOf<TViewConfiguracaoGerais>()},
        {u"ConfiguraçãoServidor"_s, FormFactoryOf<TViewConfiguracaoServidor>()},
        {u"Clientes"_s, FormFactoryOf<TViewCliente>()},
        {u"CondicaoPagamento"_s, FormFactoryOf<TViewCondicaoPagamento>()},
        {u"Consideracao"_s, FormFactoryOf<TViewConsideracao>()},
        {u"Contas"_s, FormFactoryOf<TViewContas>()},
        {u"ContasPagar"_s, FormFactoryOf<TViewContasPagar>()},
        {u"ContasReceber"_s, FormFactoryOf<TViewContasReceber>()},
        {u"Emitente"_s, FormFactoryOf<TViewEmitente>()},
        {u"Engenheiro"_s, FormFactoryOf<TViewEngenheiro>()},
        {u"ExpedicaoSaida"_s, FormFactoryOf<TViewExpedicaoSaida>()},
        {u"Faturamento"_s, FormFactoryOf<TViewFaturamento>()},
        {u"FormaPagamento"_s, FormFactoryOf<TViewFormaPagamento>()},
        {u"Fornecedores"_s, FormFactoryOf<TViewFornecedores>()},
        {u"Funcionario"_s, FormFactoryOf<TViewFuncionario>()},
        {u"Matriz"_s, FormFactoryOf<TViewMatriz>()},
        {u"Parâmetro"_s, FormFactoryOf<TViewParametro>()},
        {u"Patrimônio"_s, FormFactoryOf<TViewPatrimonio>()},
        {u"Portaria"_s, FormFactoryOf<TViewResolucao>()},
        {u"Proposta"_s, FormFactoryOf<TViewPropostaComercial>()},
        {u"Solicitação"_s, FormFactoryOf<TViewSolicitacao>()},
        {u"Transações"_s, FormFactoryOf<TViewTransacoes>()},
        {u"TransfereciaConta"_s, FormFactoryOf<TViewTransferenciaContas>()},
        {u"Usuário"_s, FormFactoryOf<TViewUsuario>()},
        {u"MudarSenha"_s, FormFactoryOf<TViewUsuarioMudarSenha>()},
    };
    // Returned by reference so that RegistrarClasse changes the shared table rather than a copy.
    return catalogo;
}

} // namespace

std::shared_ptr<iControllerForms> TControllerForms::New(QTabWidget *AContainer, TFormContainer::TFecharAba AFecharAba)
{
    // A raw new inside the shared_ptr, because the constructor is private and creation is kept to
    // New().
    return std::shared_ptr<iControllerForms>(new TControllerForms(AContainer, std::move(AFecharAba)));
}

// The manager takes the container and the close callback; this class keeps only the manager.
TControllerForms::TControllerForms(QTabWidget *AContainer, TFormContainer::TFecharAba AFecharAba)
    : FGerenciador(TControllerGerenciadorForm::New(AContainer, std::move(AFecharAba)))
{
}

TFormFactory TControllerForms::Classe(const QString &AKey)
{
    // For an unknown key, QHash::value returns a default-constructed TFormFactory instead of
    // failing, so the caller receives an empty factory.
    return Catalogo().value(AKey);
}

void TControllerForms::RegistrarClasse(const QString &AKey, TFormFactory AClass)
{
    // QHash::insert replaces the factory of an existing key, so registering "Bancos" again changes
    // which window class that key opens.
    Catalogo().insert(AKey, std::move(AClass));
}

QWidget *TControllerForms::GetForm(const QString &AKey)
{
    // Delegated entirely to the manager; this class keeps no list of open windows.
    return FGerenciador->GetForm(AKey);
}

iControllerForms &TControllerForms::RemoveForm(const QString &AKey)
{
    FGerenciador->RemoveForm(AKey);
    return *this;
}

iControllerForms &TControllerForms::Open(const QString &AKey)
{
    // "MudarSenha" is routed away from Abrir, so it opens as a modal dialog instead of going to
    // the manager.
    if (AKey == u"MudarSenha"_s)
        return MudarSenha();
    return Abrir(AKey);
}

iControllerForms &TControllerForms::Abrir(const QString &AKey)
{
    // The key is passed along with its factory, so an unknown key reaches the manager with an
    // empty factory.
    FGerenciador->AddForm(AKey, Classe(AKey));
    return *this;
}

// Each shortcut is Abrir with a fixed key, so renaming a key means changing it both here and in
// the catalog.
iControllerForms &TControllerForms::AnaliseCritica() { return Abrir(u"AnaliseCritica"_s); }
iControllerForms &TControllerForms::Bancos() { return Abrir(u"Bancos"_s); }
iControllerForms &TControllerForms::Clientes() { return Abrir(u"Clientes"_s); }
iControllerForms &TControllerForms::CondicaoPagamento() { return Abrir(u"CondicaoPagamento"_s); }
iControllerForms &TControllerForms::Consideracao() { return Abrir(u"Consideracao"_s); }
iControllerForms &TControllerForms::ContasReceber() { return Abrir(u"ContasReceber"_s); }
iControllerForms &TControllerForms::Contas() { return Abrir(u"Contas"_s); }
iControllerForms &TControllerForms::ContasPagar() { return Abrir(u"ContasPagar"_s); }
iControllerForms &TControllerForms::Emitente() { return Abrir(u"Emitente"_s); }
iControllerForms &TControllerForms::Engenheiro() { return Abrir(u"Engenheiro"_s); }
iControllerForms &TControllerForms::ExpedicaoSaida() { return Abrir(u"ExpedicaoSaida"_s); }
iControllerForms &TControllerForms::Faturamento() { return Abrir(u"Faturamento"_s); }
iControllerForms &TControllerForms::FormaPagamento() { return Abrir(u"FormaPagamento"_s); }
iControllerForms &TControllerForms::Fornecedores() { return Abrir(u"Fornecedores"_s); }
iControllerForms &TControllerForms::Funcionario() { return Abrir(u"Funcionario"_s); }
iControllerForms &TControllerForms::Matriz() { return Abrir(u"Matriz"_s); }
iControllerForms &TControllerForms::Parametro() { return Abrir(u"Parâmetro"_s); }
iControllerForms &TControllerForms::Patrimonio() { return Abrir(u"Patrimônio"_s); }
iControllerForms &TControllerForms::PortariaResolucao() { return Abrir(u"Portaria"_s); }
iControllerForms &TControllerForms::Proposta() { return Abrir(u"Proposta"_s); }
iControllerForms &TControllerForms::Solicitacao() { return Abrir(u"Solicitação"_s); }
iControllerForms &TControllerForms::Transacoes() { return Abrir(u"Transações"_s); }
iControllerForms &TControllerForms::Usuario() { return Abrir(u"Usuário"_s); }
iControllerForms &TControllerForms::TransferenciaContas() { return Abrir(u"TransfereciaConta"_s); }
iControllerForms &TControllerForms::ConfiguracaoGerais() { return Abrir(u"ConfiguraçãoGerais"_s); }
iControllerForms &TControllerForms::ConfiguracaoServidor() { return Abrir(u"ConfiguraçãoServidor"_s); }

iControllerForms &TControllerForms::MudarSenha()
{
    // A modal window of its own: no owner, freed as soon as it closes.
    if (const TFormFactory classe = Classe(u"MudarSenha"_s)) {
        // unique_ptr deletes the window when this block ends, after exec() has returned.
        std::unique_ptr<QWidget> janela(classe());
        // Only a QDialog is shown, and exec() blocks until the user closes it.
        if (auto *dialog = qobject_cast<QDialog *>(janela.get()))
            dialog->exec();
    }
    return *this;
}
