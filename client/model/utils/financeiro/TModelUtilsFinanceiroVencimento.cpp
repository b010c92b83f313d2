/*
 * Marks open, unpaid installments of a receivables or payables table as overdue ('V'), at most
 * once per calendar day, and hands out shared finance helpers. Both table classes forward
 * Verificar to the shared Executar and differ only in the TConfig given to the base constructor:
 * table name, verify column, error prefix, class and unit names. Executar reads the day stamp in
 * verify, updates due rows in chunks until a chunk comes back short, then writes today's stamp.
 * The factory creates each helper on first request and returns that same instance afterwards.
 */
#include "model/utils/financeiro/TModelUtilsFinanceiroVencimento.h"

#include "core/ExceptionQuenloraAviso.h"
#include "core/QuenloraFormat.h"
#include "model/connection/ExceptionQuenloraInstrucao.h"
#include "model/data/TDataSet.h"
#include "model/utils/financeiro/TLoteFinanceiro.h"
#include "model/utils/financeiro/TModelUtilsFinanceiroParcelas.h"
#include "model/utils/financeiro/TModelUtilsFinanceiroTransacoes.h"
#include "model/utils/proposta/TModelUtilsComum.h"

using namespace Qt::StringLiterals;
using namespace TModelUtilsComum;

void TModelUtilsFinanceiroVencimento::Executar()
{
    try {
        const QDate hoje = QDate::currentDate();
        // FDataFinal is text in the short date form; empty or unparsable text gives an invalid
        // date, and the cutoff then falls back to today.
        QDate ate = TQuenloraFormat::FromShortDate(FDataFinal);
        if (!ate.isValid())
            ate = hoje;

        if (!FLastUpdate)
            FLastUpdate = NovaQuery();
        // Only the first row of verify is looked at; with no row yet the check is skipped and the
        // refresh proceeds.
        FLastUpdate->OpenSQL(u"select * from verify"_s);
        TDataSet &verify = FLastUpdate->DataSet();
        if (!verify.IsEmpty()) {
            verify.First();
            // Each table compares its own column, so the receivables refresh can still run on a
            // day the payables one has already stamped.
            if (verify.FieldByName(FConfig.ColunaDia).AsDate() == hoje)
                return;
        }

        if (!FContas)
            FContas = NovaQuery();
        // Index-driven and in chunks, each its own transaction: the rows due
        // are found through (SITUACAO, DATA_VENCIMENTO) and changed by key, so
        // a day with nothing due reads nothing, and a backlog of thousands
        // never holds its locks for more than one chunk.
        constexpr int kLote = 1000;
        for (;;) {
            TLoteFinanceiro lote;
            // Rows set to 'V' no longer match SITUACAO = 'A', so each pass sees only rows not yet
            // changed and needs no offset. Table name and chunk size are spliced in with arg; the
            // cutoff date and the change time are bound as parameters.
            lote.Add(TBatchStatement(u"UPDATE %1 cr JOIN (SELECT CODIGO FROM %1 WHERE SITUACAO = 'A' "
                                     "AND DATA_PAGAMENTO IS NULL AND DATA_VENCIMENTO <= :DataFinal "
                                     "ORDER BY SITUACAO, DATA_VENCIMENTO LIMIT %2) vencidas "
                                     "ON vencidas.CODIGO = cr.CODIGO "
                                     "SET cr.SITUACAO = :Situacao, cr.DATA_ALTERACAO = :DataAlteracao"_s
                                         .arg(FConfig.Tabela)
                                         .arg(kLote))
                         .Param(u"Situacao"_s, u"V"_s)
                         .Param(u"DataAlteracao"_s, Agora())
                         .Param(u"DataFinal"_s, TQuenloraFormat::ToDate(ate)));
            const QList<TBatchResult> feitos = lote.Executar(*FContas);
            // A chunk that changes fewer than kLote rows means nothing is left. With 2500 rows
            // due, the passes change 1000, 1000 and 500 and the third ends the loop; with exactly
            // 1000, a second pass changes 0 before stopping.
            if (feitos.isEmpty() || feitos.first().RowsAffected < kLote)
                break;
        }
        // The day's stamp only once every chunk went through: a failure half
        // way leaves it unset, so the next main window finishes the work.
        TLoteFinanceiro carimbo;
        // The row with Codigo 1 is created on the first run and later only this table's column is
        // overwritten, so both tables share that one row. The stamp is today, not the cutoff date.
        carimbo.Add(TBatchStatement(u"INSERT INTO verify (Codigo, %1) VALUES (1, :Dia) "
                                    "ON DUPLICATE KEY UPDATE %1 = VALUES(%1)"_s.arg(FConfig.ColunaDia))
                        .Param(u"Dia"_s, TQuenloraFormat::ToDate(hoje)));
        carimbo.Executar(*FContas);
    } catch (const ExceptionQuenloraAviso &) {
        // A warning propagates as it is, without the table's error prefix.
        throw;
    } catch (const ExceptionQuenlora &e) {
        // Any other failure is rethrown with the configured prefix, the server's return text and
        // the subclass's class and unit names.
        throw ExceptionQuenlora(FConfig.Erro + TLoteFinanceiro::Retorno(e), FConfig.ClassName, FConfig.UnitName);
    }
}

