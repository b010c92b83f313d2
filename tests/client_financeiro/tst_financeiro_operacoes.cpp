/*
 * Exercises the finance operations end to end against a live database: installment planning,
 * receivable and payable series, invoicing, settlement, transfers between accounts, the overdue
 * refresh and the session's strict storage rules. Each test starts from the tables saved once in
 * initTestCase, restored before every test function and data row, and drops the provoked-failure
 * triggers afterwards. Most tests take a snapshot with Fotografia before the call, make one step
 * fail with Gatilho, and then require the snapshot to be unchanged, which proves the operation is
 * all-or-nothing. Two tests start threads so that concurrent invoicing and settlement meet on the
 * same rows and balances.
 */
#include "core/ExceptionQuenloraAviso.h"
#include "core/MoneyInput.h"
#include "core/QuenloraFormat.h"
#include "model/connection/TModelConnectionQueryRDW.h"
#include "model/utils/financeiro/TModelUtilsFinanceiroFaturar.h"
#include "model/utils/financeiro/TModelUtilsFinanceiroParcelas.h"
#include "model/utils/financeiro/TModelUtilsFinanceiroTransacoes.h"
#include "model/utils/financeiro/TModelUtilsFinanceiroVencimento.h"

#include "FinanceiroTestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutex>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

// The text of the refusal AAction raises as a message to the user (not an
// internal error), or what it did instead.
template <class F>
QString Aviso(F &&AAction)
{
    // Runs the action and reduces its outcome to one string, so a data row can compare the result
    // with the expected user message in a single QCOMPARE.
    try {
        AAction();
    } catch (const ExceptionQuenloraAviso &e) {
        // Only ExceptionQuenloraAviso is treated as a user refusal. It is caught before the
        // broader ExceptionQuenlora, so its plain text is returned.
        return e.Texto();
    } catch (const ExceptionQuenlora &e) {
        // Any other ExceptionQuenlora gets this prefix, so a test expecting a user message fails
        // and shows the internal cause. Exceptions of other types propagate out of Aviso.
        return u"<erro interno> "_s + e.Message();
    }
    // Marker returned when the action completes normally, so an expected refusal that never
    // happened shows up as a readable mismatch.
    return u"<nada foi levantado>"_s;
}

} // namespace

// The finance operations against the private database: the planning rule,
// the series, invoicing, settlement, transfers and the overdue refresh, each
// all-or-nothing.
class TestFinanceiroOperacoes : public TTesteCliente {
    Q_OBJECT
public:
    // The base class receives the finance table list, which the save, restore and snapshot helpers
    // work on.
    TestFinanceiroOperacoes() : TTesteCliente(TabelasFinanceiro()) {}

private slots:
    // Runs once. It fails the whole case if the stack cannot start, and only then saves the tables
    // that init restores.
    void initTestCase();
    // Qt Test calls init before each test function and before each data row, so every row sees the
    // same saved tables.
    void init();
    // Called after each test function or row. vencimentoQueFalhaERepetido also calls it in the
    // middle of the test to drop its failing trigger before retrying.
    void cleanup();

    // Each *_data slot fills the rows that Qt Test feeds, one at a time, to the slot of the same
    // name.
    void plano_data();
    void plano();
    void planoSemParcelasRecusado();
    void planoRecusado_data();
    void planoRecusado();

    void serieReceberEPagar_data();
    void serieReceberEPagar();
    void condicaoSemParcelasNaoGravaNada_data();
    void condicaoSemParcelasNaoGravaNada();
    void falhaNoMeioDaSerieNaoDeixaNada();

    void faturar();
    void falhaNoFaturamentoNaoDeixaNada();
    void faturamentosConcorrentesGeramUmaSerie();

    void baixar_data();
    void baixar();
    void baixaRecusadaNaoMudaNada_data();
    void baixaRecusadaNaoMudaNada();
    void baixaDuplaRecusada();
    void baixasConcorrentesSomamTodas();

    void transacaoRecusaCamposVazios_data();
    void transacaoRecusaCamposVazios();
    void transferir();
    void transferenciaRecusadaNaoMudaNada_data();
    void transferenciaRecusadaNaoMudaNada();

    void vencimento();
    void vencimentoQueFalhaERepetido();
    void vencimentoEmLotes();

    void valoresNaoPositivosNaoGravamNada_data();
    void valoresNaoPositivosNaoGravamNada();
    void baixaMoveOTotalMostrado_data();
    void baixaMoveOTotalMostrado();
    void modoEstrito_data();
    void modoEstrito();
    void vencimentoVazioGravaNulo();
    void datasZeradasAntigasViramNulo();

private:
    // Inserts one open '1/1' installment and returns its code. Juros defaults to zero.
    int NovaParcela(const QString &ATabela, const QString &AValor, const QString &AJuros = u"0"_s);
};

void TestFinanceiroOperacoes::initTestCase()
{
    QVERIFY(IniciarPilha());
    GuardarTabelas();
}

void TestFinanceiroOperacoes::init()
{
    RestaurarTabelas();
}

void TestFinanceiroOperacoes::cleanup()
{
    RemoverGatilhos();
}

int TestFinanceiroOperacoes::NovaParcela(const QString &ATabela, const QString &AValor, const QString &AJuros)
{
    // Receivables reference a client and payables a supplier, so the person column follows the
    // table.
    const QString pessoa = ATabela == u"finan_contas_receber"_s ? u"CLIENTE"_s : u"FORNECEDOR"_s;
    // VALORTOTAL is written as VALOR alone, without the interest, so tests that pass juros define
    // the stored total themselves.
    FStack->execSql(u"insert into %1 (DATA_VENCIMENTO, %2, VALOR, JUROSMULTA, VALORTOTAL, QTDPARCELAS, SITUACAO) "
                    "values (CURRENT_DATE, 1, %3, %4, %3, '1/1', 'A')"_s.arg(ATabela, pessoa, AValor, AJuros));
    // The new code is read back as the table's largest CODIGO. This holds only while no other
    // insert runs, which is why the concurrent tests create their installments before starting any
    // thread.
    return Conta(u"select max(CODIGO) from "_s + ATabela);
}

// ------------------------------------------------------------------ planning

