#include "LedgerFixture.h"
#include "ZkTest.h"
#include "ledger/AssetBulkInsert.h"
#include "ledger/AssetHistory.h"
#include "ledger/Disposal.h"
#include "ledger/Repair.h"
#include "maintenance/LedgerCatchUp.h"

using namespace ZkTest;
using namespace LedgerFixture;
using namespace Qt::StringLiterals;

namespace {
int historyOf(int assetId) { return Scalar(u"select count(*) from assethistory where AssetId=%1"_s.arg(assetId)).toInt(); }
int counted(const QString &table) { return Scalar(u"select LastId from idcounter where TableName='%1'"_s.arg(table)).toInt(); }
} // namespace

// Keys of deleted records are never handed out again: a new asset never shows the
// history, repairs or photos of a deleted one as its own.
class TestAssetKeys : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void deletedKeysAreNotReused_data() { AddBackendRows(); }
    void deletedKeysAreNotReused();
    void olderLedgerCountsFromEveryRowThatNamesAKey_data() { AddBackendRows(); }
    void olderLedgerCountsFromEveryRowThatNamesAKey();
    void clearingTheRegisterTakesItsHistory_data() { AddBackendRows(); }
    void clearingTheRegisterTakesItsHistory();
};

void TestAssetKeys::deletedKeysAreNotReused()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    const int a1 = Save(Asset(u"A1"_s, 1, QDate(2020, 1, 1), 5, 100, 5));
    const int a2 = Save(Asset(u"A2"_s, 1, QDate(2020, 1, 1), 5, 100, 5));
    RRepair r = RRepair::ForAsset([&] {
        RAsset a;
        a.Id = a2;
        TAssetsSet::FetchAsset(a, 1);
        return a;
    }());
    QVERIFY(TRepairSet::SaveRepair(r));
    const int repair = r.Id;
    QVERIFY(TAssetsSet::PurgeAsset(a2)); // the newest asset and its only repair
    QCOMPARE(historyOf(a2), 3);          // added, repair added, deleted: kept as the audit trail

    const int a3 = Save(Asset(u"A3"_s, 1, QDate(2020, 1, 1), 5, 100, 5));
    QCOMPARE(a3, a2 + 1);
    QCOMPARE(historyOf(a3), 1);
    RRepair again = RRepair::ForAsset([&] {
        RAsset a;
        a.Id = a3;
        TAssetsSet::FetchAsset(a, 1);
        return a;
    }());
    QVERIFY(TRepairSet::SaveRepair(again));
    QCOMPARE(again.Id, repair + 1);

    // The bulk insert of an import takes keys the same way and leaves them counted.
    QVERIFY(TAssetsSet::PurgeAsset(a3));
    QList<RAsset> bulk = {Asset(u"B1"_s, 1, QDate(2020, 1, 1), 5, 100, 5), Asset(u"B2"_s, 1, QDate(2020, 1, 1), 5, 100, 5)};
    AssetBulkInsert::Insert(bulk);
    QCOMPARE(bulk[0].Id, a3 + 1);
    QCOMPARE(historyOf(bulk[0].Id), 1);
    QVERIFY(TAssetsSet::PurgeAsset(bulk[1].Id));
    const int history = Scalar(u"select max(Id) from assethistory"_s).toInt();
    AppDatabase().Execute(u"delete from assethistory where Id=%1"_s.arg(history)); // the newest history row gone too
    QCOMPARE(Save(Asset(u"A4"_s, 1, QDate(2020, 1, 1), 5, 100, 5)), bulk[1].Id + 1);
    QCOMPARE(Scalar(u"select max(Id) from assethistory"_s).toInt(), history + 1);
    QVERIFY(a1 < a2);
}

// A ledger of an earlier version had no counter: its catch-up counts from the largest key
// of each table and from every row that still names a deleted asset, and changes no key.
void TestAssetKeys::olderLedgerCountsFromEveryRowThatNamesAKey()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    TDatabase &db = AppDatabase();
    db.Execute(u"drop table idcounter"_s);
    db.Execute(u"insert into assets (Id, Code) values (5, 'A5')"_s);
    db.Execute(u"insert into assethistory (Id, AssetId, Kind) values (3, 9, 3)"_s); // asset 9 was deleted
    db.Execute(u"insert into repair (Id, AssetId) values (7, 12)"_s);               // an orphan repair of asset 12
    db.Execute(u"insert into catalog (Id, Code, Name) values (2, '01', 'x')"_s);
    db.Execute(u"update assets set CataId=4 where Id=5"_s); // a class that was deleted
    LedgerCatchUp::AfterConnect(db);
    LedgerCatchUp::AfterConnect(db); // a second start finds it
    QCOMPARE(counted(u"assets"_s), 12);
    QCOMPARE(counted(u"catalog"_s), 4);
    QCOMPARE(counted(u"repair"_s), 7);
    QCOMPARE(Scalar(u"select Id from assets"_s).toInt(), 5);
    const int id = Save(Asset(u"A6"_s, 1, QDate(2020, 1, 1), 5, 100, 5));
    QCOMPARE(id, 13);
    QCOMPARE(historyOf(9), 1);
    QCOMPARE(historyOf(id), 1);
}

void TestAssetKeys::clearingTheRegisterTakesItsHistory()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    const int a1 = Save(Asset(u"A1"_s, 1, QDate(2020, 1, 1), 5, 100, 5));
    Save(Asset(u"A2"_s, 1, QDate(2020, 1, 1), 5, 100, 5));
    AssetHistory::Record(0, THistoryKind::Cleared, u"部门表"_s);
    QVERIFY(Disposal::ClearData({true, false, false}));
    QCOMPARE(Scalar(u"select count(*) from assets"_s).toInt(), 0);
    QCOMPARE(Scalar(u"select count(*) from assethistory where AssetId<>0"_s).toInt(), 0);
    QCOMPARE(Scalar(u"select count(*) from assethistory where AssetId=0"_s).toInt(), 2); // the ledger's own entries stay
    const int fresh = Save(Asset(u"A1"_s, 1, QDate(2020, 1, 1), 5, 100, 5));
    QVERIFY(fresh > a1 + 1);
    QCOMPARE(historyOf(fresh), 1);
}

QTEST_GUILESS_MAIN(TestAssetKeys)
#include "tst_assetkeys.moc"
