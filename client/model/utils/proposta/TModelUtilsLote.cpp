/*
 * The batch keeps parallel lists indexed by statement: statements, their prefixes and, after
 * Executar, their results. A map ties guard indexes to refusal messages. Add keeps statements and
 * prefixes aligned, so one index names both the statement and its error words.
 */
#include "model/utils/proposta/TModelUtilsLote.h"

#include "core/ExceptionQuenlora.h"
#include "model/connection/ExceptionQuenloraInstrucao.h"
#include "model/data/TDataSet.h"

std::shared_ptr<TModelUtilsLote> TModelUtilsLote::New()
{
    return std::shared_ptr<TModelUtilsLote>(new TModelUtilsLote());
}

int TModelUtilsLote::Add(const TBatchStatement &AStatement, const QString &APrefixo)
{
    FStatements.append(AStatement);
    FPrefixos.append(APrefixo);
    // The index is the size after appending, minus one, so the first statement is 0.
    return int(FStatements.size()) - 1;
}

TChave TModelUtilsLote::Insert(const TBatchStatement &AStatement, const QString &APrefixo)
{
    // The key records only the statement index; Codigo turns it into a real code after Executar.
    return TChave::GeradaPor(Add(AStatement, APrefixo));
}

void TModelUtilsLote::Garantir(int AInstrucao, const QString &AMensagem)
{
    // With one expected row, the service reports a conflict when the guard statement matches zero
    // rows or several rows.
    Esperar(AInstrucao, 1);
    FGuardas.insert(AInstrucao, AMensagem);
}

int TModelUtilsLote::AddGuarda(const TBatchStatement &AStatement, const QString &AMensagem, const QString &APrefixo)
{
    const int indice = Add(AStatement, APrefixo);
    Garantir(indice, AMensagem);
    return indice;
}

void TModelUtilsLote::Prefixar(int AInicio, const QString &APrefixo)
{
    // A negative start is clamped to 0, and a start past the end changes nothing. Prepending puts
    // the outer step first: "outer: " + "inner: " + message.
    for (qsizetype i = qMax(0, AInicio); i < FPrefixos.size(); ++i)
        FPrefixos[i].prepend(APrefixo);
}

void TModelUtilsLote::Executar(iModelConnectionQuery &AQuery, const QString &APrefixoPadrao)
{
    // Results are cleared first, so after an empty or failed run every generated key resolves to
    // 0.
    FResults.clear();
    if (FStatements.isEmpty())
        return;
    try {
        FResults = AQuery.ExecuteBatch(FStatements);
    } catch (const ExceptionQuenloraConflito &e) {
        // A conflict on a guard raises only the guard's message, with no prefix.
        if (FGuardas.contains(e.Change))
            throw ExceptionQuenloraRecusa(FGuardas.value(e.Change));
        const QString prefixo = Prefixo(e.Change).isEmpty() ? APrefixoPadrao : Prefixo(e.Change);
        throw ExceptionQuenlora(prefixo + (e.Mensagem().isEmpty() ? e.Message() : e.Mensagem()));
    } catch (const ExceptionQuenlora &e) {
        // The cast succeeds only when the failure names a statement; otherwise the default prefix
        // is used.
        const auto *instrucao = dynamic_cast<const ExceptionQuenloraInstrucao *>(&e);
        QString prefixo = instrucao ? Prefixo(instrucao->Instrucao()) : QString();
        if (prefixo.isEmpty())
            prefixo = APrefixoPadrao;
        const QString texto = e.Mensagem().isEmpty() ? e.Message() : e.Mensagem();
        throw ExceptionQuenlora(prefixo + texto);
    }
}

qint64 TModelUtilsLote::Codigo(const TChave &AChave) const
{
    if (!AChave.Gerada())
        return AChave.Codigo();
    // An index beyond the results, for example before Executar, gives 0.
    return AChave.Instrucao() < FResults.size() ? FResults.at(AChave.Instrucao()).LastInsertId : 0;
}
