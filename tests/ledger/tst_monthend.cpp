/*
 * Checks the month-end depreciation tables against figures worked out beforehand. Each test opens
 * a TLedger, and the backend-parameterised ones take their backend from the rows AddBackendRows
 * adds. summaryTotalsEqualMonthlyFooter builds one monthly table, summarises it, and checks the
 * group order and that the grand-total row equals the monthly column sums. handComputedSixAssets
 * saves the six assets tabulated in handAssets. For each of 40 months it compares the monthly
 * table and the summary's total row with handMonth and handTotal, checks the whole summary in
 * month 18, and then checks the yearly tables for 2022–2025. yearlyTableEndsWithYearEndFigures
 * checks the year-end figures of a yearly table and their printing by the report template.
 */
#include "LedgerFixture.h"
#include "ZkTest.h"
#include "ledger/DepreciationSummary.h"
#include "ledger/DepreciationTable.h"
#include "reports/Rep.h"
#include <QHash>

using namespace ZkTest;
using namespace LedgerFixture;
using namespace Qt::StringLiterals;

namespace {
// Adds up the raw integer values of one column over every row, which is the figure the summary's
// total row must hold; an empty table gives 0.
Currency columnSum(const TDataSet &ds, const QString &field)
{
    const int column = ds.FieldByName(field)->Index();
    Currency total = 0;
    for (int r = 0; r < ds.RecordCount(); ++r)
        total += ds.ValueAt(r, column).toLongLong(); // cached money is already scaled
    return total;
}
} // namespace

class TestMonthEnd : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void summaryTotalsEqualMonthlyFooter_data() { AddBackendRows(); }
    void summaryTotalsEqualMonthlyFooter();
    void handComputedSixAssets_data() { AddBackendRows(); }
    void handComputedSixAssets();
    void yearlyTableEndsWithYearEndFigures();
};

void TestMonthEnd::summaryTotalsEqualMonthlyFooter()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    Node(QStringLiteral("department"), 1, QStringLiteral("01"), QStringLiteral("财务部"));
    Node(QStringLiteral("department"), 2, QStringLiteral("02"), QStringLiteral("仓储部"));
    Node(QStringLiteral("catalog"), 1, QStringLiteral("01"), QStringLiteral("设备"));
    Node(QStringLiteral("catalog"), 2, QStringLiteral("02"), QStringLiteral("车辆"));
    struct Spec {
        int dept, cata, method;
        double origin, end;
    };
    // Department 0 and class 0 mean none: asset 5 lands in the "(无)" department and asset 6 in
    // "(未分类)". Methods 1 to 4 are each used, and 7,777.77 brings in a fractional origin value.
    const QList<Spec> specs = {{1, 1, 1, 10000, 400}, {1, 1, 2, 15000, 0}, {1, 2, 3, 10000, 1000},
                               {2, 1, 1, 7777.77, 0}, {0, 2, 1, 3000, 0},  {2, 0, 4, 500, 0}};
    int n = 0;
    for (const Spec &s : specs) {
        // All six are put into use in March 2020 with five-year lives, so July 2022 falls in the
        // middle of every life.
        RAsset a = Asset(QStringLiteral("M%1").arg(++n), s.method, QDate(2020, 3, 15), 5, s.origin, s.end);
        a.UseDeptId = s.dept;
        a.CataId = s.cata;
        Save(a);
    }
    TDepreciation monthly;
    monthly.BuildTable(2022, 7, QString(), QString());
    TDepreciationSummary summary;
    summary.Summarize(monthly);
    TDataSet *ds = summary.DataSet();
    QStringList groups;
    for (int r = 0; r < ds->RecordCount(); ++r)
        groups << ds->ValueAt(r, 0).toString() + u'/' + ds->ValueAt(r, 1).toString() + u'/' + ds->ValueAt(r, 2).toString();
    // Departments in the order of their codes, those without one first; classes in pinyin order.
    QCOMPARE(groups, QStringList({QStringLiteral("(无)/车辆/1"), QStringLiteral("(无)/小计/1"), QStringLiteral("财务部/车辆/1"),
                                  QStringLiteral("财务部/设备/2"), QStringLiteral("财务部/小计/3"), QStringLiteral("仓储部/(未分类)/1"),
                                  QStringLiteral("仓储部/设备/1"), QStringLiteral("仓储部/小计/2"), QStringLiteral("合计//6")}));
    // The last row is the grand total: its kind must be Total, and each money column must equal
    // the sum of the same column of the monthly table.
    const int last = ds->RecordCount() - 1;
    QCOMPARE(ds->ValueAt(last, summary.RowKindFld->Index()).toInt(), int(TDepreciationSummary::Total));
    for (const QString &field :
         {QStringLiteral("OriginValue"), QStringLiteral("Depreciated"), QStringLiteral("TotalDepreciation"), QStringLiteral("NetValue")})
        QCOMPARE(ds->ValueAt(last, ds->FieldByName(field)->Index()).toLongLong(), columnSum(*monthly.DataSet(), field));
    // Keeps the column-sum comparisons from passing as 0 against 0.
    QVERIFY(columnSum(*monthly.DataSet(), QStringLiteral("Depreciated")) > 0);
    // Checked independently of the monthly table: 10,000 + 15,000 + 10,000 + 7,777.77 + 3,000 +
    // 500 = 46,277.77.
    QCOMPARE(ds->ValueAt(last, summary.OriginValueFld->Index()).toLongLong(), Yuan(10000 + 15000 + 10000 + 7777.77 + 3000 + 500).Units());
    QCOMPARE(summary.DepreciatedFld->DisplayLabel(), QStringLiteral("本月折旧"));
}

