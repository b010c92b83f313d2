#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/update/TModelUpdateCatalogo.h"
#include "model/update/iModelUpdate.h"

#include <QDateTime>
#include <QMutex>

// The updater of iModelUpdate over HTTP(S) (see TModelUpdateHttp for the
// address rules and time-outs). CheckUpdate/VersionUpdate are meant for the
// user-interface thread, Install for a worker; the kept catalogue is guarded.
class TModelUpdate final : public iModelUpdate {
public:
    QUENLORA_UNIT("TModelUpdate", "Quenlora.Model.Update")
    [[nodiscard]] static std::shared_ptr<iModelUpdate> New();
    // The process-wide updater.
    [[nodiscard]] static std::shared_ptr<iModelUpdate> Instance();

    iModelUpdate &Urls(const QStringList &AUrls) override;
    iModelUpdate &ProductKey(const QString &AKey) override;
    iModelUpdate &Version(const QString &AVersion) override;
    iModelUpdate &FileList(const QStringList &AList) override;
    iModelUpdate &Description(const QString &AText) override;
    iModelUpdate &TargetDir(const QString &ADir) override;
    QString GetDescription() const override;

    bool CheckUpdate() override;
    QString VersionUpdate() override;
    void Reset() override;
    TModelUpdateOutcome Install(const std::function<void(const QString &)> &AState,
                                const std::function<void(qint64, qint64)> &AProgress,
                                const std::atomic_bool *ACancel) override;

    TModelUpdate();

private:
    // Fetches the catalogue (or returns the kept one); false when none answered.
    bool Catalogue(TModelUpdateCatalogo &AOut, int ATimeoutMs, bool AFresh, QString *AError);

    mutable QMutex FLock;
    QStringList FUrls;
    QString FProductKey{QStringLiteral("Quenlora.Client")};
    QString FVersion;
    QStringList FFileList{QStringLiteral("&ALL")};
    QString FDescription;
    QString FTargetDir;
    bool FHaveCatalogue = false;
    bool FCatalogueOk = false;
    TModelUpdateCatalogo FCatalogue;
    QDateTime FCatalogueTime;
};
