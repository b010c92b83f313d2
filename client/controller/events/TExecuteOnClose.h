#pragma once

#include "core/ExceptionQuenlora.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

// Marks the parameterless methods of a parent window that the back
// notification runs. moc records it as the method's tag:
//
//   class TViewCliente : public TViewTemplate {
//       Q_OBJECT
//   public:
//       Q_INVOKABLE EventToBack void ExecuteOnEnventClose();
//   };
#ifndef Q_MOC_RUN
#define EventToBack
#endif

// The registry of parent windows that their child windows' "Voltar" returns
// to, by key. It holds guarded pointers, so a window that is destroyed
// without unregistering is simply no longer found.
class iControllerEventsRegisterExecuteOnClose {
public:
    virtual ~iControllerEventsRegisterExecuteOnClose() = default;
    // Adds the pair unless the key is already present.
    virtual iControllerEventsRegisterExecuteOnClose &RegisterEventToBack(const QString &AKey, QObject *AWindow) = 0;
    // Removes the key when it is present.
    virtual iControllerEventsRegisterExecuteOnClose &UnRegisterEventToBack(const QString &AKey, QObject *AWindow) = 0;
    // The window registered under the key, or nullptr.
    virtual QObject *IsRegisterEvent(const QString &AKey) const = 0;
};

class TExecuteOnClose final : public iControllerEventsRegisterExecuteOnClose {
public:
    // The process-wide registry.
    static iControllerEventsRegisterExecuteOnClose &Default();
    iControllerEventsRegisterExecuteOnClose &RegisterEventToBack(const QString &AKey, QObject *AWindow) override;
    iControllerEventsRegisterExecuteOnClose &UnRegisterEventToBack(const QString &AKey, QObject *AWindow) override;
    QObject *IsRegisterEvent(const QString &AKey) const override;

private:
    TExecuteOnClose() = default;
    QHash<QString, QPointer<QObject>> FList;
};

class iControllerEventsNotify {
public:
    virtual ~iControllerEventsNotify() = default;
    // Runs, on the window registered under AKey, every invokable method tagged
    // EventToBack that takes no argument. Raises ExceptionQuenlora
    // ("<key> Não registrado para receber o evento!") when no window is
    // registered under the key.
    virtual void NotiFyEvent(const QString &AKey) = 0;
};

class TControllerEventsNotify final : public iControllerEventsNotify {
    QUENLORA_UNIT("TControllerEventsNotify", "Quenlora.Controller.Events.Notify")
public:
    // The process-wide notifier, working on TExecuteOnClose::Default().
    static iControllerEventsNotify &Default();
    [[nodiscard]] static std::shared_ptr<iControllerEventsNotify> New(iControllerEventsRegisterExecuteOnClose &ARegistry);
    void NotiFyEvent(const QString &AKey) override;

private:
    explicit TControllerEventsNotify(iControllerEventsRegisterExecuteOnClose &ARegistry) : FRegistry(ARegistry) {}
    iControllerEventsRegisterExecuteOnClose &FRegistry;
};
