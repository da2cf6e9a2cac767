/*
 * Tests of units-of-production depreciation, driven by monthly workload entries stored through
 * Workload::Store. For hand-computed cases, the same month's figures are read from the live
 * monthly table, the yearly table, the depreposted rows written by MonthClose::Close and
 * TDepreciationBook, and all must agree, including after the total workload changes. Other tests
 * check that a bad batch of entries is refused whole and names its line, that Missing lists assets
 * with no entry, that reopening a month keeps entries, and that LedgerCatchUp adds the method
 * once. Asset start dates are set relative to the current date, so the months used are past
 * months.
 */
#include "LedgerFixture.h"
#include "ZkTest.h"
#include "data/Database.h"
#include "data/Exceptions.h"
#include "ledger/AssetBook.h"
#include "ledger/DepreciationBook.h"
#include "ledger/DepreciationTable.h"
#include "ledger/MonthClose.h"
#include "ledger/Workload.h"
#include "maintenance/LedgerCatchUp.h"

using namespace ZkTest;
using namespace LedgerFixture;
using namespace Qt::StringLiterals;

namespace {

constexpr int WorkMethod = Depreciation::UnitsOfProduction; // 工作量法

// Stores one entry with an empty line label.
void enter(RPeriod month, const QString &code, double amount) { Workload::Store(AppDatabase(), month, {{code, Yuan(amount), {}}}); }

// The month's row of the live monthly table: "本月折旧/累计折旧" in cents.
QString monthly(RPeriod month, const QString &code)
{
    TDepreciation table;
    table.BuildTable(month.Year, month.Month, QString(), QString());
    TDataSet *ds = table.DataSet();
    const int row = ds->IndexOf(u"AssetCode"_s, code);
    if (row < 0)
        return u"(absent)"_s;
    return TMoney::FromCached(ds->ValueAt(row, table.DepreciatedFld->Index())).FormatPlain() + u'/' +
           TMoney::FromCached(ds->ValueAt(row, table.TotalDepreciationFld->Index())).FormatPlain();
}

// Returns "(none)" when the month has no posted row for the asset.
QString posted(RPeriod month, int assetId)
{
    QSqlQuery q = AppDatabase().Select(u"select Amount, Accumulated from depreposted where Period = :P and AssetId = :A"_s,
                                       {DBParam(u"P"_s, month.Key()), DBParam(u"A"_s, assetId)});
    if (!NextRow(q))
        return u"(none)"_s;
    return TMoney::FromValue(q.value(0)).FormatPlain() + u'/' + TMoney::FromValue(q.value(1)).FormatPlain();
}

int workloadRows() { return Scalar(u"select count(*) from workload"_s).toInt(); }

} // namespace

class TestWorkload : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void handComputedMonths_data() { AddBackendRows(); }
    void handComputedMonths();
    void refusalsWriteNothing_data() { AddBackendRows(); }
    void refusalsWriteNothing();
    void missingBeforeCloseAndKeptOnReopen_data() { AddBackendRows(); }
    void missingBeforeCloseAndKeptOnReopen();
    void olderLedgerGetsTheMethod_data() { AddBackendRows(); }
    void olderLedgerGetsTheMethod();
};

