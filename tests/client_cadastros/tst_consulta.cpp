/*
 * Tests the CEP and CNPJ look-ups against a local HTTP server whose base address the look-ups take
 * from the QUENLORA_BRASILAPI_URL environment variable. Each test registers a status and body for
 * a path, calls Buscar, then checks the paths the server recorded and either the filled getters or
 * the exception raised. The *_data functions list the cases that QFETCH reads in the matching
 * test. init clears the server's responses and the timeout variable, so nothing carries over
 * between tests. Every failure must start with one shared message prefix, contain the specific
 * cause and carry the look-up's class name.
 */
#include "TestBrasilApiServer.h"
#include "model/utils/consulta/TModelUtilsConsultaCEP.h"
#include "model/utils/consulta/TModelUtilsConsultaCNPJ.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTest>

using namespace Qt::StringLiterals;

// The CEP and CNPJ look-ups against a local server that answers like the
// public service.
class TestConsulta : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void cep_data();
    void cep();
    void cepFalha_data();
    void cepFalha();
    void cnpj_data();
    void cnpj();
    void cnpjFalha_data();
    void cnpjFalha();
    void tempoEsgotado();

private:
    // Built with the test object; initTestCase only checks that it is listening.
    TestBrasilApiServer FServer;
};

namespace {
// Shared start of every failure message from both look-ups.
const QString kPrefixo = u"Ocorreu um erro na chamada do serviço externo! Retorno do servidor: "_s;
}

void TestConsulta::initTestCase()
{
    QVERIFY(FServer.isListening());
    // Set once, before any look-up object is created, so every look-up goes to the local server.
    qputenv("QUENLORA_BRASILAPI_URL", FServer.Base().toUtf8());
}

void TestConsulta::init()
{
    FServer.Clear();
    // Removed so that only tempoEsgotado runs with the short timeout.
    qunsetenv("QUENLORA_BRASILAPI_TIMEOUT_MS");
}

void TestConsulta::cep_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("caminho");
    // All three spellings must turn into the same 8-digit path, e.g. " 01.001-000 " becomes
    // 01001000.
    QTest::newRow("digits") << u"01001000"_s << u"/api/cep/v2/01001000"_s;
    QTest::newRow("with hyphen") << u"01001-000"_s << u"/api/cep/v2/01001000"_s;
    QTest::newRow("dots, blanks") << u" 01.001-000 "_s << u"/api/cep/v2/01001000"_s;
}

void TestConsulta::cep()
{
    QFETCH(QString, digitado);
    QFETCH(QString, caminho);
    FServer.Set(caminho, 200, TestBrasilApiServer::Data(u"cep-v2.json"_s));

    auto consulta = TModelUtilsConsultaCEP::New();
    consulta->Buscar(digitado);

    // Exactly one request, and to the path built from the digits alone.
    QCOMPARE(FServer.Requests(), QStringList{caminho});
    QCOMPARE(consulta->Rua(), u"Praça da Sé"_s);
    QCOMPARE(consulta->Bairro(), u"Sé"_s);
    QCOMPARE(consulta->CEP(), u"01001000"_s);
    QCOMPARE(consulta->Cidade(), u"São Paulo"_s);
    QCOMPARE(consulta->UF(), u"SP"_s);
    // QString equality treats null and empty alike, so this accepts either.
    QCOMPARE(consulta->Complemento(), QString());
}

void TestConsulta::cepFalha_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("corpo");
    QTest::addColumn<bool>("requisita");
    QTest::addColumn<QString>("causa");

    QTest::newRow("not found") << u"99999-999"_s << 404 << TestBrasilApiServer::Data(u"cep-v2-404.json"_s) << true
                               << u"Todos os serviços de CEP retornaram erro."_s;
    QTest::newRow("rate limited") << u"01001000"_s << 429 << TestBrasilApiServer::Data(u"erro-429.json"_s) << true
                                  << u"Limite de requisições atingido"_s;
    // A body that is not JSON leaves only the HTTP status to report.
    QTest::newRow("upstream down, no JSON") << u"01001000"_s << 502 << QByteArray("<html>bad gateway</html>") << true
                                            << u"HTTP 502"_s;
    QTest::newRow("200 that is not JSON") << u"01001000"_s << 200 << QByteArray("ok") << true
                                          << u"formato inesperado"_s;
    // Rows with requisita false must be rejected before any request; "letters" has eight
    // characters but no digits.
    QTest::newRow("seven digits") << u"0100100"_s << 200 << QByteArray() << false << u"8 dígitos"_s;
    QTest::newRow("nine digits") << u"010010001"_s << 200 << QByteArray() << false << u"8 dígitos"_s;
    QTest::newRow("empty") << QString() << 200 << QByteArray() << false << u"8 dígitos"_s;
    QTest::newRow("letters") << u"abcdefgh"_s << 200 << QByteArray() << false << u"8 dígitos"_s;
}

void TestConsulta::cepFalha()
{
    QFETCH(QString, digitado);
    QFETCH(int, status);
    QFETCH(QByteArray, corpo);
    QFETCH(bool, requisita);
    QFETCH(QString, causa);
    const QString caminho = u"/api/cep/v2/"_s;
    // QString::remove changes digitado itself, so Buscar also receives the hyphen-free text, e.g.
    // 99999999.
    FServer.Set(caminho + digitado.remove(u'-'), status, corpo);

    auto consulta = TModelUtilsConsultaCEP::New();
    try {
        consulta->Buscar(digitado);
        QFAIL("the look-up did not fail");
    } catch (const ExceptionQuenlora &e) {
        QVERIFY2(e.Mensagem().startsWith(kPrefixo), qPrintable(e.Mensagem()));
        QVERIFY2(e.Mensagem().contains(causa), qPrintable(e.Mensagem()));
        QCOMPARE(e.ClassName(), u"TModelUtilsConsultaCEP"_s);
        QCOMPARE(e.UnitName(), u"Quenlora.Model.Utils.ConsultaCEP"_s);
    }
    // A rejected input must leave the server without requests.
    QCOMPARE(FServer.Requests().size(), requisita ? 1 : 0);
    // After a failure the getters stay empty.
    QCOMPARE(consulta->Rua(), QString());
    QCOMPARE(consulta->CEP(), QString());
}

