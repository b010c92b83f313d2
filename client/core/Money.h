#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>

// An amount of money as a fixed-point number with four decimal places, stored
// as a count of ten-thousandths. Sums and differences are exact; products and
// quotients are rounded to the nearest ten-thousandth with ties going to the
// even neighbour, so that a column of amounts adds up the same way every time.
// Overflow (about ±922 trillion) is not checked: no amount of the laboratory
// comes near it.
class TMoney {
public:
    static constexpr qint64 Scale = 10000;

    constexpr TMoney() = default;
    // Whole reais: TMoney(12) is 12.0000.
    constexpr explicit TMoney(int AUnits) : FRaw(qint64(AUnits) * Scale) {}

    // From ten-thousandths: FromRaw(12345) is 1.2345.
    [[nodiscard]] static constexpr TMoney FromRaw(qint64 ARaw) { TMoney m; m.FRaw = ARaw; return m; }
    // Rounded to the nearest ten-thousandth (ties to even).
    [[nodiscard]] static TMoney FromDouble(double AValue);
    // Parses decimal text with "." or "," as decimal separator and an optional
    // sign ("1234.5", "-0,75", "1.234,56" in pt_BR style when both separators
    // appear, the last one being the decimal separator). Digits beyond the fourth
    // decimal are rounded (ties to even). Sets *AOk to false and returns zero on
    // anything else (empty text included).
    [[nodiscard]] static TMoney FromString(const QString &AText, bool *AOk = nullptr);

    [[nodiscard]] constexpr qint64 Raw() const { return FRaw; }
    [[nodiscard]] double ToDouble() const { return double(FRaw) / double(Scale); }
    // Plain decimal text with "." and exactly ADecimals decimals (0..4), the
    // dropped digits rounded (ties to even): ToString(2) of 1234.5678 is "1234.57".
    [[nodiscard]] QString ToString(int ADecimals = 4) const;
    // Plain decimal text with "." and ADecimals decimals, the dropped digits cut.
    [[nodiscard]] QString ToStringTruncated(int ADecimals) const;
    // Text with the pt_BR separators and two decimals: "1.234,56" (rounded).
    [[nodiscard]] QString ToDisplay() const;

    // Rounded to ADecimals places (0..4), ties to even.
    [[nodiscard]] TMoney Rounded(int ADecimals) const;
    // Cut to ADecimals places (0..4) towards zero.
    [[nodiscard]] TMoney Truncated(int ADecimals) const;

    [[nodiscard]] constexpr bool IsZero() const { return FRaw == 0; }

    constexpr TMoney operator-() const { return FromRaw(-FRaw); }
    constexpr TMoney operator+(TMoney B) const { return FromRaw(FRaw + B.FRaw); }
    constexpr TMoney operator-(TMoney B) const { return FromRaw(FRaw - B.FRaw); }
    TMoney operator*(TMoney B) const;
    TMoney operator*(qint64 B) const { return FromRaw(FRaw * B); }
    TMoney operator*(double B) const;
    // Division by zero raises ExceptionQuenlora.
    TMoney operator/(TMoney B) const;
    TMoney operator/(qint64 B) const;
    TMoney &operator+=(TMoney B) { FRaw += B.FRaw; return *this; }
    TMoney &operator-=(TMoney B) { FRaw -= B.FRaw; return *this; }
    TMoney &operator*=(TMoney B) { return *this = *this * B; }
    TMoney &operator/=(TMoney B) { return *this = *this / B; }

    friend constexpr auto operator<=>(TMoney, TMoney) = default;
    friend constexpr bool operator==(TMoney, TMoney) = default;

private:
    qint64 FRaw = 0;
};

Q_DECLARE_METATYPE(TMoney)
