#include "CliRun.h"
#include "LedgerFixture.h"
#include "ZkTest.h"
#include "data/Database.h"
#include "ledger/DepreciationBook.h"
#include "ledger/MonthClose.h"
#include "ledger/StandardClasses.h"
#include "ledger/TaxBook.h"
#include "reports/TaxDifference.h"
#include <QSqlQuery>

using namespace ZkTest;
using namespace LedgerFixture;
using namespace Qt::StringLiterals;

namespace {

const QString machines = u"飞机、火车、轮船、机器、机械和其他生产设备"_s, electronics = u"电子设备"_s;

// An asset's 24 months from January 2025, as runs of (months, amount).
QList<double> runs(std::initializer_list<std::pair<int, double>> parts)
{
    QList<double> months;
    for (const auto &[count, amount] : parts)
        months.append(QList<double>(count, amount));
    return months;
}

double sum(const QList<double> &months, int from, int count)
{
    double total = 0;
    for (int i = from; i < from + count; ++i)
        total += months[i];
    return total;
}

// The hand-computed books, all put into use on 2024-12-15 (depreciated from January 2025):
//   A 电子设备 12,000 / 600, 3 years straight line: 11,400 ÷ 36 = 316.67 a month.
//     Tax: deducted at once, the whole 12,000.00 in January 2025. General rule: 3 years, 316.67.
//   B 数控机床 (a class under 机器设备, without a category of its own) 120,000 / 6,000, 10 years:
//     114,000 ÷ 120 = 950.00. Tax: 6 years (60 % of 10): 114,000 ÷ 72 = 1,583.33. General: 950.00.
//   C 电子设备 30,000 / 1,500, 5 years: 28,500 ÷ 60 = 475.00. Tax: 双倍余额递减法 over 3 years: the
//     first year 30,000 × 2 ÷ 3 = 20,000.00, 1,666.67 a month and the twelfth 1,666.63; the last two
//     years share 8,500.00, 4,250.00 a year, 354.17 a month and the twelfth 354.13.
//     General: straight line over the 5 accounting years, longer than the category's 3: 475.00.
//   D 机器设备 50,000 / 2,500, 5 years: 47,500 ÷ 60 = 791.67. Tax: the category's 10 years,
//     47,500 ÷ 120 = 395.83; not accelerated.
struct RHand {
    QString Code;
    QString Category;
    double Origin;
    QList<double> Book, Tax, General; // General empty: not accelerated
    bool OneTime;
};

const QList<RHand> &hand()
{
    static const QList<RHand> assets = {
        {u"A"_s, electronics, 12000, runs({{24, 316.67}}), runs({{1, 12000}, {23, 0}}), runs({{24, 316.67}}), true},
        {u"B"_s, machines, 120000, runs({{24, 950}}), runs({{24, 1583.33}}), runs({{24, 950}}), false},
        {u"C"_s, electronics, 30000, runs({{24, 475}}), runs({{11, 1666.67}, {1, 1666.63}, {11, 354.17}, {1, 354.13}}), runs({{24, 475}}),
         false},
        {u"D"_s, machines, 50000, runs({{24, 791.67}}), runs({{24, 395.83}}), {}, false},
    };
    return assets;
}

int assetId(const QString &code) { return QueryValue(u"select Id from assets where Code=:C"_s, {DBParam(u"C"_s, code)}).toInt(); }

void setCategory(int cataId, const QString &category)
{
    AppDatabase().Execute(u"update catalog set TaxCategory=:T where Id=:Id"_s, {DBParam(u"T"_s, category), DBParam(u"Id"_s, cataId)});
}

int add(const QString &code, int cata, int years, double origin, double end, QDate start = QDate(2024, 12, 15))
{
    RAsset a = Asset(code, 1, start, years, origin, end);
    a.CataId = cata;
    return Save(a);
}

RAssetBook choices(int id, int method, int years, bool oneTime)
{
    RAssetBook b = AssetBook::Read(AppDatabase(), id);
    b.TaxMethodId = method, b.TaxUseYears = years, b.TaxOneTime = oneTime;
    return b;
}

// Classes 01 电子设备, 02 机器设备 and under it 0201 数控机床 (no category), 03 房屋; the assets above.
void taxLedger()
{
    Node(u"catalog"_s, 1, u"01"_s, u"电子设备"_s);
    Node(u"catalog"_s, 2, u"02"_s, u"机器设备"_s);
    Node(u"catalog"_s, 3, u"0201"_s, u"数控机床"_s);
    Node(u"catalog"_s, 4, u"03"_s, u"房屋"_s);
    setCategory(1, electronics);
    setCategory(2, machines);
    setCategory(4, u"房屋、建筑物"_s);
    TDatabase &db = AppDatabase();
    TaxBook::Save(db, choices(add(u"A"_s, 1, 3, 12000, 600), 0, 0, true));
    TaxBook::Save(db, choices(add(u"B"_s, 3, 10, 120000, 6000), 0, 6, false));
    TaxBook::Save(db, choices(add(u"C"_s, 1, 5, 30000, 1500), Depreciation::DoubleDeclining, 0, false));
    add(u"D"_s, 2, 5, 50000, 2500);
}

RAsset stored(const QString &code) { return Fetched(assetId(code)); }

RDepreciationInput inputOf(const RAsset &a)
{
    RDepreciationInput in;
    in.AccountDate = a.AccountDate->date();
    in.OriginValue = a.OriginValue.value_or(TMoney());
    in.EndValue = a.EndValue.value_or(TMoney());
    in.UseYears = a.UseYears.value_or(0);
    in.MethodId = a.MethodId;
    return in;
}

RPeriod monthOf(int i) { return RPeriod{2025 + i / 12, 1 + i % 12}; }

// Both books month by month as they hold them now, against the hand figures.
void checkBooks(int firstMonth)
{
    TDatabase &db = AppDatabase();
    TDepreciationBook book(db);
    TTaxBook tax(db);
    book.Load({2025, 1}, {2026, 12});
    tax.Load({2025, 1}, {2026, 12});
    for (const RHand &h : hand()) {
        const RAsset a = stored(h.Code);
        for (int i = firstMonth; i < 24; ++i) {
            const RDepreciationAmounts b = book.At(a.Id, inputOf(a), monthOf(i)), t = tax.At(a.Id, a.CataId, inputOf(a), monthOf(i));
            const QString where = u"%1 month %2"_s.arg(h.Code).arg(i + 1);
            QVERIFY2(b.Month == Yuan(h.Book[i]) && b.Total == Yuan(sum(h.Book, 0, i + 1)), qPrintable(where));
            QVERIFY2(t.Month == Yuan(h.Tax[i]) && t.Total == Yuan(sum(h.Tax, 0, i + 1)), qPrintable(where));
        }
    }
}

// The row the hand figures give for a year, of the assets `in` takes.
QList<double> expectedRow(int year, const std::function<bool(const RHand &)> &in)
{
    const int first = (year - 2025) * 12;
    QList<double> row(10, 0.0);
    for (const RHand &h : hand()) {
        if (!in(h))
            continue;
        const double bookYear = sum(h.Book, first, 12), taxYear = sum(h.Tax, first, 12);
        const double general = h.General.isEmpty() ? 0 : sum(h.General, first, 12), accelerated = h.General.isEmpty() ? 0 : taxYear;
        const QList<double> a = {h.Origin,
                                 bookYear,
                                 sum(h.Book, 0, first + 12),
                                 h.Origin,
                                 taxYear,
                                 accelerated,
                                 general,
                                 accelerated - general,
                                 sum(h.Tax, 0, first + 12),
                                 bookYear - taxYear};
        for (int c = 0; c < 10; ++c)
            row[c] += a[c];
    }
    for (double &v : row)
        v = Yuan(v).ToDouble(); // to the cent, as the sums of cents are
    return row;
}

QList<double> figures(const TTaxDifference::RLine &line)
{
    const TTaxDifference::RAmounts &a = line.Amounts;
    return {a.Origin.ToDouble(),         a.BookYear.ToDouble(),       a.BookAccumulated.ToDouble(), a.TaxBasis.ToDouble(),
            a.TaxYear.ToDouble(),        a.AcceleratedTax.ToDouble(), a.GeneralTax.ToDouble(),      a.AcceleratedExcess().ToDouble(),
            a.TaxAccumulated.ToDouble(), a.Adjustment().ToDouble()};
}

// The year's table: each row the sum of its assets' hand figures, its adjustment the books' difference.
void checkTable(int year)
{
    TTaxDifference table;
    table.Build(year);
    const std::vector<TTaxDifference::RLine> &lines = table.Lines();
    QCOMPARE(int(lines.size()), 8); // five categories, the accelerated, the one-time, 合计
    QCOMPARE(table.DataSet()->RecordCount(), 8);
    const QStringList categories = TaxBook::CategoryNames();
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(lines[size_t(i)].Name, categories[i]);
        QCOMPARE(figures(lines[size_t(i)]), expectedRow(year, [&](const RHand &h) { return h.Category == categories[i]; }));
    }
    QCOMPARE(figures(lines[5]), expectedRow(year, [](const RHand &h) { return !h.OneTime && !h.General.isEmpty(); }));
    QCOMPARE(figures(lines[6]), expectedRow(year, [](const RHand &h) { return h.OneTime; }));
    QCOMPARE(lines[7].Name, u"合计"_s);
    QCOMPARE(figures(lines[7]), expectedRow(year, [](const RHand &) { return true; }));
}

