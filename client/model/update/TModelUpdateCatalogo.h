#pragma once

#include "model/update/TModelUpdateVersion.h"

#include <QByteArray>
#include <QString>

// One product's entry of the update catalogue: an INI text whose section,
// named by the product key, holds "Version", "Download" (address of the ZIP
// archive) and "SHA256" (hex digest of that archive). Section and key names
// compare without case, as the INI readers of the lab's tools do.
class TModelUpdateCatalogo final {
public:
    // Reads the section AProductKey of the catalogue text. A missing section
    // gives an entry with Found() false and version 0.0.0.0.
    [[nodiscard]] static TModelUpdateCatalogo Parse(const QByteArray &AText, const QString &AProductKey);

    [[nodiscard]] bool Found() const { return FFound; }
    [[nodiscard]] const TModelUpdateVersion &Version() const { return FVersion; }
    [[nodiscard]] const QString &VersionText() const { return FVersionText; }
    [[nodiscard]] const QString &Download() const { return FDownload; }
    // Lower-case hex; empty when the catalogue gives none or an invalid one.
    [[nodiscard]] const QString &Sha256() const { return FSha256; }

private:
    bool FFound = false;
    TModelUpdateVersion FVersion;
    QString FVersionText;
    QString FDownload;
    QString FSha256;
};
