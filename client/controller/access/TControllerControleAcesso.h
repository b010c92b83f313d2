#pragma once

#include "core/ExceptionQuenlora.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QObject;
class iModelConnectionQuery;
class iModelControleAcessoPermissoes;
struct TItemMenuAcesso;
struct TItemAcaoAcesso;

// Switches the main window's menu items and shared actions on or off after
// the keys granted to the logged-in user: an entry whose name is granted is
// enabled and visible, any other is disabled and hidden. A user without any
// key keeps only what is not guarded ("Sair", "LogOff", the home page).
//
// The menu is applied before the actions, so an item linked to an action
// (Sub_Clientes and acCliente, ...) ends in its action's state.
class TControllerControleAcesso final {
public:
    QUENLORA_UNIT("TControllerControleAcesso", "Quenlora.Controller.ControleAcesso")

    // Installs Aplicar as the login's permission applier.
    static void Register();

    // Reads AUserId's keys and applies them. AMainMenu is the menu bar;
    // AActionList is the main window (its shared actions and its own pop-up
    // menus). Either may be null. When the keys cannot be read everything
    // guarded is switched off before the error goes on.
    static void Aplicar(const QString &AUserId, QObject *AMainMenu, QObject *AActionList);
    // The same with a given query (tests).
    static void Aplicar(const QString &AUserId, QObject *AMainMenu, QObject *AActionList,
                        std::shared_ptr<iModelConnectionQuery> AQuery);

    static void AplicarPermissoesMainMenu(const iModelControleAcessoPermissoes &APermissoes,
                                          QObject *AMainMenu, QObject *AActionList);
    static void AplicarPermissoesActionList(const iModelControleAcessoPermissoes &APermissoes,
                                            QObject *AActionList);

    // The guarded menu items: every named item of the menu bar, sub-menus
    // included, and of the pop-up menus the main window owns directly.
    [[nodiscard]] static QList<QAction *> MenuItems(QObject *AMainMenu, QObject *AActionList);
    // The shared actions of the main window (those with a "Category").
    [[nodiscard]] static QList<QAction *> Actions(QObject *AActionList);

    // The menu bar's items as the permissions screen's menu tree shows them
    // (separators included, as "-", for the tree to skip; the pop-up menus
    // are not offered there).
    [[nodiscard]] static QList<TItemMenuAcesso> ItensMenu(QObject *AMainMenu);
    // The shared actions in order, with their text and "Category".
    [[nodiscard]] static QList<TItemAcaoAcesso> ItensAcao(QObject *AActionList);

private:
    static void Switch(const QList<QAction *> &AItems, const std::function<bool(const QString &)> &AGranted);
};
