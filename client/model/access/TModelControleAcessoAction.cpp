/*
 * Builds the action permissions tree from the flat action list, marks each action from a user's
 * loaded keys, lets single actions be flipped and gives back the granted names.
 * ConstroirArvoreActionList must run first, since the other steps only walk FArvore.
 */
#include "model/access/TModelControleAcessoAction.h"

#include "model/access/iModelControleAcessoPermissoes.h"

std::shared_ptr<iModelControleAcessoAction> TModelControleAcessoAction::NewInstancy() {
    return std::make_shared<TModelControleAcessoAction>();
}

iModelControleAcessoAction &TModelControleAcessoAction::IdUsuario(const QString &AValue) {
    FIdUsuario = AValue;
    return *this;
}

iModelControleAcessoAction &
TModelControleAcessoAction::ActionList(const QList<TItemAcaoAcesso> &AValue) {
    FActionList = AValue;
    return *this;
}

// Category items come from runs of equal Categoria, not from distinct values: categories
// [Financeiro, Financeiro, Pessoas, Financeiro] give three category items, Financeiro twice.
// categoria is the index the new category item is about to take, so each action that follows
// points to it.
iModelControleAcessoAction &TModelControleAcessoAction::ConstroirArvoreActionList() {
    FArvore.clear();
    int categoria = -1;
    QString anterior;
    bool primeira = true;
    for (const auto &acao : std::as_const(FActionList)) {
        if (primeira || acao.Categoria != anterior) {
            categoria = int(FArvore.size());
            FArvore.append({.Nome = acao.Categoria,
                            .Texto = acao.Categoria,
                            .Pai = -1,
                            .Imagem = 2,
                            .Tag = kCategoria});
            anterior = acao.Categoria;
            primeira = false;
        }
        FArvore.append({.Nome = acao.Nome, .Texto = acao.Texto, .Pai = categoria, .Imagem = 1});
    }
    return *this;
}

iModelControleAcessoAction &TModelControleAcessoAction::CarregarPermissoesActionList(
    const iModelControleAcessoPermissoes &APermissoes) {
    // With no key at all the pictures stay as built, all not granted.
    if (!APermissoes.TemPermissoes())
        return *this;
    for (auto &no : FArvore)
        if (no.Tag != kCategoria)
            no.Imagem = APermissoes.Concedido(no.Nome) ? 0 : 1;
    return *this;
}

iModelControleAcessoAction &TModelControleAcessoAction::SelecionaItem(const QString &AKey) {
    for (auto &no : FArvore) {
        // Only action items with picture 0 or 1 toggle, and only the first one matching the key
        // changes.
        if (no.Nome != AKey || no.Tag == kCategoria || no.Imagem > 1)
            continue;
        no.Imagem = no.Imagem == 0 ? 1 : 0;
        break;
    }
    return *this;
}

QStringList TModelControleAcessoAction::SalvarPermissoes() const {
    QStringList chaves;
    for (const auto &no : FArvore)
        if (no.Tag != kCategoria && no.Imagem == 0)
            chaves.append(no.Nome);
    return chaves;
}
