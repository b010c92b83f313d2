#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>

// Where the update catalogue lives and how the updater may reach it.
//   Catalogue address: environment QUENLORA_UPDATE_URL, else the build's
//     QUENLORA_UPDATE_URL (CMake cache variable).
//   Only https is fetched; QUENLORA_UPDATE_ALLOW_HTTP=1 lets plain http
//     through as well (local test servers).
//   The catalogue check gives up after QUENLORA_UPDATE_TIMEOUT_MS
//     milliseconds (default 3000): it runs while the login window opens.
namespace TModelUpdateSettings {
[[nodiscard]] QString CatalogueUrl();
[[nodiscard]] bool AllowHttp();
[[nodiscard]] int CheckTimeoutMs();
// Empty when AUrl may be fetched; otherwise the reason, for the user.
[[nodiscard]] QString CheckAddress(const QUrl &AUrl);
}

struct TModelUpdateHttpResult {
    bool Ok = false;
    int Status = 0;      // HTTP status; 0 when no answer came
    QString Error;       // why it failed (network text or status)
    QByteArray Body;
};

// Synchronous GET on the calling thread (a local event loop runs while it
// waits; user input is not delivered meanwhile). Any thread may call it: the
// network access manager is created for the call.
class TModelUpdateHttp final {
public:
    struct TOptions {
        int TotalTimeoutMs = 0;     // 0: none
        int IdleTimeoutMs = 30000;  // no byte for this long aborts
        qint64 MaxBytes = 0;        // 0: no limit; a longer body fails
        std::function<void(qint64 AReceived, qint64 ATotal)> Progress;
        const std::atomic_bool *Cancel = nullptr;   // set to abort
    };

    // Refuses addresses that CheckAddress refuses, without a request.
    [[nodiscard]] static TModelUpdateHttpResult Get(const QUrl &AUrl, const TOptions &AOptions);
};
