/*
 * Qt Test cases for the depreciation calculation and the tables built on it. The data-driven rows
 * pass one input and one asked month to Depreciation::Calculate, then compare the month and
 * accumulated amounts as formatted text for each method id. The table tests run once per backend
 * row from AddBackendRows. Each opens a fresh TLedger, saves assets through the fixture helpers
 * and rebuilds TDepreciation or TDepreciationByYear for chosen periods. The remaining cases cover
 * half-even cent rounding, the disposal month, MonthsInUse and EndDate, reporting failures in one
 * message, TSchedule agreeing with Calculate, and the method list.
 */
#include "LedgerFixture.h"
#include "ZkTest.h"
#include "data/Database.h"
#include "ledger/DepreciationTable.h"
#include "ledger/Method.h"

using namespace ZkTest;
using namespace LedgerFixture;

class TestDepreciation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void calculate_data();
    void calculate();
    void roundingTiesToEven();
    void disposalMonthStillDepreciated();
    void monthsInUseAndEndDate();
    void monthlyTable_data() { AddBackendRows(); }
    void monthlyTable();
    void yearlyTable_data() { AddBackendRows(); }
    void yearlyTable();
    void failuresReportedOnce_data() { AddBackendRows(); }
    void failuresReportedOnce();
    void scheduleEqualsEachMonthAlone();
    void methodSet();
};

