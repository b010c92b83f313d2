/*
 * Keeps one in-memory map of sections to key/value texts, guarded by one mutex, and mirrors it to
 * a JSON file on demand. LoadDatabase fixes the file path. It then either replaces the map from
 * that file or, when there is no file, writes the current map out. SaveDatabase writes to that
 * same path, so it returns false until LoadDatabase has run. Reads and writes between the two
 * touch only memory.
 */
#include "model/config/TLocalCache.h"

#include "model/config/ConfigPaths.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

TLocalCache &TLocalCache::Instance()
{
    // A function-local static is built on the first call, and C++ runs that construction once even
    // under concurrent first calls.
    static TLocalCache cache;
    return cache;
}

void TLocalCache::LoadDatabase(const QString &AFilePath)
{
    const QString path = AFilePath.isEmpty() ? QuenloraPaths::LocalCachePath() : AFilePath;
    {
        QMutexLocker lock(&FLock);
        FPath = path;
        QFile file(path);
        if (file.exists()) {
            FSections.clear();
            if (!file.open(QIODevice::ReadOnly))
                return;
            // Text that is not a JSON object yields an empty object, so a corrupt file leaves no
            // sections. Non-string values load as empty texts.
            const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
            for (auto s = root.begin(); s != root.end(); ++s) {
                const QJsonObject items = s.value().toObject();
                auto &section = FSections[s.key()];
                for (auto i = items.begin(); i != items.end(); ++i)
                    section.insert(i.key(), i.value().toString());
            }
            return;
        }
    }
    // The lock's scope closes first because SaveDatabase takes the same non-recursive mutex;
    // calling it inside that scope would block forever.
    SaveDatabase();
}

bool TLocalCache::SaveDatabase()
{
    QMutexLocker lock(&FLock);
    if (FPath.isEmpty())
        return false;
    QJsonObject root;
    for (auto s = FSections.cbegin(); s != FSections.cend(); ++s) {
        QJsonObject items;
        for (auto i = s.value().cbegin(); i != s.value().cend(); ++i)
            items.insert(i.key(), i.value());
        root.insert(s.key(), items);
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file in place.
    QSaveFile file(FPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    return file.commit();
}

QString TLocalCache::GetItem(const QString &ASection, const QString &AKey, const QString &ADefault) const
{
    QMutexLocker lock(&FLock);
    const auto s = FSections.constFind(ASection);
    if (s == FSections.cend())
        return ADefault;
    return s->value(AKey, ADefault);
}

void TLocalCache::SetItem(const QString &ASection, const QString &AKey, const QString &AValue)
{
    QMutexLocker lock(&FLock);
    FSections[ASection].insert(AKey, AValue);
}

void TLocalCache::RemoveItem(const QString &ASection, const QString &AKey)
{
    QMutexLocker lock(&FLock);
    // Removing a section's last key keeps the section, which SaveDatabase still writes as an empty
    // object.
    auto s = FSections.find(ASection);
    if (s != FSections.end())
        s->remove(AKey);
}

void TLocalCache::Clear()
{
    QMutexLocker lock(&FLock);
    FSections.clear();
}

QString TLocalCache::FilePath() const
{
    QMutexLocker lock(&FLock);
    return FPath;
}

qint64 TLocalCache::UserId() const
{
    bool ok = false;
    // Example: " 42 " gives 42; "abc" or a missing entry gives 1; "0" parses and gives 0, not 1.
    const qint64 id = GetItem(QStringLiteral("Login"), QStringLiteral("UserNameID")).trimmed().toLongLong(&ok);
    return ok ? id : 1;
}