void TestConsulta::cnpj_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QStringList>("esperado");   // the twelve getters in order

    QTest::newRow("formatted") << u"11.222.333/0001-81"_s << u"cnpj-v1.json"_s
                               << QStringList{u"AGUAS CLARAS MONITORAMENTO AMBIENTAL LTDA"_s, u"AGUAS CLARAS"_s,
                                              u"3132101234"_s, QString(), u"AVENIDA AFONSO PENA"_s, u"1500"_s,
                                              u"CENTRO"_s, u"30130010"_s, u"BELO HORIZONTE"_s, u"MG"_s,
                                              u"SALA 804"_s, u"11222333000181"_s};
    // Empty expected entries also match null fields, since QStringList compares elements with
    // QString equality.
    QTest::newRow("nulls and empties") << u"19131243000197"_s << u"cnpj-v1-nulos.json"_s
                                       << QStringList{u"LABORATORIO DE ENSAIOS PAULISTA LTDA"_s, QString(), QString(),
                                                      QString(), u"PAULISTA"_s, u"S/N"_s, QString(),
                                                      u"01310100"_s, u"SAO PAULO"_s, u"SP"_s, QString(),
                                                      u"19131243000197"_s};
}

void TestConsulta::cnpj()
{
    QFETCH(QString, digitado);
    QFETCH(QString, arquivo);
    QFETCH(QStringList, esperado);
    QString digitos = digitado;
    // Strips every non-digit, e.g. 11.222.333/0001-81 becomes 11222333000181, matching the path
    // the look-up must request.
    digitos.remove(QRegularExpression(u"[^0-9]"_s));
    const QString caminho = u"/api/cnpj/v1/"_s + digitos;
    FServer.Set(caminho, 200, TestBrasilApiServer::Data(arquivo));

    auto c = TModelUtilsConsultaCNPJ::New();
    c->Buscar(digitado);

    QCOMPARE(FServer.Requests(), QStringList{caminho});
    // Built in the same order as the esperado column, so one comparison checks all the getters.
    const QStringList obtido{c->RazaoSocial(), c->Fantasia(), c->Telefone(), c->Email(), c->Logradouro(),
                             c->Numero(), c->Bairro(), c->CEP(), c->Municipio(), c->UF(), c->Complemento(),
                             c->CNPJ()};
    QCOMPARE(obtido, esperado);
}

void TestConsulta::cnpjFalha_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("requisita");
    QTest::addColumn<QString>("causa");
    // The not-found message must include the 14 digits looked up.
    QTest::newRow("not found") << u"11222333000100"_s << 404 << true << u"CNPJ 11222333000100 não encontrado."_s;
    QTest::newRow("thirteen digits") << u"11.222.333/0001-8"_s << 200 << false << u"14 dígitos"_s;
    // A CPF leaves 11 digits, so it fails the 14-digit rule without a request.
    QTest::newRow("a CPF") << u"123.456.789-09"_s << 200 << false << u"14 dígitos"_s;
}

void TestConsulta::cnpjFalha()
{
    QFETCH(QString, digitado);
    QFETCH(int, status);
    QFETCH(bool, requisita);
    QFETCH(QString, causa);
    // The same response is registered for every row; only the not-found row's input reaches this
    // path.
    FServer.Set(u"/api/cnpj/v1/11222333000100"_s, status, TestBrasilApiServer::Data(u"cnpj-v1-404.json"_s));

    try {
        TModelUtilsConsultaCNPJ::New()->Buscar(digitado);
        QFAIL("the look-up did not fail");
    } catch (const ExceptionQuenlora &e) {
        QVERIFY2(e.Mensagem().startsWith(kPrefixo), qPrintable(e.Mensagem()));
        QVERIFY2(e.Mensagem().contains(causa), qPrintable(e.Mensagem()));
        QCOMPARE(e.ClassName(), u"TModelUtilsConsultaCNPJ"_s);
    }
    QCOMPARE(FServer.Requests().size(), requisita ? 1 : 0);
}

void TestConsulta::tempoEsgotado()
{
    // A service that never answers must not hold the window: the request
    // gives up after the configured time and says so.
    qputenv("QUENLORA_BRASILAPI_TIMEOUT_MS", "300");
    // The server accepts this path but never replies.
    FServer.Silent(u"/api/cep/v2/01001000"_s);
    try {
        TModelUtilsConsultaCEP::New()->Buscar(u"01001-000"_s);
        QFAIL("the look-up did not fail");
    } catch (const ExceptionQuenlora &e) {
        // The no-answer text must follow the shared prefix directly.
        QVERIFY2(e.Mensagem().startsWith(kPrefixo + u"o serviço não respondeu"_s), qPrintable(e.Mensagem()));
    }
}

int main(int argc, char *argv[])
{
    // Set before the tests run, so locale-dependent formatting in messages is Brazilian
    // Portuguese.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QCoreApplication app(argc, argv);
    TestConsulta tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_consulta.moc"
