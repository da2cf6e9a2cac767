/*
 * Checks the operations over an asset's life on each backend. Confirming a change rewrites the
 * card, stores the change and logs old and new values. Changes and repairs are searched with
 * quotes, percent signs and underscores taken literally, and repairs are saved, stepped through
 * and deleted. It also covers disposal and its confirmed undo, and clearing the register, classes
 * or departments all at once or not at all. Helpers build an asset held in 财务部 and a change that
 * moves it to 行政部, and entries reads back the history rows of one kind.
 */
#include "LedgerFixture.h"
#include "ZkTest.h"
#include "app/Operator.h"
#include "ledger/AssetHistory.h"
#include "ledger/Disposal.h"
#include "ledger/Modification.h"
#include "ledger/MonthClose.h"
#include "ledger/Repair.h"
#include <QRegularExpression>

using namespace ZkTest;
using namespace LedgerFixture;
using namespace Qt::StringLiterals;

// Changes, repairs, disposal and clearing, each with its history entry.
class TestAssetLife : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void confirmChange_data() { AddBackendRows(); }
    void confirmChange();
    void changeOfDeletedAssetChangesNothing_data() { AddBackendRows(); }
    void changeOfDeletedAssetChangesNothing();
    void changeSearch_data() { AddBackendRows(); }
    void changeSearch();
    void repairs_data() { AddBackendRows(); }
    void repairs();
    void repairSearchAndSteps_data() { AddBackendRows(); }
    void repairSearchAndSteps();
    void disposalAndUndo_data() { AddBackendRows(); }
    void disposalAndUndo();
    void clearData_data();
    void clearData();
    void failingClearKeepsEverything_data() { AddBackendRows(); }
    void failingClearKeepsEverything();
    void templatesNameOnlyListedFields_data();
    void templatesNameOnlyListedFields();
};

// The history entries of one kind as "AssetId|Operator|Details".
static QStringList entries(THistoryKind kind)
{
    QStringList rows;
    QSqlQuery q = AppDatabase().Select(u"select AssetId, Operator, Details from assethistory where Kind=:Kind order by Id"_s,
                                       {DBParam(u"Kind"_s, int(kind))});
    while (NextRow(q))
        rows.append(u"%1|%2|%3"_s.arg(q.value(0).toInt()).arg(q.value(1).toString(), q.value(2).toString()));
    return rows;
}

// Creates departments 3 and 4 and saves an asset in department 3 with quantity 2 on 一楼. Returns
// the new asset's key.
static int heldAsset()
{
    Node(u"department"_s, 3, u"01"_s, u"财务部"_s);
    Node(u"department"_s, 4, u"02"_s, u"行政部"_s);
    RAsset a = Asset(u"FA-1"_s, 1, QDate(2020, 1, 1), 5, 1000, 50);
    a.UseDeptId = 3;
    a.Qty = 2;
    a.LayPlace = u"一楼"_s;
    return Save(a);
}

// Fills moved with a copy of a moved to department 4 and 二楼, with its quantity emptied. Returns
// the matching change record holding the old and new values as text.
static RModification changeTo(const RAsset &a, RAsset &moved)
{
    moved = a;
    moved.UseDeptId = 4;
    moved.LayPlace = u"二楼"_s;
    moved.Qty.reset(); // an emptied quantity is stored as NULL
    RModification m;
    m.AssetId = a.Id;
    m.ModifyDate = QDateTime(QDate(2024, 3, 5), QTime(0, 0));
    m.ModifyReason = u"调拨"_s;
    m.UseDept1 = u"财务部"_s;
    m.UseDept2 = u"行政部"_s;
    m.Layplace1 = u"一楼"_s;
    m.Layplace2 = u"二楼"_s;
    // Qty2 stays unset, which matches the emptied quantity.
    m.Qty1 = 2;
    return m;
}