using CliResult = ZkTest::RCliRun;
const auto runCli = ZkTest::RunCli;

QList<QVariantList> assetBookRows()
{
    QList<QVariantList> rows;
    QSqlQuery q = AppDatabase().Select(u"select AssetId, TaxMethodId, TaxUseYears, TaxOneTime from assetbook order by AssetId"_s);
    while (NextRow(q))
        rows.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toBool()});
    return rows;
}

} // namespace

class TestTaxBook : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void handComputed_data() { AddBackendRows(); }
    void handComputed();
    void prospectiveAfterClose_data() { AddBackendRows(); }
    void prospectiveAfterClose();
    void refusals_data();
    void refusals();
    void standardClasses();
    void commandLine();
};

// Both books over 24 months as computed; then 2025 closed: the posted rows hold both
// books, 2026 continues from them, and the tables of both years add up to the hand figures.
void TestTaxBook::handComputed()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    taxLedger();
    checkBooks(0);
    for (int m = 1; m <= 12; ++m)
        QCOMPARE(MonthClose::Close({2025, m}), 4);
    for (const RHand &h : hand()) {
        QSqlQuery q = AppDatabase().Select(u"select Period, Amount, Accumulated, TaxAmount, TaxAccumulated from depreposted "
                                           "where AssetId=:A order by Period"_s,
                                           {DBParam(u"A"_s, assetId(h.Code))});
        int i = 0;
        for (; NextRow(q); ++i) {
            QCOMPARE(q.value(0).toInt(), monthOf(i).Key());
            QCOMPARE(TMoney::FromValue(q.value(1)), Yuan(h.Book[i]));
            QCOMPARE(TMoney::FromValue(q.value(2)), Yuan(sum(h.Book, 0, i + 1)));
            QCOMPARE(TMoney::FromValue(q.value(3)), Yuan(h.Tax[i]));
            QCOMPARE(TMoney::FromValue(q.value(4)), Yuan(sum(h.Tax, 0, i + 1)));
        }
        QCOMPARE(i, 12);
    }
    checkBooks(0);
    checkTable(2025);
    checkTable(2026);
    // 2025: 机器设备 20,900.04 − 23,749.92 and 电子设备 9,500.04 − 32,000.00.
    TTaxDifference table;
    table.Build(2025);
    QCOMPARE(table.Total().Amounts.Adjustment(), Yuan(-25349.84));
    table.Build(2026);
    QCOMPARE(table.Total().Amounts.Adjustment(), Yuan(2400.16));

    // Reopening December takes its tax figures away with the rest of the month.
    MonthClose::Reopen({2025, 12});
    QCOMPARE(QueryValue(u"select count(*) from depreposted where Period=202512"_s).toInt(), 0);
    checkBooks(0);
}

