// Copy of a large proposal: requests sent to the service and wall time.
//
//   bench_proposta_copia [points] [parameters per point] [considerations] [runs]
//
// Starts the private database and service of the tests, loads one proposal of
// the given size, and copies it through the proposal copy with a counting
// relay between client and service. Prints the requests per copy, the
// statements written, and the wall time of each run, beside the request count
// of the statement-by-statement copy (one read and one round trip per row).

#include "model/config/ConfigPaths.h"
#include "model/config/TModelCriptografia.h"
#include "model/utils/proposta/TPropostaFactory.h"

#include "LongProposal.h"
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
    const int pontos = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 50;
    const int parametros = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 40;
    const int consideracoes = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 5;
    const int rodadas = argc > 4 ? QString::fromLocal8Bit(argv[4]).toInt() : 5;

    auto &stack = QuenloraTestStack::instance();
    stack.resetDatabase();
    bool ok = false;
    stack.execSql(LongProposalSql(500, pontos, parametros), &ok);
    QStringList consideracoesSql;
    for (int i = 1; i <= consideracoes; ++i)
        consideracoesSql.append(u"(500, %1, 'Consideração %1', 1)"_s.arg(i));
    if (ok && consideracoes > 0)
        stack.execSql(u"insert into proposta_consideracao (COD_PROPOSTA, COD_CONSIDERACAO, CONSIDERACAO, ID_USUARIO) values "_s
                          + consideracoesSql.join(u','),
                      &ok);
    if (!ok) {
        std::printf("could not create the benchmark proposal\n");
        return 1;
    }

    TRequestRelay relay(stack.port());

    QTemporaryDir dir;
    QuenloraPaths::SetConfigDir(dir.path());
    stack.writeAppConfig(QuenloraPaths::ConfigFilePath(), TModelCriptografia::New()->Cryptography(stack.password()),
                         {{u"PoolerPort"_s, QString::number(relay.Port())}});

    const int linhas = 1 + consideracoes + pontos + pontos * parametros;
    // Statement by statement: four reads of the source rows (header,
    // considerations, points, and the parameters of each point), then one
    // round trip per insert plus one "last id" read per header and point.
    const int porInstrucao = 1 + 1 + 1 + pontos + linhas + 1 + pontos;
    std::printf("proposal copy: %d points x %d parameters, %d considerations (%d rows written)\n",
                pontos, parametros, consideracoes, linhas);
    std::printf("statement-by-statement copy would send about %d requests\n", porInstrucao);

    auto fabrica = TPropostaFactory::New();
    for (int r = 0; r < rodadas; ++r) {
        relay.ResetCounts();
        QElapsedTimer relogio;
        relogio.start();
        const int nova = fabrica->SalvarComo()->IDPropostaPesquisa(500).NewNumeroProposta(u"BENCH-%1"_s.arg(r)).SalvarComo();
        const qint64 ms = relogio.elapsed();
        const QString escritos = stack.scalar(u"select (select count(*) from proposta_parametro where COD_PROPOSTA_COMERCIAL = %1)"
                                              " + (select count(*) from proposta_ponto_coleta where COD_PROPOSTA_COMERCIAL = %1)"
                                              " + (select count(*) from proposta_consideracao where COD_PROPOSTA = %1) + 1"_s.arg(nova));
        std::printf("run %d: %d requests, %lld ms, %s rows in the copy\n", r + 1, relay.Requests(), ms,
                    qPrintable(escritos));
    }
    return 0;
}
