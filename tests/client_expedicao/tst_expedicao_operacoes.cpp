/*
 * Exercises the dispatch operations handed out by TModelFactory (removal, status update, asset
 * check-in, asset use flag) and the dispatch and dispatch-asset entities directly on the private
 * database, with no windows. Tests read back what was written through Sql and Um. Failure cases
 * install a refusal with Gatilho and take the raised exception from Levantada. They then compare a
 * Fotografia snapshot taken before with one taken after, so a partial write shows. init restores
 * the saved demo rows and a fresh message recorder. cleanup removes any refusal, so none reaches
 * the next test.
 */
#include "model/data/TDataSet.h"
#include "model/data/TField.h"
#include "model/entities/IModelEntidade.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "model/utils/expedicao/iModelUtilsExpedicao.h"

#include "ExpedicaoTestSupport.h"

#include <QCoreApplication>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

// The text carried by the refusals Gatilho installs; every failure test expects the operation's
// message to end with it.
const QString kRecusa = u"falha provocada"_s;

} // namespace

// The dispatch operations and the dispatch entities against the private
// database: what each writes, that the flags of requests and assets move
// with their rows, and that a refusal at any step leaves everything as it
// was.
class TestExpedicaoOperacoes : public TTesteCliente {
    Q_OBJECT
public:
    TestExpedicaoOperacoes() : TTesteCliente(TabelasExpedicao()) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void excluirExpedicao_data();
    void excluirExpedicao();
    void excluirPelaEntidade();
    void falhaNaExclusaoNaoMudaNada_data();
    void falhaNaExclusaoNaoMudaNada();

    void novaExpedicaoMarcaASolicitacao();
    void trocarSolicitacaoMoveAsMarcas();
    void falhaAoSalvarExpedicaoNaoMudaNada_data();
    void falhaAoSalvarExpedicaoNaoMudaNada();
    void edicaoConcorrenteDaExpedicao();

    void patrimonioEntraESaiDeUso();
    void mesmoPatrimonioEmDuasJanelas();
    void falhaAoSalvarPatrimonioNaoMudaNada_data();
    void falhaAoSalvarPatrimonioNaoMudaNada();

    void retornoUmaVezSo();
    void retornosConcorrentesDevolvemUmaVez();
    void finalizarEAtualizarPatrimonio();
    void falhasComOsTextosDaOperacao();

private:
    // A dispatch of request ASolicitacao with one asset row per code of
    // APatrimonios (asset marked in use); returns its code.
    int CriarExpedicao(int ASolicitacao, const QList<int> &APatrimonios);

    // Captures the messages raised, such as the entity's delete question, for the checks.
    std::unique_ptr<TGravadorMensagens> FGravador;
};

void TestExpedicaoOperacoes::initTestCase()
{
    QVERIFY(IniciarPilha());
    // Two more free assets, so that a dispatch can take three.
    FStack->execSql(u"insert into cad_patrimonio (CODIGO, COD_INTERNO, SERIE, OBJETO, CATEGORIA, EMUSO, STATUS) values "
                    "(5, 'PAT-005', 'TURB-2100Q', 'Turbidímetro portátil', 'Medição em campo', 0, 1), "
                    "(6, 'PAT-006', 'COOL-12', 'Caixa térmica 12 L', 'Preservação', 0, 1)"_s);
    // The tables are saved after the extra assets are added, so RestaurarTabelas brings those
    // assets back before each test.
    GuardarTabelas();
}

void TestExpedicaoOperacoes::init()
{
    RestaurarTabelas();
    FGravador = std::make_unique<TGravadorMensagens>();
}

void TestExpedicaoOperacoes::cleanup()
{
    // Refusals are removed after every test, pass or fail; one left in place would refuse the next
    // test's writes.
    RemoverGatilhos();
    FGravador.reset();
}

int TestExpedicaoOperacoes::CriarExpedicao(int ASolicitacao, const QList<int> &APatrimonios)
{
    // The dispatch copies the number and client from the request row and takes employee 1, status
    // 1 and user 1. The request is marked in collection in the same batch.
    FStack->execSql(u"insert into expedicao_saida (COD_SOLICITACAO, NUMERO_SOLICITACAO, COD_CLIENTE, FUNCIONARIO, "
                    "DATASAIDA, STATUS, USUARIO) select CODIGO, NUMERO_SOLICIT, SOLICIT_CLIENTE, 1, now(), 1, 1 "
                    "from solicitacao_ensaio where CODIGO = %1; update solicitacao_ensaio set EM_COLETA = 1 "
                    "where CODIGO = %1"_s.arg(ASolicitacao));
    // The dispatch was the last row inserted, so its code is the highest.
    const int codigo = Um(u"select max(CODIGO) from expedicao_saida"_s).toInt();
    // Each asset gets an open row (VOLTOU 0) and EMUSO 1, as the windows leave it.
    for (int patrimonio : APatrimonios)
        FStack->execSql(u"insert into expedicao_patrimonio (EXPEDICAO_SAIDA, PATRIMONIO, DATA_SAIDA, USUARIO_SAIDA, VOLTOU) "
                        "values (%1, %2, now(), 1, 0); update cad_patrimonio set EMUSO = 1 where CODIGO = %2"_s
                            .arg(codigo).arg(patrimonio));
    return codigo;
}