void TestAssetLife::confirmChange()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    CurrentOperator().LoginId = u"li"_s;
    RAsset a;
    a.Id = heldAsset();
    QVERIFY(TAssetsSet::FetchAsset(a, 1));
    RAsset moved;
    RModification m = changeTo(a, moved);

    TModificationSet list;
    list.Search({});
    // ConfirmAndRefresh writes the card and the change and adds the row to the list that was
    // already searched.
    QVERIFY(list.ConfirmAndRefresh(moved, m));
    QCOMPARE(m.Id, 1); // the first change of an empty table
    QCOMPARE(m.Checkman, u"li"_s);
    QVERIFY(m.CheckTime.toDateTime().isValid());
    QCOMPARE(list.DataSet()->RecordCount(), 1); // the list shows it without a new search
    QCOMPARE(list.FieldByName(u"Code"_s)->AsString(), u"FA-1"_s);
    QCOMPARE(list.FieldByName(u"LayPlace"_s)->AsString(), u"二楼"_s);
    QCOMPARE(list.FieldByName(u"OriginValue"_s)->AsCurrency(), Yuan(1000));

    RAsset stored = a;
    QVERIFY(TAssetsSet::FetchAsset(stored, 1));
    QCOMPARE(stored.UseDeptId, 4);
    QCOMPARE(stored.LayPlace, u"二楼"_s);
    QVERIFY(!stored.Qty.has_value());
    // The empty new quantity is stored in the change row as NULL as well.
    QVERIFY(Scalar(u"select Qty2 from modification"_s).isNull());
    // The details join the reason and each changed pair; an empty new quantity leaves nothing
    // after the arrow.
    QCOMPARE(entries(THistoryKind::ChangeConfirmed),
             QStringList{u"%1|li|变更原因: 调拨; 使用部门: 财务部 → 行政部; 存放地点: 一楼 → 二楼; 数量: 2 → "_s.arg(a.Id)});

    // The same change a second time is refused and writes nothing.
    RAsset again = moved;
    again.LayPlace = u"三楼"_s;
    QVERIFY(!TModificationSet::ConfirmChange(again, m));
    QVERIFY(TAssetsSet::FetchAsset(stored, 1));
    QCOMPARE(stored.LayPlace, u"二楼"_s);
    QCOMPARE(entries(THistoryKind::ChangeConfirmed).size(), 1);

    // A change to a value the card would refuse is refused alike, writing nothing.
    RModification bad = changeTo(stored, again);
    again.OriginValue = Yuan(-5);
    // The negative original value throws before anything is written, so there is still one change
    // row and the value stays 1000.
    QVERIFY_THROWS_EXCEPTION(EConvertError, TModificationSet::ConfirmChange(again, bad));
    QCOMPARE(Scalar(u"select count(*) from modification"_s).toInt(), 1);
    QVERIFY(TAssetsSet::FetchAsset(stored, 1));
    QCOMPARE(stored.OriginValue.value_or(TMoney()), Yuan(1000));

    // Deleting the change leaves the asset as changed.
    QVERIFY(list.DeleteAndRefresh(m));
    QCOMPARE(list.DataSet()->RecordCount(), 0);
    QVERIFY(TAssetsSet::FetchAsset(stored, 1));
    QCOMPARE(stored.UseDeptId, 4);
}

void TestAssetLife::changeOfDeletedAssetChangesNothing()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    CurrentOperator().LoginId = u"li"_s;
    RAsset a;
    a.Id = heldAsset();
    QVERIFY(TAssetsSet::FetchAsset(a, 1));
    RAsset moved;
    RModification m = changeTo(a, moved);
    // Removing every asset after the fetch leaves the confirm no card to change.
    AppDatabase().Execute(u"delete from assets"_s);
    try {
        TModificationSet::ConfirmChange(moved, m);
        QFAIL("a change of a deleted asset was confirmed");
    } catch (const EZoError &e) {
        QVERIFY(e.Message().contains(u"该资产已被删除"_s));
    }
    // m.Id stays 0 because no change row was written.
    QCOMPARE(m.Id, 0);
    QCOMPARE(Scalar(u"select count(*) from modification"_s).toInt(), 0);
    QVERIFY(entries(THistoryKind::ChangeConfirmed).isEmpty());
}