// Columns are method id, start date, life in years, cost, residual, the asked year and month, and
// the expected month and accumulated amounts; method 1 shows as 直线法 in monthlyTable and id 3 as
// 双倍余额递减法 in methodSet.
void TestDepreciation::calculate_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("years");
    QTest::addColumn<double>("origin");
    QTest::addColumn<double>("end");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<double>("monthly");
    QTest::addColumn<double>("total");

    const QDate sl(2005, 3, 15), jan(2020, 1, 10);
    // The start month itself earns nothing; April 2005 is month 1 at (10,000 − 400) ÷ 60 = 160.00,
    // and March 2010 is month 60 with 9,600.00 in all.
    QTest::newRow("line start month") << 1 << sl << 5 << 10000.0 << 400.0 << 2005 << 3 << 0.0 << 0.0;
    QTest::newRow("line before start") << 1 << sl << 5 << 10000.0 << 400.0 << 2004 << 12 << 0.0 << 0.0;
    QTest::newRow("line first month") << 1 << sl << 5 << 10000.0 << 400.0 << 2005 << 4 << 160.0 << 160.0;
    QTest::newRow("line last month n=60") << 1 << sl << 5 << 10000.0 << 400.0 << 2010 << 3 << 160.0 << 9600.0;
    // Past month 60 the month is zero and the total stays at the depreciable amount, as the far
    // later row shows too.
    QTest::newRow("line life over") << 1 << sl << 5 << 10000.0 << 400.0 << 2010 << 4 << 0.0 << 9600.0;
    // 10.00 over 360 months: 0.03 a month rounded up reaches 10.00 in month 334, which takes the last cent.
    QTest::newRow("line month rounded up reaches the amount early") << 1 << jan << 30 << 10.0 << 0.0 << 2047 << 11 << 0.01 << 10.0;
    QTest::newRow("line never beyond the depreciable amount") << 1 << jan << 30 << 10.0 << 0.0 << 2050 << 1 << 0.0 << 10.0;
    // 5,510.00 over 36 months: 153.06 a month, 306.12 after two, the 36th takes 152.90.
    QTest::newRow("line second month") << 1 << jan << 3 << 5800.0 << 290.0 << 2020 << 3 << 153.06 << 306.12;
    QTest::newRow("line last month takes the rest") << 1 << jan << 3 << 5800.0 << 290.0 << 2023 << 1 << 152.9 << 5510.0;
    QTest::newRow("line after the life") << 1 << jan << 3 << 5800.0 << 290.0 << 2023 << 2 << 0.0 << 5510.0;
    // With no residual, 3,600.00 ÷ 36 = 100.00 a month; May 2020 is month 4, hence 400.00.
    QTest::newRow("line zero residual") << 1 << jan << 3 << 3600.0 << 0.0 << 2020 << 5 << 100.0 << 400.0;
    QTest::newRow("residual above origin: nothing") << 1 << jan << 3 << 3600.0 << 4000.0 << 2020 << 5 << 0.0 << 0.0;
    // 1,203.00 ÷ 120 = 10.025, a tie that goes to the even cent 10.02.
    QTest::newRow("line half a cent rounds to even") << 1 << jan << 10 << 1203.0 << 0.0 << 2020 << 2 << 10.02 << 10.02;
    QTest::newRow("line far later") << 1 << sl << 5 << 10000.0 << 400.0 << 2040 << 6 << 0.0 << 9600.0;
    // Sum of years: 15,000 × 5/15 = 5,000.00 for the first year, 416.666… → 416.67 a month; month
    // 12 takes 5,000 − 11 × 416.67 = 416.63, and year 2 gives 4,000.00 ÷ 12 = 333.33.
    QTest::newRow("syd n=1") << 2 << jan << 5 << 15000.0 << 0.0 << 2020 << 2 << 416.67 << 416.67;
    QTest::newRow("syd n=12 takes the year's rest") << 2 << jan << 5 << 15000.0 << 0.0 << 2021 << 1 << 416.63 << 5000.0;
    QTest::newRow("syd n=13") << 2 << jan << 5 << 15000.0 << 0.0 << 2021 << 2 << 333.33 << 5333.33;
    // With a 500.00 residual the fifth year is 15,000 × 1/15 = 1,000.00, 83.33 a month; month 60
    // takes the rest, 83.37, so month 59 stands at 15,000 − 83.37.
    QTest::newRow("syd n=59") << 2 << jan << 5 << 15500.0 << 500.0 << 2024 << 12 << 83.33 << 14916.63;
    QTest::newRow("syd last month n=60") << 2 << jan << 5 << 15500.0 << 500.0 << 2025 << 1 << 83.37 << 15000.0;
    QTest::newRow("syd life over n=61") << 2 << jan << 5 << 15500.0 << 500.0 << 2025 << 2 << 0.0 << 15000.0;
    // Double declining at 2 ÷ 5 = 40%: 4,000.00, 2,400.00, then 1,440.00 a year, that is 333.33,
    // 200.00 and 120.00 a month, 7,840.00 after three years.
    QTest::newRow("ddb n=1") << 3 << jan << 5 << 10000.0 << 1000.0 << 2020 << 2 << 333.33 << 333.33;
    QTest::newRow("ddb n=36 end of year 3") << 3 << jan << 5 << 10000.0 << 1000.0 << 2023 << 1 << 120.0 << 7840.0;
    // The last two years split what is left above the residual evenly: (10,000 − 7,840 − 1,000) ÷
    // 24 = 48.333… → 48.33, with month 60 taking 48.37.
    QTest::newRow("ddb n=37 last two years") << 3 << jan << 5 << 10000.0 << 1000.0 << 2023 << 2 << 48.33 << 7888.33;
    QTest::newRow("ddb last month n=60") << 3 << jan << 5 << 10000.0 << 1000.0 << 2025 << 1 << 48.37 << 9000.0;
    // A high residual: the second year's 2,400.00 would pass 5,000.00; 200.00 a month until it is reached.
    QTest::newRow("ddb stops at the residual") << 3 << jan << 5 << 10000.0 << 5000.0 << 2021 << 6 << 200.0 << 5000.0;
    // The residual is met in month 17, June 2021 (4,000 + 5 × 200 = 5,000), so July adds nothing.
    QTest::newRow("ddb nothing once reached") << 3 << jan << 5 << 10000.0 << 5000.0 << 2021 << 7 << 0.0 << 5000.0;
    QTest::newRow("ddb life over n=61") << 3 << jan << 5 << 10000.0 << 1000.0 << 2025 << 2 << 0.0 << 9000.0;
    // With a one- or two-year life the expected 100.00 a month spreads the whole cost evenly:
    // 1,200 ÷ 12 and 2,400 ÷ 24.
    QTest::newRow("ddb one year n=12") << 3 << jan << 1 << 1200.0 << 0.0 << 2021 << 1 << 100.0 << 1200.0;
    QTest::newRow("ddb one year n=13") << 3 << jan << 1 << 1200.0 << 0.0 << 2021 << 2 << 0.0 << 1200.0;
    QTest::newRow("ddb two years n=24") << 3 << jan << 2 << 2400.0 << 0.0 << 2022 << 1 << 100.0 << 2400.0;
    // A life of 0 years puts the whole 4,800.00 into the first month after the start.
    QTest::newRow("no life, month 1 takes it all") << 1 << jan << 0 << 5000.0 << 200.0 << 2020 << 2 << 4800.0 << 4800.0;
    QTest::newRow("no life, month 2") << 1 << jan << 0 << 5000.0 << 200.0 << 2020 << 3 << 0.0 << 4800.0;
    QTest::newRow("no life, start month") << 2 << jan << 0 << 5000.0 << 200.0 << 2020 << 1 << 0.0 << 0.0;
    // Method ids 4, 9 and 0 all expect zero amounts.
    QTest::newRow("method 4") << 4 << jan << 5 << 5000.0 << 0.0 << 2022 << 6 << 0.0 << 0.0;
    QTest::newRow("unknown method 9") << 9 << jan << 5 << 5000.0 << 0.0 << 2022 << 6 << 0.0 << 0.0;
    QTest::newRow("not depreciated 0") << 0 << jan << 5 << 5000.0 << 0.0 << 2022 << 6 << 0.0 << 0.0;
    // 200 years are 2,400 months, so 2,400.00 gives 1.00 for January 1900, the first month of that
    // count.
    QTest::newRow("empty date counts from 1899-12") << 1 << QDate() << 200 << 2400.0 << 0.0 << 1900 << 1 << 1.0 << 1.0;
}