// ------------------------------------------------------------------ removal

void TestExpedicaoOperacoes::excluirExpedicao_data()
{
    QTest::addColumn<QList<int>>("patrimonios");
    QTest::newRow("tres patrimonios") << QList<int>{3, 4, 5};
    // Nothing to release: the request is freed and the row deleted all the same.
    QTest::newRow("nenhum patrimonio") << QList<int>{};
}

void TestExpedicaoOperacoes::excluirExpedicao()
{
    QFETCH(QList<int>, patrimonios);
    // Request 2 is the one the window test shows as free, so the new dispatch takes it.
    const int codigo = CriarExpedicao(2, patrimonios);
    auto excluir = TModelFactory::New()->Expedicao()->ExcluirExpedicao();
    // The operation takes the codes as strings, set by chained calls before Excluir.
    excluir->CodigoExpedicao(QString::number(codigo)).CodigoSolicitacao(u"2"_s).Excluir();

    // Removal deletes the dispatch and its asset rows, frees the request, and releases every asset
    // the dispatch held.
    QCOMPARE(Um(u"select count(*) from expedicao_saida where CODIGO = %1"_s.arg(codigo)), u"0"_s);
    QCOMPARE(Um(u"select count(*) from expedicao_patrimonio where EXPEDICAO_SAIDA = %1"_s.arg(codigo)), u"0"_s);
    QCOMPARE(Um(u"select EM_COLETA from solicitacao_ensaio where CODIGO = 2"_s), u"0"_s);
    QCOMPARE(Sql(u"select group_concat(EMUSO order by CODIGO) from cad_patrimonio where CODIGO in (3, 4, 5)"_s),
             u"0,0,0"_s);
    // The demo dispatch and its two assets are untouched.
    QCOMPARE(Sql(u"select group_concat(EMUSO order by CODIGO) from cad_patrimonio where CODIGO in (1, 2)"_s), u"1,1"_s);
    // Dispatch 1 keeps its two asset rows and request 1 stays in collection.
    QCOMPARE(Um(u"select count(*) from expedicao_patrimonio where EXPEDICAO_SAIDA = 1"_s), u"2"_s);
    QCOMPARE(Um(u"select EM_COLETA from solicitacao_ensaio where CODIGO = 1"_s), u"1"_s);
}

void TestExpedicaoOperacoes::excluirPelaEntidade()
{
    // A dispatch whose first asset came back and is out again with the demo
    // dispatch: removing it must not free that asset.
    const int codigo = CriarExpedicao(2, {3, 4});
    // Asset 3's row in this dispatch is marked back, and a new open row puts the asset out with
    // dispatch 1. Only the first statement uses %1.
    Sql(u"update expedicao_patrimonio set VOLTOU = 1 where EXPEDICAO_SAIDA = %1 and PATRIMONIO = 3; "
        "insert into expedicao_patrimonio (EXPEDICAO_SAIDA, PATRIMONIO, VOLTOU) values (1, 3, 0)"_s.arg(codigo));
    auto entidade = TModelFactory::New()->Entidade()->Expedicao();
    // The entity lists open dispatches matching any text, so the new dispatch is among them.
    entidade->Params(u"Consulta"_s, u"%"_s).Params(u"status"_s, u"1"_s).OpenParams().SetConfig();
    QVERIFY(entidade->DataSet().Locate(u"CODIGO"_s, codigo));
    // Delete asks for confirmation, which the recorder captures, and the row is removed after it.
    entidade->Delete();

    QCOMPARE(FGravador->Mensagens.size(), 1);
    QCOMPARE(FGravador->Mensagens.first().Question, u"Deseja realmente excluir este registro?"_s);
    QCOMPARE(Um(u"select count(*) from expedicao_saida where CODIGO = %1"_s.arg(codigo)), u"0"_s);
    QCOMPARE(Um(u"select count(*) from expedicao_patrimonio where EXPEDICAO_SAIDA = %1"_s.arg(codigo)), u"0"_s);
    QCOMPARE(Um(u"select EM_COLETA from solicitacao_ensaio where CODIGO = 2"_s), u"0"_s);
    // Asset 3 stays in use because of its open row with dispatch 1, while asset 4, out only with
    // the removed dispatch, is freed.
    QCOMPARE(Um(u"select EMUSO from cad_patrimonio where CODIGO = 3"_s), u"1"_s);
    QCOMPARE(Um(u"select EMUSO from cad_patrimonio where CODIGO = 4"_s), u"0"_s);
    // The list was read again: the removed dispatch is gone from it.
    QVERIFY(!entidade->DataSet().Locate(u"CODIGO"_s, codigo));
}

