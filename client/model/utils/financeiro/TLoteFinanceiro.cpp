#include "model/utils/financeiro/TLoteFinanceiro.h"

#include "model/connection/ExceptionQuenloraInstrucao.h"

using namespace Qt::StringLiterals;

void TLoteFinanceiro::Garantir(const QString &AMensagem)
{
    // The service connects with CLIENT_FOUND_ROWS, so ROW_COUNT() of an
    // update counts the rows its WHERE matched. MariaDB has no SIGNAL outside
    // stored programs; a scalar subquery with two rows is the plain statement
    // that fails, and IF evaluates it only when the count is wrong.
    const int indice = FLote->Add(
        TBatchStatement(u"SELECT IF(ROW_COUNT() = 1, 1, (SELECT 1 UNION ALL SELECT 2)) AS GUARDA"_s));
    FGuardas.insert(indice, AMensagem);
}

QList<TBatchResult> TLoteFinanceiro::Executar(iModelConnectionQuery &AQuery, const QString &APrefixoPadrao)
{
    if (FLote->Count() == 0)
        return {};
    try {
        return AQuery.ExecuteBatch(FLote->Statements());
    } catch (const ExceptionQuenloraInstrucao &e) {
        if (FGuardas.contains(e.Instrucao()))
            throw ExceptionQuenlora(FGuardas.value(e.Instrucao()));
        QString prefixo = e.Instrucao() >= 0 ? FLote->Prefixo(e.Instrucao()) : QString();
        if (prefixo.isEmpty())
            prefixo = APrefixoPadrao;
        throw ExceptionQuenlora(prefixo + Retorno(e));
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
    return at >= 0 ? texto.mid(at + prefixo.size()) : texto;
}
