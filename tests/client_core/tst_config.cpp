/*
 * Qt Test cases for the configuration layer: the character-by-character XOR cipher of
 * TModelCriptografia, the INI save and load of TModelConfiguracao, the ParseServiceAddresses
 * host-list parser, and the TLocalCache singleton. init gives each test a new temporary directory,
 * points the configuration folder at it and clears the cipher key variable, so no test sees
 * another test's files or key. Tests either write raw INI text with WriteAll and read it back
 * through Carregar, or save with Salvar and compare the raw file through ReadAll.
 */
#include "core/ExceptionQuenlora.h"
#include "model/config/ConfigPaths.h"
#include "model/config/TLocalCache.h"
#include "model/config/TModelConfiguracao.h"
#include "model/config/TModelCriptografia.h"
#include "model/connection/TModelConnectionClient.h"

#include "CoreTestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
// A file that cannot be opened reads as an empty string, so a missing file compares equal to
// QString().
QString ReadAll(const QString &APath)
{
    QFile f(APath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

void WriteAll(const QString &APath, const QByteArray &AData)
{
    QFile f(APath);
    // A failing QVERIFY here returns only from this helper; the calling test carries on.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(AData);
}
}

class TestConfig : public QObject {
    Q_OBJECT
private slots:
    void init();

    void cipherKnownValues_data();
    void cipherKnownValues();
    void cipherRoundTrip_data();
    void cipherRoundTrip();
    void cipherWideCharactersLoseHighByte();
    void decipherOddAndInvalidPairs_data();
    void decipherOddAndInvalidPairs();
    void cipherKeyFromEnvironment();

    void saveLoadRoundTrip();
    void savedFileIsPlainIni();
    void saveKeepsOtherLinesAndUpdatesInPlace();
    void loadMissingFileGivesEmptySettings();
    void loadUndoesPlainIniQuoting();
    void serviceAddresses_data();
    void serviceAddresses();
    void verificaPooler_data();
    void verificaPooler();
    void lembrarLogin_data();
    void lembrarLogin();
    void saveFailureRaises();
    void saveRefusesLineBreaks();

    void localCacheLoadOrCreate();

private:
    std::unique_ptr<QTemporaryDir> FDir;
    // The path lies inside the current test's temporary directory, so it is only valid after init
    // has run.
    QString IniPath() const { return FDir->filePath(u"appConfig.ini"_s); }
};

void TestConfig::init()
{
    // Replacing the pointer destroys the previous test's directory together with its files.
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
    QuenloraPaths::SetConfigDir(FDir->path());
    // With the variable unset, the built-in key applies unless a test sets another one.
    qunsetenv("QUENLORA_CIPHER_KEY");
}

void TestConfig::cipherKnownValues_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("hex");
    QTest::newRow("empty") << QString() << QString();
    // 'a' (0x61) ^ 'Q' (0x51) = 0x30; 'b' ^ 'u' = 0x17; 'c' ^ '3' = 0x50
    QTest::newRow("abc") << u"abc"_s << u"301750"_s;
    // Position 19 wraps to key position 0: '\0' ^ 'Q' = 0x51.
    QTest::newRow("wraps after nineteen") << QString(20, QChar(0)) << u"5175336e6c3072402d56336c6b72316e23313951"_s;
}

// Each row is checked both ways: enciphering gives the hex and deciphering the hex gives the plain
// text back.
void TestConfig::cipherKnownValues()
{
    QFETCH(QString, plain);
    QFETCH(QString, hex);
    auto cipher = TModelCriptografia::New();
    QCOMPARE(cipher->Cryptography(plain), hex);
    QCOMPARE(cipher->Decryption(hex), plain);
}

void TestConfig::cipherRoundTrip_data()
{
    QTest::addColumn<QString>("plain");
    QTest::newRow("ascii") << u"segredo123"_s;
    QTest::newRow("latin-1 accents") << u"ação çédula"_s;
    QTest::newRow("longer than key") << u"uma senha bem mais longa que a chave de dezenove"_s;
    QTest::newRow("symbols") << u"|=;[]\"' \t"_s;
}