// A: 原值 10000, 残值 400 (9,600 to write off), 7,000 公里 in all. The
// accumulated depreciation after a month is 9600 × cumulative ÷ 7000, rounded once:
//   m1: 100 公里     9600 × 100 / 7000    = 137.142… → 137.14, month 137.14
//   m2: 250          9600 × 350 / 7000    = 480.00,             month 342.86
//   m3: no entry                            480.00,             month   0.00
//   m4: 333.3        9600 × 683.3 / 7000  = 937.097… → 937.10, month 457.10
// m1 … m4 are closed; then the total becomes 5,000 公里 (prospective): what is
// left, 9600 − 937.10 = 8662.90, over the workload to come, 5000 − 683.3 = 4316.7:
//   m5: 1000         937.10 + 8662.90 × 1000 / 4316.7 = 2943.926… → 2943.93, month 2006.83
//   m6: 3316.7 (the rest of the total)  9600.00,                      month 6656.07
// B: 原值 5000, no residual, 100 公里, 60 and 40 entered, then the total cut to
// 80: the workload counts up to the total only, so B never passes 5,000:
//   m1: 5000 × 60 / 80 = 3750.00; m2: 5000 × 80 / 80 = 5000.00, month 1250.00; m3: 0.
void TestWorkload::handComputedMonths()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    // Day 15 of the month eight months back, so m[0] to m[6] all end before the current month.
    const QDate start = RPeriod::Of(QDate::currentDate()).First().addMonths(-8).addDays(14);
    const int a = WorkAsset(u"A"_s, start, 10000, 400, 7000);
    const int b = WorkAsset(u"B"_s, start, 5000, 0, 100);
    // m[i] are consecutive months from the start month; m1 to m6 in the comment above are m[1] to
    // m[6].
    RPeriod m[7];
    m[0] = RPeriod::Of(start);
    for (int i = 1; i < 7; ++i)
        m[i] = m[i - 1].Next();
    enter(m[1], u"A"_s, 100);
    enter(m[2], u"A"_s, 250);
    enter(m[4], u"A"_s, 333.3);
    enter(m[1], u"B"_s, 60);
    enter(m[2], u"B"_s, 40);
    // The total is cut to 80 after 60 and 40 have been entered.
    RAssetBook bookB = AssetBook::Read(AppDatabase(), b);
    bookB.WorkTotal = Yuan(80);
    AssetBook::Write(AppDatabase(), bookB);

    const QStringList expectedA = {u"0.00/0.00"_s, u"137.14/137.14"_s, u"342.86/480.00"_s, u"0.00/480.00"_s, u"457.10/937.10"_s};
    const QStringList expectedB = {u"0.00/0.00"_s, u"3750.00/3750.00"_s, u"1250.00/5000.00"_s, u"0.00/5000.00"_s, u"0.00/5000.00"_s};
    // Checked before any close, so these are live figures.
    for (int i = 0; i <= 4; ++i) {
        QCOMPARE(monthly(m[i], u"A"_s), expectedA[i]);
        QCOMPARE(monthly(m[i], u"B"_s), expectedB[i]);
    }
    // The yearly table and the book give the same months.
    TDepreciationByYear yearly;
    // The yearly table for m[4]'s year gives 457.10 in m[4]'s month column, the same as the
    // monthly table.
    yearly.BuildTable(m[4].Year, QString(), QString());
    const int rowA = yearly.DataSet()->IndexOf(u"AssetCode"_s, u"A"_s);
    QCOMPARE(TMoney::FromCached(yearly.DataSet()->ValueAt(rowA, yearly.DepreFld(m[4].Month)->Index())).FormatPlain(), u"457.10"_s);

    // Closing m[0] to m[4] must post the same figures as the live table.
    for (int i = 0; i <= 4; ++i)
        MonthClose::Close(m[i]);
    for (int i = 0; i <= 4; ++i) {
        QCOMPARE(posted(m[i], a), expectedA[i]);
        QCOMPARE(posted(m[i], b), expectedB[i]);
    }

    // The new total is set only after the closes, so it acts on the months after m[4].
    RAssetBook bookA = AssetBook::Read(AppDatabase(), a);
    bookA.WorkTotal = Yuan(5000);
    AssetBook::Write(AppDatabase(), bookA);
    enter(m[5], u"A"_s, 1000);
    enter(m[6], u"A"_s, 3316.7);
    QCOMPARE(monthly(m[4], u"A"_s), u"457.10/937.10"_s); // posted months never move
    QCOMPARE(monthly(m[5], u"A"_s), u"2006.83/2943.93"_s);
    QCOMPARE(monthly(m[6], u"A"_s), u"6656.07/9600.00"_s);
    MonthClose::Close(m[5]);
    QCOMPARE(posted(m[5], a), u"2006.83/2943.93"_s);
    QCOMPARE(monthly(m[6], u"A"_s), u"6656.07/9600.00"_s); // the close moves nothing after it
    TDepreciationBook book(AppDatabase());
    RDepreciationInput in;
    in.AccountDate = start;
    in.OriginValue = Yuan(10000);
    in.EndValue = Yuan(400);
    in.MethodId = WorkMethod;
    // The month after m[6], with inputs matching A's card: nothing is left to write off, so the
    // month is 0 and the total stays 10000 − 400.
    const RDepreciationAmounts last = book.At(a, in, m[6].Next());
    QCOMPARE(last.Month.FormatPlain(), u"0.00"_s);
    QCOMPARE(last.Total.FormatPlain(), u"9600.00"_s);
}