void TestFinanceiroOperacoes::plano_data()
{
    // Columns: total and interest as text, the count, the first due date, the expected value of
    // every installment but the last, the last one's value, and the expected due dates.
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("juros");
    QTest::addColumn<int>("parcelas");
    QTest::addColumn<QDate>("primeiro");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("ultima");
    QTest::addColumn<QList<QDate>>("vencimentos");

    // Every installment but the last is cut to the cent; the last takes the
    // remainder, so the series adds up to the total.
    QTest::newRow("1000 / 3") << u"1000.00"_s << u"0"_s << 3 << QDate(2026, 3, 10) << u"333.33"_s << u"333.34"_s
                              << QList<QDate>{{2026, 3, 10}, {2026, 4, 10}, {2026, 5, 10}};
    // 1075 / 3 = 358.333…, cut to 358.33. The last installment is 1075 − 2 × 358.33 = 358.34.
    QTest::newRow("1075 / 3") << u"1075.00"_s << u"0"_s << 3 << QDate(2026, 3, 10) << u"358.33"_s << u"358.34"_s
                              << QList<QDate>{{2026, 3, 10}, {2026, 4, 10}, {2026, 5, 10}};
    // The whole interest goes into every installment, not split.
    QTest::newRow("1000 / 3 + 10 interest") << u"1000.00"_s << u"10.00"_s << 3 << QDate(2026, 3, 10) << u"343.33"_s
                                            << u"343.34"_s
                                            << QList<QDate>{{2026, 3, 10}, {2026, 4, 10}, {2026, 5, 10}};
    // The day is clamped and the next step starts from the clamped date.
    QTest::newRow("31 January") << u"300.00"_s << u"0"_s << 3 << QDate(2026, 1, 31) << u"100.00"_s << u"100.00"_s
                                << QList<QDate>{{2026, 1, 31}, {2026, 2, 28}, {2026, 3, 28}};
    // In a leap year the clamp lands on 29 February, and March then keeps day 29.
    QTest::newRow("31 January, leap year") << u"300.00"_s << u"0"_s << 3 << QDate(2028, 1, 31) << u"100.00"_s
                                           << u"100.00"_s
                                           << QList<QDate>{{2028, 1, 31}, {2028, 2, 29}, {2028, 3, 29}};
    // A single installment carries the whole total, so it is both the first and the last value.
    QTest::newRow("one installment") << u"180.00"_s << u"0"_s << 1 << QDate(2026, 5, 2) << u"180.00"_s
                                     << u"180.00"_s << QList<QDate>{{2026, 5, 2}};
    // 0.05 / 4 = 0.0125 exactly: cut to 0.01; the last takes 0.02.
    QTest::newRow("cut, not rounded") << u"0.05"_s << u"0"_s << 4 << QDate(2026, 6, 1) << u"0.01"_s << u"0.02"_s
                                      << QList<QDate>{{2026, 6, 1}, {2026, 7, 1}, {2026, 8, 1}, {2026, 9, 1}};
    // 2 / 3 = 0.66666.. rounds to 0.6667, then cut to 0.66: no cent is added.
    QTest::newRow("ten-thousandth then cut") << u"2.00"_s << u"0"_s << 3 << QDate(2026, 6, 1) << u"0.66"_s
                                             << u"0.68"_s
                                             << QList<QDate>{{2026, 6, 1}, {2026, 7, 1}, {2026, 8, 1}};
    // 1000 / 120 = 8.333… is cut to 8.33, and the last is 1000 − 119 × 8.33 = 8.73. The empty date
    // list skips the date checks for this row.
    QTest::newRow("120 installments") << u"1000.00"_s << u"0"_s << 120 << QDate(2026, 1, 10) << u"8.33"_s
                                      << u"8.73"_s << QList<QDate>{};
}

void TestFinanceiroOperacoes::plano()
{
    QFETCH(QString, total);
    QFETCH(QString, juros);
    QFETCH(int, parcelas);
    QFETCH(QDate, primeiro);
    QFETCH(QString, valor);
    QFETCH(QString, ultima);
    QFETCH(QList<QDate>, vencimentos);

    // The plan is computed in memory only; nothing in this test touches the database.
    const auto plano = TModelUtilsFinanceiroPlano::CalcularParcelas(primeiro, TMoney::FromString(total),
                                                                     TMoney::FromString(juros), parcelas, 0, 1);
    // The plan must hold exactly the requested number of entries.
    QCOMPARE(plano.size(), parcelas);
    TMoney soma;
    for (int i = 0; i < plano.size(); ++i) {
        // Dates are compared only for as many entries as the row lists, so an empty list checks
        // values and labels only.
        if (i < vencimentos.size())
            QCOMPARE(plano.at(i).DataParcela, vencimentos.at(i));
        QCOMPARE(plano.at(i).ValorParcela, i == plano.size() - 1 ? ultima : valor);
        // Labels run from 1/N to N/N, for example 2/3 for the second of three.
        QCOMPARE(plano.at(i).QTDParcela, u"%1/%2"_s.arg(i + 1).arg(parcelas));
        soma += TMoney::FromString(plano.at(i).ValorParcela);
    }
    // The installments must add up to total plus one full interest per installment. For the
    // interest row that is 1000 + 10 × 3 = 1030, which equals 343.33 + 343.33 + 343.34.
    QCOMPARE(soma, TMoney::FromString(total) + TMoney::FromString(juros) * qint64(parcelas));
}

void TestFinanceiroOperacoes::planoSemParcelasRecusado()
{
    // Zero installments is refused with the dedicated no-installments message.
    const auto e = Levantada([] {
        (void)TModelUtilsFinanceiroPlano::CalcularParcelas(QDate(2026, 1, 1), TMoney(100), TMoney(), 0);
    });
    QCOMPARE(e.Mensagem(), TModelUtilsFinanceiroPlano::MensagemSemParcelas());
}

void TestFinanceiroOperacoes::planoRecusado_data()
{
    // Every row must be refused with a user message. Going through Aviso means an internal error
    // or a silent success fails the comparison.
    QTest::addColumn<int>("parcelas");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("juros");
    QTest::addColumn<QString>("mensagem");
    // 120 installments pass in plano, so 121 is the first count refused and the message carries
    // that count.
    QTest::newRow("999 installments") << 999 << u"1000"_s << u"0"_s
                                      << TModelUtilsFinanceiroPlano::MensagemMuitasParcelas(999);
    QTest::newRow("121 installments") << 121 << u"1000"_s << u"0"_s
                                      << TModelUtilsFinanceiroPlano::MensagemMuitasParcelas(121);
    QTest::newRow("negative total") << 3 << u"-1000"_s << u"0"_s << TMoneyInput::MensagemPositivo(u"Valor Total"_s);
    // A zero total is refused even when the interest is positive, so interest cannot make up the
    // whole amount.
    QTest::newRow("zero total") << 3 << u"0"_s << u"10"_s << TMoneyInput::MensagemPositivo(u"Valor Total"_s);
    // Negative interest is refused with the "negative" message, while zero interest is accepted by
    // the other rows.
    QTest::newRow("negative interest") << 3 << u"1000"_s << u"-1"_s << TMoneyInput::MensagemNegativo(u"Juros/Multa"_s);
}

void TestFinanceiroOperacoes::planoRecusado()
{
    QFETCH(int, parcelas);
    QFETCH(QString, total);
    QFETCH(QString, juros);
    QFETCH(QString, mensagem);
    QCOMPARE(Aviso([&] {
                 (void)TModelUtilsFinanceiroPlano::CalcularParcelas(QDate(2026, 1, 1), TMoney::FromString(total),
                                                                    TMoney::FromString(juros), parcelas);
             }),
             mensagem);
}

// ------------------------------------------------------------------ series

void TestFinanceiroOperacoes::serieReceberEPagar_data()
{
    // Columns: which side, the typed observation, and the observation and description the stored
    // rows must carry.
    QTest::addColumn<bool>("receber");
    QTest::addColumn<QString>("obs");
    QTest::addColumn<QString>("obsGravada");
    QTest::addColumn<QString>("descricaoGravada");
    // On a receivable, an observation of only spaces is replaced by the default text, and the
    // description gets the "Referente:" prefix with a carriage return.
    QTest::newRow("receivable, empty observation") << true << u"  "_s << u"Parcela Gerada pelo sistema"_s
                                                   << u"Referente: \rAnálise de efluente"_s;
    QTest::newRow("receivable, typed observation") << true << u"Boleto enviado"_s << u"Boleto enviado"_s
                                                   << u"Referente: \rAnálise de efluente"_s;
    // A payable keeps an empty observation as it is and stores the description without a prefix.
    QTest::newRow("payable, empty observation") << false << QString() << QString() << u"Análise de efluente"_s;
}

