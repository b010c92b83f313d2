/*
 * Declares the menu tree model, which keeps the nested menu given to MainMenu, the flat tree and
 * its parallel records.
 */
#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/access/iModelControleAcesso.h"

class TModelControleAcessoMenu final : public iModelControleAcessoMenu {
public:
    QUENLORA_UNIT("TModelControleAcessoMenu", "Quenlora.Model.ControleAcesso.Menu")
    [[nodiscard]] static std::shared_ptr<iModelControleAcessoMenu> NewInstancy();

    iModelControleAcessoMenu &IdUsuario(const QString &AValue) override;
    iModelControleAcessoMenu &MainMenu(const QList<TItemMenuAcesso> &AValue) override;
    iModelControleAcessoMenu &ConstroirArvoreMenu() override;
    iModelControleAcessoMenu &
    CarregarPermissoesMenu(const iModelControleAcessoPermissoes &APermissoes) override;
    iModelControleAcessoMenu &SelecionaItem(const QString &AKey) override;
    [[nodiscard]] QStringList SalvarPermissoes() const override;
    [[nodiscard]] const QList<TNoAcesso> &Arvore() const override { return FArvore; }
    [[nodiscard]] const QList<TRegistroMenuAcesso> &Registros() const override {
        return FRegistros;
    }

private:
    // Appends AItem and its sub-items in depth-first order, AItem under parent index APai.
    void Adicionar(const TItemMenuAcesso &AItem, int APai);
    // The all / none / some rule on AIndex's direct children.
    void Recalcular(int AIndex);
    // Sets one item's grant and picture, without touching its children or parents.
    void Marcar(int AIndex, bool ASelected);

    QString FIdUsuario;
    QList<TItemMenuAcesso> FMainMenu;
    QList<TNoAcesso> FArvore;
    // One record per tree item, at the same index as in FArvore.
    QList<TRegistroMenuAcesso> FRegistros;
};
