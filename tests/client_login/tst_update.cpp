/*
 * Exercises the update path against a local HTTP server and temporary folders. Version strings are
 * parsed and ordered, and a catalogue text is read for one product section. The updater fetches
 * that catalogue to decide whether a newer build is offered. The installer unpacks a zip into a
 * target folder after checking its SHA-256 digest and every entry name. Installer tests compare a
 * snapshot of the folder taken before and after, to prove that refused, corrupt or failed installs
 * leave every file as it was. The last data-driven test runs the whole chain through the updater,
 * from catalogue to unpacked files, and checks the outcome kind and the progress states it
 * reports.
 */
#include "TestHttpServer.h"

#include "model/update/TModelUpdate.h"
#include "model/update/TModelUpdateCatalogo.h"
#include "model/update/TModelUpdateHttp.h"
#include "model/update/TModelUpdateInstaller.h"
#include "model/update/TModelUpdateVersion.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Returns the marker text "<missing>" when the file cannot be opened, so a comparison against
// expected contents fails visibly instead of matching an empty file.
QByteArray ReadFile(const QString &APath)
{
    QFile f(APath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void WriteFile(const QString &APath, const QByteArray &AData)
{
    // Missing parent folders are created first, so callers can write nested paths such as
    // reports/FO047.qrt directly.
    QDir().mkpath(QFileInfo(APath).absolutePath());
    QFile f(APath);
    // QVERIFY returns only from this helper: the failure is recorded, but the calling test keeps
    // running and fails on its later checks.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(AData);
}

// Every file below ADir with its contents, to show that a refused update
// leaves the folder exactly as it was.
QMap<QString, QByteArray> Snapshot(const QString &ADir)
{
    QMap<QString, QByteArray> result;
    QDir root(ADir);
    // Hidden entries are listed as well, so a hidden leftover file also shows up as a difference
    // between snapshots.
    const QStringList all = root.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &name : all) {
        const QString path = root.filePath(name);
        if (QFileInfo(path).isDir()) {
            // Each folder gets its own key with a trailing slash and an empty value, so an added
            // or removed empty folder also changes the map. For example, reports/FO047.qrt yields
            // the keys "reports/" and "reports/FO047.qrt".
            result.insert(name + u'/', {});
            const auto sub = Snapshot(path);
            for (auto it = sub.cbegin(); it != sub.cend(); ++it)
                result.insert(name + u'/' + it.key(), it.value());
        } else {
            result.insert(name, ReadFile(path));
        }
    }
    return result;
}

QByteArray Catalogue(const QString &AVersion, const QString &ADownload = {}, const QString &ASha = {})
{
    QByteArray text = "; update catalogue\r\n[Other.Product]\r\nVersion=99.0.0.0\r\n\r\n[Quenlora.Client]\r\nVersion="
                      + AVersion.toUtf8() + "\r\n";
    if (!ADownload.isEmpty())
        text += "Download=" + ADownload.toUtf8() + "\r\n";
    if (!ASha.isEmpty())
        text += "SHA256=" + ASha.toUtf8() + "\r\n";
    return text;
}
}

class TestUpdate : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void versionParse_data();
    void versionParse();
    void versionCompare_data();
    void versionCompare();
    void catalogueParse_data();
    void catalogueParse();

    void checkUpdate_data();
    void checkUpdate();
    void checkWithoutCatalogue_data();
    void checkWithoutCatalogue();
    void plainHttpRefusedWithoutTestSetting();

    void entryNames_data();
    void entryNames();

    void installGoodArchive();
    void installRefused_data();
    void installRefused();
    void installCorruptArchive();
    void installRollsBackOnWriteFailure();
    void installOnlyListedFiles();

    void installThroughUpdater_data();
    void installThroughUpdater();

private:
    // Parented to the test object, so one server lives across all test functions; init clears what
    // it serves before each one.
    TestHttpServer *FServer = nullptr;
    QTemporaryDir FDir;
};

void TestUpdate::initTestCase()
{
    // Lets the updater fetch from the plain-http local server, and bounds each request so the
    // unreachable-address cases end within a few seconds.
    qputenv("QUENLORA_UPDATE_ALLOW_HTTP", "1");
    qputenv("QUENLORA_UPDATE_TIMEOUT_MS", "3000");
    FServer = new TestHttpServer;
    FServer->setParent(this);
    QVERIFY(FServer->isListening());
    QVERIFY(FDir.isValid());
}

