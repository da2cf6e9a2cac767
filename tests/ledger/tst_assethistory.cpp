/*
 * Checks the asset history log. Record writes an entry with the current operator and the server
 * time, and OpenFor lists one asset's entries newest first. EnsureTable recreates the table in an
 * older ledger and can be called again, and DescribeEdit lists changed fields. An entry written in
 * a transaction that is never committed disappears with it.
 */
#include "LedgerFixture.h"
#include "ZkTest.h"
#include "app/Operator.h"
#include "ledger/AssetHistory.h"

using namespace ZkTest;
using namespace LedgerFixture;
using namespace Qt::StringLiterals;

class TestAssetHistory : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recordAndList_data() { AddBackendRows(); }
    void recordAndList();
    void rolledBackWriteLeavesNoEntry();
    void olderLedgerGetsTable_data() { AddBackendRows(); }
    void olderLedgerGetsTable();
    void describeEdit();
};

void TestAssetHistory::recordAndList()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    CurrentOperator().LoginId = u"张会计"_s;
    AssetHistory::Record(5, THistoryKind::Disposed, u"报废"_s);
    // With no details argument the entry is written without details.
    AssetHistory::Record(5, THistoryKind::DisposalUndone);
    AssetHistory::Record(6, THistoryKind::Added);

    TAssetHistorySet set;
    set.OpenFor(5);
    // Only asset 5's two entries are listed; asset 6's entry is left out.
    QCOMPARE(set.DataSet()->RecordCount(), 2);
    set.DataSet()->First(); // newest first
    QCOMPARE(set.KindTextFld->AsString(), u"撤消减少"_s);
    set.DataSet()->Next();
    QCOMPARE(set.KindFld->AsInteger(), int(THistoryKind::Disposed));
    QCOMPARE(set.OperatorFld->AsString(), u"张会计"_s);
    QCOMPARE(set.DetailsFld->AsString(), u"报废"_s);
    // The time comes from the database server, so it is compared with ServerNow, within a minute.
    QVERIFY(qAbs(set.TimeFld->AsDateTime().secsTo(AppDatabase().ServerNow())) < 60);
}

void TestAssetHistory::rolledBackWriteLeavesNoEntry()
{
    TLedger ledger;
    {
        // work goes out of scope without a commit, so the history insert is rolled back.
        TTransaction work(AppDatabase());
        AssetHistory::Record(1, THistoryKind::Edited);
    }
    QCOMPARE(Scalar(u"select count(*) from assethistory"_s).toInt(), 0);
}

void TestAssetHistory::olderLedgerGetsTable()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    AppDatabase().Execute(u"drop table assethistory"_s);
    AssetHistory::EnsureTable(AppDatabase());
    AssetHistory::EnsureTable(AppDatabase()); // a second open finds it
    AssetHistory::Record(1, THistoryKind::Cleared);
    QCOMPARE(Scalar(u"select count(*) from assethistory"_s).toInt(), 1);
}

void TestAssetHistory::describeEdit()
{
    TLedger ledger;
    RAsset before = Asset(u"A1"_s, 1, QDate(2020, 1, 1), 5, 1000, 50);
    before.LayPlace = u"一楼"_s;
    RAsset after = before;
    QCOMPARE(AssetHistory::DescribeEdit(before, after), QString());
    after.OriginValue = Yuan(1200);
    after.LayPlace = u"二楼"_s;
    // Only changed fields appear, as old → new joined by semicolons, with money shown with
    // thousands separators and two decimals.
    QCOMPARE(AssetHistory::DescribeEdit(before, after), u"存放地点: 一楼 → 二楼; 原值: 1,000.00 → 1,200.00"_s);
}

QTEST_GUILESS_MAIN(TestAssetHistory)
#include "tst_assethistory.moc"
