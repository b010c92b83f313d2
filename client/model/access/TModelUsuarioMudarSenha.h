#pragma once

#include "core/ExceptionQuenlora.h"

#include <QString>

#include <memory>

class iModelConnectionQuery;

// The logged-in user's own password change.
class iModelUsuarioMudarSenha {
public:
    virtual ~iModelUsuarioMudarSenha() = default;
    virtual iModelUsuarioMudarSenha &SenhaAtual(const QString &AValue) = 0;
    virtual iModelUsuarioMudarSenha &NovaSenha(const QString &AValue) = 0;
    virtual iModelUsuarioMudarSenha &ConfirmaSenha(const QString &AValue) = 0;
    virtual iModelUsuarioMudarSenha &IdUsuario(const QString &AValue) = 0;
    // Checks the current password against the stored one (hash, or the old
    // enciphered form) and that the new one is typed twice alike, stores the
    // new one as a hash, tells "Senha alterada com sucesso!" and answers
    // true. Raises, writing nothing, "Senha atual incorreta!" or "As senhas
    // não são iguais!"; every failure is raised as ExceptionQuenlora of this
    // class.
    virtual bool MudarSenha() = 0;
};

class TModelUsuarioMudarSenha final : public iModelUsuarioMudarSenha {
public:
    QUENLORA_UNIT("TModelUsuarioMudarSenha", "Quenlora.Model.Usuario.MudarSenha")
    // The queries default to new ones made on first need (tests give theirs).
    [[nodiscard]] static std::shared_ptr<iModelUsuarioMudarSenha>
    New(std::shared_ptr<iModelConnectionQuery> AQueryLeitura = {},
        std::shared_ptr<iModelConnectionQuery> AQueryGravacao = {});
    TModelUsuarioMudarSenha(std::shared_ptr<iModelConnectionQuery> AQueryLeitura,
                            std::shared_ptr<iModelConnectionQuery> AQueryGravacao);

    iModelUsuarioMudarSenha &SenhaAtual(const QString &AValue) override;
    iModelUsuarioMudarSenha &NovaSenha(const QString &AValue) override;
    iModelUsuarioMudarSenha &ConfirmaSenha(const QString &AValue) override;
    iModelUsuarioMudarSenha &IdUsuario(const QString &AValue) override;
    bool MudarSenha() override;

private:
    void Executar();

    std::shared_ptr<iModelConnectionQuery> FQueryLeitura;
    std::shared_ptr<iModelConnectionQuery> FQueryGravacao;
    QString FSenhaAtual;
    QString FNovaSenha;
    QString FConfirmaSenha;
    QString FIdUsuario;
};