void TestExpedicaoOperacoes::falhaNaExclusaoNaoMudaNada_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("momento");
    QTest::addColumn<QString>("condicao");
    QTest::addColumn<QString>("prefixo");
    // Each row refuses one step of the removal: releasing asset 4, deleting asset 5's row, freeing
    // request 2, deleting the dispatch. prefixo is the text the operation puts before the refusal.
    const QString patrimonios = u"Erro ao tentar excluir os Patrimônios. Retorno do servidor: "_s;
    QTest::newRow("liberar o segundo patrimonio") << u"cad_patrimonio"_s << u"update"_s << u"OLD.CODIGO = 4"_s
                                                  << patrimonios;
    QTest::newRow("apagar a terceira linha") << u"expedicao_patrimonio"_s << u"delete"_s << u"OLD.PATRIMONIO = 5"_s
                                             << patrimonios;
    QTest::newRow("liberar a solicitacao") << u"solicitacao_ensaio"_s << u"update"_s << u"OLD.CODIGO = 2"_s
                                           << u"Erro ao atualizar o status solicitação. Retorno do servidor: "_s;
    QTest::newRow("apagar a expedicao") << u"expedicao_saida"_s << u"delete"_s << u"1 = 1"_s
                                        << u"Erro ao salvar o registro:\r"_s;
}

void TestExpedicaoOperacoes::falhaNaExclusaoNaoMudaNada()
{
    QFETCH(QString, tabela);
    QFETCH(QString, momento);
    QFETCH(QString, condicao);
    QFETCH(QString, prefixo);
    const int codigo = CriarExpedicao(2, {3, 4, 5});
    const QString antes = Fotografia();
    Gatilho(tabela, momento, condicao);

    const ExceptionQuenlora e = Levantada([&] {
        TModelFactory::New()->Expedicao()->ExcluirExpedicao()
            ->CodigoExpedicao(QString::number(codigo)).CodigoSolicitacao(u"2"_s).Excluir();
    });
    QCOMPARE(e.Mensagem(), prefixo + kRecusa);
    // Every step's failure names the same class and unit.
    QCOMPARE(e.ClassName(), u"TModelUtilsExcluirExpedicao"_s);
    QCOMPARE(e.UnitName(), u"Quenlora.Model.Utils.Expedicao.Excluir"_s);
    // Equal snapshots show that the steps before the refused one were not kept either.
    QCOMPARE(Fotografia(), antes);
}

// ------------------------------------------------------------------ dispatch entity

void TestExpedicaoOperacoes::novaExpedicaoMarcaASolicitacao()
{
    auto entidade = TModelFactory::New()->Entidade()->Expedicao();
    entidade->Params(u"Consulta"_s, u"%"_s).Params(u"status"_s, u"1"_s).OpenParams().SetConfig();
    entidade->Insert();
    TDataSet &dados = entidade->DataSet();
    // USUARIO and DATACADASTRO are not set here; the checks below find them filled.
    dados.FieldByName(u"COD_SOLICITACAO"_s).SetAsInteger(2);
    dados.FieldByName(u"NUMERO_SOLICITACAO"_s).SetAsString(u"SE-0102/2025"_s);
    dados.FieldByName(u"FUNCIONARIO"_s).SetAsInteger(3);
    dados.FieldByName(u"STATUS"_s).SetAsInteger(1);
    // Post keeps the change in the dataset, and ApplyUpdates sends it to the database; the failure
    // tests below show the two apart.
    entidade->Post().ApplyUpdates();

    QCOMPARE(Sql(u"select COD_SOLICITACAO, FUNCIONARIO, STATUS, USUARIO from expedicao_saida where CODIGO = %1"_s
                     .arg(dados.FieldByName(u"CODIGO"_s).AsInteger())),
             u"2\t3\t1\t1"_s);
    // Applying the new row also marks its request in collection and stamps the request's
    // DATA_ALTERACAO.
    QCOMPARE(Um(u"select EM_COLETA from solicitacao_ensaio where CODIGO = 2"_s), u"1"_s);
    QVERIFY(!Um(u"select DATA_ALTERACAO from solicitacao_ensaio where CODIGO = 2"_s).isEmpty());
    // The batch that carried the flag answered with the row as written: the
    // database's default is there and no refresh is needed.
    QVERIFY(!dados.FieldByName(u"DATACADASTRO"_s).IsNull());
    QVERIFY(dados.TakeFreshFromApply());
}

