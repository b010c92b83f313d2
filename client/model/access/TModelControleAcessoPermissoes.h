/*
 * Declares the permissions reader, whose keys stay empty until CarregarPermissoes finds rows for a
 * whole-number user id.
 */
#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/access/iModelControleAcessoPermissoes.h"

#include <QSet>

#include <memory>

class iModelConnectionQuery;

class TModelControleAcessoPermissoes final : public iModelControleAcessoPermissoes {
public:
    QUENLORA_UNIT("TModelControleAcessoPermissoes", "Quenlora.Model.ControleAcesso")
    // Without a query, one is created on the first read.
    [[nodiscard]] static std::shared_ptr<iModelControleAcessoPermissoes>
    New(std::shared_ptr<iModelConnectionQuery> AQuery = {});

    explicit TModelControleAcessoPermissoes(std::shared_ptr<iModelConnectionQuery> AQuery);

    iModelControleAcessoPermissoes &IdUsuario(const QString &AValue) override;
    [[nodiscard]] QString IdUsuario() const override { return FIdUsuario; }
    iModelControleAcessoPermissoes &CarregarPermissoes() override;
    [[nodiscard]] bool TemPermissoes() const override { return !FPermissoes.isEmpty(); }
    [[nodiscard]] bool Concedido(const QString &AKey) const override { return FGranted.contains(AKey); }
    [[nodiscard]] QStringList Permissoes() const override { return FPermissoes; }

    // The reading statement; the user id is bound as USUARIO.
    [[nodiscard]] static QString SelectSQL();

private:
    std::shared_ptr<iModelConnectionQuery> FQuery;
    QString FIdUsuario;
    // Keys in row order, duplicates kept; when empty, TemPermissoes is false and both trees keep
    // their built state.
    QStringList FPermissoes;
    // The same keys as a set, so Concedido does not scan the list.
    QSet<QString> FGranted;
};
