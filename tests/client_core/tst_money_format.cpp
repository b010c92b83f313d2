/*
 * Checks TMoney, a fixed-point amount held as a 64-bit count of ten-thousandths (1234.5 is raw
 * 12345000). It also checks TMoneyInput, which reads money typed the Brazilian way, and
 * TQuenloraFormat's date and mask output. Each _data function fills QTest rows, and the slot of
 * the same name QFETCHes a row's columns and checks one call. TMoney::FromString accepts both
 * separator styles. TMoneyInput::Ler accepts only the point for grouping and the comma for
 * decimals, and reports a TLeitura that says whether a value was read. Refusals come as
 * ExceptionQuenloraAviso, whose text names the field.
 */
#include "core/Money.h"
#include "core/MoneyInput.h"
#include "core/QuenloraFormat.h"
#include "core/ExceptionQuenlora.h"
#include "core/ExceptionQuenloraAviso.h"

#include "CoreTestMain.h"

#include <QCoreApplication>

class TestMoneyFormat : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void typed_data();
    void typed();
    void typedRefusalNamesTheField();
    void positiveAmounts();
    void arithmeticRounding_data();
    void arithmeticRounding();
    void divisionByZero();
    void toConvert_data();
    void toConvert();
    void dates();
    void masks_data();
    void masks();
    void shortDate_data();
    void shortDate();
};

void TestMoneyFormat::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("raw");
    QTest::newRow("plain") << u"1234.5"_s << true << qint64(12345000);
    QTest::newRow("comma decimal") << u"-0,75"_s << true << qint64(-7500);
    // "1.234,56" and "1,234.56" both give 1234.56 (raw 12345600), whichever separator style is
    // used.
    QTest::newRow("pt_BR grouped") << u"1.234,56"_s << true << qint64(12345600);
    QTest::newRow("en grouped") << u"1,234.56"_s << true << qint64(12345600);
    // Repeated points can only be grouping: 1234567 becomes raw 12345670000.
    QTest::newRow("grouping only") << u"1.234.567"_s << true << qint64(12345670000);
    // 0.00005 is exactly half a ten-thousandth, so the tie goes to the even neighbour 0.
    QTest::newRow("fifth decimal rounds half to even, down") << u"0.00005"_s << true << qint64(0);
    QTest::newRow("fifth decimal rounds half to even, up") << u"0.00015"_s << true << qint64(2);
    // 0.000051 is past the half, so it rounds up to raw 1.
    QTest::newRow("past half rounds up") << u"0.000051"_s << true << qint64(1);
    QTest::newRow("empty") << QString() << false << qint64(0);
    QTest::newRow("letters") << u"12a"_s << false << qint64(0);
    QTest::newRow("two points") << u"1.2.3,4,5"_s << false << qint64(0);
    // Beyond what ten-thousandths in 64 bits hold: refused, never wrapped
    // into some other amount.
    QTest::newRow("would wrap") << u"1844674407371955"_s << false << qint64(0);
    // 922337203685476 times 10000 is 9223372036854760000, just under the qint64 maximum of
    // 9223372036854775807.
    QTest::newRow("largest that fits") << u"922337203685476"_s << true << qint64(9223372036854760000);
}