void TestFinanceiroOperacoes::serieReceberEPagar()
{
    QFETCH(bool, receber);
    QFETCH(QString, obs);
    QFETCH(QString, obsGravada);
    QFETCH(QString, descricaoGravada);

    // The largest code before the call marks the boundary, so only rows written by this series are
    // read back.
    const QString tabela = receber ? u"finan_contas_receber"_s : u"finan_contas_pagar"_s;
    const int antes = Conta(u"select coalesce(max(CODIGO), 0) from "_s + tabela);
    // The first due date is a week after today; the following installments step one month each.
    const QDate primeiro = QDate::currentDate().addDays(7);
    auto parcelas = TModelUtilsFinanceiroParcelasFactory::New();
    if (receber) {
        // The receivable value is typed in comma-decimal form ("1.000,00") and the payable value
        // in dot form ("1000.00"). Both must be stored as 1000 split over condition 3's three
        // installments.
        parcelas->ParcelasContasReceber()
            ->DataVencimento(primeiro)
            .IdCliente(u"1"_s)
            .Descricao(u"Análise de efluente"_s)
            .IdSolicitacao(u""_s)
            .NFSe(u"2026/0001"_s)
            .IdFormaPag(u"2"_s)
            .IdCondicaoPag(u"3"_s)
            .Valor(u"1.000,00"_s)
            .JurosMulta(u"10,00"_s)
            .Observacao(obs)
            .GerarParcelasContasReceber(0, 1);
    } else {
        parcelas->ParcelasContasPagar()
            ->DataVencimento(primeiro)
            .TipoDespesa(u"REAGENTES"_s)
            .Descricao(u"Análise de efluente"_s)
            .NFe(u"NF 1"_s)
            .Fornecedor(u"1"_s)
            .IdFormaPag(u"2"_s)
            .IdCondicaoPag(u"3"_s)
            .Valor(u"1000.00"_s)
            .JurosMulta(u"10.00"_s)
            .Observacao(obs)
            .GerarParcelasContasPagar();
    }
    // The last selected column is the request for receivables and the supplier for payables.
    const QString linhas = FStack->execSql(
        u"select DATA_VENCIMENTO, VALOR, VALORTOTAL, JUROSMULTA, QTDPARCELAS, SITUACAO, OBSERVACAO, DESCRICAO, %1 "
        "from %2 where CODIGO > %3 order by CODIGO"_s
            .arg(receber ? u"SOLICITACAO"_s : u"FORNECEDOR"_s, tabela)
            .arg(antes));
    QStringList esperado;
    // Expected rows: 1000 / 3 is cut to 333.33 and the last takes 333.34. Adding 10 of interest to
    // each gives 343.33, 343.33 and 343.34, and both VALOR and VALORTOTAL carry that figure.
    for (int i = 0; i < 3; ++i)
        esperado.append(QStringList{primeiro.addMonths(i).toString(u"yyyy-MM-dd"_s),
                                    i == 2 ? u"343.34"_s : u"343.33"_s, i == 2 ? u"343.34"_s : u"343.33"_s,
                                    u"10.00"_s, u"%1/3"_s.arg(i + 1), u"A"_s, obsGravada,
                                    descricaoGravada,
                                    receber ? u"0"_s : u"1"_s}
                            .join(u'\t'));
    QCOMPARE(linhas.trimmed(), esperado.join(u'\n'));
}

void TestFinanceiroOperacoes::condicaoSemParcelasNaoGravaNada_data()
{
    QTest::addColumn<QString>("condicao");
    QTest::newRow("MAX_PARCELA 0") << u"3"_s;
    QTest::newRow("no such condition") << u"999"_s;
}

void TestFinanceiroOperacoes::condicaoSemParcelasNaoGravaNada()
{
    QFETCH(QString, condicao);
    // Condition 3 is changed to allow zero installments. The row with code 999 instead names a
    // condition that does not exist, and both must be refused the same way.
    FStack->execSql(u"update cad_condicao_pagamento set MAX_PARCELA = 0 where CODIGO = 3"_s);
    // The snapshot is taken after the condition change, so only the refused series can alter it.
    const QString antes = Fotografia();
    const auto e = Levantada([&] {
        TModelUtilsFinanceiroParcelasContasReceber::New()
            ->DataVencimento(QDate::currentDate())
            .IdCliente(u"1"_s)
            .IdCondicaoPag(condicao)
            .Valor(u"100"_s)
            .GerarParcelasContasReceber(0, 1);
    });
    QCOMPARE(e.Mensagem(), TModelUtilsFinanceiroPlano::MensagemSemParcelas());
    // The payable path must refuse with the same message and write nothing either.
    const auto ePagar = Levantada([&] {
        TModelUtilsFinanceiroParcelasContasPagar::New()
            ->DataVencimento(QDate::currentDate())
            .Fornecedor(u"1"_s)
            .IdCondicaoPag(condicao)
            .Valor(u"100"_s)
            .GerarParcelasContasPagar();
    });
    QCOMPARE(ePagar.Mensagem(), TModelUtilsFinanceiroPlano::MensagemSemParcelas());
    QCOMPARE(Fotografia(), antes);
}

void TestFinanceiroOperacoes::falhaNoMeioDaSerieNaoDeixaNada()
{
    // The trigger fails only on the third installment's insert, after two rows of the series have
    // already gone in.
    Gatilho(u"finan_contas_receber"_s, u"insert"_s, u"new.QTDPARCELAS = '3/3'"_s);
    const QString antes = Fotografia();
    const auto e = Levantada([] {
        TModelUtilsFinanceiroParcelasContasReceber::New()
            ->DataVencimento(QDate::currentDate())
            .IdCliente(u"1"_s)
            .IdCondicaoPag(u"3"_s)
            .Valor(u"900"_s)
            .GerarParcelasContasReceber(0, 1);
    });
    // The server's text is appended to the operation's own prefix.
    QCOMPARE(e.Mensagem(), u"Erro ao salvar as parcelas. Retorno do servidor: falha provocada"_s);
    QCOMPARE(e.ClassName(), u"TModelUtilsFinanceiroParcelasContasReceber"_s);
    // An unchanged snapshot shows that the two installments inserted before the failure were
    // undone as well.
    QCOMPARE(Fotografia(), antes);
}

// ------------------------------------------------------------------ invoicing

void TestFinanceiroOperacoes::faturar()
{
    const QDate vencimento(2026, 3, 10);
    // The 900 total over condition 3 yields three installments of 300 with no interest, due a
    // month apart from the boleto date.
    const qint64 fatura = TModelUtilsFinanceiroFaturar::New()
                              ->IdSolicitacao(u"1"_s)
                              .IdCliente(u"1"_s)
                              .NFSe(u"2026/000201"_s)
                              .Valor(u"900,00"_s)
                              .VencimentoBoleto(vencimento)
                              .Amostras(u"Solicitação Nº: SE-0101/2025\r"_s)
                              .IdFormaPag(u"2"_s)
                              .IdCondicaoPag(u"3"_s)
                              .Faturar();
    QVERIFY(fatura > 0);
    // Each installment carries the invoice number, the request and the default observation, since
    // no observation is given.
    QCOMPARE(FStack->execSql(u"select DATA_VENCIMENTO, VALOR, JUROSMULTA, QTDPARCELAS, NUMERO_NFSE, SOLICITACAO, "
                             "OBSERVACAO from finan_contas_receber where SOLICITACAO = 1 order by CODIGO"_s)
                 .trimmed(),
             u"2026-03-10\t300.00\t0.00\t1/3\t2026/000201\t1\tParcela Gerada pelo sistema\n"
             "2026-04-10\t300.00\t0.00\t2/3\t2026/000201\t1\tParcela Gerada pelo sistema\n"
             "2026-05-10\t300.00\t0.00\t3/3\t2026/000201\t1\tParcela Gerada pelo sistema"_s);
    // Invoicing also flags the request as financially handled.
    QCOMPARE(Um(u"select FINANCEIRO from solicitacao_ensaio where CODIGO = 1"_s), u"SIM"_s);
    // The invoice row records request, client, full value and boleto due date, and its code is
    // what Faturar returns.
    QCOMPARE(FStack->execSql(u"select COD_SOLICITACAO, COD_CLIENTE, VALOR, VENCIMENTO_BOLETO from finan_faturamento "
                             "where CODIGO = %1"_s.arg(fatura)).trimmed(),
             u"1\t1\t900.00\t2026-03-10"_s);
}