// Each character becomes two lowercase hex digits, so "abc" gives six. Accented Latin-1 letters
// and texts longer than the key survive the round trip because each character fits in one byte.
void TestConfig::cipherRoundTrip()
{
    QFETCH(QString, plain);
    auto cipher = TModelCriptografia::New();
    const QString hex = cipher->Cryptography(plain);
    QCOMPARE(hex.size(), plain.size() * 2);
    QCOMPARE(hex, hex.toLower());
    QCOMPARE(cipher->Decryption(hex), plain);
}

void TestConfig::cipherWideCharactersLoseHighByte()
{
    auto cipher = TModelCriptografia::New();
    // U+20AC (euro sign) keeps only 0xAC.
    const QString back = cipher->Decryption(cipher->Cryptography(u"€1"_s));
    QVERIFY(back != u"€1"_s);
    // The digit, being a single byte, still comes back unchanged.
    QCOMPARE(back, QString(QChar(0xAC)) + u'1');
}

void TestConfig::decipherOddAndInvalidPairs_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("plain");
    // The odd last digit is ignored.
    QTest::newRow("odd length") << u"3017505"_s << u"abc"_s;
    // An invalid pair counts as 32: 32 ^ 'Q' (0x51) = 0x71 'q'.
    QTest::newRow("invalid pair") << u"zz17"_s << u"qb"_s;
    // Neither "-" nor "1" reads as a hex pair here, so the pair counts as 32 and deciphers to 'q',
    // just as "zz" does.
    QTest::newRow("sign is not hex") << u"-1"_s << u"q"_s;
    // Uppercase digits decode the same as lowercase, so "3017" gives "ab".
    QTest::newRow("upper-case hex reads") << u"3017"_s.toUpper() << u"ab"_s;
}

void TestConfig::decipherOddAndInvalidPairs()
{
    QFETCH(QString, hex);
    QFETCH(QString, plain);
    QCOMPARE(TModelCriptografia::New()->Decryption(hex), plain);
}

void TestConfig::cipherKeyFromEnvironment()
{
    // The replacement key has nineteen characters, the length the cipher accepts.
    const QString other = u"ABCDEFGHIJKLMNOPQRS"_s;
    qputenv("QUENLORA_CIPHER_KEY", other.toUtf8());
    QCOMPARE(TModelCriptografia::CipherKey(), other);
    // 'a' ^ 'A' = 0x20
    QCOMPARE(TModelCriptografia::New()->Cryptography(u"a"_s), u"20"_s);
    // A key of another length would break every stored password: refused.
    qputenv("QUENLORA_CIPHER_KEY", "short");
    // A key of any other length is ignored and the built-in key is used instead.
    QCOMPARE(TModelCriptografia::CipherKey(), u"Qu3nl0r@-V3lkr1n#19"_s);
    qunsetenv("QUENLORA_CIPHER_KEY");
}

