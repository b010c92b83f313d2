/*
 * Applies a user's permission keys to the main window. It loads the keys through
 * TModelControleAcessoPermissoes, collects the guarded items, and enables and shows each item
 * whose objectName is granted. The guarded items are the named items of the menu bar and of the
 * window's direct pop-up menus, minus the shared actions, plus the shared actions themselves.
 * Register installs Aplicar in TModelLogin. ItensMenu and ItensAcao turn the same menus and
 * actions into description lists.
 */
#include "controller/access/TControllerControleAcesso.h"

#include "model/access/TModelControleAcessoPermissoes.h"
#include "model/access/iModelControleAcesso.h"
#include "model/connection/iModelConnectionQuery.h"
#include "model/login/TModelLogin.h"
#include "view/main/TViewMain.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace {

// Walks depth first and skips separators and unnamed entries, so an unnamed entry is never
// switched. A named sub-menu entry is added before its children, and the contains check keeps an
// action that appears twice from being added twice.
void CollectMenu(const QList<QAction *> &AActions, QList<QAction *> &AItems)
{
    for (QAction *action : AActions) {
        if (action->isSeparator())
            continue;
        if (!action->objectName().isEmpty() && !AItems.contains(action))
            AItems.append(action);
        if (QMenu *sub = action->menu())
            CollectMenu(sub->actions(), AItems);
    }
}

// Unlike CollectMenu, keeps unnamed entries and separators; a separator gets an empty Nome and
// Texto "-". The recursion into sub-menus makes the list mirror the menu's nesting.
QList<TItemMenuAcesso> ItensDe(const QList<QAction *> &AActions)
{
    QList<TItemMenuAcesso> itens;
    for (QAction *action : AActions) {
        if (action->isSeparator()) {
            itens.append({.Nome = QString(), .Texto = QStringLiteral("-")});
            continue;
        }
        TItemMenuAcesso item{.Nome = action->objectName(), .Texto = action->text()};
        if (QMenu *sub = action->menu())
            item.Itens = ItensDe(sub->actions());
        itens.append(item);
    }
    return itens;
}

} // namespace

void TControllerControleAcesso::Register()
{
    TModelLogin::SetPermissionApplier(
        [](const QString &AUserId, QObject *AMainMenu, QObject *AActionList) {
            Aplicar(AUserId, AMainMenu, AActionList);
        });
}

void TControllerControleAcesso::Aplicar(const QString &AUserId, QObject *AMainMenu, QObject *AActionList)
{
    Aplicar(AUserId, AMainMenu, AActionList, nullptr);
}

void TControllerControleAcesso::Aplicar(const QString &AUserId, QObject *AMainMenu, QObject *AActionList,
                                        std::shared_ptr<iModelConnectionQuery> AQuery)
{
    auto permissoes = TModelControleAcessoPermissoes::New(std::move(AQuery));
    permissoes->IdUsuario(AUserId);
    // If loading throws, every collected menu item and action is switched off, and the error is
    // then rethrown to the caller.
    try {
        permissoes->CarregarPermissoes();
    } catch (...) {
        // Rights that could not be read are no rights: the window must not
        // stay open with everything on.
        const auto none = [](const QString &) { return false; };
        Switch(MenuItems(AMainMenu, AActionList), none);
        Switch(Actions(AActionList), none);
        throw;
    }
    // Runs before the action pass, as the ordering in the header requires.
    AplicarPermissoesMainMenu(*permissoes, AMainMenu, AActionList);
    AplicarPermissoesActionList(*permissoes, AActionList);
}

void TControllerControleAcesso::AplicarPermissoesMainMenu(const iModelControleAcessoPermissoes &APermissoes,
                                                          QObject *AMainMenu, QObject *AActionList)
{
    // With no keys at all, every item is switched off whatever Concedido would answer. Example: a
    // user with zero keys sees no guarded item, even one whose name Concedido would grant.
    const bool any = APermissoes.TemPermissoes();
    Switch(MenuItems(AMainMenu, AActionList),
           [&](const QString &AKey) { return any && APermissoes.Concedido(AKey); });
}

void TControllerControleAcesso::AplicarPermissoesActionList(const iModelControleAcessoPermissoes &APermissoes,
                                                            QObject *AActionList)
{
    const bool any = APermissoes.TemPermissoes();
    Switch(Actions(AActionList), [&](const QString &AKey) { return any && APermissoes.Concedido(AKey); });
}

QList<QAction *> TControllerControleAcesso::MenuItems(QObject *AMainMenu, QObject *AActionList)
{
    QList<QAction *> items;
    // The menu bar is taken as any widget and read through its actions. A null or non-widget
    // argument adds nothing.
    if (auto *bar = qobject_cast<QWidget *>(AMainMenu))
        CollectMenu(bar->actions(), items);
    if (AActionList) {
        // Only pop-ups owned directly are read; menus nested deeper are reached through
        // CollectMenu's recursion into sub-menus.
        const auto popups = AActionList->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly);
        for (QMenu *popup : popups)
            CollectMenu(popup->actions(), items);
    }
    // A shared action placed in a menu is still decided by the action pass.
    const QList<QAction *> shared = Actions(AActionList);
    // Removes the shared actions, so only the action pass decides them.
    items.removeIf([&shared](QAction *AItem) { return shared.contains(AItem); });
    return items;
}

QList<QAction *> TControllerControleAcesso::Actions(QObject *AActionList)
{
    // The main window supplies its own action list. For any other object, only direct child
    // actions that carry a "Category" property count.
    if (auto *main = qobject_cast<TViewMain *>(AActionList))
        return main->ActionListMenu();
    QList<QAction *> actions;
    if (AActionList) {
        const auto children = AActionList->findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly);
        for (QAction *action : children) {
            if (action->property("Category").isValid())
                actions.append(action);
        }
    }
    return actions;
}

void TControllerControleAcesso::Switch(const QList<QAction *> &AItems,
                                       const std::function<bool(const QString &)> &AGranted)
{
    for (QAction *item : AItems) {
        // The permission key is the item's objectName.
        const bool on = AGranted(item->objectName());
        item->setEnabled(on);
        item->setVisible(on);
    }
}

QList<TItemMenuAcesso> TControllerControleAcesso::ItensMenu(QObject *AMainMenu)
{
    if (auto *bar = qobject_cast<QWidget *>(AMainMenu))
        return ItensDe(bar->actions());
    return {};
}

QList<TItemAcaoAcesso> TControllerControleAcesso::ItensAcao(QObject *AActionList)
{
    QList<TItemAcaoAcesso> itens;
    // Reuses Actions, so this list has the same items in the same order as the action pass
    // switches.
    for (QAction *action : Actions(AActionList))
        itens.append({.Nome = action->objectName(), .Texto = action->text(),
                      .Categoria = action->property("Category").toString()});
    return itens;
}
