#pragma once

#include "PoolerConfig.h"

#include <QList>
#include <QString>

// The schema version of a pooler's database against the migrations this
// service was built with (the files of db/migrations). The service runs only
// on a database that recorded exactly those: an older one still lacks what
// the client's statements need, a newer one may have changed what they rely
// on. quenlora-migrate is what brings a database up to date.
namespace SchemaVersion {

struct Status {
    bool reachable = false;  // false: the database did not answer (error says why)
    bool versioned = false;  // the database has the table schema_migration
    int current = 0;         // the highest recorded migration
    QList<int> pending;      // known here, not recorded there
    QList<int> unknown;      // recorded there, not known here
    QString error;
};

// The migrations this build knows, in order.
const QList<int> &known();

// Reads the recorded migrations. Never throws.
Status read(const PoolerTarget &target);

// The database may be served: reachable, versioned, nothing pending or unknown.
bool upToDate(const Status &status);

// One line for --check and for the refusal to start.
QString describe(const PoolerTarget &target, const Status &status);

} // namespace SchemaVersion