// After 2025 is closed, B's tax life goes from 6 to 8 years: 2025 stays as posted and
// 2026 spreads what is left, 114,000 − 18,999.96 = 95,000.04, over the 84 months to
// come: 1,130.95 a month. The accounting book does not move.
void TestTaxBook::prospectiveAfterClose()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    taxLedger();
    for (int m = 1; m <= 12; ++m)
        MonthClose::Close({2025, m});
    const int b = assetId(u"B"_s);
    TaxBook::Save(AppDatabase(), choices(b, 0, 8, false));
    TDepreciationBook book(AppDatabase());
    TTaxBook tax(AppDatabase());
    const RAsset a = stored(u"B"_s);
    QCOMPARE(tax.At(b, a.CataId, inputOf(a), {2025, 12}).Total, Yuan(18999.96));
    QCOMPARE(tax.At(b, a.CataId, inputOf(a), {2026, 1}).Month, Yuan(1130.95));
    QCOMPARE(tax.At(b, a.CataId, inputOf(a), {2026, 12}).Total, Yuan(18999.96 + 12 * 1130.95));
    QCOMPARE(book.At(b, inputOf(a), {2026, 12}).Total, Yuan(24 * 950));
    checkTable(2025);
    TTaxDifference table;
    table.Build(2026);
    // B is in the 机器设备 row and the accelerated one (8 years < 10): tax 13,571.40, general 11,400.00.
    QCOMPARE(table.Lines()[1].Amounts.TaxYear, Yuan(13571.40 + 4749.96));
    QCOMPARE(table.Lines()[5].Amounts.AcceleratedTax, Yuan(13571.40 + 4250));
    QCOMPARE(table.Lines()[5].Amounts.GeneralTax, Yuan(11400 + 5700));
}

