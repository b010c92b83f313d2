/*
 * Checks for and installs application updates described by a catalogue fetched over HTTP. Chained
 * setters record addresses, product key, running version, file list and target directory under
 * FLock. Catalogue tries each address in turn and caches the outcome, success or failure, for 60
 * seconds. CheckUpdate and VersionUpdate reuse that cache. Install forces a fresh fetch, validates
 * version, address and SHA256, downloads the archive and hands it to TModelUpdateInstaller. The
 * lock is never held across network calls.
 */
#include "model/update/TModelUpdate.h"

#include "model/update/TModelUpdateHttp.h"
#include "model/update/TModelUpdateInstaller.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QUrl>

namespace {
// 64 KiB is 65536 bytes for the catalogue; the archive cap works out to 536870912 bytes.
constexpr qint64 kCatalogueMaxBytes = 64 * 1024;
constexpr qint64 kArchiveMaxBytes = qint64(512) * 1024 * 1024;
constexpr int kCatalogueKeepSeconds = 60;
constexpr int kInstallCatalogueTimeoutMs = 15000;
}

std::shared_ptr<iModelUpdate> TModelUpdate::New()
{
    return std::make_shared<TModelUpdate>();
}

// A function-local static is built once, even with concurrent first calls, and shared by the whole
// process.
std::shared_ptr<iModelUpdate> TModelUpdate::Instance()
{
    static const std::shared_ptr<iModelUpdate> instance = New();
    return instance;
}

TModelUpdate::TModelUpdate()
    : FUrls{TModelUpdateSettings::CatalogueUrl()}
{
}

iModelUpdate &TModelUpdate::Urls(const QStringList &AUrls)
{
    QMutexLocker lock(&FLock);
    // A different address list or product key can yield a different catalogue, so either change
    // drops the cache. Version and file list leave it intact.
    if (AUrls != FUrls)
        FHaveCatalogue = false;
    FUrls = AUrls;
    return *this;
}

iModelUpdate &TModelUpdate::ProductKey(const QString &AKey)
{
    QMutexLocker lock(&FLock);
    if (AKey != FProductKey)
        FHaveCatalogue = false;
    FProductKey = AKey;
    return *this;
}

iModelUpdate &TModelUpdate::Version(const QString &AVersion)
{
    QMutexLocker lock(&FLock);
    FVersion = AVersion;
    return *this;
}

iModelUpdate &TModelUpdate::FileList(const QStringList &AList)
{
    QMutexLocker lock(&FLock);
    FFileList = AList;
    return *this;
}

iModelUpdate &TModelUpdate::Description(const QString &AText)
{
    QMutexLocker lock(&FLock);
    FDescription = AText;
    return *this;
}

iModelUpdate &TModelUpdate::TargetDir(const QString &ADir)
{
    QMutexLocker lock(&FLock);
    FTargetDir = ADir;
    return *this;
}

QString TModelUpdate::GetDescription() const
{
    QMutexLocker lock(&FLock);
    return FDescription;
}

void TModelUpdate::Reset()
{
    QMutexLocker lock(&FLock);
    FHaveCatalogue = false;
}

bool TModelUpdate::Catalogue(TModelUpdateCatalogo &AOut, int ATimeoutMs, bool AFresh, QString *AError)
{
    QStringList urls;
    QString key;
    {
        QMutexLocker lock(&FLock);
        // A cached failure is returned as well, so a failed fetch is not retried for 60 seconds
        // unless AFresh is set.
        if (!AFresh && FHaveCatalogue
            && FCatalogueTime.secsTo(QDateTime::currentDateTimeUtc()) < kCatalogueKeepSeconds) {
            AOut = FCatalogue;
            return FCatalogueOk;
        }
        // Copies are taken so the fetch below runs without holding the lock.
        urls = FUrls;
        key = FProductKey;
    }

    bool ok = false;
    // Stays the reported error only when the address list is empty; otherwise each failing address
    // overwrites it with its own error.
    QString error = QStringLiteral("Nenhum endereço de atualização configurado.");
    TModelUpdateCatalogo catalogue;
    for (const QString &address : std::as_const(urls)) {
        TModelUpdateHttp::TOptions options;
        options.TotalTimeoutMs = ATimeoutMs;
        options.IdleTimeoutMs = ATimeoutMs;
        options.MaxBytes = kCatalogueMaxBytes;
        const TModelUpdateHttpResult answer = TModelUpdateHttp::Get(QUrl(address.trimmed()), options);
        if (!answer.Ok) {
            error = answer.Error;
            continue;
        }
        // Success means the first address that answers over HTTP, whatever Parse then finds for
        // the key.
        catalogue = TModelUpdateCatalogo::Parse(answer.Body, key);
        ok = true;
        break;
    }
    if (AError)
        *AError = ok ? QString() : error;

    // The outcome is stored even on failure, which is what lets a failure be served from the
    // cache.
    QMutexLocker lock(&FLock);
    FHaveCatalogue = true;
    FCatalogueOk = ok;
    FCatalogue = ok ? catalogue : TModelUpdateCatalogo();
    FCatalogueTime = QDateTime::currentDateTimeUtc();
    AOut = FCatalogue;
    return ok;
}

