/*
 * Drives the main asset list window the way a user would, through its class tree, filter boxes,
 * keyword box, grid titles and actions, and checks the listed rows against the seeded ledger. Each
 * test builds a TLedger first and fills it with Seed() or DemoLedger::Fill before creating
 * TmainFrm. The helpers below click tree items and header sections and step combo boxes by key.
 * listed() returns the window's asset codes in row order, which is the order the assertions
 * compare. Tests with a _data slot run once per back end.
 */
#include "LedgerUi.h"
#include "ZkTest.h"
#include "app/AppEvents.h"
#include "app/CustomLabels.h"
#include "app/KeyValue.h"
#include "app/Rights.h"
#include "data/RecordSet.h"
#include "data/RecordSetModel.h"
#include "ledger/Asset.h"
#include "ledger/DemoLedger.h"
#include "ui/framework/application/WindowMemory.h"
#include "ui/framework/editors/Lookups.h"
#include "ui/framework/editors/ZoEdit.h"
#include "ui/framework/grid/KamoDBGrid.h"
#include "ui/framework/grid/ZoPopupMenu.h"
#include "ui/windows/main/Finder.h"
#include "ui/windows/main/MainFrm.h"
#include "ui/windows/settings/Catalog.h"
#include <QAction>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

using namespace ZkTest;
using namespace LedgerUi;
using namespace Qt::StringLiterals;

namespace {

// Searches the whole tree for the first item whose text equals name exactly; value(0) gives
// nullptr when nothing matches, which callers test.
QTreeWidgetItem *node(TmainFrm &frm, const QString &name)
{
    const auto found = frm.Tree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

// Clicks the item's centre in the tree viewport instead of setting the current item, so the tree's
// own mouse handling selects it; scrolling first keeps the item's rect inside the visible area
// where the click lands.
void clickNode(TmainFrm &frm, const QString &name)
{
    QTreeWidgetItem *item = node(frm, name);
    // On failure QVERIFY2 returns from this helper, naming the missing item in the message.
    QVERIFY2(item, qPrintable(name));
    frm.Tree()->scrollToItem(item);
    QTest::mouseClick(frm.Tree()->viewport(), Qt::LeftButton, {}, frm.Tree()->visualItemRect(item).center());
}

// Moves a filter by keys, as a user picking an entry does.
void chooseFilter(TmainFrm &frm, const char *name, int index)
{
    // Steps one key at a time toward the wanted index, so the box changes through user input. The
    // box must exist and index must be one of its entries, because a key at either end does not
    // move the box and the loop would not end.
    auto *box = frm.findChild<TComboBox *>(QString::fromLatin1(name));
    box->setFocus();
    while (box->currentIndex() != index)
        QTest::keyClick(box, box->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
}

// Codes of the rows in the window's asset data set, in their current order.
QStringList listed(TmainFrm &frm) { return Codes(frm.Assets().DataSet()); }

// Clicks the middle of the field's header section, 4 pixels above the header's bottom edge.
// Scrolling row 0 of that column into view first matters because sectionViewportPosition is
// measured in the scrolled viewport; a section at 300 with width 100 is clicked at x = 350.
void clickTitle(TmainFrm &frm, const QString &field)
{
    TKamoDBGrid *grid = frm.Grid();
    const int column = grid->RecordModel()->ColumnOf(field);
    QHeaderView *h = grid->horizontalHeader();
    grid->scrollTo(grid->model()->index(0, column));
    const int x = h->sectionViewportPosition(column) + h->sectionSize(column) / 2;
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() - 4));
}

} // namespace

class TestMainList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // AddBackendRows supplies the backend column that this test and filtersAndClassNodes fetch.
    void startupListsHeldAssetsOfEveryClass_data() { AddBackendRows(); }
    void startupListsHeldAssetsOfEveryClass();
    void filtersAndClassNodes_data() { AddBackendRows(); }
    void filtersAndClassNodes();
    void keywordSearchesEveryClassUnderTheFilters();
    void sortOrderHoldsForNewRowsAndTheNextStart();
    void renamedLabelRetitlesTheColumnWithoutQuery();
    void classWindowRebuildsTheTree();
    void deleteAssetAsksAndRemovesTheRow();
    void listMenuAndDisabledCommands();
    void demoLedgerCountsMatchTheDatabase();
};

