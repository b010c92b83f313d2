/*
 * A field is a typed accessor for one column of its data set's current row. It holds only the data
 * set, its column index and definition, plus a label, a display mask and flags; every read and
 * write goes through the data set's CurrentValue, CurrentOldValue and SetCurrentValue. The
 * numeric, date, time and boolean getters turn null into zero, an empty value or false. Where a
 * value cannot be converted they raise ExceptionQuenlora with a Portuguese message. Every setter
 * ends in SetValue, which refuses read-only fields and converts the value to the column's storage
 * type before storing it.
 */
#include "model/data/TField.h"

#include "core/ExceptionQuenlora.h"
#include "model/data/FieldValue.h"
#include "model/data/TDataSet.h"

#include <cmath>

namespace {
// Builds "'<value>' não é <kind> válido para o campo '<name>'." from a UTF-16 literal describing
// the expected kind.
[[noreturn]] void RaiseConversion(const TField &AField, const QVariant &AValue, const char16_t *AKind)
{
    throw ExceptionQuenlora(QStringLiteral("'") + AValue.toString() + QStringLiteral("' não é ")
                            + QString::fromUtf16(AKind) + QStringLiteral(" válido para o campo '")
                            + AField.FieldName() + QStringLiteral("'."));
}
}

TField::TField(TDataSet *ADataSet, int AIndex, const TFieldDef &ADef)
    : FDataSet(ADataSet)
    , FIndex(AIndex)
    , FDef(ADef)
{
}

QString TField::DisplayLabel() const
{
    // With no label set, the column name is shown.
    return FDisplayLabel.isEmpty() ? FDef.Name : FDisplayLabel;
}

TField &TField::SetDisplayLabel(const QString &ALabel)
{
    FDisplayLabel = ALabel;
    return *this;
}

TField &TField::SetDisplayFormat(const QString &AMask)
{
    FDisplayFormat = AMask;
    return *this;
}

TField &TField::SetFlags(TFieldFlags AFlags)
{
    // Replaces every flag; SetFlag changes one. Both return the field for chaining.
    FFlags = AFlags;
    return *this;
}

TField &TField::SetFlag(TFieldFlag AFlag, bool AOn)
{
    FFlags.setFlag(AFlag, AOn);
    return *this;
}

QVariant TField::Value() const
{
    return FDataSet->CurrentValue(FIndex);
}

QVariant TField::OldValue() const
{
    return FDataSet->CurrentOldValue(FIndex);
}

bool TField::IsNull() const
{
    return Value().isNull();
}

QString TField::AsString() const
{
    return FieldValue::ToText(FDef.Type, FDef.Decimals, Value());
}

int TField::AsInteger() const
{
    return int(AsLargeInt());
}

qint64 TField::AsLargeInt() const
{
    const QVariant v = Value();
    if (v.isNull())
        return 0;
    switch (FDef.Type) {
    case TFieldType::Integer:
        return v.toLongLong();
    case TFieldType::Boolean:
        return v.toBool() ? 1 : 0;
    case TFieldType::Decimal:
        // Integer division drops the fraction toward zero: an amount of -2.5 gives -2.
        return v.value<TMoney>().Raw() / TMoney::Scale;
    case TFieldType::Float:
        // Truncates toward zero: 3.9 gives 3, -3.9 gives -3.
        return qint64(std::trunc(v.toDouble()));
    default: {
        bool ok = false;
        // Text is trimmed, then parsed: " 42 " gives 42, while "4.2" fails and raises.
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (!ok)
            RaiseConversion(*this, v, u"um número inteiro");
        return n;
    }
    }
}

double TField::AsFloat() const
{
    const QVariant v = Value();
    if (v.isNull())
        return 0;
    switch (FDef.Type) {
    case TFieldType::Integer:
        return double(v.toLongLong());
    case TFieldType::Boolean:
        return v.toBool() ? 1 : 0;
    case TFieldType::Decimal:
        return v.value<TMoney>().ToDouble();
    case TFieldType::Float:
        return v.toDouble();
    default: {
        bool ok = false;
        const double d = FieldValue::ParseDouble(v.toString(), &ok);
        if (!ok)
            RaiseConversion(*this, v, u"um número");
        return d;
    }
    }
}

TMoney TField::AsMoney() const
{
    const QVariant v = Value();
    if (v.isNull())
        return {};
    bool ok = false;
    // Any stored type is converted to Decimal; a failed conversion raises instead of returning
    // zero.
    const QVariant m = FieldValue::Convert(TFieldType::Decimal, v, &ok);
    if (!ok)
        RaiseConversion(*this, v, u"um valor");
    return m.value<TMoney>();
}

QDateTime TField::AsDateTime() const
{
    const QVariant v = Value();
    if (v.isNull())
        return {};
    bool ok = false;
    const QVariant dt = FieldValue::Convert(TFieldType::DateTime, v, &ok);
    if (!ok)
        RaiseConversion(*this, v, u"uma data");
    return dt.toDateTime();
}

QDate TField::AsDate() const
{
    // A null value gives an invalid QDateTime, so the result is an invalid QDate.
    return AsDateTime().date();
}

QTime TField::AsTime() const
{
    const QVariant v = Value();
    if (v.isNull())
        return {};
    bool ok = false;
    const QVariant t = FieldValue::Convert(TFieldType::Time, v, &ok);
    if (!ok)
        RaiseConversion(*this, v, u"uma hora");
    return t.toTime();
}

bool TField::AsBoolean() const
{
    const QVariant v = Value();
    if (v.isNull())
        return false;
    bool ok = false;
    // The ok result is not checked, so unlike the other getters this one never raises a conversion
    // error.
    return FieldValue::ToBool(v, &ok);
}

QString TField::DisplayText() const
{
    return FieldValue::ToDisplay(FDef.Type, FDef.Decimals, FDisplayFormat, Value());
}

TField &TField::SetValue(const QVariant &AValue)
{
    // The read-only check comes before conversion, so a read-only field raises this message even
    // for a value that would not convert.
    if (ReadOnly())
        throw ExceptionQuenlora(QStringLiteral("O campo '") + FDef.Name
                                + QStringLiteral("' não pode ser alterado."));
    bool ok = false;
    // Only the converted value reaches the data set, in the column's storage type.
    const QVariant stored = FieldValue::Convert(FDef.Type, AValue, &ok);
    if (!ok)
        RaiseConversion(*this, AValue, u"um valor");
    FDataSet->SetCurrentValue(FIndex, stored);
    return *this;
}

TField &TField::SetAsString(const QString &AValue)
{
    return SetValue(AValue);
}

TField &TField::SetAsInteger(qint64 AValue)
{
    return SetValue(QVariant(qlonglong(AValue)));
}

TField &TField::SetAsFloat(double AValue)
{
    return SetValue(AValue);
}

TField &TField::SetAsMoney(TMoney AValue)
{
    return SetValue(QVariant::fromValue(AValue));
}

TField &TField::SetAsDateTime(const QDateTime &AValue)
{
    // An invalid QDateTime is stored as null instead of being passed on for conversion.
    return SetValue(AValue.isValid() ? QVariant(AValue) : QVariant());
}

TField &TField::SetAsDate(const QDate &AValue)
{
    return SetValue(AValue.isValid() ? QVariant(AValue) : QVariant());
}

TField &TField::SetAsBoolean(bool AValue)
{
    return SetValue(AValue);
}

TField &TField::Clear()
{
    // Clearing is a write of null, so read-only fields refuse it too.
    return SetValue(QVariant());
}
