/*
 * Helper that reads an INI file into a flat map keyed "section/key", for checking what the login
 * code writes.
 */
#include "LoginTestSupport.h"

#include <QFile>
#include <QStringList>

QMap<QString, QString> ReadIni(const QString &APath)
{
    QMap<QString, QString> result;
    QFile file(APath);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    QString section;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // Each line is trimmed, so CRLF endings work. However, "a = b" under [S] is stored as key "S/a
    // " with value " b", because the parts around '=' are not trimmed again. Keys seen before any
    // header get a leading "/". When a key repeats, insert keeps the last value.
    for (QString line : lines) {
        line = line.trimmed();
        if (line.startsWith(u'[')) {
            section = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0)
            result.insert(section + u'/' + line.left(eq), line.mid(eq + 1));
    }
    return result;
}
