/*
 * Tests of Voucher::Lines, which builds the journal lines of one month's voucher for each
 * TVoucherKind (depreciation, additions, disposals, stocktake), and of AccountMap and
 * LedgerCatchUp. The helpers write monthclose, depreposted and assets rows directly, so a test can
 * set exact amounts without running depreciation, and smallTrees maps departments to expense
 * accounts by Id. Expected lines are compared as text built by shown, and every voucher must pass
 * requireBalanced. Mapping tests check that AccountMap::Save refuses a bad map whole, and that
 * AfterConnect restores dropped mapping tables and the voucher report once only.
 */
#include "LedgerFixture.h"
#include "ZkTest.h"
#include "data/Schema.h"
#include "ledger/AccountMap.h"
#include "ledger/MonthClose.h"
#include "ledger/Voucher.h"
#include "maintenance/LedgerCatchUp.h"

using namespace ZkTest;
using namespace LedgerFixture;
using namespace Qt::StringLiterals;

namespace {

// March 2026, the period most tests build vouchers for.
const RPeriod March{2026, 3};

// Departments 01 财务部 (no account: the default 6602), 02 生产部 (5101) with
// its workshop 0201 (none of its own: the parent's), 03 销售部 (6601); classes 01 设备 and 02 车辆.
void smallTrees()
{
    Node(u"department"_s, 1, u"01"_s, u"财务部"_s);
    Node(u"department"_s, 2, u"02"_s, u"生产部"_s);
    Node(u"department"_s, 3, u"0201"_s, u"车间"_s);
    Node(u"department"_s, 4, u"03"_s, u"销售部"_s);
    Node(u"catalog"_s, 1, u"01"_s, u"设备"_s);
    Node(u"catalog"_s, 2, u"02"_s, u"车辆"_s);
    RAccountMap map = AccountMap::Read(AppDatabase());
    // Keys are department Ids, not codes: Id 2 is 02 and Id 4 is 03.
    map.Departments.insert(2, {u"5101"_s, u"制造费用—折旧费"_s});
    map.Departments.insert(4, {u"6601"_s, u"销售费用—折旧费"_s});
    AccountMap::Save(AppDatabase(), map);
}

// Only the monthclose row is written, and no depreciation is computed, so posted rows come from
// post alone; the time is 18:00 on the month's last day.
void closeMonth(RPeriod month)
{
    AppDatabase().Execute(u"insert into monthclose (Period, Operator, Time) values (:p, 'sa', :t)"_s,
                          {DBParam(u"p"_s, month.Key()), DBParam(u"t"_s, QDateTime(month.Last(), QTime(18, 0)))});
}

// One depreposted row in which Amount and Accumulated both take the amount and the values are
// zero; department or class 0 matches no tree node.
void post(RPeriod month, int assetId, int dept, int cata, const QString &amount)
{
    AppDatabase().Execute(
        u"insert into depreposted (Period, AssetId, Amount, Accumulated, NetValue, OriginValue, EndValue, UseDeptId, CataId) "
        "values (:p, :a, :m, :m, 0, 0, 0, :d, :c)"_s,
        {DBParam(u"p"_s, month.Key()), DBParam(u"a"_s, assetId), DBParam(u"m"_s, TMoney::Parse(amount)->ToDouble()), DBParam(u"d"_s, dept),
         DBParam(u"c"_s, cata)});
}

// Saves an asset with the given way of addition, department and class, and returns the Id from
// Save.
int add(const QString &code, const QString &way, int dept, int cata, QDate start, double origin, int method = 1, int years = 10)
{
    RAsset a = Asset(code, method, start, years, origin, 0);
    a.AddKind = way;
    a.UseDeptId = dept;
    a.CataId = cata;
    return Save(a);
}

// Marks the asset as reduced by updating the row directly, with the time at midnight.
void reduce(int id, QDate date, const QString &way)
{
    AppDatabase().Execute(u"update assets set ReduceDate = :d, ReduceWay = :w where Id = :id"_s,
                          {DBParam(u"d"_s, QDateTime(date, QTime(0, 0))), DBParam(u"w"_s, way), DBParam(u"id"_s, id)});
}

// A line as "科目编码 科目名称|部门|类别|借方|贷方|摘要", the amounts as plain text ("" for zero).
QStringList shown(const std::vector<RVoucherLine> &lines)
{
    QStringList out;
    // Zero amounts print as empty, so the side a line does not use shows as an empty field.
    const auto money = [](TMoney m) { return m.IsZero() ? QString() : m.FormatPlain(); };
    for (const RVoucherLine &l : lines)
        out << u"%1 %2|%3|%4|%5|%6|%7"_s.arg(l.AccountCode, l.AccountName, l.Department, l.Catalog, money(l.Debit), money(l.Credit),
                                             l.Summary);
    return out;
}

// Each line must carry exactly one nonzero side, and the two totals must match; a failed check
// returns from this helper and QtTest records the failure.
void requireBalanced(const std::vector<RVoucherLine> &lines)
{
    TMoney debits, credits;
    for (const RVoucherLine &l : lines) {
        QVERIFY(l.Debit.IsZero() != l.Credit.IsZero());
        debits += l.Debit;
        credits += l.Credit;
    }
    QCOMPARE(debits, credits);
}

} // namespace