void TestFinanceiroOperacoes::falhaNoFaturamentoNaoDeixaNada()
{
    // Condition "1" makes every insert into the invoice table fail. The installments and the
    // request flag written by the same operation must not remain.
    Gatilho(u"finan_faturamento"_s, u"insert"_s, u"1"_s);
    const QString antes = Fotografia();
    const auto e = Levantada([] {
        TModelUtilsFinanceiroFaturar::New()
            ->IdSolicitacao(u"1"_s).IdCliente(u"1"_s).Valor(u"900"_s)
            .VencimentoBoleto(QDate::currentDate()).IdCondicaoPag(u"3"_s).Faturar();
    });
    // Only the end of the message is checked, so any prefix the operation adds is accepted.
    QVERIFY2(e.Mensagem().endsWith(u"falha provocada"_s), qPrintable(e.Mensagem()));
    QCOMPARE(Fotografia(), antes);
}

void TestFinanceiroOperacoes::faturamentosConcorrentesGeramUmaSerie()
{
    // Slow every installment a little so that the two batches overlap.
    Gatilho(u"finan_contas_receber"_s, u"insert"_s, u"sleep(0.05) > 1"_s);
    // Each thread writes only its own slot, so the array needs no lock.
    QString erros[2];
    QList<QThread *> threads;
    for (int i = 0; i < 2; ++i) {
        // i is captured by value, so each thread keeps the index it was created with and a
        // distinct invoice number.
        threads.append(QThread::create([&, i] {
            try {
                TModelUtilsFinanceiroFaturar::New()
                    ->IdSolicitacao(u"1"_s).IdCliente(u"1"_s).NFSe(u"N%1"_s.arg(i)).Valor(u"900"_s)
                    .VencimentoBoleto(QDate::currentDate()).IdFormaPag(u"2"_s).IdCondicaoPag(u"3"_s).Faturar();
            } catch (const ExceptionQuenlora &e) {
                erros[i] = e.Mensagem();
            }
        }));
    }
    for (QThread *t : threads)
        t->start();
    for (QThread *t : threads) {
        // Each thread gets up to 60 seconds before the test fails.
        QVERIFY(t->wait(60000));
        delete t;
    }
    // However the two runs interleave, only one series of three installments may exist for the
    // request, all with one invoice number.
    QCOMPARE(Conta(u"select count(*) from finan_contas_receber where SOLICITACAO = 1"_s), 3);
    QCOMPARE(Conta(u"select count(distinct NUMERO_NFSE) from finan_contas_receber where SOLICITACAO = 1"_s), 1);
    QCOMPARE(Conta(u"select count(*) from finan_faturamento where COD_SOLICITACAO = 1"_s), 1);
    // Exactly one thread must fail, and its message must be the "already invoiced" refusal.
    QCOMPARE(int(erros[0].isEmpty()) + int(erros[1].isEmpty()), 1);
    const QString erro = erros[0] + erros[1];
    QVERIFY2(erro.startsWith(u"Esta solicitação já foi faturada"_s), qPrintable(erro));
}

// ------------------------------------------------------------------ settlement

