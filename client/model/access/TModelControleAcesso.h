#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/access/iModelControleAcesso.h"
#include "model/connection/iModelConnection.h"

class iModelControleAcessoPermissoes;

class TModelControleAcesso final : public iModelControleAcesso {
public:
    QUENLORA_UNIT("TModelControleAcesso", "Quenlora.Model.ControleAcesso")
    // Without a query, one is created on first need; a given one serves
    // every read and write of this object (tests inject failures with it).
    [[nodiscard]] static std::shared_ptr<iModelControleAcesso>
    New(std::shared_ptr<iModelConnectionQuery> AQuery = {});
    explicit TModelControleAcesso(std::shared_ptr<iModelConnectionQuery> AQuery);

    iModelControleAcesso &IdUsuario(const QString &AValue) override;
    [[nodiscard]] QString IdUsuario() const override { return FIdUsuario; }
    iModelControleAcesso &MainMenu(const QList<TItemMenuAcesso> &AValue) override;
    iModelControleAcesso &ActionList(const QList<TItemAcaoAcesso> &AValue) override;
    iModelControleAcesso &CarregarPermissoesMainMenu() override;
    iModelControleAcesso &CarregarPermissoesActionList() override;
    iModelControleAcesso &SelecionaItemMainMenu(const QString &AKey) override;
    iModelControleAcesso &SelecionaItemActionList(const QString &AKey) override;
    iModelControleAcesso &DeletarAllPermissoes() override;
    iModelControleAcesso &SalvarPermissoes() override;
    [[nodiscard]] iModelControleAcessoMenu &Menu() override { return *FMenu; }
    [[nodiscard]] iModelControleAcessoAction &Action() override { return *FAction; }

    // The key that opens the users window: someone active must keep it.
    static inline const QString kChaveAdministrador = QStringLiteral("Sub_Usuario");
    [[nodiscard]] static QString MensagemUltimoAdministrador();
    // True when AIdUsuario is active, holds kChaveAdministrador and no other
    // active user does: taking the key, the status or the user itself away
    // would leave nobody able to manage users. Raises the query layer's
    // exception when the service cannot be asked.
    [[nodiscard]] static bool
    UltimoAdministrador(const QString &AIdUsuario,
                        std::shared_ptr<iModelConnectionQuery> AQuery = {});

    // The same rule as a statement for the batch that could break it, sent
    // after the changes: it matches one row only while some active user
    // still holds kChaveAdministrador, so two administrators revoking each
    // other at the same moment cannot both succeed. ExpectRows is set.
    [[nodiscard]] static TBatchStatement GuardaAdministrador();

    [[nodiscard]] static QString InsertSQL();
    [[nodiscard]] static QString DeleteSQL();

private:
    iModelConnectionQuery &Query();
    iModelControleAcessoPermissoes &Ler();

    std::shared_ptr<iModelConnectionQuery> FQuery;
    std::shared_ptr<iModelControleAcessoPermissoes> FPermissoes;
    std::shared_ptr<iModelControleAcessoMenu> FMenu;
    std::shared_ptr<iModelControleAcessoAction> FAction;
    QString FIdUsuario;
};
