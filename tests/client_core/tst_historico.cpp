/*
 * Exercises, against a database prepared by the shared test stack, how a row query's data set
 * writes back to its table under optimistic concurrency, and how THistorico reads a row's past
 * versions. initTestCase resets the database, writes an encrypted config into a temporary
 * directory and adds two users. init puts bank 1 back to known values before each test, and
 * cleanup signs the session out after it. Each test opens rows through Banco or
 * TModelConnectionQueryRDW, signs in with ComoUsuario and saves with ApplyUpdates. It then checks
 * the table through FStack's SQL helpers and the versions that THistorico::Ler returns.
 */
#include "core/ExceptionQuenlora.h"
#include "model/config/ConfigPaths.h"
#include "model/config/TLocalCache.h"
#include "model/config/TModelCriptografia.h"
#include "model/connection/TModelConnectionQueryRDW.h"
#include "model/connection/TModelSessao.h"
#include "model/data/TDataSet.h"
#include "model/history/THistorico.h"
#include "model/utils/proposta/TPropostaFactory.h"

#include "CoreTestMain.h"
#include "QuenloraTestStack.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

// Two users on the same rows: a save or delete over a row changed meanwhile
// is refused and the row reloaded; guarded state changes let one of two
// concurrent attempts through. Every change is kept in the row's history.
class TestHistorico : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void secondSaveOfTheSameColumnIsRefused();
    void otherColumnsChangedMeanwhileAreKept();
    void deleteOfARowEditedMeanwhileIsRefused();
    void concurrentSettlementsOnlyOneWins();
    void historyOfAClient();
    void historyShowsNamesCaptionsAndComparesWithCurrent();
    void proposalCopyShowsAsInsertsByTheCopier();
    void historyTableMustBeABusinessTable();
    void upgradeScriptAddsHistoryKeepingTheRows();

private:
    // Signs the user in: the service, not the client, says who wrote a row.
    void ComoUsuario(int AId);
    // A query over one bank row, ready to write cad_bancos.
    std::shared_ptr<iModelConnectionQuery> Banco(int ACodigo);
    // Points at the process-wide stack. It is null until initTestCase sets it, so every test
    // depends on initTestCase having run first.
    QuenloraTestStack *FStack = nullptr;
    // Holds the config file for the whole test case. It lives as long as the test object, so the
    // path given to SetConfigDir stays valid for every test.
    QTemporaryDir FDir;
};

void TestHistorico::initTestCase()
{
    FStack = &QuenloraTestStack::instance();
    // Runs once per test case, not per test, so tests share rows. For example, bank 2's name and
    // the users inserted below are read by later tests.
    FStack->resetDatabase();
    QVERIFY(FDir.isValid());
    QuenloraPaths::SetConfigDir(FDir.path());
    // The config carries the stack password encrypted by TModelCriptografia, as the client reads
    // it.
    QVERIFY(FStack->writeAppConfig(QuenloraPaths::ConfigFilePath(),
                                   TModelCriptografia::New()->Cryptography(FStack->password())));
    // insert ignore keeps this from failing when users 2 and 3 already exist. Their full names are
    // what the history tests expect as Quem.
    FStack->execSql(u"insert ignore into cad_usuario (CODIGO, USUARIO, NOME_COMPLETO, STATUS) values "
                    "(2, 'ana', 'Ana Souza', 1), (3, 'bruno', 'Bruno Lima', 1)"_s);
}

void TestHistorico::ComoUsuario(int AId)
{
    // The session comes from the stack for the given user id under the role quenlora_gestor. Later
    // saves are attributed to this user.
    TModelSessao::Definir(FStack->createSession(AId, u"quenlora_gestor"_s));
}

void TestHistorico::cleanup()
{
    // Without this, a test that signs in would leave the next test running as that user.
    TModelSessao::Limpar();
}

void TestHistorico::init()
{
    // secondSaveOfTheSameColumnIsRefused and otherColumnsChangedMeanwhileAreKept both change bank
    // 1. Tests after them expect 'BANCO DO BRASIL' and '001' again.
    FStack->execSql(u"update cad_bancos set banco = 'BANCO DO BRASIL', codCOMPE = '001' where CODIGO = 1"_s);
    // proposalCopyShowsAsInsertsByTheCopier sets this to 2, so it is reset to 1 for every other
    // test.
    TLocalCache::Instance().SetItem(u"Login"_s, u"UserNameID"_s, u"1"_s);
}

