#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <typeindex>

// The process-wide publish/subscribe bus through which a parent window tells
// its child windows which record to show.
//
// Delivery is synchronous: Post() calls every subscriber of the event's
// interface, in subscription order, on the posting thread, before it returns.
// Windows post from the UI thread, so handlers may touch widgets directly.
// A subscriber is forgotten when it is destroyed, so a window never has to
// unsubscribe by hand (Unsubscribe exists for windows that stop listening
// earlier). The bus never owns its subscribers.
//
//   TEventBus::Default().Subscribe<iEventCliente>(this, [this](const auto &e) { onResult(e); });
//   TEventBus::Default().Post(event);   // event: std::shared_ptr<iEventCliente>
class TEventBus final {
public:
    static TEventBus &Default();

    // Registers AHandler for events of interface E posted from now on. A
    // subscriber that is already registered for E is not added twice.
    template<class E>
    void Subscribe(QObject *ASubscriber, std::function<void(const std::shared_ptr<E> &)> AHandler)
    {
        AddSubscriber(ASubscriber, std::type_index(typeid(E)),
                      [h = std::move(AHandler)](const std::shared_ptr<void> &AEvent) {
                          h(std::static_pointer_cast<E>(AEvent));
                      });
    }

    template<class E>
    void Post(const std::shared_ptr<E> &AEvent)
    {
        Dispatch(std::type_index(typeid(E)), std::static_pointer_cast<void>(AEvent));
    }

    // Forgets every subscription of ASubscriber.
    void Unsubscribe(QObject *ASubscriber);
    bool IsRegistered(QObject *ASubscriber) const;
    template<class E>
    bool IsRegistered(QObject *ASubscriber) const { return Find(ASubscriber, std::type_index(typeid(E))) >= 0; }

private:
    TEventBus() = default;
    struct TSubscription {
        QPointer<QObject> Subscriber;
        std::type_index Type;
        std::function<void(const std::shared_ptr<void> &)> Handler;
    };
    void AddSubscriber(QObject *ASubscriber, std::type_index AType,
                       std::function<void(const std::shared_ptr<void> &)> AHandler);
    void Dispatch(std::type_index AType, const std::shared_ptr<void> &AEvent);
    int Find(QObject *ASubscriber, std::type_index AType) const;

    QList<TSubscription> FSubscriptions;
};
