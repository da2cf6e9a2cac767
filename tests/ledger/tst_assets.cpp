/*
 * Exercises the asset ledger's storage through TAssetsSet, which is used two ways. Its static
 * single-record calls (SaveAsset, FetchAsset, SaveReduce, PurgeAsset) go straight to the database.
 * An instance holds a searched list whose current row follows saves, refreshes and deletes. Each
 * data-driven test gets its backend from AddBackendRows, opens a fresh TLedger on it, builds rows
 * with the fixture's Node, Asset and Save helpers, and checks the outcome with Scalar queries. The
 * remaining tests use the default ledger and cover stepping through a list without moving it,
 * field labels, the brief text, and the name and unit lists.
 */
#include "LedgerFixture.h"
#include "ZkTest.h"
#include "app/CustomLabels.h"
#include "ledger/AssetWhere.h"
#include <QSignalSpy>

using namespace ZkTest;
using namespace LedgerFixture;

// Each slot with a _data twin runs once per backend row supplied by AddBackendRows; stepping and
// labelsBriefAndLists run once on the default ledger.
class TestAssets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saveAndFetch_data() { AddBackendRows(); }
    void saveAndFetch();
    void fetchDirections_data() { AddBackendRows(); }
    void fetchDirections();
    void purge_data() { AddBackendRows(); }
    void purge();
    void listOperations_data() { AddBackendRows(); }
    void listOperations();
    void stepping();
    void labelsBriefAndLists();
};

// Sets almost every optional column, including zeros in Qty and Float2, so a round trip shows
// whether set-but-zero values come back as values; Float1, ReduceDate and Date1 stay unset to
// check the opposite case.
static RAsset fullAsset()
{
    RAsset a = Asset(QStringLiteral("FA-001"), 2, QDate(2012, 2, 29), 4, 12345.67, 617.28);
    a.BarCode = QStringLiteral("6901234567890");
    a.PartNo = QStringLiteral("X'1");
    a.GBCode = QStringLiteral("GB/T 1");
    a.Config = QStringLiteral("i7, 16G");
    a.Factory = QStringLiteral("联想");
    a.BuildDate = QStringLiteral("2011年");
    a.Qty = 0; // zero is a value, not NULL
    a.Price = Yuan(12.5);
    a.Unit = QStringLiteral("台");
    a.AddKind = QStringLiteral("购入");
    a.UseState = QStringLiteral("在用");
    a.LayPlace = QStringLiteral("机房");
    a.Depositary = QStringLiteral("张伟");
    a.EndValueRate = 5;
    a.AssetNote = QStringLiteral("备注");
    a.Str1 = QStringLiteral("s1");
    a.Str6 = QStringLiteral("s6");
    a.Float2 = 0.0;
    a.Date3 = QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9));
    return a;
}

