#pragma once

#include <QJsonObject>
#include <QString>

#include <exception>

// A failure that becomes one HTTP answer: status, error code and message
// (see docs/protocol.md). Thrown anywhere below the request handler and
// turned into the JSON error body in exactly one place.
class ServiceError : public std::exception {
public:
    ServiceError(int status, QString code, QString message, QJsonObject extra = {})
        : FStatus(status), FCode(std::move(code)), FMessage(std::move(message)), FExtra(std::move(extra))
    {
    }
    const char *what() const noexcept override { return "ServiceError"; }

    int status() const { return FStatus; }
    const QString &code() const { return FCode; }
    const QString &message() const { return FMessage; }
    const QJsonObject &extra() const { return FExtra; }
    ServiceError &with(const QString &key, const QJsonValue &value)
    {
        FExtra.insert(key, value);
        return *this;
    }

    static ServiceError badRequest(const QString &message)
    {
        return ServiceError(400, QStringLiteral("bad_request"), message);
    }

private:
    int FStatus;
    QString FCode;
    QString FMessage;
    QJsonObject FExtra;
};
