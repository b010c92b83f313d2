/*
 * Validates a CNPJ's two check digits with modulo-11 sums over its first twelve digits. Text that
 * cannot be read as fourteen digits raises an error instead of returning false.
 */
#include "utils/validation/TValidCNPJ.h"
#include "utils/validation/TValidDigits.h"

#include <array>

std::shared_ptr<iValidCNPJ> TValidCNPJ::New()
{
    return std::shared_ptr<iValidCNPJ>(new TValidCNPJ());
}

bool TValidCNPJ::IsValidCNPJ(const QString &aCNPJ)
{
    QString error;
    const auto d = QuenloraValid::ReadDigits(aCNPJ, 14, error);
    if (!d)
        QUENLORA_RAISE(QStringLiteral("CNPJ inválido. Verifique e tente novamente. Retorno do servidor: ") + error);

    // Weights for positions 0 to 11 of the first sum; the second list moves the weight sequence
    // one place.
    static constexpr std::array<int, 12> first{5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr std::array<int, 12> second{6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3};

    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += first[i] * d->at(i);
    const int v = QuenloraValid::CheckDigit(sum);

    sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += second[i] * d->at(i);
    // The first check digit joins the second sum with weight 2, as the thirteenth position.
    sum += 2 * v;
    const int b = QuenloraValid::CheckDigit(sum);

    return d->at(12) == v && d->at(13) == b;
}