void TestDepreciation::calculate()
{
    QFETCH(int, method);
    QFETCH(QDate, start);
    QFETCH(int, years);
    QFETCH(double, origin);
    QFETCH(double, end);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(double, monthly);
    QFETCH(double, total);
    RDepreciationInput in;
    in.AccountDate = start;
    in.UseYears = years;
    in.OriginValue = Yuan(origin);
    in.EndValue = Yuan(end);
    in.MethodId = method;
    const RDepreciationAmounts a = Depreciation::Calculate(in, year, month);
    QCOMPARE(a.Month.FormatPlain(), Yuan(monthly).FormatPlain());
    QCOMPARE(a.Total.FormatPlain(), Yuan(total).FormatPlain());
    // Units are ten-thousandths of a yuan (the rounding test maps 1250 units, 0.1250, to 0.12), so
    // a zero remainder modulo 100 means no fraction of a cent is left.
    QCOMPARE(a.Month.Units() % 100, 0); // whole cents
    QCOMPARE(a.Total.Units() % 100, 0);
}

void TestDepreciation::roundingTiesToEven()
{
    // In raw units, 0.1250 goes to 0.12 and 0.1350 to 0.14 (ties to the even cent), 0.1251 rounds
    // up, negatives mirror the positives, and 0.0050 goes to 0.00.
    const QList<std::pair<Currency, Currency>> cases = {{1250, 1200},   {1350, 1400}, {1251, 1300}, {-1250, -1200}, {-1350, -1400},
                                                        {-1251, -1300}, {49, 0},      {50, 0},      {150, 200}};
    for (const auto &[in, out] : cases)
        QCOMPARE(TMoney::FromUnits(in).Rounded(TRounding::CentsHalfEven).Units(), out);
}