std::shared_ptr<iModelConnectionQuery> TestHistorico::Banco(int ACodigo)
{
    auto query = TModelConnectionQueryRDW::New();
    query->Params(u"c"_s, QString::number(ACodigo)).OpenSQL(u"select * from cad_bancos where CODIGO = :c"_s);
    // The data set learns only here which table its changes go to and which column is the key.
    // Without these, ApplyUpdates has no target.
    query->DataSet().SetUpdateTableName(u"cad_bancos"_s);
    query->DataSet().SetAutoIncFieldName(u"CODIGO"_s);
    return query;
}

void TestHistorico::secondSaveOfTheSameColumnIsRefused()
{
    auto primeiro = Banco(1);
    // Two separate queries each hold their own copy of row 1, as two users who opened the same
    // window would.
    auto segundo = Banco(1);
    TDataSet &a = primeiro->DataSet();
    TDataSet &b = segundo->DataSet();
    a.Edit();
    a.FieldByName(u"banco"_s).SetAsString(u"PRIMEIRO"_s);
    // Succeeds because nobody changed the row since primeiro read it.
    QVERIFY2(a.ApplyUpdates(), qPrintable(a.LastError()));

    b.Edit();
    b.FieldByName(u"banco"_s).SetAsString(u"SEGUNDO"_s);
    b.FieldByName(u"codCOMPE"_s).SetAsString(u"999"_s);
    // b read banco as 'BANCO DO BRASIL', but the row now says 'PRIMEIRO'. The whole save is
    // refused, and its codCOMPE of '999' goes with it.
    QVERIFY(!b.ApplyUpdates());
    QVERIFY(b.Conflict());
    QVERIFY2(b.LastError().startsWith(u"Este registro foi alterado por outro usuário desde que foi aberto."_s),
             qPrintable(b.LastError()));
    // Nothing of the second save was written, not even its other column.
    QCOMPARE(FStack->execSql(u"select banco, codCOMPE from cad_bancos where CODIGO = 1"_s), u"PRIMEIRO\t001"_s);
    // The second user now sees the current row, with nothing pending.
    QCOMPARE(b.FieldByName(u"banco"_s).AsString(), u"PRIMEIRO"_s);
    QCOMPARE(b.FieldByName(u"codCOMPE"_s).AsString(), u"001"_s);
    QCOMPARE(b.ChangeCount(), 0);
    // And can save over it now.
    b.Edit();
    b.FieldByName(u"banco"_s).SetAsString(u"SEGUNDO"_s);
    // b's copy now matches the row, so the same change that was refused before is accepted.
    QVERIFY2(b.ApplyUpdates(), qPrintable(b.LastError()));
    QCOMPARE(FStack->scalar(u"select banco from cad_bancos where CODIGO = 1"_s), u"SEGUNDO"_s);
}

void TestHistorico::otherColumnsChangedMeanwhileAreKept()
{
    auto primeiro = Banco(1);
    auto segundo = Banco(1);
    primeiro->DataSet().Edit();
    primeiro->DataSet().FieldByName(u"codCOMPE"_s).SetAsString(u"002"_s);
    // Changes only codCOMPE, from '001' to '002'.
    QVERIFY(primeiro->DataSet().ApplyUpdates());
    // Only the columns a save changes must be as read.
    segundo->DataSet().Edit();
    segundo->DataSet().FieldByName(u"banco"_s).SetAsString(u"OUTRO NOME"_s);
    // segundo still has codCOMPE as '001' but changed only banco, which nobody touched. So its
    // save goes through.
    QVERIFY2(segundo->DataSet().ApplyUpdates(), qPrintable(segundo->DataSet().LastError()));
    QCOMPARE(FStack->execSql(u"select banco, codCOMPE from cad_bancos where CODIGO = 1"_s), u"OUTRO NOME\t002"_s);
    // The answer brought the other user's column along.
    QCOMPARE(segundo->DataSet().FieldByName(u"codCOMPE"_s).AsString(), u"002"_s);
}