namespace {
// The hand-computed months of the six assets of handComputedSixAssets, month 1
// being January 2022: (first month, last month, amount) in cents.
struct Stretch {
    // Inclusive month numbers of one stretch, and the amount each of its months depreciates.
    int From, To;
    qint64 Cents;
};
struct HandAsset {
    QString Code;
    int Method, Years;
    QDate Start;
    double Origin, End;
    // Qty 0 leaves the asset's own quantity alone, and the summary then counts the asset as one
    // unit.
    int Dept, Cata, Qty;
    // An invalid date means the asset is held through all 40 months.
    QDate Disposed;
    QList<Stretch> Months;
    double LifeTotal; // 原值 − 残值, the sum of the months of the whole life
};

const QList<HandAsset> &handAssets()
{
    const QDate start(2021, 12, 5);
    // Built once, so saving the assets and checking them read the same list.
    static const QList<HandAsset> assets = {
        // 5,510.00 / 36 = 153.0555…: 153.06 for 35 months, the 36th takes 5,510.00 − 35 × 153.06 = 152.90.
        {u"H1"_s, 1, 3, start, 5800, 290, 2, 1, 0, {}, {{1, 35, 15306}, {36, 36, 15290}}, 5510},
        // Sum of digits 6: years 3,500.00, 2,333.33 (7,000 × 2/6) and the rest 1,166.67; a month is the exact
        // year ÷ 12 (291.666…, 194.444…, 97.222…), the year's 12th month takes the year's rest.
        {u"H2"_s,
         2,
         3,
         start,
         7000,
         0,
         1,
         2,
         0,
         {},
         {{1, 11, 29167}, {12, 12, 29163}, {13, 23, 19444}, {24, 24, 19449}, {25, 35, 9722}, {36, 36, 9725}},
         7000},
        // 50 % a year: 5,000.00, 2,500.00; the last two years share 9,600 − 7,500 = 2,100.00: 1,050.00 each, 87.50 a month.
        {u"H3"_s,
         3,
         4,
         start,
         10000,
         400,
         2,
         1,
         0,
         {},
         {{1, 11, 41667}, {12, 12, 41663}, {13, 23, 20833}, {24, 24, 20837}, {25, 48, 8750}},
         9600},
        // 11,400.00 / 60 = 190.00; disposed of on 2023-06-20: June is still depreciated, nothing after it.
        {u"H4"_s, 1, 5, start, 12000, 600, 3, 1, 0, QDate(2023, 6, 20), {{1, 18, 19000}}, 11400},
        // Quantity 2: 2,900.00 / 24 = 120.8333…: 120.83 for 23 months, the 24th takes 120.91.
        {u"H5"_s, 1, 2, start, 3000, 100, 3, 1, 2, {}, {{1, 23, 12083}, {24, 24, 12091}}, 2900},
        // Put into use in March 2023, first depreciated in April (month 16); a two-year life is all straight
        // line: 1,150.00 a year, 95.8333… a month, 95.87 in each year's 12th month.
        {u"H6"_s, 3, 2, QDate(2023, 3, 15), 2400, 100, 1, 1, 0, {}, {{16, 26, 9583}, {27, 27, 9587}, {28, 38, 9583}, {39, 39, 9587}}, 2300},
    };
    return assets;
}

// Finds the stretch that holds the month and turns its cents into money units (Scale / 100 per
// cent). Months outside every stretch give 0, e.g. H6 before month 16 or H4 after month 18.
Currency handMonth(const HandAsset &a, int month)
{
    for (const Stretch &s : a.Months)
        if (month >= s.From && month <= s.To)
            return s.Cents * (TMoney::Scale / 100);
    return 0;
}

// The accumulated figure through a month is the sum of months 1 to month; for H1 in month 2 that
// is 2 × 153.06 = 306.12.
Currency handTotal(const HandAsset &a, int month)
{
    Currency total = 0;
    for (int m = 1; m <= month; ++m)
        total += handMonth(a, m);
    return total;
}

// Only H4 is disposed of, in June 2023, which is month 18. A disposed asset therefore stays listed
// up to and including month 18.
bool heldIn(const HandAsset &a, int month) { return !a.Disposed.isValid() || month <= 18; }

// Amounts are compared as formatted text so that a failing QCOMPARE shows readable money. One
// overload takes raw units, the other a TMoney.
QString money(Currency v) { return TMoney::FromUnits(v).FormatPlain(); }
QString money(TMoney v) { return v.FormatPlain(); }

// Each row of a table by asset code.
QHash<QString, int> rowsByCode(const TDataSet &ds)
{
    // If two rows share a code, the later row replaces the earlier one.
    QHash<QString, int> rows;
    for (int r = 0; r < ds.RecordCount(); ++r)
        rows.insert(ds.ValueAt(r, ds.FieldByName(u"AssetCode"_s)->Index()).toString(), r);
    return rows;
}
} // namespace

