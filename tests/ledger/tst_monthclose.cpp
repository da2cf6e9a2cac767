#include "LedgerFixture.h"
#include "ZkTest.h"
#include "data/RecordSet.h"
#include "ledger/AssetHistory.h"
#include "ledger/AssetWhere.h"
#include "ledger/DepreciationBook.h"
#include "ledger/DepreciationTable.h"
#include "ledger/Disposal.h"
#include "ledger/Modification.h"
#include "ledger/MonthClose.h"
#include "maintenance/LedgerCatchUp.h"

using namespace ZkTest;
using namespace LedgerFixture;
using namespace Qt::StringLiterals;

namespace {

qint64 cents(TMoney m) { return m.Units() / 100; }

// The posted amount (cents) of an asset in a month, -1 when nothing is posted.
qint64 posted(int assetId, RPeriod month, const QString &column = u"Amount"_s)
{
    const QVariant v = QueryValue(u"select %1 from depreposted where AssetId=:A and Period=:P"_s.arg(column),
                                  {DBParam(u"A"_s, assetId), DBParam(u"P"_s, month.Key())});
    return v.isNull() || !v.isValid() ? -1 : cents(TMoney::FromValue(v));
}

qint64 count(const QString &sql) { return QueryValue(sql).toLongLong(); }

// The live monthly table's amount and accumulated figure of an asset, in cents.
QPair<qint64, qint64> live(int assetId, RPeriod month)
{
    TDepreciation table;
    table.BuildTable(month.Year, month.Month, QString(), QString());
    const TDataSet *ds = table.DataSet();
    for (int r = 0; r < ds->RecordCount(); ++r)
        if (ds->ValueAt(r, table.AssetIdFld->Index()).toInt() == assetId)
            return {cents(TMoney::FromCached(ds->ValueAt(r, table.DepreciatedFld->Index()))),
                    cents(TMoney::FromCached(ds->ValueAt(r, table.TotalDepreciationFld->Index())))};
    return {-1, -1};
}

void confirmValue(int assetId, double newValue, QDate date)
{
    RAsset asset = Fetched(assetId);
    RModification change;
    change.AssetId = assetId;
    change.ModifyDate = QDateTime(date, QTime(0, 0));
    change.ModifyReason = u"增值"_s;
    change.OriginalValue1 = asset.OriginValue;
    asset.OriginValue = Yuan(newValue);
    change.OriginalValue2 = asset.OriginValue;
    QVERIFY(TModificationSet::ConfirmChange(asset, change));
}

} // namespace

class TestMonthClose : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void changesAfterACloseArePropspective_data() { AddBackendRows(); }
    void changesAfterACloseArePropspective();
    void refusedAndNothingWritten_data() { AddBackendRows(); }
    void refusedAndNothingWritten();
    void reopenRemovesTheMonthAndIsRecorded();
    void postedUnderTheDepartmentOfTheMonthsEnd();
    void anOlderLedgerGetsTheNewColumns_data() { AddBackendRows(); }
    void anOlderLedgerGetsTheNewColumns();
};

