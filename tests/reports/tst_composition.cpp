/*
 * Checks the composition summary at period 2026-06. It groups the assets found by a search on one
 * dimension and gives each group a count, an original value, a net value and the two percentage
 * shares. Each test builds a small ledger, runs summarize and reads the result back row by row
 * through rowsOf. There, null columns print as a dash and tree children are indented by two
 * spaces.
 */
#include "LedgerFixture.h"
#include "ZkTest.h"
#include "ledger/AssetWhere.h"
#include "reports/AssetSum.h"

using namespace ZkTest;
using namespace LedgerFixture;

namespace {
// Rows of the result as "name:amount:originPercent:netPercent", empty columns as "-".
QStringList rowsOf(TCustomAssetSumset &sum)
{
    QStringList out;
    TDataSet *ds = sum.DataSet();
    for (int r = 0; r < ds->RecordCount(); ++r) {
        // A null value prints as -, which tells an empty group apart from one whose share is 0.
        auto text = [&](TField *f) {
            const QVariant v = ds->ValueAt(r, f->Index());
            return v.isValid() ? v.toString() : QStringLiteral("-");
        };
        out << QStringLiteral("%1:%2:%3:%4")
                   .arg(text(sum.ItemNameFld), text(sum.AmountFld), text(sum.OriginValuePercentFld), text(sum.NetValuePercentFld));
    }
    return out;
}

double columnSum(TCustomAssetSumset &sum, TField *field)
{
    double total = 0;
    for (int r = 0; r < sum.DataSet()->RecordCount(); ++r)
        total += sum.DataSet()->ValueAt(r, field->Index()).toDouble();
    return total;
}

// The same summary and asset set are reused across calls, with SourceSet pointed at the fresh
// search each time before Summarize. With heldOnly, the Reduced filter leaves disposed assets out.
void summarize(TCustomAssetSumset &sum, TAssetsSet &assets, const QString &field, bool heldOnly = true)
{
    RAssetWhere where;
    ClearWhere(where);
    if (heldOnly)
        where.Reduced = false;
    assets.Search(where);
    sum.SourceSet = &assets;
    sum.Summarize(field, 2026, 6);
}
} // namespace

class TestComposition : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void percentRoundsHalfToEven();
    void treeAndValueDimensions_data() { AddBackendRows(); }
    void treeAndValueDimensions();
    void fullyDepreciatedGivesNoShares_data() { AddBackendRows(); }
    void fullyDepreciatedGivesNoShares();
    void noAssets();
};

void TestComposition::percentRoundsHalfToEven()
{
    // value, total, percent: 1/800 is 0.125 % exactly, a tie
    const QList<std::tuple<Currency, Currency, double>> cases = {{1, 800, 0.12}, {3, 800, 0.38}, {-1, 800, -0.12}, {1, -800, -0.12},
                                                                 {1, 3, 33.33},  {2, 3, 66.67},  {5, 5, 100.0},    {0, 7, 0.0}};
    // Ties go to the even digit: 0.125 gives 0.12 and 0.375 gives 0.38. The sign follows whichever
    // of value or total is negative.
    for (const auto &[value, total, percent] : cases)
        QCOMPARE(TCustomAssetSumset::Percent(TMoney::FromUnits(value), TMoney::FromUnits(total)), percent);
    // A field name with no known dimension throws rather than summarizing.
    QVERIFY_THROWS_EXCEPTION(EConvertError, TCustomAssetSumset::DimensionOf(QStringLiteral("Price")));
}

