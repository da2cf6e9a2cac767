#include "CliRun.h"
#include "LedgerFixture.h"
#include "ZkTest.h"
#include "ledger/Modification.h"
#include "ledger/MonthClose.h"
#include "ledger/RegisterAsOf.h"
#include "reports/RollForward.h"
#include <QHash>
#include <QSqlQuery>

using namespace ZkTest;
using namespace LedgerFixture;
using namespace Qt::StringLiterals;

namespace {

using TBy = TRollForward::TBy;

// A confirmed change of 原值 and/or department, dated.
void change(int assetId, QDate date, double before, double after, const QString &deptBefore, const QString &deptAfter, int deptId)
{
    RAsset a;
    a.Id = assetId;
    QVERIFY(TAssetsSet::FetchAsset(a, 1));
    a.OriginValue = Yuan(after);
    a.UseDeptId = deptId;
    RModification m;
    m.AssetId = assetId;
    m.ModifyDate = QDateTime(date, QTime(0, 0));
    m.OriginalValue1 = Yuan(before);
    m.OriginalValue2 = Yuan(after);
    m.UseDept1 = deptBefore;
    m.UseDept2 = deptAfter;
    QVERIFY(TModificationSet::ConfirmChange(a, m));
}

int add(const QString &code, QDate start, int years, double origin, int cata, int dept)
{
    RAsset a = Asset(code, 1, start, years, origin, 0);
    a.CataId = cata;
    a.UseDeptId = dept;
    return Save(a);
}

// Classes 01 电子设备 and 02 房屋, departments 01 财务部 and 02 生产部; straight line, no residual.
//   A 01/财务部 2024-06-10 12,000 10y; 2025-02-10 原值 up to 13,200     (110.00 a month on today's value)
//   B 02/财务部 2024-01-20  6,000  5y; 2025-02-15 moved to 生产部       (100.00 a month)
//   C 01/生产部 2023-01-05 24,000 10y; 2025-01-10 原值 down to 21,600, disposed of 2025-03-20 (180.00)
//   D 02/生产部 2025-02-01  3,600  3y: an addition                    (100.00, from March)
//   E put into use after the period, F disposed of before it: neither appears.
void smallLedger()
{
    Node(u"catalog"_s, 1, u"01"_s, u"电子设备"_s);
    Node(u"catalog"_s, 2, u"02"_s, u"房屋"_s);
    Node(u"department"_s, 1, u"01"_s, u"财务部"_s);
    Node(u"department"_s, 2, u"02"_s, u"生产部"_s);
    const int a = add(u"A"_s, QDate(2024, 6, 10), 10, 12000, 1, 1);
    const int b = add(u"B"_s, QDate(2024, 1, 20), 5, 6000, 2, 1);
    const int c = add(u"C"_s, QDate(2023, 1, 5), 10, 24000, 1, 2);
    add(u"D"_s, QDate(2025, 2, 1), 3, 3600, 2, 2);
    add(u"E"_s, QDate(2025, 4, 5), 3, 1000, 2, 2);
    const int f = add(u"F"_s, QDate(2020, 1, 1), 3, 1000, 2, 2);
    change(a, QDate(2025, 2, 10), 12000, 13200, u"财务部"_s, u"财务部"_s, 1);
    change(b, QDate(2025, 2, 15), 6000, 6000, u"财务部"_s, u"生产部"_s, 2);
    change(c, QDate(2025, 1, 10), 24000, 21600, u"生产部"_s, u"生产部"_s, 2);
    for (const auto &[id, day] : {std::pair{c, QDate(2025, 3, 20)}, std::pair{f, QDate(2024, 11, 30)}}) {
        RAsset r;
        r.Id = id;
        QVERIFY(TAssetsSet::FetchAsset(r, 1));
        r.ReduceDate = QDateTime(day, QTime(0, 0));
        r.ReduceWay = u"报废"_s;
        QVERIFY(TAssetsSet::SaveReduce(std::as_const(r)));
    }
}

QList<double> figures(const TRollForward::RLine &l)
{
    const auto block = [](const TRollForward::RBlock &b) {
        return QList<double>{b.Opening.ToDouble(),   b.Additions.ToDouble(),   b.Disposals.ToDouble(),
                             b.ChangesUp.ToDouble(), b.ChangesDown.ToDouble(), b.Closing.ToDouble()};
    };
    return block(l.Value) + block(l.Depreciation) + QList<double>{l.Net().ToDouble()};
}

// The register of a day summed by group: 原值 and 累计折旧.
QHash<QString, std::pair<TMoney, TMoney>> registerSums(QDate day, TBy by)
{
    QHash<int, QString> codes{{1, u"01"_s}, {2, u"02"_s}};
    QHash<QString, std::pair<TMoney, TMoney>> sums;
    for (const RegisterAsOf::RHeldAsset &h : RegisterAsOf::Read(day)) {
        auto &s = sums[codes.value(by == TBy::Class ? h.CataId : h.State.UseDeptId)];
        s.first += h.State.OriginValue;
        s.second += h.Accumulated;
    }
    return sums;
}

// Every line reconciles, the total is the sum of the lines, and the opening and
// closing columns are the register of the day before the period and of its last day.
void checkAgainstRegister(const TRollForward &table, QDate from, QDate to, TBy by)
{
    const auto opening = registerSums(from.addDays(-1), by), closing = registerSums(to, by);
    TRollForward::RBlock value, depre;
    for (const TRollForward::RLine &l : table.Lines()) {
        QVERIFY2(l.Value.Reconciles() && l.Depreciation.Reconciles(), qPrintable(l.Code));
        QCOMPARE(l.Value.Opening, opening.value(l.Code).first);
        QCOMPARE(l.Depreciation.Opening, opening.value(l.Code).second);
        QCOMPARE(l.Value.Closing, closing.value(l.Code).first);
        QCOMPARE(l.Depreciation.Closing, closing.value(l.Code).second);
        value.Add(l.Value);
        depre.Add(l.Depreciation);
    }
    QCOMPARE(figures(table.Total()), figures({u"合计"_s, {}, value, depre}));
    QCOMPARE(table.DataSet()->RecordCount(), int(table.Lines().size()) + 1);
}

// The posted rows of a month summed by class code: 本月折旧 and 累计折旧.
QHash<QString, std::pair<TMoney, TMoney>> postedByClass(RPeriod month)
{
    QHash<QString, std::pair<TMoney, TMoney>> sums;
    const QString sql = u"select c.Code, p.Amount, p.Accumulated from depreposted p join catalog c on c.Id=p.CataId "
                        "where p.Period=:P"_s;
    QSqlQuery q = AppDatabase().Select(sql, {DBParam(u"P"_s, month.Key())});
    while (NextRow(q, sql)) {
        auto &s = sums[q.value(0).toString()];
        s.first += TMoney::FromValue(q.value(1));
        s.second += TMoney::FromValue(q.value(2));
    }
    return sums;
}

using CliResult = ZkTest::RCliRun;
const auto runCli = ZkTest::RunCli;

} // namespace