// Money as a person types it in Brazil.
void TestMoneyFormat::typed_data()
{
    using L = TMoneyInput::TLeitura;
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("leitura");
    QTest::addColumn<qint64>("raw");
    // The point groups thousands, so "1.000" is one thousand (raw 10000000).
    QTest::newRow("thousand with a point") << u"1.000"_s << int(L::Valor) << qint64(10000000);
    QTest::newRow("grouped with cents") << u"1.000,50"_s << int(L::Valor) << qint64(10005000);
    QTest::newRow("one decimal") << u"1000,5"_s << int(L::Valor) << qint64(10005000);
    QTest::newRow("currency sign") << u"R$ 1.234,56"_s << int(L::Valor) << qint64(12345600);
    QTest::newRow("currency sign, no blank") << u"R$1.234,56"_s << int(L::Valor) << qint64(12345600);
    QTest::newRow("blanks around") << u"  12 "_s << int(L::Valor) << qint64(120000);
    QTest::newRow("millions") << u"1.234.567,89"_s << int(L::Valor) << qint64(12345678900);
    // ",5" reads as 0.5 (raw 5000).
    QTest::newRow("cents only") << u",5"_s << int(L::Valor) << qint64(5000);
    QTest::newRow("negative") << u"-50"_s << int(L::Valor) << qint64(-500000);
    // Leading zeros are accepted: "000.001,00" is 1.00 (raw 10000).
    QTest::newRow("leading zeros") << u"000.001,00"_s << int(L::Valor) << qint64(10000);
    // The column's largest amount, 9999999999999.99, is raw 99999999999999900.
    QTest::newRow("largest of the column") << u"9.999.999.999.999,99"_s << int(L::Valor)
                                           << qint64(99999999999999900);
    QTest::newRow("empty") << u"   "_s << int(L::Vazio) << qint64(0);
    QTest::newRow("letters") << u"abc12x,5"_s << int(L::Invalido) << qint64(0);
    QTest::newRow("words") << u"mil reais"_s << int(L::Invalido) << qint64(0);
    // The point is never a decimal separator when typed.
    QTest::newRow("point as decimals") << u"1.00"_s << int(L::Invalido) << qint64(0);
    QTest::newRow("english grouping") << u"1,000.50"_s << int(L::Invalido) << qint64(0);
    // Each group after a point must have exactly three digits.
    QTest::newRow("broken group") << u"1.0000"_s << int(L::Invalido) << qint64(0);
    // At most two digits may follow the comma.
    QTest::newRow("three decimals") << u"1,005"_s << int(L::Invalido) << qint64(0);
    QTest::newRow("two commas") << u"1,0,5"_s << int(L::Invalido) << qint64(0);
    QTest::newRow("sign alone") << u"R$"_s << int(L::Invalido) << qint64(0);
    // 10 trillion fits in 64 bits but exceeds the column's limit, so it reads as ForaDaFaixa, not
    // Invalido.
    QTest::newRow("beyond the column") << u"10.000.000.000.000"_s << int(L::ForaDaFaixa) << qint64(0);
    QTest::newRow("would wrap") << u"1844674407371955"_s << int(L::ForaDaFaixa) << qint64(0);
}

void TestMoneyFormat::typed()
{
    QFETCH(QString, text);
    QFETCH(int, leitura);
    QFETCH(qint64, raw);
    // m starts at raw -1, so a Valor row proves Ler wrote it. Other readings leave m unchecked.
    TMoney m = TMoney::FromRaw(-1);
    QCOMPARE(int(TMoneyInput::Ler(text, m)), leitura);
    if (leitura == int(TMoneyInput::TLeitura::Valor))
        QCOMPARE(m.Raw(), raw);
}

void TestMoneyFormat::typedRefusalNamesTheField()
{
    // Returns the refusal text, or "<aceito>" when LerCampo does not throw.
    const auto recusa = [](const QString &ATexto) -> QString {
        try {
            (void)TMoneyInput::LerCampo(ATexto, u"Valor Total"_s);
        } catch (const ExceptionQuenloraAviso &e) {
            return e.Texto();
        }
        return u"<aceito>"_s;
    };
    QCOMPARE(recusa(u"mil reais"_s),
             u"O campo, Valor Total, não contém um valor válido: \"mil reais\". Digite o valor como 1.234,56."_s);
    QCOMPARE(recusa(u"99.999.999.999.999"_s), u"O campo, Valor Total, aceita no máximo R$ 9.999.999.999.999,99."_s);
    QCOMPARE(recusa(u""_s), u"<aceito>"_s);
    // Empty input is accepted and gives a default TMoney.
    QCOMPARE(TMoneyInput::LerCampo(u""_s, u"Valor Total"_s), TMoney());
}