void TestWorkload::refusalsWriteNothing()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    // Start month four months back; `closed` is the next month and `open` the one after.
    const QDate start = RPeriod::Of(QDate::currentDate()).First().addMonths(-4);
    const RPeriod closed = RPeriod::Of(start).Next(), open = closed.Next();
    WorkAsset(u"W1"_s, start, 1000, 0, 100);
    WorkAsset(u"G"_s, start, 1000, 0, 100);
    WorkAsset(u"W2"_s, open.First().addDays(2), 1000, 0, 100); // first depreciated in the month after `open`
    // S1 uses method 1, not the workload method.
    Save(Asset(u"S1"_s, 1, start, 5, 1000, 0));
    enter(open, u"W1"_s, 30);
    MonthClose::Close(RPeriod::Of(start));
    MonthClose::Close(closed);
    const struct {
        RPeriod month;
        QString code;
        double amount;
        QString says;
    } cases[] = {
        {closed, u"W1"_s, 1, u"已结账, 不能录入该月的工作量"_s},
        {open, u"W1"_s, -1, u"不能为负数"_s},
        {open, u"NOPE"_s, 1, u"资产编码 NOPE 不存在"_s},
        {open, u"S1"_s, 1, u"不是工作量法"_s},
        {open, u"W2"_s, 1, u"从次月起计提折旧"_s},
        {open.Next(), u"W1"_s, 70.0001, u"累计工作量 100.0001 超过总工作量 100"_s}, // with the 30 of `open`
    };
    for (const auto &c : cases) {
        const int before = workloadRows();
        // A good line beside the bad one is not stored either.
        const std::vector<RWorkloadEntry> entries = {{u"G"_s, Yuan(5), u"第2行"_s}, {c.code, Yuan(c.amount), u"第3行"_s}};
        try {
            Workload::Store(AppDatabase(), c.month, entries);
            QFAIL(qPrintable(u"stored: "_s + c.code));
        } catch (const EZoError &e) {
            QVERIFY2(e.Message().contains(c.says), qPrintable(e.Message()));
            if (c.month != closed)
                QVERIFY2(e.Message().contains(u"第3行"_s) && !e.Message().contains(u"第2行"_s), qPrintable(e.Message()));
        }
        // A refused batch leaves the row count unchanged, so G's line is not stored either.
        QCOMPARE(workloadRows(), before);
    }
    try {
        // The same code twice in one batch is refused at the second line's label.
        Workload::Store(AppDatabase(), open.Next(), {{u"W1"_s, Yuan(1), {}}, {u"W1"_s, Yuan(2), u"第4行"_s}});
        QFAIL("a code twice was stored");
    } catch (const EZoError &e) {
        QVERIFY2(e.Message().contains(u"第4行: 资产编码 W1 重复"_s), qPrintable(e.Message()));
    }
    // Only the 30 entered for `open` before the cases remains.
    QCOMPARE(workloadRows(), 1);
    // The card's rule: 工作量法 needs a positive total.
    QVERIFY_THROWS_EXCEPTION(EZoError, Workload::RequireTotal(WorkMethod, TMoney()));
    // Any other method accepts a zero total without throwing.
    Workload::RequireTotal(1, TMoney());
}

void TestWorkload::missingBeforeCloseAndKeptOnReopen()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    // Start month three months back; `month` is the next one.
    const QDate start = RPeriod::Of(QDate::currentDate()).First().addMonths(-3);
    const RPeriod month = RPeriod::Of(start).Next();
    WorkAsset(u"W1"_s, start, 1000, 0, 100);
    WorkAsset(u"W2"_s, start, 1000, 0, 100);
    // W3 is not listed as missing, so only W2, which has no entry for `month`, is.
    WorkAsset(u"W3"_s, month.First(), 1000, 0, 100); // not yet depreciated in `month`
    enter(month, u"W1"_s, 10);
    const std::vector<RWorkloadLine> missing = Workload::Missing(AppDatabase(), month);
    QCOMPARE(missing.size(), size_t(1));
    QCOMPARE(missing[0].Code, u"W2"_s);
    QVERIFY(Workload::MissingText(missing, month).contains(u"W2 资产W2"_s));
    // Lines gives W1 and W2 without W3, W1 first with its 10 and its unit.
    const std::vector<RWorkloadLine> lines = Workload::Lines(AppDatabase(), month);
    QCOMPARE(lines.size(), size_t(2));
    QCOMPARE(lines[0].Amount->FormatPlain(), u"10.00"_s);
    QCOMPARE(lines[0].Unit, u"公里"_s);

    MonthClose::Close(RPeriod::Of(start));
    MonthClose::Close(month);
    // W1 used 10 of 100, so it posts 1000 × 10 / 100 = 100.00; W2 has no entry and posts 0.00.
    QCOMPARE(posted(month, lines[0].AssetId), u"100.00/100.00"_s);
    QCOMPARE(posted(month, lines[1].AssetId), u"0.00/0.00"_s);
    // Reopening keeps the stored entry, and the live table recomputes the same 100.00.
    MonthClose::Reopen(month);
    QCOMPARE(workloadRows(), 1);
    QCOMPARE(monthly(month, u"W1"_s), u"100.00/100.00"_s);
}

void TestWorkload::olderLedgerGetsTheMethod()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    // Deleting the method row leaves the ledger without the method.
    AppDatabase().Execute(u"delete from method where Id = %1"_s.arg(WorkMethod));
    LedgerCatchUp::AfterConnect(AppDatabase());
    LedgerCatchUp::AfterConnect(AppDatabase()); // once only
    QCOMPARE(Scalar(u"select count(*) from method where Id = %1 and Name = '工作量法'"_s.arg(WorkMethod)).toInt(), 1);
    // The row with Id 4 keeps its name after the catch-up.
    QCOMPARE(Scalar(u"select Name from method where Id = 4"_s).toString(), u"不计提折旧"_s); // unchanged
}

QTEST_GUILESS_MAIN(TestWorkload)
#include "tst_workload.moc"
