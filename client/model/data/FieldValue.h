#pragma once

#include "model/data/TField.h"

#include <QJsonValue>
#include <QStringView>

// Conversions between the values callers give, the stored form of each column
// type, text, and the JSON of the change batch.
namespace FieldValue {
// AValue converted to the storage type of AType (null stays null; an empty
// text becomes null except for String and Text). *AOk is false when the value
// cannot be converted.
QVariant Convert(TFieldType AType, const QVariant &AValue, bool *AOk);
// Stored value as plain text (AsString): "." as decimal point, dates as
// "dd/MM/yyyy", date-times as "dd/MM/yyyy hh:mm:ss", booleans "True"/"False".
QString ToText(TFieldType AType, int ADecimals, const QVariant &AValue);
// Stored value as the user sees it, with the mask for numbers.
QString ToDisplay(TFieldType AType, int ADecimals, const QString &AMask, const QVariant &AValue);
// Stored value for the service: null, number, boolean or text in SQL form.
QJsonValue ToJson(TFieldType AType, const QVariant &AValue);
// Reads booleans out of the texts and numbers used for flags.
bool ToBool(const QVariant &AValue, bool *AOk);
// "yyyy-MM-dd", "yyyy-MM-dd HH:mm[:ss]" (also with "T"), "dd/MM/yyyy" and
// "dd/MM/yyyy HH:mm[:ss]"; invalid when the text is none of these.
QDateTime ParseDateTime(QStringView AText);
QDate ParseDate(QStringView AText);
QTime ParseTime(QStringView AText);
double ParseDouble(const QString &AText, bool *AOk);
}
