#pragma once

#include "PoolerConfig.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>

// The four database operations of the service. Each runs on the calling
// worker thread with that thread's own connection to the pooler's database
// (created on first use and kept), and either returns the answer's JSON body
// or throws ServiceError. Every operation leaves the connection outside any
// transaction.
//
// A connection found dead on the first command of a request (the database
// restarted, or closed an idle connection) is opened again and the request
// runs once more; a connection lost later answers 503.
namespace Database {

// The answer's JSON text: open results can be large and are written
// straight from the rows.
QByteArray open(const PoolerTarget &target, const QJsonObject &request);
QJsonObject execute(const PoolerTarget &target, const QJsonObject &request);
QJsonObject apply(const PoolerTarget &target, const QJsonObject &request);
QJsonObject batch(const PoolerTarget &target, const QJsonObject &request);

// For --init-admin: runs plain SQL on a fresh connection (no parameters).
// Throws ServiceError.
QJsonObject runOnce(const PoolerTarget &target, const QByteArray &sql, bool returnRows);
QByteArray quote(const PoolerTarget &target, const QString &text);

// Closes this thread's connections (worker threads call it when they end).
void closeThreadConnections();

} // namespace Database
