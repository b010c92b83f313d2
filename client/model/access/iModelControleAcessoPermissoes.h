#pragma once

#include <QString>
#include <QStringList>

// The keys granted to one user (table cad_usuarios_permissoes). A key is the
// name of a menu item or of a shared action of the main window; keys compare
// exactly, case included.
class iModelControleAcessoPermissoes {
public:
    virtual ~iModelControleAcessoPermissoes() = default;
    // The user's CODIGO in cad_usuario, as text.
    virtual iModelControleAcessoPermissoes &IdUsuario(const QString &AValue) = 0;
    [[nodiscard]] virtual QString IdUsuario() const = 0;
    // Reads the user's keys again (in row order). An id that is not a whole
    // number has no keys. Raises the query layer's
    // exception when the service cannot be asked; the keys read before are
    // then forgotten, so a failure never leaves stale rights behind.
    virtual iModelControleAcessoPermissoes &CarregarPermissoes() = 0;
    // True when at least one row came back.
    [[nodiscard]] virtual bool TemPermissoes() const = 0;
    [[nodiscard]] virtual bool Concedido(const QString &AKey) const = 0;
    [[nodiscard]] virtual QStringList Permissoes() const = 0;
};