void TestExpedicaoOperacoes::trocarSolicitacaoMoveAsMarcas()
{
    auto entidade = TModelFactory::New()->Entidade()->Expedicao();
    entidade->Params(u"Consulta"_s, u"%"_s).Params(u"status"_s, u"1"_s).OpenParams().SetConfig();
    QVERIFY(entidade->DataSet().Locate(u"CODIGO"_s, 1));
    entidade->Edit();
    // Moves demo dispatch 1 from request 1 to request 3.
    entidade->DataSet().FieldByName(u"COD_SOLICITACAO"_s).SetAsInteger(3);
    entidade->Post().ApplyUpdates();

    // Request 1 is freed and request 3 marked, while request 2 stays free.
    QCOMPARE(Sql(u"select CODIGO, EM_COLETA from solicitacao_ensaio order by CODIGO"_s),
             u"1\t0\n2\t0\n3\t1"_s);
    QCOMPARE(Um(u"select COD_SOLICITACAO from expedicao_saida where CODIGO = 1"_s), u"3"_s);

    // Saved again without a change of request: the flags stay.
    entidade->Edit();
    entidade->DataSet().FieldByName(u"OBS"_s).SetAsString(u"Outra observação"_s);
    entidade->Post().ApplyUpdates();
    QCOMPARE(Sql(u"select CODIGO, EM_COLETA from solicitacao_ensaio order by CODIGO"_s),
             u"1\t0\n2\t0\n3\t1"_s);
}

void TestExpedicaoOperacoes::falhaAoSalvarExpedicaoNaoMudaNada_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("condicao");
    // The row is refused: no flag may move. A flag is refused: the row may
    // not change either.
    QTest::newRow("linha recusada") << u"expedicao_saida"_s << u"1 = 1"_s;
    QTest::newRow("solicitacao antiga recusada") << u"solicitacao_ensaio"_s << u"OLD.CODIGO = 1"_s;
    // Each case refuses updates of one table, under a condition that picks which rows.
    QTest::newRow("solicitacao nova recusada") << u"solicitacao_ensaio"_s << u"OLD.CODIGO = 2"_s;
}

void TestExpedicaoOperacoes::falhaAoSalvarExpedicaoNaoMudaNada()
{
    QFETCH(QString, tabela);
    QFETCH(QString, condicao);
    const QString antes = Fotografia();
    // Only update events are refused, since this edit touches all three rows by update.
    Gatilho(tabela, u"update"_s, condicao);

    auto entidade = TModelFactory::New()->Entidade()->Expedicao();
    entidade->Params(u"Consulta"_s, u"%"_s).Params(u"status"_s, u"1"_s).OpenParams().SetConfig();
    QVERIFY(entidade->DataSet().Locate(u"CODIGO"_s, 1));
    entidade->Edit();
    // Moves dispatch 1 from request 1 to request 2, which needs the dispatch row and both flags
    // written.
    entidade->DataSet().FieldByName(u"COD_SOLICITACAO"_s).SetAsInteger(2);
    entidade->Post();
    const ExceptionQuenlora e = Levantada([&] { entidade->ApplyUpdates(); });
    // Whichever table refused, the message is the same record-save text.
    QCOMPARE(e.Mensagem(), u"Erro ao salvar o registro:\r"_s + kRecusa);
    QCOMPARE(Fotografia(), antes);

    // Saving again once the cause is gone sends the row and both flags.
    RemoverPrimeiroGatilho();
    entidade->ApplyUpdates();
    QCOMPARE(Sql(u"select CODIGO, EM_COLETA from solicitacao_ensaio order by CODIGO"_s),
             u"1\t0\n2\t1\n3\t0"_s);
    QCOMPARE(Um(u"select COD_SOLICITACAO from expedicao_saida where CODIGO = 1"_s), u"2"_s);
}

