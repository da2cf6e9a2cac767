/*
 * Tests the writes that belong to an asset card: accessories, photos, the history log each write
 * adds to, the check that refuses a save from a stale copy, picture decoding by extension, and the
 * default card print templates. Helpers in the anonymous namespace build a small JPEG in memory,
 * save one asset to work on, and read its history back as kind, operator and details, newest
 * first. Most tests run once per backend from AddBackendRows and set the current operator's login
 * before writing, so history entries can be matched to it. Failed writes are checked to leave
 * neither a row nor a history entry.
 */
#include "LedgerFixture.h"
#include "ZkTest.h"
#include "app/Operator.h"
#include "data/Exceptions.h"
#include "ledger/Accessories.h"
#include "ledger/AssetCardData.h"
#include "ledger/AssetHistory.h"
#include "ledger/AssetImages.h"
#include "ledger/EditConflict.h"
#include "ledger/Modification.h"
#include <QBuffer>
#include <QImage>
#include <QRegularExpression>

using namespace ZkTest;
using namespace LedgerFixture;
using namespace Qt::StringLiterals;

namespace {
// Encodes a solid-colour picture of the given size as JPEG bytes in memory, 40 by 30 by default,
// so photo tests can compare sizes after decoding.
QByteArray jpegBytes(int w = 40, int h = 30)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

struct TEntry {
    int kind;
    QString op, details;
};

// Opens the history of one asset and copies every row in the set's order; the tests treat entry 0
// as the newest.
QList<TEntry> entriesOf(int assetId)
{
    TAssetHistorySet h;
    h.OpenFor(assetId);
    QList<TEntry> found;
    TDataSet *ds = h.DataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
        found.append({h.KindFld->AsInteger(), h.OperatorFld->AsString(), h.DetailsFld->AsString()});
    return found;
}

// Row count of a table; the name is pasted into the SQL, and every caller in this file passes a
// fixed table name.
int count(const QString &table) { return Scalar(u"select count(*) from "_s + table).toInt(); }

// Saves one asset to build on and throws EZoError if the save fails, so a test stops before its
// checks; the save also writes the asset's first history entry.
RAsset storedAsset()
{
    RAsset a = Asset(u"FA-7"_s, 0, QDate(2020, 1, 1), 5, 1000, 50);
    a.Name = u"电脑"_s;
    a.LayPlace = u"一楼"_s;
    if (!TAssetsSet::SaveAsset(a))
        throw EZoError(u"no asset"_s);
    return a;
}
} // namespace

class TestCardStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void accessories_data() { AddBackendRows(); }
    void accessories();
    void photos_data() { AddBackendRows(); }
    void photos();
    void assetHistory_data() { AddBackendRows(); }
    void assetHistory();
    void failingWritesLeaveNoEntry_data() { AddBackendRows(); }
    void failingWritesLeaveNoEntry();
    void anotherOperatorsEditIsNotOverwritten_data() { AddBackendRows(); }
    void anotherOperatorsEditIsNotOverwritten();
    void pictureFormats();
    void cardTemplatesNameOnlyHandedFields_data();
    void cardTemplatesNameOnlyHandedFields();
};

void TestCardStore::accessories()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    // The operator's login is recorded on each history entry written after this.
    CurrentOperator().LoginId = u"kim"_s;
    const RAsset asset = storedAsset();
    TAccessoriesSet list;
    list.LoadForAsset(asset.Id);

    RAccessory a;
    a.AssetId = asset.Id;
    a.ProductName = u"键盘"_s;
    a.PartNo = u"K'1"_s;
    a.Unit = u"个"_s;
    a.Qty = 2;
    a.Remark = u"备用"_s; // amount left empty: stays NULL
    QVERIFY(list.SaveAndRefresh(a));
    QCOMPARE(a.Id, 1); // the first in an empty table
    QCOMPARE(list.DataSet()->RecordCount(), 1);

    a.Fund = Yuan(12.5);
    a.Qty.reset();
    QVERIFY(list.SaveAndRefresh(a)); // an update: no new row, no history entry
    QCOMPARE(list.DataSet()->RecordCount(), 1);
    TAccessoriesSet reread;
    reread.LoadForAsset(asset.Id);
    RAccessory back;
    reread.ReadCurrent(back);
    // A fresh set reads the update back: the fund now set and Qty empty again.
    QCOMPARE(back, a);

    QVERIFY(list.DeleteAndRefresh(a.Id));
    QCOMPARE(list.DataSet()->RecordCount(), 0);
    QCOMPARE(count(u"accessories"_s), 0);
    // A second delete of the same Id finds no row and reports false.
    QVERIFY(!TAccessoriesSet::DeleteAccessory(a.Id));

    const QList<TEntry> h = entriesOf(asset.Id); // newest first
    // The asset's addition, the accessory's addition and its removal; the update in between wrote
    // no entry.
    QCOMPARE(h.size(), 3);
    QCOMPARE(h[0].kind, int(THistoryKind::AccessoryRemoved));
    QCOMPARE(h[1].kind, int(THistoryKind::AccessoryAdded));
    QCOMPARE(h[1].op, u"kim"_s);
    // An accessory entry's details join its product name and part number with a space.
    QCOMPARE(h[1].details, u"键盘 K'1"_s);
    QCOMPARE(h[2].kind, int(THistoryKind::Added));
}

