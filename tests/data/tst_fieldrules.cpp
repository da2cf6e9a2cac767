/*
 * Feeds column names and values to FieldRules, which returns an empty string for an accepted value
 * and a message naming the breach otherwise. The same rules are then reached through whole records
 * read by a TValueOf lookup, through the depreciation prerequisites, and through BatchUpdate,
 * which must refuse bad text before touching any row. The last test checks that TMoney and
 * ValueText reject non-finite and oversized numbers rather than wrapping them.
 */
#include "ZkTest.h"
#include "data/BatchUpdate.h"
#include "data/DataSet.h"
#include "data/Exceptions.h"
#include "data/FieldRules.h"
#include "data/Money.h"
#include "data/ValueText.h"
#include <QTest>

using namespace Qt::StringLiterals;

// The one place that decides what a money, quantity, rate, life or date field
// takes: the rules, the card's depreciation terms, and the batch update and
// the typed values that go through them.
class TestFieldRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void valuesOutsideTheirFieldAreRefused_data();
    void valuesOutsideTheirFieldAreRefused();
    void residualAboveCostIsRefused();
    void zeroResidualIsADepreciationTerm();
    void batchUpdateKeepsTheRules();
    void infinityAndHugeTextsAreNoAmounts();
};

void TestFieldRules::valuesOutsideTheirFieldAreRefused_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("breach"); // empty: taken
    QTest::newRow("cost") << u"OriginValue"_s << QVariant(4999.5) << QString();
    QTest::newRow("cost 0") << u"OriginValue"_s << QVariant(0.0) << QString();
    // The limit is given as text, so no double rounding gets in the way, and exactly
    // 999,999,999,999.99 is accepted.
    QTest::newRow("cost at the limit") << u"OriginValue"_s << QVariant(u"999999999999.99"_s) << QString();
    QTest::newRow("cost beyond") << u"OriginValue"_s << QVariant(1e15) << u"原值“1e+15”超出范围, 最大为 999,999,999,999.99."_s;
    QTest::newRow("cost negative") << u"OriginValue"_s << QVariant(u"-0.01"_s) << u"原值“-0.01”不能为负数."_s;
    QTest::newRow("cost inf") << u"OriginValue"_s << QVariant(qInf()) << u"原值“inf”不是有效的金额."_s;
    QTest::newRow("cost nan text") << u"OriginValue"_s << QVariant(u"nan"_s) << u"原值“nan”不是有效的金额."_s;
    QTest::newRow("residual negative") << u"EndValue"_s << QVariant(-1.0) << u"净残值“-1”不能为负数."_s;
    QTest::newRow("residual 0") << u"EndValue"_s << QVariant(0.0) << QString();
    QTest::newRow("price negative") << u"Price"_s << QVariant(-3.0) << u"单价“-3”不能为负数."_s;
    QTest::newRow("quantity negative") << u"Qty"_s << QVariant(-2) << u"数量“-2”不能为负数."_s;
    QTest::newRow("quantity huge") << u"Qty"_s << QVariant(100000000) << u"数量“100000000”超出范围, 最大为 99999999."_s;
    QTest::newRow("quantity half") << u"Qty"_s << QVariant(2.5) << u"数量“2.5”不是有效的整数."_s;
    QTest::newRow("rate 100") << u"EndValueRate"_s << QVariant(100) << QString();
    QTest::newRow("rate 101") << u"EndValueRate"_s << QVariant(101) << u"净残值率“101”超出范围, 最大为 100."_s;
    QTest::newRow("life negative") << u"UseYears"_s << QVariant(-5) << u"折旧年限“-5”不能为负数."_s;
    QTest::newRow("life 101") << u"UseYears"_s << QVariant(101) << u"折旧年限“101”超出范围, 最大为 100."_s;
    // Free numbers such as Float1 and Float2 take negatives but not infinity, so for them
    // finiteness is the only check.
    QTest::newRow("free number negative") << u"Float1"_s << QVariant(-12.5) << QString();
    QTest::newRow("free number inf") << u"Float2"_s << QVariant(qInf()) << u"数值2“inf”不是有效的数字."_s;
    QTest::newRow("repair fund negative") << u"Fund"_s << QVariant(-320.5) << u"维修费用“-320.5”不能为负数."_s;
    QTest::newRow("date 1900-01-01") << u"AccountDate"_s << QVariant(QDate(1900, 1, 1)) << QString();
    // A date five days before the lower bound is refused, while the bound itself passes.
    QTest::newRow("date 1899-12-26") << u"AccountDate"_s << QVariant(QDate(1899, 12, 26))
                                     << u"启用日期“1899-12-26”不在 1900-01-01 至 9999-12-31 之间."_s;
    QTest::newRow("date as text 0900") << u"Date1"_s << QVariant(u"0900-05-01"_s)
                                       << u"日期1“0900-05-01”不在 1900-01-01 至 9999-12-31 之间."_s;
    QTest::newRow("date not a date") << u"RepairDate"_s << QVariant(u"明天"_s) << u"维修日期“明天”不是有效的日期."_s;
    // A missing value and any value in a text column such as Name pass unchecked.
    QTest::newRow("missing") << u"OriginValue"_s << QVariant() << QString();
    QTest::newRow("text column") << u"Name"_s << QVariant(u"-5"_s) << QString();
}

