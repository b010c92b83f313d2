/*
 * Turns dotted version text into four numbers and back, and gives the version the program was
 * built as.
 */
#include "model/update/TModelUpdateVersion.h"

#include <QStringList>

#ifndef QUENLORA_VERSION
// Without a version from the build, Current gives 0.0.0.0.
#define QUENLORA_VERSION "0.0.0.0"
#endif

TModelUpdateVersion TModelUpdateVersion::Parse(const QString &AText, bool *AOk)
{
    if (AOk)
        *AOk = false;
    const QString text = AText.trimmed();
    if (text.isEmpty())
        return {};
    const QStringList parts = text.split(u'.');
    if (parts.size() > 4)
        return {};
    TModelUpdateVersion result;
    for (int i = 0; i < parts.size(); ++i) {
        const QString part = parts.at(i).trimmed();
        bool ok = false;
        // toUInt would accept a sign or blanks inside; only plain digits count.
        for (const QChar c : part)
            if (!c.isDigit() || c.unicode() > 127)
                return {};
        // toUInt also fails when the digits exceed the range of quint32.
        const quint32 value = part.toUInt(&ok);
        if (!ok)
            return {};
        result.FParts[std::size_t(i)] = value;
    }
    if (AOk)
        *AOk = true;
    return result;
}

TModelUpdateVersion TModelUpdateVersion::Current()
{
    return Parse(QStringLiteral(QUENLORA_VERSION));
}

QString TModelUpdateVersion::ToString() const
{
    return QString::number(FParts[0]) + u'.' + QString::number(FParts[1]) + u'.'
           + QString::number(FParts[2]) + u'.' + QString::number(FParts[3]);
}