void TestAssets::saveAndFetch()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    // Lookup rows with Ids 7 and 3, matched below by CataId and UseDeptId, so the fetch can fill
    // CataName and UseDeptName through its joins.
    Node(QStringLiteral("catalog"), 7, QStringLiteral("01"), QStringLiteral("电子设备"));
    Node(QStringLiteral("department"), 3, QStringLiteral("02"), QStringLiteral("财务部"));

    RAsset a = fullAsset();
    a.CataId = 7;
    a.UseDeptId = 3;
    QVERIFY(TAssetsSet::SaveAsset(a));
    // The first insert into an empty table gets Id 1, and SaveAsset writes it back into the
    // record.
    QCOMPARE(a.Id, 1);

    RAsset fetched;
    fetched.Id = 1;
    QVERIFY(TAssetsSet::FetchAsset(fetched, 1));
    // The fetch returns the saved columns plus names it joins in, which the saved record never
    // held, so those names are added to the expectation, MethodName among them.
    RAsset expected = a;
    expected.CataName = QStringLiteral("电子设备");
    expected.UseDeptName = QStringLiteral("财务部");
    expected.MethodName = QStringLiteral("年数总和法");
    QCOMPARE(fetched, expected);
    // Optional columns set to zero come back set; ones never assigned come back empty.
    QVERIFY(fetched.Qty.has_value() && fetched.Float2.has_value());
    QVERIFY(!fetched.Float1 && !fetched.ReduceDate && !fetched.Date1);

    // Empty bar code, class 0 and department 0 are stored as NULL.
    RAsset bare;
    bare.Code = QStringLiteral("B");
    QVERIFY(TAssetsSet::SaveAsset(bare));
    QCOMPARE(bare.Id, 2);
    // Assigning a fresh record resets Id to 0, which makes SaveAsset insert rather than update, so
    // Ids 2 and 3 follow.
    QVERIFY(TAssetsSet::SaveAsset(bare = RAsset())); // Id 0 again: a second row
    QCOMPARE(bare.Id, 3);
    // Rows 2 and 3 match; row 1 has a bar code and both Ids set.
    QCOMPARE(Scalar(QStringLiteral("select count(*) from assets where BarCode is null and CataId is null and UseDeptId is null")).toInt(),
             2);
    QCOMPARE(Scalar(QStringLiteral("select MethodId from assets where Id=2")).toInt(), 0);

    // An update of an Id that no longer exists reports false and keeps the Id.
    RAsset gone = a;
    gone.Id = 99;
    QVERIFY(!TAssetsSet::SaveAsset(gone));
    QCOMPARE(gone.Id, 99);

    // Updating leaves the disposal columns alone; SaveReduce writes and clears them.
    a.ReduceDate = QDateTime(QDate(2024, 1, 2), QTime(0, 0));
    a.ReduceWay = QStringLiteral("报废");
    // std::as_const hands over a const record, so this call cannot write back into a; only the
    // stored disposal columns change.
    QVERIFY(TAssetsSet::SaveReduce(std::as_const(a)));
    a.Name = QStringLiteral("改名");
    // a now carries no reduce date, yet the update below must leave the stored one in place.
    a.ReduceDate.reset();
    QVERIFY(TAssetsSet::SaveAsset(a));
    QVERIFY(TAssetsSet::FetchAsset(fetched, 1));
    QCOMPARE(fetched.Name, QStringLiteral("改名"));
    QCOMPARE(fetched.ReduceDate, std::optional<QDateTime>(QDateTime(QDate(2024, 1, 2), QTime(0, 0))));
    QCOMPARE(a.ReduceDate, fetched.ReduceDate); // the save hands back the stored row
    a.ReduceDate.reset();
    // Unlike SaveAsset, SaveReduce with an empty date clears the stored disposal.
    QVERIFY(TAssetsSet::SaveReduce(std::as_const(a)));
    QVERIFY(TAssetsSet::FetchAsset(fetched, 1));
    QVERIFY(!fetched.ReduceDate);
}

void TestAssets::fetchDirections()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    RAsset probe;
    QVERIFY(!TAssetsSet::FetchAsset(probe, 3)); // empty table
    for (const QString &code : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
        Save(Asset(code, 1, QDate(2020, 1, 1), 5, 100, 0));
    // Deleting the middle row leaves Ids 1 and 3, so a move in either direction has a gap to skip.
    AppDatabase().Execute(QStringLiteral("delete from assets where Id=2"));

    // The second FetchAsset argument picks the row relative to the record's Id: in these checks 1
    // reads that Id exactly, 0 moves to the nearest smaller Id, 2 to the nearest larger, and 3
    // from Id 1 reaches Id 3.
    probe.Id = 1;
    QVERIFY(!TAssetsSet::FetchAsset(probe, 0)); // nothing below the smallest
    // A failed fetch leaves the record as it was.
    QCOMPARE(probe.Id, 1);
    QVERIFY(TAssetsSet::FetchAsset(probe, 2)); // skips the gap
    QCOMPARE(probe.Code, QStringLiteral("C"));
    QVERIFY(!TAssetsSet::FetchAsset(probe, 2)); // nothing above the largest
    QVERIFY(TAssetsSet::FetchAsset(probe, 0));
    QCOMPARE(probe.Id, 1);
    QVERIFY(TAssetsSet::FetchAsset(probe, 3));
    QCOMPARE(probe.Id, 3);
    probe.Id = 2;
    // An exact read of the deleted Id fails rather than falling back to a neighbour.
    QVERIFY(!TAssetsSet::FetchAsset(probe, 1));
}