void TestHistorico::deleteOfARowEditedMeanwhileIsRefused()
{
    FStack->execSql(u"delete from cad_bancos where CODIGO = 50"_s);
    // Deleting first lets the insert succeed whatever an earlier run left behind. Row 50 therefore
    // starts as 'APAGAR'.
    FStack->execSql(u"insert into cad_bancos (CODIGO, codCOMPE, banco) values (50, '050', 'APAGAR')"_s);
    auto editor = Banco(50);
    auto apagador = Banco(50);
    editor->DataSet().Edit();
    editor->DataSet().FieldByName(u"banco"_s).SetAsString(u"EDITADO"_s);
    QVERIFY(editor->DataSet().ApplyUpdates());

    TDataSet &d = apagador->DataSet();
    d.Delete();
    // The delete is only pending locally: the row leaves the data set before anything is written.
    QCOMPARE(d.RecordCount(), 0);
    // apagador read banco as 'APAGAR', but the row is now 'EDITADO', so the delete is refused.
    QVERIFY(!d.ApplyUpdates());
    QVERIFY(d.Conflict());
    QCOMPARE(FStack->scalar(u"select banco from cad_bancos where CODIGO = 50"_s), u"EDITADO"_s);
    // The row is back, as it is now.
    QCOMPARE(d.RecordCount(), 1);
    QCOMPARE(d.FieldByName(u"banco"_s).AsString(), u"EDITADO"_s);
    QCOMPARE(d.ChangeCount(), 0);

    // A delete of a row nobody touched goes through.
    d.Delete();
    QVERIFY2(d.ApplyUpdates(), qPrintable(d.LastError()));
    QCOMPARE(FStack->scalar(u"select count(*) from cad_bancos where CODIGO = 50"_s), u"0"_s);
}

void TestHistorico::concurrentSettlementsOnlyOneWins()
{
    FStack->execSql(u"delete from finan_contas_receber where CODIGO = 900"_s);
    // A fresh receivable in SITUACAO 'A', which either thread can settle.
    FStack->execSql(u"insert into finan_contas_receber (CODIGO, DATA_VENCIMENTO, VALOR, VALORTOTAL, SITUACAO) "
                    "values (900, curdate(), 100, 100, 'A')"_s);
    // Atomics because both threads update these counters.
    std::atomic<int> ok{0};
    std::atomic<int> conflitos{0};
    std::atomic<int> outros{0};
    std::atomic<int> prontos{0};
    auto baixar = [&] {
        auto query = TModelConnectionQueryRDW::New();
        // The SITUACAO <> 'P' guard makes the second update, if it runs after the first, touch
        // zero rows.
        TBatchStatement baixa(u"update finan_contas_receber set SITUACAO = 'P' where CODIGO = :c and SITUACAO <> 'P'"_s);
        baixa.Param(u"c"_s, u"900"_s);
        // Requires exactly one affected row. The test expects the thread whose update touches none
        // to get ExceptionQuenloraConflito.
        baixa.ExpectRows = 1;
        // Acts as a barrier: each thread counts itself ready and spins until both are. This brings
        // the two batches as close together as possible.
        ++prontos;
        while (prontos.load() < 2)
            QThread::yieldCurrentThread();
        try {
            // Each thread runs its batch on its own query created inside the lambda.
            query->ExecuteBatch({baixa});
            ++ok;
        } catch (const ExceptionQuenloraConflito &) {
            ++conflitos;
        } catch (const ExceptionQuenlora &) {
            ++outros;
        }
    };
    std::unique_ptr<QThread> a(QThread::create(baixar));
    std::unique_ptr<QThread> b(QThread::create(baixar));
    a->start();
    b->start();
    // The 60-second limit turns a hung thread into a failed check instead of a blocked run.
    QVERIFY(a->wait(60000));
    QVERIFY(b->wait(60000));
    QCOMPARE(ok.load(), 1);
    QCOMPARE(conflitos.load(), 1);
    QCOMPARE(outros.load(), 0);
    QCOMPARE(FStack->scalar(u"select SITUACAO from finan_contas_receber where CODIGO = 900"_s), u"P"_s);
}

