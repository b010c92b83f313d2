#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

// Where one database server listens.
struct DatabaseNode {
    QString host = QStringLiteral("127.0.0.1");
    int port = 3306;
    QString socket; // unix socket; used instead of host/port when set
    QString label() const { return socket.isEmpty() ? host + QLatin1Char(':') + QString::number(port) : socket; }
};

// One named pooler: a database the service executes statements on.
struct PoolerTarget {
    QString name;
    QString host = QStringLiteral("127.0.0.1");
    int port = 3306;
    QString socket;          // unix socket; used instead of host/port when set
    // The database servers, in the order of preference: one (host/port or
    // socket above) or, with `nodes`, the nodes of a Galera cluster. Every
    // request goes to the first healthy node (see Database.h).
    QList<DatabaseNode> nodes;
    bool clustered() const { return nodes.size() > 1; }
    QString database;
    QString user;
    QString password;
    // Session sql_mode. Strict: a value the column cannot hold (out of range,
    // not a number, a zero date) is an error, never clamped or zeroed. The
    // client sends an absent number or date as null.
    QString sqlMode = QStringLiteral(
        "STRICT_TRANS_TABLES,NO_ZERO_DATE,NO_ZERO_IN_DATE,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION");
    // Seconds a statement may run before the database stops it
    // (max_statement_time); 0: no limit.
    double statementTimeout = 60;
};

// The service's configuration file (see quenlora-pooler.example.conf).
struct PoolerConfig {
    QString path;
    uint ownerId = 0; // the file's owner (user id)

    QHostAddress address = QHostAddress(QStringLiteral("127.0.0.1"));
    quint16 port = 8082;
    QString tlsCertificate;
    QString tlsKey;
    int workers = 0; // database connections per pooler; 0: four per processor core, at least 8
    qint64 maxBodyBytes = 16 * 1024 * 1024;
    qint64 maxResultBytes = 256LL * 1024 * 1024; // largest open answer
    double poolWaitSeconds = 10;                  // wait for a database connection, then 503
    int threads = 0;                  // network threads (each serves many connections); 0: one per core, 2 to 8
    int maxConnections = 10000;       // client connections in all (within the open-file limit)
    int maxConnectionsPerAddress = 512; // client connections from one address; 0: no limit
    int idleSeconds = 120;            // a connection idle this long after its last answer is closed
    double requestSeconds = 10;       // a request's head and body must arrive within this
    bool logRequests = false;
    QString cipherKey;

    QString authMode = QStringLiteral("basic"); // none | basic | bearer | token
    QString basicUser;
    QString basicPasswordHash;
    QString tokenEvent = QStringLiteral("GetToken");
    QString tokenKeyHash;
    QString tokenSecretFile;
    int tokenLifetime = 3600;
    QString fixedToken;
    // A signed-in user's session ends after this long without a request,
    // and after maxSeconds in any case.
    int sessionIdleSeconds = 8 * 3600;
    int sessionMaxSeconds = 24 * 3600;

    QList<PoolerTarget> poolers;

    // Reads and checks the file. Returns false with a message in *error when
    // the file is missing, readable by others than its owner, malformed or
    // incomplete. (The service itself also wants the file to be its own
    // user's: PoolerService::start.)
    bool load(const QString &filePath, QString *error);

    const PoolerTarget *pooler(const QString &name) const;
};
