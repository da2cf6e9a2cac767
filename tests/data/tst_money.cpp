#include "data/Field.h"
#include "data/Money.h"
#include "data/RecordSet.h"
#include <QTest>
#include <limits>

// Every amount shown or written as text goes through Money::Format or Money::ToText.
class TestMoney : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void format_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("default") << qint64(12345675000) << QString() << QStringLiteral("1,234,567.50");
        QTest::newRow("list format") << qint64(-12345000) << QStringLiteral(",0.00") << QStringLiteral("-1,234.50");
        QTest::newRow("plain") << qint64(12345675000) << QStringLiteral("0.00") << QStringLiteral("1234567.50");
        QTest::newRow("half cent away from zero") << qint64(-1050) << QStringLiteral(",0.00") << QStringLiteral("-0.11");
        // Beyond what a double holds to the cent: the sum of a long list.
        QTest::newRow("large half cent") << qint64(1234567890123450) << QStringLiteral(",0.00")
                                         << QStringLiteral("123,456,789,012.35");
        QTest::newRow("optional decimals") << qint64(12345000) << QStringLiteral(",0.##") << QStringLiteral("1,234.5");
        QTest::newRow("four decimals") << qint64(12345) << QStringLiteral("0.0000") << QStringLiteral("1.2345");
    }
    void format()
    {
        QFETCH(qint64, value);
        QFETCH(QString, format);
        QFETCH(QString, text);
        QCOMPARE(Money::Format(value, format), text);
    }

    void toTextIsExact_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("tenth") << qint64(1000) << QStringLiteral("0.1");
        QTest::newRow("whole") << qint64(30000) << QStringLiteral("3");
        QTest::newRow("smallest negative") << qint64(-1) << QStringLiteral("-0.0001");
        QTest::newRow("large") << qint64(1234567890123456) << QStringLiteral("123456789012.3456");
        QTest::newRow("most negative") << std::numeric_limits<qint64>::min() << QStringLiteral("-922337203685477.5808");
    }
    void toTextIsExact()
    {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        QCOMPARE(Money::ToText(value), text);
        Currency back = 0;
        if (value != std::numeric_limits<qint64>::min()) {
            QVERIFY(Money::FromText(text, &back));
            QCOMPARE(back, value);
        }
    }

    // A currency field's text used to go through a double and read "0.10000000000000001".
    void currencyFieldText()
    {
        TZoClientDataSet table;
        TField *price = table.AddField(TFieldKind::Currency, QStringLiteral("Price"), true, QStringLiteral("单价"));
        table.CreateDataSet();
        table.DataSet()->Append();
        price->SetValue(QStringLiteral("0.1"));
        QCOMPARE(price->AsString(), QStringLiteral("0.1"));
        QCOMPARE(price->FormatValue(price->Value()), QStringLiteral("0.10"));
    }
};

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