void TestExpedicaoOperacoes::edicaoConcorrenteDaExpedicao()
{
    auto entidade = TModelFactory::New()->Entidade()->Expedicao();
    entidade->Params(u"Consulta"_s, u"%"_s).Params(u"status"_s, u"1"_s).OpenParams().SetConfig();
    TDataSet &dados = entidade->DataSet();
    QVERIFY(dados.Locate(u"CODIGO"_s, 1));
    entidade->Edit();
    dados.FieldByName(u"COD_SOLICITACAO"_s).SetAsInteger(2);
    dados.FieldByName(u"OBS"_s).SetAsString(u"Minha observação"_s);
    entidade->Post();
    // Flags before the save, to compare with after the refused save.
    const QString antes = Sql(u"select CODIGO, EM_COLETA from solicitacao_ensaio order by CODIGO"_s);
    // Another user changes the same dispatch's note meanwhile.
    Sql(u"update expedicao_saida set OBS = 'Outra mão' where CODIGO = 1"_s);

    // The save is refused because the row changed in the database after the entity read it.
    const ExceptionQuenlora e = Levantada([&] { entidade->ApplyUpdates(); });
    QVERIFY2(e.Mensagem().contains(u"alterado por outro usuário desde que foi aberto"_s), qPrintable(e.Mensagem()));
    // Nothing written, flags included; the row stays in the list, showing
    // what the other user saved.
    QCOMPARE(Sql(u"select CODIGO, EM_COLETA from solicitacao_ensaio order by CODIGO"_s), antes);
    QCOMPARE(Um(u"select concat(COD_SOLICITACAO, '/', OBS) from expedicao_saida where CODIGO = 1"_s), u"1/Outra mão"_s);
    // After the refusal, the dataset holds the row as the other user left it, and the local
    // request change is gone.
    QVERIFY(dados.Locate(u"CODIGO"_s, 1));
    QCOMPARE(dados.FieldByName(u"OBS"_s).AsString(), u"Outra mão"_s);
    QCOMPARE(dados.FieldByName(u"COD_SOLICITACAO"_s).AsInteger(), 1);
}

// ------------------------------------------------------------------ asset entity

void TestExpedicaoOperacoes::patrimonioEntraESaiDeUso()
{
    auto entidade = TModelFactory::New()->Entidade()->ExpedicaoPatrimonio();
    const auto abrir = [&] {
        // Consulta 1 selects dispatch 1's asset rows, and the Serie pattern %% matches every
        // serial.
        entidade->Params(u"Consulta"_s, u"1"_s).Params(u"Serie"_s, u"%%"_s).OpenParams().SetConfig();
    };
    abrir();
    // Dispatch 1 starts with its two demo assets.
    QCOMPARE(entidade->DataSet().RecordCount(), 2);

    // Added: in use.
    entidade->Insert();
    TDataSet &dados = entidade->DataSet();
    dados.FieldByName(u"EXPEDICAO_SAIDA"_s).SetAsInteger(1);
    dados.FieldByName(u"PATRIMONIO"_s).SetAsInteger(3);
    // Refresh and SetConfig read the list again, so the count includes the new row.
    entidade->Post().ApplyUpdates().Refresh().SetConfig();
    QCOMPARE(Um(u"select EMUSO from cad_patrimonio where CODIGO = 3"_s), u"1"_s);
    QCOMPARE(dados.RecordCount(), 3);

    // Moved to another asset: the old one is free, the new one in use.
    QVERIFY(dados.Locate(u"PATRIMONIO"_s, 3));
    entidade->Edit();
    dados.FieldByName(u"PATRIMONIO"_s).SetAsInteger(4);
    entidade->Post().ApplyUpdates().Refresh().SetConfig();
    // Changing the asset of a row frees the old asset and marks the new one in the same save.
    QCOMPARE(Sql(u"select group_concat(EMUSO order by CODIGO) from cad_patrimonio where CODIGO in (3, 4)"_s), u"0,1"_s);

    // Deleted: free again.
    QVERIFY(dados.Locate(u"PATRIMONIO"_s, 4));
    // On this entity, Delete writes at once, with no ApplyUpdates, and frees the asset.
    entidade->Delete();
    QCOMPARE(Um(u"select EMUSO from cad_patrimonio where CODIGO = 4"_s), u"0"_s);
    QCOMPARE(Um(u"select count(*) from expedicao_patrimonio where PATRIMONIO = 4"_s), u"0"_s);

    // A row already back whose asset is out elsewhere: deleting it leaves
    // that asset in use.
    Sql(u"update expedicao_patrimonio set VOLTOU = 1 where EXPEDICAO_SAIDA = 1 and PATRIMONIO = 2"_s);
    abrir();
    QVERIFY(dados.Locate(u"PATRIMONIO"_s, 2));
    entidade->Delete();
    // Asset 2 stays in use because the deleted row was already back.
    QCOMPARE(Um(u"select EMUSO from cad_patrimonio where CODIGO = 2"_s), u"1"_s);
    QCOMPARE(Um(u"select count(*) from expedicao_patrimonio where PATRIMONIO = 2"_s), u"0"_s);
}