// ------------------------------------------------------------------ receivables

TModelUtilsFinanceiroContasReceber::TModelUtilsFinanceiroContasReceber()
    : TModelUtilsFinanceiroVencimento({u"finan_contas_receber"_s, u"LastUpdateFinanCRVencimento"_s,
                                       u"Erro na verificação do contas a receber. Retorno do servidor: "_s,
                                       u"TModelUtilsFinanceiroContasReceber"_s,
                                       u"Quenlora.Model.Utils.Financeiro.Contas.Receber"_s})
{
}

std::shared_ptr<iModelUtilsFinanceiroContasReceber> TModelUtilsFinanceiroContasReceber::New()
{
    return std::shared_ptr<iModelUtilsFinanceiroContasReceber>(new TModelUtilsFinanceiroContasReceber());
}

iModelUtilsFinanceiroContasReceber &TModelUtilsFinanceiroContasReceber::Verificar()
{
    // Runs with whatever DataFinal was last set; the day check can make it return without touching
    // any row.
    Executar();
    return *this;
}

iModelUtilsFinanceiroContasReceber &TModelUtilsFinanceiroContasReceber::DataInicial(const QString &AValue)
{
    FDataInicial = AValue;
    return *this;
}

iModelUtilsFinanceiroContasReceber &TModelUtilsFinanceiroContasReceber::DataFinal(const QString &AValue)
{
    // Kept as text and parsed only inside Executar.
    FDataFinal = AValue;
    return *this;
}

// ------------------------------------------------------------------ payables

TModelUtilsFinanceiroContasPagar::TModelUtilsFinanceiroContasPagar()
    : TModelUtilsFinanceiroVencimento({u"finan_contas_pagar"_s, u"LastUpdateFinanCPVencimento"_s,
                                       u"Erro na verificação do contas a pagar. Retorno do servidor: "_s,
                                       u"TModelUtilsFinanceiroContasPagar"_s,
                                       u"Quenlora.Model.Utils.Financeiro.Contas.Pagar"_s})
{
}

std::shared_ptr<iModelUtilsFinanceiroContasPagar> TModelUtilsFinanceiroContasPagar::New()
{
    return std::shared_ptr<iModelUtilsFinanceiroContasPagar>(new TModelUtilsFinanceiroContasPagar());
}

iModelUtilsFinanceiroContasPagar &TModelUtilsFinanceiroContasPagar::Verificar()
{
    Executar();
    return *this;
}

iModelUtilsFinanceiroContasPagar &TModelUtilsFinanceiroContasPagar::DataInicial(const QString &AValue)
{
    FDataInicial = AValue;
    return *this;
}

iModelUtilsFinanceiroContasPagar &TModelUtilsFinanceiroContasPagar::DataFinal(const QString &AValue)
{
    FDataFinal = AValue;
    return *this;
}

// ------------------------------------------------------------------ factory

std::shared_ptr<iModelUtilsFinanceiroFactory> TModelUtilsFinanceiroFactory::New()
{
    return std::shared_ptr<iModelUtilsFinanceiroFactory>(new TModelUtilsFinanceiroFactory());
}

std::shared_ptr<iModelUtilsFinanceiroTransacoes> TModelUtilsFinanceiroFactory::Transacao()
{
    // Created on the first request; later calls return the same instance, carrying whatever its
    // setters last stored.
    if (!FTransacao)
        FTransacao = TModelUtilsFinanceiroTransacoes::New();
    return FTransacao;
}

std::shared_ptr<iModelUtilsFinanceiroUpdateValorConta> TModelUtilsFinanceiroFactory::UpdateValorConta()
{
    if (!FUpdateValorConta)
        FUpdateValorConta = TModelUtilsFinanceiroUpdateValorConta::New();
    return FUpdateValorConta;
}

std::shared_ptr<iModelUtilsFinanceiroContasPagar> TModelUtilsFinanceiroFactory::UpdateContasPagar()
{
    if (!FUpdateContasPagar)
        FUpdateContasPagar = TModelUtilsFinanceiroContasPagar::New();
    return FUpdateContasPagar;
}

std::shared_ptr<iModelUtilsFinanceiroContasReceber> TModelUtilsFinanceiroFactory::UpdateContasReceber()
{
    if (!FUpdateContasReceber)
        FUpdateContasReceber = TModelUtilsFinanceiroContasReceber::New();
    return FUpdateContasReceber;
}

std::shared_ptr<iModelUtilsFinanceiroParcelasFactory> TModelUtilsFinanceiroFactory::GerarParcelas()
{
    if (!FGerarParcelas)
        FGerarParcelas = TModelUtilsFinanceiroParcelasFactory::New();
    return FGerarParcelas;
}