// Six assets (each method, a disposal in the middle of a year, a zero residual,
// a quantity of 2) over the 40 months from January 2022: the monthly, yearly
// and summary tables against the months computed by hand.
void TestMonthEnd::handComputedSixAssets()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    Node(u"department"_s, 1, u"01"_s, u"生产部"_s);
    // Code 0101 sits under 01: the summary shows 一车间 indented under 生产部, with its own subtotal
    // included in 生产部's.
    Node(u"department"_s, 2, u"0101"_s, u"一车间"_s);
    Node(u"department"_s, 3, u"02"_s, u"管理部"_s);
    Node(u"catalog"_s, 1, u"01"_s, u"设备"_s);
    Node(u"catalog"_s, 2, u"02"_s, u"车辆"_s);
    for (const HandAsset &h : handAssets()) {
        RAsset a = Asset(h.Code, h.Method, h.Start, h.Years, h.Origin, h.End);
        a.UseDeptId = h.Dept;
        a.CataId = h.Cata;
        if (h.Qty > 0)
            a.Qty = h.Qty;
        // The saved Id is kept on the record so that the disposal below writes to this asset.
        a.Id = Save(a);
        if (h.Disposed.isValid()) {
            a.ReduceDate = QDateTime(h.Disposed, QTime(0, 0));
            QVERIFY(TAssetsSet::SaveReduce(std::as_const(a)));
        }
    }

    // The months of each life add up to 原值 − 残值, whatever the disposal.
    for (const HandAsset &h : handAssets()) {
        Currency sum = 0;
        for (const Stretch &s : h.Months)
            sum += (s.To - s.From + 1) * s.Cents * (TMoney::Scale / 100);
        // For H4 the stretches add up to 18 × 190.00 = 3,420.00, not to its life total of
        // 11,400.00, since nothing is depreciated after the disposal.
        QCOMPARE(money(sum), money(h.Disposed.isValid() ? Yuan(3420) : Yuan(h.LifeTotal)));
        RDepreciationInput in;
        in.AccountDate = h.Start;
        in.UseYears = h.Years;
        in.OriginValue = Yuan(h.Origin);
        in.EndValue = Yuan(h.End);
        in.MethodId = h.Method;
        // The schedule is built from the inputs alone, with no disposal, so even H4's months here
        // must add up to its whole life total.
        Depreciation::TSchedule life(in); // as if never disposed of
        Currency months = 0;
        // Runs 24 months past each life, so any amount posted after the end would break the sum.
        // Month m maps to year 2021 + (m + 11) / 12: m = 13 gives January 2023.
        for (int m = 1; m <= 12 * h.Years + 24; ++m)
            months += life.At(2021 + (m + 11) / 12, (m - 1) % 12 + 1).Month.Units();
        QCOMPARE(money(months), money(Yuan(h.LifeTotal)));
    }

    TDepreciation monthly;
    TDepreciationSummary summary;
    for (int month = 1; month <= 40; ++month) {
        // Month 40 gives 2022 + 39 / 12 = 2025 and 39 % 12 + 1 = 4, so April 2025.
        const int y = 2022 + (month - 1) / 12, m = (month - 1) % 12 + 1;
        monthly.BuildTable(y, m, QString(), QString());
        const TDataSet &ds = *monthly.DataSet();
        const QHash<QString, int> rows = rowsByCode(ds);
        Currency depreciated = 0, total = 0, origin = 0;
        int units = 0;
        for (const HandAsset &h : handAssets()) {
            // An asset must be listed exactly when it is held, so H4 drops out from month 19.
            QCOMPARE(rows.contains(h.Code), heldIn(h, month));
            if (!heldIn(h, month))
                continue;
            const int r = rows.value(h.Code);
            const QString at = h.Code + u' ' + QString::number(month);
            QCOMPARE(money(ds.ValueAt(r, monthly.DepreciatedFld->Index()).toLongLong()) + u' ' + at,
                     money(handMonth(h, month)) + u' ' + at);
            QCOMPARE(money(ds.ValueAt(r, monthly.TotalDepreciationFld->Index()).toLongLong()) + u' ' + at,
                     money(handTotal(h, month)) + u' ' + at);
            QCOMPARE(ds.ValueAt(r, monthly.NetValueFld->Index()).toLongLong(), Yuan(h.Origin).Units() - handTotal(h, month));
            depreciated += handMonth(h, month);
            total += handTotal(h, month);
            origin += Yuan(h.Origin).Units();
            // H5's quantity counts as 2 units, every other asset as 1.
            units += h.Qty > 0 ? h.Qty : 1;
        }
        summary.Summarize(monthly);
        const TDataSet &sum = *summary.DataSet();
        const int last = sum.RecordCount() - 1;
        QCOMPARE(sum.ValueAt(last, summary.DepartmentFld->Index()).toString(), u"合计"_s);
        QCOMPARE(sum.ValueAt(last, summary.AmountFld->Index()).toInt(), units);
        QCOMPARE(sum.ValueAt(last, summary.OriginValueFld->Index()).toLongLong(), origin);
        QCOMPARE(sum.ValueAt(last, summary.DepreciatedFld->Index()).toLongLong(), depreciated);
        QCOMPARE(sum.ValueAt(last, summary.TotalDepreciationFld->Index()).toLongLong(), total);
        QCOMPARE(sum.ValueAt(last, summary.NetValueFld->Index()).toLongLong(), origin - total);
        // Only June 2023, the month of H4's disposal, checks the whole layout row by row.
        if (month != 18)
            continue;
        // June 2023, by hand: each department level with its subtotal, quantities counted as units.
        QStringList lines;
        for (int r = 0; r < sum.RecordCount(); ++r) {
            QStringList cells;
            // The first seven columns are department, class, quantity and four money columns;
            // columns from index 3 on are formatted as money. The grand total's quantity is 7
            // because H5 counts twice.
            for (int c = 0; c < 7; ++c) {
                const QVariant v = sum.ValueAt(r, c);
                cells << (c >= 3 ? money(v.toLongLong()) : v.toString());
            }
            lines << cells.join(u'|');
        }
        QCOMPARE(lines,
                 QStringList({u"生产部|车辆|1|7000.00|194.44|4666.64|2333.36"_s, u"生产部|设备|1|2400.00|95.83|287.49|2112.51"_s,
                              u"  一车间|设备|2|15800.00|361.39|9005.06|6794.94"_s, u"  一车间|小计|2|15800.00|361.39|9005.06|6794.94"_s,
                              u"生产部|小计|4|25200.00|651.66|13959.19|11240.81"_s, u"管理部|设备|3|15000.00|310.83|5594.94|9405.06"_s,
                              u"管理部|小计|3|15000.00|310.83|5594.94|9405.06"_s, u"合计||7|40200.00|962.49|19554.13|20645.87"_s}));
    }

    TDepreciationByYear yearly;
    for (int y = 2022; y <= 2025; ++y) {
        yearly.BuildTable(y, QString(), QString());
        const TDataSet &ds = *yearly.DataSet();
        const QHash<QString, int> rows = rowsByCode(ds);
        for (const HandAsset &h : handAssets()) {
            // The year's first month number decides the listing, so H4 appears in 2022 and 2023
            // (month 13 ≤ 18) but not in 2024.
            const int first = (y - 2022) * 12 + 1;
            QCOMPARE(rows.contains(h.Code), heldIn(h, first));
            if (!heldIn(h, first))
                continue;
            const int r = rows.value(h.Code);
            Currency year = 0;
            for (int m = 1; m <= 12; ++m) {
                QCOMPARE(ds.ValueAt(r, yearly.DepreFld(m)->Index()).toLongLong(), handMonth(h, first + m - 1));
                year += handMonth(h, first + m - 1);
            }
            QCOMPARE(ds.ValueAt(r, yearly.DepreYearFld->Index()).toLongLong(), year);
            // The accumulated figure at year end is the hand total through the year's 12th month,
            // first + 11.
            QCOMPARE(money(ds.ValueAt(r, yearly.TotalDepreciationFld->Index()).toLongLong()), money(handTotal(h, first + 11)));
        }
    }
    // Building every table must not have raised any prompt.
    QVERIFY(ledger.Prompter().Messages.isEmpty());
}