class TestRollForward : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void handComputedQuarter_data();
    void handComputedQuarter();
    void closedMonths_data() { AddBackendRows(); }
    void closedMonths();
    void registerAsOf_data() { AddBackendRows(); }
    void registerAsOf();
    void commandLine();
};

void TestRollForward::handComputedQuarter_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<int>("by");
    QTest::addColumn<QList<QList<double>>>("lines");
    // 原值: 期初, 增加, 减少, 变动增加, 变动减少, 期末; 累计折旧 the same; 期末净值.
    // By class. A opens with 6 months at 110.00 and closes with 9; C opens with 23 at 180.00
    // and leaves with 26 (March, the month of its disposal, is depreciated); B 11 → 14 at 100.00; D 1.
    const QList<QList<double>> byClass = {{36000, 0, 21600, 1200, 2400, 13200, 4800, 870, 4680, 0, 0, 990, 12210},
                                          {6000, 3600, 0, 0, 0, 9600, 1100, 400, 0, 0, 0, 1500, 8100},
                                          {42000, 3600, 21600, 1200, 2400, 22800, 5900, 1270, 4680, 0, 0, 2490, 20310}};
    // By department: B moves on 2025-02-15 with its 1,200.00 of the end of January; February
    // and March are depreciated in 生产部.
    const QList<QList<double>> byDept = {{18000, 0, 0, 1200, 6000, 13200, 1760, 430, 0, 0, 1200, 990, 12210},
                                         {24000, 3600, 21600, 6000, 2400, 9600, 4140, 840, 4680, 1200, 0, 1500, 8100},
                                         {42000, 3600, 21600, 7200, 8400, 22800, 5900, 1270, 4680, 1200, 1200, 2490, 20310}};
    for (const QString &backend : Backends()) {
        QTest::addRow("%s by class", qPrintable(backend)) << backend << int(TBy::Class) << byClass;
        QTest::addRow("%s by department", qPrintable(backend)) << backend << int(TBy::Department) << byDept;
    }
}

