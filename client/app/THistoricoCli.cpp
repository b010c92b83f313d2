/*
 * Runs the audit history command without a window: it logs in from the command line, reads the
 * table and key options, checks the table against the allowed list and prints the history read
 * through one query, ending with exit code 0, 1 or 2.
 */
#include "app/THistoricoCli.h"

#include "core/ExceptionQuenlora.h"
#include "model/connection/TModelConnectionQueryRDW.h"
#include "model/history/THistorico.h"
#include "model/login/TLoginLinhaComando.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTextStream>

#include <cstring>

namespace {

constexpr const char *Usage = "uso: quenlora --history TABELA --key CODIGO [--user NOME [--password-file ARQUIVO]]";

void Err(const QString &AText)
{
    QTextStream(stderr) << AText << Qt::endl;
}

} // namespace

bool IsHistoryCommandLine(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (argv[i] && std::strcmp(argv[i], "--history") == 0)
            return true;
    return false;
}

int QuenloraHistoryCli(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QStringList args = QCoreApplication::arguments();
    bool uso = false;
    const QString erro = TLoginLinhaComando::Entrar(args, &uso);
    if (!erro.isEmpty()) {
        Err(uso ? erro + u'\n' + QString::fromLatin1(Usage) : erro);
        return uso ? 2 : 1;
    }
    struct Saida {
        ~Saida() { TLoginLinhaComando::Sair(); }
    } saida;
    QString tabela;
    QString chave;
    for (int i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // A following option is not taken as a value: for "--history --key 5", --history has no
        // value and the command line is refused.
        const bool temValor = i + 1 < args.size() && !args.at(i + 1).startsWith(u"--");
        if (arg == u"--history" && temValor) {
            tabela = args.at(++i);
        } else if (arg == u"--key" && temValor) {
            chave = args.at(++i);
        } else {
            Err(QStringLiteral("argumento inválido: %1\n").arg(arg) + QString::fromLatin1(Usage));
            return 2;
        }
    }
    bool ok = false;
    const qint64 codigo = chave.toLongLong(&ok);
    if (tabela.isEmpty() || !ok) {
        Err(QString::fromLatin1(Usage));
        return 2;
    }
    if (!THistorico::TabelaPermitida(tabela)) {
        Err(QStringLiteral("Tabela sem histórico: %1. Tabelas: %2").arg(tabela, THistorico::Tabelas().join(u", ")));
        return 2;
    }
    try {
        auto query = TModelConnectionQueryRDW::New();
        QTextStream(stdout) << QStringLiteral("%1, CODIGO %2\n").arg(tabela.toLower()).arg(codigo)
                            << THistorico::ComoTexto(THistorico::Ler(*query, tabela, codigo));
        return 0;
    } catch (const ExceptionQuenlora &error) {
        // The error's Mensagem is preferred; Message is used when it is empty.
        Err(error.Mensagem().isEmpty() ? error.Message() : error.Mensagem());
    }
    return 1;
}