void TestUpdate::init()
{
    FServer->Clear();
    // Set again before every test because plainHttpRefusedWithoutTestSetting removes it; without
    // this, tests running after that one would have every fetch refused.
    qputenv("QUENLORA_UPDATE_ALLOW_HTTP", "1");
}

void TestUpdate::versionParse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("valid");
    QTest::newRow("full") << u"4.0.0.154"_s << u"4.0.0.154"_s << true;
    QTest::newRow("two parts") << u"4.1"_s << u"4.1.0.0"_s << true;
    QTest::newRow("one part") << u"5"_s << u"5.0.0.0"_s << true;
    QTest::newRow("blanks around") << u" 4.1.2 "_s << u"4.1.2.0"_s << true;
    QTest::newRow("empty") << QString() << u"0.0.0.0"_s << false;
    QTest::newRow("letters") << u"4.a"_s << u"0.0.0.0"_s << false;
    QTest::newRow("five parts") << u"1.2.3.4.5"_s << u"0.0.0.0"_s << false;
    QTest::newRow("negative") << u"4.-1"_s << u"0.0.0.0"_s << false;
}

void TestUpdate::versionParse()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(bool, valid);
    // ok starts as the opposite of the expected value, so the check below fails unless Parse
    // actually writes the flag.
    bool ok = !valid;
    QCOMPARE(TModelUpdateVersion::Parse(text, &ok).ToString(), expected);
    QCOMPARE(ok, valid);
}

void TestUpdate::versionCompare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order");
    QTest::newRow("equal") << u"4.0.0.154"_s << u"4.0.0.154"_s << 0;
    QTest::newRow("missing parts equal") << u"4.1"_s << u"4.1.0.0"_s << 0;
    // Numbers, not text: 10 is more than 9.
    QTest::newRow("numeric minor") << u"4.10"_s << u"4.9.9.9"_s << 1;
    QTest::newRow("build decides") << u"4.0.0.155"_s << u"4.0.0.154"_s << 1;
    QTest::newRow("major wins") << u"3.99.99.99"_s << u"4.0.0.0"_s << -1;
}

void TestUpdate::versionCompare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    const auto va = TModelUpdateVersion::Parse(a);
    const auto vb = TModelUpdateVersion::Parse(b);
    // All three operators are checked against the same sign. For order 1, the first version must
    // be greater, and also neither less nor equal.
    QCOMPARE(va > vb, order > 0);
    QCOMPARE(va < vb, order < 0);
    QCOMPARE(va == vb, order == 0);
}

void TestUpdate::catalogueParse_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("download");
    QTest::addColumn<QString>("sha");
    // 64 hex characters, the length of a SHA-256 digest written in hex.
    const QString sha(64, u'a');
    QTest::newRow("plain") << Catalogue(u"4.1"_s, u"https://x/y.zip"_s, sha) << true << u"4.1.0.0"_s
                           << u"https://x/y.zip"_s << sha;
    // Section and key names match regardless of case, a UTF-8 byte order mark and bare LF line
    // ends are accepted, and an upper-case digest comes back lower-cased.
    QTest::newRow("other case, bom, lf")
        << QByteArray("\xEF\xBB\xBF[quenlora.client]\nversion = 4.2.0.1\ndownload=https://a/b.zip\nsha256=" + QByteArray(64, 'B') + "\n")
        << true << u"4.2.0.1"_s << u"https://a/b.zip"_s << QString(64, u'b');
    QTest::newRow("no section") << QByteArray("[Other]\nVersion=9\n") << false << u"0.0.0.0"_s << QString() << QString();
    // A digest that is not 64 hex characters is dropped to empty, while the section and its other
    // keys are still found.
    QTest::newRow("bad digest dropped") << Catalogue(u"4"_s, u"https://x/y.zip"_s, u"abc"_s) << true
                                        << u"4.0.0.0"_s << u"https://x/y.zip"_s << QString();
    // Text that is not INI gives Found false and the zero version rather than an error.
    QTest::newRow("not an ini") << QByteArray("<html>hello</html>") << false << u"0.0.0.0"_s << QString() << QString();
}

void TestUpdate::catalogueParse()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, found);
    QFETCH(QString, version);
    QFETCH(QString, download);
    QFETCH(QString, sha);
    const auto c = TModelUpdateCatalogo::Parse(text, u"Quenlora.Client"_s);
    QCOMPARE(c.Found(), found);
    QCOMPARE(c.Version().ToString(), version);
    QCOMPARE(c.Download(), download);
    QCOMPARE(c.Sha256(), sha);
}