void TestCardStore::photos()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    CurrentOperator().LoginId = u"lee"_s;
    const RAsset asset = storedAsset();
    TAssetImageSet set;
    set.LoadForAsset(asset.Id);
    const QByteArray jpeg = jpegBytes();
    // The first photo in an empty table gets Id 1.
    const int id = set.AddPhoto(asset.Id, u".jpg"_s, jpeg, u"正面"_s);
    QCOMPARE(id, 1);

    // Read back from the database: the same bytes, a decodable picture.
    TAssetImageSet reread;
    reread.LoadForAsset(asset.Id);
    QCOMPARE(reread.DataSet()->RecordCount(), 1);
    QCOMPARE(reread.PhotoFld->AsBytes(), jpeg);
    // Photo() decodes the stored bytes, giving back the 40 by 30 picture.
    QCOMPARE(reread.Photo().size(), QSize(40, 30));

    QVERIFY(set.RenamePhoto(id, u"侧面"_s));
    // Renaming an Id that does not exist reports false.
    QVERIFY(!set.RenamePhoto(99, u"x"_s));
    QCOMPARE(Scalar(u"select Subject from assetimages where Id=1"_s).toString(), u"侧面"_s);

    // Writing no picture clears the bytes and keeps the stored extension.
    QVERIFY(set.WritePhoto(id, u".png"_s, QByteArray()));
    QVERIFY(Scalar(u"select Photo from assetimages where Id=1"_s).isNull());
    QCOMPARE(Scalar(u"select Ext from assetimages where Id=1"_s).toString(), u".jpg"_s);
    // Writing to an unknown photo Id reports false.
    QVERIFY(!set.WritePhoto(42, u".jpg"_s, jpeg));

    set.DeletePhoto(id);
    QCOMPARE(count(u"assetimages"_s), 0);
    QCOMPARE(set.DataSet()->RecordCount(), 0);

    const QList<TEntry> h = entriesOf(asset.Id);
    // The rename and the write added no entries: there are only the asset's addition, the photo's
    // addition and its removal, which carries the subject the photo had at that moment.
    QCOMPARE(h.size(), 3);
    QCOMPARE(h[0].kind, int(THistoryKind::PhotoRemoved));
    QCOMPARE(h[0].details, u"侧面"_s);
    QCOMPARE(h[1].kind, int(THistoryKind::PhotoAdded));
    QCOMPARE(h[1].op, u"lee"_s);
}

void TestCardStore::assetHistory()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    CurrentOperator().LoginId = u"ann"_s;
    RAsset a = storedAsset();
    // Saving the new asset wrote one entry, whose details are its code and name.
    QCOMPARE(entriesOf(a.Id).size(), 1);
    QCOMPARE(entriesOf(a.Id)[0].details, u"FA-7 电脑"_s);

    QVERIFY(TAssetsSet::SaveAsset(a)); // nothing changed: no entry
    QCOMPARE(entriesOf(a.Id).size(), 1);

    a.LayPlace = u"二楼"_s;
    // Both changed columns go into one Edited entry, each written as label, old value → new value,
    // with money in thousands format.
    a.OriginValue = TMoney::FromDouble(1200);
    QVERIFY(TAssetsSet::SaveAsset(a));
    QList<TEntry> h = entriesOf(a.Id);
    QCOMPARE(h.size(), 2);
    QCOMPARE(h[0].kind, int(THistoryKind::Edited));
    QCOMPARE(h[0].op, u"ann"_s);
    QVERIFY2(h[0].details.contains(u"存放地点: 一楼 → 二楼"_s), qPrintable(h[0].details));
    QVERIFY2(h[0].details.contains(u"1,000.00 → 1,200.00"_s), qPrintable(h[0].details));

    // A disposed asset edited from the card keeps its disposal, and so does the record handed back.
    AppDatabase().Execute(u"update assets set ReduceDate=:d, ReduceWay='出售' where Id=:Id"_s,
                          {DBParam(u"d"_s, QDateTime(QDate(2024, 3, 1), QTime())), DBParam(u"Id"_s, a.Id)});
    RAsset edited = a;
    edited.Name = u"笔记本"_s;
    QVERIFY(TAssetsSet::SaveAsset(edited));
    // The save hands back the stored row, so the disposal written directly in the database shows
    // up in edited.
    QCOMPARE(edited.ReduceWay, u"出售"_s);
    // The newest entry's details, for the name change, leave the reduce columns out.
    QVERIFY(!entriesOf(a.Id)[0].details.contains(u"减少"_s));

    QVERIFY(TAssetsSet::PurgeAsset(a.Id));
    h = entriesOf(a.Id); // the history outlives the asset
    // Addition, two edits and the deletion make four entries; the deletion names the asset as it
    // was when purged.
    QCOMPARE(h.size(), 4);
    QCOMPARE(h[0].kind, int(THistoryKind::Deleted));
    QCOMPARE(h[0].details, u"FA-7 笔记本"_s);
}