void TestComposition::treeAndValueDimensions()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    Node(QStringLiteral("department"), 1, QStringLiteral("01"), QStringLiteral("财务部"));
    Node(QStringLiteral("department"), 2, QStringLiteral("0101"), QStringLiteral("会计组"));
    Node(QStringLiteral("department"), 3, QStringLiteral("02"), QStringLiteral("后勤部"));
    Node(QStringLiteral("catalog"), 1, QStringLiteral("01"), QStringLiteral("设备"));
    const QDate start(2020, 1, 1);
    auto add = [&](int dept, int cata, const QString &addKind, double origin) {
        // Static, so codes keep rising across backend data rows and every call gets a new code.
        static int n = 0;
        RAsset a = Asset(QStringLiteral("C%1").arg(++n), 1, start, 10, origin, 0);
        a.UseDeptId = dept;
        a.CataId = cata;
        a.AddKind = addKind;
        return Save(a);
    };
    for (int i = 0; i < 3; ++i)
        add(1, 1, QStringLiteral("购入"), 1200);
    add(2, 1, QStringLiteral("调入"), 1200);
    add(2, 0, QString(), 2400);
    add(0, 1, QStringLiteral("购入"), 3600); // no department
    // The disposed asset sits alone in 后勤部 with a 2025 reduce date, so the held-only search leaves
    // that department empty.
    RAsset gone = Asset(QStringLiteral("GONE"), 1, start, 10, 99999, 0);
    gone.UseDeptId = 3;
    gone.Id = Save(gone);
    gone.ReduceDate = QDateTime(QDate(2025, 1, 1), QTime(0, 0));
    QVERIFY(TAssetsSet::SaveReduce(std::as_const(gone)));

    TAssetsSet assets;
    TCustomAssetSumset sum;
    // The total is 10800: 3 × 1200 in 财务部, 1200 + 2400 in 会计组 and 3600 with no department, a third
    // each. Parent rows count only their own assets, so 财务部 shows 3, not 5.
    summarize(sum, assets, QStringLiteral("UseDeptCode"));
    // 2026-06 is month 77 of a 120-month life: net value is origin x 43/120.
    QCOMPARE(rowsOf(sum), QStringList({QStringLiteral("财务部:3:33.33:33.33"), QStringLiteral("  会计组:2:33.33:33.33"),
                                       QStringLiteral("后勤部:-:0:0"), QStringLiteral("(无):1:33.33:33.33")}));
    // The cursor is expected back on the first row after summarizing.
    QCOMPARE(sum.DataSet()->RecNo(), 0);
    QCOMPARE(sum.TotalOriginValue(), Yuan(10800));
    QCOMPARE(sum.TotalNetValue(), Yuan(10800 * 43 / 120));
    QCOMPARE(sum.NetValueFld->DisplayFormat(), QStringLiteral(",0.00"));
    // The shares of a column add up to 100 up to the rounding of each row.
    QVERIFY(qAbs(columnSum(sum, sum.OriginValuePercentFld) - 100.0) <= 0.005 * sum.DataSet()->RecordCount());
    // Six held assets in all, spread over the rows.
    QCOMPARE(columnSum(sum, sum.AmountFld), 6.0);

    // 设备 holds 3600 + 1200 + 3600 = 8400 of 10800, which is 77.78 %. The uncatalogued 2400 is
    // 22.22 %.
    summarize(sum, assets, QStringLiteral("CataCode"));
    QCOMPARE(rowsOf(sum), QStringList({QStringLiteral("设备:5:77.78:77.78"), QStringLiteral("(未分类):1:22.22:22.22")}));

    // 购入 is 3600 + 3600 = 7200 (66.67 %) and 调入 is 1200 (11.11 %). The asset saved with an empty
    // AddKind falls under (无).
    summarize(sum, assets, QStringLiteral("AddKind"));
    QCOMPARE(rowsOf(sum), QStringList({QStringLiteral("购入:4:66.67:66.67"), QStringLiteral("调入:1:11.11:11.11"),
                                       QStringLiteral("(无):1:22.22:22.22")}));

    summarize(sum, assets, QStringLiteral("UseDeptCode"), false); // "不限" includes the disposed asset
    // Row 2 is 后勤部, which now counts the disposed asset.
    QCOMPARE(sum.DataSet()->ValueAt(2, sum.AmountFld->Index()).toInt(), 1);
    // No prompt may be raised along the way.
    QVERIFY(ledger.Prompter().Messages.isEmpty());
}

void TestComposition::fullyDepreciatedGivesNoShares()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    // Both lives ended before 2026, so total net value is zero. The test expects both percentage
    // columns to stay null.
    Save(Asset(QStringLiteral("OLD1"), 1, QDate(2000, 1, 1), 5, 1000, 0));
    Save(Asset(QStringLiteral("OLD2"), 2, QDate(2001, 1, 1), 3, 500, 0));
    TAssetsSet assets;
    TCustomAssetSumset sum;
    summarize(sum, assets, QStringLiteral("Name"));
    QCOMPARE(sum.TotalNetValue(), TMoney());
    QCOMPARE(rowsOf(sum), QStringList({QStringLiteral("资产OLD1:1:-:-"), QStringLiteral("资产OLD2:1:-:-")}));
    // Original value is still summed and is held in money units.
    QCOMPARE(sum.DataSet()->ValueAt(0, sum.OriginValueFld->Index()).toLongLong(), Yuan(1000).Units());
}

void TestComposition::noAssets()
{
    TLedger ledger;
    Node(QStringLiteral("catalog"), 1, QStringLiteral("01"), QStringLiteral("设备"));
    Node(QStringLiteral("catalog"), 2, QStringLiteral("0101"), QStringLiteral("电脑"));
    TAssetsSet assets;
    TCustomAssetSumset sum;
    // LayPlace has no tree, so an empty search yields no rows. Catalog codes list every node even
    // with all columns null.
    summarize(sum, assets, QStringLiteral("LayPlace"));
    QCOMPARE(sum.DataSet()->RecordCount(), 0);
    summarize(sum, assets, QStringLiteral("CataCode"));
    QCOMPARE(rowsOf(sum), QStringList({QStringLiteral("设备:-:-:-"), QStringLiteral("  电脑:-:-:-")}));
}

QTEST_GUILESS_MAIN(TestComposition)
#include "tst_composition.moc"
