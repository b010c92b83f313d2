#pragma once

#include "core/Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

class TField;

// Text forms of values for SQL parameters and for display. Every parameter
// travels to the service as text; these are the only places that decide how a
// date, a flag or an amount looks on the way.
class TQuenloraFormat final {
public:
    TQuenloraFormat() = delete;

    // Money as SQL text: "." as decimal separator, no thousands separator, cut
    // (not rounded) after ADecimals digits: ToConvert(2, 1234.567) is "1234.56",
    // ToConvert(2, -10.999) is "-10.99". ADecimals 0 gives the integer part.
    [[nodiscard]] static QString ToConvert(int ADecimals, TMoney AValue);
    // "yyyy-MM-dd"; an invalid date gives the empty text.
    [[nodiscard]] static QString ToDate(const QDate &AValue);
    // "yyyy-MM-dd hh:m:s": two-digit hours, minutes and seconds without a
    // leading zero ("2026-03-05 09:7:5"); an invalid value gives the empty text.
    [[nodiscard]] static QString ToDateTime(const QDateTime &AValue);

    // Field readers for SQL text.
    // "1" when the field's value reads as true ("True", true, a non-zero
    // number, "S", "SIM"), "0" otherwise (null included).
    [[nodiscard]] static QString FieldToBool(const TField &AField);
    // ToConvert(2, ...) of the field; empty text for a null field.
    [[nodiscard]] static QString FieldToMoney(const TField &AField);
    // ToDateTime of the field; empty text for a null field.
    [[nodiscard]] static QString FieldToDateTime(const TField &AField);
    // The field as text; empty text for a null field.
    [[nodiscard]] static QString FieldToString(const TField &AField);

    // Formats a number with a display mask in the pt_BR locale. Understood
    // masks: "#", "0", "," (thousands grouping) and "." (decimal point) with an
    // optional literal prefix and suffix, e.g. "###,###,##0.00" gives
    // "1.234,56" and "R$ ###,###,##0.00" gives "R$ 1.234,56". An empty mask
    // gives the plain pt_BR number with the digits it has.
    [[nodiscard]] static QString FormatMask(const QString &AMask, double AValue);
    [[nodiscard]] static QString FormatMask(const QString &AMask, TMoney AValue);

    // Short date text of the program ("dd/MM/yyyy") and back; FromShortDate
    // returns an invalid QDate for anything that is not such a date.
    [[nodiscard]] static QString ToShortDate(const QDate &AValue);
    [[nodiscard]] static QDate FromShortDate(const QString &AText);
};