void TestCardStore::failingWritesLeaveNoEntry()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    RAsset a = storedAsset();
    RAsset missing = a;
    missing.Id = 99;
    // Updating a missing Id, purging it and deleting a missing accessory all report false, and the
    // history still holds only the asset's addition.
    QVERIFY(!TAssetsSet::SaveAsset(missing));
    QVERIFY(!TAssetsSet::PurgeAsset(99));
    QVERIFY(!TAccessoriesSet::DeleteAccessory(99));
    QCOMPARE(count(u"assethistory"_s), 1);

    // Without its history the write does not happen either: one transaction.
    AppDatabase().Execute(u"drop table assethistory"_s);
    TAssetImageSet photos;
    photos.LoadForAsset(a.Id);
    // With the history table gone, the history insert fails, the photo insert goes with it, and
    // the exception reaches the caller; the list is not refreshed with a row either.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, photos.AddPhoto(a.Id, u".jpg"_s, jpegBytes(), u"x"_s));
    QCOMPARE(count(u"assetimages"_s), 0);
    QCOMPARE(photos.DataSet()->RecordCount(), 0);
    RAccessory acc;
    acc.AssetId = a.Id;
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, TAccessoriesSet::SaveAccessory(acc));
    QCOMPARE(count(u"accessories"_s), 0);
    RAsset another = Asset(u"FA-8"_s, 0, QDate(2020, 1, 1), 5, 10, 0);
    // Inserting an asset fails the same way, and so does purging one; the assets table keeps its
    // single row.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, TAssetsSet::SaveAsset(another));
    QCOMPARE(count(u"assets"_s), 1);
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, TAssetsSet::PurgeAsset(a.Id));
    QCOMPARE(count(u"assets"_s), 1);
}

// Two programs on one ledger: a save from a copy read before the other's
// save is refused with nothing written, by the card and by a change alike.
void TestCardStore::anotherOperatorsEditIsNotOverwritten()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    const RAsset read = storedAsset();
    // A saved record comes back with a non-empty stamp; the conflict checks below depend on it.
    QVERIFY(!read.Stamp.isEmpty());
    TDatabase other;
    // A second connection on the same ledger changes the row, so read is now out of date.
    other.Connect(ledger.ConnectionString());
    QCOMPARE(other.ExecSQL(u"update assets set LayPlace='仓库' where Id=:Id"_s, {DBParam(u"Id"_s, read.Id)}), 1);

    RAsset mine = read;
    mine.Name = u"笔记本"_s;
    // Saving a change made on the stale copy throws EEditConflict.
    QVERIFY_THROWS_EXCEPTION(EEditConflict, TAssetsSet::SaveAsset(mine));
    RAsset moved = read;
    moved.Depositary = u"李四"_s;
    RModification change;
    change.AssetId = read.Id;
    // ConfirmChange on a stale copy is refused the same way.
    QVERIFY_THROWS_EXCEPTION(EEditConflict, TModificationSet::ConfirmChange(moved, change));
    RAsset now = read;
    // Neither refused write reached the row, the modification log or the history.
    QVERIFY(TAssetsSet::FetchAsset(now, 1));
    QCOMPARE(now.Name, u"电脑"_s);
    QCOMPARE(now.LayPlace, u"仓库"_s);
    QCOMPARE(now.Depositary, read.Depositary);
    QCOMPARE(count(u"modification"_s), 0);
    QCOMPARE(entriesOf(read.Id).size(), 1); // its addition only

    // Read again, the edit goes in, and each save hands back the stamp of what it stored.
    mine = now;
    mine.Name = u"笔记本"_s;
    QVERIFY(TAssetsSet::SaveAsset(mine));
    // The saved record comes back with the other connection's LayPlace, since it was read after
    // that change.
    QCOMPARE(mine.LayPlace, u"仓库"_s);
    mine.AssetNote = u"第二次"_s;
    // A second save of the same record succeeds because the first one handed back the new stamp.
    QVERIFY(TAssetsSet::SaveAsset(mine));
    moved = mine;
    moved.Depositary = u"李四"_s;
    // ConfirmChange now succeeds with the same change record that was refused earlier.
    QVERIFY(TModificationSet::ConfirmChange(moved, change));
    // A record that was not read from the ledger (an import, a batch) is stored as it is.
    QCOMPARE(other.ExecSQL(u"update assets set LayPlace='二楼' where Id=:Id"_s, {DBParam(u"Id"_s, read.Id)}), 1);
    RAsset unread = mine;
    unread.Stamp.clear();
    // With the stamp cleared, no conflict is raised, and the record's LayPlace overwrites the
    // other connection's value.
    QVERIFY(TAssetsSet::SaveAsset(unread));
    QCOMPARE(unread.LayPlace, u"仓库"_s);
}

