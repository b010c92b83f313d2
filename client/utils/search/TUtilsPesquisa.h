#pragma once

#include "utils/search/TUtilsPesquisaAuxiliares.h"

#include <QString>
#include <memory>

// Opens the common search dialog. A window picks a related record like this:
//
//   TUtilsPesquisa::New()
//       ->TipoPesquisa(PFormaPagamento)
//       .ParamStatus(sAtivo, true)
//       .TituloPesquisa(u"Pesquisa de Formas de Pagamento"_s)
//       .InterfaceInstace(TExecuteInterface::New())
//       .ExecuteOnCloseInt([this](const auto &AChoice) { ... AChoice->Codigo() ... })
//       .Pesquisar();
//
// Pesquisar shows the dialog modally and frees it when it closes; the
// callback runs only when the user chooses a row.
class iUtilsPesquisa {
public:
    virtual ~iUtilsPesquisa() = default;
    // The parent code that restricts the search (the client of an engineer search).
    virtual iUtilsPesquisa &IdPesquisa(const QString &AId) = 0;
    virtual iUtilsPesquisa &TipoPesquisa(TTipoPesquisa aTipo) = 0;
    virtual iUtilsPesquisa &ExecuteOnCloseInt(TExecuteOnCloseInt AInterface) = 0;
    virtual iUtilsPesquisa &InterfaceInstace(std::shared_ptr<iExecuteInterface> AInterface) = 0;
    virtual iUtilsPesquisa &TituloPesquisa(const QString &aTitulo) = 0;
    // sAtivo filters on status aValue ("1" for true, "0" for false).
    virtual iUtilsPesquisa &ParamStatus(TParamStatus aStatus, bool aValue) = 0;
    virtual iUtilsPesquisa &Pesquisar() = 0;
};

class TUtilsPesquisa final : public iUtilsPesquisa {
public:
    [[nodiscard]] static std::shared_ptr<iUtilsPesquisa> New();
    iUtilsPesquisa &IdPesquisa(const QString &AId) override;
    iUtilsPesquisa &TipoPesquisa(TTipoPesquisa aTipo) override;
    iUtilsPesquisa &ExecuteOnCloseInt(TExecuteOnCloseInt AInterface) override;
    iUtilsPesquisa &InterfaceInstace(std::shared_ptr<iExecuteInterface> AInterface) override;
    iUtilsPesquisa &TituloPesquisa(const QString &aTitulo) override;
    iUtilsPesquisa &ParamStatus(TParamStatus aStatus, bool aValue) override;
    iUtilsPesquisa &Pesquisar() override;

private:
    TUtilsPesquisa() = default;
    QString FIdPesquisa;
    TTipoPesquisa FTipo = PGenerica;
    TExecuteOnCloseInt FExecuteOnClose;
    std::shared_ptr<iExecuteInterface> FInterface;
    QString FTitulo;
    TParamStatus FParamStatus = sInativo;
    bool FStatus = true;
};
