/*
 * Converts field values between the types a data set column can have and loosely typed input
 * (text, numbers, dates, TMoney), and produces the text forms used for storage, display and JSON.
 * Convert is the entry point for writing a value into a column. It turns nulls and blank text into
 * null, and a value the type can't hold comes back null with *AOk false. The parsers accept
 * "yyyy-MM-dd" or "d/M/yyyy" dates, optionally followed by a space or 'T' and "h:m[:s[.fff]]".
 * ToText, ToDisplay and ToJson go the other way, giving empty text or JSON null for null values.
 */
#include "model/data/FieldValue.h"

#include "core/QuenloraFormat.h"

#include <cmath>

namespace FieldValue {

namespace {

// Reads ACount digits at APos; -1 when any is not a digit.
int Digits(QStringView AText, qsizetype APos, int ACount)
{
    // The read has a fixed width and no sign: "1234" at 0 with count 4 gives 1234, while "12a4" or
    // a text too short gives -1.
    if (APos + ACount > AText.size())
        return -1;
    int v = 0;
    for (int i = 0; i < ACount; ++i) {
        const char16_t c = AText[APos + i].unicode();
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Reads "d" or "dd" at APos into AValue; returns the position after it or -1.
qsizetype FlexDigits(QStringView AText, qsizetype APos, int *AValue)
{
    int v = 0;
    qsizetype i = APos;
    // Stops after two digits, so "123" reads 12 and returns 2. The caller then finds '3' where it
    // expects a separator and fails.
    while (i < AText.size() && i - APos < 2 && AText[i].unicode() >= '0' && AText[i].unicode() <= '9')
        v = v * 10 + (AText[i++].unicode() - '0');
    if (i == APos)
        return -1;
    *AValue = v;
    return i;
}

// Parses a date at the start of AText; *AEnd is the position after it.
QDate DateAt(QStringView AText, qsizetype *AEnd)
{
    *AEnd = -1;
    // The ISO form is recognised by the dash positions. E.g. "2023-05-09 10:00" gives y 2023, m 5,
    // d 9 and end 10.
    if (AText.size() >= 10 && AText[4] == u'-' && AText[7] == u'-') {
        const int y = Digits(AText, 0, 4), m = Digits(AText, 5, 2), d = Digits(AText, 8, 2);
        if (y < 0 || m < 0 || d < 0)
            return {};
        *AEnd = 10;
        // *AEnd is set even when the numbers make no calendar date, e.g. month 13. Each caller
        // must still check isValid.
        return QDate(y, m, d);
    }
    int d = 0, m = 0;
    qsizetype p = FlexDigits(AText, 0, &d);
    if (p < 0 || p >= AText.size() || AText[p] != u'/')
        return {};
    p = FlexDigits(AText, p + 1, &m);
    if (p < 0 || p >= AText.size() || AText[p] != u'/')
        return {};
    // The year must be exactly four digits right after the second slash. E.g. "9/5/2023" gives d 9
    // and m 5, p becomes 3, the year 2023 is read at 4, and end is 8.
    const int y = Digits(AText, p + 1, 4);
    if (y < 0)
        return {};
    *AEnd = p + 5;
    return QDate(y, m, d);
}

QTime TimeAt(QStringView AText)
{
    int h = 0, mi = 0, s = 0;
    qsizetype p = FlexDigits(AText, 0, &h);
    if (p < 0 || p >= AText.size() || AText[p] != u':')
        return {};
    p = FlexDigits(AText, p + 1, &mi);
    if (p < 0)
        return {};
    if (p < AText.size() && AText[p] == u':') {
        p = FlexDigits(AText, p + 1, &s);
        if (p < 0)
            return {};
        // Fractions of a second are dropped.
        if (p < AText.size() && AText[p] == u'.') {
            ++p;
            while (p < AText.size() && AText[p].isDigit())
                ++p;
        }
    }
    // The time must fill the text exactly, so any trailing character makes it invalid.
    if (p != AText.size())
        return {};
    // Hours above 23 or minutes above 59 give an invalid QTime, e.g. "25:00", which the callers
    // reject.
    return QTime(h, mi, s);
}

}

// With the column's scale when known, else with the digits it has.
QString MoneyText(TMoney AValue, int ADecimals)
{
    // A known scale is capped at four digits, so 12.5 with 2 decimals gives "12.50". Without a
    // scale, zeros are trimmed from four places: 12.5 gives "12.5" and 10 gives "10", because
    // chopping stops at the dot.
    if (ADecimals > 0)
        return AValue.ToString(std::min(ADecimals, 4));
    QString text = AValue.ToString(4);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

QDate ParseDate(QStringView AText)
{
    const QStringView t = AText.trimmed();
    qsizetype end = -1;
    const QDate d = DateAt(t, &end);
    // end is negative only when no date shape was found. An impossible date such as "2023-02-30"
    // returns an invalid QDate, which Convert rejects.
    if (end < 0)
        return {};
    if (end == t.size())
        return d;
    // A date-time text gives its date.
    const QChar sep = t[end];
    // In a date-time text the time must parse too: "09/05/2023 14:30" gives the date, but
    // "09/05/2023 x" gives none.
    if ((sep == u' ' || sep == u'T') && TimeAt(t.mid(end + 1).trimmed()).isValid())
        return d;
    return {};
}

QDateTime ParseDateTime(QStringView AText)
{
    const QStringView t = AText.trimmed();
    qsizetype end = -1;
    const QDate d = DateAt(t, &end);
    if (end < 0 || !d.isValid())
        return {};
    // A bare date gives midnight of that day.
    if (end == t.size())
        return QDateTime(d, QTime(0, 0));
    const QChar sep = t[end];
    if (sep != u' ' && sep != u'T')
        return {};
    const QTime tm = TimeAt(t.mid(end + 1).trimmed());
    if (!tm.isValid())
        return {};
    return QDateTime(d, tm);
}

QTime ParseTime(QStringView AText)
{
    return TimeAt(AText.trimmed());
}

double ParseDouble(const QString &AText, bool *AOk)
{
    QString t = AText.trimmed();
    // A comma marks the Brazilian form, with dots as thousands separators: "1.234,5" becomes
    // 1234.5 and "1,5" becomes 1.5. Without a comma the text is read as is, so "1.5" gives 1.5.
    if (t.contains(u',')) {
        t.remove(u'.');
        t.replace(u',', u'.');
    }
    return t.toDouble(AOk);
}

bool ToBool(const QVariant &AValue, bool *AOk)
{
    *AOk = true;
    // Numbers are true when non-zero. Text is compared after trimming and lower-casing.
    switch (AValue.typeId()) {
    case QMetaType::Bool:
        return AValue.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return AValue.toLongLong() != 0;
    case QMetaType::Double:
        return AValue.toDouble() != 0.0;
    default:
        break;
    }
    if (AValue.metaType() == QMetaType::fromType<TMoney>())
        return !AValue.value<TMoney>().IsZero();
    const QString t = AValue.toString().trimmed().toLower();
    static const QStringList yes = {QStringLiteral("true"), QStringLiteral("t"), QStringLiteral("1"),
                                    QStringLiteral("-1"), QStringLiteral("s"), QStringLiteral("sim"),
                                    QStringLiteral("y"), QStringLiteral("yes")};
    static const QStringList no = {QStringLiteral("false"), QStringLiteral("f"), QStringLiteral("0"),
                                   QStringLiteral("n"), QStringLiteral("não"), QStringLiteral("nao"),
                                   QStringLiteral("no")};
    // "-1" counts as true. Text in neither list, e.g. "talvez", gives false with *AOk false.
    if (yes.contains(t))
        return true;
    if (!no.contains(t))
        *AOk = false;
    return false;
}

namespace {
// The answer of Convert for a value the type cannot hold.
QVariant Invalid(bool *AOk)
{
    *AOk = false;
    return {};
}
}

QVariant Convert(TFieldType AType, const QVariant &AValue, bool *AOk)
{
    *AOk = true;
    // A null or invalid value gives null with *AOk true, so every type accepts null.
    if (!AValue.isValid() || AValue.isNull())
        return {};
    const bool isMoney = AValue.metaType() == QMetaType::fromType<TMoney>();
    const bool isText = AValue.typeId() == QMetaType::QString;
    // Blank text becomes null with *AOk true for every type except String and Text, which keep it
    // as given.
    if (isText && AType != TFieldType::String && AType != TFieldType::Text
        && AValue.toString().trimmed().isEmpty())
        return {};
    switch (AType) {
    case TFieldType::String:
    case TFieldType::Text:
        if (isMoney)
            return AValue.value<TMoney>().ToString(4);
        if (AValue.typeId() == QMetaType::QByteArray)
            return QString::fromUtf8(AValue.toByteArray());
        if (AValue.typeId() == QMetaType::QDate)
            return TQuenloraFormat::ToShortDate(AValue.toDate());
        return AValue.toString();
    case TFieldType::Integer: {
        switch (AValue.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
            return AValue.toLongLong();
        case QMetaType::ULongLong:
            return qlonglong(AValue.toULongLong());
        case QMetaType::Bool:
            return qlonglong(AValue.toBool() ? 1 : 0);
        case QMetaType::Double: {
            const double d = AValue.toDouble();
            // A double is taken only when it is whole and within ±9e18, inside the qlonglong
            // range: 3.0 gives 3, while 3.5 is rejected.
            if (std::trunc(d) != d || std::fabs(d) > 9e18)
                break;
            return qlonglong(d);
        }
        default:
            if (isMoney) {
                const TMoney m = AValue.value<TMoney>();
                // TMoney converts only when it has no fraction, that is, when Raw is a multiple of
                // Scale.
                if (m.Raw() % TMoney::Scale == 0)
                    return qlonglong(m.Raw() / TMoney::Scale);
                break;
            }
            bool ok = false;
            // Other values go through trimmed text: " 42 " gives 42, while "4.0" is rejected.
            const qlonglong n = AValue.toString().trimmed().toLongLong(&ok);
            if (ok)
                return n;
        }
        return Invalid(AOk);
    }
    case TFieldType::Boolean: {
        bool ok = false;
        const bool b = ToBool(AValue, &ok);
        *AOk = ok;
        // Text that is neither yes nor no gives null with *AOk false.
        return ok ? QVariant(b) : QVariant();
    }
    case TFieldType::Decimal: {
        if (isMoney)
            return AValue;
        switch (AValue.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            // Integers are scaled into TMoney's raw units.
            return QVariant::fromValue(TMoney::FromRaw(AValue.toLongLong() * TMoney::Scale));
        case QMetaType::Double:
        case QMetaType::Float:
            // NaN and infinity are rejected.
            if (!std::isfinite(AValue.toDouble()))
                break;
            return QVariant::fromValue(TMoney::FromDouble(AValue.toDouble()));
        default: {
            bool ok = false;
            // Any other value is handed as text to TMoney::FromString, and is accepted only if
            // that parse succeeds.
            const TMoney m = TMoney::FromString(AValue.toString(), &ok);
            if (ok)
                return QVariant::fromValue(m);
        }
        }
        return Invalid(AOk);
    }
    case TFieldType::Float: {
        if (isMoney)
            return AValue.value<TMoney>().ToDouble();
        bool ok = false;
        // Text goes through ParseDouble so comma decimals work; other types use QVariant's own
        // conversion.
        const double d = isText ? ParseDouble(AValue.toString(), &ok) : AValue.toDouble(&ok);
        return ok ? QVariant(d) : Invalid(AOk);
    }
    case TFieldType::Date: {
        QDate d;
        if (AValue.typeId() == QMetaType::QDate)
            d = AValue.toDate();
        else if (AValue.typeId() == QMetaType::QDateTime)
            d = AValue.toDateTime().date();
        else
            d = ParseDate(AValue.toString());
        return d.isValid() ? QVariant(d) : Invalid(AOk);
    }
    case TFieldType::DateTime: {
        QDateTime dt;
        if (AValue.typeId() == QMetaType::QDateTime)
            dt = AValue.toDateTime();
        else if (AValue.typeId() == QMetaType::QDate)
            dt = QDateTime(AValue.toDate(), QTime(0, 0));
        else
            dt = ParseDateTime(AValue.toString());
        return dt.isValid() ? QVariant(dt) : Invalid(AOk);
    }
    case TFieldType::Time: {
        QTime t;
        if (AValue.typeId() == QMetaType::QTime)
            t = AValue.toTime();
        else if (AValue.typeId() == QMetaType::QDateTime)
            t = AValue.toDateTime().time();
        else
            t = ParseTime(AValue.toString());
        return t.isValid() ? QVariant(t) : Invalid(AOk);
    }
    case TFieldType::Blob:
        if (AValue.typeId() == QMetaType::QByteArray)
            return AValue;
        // Non-byte values are stored as their UTF-8 text.
        return AValue.toString().toUtf8();
    case TFieldType::Unknown:
        // Unknown columns keep the value unchanged.
        return AValue;
    }
    return AValue;
}

QString ToText(TFieldType AType, int ADecimals, const QVariant &AValue)
{
    if (!AValue.isValid() || AValue.isNull())
        return {};
    // These are the storage forms: Boolean as "True"/"False", which ToBool reads back, Decimal
    // with a dot and the column's scale, and Float with up to 15 significant digits.
    switch (AType) {
    case TFieldType::Boolean:
        return AValue.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TFieldType::Decimal:
        return MoneyText(AValue.value<TMoney>(), ADecimals);
    case TFieldType::Float:
        return QString::number(AValue.toDouble(), 'g', 15);
    case TFieldType::Date:
        return TQuenloraFormat::ToShortDate(AValue.toDate());
    case TFieldType::DateTime:
        return AValue.toDateTime().toString(u"dd/MM/yyyy HH:mm:ss");
    case TFieldType::Time:
        return AValue.toTime().toString(u"HH:mm:ss");
    case TFieldType::Blob:
        return QString::fromUtf8(AValue.toByteArray());
    default:
        return AValue.toString();
    }
}

QString ToDisplay(TFieldType AType, int ADecimals, const QString &AMask, const QVariant &AValue)
{
    if (!AValue.isValid() || AValue.isNull())
        return {};
    switch (AType) {
    case TFieldType::Integer:
        // With a mask, the integer is passed as a double, which is exact only up to 2^53.
        return AMask.isEmpty() ? QString::number(AValue.toLongLong())
                               : TQuenloraFormat::FormatMask(AMask, double(AValue.toLongLong()));
    case TFieldType::Decimal: {
        const TMoney m = AValue.value<TMoney>();
        if (!AMask.isEmpty())
            return TQuenloraFormat::FormatMask(AMask, m);
        // Display uses a comma as the decimal separator: 12.5 with scale 2 gives "12,50".
        return MoneyText(m, ADecimals).replace(u'.', u',');
    }
    case TFieldType::Float:
        return TQuenloraFormat::FormatMask(AMask, AValue.toDouble());
    case TFieldType::Boolean:
        return AValue.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    case TFieldType::DateTime: {
        const QDateTime dt = AValue.toDateTime();
        // A value at exactly midnight shows only the date.
        if (dt.time() == QTime(0, 0))
            return dt.toString(u"dd/MM/yyyy");
        return dt.toString(u"dd/MM/yyyy HH:mm:ss");
    }
    case TFieldType::Blob:
        return QStringLiteral("(BLOB)");
    default:
        return ToText(AType, ADecimals, AValue);
    }
}

QJsonValue ToJson(TFieldType AType, const QVariant &AValue)
{
    if (!AValue.isValid() || AValue.isNull())
        return QJsonValue::Null;
    switch (AType) {
    case TFieldType::Integer:
        return QJsonValue(qint64(AValue.toLongLong()));
    case TFieldType::Boolean:
        return QJsonValue(AValue.toBool());
    case TFieldType::Decimal:
        // Decimal and Float travel as text, with four places and with 17 significant digits, so
        // JSON number precision does not touch them. 17 digits are enough to read a double back
        // exactly.
        return AValue.value<TMoney>().ToString(4);
    case TFieldType::Float:
        return QString::number(AValue.toDouble(), 'g', 17);
    case TFieldType::Date:
        return TQuenloraFormat::ToDate(AValue.toDate());
    case TFieldType::DateTime:
        return AValue.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss");
    case TFieldType::Time:
        return AValue.toTime().toString(u"HH:mm:ss");
    case TFieldType::Blob:
        return QString::fromUtf8(AValue.toByteArray());
    default:
        return AValue.toString();
    }
}

}
