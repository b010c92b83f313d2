/*
 * Tests the client utilities: the copier that saves a client under a new code together with its
 * engineer links, the copier of only the links, and the deleter of a client's links. Each test
 * checks the outcome by reading rows straight from the database through the shared test stack.
 * initTestCase configures the client once against a temporary directory and caches user 7 as the
 * login. init resets the database before every test and recreates user 7 and a session for that
 * user. Counts and query results come back as text, so the assertions compare strings such as "2"
 * or tab- and newline-separated rows.
 */
#include "ClientTestSupport.h"
#include "model/config/TLocalCache.h"
#include "model/connection/TModelSessao.h"
#include "model/utils/cliente/TModelUtilsClienteEngenheiro.h"
#include "model/utils/cliente/TModelUtilsClienteExcluir.h"
#include "model/utils/cliente/TModelUtilsClienteFactory.h"
#include "model/utils/cliente/TModelUtilsClienteSalvarComo.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Copying a client with its engineer links and removing the links, against
// the private database and service.
class TestClienteUtils : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void copiaClienteComEngenheiros();
    void copiaDeClienteInexistente();
    void copiaRecusadaNaoDeixaNada();
    void copiaDosEngenheirosParaOutroCliente();
    void excluirRemoveSoOsLinksDoCliente();

private:
    // Builds "select count(*) from <table> where <condition>" by concatenation and returns the
    // count as text; the default condition 1=1 counts every row.
    QString Contar(const QString &ATabela, const QString &AWhere = u"1=1"_s);
    // Points at the stack's single instance, which this class does not own; it is set in
    // initTestCase before any test uses it.
    QuenloraTestStack *FStack = nullptr;
    // Kept as a member so the directory, and the configuration written into it, lasts for every
    // test.
    QTemporaryDir FDir;
};

namespace {
// Columns that must match between a client and its copy; CODIGO and ID_USUARIO are left out
// because the copy gets its own values, and ID_USUARIO is checked on its own.
const QString kColunas = u"COD_INTERNO, NOME_DO_CLIENTE, NOME_FANTASIA, RAZAO_SOCIAL, CNPJ, INSCRICAO_ESTADUAL, "
                         "INSCRICAO_MUNICIPAL, CPF, PESSOA, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, CEP, CIDADE, UF, "
                         "TELEFONE, CELULAR, FAX, EMAIL, CONTATO"_s;
}

void TestClienteUtils::initTestCase()
{
    FStack = &QuenloraTestStack::instance();
    QVERIFY(FDir.isValid());
    QVERIFY(ConfigurarCliente(*FStack, FDir.path()));
    // The cached login ID is 7, the same code as the user inserted in init and the session opened
    // there.
    TLocalCache::Instance().SetItem(u"Login"_s, u"UserNameID"_s, u"7"_s);
}

void TestClienteUtils::init()
{
    // Qt calls init before each test function, so the reset, the user and the session are redone
    // for every test.
    FStack->resetDatabase();
    // The copier is the signed-in user: the service stamps the rows with it.
    FStack->execSql(u"insert ignore into cad_usuario (CODIGO, USUARIO, NOME_COMPLETO, STATUS) "
                    "values (7, 'carla', 'Carla Mendes', 1)"_s);
    TModelSessao::Definir(FStack->createSession(7, u"quenlora_gestor"_s));
}

QString TestClienteUtils::Contar(const QString &ATabela, const QString &AWhere)
{
    return FStack->scalar(u"select count(*) from "_s + ATabela + u" where "_s + AWhere);
}

void TestClienteUtils::copiaClienteComEngenheiros()
{
    // The highest code before the copy; if it is 4, the copy must get 5 or more and also become
    // the new highest.
    const QString antes = FStack->scalar(u"select max(CODIGO) from cad_clientes"_s);
    auto copia = TModelUtilsClienteFactory::New()->SalvarComo();
    // The setter returns a reference, so the source is set and the copy run in one chain;
    // IdNovoCliente is read only after SalvarComo.
    copia->IdClientePesquisa(u"1"_s).SalvarComo();

    const QString novo = QString::number(copia->IdNovoCliente());
    QVERIFY(novo.toLongLong() > antes.toLongLong());
    QCOMPARE(FStack->scalar(u"select max(CODIGO) from cad_clientes"_s), novo);
    // Same data, internal code included; the copy carries the user who made it.
    QCOMPARE(FStack->execSql(u"select "_s + kColunas + u" from cad_clientes where CODIGO = "_s + novo),
             FStack->execSql(u"select "_s + kColunas + u" from cad_clientes where CODIGO = 1"_s));
    QCOMPARE(FStack->scalar(u"select ID_USUARIO from cad_clientes where CODIGO = "_s + novo), u"7"_s);
    // Two links to the same engineers, in the source's order.
    QCOMPARE(FStack->execSql(u"select ID_ENGENHEIRO, NOME_ENGENHEIRO, ID_USUARIO from cad_clientes_engenheiro "
                             "where ID_CLIENTE = "_s + novo + u" order by CODIGO"_s),
             u"1\tEng. Ricardo Tavares\t7\n2\tEng.ª Patrícia Gomes\t7"_s);
    // The source still has its two links, so copying added links and did not move them.
    QCOMPARE(Contar(u"cad_clientes_engenheiro"_s, u"ID_CLIENTE = 1"_s), u"2"_s);
}