void TestAssetLife::changeSearch()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    CurrentOperator().LoginId = u"li"_s;
    // The quote in this code and the percent sign and quote in the first reason check that search
    // values are matched literally.
    RAsset a = Asset(u"O'Brien-1"_s, 1, QDate(2020, 1, 1), 5, 1000, 50);
    a.Id = Save(a);
    RAsset b = Asset(u"X-2"_s, 1, QDate(2020, 1, 1), 5, 1000, 50);
    b.Id = Save(b);
    for (const auto &[asset, day, reason] : {std::tuple{a, 1, u"50%折旧'调整"_s}, std::tuple{b, 9, u"调拨"_s}}) {
        RModification m;
        m.AssetId = asset.Id;
        m.ModifyDate = QDateTime(QDate(2024, 3, day), QTime(0, 0));
        m.ModifyReason = reason;
        m.Handman = u"王五"_s;
        QVERIFY(TModificationSet::SaveChange(m));
    }
    struct Case {
        RModificationWhere where;
        int rows;
    };
    RModificationWhere quote;
    quote.Code = u"O'B"_s;
    RModificationWhere percent;
    percent.ModifyReason = u"50%"_s;
    RModificationWhere pattern;
    pattern.ModifyReason = u"_"_s; // matches itself only
    RModificationWhere byId;
    byId.AssetId = b.Id;
    byId.Code = u"O'B"_s; // the exact asset wins
    RModificationWhere lastDay;
    // A range from the 2nd to the 9th takes only b's change, dated the 9th, so the upper date is
    // inclusive.
    lastDay.ModifyDateFrom = QDate(2024, 3, 2);
    lastDay.ModifyDateTo = QDate(2024, 3, 9);
    RModificationWhere person;
    person.Handman = u"王五"_s;
    // Both people must match, and no change has 赵六, so nothing is found.
    person.Sanctionman = u"赵六"_s;
    const QList<Case> cases = {{{}, 2}, {quote, 1}, {percent, 1}, {pattern, 0}, {byId, 1}, {lastDay, 1}, {person, 0}};
    TModificationSet set;
    for (const Case &c : cases) {
        set.Search(c.where);
        QCOMPARE(set.DataSet()->RecordCount(), c.rows);
    }
    set.Search(quote);
    set.DataSet()->First();
    RModification read;
    // ReadCurrent fills read from the current row, including the asset code that comes with it.
    set.ReadCurrent(read);
    QCOMPARE(read.Code, u"O'Brien-1"_s);
    QCOMPARE(read.ModifyReason, u"50%折旧'调整"_s);
}

void TestAssetLife::repairs()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    CurrentOperator().LoginId = u"li"_s;
    RAsset a;
    a.Id = heldAsset();
    QVERIFY(TAssetsSet::FetchAsset(a, 1));
    RRepair r = RRepair::ForAsset(a);
    r.Malfunction = u"不开机"_s;
    r.Fund = Yuan(120.5);
    QVERIFY(TRepairSet::SaveRepair(r));
    // The first repair in an empty table gets key 1; saving again with that key edits the row.
    QCOMPARE(r.Id, 1);
    r.RepairDetails = u"换电源"_s;
    QVERIFY(TRepairSet::SaveRepair(r));

    RRepair fetched;
    fetched.Id = 1;
    QVERIFY(TRepairSet::FetchRepair(fetched, 1));
    QCOMPARE(fetched.RepairDetails, u"换电源"_s);
    // UseDept comes back as the name of the asset's department, 财务部.
    QCOMPARE(fetched.UseDept, u"财务部"_s);
    QCOMPARE(fetched.Fund, Yuan(120.5));
    // No repair date was set, so it reads back as null.
    QVERIFY(fetched.RepairDate.isNull());
    QVERIFY(!TRepairSet::FetchRepair(fetched, 2)); // nothing after the largest

    QVERIFY(TRepairSet::DeleteRepair(1));
    QVERIFY(!TRepairSet::DeleteRepair(1));
    const QString id = QString::number(a.Id);
    QCOMPARE(entries(THistoryKind::RepairAdded).size(), 1);
    QVERIFY(entries(THistoryKind::RepairAdded).first().startsWith(id + u"|li|"_s));
    QCOMPARE(entries(THistoryKind::RepairEdited).size(), 1);
    // The delete entry names the repair by its key.
    QCOMPARE(entries(THistoryKind::RepairDeleted), QStringList{id + u"|li|维修记录 1"_s});

    // A save that fails writes no history entry.
    RRepair missing = r;
    missing.Id = 77;
    // No repair 77 exists, so the save returns false.
    QVERIFY(!TRepairSet::SaveRepair(missing));
    QCOMPARE(entries(THistoryKind::RepairEdited).size(), 1);
}

