#include "core/Money.h"
#include "core/ExceptionQuenlora.h"
TMoney TMoney::FromDouble(double) { return {}; }
TMoney TMoney::FromString(const QString &, bool *AOk) { if (AOk) *AOk = false; return {}; }
QString TMoney::ToString(int) const { return {}; }
QString TMoney::ToStringTruncated(int) const { return {}; }
QString TMoney::ToDisplay() const { return {}; }
TMoney TMoney::Rounded(int) const { return *this; }
TMoney TMoney::Truncated(int) const { return *this; }
TMoney TMoney::operator*(TMoney) const { return {}; }
TMoney TMoney::operator*(double) const { return {}; }
TMoney TMoney::operator/(TMoney) const { return {}; }
TMoney TMoney::operator/(qint64) const { return {}; }