// 当月减少当月照提: the month of the disposal is depreciated, later months
// keep the accumulated depreciation of that month.
void TestDepreciation::disposalMonthStillDepreciated()
{
    // 11,400.00 ÷ 60 = 190.00 a month from January 2022; May 2023 is month 17 (3,230.00) and June
    // is month 18 (3,420.00), after which the total is frozen.
    RDepreciationInput in;
    in.AccountDate = QDate(2021, 12, 5);
    in.UseYears = 5;
    in.OriginValue = Yuan(12000);
    in.EndValue = Yuan(600);
    in.MethodId = 1;
    in.ReduceDate = QDate(2023, 6, 20);
    const QList<std::tuple<int, int, double, double>> months = {
        {2023, 5, 190, 3230}, {2023, 6, 190, 3420}, {2023, 7, 0, 3420}, {2040, 1, 0, 3420}};
    for (const auto &[year, month, amount, total] : months) {
        const RDepreciationAmounts a = Depreciation::Calculate(in, year, month);
        QCOMPARE(a.Month, Yuan(amount));
        QCOMPARE(a.Total, Yuan(total));
    }
    in.ReduceDate = QDate(2021, 12, 31); // disposed of in the month it was put into use: never depreciated
    QCOMPARE(Depreciation::Calculate(in, 2022, 1).Total, TMoney());
}

void TestDepreciation::monthsInUseAndEndDate()
{
    const QDateTime start(QDate(2005, 3, 15), QTime(9, 30));
    QCOMPARE(Depreciation::MonthsInUse(start.date(), 2005, 1), -2);
    QCOMPARE(Depreciation::MonthsInUse(start.date(), 2006, 3), 12);
    QCOMPARE(Depreciation::MonthsInUse(start.date(), 2004, 12), 0);
    QCOMPARE(Depreciation::MonthsInUse(QDate(), 1900, 1), 1);
    // Adding a year to 29 February lands on 28 February and keeps the time of day; an invalid
    // start gives an invalid end.
    QCOMPARE(Depreciation::EndDate(QDateTime(QDate(2004, 2, 29), QTime(8, 0)), 1), QDateTime(QDate(2005, 2, 28), QTime(8, 0)));
    QCOMPARE(Depreciation::EndDate(start, 5), QDateTime(QDate(2010, 3, 15), QTime(9, 30)));
    QVERIFY(!Depreciation::EndDate(QDateTime(), 5).isValid());
}