void TestAssetLife::repairSearchAndSteps()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    CurrentOperator().LoginId = u"li"_s;
    RAsset a;
    a.Id = heldAsset();
    QVERIFY(TAssetsSet::FetchAsset(a, 1));
    const QStringList faults = {u"屏幕'碎"_s, u"无"_s, u"无"_s};
    const QStringList notes = {QString(), u"键盘坏"_s, QString()};
    for (int i = 0; i < 3; ++i) {
        RRepair r = RRepair::ForAsset(a);
        // Send dates are the 10th, 11th and 12th at 15:00, and funds are 100, 200 and 300.
        r.SendDate = QDateTime(QDate(2024, 1, 10 + i), QTime(15, 0));
        r.Malfunction = faults[i];
        r.Note = notes[i];
        r.Fund = Yuan(100.0 * (i + 1));
        QVERIFY(TRepairSet::SaveRepair(r));
    }
    struct Case {
        RRepairWhere where;
        int rows;
    };
    RRepairWhere quote;
    // A leading quote is matched literally, and only 屏幕'碎 contains it.
    quote.Keywords = u"'碎"_s;
    RRepairWhere note;
    // The keywords also search the note; 键盘坏 is only in a note.
    note.Keywords = u"键盘"_s;
    RRepairWhere funds;
    funds.FundFrom = TMoney::Yuan(150);
    // A range from 150 to 300 takes the 200 and 300 repairs.
    funds.FundTo = TMoney::Yuan(300);
    RRepairWhere day;
    day.SendDateFrom = QDate(2024, 1, 11);
    // A one-day range still finds the repair sent at 15:00 that day, so the upper date covers the
    // whole day.
    day.SendDateTo = QDate(2024, 1, 11);
    RRepairWhere one;
    one.Id = 3;
    TRepairSet set;
    for (const Case &c : QList<Case>{{{}, 3}, {quote, 1}, {note, 1}, {funds, 2}, {day, 1}, {one, 1}}) {
        set.Search(c.where);
        QCOMPARE(set.DataSet()->RecordCount(), c.rows);
    }

    set.Search({});
    RRepair r;
    r.Id = 1;
    QVERIFY(set.PriorOf(r)); // the first row stays
    QCOMPARE(r.Id, 1);
    QVERIFY(set.NextOf(r));
    QCOMPARE(r.Id, 2);
    r.Fund = Yuan(999.0);
    // The list keeps three rows and the current row shows the new fund.
    QVERIFY(set.SaveAndRefresh(r));
    QCOMPARE(set.DataSet()->RecordCount(), 3);
    QCOMPARE(set.FieldByName(u"Fund"_s)->AsFloat(), 999.0);
    QCOMPARE(set.FieldByName(u"OriginValue"_s)->AsCurrency(), Yuan(1000)); // money survives the round trip
    QVERIFY(set.DeleteAndRefresh(r));
    QCOMPARE(set.DataSet()->RecordCount(), 2);
}

void TestAssetLife::disposalAndUndo()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    CurrentOperator().LoginId = u"li"_s;
    RAsset a;
    a.Id = heldAsset();
    QVERIFY(TAssetsSet::FetchAsset(a, 1));
    a.ReduceDate = QDateTime(QDate(2024, 6, 30), QTime(0, 0));
    a.ReduceWay = u"报废"_s;
    a.ReduceHandman = u"张三"_s;
    a.ReduceCheckman = u"李四"_s;
    QVERIFY(TAssetsSet::SaveReduce(std::as_const(a)));
    // The details list the date as yyyy-MM-dd, then the way, the handler and the approver.
    QCOMPARE(entries(THistoryKind::Disposed),
             QStringList{u"%1|li|减少日期: 2024-06-30; 减少方式: 报废; 经手人: 张三; 批准人: 李四"_s.arg(a.Id)});

    auto store = [](RAsset &held) { return TAssetsSet::SaveReduce(std::as_const(held)); };
    ledger.Prompter().Answers = {false}; // Cancel keeps the disposal
    QVERIFY(!Disposal::UndoDisposal(a, store));
    // The question text starts with a CR-LF and ends with a tab.
    QCOMPARE(ledger.Prompter().LastText(), u"\r\n您确定要撤消资产的减少记录吗?\t"_s);
    RAsset stored = a;
    QVERIFY(TAssetsSet::FetchAsset(stored, 1));
    QVERIFY(stored.ReduceDate.has_value());

    ledger.Prompter().Answers = {true};
    // With true, the undo clears the date and the way and logs one DisposalUndone entry.
    QVERIFY(Disposal::UndoDisposal(a, store));
    QVERIFY(TAssetsSet::FetchAsset(stored, 1));
    QVERIFY(!stored.ReduceDate.has_value());
    QCOMPARE(stored.ReduceWay, QString());
    QCOMPARE(entries(THistoryKind::DisposalUndone).size(), 1);

    RAsset gone = a;
    gone.Id = 999;
    // With no asset 999 the save returns false and logs no Disposed entry.
    QVERIFY(!TAssetsSet::SaveReduce(std::as_const(gone)));
    QCOMPARE(entries(THistoryKind::Disposed).size(), 1);
}

