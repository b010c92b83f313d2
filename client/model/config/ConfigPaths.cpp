/*
 * Finds the directory of the configuration file and the local cache: a directory set by
 * SetConfigDir first, then the QUENLORA_CONFIG_DIR environment variable, then the executable's
 * directory, then the current directory.
 */
#include "model/config/ConfigPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>

namespace {
QMutex gLock;
QString gOverride;

// An executable "client.exe" gives "client"; with no application object or an empty name,
// "quenlora".
QString ProgramBaseName()
{
    const QString file = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    const QString base = QFileInfo(file).completeBaseName();
    return base.isEmpty() ? QStringLiteral("quenlora") : base;
}
}

namespace QuenloraPaths {

QString ConfigDir()
{
    {
        // The lock covers only the override; setting it to an empty string restores the normal
        // lookup.
        QMutexLocker lock(&gLock);
        if (!gOverride.isEmpty())
            return gOverride;
    }
    const QString fromEnv = qEnvironmentVariable("QUENLORA_CONFIG_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv;
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void SetConfigDir(const QString &ADir)
{
    QMutexLocker lock(&gLock);
    gOverride = ADir;
}

QString ConfigFilePath()
{
    return QDir(ConfigDir()).filePath(QStringLiteral("appConfig.ini"));
}

QString LocalCachePath()
{
    return QDir(ConfigDir()).filePath(ProgramBaseName() + QStringLiteral(".lc4"));
}

}