class TestVoucher : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void depreciationFromPostedRows_data() { AddBackendRows(); }
    void depreciationFromPostedRows();
    void additionsDisposalsAndStocktake_data() { AddBackendRows(); }
    void additionsDisposalsAndStocktake();
    void closedMonthVoucherEqualsPosted_data() { AddBackendRows(); }
    void closedMonthVoucherEqualsPosted();
    void badMappingsAreRefusedWhole_data();
    void badMappingsAreRefusedWhole();
    void olderLedgerGetsMappingsAndTemplate();
};

void TestVoucher::depreciationFromPostedRows()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    smallTrees();
    closeMonth(March);
    // Rows 1 and 2 share department 1 and class 1, so they merge into one line of 150.15 (100.10 +
    // 50.05).
    post(March, 1, 1, 1, u"100.10"_s);
    post(March, 2, 1, 1, u"50.05"_s);
    // Department 3 is the workshop 0201, which takes its parent's 5101.
    post(March, 3, 3, 2, u"33.33"_s);
    post(March, 4, 4, 1, u"0.01"_s);
    // Department and class 0 give a 6602 line with both fields empty.
    post(March, 5, 0, 0, u"10"_s);
    // A zero amount gives no line, so 生产部 does not appear.
    post(March, 6, 2, 1, u"0"_s);
    post(RPeriod{2026, 2}, 1, 1, 1, u"999"_s); // another month's row stays out

    const std::vector<RVoucherLine> lines = Voucher::Lines(AppDatabase(), March, TVoucherKind::Depreciation);
    const QString s = u"计提2026年3月折旧"_s;
    // All debit lines come first and the credit lines to 1602 follow, one per department and class
    // pair.
    QCOMPARE(shown(lines), QStringList({
                               u"5101 制造费用—折旧费|车间|车辆|33.33||"_s + s,
                               u"6601 销售费用—折旧费|销售部|设备|0.01||"_s + s,
                               u"6602 管理费用—折旧费|||10.00||"_s + s,
                               u"6602 管理费用—折旧费|财务部|设备|150.15||"_s + s,
                               u"1602 累计折旧||||10.00|"_s + s,
                               u"1602 累计折旧|财务部|设备||150.15|"_s + s,
                               u"1602 累计折旧|车间|车辆||33.33|"_s + s,
                               u"1602 累计折旧|销售部|设备||0.01|"_s + s,
                           }));
    requireBalanced(lines);
    TMoney debits;
    for (const RVoucherLine &l : lines)
        debits += l.Debit;
    // 33.33 + 0.01 + 10.00 + 150.15 = 193.49, the sum of March's rows.
    QCOMPARE(debits, *TMoney::Parse(u"193.49"_s)); // the month's posted depreciation
    // Every line shares one number, the period key followed by the kind's sequence (01 here, 04
    // for stocktake).
    for (const RVoucherLine &l : lines)
        QCOMPARE(l.VoucherNo, u"202603-01"_s);

    try {
        // April has no monthclose row, so asking for its depreciation voucher throws.
        Voucher::Lines(AppDatabase(), RPeriod{2026, 4}, TVoucherKind::Depreciation);
        QFAIL("an open month gave a depreciation voucher");
    } catch (const EZoError &e) {
        QVERIFY2(e.Message().contains(u"2026年4月尚未结账"_s), qPrintable(e.Message()));
    }
}