void TestMoneyFormat::positiveAmounts()
{
    // The generic parameter lets both ExigirPositivo and ExigirNaoNegativo, each taking an amount
    // and a field name, go through one lambda.
    const auto recusa = [](auto AExigir, TMoney AValor) -> QString {
        try {
            AExigir(AValor, u"Valor da transferência"_s);
        } catch (const ExceptionQuenloraAviso &e) {
            return e.Texto();
        }
        return u"<aceito>"_s;
    };
    QCOMPARE(recusa(TMoneyInput::ExigirPositivo, TMoney(-50)),
             u"O campo, Valor da transferência, precisa ser maior que zero."_s);
    QCOMPARE(recusa(TMoneyInput::ExigirPositivo, TMoney()),
             u"O campo, Valor da transferência, precisa ser maior que zero."_s);
    QCOMPARE(recusa(TMoneyInput::ExigirPositivo, TMoney::FromRaw(100)), u"<aceito>"_s);
    // Zero fails ExigirPositivo above but passes ExigirNaoNegativo. Raw -1, one ten-thousandth
    // below zero, fails it.
    QCOMPARE(recusa(TMoneyInput::ExigirNaoNegativo, TMoney()), u"<aceito>"_s);
    QCOMPARE(recusa(TMoneyInput::ExigirNaoNegativo, TMoney::FromRaw(-1)),
             u"O campo, Valor da transferência, não pode ser negativo."_s);
    // Computed amounts beyond the column are refused too, not clamped.
    QCOMPARE(recusa(TMoneyInput::ExigirPositivo, TMoneyInput::Maximo + TMoney::FromRaw(100)),
             u"O campo, Valor da transferência, aceita no máximo R$ 9.999.999.999.999,99."_s);
}

void TestMoneyFormat::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, raw);
    // parsed starts as the opposite of the expected result, so a FromString that never sets it
    // fails the comparison.
    bool parsed = !ok;
    const TMoney m = TMoney::FromString(text, &parsed);
    QCOMPARE(parsed, ok);
    // Refused rows expect raw 0, not a partial amount.
    QCOMPARE(m.Raw(), raw);
}

void TestMoneyFormat::arithmeticRounding_data()
{
    QTest::addColumn<qint64>("a");
    QTest::addColumn<qint64>("b");
    QTest::addColumn<char>("op");
    QTest::addColumn<qint64>("expected");
    // 1 / 3 = 0.33333.. -> 0.3333
    QTest::newRow("third") << qint64(10000) << qint64(30000) << '/' << qint64(3333);
    // 2 / 3 = 0.66666.. -> 0.6667
    QTest::newRow("two thirds") << qint64(20000) << qint64(30000) << '/' << qint64(6667);
    // 0.0001 / 2 = 0.00005: tie goes to the even neighbour 0.0000
    QTest::newRow("tie to even down") << qint64(1) << qint64(20000) << '/' << qint64(0);
    // 0.0003 / 2 = 0.00015: tie goes to 0.0002
    QTest::newRow("tie to even up") << qint64(3) << qint64(20000) << '/' << qint64(2);
    // -0.0003 / 2 = -0.00015: the tie goes to the even neighbour -0.0002.
    QTest::newRow("negative tie") << qint64(-3) << qint64(20000) << '/' << qint64(-2);
    // 0.0005 * 0.5 = 0.00025 -> 0.0002
    QTest::newRow("product tie") << qint64(5) << qint64(5000) << '*' << qint64(2);
    // 1234.5 * 3 = 3703.5, raw 37035000.
    QTest::newRow("product") << qint64(12345000) << qint64(30000) << '*' << qint64(37035000);
    QTest::newRow("sum exact") << qint64(1) << qint64(2) << '+' << qint64(3);
    QTest::newRow("difference") << qint64(1) << qint64(2) << '-' << qint64(-1);
}

void TestMoneyFormat::arithmeticRounding()
{
    QFETCH(qint64, a);
    QFETCH(qint64, b);
    QFETCH(char, op);
    QFETCH(qint64, expected);
    // The columns hold raw ten-thousandths, so FromRaw builds the operands exactly.
    const TMoney x = TMoney::FromRaw(a), y = TMoney::FromRaw(b);
    TMoney r;
    switch (op) {
    case '+': r = x + y; break;
    case '-': r = x - y; break;
    case '*': r = x * y; break;
    // Rows with '/' fall through to here.
    default: r = x / y; break;
    }
    QCOMPARE(r.Raw(), expected);
}

void TestMoneyFormat::divisionByZero()
{
    // Dividing by a zero TMoney and by a zero integer both throw, instead of giving a value.
    QVERIFY_THROWS_EXCEPTION(ExceptionQuenlora, TMoney(1) / TMoney());
    QVERIFY_THROWS_EXCEPTION(ExceptionQuenlora, TMoney(1) / qint64(0));
    // Installments: 100 / 3 rounds each share to a ten-thousandth.
    QCOMPARE((TMoney(100) / qint64(3)).Raw(), qint64(333333));
}