void TestExpedicaoOperacoes::mesmoPatrimonioEmDuasJanelas()
{
    // Two users, each with the free asset 3 picked for a dispatch.
    QList<std::shared_ptr<IModelEntidade>> janelas;
    // Each entity holds its own pending pick of asset 3 for dispatch 1, posted but not yet sent.
    for (int i = 0; i < 2; ++i) {
        auto entidade = TModelFactory::New()->Entidade()->ExpedicaoPatrimonio();
        entidade->Params(u"Consulta"_s, u"1"_s).Params(u"Serie"_s, u"%%"_s).OpenParams().SetConfig();
        entidade->Insert();
        entidade->DataSet().FieldByName(u"EXPEDICAO_SAIDA"_s).SetAsInteger(1);
        entidade->DataSet().FieldByName(u"PATRIMONIO"_s).SetAsInteger(3);
        entidade->Post();
        janelas.append(entidade);
    }
    // The first save takes asset 3. The second, still holding the same pick, is refused by the
    // in-use check.
    janelas[0]->ApplyUpdates();
    const ExceptionQuenlora e = Levantada([&] { janelas[1]->ApplyUpdates(); });
    QCOMPARE(e.Mensagem(), u"Erro ao salvar o registro:\rO patrimônio escolhido já está em uso em outra expedição."_s);
    // Only the first row exists, and the asset stays in use.
    QCOMPARE(Um(u"select count(*) from expedicao_patrimonio where PATRIMONIO = 3"_s), u"1"_s);
    QCOMPARE(Um(u"select EMUSO from cad_patrimonio where CODIGO = 3"_s), u"1"_s);

    // The second user picks another asset and saves again: the first
    // user's asset stays out, the new one goes out.
    janelas[1]->Edit();
    janelas[1]->DataSet().FieldByName(u"PATRIMONIO"_s).SetAsInteger(4);
    // The refused entity still holds its pending row, so it is edited and applied again.
    janelas[1]->Post().ApplyUpdates();
    QCOMPARE(Sql(u"select group_concat(EMUSO order by CODIGO) from cad_patrimonio where CODIGO in (3, 4)"_s), u"1,1"_s);
    QCOMPARE(Sql(u"select PATRIMONIO from expedicao_patrimonio where PATRIMONIO in (3, 4) order by PATRIMONIO"_s),
             u"3\n4"_s);
}

void TestExpedicaoOperacoes::falhaAoSalvarPatrimonioNaoMudaNada_data()
{
    // Each operation on a row is refused either at the row itself or at the asset flag it moves.
    QTest::addColumn<QString>("operacao");
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("momento");
    QTest::newRow("incluir: linha recusada") << u"incluir"_s << u"expedicao_patrimonio"_s << u"insert"_s;
    QTest::newRow("incluir: patrimonio recusado") << u"incluir"_s << u"cad_patrimonio"_s << u"update"_s;
    QTest::newRow("trocar: linha recusada") << u"trocar"_s << u"expedicao_patrimonio"_s << u"update"_s;
    QTest::newRow("trocar: patrimonio recusado") << u"trocar"_s << u"cad_patrimonio"_s << u"update"_s;
    QTest::newRow("excluir: linha recusada") << u"excluir"_s << u"expedicao_patrimonio"_s << u"delete"_s;
    QTest::newRow("excluir: patrimonio recusado") << u"excluir"_s << u"cad_patrimonio"_s << u"update"_s;
}

