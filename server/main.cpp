// quenlora-pooler: the database service of the Quenlora client.
//
//   quenlora-pooler --config FILE [--port N]    run the service (N: instead of the file's port,
//                                               for a second instance on the same machine)
//   quenlora-pooler --config FILE --check       check the file, the databases and their schema version
//   quenlora-pooler --config FILE --init-admin  give the administrator a new password
//   quenlora-pooler [--config FILE] --encipher TEXT|-
//   quenlora-pooler --hash-password             hash a password read from stdin

#include "Auth.h"
#include "Cipher.h"
#include "Database.h"
#include "PoolerConfig.h"
#include "PoolerService.h"
#include "SchemaVersion.h"
#include "ServiceError.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QStringList>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <mysql.h>
#include <string>

namespace {

// Writes the usage to stderr; the caller picks the exit status, 0 after --help and 2 after a bad
// or missing argument.
void usage()
{
    std::fputs("usage: quenlora-pooler --config FILE [--port N | --check | --init-admin [--force] [--pooler NAME]]\n"
               "       quenlora-pooler [--config FILE] --encipher TEXT   (TEXT '-' reads a line from stdin)\n"
               "       quenlora-pooler --hash-password                   (reads a line from stdin)\n",
               stderr);
}

// Reads one line from stdin and drops a trailing carriage return, so a line ending in CRLF does
// not put '\r' into a password or text; at end of input the result is empty.
QString readLine()
{
    std::string line;
    std::getline(std::cin, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

// Prints the message with the program's prefix and returns 1, so that callers can write "return
// fail(...)" as their exit status.
int fail(const QString &message)
{
    std::fprintf(stderr, "quenlora-pooler: %s\n", qPrintable(message));
    return 1;
}

// A password of 14 characters from an alphabet without look-alikes.
QString generatePassword()
{
    static const char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    const QByteArray random = QuenloraSecret::randomBytes(64);
    QString out;
    for (char ch : random) {
        const unsigned v = quint8(ch);
        // 224 is 4 × 56, so bytes 0 to 223 give each character exactly four times and the rest are
        // dropped. For example, byte 230 is skipped and byte 100 gives 100 % 56 = 44, which is
        // 'W'. About one byte in eight is dropped, so 64 bytes nearly always reach 14 characters;
        // if fewer than 14 are kept, the password comes out shorter.
        if (v >= 224) // keep the distribution even over 56 characters
            continue;
        out += QLatin1Char(alphabet[v % 56]);
        if (out.size() == 14)
            break;
    }
    return out;
}

int initAdmin(const PoolerConfig &config, const QString &poolerName, bool force)
{
    // With no --pooler the first configured target is used; a name that config.pooler() does not
    // know gives null.
    const PoolerTarget *target = poolerName.isEmpty() ? &config.poolers.first() : config.pooler(poolerName);
    if (!target)
        return fail(QStringLiteral("unknown pooler %1").arg(poolerName));
    try {
        // With several rows named admin, the lowest CODIGO wins. COALESCE turns a NULL SENHA into
        // '', so "no password" and "empty password" are treated alike below.
        const QJsonObject found = Database::runOnce(
            *target, "SELECT CODIGO, COALESCE(SENHA, '') FROM cad_usuario WHERE USUARIO = 'admin' ORDER BY CODIGO LIMIT 1",
            true, true);
        const QJsonArray rows = found.value(QStringLiteral("rows")).toArray();
        if (rows.isEmpty())
            return fail(QStringLiteral("no user 'admin' in cad_usuario (load db/demo.sql first)"));
        const QJsonArray row = rows.at(0).toArray();
        // An existing password is kept, and the exit status is 0, unless --force was given.
        if (!row.at(1).toString().isEmpty() && !force) {
            std::puts("The administrator already has a password; nothing changed (use --force to replace it).");
            return 0;
        }
        const QString password = generatePassword();
        // The client keeps users' passwords as salted hashes of this form.
        const QString hash = QuenloraSecret::hash(password);
        // The hash goes through Database::quote for this target. The JSON number for CODIGO
        // arrives as a double and is written back as an integer.
        const QByteArray sql = "UPDATE cad_usuario SET SENHA = " + Database::quote(*target, hash)
                               + ", DATA_ALTERACAO = NOW() WHERE CODIGO = "
                               + QByteArray::number(qint64(row.at(0).toDouble()));
        Database::runOnce(*target, sql, false, true);
        // Only the hash was stored, so this line is the one place the clear password ever appears.
        std::printf("Quenlora administrator login\n  user:     admin\n  password: %s\n"
                    "This password is shown only once and is stored nowhere in clear: note it now.\n",
                    qPrintable(password));
        return 0;
    } catch (const ServiceError &e) {
        return fail(e.message());
    }
}

int check(const PoolerConfig &config)
{
    // Counts the targets that are not up to date. Every target is printed even after a failure, so
    // one run reports them all.
    int failures = 0;
    for (const PoolerTarget &t : config.poolers) {
        const SchemaVersion::Status status = SchemaVersion::read(t);
        std::printf("%s\n", qPrintable(SchemaVersion::describe(t, status)));
        if (!SchemaVersion::upToDate(status))
            ++failures;
    }
    return failures ? 1 : 0;
}

// A database at another schema version than this build's is refused before
// anything is served: the client's statements would fail one by one, or
// write into columns that mean something else. A database that does not
// answer yet (the service may start before it) is only reported.
bool schemaServable(const PoolerConfig &config)
{
    // Stays true for a target that cannot be reached yet. Only a reachable target at the wrong
    // version stops the start.
    bool ok = true;
    for (const PoolerTarget &t : config.poolers) {
        const SchemaVersion::Status status = SchemaVersion::read(t);
        if (!status.reachable) {
            std::fprintf(stderr, "quenlora-pooler: warning: %s; its schema version is checked by "
                                 "'quenlora-pooler --check'\n",
                         qPrintable(SchemaVersion::describe(t, status)));
        } else if (!SchemaVersion::upToDate(status)) {
            std::fprintf(stderr, "quenlora-pooler: %s\n", qPrintable(SchemaVersion::describe(t, status)));
            ok = false;
        }
    }
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    // A client that goes away mid-answer must not end the service.
    std::signal(SIGPIPE, SIG_IGN);
    // QCoreApplication is built before the arguments are read: app.arguments() below comes from
    // it.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quenlora-pooler"));

    QString configPath;
    QString encipherText;
    QString poolerName;
    QString portText;
    bool doEncipher = false, doHash = false, doInitAdmin = false, doCheck = false, force = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // An option given without its value prints the usage and exits with status 2 at once.
        auto next = [&]() -> QString {
            if (i + 1 >= args.size()) {
                usage();
                std::exit(2);
            }
            return args.at(++i);
        };
        if (a == QLatin1String("--config"))
            configPath = next();
        else if (a == QLatin1String("--encipher")) {
            doEncipher = true;
            encipherText = next();
        } else if (a == QLatin1String("--hash-password"))
            doHash = true;
        else if (a == QLatin1String("--init-admin"))
            doInitAdmin = true;
        else if (a == QLatin1String("--check"))
            doCheck = true;
        else if (a == QLatin1String("--force"))
            force = true;
        else if (a == QLatin1String("--pooler"))
            poolerName = next();
        else if (a == QLatin1String("--port"))
            portText = next();
        else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            usage();
            return 0;
        } else {
            usage();
            return 2;
        }
    }

    // Hashing needs neither the configuration nor the database, so it runs before either is
    // touched.
    if (doHash) {
        const QString secret = readLine();
        if (secret.isEmpty())
            return fail(QStringLiteral("empty password"));
        std::printf("%s\n", qPrintable(QuenloraSecret::hash(secret)));
        return 0;
    }

    PoolerConfig config;
    // The configuration is loaded only when --config was given. Otherwise the defaults stay, which
    // --encipher may use for its key.
    if (!configPath.isEmpty()) {
        QString error;
        if (!config.load(configPath, &error))
            return fail(error);
    }

    // Applied after loading, so --port wins over the file's port. It accepts 1 to 65535 only.
    if (!portText.isEmpty()) {
        bool ok = false;
        const uint p = portText.toUInt(&ok);
        if (!ok || p == 0 || p > 65535)
            return fail(QStringLiteral("--port needs a port number"));
        config.port = quint16(p);
    }

    if (doEncipher) {
        const QString text = encipherText == QLatin1String("-") ? readLine() : encipherText;
        std::printf("%s\n", qPrintable(QuenloraCipher::encipher(text, QuenloraCipher::effectiveKey(config.cipherKey))));
        return 0;
    }
    // Every mode left from here needs the configuration file.
    if (configPath.isEmpty()) {
        usage();
        return 2;
    }

    // The client library is set up once, before any database call in initAdmin, check or the
    // service. mysql_library_end below pairs with it.
    if (mysql_library_init(0, nullptr, nullptr) != 0)
        return fail(QStringLiteral("cannot initialise the MariaDB client library"));
    int rc = 0;
    // When several modes are given, --init-admin comes first, then --check, then serving.
    if (doInitAdmin) {
        rc = initAdmin(config, poolerName, force);
    } else if (doCheck) {
        rc = check(config);
    } else if (!schemaServable(config)) {
        rc = 1;
    } else {
        PoolerService service(config);
        QString error;
        // A failure to start returns here, so the "listening" line is printed only once the
        // service is running.
        if (!service.start(&error))
            return fail(error);
        QStringList names;
        for (const PoolerTarget &t : std::as_const(config.poolers))
            names << t.name;
        std::printf("quenlora-pooler listening on %s://%s:%u (authentication: %s; poolers: %s)\n",
                    config.tlsCertificate.isEmpty() ? "http" : "https", qPrintable(config.address.toString()),
                    unsigned(config.port), qPrintable(config.authMode), qPrintable(names.join(QLatin1Char('|'))));
        // Flushes at once, so a supervisor reading a pipe sees the line before the event loop
        // starts.
        std::fflush(stdout);
        // Runs the event loop until the application quits; its return value becomes the exit
        // status.
        rc = app.exec();
    }
    // Pooled connections are closed before the client library is torn down.
    Database::closeAll();
    mysql_library_end();
    return rc;
}
