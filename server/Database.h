#pragma once

#include "PoolerConfig.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>

// The database operations of the service. Each runs on the calling
// thread with a connection borrowed from the pooler's pool (at most the
// configured number of connections per pooler, opened on first use and kept), and
// either returns the answer's JSON body or throws ServiceError. Every
// operation leaves the connection outside any transaction.
//
// A connection found dead on the first command of a request (the database
// restarted, or closed an idle connection) is opened again and the request
// runs once more; a connection lost later answers 503.
namespace Database {

// The answer's JSON text: open results can be large and are written
// straight from the rows.
QByteArray open(const PoolerTarget &target, const QJsonObject &request);
// Several read-only statements in one read-only transaction (one snapshot);
// the answer is {"results":[<open answer>, ...]} in the order given.
QByteArray openMany(const PoolerTarget &target, const QJsonObject &request);
QJsonObject execute(const PoolerTarget &target, const QJsonObject &request);
QJsonObject apply(const PoolerTarget &target, const QJsonObject &request);
QJsonObject batch(const PoolerTarget &target, const QJsonObject &request);

// For --init-admin: runs plain SQL on a fresh connection (no parameters).
// Throws ServiceError.
QJsonObject runOnce(const PoolerTarget &target, const QByteArray &sql, bool returnRows);
QByteArray quote(const PoolerTarget &target, const QString &text);

// Makes the pools of the service's poolers, `connections` each, before any
// request runs (not thread-safe).
void configure(const QList<PoolerTarget> &poolers, int connections);

// Closes every pooled connection (at exit, once no request runs).
void closeAll();

} // namespace Database
