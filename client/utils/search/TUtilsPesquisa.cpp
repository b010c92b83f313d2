/*
 * Collects the search settings through chained setters and, in Pesquisar, hands them all to a
 * TViewPesquisa parented to the active window and runs it modally. The builder keeps its settings
 * after each run, so Pesquisar can be called again with the same ones.
 */
#include "utils/search/TUtilsPesquisa.h"
#include "view/pesquisa/TViewPesquisa.h"

#include <QApplication>

std::shared_ptr<iUtilsPesquisa> TUtilsPesquisa::New()
{
    return std::shared_ptr<iUtilsPesquisa>(new TUtilsPesquisa());
}

iUtilsPesquisa &TUtilsPesquisa::IdPesquisa(const QString &AId) { FIdPesquisa = AId; return *this; }
iUtilsPesquisa &TUtilsPesquisa::TipoPesquisa(TTipoPesquisa aTipo) { FTipo = aTipo; return *this; }
iUtilsPesquisa &TUtilsPesquisa::ExecuteOnCloseInt(TExecuteOnCloseInt AInterface) { FExecuteOnClose = std::move(AInterface); return *this; }
iUtilsPesquisa &TUtilsPesquisa::InterfaceInstace(std::shared_ptr<iExecuteInterface> AInterface) { FInterface = std::move(AInterface); return *this; }
iUtilsPesquisa &TUtilsPesquisa::TituloPesquisa(const QString &aTitulo) { FTitulo = aTitulo; return *this; }

iUtilsPesquisa &TUtilsPesquisa::ParamStatus(TParamStatus aStatus, bool aValue)
{
    // Without this call the dialog receives sInativo and true.
    FParamStatus = aStatus;
    FStatus = aValue;
    return *this;
}

iUtilsPesquisa &TUtilsPesquisa::Pesquisar()
{
    // The dialog lives on the stack and is destroyed when Pesquisar returns; exec's result is not
    // read, so a choice reaches the caller only through the callback.
    TViewPesquisa dialog(QApplication::activeWindow());
    dialog.SetTipoPesquisa(FTipo)
        .SetTitulo(FTitulo)
        .SetParamStatus(FParamStatus, FStatus)
        .SetExecuteOnClose(FExecuteOnClose)
        .SetInterface(FInterface ? FInterface : TExecuteInterface::New())
        .SetIdPesquisa(FIdPesquisa);
    dialog.exec();
    return *this;
}
