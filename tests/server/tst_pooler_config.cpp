// The service's configuration file: the database nodes of a pooler.

#include "PoolerConfig.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The one temporary directory lives as long as the test object, so every data row writes to and
// loads from the same pooler.conf path.
class TestPoolerConfig : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;

    // Loads a file with the given pooler lines; the nodes as labels, or
    // "error" when the file is refused.
    QString nodesOf(const QString &poolerLines)
    {
        // Truncate matters because each row reuses this path: without it, a shorter row would
        // leave the previous row's tail in the file.
        const QString path = FDir.filePath(QStringLiteral("pooler.conf"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QStringLiteral("cannot write");
        // The row's lines follow the [pooler:quenlora] header, so they always belong to that one
        // pooler section; auth mode none keeps the file complete apart from the node lines.
        f.write(("[auth]\nmode = none\n[pooler:quenlora]\ndatabase = quenlora\nuser = quenlora\n" + poolerLines).toUtf8());
        f.close();
        // Permissions are set after writing and before load, so the file load reads is owner
        // read/write only.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        PoolerConfig config;
        QString error;
        // Every refusal collapses to the single label "error"; the message in error is dropped, so
        // rows check only whether a file is refused.
        if (!config.load(path, &error))
            return QStringLiteral("error");
        QStringList labels;
        for (const DatabaseNode &n : config.poolers.first().nodes)
            labels << n.label();
        // For example, "nodes = db1:3306, db2:3307 ,db3:3308" gives "db1:3306 db2:3307 db3:3308
        // (cluster)", while a single host or socket gives its label with no suffix.
        return labels.join(QLatin1Char(' ')) + (config.poolers.first().clustered() ? QStringLiteral(" (cluster)") : QString());
    }

private slots:
    void nodes_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one server, as before") << QStringLiteral("host = db.lab\nport = 3307\n") << QStringLiteral("db.lab:3307");
        QTest::newRow("one socket, as before") << QStringLiteral("socket = /run/mysqld/mysqld.sock\n")
                                               << QStringLiteral("/run/mysqld/mysqld.sock");
        QTest::newRow("three nodes in order")
            << QStringLiteral("nodes = db1:3306, db2:3307 ,db3:3308\n") << QStringLiteral("db1:3306 db2:3307 db3:3308 (cluster)");
        // With both keys, only the nodes list counts, and the IPv6 node's label has no brackets.
        QTest::newRow("nodes win over host") << QStringLiteral("host = x\nnodes = 10.0.0.1:3306, [fd00::2]:3306\n")
                                             << QStringLiteral("10.0.0.1:3306 fd00::2:3306 (cluster)");
        QTest::newRow("a socket among nodes") << QStringLiteral("nodes = /tmp/a.sock, db2:3306\n")
                                              << QStringLiteral("/tmp/a.sock db2:3306 (cluster)");
        // A node with no port, a port above 65535, or a list of only commas and spaces makes the
        // whole file fail.
        QTest::newRow("a node without port") << QStringLiteral("nodes = db1, db2:3306\n") << QStringLiteral("error");
        QTest::newRow("a port out of range") << QStringLiteral("nodes = db1:70000\n") << QStringLiteral("error");
        QTest::newRow("no node at all") << QStringLiteral("nodes = , \n") << QStringLiteral("error");
    }

    void nodes()
    {
        QFETCH(QString, lines);
        QFETCH(QString, expected);
        QVERIFY(FDir.isValid());
        QCOMPARE(nodesOf(lines), expected);
    }
};

QTEST_GUILESS_MAIN(TestPoolerConfig)
#include "tst_pooler_config.moc"