void TestConfig::saveLoadRoundTrip()
{
    auto config = TModelConfiguracao::New(IniPath());
    // With no file on disk yet, VerificaConfig reports false.
    QVERIFY(!config->VerificaConfig());
    // Each setter returns the parameter object so the calls chain. End leads back to the
    // configuration, so Salvar can follow in the same expression.
    config->Params()
        .AuthOptions(u"rdwAOBasic"_s)
        .Compression(u"True"_s)
        .Encoding(u"esUtf8"_s)
        .GrantCodeEvent(u"GetCode"_s)
        .GrantTokenEvent(u"GrantToken"_s)
        .Key(u"/opt/chave.Key"_s)
        .Password(u"s3nh@ com espaço"_s)
        .PoolerName(u"quenlora"_s)
        .PoolerPort(u"8082"_s)
        .PoolerService(u"servidor.local"_s)
        .Token(u"tok"_s)
        .TokenType(u"rdwJWT"_s)
        .TokenEvent(u"GetToken"_s)
        .TokenRequestType(u"rdwtHeader"_s)
        .UserName(u"usuario"_s)
        .UserNameLogin(u"JOÃO"_s)
        .LembrarLogin(u"-1"_s)
        .End()
        .Salvar();
    QVERIFY(config->VerificaConfig());

    auto loaded = TModelConfiguracao::New(IniPath());
    loaded->Carregar();
    auto &p = loaded->Params();
    QCOMPARE(p.AuthOptions(), u"rdwAOBasic"_s);
    QCOMPARE(p.Compression(), u"True"_s);
    QCOMPARE(p.Encoding(), u"esUtf8"_s);
    QCOMPARE(p.GrantCodeEvent(), u"GetCode"_s);
    QCOMPARE(p.GrantTokenEvent(), u"GrantToken"_s);
    QCOMPARE(p.Key(), u"/opt/chave.Key"_s);
    // The password, with spaces and an accent, survives the save and load. It is stored
    // enciphered.
    QCOMPARE(p.Password(), u"s3nh@ com espaço"_s);
    QCOMPARE(p.PoolerName(), u"quenlora"_s);
    QCOMPARE(p.PoolerPort(), u"8082"_s);
    QCOMPARE(p.PoolerService(), u"servidor.local"_s);
    QCOMPARE(p.Token(), u"tok"_s);
    QCOMPARE(p.TokenType(), u"rdwJWT"_s);
    QCOMPARE(p.TokenEvent(), u"GetToken"_s);
    QCOMPARE(p.TokenRequestType(), u"rdwtHeader"_s);
    QCOMPARE(p.UserName(), u"usuario"_s);
    // UserNameLogin and LembrarLogin are kept in the LOGIN section, apart from the RDW keys.
    QCOMPARE(p.UserNameLogin(), u"JOÃO"_s);
    QCOMPARE(p.LembrarLogin(), u"-1"_s);
}

void TestConfig::savedFileIsPlainIni()
{
    auto config = TModelConfiguracao::New(IniPath());
    // Only three values are set. Every RDW key is still written, in a fixed order, empty when
    // unset.
    config->Params().PoolerService(u"host com espaço"_s).Password(u"abc"_s).UserNameLogin(u"JOSÉ"_s);
    config->Salvar();
    // The password "abc" is stored as its cipher hex, 301750, matching the known value above. The
    // spaces in the host are written without quotes, and LembrarLogin defaults to 0.
    const QString expected = u"[RDW]\n"
                             "AuthOptions=\n"
                             "Compression=\n"
                             "Encoding=\n"
                             "GrantCodeEvent=\n"
                             "GrantTokenEvent=\n"
                             "Key=\n"
                             "Password=301750\n"
                             "PoolerName=\n"
                             "PoolerPort=\n"
                             "PoolerService=host com espaço\n"
                             "Token=\n"
                             "TokenType=\n"
                             "TokenEvent=\n"
                             "TokenRequestType=\n"
                             "UserName=\n"
                             "\n"
                             "[LOGIN]\n"
                             "UserName=JOSÉ\n"
                             "LembrarLogin=0\n"_s;
    QCOMPARE(ReadAll(IniPath()), expected);
}

void TestConfig::saveKeepsOtherLinesAndUpdatesInPlace()
{
    // The file holds a comment line, an unrelated section, and lowercase section and key names.
    WriteAll(IniPath(), "; notas do suporte\n[Outro]\nX=1\n[rdw]\npoolerport=1\nExtra=sim\n");
    auto config = TModelConfiguracao::New(IniPath());
    config->Carregar();
    // Section and key names are matched without regard to case.
    QCOMPARE(config->Params().PoolerPort(), u"1"_s);
    config->Params().PoolerPort(u"9000"_s);
    config->Salvar();
    const QString text = ReadAll(IniPath());
    // Saving rewrites the existing line in place under the canonical key name. It keeps the
    // unknown key, the other section and the comment, in their order, and the count check shows no
    // second PoolerPort line was appended.
    QVERIFY(text.startsWith(u"; notas do suporte\n[Outro]\nX=1\n[rdw]\nPoolerPort=9000\nExtra=sim\n"_s));
    QCOMPARE(text.count(u"PoolerPort="_s), 1);
    auto again = TModelConfiguracao::New(IniPath());
    again->Carregar();
    QCOMPARE(again->Params().PoolerPort(), u"9000"_s);
}