void TestMainList::startupListsHeldAssetsOfEveryClass()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    Seed();
    TmainFrm frm;
    frm.show();
    // Startup filters: the state box shows 现有资产 and the use-state box shows 所有.
    QCOMPARE(frm.findChild<TComboBox *>(u"cmbState1"_s)->currentText(), u"现有资产"_s);
    QCOMPARE(frm.findChild<TComboBox *>(u"cmbUseState1"_s)->currentText(), u"所有"_s);
    // Only three of the five seeded assets appear at start. A002 and A004 show up once the state
    // filter is widened, as filtersAndClassNodes shows.
    QCOMPARE(listed(frm), (QStringList{u"A001"_s, u"A003"_s, u"A005"_s}));
    // Status panel 2 carries the row count and panel 0 the data source name.
    QCOMPARE(frm.StatusText(2), u"共 3 条"_s);
    QCOMPARE(frm.StatusText(0), AppDatabase().DataSourceName());

    // The tree: the root with the class hierarchy below it, open.
    QTreeWidgetItem *root = frm.Tree()->topLevelItem(0);
    QCOMPARE(frm.Tree()->topLevelItemCount(), 1);
    QCOMPARE(root->text(0), u"资产分类"_s);
    QVERIFY(root->isExpanded());
    QCOMPARE(root->childCount(), 2);
    QCOMPARE(root->child(0)->text(0), u"办公设备"_s);
    // child(1) under the first class shows that the class has at least two sub-classes in the
    // seed.
    QCOMPARE(root->child(0)->child(1)->text(0), u"打印机"_s);
    root->setExpanded(false);
    QVERIFY(root->isExpanded()); // the root cannot be collapsed

    // Footer sums of the two money columns: 100 + 300 + 500 and the residual values (0).
    TKamoDBGrid *grid = frm.Grid();
    QCOMPARE(grid->FooterText(grid->RecordModel()->ColumnOf(u"OriginValue"_s)), u"900.00"_s);
    QCOMPARE(grid->FooterText(grid->RecordModel()->ColumnOf(u"EndValue"_s)), u"0.00"_s);
    QCOMPARE(grid->LayoutKey(), 1);
    // A picture is taken only when ZK_SHOT_DIR is set, and only in the sqlite row, so one file is
    // written per run instead of one per back end.
    if (const QString dir = qEnvironmentVariable("ZK_SHOT_DIR"); !dir.isEmpty() && backend == u"sqlite"_s)
        frm.grab().save(dir + u"/main-seeded.png"_s);
}

void TestMainList::filtersAndClassNodes()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    Seed();
    TmainFrm frm;
    frm.show();
    clickNode(frm, u"办公设备"_s);
    QCOMPARE(listed(frm), (QStringList{u"A001"_s, u"A005"_s})); // the class and its sub-classes
    // The class chosen in the tree stays in force when the state filter changes.
    chooseFilter(frm, "cmbState1", 2);
    QCOMPARE(listed(frm), QStringList{u"A002"_s}); // disposed, in a sub-class
    // Clicking the root widens the list back to every class under the same filter; A002 and A004
    // are the two assets this filter keeps.
    clickNode(frm, u"资产分类"_s);
    QCOMPARE(listed(frm), (QStringList{u"A002"_s, u"A004"_s}));
    QCOMPARE(frm.StatusText(2), u"共 2 条"_s);
    // Index 0 lifts the state filter, and all five seeded assets are listed.
    chooseFilter(frm, "cmbState1", 0);
    QCOMPARE(listed(frm).size(), 5);

    // The use-state filter takes the pick list entry.
    TKeyValue2::WriteValues(kPickUseState, u"在用\r\n闲置"_s, false, 0, 0);
    // This window is never shown, yet it lists rows, so its query runs while it is constructed.
    TmainFrm again;
    auto *useState = again.findChild<TComboBox *>(u"cmbUseState1"_s);
    // The first entry is 所有, followed by the two written entries; index 2 is therefore 闲置, which
    // only A003 has.
    QCOMPARE(useState->count(), 3);
    chooseFilter(again, "cmbUseState1", 2);
    QCOMPARE(listed(again), QStringList{u"A003"_s});
}

