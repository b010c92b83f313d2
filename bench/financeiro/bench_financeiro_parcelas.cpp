// Installment series and invoicing: requests sent to the service and wall time.
//
//   bench_financeiro_parcelas [installments] [points] [runs]
//
// Starts the private database and service of the tests, adds a payment
// condition of N installments and a request with the given number of points,
// and through a counting relay between client and service: generates a
// receivable series of N installments, then invoices the request over the
// same condition. Prints requests and wall time per run, beside the request
// count of the statement-by-statement writing (one round trip per row).
#include "model/config/ConfigPaths.h"
#include "model/config/TModelCriptografia.h"
#include "model/utils/financeiro/TModelUtilsFinanceiroFaturar.h"
#include "model/utils/financeiro/TModelUtilsFinanceiroParcelas.h"

#include "QuenloraTestStack.h"
#include "TRequestRelay.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int parcelas = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 120;
    const int pontos = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 50;
    const int rodadas = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 5;

    auto &stack = QuenloraTestStack::instance();
    stack.resetDatabase();
    stack.execSql(u"insert into cad_condicao_pagamento (CODIGO, CONDICAO_PAGAMENTO, FORMA_PAGAMENTO, MAX_PARCELA, STATUS) "
                  "values (90, 'BENCH', 2, %1, 1)"_s.arg(parcelas));

    TRequestRelay relay(stack.port());
    QTemporaryDir dir;
    QuenloraPaths::SetConfigDir(dir.path());
    stack.writeAppConfig(QuenloraPaths::ConfigFilePath(), TModelCriptografia::New()->Cryptography(stack.password()),
                         {{u"PoolerPort"_s, QString::number(relay.Port())}});

    // Statement by statement: the condition read, one insert per installment
    // and, for an invoice, the status update and the invoice row.
    std::printf("series of %d installments: statement by statement would send %d requests\n", parcelas, 1 + parcelas);
    std::printf("invoice of a request with %d points over %d installments: statement by statement would send %d requests\n",
                pontos, parcelas, 1 + parcelas + 2);
    for (int r = 0; r < rodadas; ++r) {
        relay.ResetCounts();
        QElapsedTimer relogio;
        relogio.start();
        TModelUtilsFinanceiroParcelasContasReceber::New()
            ->DataVencimento(QDate(2026, 1, 31))
            .IdCliente(u"1"_s)
            .Descricao(u"Contrato anual"_s)
            .NFSe(u"BENCH-%1"_s.arg(r))
            .IdFormaPag(u"2"_s)
            .IdCondicaoPag(u"90"_s)
            .Valor(u"123456.78"_s)
            .GerarParcelasContasReceber(0, 1);
        const qint64 msSerie = relogio.elapsed();
        const int reqSerie = relay.Requests();

        // A fresh request with its points for every run.
        const int solicitacao = 900 + r;
        stack.execSql(u"insert into solicitacao_ensaio (CODIGO, NUMERO_SOLICIT, SOLICIT_CLIENTE, VALOR_TOTAL, FINANCEIRO) "
                      "values (%1, 'BENCH-%1', 1, 22275.00, 'NÃO')"_s.arg(solicitacao));
        QStringList valores;
        for (int p = 0; p < pontos; ++p)
            valores.append(u"(%1, 'Ponto %2', 445.50)"_s.arg(solicitacao).arg(p));
        stack.execSql(u"insert into solicitacao_ponto_coleta (COD_SOLICITACAO_ENSAIO, LOCAL_COLETA, VALOR_AMOSTRA) values "_s
                      + valores.join(u','));
        QString amostras = u"Solicitação Nº: BENCH-%1\r"_s.arg(solicitacao);
        for (int p = 0; p < pontos; ++p)
            amostras += u"Ponto %1\r"_s.arg(p);

        relay.ResetCounts();
        relogio.restart();
        TModelUtilsFinanceiroFaturar::New()
            ->IdSolicitacao(QString::number(solicitacao))
            .IdCliente(u"1"_s)
            .NFSe(u"NF-%1"_s.arg(r))
            .Valor(u"22275.00"_s)
            .VencimentoBoleto(QDate(2026, 3, 10))
            .Amostras(amostras)
            .IdFormaPag(u"2"_s)
            .IdCondicaoPag(u"90"_s)
            .Faturar();
        const qint64 msFatura = relogio.elapsed();
        std::printf("run %d: series %d requests %lld ms; invoice %d requests %lld ms (%s installments)\n", r + 1,
                    reqSerie, msSerie, relay.Requests(), msFatura,
                    qPrintable(stack.scalar(u"select count(*) from finan_contas_receber where SOLICITACAO = %1"_s.arg(solicitacao))));
    }
    return 0;
}
