// Client memory and time of the year's receivables listing (20,000 rows by
// default) as the "Contas a Receber" window reads it: its first page and the
// totals of every row in one request, then the next pages as the user
// scrolls; next to reading every row at once, as the window did before.
//
// Usage: bench_listing_memory [rows] [pages scrolled]
//
// Memory is the process's resident set (VmRSS) growth over the same process
// before the listing opened. The paged listing is measured first: memory an
// allocator has taken is seldom given back, so the reverse order would hide
// the paged figure under the full one.

#include "ProcessMemory.h"
#include "model/config/ConfigPaths.h"
#include "model/config/TModelCriptografia.h"
#include "model/connection/TModelConnectionClient.h"
#include "model/connection/TModelConnectionFactory.h"
#include "model/data/TDataSetModel.h"
#include "model/entities/TModelEntidade.h"
#include "model/entities/TModelEntidades.h"

#include "QuenloraTestStack.h"
#include "YearOfReceivables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>

namespace {

void Parametros(IModelEntidade &AEntidade)
{
    AEntidade.Params(QStringLiteral("CONSULTA"), QStringLiteral("%%"))
        .Params(QStringLiteral("DataInicial"), QStringLiteral("01/01/2026"))
        .Params(QStringLiteral("DataFinal"), QStringLiteral("31/12/2026"))
        .Params(QStringLiteral("SITUACAO"), QStringLiteral("%%"));
}

// Every cell's display text once, as a list view scrolled over the rows.
void Mostrar(TDataSetModel &AModelo, int ADesde)
{
    for (int r = ADesde; r < AModelo.rowCount(); ++r)
        for (int c = 0; c < AModelo.columnCount(); ++c)
            (void)AModelo.data(AModelo.index(r, c));
}

} // namespace

int Run(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const int rows = argc > 1 ? QByteArray(argv[1]).toInt() : 20000;
    const int scrolled = argc > 2 ? QByteArray(argv[2]).toInt() : 3;

    auto &stack = QuenloraTestStack::instance();
    stack.resetDatabase();
    InsertYearOfReceivables(stack, rows);
    const int noAno = stack.scalar(QStringLiteral(
        "select count(*) from finan_contas_receber where DATA_VENCIMENTO between '2026-01-01' and '2026-12-31 23:59:59'")).toInt();

    QTemporaryDir dir;
    QuenloraPaths::SetConfigDir(dir.path());
    stack.writeAppConfig(QuenloraPaths::ConfigFilePath(), TModelCriptografia::New()->Cryptography(stack.password()));

    // A warm-up open, so that the first request's one-time costs (channel,
    // caches) are not counted as the listing's.
    {
        auto aquecer = TModelConnectionFactory::New()->Query();
        aquecer->OpenSQL(QStringLiteral("select * from finan_contas_receber limit 1"));
    }

    std::printf("receivables due in the year: %d\n", noAno);
    const double base = processStatusMiB(0);

    auto paginada = TModelEntidadeContasReceber::New();
    TDataSetModel modeloPaginado;
    paginada->DataSet(modeloPaginado);
    QElapsedTimer relogio;
    relogio.start();
    Parametros(*paginada);
    paginada->OpenParams().SetConfig();
    const double msPrimeira = relogio.nsecsElapsed() / 1e6;
    Mostrar(modeloPaginado, 0);
    const double rssPrimeira = processStatusMiB(0) - base;
    const TDataSet *totais = paginada->Totais();
    std::printf("paged: first page %d rows + totals of %s rows in one request: %.1f ms, +%.1f MiB\n",
                modeloPaginado.rowCount(),
                totais ? qPrintable(totais->Value(0, totais->FieldIndex(QStringLiteral("LINHAS"))).toString()) : "?",
                msPrimeira, rssPrimeira);
    for (int p = 0; p < scrolled && paginada->TemMaisLinhas(); ++p) {
        const int antes = modeloPaginado.rowCount();
        relogio.restart();
        paginada->BuscarMaisLinhas();
        const double ms = relogio.nsecsElapsed() / 1e6;
        Mostrar(modeloPaginado, antes);
        std::printf("paged: scrolled to %d rows: next page %.1f ms, +%.1f MiB\n", modeloPaginado.rowCount(), ms,
                    processStatusMiB(0) - base);
    }
    const double rssPaginada = processStatusMiB(0) - base;

    // Every row at once, through the same statement without its limit.
    const double base2 = processStatusMiB(0);
    auto inteira = TModelConnectionFactory::New()->Query();
    relogio.restart();
    inteira->Params(QStringLiteral("CONSULTA"), QStringLiteral("%%"))
        .Params(QStringLiteral("DataInicial"), QStringLiteral("01/01/2026"))
        .Params(QStringLiteral("DataFinal"), QStringLiteral("31/12/2026"))
        .Params(QStringLiteral("SITUACAO"), QStringLiteral("%%"))
        .OpenSQL(dynamic_cast<TModelEntidade &>(*paginada).Def().SqlPesquisa);
    const double msInteira = relogio.nsecsElapsed() / 1e6;
    TDataSetModel modeloInteiro(&inteira->DataSet());
    Mostrar(modeloInteiro, 0);
    const double rssInteira = processStatusMiB(0) - base2;
    std::printf("all at once: %d rows in %.1f ms, +%.1f MiB\n", modeloInteiro.rowCount(), msInteira, rssInteira);
    std::printf("memory of the listing: paged %.1f MiB (after %d pages), all rows %.1f MiB\n", rssPaginada,
                1 + scrolled, rssInteira);
    return 0;
}

int main(int argc, char *argv[])
{
    try {
        return Run(argc, argv);
    } catch (const TTransportError &e) {
        std::fprintf(stderr, "service error: %s\n", qPrintable(e.Message));
    } catch (const ExceptionQuenlora &e) {
        std::fprintf(stderr, "error: %s\n", e.what());
    }
    return 1;
}