// Five assets put into use in December 2025, so January 2026 is their first
// month of depreciation. January is closed, each asset changes in February
// (an open month), February and March are closed. Worked by hand:
//   A 年限平均法 12,000 / 10 years: 100.00; 原值 → 13,190 on 5 Feb:
//     (13,190 − 100) ÷ 119 months left = 110.00 a month
//   B 年限平均法 6,000 / 5 years: 100.00; 残值 → 590: (6,000 − 590 − 100) ÷ 59 = 90.00
//   C 年限平均法 24,000 / 10 years: 200.00; life → 5 years: 23,800 ÷ 59 = 403.389… → 403.39
//   D 年限平均法 36,000 / 3 years: 1,000.00; method → 年数总和法, whose first year
//     is 18,000 (1,500.00 a month): what is left, 35,000, follows the new schedule's
//     months after January (34,500 of them): February 1,500 × 35,000 ÷ 34,500 =
//     1,521.739… → 1,521.74; March accumulates 3,043.478… → 3,043.48, so 1,521.74
//   E 双倍余额递减法 10,000 − 400 / 5 years: year 1 is 4,000.00, 333.33 a month;
//     disposed of on 20 March: March still depreciates, April nothing.
void TestMonthClose::changesAfterACloseArePropspective()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    const QDate start(2025, 12, 10);
    const int a = Save(Asset(u"A"_s, 1, start, 10, 12000, 0));
    const int b = Save(Asset(u"B"_s, 1, start, 5, 6000, 0));
    const int c = Save(Asset(u"C"_s, 1, start, 10, 24000, 0));
    const int d = Save(Asset(u"D"_s, 1, start, 3, 36000, 0));
    const int e = Save(Asset(u"E"_s, 3, start, 5, 10000, 400));
    const RPeriod jan{2026, 1}, feb{2026, 2}, mar{2026, 3}, apr{2026, 4};

    QCOMPARE(MonthClose::Close(jan), 5);
    confirmValue(a, 13190, QDate(2026, 2, 5));
    RAsset asset = Fetched(b);
    asset.EndValue = Yuan(590);
    QVERIFY(TAssetsSet::SaveAsset(asset));
    asset = Fetched(c);
    asset.UseYears = 5;
    QVERIFY(TAssetsSet::SaveAsset(asset));
    asset = Fetched(d);
    asset.MethodId = 2;
    QVERIFY(TAssetsSet::SaveAsset(asset));
    asset = Fetched(e);
    asset.ReduceDate = QDateTime(QDate(2026, 3, 20), QTime(0, 0));
    asset.ReduceWay = u"出售"_s;
    QVERIFY(Disposal::WriteDisposal(asset));
    QCOMPARE(MonthClose::Close(feb), 5);
    QCOMPARE(MonthClose::Close(mar), 5);

    const struct {
        int id;
        qint64 jan, feb, mar, apr;
    } expected[] = {{a, 10000, 11000, 11000, 11000},
                    {b, 10000, 9000, 9000, 9000},
                    {c, 20000, 40339, 40339, 40339},
                    {d, 100000, 152174, 152174, -2},
                    {e, 33333, 33333, 33333, -1}}; // -1: no longer listed
    for (const auto &x : expected) {
        const QByteArray what = QByteArray::number(x.id);
        QCOMPARE(posted(x.id, jan), x.jan);
        QCOMPARE(posted(x.id, feb), x.feb);
        QCOMPARE(posted(x.id, mar), x.mar);
        QCOMPARE(posted(x.id, mar, u"Accumulated"_s), x.jan + x.feb + x.mar);
        // The live tables agree with every posted month, and go on from the last one.
        for (const RPeriod m : {jan, feb, mar})
            QVERIFY2(live(x.id, m).first == posted(x.id, m), what);
        if (x.apr != -2)
            QVERIFY2(live(x.id, apr).first == x.apr, what + " " + QByteArray::number(live(x.id, apr).first));
    }
    // The whole posted row of A in March: the values, department and class as they stood.
    QSqlQuery row = AppDatabase().Select(
        u"select Amount, Accumulated, NetValue, OriginValue, EndValue, UseDeptId, CataId from depreposted where AssetId=%1 and Period=%2"_s
            .arg(a)
            .arg(mar.Key()));
    QVERIFY(NextRow(row));
    const auto centsAt = [&row](int column) { return cents(TMoney::FromValue(row.value(column))); };
    QCOMPARE((QList<qint64>{centsAt(0), centsAt(1), centsAt(2), centsAt(3), centsAt(4)}),
             (QList<qint64>{11000, 32000, 1319000 - 32000, 1319000, 0}));
    QVERIFY(row.value(5).toInt() == 0 && row.value(6).toInt() == 0); // A has neither department nor class
    // The card's figure (one asset, no month loaded) is the book's too.
    TAssetsSet one;
    one.Search([&] {
        RAssetWhere w;
        ClearWhere(w);
        return w;
    }());
    QVERIFY(one.DataSet()->Locate(u"Id"_s, a));
    TDepreciationBook book(AppDatabase());
    QVERIFY(one.CalcDepreciation(book, 2026, 2));
    QCOMPARE(cents(one.MonthDepreciation()), 11000);
    // D's 年数总和法 takes what is left by the end of its life: nothing is lost or added.
    QVERIFY(one.DataSet()->Locate(u"Id"_s, d));
    QCOMPARE(cents(book.At(d, one.DepreciationInput(), {2028, 12}).Total), 3600000);
}

void TestMonthClose::refusedAndNothingWritten()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    const int a = Save(Asset(u"A"_s, 1, QDate(2025, 12, 10), 10, 12000, 0));
    MonthClose::Close({2026, 1});
    MonthClose::Close({2026, 2});
    const auto state = [] {
        return QList<qint64>{count(u"select count(*) from depreposted"_s), count(u"select count(*) from monthclose"_s),
                             count(u"select count(*) from assets"_s), count(u"select count(*) from modification"_s)};
    };
    const QList<qint64> before = state();
    const struct {
        const char *what;
        std::function<void()> step;
        QString says;
    } cases[] = {
        {"close twice",
         [] {
             MonthClose::Close({2026, 2});
         },
         u"2026年2月已经结账"_s},
        {"close out of order",
         [] {
             MonthClose::Close({2026, 4});
         },
         u"下一个要结账的月份是2026年3月"_s},
        {"close a month to come",
         [] {
             MonthClose::Reopen({2026, 2});
             MonthClose::Reopen({2026, 1});
             MonthClose::Close({2099, 1});
         },
         u"还没有到"_s},
        {"reopen a month not the last",
         [] {
             MonthClose::Reopen({2026, 1});
         },
         u"只能反结账最后一个已结账的月份2026年2月"_s},
        {"add into a closed month", [] { Save(Asset(u"N"_s, 1, QDate(2026, 2, 3), 5, 100, 0)); }, u"2026年2月已结账"_s},
        {"change dated in a closed month", [a] { confirmValue(a, 15000, QDate(2026, 1, 31)); }, u"2026年1月已结账"_s},
        {"dispose in a closed month",
         [a] {
             RAsset x = Fetched(a);
             x.ReduceDate = QDateTime(QDate(2026, 2, 28), QTime(0, 0));
             Disposal::WriteDisposal(x);
         },
         u"2026年2月已结账"_s},
        {"delete a posted asset", [a] { TAssetsSet::PurgeAsset(a); }, u"不能删除"_s},
    };
    for (const auto &c : cases) {
        QString message;
        try {
            c.step();
        } catch (const EZoError &e) {
            message = e.Message();
        }
        QVERIFY2(message.contains(c.says), qPrintable(QString::fromLatin1(c.what) + u": "_s + message));
        if (QByteArray(c.what) == "close a month to come") { // the reopens went through; put them back
            MonthClose::Close({2026, 1});
            MonthClose::Close({2026, 2});
        }
        QCOMPARE(state(), before);
    }
}

