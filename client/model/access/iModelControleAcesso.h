#pragma once

#include "model/connection/iModelConnectionQuery.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// The main window's guarded entries as the permissions screen sees them,
// free of widgets: the controller layer reads them from the menu bar and the
// action list (TControllerControleAcesso::ItensMenu / ItensAcao).
struct TItemMenuAcesso {
    QString Nome;                      // the key: the menu item's object name
    QString Texto;                     // the caption as the menu shows it ("&Cadastro")
    QList<TItemMenuAcesso> Itens = {}; // sub-items in order
};

struct TItemAcaoAcesso {
    QString Nome;      // the key: the action's object name
    QString Texto;     // shown in the tree
    QString Categoria; // "Movimentações", "Financeiro", "Pessoas"
};

// One item of a permissions tree, in the tree's depth-first order.
// Imagem is the picture index of the screen: 0 granted leaf or partly granted
// parent, 1 not granted, 2 fully granted parent or an action category.
struct TNoAcesso {
    QString Nome;
    QString Texto; // without "&"
    int Pai = -1;  // index of the parent item, -1 at the top
    int Imagem = 1;
    QString Tag = {}; // "Category" for the action tree's categories
};

// The menu tree's record of one item (same index as its TNoAcesso).
struct TRegistroMenuAcesso {
    bool Selected = false;    // granted
    bool SubMenuItem = false; // the item has sub-items
    QString MenuName;         // the key
};

class iModelControleAcessoPermissoes;

// The menu tree with its three-state parents.
class iModelControleAcessoMenu {
public:
    virtual ~iModelControleAcessoMenu() = default;
    virtual iModelControleAcessoMenu &IdUsuario(const QString &AValue) = 0;
    virtual iModelControleAcessoMenu &MainMenu(const QList<TItemMenuAcesso> &AValue) = 0;
    // Rebuilds the tree from MainMenu: every item not captioned "-", all not
    // granted (picture 1).
    virtual iModelControleAcessoMenu &ConstroirArvoreMenu() = 0;
    // Marks the items granted in APermissoes; then every parent, from the last
    // item to the first, follows its direct children: all granted -> granted,
    // picture 2; none -> not granted, picture 1; some -> granted, picture 0.
    // Without any key the tree stays as built.
    virtual iModelControleAcessoMenu &
    CarregarPermissoesMenu(const iModelControleAcessoPermissoes &APermissoes) = 0;
    // Flips AKey's item: a parent takes every descendant with it; the
    // ancestors are then recomputed by the rule above. Unknown keys: nothing.
    virtual iModelControleAcessoMenu &SelecionaItem(const QString &AKey) = 0;
    // The granted keys in tree order (a partly granted parent included).
    [[nodiscard]] virtual QStringList SalvarPermissoes() const = 0;
    [[nodiscard]] virtual const QList<TNoAcesso> &Arvore() const = 0;
    [[nodiscard]] virtual const QList<TRegistroMenuAcesso> &Registros() const = 0;
};

// The action tree: actions under their categories.
class iModelControleAcessoAction {
public:
    virtual ~iModelControleAcessoAction() = default;
    virtual iModelControleAcessoAction &IdUsuario(const QString &AValue) = 0;
    virtual iModelControleAcessoAction &ActionList(const QList<TItemAcaoAcesso> &AValue) = 0;
    // A category item (picture 2, tag "Category") whenever the category
    // differs from the previous action's; each action under it, picture 1.
    virtual iModelControleAcessoAction &ConstroirArvoreActionList() = 0;
    // Pictures 0 (granted) / 1 of every action item; nothing without any key.
    virtual iModelControleAcessoAction &
    CarregarPermissoesActionList(const iModelControleAcessoPermissoes &APermissoes) = 0;
    // Flips AKey's action item between 0 and 1; categories do not change.
    virtual iModelControleAcessoAction &SelecionaItem(const QString &AKey) = 0;
    // The names of the action items with picture 0, in tree order.
    [[nodiscard]] virtual QStringList SalvarPermissoes() const = 0;
    [[nodiscard]] virtual const QList<TNoAcesso> &Arvore() const = 0;
};

// The permissions of one user for the permissions screen: loads both trees
// with the same reader the login uses and saves them in one transaction.
class iModelControleAcesso {
public:
    virtual ~iModelControleAcesso() = default;
    virtual iModelControleAcesso &IdUsuario(const QString &AValue) = 0;
    [[nodiscard]] virtual QString IdUsuario() const = 0;
    virtual iModelControleAcesso &MainMenu(const QList<TItemMenuAcesso> &AValue) = 0;
    virtual iModelControleAcesso &ActionList(const QList<TItemAcaoAcesso> &AValue) = 0;
    // Read the user's keys and rebuild and load one tree. Raise the query
    // layer's exception when the keys cannot be read.
    virtual iModelControleAcesso &CarregarPermissoesMainMenu() = 0;
    virtual iModelControleAcesso &CarregarPermissoesActionList() = 0;
    virtual iModelControleAcesso &SelecionaItemMainMenu(const QString &AKey) = 0;
    virtual iModelControleAcesso &SelecionaItemActionList(const QString &AKey) = 0;
    // Removes every row of the user (one statement).
    virtual iModelControleAcesso &DeletarAllPermissoes() = 0;
    // Replaces the user's rows by the granted keys of both trees (actions
    // first, then the menu) in one transaction: a refused statement leaves the
    // old rows. Refuses, writing nothing, to take the "Sub_Usuario" key from
    // the last active user holding it (ExceptionQuenlora with
    // TModelControleAcesso::MensagemUltimoAdministrador()).
    virtual iModelControleAcesso &SalvarPermissoes() = 0;
    [[nodiscard]] virtual iModelControleAcessoMenu &Menu() = 0;
    [[nodiscard]] virtual iModelControleAcessoAction &Action() = 0;
};