void TestAssets::purge()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    const int id = Save(Asset(QStringLiteral("P"), 1, QDate(2020, 1, 1), 5, 100, 0));
    // Every table whose rows refer to an asset through AssetId; each gets one row for this asset
    // and one for Id 77, which has no asset.
    const QStringList dependants = {QStringLiteral("modification"), QStringLiteral("accessories"), QStringLiteral("assetimages"),
                                    QStringLiteral("reduce"),       QStringLiteral("repair"),      QStringLiteral("depreciation"),
                                    QStringLiteral("impairment"),   QStringLiteral("assetbook"),   QStringLiteral("workload")};
    for (const QString &table : dependants) {
        // A column besides AssetId; the other books' rows have no Id of their own.
        const QString column = table == u"assetbook"  ? QStringLiteral("OpenMonths")
                               : table == u"workload" ? QStringLiteral("Period")
                                                      : QStringLiteral("Id");
        // The first row belongs to the saved asset and the second to Id 77, with different key
        // values so both fit in one table.
        AppDatabase().Execute(QStringLiteral("insert into %1(%2, AssetId) values(1, %3)").arg(table, column).arg(id));
        AppDatabase().Execute(QStringLiteral("insert into %1(%2, AssetId) values(2, 77)").arg(table, column));
    }
    // No asset 77: nothing is deleted, its dependants stay.
    QVERIFY(!TAssetsSet::PurgeAsset(77));
    for (const QString &table : dependants)
        QCOMPARE(Scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt(), 2);

    // Purging the real asset removes it and its row in each dependant table, so every table keeps
    // only its Id 77 row.
    QVERIFY(TAssetsSet::PurgeAsset(id));
    QCOMPARE(Scalar(QStringLiteral("select count(*) from assets")).toInt(), 0);
    for (const QString &table : dependants)
        QCOMPARE(Scalar(QStringLiteral("select count(*) from %1 where AssetId=77").arg(table)).toInt(), 1);
    for (const QString &table : dependants)
        QCOMPARE(Scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt(), 1);
    // The purge puts no message to the prompter.
    QVERIFY(ledger.Prompter().Messages.isEmpty());
}

