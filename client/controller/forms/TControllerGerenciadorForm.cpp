/*
 * Implements two window managers over TFormContainer: one for top-level windows with closable
 * pages, one for child windows inside a parent's tab control. Each keeps two hashes under the same
 * keys, one holding a guarded pointer to the window and one to its page, so a widget destroyed
 * elsewhere reads back as null. Adding a key whose window and page are alive only activates the
 * page. Removing goes through the shared Remover, which deletes the window and the page and then
 * asks TClearMemory to trim memory.
 */
#include "controller/forms/TControllerGerenciadorForm.h"
#include "controller/TClearMemory.h"

namespace {

// Frees a window and its page, in that order, and forgets both.
void Remover(TFormContainer &AContainer, QHash<QString, QPointer<QWidget>> &AForms,
             QHash<QString, QPointer<QWidget>> &APages, const QString &AKey)
{
    // Both hashes must track the key; a key known to only one of them is left untouched.
    if (!AForms.contains(AKey) || !APages.contains(AKey))
        return;
    // take() drops the entry and hands back the guarded pointer. If the window is already gone,
    // data() is null and the delete does nothing.
    delete AForms.take(AKey).data();
    APages.remove(AKey);
    AContainer.RemovePage(AKey);
    TClearMemory::Instance()->ClearResidualMemory();
}

} // namespace

// ------------------------------------------------------------------ top level

std::shared_ptr<iControllerGerenciadorForm> TControllerGerenciadorForm::New(QTabWidget *AContainer,
                                                                            TFormContainer::TFecharAba AFecharAba)
{
    return std::shared_ptr<iControllerGerenciadorForm>(new TControllerGerenciadorForm(AContainer, std::move(AFecharAba)));
}

TControllerGerenciadorForm::TControllerGerenciadorForm(QTabWidget *AContainer, TFormContainer::TFecharAba AFecharAba)
    : FContainerParent(AContainer, std::move(AFecharAba))
{
}

TControllerGerenciadorForm::~TControllerGerenciadorForm()
{
    // Windows destroyed elsewhere read as null here, and deleting null is a no-op; RemovePage then
    // drops any page still named after the key.
    for (auto it = FListForms.cbegin(); it != FListForms.cend(); ++it) {
        delete it.value().data();
        FContainerParent.RemovePage(it.key());
    }
}

iControllerGerenciadorForm &TControllerGerenciadorForm::AddForm(const QString &AKey, const TFormFactory &AClass)
{
    // Reuse needs both the window and its page alive. If either was destroyed, a new window is
    // created and both entries are overwritten.
    if (!FListForms.value(AKey).isNull() && !FListTabItem.value(AKey).isNull()) {
        FContainerParent.ActivatePage(AKey);
        return *this;
    }
    // With an empty factory, or one that returns nullptr, nothing is tracked under the key.
    if (!AClass)
        return *this;
    QWidget *form = AClass();
    if (!form)
        return *this;
    FListForms.insert(AKey, form);
    // The tab caption is the window's title at the moment it is docked.
    FListTabItem.insert(AKey, FContainerParent.AddPage(AKey, form->windowTitle(), form));
    return *this;
}

QWidget *TControllerGerenciadorForm::GetForm(const QString &AKey)
{
    // nullptr for an unknown key or for a window already destroyed.
    return FListForms.value(AKey).data();
}

iControllerGerenciadorForm &TControllerGerenciadorForm::RemoveForm(const QString &AKey)
{
    Remover(FContainerParent, FListForms, FListTabItem, AKey);
    return *this;
}

// ------------------------------------------------------------------ child level

std::shared_ptr<iControllerGerenciadorFormsEvent> TControllerGerenciadorFormEvent::New(QTabWidget *AContainer)
{
    return std::shared_ptr<iControllerGerenciadorFormsEvent>(new TControllerGerenciadorFormEvent(AContainer));
}

TControllerGerenciadorFormEvent::TControllerGerenciadorFormEvent(QTabWidget *AContainer)
    : FContainerParent(AContainer)
{
}

TControllerGerenciadorFormEvent::~TControllerGerenciadorFormEvent()
{
    // The parent window usually goes first and takes its pages with it; the
    // guarded pointers are then already null.
    for (auto it = FListForms.cbegin(); it != FListForms.cend(); ++it) {
        delete it.value().data();
        FContainerParent.RemovePage(it.key());
    }
}

iControllerGerenciadorFormsEvent &TControllerGerenciadorFormEvent::AddForm(const QString &AKey,
                                                                          const TFormFactory &AClass,
                                                                          QWidget *AParent)
{
    // A window is created only when none is alive under the key. The old page entry is dropped so
    // that a page belonging to an earlier window is not taken for the new one.
    if (FListForms.value(AKey).isNull()) {
        QWidget *form = AClass ? AClass() : nullptr;
        if (!form)
            return *this;
        // Passing the window's own flags keeps them, because setParent without flags resets them;
        // AddPage later moves the window into its page.
        if (AParent)
            form->setParent(AParent, form->windowFlags());
        FListForms.insert(AKey, form);
        FListTabItem.remove(AKey);
    }
    // The window and its page are both alive, so the page only comes forward.
    if (!FListTabItem.value(AKey).isNull()) {
        FContainerParent.ActivatePage(AKey);
        return *this;
    }
    // Reached when the window exists but has no live page; the window is docked into a new one.
    QWidget *form = FListForms.value(AKey);
    FListTabItem.insert(AKey, FContainerParent.AddPage(AKey, form->windowTitle(), form));
    return *this;
}

QWidget *TControllerGerenciadorFormEvent::GetForm(const QString &AKey)
{
    return FListForms.value(AKey).data();
}

iControllerGerenciadorFormsEvent &TControllerGerenciadorFormEvent::RemoveForm(const QString &AKey)
{
    Remover(FContainerParent, FListForms, FListTabItem, AKey);
    return *this;
}
