#include "model/access/TModelUsuarioMudarSenha.h"

#include "core/ExceptionQuenloraAviso.h"
#include "core/TQuenloraMessage.h"
#include "model/access/TModelSenha.h"
#include "model/connection/TModelConnectionQueryRDW.h"
#include "model/connection/TModelSessao.h"
#include "model/data/TDataSet.h"

std::shared_ptr<iModelUsuarioMudarSenha>
TModelUsuarioMudarSenha::New(std::shared_ptr<iModelConnectionQuery> AQueryLeitura,
                             std::shared_ptr<iModelConnectionQuery> AQueryGravacao) {
    return std::make_shared<TModelUsuarioMudarSenha>(std::move(AQueryLeitura),
                                                     std::move(AQueryGravacao));
}

TModelUsuarioMudarSenha::TModelUsuarioMudarSenha(
    std::shared_ptr<iModelConnectionQuery> AQueryLeitura,
    std::shared_ptr<iModelConnectionQuery> AQueryGravacao)
    : FQueryLeitura(std::move(AQueryLeitura))
    , FQueryGravacao(std::move(AQueryGravacao)) {}

iModelUsuarioMudarSenha &TModelUsuarioMudarSenha::SenhaAtual(const QString &AValue) {
    FSenhaAtual = AValue;
    return *this;
}

iModelUsuarioMudarSenha &TModelUsuarioMudarSenha::NovaSenha(const QString &AValue) {
    FNovaSenha = AValue;
    return *this;
}

iModelUsuarioMudarSenha &TModelUsuarioMudarSenha::ConfirmaSenha(const QString &AValue) {
    FConfirmaSenha = AValue;
    return *this;
}

iModelUsuarioMudarSenha &TModelUsuarioMudarSenha::IdUsuario(const QString &AValue) {
    FIdUsuario = AValue;
    return *this;
}

void TModelUsuarioMudarSenha::Executar() {
    bool numerico = false;
    (void)FIdUsuario.toLongLong(&numerico);
    if (!numerico)
        throw ExceptionQuenlora(QStringLiteral("Nenhum usuário logado."));
    // The service checks the current password, then the confirmation, and
    // writes the new hash; it signs out every other session of the user.
    TModelSessao::MudarSenha(QString(), FSenhaAtual, FNovaSenha, FConfirmaSenha);
}

bool TModelUsuarioMudarSenha::MudarSenha() {
    try {
        Executar();
    } catch (const ExceptionQuenloraAviso &e) {
        // A wrong password is the user's to fix, not a fault.
        QUENLORA_AVISO(e.Texto());
    } catch (const ExceptionQuenlora &e) {
        // Raised again under this class, as every failure of the change is.
        QUENLORA_RAISE(e.Mensagem().isEmpty() ? e.Message() : e.Mensagem());
    }
    TQuenloraMessage mensagem;
    mensagem.Title = QStringLiteral("Mudança de senha");
    mensagem.Body = QStringLiteral("Senha alterada com sucesso!");
    mensagem.Icon = TiLike;
    mensagem.Type = TyOK;
    TQuenloraMessenger::Show(mensagem);
    return true;
}