void TestExpedicaoOperacoes::falhaAoSalvarPatrimonioNaoMudaNada()
{
    QFETCH(QString, operacao);
    QFETCH(QString, tabela);
    QFETCH(QString, momento);
    auto entidade = TModelFactory::New()->Entidade()->ExpedicaoPatrimonio();
    entidade->Params(u"Consulta"_s, u"1"_s).Params(u"Serie"_s, u"%%"_s).OpenParams().SetConfig();
    TDataSet &dados = entidade->DataSet();
    const QString antes = Fotografia();
    // Condition 1 = 1 refuses every row for that table and event.
    Gatilho(tabela, momento, u"1 = 1"_s);

    const ExceptionQuenlora e = Levantada([&] {
        if (operacao == u"incluir"_s) {
            entidade->Insert();
            dados.FieldByName(u"EXPEDICAO_SAIDA"_s).SetAsInteger(1);
            dados.FieldByName(u"PATRIMONIO"_s).SetAsInteger(3);
            entidade->Post().ApplyUpdates();
        } else if (operacao == u"trocar"_s) {
            // trocar edits the current row to asset 3.
            entidade->Edit();
            dados.FieldByName(u"PATRIMONIO"_s).SetAsInteger(3);
            entidade->Post().ApplyUpdates();
        } else {
            // excluir deletes the current row; Delete writes at once, so it needs no ApplyUpdates.
            entidade->Delete();
        }
    });
    // Whatever was refused, the message has the record-save prefix and ends with the refusal text.
    QVERIFY2(e.Mensagem().startsWith(u"Erro ao salvar o registro:\r"_s), qPrintable(e.Mensagem()));
    QVERIFY2(e.Mensagem().endsWith(kRecusa), qPrintable(e.Mensagem()));
    // Neither the row nor the asset flag changed.
    QCOMPARE(Fotografia(), antes);
}

// ------------------------------------------------------------------ return, finalization

void TestExpedicaoOperacoes::retornoUmaVezSo()
{
    auto retorno = TModelFactory::New()->Expedicao()->RetornoPatrimonio();
    // The row of asset 1 in demo dispatch 1.
    const QString linha = Um(u"select CODIGO from expedicao_patrimonio where EXPEDICAO_SAIDA = 1 and PATRIMONIO = 1"_s);
    // Retornar returns true when it checks the row in.
    QVERIFY(retorno->CodigoPatrimonioExpedicao(linha).Retornar());
    QCOMPARE(Sql(u"select VOLTOU, USUARIO_ENTRADA, DATA_ENTRADA is not null from expedicao_patrimonio where CODIGO = %1"_s
                     .arg(linha)),
             u"1\t1\t1"_s);
    // The check-in frees the asset.
    QCOMPARE(Um(u"select EMUSO from cad_patrimonio where CODIGO = 1"_s), u"0"_s);
    const QString entrada = Um(u"select DATA_ENTRADA from expedicao_patrimonio where CODIGO = %1"_s.arg(linha));

    // The asset goes out again with another dispatch; a late check-in of the
    // old row changes nothing.
    Sql(u"update cad_patrimonio set EMUSO = 1 where CODIGO = 1; update expedicao_patrimonio set DATA_ENTRADA = "
        "DATA_ENTRADA - interval 1 hour where CODIGO = %1"_s.arg(linha));
    const QString depois = Fotografia();
    // The row is already back, so this check-in returns false.
    QVERIFY(!retorno->CodigoPatrimonioExpedicao(linha).Retornar());
    // Nothing written: the asset stays in use and the return keeps its time.
    QCOMPARE(Fotografia(), depois);
    // The time was read before the shift, confirming that the first check-in stamped one.
    QVERIFY(!entrada.isEmpty());
}

void TestExpedicaoOperacoes::retornosConcorrentesDevolvemUmaVez()
{
    // Each update of the row waits a little, so that the second check-in
    // arrives while the first one holds the row.
    Gatilho(u"expedicao_patrimonio"_s, u"update"_s, u"1 = 1"_s, u"do sleep(0.4)"_s);
    const QString linha = Um(u"select CODIGO from expedicao_patrimonio where EXPEDICAO_SAIDA = 1 and PATRIMONIO = 2"_s);
    // Each thread writes only its own slot, and the slots are read after both threads are joined.
    bool retornou[2] = {false, false};
    QString erros[2];
    QList<QThread *> threads;
    for (int i = 0; i < 2; ++i) {
        threads.append(QThread::create([&, i] {
            try {
                // Each thread calls TModelFactory::New() itself and checks in the same row.
                retornou[i] = TModelFactory::New()->Expedicao()->RetornoPatrimonio()
                                  ->CodigoPatrimonioExpedicao(linha).Retornar();
            } catch (const ExceptionQuenlora &e) {
                // Caught here, so the main thread can report the error after joining instead of it
                // escaping the thread.
                erros[i] = e.Mensagem();
            }
        }));
    }
    for (QThread *t : threads)
        t->start();
    for (QThread *t : threads) {
        // Waits up to a minute for each thread and deletes it once it has ended.
        QVERIFY(t->wait(60000));
        delete t;
    }
    QVERIFY2(erros[0].isEmpty() && erros[1].isEmpty(), qPrintable(erros[0] + erros[1]));
    // Exactly one check-in reports the return, and neither raised.
    QCOMPARE(int(retornou[0]) + int(retornou[1]), 1);
    QCOMPARE(Sql(u"select VOLTOU, USUARIO_ENTRADA from expedicao_patrimonio where CODIGO = %1"_s.arg(linha)), u"1\t1"_s);
    QCOMPARE(Um(u"select EMUSO from cad_patrimonio where CODIGO = 2"_s), u"0"_s);
}