void TestClienteUtils::copiaDeClienteInexistente()
{
    const QString clientes = Contar(u"cad_clientes"_s);
    const QString links = Contar(u"cad_clientes_engenheiro"_s);
    auto copia = TModelUtilsClienteSalvarComo::New();
    copia->IdClientePesquisa(u"9999"_s).SalvarComo();
    // A missing source raises nothing here and leaves the new code at 0; the counts below show
    // nothing was written.
    QCOMPARE(copia->IdNovoCliente(), 0);
    QCOMPARE(Contar(u"cad_clientes"_s), clientes);
    QCOMPARE(Contar(u"cad_clientes_engenheiro"_s), links);
}

void TestClienteUtils::copiaRecusadaNaoDeixaNada()
{
    // The second link is refused by the database: the client copy and the
    // first link must go as well.
    FStack->execSql(u"alter table cad_clientes_engenheiro add constraint ck_teste check (ID_ENGENHEIRO <> 2 or ID_CLIENTE = 1 or ID_CLIENTE = 3)"_s);
    // Counted after the constraint is added, so only rows written by the copy could change them.
    const QString clientes = Contar(u"cad_clientes"_s);
    const QString links = Contar(u"cad_clientes_engenheiro"_s);
    try {
        TModelUtilsClienteSalvarComo::New()->IdClientePesquisa(u"1"_s).SalvarComo();
        // Reached only if SalvarComo returns normally.
        QFAIL("the copy was not refused");
    } catch (const ExceptionQuenlora &e) {
        // The refused statement is a link, so the message names the engineers.
        QVERIFY2(e.Mensagem().startsWith(u"Erro ao salvar o engenheiro. Retorno do servidor: "_s), qPrintable(e.Mensagem()));
        // The failure must be reported as a link error and not under the generic SQL text.
        QVERIFY2(!e.Mensagem().contains(u"Erro ao executar o SQL"_s), qPrintable(e.Mensagem()));
        // The exception is raised under the copier's class name even though the refused row is a
        // link.
        QCOMPARE(e.ClassName(), u"TModelUtilsClienteSalvarComo"_s);
    }
    // Equal counts mean neither the client row nor the first link survived.
    QCOMPARE(Contar(u"cad_clientes"_s), clientes);
    QCOMPARE(Contar(u"cad_clientes_engenheiro"_s), links);
}

void TestClienteUtils::copiaDosEngenheirosParaOutroCliente()
{
    auto links = TModelUtilsClienteEngenheiro::New();
    links->IdClientePesquisa(u"1"_s).IdNewCliente(u"4"_s).SalvarComo();
    QCOMPARE(FStack->execSql(u"select ID_ENGENHEIRO from cad_clientes_engenheiro where ID_CLIENTE = 4 order by CODIGO"_s),
             u"1\n2"_s);
    // A client with no links copies nothing and raises nothing.
    links->IdClientePesquisa(u"9999"_s).IdNewCliente(u"4"_s).SalvarComo();
    QCOMPARE(Contar(u"cad_clientes_engenheiro"_s, u"ID_CLIENTE = 4"_s), u"2"_s);
}

void TestClienteUtils::excluirRemoveSoOsLinksDoCliente()
{
    FStack->execSql(u"insert into cad_clientes_engenheiro (ID_CLIENTE, ID_ENGENHEIRO, NOME_ENGENHEIRO) values (3, 1, 'x'), (3, 3, 'y')"_s);
    // Three links after adding two means the seeded data already gives client 3 one link.
    QCOMPARE(Contar(u"cad_clientes_engenheiro"_s, u"ID_CLIENTE = 3"_s), u"3"_s);
    TModelUtilsClienteFactory::New()->Excluir()->IdCliente(u"3"_s).Excluir();
    QCOMPARE(Contar(u"cad_clientes_engenheiro"_s, u"ID_CLIENTE = 3"_s), u"0"_s);
    QCOMPARE(Contar(u"cad_clientes_engenheiro"_s, u"ID_CLIENTE = 1"_s), u"2"_s);
    // The client row itself is kept; only its links are gone.
    QCOMPARE(Contar(u"cad_clientes"_s, u"CODIGO = 3"_s), u"1"_s);
}

int main(int argc, char *argv[])
{
    // Set before any test runs, so anything formatted with the default locale uses Brazilian
    // Portuguese throughout.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QCoreApplication app(argc, argv);
    TestClienteUtils tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_cliente_utils.moc"
