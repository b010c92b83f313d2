/*
 * Turns fields, dates and numbers into text: plain machine forms (ISO dates, "1"/"0", dot-decimal
 * money cut to two places) and display forms shaped by a numeric mask. ParseMask reads the mask's
 * '#', '0', ',' and '.' into a TMask, and ApplyMask writes digits through it with '.' for
 * thousands and ',' for the point. The double and TMoney overloads of FormatMask differ only in
 * how they produce the unsigned digit text given to ApplyMask.
 */
#include "core/QuenloraFormat.h"

#include "model/data/TField.h"

#include <cmath>

namespace {

struct TMask {
    QString Prefix;
    QString Suffix;
    bool Grouping = false;
    int MinInteger = 0;   // '0's before the point
    int MinDecimals = 0;  // '0's after the point
    int MaxDecimals = 0;  // '0's and '#'s after the point
};

// "R$ #,##0.00" gives prefix "R$ ", grouping, one required whole digit, and two required and two
// allowed decimals. Text before the first or after the last mask character is kept as is.
TMask ParseMask(const QString &AMask)
{
    TMask m;
    auto isMaskChar = [](QChar c) { return c == u'#' || c == u'0' || c == u',' || c == u'.'; };
    qsizetype start = 0;
    while (start < AMask.size() && !isMaskChar(AMask[start]))
        ++start;
    qsizetype end = start;
    while (end < AMask.size() && isMaskChar(AMask[end]))
        ++end;
    m.Prefix = AMask.left(start);
    m.Suffix = AMask.mid(end);
    bool afterPoint = false;
    for (qsizetype i = start; i < end; ++i) {
        const QChar c = AMask[i];
        if (c == u'.') {
            afterPoint = true;
        } else if (c == u',') {
            if (!afterPoint)
                m.Grouping = true;
        } else if (afterPoint) {
            ++m.MaxDecimals;
            if (c == u'0')
                m.MinDecimals = m.MaxDecimals;
        } else if (c == u'0') {
            ++m.MinInteger;
        }
    }
    return m;
}

// ADigits is the plain text of the absolute value with "." as point.
QString ApplyMask(const TMask &AMask, const QString &ADigits, bool ANegative)
{
    QString whole = ADigits.section(u'.', 0, 0);
    QString frac = ADigits.contains(u'.') ? ADigits.section(u'.', 1) : QString();
    // Optional decimals lose trailing zeros, required ones stay: with "0.0#", "1.50" prints "1,5"
    // and "1.00" prints "1,0".
    while (frac.size() > AMask.MinDecimals && frac.endsWith(u'0'))
        frac.chop(1);
    // With no required whole digit, 0.5 prints as ",5".
    if (whole == u"0" && AMask.MinInteger == 0 && !frac.isEmpty())
        whole.clear();
    while (whole.size() < AMask.MinInteger)
        whole.prepend(u'0');
    if (AMask.Grouping) {
        for (qsizetype pos = whole.size() - 3; pos > 0; pos -= 3)
            whole.insert(pos, u'.');
    }
    // A value that prints as all zeros gets no minus sign.
    const bool isZero = !std::any_of(ADigits.begin(), ADigits.end(),
                                     [](QChar c) { return c.isDigit() && c != u'0'; });
    QString text = AMask.Prefix;
    if (ANegative && !isZero)
        text += u'-';
    text += whole;
    if (!frac.isEmpty())
        text += u',' + frac;
    return text + AMask.Suffix;
}

}

QString TQuenloraFormat::ToConvert(int ADecimals, TMoney AValue)
{
    return AValue.ToStringTruncated(ADecimals);
}

QString TQuenloraFormat::ToDate(const QDate &AValue)
{
    return AValue.isValid() ? AValue.toString(u"yyyy-MM-dd") : QString();
}

QString TQuenloraFormat::ToDateTime(const QDateTime &AValue)
{
    return AValue.isValid() ? AValue.toString(u"yyyy-MM-dd hh:m:s") : QString();
}

QString TQuenloraFormat::FieldToBool(const TField &AField)
{
    return AField.AsBoolean() ? QStringLiteral("1") : QStringLiteral("0");
}

QString TQuenloraFormat::FieldToMoney(const TField &AField)
{
    // Null stays empty; otherwise two decimals, cut rather than rounded.
    return AField.IsNull() ? QString() : ToConvert(2, AField.AsMoney());
}

QString TQuenloraFormat::FieldToDateTime(const TField &AField)
{
    return AField.IsNull() ? QString() : ToDateTime(AField.AsDateTime());
}

QString TQuenloraFormat::FieldToString(const TField &AField)
{
    return AField.IsNull() ? QString() : AField.AsString();
}

QString TQuenloraFormat::FormatMask(const QString &AMask, double AValue)
{
    if (!std::isfinite(AValue))
        return QString::number(AValue);
    if (AMask.isEmpty()) {
        QString text = QString::number(AValue, 'f', 10);
        while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.')))
            text.chop(1);
        // Negative values that print as zero lose their sign here.
        if (text == u"-0")
            text = QStringLiteral("0");
        return text.replace(u'.', u',');
    }
    const TMask mask = ParseMask(AMask);
    const QString digits = QString::number(std::fabs(AValue), 'f', mask.MaxDecimals);
    return ApplyMask(mask, digits, AValue < 0);
}

QString TQuenloraFormat::FormatMask(const QString &AMask, TMoney AValue)
{
    if (AMask.isEmpty()) {
        QString text = AValue.ToString(4);
        // The text always has four decimals, so this chops zeros and then the bare point:
        // "12.0000" becomes "12".
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
        return text.replace(u'.', u',');
    }
    const TMask mask = ParseMask(AMask);
    // Rounded to at most four decimals (ties to even); the sign is read from that text, so a value
    // that rounds to zero shows none.
    QString digits = AValue.ToString(std::min(mask.MaxDecimals, 4));
    const bool negative = digits.startsWith(u'-');
    if (negative)
        digits.remove(0, 1);
    // TMoney keeps four decimals, so a mask asking for more is padded with zeros.
    if (mask.MaxDecimals > 4)
        digits += QString(mask.MaxDecimals - 4, u'0');
    return ApplyMask(mask, digits, negative);
}

QString TQuenloraFormat::ToShortDate(const QDate &AValue)
{
    return AValue.isValid() ? AValue.toString(u"dd/MM/yyyy") : QString();
}

QDate TQuenloraFormat::FromShortDate(const QString &AText)
{
    const QString text = AText.trimmed();
    QDate d = QDate::fromString(text, u"dd/MM/yyyy");
    // The strict form is tried first, then single-digit day and month such as "5/3/2024"; an
    // invalid QDate means neither matched.
    if (!d.isValid())
        d = QDate::fromString(text, u"d/M/yyyy");
    return d;
}