void TestCardStore::pictureFormats()
{
    // Decode picks the decoder from the extension; the default JPEG is 40 pixels wide.
    QCOMPARE(Picture::Decode(u".jpeg"_s, jpegBytes()).width(), 40);
    // A PNG encoded here decodes back to the same 8 by 8 size.
    const QByteArray png = Picture::Encode(QImage(8, 8, QImage::Format_ARGB32), u".png"_s);
    QCOMPARE(Picture::Decode(u".png"_s, png).size(), QSize(8, 8));
    // Exact, lower-case extensions only; metafiles are kept but cannot be shown.
    for (const QString &ext : {u".JPG"_s, u".gif"_s, QString()}) {
        try {
            Picture::Decode(ext, jpegBytes());
            // Reaching this line means Decode accepted the extension, and the failure message
            // names it.
            QFAIL(qPrintable(ext));
        } catch (const EConvertError &e) {
            QCOMPARE(e.Message(), u"未知的图片格式!"_s);
        }
    }
    QVERIFY_THROWS_EXCEPTION(EConvertError, Picture::Decode(u".emf"_s, QByteArray("\x01\x00\x00\x00", 4)));
    // A known extension whose bytes are not a picture also throws EConvertError.
    QVERIFY_THROWS_EXCEPTION(EConvertError, Picture::Decode(u".jpg"_s, QByteArray("not a picture")));
    // ExtOf takes the extension, dot included, from a path and lower-cases it.
    QCOMPARE(Picture::ExtOf(u"/tmp/A.JPG"_s), u".jpg"_s);
}

void TestCardStore::cardTemplatesNameOnlyHandedFields_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("sets"); // how many of the card's sets the print hands over
    // The asset card print gets the first three of the card's data sets; the disposal sheet gets
    // only the first.
    QTest::newRow("asset card") << AssetCardReportGroup << 3;
    QTest::newRow("disposal sheet") << DisposalReportGroup << 1;
}

// Every field the default template of a card print names exists in the data
// set the card hands over under that name, and the asset's code and name are printed.
void TestCardStore::cardTemplatesNameOnlyHandedFields()
{
    QFETCH(int, group);
    QFETCH(int, sets);
    TLedger ledger;
    TAssetCardData card;
    card.Open(storedAsset().Id);
    // Only the sets the print hands over are checked; a reference into any later set fails the
    // test.
    const QList<TDataSet *> handed = card.DataSets().mid(0, sets);
    // The default template for the group is read from the report table as UTF-8 text.
    const QString xml = QString::fromUtf8(Scalar(u"select Fr3File from report where GrpId=%1"_s.arg(group)).toByteArray());
    // Matches references such as d0.Code: captured(1) is d0, whose digit after the d indexes
    // handed, and captured(2) is the field name.
    static const QRegularExpression field(u"\\b(d\\d)\\.(\\w+)"_s);
    QSet<QString> named;
    for (auto it = field.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // For d2.Name, mid(1) of d2 gives index 2, which fails against the disposal sheet's single
        // set.
        const int index = m.captured(1).mid(1).toInt();
        named.insert(m.captured(0));
        QVERIFY2(index < handed.size(), qPrintable(m.captured(0)));
        QVERIFY2(handed[index]->FindField(m.captured(2)), qPrintable(m.captured(0)));
    }
    // At the least, the template must name the asset's code and name in the first set.
    QVERIFY(named.contains(u"d0.Code"_s) && named.contains(u"d0.Name"_s));
}

// Runs the tests without a GUI application; the moc include compiles the Q_OBJECT code for this
// class.
QTEST_GUILESS_MAIN(TestCardStore)
#include "tst_cardstore.moc"
