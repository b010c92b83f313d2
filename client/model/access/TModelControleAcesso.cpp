/*
 * Loads and saves a user's access rights. IdUsuario passes the id to the menu and action trees,
 * and each Carregar method rebuilds a tree and fills it from permissions read through Ler.
 * SalvarPermissoes gathers the keys selected in both trees and replaces the user's rows in one
 * batch. It refuses to drop the administrator key from the last active user holding it, checking
 * both before the write and with a guard statement inside the batch. The query is created lazily
 * and shared with the permissions reader.
 */
#include "model/access/TModelControleAcesso.h"

#include "model/access/TModelControleAcessoAction.h"
#include "model/access/TModelControleAcessoMenu.h"
#include "model/access/TModelControleAcessoPermissoes.h"
#include "model/connection/TModelConnectionQueryRDW.h"
#include "model/data/TDataSet.h"

std::shared_ptr<iModelControleAcesso>
TModelControleAcesso::New(std::shared_ptr<iModelConnectionQuery> AQuery) {
    return std::make_shared<TModelControleAcesso>(std::move(AQuery));
}

TModelControleAcesso::TModelControleAcesso(std::shared_ptr<iModelConnectionQuery> AQuery)
    : FQuery(std::move(AQuery))
    , FMenu(TModelControleAcessoMenu::NewInstancy())
    , FAction(TModelControleAcessoAction::NewInstancy()) {}

QString TModelControleAcesso::InsertSQL() {
    return QStringLiteral(
        "INSERT INTO cad_usuarios_permissoes SET ID_USUARIO = :ID_USUARIO, ACESSO     = :ACESSO");
}

QString TModelControleAcesso::DeleteSQL() {
    return QStringLiteral("delete from CAD_USUARIOS_PERMISSOES where ID_USUARIO = :USUARIO");
}

QString TModelControleAcesso::MensagemUltimoAdministrador() {
    return QStringLiteral(
        "Este é o último usuário ativo com acesso a \"Usuários\": ele não pode ser desativado, "
        "excluído nem perder esse acesso. Conceda o acesso a outro usuário antes.");
}

// The update changes nothing. Its WHERE matches the lowest-coded active user still holding the key
// after the batch's delete and inserts, and when none remains no row matches. A null STATUS counts
// as active.
TBatchStatement TModelControleAcesso::GuardaAdministrador() {
    // The derived table is materialized, so the statement may read the
    // table it touches.
    TBatchStatement guarda(QStringLiteral(
        "UPDATE cad_usuario SET CODIGO = CODIGO WHERE CODIGO = (SELECT adm.CODIGO FROM "
        "(SELECT MIN(u.CODIGO) CODIGO FROM cad_usuario u WHERE COALESCE(u.STATUS, 1) <> 0 AND EXISTS "
        "(SELECT 1 FROM cad_usuarios_permissoes p WHERE p.ID_USUARIO = u.CODIGO AND p.ACESSO = :CHAVE)) adm)"));
    guarda.Param(QStringLiteral("CHAVE"), kChaveAdministrador);
    // The batch is asked for exactly one affected row from the guard.
    guarda.ExpectRows = 1;
    return guarda;
}

iModelConnectionQuery &TModelControleAcesso::Query() {
    // The constructor may receive a null query, so one is created on first use.
    if (!FQuery)
        FQuery = TModelConnectionQueryRDW::New();
    return *FQuery;
}

iModelControleAcessoPermissoes &TModelControleAcesso::Ler() {
    if (!FPermissoes) {
        // Query() makes sure FQuery exists before it is shared with the permissions reader.
        Query();
        FPermissoes = TModelControleAcessoPermissoes::New(FQuery);
    }
    // The permissions are reloaded on every call, for whichever user FIdUsuario holds at that
    // moment.
    FPermissoes->IdUsuario(FIdUsuario).CarregarPermissoes();
    return *FPermissoes;
}

iModelControleAcesso &TModelControleAcesso::IdUsuario(const QString &AValue) {
    // Both trees get the id, so menu and action saves work on the same user.
    FIdUsuario = AValue;
    FMenu->IdUsuario(AValue);
    FAction->IdUsuario(AValue);
    return *this;
}

iModelControleAcesso &TModelControleAcesso::MainMenu(const QList<TItemMenuAcesso> &AValue) {
    FMenu->MainMenu(AValue);
    return *this;
}

iModelControleAcesso &TModelControleAcesso::ActionList(const QList<TItemAcaoAcesso> &AValue) {
    FAction->ActionList(AValue);
    return *this;
}

