#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

// What an update run ended with; the controller turns each into its dialog.
struct TModelUpdateOutcome {
    enum class TKind {
        Done,            // files replaced
        NotNewer,        // the catalogue offers nothing newer
        ConnectionError, // the catalogue could not be fetched
        DownloadError,   // the archive could not be fetched
        Corrupt,         // the archive does not read as a sound ZIP
        Refused,         // unsafe address, missing or wrong checksum, unsafe path
        Failed           // the files could not be written (all undone)
    };
    TKind Kind = TKind::Failed;
    QString Message;     // details for the user (empty for Done)
};

// The program's updater: reads the web catalogue, tells whether a newer
// version exists, and downloads and installs it.
class iModelUpdate {
public:
    virtual ~iModelUpdate() = default;

    // Catalogue addresses, tried in order until one answers.
    virtual iModelUpdate &Urls(const QStringList &AUrls) = 0;
    // Section of the catalogue ("Quenlora.Client").
    virtual iModelUpdate &ProductKey(const QString &AKey) = 0;
    // The running version, "major.minor.release.build".
    virtual iModelUpdate &Version(const QString &AVersion) = 0;
    // "&ALL" or the archive paths to install.
    virtual iModelUpdate &FileList(const QStringList &AList) = 0;
    virtual iModelUpdate &Description(const QString &AText) = 0;
    // Folder that receives the files (default: the program's folder).
    virtual iModelUpdate &TargetDir(const QString &ADir) = 0;

    [[nodiscard]] virtual QString GetDescription() const = 0;

    // True exactly when the catalogue's version is greater than Version().
    // False when the catalogue cannot be fetched. The catalogue read is kept
    // for a minute, so that asking twice in a row costs one request.
    [[nodiscard]] virtual bool CheckUpdate() = 0;
    // The catalogue's version as "a.b.c.d"; "0.0.0.0" with no catalogue.
    [[nodiscard]] virtual QString VersionUpdate() = 0;
    // Forgets the kept catalogue.
    virtual void Reset() = 0;

    // Fetches the catalogue again, downloads and installs. Blocks the calling
    // thread (meant for a worker thread). AState receives "Aguardando...",
    // "Downloading...", "Renomeando arquivos...", "Desempacotando...",
    // "Feito!"; AProgress the bytes received and expected (-1 unknown).
    virtual TModelUpdateOutcome Install(const std::function<void(const QString &)> &AState,
                                        const std::function<void(qint64, qint64)> &AProgress,
                                        const std::atomic_bool *ACancel = nullptr) = 0;
};