void TestMonthEnd::yearlyTableEndsWithYearEndFigures()
{
    TLedger ledger;
    // Straight line: (10,000 − 400) ÷ 60 months = 160.00 a month, first depreciated in April 2005.
    Save(Asset(QStringLiteral("Y1"), 1, QDate(2005, 3, 15), 5, 10000, 400));
    TDepreciationByYear table;
    table.BuildTable(2005, QString(), QString());
    QCOMPARE(table.TotalDepreciationFld->AsCurrency(), Yuan(9 * 160)); // December is month 9 of the life
    QCOMPARE(table.NetValueFld->AsCurrency(), Yuan(10000 - 9 * 160));

    // The shipped yearly template prints the months and the year-end figures of this table.
    TProjRep rep;
    // The template reads the table under the name "d" and the year from m_Year.
    rep.AddDataSet(QStringLiteral("d"), table.DataSet());
    rep.AddVariable(QStringLiteral("m_Year"), QStringLiteral("2005"));
    // Load takes the Id of the template row; Prepare renders it and Dump gives the text searched
    // below.
    rep.Load(Scalar(QStringLiteral("select Id from report where GrpId=10")).toInt());
    const QString dump = rep.Prepare().Dump();
    // The expected strings are 1,440.00 accumulated, 8,560.00 net and 160.00 a month, with the
    // month and year headings.
    for (const QString &shown : {QStringLiteral("12月"), QStringLiteral("年度折旧"), QStringLiteral("累计折旧"), QStringLiteral("1,440.00"),
                                 QStringLiteral("8,560.00"), QStringLiteral("160.00"), QStringLiteral("2005年度")})
        QVERIFY2(dump.contains(shown), qPrintable(shown + u'\n' + dump));
}

QTEST_MAIN(TestMonthEnd) // the report layout measures text
#include "tst_monthend.moc"