bool TModelUpdate::CheckUpdate()
{
    TModelUpdateCatalogo catalogue;
    if (!Catalogue(catalogue, TModelUpdateSettings::CheckTimeoutMs(), false, nullptr))
        return false;
    QString running;
    {
        QMutexLocker lock(&FLock);
        running = FVersion;
    }
    return catalogue.Found() && catalogue.Version() > TModelUpdateVersion::Parse(running);
}

// The fetch result is ignored; on failure this formats the version of an empty catalogue.
QString TModelUpdate::VersionUpdate()
{
    TModelUpdateCatalogo catalogue;
    Catalogue(catalogue, TModelUpdateSettings::CheckTimeoutMs(), false, nullptr);
    return catalogue.Version().ToString();
}

TModelUpdateOutcome TModelUpdate::Install(const std::function<void(const QString &)> &AState,
                                          const std::function<void(qint64, qint64)> &AProgress,
                                          const std::atomic_bool *ACancel)
{
    auto state = [&](const QString &AText) {
        if (AState)
            AState(AText);
    };
    QString running;
    QStringList fileList;
    QString target;
    {
        QMutexLocker lock(&FLock);
        running = FVersion;
        fileList = FFileList;
        // An empty target falls back to the executable's directory.
        target = FTargetDir.isEmpty() ? QCoreApplication::applicationDirPath() : FTargetDir;
    }

    state(QStringLiteral("Aguardando..."));
    TModelUpdateCatalogo catalogue;
    QString error;
    // Always fresh, so installing never acts on a catalogue up to a minute old.
    if (!Catalogue(catalogue, kInstallCatalogueTimeoutMs, true, &error))
        return {TModelUpdateOutcome::TKind::ConnectionError, error};
    // These checks all return before any archive bytes are fetched or any file is touched.
    if (!catalogue.Found() || catalogue.Download().isEmpty())
        return {TModelUpdateOutcome::TKind::Refused,
                QStringLiteral("O catálogo de atualização não informa a versão disponível e o endereço do pacote.")};
    if (!(catalogue.Version() > TModelUpdateVersion::Parse(running)))
        return {TModelUpdateOutcome::TKind::NotNewer,
                QStringLiteral("O sistema já está na versão mais recente (%1).").arg(running)};

    const QUrl download(catalogue.Download());
    if (const QString why = TModelUpdateSettings::CheckAddress(download); !why.isEmpty())
        return {TModelUpdateOutcome::TKind::Refused,
                QStringLiteral("A atualização foi recusada. ") + why};
    if (catalogue.Sha256().isEmpty())
        return {TModelUpdateOutcome::TKind::Refused,
                QStringLiteral("A atualização foi recusada: o catálogo não informa o SHA256 do pacote. "
                               "Nenhum arquivo do sistema foi alterado.")};

    state(QStringLiteral("Downloading..."));
    TModelUpdateHttp::TOptions options;
    // The progress callback and cancel flag are handed to the download, and the idle timeout is 30
    // seconds.
    options.IdleTimeoutMs = 30000;
    options.MaxBytes = kArchiveMaxBytes;
    options.Progress = AProgress;
    options.Cancel = ACancel;
    const TModelUpdateHttpResult archive = TModelUpdateHttp::Get(download, options);
    if (!archive.Ok)
        return {TModelUpdateOutcome::TKind::DownloadError, archive.Error};

    TModelUpdateInstaller installer(target);
    installer.FileList(fileList).OnState(state);
    // Failed, or any value not listed, reaches the Failed outcome after the switch.
    switch (installer.Install(archive.Body, catalogue.Sha256())) {
    case TModelUpdateInstaller::TResult::Ok:
        return {TModelUpdateOutcome::TKind::Done, {}};
    case TModelUpdateInstaller::TResult::Corrupt:
        return {TModelUpdateOutcome::TKind::Corrupt, installer.Error()};
    case TModelUpdateInstaller::TResult::Refused:
        return {TModelUpdateOutcome::TKind::Refused, installer.Error()};
    case TModelUpdateInstaller::TResult::Failed:
        break;
    }
    return {TModelUpdateOutcome::TKind::Failed, installer.Error()};
}
