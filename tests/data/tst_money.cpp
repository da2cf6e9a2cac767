/*
 * Tests for TMoney, a fixed-point amount counted in units of one ten-thousandth of a yuan, so
 * FromUnits(30000) reads as "3". Each data-driven slot has a _data companion whose rows QTest
 * feeds one by one through QFETCH. The rows cover formatting, exact text round trips, parsing,
 * conversion from QVariant, rounding rules in MulDiv, allocation, overflow exceptions and
 * capital-numeral text. The last slot checks that a Currency field of a client dataset reads and
 * writes through TMoney, so "0.1" comes back as exactly 1000 units.
 */
#include "data/Field.h"
#include "data/Money.h"
#include "data/RecordSet.h"
#include <QTest>
#include <limits>

using namespace Qt::StringLiterals;

// The money type: exact parsing, named rounding, overflow refused, display and capitals.
class TestMoney : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void format_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        // With no format string, Format shows thousands separators and two decimals, as in the
        // ",0.00" rows.
        QTest::newRow("default") << qint64(12345675000) << QString() << u"1,234,567.50"_s;
        QTest::newRow("list format") << qint64(-12345000) << u",0.00"_s << u"-1,234.50"_s;
        QTest::newRow("plain") << qint64(12345675000) << u"0.00"_s << u"1234567.50"_s;
        // -1050 units is -0.105, an exact half cent, and it is shown as -0.11, away from zero
        // rather than to the even cent.
        QTest::newRow("half cent away from zero") << qint64(-1050) << u",0.00"_s << u"-0.11"_s;
        // Beyond what a double holds to the cent: the sum of a long list.
        QTest::newRow("large half cent") << qint64(1234567890123450) << u",0.00"_s << u"123,456,789,012.35"_s;
        // "#" places are dropped when they are zero: 1234.50 shows as 1234.5.
        QTest::newRow("optional decimals") << qint64(12345000) << u",0.##"_s << u"1,234.5"_s;
        // Four decimals show the units with nothing rounded away.
        QTest::newRow("four decimals") << qint64(12345) << u"0.0000"_s << u"1.2345"_s;
    }
    void format()
    {
        QFETCH(qint64, value);
        QFETCH(QString, format);
        QFETCH(QString, text);
        QCOMPARE(TMoney::FromUnits(value).Format(format), text);
    }

    void toTextIsExact_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("tenth") << qint64(1000) << u"0.1"_s;
        QTest::newRow("whole") << qint64(30000) << u"3"_s;
        QTest::newRow("smallest negative") << qint64(-1) << u"-0.0001"_s;
        QTest::newRow("large") << qint64(1234567890123456) << u"123456789012.3456"_s;
        // The extremes of qint64 must convert to text without overflow: max units gives
        // 922337203685477.5807 yuan.
        QTest::newRow("largest") << std::numeric_limits<qint64>::max() << u"922337203685477.5807"_s;
        QTest::newRow("most negative") << std::numeric_limits<qint64>::min() << u"-922337203685477.5808"_s;
    }
    void toTextIsExact()
    {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        QCOMPARE(TMoney::FromUnits(value).ToText(), text);
        // Every row except the most negative is also parsed back and must give the same units. A
        // failed parse yields a default TMoney, which would not match a nonzero value.
        if (value != std::numeric_limits<qint64>::min())
            QCOMPARE(TMoney::Parse(text).value_or(TMoney()), TMoney::FromUnits(value));
    }

    // -1 in `units` marks text that is no amount.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("units");
        // Blank text parses as zero rather than failing.
        QTest::newRow("empty is 0") << u"  "_s << true << qint64(0);
        QTest::newRow("separators") << u"1,234.50"_s << true << qint64(12345000);
        QTest::newRow("plus sign") << u"+3"_s << true << qint64(30000);
        QTest::newRow("minus sign") << u"-0.0001"_s << true << qint64(-1);
        QTest::newRow("leading point") << u".5"_s << true << qint64(5000);
        // A fifth decimal is rounded into the fourth: 0.00005 is half a unit and becomes 1 unit.
        QTest::newRow("fifth decimal rounds up") << u"0.00005"_s << true << qint64(1);
        QTest::newRow("fifth decimal below half") << u"0.000049"_s << true << qint64(0);
        // -10000.5 units rounds away from zero to -10001, which mirrors the positive half in the
        // row above.
        QTest::newRow("negative fifth decimal") << u"-1.00005"_s << true << qint64(-10001);
        QTest::newRow("exponent") << u"1e3"_s << true << qint64(10000000);
        // 12345678901.2345678 yuan is 123456789012345.678 units, rounded to 123456789012346. The
        // exponent is applied to the digits, not through a double.
        QTest::newRow("exponent exact") << u"1.23456789012345678e10"_s << true << qint64(123456789012346);
        QTest::newRow("negative exponent") << u"-25E-2"_s << true << qint64(-2500);
        QTest::newRow("largest") << u"922337203685477.5807"_s << true << std::numeric_limits<qint64>::max();
        // One unit past qint64 max must be refused, not wrapped.
        QTest::newRow("one unit beyond") << u"922337203685477.5808"_s << false << qint64(-1);
        QTest::newRow("whole digits beyond") << u"922337203685479"_s << false << qint64(-1);
        // 1e15 yuan would be 1e19 units, beyond the roughly 9.22e18 that qint64 holds.
        QTest::newRow("exponent beyond") << u"1e15"_s << false << qint64(-1);
        QTest::newRow("letters") << u"12abc"_s << false << qint64(-1);
        QTest::newRow("sign alone") << u"-"_s << false << qint64(-1);
        QTest::newRow("two points") << u"1.2.3"_s << false << qint64(-1);
        QTest::newRow("infinity") << u"inf"_s << false << qint64(-1);
        // Thousands separators are accepted only without an exponent.
        QTest::newRow("separator with exponent") << u"1,000e3"_s << false << qint64(-1);
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, units);
        const std::optional<TMoney> m = TMoney::Parse(text);
        QCOMPARE(m.has_value(), ok);
        if (ok)
            QCOMPARE(m->Units(), units);
    }

    // Values of a database or a cell: numbers in yuan, NULL and texts that are no number 0.
    void fromValue()
    {
        QCOMPARE(TMoney::FromValue(QVariant()), TMoney());
        // Integer values are taken as whole yuan, so 12 compares equal to Yuan(12).
        QCOMPARE(TMoney::FromValue(QVariant(qint64(12))), TMoney::Yuan(12));
        // The double 0.1 yields exactly 1000 units despite its inexact binary value.
        QCOMPARE(TMoney::FromValue(QVariant(0.1)).Units(), 1000);
        QCOMPARE(TMoney::FromValue(u"x"_s), TMoney());
        // 2^62 yuan is far beyond the range, and the result is clamped to the largest amount.
        QCOMPARE(TMoney::FromValue(QVariant(qint64(1) << 62)).Units(), std::numeric_limits<qint64>::max()); // the edge, never wrapped
        // FromNullable, unlike Parse, gives no value for blank text, so a NULL can be told from
        // zero.
        QVERIFY(!TMoney::FromNullable(u" "_s));
        QCOMPARE(TMoney::FromNullable(u"2.5"_s).value_or(TMoney()), TMoney::FromUnits(25000));
    }

    void rounding_data()
    {
        QTest::addColumn<qint64>("units");
        QTest::addColumn<qint64>("numerator");
        QTest::addColumn<qint64>("denominator");
        QTest::addColumn<int>("rule");
        QTest::addColumn<qint64>("result");
        // The enum values are passed as int through the data table and cast back with
        // TRounding(rule) in rounding().
        const int even = int(TRounding::CentsHalfEven), away = int(TRounding::CentsHalfAway), unit = int(TRounding::UnitHalfEven);
        QTest::newRow("0.005 even") << qint64(50) << qint64(1) << qint64(1) << even << qint64(0);
        // 0.015 is a tie between 0.01 and 0.02, and half-even picks the even cent 0.02, which is
        // 200 units.
        QTest::newRow("0.015 even") << qint64(150) << qint64(1) << qint64(1) << even << qint64(200);
        QTest::newRow("0.005 away") << qint64(50) << qint64(1) << qint64(1) << away << qint64(100);
        QTest::newRow("-0.005 even") << qint64(-50) << qint64(1) << qint64(1) << even << qint64(0);
        QTest::newRow("-0.005 away") << qint64(-50) << qint64(1) << qint64(1) << away << qint64(-100);
        // -0.0125 is below the half cent, so it goes to -0.01 under either rule.
        QTest::newRow("-0.0125 even") << qint64(-125) << qint64(1) << qint64(1) << even << qint64(-100);
        QTest::newRow("above half") << qint64(51) << qint64(1) << qint64(1) << even << qint64(100);
        // 120000000 units times 3 divided by 60 is 6000000 units exactly, so no rounding happens.
        QTest::newRow("rate x months / months") << qint64(12000'0000) << qint64(3) << qint64(60) << even << qint64(600'0000);
        QTest::newRow("one third to cents") << qint64(10000) << qint64(1) << qint64(3) << even << qint64(3300);
        // 10000/3 is 3333.33 units. Cent rounding gives 3300, while unit rounding keeps 3333.
        QTest::newRow("one third to the unit") << qint64(10000) << qint64(1) << qint64(3) << unit << qint64(3333);
        // 5/2 is 2.5 units, a tie, and it goes to the even 2.
        QTest::newRow("unit tie to even") << qint64(5) << qint64(1) << qint64(2) << unit << qint64(2);
        QTest::newRow("negative denominator") << qint64(10000) << qint64(1) << qint64(-4) << even << qint64(-2500);
        // The product leaves 64 bits before it is divided again.
        QTest::newRow("wide intermediate") << std::numeric_limits<qint64>::max() << qint64(3) << qint64(6) << unit
                                           << qint64(4611686018427387904);
    }
    void rounding()
    {
        QFETCH(qint64, units);
        QFETCH(qint64, numerator);
        QFETCH(qint64, denominator);
        QFETCH(int, rule);
        QFETCH(qint64, result);
        QCOMPARE(TMoney::FromUnits(units).MulDiv(numerator, denominator, TRounding(rule)).Units(), result);
    }

    // Shares add back to the whole exactly; the last takes what rounding left.
    void allocationSumsBack()
    {
        for (const qint64 units : {qint64(1000000), qint64(-1000000), qint64(1), qint64(999999999)})
            for (const int parts : {1, 3, 7, 12}) {
                // The amount is split into `parts` shares, each rounded to cents.
                const QList<TMoney> shares = TMoney::FromUnits(units).Allocate(parts, TRounding::CentsHalfEven);
                QCOMPARE(shares.size(), parts);
                TMoney sum;
                for (const TMoney &s : shares)
                    sum += s;
                // However the cents round, the shares must add back to the exact units, including
                // for 1 unit and negative amounts.
                QCOMPARE(sum.Units(), units);
            }
        QCOMPARE(TMoney::Yuan(100).Allocate(3, TRounding::CentsHalfEven),
                 (QList<TMoney>{TMoney::FromUnits(333300), TMoney::FromUnits(333300), TMoney::FromUnits(333400)}));
        // Zero parts raises EConvertError rather than dividing by zero.
        QVERIFY_THROWS_EXCEPTION(EConvertError, TMoney::Yuan(1).Allocate(0, TRounding::CentsHalfEven));
    }

    void overflowRaises()
    {
        const TMoney most = TMoney::FromUnits(std::numeric_limits<qint64>::max());
        QVERIFY_THROWS_EXCEPTION(EMoneyOverflow, most + TMoney::FromUnits(1));
        // -max - 2 is one below qint64 min.
        QVERIFY_THROWS_EXCEPTION(EMoneyOverflow, -most - TMoney::FromUnits(2));
        // 1e12 yuan times 1000 is 1e19 units, past the range.
        QVERIFY_THROWS_EXCEPTION(EMoneyOverflow, TMoney::Yuan(1'000'000'000'000) * 1000);
        // Negating qint64 min has no positive counterpart.
        QVERIFY_THROWS_EXCEPTION(EMoneyOverflow, -TMoney::FromUnits(std::numeric_limits<qint64>::min()));
        // The intermediate is wide, but the result, 1.5 times max, still does not fit.
        QVERIFY_THROWS_EXCEPTION(EMoneyOverflow, most.MulDiv(3, 2, TRounding::UnitHalfEven));
        // Dividing by zero raises a conversion error, not an overflow.
        QVERIFY_THROWS_EXCEPTION(EConvertError, most.Divide(0, TRounding::UnitHalfEven));
        try {
            (void)(most * 2);
        } catch (const EMoneyOverflow &e) {
            QCOMPARE(e.Message(), u"金额超出范围"_s);
        }
        // Multiplying by a negative integer is allowed and flips the sign.
        QCOMPARE(TMoney::Yuan(3) * -2, TMoney::Yuan(-6));
    }

    void capitals_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("capitals");
        // The row names describe the rule each capital text exercises, such as zeros between
        // digits, empty groups of ten thousand and a trailing whole-amount marker.
        QTest::newRow("zero jiao between") << u"1001.05"_s << u"壹仟零壹元零伍分"_s;
        QTest::newRow("hundred million") << u"100000000"_s << u"壹亿元整"_s;
        QTest::newRow("jiao only") << u"0.10"_s << u"壹角整"_s;
        QTest::newRow("fen only") << u"0.05"_s << u"伍分"_s;
        QTest::newRow("zero") << u"0"_s << u"零元整"_s;
        QTest::newRow("wan gap") << u"10005"_s << u"壹万零伍元整"_s;
        QTest::newRow("empty wan group") << u"100000001"_s << u"壹亿零壹元整"_s;
        QTest::newRow("negative") << u"-12.30"_s << u"负壹拾贰元叁角整"_s;
        // 0.005 parses to 50 units, and the capitals round half a fen away from zero into one fen.
        QTest::newRow("half fen rounds away") << u"0.005"_s << u"壹分"_s;
    }
    void capitals()
    {
        QFETCH(QString, amount);
        QFETCH(QString, capitals);
        // Parse is dereferenced without a check, so every amount here must be valid text.
        QCOMPARE(TMoney::Parse(amount)->Capitals(), capitals);
    }

    // A currency field's text used to go through a double and read "0.10000000000000001".
    void currencyFieldText()
    {
        TZoClientDataSet table;
        // The arguments are the kind, the field name, a flag and the display label.
        TField *price = table.AddField(TFieldKind::Currency, u"Price"_s, true, u"单价"_s);
        table.CreateDataSet();
        // A record must be appended before a field value can be set.
        table.DataSet()->Append();
        price->SetValue(u"0.1"_s);
        QCOMPARE(price->AsString(), u"0.1"_s);
        // FormatValue applies the two-decimal display, while AsString keeps the exact text.
        QCOMPARE(price->FormatValue(price->Value()), u"0.10"_s);
        QCOMPARE(price->AsCurrency(), TMoney::FromUnits(1000));
    }
};

// Generates main() without a GUI application object. The .moc include is required because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