void TestFinanceiroOperacoes::baixar_data()
{
    // Columns: the side, the account's opening balance, the installment value, the interest, the
    // expected journal row, and the account's closing balance.
    QTest::addColumn<bool>("receber");
    QTest::addColumn<QString>("saldo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("juros");
    QTest::addColumn<QString>("diario");
    QTest::addColumn<QString>("saldoFinal");
    // A receivable credits the account: 1000 + 100 + 5 = 1105. The journal row names the client
    // and leaves the supplier at 0.
    QTest::newRow("receivable 100 + 5 on 1000") << true << u"1000.00"_s << u"100.00"_s << u"5.00"_s
                                                << u"C\t1000.00\t105.00\t1105.00\t1\t0"_s << u"1105.00"_s;
    // A debit may take the balance below zero: nothing checks the limit.
    QTest::newRow("payable 200 from 50") << false << u"50.00"_s << u"200.00"_s << u"0"_s
                                         << u"D\t50.00\t200.00\t-150.00\t0\t1"_s << u"-150.00"_s;
}

void TestFinanceiroOperacoes::baixar()
{
    QFETCH(bool, receber);
    QFETCH(QString, saldo);
    QFETCH(QString, valor);
    QFETCH(QString, juros);
    QFETCH(QString, diario);
    QFETCH(QString, saldoFinal);

    const QString tabela = receber ? u"finan_contas_receber"_s : u"finan_contas_pagar"_s;
    // Sets account 1 to the row's opening balance before settling.
    FStack->execSql(u"update cad_contas set SALDO_ATUAL = %1 where CODIGO = 1"_s.arg(saldo));
    const int parcela = NovaParcela(tabela, valor);
    // No ValorTotal is given here, so the settled total is value plus interest.
    TModelUtilsFinanceiroBaixar::New(receber ? TModelUtilsFinanceiroBaixar::TTipo::Receber
                                             : TModelUtilsFinanceiroBaixar::TTipo::Pagar)
        ->Codigo(QString::number(parcela))
        .DataPagamento(QDate(2026, 12, 1))
        .Valor(TMoney::FromString(valor))
        .JurosMulta(TMoney::FromString(juros))
        .IDConta(u"1"_s)
        .IDPessoa(u"1"_s)
        .Descricao(u"Baixa de teste"_s)
        .Baixar();

    const TMoney total = TMoney::FromString(valor) + TMoney::FromString(juros);
    // The installment becomes 'P' with the payment date, the account used, and VALORTOTAL = VALOR
    // + JUROSMULTA, for example 105.00.
    QCOMPARE(FStack->execSql(u"select SITUACAO, DATA_PAGAMENTO, VALORTOTAL, ID_CONTA from %1 where CODIGO = %2"_s
                                 .arg(tabela).arg(parcela)).trimmed(),
             u"P\t2026-12-01\t%1\t1"_s.arg(total.ToString(2)));
    // The journal row is found by its description, which only this settlement uses.
    QCOMPARE(FStack->execSql(u"select TIPO, SALDO_ANTERIOR, VALOR_TRANSACAO, SALDO_ATUAL, ID_CLIENTE, ID_FORNECEDOR "
                             "from finan_transacoes where DESCRICAO = 'Baixa de teste'"_s).trimmed(),
             diario);
    QCOMPARE(Um(u"select SALDO_ATUAL from cad_contas where CODIGO = 1"_s), saldoFinal);
}

void TestFinanceiroOperacoes::baixaRecusadaNaoMudaNada_data()
{
    // Each row breaks one precondition of the settlement; every refusal must leave the database
    // and the installment untouched.
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensagem");
    // A zero value is refused by the journal's empty-value check, so the message names the
    // transaction value.
    QTest::newRow("zero value") << u"zero"_s << u"O campo valor da transação não pode ser vazio."_s;
    QTest::newRow("no account") << u"semconta"_s << u"O campo Id da conta não pode ser vazio."_s;
    QTest::newRow("inactive account") << u"inativa"_s << TModelUtilsFinanceiroUpdateValorConta::MensagemContaInativa();
    QTest::newRow("journal refused") << u"diario"_s
                                     << u"Erro ao gerar a transação. Retorno do servidor: falha provocada"_s;
}

void TestFinanceiroOperacoes::baixaRecusadaNaoMudaNada()
{
    QFETCH(QString, caso);
    QFETCH(QString, mensagem);
    // The installment is created before the snapshot, so it belongs to the baseline.
    const int parcela = NovaParcela(u"finan_contas_receber"_s, caso == u"zero"_s ? u"0"_s : u"100"_s);
    // Account 3 is made inactive before the snapshot; the settlement below always targets account
    // 3 unless the row removes the account.
    if (caso == u"inativa"_s)
        FStack->execSql(u"update cad_contas set STATUS = 0 where CODIGO = 3"_s);
    // Every journal insert fails, after the installment update may already have run.
    if (caso == u"diario"_s)
        Gatilho(u"finan_transacoes"_s, u"insert"_s, u"1"_s);
    const QString antes = Fotografia();
    const auto e = Levantada([&] {
        TModelUtilsFinanceiroBaixar::New(TModelUtilsFinanceiroBaixar::TTipo::Receber)
            ->Codigo(QString::number(parcela))
            .Valor(TMoney::FromString(caso == u"zero"_s ? u"0"_s : u"100"_s))
            .IDConta(caso == u"semconta"_s ? QString() : u"3"_s)
            .IDPessoa(u"1"_s)
            .Baixar();
    });
    QCOMPARE(e.Mensagem(), mensagem);
    QCOMPARE(Fotografia(), antes);
    // Beyond the snapshot, the installment must explicitly still be open.
    QCOMPARE(Um(u"select SITUACAO from finan_contas_receber where CODIGO = %1"_s.arg(parcela)), u"A"_s);
}

void TestFinanceiroOperacoes::baixaDuplaRecusada()
{
    const int parcela = NovaParcela(u"finan_contas_pagar"_s, u"100"_s);
    // The same settlement call is reused, so the second attempt differs only in that the
    // installment is already paid.
    const auto baixa = [&] {
        TModelUtilsFinanceiroBaixar::New(TModelUtilsFinanceiroBaixar::TTipo::Pagar)
            ->Codigo(QString::number(parcela)).Valor(TMoney(100)).IDConta(u"2"_s).IDPessoa(u"1"_s).Baixar();
    };
    baixa();
    // The baseline is taken after the first settlement, so the refused second one must not add a
    // journal row or move the balance.
    const QString depois = Fotografia();
    const auto e = Levantada(baixa);
    QVERIFY2(e.Mensagem().startsWith(u"Esta parcela já foi baixada"_s), qPrintable(e.Mensagem()));
    QCOMPARE(Fotografia(), depois);
}

void TestFinanceiroOperacoes::baixasConcorrentesSomamTodas()
{
    // Even indexes settle receivables (credits) and odd ones payables (debits) on the same
    // account.
    constexpr int kBaixas = 20;
    FStack->execSql(u"update cad_contas set SALDO_ATUAL = 1000.00 where CODIGO = 1"_s);
    QList<int> parcelas;
    for (int i = 0; i < kBaixas; ++i)
        parcelas.append(NovaParcela(i % 2 ? u"finan_contas_pagar"_s : u"finan_contas_receber"_s,
                                    QString::number(10 + i) + u".25"_s));
    QStringList erros;
    // The error list is shared by all threads, so appends go through the mutex.
    QMutex mutex;
    QList<QThread *> threads;
    for (int i = 0; i < kBaixas; ++i) {
        threads.append(QThread::create([&, i] {
            try {
                TModelUtilsFinanceiroBaixar::New(i % 2 ? TModelUtilsFinanceiroBaixar::TTipo::Pagar
                                                       : TModelUtilsFinanceiroBaixar::TTipo::Receber)
                    ->Codigo(QString::number(parcelas.at(i)))
                    .Valor(TMoney::FromString(QString::number(10 + i) + u".25"_s))
                    .IDConta(u"1"_s)
                    .IDPessoa(u"1"_s)
                    .Descricao(u"concorrente"_s)
                    .Baixar();
            } catch (const ExceptionQuenlora &e) {
                QMutexLocker lock(&mutex);
                erros.append(e.Mensagem());
            }
        }));
    }
    for (QThread *t : threads)
        t->start();
    for (QThread *t : threads) {
        // The larger batch gets up to two minutes per thread.
        QVERIFY(t->wait(120000));
        delete t;
    }
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));

    // Expected balance: credits sum to 192.50 (i = 0, 2, … 18) and debits to 202.50 (i = 1, 3, …
    // 19), so 1000 + 192.50 − 202.50 = 990.00. A lost update would leave a different figure.
    TMoney esperado = TMoney(1000);
    for (int i = 0; i < kBaixas; ++i) {
        const TMoney v = TMoney::FromString(QString::number(10 + i) + u".25"_s);
        esperado += (i % 2) ? -v : v;
    }
    QCOMPARE(Um(u"select SALDO_ATUAL from cad_contas where CODIGO = 1"_s), esperado.ToString(2));
    QCOMPARE(Conta(u"select count(*) from finan_transacoes where DESCRICAO = 'concorrente'"_s), kBaixas);
    // Every row is consistent in itself, and the rows chain: each one starts
    // from the balance another one (or the opening balance) left.
    QCOMPARE(Conta(u"select count(*) from finan_transacoes where DESCRICAO = 'concorrente' and SALDO_ATUAL <> "
                   "SALDO_ANTERIOR + if(TIPO = 'C', VALOR_TRANSACAO, -VALOR_TRANSACAO)"_s), 0);
    // A row whose previous balance is neither the opening 1000 nor the result of an earlier row
    // would have read a balance no settlement produced.
    QCOMPARE(Conta(u"select count(*) from finan_transacoes t where t.DESCRICAO = 'concorrente' and t.SALDO_ANTERIOR <> 1000 "
                   "and not exists (select 1 from finan_transacoes u where u.DESCRICAO = 'concorrente' "
                   "and u.SALDO_ATUAL = t.SALDO_ANTERIOR and u.CODIGO < t.CODIGO)"_s), 0);
}

// ------------------------------------------------------------------ journal and transfers

void TestFinanceiroOperacoes::transacaoRecusaCamposVazios_data()
{
    // Columns: which field to set empty, and the message its setter must raise.
    QTest::addColumn<int>("campo");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("account") << 0 << u"O campo Id da conta não pode ser vazio."_s;
    QTest::newRow("type") << 1 << u"O campo Tipo da transação não pode ser vazio."_s;
    QTest::newRow("value") << 2 << u"O campo valor da transação não pode ser vazio."_s;
}

void TestFinanceiroOperacoes::transacaoRecusaCamposVazios()
{
    QFETCH(int, campo);
    QFETCH(QString, mensagem);
    auto transacao = TModelUtilsFinanceiroFactory::New()->Transacao();
    // The refusal comes from the setter itself, before any transaction is generated.
    const auto e = Levantada([&] {
        if (campo == 0)
            transacao->IDConta(u" "_s);
        else if (campo == 1)
            transacao->Tipo(QString());
        else
            transacao->Valor(TMoney());
    });
    QCOMPARE(e.Mensagem(), mensagem);
    // The exception must name the transactions class, not the caller.
    QCOMPARE(e.ClassName(), u"TModelUtilsFinanceiroTransacoes"_s);
}

void TestFinanceiroOperacoes::transferir()
{
    // Moves 1234.56 from account 2 to account 1 and returns the code of the transfer record.
    const qint64 codigo = TModelUtilsFinanceiroTransferir::New()
                              ->ContaSai(u"2"_s, u"Banco do Brasil - Movimento"_s)
                              .ContaEntra(u"1"_s, u"Caixa Interno"_s)
                              .Descricao(u"Suprimento"_s)
                              .Valor(TMoney::FromString(u"1234.56"_s))
                              .Transferir();
    QVERIFY(codigo > 0);
    // Account 2 goes 27480.00 − 1234.56 = 26245.44 and account 1 goes 1350.00 + 1234.56 = 2584.56.
    QCOMPARE(Um(u"select SALDO_ATUAL from cad_contas where CODIGO = 2"_s), u"26245.44"_s);
    QCOMPARE(Um(u"select SALDO_ATUAL from cad_contas where CODIGO = 1"_s), u"2584.56"_s);
    // Two journal rows: the debit first, then the credit. Their descriptions carry the amount in
    // Brazilian format (R$ 1.234,56) and the account names given to ContaSai and ContaEntra.
    QCOMPARE(FStack->execSql(u"select TIPO, ID_CONTA, SALDO_ANTERIOR, VALOR_TRANSACAO, SALDO_ATUAL, DESCRICAO "
                             "from finan_transacoes where DESCRICAO like 'Transferência entre contas.%' order by CODIGO"_s)
                 .trimmed(),
             u"D\t2\t27480.00\t1234.56\t26245.44\tTransferência entre contas. Transferido o valor R$ 1.234,56 da "
             "conta Banco do Brasil - Movimento, para a conta Caixa Interno.\n"
             "C\t1\t1350.00\t1234.56\t2584.56\tTransferência entre contas. Recebido o valor R$ 1.234,56 da conta "
             "Banco do Brasil - Movimento."_s);
    // The transfer row keeps the user's short description, while the journal rows get the
    // generated text.
    QCOMPARE(FStack->execSql(u"select ID_CONTA_SAI, ID_CONTA_ENTRA, DESCRICAO, VALOR_TRANS from finan_trans_contas "
                             "where CODIGO = %1"_s.arg(codigo)).trimmed(),
             u"2\t1\tSuprimento\t1234.56"_s);
}

