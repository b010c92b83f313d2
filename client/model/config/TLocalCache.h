#pragma once

#include <QHash>
#include <QMutex>
#include <QString>

// The process-wide key/value cache in named sections (the current user lives
// in section "Login": "UserNameID" and "UserName"). Values live in memory;
// the ".lc4" file is loaded or created by LoadDatabase and written only by
// SaveDatabase. Safe to use from any thread.
class TLocalCache final {
public:
    static TLocalCache &Instance();

    // Load-or-create: if the file exists it is loaded (replacing what is in
    // memory), otherwise the current cache is stored to it, creating it. An
    // empty path means QuenloraPaths::LocalCachePath(). An unreadable file
    // leaves the cache empty.
    void LoadDatabase(const QString &AFilePath = {});
    // Writes the cache to the file given to LoadDatabase (JSON, UTF-8).
    // Returns false when it cannot be written.
    bool SaveDatabase();

    [[nodiscard]] QString GetItem(const QString &ASection, const QString &AKey,
                                  const QString &ADefault = {}) const;
    void SetItem(const QString &ASection, const QString &AKey, const QString &AValue);
    void RemoveItem(const QString &ASection, const QString &AKey);
    void Clear();
    [[nodiscard]] QString FilePath() const;

    // The logged-in user's code ("Login"/"UserNameID"), 1 when absent or not a
    // number.
    [[nodiscard]] qint64 UserId() const;

private:
    TLocalCache() = default;
    mutable QMutex FLock;
    QHash<QString, QHash<QString, QString>> FSections;
    QString FPath;
};
