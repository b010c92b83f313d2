/*
 * Creates the utility services lazily. Each getter passes its own member to OnFirstUse together
 * with the concrete class. OnFirstUse fills the member on the first call and returns the stored
 * pointer on later calls, so all callers of one factory share one instance of each service.
 */
#include "utils/validation/TUtilsFactory.h"
#include "dialogs/TVKMessageDlg.h"
#include "utils/validation/TValidCNPJ.h"
#include "utils/validation/TValidCPF.h"
#include "utils/validation/TValidCaracterEspecial.h"
#include "utils/validation/TValidFilds.h"

std::shared_ptr<iUtilsFactory> TUtilsFactory::New()
{
    return std::shared_ptr<iUtilsFactory>(new TUtilsFactory());
}

template<class I, class T>
static std::shared_ptr<I> OnFirstUse(std::shared_ptr<I> &AField)
{
    if (!AField)
        AField = T::New();
    return AField;
}

std::shared_ptr<iValidCPF> TUtilsFactory::ValidCPF() { return OnFirstUse<iValidCPF, TValidCPF>(FValidCPF); }
std::shared_ptr<iValidCNPJ> TUtilsFactory::ValidCNPJ() { return OnFirstUse<iValidCNPJ, TValidCNPJ>(FValidCNPJ); }
std::shared_ptr<iValidCaracterEspecial> TUtilsFactory::ValidCaracterEspecial() { return OnFirstUse<iValidCaracterEspecial, TValidCaracterEspecial>(FValidCaracterEspecial); }
std::shared_ptr<iValidFilds> TUtilsFactory::ValidFields() { return OnFirstUse<iValidFilds, TValidFilds>(FValidFields); }
std::shared_ptr<iVKMessageDlg> TUtilsFactory::VKmessageDlg() { return OnFirstUse<iVKMessageDlg, TVKMessageDlg>(FVKmessageDlg); }