void TestFinanceiroOperacoes::transferenciaRecusadaNaoMudaNada_data()
{
    // Each row breaks one step of the transfer; the debit, credit and transfer record must all be
    // undone together.
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("same account") << u"mesma"_s << TModelUtilsFinanceiroTransferir::MensagemMesmaConta();
    QTest::newRow("credit refused") << u"credito"_s
                                    << u"Erro ao gerar a transação. Retorno do servidor: falha provocada"_s;
    QTest::newRow("transfer row refused") << u"linha"_s << u"Erro ao salvar o registro:\rfalha provocada"_s;
    QTest::newRow("destination inactive") << u"inativa"_s
                                          << TModelUtilsFinanceiroUpdateValorConta::MensagemContaInativa();
}

void TestFinanceiroOperacoes::transferenciaRecusadaNaoMudaNada()
{
    QFETCH(QString, caso);
    QFETCH(QString, mensagem);
    // Only the credit insert fails, so the debit that precedes it has to be rolled back.
    if (caso == u"credito"_s)
        Gatilho(u"finan_transacoes"_s, u"insert"_s, u"new.TIPO = 'C'"_s);
    // Both journal rows can be written before the transfer record is refused.
    if (caso == u"linha"_s)
        Gatilho(u"finan_trans_contas"_s, u"insert"_s, u"1"_s);
    // Here the destination account 1 is inactive; the source stays active.
    if (caso == u"inativa"_s)
        FStack->execSql(u"update cad_contas set STATUS = 0 where CODIGO = 1"_s);
    const QString antes = Fotografia();
    const auto e = Levantada([&] {
        TModelUtilsFinanceiroTransferir::New()
            ->ContaSai(u"2"_s, u"Banco"_s)
            .ContaEntra(caso == u"mesma"_s ? u"2"_s : u"1"_s, u"Caixa"_s)
            .Descricao(u"x"_s)
            .Valor(TMoney(10))
            .Transferir();
    });
    QCOMPARE(e.Mensagem(), mensagem);
    QCOMPARE(Fotografia(), antes);
}

// ------------------------------------------------------------------ overdue refresh

void TestFinanceiroOperacoes::vencimento()
{
    // Deleting the verify row removes any earlier daily stamp, so the refresh cannot be skipped.
    FStack->execSql(u"delete from verify"_s);
    FStack->execSql(u"delete from finan_contas_receber; delete from finan_contas_pagar"_s);
    // The same seven cases go into both tables: past, today, past beyond the start date, future,
    // open but with a payment date, and already settled.
    for (const QString &tabela : {u"finan_contas_receber"_s, u"finan_contas_pagar"_s}) {
        FStack->execSql(u"insert into %1 (OBSERVACAO, DATA_VENCIMENTO, SITUACAO, DATA_PAGAMENTO) values "
                        "('ontem', CURRENT_DATE - INTERVAL 1 DAY, 'A', NULL),"
                        "('hoje', CURRENT_DATE, 'A', NULL),"
                        "('10 dias', CURRENT_DATE - INTERVAL 10 DAY, 'A', NULL),"
                        "('45 dias', CURRENT_DATE - INTERVAL 45 DAY, 'A', NULL),"
                        "('amanha', CURRENT_DATE + INTERVAL 1 DAY, 'A', NULL),"
                        "('pago sem baixa', CURRENT_DATE - INTERVAL 3 DAY, 'A', CURRENT_DATE),"
                        "('baixada', CURRENT_DATE - INTERVAL 3 DAY, 'P', CURRENT_DATE)"_s.arg(tabela));
    }
    const QString hoje = TQuenloraFormat::ToShortDate(QDate::currentDate());
    const QString inicio = TQuenloraFormat::ToShortDate(QDate::currentDate().addDays(-30));
    auto financeiro = TModelUtilsFinanceiroFactory::New();
    // The start date is 30 days back, yet the expected result also marks the 45-day row, so the
    // start date does not limit which rows are marked.
    financeiro->UpdateContasReceber()->DataInicial(inicio).DataFinal(hoje).Verificar();
    financeiro->UpdateContasPagar()->DataInicial(inicio).DataFinal(hoje).Verificar();

    // Rows due today or earlier that are open and have no payment date become 'V'. The future row,
    // the one with a payment date and the settled row keep their state.
    const QString esperado = u"ontem\tV\nhoje\tV\n10 dias\tV\n45 dias\tV\namanha\tA\npago sem baixa\tA\nbaixada\tP"_s;
    for (const QString &tabela : {u"finan_contas_receber"_s, u"finan_contas_pagar"_s})
        QCOMPARE(FStack->execSql(u"select OBSERVACAO, SITUACAO from %1 order by CODIGO"_s.arg(tabela)).trimmed(), esperado);
    // Afterwards verify row 1 must exist and carry today for both the receivable and the payable
    // stamp.
    QCOMPARE(FStack->execSql(u"select LastUpdateFinanCRVencimento = CURRENT_DATE, LastUpdateFinanCPVencimento = "
                             "CURRENT_DATE from verify where Codigo = 1"_s).trimmed(),
             u"1\t1"_s);

    // A second run the same day changes nothing, even a row that fell due since.
    FStack->execSql(u"insert into finan_contas_receber (OBSERVACAO, DATA_VENCIMENTO, SITUACAO) "
                    "values ('depois', CURRENT_DATE - INTERVAL 2 DAY, 'A')"_s);
    // The receivable stamp is already today, so this run must not mark the row added after the
    // first run.
    TModelUtilsFinanceiroFactory::New()->UpdateContasReceber()->DataInicial(inicio).DataFinal(hoje).Verificar();
    QCOMPARE(Um(u"select SITUACAO from finan_contas_receber where OBSERVACAO = 'depois'"_s), u"A"_s);
}

