/*
 * Implements TMoney's conversions and arithmetic on its count of ten-thousandths. Products and
 * quotients go through a 128-bit intermediate and DivideHalfEven, so nothing overflows before
 * rounding. Rounded and Truncated snap the raw value to a multiple of a power of ten, and each
 * text output snaps first, then has Format print the digits. FromString parses by hand so that
 * digits past the fourth decimal round ties to even too.
 */
#include "core/Money.h"

#include "core/ExceptionQuenlora.h"

#include <cmath>
#include <limits>

namespace {

// 128 bits hold the product of two raw values, which has eight decimals before rescaling.
__extension__ typedef __int128 Wide;

// Quotient of ANum / ADen rounded to the nearest integer, ties to even.
qint64 DivideHalfEven(Wide ANum, Wide ADen)
{
    // Division truncates towards zero, so the remainder decides: 25/10 gives q=2, r=5, a tie with
    // even q, kept at 2; 35/10 gives 3, odd, moved to 4; -35/10 gives -3, moved by the sign to -4.
    Wide q = ANum / ADen;
    Wide r = ANum % ADen;
    if (r != 0) {
        const Wide absR2 = (r < 0 ? -r : r) * 2;
        const Wide absD = ADen < 0 ? -ADen : ADen;
        const int sign = ((ANum < 0) != (ADen < 0)) ? -1 : 1;
        if (absR2 > absD || (absR2 == absD && (q % 2 != 0)))
            q += sign;
    }
    return qint64(q);
}

constexpr qint64 Pow10(int AExp)
{
    qint64 v = 1;
    for (int i = 0; i < AExp; ++i)
        v *= 10;
    return v;
}

int ClampDecimals(int ADecimals) { return ADecimals < 0 ? 0 : (ADecimals > 4 ? 4 : ADecimals); }

// Writes |ARaw| (ten-thousandths) with ADecimals decimals, already rounded or cut.
QString Format(qint64 ARaw, int ADecimals, QChar APoint, QChar AGroup)
{
    const bool negative = ARaw < 0;
    // Negating via ARaw+1 keeps the smallest qint64 from overflowing.
    const quint64 absRaw = negative ? quint64(-(ARaw + 1)) + 1 : quint64(ARaw);
    QString whole = QString::number(absRaw / TMoney::Scale);
    if (!AGroup.isNull()) {
        for (qsizetype pos = whole.size() - 3; pos > 0; pos -= 3)
            whole.insert(pos, AGroup);
    }
    QString text;
    if (negative && absRaw != 0)
        text += u'-';
    text += whole;
    if (ADecimals > 0) {
        // The value is already a multiple of the step, so cutting the padded four digits loses
        // nothing: raw 12345700 with 2 decimals prints "1234.57".
        const QString frac = QString::number(absRaw % TMoney::Scale).rightJustified(4, u'0');
        text += APoint;
        text += QStringView(frac).left(ADecimals);
    }
    return text;
}

}

TMoney TMoney::FromDouble(double AValue)
{
    // nearbyint follows the default rounding mode, to nearest with ties to even.
    return FromRaw(qint64(std::nearbyint(AValue * double(Scale))));
}

