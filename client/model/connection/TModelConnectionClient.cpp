#include "model/connection/TModelConnectionClient.h"
#include <QNetworkAccessManager>
TModelConnectionClient::TModelConnectionClient(const TConnectionSettings &A) : FSettings(A) {}
TModelConnectionClient::~TModelConnectionClient() = default;
void TModelConnectionClient::Activate() { FActive = true; }
void TModelConnectionClient::Deactivate() { FActive = false; }
QJsonObject TModelConnectionClient::Post(const QString &, const QJsonObject &) { return {}; }
QJsonObject TModelConnectionClient::PoolerCall(const QString &, const QJsonObject &) { return {}; }