void TestConfig::loadMissingFileGivesEmptySettings()
{
    auto config = TModelConfiguracao::New(IniPath());
    config->Params().PoolerName(u"antes"_s);
    config->Carregar();
    // Loading a missing file resets values set earlier instead of keeping them.
    QCOMPARE(config->Params().PoolerName(), QString());
    QCOMPARE(config->Params().Password(), QString());
    QCOMPARE(config->Params().LembrarLogin(), u"0"_s);
    QVERIFY(!config->VerificaConfig());
    QVERIFY(!config->VerificaPooler());
}

void TestConfig::loadUndoesPlainIniQuoting()
{
    // The file uses CRLF line ends, spaces around '=' and both double and single quotes. Loading
    // strips all of them.
    WriteAll(IniPath(), "\xEF\xBB\xBF[RDW]\r\nPoolerService = \"meu host\" \r\nPoolerName='q'\r\n");
    auto config = TModelConfiguracao::New(IniPath());
    config->Carregar();
    QCOMPARE(config->Params().PoolerService(), u"meu host"_s);
    QCOMPARE(config->Params().PoolerName(), u"q"_s);
}

// "PoolerService" names one service or several instances of it.
void TestConfig::serviceAddresses_data()
{
    // The default port 8082 is passed in by the test. Expected addresses are listed as host:port,
    // separated by single spaces.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // host:port each, as parsed
    QTest::addColumn<bool>("tls");
    QTest::newRow("one host") << u"192.168.0.10"_s << u"192.168.0.10:8082"_s << false;
    QTest::newRow("one host, https, trailing slash") << u"https://srv.lab/"_s << u"srv.lab:8082"_s << true;
    QTest::newRow("two, second with its port") << u"srv1.lab, srv2.lab:9000"_s << u"srv1.lab:8082 srv2.lab:9000"_s << false;
    // One https entry is enough to turn TLS on for the whole list.
    QTest::newRow("https on one turns it on") << u"http://a:1,https://b:2"_s << u"a:1 b:2"_s << true;
    // A bare IPv6 address is not split at its colons. Only the bracketed form can carry a port.
    QTest::newRow("bare IPv6 keeps its colons") << u"::1"_s << u"::1:8082"_s << false;
    QTest::newRow("bracketed IPv6 with port") << u"[::1]:9001, 10.0.0.2"_s << u"::1:9001 10.0.0.2:8082"_s << false;
    QTest::newRow("empty entries skipped") << u" , srv1 ,, "_s << u"srv1:8082"_s << false;
    QTest::newRow("nothing") << u"  "_s << u""_s << false;
}

void TestConfig::serviceAddresses()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(bool, tls);
    TConnectionSettings s;
    ParseServiceAddresses(text, 8082, &s);
    QStringList got;
    // A single host may be reported only through Host and Port with Services left empty, so both
    // forms are read.
    if (s.Services.isEmpty() && !s.Host.isEmpty())
        got << s.Host + u':' + QString::number(s.Port);
    for (const TServiceAddress &a : std::as_const(s.Services))
        got << a.Host + u':' + QString::number(a.Port);
    QCOMPARE(got.join(u' '), expected);
    QCOMPARE(s.UseTls, tls);
    // When Services is filled, Host and Port must mirror its first entry.
    if (!s.Services.isEmpty()) {
        QCOMPARE(s.Host, s.Services.first().Host);
        QCOMPARE(s.Port, s.Services.first().Port);
    }
}

void TestConfig::verificaPooler_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("expected");
    // VerificaPooler needs UserName, Password and PoolerName all non-empty in the RDW section.
    QTest::newRow("all three") << QByteArray("[RDW]\nUserName=u\nPassword=00\nPoolerName=p\n") << true;
    QTest::newRow("pooler name empty") << QByteArray("[RDW]\nUserName=u\nPassword=00\nPoolerName=\n") << false;
    QTest::newRow("user missing") << QByteArray("[RDW]\nPassword=00\nPoolerName=p\n") << false;
    // Tested enciphered: a one-digit text deciphers to nothing but is not empty.
    QTest::newRow("password raw text counts") << QByteArray("[RDW]\nUserName=u\nPassword=0\nPoolerName=p\n") << true;
    // The same keys under LOGIN do not count.
    QTest::newRow("keys in another section") << QByteArray("[LOGIN]\nUserName=u\nPassword=00\nPoolerName=p\n") << false;
}