iModelControleAcesso &TModelControleAcesso::CarregarPermissoesMainMenu() {
    // Built first: a failed read leaves an empty (all revoked) tree rather
    // than the previous user's.
    FMenu->ConstroirArvoreMenu();
    FMenu->CarregarPermissoesMenu(Ler());
    return *this;
}

iModelControleAcesso &TModelControleAcesso::CarregarPermissoesActionList() {
    // The tree is rebuilt before reading, in the same order as the main menu, so a failed read
    // leaves nothing granted.
    FAction->ConstroirArvoreActionList();
    FAction->CarregarPermissoesActionList(Ler());
    return *this;
}

iModelControleAcesso &TModelControleAcesso::SelecionaItemMainMenu(const QString &AKey) {
    FMenu->SelecionaItem(AKey);
    return *this;
}

iModelControleAcesso &TModelControleAcesso::SelecionaItemActionList(const QString &AKey) {
    FAction->SelecionaItem(AKey);
    return *this;
}

iModelControleAcesso &TModelControleAcesso::DeletarAllPermissoes() {
    // The delete runs on its own through the shared query, outside any batch.
    Query().Params(QStringLiteral("USUARIO"), FIdUsuario).ExecuteSQL(DeleteSQL());
    return *this;
}

bool TModelControleAcesso::UltimoAdministrador(const QString &AIdUsuario,
                                               std::shared_ptr<iModelConnectionQuery> AQuery) {
    bool numerico = false;
    (void)AIdUsuario.toLongLong(&numerico);
    // An id that is not numeric, the empty string included, can never be the last administrator.
    if (!numerico)
        return false;
    if (!AQuery)
        AQuery = TModelConnectionQueryRDW::New();
    // LIMIT 2 is enough to tell exactly one holder from several.
    const QString sql = QStringLiteral(
        "select u.CODIGO from cad_usuario u where COALESCE(u.STATUS, 1) <> 0 and exists "
        "(select 1 from cad_usuarios_permissoes p where p.ID_USUARIO = u.CODIGO and p.ACESSO = "
        ":CHAVE) "
        "order by u.CODIGO limit 2");
    AQuery->Params(QStringLiteral("CHAVE"), kChaveAdministrador).OpenSQL(sql);
    TDataSet &dados = AQuery->DataSet();
    // Zero holders or two holders both answer false.
    if (dados.RecordCount() != 1)
        return false;
    dados.First();
    // The comparison is textual, so AIdUsuario must match the code exactly as the dataset returns
    // it.
    return dados.FieldByName(QStringLiteral("CODIGO")).AsString() == AIdUsuario;
}

iModelControleAcesso &TModelControleAcesso::SalvarPermissoes() {
    bool numerico = false;
    (void)FIdUsuario.toLongLong(&numerico);
    // Saving is refused before any read or write when no numeric user id has been chosen.
    if (!numerico)
        QUENLORA_RAISE(QStringLiteral("Nenhum usuário escolhido para gravar as permissões."));

    // The action keys come first, then the menu keys; the check below and the inserts both use
    // this combined list.
    const QStringList chaves = FAction->SalvarPermissoes() + FMenu->SalvarPermissoes();
    Query();
    // The last-administrator check runs only when the new set lacks the administrator key.
    if (!chaves.contains(kChaveAdministrador) && UltimoAdministrador(FIdUsuario, FQuery))
        QUENLORA_RAISE(MensagemUltimoAdministrador());

    // One transaction: a refused insert leaves the rows as they were.
    QList<TBatchStatement> lote;
    // The delete comes first, so after the batch the user's rows are exactly the collected keys.
    lote.append(TBatchStatement(DeleteSQL()).Param(QStringLiteral("USUARIO"), FIdUsuario));
    for (const QString &chave : chaves)
        lote.append(TBatchStatement(InsertSQL())
                        .Param(QStringLiteral("ID_USUARIO"), FIdUsuario)
                        .Param(QStringLiteral("ACESSO"), chave));
    // Checked again inside the write: another administrator may have lost
    // the key since the check above.
    if (!chaves.contains(kChaveAdministrador))
        lote.append(GuardaAdministrador());
    try {
        Query().ExecuteBatch(lote);
    } catch (const ExceptionQuenloraConflito &) {
        // A conflict from the batch, such as the guard's row count not matching, is reported as
        // the last-administrator message.
        QUENLORA_RAISE(MensagemUltimoAdministrador());
    }
    return *this;
}
