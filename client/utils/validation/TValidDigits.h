#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace QuenloraValid {

// Reads the first ACount characters of AValue as decimal digits. On failure
// returns nothing and puts in AError the text of the conversion error, naming
// the offending part as the user typed it.
std::optional<QList<int>> ReadDigits(const QString &AValue, int ACount, QString &AError);

// 11 - (sum mod 11), with results above 9 folded to 0.
int CheckDigit(int ASum);

} // namespace QuenloraValid
