#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTcpServer>

// A local stand-in for the public Brazilian data service: answers GET
// requests on 127.0.0.1 with the status and body registered for the path
// (404 with an empty JSON object otherwise), one answer per connection.
// A path registered as silent is read and never answered (time-outs).
// Every requested path is recorded.
class TestBrasilApiServer final : public QTcpServer {
public:
    TestBrasilApiServer();
    void Set(const QString &APath, int AStatus, const QByteArray &ABody);
    void Silent(const QString &APath) { FSilent.append(APath); }
    void Clear();
    // The address to give QUENLORA_BRASILAPI_URL ("http://127.0.0.1:port/api").
    [[nodiscard]] QString Base() const;
    [[nodiscard]] const QStringList &Requests() const { return FRequests; }

    // A file of tests/client_cadastros/data.
    static QByteArray Data(const QString &AName);

private:
    struct TAnswer {
        int Status = 200;
        QByteArray Body;
    };
    QHash<QString, TAnswer> FAnswers;
    QStringList FSilent;
    QStringList FRequests;
};
