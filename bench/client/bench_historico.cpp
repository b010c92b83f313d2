// What keeping every record's history costs: saves and batches on a
// system-versioned table against the same table without history, in one run,
// and the time to read the history of a record with 100 versions.
//
//   bench_historico [saves] [batch rows]      (default: 200 2000)
//
// Starts the private database and service of the tests. "history on" is
// cad_bancos as the schema makes it; "history off" is a copy of it with
// versioning dropped. Saves alternate between the two so that both see the
// same machine load.

#include "model/config/ConfigPaths.h"
#include "model/config/TModelCriptografia.h"
#include "model/connection/TModelConnectionQueryRDW.h"
#include "model/data/TDataSet.h"
#include "model/history/THistorico.h"

#include "QuenloraTestStack.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

std::shared_ptr<iModelConnectionQuery> Abrir(const QString &ATabela, const QString &AWhere)
{
    auto query = TModelConnectionQueryRDW::New();
    query->OpenSQL(u"select * from %1 where %2"_s.arg(ATabela, AWhere));
    query->DataSet().SetUpdateTableName(ATabela);
    query->DataSet().SetAutoIncFieldName(u"CODIGO"_s);
    return query;
}

double Mediana(QList<double> AValores)
{
    std::sort(AValores.begin(), AValores.end());
    return AValores.isEmpty() ? 0 : AValores.at(AValores.size() / 2);
}

// Inserts ALinhas rows in one change batch, then changes each of them in a
// second one; returns the milliseconds of both.
QPair<double, double> Lote(const QString &ATabela, int ALinhas)
{
    auto query = Abrir(ATabela, u"CODIGO = -1"_s);
    TDataSet &d = query->DataSet();
    for (int i = 0; i < ALinhas; ++i) {
        d.Append();
        d.FieldByName(u"codCOMPE"_s).SetAsString(QString::number(i % 1000));
        d.FieldByName(u"banco"_s).SetAsString(u"LOTE %1"_s.arg(i));
        d.FieldByName(u"ID_USUARIO"_s).SetValue(1);
        d.Post();
    }
    QElapsedTimer t;
    t.start();
    if (!d.ApplyUpdates())
        std::printf("batch insert failed: %s\n", qPrintable(d.LastError()));
    const double inserir = t.nsecsElapsed() / 1e6;
    auto lidos = Abrir(ATabela, u"banco like 'LOTE %'"_s);
    TDataSet &l = lidos->DataSet();
    for (l.First(); !l.Eof(); l.Next()) {
        l.Edit();
        l.FieldByName(u"banco"_s).SetAsString(l.FieldByName(u"banco"_s).AsString() + u" ALTERADO"_s);
        l.Post();
    }
    t.restart();
    if (!l.ApplyUpdates())
        std::printf("batch update failed: %s\n", qPrintable(l.LastError()));
    return {inserir, t.nsecsElapsed() / 1e6};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int salvamentos = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200;
    const int linhas = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 2000;

    auto &stack = QuenloraTestStack::instance();
    stack.resetDatabase();
    stack.execSql(u"drop table if exists cad_bancos_sem_historico; "
                  "create table cad_bancos_sem_historico like cad_bancos; "
                  "set session system_versioning_alter_history = KEEP; "
                  "alter table cad_bancos_sem_historico drop system versioning; "
                  "insert into cad_bancos_sem_historico (CODIGO, codCOMPE, banco) select CODIGO, codCOMPE, banco from cad_bancos"_s);
    QTemporaryDir dir;
    QuenloraPaths::SetConfigDir(dir.path());
    stack.writeAppConfig(QuenloraPaths::ConfigFilePath(), TModelCriptografia::New()->Cryptography(stack.password()));

    const QString com = u"cad_bancos"_s;
    const QString sem = u"cad_bancos_sem_historico"_s;
    auto linhaCom = Abrir(com, u"CODIGO = 1"_s);
    auto linhaSem = Abrir(sem, u"CODIGO = 1"_s);
    QList<double> tempoCom, tempoSem;
    for (int i = 0; i < salvamentos; ++i) {
        for (auto *par : {&linhaCom, &linhaSem}) {
            TDataSet &d = (*par)->DataSet();
            d.Edit();
            d.FieldByName(u"banco"_s).SetAsString(u"BANCO %1"_s.arg(i));
            d.FieldByName(u"ID_USUARIO"_s).SetValue(1 + i % 2);
            QElapsedTimer t;
            t.start();
            if (!d.ApplyUpdates())
                std::printf("save failed: %s\n", qPrintable(d.LastError()));
            (par == &linhaCom ? tempoCom : tempoSem).append(t.nsecsElapsed() / 1e6);
        }
    }
    const double mCom = Mediana(tempoCom);
    const double mSem = Mediana(tempoSem);
    std::printf("save of one row (median of %d): history on %.2f ms, off %.2f ms, ratio %.2f\n", salvamentos, mCom,
                mSem, mSem > 0 ? mCom / mSem : 0);

    const auto loteSem = Lote(sem, linhas);
    const auto loteCom = Lote(com, linhas);
    std::printf("batch of %d inserts: history on %.0f ms, off %.0f ms, ratio %.2f\n", linhas, loteCom.first,
                loteSem.first, loteCom.first / loteSem.first);
    std::printf("batch of %d updates: history on %.0f ms, off %.0f ms, ratio %.2f\n", linhas, loteCom.second,
                loteSem.second, loteCom.second / loteSem.second);

    // A record with 100 versions (the saves above gave cad_bancos 1 as many).
    auto cem = Abrir(com, u"CODIGO = 2"_s);
    for (int i = 0; i < 100; ++i) {
        cem->DataSet().Edit();
        cem->DataSet().FieldByName(u"banco"_s).SetAsString(u"VERSAO %1"_s.arg(i));
        cem->DataSet().ApplyUpdates();
    }
    auto leitor = TModelConnectionQueryRDW::New();
    QList<double> leituras;
    int versoes = 0;
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer t;
        t.start();
        versoes = int(THistorico::Ler(*leitor, com, 2).size());
        leituras.append(t.nsecsElapsed() / 1e6);
    }
    std::printf("history of a record with %d versions: median %.1f ms, best %.1f ms\n", versoes, Mediana(leituras),
                *std::min_element(leituras.begin(), leituras.end()));
    stack.execSql(u"drop table if exists cad_bancos_sem_historico"_s);
    return 0;
}
