#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Reads a ZIP archive held in memory (stored and deflated entries; no
// encryption, no ZIP64, single disk). Every entry is inflated and its CRC
// checked by Read, so a damaged archive is found before anything is written.
class TModelUpdateZip final {
public:
    struct TEntry {
        QString Name;            // as stored, '/' separated
        bool IsDir = false;
        bool IsSymLink = false;  // a Unix symbolic link entry
        int UnixMode = -1;       // permission bits when the archive has them
        QByteArray Data;         // inflated contents (files only)
    };

    // Reads every entry. Returns false with AError set when the archive is
    // not a readable ZIP or an entry is damaged. AMaxTotal caps the sum of the
    // inflated sizes (0: no cap).
    bool Read(const QByteArray &AArchive, qint64 AMaxTotal = 0);

    [[nodiscard]] const QList<TEntry> &Entries() const { return FEntries; }
    [[nodiscard]] const QString &Error() const { return FError; }

private:
    bool Fail(const QString &AText);
    QList<TEntry> FEntries;
    QString FError;
};
