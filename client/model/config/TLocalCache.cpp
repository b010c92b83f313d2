#include "model/config/TLocalCache.h"
TLocalCache &TLocalCache::Instance() { static TLocalCache c; return c; }
void TLocalCache::LoadDatabase(const QString &) {}
bool TLocalCache::SaveDatabase() { return false; }
QString TLocalCache::GetItem(const QString &, const QString &, const QString &D) const { return D; }
void TLocalCache::SetItem(const QString &, const QString &, const QString &) {}
void TLocalCache::RemoveItem(const QString &, const QString &) {}
void TLocalCache::Clear() {}
QString TLocalCache::FilePath() const { return FPath; }
qint64 TLocalCache::UserId() const { return 1; }
