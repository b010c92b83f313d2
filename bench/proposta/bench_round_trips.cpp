// Requests and wall time per user action over a slow link.
//
//   bench_round_trips [round-trip ms ...]     (default: 0 80)
//
// Starts the private database and service of the tests and puts a relay
// between client and service that counts the requests and holds every chunk
// for half the round-trip delay in each direction. For each delay it runs,
// with the program's own classes and windows: the login (user check and
// rights), opening the proposal window, saving a proposal from it, the FO047
// preview data and layout of a 50 points x 40 parameters proposal, and the
// copy of that proposal. Prints requests and milliseconds of each.

#include "controller/access/TControllerControleAcesso.h"
#include "model/config/ConfigPaths.h"
#include "model/config/TModelCriptografia.h"
#include "model/data/TDataSetModel.h"
#include "model/entities/IModelEntidade.h"
#include "model/login/TModelLogin.h"
#include "model/reports/TModelRelatorio.h"
#include "model/utils/proposta/TPropostaFactory.h"
#include "report/TReportEngine.h"
#include "view/proposta/TViewPropostaComercial.h"

#include "LongProposal.h"
#include "QuenloraTestStack.h"
#include "TRequestRelay.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

struct TFigure {
    int Requests = 0;
    qint64 Ms = 0;
};

TFigure Measure(TRequestRelay &ARelay, const std::function<void()> &AAction)
{
    ARelay.ResetCounts();
    QElapsedTimer timer;
    timer.start();
    AAction();
    return {ARelay.Requests(), timer.elapsed()};
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication app(argc, argv);
    QList<int> delays;
    for (int i = 1; i < argc; ++i)
        delays.append(QString::fromLocal8Bit(argv[i]).toInt());
    if (delays.isEmpty())
        delays = {0, 80};

    auto &stack = QuenloraTestStack::instance();
    stack.resetDatabase();
    bool ok = false;
    stack.execSql(LongProposalSql(900, 50, 40), &ok);
    if (!ok) {
        std::printf("could not create the benchmark proposal\n");
        return 1;
    }
    const QString senha = TModelCriptografia::New()->Cryptography(u"bench"_s);
    stack.setUserPassword(u"admin"_s, senha);

    TRequestRelay relay(stack.port());
    QTemporaryDir dir;
    QuenloraPaths::SetConfigDir(dir.path());
    stack.writeAppConfig(QuenloraPaths::ConfigFilePath(), TModelCriptografia::New()->Cryptography(stack.password()),
                         {{u"PoolerPort"_s, QString::number(relay.Port())}});
    const QString source = qEnvironmentVariableIsEmpty("QUENLORA_SOURCE_DIR")
                               ? QStringLiteral(QUENLORA_BENCH_SOURCE_DIR)
                               : qEnvironmentVariable("QUENLORA_SOURCE_DIR");
    TModelRelatorio::SetReportsDir(QDir(source).absoluteFilePath(u"reports"_s));
    TControllerControleAcesso::Register();

    // A message box would wait for a click that never comes: close it and say so.
    bool dialogo = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            dialogo = true;
            modal->close();
        }
    });
    vigia.start(50);

    // The first login replaces the stored enciphered password with its hash
    // (one write, once per user): log in once so that every run measures the
    // everyday login.
    {
        auto login = TModelLogin::New([](const QString &, const QString &) {});
        login->Usuario(u"admin"_s).Senha(u"bench"_s);
        if (!login->Logar())
            std::printf("   (login refused)\n");
    }

    std::printf("%-34s %8s %10s\n", "action", "requests", "ms");
    for (int delay : delays) {
        relay.SetRoundTripMs(delay);
        std::printf("-- round trip %d ms\n", delay);
        auto line = [](const char *AName, const TFigure &AFigure) {
            std::printf("%-34s %8d %10lld\n", AName, AFigure.Requests, AFigure.Ms);
        };

        line("login", Measure(relay, [&] {
                 auto login = TModelLogin::New([](const QString &, const QString &) {});
                 login->Usuario(u"admin"_s).Senha(u"bench"_s);
                 if (!login->Logar())
                     std::printf("   (login refused)\n");
                 login->CarregarPemissoes();
             }));

        TViewPropostaComercial *janela = nullptr;
        line("open the proposal window", Measure(relay, [&] {
                 janela = new TViewPropostaComercial();
                 janela->resize(1100, 720);
                 janela->show();
                 QCoreApplication::processEvents();
             }));

        janela->DataSource->DataSet()->Locate(u"N_PROPOSTA"_s, u"900/2025"_s);
        line("save a proposal (edit + Salvar)", Measure(relay, [&] {
                 janela->acEditar->trigger();
                 janela->DataSource->DataSet()->FieldByName(u"OBS"_s).SetAsString(
                     u"Observação %1"_s.arg(delay));
                 janela->acSalvar->trigger();
             }));
        delete janela;

        auto relatorio = TModelRelatoriosFactory::New()->RelatorioProposta()->FO047();
        line("FO047 preview, 50 x 40 proposal", Measure(relay, [&] {
                 relatorio->Params(u"Codigo"_s, u"900"_s);
                 const TReportJob job = relatorio->Prepare();
                 const TReportDocument documento =
                     TReportEngine::Run(TReportTemplate::LoadFromFile(job.TemplateFile), job.Data);
                 if (documento.PageCount() < 1)
                     std::printf("   (empty report)\n");
             }));

        auto fabrica = TPropostaFactory::New();
        line("proposal copy, 50 x 40 proposal", Measure(relay, [&] {
                 fabrica->SalvarComo()->IDPropostaPesquisa(900).NewNumeroProposta(u"RT-%1"_s.arg(delay)).SalvarComo();
             }));
    }
    if (dialogo)
        std::printf("note: a message box opened during the run and was closed\n");
    return 0;
}
