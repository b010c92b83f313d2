#pragma once

#include <QString>

// Where the program keeps its files. By default everything lives beside the
// program file; the environment variable QUENLORA_CONFIG_DIR, or
// SetConfigDir (for tests), moves "appConfig.ini" and the ".lc4" cache to
// another folder.
namespace QuenloraPaths {
// Folder of "appConfig.ini" and the local cache.
QString ConfigDir();
// Overrides ConfigDir(); an empty text restores the default.
void SetConfigDir(const QString &ADir);
// Full path of "appConfig.ini".
QString ConfigFilePath();
// The program file's base name with ".lc4", in ConfigDir().
QString LocalCachePath();
}