void TestConfig::verificaPooler()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, expected);
    WriteAll(IniPath(), content);
    // No Carregar call is made: VerificaPooler reads the file by itself on a fresh object.
    QCOMPARE(TModelConfiguracao::New(IniPath())->VerificaPooler(), expected);
}

void TestConfig::lembrarLogin_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("expected");
    // Stored values are turned into "-1" or "0". Only "-1" and "True" mean yes; an unknown word or
    // an empty value means no.
    QTest::newRow("-1 is yes") << QByteArray("-1") << u"-1"_s;
    QTest::newRow("True is yes") << QByteArray("True") << u"-1"_s;
    QTest::newRow("0 is no") << QByteArray("0") << u"0"_s;
    QTest::newRow("not a boolean is no") << QByteArray("talvez") << u"0"_s;
    QTest::newRow("empty is no") << QByteArray() << u"0"_s;
}

void TestConfig::lembrarLogin()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, expected);
    WriteAll(IniPath(), "[LOGIN]\nLembrarLogin=" + stored + "\n");
    auto config = TModelConfiguracao::New(IniPath());
    config->Carregar();
    QCOMPARE(config->Params().LembrarLogin(), expected);
}

void TestConfig::saveFailureRaises()
{
    // The parent folders do not exist and are not created. Salvar throws an ExceptionQuenlora with
    // a message prefix and with class and unit names.
    auto config = TModelConfiguracao::New(FDir->filePath(u"nao/existe/appConfig.ini"_s));
    try {
        config->Salvar();
        QFAIL("Salvar into a missing folder must fail");
    } catch (const ExceptionQuenlora &e) {
        QVERIFY(e.Mensagem().startsWith(u"Erro ao salvar as configurações. "_s));
        QCOMPARE(e.ClassName(), u"TModelConfiguracao"_s);
        QCOMPARE(e.UnitName(), u"Quenlora.Model.Configuracoes"_s);
    }
}

void TestConfig::saveRefusesLineBreaks()
{
    WriteAll(IniPath(), "[RDW]\nPoolerName=antes\n");
    auto config = TModelConfiguracao::New(IniPath());
    config->Carregar();
    // A line break in a value would let it add lines of its own to the file, so Salvar throws
    // instead of writing.
    config->Params().PoolerName(u"a\nb=c"_s);
    QVERIFY_THROWS_EXCEPTION(ExceptionQuenlora, config->Salvar());
    // Nothing half-written: the old file is intact.
    QCOMPARE(ReadAll(IniPath()), u"[RDW]\nPoolerName=antes\n"_s);
}

void TestConfig::localCacheLoadOrCreate()
{
    // The cache is a process-wide singleton. It is cleared at the start and at the end so its
    // state cannot leak into other tests.
    auto &cache = TLocalCache::Instance();
    cache.Clear();
    const QString path = FDir->filePath(u"quenlora.lc4"_s);
    QVERIFY(!QFile::exists(path));
    // Loading a missing file creates it. UserId is 1 while no id is stored.
    cache.LoadDatabase(path);
    QVERIFY2(QFile::exists(path), "a missing cache file is created");
    QCOMPARE(cache.UserId(), qint64(1));

    cache.SetItem(u"Login"_s, u"UserNameID"_s, u"42"_s);
    cache.SetItem(u"Login"_s, u"UserName"_s, u"Maria"_s);
    // UserId is read from the UserNameID item of the Login section: "42" gives 42.
    QCOMPARE(cache.UserId(), qint64(42));
    QVERIFY(cache.SaveDatabase());

    cache.Clear();
    // After Clear, the value can only come back from the file that SaveDatabase wrote.
    cache.LoadDatabase(path);
    QCOMPARE(cache.GetItem(u"Login"_s, u"UserName"_s), u"Maria"_s);

    cache.SetItem(u"Login"_s, u"UserNameID"_s, u"x"_s);
    // An id that is not a number falls back to 1.
    QCOMPARE(cache.UserId(), qint64(1));
    cache.Clear();
}

// No widgets are used here, so a QCoreApplication is enough.
QUENLORA_CORE_TEST_MAIN(TestConfig, QCoreApplication)
#include "tst_config.moc"