// The keyword searches every class, under the 范围 and 使用情况 the boxes
// show; a filter changed afterwards keeps the keyword; a class chosen in the
// tree drops it, and the keyword box says so.
void TestMainList::keywordSearchesEveryClassUnderTheFilters()
{
    TLedger ledger;
    Seed();
    TmainFrm frm;
    frm.show();
    // Starting inside one class lets the keyword search be seen leaving it.
    clickNode(frm, u"车辆"_s);
    QCOMPARE(listed(frm), QStringList{u"A003"_s});
    auto *keyword = frm.findChild<TzoEdit *>(u"cmbPartNo1"_s);
    TypeText(keyword, u"A00"_s);
    // Button1 runs the keyword search.
    QTest::mouseClick(frm.findChild<QPushButton *>(u"Button1"_s), Qt::LeftButton);
    QCOMPARE(listed(frm), (QStringList{u"A001"_s, u"A003"_s, u"A005"_s})); // other classes, held ones only
    // The condition line names the keyword and the state filter in force.
    QCOMPARE(frm.ConditionText(), u"当前条件: 关键字包含A00, 现有资产"_s);
    chooseFilter(frm, "cmbState1", 0); // 不限
    QCOMPARE(listed(frm).size(), 5);
    QCOMPARE(keyword->text(), u"A00"_s);
    chooseFilter(frm, "cmbUseState1", 0); // 所有: the keyword stays
    QCOMPARE(listed(frm).size(), 5);
    // With both boxes on their widest entries, the condition line names the keyword alone.
    QCOMPARE(frm.ConditionText(), u"当前条件: 关键字包含A00"_s);
    keyword->clear();
    TypeText(keyword, u"laserjet"_s);
    // Return in the keyword box also runs the search. Only A005 matches laserjet, which its code
    // does not contain, so the keyword is matched against more than the code.
    QTest::keyClick(keyword, Qt::Key_Return);
    QCOMPARE(listed(frm), QStringList{u"A005"_s});
    QCOMPARE(frm.StatusText(2), u"共 1 条"_s);
    clickNode(frm, u"电脑"_s);
    QCOMPARE(listed(frm), QStringList{u"A001"_s});
    QCOMPARE(keyword->text(), QString());
}

// The order chosen by title clicks holds for the rows of every later search,
// so its marker never claims an order the rows lack, and the next start of
// the window sorts the same way.
void TestMainList::sortOrderHoldsForNewRowsAndTheNextStart()
{
    TLedger ledger;
    Seed();
    {
        TmainFrm frm;
        // A fixed size and the wait for exposure give the header real geometry, which clickTitle's
        // pixel positions rely on.
        frm.resize(1000, 700);
        frm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        clickTitle(frm, u"OriginValue"_s);
        // The first click sorts ascending and the second reverses it. With origin values 100, 300
        // and 500, descending gives A005, A003, A001.
        clickTitle(frm, u"OriginValue"_s); // descending
        QCOMPARE(listed(frm), (QStringList{u"A005"_s, u"A003"_s, u"A001"_s}));
        chooseFilter(frm, "cmbState1", 0); // a new search: all five
        // All five rows come back in descending value order, so the new search kept the chosen
        // order.
        QCOMPARE(listed(frm), (QStringList{u"A005"_s, u"A004"_s, u"A003"_s, u"A002"_s, u"A001"_s}));
        QCOMPARE(frm.Grid()->SortMarkers().size(), 1);
        // F5 re-queries the list, and the first row is still the highest value.
        QTest::keyClick(frm.Grid(), Qt::Key_F5);
        QCOMPARE(listed(frm).first(), u"A005"_s);
        WindowMemory::Save(&frm); // as closing the window does
    }
    // The first window is destroyed at the closing brace. A new window restores the saved order
    // and the default state filter, so the three held assets return, still descending.
    TmainFrm again;
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    // The stored order text ends with a space and is compared exactly as stored.
    QCOMPARE(again.Grid()->SortOrder(), u"OriginValue DESC "_s);
    QCOMPARE(listed(again), (QStringList{u"A005"_s, u"A003"_s, u"A001"_s}));
}

