/*
 * Implements a line-buffered log file. AddTimesTamp and LogMensage add lines to a per-object block
 * under FMutex. SalvarLog turns the block into UTF-8 text and appends it in one write, falling
 * back to stderr when the file does not take all of it. Process-wide state lives in anonymous
 * globals, each with its own mutex: the shared instance, a path override read by DefaultFilePath,
 * and the registered secrets that LogMensage masks before storing a line. LogMensage masks before
 * it takes the block lock, so the secrets lock and the block lock are never held together.
 */
#include "core/TModelUtilsLog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cstdio>

namespace {

QMutex GInstanceMutex;
std::shared_ptr<iModelUtilsLog> GInstance;
QMutex GPathMutex;
QString GPathOverride;

QMutex GSecretsMutex;
// Kept in registration order with no duplicates, and MaskSecrets replaces them in that order: with
// "abc" registered before "abcdef", the text "abcdef" becomes "******def" and the longer secret no
// longer matches.
QStringList GSecrets;

} // namespace

std::shared_ptr<iModelUtilsLog> TModelUtilsLog::New(const QString &AFilePath)
{
    return std::shared_ptr<iModelUtilsLog>(new TModelUtilsLog(AFilePath));
}

std::shared_ptr<iModelUtilsLog> TModelUtilsLog::Instance()
{
    QMutexLocker lock(&GInstanceMutex);
    // Created lazily under the lock, so concurrent first calls share one object; it takes the
    // default path as it stands at that moment.
    if (!GInstance)
        GInstance = New();
    return GInstance;
}

void TModelUtilsLog::ReleaseInstance()
{
    QMutexLocker lock(&GInstanceMutex);
    GInstance.reset();
}

QString TModelUtilsLog::DefaultFilePath()
{
    {
        QMutexLocker lock(&GPathMutex);
        if (!GPathOverride.isEmpty())
            return GPathOverride;
    }
    const QString env = qEnvironmentVariable("QUENLORA_LOG_FILE");
    if (!env.isEmpty())
        return env;
    // Without a QCoreApplication there is no program path, so the bare name "quenlora" is used,
    // relative to the working directory.
    QString program = QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                                   : QStringLiteral("quenlora");
    const QFileInfo info(program);
    const QString suffix = info.suffix();
    // Only the last suffix is removed: "/opt/app/quenlora.bin" becomes "/opt/app/quenlora.log",
    // while a program without an extension just gets ".log" appended.
    if (!suffix.isEmpty())
        program.chop(suffix.size() + 1);
    return program + QStringLiteral(".log");
}

void TModelUtilsLog::SetDefaultFilePath(const QString &AFilePath)
{
    QMutexLocker lock(&GPathMutex);
    GPathOverride = AFilePath;
}

void TModelUtilsLog::RegisterSecret(const QString &ASecret)
{
    // Very short texts would mask ordinary words; such secrets are not worth hiding.
    if (ASecret.trimmed().size() < 3)
        return;
    QMutexLocker lock(&GSecretsMutex);
    if (!GSecrets.contains(ASecret))
        GSecrets.append(ASecret);
}

void TModelUtilsLog::ClearSecrets()
{
    QMutexLocker lock(&GSecretsMutex);
    GSecrets.clear();
}

QString TModelUtilsLog::MaskSecrets(const QString &AText)
{
    QMutexLocker lock(&GSecretsMutex);
    QString result = AText;
    // Each occurrence is replaced, case-sensitively, by a fixed six-star text, so the log does not
    // show how long a secret was.
    for (const QString &secret : std::as_const(GSecrets))
        result.replace(secret, QStringLiteral("******"));
    return result;
}

TModelUtilsLog::TModelUtilsLog(const QString &AFilePath)
    : FFilePath(AFilePath.isEmpty() ? DefaultFilePath() : AFilePath)
{
    QFile file(FFilePath);
    // Creates an empty file up front when none exists, so the path exists before the first
    // SalvarLog; a failure here is ignored and left to SalvarLog's stderr fallback.
    if (!file.exists() && file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.close();
}

QString TModelUtilsLog::TimeStampLine(const QDateTime &ADateTime)
{
    // Uses the default locale, so the date follows the system settings, while the time is always
    // 24-hour with leading zeros.
    const QLocale locale;
    const QString stamp = locale.toString(ADateTime.date(), QLocale::ShortFormat) + u' '
                          + ADateTime.time().toString(QStringLiteral("HH:mm:ss"));
    return QStringLiteral("{====================") + stamp + QStringLiteral("====================}");
}

iModelUtilsLog &TModelUtilsLog::AddTimesTamp()
{
    QMutexLocker lock(&FMutex);
    FBlock.append(TimeStampLine(QDateTime::currentDateTime()));
    return *this;
}

iModelUtilsLog &TModelUtilsLog::LogMensage(const QString &AMessage)
{
    QString line = MaskSecrets(AMessage);
    // "\r\n" is replaced first so that a Windows line break becomes one space, not two.
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(u'\n', u' ');
    line.replace(u'\r', u' ');
    QMutexLocker lock(&FMutex);
    FBlock.append(line);
    return *this;
}

iModelUtilsLog &TModelUtilsLog::SalvarLog()
{
    QMutexLocker lock(&FMutex);
    // When nothing has been gathered, there is no write and not even an empty line.
    if (FBlock.isEmpty())
        return *this;
    QByteArray bytes;
    for (const QString &line : std::as_const(FBlock)) {
        bytes += line.toUtf8();
        bytes += '\n';
    }
    // The block is emptied before the write is tried, so a later SalvarLog never retries a failed
    // block.
    FBlock.clear();

    QFile file(FFilePath);
    // Append mode maps to O_APPEND: the kernel places each write at the end of
    // the file, whoever else appended since we last looked.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        const qint64 written = file.write(bytes);
        file.close();
        // A short write counts as a failure: the whole block goes to stderr, including any part
        // that may already be in the file.
        if (written == bytes.size())
            return *this;
    }
    std::fputs(bytes.constData(), stderr);
    return *this;
}
