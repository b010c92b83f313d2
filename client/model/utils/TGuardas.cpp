/*
 * Builds the claim statements that workflow steps put first in their batch, and holds the texts
 * shown when a claim or a lookup finds the record moved on or gone. Each claim is an update whose
 * where clause still demands the earlier state. NumeroUnico changes no data: it matches a row only
 * while a document number is unique. Existe is the one function that queries directly; callers use
 * it after a refused claim to pick between the "already done" and "deleted" messages.
 */
#include "model/utils/TGuardas.h"

#include "model/data/TDataSet.h"
#include "model/utils/proposta/TModelUtilsComum.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace TGuardas {

const QString MensagemJaImportada =
    u"Os dados desta proposta já foram importados para esta solicitação por outro usuário. "
    "Nada foi gravado; a lista foi recarregada."_s;
const QString MensagemParametrosJaAdicionados =
    u"Os parâmetros da portaria já foram adicionados a este ponto de coleta por outro usuário. "
    "Nada foi gravado; a lista foi recarregada."_s;
const QString MensagemSolicitacaoEmColeta =
    u"Esta solicitação já saiu para coleta em outra expedição aberta (registrada por outro usuário). "
    "Nada foi gravado; escolha outra solicitação."_s;
const QString MensagemSolicitacaoExcluida =
    u"Esta solicitação foi excluída por outro usuário. Nada foi gravado; a lista foi recarregada."_s;
const QString MensagemPontoExcluido =
    u"Este ponto de coleta foi excluído por outro usuário. Nada foi gravado; a lista foi recarregada."_s;
const QString MensagemExpedicaoAlterada =
    u"Esta expedição foi finalizada ou excluída por outro usuário. Nada foi alterado; a lista foi recarregada."_s;
const QString MensagemExpedicaoExcluida =
    u"Esta expedição foi excluída por outro usuário. Nada foi alterado; a lista foi recarregada."_s;

TBatchStatement ImportarProposta(const QString &ASolicitacao)
{
    // The update matches only while PROPOSTA is still 'N'. Once another user's claim has set 'S',
    // this one matches zero rows and its batch is refused. DATA_ALTERACAO takes the moment at
    // which the statement is built, not the moment it runs.
    return TBatchStatement(u"update solicitacao_ensaio pc set pc.PROPOSTA = 'S',pc.DATA_ALTERACAO = :DataAlteracao "
                           "where pc.codigo = :Codigo and pc.PROPOSTA = 'N'"_s)
        .Param(u"DataAlteracao"_s, TModelUtilsComum::Agora())
        .Param(u"Codigo"_s, ASolicitacao);
}

TBatchStatement AdicionarParametros(const QString &ATabela, const QString &APonto, bool AComData)
{
    // %2 is either the date assignment or empty. With AComData false the text reads "set
    // pc.ADD_PARAMETRO = 'S' where ...". The table name goes into the text as it is, so it must be
    // one of the two point tables.
    TBatchStatement claim(u"update %1 pc set pc.ADD_PARAMETRO = 'S'%2 where pc.codigo = :Codigo "
                          "and pc.ADD_PARAMETRO = 'N'"_s.arg(ATabela, AComData ? u",pc.DATA_ALTERACAO = :DataAlteracao"_s
                                                                                : QString()));
    claim.Param(u"Codigo"_s, APonto);
    // DataAlteracao is bound only when the text names it, so the statement never carries an unused
    // parameter.
    if (AComData)
        claim.Param(u"DataAlteracao"_s, TModelUtilsComum::Agora());
    return claim;
}

TBatchStatement SolicitacaoSaiParaColeta(const QString &ASolicitacao)
{
    // COALESCE treats a null EM_COLETA as 0, so a request that was never marked counts as not in
    // collection and can be claimed.
    return TBatchStatement(u"update solicitacao_ensaio pc set pc.EM_COLETA = 1,pc.DATA_ALTERACAO = :DataAlteracao "
                           "where pc.codigo = :Codigo and COALESCE(pc.EM_COLETA, 0) = 0"_s)
        .Param(u"DataAlteracao"_s, TModelUtilsComum::Agora())
        .Param(u"Codigo"_s, ASolicitacao);
}

TBatchStatement NumeroUnico(const QString &ATabela, const QString &AColuna, const QString &ANumero)
{
    // The derived table is materialized, so the statement may read the table
    // it touches; it sees the copy's own insert, made just before it.
    return TBatchStatement(u"update %1 set CODIGO = CODIGO where CODIGO = (select unico.CODIGO from "
                           "(select min(d.CODIGO) CODIGO from %1 d where d.%2 = :Numero having count(*) = 1) unico)"_s
                               .arg(ATabela, AColuna))
        .Param(u"Numero"_s, ANumero);
}

QString MensagemNumeroEmUsoProposta(const QString &ANumero)
{
    // The number is shown in quotes so the user can see exactly what clashed, including any
    // spaces.
    return u"Já existe uma proposta com o número \""_s + ANumero
        + u"\" (talvez copiada por outro usuário agora mesmo). Nada foi copiado; informe outro número."_s;
}

QString MensagemNumeroEmUsoSolicitacao(const QString &ANumero)
{
    return u"Já existe uma solicitação com o número \""_s + ANumero
        + u"\" (talvez copiada por outro usuário agora mesmo). Nada foi copiado; informe outro número."_s;
}

bool Existe(const QString &ATabela, const QString &ACodigo)
{
    // Only letters and underscores pass. Any other name is answered as "absent" without a query,
    // because the name is pasted into the SQL text.
    static const QRegularExpression nome(u"^[A-Za-z_]+$"_s);
    if (!nome.match(ATabela).hasMatch())
        return false;
    auto query = TModelUtilsComum::NovaQuery();
    // The table name is put into the text, since it cannot be bound; the code is bound as a
    // parameter.
    query->Params(u"Codigo"_s, ACodigo).OpenSQL(u"select CODIGO from %1 where CODIGO = :Codigo"_s.arg(ATabela));
    // Any returned row counts as existing.
    return !query->DataSet().IsEmpty();
}

} // namespace TGuardas