void TestDepreciation::monthlyTable()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    Node(QStringLiteral("catalog"), 1, QStringLiteral("01"), QStringLiteral("设备"));
    Node(QStringLiteral("catalog"), 2, QStringLiteral("0102"), QStringLiteral("电脑"));
    Node(QStringLiteral("catalog"), 3, QStringLiteral("02"), QStringLiteral("房屋"));
    Node(QStringLiteral("department"), 1, QStringLiteral("05"), QStringLiteral("财务部"));
    RAsset line = Asset(QStringLiteral("A1"), 1, QDate(2005, 3, 15), 5, 10000, 400);
    line.CataId = 2;
    line.UseDeptId = 1;
    line.EndValueRate = 4;
    line.AddKind = QStringLiteral("购入");
    const int lineId = Save(line);
    RAsset disposed = Asset(QStringLiteral("A2"), 1, QDate(2005, 3, 15), 5, 10000, 400);
    const int disposedId = disposed.Id = Save(disposed);
    disposed.ReduceDate = QDateTime(QDate(2006, 4, 30), QTime(17, 0)); // disposed of in the month: still depreciated
    QVERIFY(TAssetsSet::SaveReduce(std::as_const(disposed)));
    RAsset gone = Asset(QStringLiteral("A6"), 1, QDate(2005, 3, 15), 5, 10000, 400);
    gone.Id = Save(gone);
    gone.ReduceDate = QDateTime(QDate(2006, 3, 31), QTime(23, 0)); // disposed of before the month: left out
    QVERIFY(TAssetsSet::SaveReduce(std::as_const(gone)));
    // Method 0: this asset is absent from every row count below, unlike the method 4 asset.
    Save(Asset(QStringLiteral("A3"), 0, QDate(2005, 3, 15), 5, 10000, 400));
    RAsset other = Asset(QStringLiteral("A4"), 4, QDate(2005, 3, 15), 5, 8000, 0);
    other.CataId = 3;
    const int otherId = Save(other);
    const int laterId = Save(Asset(QStringLiteral("A5"), 2, QDate(2009, 1, 1), 5, 3000, 0));

    TDepreciation table;
    // With no catalog or department code given, every asset held in April 2006 is listed.
    table.BuildTable(2006, 4, QString(), QString());
    TDataSet *ds = table.DataSet();
    // The four rows are A1, A2, A4 and A5; A6 was gone before April and A3 has method 0.
    QCOMPARE(ds->RecordCount(), 4);
    QCOMPARE(ds->RecNo(), 0);
    // The expected order follows the order the assets were saved in, with the cursor on the first
    // row after the build.
    QCOMPARE(table.AssetIdFld->AsInteger(), lineId);
    QCOMPARE(ds->FieldByName(QStringLiteral("AssetKind"))->AsString(), QStringLiteral("电脑"));
    QCOMPARE(ds->FieldByName(QStringLiteral("AssetUsedept"))->AsString(), QStringLiteral("财务部"));
    QCOMPARE(ds->FieldByName(QStringLiteral("DepreMethod"))->AsString(), QStringLiteral("直线法"));
    QCOMPARE(ds->FieldByName(QStringLiteral("EndValueRate"))->AsFloat(), 4.0);
    QCOMPARE(ds->FieldByName(QStringLiteral("AddKind"))->AsString(), QStringLiteral("购入"));
    QCOMPARE(table.DepreciatedFld->AsCurrency(), Yuan(160));
    // April 2006 is month 13 after a March 2005 start, so 2,080.00 has accumulated and the net
    // value is 7,920.00.
    QCOMPARE(table.TotalDepreciationFld->AsCurrency(), Yuan(13 * 160));
    QCOMPARE(table.NetValueFld->AsCurrency(), Yuan(10000 - 13 * 160));
    QVERIFY(table.AdditionalFld->IsNull());
    QCOMPARE(table.DepreciatedFld->DisplayLabel(), QStringLiteral("本月折旧"));
    QVERIFY(!ds->FieldByName(QStringLiteral("AssetQty"))->Visible());
    ds->Next();
    QCOMPARE(table.AssetIdFld->AsInteger(), disposedId);
    QCOMPARE(table.DepreciatedFld->AsCurrency(), Yuan(160));
    ds->Next();
    QCOMPARE(table.AssetIdFld->AsInteger(), otherId); // method 4 is listed with zero amounts
    QCOMPARE(table.TotalDepreciationFld->AsCurrency(), TMoney());
    QCOMPARE(table.NetValueFld->AsCurrency(), Yuan(8000));
    ds->Next();
    QCOMPARE(table.AssetIdFld->AsInteger(), laterId); // starts after the month: zeros
    QCOMPARE(table.DepreciatedFld->AsCurrency(), TMoney());
    QCOMPARE(table.NetValueFld->AsCurrency(), Yuan(3000));

    table.BuildTable(2006, 3, QString(), QString()); // both disposed assets were held in March
    // March adds A6 to the four April rows; May below drops A2.
    QCOMPARE(ds->RecordCount(), 5);
    table.BuildTable(2006, 5, QString(), QString());
    QCOMPARE(ds->RecordCount(), 3);
    table.BuildTable(2006, 4, QStringLiteral("01"), QString());
    QCOMPARE(ds->RecordCount(), 1);
    table.BuildTable(2006, 4, QString(), QStringLiteral("05"));
    QCOMPARE(ds->RecordCount(), 1);
    // A4 is in catalog 02 but not in department 05, and A1 is in 05 but under 0102, so the two
    // filters together leave nothing.
    table.BuildTable(2006, 4, QStringLiteral("02"), QStringLiteral("05"));
    QCOMPARE(ds->RecordCount(), 0);
    // None of these builds put a message in front of the user.
    QVERIFY(ledger.Prompter().Messages.isEmpty());
}