void TestExpedicaoOperacoes::finalizarEAtualizarPatrimonio()
{
    auto fabrica = TModelFactory::New();
    // One instance of each operation, handed out again.
    QCOMPARE(fabrica->Expedicao()->UpdateExpedicao(), fabrica->Expedicao()->UpdateExpedicao());
    QCOMPARE(fabrica->Expedicao()->ExcluirExpedicao(), fabrica->Expedicao()->ExcluirExpedicao());
    QCOMPARE(fabrica->UpdatePatrimonio(), fabrica->UpdatePatrimonio());
    QCOMPARE(fabrica->Expedicao(), fabrica->Expedicao());

    // Status(false) finalizes dispatch 1: STATUS 0, the return user, a return time within the last
    // minute, and DATA_ALTERACAO set.
    fabrica->Expedicao()->UpdateExpedicao()->CodigoExpedicao(u"1"_s).Status(false).Update();
    QCOMPARE(Sql(u"select STATUS, USUARIO_RETORNO, timestampdiff(second, DATAHORARETORNO, now()) < 60, "
                 "DATA_ALTERACAO is not null from expedicao_saida where CODIGO = 1"_s),
             u"0\t1\t1\t1"_s);
    // The equipment is back: the request is released and may go out again.
    QCOMPARE(Um(u"select EM_COLETA from solicitacao_ensaio where CODIGO = 1"_s), u"0"_s);

    // UsoPatrimonio sets EMUSO either way, and stamps DATA_ALTERACAO.
    fabrica->UpdatePatrimonio()->IdPatrimonio(u"3"_s).UsoPatrimonio(true).Update();
    QCOMPARE(Sql(u"select EMUSO, DATA_ALTERACAO is not null from cad_patrimonio where CODIGO = 3"_s), u"1\t1"_s);
    fabrica->UpdatePatrimonio()->IdPatrimonio(u"3"_s).UsoPatrimonio(false).Update();
    QCOMPARE(Um(u"select EMUSO from cad_patrimonio where CODIGO = 3"_s), u"0"_s);
}

void TestExpedicaoOperacoes::falhasComOsTextosDaOperacao()
{
    // Both tables refuse every update; each operation below then raises its own text.
    Gatilho(u"expedicao_saida"_s, u"update"_s, u"1 = 1"_s);
    Gatilho(u"cad_patrimonio"_s, u"update"_s, u"1 = 1"_s);
    auto fabrica = TModelFactory::New();
    // Levantada returns the raised exception, and e is reassigned for each call.
    ExceptionQuenlora e = Levantada([&] {
        fabrica->Expedicao()->UpdateExpedicao()->CodigoExpedicao(u"1"_s).Status(false).Update();
    });
    QCOMPARE(e.Mensagem(), u"Erro ao atualizar solicitação. Retorno do servidor: "_s + kRecusa);
    QCOMPARE(e.ClassName(), u"TModelUtilsExpedicaoStatus"_s);
    e = Levantada([&] { fabrica->UpdatePatrimonio()->IdPatrimonio(u"3"_s).UsoPatrimonio(true).Update(); });
    QCOMPARE(e.Mensagem(), u"Erro ao atualizar o patrimônio. Retorno do servidor: "_s + kRecusa);
    QCOMPARE(e.ClassName(), u"TModelUtilsPatrimonioUpdate"_s);
    QCOMPARE(e.UnitName(), u"Quenlora.Model.Utils.Patrimonio"_s);
    const QString linha = Um(u"select CODIGO from expedicao_patrimonio where PATRIMONIO = 1"_s);
    // The check-in also updates cad_patrimonio, so that refusal comes with the asset message.
    e = Levantada([&] { fabrica->Expedicao()->RetornoPatrimonio()->CodigoPatrimonioExpedicao(linha).Retornar(); });
    QCOMPARE(e.Mensagem(), u"Erro ao atualizar o patrimônio. Retorno do servidor: "_s + kRecusa);
    // After the refused check-in, the row is still not back.
    QCOMPARE(Um(u"select VOLTOU from expedicao_patrimonio where CODIGO = %1"_s.arg(linha)), u"0"_s);
}

// Runs under QCoreApplication, since no widgets are needed.
QUENLORA_CLIENT_TEST_MAIN(TestExpedicaoOperacoes, QCoreApplication)
#include "tst_expedicao_operacoes.moc"
