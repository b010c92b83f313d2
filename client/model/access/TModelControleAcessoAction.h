/*
 * Declares the action tree model; its state is the action list and the tree built from it, which
 * Arvore hands out by reference, so a held reference sees later rebuilds.
 */
#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/access/iModelControleAcesso.h"

class TModelControleAcessoAction final : public iModelControleAcessoAction {
public:
    QUENLORA_UNIT("TModelControleAcessoAction", "Quenlora.Model.ControleAcesso.Action")
    [[nodiscard]] static std::shared_ptr<iModelControleAcessoAction> NewInstancy();

    iModelControleAcessoAction &IdUsuario(const QString &AValue) override;
    iModelControleAcessoAction &ActionList(const QList<TItemAcaoAcesso> &AValue) override;
    iModelControleAcessoAction &ConstroirArvoreActionList() override;
    iModelControleAcessoAction &
    CarregarPermissoesActionList(const iModelControleAcessoPermissoes &APermissoes) override;
    iModelControleAcessoAction &SelecionaItem(const QString &AKey) override;
    [[nodiscard]] QStringList SalvarPermissoes() const override;
    [[nodiscard]] const QList<TNoAcesso> &Arvore() const override { return FArvore; }

    /* Tag that marks category items; every step that reads or changes grants skips items carrying
       it. */
    static inline const QString kCategoria = QStringLiteral("Category");

private:
    QString FIdUsuario;
    QList<TItemAcaoAcesso> FActionList;
    QList<TNoAcesso> FArvore;
};
