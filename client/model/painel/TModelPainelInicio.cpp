/*
 * Builds the home page's batch of SQL statements from a user's permissions, then turns the batch's
 * results into a TPainelNumeros. Instrucoes and Ler test the same permissions in the same order,
 * because Ler reads the results one after another through a running index. A statement added to
 * one and not the other would shift every later figure. The first statement asks the database for
 * its date, which anchors the month windows on both sides. The helpers in the anonymous namespace
 * turn nullable cells into counts, money and dates.
 */
#include "model/painel/TModelPainelInicio.h"

#include <QDateTime>
#include <QHash>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace {

// Installments: open or overdue ones (anything not paid) by due date; the
// overdue refresh may not have run yet today, so the letter 'V' is not
// relied on. Amounts are VALOR, as the installment windows total them.
QString Semana(const QString &ATabela)
{
    // Eight days, today included: the rows are due on or after curdate() and before curdate() + 8,
    // so today plus the next 7. %1 is the table name, and paid rows ('P') are excluded whatever
    // their date.
    return u"select count(*), coalesce(sum(VALOR), 0), min(DATA_VENCIMENTO), max(DATA_VENCIMENTO) from %1 "
           "where SITUACAO <> 'P' and DATA_VENCIMENTO >= curdate() and DATA_VENCIMENTO < curdate() + interval 8 day"_s
        .arg(ATabela);
}

QString Vencidas(const QString &ATabela)
{
    // Only unpaid rows due strictly before today; an installment due today counts in Semana, not
    // here.
    return u"select count(*), coalesce(sum(VALOR), 0), min(DATA_VENCIMENTO), max(DATA_VENCIMENTO) from %1 "
           "where SITUACAO <> 'P' and DATA_VENCIMENTO < curdate()"_s.arg(ATabela);
}

// An SQL expression for the first day of the database's current month, spliced into statements as
// %1, so the month boundary follows the database's clock.
const QString kInicioMes = u"cast(date_format(curdate(), '%Y-%m-01') as date)"_s;

// A null cell reads as 0.
qint64 Inteiro(const QVariant &AValor)
{
    return AValor.isNull() ? 0 : AValor.toLongLong();
}

TMoney Dinheiro(const QVariant &AValor)
{
    // A null sum gives the default-constructed TMoney.
    if (AValor.isNull())
        return {};
    // Decimal columns arrive as money already; other sums as numbers or text.
    if (AValor.metaType() == QMetaType::fromType<TMoney>())
        return AValor.value<TMoney>();
    return TMoney::FromString(AValor.toString());
}

QDate Data(const QVariant &AValor)
{
    if (AValor.isNull())
        return {};
    if (AValor.metaType() == QMetaType::fromType<QDateTime>())
        return AValor.toDateTime().date();
    const QDate data = AValor.toDate();
    // Text is parsed from its first 10 characters, the length of a yyyy-MM-dd date, so any
    // trailing time part is ignored.
    return data.isValid() ? data : QDate::fromString(AValor.toString().left(10), Qt::ISODate);
}

// count, sum and, when the statement gives them, the first and last dates.
TPainelSoma Soma(const TBatchResult &AResultado)
{
    // A result with no row, or with fewer than two columns (count and sum), yields an all-zero sum
    // with invalid dates.
    if (AResultado.Rows.isEmpty() || AResultado.Rows.first().size() < 2)
        return {};
    const QVariantList &linha = AResultado.Rows.first();
    TPainelSoma soma;
    soma.Quantidade = Inteiro(linha.at(0));
    soma.Valor = Dinheiro(linha.at(1));
    // Only the four-column statements carry dates; the proposals' two-column statement leaves
    // Primeira and Ultima invalid.
    if (linha.size() >= 4) {
        soma.Primeira = Data(linha.at(2));
        soma.Ultima = Data(linha.at(3));
    }
    return soma;
}

qint64 Contagem(const TBatchResult &AResultado)
{
    // The first cell of the first row, or 0 when the result is empty.
    return AResultado.Rows.isEmpty() || AResultado.Rows.first().isEmpty() ? 0 : Inteiro(AResultado.Rows.first().first());
}

} // namespace