void TestFieldRules::valuesOutsideTheirFieldAreRefused()
{
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QString, breach);
    QCOMPARE(FieldRules::Breach(column, value), breach);
    // The caller's label names the field when it has one.
    if (!breach.isEmpty())
        QVERIFY(FieldRules::Breach(column, value, u"某列"_s).startsWith(u"某列“"_s));
}

void TestFieldRules::residualAboveCostIsRefused()
{
    // A residual of 600 above a cost of 500 breaks the rule between columns. FirstBreach names
    // EndValue, and RequireRecord throws EConvertError for the same record. Equal values, 500 and
    // 500, pass.
    QHash<QString, QVariant> record{{u"OriginValue"_s, 500.0}, {u"EndValue"_s, 600.0}};
    const FieldRules::TValueOf valueOf = [&](const QString &c) { return record.value(c); };
    std::optional<FieldRules::RBreach> b = FieldRules::FirstBreach(valueOf);
    QVERIFY(b);
    QCOMPARE(b->Column, u"EndValue"_s);
    QCOMPARE(b->Message, u"净残值“600”不能大于原值“500”."_s);
    QVERIFY_THROWS_EXCEPTION(EConvertError, FieldRules::RequireRecord(valueOf, u"资产 ZC001"_s));
    record[u"EndValue"_s] = 500.0;
    QVERIFY(!FieldRules::FirstBreach(valueOf));
    // The first column rule comes before the rule between columns.
    record[u"Qty"_s] = -1;
    record[u"EndValue"_s] = 600.0;
    QCOMPARE(FieldRules::FirstBreach(valueOf)->Column, u"Qty"_s);
}

void TestFieldRules::zeroResidualIsADepreciationTerm()
{
    QHash<QString, QVariant> record{{u"OriginValue"_s, 5800.0},
                                    {u"EndValue"_s, 0.0},
                                    {u"UseYears"_s, 3},
                                    {u"AccountDate"_s, QDateTime(QDate(2024, 1, 15), QTime(0, 0))}};
    const FieldRules::TValueOf valueOf = [&](const QString &c) { return record.value(c); };
    // A zero residual with a positive cost, a life and a start date counts as complete terms, so
    // no message is returned.
    QCOMPARE(FieldRules::MissingDepreciationTerms(valueOf), QString());
    record[u"EndValue"_s] = -0.01;
    // A residual of -0.01 produces a single missing line between the fixed header and footer.
    QCOMPARE(FieldRules::MissingDepreciationTerms(valueOf), u"计提折旧必须填写以下信息:\t\t\r\n\r\n净残值必须大于零\r\n\r\n请补充完整."_s);
    record.remove(u"EndValue"_s); // an empty residual is 0 as well
    record[u"OriginValue"_s] = 0.0;
    record.remove(u"AccountDate"_s);
    // A zero cost and a missing start date give two lines, the cost line first.
    QCOMPARE(FieldRules::MissingDepreciationTerms(valueOf),
             u"计提折旧必须填写以下信息:\t\t\r\n\r\n原值必须大于零\r\n启用日期必需填写\r\n\r\n请补充完整."_s);
}