void TestFinanceiroOperacoes::vencimentoQueFalhaERepetido()
{
    // The stamp is set to yesterday so the refresh runs today.
    FStack->execSql(u"update verify set LastUpdateFinanCRVencimento = CURRENT_DATE - INTERVAL 1 DAY"_s);
    FStack->execSql(u"insert into finan_contas_receber (OBSERVACAO, DATA_VENCIMENTO, SITUACAO) "
                    "values ('vencida', CURRENT_DATE - INTERVAL 2 DAY, 'A')"_s);
    // Every update of verify fails, so the stamp cannot be written.
    Gatilho(u"verify"_s, u"update"_s, u"1"_s);
    const QString hoje = TQuenloraFormat::ToShortDate(QDate::currentDate());
    const auto e = Levantada([&] {
        TModelUtilsFinanceiroContasReceber::New()->DataFinal(hoje).Verificar();
    });
    QCOMPARE(e.Mensagem(), u"Erro na verificação do contas a receber. Retorno do servidor: falha provocada"_s);
    // The rows go in chunks of their own, so the one that is due is marked;
    // without the day's stamp the next main window runs the refresh again.
    QCOMPARE(Um(u"select SITUACAO from finan_contas_receber where OBSERVACAO = 'vencida'"_s), u"V"_s);
    // The stamp stays at yesterday, leaving the refresh to be run again.
    QCOMPARE(Conta(u"select LastUpdateFinanCRVencimento = CURRENT_DATE from verify"_s), 0);

    // Drops the failing trigger so that the retry below can write the stamp.
    cleanup();
    // The repeated run leaves the already marked row as it is and now records today.
    TModelUtilsFinanceiroContasReceber::New()->DataFinal(hoje).Verificar();
    QCOMPARE(Um(u"select SITUACAO from finan_contas_receber where OBSERVACAO = 'vencida'"_s), u"V"_s);
    QCOMPARE(Conta(u"select LastUpdateFinanCRVencimento = CURRENT_DATE from verify"_s), 1);
}

// ------------------------------------------------------------------ amounts, strict storage

void TestFinanceiroOperacoes::valoresNaoPositivosNaoGravamNada_data()
{
    // Columns: which operation, the non-positive amount it receives, and the message it must
    // raise.
    QTest::addColumn<QString>("caminho");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("mensagem");
    const QString total = TMoneyInput::MensagemPositivo(u"Valor Total"_s);
    QTest::newRow("receivable series, negative") << u"receber"_s << u"-1000"_s << total;
    QTest::newRow("payable series, zero") << u"pagar"_s << u"0"_s << total;
    QTest::newRow("invoice, negative") << u"faturar"_s << u"-900"_s << total;
    // Every "baixa" row goes through the same settlement branch; the path name only chooses
    // whether the amount goes into the installment value, the interest or the total.
    QTest::newRow("settlement, negative total") << u"baixa"_s << u"-333.33"_s << total;
    // Only the installment value is negative here; interest is zero and the total positive.
    QTest::newRow("settlement, negative installment")
        << u"baixaParcela"_s << u"-100"_s << TMoneyInput::MensagemPositivo(u"Valor da Parcela"_s);
    QTest::newRow("settlement, negative interest")
        << u"baixaJuros"_s << u"-5"_s << TMoneyInput::MensagemNegativo(u"Juros/Multa"_s);
    QTest::newRow("transfer, negative") << u"transferir"_s << u"-50"_s
                                        << TMoneyInput::MensagemPositivo(u"Valor da transferência"_s);
    QTest::newRow("transfer, zero") << u"transferir"_s << u"0"_s
                                    << TMoneyInput::MensagemPositivo(u"Valor da transferência"_s);
    QTest::newRow("journal entry, negative") << u"diario"_s << u"-10"_s
                                             << TMoneyInput::MensagemPositivo(u"valor da transação"_s);
}

void TestFinanceiroOperacoes::valoresNaoPositivosNaoGravamNada()
{
    QFETCH(QString, caminho);
    QFETCH(QString, valor);
    QFETCH(QString, mensagem);
    // The installment is created before the snapshot, so the settlement rows have something to
    // settle and the baseline includes it.
    const int parcela = NovaParcela(u"finan_contas_receber"_s, u"100"_s);
    const TMoney v = TMoney::FromString(valor);
    const QString antes = Fotografia();
    const QString texto = Aviso([&] {
        if (caminho == u"receber"_s) {
            TModelUtilsFinanceiroParcelasContasReceber::New()
                ->DataVencimento(QDate::currentDate()).IdCliente(u"1"_s).IdCondicaoPag(u"3"_s).Valor(valor)
                .GerarParcelasContasReceber(0, 1);
        } else if (caminho == u"pagar"_s) {
            TModelUtilsFinanceiroParcelasContasPagar::New()
                ->DataVencimento(QDate::currentDate()).Fornecedor(u"1"_s).IdCondicaoPag(u"3"_s).Valor(valor)
                .GerarParcelasContasPagar();
        } else if (caminho == u"faturar"_s) {
            TModelUtilsFinanceiroFaturar::New()
                ->IdSolicitacao(u"1"_s).IdCliente(u"1"_s).Valor(valor).VencimentoBoleto(QDate::currentDate())
                .IdFormaPag(u"2"_s).IdCondicaoPag(u"3"_s).Faturar();
        } else if (caminho.startsWith(u"baixa"_s)) {
            TModelUtilsFinanceiroBaixar::New(TModelUtilsFinanceiroBaixar::TTipo::Receber)
                ->Codigo(QString::number(parcela))
                .Valor(caminho == u"baixaParcela"_s ? v : TMoney(100))
                .JurosMulta(caminho == u"baixaJuros"_s ? v : TMoney())
                .ValorTotal(caminho == u"baixa"_s ? v : TMoney(100))
                .IDConta(u"1"_s)
                .IDPessoa(u"1"_s)
                .Baixar();
        } else if (caminho == u"transferir"_s) {
            TModelUtilsFinanceiroTransferir::New()
                ->ContaSai(u"2"_s, u"Banco"_s).ContaEntra(u"1"_s, u"Caixa"_s).Descricao(u"x"_s).Valor(v).Transferir();
        } else {
            auto transacao = TModelUtilsFinanceiroFactory::New()->Transacao();
            transacao->IDConta(u"1"_s).Tipo(u"C"_s).Valor(v).GerarTrasacao();
        }
    });
    // Aviso turns an internal error or a missing refusal into text that cannot match, so each row
    // must be refused as a user message.
    QCOMPARE(texto, mensagem);
    QCOMPARE(Fotografia(), antes);
}

void TestFinanceiroOperacoes::baixaMoveOTotalMostrado_data()
{
    // Columns: the side, the stored value and interest, the total passed to the settlement, and
    // the closing balance of account 1.
    QTest::addColumn<bool>("receber");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("juros");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("saldoFinal");
    // A series installment's value already holds its interest (1000 in 3
    // with 10 of interest): its stored total is what moves, not VALOR + JUROS.
    QTest::newRow("series installment with interest") << true << u"343.33"_s << u"10.00"_s << u"343.33"_s
                                                      << u"1343.33"_s;
    // A total the user typed is what moves.
    QTest::newRow("payable with a typed total") << false << u"5000.00"_s << u"0.00"_s << u"4000.00"_s
                                                << u"-3000.00"_s;
}

void TestFinanceiroOperacoes::baixaMoveOTotalMostrado()
{
    QFETCH(bool, receber);
    QFETCH(QString, valor);
    QFETCH(QString, juros);
    QFETCH(QString, total);
    QFETCH(QString, saldoFinal);
    const QString tabela = receber ? u"finan_contas_receber"_s : u"finan_contas_pagar"_s;
    FStack->execSql(u"update cad_contas set SALDO_ATUAL = 1000.00 where CODIGO = 1"_s);
    // The installment is created with this value and interest, and VALORTOTAL starts as the value
    // alone.
    const int parcela = NovaParcela(tabela, valor, juros);
    // ValorTotal is passed explicitly; the checks below require that figure to be the amount
    // stored and moved.
    TModelUtilsFinanceiroBaixar::New(receber ? TModelUtilsFinanceiroBaixar::TTipo::Receber
                                             : TModelUtilsFinanceiroBaixar::TTipo::Pagar)
        ->Codigo(QString::number(parcela))
        .Valor(TMoney::FromString(valor))
        .JurosMulta(TMoney::FromString(juros))
        .ValorTotal(TMoney::FromString(total))
        .IDConta(u"1"_s)
        .IDPessoa(u"1"_s)
        .Descricao(u"Baixa do total"_s)
        .Baixar();
    // VALOR and JUROSMULTA stay as created, and VALORTOTAL becomes the given total.
    QCOMPARE(FStack->execSql(u"select VALOR, JUROSMULTA, VALORTOTAL from %1 where CODIGO = %2"_s.arg(tabela).arg(parcela))
                 .trimmed(),
             QStringList({valor, juros, total}).join(u'\t'));
    // Receivable: 1000 + 343.33 = 1343.33. Payable: 1000 − 4000 = −3000.00, not 1000 − 5000.
    QCOMPARE(Um(u"select VALOR_TRANSACAO from finan_transacoes where DESCRICAO = 'Baixa do total'"_s), total);
    QCOMPARE(Um(u"select SALDO_ATUAL from cad_contas where CODIGO = 1"_s), saldoFinal);
}

