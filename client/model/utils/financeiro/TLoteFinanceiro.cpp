/*
 * Implements the finance batch. NulosSeVazios turns blank text parameters into NULL, and Garantir
 * marks the last statement as guarded. Executar sends everything and maps each kind of failure to
 * the message the user sees. Texto and Retorno pull the server's own words out of an exception.
 */
#include "model/utils/financeiro/TLoteFinanceiro.h"

#include "core/ExceptionQuenloraAviso.h"
#include "model/connection/ExceptionQuenloraInstrucao.h"
#include "model/data/TDataSet.h"

using namespace Qt::StringLiterals;

TBatchStatement NulosSeVazios(TBatchStatement AStatement, const QStringList &AParams)
{
    for (const QString &nome : AParams) {
        auto it = AStatement.ParamList.find(nome);
        if (it != AStatement.ParamList.end() && it->Kind == TBatchParam::TKind::Text && it->Text.trimmed().isEmpty())
            *it = TBatchParam::Null();
    }
    return AStatement;
}

void TLoteFinanceiro::Garantir(const QString &AMensagem)
{
    // The service counts the rows the last statement's WHERE matched and
    // stops the whole batch when it is not exactly one.
    const int indice = FLote->Count() - 1;
    // The index links expectation and message: Executar looks the guard message up by the failing
    // statement's index.
    FLote->Esperar(indice, 1);
    FGuardas.insert(indice, AMensagem);
}

QList<TBatchResult> TLoteFinanceiro::Executar(iModelConnectionQuery &AQuery, const QString &APrefixoPadrao)
{
    // An empty batch sends nothing and yields an empty result list.
    if (FLote->Count() == 0)
        return {};
    try {
        return AQuery.ExecuteBatch(FLote->Statements());
    } catch (const ExceptionQuenloraConflito &e) {
        if (FGuardas.contains(e.Change))
            throw ExceptionQuenloraAviso(FGuardas.value(e.Change));
        throw ExceptionQuenlora(APrefixoPadrao + Retorno(e));
    } catch (const ExceptionQuenloraInstrucao &e) {
        if (FGuardas.contains(e.Instrucao()))
            throw ExceptionQuenloraAviso(FGuardas.value(e.Instrucao()));
        // A negative index means the failure belongs to no single statement, so the caller's
        // default prefix is used.
        QString prefixo = e.Instrucao() >= 0 ? FLote->Prefixo(e.Instrucao()) : QString();
        if (prefixo.isEmpty())
            prefixo = APrefixoPadrao;
        throw ExceptionQuenlora(prefixo + Retorno(e));
    } catch (const ExceptionQuenloraAviso &) {
        throw;
    } catch (const ExceptionQuenlora &e) {
        throw ExceptionQuenlora(APrefixoPadrao + Retorno(e));
    }
}

QString TLoteFinanceiro::Texto(const ExceptionQuenlora &AError)
{
    return AError.Mensagem().isEmpty() ? AError.Message() : AError.Mensagem();
}

QString TLoteFinanceiro::Retorno(const ExceptionQuenlora &AError)
{
    static const QString prefixo = QStringLiteral("Retorno do servidor: ");
    const QString texto = Texto(AError);
    const auto at = texto.indexOf(prefixo);
    // Example: "Erro ao executar o SQL. Retorno do servidor: Duplicate entry" gives "Duplicate
    // entry". Text without the marker is returned whole.
    return at >= 0 ? texto.mid(at + prefixo.size()) : texto;
}
