/*
 * Signs finished PDF bytes through Poppler, whose cryptography is NSS, and reads the signing
 * certificate from the report's settings data. FromSettings builds a TSigningCertificate from the
 * first row of DBConfiguracoes through Cell. Sign takes the lock of the process-wide TNssStore,
 * and then Import creates a private NSS database with certutil on first use. Import brings the
 * PKCS#12 file in with pk12util, through secret files it deletes at once, and learns the key's
 * nickname by comparing Poppler's signing certificates before and after. Sign then stamps a
 * visible signature on the last page, has Poppler write it to a file in the same folder, reads
 * that file back and removes it. Every failure raises through Fail, so no unsigned bytes come
 * back.
 */
#include "report/TReportSigner.h"

#include "model/config/TModelCriptografia.h"
#include "model/reports/TReportData.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QRectF>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#ifdef QUENLORA_HAVE_POPPLER
#include <poppler-form.h>
#include <poppler-qt6.h>
#endif

namespace {

// Raises with the signer's own class and unit names. Because it is [[noreturn]], callers can write
// "if (bad) Fail(...);" and go straight on with the good case.
[[noreturn]] void Fail(const QString &AMessage)
{
    throw ExceptionQuenlora(AMessage, TReportSigner::QuenloraClassName(), TReportSigner::QuenloraUnitName());
}

// Returns the trimmed value of a column in the first row only. It returns an empty string when the
// table is missing, has no rows or lacks the column, and callers read empty as "not configured".
QString Cell(const TReportData &AData, const QString &ATable, const QString &AColumn)
{
    const TReportTable *table = AData.Find(ATable);
    if (!table || table->RowCount() == 0)
        return QString();
    const int column = table->ColumnIndex(AColumn);
    return column < 0 ? QString() : table->Value(0, column).toString().trimmed();
}

#ifdef QUENLORA_HAVE_POPPLER

// The private NSS database of this run. NSS is opened once per process, on
// the folder given to poppler before its first signature; certificates
// configured later are imported into the same folder.
struct TNssStore {
    // Held by Sign for the whole import and signature. The database folder and the fixed file
    // names in it (certificado.p12, senha, vazia, assinado.pdf) are shared by every call.
    QMutex Lock;
    // Created by the first Import. As a member of a function-local static, it is destroyed at
    // process exit, and QTemporaryDir removes its folder by default, taking the database with it.
    std::unique_ptr<QTemporaryDir> Folder;
    bool Initialised = false;   // poppler was given the folder
    QHash<QByteArray, QString> Nicknames;   // certificate file (its SHA-256) -> nickname in the database
    QSet<QByteArray> Opened;                // file and password that opened it (SHA-256)
};

// Function-local static, built on first use and shared by every function here, so each signing in
// the process works on the same database.
TNssStore &Store()
{
    static TNssStore store;
    return store;
}

// Runs one of NSS's own tools; false with its output on failure.
bool RunTool(const QString &AProgram, const QStringList &AArguments, QString &AOutput)
{
    // A missing tool raises at once instead of returning false, so the user sees which program to
    // install rather than a generic failure.
    const QString path = QStandardPaths::findExecutable(AProgram);
    if (path.isEmpty())
        Fail(QStringLiteral("Para assinar PDFs é preciso o programa \"%1\" do NSS (pacote libnss3-tools), "
                            "que não foi encontrado.")
                 .arg(AProgram));
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(path, AArguments);
    // A tool still running after 60 seconds counts as a failure, as does a crash or a non-zero
    // exit code.
    const bool finished = process.waitForFinished(60000);
    // With merged channels this holds both stdout and stderr. Import searches it for password
    // errors and puts it in its messages.
    AOutput = QString::fromLocal8Bit(process.readAll()).trimmed();
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Import compares this set before and after an import to learn which nickname the new key
// received.
QSet<QString> SigningNicknames()
{
    QSet<QString> names;
    for (const Poppler::CertificateInfo &info : Poppler::getAvailableSigningCertificates())
        names.insert(info.nickName());
    return names;
}

// Writes a secret for a tool to read, readable by the owner only, in the
// private folder; the caller removes it as soon as the tool is done.
QString SecretFile(const QDir &AFolder, const QString &AName, const QByteArray &AContents)
{
    const QString file = AFolder.filePath(AName);
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        Fail(QStringLiteral("Não foi possível preparar a assinatura digital (pasta temporária \"%1\").")
                 .arg(QDir::toNativeSeparators(AFolder.path())));
    // The owner-only permission is set before any byte is written, so the secret never sits in a
    // file with default permissions.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    out.write(AContents);
    out.close();
    return file;
}

// The nickname under which the certificate's key is in the database,
// importing it on first use.
QString Import(const TSigningCertificate &ACertificate)
{
    TNssStore &store = Store();
    // Identifies the certificate by its bytes alone. The same file under a corrected password
    // keeps its nickname and is not looked up a second time.
    const QByteArray key = QCryptographicHash::hash(ACertificate.Pkcs12, QCryptographicHash::Sha256);
    // The password is checked again whenever it changes, also for a
    // certificate already in the database: a wrong one must not sign.
    QCryptographicHash both(QCryptographicHash::Sha256);
    both.addData(ACertificate.Pkcs12);
    both.addData(ACertificate.Password.toUtf8());
    const QByteArray opened = both.result();
    // Fast path: this exact file and password have already been imported or checked successfully,
    // so no tool runs.
    if (store.Opened.contains(opened))
        return store.Nicknames.value(key);

    QString output;
    // On the first call, this makes the owner-only folder and a new SQL-format database with an
    // empty password.
    if (!store.Folder) {
        store.Folder = std::make_unique<QTemporaryDir>();
        if (!store.Folder->isValid())
            Fail(QStringLiteral("Não foi possível criar a pasta temporária da assinatura digital."));
        QFile::setPermissions(store.Folder->path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (!RunTool(QStringLiteral("certutil"),
                     {QStringLiteral("-N"), QStringLiteral("-d"), QStringLiteral("sql:") + store.Folder->path(),
                      QStringLiteral("--empty-password")},
                     output))
            Fail(QStringLiteral("Não foi possível preparar a assinatura digital: %1").arg(output));
    }
    const QDir folder(store.Folder->path());
    // The list is read only once Poppler has been given the folder. Before that it stays empty,
    // and every signing nickname present after the first import counts as added.
    const QSet<QString> before = store.Initialised ? SigningNicknames() : QSet<QString>();

    const QString pkcs12 = SecretFile(folder, QStringLiteral("certificado.p12"), ACertificate.Pkcs12);
    const QString password = SecretFile(folder, QStringLiteral("senha"), ACertificate.Password.toUtf8());
    // An empty file passed to -k is the database's password file, matching the empty password that
    // certutil -N set.
    const QString empty = SecretFile(folder, QStringLiteral("vazia"), QByteArray());
    const bool imported = RunTool(QStringLiteral("pk12util"),
                                  {QStringLiteral("-i"), pkcs12, QStringLiteral("-d"),
                                   QStringLiteral("sql:") + folder.path(), QStringLiteral("-w"), password,
                                   QStringLiteral("-k"), empty},
                                  output);
    // The secrets are removed before the result is checked, so they are gone whether the import
    // succeeded or failed.
    QFile::remove(pkcs12);
    QFile::remove(password);
    QFile::remove(empty);
    if (!imported) {
        // A wrong password is recognised only from the tool's text. Any output containing
        // "password" gets the password message, and anything else is reported as an unreadable
        // file together with the tool's output.
        if (output.contains(QStringLiteral("SEC_ERROR_BAD_PASSWORD")) || output.contains(QStringLiteral("password")))
            Fail(QStringLiteral("A senha do certificado digital configurado está incorreta; corrija-a nas "
                                "Configurações Gerais."));
        Fail(QStringLiteral("O certificado digital configurado não pôde ser lido (arquivo PKCS#12 inválido): %1")
                 .arg(output));
    }
    if (!store.Initialised) {
        // Set once per process; certificates imported later go into the same database that Poppler
        // already uses.
        Poppler::setNSSDir(QStringLiteral("sql:") + folder.path());
        store.Initialised = true;
    }
    QString nickname = store.Nicknames.value(key);
    // A new certificate takes the one signing nickname that appeared. For example, {A} before and
    // {A, B} after gives B. No new nickname, or more than one, leaves no way to tell which is the
    // key, so the call raises.
    if (nickname.isEmpty()) {
        const QSet<QString> added = SigningNicknames() - before;
        if (added.size() != 1)
            Fail(QStringLiteral("O certificado digital configurado não tem uma chave de assinatura utilizável "
                                "(ou foi trocado durante esta execução; feche e abra o programa)."));
        nickname = *added.cbegin();
        store.Nicknames.insert(key, nickname);
    }
    // Recorded only after success, so a wrong password runs pk12util again on each attempt and
    // fails each time.
    store.Opened.insert(opened);
    return nickname;
}

#endif

} // namespace

bool TReportSigner::Available()
{
#ifdef QUENLORA_HAVE_POPPLER
    return Poppler::hasNSSSupport();
#else
    return false;
#endif
}

// Password and location are optional. The password is deciphered only when one is stored, and the
// city falls back from PROPOSTA_CIDADE to DBEmitente.CIDADE.
std::shared_ptr<const TSigningCertificate> TReportSigner::FromSettings(const TReportData &AData)
{
    const QString configuracoes = QStringLiteral("DBConfiguracoes");
    const QString file = Cell(AData, configuracoes, QStringLiteral("CERTIFICADO_PFX"));
    if (file.isEmpty())
        return nullptr;
    auto certificate = std::make_shared<TSigningCertificate>();
    certificate->Pkcs12 = QByteArray::fromBase64(file.toLatin1());
    const QString password = Cell(AData, configuracoes, QStringLiteral("CERTIFICADO_SENHA"));
    if (!password.isEmpty())
        certificate->Password = TModelCriptografia::New()->Decryption(password);
    certificate->Location = Cell(AData, configuracoes, QStringLiteral("PROPOSTA_CIDADE"));
    if (certificate->Location.isEmpty())
        certificate->Location = Cell(AData, QStringLiteral("DBEmitente"), QStringLiteral("CIDADE"));
    return certificate;
}

QByteArray TReportSigner::Sign(const QByteArray &APdf, const TSigningCertificate &ACertificate,
                               const QString &AReason)
{
#ifndef QUENLORA_HAVE_POPPLER
    Q_UNUSED(APdf);
    Q_UNUSED(ACertificate);
    Q_UNUSED(AReason);
    Fail(QStringLiteral("Há um certificado digital configurado, mas esta instalação não assina PDFs "
                        "(falta a biblioteca poppler-qt6). Nada foi gravado."));
#else
    // This runtime check exists because the Poppler library present may lack NSS even when the
    // build includes Poppler.
    if (!Available())
        Fail(QStringLiteral("Há um certificado digital configurado, mas a biblioteca de PDF desta instalação "
                            "não assina documentos. Nada foi gravado."));
    if (ACertificate.Pkcs12.isEmpty())
        Fail(QStringLiteral("O certificado digital configurado está vazio; escolha-o de novo nas Configurações Gerais."));
    TNssStore &store = Store();
    // The lock covers the import and the whole signature, because both use the shared folder and
    // the fixed name assinado.pdf.
    QMutexLocker locker(&store.Lock);
    const QString nickname = Import(ACertificate);

    std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(APdf);
    if (!document || document->isLocked() || document->numPages() < 1)
        Fail(QStringLiteral("O PDF gerado não pôde ser aberto para a assinatura digital."));
    const QDir folder(store.Folder->path());
    const QString signedFile = folder.filePath(QStringLiteral("assinado.pdf"));
    // Removes any file left by an earlier signature, so the file read below can only be this
    // call's output.
    QFile::remove(signedFile);
    std::unique_ptr<Poppler::PDFConverter> converter = document->pdfConverter();
    converter->setOutputFileName(signedFile);

    Poppler::PDFConverter::NewSignatureData data;
    data.setCertNickname(nickname);
    // Pages count from zero, so this is the last page.
    data.setPage(document->numPages() - 1);
    // In the bottom margin of the last page, below the page footer, as a
    // small stamp; page coordinates from 0 to 1.
    data.setBoundingRectangle(QRectF(0.55, 0.972, 0.40, 0.022));
    // The name shown is the text after the last colon of the nickname, or the whole nickname when
    // it has no colon.
    const QString signer = nickname.section(QLatin1Char(':'), -1);
    data.setSignatureText(QStringLiteral("Assinado digitalmente por %1").arg(signer));
    data.setFontSize(5);
    data.setBorderWidth(0.3);
    data.setFontColor(QColor(0x1f, 0x3a, 0x5f));
    data.setBorderColor(QColor(0x1f, 0x3a, 0x5f));
    data.setBackgroundColor(QColor(255, 255, 255));
    data.setReason(AReason);
    data.setLocation(ACertificate.Location);
    const bool signedOk = converter->sign(data);
    QFile result(signedFile);
    if (!signedOk || !result.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("A assinatura digital do PDF falhou (certificado \"%1\"). Nada foi gravado.").arg(signer));
    QByteArray bytes = result.readAll();
    result.close();
    QFile::remove(signedFile);
    // A result no bigger than the input is taken as unsigned and raises, so the original bytes are
    // never returned as if they were signed.
    if (bytes.size() <= APdf.size())
        Fail(QStringLiteral("A assinatura digital do PDF falhou. Nada foi gravado."));
    return bytes;
#endif
}