void TestMoneyFormat::toConvert_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    // ToConvert cuts extra decimals toward zero instead of rounding: 10.999 becomes "10.99".
    QTest::newRow("cut, not rounded") << u"10.999"_s << 2 << u"10.99"_s;
    QTest::newRow("example") << u"1234.567"_s << 2 << u"1234.56"_s;
    QTest::newRow("negative cut towards zero") << u"-10.999"_s << 2 << u"-10.99"_s;
    QTest::newRow("whole keeps two decimals") << u"10"_s << 2 << u"10.00"_s;
    QTest::newRow("no thousands separator") << u"1234567.8"_s << 2 << u"1234567.80"_s;
    QTest::newRow("zero decimals") << u"9.99"_s << 0 << u"9"_s;
    QTest::newRow("four decimals") << u"0.1234"_s << 4 << u"0.1234"_s;
    // -0.009 cut to two decimals is zero, written "0.00" with no minus sign.
    QTest::newRow("small negative cut to zero") << u"-0.009"_s << 2 << u"0.00"_s;
}

void TestMoneyFormat::toConvert()
{
    QFETCH(QString, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    bool ok = false;
    const TMoney m = TMoney::FromString(value, &ok);
    QVERIFY(ok);
    // The output uses a point for decimals and no grouping, whatever decimals are asked for.
    QCOMPARE(TQuenloraFormat::ToConvert(decimals, m), expected);
}

void TestMoneyFormat::dates()
{
    QCOMPARE(TQuenloraFormat::ToDate(QDate(2026, 3, 5)), u"2026-03-05"_s);
    // Hours with two digits, minutes and seconds without a leading zero.
    QCOMPARE(TQuenloraFormat::ToDateTime(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 5))), u"2026-03-05 09:7:5"_s);
    QCOMPARE(TQuenloraFormat::ToDateTime(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59))), u"2026-12-31 23:59:59"_s);
    // An invalid QDate gives an empty string.
    QCOMPARE(TQuenloraFormat::ToDate(QDate()), QString());
}

void TestMoneyFormat::masks_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    // Masks are written with ',' for grouping and '.' for decimals, but the output uses the
    // Brazilian separators.
    QTest::newRow("money mask") << u"###,###,##0.00"_s << u"1234.5"_s << u"1.234,50"_s;
    QTest::newRow("millions") << u"###,###,##0.00"_s << u"1234567.891"_s << u"1.234.567,89"_s;
    QTest::newRow("below one") << u"###,###,##0.00"_s << u"0.5"_s << u"0,50"_s;
    QTest::newRow("negative") << u"###,###,##0.00"_s << u"-1500"_s << u"-1.500,00"_s;
    QTest::newRow("total with prefix") << u"R$ ###,###,##0.00"_s << u"1234.56"_s << u"R$ 1.234,56"_s;
    // 0.125 is a tie at two decimals, so it rounds to the even "0,12".
    QTest::newRow("rounds half to even") << u"0.00"_s << u"0.125"_s << u"0,12"_s;
    // '#' decimals are optional, so 2.5 shows one decimal.
    QTest::newRow("optional decimals") << u"0.##"_s << u"2.5"_s << u"2,5"_s;
    // Without a mask the value still uses a comma for decimals.
    QTest::newRow("no mask") << QString() << u"2.5"_s << u"2,5"_s;
}

void TestMoneyFormat::masks()
{
    QFETCH(QString, mask);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(TQuenloraFormat::FormatMask(mask, TMoney::FromString(value)), expected);
}

void TestMoneyFormat::shortDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("full") << u"13/12/2026"_s << QDate(2026, 12, 13);
    // FromShortDate reads day/month/year, and a day or month may have one digit.
    QTest::newRow("short day and month") << u"1/2/2026"_s << QDate(2026, 2, 1);
    // A date that does not exist, or one in ISO form, gives a null QDate.
    QTest::newRow("not a day") << u"31/02/2026"_s << QDate();
    QTest::newRow("iso is not the short format") << u"2026-12-13"_s << QDate();
    QTest::newRow("empty") << QString() << QDate();
}

void TestMoneyFormat::shortDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    QCOMPARE(TQuenloraFormat::FromShortDate(text), expected);
}

// Builds the test program's main around TestMoneyFormat, with a QCoreApplication.
QUENLORA_CORE_TEST_MAIN(TestMoneyFormat, QCoreApplication)
#include "tst_money_format.moc"