void TestRollForward::handComputedQuarter()
{
    QFETCH(QString, backend);
    QFETCH(int, by);
    QFETCH(QList<QList<double>>, lines);
    TLedger ledger(backend);
    smallLedger();
    const auto [from, to] = TRollForward::Quarter(2025, 1);
    TRollForward table;
    table.Build(from, to, TBy(by));
    QCOMPARE(int(table.Lines().size()), lines.size() - 1);
    for (size_t i = 0; i < table.Lines().size(); ++i)
        QCOMPARE(figures(table.Lines()[i]), lines[qsizetype(i)]);
    QCOMPARE(figures(table.Total()), lines.last());
    QCOMPARE(table.Lines()[0].Code, u"01"_s);
    checkAgainstRegister(table, from, to, TBy(by));

    // Any other period reconciles with the register too: mid-month bounds, a single day, a year.
    for (const auto &[f, t] : {std::pair{QDate(2025, 1, 11), QDate(2025, 3, 19)}, std::pair{QDate(2025, 2, 15), QDate(2025, 2, 15)},
                               TRollForward::Year(2025), TRollForward::Month(2025, 3)}) {
        TRollForward other;
        other.Build(f, t, TBy(by));
        checkAgainstRegister(other, f, t, TBy(by));
    }
}

// January and February 2025 closed, then A's 原值 raised from 13,200 to 14,400 on
// 10 March (an open month). The closed months keep what was posted, by class:
//   01 (A, C): January 110 + 180, accumulated 770 + 4,320; February the same, 880 + 4,500.
//   02 (B, D): 100 a month for B (1,200, 1,300); D from March.
// March continues A from its posted 880: (14,400 − 880) ÷ (120 − 8 months used) = 120.71.
// The opening balances (before the start period) stay what the January posting took
// over, 770 − 110 = 660 for A, not the formula on today's 14,400 (720).
void TestRollForward::closedMonths()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    smallLedger();
    const int january = MonthClose::Close({2025, 1});
    QCOMPARE(MonthClose::Close({2025, 2}), january);
    const int a = QueryValue(u"select Id from assets where Code='A'"_s).toInt();
    change(a, QDate(2025, 3, 10), 13200, 14400, u"财务部"_s, u"财务部"_s, 1);

    const auto [from, to] = TRollForward::Quarter(2025, 1);
    TRollForward quarter;
    quarter.Build(from, to, TBy::Class);
    const QList<QList<double>> expected = {{36000, 0, 21600, 2400, 2400, 14400, 4800, 880.71, 4680, 0, 0, 1000.71, 13399.29},
                                           {6000, 3600, 0, 0, 0, 9600, 1100, 400, 0, 0, 0, 1500, 8100},
                                           {42000, 3600, 21600, 2400, 2400, 24000, 5900, 1280.71, 4680, 0, 0, 2500.71, 21499.29}};
    QCOMPARE(int(quarter.Lines().size()), expected.size() - 1);
    for (size_t i = 0; i < quarter.Lines().size(); ++i)
        QCOMPARE(figures(quarter.Lines()[i]), expected[qsizetype(i)]);
    QCOMPARE(figures(quarter.Total()), expected.last());
    checkAgainstRegister(quarter, from, to, TBy::Class);

    // Each closed month and the two together: 期初 is the posting of the month before
    // (for the start month, the balance it took over), 本期增加 the amounts posted,
    // 期末 the accumulated depreciation posted for the last month.
    const auto jan = postedByClass({2025, 1}), feb = postedByClass({2025, 2});
    QCOMPARE(jan.size(), 2);
    for (const auto &[f, t] : {TRollForward::Month(2025, 1), TRollForward::Month(2025, 2), std::pair{from, QDate(2025, 2, 28)}}) {
        TRollForward table;
        table.Build(f, t, TBy::Class);
        checkAgainstRegister(table, f, t, TBy::Class);
        for (const TRollForward::RLine &l : table.Lines()) {
            const auto first = f.month() == 1 ? jan.value(l.Code) : feb.value(l.Code);
            const TMoney opening = f.month() == 1 ? first.second - first.first : jan.value(l.Code).second;
            const TMoney amounts =
                t.month() == 1 ? jan.value(l.Code).first : feb.value(l.Code).first + (f.month() == 1 ? jan.value(l.Code).first : TMoney());
            QCOMPARE(l.Depreciation.Opening, opening);
            QCOMPARE(l.Depreciation.Additions, amounts);
            QCOMPARE(l.Depreciation.Closing, (t.month() == 1 ? jan : feb).value(l.Code).second);
        }
    }
    QCOMPARE(feb.value(u"01"_s), std::pair(Yuan(290), Yuan(5380)));

    // By department the quarter reconciles with the register as well; B's move in
    // February carries its 1,200.00 from 财务部 to 生产部, the rest of the total is the same.
    TRollForward byDept;
    byDept.Build(from, to, TBy::Department);
    checkAgainstRegister(byDept, from, to, TBy::Department);
    QList<double> total = expected.last();
    total[3] += 6000, total[4] += 6000, total[9] += 1200, total[10] += 1200;
    QCOMPARE(figures(byDept.Total()), total);
}