void TestHistorico::historyOfAClient()
{
    auto query = TModelConnectionQueryRDW::New();
    // CODIGO = -1 opens an empty result that still has the table's columns, so Append can add a
    // new row.
    query->OpenSQL(u"select * from cad_clientes where CODIGO = -1"_s);
    TDataSet &d = query->DataSet();
    d.SetUpdateTableName(u"cad_clientes"_s);
    d.SetAutoIncFieldName(u"CODIGO"_s);
    // Each change is made by the signed-in user; the user column the client
    // sends says otherwise and is overwritten.
    ComoUsuario(2);
    d.Append();
    d.FieldByName(u"RAZAO_SOCIAL"_s).SetAsString(u"Águas do Vale Ltda"_s);
    d.FieldByName(u"CIDADE"_s).SetAsString(u"Curitiba"_s);
    // Every save here sends ID_USUARIO = 1. The history still names users 2 and 3, who were signed
    // in.
    d.FieldByName(u"ID_USUARIO"_s).SetValue(1);
    QVERIFY2(d.ApplyUpdates(), qPrintable(d.LastError()));
    // CODIGO is read after the insert is applied, once the key has been filled in.
    const qint64 codigo = d.FieldByName(u"CODIGO"_s).AsLargeInt();

    ComoUsuario(3);
    d.Edit();
    d.FieldByName(u"RAZAO_SOCIAL"_s).SetAsString(u"Águas do Vale S.A."_s);
    d.FieldByName(u"ID_USUARIO"_s).SetValue(1);
    QVERIFY2(d.ApplyUpdates(), qPrintable(d.LastError()));
    ComoUsuario(2);
    d.Edit();
    d.FieldByName(u"CIDADE"_s).SetAsString(u"Londrina"_s);
    d.FieldByName(u"ID_USUARIO"_s).SetValue(1);
    QVERIFY2(d.ApplyUpdates(), qPrintable(d.LastError()));
    ComoUsuario(3);
    // Gives the user column a value for the delete too. The expected Quem is still user 3, Bruno
    // Lima.
    d.SetDeleteStamp(u"ID_USUARIO"_s, 1);
    d.Delete();
    QVERIFY2(d.ApplyUpdates(), qPrintable(d.LastError()));

    auto leitor = TModelConnectionQueryRDW::New();
    // The table name is given in upper case and the caption key in lower case, yet both match
    // RAZAO_SOCIAL below.
    const auto versoes = THistorico::Ler(*leitor, u"CAD_CLIENTES"_s, codigo, {{u"razao_social"_s, u"Razão Social"_s}});
    // One insert, two edits and one delete give four versions.
    QCOMPARE(versoes.size(), 4);
    using A = THistoricoVersao::TAcao;
    QCOMPARE(versoes[0].Acao, A::Exclusao);
    QCOMPARE(versoes[0].Quem, u"Bruno Lima"_s);
    QCOMPARE(versoes[1].Acao, A::Alteracao);
    QCOMPARE(versoes[1].Quem, u"Ana Souza"_s);
    // Each edit's version lists only the column it changed. ID_USUARIO never appears, although
    // every save set it.
    QCOMPARE(versoes[1].Campos.size(), 1);
    // A column the caller gave no caption reads as words, not as its name.
    QCOMPARE(versoes[1].Campos[0].Campo, u"Cidade"_s);
    QCOMPARE(versoes[1].Campos[0].De, u"Curitiba"_s);
    QCOMPARE(versoes[1].Campos[0].Para, u"Londrina"_s);
    QCOMPARE(versoes[2].Acao, A::Alteracao);
    QCOMPARE(versoes[2].Quem, u"Bruno Lima"_s);
    QCOMPARE(versoes[2].Campos.size(), 1);
    QCOMPARE(versoes[2].Campos[0].Campo, u"Razão Social"_s);
    QCOMPARE(versoes[2].Campos[0].De, u"Águas do Vale Ltda"_s);
    QCOMPARE(versoes[2].Campos[0].Para, u"Águas do Vale S.A."_s);
    QCOMPARE(versoes[3].Acao, A::Inclusao);
    QCOMPARE(versoes[3].Quem, u"Ana Souza"_s);
    // Newest first.
    for (int i = 1; i < versoes.size(); ++i)
        QVERIFY(versoes[i - 1].Quando >= versoes[i].Quando);

    const QString texto = THistorico::ComoTexto(versoes);
    // The text is matched with two blanks before "por", as ComoTexto writes it.
    QVERIFY2(texto.contains(u"Exclusão  por Bruno Lima"_s), qPrintable(texto));
    QVERIFY2(texto.contains(u"Cidade: \"Curitiba\" -> \"Londrina\""_s), qPrintable(texto));
}