void TestVoucher::additionsDisposalsAndStocktake()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    smallTrees();
    // A1 and A2 are bought in March: 12000 + 3000.50 = 15000.50, debited to 1601 and credited to
    // 1002.
    add(u"A1"_s, u"购入"_s, 1, 1, QDate(2026, 3, 5), 12000);
    add(u"A2"_s, u"购入"_s, 1, 1, QDate(2026, 3, 31), 3000.50);
    // A3's donation of 800 goes to 6301, and A4 with no way falls back to 2241; the two together
    // make 1000 under 生产部/车辆.
    const int donated = add(u"A3"_s, u"捐赠"_s, 2, 2, QDate(2026, 3, 1), 800);
    add(u"A4"_s, QString(), 2, 2, QDate(2026, 3, 20), 200); // no 增加方式: the row 其他
    // A5's stocktake surplus appears in the stocktake voucher, not in additions; A6 (April) and A7
    // (February) lie outside March.
    add(u"A5"_s, u"盘盈"_s, 1, 1, QDate(2026, 3, 10), 500);
    add(u"A6"_s, u"购入"_s, 1, 1, QDate(2026, 4, 1), 7);
    add(u"A7"_s, u"购入"_s, 1, 1, QDate(2026, 2, 28), 9);
    // A3's value was raised later: the voucher takes it as it was added.
    AppDatabase().Execute(u"update assets set OriginValue = 900 where Id = :id"_s, {DBParam(u"id"_s, donated)});
    AppDatabase().Execute(
        u"insert into modification (Id, AssetId, ModifyDate, OriginalValue1, OriginalValue2) values (1, :id, :d, 800, 900)"_s,
        {DBParam(u"id"_s, donated), DBParam(u"d"_s, QDateTime(QDate(2026, 5, 2), QTime(0, 0)))});
    // 100 a month from January (sold in March: 300); 100 a month from December (short in March: 400); never depreciated.
    reduce(add(u"D1"_s, u"购入"_s, 1, 1, QDate(2025, 12, 10), 12000, 1, 10), QDate(2026, 3, 15), u"出售"_s);
    reduce(add(u"D2"_s, u"购入"_s, 2, 2, QDate(2025, 11, 20), 6000, 1, 5), QDate(2026, 3, 2), u"盘亏"_s);
    // D3 and D4 use method 4, so they carry no depreciation; D4 is reduced in April and stays out.
    reduce(add(u"D3"_s, u"购入"_s, 1, 1, QDate(2020, 1, 1), 1000, 4, 5), QDate(2026, 3, 31), u"报废"_s);
    reduce(add(u"D4"_s, u"购入"_s, 1, 1, QDate(2020, 1, 1), 50, 4, 5), QDate(2026, 4, 1), u"报废"_s);

    const QString added = u"2026年3月增加固定资产"_s, reduced = u"2026年3月减少固定资产"_s, surplus = u"2026年3月固定资产盘盈"_s,
                  shortage = u"2026年3月固定资产盘亏"_s;
    const std::vector<RVoucherLine> additions = Voucher::Lines(AppDatabase(), March, TVoucherKind::Additions);
    QCOMPARE(shown(additions), QStringList({
                                   u"1601 固定资产|财务部|设备|15000.50||"_s + added,
                                   u"1601 固定资产|生产部|车辆|1000.00||"_s + added,
                                   u"1002 银行存款|财务部|设备||15000.50|"_s + added,
                                   u"2241 其他应付款|生产部|车辆||200.00|"_s + added,
                                   u"6301 营业外收入|生产部|车辆||800.00|"_s + added,
                               }));
    // D1 (12000, 300 accumulated) and D3 (1000, none) give a credit of 13000 to 1601, a debit of
    // 300 to 1602 and the rest, 12700, to 1606.
    const std::vector<RVoucherLine> disposals = Voucher::Lines(AppDatabase(), March, TVoucherKind::Disposals);
    QCOMPARE(shown(disposals), QStringList({
                                   u"1602 累计折旧|财务部|设备|300.00||"_s + reduced,
                                   u"1606 固定资产清理|财务部|设备|12700.00||"_s + reduced,
                                   u"1601 固定资产|财务部|设备||13000.00|"_s + reduced,
                               }));
    // The surplus moves A5's 500 between 1601 and 1901; the shortage of D2 (6000, 400 accumulated)
    // debits 1602 400 and 1901 5600 and credits 1601 6000.
    const std::vector<RVoucherLine> stocktake = Voucher::Lines(AppDatabase(), March, TVoucherKind::Stocktake);
    QCOMPARE(shown(stocktake), QStringList({
                                   u"1601 固定资产|财务部|设备|500.00||"_s + surplus,
                                   u"1602 累计折旧|生产部|车辆|400.00||"_s + shortage,
                                   u"1901 待处理财产损溢|生产部|车辆|5600.00||"_s + shortage,
                                   u"1601 固定资产|生产部|车辆||6000.00|"_s + shortage,
                                   u"1901 待处理财产损溢|财务部|设备||500.00|"_s + surplus,
                               }));
    for (const auto *lines : {&additions, &disposals, &stocktake})
        requireBalanced(*lines);
    QCOMPARE(stocktake.front().VoucherNo, u"202603-04"_s);

    // A way without an account and no 其他 to fall back on is refused by name.
    RAccountMap map = AccountMap::Read(AppDatabase());
    // Removes both 捐赠 and the fallback way, so A3's donation has no account left.
    map.Additions.removeIf([](const RWayAccount &w) { return w.Way == u"捐赠"_s || w.Way == AccountMap::OtherWay(); });
    AccountMap::Save(AppDatabase(), map);
    try {
        Voucher::Lines(AppDatabase(), March, TVoucherKind::Additions);
        QFAIL("a way without an account gave a voucher");
    } catch (const EZoError &e) {
        QVERIFY2(e.Message().contains(u"增加方式「捐赠」没有对应的会计科目"_s), qPrintable(e.Message()));
    }
}