void TestMainList::renamedLabelRetitlesTheColumnWithoutQuery()
{
    TLedger ledger;
    Seed();
    TmainFrm frm;
    frm.show();
    TKamoDBGrid *grid = frm.Grid();
    // Str1 is a custom column whose title comes from a label, here label 0.
    const int column = grid->RecordModel()->ColumnOf(u"Str1"_s);
    QCOMPARE(grid->model()->headerData(column, Qt::Horizontal).toString(), u"字符型1"_s);
    AppDatabase().Execute(u"delete from assets where Code='A005'"_s); // a re-query would drop it
    CustomLabels::SetLabel(0, u"保修卡号"_s);
    // The grid reacts to labelsChanged and retitles the column in place.
    Q_EMIT TAppEvents::Instance().labelsChanged();
    QCOMPARE(grid->model()->headerData(column, Qt::Horizontal).toString(), u"保修卡号"_s);
    // Three rows remain even though A005 was deleted from the table, so the title changed without
    // the data set being read again.
    QCOMPARE(listed(frm).size(), 3);
}

void TestMainList::classWindowRebuildsTheTree()
{
    TLedger ledger;
    Seed();
    TmainFrm frm;
    frm.show();
    // The handler is registered before the action opens TCatalogFrm modally. It adds 货车 under the
    // second top-level class, confirms it and closes the dialog, which lets trigger() return.
    WhenModal("TCatalogFrm", [](QWidget *w) {
        auto *dlg = static_cast<TCatalogFrm *>(w);
        dlg->TreeView1->setCurrentItem(dlg->TreeView1->topLevelItem(1)); // 车辆
        dlg->AddChild();
        TypeText(dlg->edtName1, u"货车"_s);
        QTest::mouseClick(dlg->btnOk1, Qt::LeftButton);
        QTest::mouseClick(dlg->btnClose1, Qt::LeftButton);
    });
    frm.Action(u"N_Catalog"_s)->trigger();
    QCOMPARE(Scalar(u"select Code from catalog where Name='货车'"_s).toString(), u"0200"_s);
    // After the dialog closes, the main tree is rebuilt from the database: the new item sits under
    // 车辆 and the root is open again.
    QTreeWidgetItem *added = node(frm, u"货车"_s);
    QVERIFY(added);
    QCOMPARE(added->parent()->text(0), u"车辆"_s);
    QVERIFY(frm.Tree()->topLevelItem(0)->isExpanded());
    clickNode(frm, u"货车"_s);
    // A class with no assets lists nothing, and the status shows a count of 0.
    QVERIFY(listed(frm).isEmpty());
    QCOMPARE(frm.StatusText(2), u"共 0 条"_s);
}

void TestMainList::deleteAssetAsksAndRemovesTheRow()
{
    TLedger ledger;
    Seed();
    TmainFrm frm;
    frm.show();
    // Index 1 of the held list A001, A003, A005 is A003, so SetRecNo counts from 0 here.
    frm.Assets().DataSet()->SetRecNo(1); // A003
    // The prompter answers No to the confirmation, so all five rows stay.
    ledger.Prompter().Answers = {false};
    frm.Action(u"N_DeleteAsset"_s)->trigger();
    QCOMPARE(ledger.Prompter().LastText(), u"\r\n您确定要删除资产A003的档案资料吗?"_s);
    QCOMPARE(Scalar(u"select count(*) from assets"_s).toInt(), 5);
    // With Answers used up, the second confirmation goes through and A003 is deleted from both the
    // table and the list.
    frm.Action(u"N_DeleteAsset"_s)->trigger();
    QCOMPARE(Scalar(u"select count(*) from assets where Code='A003'"_s).toInt(), 0);
    QCOMPARE(listed(frm), (QStringList{u"A001"_s, u"A005"_s}));

    // This checker denies only AssetDelete; it is put back to allow everything right after the
    // trigger, so the later steps run with full rights.
    Rights::SetChecker([](TRight r) { return r != TRight::AssetDelete; });
    frm.Action(u"N_DeleteAsset"_s)->trigger();
    Rights::SetChecker([](TRight) { return true; });
    QCOMPARE(ledger.Prompter().LastText(), u"\r\n对不起,您没有该功能的操作权限,请与管理员联系(10).\t"_s);
    // Still four rows, so the refused delete removed nothing.
    QCOMPARE(Scalar(u"select count(*) from assets"_s).toInt(), 4);
}