void TestHistorico::historyShowsNamesCaptionsAndComparesWithCurrent()
{
    // Bank 2's name is taken from the database, not written here. It is the expected new value
    // once BANCO is set to 2.
    const QString outroBanco = FStack->scalar(u"select banco from cad_bancos where CODIGO = 2"_s);
    QVERIFY(!outroBanco.isEmpty());
    auto query = TModelConnectionQueryRDW::New();
    query->OpenSQL(u"select * from cad_contas where CODIGO = -1"_s);
    TDataSet &d = query->DataSet();
    d.SetUpdateTableName(u"cad_contas"_s);
    d.SetAutoIncFieldName(u"CODIGO"_s);
    ComoUsuario(2);
    d.Append();
    d.FieldByName(u"NOME_CONTA"_s).SetAsString(u"Conta Movimento"_s);
    // BANCO stores the code 1. The history shows bank 1's name, which init restores.
    d.FieldByName(u"BANCO"_s).SetValue(1);
    d.FieldByName(u"AGENCIA"_s).SetAsString(u"0001"_s);
    QVERIFY2(d.ApplyUpdates(), qPrintable(d.LastError()));
    const qint64 codigo = d.FieldByName(u"CODIGO"_s).AsLargeInt();
    ComoUsuario(3);
    d.Edit();
    d.FieldByName(u"BANCO"_s).SetValue(2);
    // No Textos entry is given for STATUS, yet the test expects the words Ativo and Inativo for 1
    // and 0.
    d.FieldByName(u"STATUS"_s).SetValue(0);
    QVERIFY2(d.ApplyUpdates(), qPrintable(d.LastError()));

    // The captions a window would give; the bank is a search field there.
    const THistoricoApresentacao apresentacao{
        .Legendas = {{u"nome_conta"_s, u"Nome da Conta"_s}, {u"BANCO"_s, u"Banco"_s}},
        .Textos = {{u"CONTA_BANCARIA"_s, {{u"1"_s, u"Sim"_s}, {u"0"_s, u"Não"_s}}}}};
    auto leitor = TModelConnectionQueryRDW::New();
    const auto versoes = THistorico::Ler(*leitor, u"cad_contas"_s, codigo, apresentacao);
    QCOMPARE(versoes.size(), 2);
    QCOMPARE(versoes[0].Quem, u"Bruno Lima"_s);
    QCOMPARE(versoes[1].Quem, u"Ana Souza"_s);
    // Codes read as the names the windows show, coded columns as their words.
    QHash<QString, QPair<QString, QString>> mudou;
    for (const THistoricoCampo &c : versoes[0].Campos)
        mudou.insert(c.Campo, {c.De, c.Para});
    // Only BANCO and STATUS changed in the edit, so exactly two fields are listed.
    QCOMPARE(mudou.size(), 2);
    QCOMPARE(mudou.value(u"Banco"_s), qMakePair(u"BANCO DO BRASIL"_s, outroBanco));
    QCOMPARE(mudou.value(u"Status"_s), qMakePair(u"Ativo"_s, u"Inativo"_s));
    // Every field of the insert, none under its column's name; the user and
    // change-date columns are the version's who and when, not fields.
    QStringList legendas;
    for (const THistoricoValor &v : versoes[1].Registro)
        legendas.append(v.Campo);
    // "Código" has no caption in apresentacao; the test expects the CODIGO column under that word.
    QVERIFY2(legendas.contains(u"Nome da Conta"_s) && legendas.contains(u"Código"_s)
                 && legendas.contains(u"Conta bancaria"_s),
             qPrintable(legendas.join(u", "_s)));
    for (const QString &l : std::as_const(legendas))
        QVERIFY2(!l.contains(u'_') && l != l.toUpper() && !l.startsWith(u"Id usuario"_s)
                     && !l.startsWith(u"Data alteracao"_s),
                 qPrintable(l));
    // A lambda called at once, so conta can be const while found by a loop.
    const QString conta = [&] {
        for (const THistoricoValor &v : versoes[1].Registro)
            if (v.Campo == u"Conta bancaria"_s)
                return v.Valor;
        return QString();
    }();
    // The test never sets CONTA_BANCARIA, yet expects its value shown through the Textos map.
    QCOMPARE(conta, u"Não"_s);

    // The first version beside the current record: only what changed since
    // is marked.
    const THistoricoVersao *atual = THistorico::Atual(versoes);
    // While the row exists, Atual points into the list itself, at its newest version.
    QVERIFY(atual == &versoes[0]);
    QStringList diferentes;
    // Comparar pairs each field of the old version with the current one. Lines not marked
    // different must show equal texts.
    for (const THistoricoComparacao &l : THistorico::Comparar(versoes[1], atual)) {
        if (l.Diferente)
            diferentes.append(l.Campo + u':' + l.Versao + u'>' + l.Atual);
        else
            QCOMPARE(l.Versao, l.Atual);
    }
    diferentes.sort();
    QCOMPARE(diferentes, QStringList({u"Banco:BANCO DO BRASIL>"_s + outroBanco, u"Status:Ativo>Inativo"_s}));

    // Once deleted there is no current record: every field stands apart.
    d.SetDeleteStamp(u"ID_USUARIO"_s, 1);
    d.Delete();
    QVERIFY2(d.ApplyUpdates(), qPrintable(d.LastError()));
    const auto excluida = THistorico::Ler(*leitor, u"cad_contas"_s, codigo, apresentacao);
    QCOMPARE(excluida.first().Acao, THistoricoVersao::TAcao::Exclusao);
    // After a delete, Atual is null.
    QVERIFY(!THistorico::Atual(excluida));
    // With nullptr as the current record, every line is marked different and its current side is
    // empty.
    for (const THistoricoComparacao &l : THistorico::Comparar(excluida.last(), nullptr))
        QVERIFY(l.Diferente && l.Atual.isEmpty());
}