void TestVoucher::closedMonthVoucherEqualsPosted()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    smallTrees();
    // Methods 1, 2 and 3 and a disposal, closed by the real MonthClose::Close, so the posted rows
    // come from the depreciation code itself.
    add(u"B1"_s, u"购入"_s, 1, 1, QDate(2025, 6, 3), 10000, 1, 3);
    add(u"B2"_s, u"购入"_s, 3, 2, QDate(2025, 1, 9), 7777.77, 2, 5);
    add(u"B3"_s, u"购入"_s, 4, 1, QDate(2024, 2, 1), 3333.33, 3, 4);
    reduce(add(u"B4"_s, u"购入"_s, 2, 2, QDate(2025, 12, 10), 12000, 1, 10), QDate(2026, 3, 15), u"出售"_s);
    MonthClose::Close(March);

    TMoney posted;
    QSqlQuery q = AppDatabase().Select(u"select Amount from depreposted where Period = 202603"_s);
    while (NextRow(q))
        posted += TMoney::FromValue(q.value(0));
    QVERIFY(posted > TMoney());
    const std::vector<RVoucherLine> lines = Voucher::Lines(AppDatabase(), March, TVoucherKind::Depreciation);
    requireBalanced(lines);
    TMoney debits;
    for (const RVoucherLine &l : lines)
        debits += l.Debit;
    // The voucher's debit total must equal the posted depreciation, whatever methods produced it.
    QCOMPARE(debits, posted);
    // The disposal takes the accumulated depreciation posted for its month: three months of 100.
    QCOMPARE(shown(Voucher::Lines(AppDatabase(), March, TVoucherKind::Disposals)).first(),
             u"1602 累计折旧|生产部|车辆|300.00||2026年3月减少固定资产"_s);
}

