#include "controller/events/TEventBus.h"

TEventBus &TEventBus::Default()
{
    static TEventBus bus;
    return bus;
}

void TEventBus::AddSubscriber(QObject *ASubscriber, std::type_index AType,
                              std::function<void(const std::shared_ptr<void> &)> AHandler)
{
    if (!ASubscriber || Find(ASubscriber, AType) >= 0)
        return;
    if (!IsRegistered(ASubscriber))
        QObject::connect(ASubscriber, &QObject::destroyed,
                         [this, ASubscriber] { Unsubscribe(ASubscriber); });
    FSubscriptions.append({ASubscriber, AType, std::move(AHandler)});
}

void TEventBus::Unsubscribe(QObject *ASubscriber)
{
    // Pointers already cleared by QPointer go too: their objects are gone.
    FSubscriptions.removeIf([ASubscriber](const TSubscription &s) {
        return s.Subscriber.isNull() || s.Subscriber.data() == ASubscriber;
    });
}

bool TEventBus::IsRegistered(QObject *ASubscriber) const
{
    for (const auto &s : FSubscriptions)
        if (s.Subscriber.data() == ASubscriber)
            return true;
    return false;
}

int TEventBus::Find(QObject *ASubscriber, std::type_index AType) const
{
    for (int i = 0; i < FSubscriptions.size(); ++i)
        if (FSubscriptions[i].Subscriber.data() == ASubscriber && FSubscriptions[i].Type == AType)
            return i;
    return -1;
}

void TEventBus::Dispatch(std::type_index AType, const std::shared_ptr<void> &AEvent)
{
    // A handler may open or close windows and so change the list while we
    // walk it: deliver to a snapshot and skip subscribers that went away.
    const auto snapshot = FSubscriptions;
    for (const auto &s : snapshot) {
        if (s.Type != AType || s.Subscriber.isNull())
            continue;
        s.Handler(AEvent);
    }
}
