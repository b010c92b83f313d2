#pragma once

#include "controller/forms/TFormContainer.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

// Creates a window; the manager takes it over.
using TFormFactory = std::function<QWidget *()>;

// The factory of a window class, for the window catalogues.
template <class TView>
[[nodiscard]] TFormFactory FormFactoryOf()
{
    return [] { return static_cast<QWidget *>(new TView()); };
}

// Top-level windows as pages of the main window, one window per key. A
// window is created on the first AddForm of its key and lives until
// RemoveForm (the page's close button) or the manager's destruction; asking
// again for an open key brings its page forward.
class iControllerGerenciadorForm {
public:
    virtual ~iControllerGerenciadorForm() = default;
    virtual iControllerGerenciadorForm &AddForm(const QString &AKey, const TFormFactory &AClass) = 0;
    // The window of the key, or nullptr.
    virtual QWidget *GetForm(const QString &AKey) = 0;
    // Destroys the window and its page; an unknown key is ignored.
    virtual iControllerGerenciadorForm &RemoveForm(const QString &AKey) = 0;
};

class TControllerGerenciadorForm final : public iControllerGerenciadorForm {
public:
    // AContainer: the main window's tab control; AFecharAba: what every
    // page's close button calls (the main window's close rules).
    [[nodiscard]] static std::shared_ptr<iControllerGerenciadorForm> New(QTabWidget *AContainer,
                                                                         TFormContainer::TFecharAba AFecharAba);
    ~TControllerGerenciadorForm() override;
    iControllerGerenciadorForm &AddForm(const QString &AKey, const TFormFactory &AClass) override;
    QWidget *GetForm(const QString &AKey) override;
    iControllerGerenciadorForm &RemoveForm(const QString &AKey) override;

private:
    TControllerGerenciadorForm(QTabWidget *AContainer, TFormContainer::TFecharAba AFecharAba);
    TFormContainer FContainerParent;
    QHash<QString, QPointer<QWidget>> FListForms;
    QHash<QString, QPointer<QWidget>> FListTabItem;
};

// Child windows as pages inside their parent window's TabControlMain. The
// pages have no close button; a child page stays behind its parent's main
// page after "Voltar" and is reused the next time.
class iControllerGerenciadorFormsEvent {
public:
    virtual ~iControllerGerenciadorFormsEvent() = default;
    virtual iControllerGerenciadorFormsEvent &AddForm(const QString &AKey, const TFormFactory &AClass,
                                                      QWidget *AParent) = 0;
    virtual QWidget *GetForm(const QString &AKey) = 0;
    virtual iControllerGerenciadorFormsEvent &RemoveForm(const QString &AKey) = 0;
};

class TControllerGerenciadorFormEvent final : public iControllerGerenciadorFormsEvent {
public:
    [[nodiscard]] static std::shared_ptr<iControllerGerenciadorFormsEvent> New(QTabWidget *AContainer);
    ~TControllerGerenciadorFormEvent() override;
    iControllerGerenciadorFormsEvent &AddForm(const QString &AKey, const TFormFactory &AClass,
                                              QWidget *AParent) override;
    QWidget *GetForm(const QString &AKey) override;
    iControllerGerenciadorFormsEvent &RemoveForm(const QString &AKey) override;

private:
    explicit TControllerGerenciadorFormEvent(QTabWidget *AContainer);
    TFormContainer FContainerParent;
    QHash<QString, QPointer<QWidget>> FListForms;
    QHash<QString, QPointer<QWidget>> FListTabItem;
};