void TestTaxBook::refusals_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("years");
    QTest::addColumn<bool>("oneTime");
    QTest::addColumn<QString>("refusal"); // empty: stored
    for (const QString &backend : Backends()) {
        const auto row = [&](const char *name, const char *code, int method, int years, bool once, const QString &refusal) {
            QTest::addRow("%s %s", qPrintable(backend), name) << backend << QString::fromLatin1(code) << method << years << once << refusal;
        };
        row("life below 60 %", "B", 0, 5, false, u"低于“飞机、火车、轮船、机器、机械和其他生产设备”最低折旧年限 10 年的 60%"_s);
        row("electronics 1 year", "C", 0, 1, false, u"最低折旧年限 3 年的 60%"_s);
        row("life at 60 %", "B", 0, 6, false, QString());
        row("electronics 2 years", "C", 0, 2, false, QString());
        row("above 5 million", "E", 0, 0, true, u"超过 500 万元"_s);
        row("exactly 5 million", "F", 0, 0, true, QString());
        row("put into use in 2017", "G", 0, 0, true, u"不在 2018-01-01 至 2027-12-31 之间"_s);
        row("put into use on 2018-01-01", "H", 0, 0, true, QString());
        row("put into use in 2028", "I", 0, 0, true, u"不在 2018-01-01 至 2027-12-31 之间"_s);
        row("a building", "J", 0, 0, true, u"房屋、建筑物不能一次性税前扣除"_s);
        row("unknown method", "C", 7, 0, false, u"税法折旧方法只能是"_s);
    }
}

