#include "model/config/ConfigPaths.h"
namespace QuenloraPaths {
QString ConfigDir() { return {}; }
void SetConfigDir(const QString &) {}
QString ConfigFilePath() { return {}; }
QString LocalCachePath() { return {}; }
}
