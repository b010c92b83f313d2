#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTcpServer>

// A tiny HTTP/1.1 server on 127.0.0.1 for the update tests: answers GET with
// the body registered for the path, 404 otherwise, and closes each
// connection after one answer.
class TestHttpServer final : public QTcpServer {
public:
    TestHttpServer();
    void Set(const QString &APath, const QByteArray &ABody) { FFiles.insert(APath, ABody); }
    void Remove(const QString &APath) { FFiles.remove(APath); }
    void Clear() { FFiles.clear(); FHits.clear(); }
    [[nodiscard]] QString Url(const QString &APath) const;
    [[nodiscard]] int Hits(const QString &APath) const { return FHits.value(APath); }

private:
    QHash<QString, QByteArray> FFiles;
    QHash<QString, int> FHits;
};

// Builds ZIP archives in memory, with stored or deflated entries.
namespace TestZip {
struct TItem {
    QString Name;
    QByteArray Data;
    int UnixMode = 0644;     // 0: no Unix attributes
    bool Deflate = true;
    bool IsSymLink = false;
};
QByteArray Make(const QList<TItem> &AItems);
}