void TestAssetLife::clearData_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QList<bool>>("flags");
    QTest::addColumn<QList<int>>("counts"); // assets, repairs, catalogs, departments, assets with a department
    for (const QString &backend : Backends()) {
        const auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s %s", qPrintable(backend), name) << backend; };
        // Clearing only the register takes assets and repairs to 0, keeps the catalog node and
        // both departments, and so leaves no asset with a department.
        row("ledger") << QList<bool>{true, false, false} << QList<int>{0, 0, 1, 2, 0};
        // Clearing classes keeps the asset, its repair and its department.
        row("classes") << QList<bool>{false, true, false} << QList<int>{1, 1, 0, 2, 1};
        // Clearing departments keeps the asset but leaves it without a department.
        row("departments") << QList<bool>{false, false, true} << QList<int>{1, 1, 1, 0, 0};
        row("all") << QList<bool>{true, true, true} << QList<int>{0, 0, 0, 0, 0};
    }
}

void TestAssetLife::clearData()
{
    QFETCH(QString, backend);
    QFETCH(QList<bool>, flags);
    QFETCH(QList<int>, counts);
    TLedger ledger(backend);
    CurrentOperator().LoginId = u"li"_s;
    Node(u"catalog"_s, 1, u"01"_s, u"电子设备"_s);
    RAsset a;
    a.Id = heldAsset();
    QVERIFY(TAssetsSet::FetchAsset(a, 1));
    RRepair r = RRepair::ForAsset(a);
    QVERIFY(TRepairSet::SaveRepair(r));
    // Closing the current month gives monthclose and depreposted rows that the clear either
    // removes or keeps.
    MonthClose::Close(RPeriod::Of(QDate::currentDate()));
    const int posted = Scalar(u"select count(*) from depreposted"_s).toInt();

    QVERIFY(Disposal::ClearData(flags));
    // Clearing the register takes its closed months with it; the other ranges leave them.
    QCOMPARE(Scalar(u"select count(*) from monthclose"_s).toInt(), flags[0] ? 0 : 1);
    QCOMPARE(Scalar(u"select count(*) from depreposted"_s).toInt(), flags[0] ? 0 : posted);
    const QStringList queries = {u"select count(*) from assets"_s, u"select count(*) from repair"_s, u"select count(*) from catalog"_s,
                                 u"select count(*) from department"_s, u"select count(*) from assets where UseDeptId is not null"_s};
    for (int i = 0; i < queries.size(); ++i)
        QCOMPARE(Scalar(queries[i]).toInt(), counts[i]);
    QCOMPARE(entries(THistoryKind::Cleared).size(), 1);
    // The clear entry belongs to the ledger as a whole, so it is written under asset 0.
    QVERIFY(entries(THistoryKind::Cleared).first().startsWith(u"0|li|"_s));
}

void TestAssetLife::failingClearKeepsEverything()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    CurrentOperator().LoginId = u"li"_s;
    heldAsset();
    AppDatabase().Execute(u"drop table catalog"_s); // the second range's delete now fails
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, Disposal::ClearData({true, true, false}));
    QCOMPARE(Scalar(u"select count(*) from assets"_s).toInt(), 1);
    // The failed clear left the asset row and wrote no history entry.
    QVERIFY(entries(THistoryKind::Cleared).isEmpty());
}

void TestAssetLife::templatesNameOnlyListedFields_data()
{
    QTest::addColumn<int>("group");
    QTest::newRow("repair sheet") << 4;
    QTest::newRow("repair list") << 8;
    QTest::newRow("change list") << 9;
}

// Every field a default template prints exists in the list its window hands
// over as "d0", and the asset's code and name are among them.
void TestAssetLife::templatesNameOnlyListedFields()
{
    QFETCH(int, group);
    TLedger ledger;
    TModificationSet changes;
    changes.Search({});
    TRepairSet repairs;
    repairs.Search({});
    // Group 9 prints from the change list; the other groups print from the repair list.
    const TDataSet *d0 = group == 9 ? changes.DataSet() : repairs.DataSet();
    const QString xml = QString::fromUtf8(Scalar(u"select Fr3File from report where GrpId=%1"_s.arg(group)).toByteArray());
    QSet<QString> named;
    // Captures the field name that follows each d0. in the template XML.
    static const QRegularExpression field(u"d0\\.(\\w+)"_s);
    for (auto it = field.globalMatch(xml); it.hasNext();)
        named.insert(it.next().captured(1));
    QVERIFY(named.contains(u"Code"_s) && named.contains(u"Name"_s));
    for (const QString &name : std::as_const(named))
        QVERIFY2(d0->FindField(name), qPrintable(name));
}

QTEST_GUILESS_MAIN(TestAssetLife)
#include "tst_assetlife.moc"