void TestRollForward::registerAsOf()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    smallLedger();
    struct Expected {
        QDate day;
        QList<std::tuple<double, int, double>> held; // 原值, department, 累计折旧 in Id order
    };
    const QList<Expected> cases = {
        {QDate(2024, 12, 31), {{12000, 1, 660}, {6000, 1, 1100}, {24000, 2, 4140}}},
        {QDate(2025, 2, 14), {{13200, 1, 770}, {6000, 1, 1200}, {21600, 2, 4320}, {3600, 2, 0}}},
        {QDate(2025, 3, 20), {{13200, 1, 880}, {6000, 2, 1300}, {3600, 2, 0}}}, // C disposed of that day
    };
    for (const Expected &e : cases) {
        QList<std::tuple<double, int, double>> held;
        for (const RegisterAsOf::RHeldAsset &h : RegisterAsOf::Read(e.day))
            held.append({h.State.OriginValue.ToDouble(), h.State.UseDeptId, h.Accumulated.ToDouble()});
        QCOMPARE(held, e.held);
    }
}

void TestRollForward::commandLine()
{
    TLedger ledger;
    smallLedger();
    const CliResult ok = runCli({u"rollforward"_s, u"--from"_s, u"2025-01-01"_s, u"--to"_s, u"2025-03-31"_s, u"--by"_s, u"dept"_s});
    QVERIFY2(ok.exitCode == 0, qPrintable(ok.errors));
    QCOMPARE(ok.lines.value(0), u"部门编码,部门名称,期初原值,本期增加,本期减少,变动增加,变动减少,期末原值,期初累计折旧,累计折旧本期增加,"
                                "累计折旧本期减少,累计折旧变动增加,累计折旧变动减少,期末累计折旧,期末净值,期初减值准备,减值准备本期增加,"
                                "减值准备本期减少,减值准备变动增加,减值准备变动减少,期末减值准备,期末账面价值"_s);
    QCOMPARE(ok.lines.size(), 4);
    QCOMPARE(ok.lines[1], u"01,财务部,18000.00,0.00,0.00,1200.00,6000.00,13200.00,1760.00,430.00,0.00,0.00,1200.00,990.00,12210.00,"
                          "0.00,0.00,0.00,0.00,0.00,0.00,12210.00"_s);
    QVERIFY2(ok.lines[3].startsWith(u"合计,,42000.00,"_s) &&
                 ok.lines[3].endsWith(u",2490.00,20310.00,0.00,0.00,0.00,0.00,0.00,0.00,20310.00"_s),
             qPrintable(ok.lines[3]));

    // The register of a day: C at its value before the change, B still in 财务部, D not yet there.
    const CliResult asOf = runCli({u"assets"_s, u"--as-of"_s, u"2024-12-31"_s});
    QVERIFY2(asOf.exitCode == 0, qPrintable(asOf.errors));
    QCOMPARE(asOf.lines.size(), 4);
    const QStringList header = asOf.lines[0].split(u',');
    const auto cell = [&](int line, const QString &title) { return asOf.lines[line].split(u',').value(header.indexOf(title)); };
    QCOMPARE(cell(2, u"使用部门"_s), u"财务部"_s);
    QCOMPARE(cell(3, u"原值"_s), u"24000.00"_s);
    QCOMPARE(runCli({u"assets"_s, u"--as-of"_s, u"2025-01-01"_s, u"--dept"_s, u"02"_s}).lines.size(), 2);

    QCOMPARE(runCli({u"rollforward"_s, u"--from"_s, u"2025-03-31"_s, u"--to"_s, u"2025-01-01"_s}).exitCode, 1);
    for (const QStringList &wrong :
         {QStringList{u"rollforward"_s, u"--from"_s, u"2025-01-01"_s},
          QStringList{u"rollforward"_s, u"--from"_s, u"2025-02-30"_s, u"--to"_s, u"2025-03-31"_s},
          QStringList{u"rollforward"_s, u"--from"_s, u"2025-01-01"_s, u"--to"_s, u"2025-03-31"_s, u"--by"_s, u"colour"_s},
          QStringList{u"assets"_s, u"--as-of"_s, u"2025-01-01"_s, u"--disposed"_s}})
        QCOMPARE(runCli(wrong).exitCode, 2);
}

QTEST_GUILESS_MAIN(TestRollForward)
#include "tst_rollforward.moc"