// Each row is one bad way mapping with the expected message; the duplicate row counts on 自建 being
// in the seeded map already.
void TestVoucher::badMappingsAreRefusedWhole_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("letters in the code") << u"借入"_s << u"10A2"_s << u"银行存款"_s << u"科目编码「10A2」无效"_s;
    QTest::newRow("no name") << u"借入"_s << u"1002"_s << QString() << u"缺少科目名称"_s;
    QTest::newRow("a way twice") << u"自建"_s << u"1604"_s << u"在建工程"_s << u"「自建」出现了两次"_s;
    QTest::newRow("no way") << QString() << u"1604"_s << u"在建工程"_s << u"缺少方式名称"_s;
}

void TestVoucher::badMappingsAreRefusedWhole()
{
    QFETCH(QString, way);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, message);
    // TLedger without a backend, since this test has no backend rows.
    TLedger ledger;
    const RAccountMap before = AccountMap::Read(AppDatabase());
    RAccountMap map = before;
    map.Departments.insert(7, {u"5101"_s, u"制造费用—折旧费"_s}); // a good change that must not land either
    map.Additions.append({way, {code, name}});
    try {
        AccountMap::Save(AppDatabase(), map);
        QFAIL("a bad mapping was saved");
    } catch (const EZoError &e) {
        QVERIFY2(e.Message().contains(message), qPrintable(e.Message()));
    }
    const RAccountMap after = AccountMap::Read(AppDatabase());
    // After the refusal neither the department map nor the additions list has changed, so nothing
    // of the map was written.
    QCOMPARE(after.Departments, before.Departments);
    QCOMPARE(after.Additions.size(), before.Additions.size());
}

void TestVoucher::olderLedgerGetsMappingsAndTemplate()
{
    TLedger ledger;
    // One string per wayaccount row, with the four columns joined, ordered by Kind and Way so that
    // lists can be compared.
    const auto rows = [] {
        QStringList out;
        QSqlQuery q = AppDatabase().Select(u"select Kind, Way, AccountCode, AccountName from wayaccount order by Kind, Way"_s);
        while (NextRow(q))
            out << q.value(0).toString() + q.value(1).toString() + q.value(2).toString() + q.value(3).toString();
        return out;
    };
    const QStringList seeded = rows();
    // A fresh ledger is seeded with 16 mapping rows and one report in the voucher group.
    QCOMPARE(seeded.size(), 16);
    QCOMPARE(Scalar(u"select count(*) from report where GrpId = %1"_s.arg(Voucher::ReportGroup)).toInt(), 1);
    // Dropping both tables and the report leaves the ledger without mappings or template.
    AppDatabase().Execute(u"drop table wayaccount"_s);
    AppDatabase().Execute(u"drop table deptaccount"_s);
    AppDatabase().Execute(u"delete from report where GrpId = %1"_s.arg(Voucher::ReportGroup));

    // AfterConnect recreates the same 16 rows, the default department row (DeptId 0 → 6602) and
    // the template.
    LedgerCatchUp::AfterConnect(AppDatabase());
    QCOMPARE(rows(), seeded);
    QCOMPARE(Scalar(u"select AccountCode from deptaccount where DeptId = 0"_s).toString(), u"6602"_s);
    QCOMPARE(Scalar(u"select Title from report where GrpId = %1"_s.arg(Voucher::ReportGroup)).toString(), u"记账凭证"_s);
    LedgerCatchUp::AfterConnect(AppDatabase()); // once there, left alone
    QCOMPARE(rows(), seeded);
}

QTEST_GUILESS_MAIN(TestVoucher)
#include "tst_voucher.moc"