void TestDepreciation::yearlyTable()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    Save(Asset(QStringLiteral("Y1"), 1, QDate(2005, 3, 15), 5, 10000, 400));
    TDepreciationByYear table;
    QCOMPARE(table.DepreFld(1)->DisplayLabel(), QStringLiteral("折旧|1月"));
    QCOMPARE(table.DepreYearFld->DisplayLabel(), QStringLiteral("折旧|年度累计"));

    table.BuildTable(2005, QString(), QString()); // the start year: zeros up to March
    QCOMPARE(table.DataSet()->RecordCount(), 1);
    for (int m = 1; m <= 12; ++m)
        QCOMPARE(table.DepreFld(m)->AsCurrency(), m <= 3 ? TMoney() : Yuan(160));
    // April to December: nine months of 160.00.
    QCOMPARE(table.DepreYearFld->AsCurrency(), Yuan(9 * 160));

    table.BuildTable(2010, QString(), QString()); // the life ends in March
    for (int m = 1; m <= 12; ++m)
        QCOMPARE(table.DepreFld(m)->AsCurrency(), m <= 3 ? Yuan(160) : TMoney());
    QCOMPARE(table.DepreYearFld->AsCurrency(), Yuan(3 * 160));
}

void TestDepreciation::failuresReportedOnce()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    // Values whose difference leaves the range of a currency amount: the field
    // rules refuse them, so they are written past the register, as an old ledger may hold them.
    const int bad1 = Save(Asset(QStringLiteral("BAD1"), 2, QDate(2020, 1, 1), 5, 1000, 0));
    const int good = Save(Asset(QStringLiteral("OK"), 1, QDate(2020, 1, 1), 5, 6000, 0));
    const int bad2 = Save(Asset(QStringLiteral("BAD2"), 1, QDate(2020, 1, 1), 0, 1000, 0));
    // Cost minus residual comes to 1.8e15 for both assets; the builds below must go on despite it.
    AppDatabase().Execute(QStringLiteral("update assets set OriginValue=900000000000000, EndValue=-900000000000000 where Id in (%1, %2)")
                              .arg(bad1)
                              .arg(bad2));
    TDepreciationByYear table;
    table.BuildTable(2021, QString(), QString());
    // The failing assets still get rows, Failures() keeps them in table order, and the prompter
    // receives a single message naming both along with 溢出.
    QCOMPARE(table.DataSet()->RecordCount(), 3);
    QCOMPARE(table.Failures().size(), 2);
    QCOMPARE(table.Failures()[0].AssetId, bad1);
    QCOMPARE(table.Failures()[1].AssetId, bad2);
    QCOMPARE(ledger.Prompter().Messages.size(), 1);
    const QString text = ledger.Prompter().LastText();
    QVERIFY2(text.contains(QStringLiteral("BAD1")) && text.contains(QStringLiteral("BAD2")) && text.contains(QStringLiteral("溢出")),
             qPrintable(text));
    table.DataSet()->SetRecNo(1);
    QCOMPARE(table.DataSet()->FieldByName(QStringLiteral("AssetId"))->AsInteger(), good);
    // 6,000.00 ÷ 60 = 100.00 a month, for twelve months in 2021.
    QCOMPARE(table.DepreYearFld->AsCurrency(), Yuan(1200));
    // BAD1's accumulated depreciation (6e14 after the first year, 4e13 a month in the second) leaves the
    // range of a currency amount in October: the months before it stand.
    table.DataSet()->SetRecNo(0);
    // BAD1 by sum of years: 1.8e15 × 5/15 = 6e14 in the first year, then 1.8e15 × 4/15 ÷ 12 = 4e13
    // a month; September 2021 stands at 9.2e14, and October would reach 9.6e14.
    QVERIFY(table.DepreFld(9)->AsCurrency() > TMoney());
    QCOMPARE(table.DepreFld(10)->AsCurrency(), TMoney());
}