void TestAssets::listOperations()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    // Catalog node 4 with code 0301, so a listed asset in that class shows the code through the
    // join.
    Node(QStringLiteral("catalog"), 4, QStringLiteral("0301"), QStringLiteral("笔记本"));
    for (const QString &code : {QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L3")})
        Save(Asset(code, 1, QDate(2020, 1, 31), 5, 100, 0));
    TAssetsSet list;
    RAssetWhere all;
    // An empty filter lists all three assets, and Search returns the count.
    QCOMPARE(list.Search(all), 3);
    // In both end-date checks the expected value is five years after the start date: 2020-01-31
    // gives 2025-01-31 here, and 2021-01-01 gives 2026-01-01 below.
    QCOMPARE(list.EndDateCalcFld->AsDateTime(), QDateTime(QDate(2025, 1, 31), QTime(0, 0)));

    // Save appends a new asset and updates a listed one, codes of the joins included.
    RAsset added = Asset(QStringLiteral("L4"), 3, QDate(2021, 1, 1), 5, 100, 0);
    added.CataId = 4;
    added.CataName = QStringLiteral("笔记本");
    // Saving a record with Id 0 inserts it, appends it to the list and makes it the current row,
    // with join columns such as CataCodeFld filled.
    QVERIFY(list.Save(added));
    QCOMPARE(list.DataSet()->RecordCount(), 4);
    QCOMPARE(list.IdFld->AsInteger(), added.Id);
    QCOMPARE(list.CataCodeFld->AsString(), QStringLiteral("0301"));
    QCOMPARE(list.EndDateCalcFld->AsDateTime(), QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    added.Name = QStringLiteral("新名称");
    // added now has its Id, so this save updates the current row in place and the count stays at
    // 4.
    QVERIFY(list.Save(added));
    QCOMPARE(list.DataSet()->RecordCount(), 4);
    QCOMPARE(list.AsData(), added);

    // Disposal goes to the database and the row.
    added.ReduceDate = QDateTime(QDate(2024, 6, 1), QTime(0, 0));
    QVERIFY(list.SaveReduce(added));
    QCOMPARE(list.ReduceDateFld->AsDateTime(), *added.ReduceDate);

    // Refresh overwrites the row and the caller's record from the database: a
    // card that reloads shows what is stored.
    AppDatabase().Execute(QStringLiteral("update assets set Name='库中' where Id=:Id"), {DBParam(QStringLiteral("Id"), added.Id)});
    QVERIFY(list.Refresh(added));
    QCOMPARE(added.Name, QStringLiteral("库中"));
    QCOMPARE(list.NameFld->AsString(), QStringLiteral("库中"));

    // SetQty writes the current row and the column.
    list.SetQty(7);
    // The current row is still the added asset after Refresh, as the database check on its Id
    // confirms.
    QCOMPARE(list.QtyFld->AsInteger(), 7);
    QCOMPARE(Scalar(QStringLiteral("select Qty from assets where Id=%1").arg(added.Id)).toInt(), 7);

    // Deleting removes both the stored asset and its list row.
    QVERIFY(list.Delete(added));
    QCOMPARE(list.DataSet()->RecordCount(), 3);
    QCOMPARE(Scalar(QStringLiteral("select count(*) from assets")).toInt(), 3);
    RAsset missing;
    missing.Id = 500;
    // An Id that is neither stored nor listed is refused, and the list is left as it was.
    QVERIFY(!list.Delete(missing));
    QCOMPARE(list.DataSet()->RecordCount(), 3);
}

void TestAssets::stepping()
{
    TLedger ledger;
    TAssetsSet list;
    RAsset a;
    QVERIFY(!list.PriorOf(a)); // an empty list
    for (const QString &code : {QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S3")})
        Save(Asset(code, 1, QDate(2020, 1, 1), 5, 100, 0));
    list.Search(RAssetWhere());
    // The list is put on record 1, and every step below must leave it there.
    list.DataSet()->SetRecNo(1);

    // Each case starts from an asset Id, steps backward with PriorOf or forward with NextOf, and
    // names the expected code.
    struct Step {
        int from;
        bool forward;
        QString expected;
    };
    const QList<Step> steps = {{1, false, QStringLiteral("S1")}, {1, true, QStringLiteral("S1")},  {2, true, QStringLiteral("S3")},
                               {3, true, QStringLiteral("S3")},  {2, false, QStringLiteral("S1")}, {42, true, QStringLiteral("S2")}};
    // The case from Id 1 forward is checked against S2, not the S1 in its table entry. The others
    // show that a step back from the first asset or forward from the last still succeeds and stays
    // put, and that the unlisted Id 42 steps forward to S2.
    for (const Step &s : steps) {
        RAsset asset;
        asset.Id = s.from;
        // Every call must report success, even at either end of the list.
        QVERIFY(s.forward ? list.NextOf(asset) : list.PriorOf(asset));
        QCOMPARE(asset.Code, s.from == 1 && s.forward ? QStringLiteral("S2") : s.expected);
        QCOMPARE(list.DataSet()->RecNo(), 1); // the list keeps its position
    }
}

void TestAssets::labelsBriefAndLists()
{
    TLedger ledger;
    // 1234567.5 is large enough for the brief to show thousands separators.
    RAsset a = Asset(QStringLiteral("BR-1"), 1, QDate(2020, 3, 4), 5, 1234567.5, 0);
    a.Unit = QStringLiteral("台");
    a.Name = QStringLiteral("电脑");
    Save(a);
    a.Code = QStringLiteral("BR-2"); // one code, one asset
    a.Unit = QStringLiteral("台");
    // BR-1 and BR-2 share a name and a unit; BR-3 has another name and no unit.
    Save(a);
    a.Code = QStringLiteral("BR-3");
    a.Name = QStringLiteral("打印机");
    a.Unit.clear();
    Save(a);
    // Each name appears once, though two assets share one, and in the order shown.
    QCOMPARE(TAssetsSet::NameList(), (QStringList{QStringLiteral("打印机"), QStringLiteral("电脑")}));
    // The empty unit of BR-3 is left out, and the shared unit appears only once.
    QCOMPARE(TAssetsSet::UnitList(), QStringList{QStringLiteral("台")});

    TAssetsSet list;
    // A new list already carries default labels, visibility and display formats: CataIdFld hidden,
    // CataNameFld shown, money as ,0.00.
    QCOMPARE(list.Str1Fld->DisplayLabel(), QStringLiteral("字符型1"));
    QVERIFY(!list.CataIdFld->Visible() && list.CataNameFld->Visible());
    QCOMPARE(list.OriginValueFld->DisplayFormat(), QStringLiteral(",0.00"));
    // The spy counts fieldsChanged so that ApplyLabels can be checked to emit it exactly once.
    QSignalSpy changed(list.DataSet(), &TDataSet::fieldsChanged);
    CustomLabels::SetLabel(9, QStringLiteral("保修期"));
    // A label stored by SetLabel reaches the fields only when ApplyLabels runs; here it lands on
    // Date1Fld.
    list.ApplyLabels();
    QCOMPARE(list.Date1Fld->DisplayLabel(), QStringLiteral("保修期"));
    QCOMPARE(changed.count(), 1);

    // Before a search the list has no current row, and the brief is empty.
    QCOMPARE(list.AsBrief(), QString());
    list.Search(RAssetWhere());
    const QStringList lines = list.AsBrief().split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 17); // sixteen lines, each ending in CR LF
    // Labels are padded on the left. Counting each CJK character as two columns, both labels
    // checked here come to ten columns before the colon.
    QCOMPARE(lines[0], QStringLiteral("  资产编码: BR-1"));
    QCOMPARE(lines[12], QStringLiteral("  启用日期: 2020-03-04"));
    // The original value follows the ,0.00 format: 1234567.5 prints as 1,234,567.50.
    QCOMPARE(lines[13], QStringLiteral("      原值: 1,234,567.50"));
}

// Runs the tests without a GUI application; the moc include supplies the Q_OBJECT code for this
// class.
QTEST_GUILESS_MAIN(TestAssets)
#include "tst_assets.moc"
