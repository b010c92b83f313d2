/*
 * Validates a CPF's two check digits with descending-weight modulo-11 sums. The input must be
 * eleven bare digits, so "123.456.789-09" raises an error at its '.'.
 */
#include "utils/validation/TValidCPF.h"
#include "utils/validation/TValidDigits.h"

std::shared_ptr<iValidCPF> TValidCPF::New()
{
    return std::shared_ptr<iValidCPF>(new TValidCPF());
}

bool TValidCPF::IsValidCPF(const QString &aValue)
{
    QString error;
    const auto d = QuenloraValid::ReadDigits(aValue, 11, error);
    if (!d)
        QUENLORA_RAISE(QStringLiteral("CPF inválido. Verifique e tente novamente. Retorno do servidor: ") + error);

    // Example for "11144477735": s = 162, and 162 mod 11 = 8, so r = 3. Then t = 198 + 2*3 = 204,
    // and 204 mod 11 = 6, so u = 5. Both match the last two digits, so the result is true.
    int s = 0;
    for (int i = 0; i < 9; ++i)
        s += (10 - i) * d->at(i);
    const int r = QuenloraValid::CheckDigit(s);

    int t = 0;
    for (int i = 0; i < 9; ++i)
        t += (11 - i) * d->at(i);
    t += 2 * r;
    const int u = QuenloraValid::CheckDigit(t);

    return d->at(9) == r && d->at(10) == u;
}