void TestFinanceiroOperacoes::modoEstrito_data()
{
    // Columns: an update with placeholders :v and :c, and the text bound to :v.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("valor");
    // The value has more integer digits than the total column accepts.
    QTest::newRow("beyond the column") << u"update finan_contas_pagar set VALORTOTAL = :v where CODIGO = :c"_s
                                       << u"99999999999999999"_s;
    // An empty string is bound where a number is expected; the next row binds one where a date is
    // expected.
    QTest::newRow("empty text as a number") << u"update finan_contas_pagar set VALOR = :v where CODIGO = :c"_s
                                            << QString();
    QTest::newRow("empty text as a date") << u"update finan_contas_pagar set DATA_VENCIMENTO = :v where CODIGO = :c"_s
                                          << QString();
    QTest::newRow("zero date") << u"update finan_contas_pagar set DATA_VENCIMENTO = :v where CODIGO = :c"_s
                               << u"0000-00-00"_s;
    // Division by zero inside the update must be refused instead of yielding NULL.
    QTest::newRow("division by zero") << u"update finan_contas_pagar set VALOR = 1 / :v where CODIGO = :c"_s
                                      << u"0"_s;
}

// The service's sessions refuse what a column cannot hold instead of
// clamping it or storing 0 or a zero date.
void TestFinanceiroOperacoes::modoEstrito()
{
    QFETCH(QString, sql);
    QFETCH(QString, valor);
    // A fresh payable gives every update a real target row, bound to :c.
    const int parcela = NovaParcela(u"finan_contas_pagar"_s, u"100"_s);
    const QString antes = Fotografia();
    const auto e = Levantada([&] {
        // The statement goes straight through the connection query, bypassing the finance classes'
        // own checks, so only the session's rules stand between the value and the column.
        auto query = TModelConnectionQueryRDW::New();
        query->Params(u"v"_s, valor).Params(u"c"_s, QString::number(parcela)).ExecuteSQL(sql);
    });
    QVERIFY2(e.Message() != u"<nada foi levantado>|-|-"_s, qPrintable(sql));
    // The row updated by the refused statement must keep its old values.
    QCOMPARE(Fotografia(), antes);
}

void TestFinanceiroOperacoes::vencimentoVazioGravaNulo()
{
    // The largest code before the call marks where the new rows start.
    const int antes = Conta(u"select coalesce(max(CODIGO), 0) from finan_contas_pagar"_s);
    // An invalid QDate and an empty payment-method id are passed in. The 300 over condition 3
    // gives three installments of 100.
    TModelUtilsFinanceiroParcelasContasPagar::New()
        ->DataVencimento(QDate())
        .Fornecedor(u"1"_s)
        .IdFormaPag(QString())
        .IdCondicaoPag(u"3"_s)
        .Valor(u"300"_s)
        .GerarParcelasContasPagar();
    // Absent, not the zero date that no list or filter ever finds.
    QCOMPARE(FStack->execSql(u"select DATA_VENCIMENTO is null, FORMA_PAGAMENTO is null, VALOR from finan_contas_pagar "
                             "where CODIGO > %1 order by CODIGO"_s.arg(antes)).trimmed(),
             u"1\t1\t100.00\n1\t1\t100.00\n1\t1\t100.00"_s);
}

// Old data: dates a forgiving session stored as zero become NULL by the
// upgrade, and running it again changes nothing.
void TestFinanceiroOperacoes::datasZeradasAntigasViramNulo()
{
    // The migration script is read from the source tree named by QUENLORA_SOURCE_DIR; the test
    // fails if the file cannot be opened.
    const QString raiz = qEnvironmentVariable("QUENLORA_SOURCE_DIR");
    QFile arquivo(raiz + u"/db/migrations/0040-zero-dates-to-null.sql"_s);
    QVERIFY2(arquivo.open(QIODevice::ReadOnly), qPrintable(arquivo.fileName()));
    const QString migracao = QString::fromUtf8(arquivo.readAll());
    // An empty sql_mode lets this session store a full zero date and a date with month zero, as
    // older sessions did.
    FStack->execSql(u"SET SESSION sql_mode = ''; insert into finan_contas_pagar (DATA_VENCIMENTO, FORNECEDOR, VALOR, "
                    "VALORTOTAL, QTDPARCELAS, SITUACAO, OBSERVACAO) values ('0000-00-00', 1, 10, 10, '1/1', 'A', 'zerada'), "
                    "('2026-00-10', 1, 10, 10, '1/1', 'A', 'mes zero'), ('2026-03-10', 1, 10, 10, '1/1', 'A', 'boa')"_s);
    // The whole script runs as one execSql call.
    FStack->execSql(migracao);
    const QString depois = FStack->execSql(u"select OBSERVACAO, DATA_VENCIMENTO from finan_contas_pagar "
                                           "where OBSERVACAO in ('zerada', 'mes zero', 'boa') order by CODIGO"_s);
    // Both malformed dates become NULL, while the valid date keeps its value.
    QCOMPARE(depois, u"zerada\tNULL\nmes zero\tNULL\nboa\t2026-03-10"_s);
    const QString antes = Fotografia();
    // Running the script a second time must leave the snapshot untouched.
    FStack->execSql(migracao);
    QCOMPARE(Fotografia(), antes);
}

// A backlog larger than one chunk is worked off in one refresh, and only the
// rows due change.
void TestFinanceiroOperacoes::vencimentoEmLotes()
{
    // Both the stamp and every receivable are cleared, so only the rows inserted below exist and
    // the refresh cannot be skipped.
    FStack->execSql(u"delete from verify; delete from finan_contas_receber"_s);
    // seq_1_to_4500 yields the numbers 1 to 4500. seq % 400 spreads due dates from today back to
    // 399 days ago, with about eleven rows per day.
    FStack->execSql(u"insert into finan_contas_receber (OBSERVACAO, DATA_VENCIMENTO, SITUACAO) "
                    "select 'atrasada', CURRENT_DATE - INTERVAL (seq % 400) DAY, 'A' from seq_1_to_4500"_s);
    // Thirty rows fall due 1 to 30 days ahead and must stay open.
    FStack->execSql(u"insert into finan_contas_receber (OBSERVACAO, DATA_VENCIMENTO, SITUACAO) "
                    "select 'futura', CURRENT_DATE + INTERVAL seq DAY, 'A' from seq_1_to_30"_s);
    // No start date is set here, only the final date of today.
    TModelUtilsFinanceiroContasReceber::New()->DataFinal(TQuenloraFormat::ToShortDate(QDate::currentDate())).Verificar();
    QCOMPARE(FStack->execSql(u"select OBSERVACAO, SITUACAO, count(*) from finan_contas_receber "
                             "group by OBSERVACAO, SITUACAO order by 1"_s).trimmed(),
             u"atrasada\tV\t4500\nfutura\tA\t30"_s);
    // Once the whole backlog is done, the day's stamp is written.
    QCOMPARE(Conta(u"select LastUpdateFinanCRVencimento = CURRENT_DATE from verify"_s), 1);
}

QUENLORA_CLIENT_TEST_MAIN(TestFinanceiroOperacoes, QCoreApplication)
#include "tst_financeiro_operacoes.moc"