void TestMonthClose::reopenRemovesTheMonthAndIsRecorded()
{
    TLedger ledger;
    const int a = Save(Asset(u"A"_s, 1, QDate(2025, 12, 10), 10, 12000, 0));
    MonthClose::Close({2026, 1});
    MonthClose::Close({2026, 2});
    MonthClose::Reopen({2026, 2});
    QCOMPARE(posted(a, {2026, 2}), -1);
    QCOMPARE(posted(a, {2026, 1}), 10000);
    const RClosedMonths closed = Periods::Closed(AppDatabase());
    QCOMPARE(closed.Last->Key(), 202601);
    QCOMPARE(closed.Start->Key(), 202601);
    QCOMPARE(count(u"select count(*) from assethistory where AssetId=0 and Kind=%1"_s.arg(int(THistoryKind::MonthReopened))), 1);
    // A change dated in the reopened month goes through now.
    confirmValue(a, 13190, QDate(2026, 2, 5));
    QCOMPARE(MonthClose::Close({2026, 2}), 1);
    QCOMPARE(posted(a, {2026, 2}), 11000);
}

// A move dated in February, entered before January is closed: January's row
// names the department the asset had at the end of January.
void TestMonthClose::postedUnderTheDepartmentOfTheMonthsEnd()
{
    TLedger ledger;
    Node(u"department"_s, 1, u"01"_s, u"财务部"_s);
    Node(u"department"_s, 2, u"02"_s, u"生产部"_s);
    RAsset a = Asset(u"A"_s, 1, QDate(2025, 12, 10), 10, 12000, 0);
    a.UseDeptId = 1;
    const int id = Save(a);
    RAsset moved = Fetched(id);
    RModification change;
    change.AssetId = id;
    change.ModifyDate = QDateTime(QDate(2026, 2, 3), QTime(0, 0));
    change.UseDept1 = u"财务部"_s;
    change.UseDept2 = u"生产部"_s;
    change.OriginalValue1 = change.OriginalValue2 = moved.OriginValue;
    moved.UseDeptId = 2;
    QVERIFY(TModificationSet::ConfirmChange(moved, change));
    MonthClose::Close({2026, 1});
    MonthClose::Close({2026, 2});
    const auto postedDepartment = [id](int period) {
        return count(u"select UseDeptId from depreposted where AssetId=%1 and Period=%2"_s.arg(id).arg(period));
    };
    QCOMPARE(postedDepartment(202601), 1);
    QCOMPARE(postedDepartment(202602), 2);
}

// A ledger closed before the posted rows carried impairment and the tax book:
// opening it adds the columns, empty, and the tables of the other books, and
// leaves every posted figure as it was.
void TestMonthClose::anOlderLedgerGetsTheNewColumns()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    const int a = Save(Asset(u"A"_s, 1, QDate(2025, 12, 10), 10, 12000, 0));
    MonthClose::Close({2026, 1});
    for (const QString &column : {u"Impairment"_s, u"TaxAmount"_s, u"TaxAccumulated"_s})
        AppDatabase().Execute(u"alter table depreposted drop column %1"_s.arg(column));
    for (const QString &table : {u"assetbook"_s, u"workload"_s, u"impairment"_s})
        AppDatabase().Execute(u"drop table %1"_s.arg(table));

    LedgerCatchUp::AfterConnect(AppDatabase());
    QCOMPARE(posted(a, {2026, 1}), 10000);
    QCOMPARE(posted(a, {2026, 1}, u"Accumulated"_s), 10000);
    QCOMPARE(count(u"select count(*) from depreposted where Impairment is null and TaxAmount is null and TaxAccumulated is null"_s), 1);
    QCOMPARE(count(u"select count(*) from assetbook"_s) + count(u"select count(*) from workload"_s) +
                 count(u"select count(*) from impairment"_s),
             0);
    LedgerCatchUp::AfterConnect(AppDatabase()); // once there, left alone
    QCOMPARE(posted(a, {2026, 1}), 10000);
}

QTEST_GUILESS_MAIN(TestMonthClose)
#include "tst_monthclose.moc"