QList<TBatchStatement> TModelPainelInicio::Instrucoes(const TPainelAcessos &AAcessos)
{
    QList<TBatchStatement> lote;
    // This statement always comes first whatever the permissions, because Ler takes the first
    // result as Hoje.
    lote.append(TBatchStatement(u"select curdate()"_s, true));
    if (AAcessos.ContasReceber) {
        lote.append(TBatchStatement(Semana(u"finan_contas_receber"_s), true));
        lote.append(TBatchStatement(Vencidas(u"finan_contas_receber"_s), true));
        // Receipts are grouped by the first day of the payment month. The window runs from 11
        // months before this month's first day to the end of this month, and Ler matches the group
        // keys against its own month starts.
        lote.append(TBatchStatement(
            u"select cast(date_format(DATA_PAGAMENTO, '%Y-%m-01') as date), sum(VALOR) from finan_contas_receber "
            "where SITUACAO = 'P' and DATA_PAGAMENTO >= %1 - interval 11 month "
            "and DATA_PAGAMENTO < %1 + interval 1 month group by 1 order by 1"_s.arg(kInicioMes),
            true));
        // The window lists by due date: the period that holds this month's receipts.
        lote.append(TBatchStatement(
            u"select count(*), coalesce(sum(VALOR), 0), min(DATA_VENCIMENTO), max(DATA_VENCIMENTO) "
            "from finan_contas_receber where SITUACAO = 'P' and DATA_PAGAMENTO >= %1 "
            "and DATA_PAGAMENTO < %1 + interval 1 month"_s.arg(kInicioMes),
            true));
    }
    if (AAcessos.ContasPagar) {
        lote.append(TBatchStatement(Semana(u"finan_contas_pagar"_s), true));
        lote.append(TBatchStatement(Vencidas(u"finan_contas_pagar"_s), true));
    }
    if (AAcessos.Solicitacao)
        lote.append(TBatchStatement(u"select count(*), min(DATA), max(DATA) from solicitacao_ensaio where EM_COLETA = 1"_s, true));
    if (AAcessos.Expedicao)
        lote.append(TBatchStatement(u"select count(*) from cad_patrimonio where EMUSO = 1"_s, true));
    // %2 becomes the proposals' total only with Financeiro; otherwise it is the literal 0, so no
    // money is read for a user without the finance menu.
    if (AAcessos.Proposta)
        lote.append(TBatchStatement(
            u"select count(*), %2 from proposta_comercial where DATA >= %1 and DATA < %1 + interval 1 month"_s
                .arg(kInicioMes, AAcessos.Financeiro ? u"coalesce(sum(VLOR_PROPOSTA), 0)"_s : u"0"_s),
            true));
    return lote;
}

TPainelNumeros TModelPainelInicio::Ler(iModelConnectionQuery &AQuery, const TPainelAcessos &AAcessos)
{
    const QList<TBatchResult> resultados = AQuery.ExecuteBatch(Instrucoes(AAcessos));
    TPainelNumeros numeros;
    numeros.Acessos = AAcessos;
    qsizetype i = 0;
    // Hands out the results in statement order. Past the end it returns a shared empty result, so
    // a short batch leaves the remaining figures at zero instead of reading out of range.
    const auto proximo = [&]() -> const TBatchResult & {
        static const TBatchResult vazio;
        return i < resultados.size() ? resultados.at(i++) : vazio;
    };
    const TBatchResult &data = proximo();
    // Falls back to the client's date only when the date statement returned nothing.
    numeros.Hoje = data.Rows.isEmpty() || data.Rows.first().isEmpty() ? QDate::currentDate()
                                                                       : data.Rows.first().first().toDate();
    const QDate inicioMes(numeros.Hoje.year(), numeros.Hoje.month(), 1);
    if (AAcessos.ContasReceber) {
        numeros.ReceberSemana = Soma(proximo());
        numeros.ReceberVencidas = Soma(proximo());
        QHash<QDate, TMoney> porMes;
        for (const QVariantList &linha : proximo().Rows)
            if (linha.size() >= 2)
                porMes.insert(linha.at(0).toDate(), Dinheiro(linha.at(1)));
        // Every one of the 12 months, those without receipts at zero.
        for (int meses = 11; meses >= 0; --meses) {
            // meses runs from 11 down to 0, so the list is oldest first and its last entry is
            // inicioMes itself.
            const QDate mes = inicioMes.addMonths(-meses);
            numeros.RecebidoPorMes.append({mes, porMes.value(mes)});
        }
        numeros.RecebidoMes = porMes.value(inicioMes);
        numeros.RecebidasMes = Soma(proximo());
    }
    if (AAcessos.ContasPagar) {
        numeros.PagarSemana = Soma(proximo());
        numeros.PagarVencidas = Soma(proximo());
    }
    if (AAcessos.Solicitacao) {
        const TBatchResult &coleta = proximo();
        numeros.SolicitacoesEmColeta = Contagem(coleta);
        // The dates need the three-column row; a count alone leaves ColetaDesde and ColetaAte
        // invalid.
        if (!coleta.Rows.isEmpty() && coleta.Rows.first().size() >= 3) {
            numeros.ColetaDesde = Data(coleta.Rows.first().at(1));
            numeros.ColetaAte = Data(coleta.Rows.first().at(2));
        }
    }
    if (AAcessos.Expedicao)
        numeros.PatrimoniosExpedidos = Contagem(proximo());
    if (AAcessos.Proposta)
        numeros.PropostasMes = Soma(proximo());
    return numeros;
}