void TestHistorico::proposalCopyShowsAsInsertsByTheCopier()
{
    // Both the local cache and the session say user 2, so the copy is expected under Ana Souza.
    TLocalCache::Instance().SetItem(u"Login"_s, u"UserNameID"_s, u"2"_s);
    ComoUsuario(2);
    // Copies proposal 1 under the number "HIST-1" and returns the new proposal's id. A value above
    // 1 shows a new row was made.
    const int nova = TPropostaFactory::New()->SalvarComo()->IDPropostaPesquisa(1).NewNumeroProposta(u"HIST-1"_s).SalvarComo();
    QVERIFY(nova > 1);
    auto leitor = TModelConnectionQueryRDW::New();
    // The copy has a single insert, by the copier. Proposal 1's versions are not carried over.
    const auto versoes = THistorico::Ler(*leitor, u"proposta_comercial"_s, nova);
    QCOMPARE(versoes.size(), 1);
    QCOMPARE(versoes[0].Acao, THistoricoVersao::TAcao::Inclusao);
    QCOMPARE(versoes[0].Quem, u"Ana Souza"_s);
    const QString ponto = FStack->scalar(
        u"select min(CODIGO) from proposta_ponto_coleta where COD_PROPOSTA_COMERCIAL = %1"_s.arg(nova));
    // The copied proposal may have no collection points. Then min(CODIGO) is empty or "NULL" and
    // the check is skipped.
    if (!ponto.isEmpty() && ponto != u"NULL"_s) {
        const auto pontos = THistorico::Ler(*leitor, u"proposta_ponto_coleta"_s, ponto.toLongLong());
        QCOMPARE(pontos.size(), 1);
        QCOMPARE(pontos[0].Quem, u"Ana Souza"_s);
    }
}

