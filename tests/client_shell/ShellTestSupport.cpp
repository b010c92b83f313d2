/*
 * Collects Qt warning and critical messages in a mutex-guarded list so shell tests can fail on
 * unexpected ones, and points the model log at a temporary file for the life of a TTemporaryLog.
 * ResetUnexpectedWarnings installs TrapWarnings over the current handler, keeps that handler so
 * every message is still passed on, and empties the list. UnexpectedWarnings returns a copy of the
 * list. SetupShellTest needs an application object to exist already.
 */
#include "ShellTestSupport.h"

#include "app/TQuenloraApplication.h"
#include "core/TModelUtilsLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutex>

namespace {

// Guards GWarnings, since Qt may call the message handler from any thread that logs.
QMutex GWarningsMutex;
QStringList GWarnings;
// Handler that was active before TrapWarnings; every message that is not noise is still passed on
// to it.
QtMessageHandler GPreviousHandler = nullptr;

// Platform chatter of the offscreen test platform, not faults of the program.
bool IsPlatformNoise(const QString &AText)
{
    return AText.contains(QStringLiteral("propagateSizeHints"))
           || AText.contains(QStringLiteral("XDG_RUNTIME_DIR"))
           || AText.contains(QStringLiteral("This plugin does not support"));
}

void TrapWarnings(QtMsgType AType, const QMessageLogContext &AContext, const QString &AText)
{
    // Noise is dropped entirely: it is neither counted nor passed on.
    if (IsPlatformNoise(AText))
        return;
    // Debug and info messages are passed on but never counted.
    if (AType == QtWarningMsg || AType == QtCriticalMsg) {
        QMutexLocker lock(&GWarningsMutex);
        GWarnings.append(AText);
    }
    if (GPreviousHandler)
        GPreviousHandler(AType, AContext, AText);
}

} // namespace

TTemporaryLog::TTemporaryLog()
    : FPath(FDir.filePath(QStringLiteral("quenlora.log")))
{
    TModelUtilsLog::ReleaseInstance();
    TModelUtilsLog::SetDefaultFilePath(FPath);
}

TTemporaryLog::~TTemporaryLog()
{
    // Runs before the members are destroyed, so the log is released before FDir removes the
    // directory holding its file.
    TModelUtilsLog::ReleaseInstance();
    TModelUtilsLog::SetDefaultFilePath(QString());
}

QStringList TTemporaryLog::Lines() const
{
    QFile file(FPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // split leaves an empty last entry after a final newline, so "a\nb\n" gives two lines, not
    // three.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void ResetUnexpectedWarnings()
{
    // QTest installs its own handler when the run starts; ours goes on top
    // and hands everything on to it.
    const QtMessageHandler current = qInstallMessageHandler(&TrapWarnings);
    // Calling this twice would otherwise record TrapWarnings as its own previous handler, and each
    // message would loop back into it.
    if (current != &TrapWarnings)
        GPreviousHandler = current;
    QMutexLocker lock(&GWarningsMutex);
    GWarnings.clear();
}

QStringList UnexpectedWarnings()
{
    QMutexLocker lock(&GWarningsMutex);
    return GWarnings;
}

void SetupShellTest()
{
    TQuenloraApplication::SetupLocale(QCoreApplication::instance());
    QuenloraInitResources();
}
