// Import of a large proposal into a test request and copy of the request:
// requests sent to the service and wall time.
//
//   bench_solicitacao [points] [parameters per point] [runs]
//
// Starts the private database and service of the tests, loads one proposal of
// the given size, imports it into a fresh request and copies that request,
// with a counting relay between client and service. Prints the requests and
// the wall time of each run beside the request count of the
// statement-by-statement operations (one round trip per row, plus a read of
// the last key after every header and point).

#include "model/config/ConfigPaths.h"
#include "model/config/TModelCriptografia.h"
#include "model/factory/TModelFactory.h"
#include "model/utils/solicitacao/iModelUtilsSolicitacao.h"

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
    const int rodadas = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 5;

    auto &stack = QuenloraTestStack::instance();
    stack.resetDatabase();
    bool ok = false;
    stack.execSql(LongProposalSql(500, pontos, parametros), &ok);
    if (!ok) {
        std::printf("could not create the benchmark proposal\n");
        return 1;
    }

    TRequestRelay relay(stack.port());

    QTemporaryDir dir;
    QuenloraPaths::SetConfigDir(dir.path());
    stack.writeAppConfig(QuenloraPaths::ConfigFilePath(), TModelCriptografia::New()->Cryptography(stack.password()),
                         {{u"PoolerPort"_s, QString::number(relay.Port())}});

    const int linhas = pontos + pontos * parametros;
    // Statement by statement (import): read the points, then per point one
    // insert, one "last id" read, one read of its parameters and one insert
    // per parameter; then the request's mark.
    const int importacaoPorInstrucao = 1 + pontos * 3 + pontos * parametros + 1;
    // Copy: read the header, insert it, read the last id, read the analyses
    // (none here), read the points, then per point as above.
    const int copiaPorInstrucao = 1 + 1 + 1 + 1 + 1 + pontos * 3 + pontos * parametros;
    std::printf("request import and copy: %d points x %d parameters (%d rows each)\n", pontos, parametros, linhas);
    std::printf("statement-by-statement: import about %d requests, copy about %d requests\n", importacaoPorInstrucao,
                copiaPorInstrucao);
    std::fflush(stdout);

    auto fabrica = TModelFactory::New()->Solicitacao();
    for (int r = 0; r < rodadas; ++r) {
        stack.execSql(u"insert into solicitacao_ensaio (NUMERO_SOLICIT, SOLICIT_CLIENTE, ID_ENGENHEIRO, "
                      "COD_PROPOSTA_COMERCIAL, PROP_COMERCIAL, PROPOSTA, COPIARPROPOSTA, ID_USUARIO) "
                      "values ('BENCH-%1', 1, 1, 500, 'BENCH', 'N', 1, 1)"_s.arg(r));
        const int solicitacao = stack.scalar(u"select CODIGO from solicitacao_ensaio where NUMERO_SOLICIT = 'BENCH-%1'"_s.arg(r)).toInt();
        relay.ResetCounts();
        QElapsedTimer relogio;
        relogio.start();
        fabrica->ImportProposta()->IDPropostaPesquisa(500).IDSoliticatacao(solicitacao).ImportPropostaPontoColeta();
        const qint64 msImportacao = relogio.elapsed();
        const int reqImportacao = relay.Requests();
        relay.ResetCounts();
        relogio.restart();
        const int copia = fabrica->SalvarComo()->IDSolicitacaoPesquisa(solicitacao).NewNumeroSolicitacao(u"COPIA-%1"_s.arg(r))
                              .SalvarComo();
        const qint64 msCopia = relogio.elapsed();
        const int reqCopia = relay.Requests();
        const auto linhasDe = [&](int ASolicitacao) {
            return stack.scalar(u"select (select count(*) from solicitacao_parametro where COD_SOLICITACAO_ENSAIO = %1)"
                                " + (select count(*) from solicitacao_ponto_coleta where COD_SOLICITACAO_ENSAIO = %1)"_s
                                    .arg(ASolicitacao));
        };
        std::printf("run %d: import %d requests, %lld ms, %s rows; copy %d requests, %lld ms, %s rows\n", r + 1,
                    reqImportacao, msImportacao, qPrintable(linhasDe(solicitacao)), reqCopia, msCopia,
                    qPrintable(linhasDe(copia)));
        std::fflush(stdout);
    }
    return 0;
}