// An asset's schedule asked month after month, forwards and back, gives what a
// fresh calculation of each month gives, failures included: a year whose
// amounts overflow fails every month that needs it, and only those.
void TestDepreciation::scheduleEqualsEachMonthAlone()
{
    struct Case {
        int method, years;
        double origin, end;
    };
    const QList<Case> cases = {
        {1, 5, 12000, 600},
        {2, 5, 12000, 600},
        {3, 5, 12000, 600},
        {2, 1, 999.99, 0},
        {3, 1, 1000, 10},
        {3, 2, 1000, 10},
        {3, 3, 777.77, 7},
        {2, 10, 1234567.89, 0.01},
        {1, 0, 500, 5},
        {2, 5, 900000000000000.0, -900000000000000.0}, // the second year's total overflows
        {3, 4, 100000000000000.0, -850000000000000.0}, // the last years' totals overflow from some month on
    };
    // The months run in order through nine years, then revisit earlier and later ones out of
    // order, so the schedule must answer backwards as well as forwards.
    QList<std::pair<int, int>> months;
    for (int y = 2019; y <= 2027; ++y)
        for (int m = 1; m <= 12; ++m)
            months.append({y, m});
    months += {{2020, 1}, {2019, 6}, {2026, 3}, {2020, 2}, {2027, 12}, {2019, 1}};
    // Turns either a result or an EConvertError into one string, so failures are compared by their
    // message just as amounts are compared by text.
    const auto outcome = [](const std::function<RDepreciationAmounts()> &calc) {
        try {
            const RDepreciationAmounts a = calc();
            return a.Month.ToText() + u'/' + a.Total.ToText();
        } catch (const EConvertError &e) {
            return e.Message();
        }
    };
    for (const Case &c : cases) {
        RDepreciationInput in;
        in.AccountDate = QDate(2019, 3, 10);
        in.UseYears = c.years;
        in.OriginValue = Yuan(c.origin);
        in.EndValue = Yuan(c.end);
        in.MethodId = c.method;
        // One schedule per case answers every month and is compared with a fresh Calculate for the
        // same month.
        Depreciation::TSchedule schedule(in);
        QSet<QString> seen;
        for (const auto &[year, month] : months) {
            const QString alone = outcome([&] { return Depreciation::Calculate(in, year, month); });
            QCOMPARE(outcome([&] { return schedule.At(year, month); }), alone);
            seen.insert(alone);
        }
        // For the overflowing cases the overflow message must appear among more than three
        // distinct outcomes, so only some months fail.
        if (c.origin > 1e13)
            QVERIFY(seen.contains(QStringLiteral("折旧计算时数值溢出")) && seen.size() > 3); // some months fail, others not
    }
}

void TestDepreciation::methodSet()
{
    TLedger ledger;
    TMethodSet methods;
    // Rows are numbered from 0, so SetRecNo(2) reads the third method, id 3.
    QCOMPARE(methods.DataSet()->RecordCount(), 5); // 1 … 3, 4 不计提折旧, 5 工作量法
    QVERIFY(!methods.IdFld->Visible());
    QCOMPARE(methods.NameFld->DisplayLabel(), QStringLiteral("折旧法"));
    methods.DataSet()->SetRecNo(2);
    RMethod m;
    methods.ReadCurrent(m);
    QCOMPARE(m.Id, 3);
    QCOMPARE(m.Name, QStringLiteral("双倍余额递减法"));
}

QTEST_GUILESS_MAIN(TestDepreciation)
#include "tst_depreciation.moc"