void TestFieldRules::batchUpdateKeepsTheRules()
{
    ZkTest::TFreshHome home;
    TDataSet ds;
    ds.AddField(TFieldKind::WideString, u"Code"_s);
    TField *cost = ds.AddField(TFieldKind::Currency, u"OriginValue"_s);
    cost->SetDisplayLabel(u"原值"_s);
    TField *qty = ds.AddField(TFieldKind::Integer, u"Qty"_s);
    ds.EmptyDataSet();
    // Currency values are stored in the data set as TMoney units, so the rows hold Units() rather
    // than doubles.
    ds.AppendRow({u"A1"_s, TMoney::FromDouble(100).Units(), 1});
    ds.AppendRow({u"A2"_s, TMoney::FromDouble(200).Units(), 2});
    int written = 0;
    const std::function<void()> count = [&] { ++written; };
    const QList<QPair<QString, QString>> refused = {
        {u"1e15"_s, u"原值“1e15”超出范围"_s}, {u"-5"_s, u"原值“-5”不能为负数"_s}, {u"inf"_s, u"\"inf\" 不是有效的数字"_s}};
    // Each refused text must raise before any row is written. The inf text is stopped by number
    // parsing, so its message differs from the two range messages.
    for (const auto &[text, message] : refused) {
        try {
            BatchUpdate::Apply(ds, cost, text, {0, 1}, count);
            QFAIL(qPrintable(text));
        } catch (const EConvertError &e) {
            QVERIFY2(e.Message().startsWith(message), qPrintable(e.Message()));
        }
    }
    QVERIFY_THROWS_EXCEPTION(EConvertError, BatchUpdate::Apply(ds, qty, u"-1"_s, {0, 1}, count));
    // The count callback never ran and both rows keep their original values, so the refusals left
    // nothing half applied.
    QCOMPARE(written, 0);
    QCOMPARE(ds.ValueAt(0, cost->Index()).toLongLong(), TMoney::FromDouble(100).Units());
    QCOMPARE(ds.ValueAt(1, qty->Index()).toInt(), 2);
    // A valid text is written to both selected rows, and the callback runs once per row.
    BatchUpdate::Apply(ds, cost, u"300"_s, {0, 1}, count);
    QCOMPARE(written, 2);
}

void TestFieldRules::infinityAndHugeTextsAreNoAmounts()
{
    // Parse returns an empty optional for non-finite text and for values beyond the money range,
    // whether written in exponent or in plain digits.
    for (const QString &text : {u"inf"_s, u"-inf"_s, u"nan"_s, u"1e15"_s, u"1e300"_s, u"9999999999999999999"_s})
        QVERIFY2(!TMoney::Parse(text), qPrintable(text));
    // An exponent within range is accepted: 1e3 parses to the same amount as 1000.
    QCOMPARE(TMoney::Parse(u"1e3"_s).value_or(TMoney()), TMoney::FromDouble(1000));
    QCOMPARE(TMoney::FromDouble(1e20).Units(), INT64_MAX); // never wrapped to a negative amount
    QVERIFY_THROWS_EXCEPTION(EConvertError, ValueText::ToNumber(u"inf"_s));
    QVERIFY_THROWS_EXCEPTION(EConvertError, ValueText::ToNumber(u"nan"_s));
}

QTEST_GUILESS_MAIN(TestFieldRules)
#include "tst_fieldrules.moc"
