#include "model/access/TModelUsuarioMudarSenha.h"

#include "core/ExceptionQuenloraAviso.h"
#include "core/TQuenloraMessage.h"
#include "model/access/TModelSenha.h"
#include "model/connection/TModelConnectionQueryRDW.h"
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
    if (!FQueryLeitura)
        FQueryLeitura = TModelConnectionQueryRDW::New();
    FQueryLeitura->Params(QStringLiteral("Codigo"), FIdUsuario)
        .OpenSQL(
            QStringLiteral("SELECT u.CODIGO, u.SENHA FROM cad_usuario u WHERE u.CODIGO = :Codigo"));
    TDataSet &dados = FQueryLeitura->DataSet();
    QString guardada;
    if (!dados.IsEmpty()) {
        dados.First();
        guardada = dados.FieldByName(QStringLiteral("SENHA")).AsString();
    }
    if (TModelSenha::Conferir(FSenhaAtual, guardada) == TModelSenha::TConferencia::Invalida)
        throw ExceptionQuenloraAviso(QStringLiteral("Senha atual incorreta!"));
    if (FNovaSenha != FConfirmaSenha)
        throw ExceptionQuenloraAviso(QStringLiteral("As senhas não são iguais!"));

    if (!FQueryGravacao)
        FQueryGravacao = TModelConnectionQueryRDW::New();
    // Only over the password that was checked: two changes from the same
    // old password (two stations) must not both pass, the second one
    // silently replacing the first.
    TBatchStatement gravar(QStringLiteral("UPDATE cad_usuario u SET u.SENHA = :Senha WHERE u.CODIGO = :Codigo "
                                          "AND u.SENHA <=> :Conferida"));
    gravar.Param(QStringLiteral("Senha"), TModelSenha::Gerar(FNovaSenha))
        .Param(QStringLiteral("Codigo"), FIdUsuario);
    if (dados.IsEmpty() || dados.FieldByName(QStringLiteral("SENHA")).IsNull())
        gravar.ParamNull(QStringLiteral("Conferida"));
    else
        gravar.Param(QStringLiteral("Conferida"), guardada);
    gravar.ExpectRows = 1;
    try {
        FQueryGravacao->ExecuteBatch({gravar});
    } catch (const ExceptionQuenloraConflito &) {
        throw ExceptionQuenlora(QStringLiteral("A senha deste usuário foi alterada (ou o usuário excluído) em "
                                               "outra estação desde que a senha atual foi conferida. Nada foi "
                                               "alterado; confira a senha atual e tente novamente."));
    }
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
