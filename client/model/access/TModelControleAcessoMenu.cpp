/*
 * Turns the main menu's nested items into a flat depth-first tree with a parallel record list,
 * then keeps parents three-state as grants are loaded or flipped. FArvore and FRegistros share
 * indexes and every parent sits before its children; Recalcular and SelecionaItem rely on both.
 * ConstroirArvoreMenu must run before loading or selecting.
 */
#include "model/access/TModelControleAcessoMenu.h"

#include "model/access/iModelControleAcessoPermissoes.h"

std::shared_ptr<iModelControleAcessoMenu> TModelControleAcessoMenu::NewInstancy() {
    return std::make_shared<TModelControleAcessoMenu>();
}

iModelControleAcessoMenu &TModelControleAcessoMenu::IdUsuario(const QString &AValue) {
    FIdUsuario = AValue;
    return *this;
}

iModelControleAcessoMenu &TModelControleAcessoMenu::MainMenu(const QList<TItemMenuAcesso> &AValue) {
    FMainMenu = AValue;
    return *this;
}

// A "-" caption is a separator: it and anything under it are left out of both lists.
void TModelControleAcessoMenu::Adicionar(const TItemMenuAcesso &AItem, int APai) {
    if (AItem.Texto == QLatin1String("-"))
        return;
    const int indice = int(FArvore.size());
    FArvore.append({.Nome = AItem.Nome,
                    .Texto = QString(AItem.Texto).remove(QLatin1Char('&')),
                    .Pai = APai,
                    .Imagem = 1});
    FRegistros.append({.Selected = false, .SubMenuItem = false, .MenuName = AItem.Nome});
    // Children are appended right after their parent, so the tree grows past indice only if some
    // child was placed; an item whose children are all separators stays a leaf.
    for (const auto &filho : AItem.Itens)
        Adicionar(filho, indice);
    // Only items actually placed under it make it a parent.
    FRegistros[indice].SubMenuItem = FArvore.size() > indice + 1;
}

iModelControleAcessoMenu &TModelControleAcessoMenu::ConstroirArvoreMenu() {
    FArvore.clear();
    FRegistros.clear();
    for (const auto &item : std::as_const(FMainMenu))
        Adicionar(item, -1);
    return *this;
}

void TModelControleAcessoMenu::Recalcular(int AIndex) {
    int filhos = 0;
    int marcados = 0;
    // Direct children can only follow AIndex, so the scan starts after it. Example: three children
    // with two granted give Selected true and picture 0.
    for (int i = AIndex + 1; i < FArvore.size(); ++i) {
        if (FArvore.at(i).Pai != AIndex)
            continue;
        ++filhos;
        if (FRegistros.at(i).Selected)
            ++marcados;
    }
    if (filhos == 0)
        return;
    auto &registro = FRegistros[AIndex];
    if (marcados == filhos) {
        registro.Selected = true;
        FArvore[AIndex].Imagem = 2;
    } else if (marcados == 0) {
        registro.Selected = false;
        FArvore[AIndex].Imagem = 1;
    } else {
        // Partly granted still counts as granted, so the menu shows at login.
        registro.Selected = true;
        FArvore[AIndex].Imagem = 0;
    }
}

void TModelControleAcessoMenu::Marcar(int AIndex, bool ASelected) {
    // Parents show 2 when granted, leaves 0; both show 1 when not.
    FRegistros[AIndex].Selected = ASelected;
    if (FRegistros.at(AIndex).SubMenuItem)
        FArvore[AIndex].Imagem = ASelected ? 2 : 1;
    else
        FArvore[AIndex].Imagem = ASelected ? 0 : 1;
}

iModelControleAcessoMenu &TModelControleAcessoMenu::CarregarPermissoesMenu(
    const iModelControleAcessoPermissoes &APermissoes) {
    if (!APermissoes.TemPermissoes())
        return *this;
    // Each item, parent included, first takes its own key; the second pass then overwrites every
    // parent's state from its children, so a parent's own key has no effect.
    for (int i = 0; i < FArvore.size(); ++i) {
        FRegistros[i].Selected = APermissoes.Concedido(FRegistros.at(i).MenuName);
        FArvore[i].Imagem = FRegistros.at(i).Selected ? 0 : 1;
    }
    // Children come after their parent, so walking backwards settles every
    // child before the parent that depends on it.
    for (int i = int(FArvore.size()) - 1; i >= 0; --i)
        if (FRegistros.at(i).SubMenuItem)
            Recalcular(i);
    return *this;
}

iModelControleAcessoMenu &TModelControleAcessoMenu::SelecionaItem(const QString &AKey) {
    int indice = -1;
    for (int i = 0; i < FRegistros.size(); ++i)
        if (FRegistros.at(i).MenuName == AKey) {
            indice = i;
            break;
        }
    if (indice < 0)
        return *this;
    // A partly granted parent counts as Selected, so flipping it clears it and everything below
    // it.
    const bool novo = !FRegistros.at(indice).Selected;
    Marcar(indice, novo);
    // The descendants are the items after it that are deeper than it.
    for (int i = indice + 1; i < FArvore.size(); ++i) {
        // Climbing from item i stops at the first index not above indice and lands on indice only
        // for a descendant. Example: A(0), B under A, C under B, D at top: from A, B and C reach
        // 0, D gives -1 and ends the loop, as descendants are contiguous.
        int pai = FArvore.at(i).Pai;
        while (pai > indice)
            pai = FArvore.at(pai).Pai;
        if (pai != indice)
            break;
        Marcar(i, novo);
    }
    // Ancestors are recomputed from the nearest up to the top, so each sees its children already
    // settled.
    for (int pai = FArvore.at(indice).Pai; pai >= 0; pai = FArvore.at(pai).Pai)
        Recalcular(pai);
    return *this;
}

QStringList TModelControleAcessoMenu::SalvarPermissoes() const {
    QStringList chaves;
    for (const auto &registro : FRegistros)
        if (registro.Selected)
            chaves.append(registro.MenuName);
    return chaves;
}