void TestHistorico::historyTableMustBeABusinessTable()
{
    auto leitor = TModelConnectionQueryRDW::New();
    // Covers a name with a second SQL statement appended, a table not in the list and a table of
    // another schema. Each must be refused.
    for (const QString &nome : {u"cad_bancos; drop table cad_clientes"_s, u"verify"_s, u"mysql.user"_s}) {
        try {
            (void)THistorico::Ler(*leitor, nome, 1);
            // Reached only when Ler returns instead of throwing.
            QFAIL("a table outside the list must be refused");
        } catch (const ExceptionQuenlora &e) {
            // The message quotes the refused name verbatim, followed by a period.
            QCOMPARE(e.Mensagem(), u"Tabela sem histórico: "_s + nome + u'.');
        }
    }
}

void TestHistorico::upgradeScriptAddsHistoryKeepingTheRows()
{
    // A database of an earlier version: tables without history (and so
    // without the history partitions that came later).
    FStack->execSql(u"set session system_versioning_alter_history = KEEP; "
                    "alter table cad_matriz remove partitioning; alter table cad_matriz drop system versioning; "
                    "alter table cad_bancos remove partitioning; alter table cad_bancos drop system versioning"_s);
    // 'BASE TABLE' confirms versioning is gone; a versioned table reads 'SYSTEM VERSIONED'.
    QCOMPARE(FStack->scalar(u"select TABLE_TYPE from information_schema.TABLES where TABLE_SCHEMA = database() "
                            "and TABLE_NAME = 'cad_bancos'"_s),
             u"BASE TABLE"_s);
    // The rows as text, to compare after the migration.
    const QString antes = FStack->execSql(u"select * from cad_bancos order by CODIGO"_s);
    QFile script(FStack->sourceDir() + u"/migrations/0004-system-versioning.sql"_s);
    QVERIFY(script.open(QIODevice::ReadOnly));
    const QString sql = QString::fromUtf8(script.readAll());
    bool ok = false;
    // ok reports whether the whole script ran without error.
    FStack->execSql(sql, &ok);
    QVERIFY(ok);
    // Run again on an up-to-date database: nothing changes.
    FStack->execSql(sql, &ok);
    QVERIFY(ok);
    // Every table the history window reads keeps its history again (later
    // migrations may add versioned tables of their own).
    QCOMPARE(FStack->scalar(u"select count(*) from information_schema.TABLES where TABLE_SCHEMA = database() "
                            "and TABLE_TYPE = 'SYSTEM VERSIONED' and TABLE_NAME in ('%1')"_s
                                .arg(THistorico::Tabelas().join(u"', '"_s))),
             QString::number(THistorico::Tabelas().size()));
    QCOMPARE(FStack->execSql(u"select * from cad_bancos order by CODIGO"_s), antes);
    // The later migration puts their history in partitions of its own again.
    QFile particoes(FStack->sourceDir() + u"/migrations/0050-history-partitions.sql"_s);
    QVERIFY(particoes.open(QIODevice::ReadOnly));
    FStack->execSql(QString::fromUtf8(particoes.readAll()), &ok);
    QVERIFY(ok);
    // Both stripped tables count once each, so both are partitioned by SYSTEM_TIME again.
    QCOMPARE(FStack->scalar(u"select count(distinct TABLE_NAME) from information_schema.PARTITIONS where TABLE_SCHEMA = "
                            "database() and TABLE_NAME in ('cad_bancos', 'cad_matriz') and PARTITION_METHOD = 'SYSTEM_TIME'"_s),
             u"2"_s);

    auto query = Banco(2);
    query->DataSet().Edit();
    query->DataSet().FieldByName(u"banco"_s).SetAsString(u"BRADESCO S.A."_s);
    QVERIFY(query->DataSet().ApplyUpdates());
    auto leitor = TModelConnectionQueryRDW::New();
    // Bank 2 existed before history was added back. Its versions are expected as an insert and
    // then this edit.
    const auto versoes = THistorico::Ler(*leitor, u"cad_bancos"_s, 2);
    QCOMPARE(versoes.size(), 2);
    QCOMPARE(versoes[0].Acao, THistoricoVersao::TAcao::Alteracao);
    QCOMPARE(versoes[1].Acao, THistoricoVersao::TAcao::Inclusao);
}

// Builds the test program's main around TestHistorico, with a QCoreApplication.
QUENLORA_CORE_TEST_MAIN(TestHistorico, QCoreApplication)
#include "tst_historico.moc"