TMoney TMoney::FromString(const QString &AText, bool *AOk)
{
    if (AOk)
        *AOk = false;
    const QString text = AText.trimmed();
    if (text.isEmpty())
        return {};
    qsizetype i = 0;
    bool negative = false;
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        ++i;
    }
    // Which character is the decimal point: the last separator when both kinds
    // appear; a single kind repeated is a thousands separator.
    const qsizetype lastDot = text.lastIndexOf(u'.');
    const qsizetype lastComma = text.lastIndexOf(u',');
    QChar point;
    if (lastDot >= 0 && lastComma >= 0)
        point = lastDot > lastComma ? u'.' : u',';
    else if (lastDot >= 0)
        point = text.count(u'.') == 1 ? u'.' : QChar();
    else if (lastComma >= 0)
        point = text.count(u',') == 1 ? u',' : QChar();
    const QChar group = point == u'.' ? u',' : (point == u',' ? u'.' : (lastDot >= 0 ? u'.' : u','));

    Wide whole = 0;
    qint64 frac = 0;
    int fracDigits = 0;
    int roundDigit = -1;      // first digit after the fourth decimal
    bool restNonZero = false; // any non-zero digit after that one
    bool inFrac = false;
    bool anyDigit = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        // The unicode check refuses non-ASCII digits that isDigit accepts.
        if (c.isDigit() && c.unicode() < 128) {
            const int d = c.unicode() - '0';
            anyDigit = true;
            if (!inFrac) {
                whole = whole * 10 + d;
                // Beyond what the ten-thousandths of a qint64 hold: refused
                // rather than wrapped into some other amount.
                if (whole >= Wide(std::numeric_limits<qint64>::max() / Scale))
                    return {};
            } else if (fracDigits < 4) {
                frac = frac * 10 + d;
                ++fracDigits;
            } else if (roundDigit < 0) {
                roundDigit = d;
            } else if (d != 0) {
                restNonZero = true;
            }
        } else if (!point.isNull() && c == point && !inFrac) {
            inFrac = true;
        } else if (c == group && !inFrac) {
            continue;
        } else {
            return {};
        }
    }
    // A sign or separators alone, such as "-" or ".", are refused.
    if (!anyDigit)
        return {};
    while (fracDigits < 4) {
        frac *= 10;
        ++fracDigits;
    }
    qint64 raw = qint64(whole) * Scale + frac;
    // Rounding works on the magnitude before the sign is applied, so ties round the same way for
    // both signs: "0.00015" gives raw 1, odd, so 2; "0.00025" gives raw 2, even, so it stays 2.
    if (roundDigit > 5 || (roundDigit == 5 && (restNonZero || raw % 2 != 0)))
        ++raw;
    if (AOk)
        *AOk = true;
    return FromRaw(negative ? -raw : raw);
}

QString TMoney::ToString(int ADecimals) const
{
    const int d = ClampDecimals(ADecimals);
    return Format(Rounded(d).FRaw, d, u'.', QChar());
}

QString TMoney::ToStringTruncated(int ADecimals) const
{
    const int d = ClampDecimals(ADecimals);
    return Format(Truncated(d).FRaw, d, u'.', QChar());
}

QString TMoney::ToDisplay() const
{
    return Format(Rounded(2).FRaw, 2, u',', u'.');
}

TMoney TMoney::Rounded(int ADecimals) const
{
    // Two decimals give step 100: raw 12345678 becomes 123457 steps, or 12345700.
    const qint64 step = Pow10(4 - ClampDecimals(ADecimals));
    return FromRaw(DivideHalfEven(FRaw, step) * step);
}

TMoney TMoney::Truncated(int ADecimals) const
{
    const qint64 step = Pow10(4 - ClampDecimals(ADecimals));
    // Integer division truncates towards zero for both signs.
    return FromRaw(FRaw / step * step);
}

TMoney TMoney::operator*(TMoney B) const
{
    // 1.5 × 2.5: 15000 × 25000 = 375000000, divided by 10000 gives 37500, which is 3.75.
    return FromRaw(DivideHalfEven(Wide(FRaw) * B.FRaw, Scale));
}

TMoney TMoney::operator*(double B) const
{
    return FromRaw(qint64(std::nearbyint(static_cast<long double>(FRaw) * B)));
}

TMoney TMoney::operator/(TMoney B) const
{
    if (B.FRaw == 0)
        throw ExceptionQuenlora(QStringLiteral("Divisão por zero."));
    // The dividend is scaled first so the quotient keeps four decimals: 1/3 gives 100000000/30000,
    // rounded to 3333, which is 0.3333.
    return FromRaw(DivideHalfEven(Wide(FRaw) * Scale, B.FRaw));
}

TMoney TMoney::operator/(qint64 B) const
{
    if (B == 0)
        throw ExceptionQuenlora(QStringLiteral("Divisão por zero."));
    return FromRaw(DivideHalfEven(FRaw, B));
}