void TestMainList::listMenuAndDisabledCommands()
{
    TLedger ledger;
    // There is no Seed here, so the window opens on an empty ledger.
    TmainFrm frm;
    QStringList items;
    // Separators are recorded as "-" so the layout of the menu can be compared as a list.
    const auto actions = frm.Grid()->PopupMenuZo()->actions();
    for (const QAction *a : actions)
        items.append(a->isSeparator() ? u"-"_s : a->text());
    QCOMPARE(items.mid(0, 8), (QStringList{u"增加"_s, u"复制增加"_s, u"打开"_s, u"-"_s, u"变更"_s, u"维修"_s, u"减少"_s, u"-"_s}));
    QCOMPARE(items.mid(items.size() - 2), (QStringList{u"-"_s, u"删除"_s}));
    // Every listed command stays enabled even with no rows; each name goes into the failure
    // message.
    for (const char *name : {"N_Catalog", "N_Department", "N_Find", "N_AddAsset", "N_CopyAddAsset", "N_OpenAsset", "N_DeleteAsset",
                             "btnReduce1", "N_Sort", "N_ChooseColumns", "N_SaveListStyle", "N_ViewTree"})
        QVERIFY2(frm.Action(QString::fromLatin1(name))->isEnabled(), name);
    QVERIFY(frm.Assets().DataSet()->IsEmpty());
    QCOMPARE(frm.StatusText(2), u"共 0 条"_s);
}

void TestMainList::demoLedgerCountsMatchTheDatabase()
{
    TLedger ledger;
    // Counts below are read back from the database instead of being fixed, so the checks hold for
    // whatever rows Fill writes.
    DemoLedger::Fill(400);
    TmainFrm frm;
    frm.resize(1280, 760);
    frm.show();
    // Held means ReduceDate is null, the same rule the default state filter applies.
    const int held = Scalar(u"select count(*) from assets where ReduceDate is null"_s).toInt();
    QCOMPARE(frm.StatusText(2), u"共 %1 条"_s.arg(held));
    QTreeWidgetItem *first = frm.Tree()->topLevelItem(0)->child(0);
    frm.Tree()->setCurrentItem(first);
    // The class code is stored in the item's UserRole data. The like pattern matches every class
    // code that contains it, which also takes in its sub-classes.
    const QString code = first->data(0, Qt::UserRole).value<RCatalog>().Code;
    const int inClass = Scalar(u"select count(*) from assets a join catalog c on a.CataId=c.Id "
                               "where a.ReduceDate is null and c.Code like '%1%'"_s.arg(code))
                            .toInt();
    QCOMPARE(frm.Assets().DataSet()->RecordCount(), inClass);
    const QString dir = qEnvironmentVariable("ZK_SHOT_DIR");
    // Without ZK_SHOT_DIR the test ends after the count checks.
    if (dir.isEmpty())
        return;
    frm.Tree()->expandAll();
    // processEvents lets the expanded tree lay out before the grab.
    QApplication::processEvents();
    frm.grab().save(dir + u"/main-demo.png"_s);
    TCatalogFrm catalog;
    catalog.show();
    catalog.TreeView1->expandAll();
    catalog.TreeView1->setCurrentItem(catalog.TreeView1->topLevelItem(0)->child(1));
    QApplication::processEvents();
    catalog.grab().save(dir + u"/catalog-demo.png"_s);
    // A finder whose callback accepts any condition, shown only so it can be pictured.
    TFinderFrm finder([](const RAssetWhere &) { return true; });
    finder.show();
    QApplication::processEvents();
    finder.grab().save(dir + u"/finder.png"_s);
}

QTEST_MAIN(TestMainList)
#include "tst_mainlist.moc"
