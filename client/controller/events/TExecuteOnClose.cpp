/*
 * Implements the back-navigation registry and the notifier, which calls tagged methods on a
 * registered window through Qt's meta-object system.
 */
#include "controller/events/TExecuteOnClose.h"

#include <QMetaMethod>

iControllerEventsRegisterExecuteOnClose &TExecuteOnClose::Default()
{
    static TExecuteOnClose registry;
    return registry;
}

iControllerEventsRegisterExecuteOnClose &TExecuteOnClose::RegisterEventToBack(const QString &AKey, QObject *AWindow)
{
    // A live entry wins, so a second window registering under the same key is ignored. An entry
    // whose window was destroyed, leaving a null QPointer, is replaced.
    const auto it = FList.constFind(AKey);
    if (it == FList.constEnd() || it->isNull())
        FList.insert(AKey, AWindow);
    return *this;
}

iControllerEventsRegisterExecuteOnClose &TExecuteOnClose::UnRegisterEventToBack(const QString &AKey, QObject *AWindow)
{
    Q_UNUSED(AWindow);
    // Removes by key only; AWindow is never compared.
    FList.remove(AKey);
    return *this;
}

QObject *TExecuteOnClose::IsRegisterEvent(const QString &AKey) const
{
    // A missing key yields a default QPointer, whose data() is nullptr.
    return FList.value(AKey).data();
}

iControllerEventsNotify &TControllerEventsNotify::Default()
{
    static TControllerEventsNotify notify(TExecuteOnClose::Default());
    return notify;
}

std::shared_ptr<iControllerEventsNotify> TControllerEventsNotify::New(iControllerEventsRegisterExecuteOnClose &ARegistry)
{
    return std::shared_ptr<iControllerEventsNotify>(new TControllerEventsNotify(ARegistry));
}

void TControllerEventsNotify::NotiFyEvent(const QString &AKey)
{
    QObject *window = FRegistry.IsRegisterEvent(AKey);
    if (!window)
        QUENLORA_RAISE(AKey + QStringLiteral(" Não registrado para receber o evento!"));

    const QMetaObject *meta = window->metaObject();
    // methodCount includes inherited methods, so tagged methods of base classes run too. Each runs
    // synchronously, in meta-method index order.
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.parameterCount() == 0 && qstrcmp(method.tag(), "EventToBack") == 0)
            method.invoke(window, Qt::DirectConnection);
    }
}