void TestUpdate::checkUpdate_data()
{
    QTest::addColumn<QString>("offered");
    QTest::addColumn<bool>("newer");
    QTest::addColumn<QString>("shown");
    QTest::newRow("newer build") << u"4.0.0.155"_s << true << u"4.0.0.155"_s;
    QTest::newRow("equal") << u"4.0.0.154"_s << false << u"4.0.0.154"_s;
    QTest::newRow("older") << u"3.9.9.9"_s << false << u"3.9.9.9"_s;
    QTest::newRow("short newer") << u"4.1"_s << true << u"4.1.0.0"_s;
    QTest::newRow("short equal") << u"4"_s << false << u"4.0.0.0"_s;
}

void TestUpdate::checkUpdate()
{
    QFETCH(QString, offered);
    QFETCH(bool, newer);
    QFETCH(QString, shown);
    FServer->Set(u"/Quenlora.ini"_s, Catalogue(offered));
    auto updater = TModelUpdate::New();
    updater->Urls({FServer->Url(u"/Quenlora.ini"_s)}).ProductKey(u"Quenlora.Client"_s).Version(u"4.0.0.154"_s);
    QCOMPARE(updater->CheckUpdate(), newer);
    QCOMPARE(updater->VersionUpdate(), shown);
    // Asking for the flag and then the version costs one fetch.
    QCOMPARE(FServer->Hits(u"/Quenlora.ini"_s), 1);
}

void TestUpdate::checkWithoutCatalogue_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("not found") << u"/missing.ini"_s;
    QTest::newRow("nobody listening") << u"closed"_s;
    QTest::newRow("not an address") << u"::::"_s;
}

void TestUpdate::checkWithoutCatalogue()
{
    QFETCH(QString, url);
    QString address = FServer->Url(url);
    // A port is bound and released at once, so the address points at a local port that most likely
    // has nobody listening.
    if (url == u"closed") {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        address = u"http://127.0.0.1:%1/Quenlora.ini"_s.arg(probe.serverPort());
        probe.close();
    } else if (url == u"::::") {
        // The raw text is used as the address; it does not form a usable URL.
        address = url;
    }
    auto updater = TModelUpdate::New();
    updater->Urls({address}).Version(u"1.0.0.0"_s);
    // Each failure looks the same to the caller: no update and the zero version.
    QCOMPARE(updater->CheckUpdate(), false);
    QCOMPARE(updater->VersionUpdate(), u"0.0.0.0"_s);
}

void TestUpdate::plainHttpRefusedWithoutTestSetting()
{
    // With the permission removed, the plain-http address must be rejected. Hits staying at 0
    // shows that the check happens before any request is sent.
    qunsetenv("QUENLORA_UPDATE_ALLOW_HTTP");
    FServer->Set(u"/Quenlora.ini"_s, Catalogue(u"9.0"_s));
    auto updater = TModelUpdate::New();
    updater->Urls({FServer->Url(u"/Quenlora.ini"_s)}).Version(u"1.0.0.0"_s);
    QCOMPARE(updater->CheckUpdate(), false);
    QCOMPARE(FServer->Hits(u"/Quenlora.ini"_s), 0);
    // CheckAddress returns an empty string for an accepted address and a message otherwise. Of
    // these three, only https passes; http and file are refused.
    QVERIFY(!TModelUpdateSettings::CheckAddress(QUrl(u"http://host/x.ini"_s)).isEmpty());
    QVERIFY(TModelUpdateSettings::CheckAddress(QUrl(u"https://host/x.ini"_s)).isEmpty());
    QVERIFY(!TModelUpdateSettings::CheckAddress(QUrl(u"file:///etc/passwd"_s)).isEmpty());
}

void TestUpdate::entryNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("file") << u"quenlora"_s << true;
    QTest::newRow("nested") << u"reports/FO047.qrt"_s << true;
    QTest::newRow("folder") << u"reports/"_s << true;
    // Two dots inside a name are allowed; only a whole path part equal to .. is refused.
    QTest::newRow("dotted name") << u"a..b/c.txt"_s << true;
    QTest::newRow("parent") << u"../evil"_s << false;
    QTest::newRow("parent inside") << u"reports/../../evil"_s << false;
    QTest::newRow("absolute") << u"/etc/passwd"_s << false;
    QTest::newRow("backslash") << u"..\\evil"_s << false;
    QTest::newRow("drive") << u"C:/Windows/evil.dll"_s << false;
    // Empty parts and a lone dot part are refused too, rather than normalised away.
    QTest::newRow("empty part") << u"a//b"_s << false;
    QTest::newRow("dot") << u"./a"_s << false;
}

