/*
 * Operating-system helpers: the user name from the passwd database with environment fallbacks, a
 * heap trim run on a short-lived background thread, and a process-wide provider for the signed-in
 * program user's name, kept under its own mutex.
 */
#include "core/TQuenloraUtilsGlobal.h"

#include "core/ExceptionQuenlora.h"

#include <QMutex>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <exception>
#include <pwd.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

std::shared_ptr<iQuenloraUtilsGlobal> TQuenloraUtilsGlobal::New()
{
    return std::shared_ptr<iQuenloraUtilsGlobal>(new TQuenloraUtilsGlobal());
}

QString TQuenloraUtilsGlobal::ObterNomeUsuario()
{
    constexpr int MaxLength = 1024;
    char buffer[4096];
    passwd entry{};
    passwd *found = nullptr;
    // Reentrant lookup for the effective uid. The entry's strings go into the 4096-byte buffer; if
    // the buffer is too small, rc is non-zero and the environment fallbacks are tried.
    const int rc = getpwuid_r(geteuid(), &entry, buffer, sizeof buffer, &found);
    if (rc == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name).left(MaxLength);

    // Containers and some sandboxes run under a uid with no passwd entry; the
    // login name the session exported is the next best answer.
    for (const char *name : {"USER", "LOGNAME", "USERNAME"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value.left(MaxLength);
    }
    // rc zero with no entry means the uid is simply unknown, so the message names the uid instead
    // of an errno text.
    const QString reason = rc != 0 ? QString::fromLocal8Bit(std::strerror(rc))
                                   : QStringLiteral("usuário %1 desconhecido").arg(geteuid());
    throw ExceptionQuenlora(QStringLiteral("Erro ao obter o usuário do Windows. Erro: ") + reason);
}

void TQuenloraUtilsGlobal::TrimProcessMemory()
{
#if defined(__GLIBC__)
    // Argument 0 leaves no padding at the top of the heap; outside glibc the function body is
    // empty.
    malloc_trim(0);
#endif
}

void TQuenloraUtilsGlobal::LiberarMemoria()
{
    // Only a std::exception raised while creating or starting the thread becomes
    // ExceptionQuenlora; the trim runs later on that thread and cannot raise here.
    try {
        QThread *thread = QThread::create(&TQuenloraUtilsGlobal::TrimProcessMemory);
        // The thread deletes itself once it finishes, so the caller keeps no handle and never
        // joins it.
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        thread->start(QThread::LowestPriority);
    } catch (const std::exception &E) {
        throw ExceptionQuenlora(QStringLiteral("Erro ao liberar memória. Erro: ")
                                + QString::fromUtf8(E.what()));
    }
}

namespace {
QMutex GProviderMutex;
std::function<QString()> GUserProvider;
} // namespace

QString TQuenloraUtilsGlobal::NomeUsuarioSistema()
{
    std::function<QString()> provider;
    {
        QMutexLocker lock(&GProviderMutex);
        // Copied under the lock and called outside it, so a slow provider never blocks
        // SetNomeUsuarioSistemaProvider.
        provider = GUserProvider;
    }
    if (!provider)
        return {};
    // Any exception from the provider is swallowed, and the name reads as empty.
    try {
        return provider();
    } catch (...) {
        return {};
    }
}

void TQuenloraUtilsGlobal::SetNomeUsuarioSistemaProvider(std::function<QString()> AProvider)
{
    QMutexLocker lock(&GProviderMutex);
    GUserProvider = std::move(AProvider);
}
