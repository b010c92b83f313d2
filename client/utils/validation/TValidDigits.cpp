/*
 * Provides the digit reading and modulo-11 check-digit arithmetic shared by the CPF and CNPJ
 * validators.
 */
#include "utils/validation/TValidDigits.h"

namespace QuenloraValid {

std::optional<QList<int>> ReadDigits(const QString &AValue, int ACount, QString &AError)
{
    QList<int> digits;
    digits.reserve(ACount);
    for (int i = 0; i < ACount; ++i) {
        // Only the first ACount characters are read, so a longer text is accepted and its tail is
        // ignored.
        if (i >= AValue.size()) {
            AError = QStringLiteral("o valor informado tem menos de %1 dígitos").arg(ACount);
            return std::nullopt;
        }
        const QChar c = AValue.at(i);
        if (c < u'0' || c > u'9') {
            AError = QStringLiteral("'%1' não é um dígito válido").arg(c);
            return std::nullopt;
        }
        // This is safe only after the range test above; it maps '0' to '9' onto 0 to 9.
        digits.append(c.unicode() - u'0');
    }
    return digits;
}

int CheckDigit(int ASum)
{
    // Example: a sum of 162 gives 162 mod 11 = 8, so the result is 3. A sum of 100 gives remainder
    // 1, so 10, which folds to 0.
    const int r = 11 - (ASum % 11);
    return r > 9 ? 0 : r;
}

} // namespace QuenloraValid