// A refusal names the rule and writes nothing; the limits themselves are taken.
void TestTaxBook::refusals()
{
    QFETCH(QString, backend);
    QFETCH(QString, code);
    QFETCH(int, method);
    QFETCH(int, years);
    QFETCH(bool, oneTime);
    QFETCH(QString, refusal);
    TLedger ledger(backend);
    taxLedger();
    add(u"E"_s, 1, 3, 5000000.01, 0, QDate(2025, 3, 1));
    add(u"F"_s, 1, 3, 5000000, 0, QDate(2025, 3, 1));
    add(u"G"_s, 1, 3, 8000, 0, QDate(2017, 12, 31));
    add(u"H"_s, 1, 3, 8000, 0, QDate(2018, 1, 1));
    add(u"I"_s, 1, 3, 8000, 0, QDate(2028, 1, 1));
    add(u"J"_s, 4, 20, 300000, 0, QDate(2025, 3, 1));
    const QList<QVariantList> before = assetBookRows();
    try {
        TaxBook::Save(AppDatabase(), choices(assetId(code), method, years, oneTime));
        QVERIFY2(refusal.isEmpty(), "stored what the rules refuse");
        const RAssetBook now = AssetBook::Read(AppDatabase(), assetId(code));
        QCOMPARE(std::tuple(now.TaxMethodId, now.TaxUseYears, now.TaxOneTime), std::tuple(method, years, oneTime));
    } catch (const EZoError &e) {
        QVERIFY2(!refusal.isEmpty() && e.Message().contains(refusal), qPrintable(e.Message()));
        QCOMPARE(assetBookRows(), before);
    }
}

// The national list comes with its tax categories; a class without one takes its parent's.
void TestTaxBook::standardClasses()
{
    TLedger ledger;
    StandardClasses::Load(StandardClasses::TList::National);
    const QHash<int, QString> categories = TaxBook::CategoriesByClass(AppDatabase());
    const auto of = [&](const QString &name) {
        return categories.value(QueryValue(u"select Id from catalog where Name=:N"_s, {DBParam(u"N"_s, name)}).toInt());
    };
    QCOMPARE(of(u"房屋"_s), u"房屋、建筑物"_s);
    QCOMPARE(of(u"计算机设备及软件"_s), electronics);
    QCOMPARE(of(u"车辆"_s), u"飞机、火车、轮船以外的运输工具"_s);
    QCOMPARE(of(u"机械设备"_s), machines);
    QCOMPARE(of(u"家具、用具、装具及动植物"_s), u"与生产经营活动有关的器具、工具、家具等"_s);
    QCOMPARE(of(u"文物和陈列品"_s), QString());
}

void TestTaxBook::commandLine()
{
    TLedger ledger;
    taxLedger();
    const CliResult ok = runCli({u"tax-depreciation"_s, u"--year"_s, u"2025"_s});
    QVERIFY2(ok.exitCode == 0, qPrintable(ok.errors));
    QCOMPARE(ok.lines.size(), 9);
    QCOMPARE(ok.lines[0].split(u',').size(), 11);
    QVERIFY2(ok.lines[0].startsWith(u"项目,"_s) && ok.lines[0].endsWith(u",纳税调整金额"_s), qPrintable(ok.lines[0]));
    QCOMPARE(ok.lines[5], u"电子设备,42000.00,9500.04,9500.04,42000.00,32000.00,32000.00,9500.04,22499.96,32000.00,-22499.96"_s);
    QVERIFY2(ok.lines[8].startsWith(u"合计,212000.00,30400.08,"_s) && ok.lines[8].endsWith(u",-25349.84"_s), qPrintable(ok.lines[8]));
    for (const QStringList &wrong : {QStringList{u"tax-depreciation"_s}, QStringList{u"tax-depreciation"_s, u"--year"_s, u"abc"_s},
                                     QStringList{u"tax-depreciation"_s, u"--year"_s, u"2025"_s, u"--month"_s, u"1"_s}})
        QCOMPARE(runCli(wrong).exitCode, 2);
}

QTEST_GUILESS_MAIN(TestTaxBook)
#include "tst_taxbook.moc"