void TestUpdate::entryNames()
{
    QFETCH(QString, name);
    QFETCH(bool, safe);
    // An empty result from CheckEntryName means the name is accepted.
    QCOMPARE(TModelUpdateInstaller::CheckEntryName(name).isEmpty(), safe);
}

void TestUpdate::installGoodArchive()
{
    QTemporaryDir dir;
    WriteFile(dir.filePath(u"quenlora"_s), "old program");
    QFile::setPermissions(dir.filePath(u"quenlora"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    WriteFile(dir.filePath(u"reports/FO047.qrt"_s), "old report");
    WriteFile(dir.filePath(u"appConfig.ini"_s), "[RDW]\nPoolerPort=8082\n");

    // The entries mix a top-level file, an explicit folder entry, a replacement inside that
    // folder, and a 5000-byte file in a new subfolder that must be created.
    const QByteArray zip = TestZip::Make({
        {u"quenlora"_s, "new program", 0755, true, false},
        {u"reports/"_s, {}, 0755, false, false},
        {u"reports/FO047.qrt"_s, "new report", 0644, false, false},
        {u"reports/novo/FO102A.qrt"_s, QByteArray(5000, 'x'), 0644, true, false},
    });
    QStringList states;
    TModelUpdateInstaller installer(dir.path());
    installer.OnState([&](const QString &AState) { states << AState; });
    // The digest is computed from the same bytes, so it matches and the install goes ahead.
    QCOMPARE(installer.Install(zip, TModelUpdateInstaller::Sha256(zip)), TModelUpdateInstaller::TResult::Ok);
    QCOMPARE(installer.Error(), QString());
    // OnState reports renaming, then unpacking, then done, each exactly once and in this order.
    QCOMPARE(states, QStringList({u"Renomeando arquivos..."_s, u"Desempacotando..."_s, u"Feito!"_s}));

    QCOMPARE(ReadFile(dir.filePath(u"quenlora"_s)), QByteArray("new program"));
    // The 0755 mode stored for this entry must reach the written file.
    QVERIFY(QFileInfo(dir.filePath(u"quenlora"_s)).isExecutable());
    QCOMPARE(ReadFile(dir.filePath(u"reports/FO047.qrt"_s)), QByteArray("new report"));
    QCOMPARE(ReadFile(dir.filePath(u"reports/novo/FO102A.qrt"_s)), QByteArray(5000, 'x'));
    // Files the archive does not hold are left alone; the replaced ones go.
    QCOMPARE(ReadFile(dir.filePath(u"appConfig.ini"_s)), QByteArray("[RDW]\nPoolerPort=8082\n"));
    QVERIFY(!QFileInfo::exists(dir.filePath(u"quenlora.old"_s)));
    QVERIFY(!QFileInfo::exists(dir.filePath(u"reports/FO047.qrt.old"_s)));
}

void TestUpdate::installRefused_data()
{
    QTest::addColumn<QByteArray>("zip");
    QTest::addColumn<bool>("rightSha");
    QTest::addColumn<bool>("withSha");
    QTest::addColumn<QString>("message");
    const QByteArray good = TestZip::Make({{u"quenlora"_s, "new", 0755, true, false}});
    // A false rightSha hashes different bytes, and a false withSha clears the digest. Every row
    // expects Refused and an error containing its message fragment.
    QTest::newRow("checksum mismatch") << good << false << true << u"não confere com o SHA256"_s;
    QTest::newRow("no checksum") << good << true << false << u"não informa o SHA256"_s;
    QTest::newRow("parent path")
        << TestZip::Make({{u"quenlora"_s, "new", 0755, true, false}, {u"../evil"_s, "x", 0644, true, false}})
        << true << true << u"sai da pasta do sistema"_s;
    QTest::newRow("absolute path")
        << TestZip::Make({{u"/tmp/quenlora-evil"_s, "x", 0644, false, false}}) << true << true
        << u"sai da pasta do sistema"_s;
    QTest::newRow("nested parent")
        << TestZip::Make({{u"reports/../../evil"_s, "x", 0644, true, false}}) << true << true
        << u"sai da pasta do sistema"_s;
    // An entry marked as a symbolic link is refused even though its name is harmless.
    QTest::newRow("symbolic link")
        << TestZip::Make({{u"link"_s, "/etc/passwd", 0777, false, true}}) << true << true << u"atalho"_s;
}

void TestUpdate::installRefused()
{
    QFETCH(QByteArray, zip);
    QFETCH(bool, rightSha);
    QFETCH(bool, withSha);
    QFETCH(QString, message);
    QTemporaryDir outer;
    // The install folder is a child of the snapshotted folder, so anything written beside it, such
    // as a ../evil entry, also changes the snapshot.
    const QString dir = outer.filePath(u"app"_s);
    WriteFile(dir + u"/quenlora"_s, "old program");
    WriteFile(dir + u"/reports/FO047.qrt"_s, "old report");
    const auto before = Snapshot(outer.path());

    QString sha = TModelUpdateInstaller::Sha256(zip);
    if (!rightSha)
        sha = TModelUpdateInstaller::Sha256(zip + "tampered");
    if (!withSha)
        sha.clear();
    TModelUpdateInstaller installer(dir);
    QCOMPARE(installer.Install(zip, sha), TModelUpdateInstaller::TResult::Refused);
    QVERIFY2(installer.Error().contains(message), qPrintable(installer.Error()));
    // Every refusal must also state that no file of the system was changed.
    QVERIFY(installer.Error().contains(u"Nenhum arquivo do sistema foi alterado."_s));
    QCOMPARE(Snapshot(outer.path()), before);
    // Only the absolute-path row could create this file, but the check runs for every row.
    QVERIFY(!QFileInfo::exists(u"/tmp/quenlora-evil"_s));
}

void TestUpdate::installCorruptArchive()
{
    QTemporaryDir dir;
    WriteFile(dir.filePath(u"quenlora"_s), "old program");
    QByteArray zip = TestZip::Make({{u"quenlora"_s, "new program, stored", 0755, false, false}});
    // Damage the stored bytes: the CRC no longer matches. The digest is of
    // the damaged archive, as a catalogue made from a bad build would give.
    zip[40] = char(zip.at(40) ^ 0x55);
    const auto before = Snapshot(dir.path());
    TModelUpdateInstaller installer(dir.path());
    // The digest matches, so the damage is found only by the CRC check. The result is Corrupt
    // rather than Refused, and the folder must still compare equal.
    QCOMPARE(installer.Install(zip, TModelUpdateInstaller::Sha256(zip)), TModelUpdateInstaller::TResult::Corrupt);
    QCOMPARE(Snapshot(dir.path()), before);

    const QByteArray notZip("this is not a zip archive at all");
    // Bytes with no zip structure are also Corrupt. The same installer object is reused, which
    // shows that a failed Install does not block a later one.
    QCOMPARE(installer.Install(notZip, TModelUpdateInstaller::Sha256(notZip)), TModelUpdateInstaller::TResult::Corrupt);
    QCOMPARE(Snapshot(dir.path()), before);
}

void TestUpdate::installRollsBackOnWriteFailure()
{
    QTemporaryDir dir;
    WriteFile(dir.filePath(u"quenlora"_s), "old program");
    const auto before = Snapshot(dir.path());
    // "lib" is written as a file, then "lib/x.so" needs it as a folder: the
    // second write fails after the first file was replaced.
    const QByteArray zip = TestZip::Make({
        {u"quenlora"_s, "new program", 0755, true, false},
        {u"lib"_s, "a file", 0644, true, false},
        {u"lib/x.so"_s, "library", 0644, true, false},
    });
    TModelUpdateInstaller installer(dir.path());
    // Failed means writing had begun. The already replaced quenlora must be back to its old
    // contents and no lib entry may remain, so the snapshot matches again.
    QCOMPARE(installer.Install(zip, TModelUpdateInstaller::Sha256(zip)), TModelUpdateInstaller::TResult::Failed);
    QVERIFY(installer.Error().contains(u"Nenhum arquivo do sistema foi alterado."_s));
    QCOMPARE(Snapshot(dir.path()), before);
}

void TestUpdate::installOnlyListedFiles()
{
    QTemporaryDir dir;
    WriteFile(dir.filePath(u"quenlora"_s), "old program");
    WriteFile(dir.filePath(u"other"_s), "old other");
    const QByteArray zip = TestZip::Make({
        {u"quenlora"_s, "new program", 0755, true, false},
        {u"other"_s, "new other", 0644, true, false},
    });
    TModelUpdateInstaller installer(dir.path());
    // With a file list set, only the listed entries are written; other archive entries are skipped
    // even where the folder holds an older copy.
    installer.FileList({u"quenlora"_s});
    QCOMPARE(installer.Install(zip, TModelUpdateInstaller::Sha256(zip)), TModelUpdateInstaller::TResult::Ok);
    QCOMPARE(ReadFile(dir.filePath(u"quenlora"_s)), QByteArray("new program"));
    QCOMPARE(ReadFile(dir.filePath(u"other"_s)), QByteArray("old other"));
}

void TestUpdate::installThroughUpdater_data()
{
    QTest::addColumn<QString>("offered");
    QTest::addColumn<bool>("serveArchive");
    QTest::addColumn<bool>("rightSha");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("content");
    using K = TModelUpdateOutcome::TKind;
    // kind holds the outcome enum cast to int, and it is compared the same way below.
    QTest::newRow("installed") << u"2.0"_s << true << true << int(K::Done) << u"new program"_s;
    QTest::newRow("not newer") << u"1.0.0.0"_s << true << true << int(K::NotNewer) << u"old program"_s;
    // The catalogue offers 2.0 but the archive address serves nothing, which gives DownloadError.
    // With no catalogue at all, the result is ConnectionError rather than NotNewer.
    QTest::newRow("archive missing") << u"2.0"_s << false << true << int(K::DownloadError) << u"old program"_s;
    QTest::newRow("checksum mismatch") << u"2.0"_s << true << false << int(K::Refused) << u"old program"_s;
    QTest::newRow("no catalogue") << QString() << true << true << int(K::ConnectionError) << u"old program"_s;
}

void TestUpdate::installThroughUpdater()
{
    QFETCH(QString, offered);
    QFETCH(bool, serveArchive);
    QFETCH(bool, rightSha);
    QFETCH(int, kind);
    QFETCH(QString, content);

    QTemporaryDir dir;
    WriteFile(dir.filePath(u"quenlora"_s), "old program");
    const QByteArray zip = TestZip::Make({{u"quenlora"_s, "new program", 0755, true, false}});
    if (serveArchive)
        FServer->Set(u"/Quenlora.zip"_s, zip);
    // An empty offered value leaves the catalogue unserved. The catalogue's download address
    // points at the same local server, and when rightSha is false its digest is of the zip with
    // one extra byte appended.
    if (!offered.isEmpty())
        FServer->Set(u"/Quenlora.ini"_s,
                     Catalogue(offered, FServer->Url(u"/Quenlora.zip"_s),
                               TModelUpdateInstaller::Sha256(rightSha ? zip : zip + "x")));

    auto updater = TModelUpdate::New();
    // The configuration calls chain by reference on the one updater; TargetDir sends the install
    // into the temporary folder.
    updater->Urls({FServer->Url(u"/Quenlora.ini"_s)})
        .ProductKey(u"Quenlora.Client"_s)
        .Version(u"1.0.0.0"_s)
        .FileList({u"&ALL"_s})
        .TargetDir(dir.path());
    QStringList states;
    qint64 received = 0;
    // Install takes a state callback and a progress callback. Only the latest received count is
    // kept, and after a full run it must equal the archive size.
    const TModelUpdateOutcome outcome = updater->Install(
        [&](const QString &AState) { states << AState; },
        [&](qint64 ARecv, qint64) { received = ARecv; });
    QCOMPARE(int(outcome.Kind), kind);
    QCOMPARE(ReadFile(dir.filePath(u"quenlora"_s)), content.toUtf8());
    if (outcome.Kind == TModelUpdateOutcome::TKind::Done) {
        // A full run reports a waiting state and a downloading state before the installer's three
        // states.
        QCOMPARE(states, QStringList({u"Aguardando..."_s, u"Downloading..."_s, u"Renomeando arquivos..."_s,
                                      u"Desempacotando..."_s, u"Feito!"_s}));
        QCOMPARE(received, qint64(zip.size()));
    } else {
        // Every other outcome carries a message and never reports the done state.
        QVERIFY(!outcome.Message.isEmpty());
        QVERIFY(!states.contains(u"Feito!"_s));
    }
}

int main(int argc, char *argv[])
{
    // The default locale is set before the application object exists; the expected state and error
    // texts in these tests are in Portuguese.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QCoreApplication app(argc, argv);
    TestUpdate test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_update.moc"
