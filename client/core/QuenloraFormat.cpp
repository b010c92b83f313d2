#include "core/QuenloraFormat.h"
#include "model/data/TField.h"
QString TQuenloraFormat::ToConvert(int, TMoney) { return {}; }
QString TQuenloraFormat::ToDate(const QDate &) { return {}; }
QString TQuenloraFormat::ToDateTime(const QDateTime &) { return {}; }
QString TQuenloraFormat::FieldToBool(const TField &) { return {}; }
QString TQuenloraFormat::FieldToMoney(const TField &) { return {}; }
QString TQuenloraFormat::FieldToDateTime(const TField &) { return {}; }
QString TQuenloraFormat::FieldToString(const TField &) { return {}; }
QString TQuenloraFormat::FormatMask(const QString &, double) { return {}; }
QString TQuenloraFormat::FormatMask(const QString &, TMoney) { return {}; }
QString TQuenloraFormat::ToShortDate(const QDate &) { return {}; }
QDate TQuenloraFormat::FromShortDate(const QString &) { return {}; }
