#pragma once

#include <QJsonObject>
#include <QString>

// The client of the public Brazilian data service that the CEP and CNPJ
// look-ups use.
//
// Settings (read at every request):
//   QUENLORA_BRASILAPI_URL         base address, default
//                                  "https://brasilapi.com.br/api"
//   QUENLORA_BRASILAPI_TIMEOUT_MS  time-out of one request, default 8000
//
// Requests are synchronous: a local event loop runs on the calling thread
// while the answer is awaited.
namespace TModelUtilsBrasilAPI {

[[nodiscard]] QString BaseUrl();
[[nodiscard]] int TimeoutMs();

// The digits of AText, in order.
[[nodiscard]] QString Digitos(const QString &AText);

// GET {base}/{APath}; the JSON object of a 200 answer. On any failure
// (network, time-out, a status other than 200, a body that is not a JSON
// object) returns false and puts the cause, in words for the user, into
// AErro. The service's own "message" is used when its error body has one.
bool Get(const QString &APath, QJsonObject &AResposta, QString &AErro);

// The text of a member; null, absent, or non-text values read as empty
// (numbers are written out).
[[nodiscard]] QString Texto(const QJsonObject &AObjeto, const QString &AChave);

} // namespace TModelUtilsBrasilAPI
