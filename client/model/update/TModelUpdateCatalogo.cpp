/*
 * Reads one product's section out of an INI-style catalogue text. Each line is trimmed, and blank
 * and comment lines are skipped. Section headers switch reading on or off, and the known keys
 * inside the chosen section are stored. After the scan the version text is parsed into numbers,
 * and the digest is kept only when it is exactly 64 lower-case hex digits.
 */
#include "model/update/TModelUpdateCatalogo.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
// Strips one pair of matching outer quotes after trimming, so "'4.2'" and "4.2" both give 4.2. A
// lone quote or mixed quotes stay as they are.
QString Unquote(QString AValue)
{
    AValue = AValue.trimmed();
    if (AValue.size() >= 2
        && ((AValue.startsWith(u'"') && AValue.endsWith(u'"'))
            || (AValue.startsWith(u'\'') && AValue.endsWith(u'\''))))
        AValue = AValue.mid(1, AValue.size() - 2).trimmed();
    return AValue;
}
}

TModelUpdateCatalogo TModelUpdateCatalogo::Parse(const QByteArray &AText, const QString &AProductKey)
{
    TModelUpdateCatalogo result;
    QString text = QString::fromUtf8(AText);
    // A byte-order mark would otherwise stay in front of the first line and stop it from starting
    // with '['.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    bool inSection = false;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            // Without a closing bracket the rest of the line is taken as the name, so
            // "[Quenlora.Client" still selects that section.
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            inSection = name.compare(AProductKey, Qt::CaseInsensitive) == 0;
            // A repeated section adds to the first one, as INI readers merge them.
            if (inSection)
                result.FFound = true;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        // An eq of 0 means an empty key and -1 means no '=' at all; both kinds of line are
        // ignored.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = Unquote(line.mid(eq + 1));
        if (key.compare(u"Version", Qt::CaseInsensitive) == 0)
            result.FVersionText = value;
        else if (key.compare(u"Download", Qt::CaseInsensitive) == 0)
            result.FDownload = value;
        else if (key.compare(u"SHA256", Qt::CaseInsensitive) == 0)
            result.FSha256 = value.toLower();
    }

    result.FVersion = TModelUpdateVersion::Parse(result.FVersionText);
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    if (!hex.match(result.FSha256).hasMatch())
        result.FSha256.clear();
    return result;
}
