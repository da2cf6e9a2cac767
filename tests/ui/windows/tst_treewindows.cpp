/*
 * Drives the catalog and department tree windows with mouse clicks, typed text and triggered
 * actions, then checks both the database rows and the tree the window draws. Each test builds a
 * fresh TLedger, fills it where needed and opens one TTreeFrm subclass. The helpers in the
 * anonymous namespace read a table back, flatten the widget tree, click a node and fill the name
 * editor and confirm. A node has to be clicked with select before Edit, Delete, Up or Down,
 * because the compared results follow the tree's current item. Answers set on the ledger's
 * Prompter answer the window's questions, and its recorded texts are what message checks compare
 * against.
 */
#include "LedgerUi.h"
#include "ZkTest.h"
#include "app/Rights.h"
#include "data/RecordSet.h"
#include "ui/framework/editors/ZoEdit.h"
#include "ui/framework/editors/ZoMemo.h"
#include "ui/windows/settings/Catalog.h"
#include "ui/windows/settings/Department.h"
#include <QAction>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

using namespace ZkTest;
using namespace LedgerUi;
using namespace Qt::StringLiterals;

namespace {

// Reads a table as "code name" strings sorted by Code, so a comparison shows both the hierarchy
// the codes encode and the names in one list.
QStringList rows(const QString &table)
{
    TRecordSet rs;
    rs.Open(u"select Code, Name from %1 order by Code"_s.arg(table));
    QStringList out;
    // Columns are read by position: 0 is Code and 1 is Name, matching the select list above.
    for (int r = 0; r < rs.DataSet()->RecordCount(); ++r)
        out.append(rs.DataSet()->ValueAt(r, 0).toString() + u' ' + rs.DataSet()->ValueAt(r, 1).toString());
    return out;
}

// The tree as "name(code)" lines indented by level.
QStringList shown(QTreeWidget *tree)
{
    QStringList out;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        // Depth is counted by walking parent links up to a top-level item, which has none, so
        // top-level nodes get depth 0 and no indent.
        int depth = 0;
        for (QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
            ++depth;
        // The code comes from the node stored under Qt::UserRole, not from the visible text, so
        // this also checks that the item carries the right node after a move.
        const QString code = (*it)->data(0, Qt::UserRole).value<RTreeNode>().Code;
        out.append(QString(depth * 2, u' ') + (*it)->text(0) + u'(' + code + u')');
    }
    return out;
}

// Clicks the node with the mouse, as the user does.
void select(TTreeFrm &frm, const QString &name)
{
    // MatchRecursive is needed because most nodes are children; only the first match is used, so
    // test names must be unique in the tree.
    const auto found = frm.TreeView1->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY2(!found.isEmpty(), qPrintable(name));
    // The window must be exposed before visualItemRect gives a usable position for the click.
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    frm.TreeView1->scrollToItem(found.first());
    QTest::mouseClick(frm.TreeView1->viewport(), Qt::LeftButton, {}, frm.TreeView1->visualItemRect(found.first()).center());
    // Confirms the click really landed on the item and made it current, so later button presses
    // act on the intended node.
    QCOMPARE(frm.TreeView1->currentItem(), found.first());
}

// Clears the name first so the typed text replaces an existing name when editing rather than
// adding to it.
void typeAndConfirm(TTreeFrm &frm, const QString &name)
{
    frm.edtName1->clear();
    TypeText(frm.edtName1, name);
    QTest::mouseClick(frm.btnOk1, Qt::LeftButton);
}

} // namespace

class TestTreeWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void catalogAddEditMoveDelete();
    void emptyNameAndMissingRight();
    void departmentPicking();
    void departmentDetailsAndNoMoves();
    void mouseClickShowsNodeAndEnablesCommands_data();
    void mouseClickShowsNodeAndEnablesCommands();
};

// Builds a two-level catalog from empty and checks the codes it gets: each level adds two digits,
// so the first top-level item is 00, its children 0000 and 0001, and a child of 0001 is 000100.
void TestTreeWindows::catalogAddEditMoveDelete()
{
    TLedger ledger;
    TCatalogFrm frm;
    frm.show();
    QCOMPARE(frm.windowTitle(), u"资产分类"_s);
    // With an empty tree there is no node to hang a child on, so only the sibling action can start
    // the first item, which then has no parent.
    QVERIFY(!frm.N_AddChild->isEnabled()); // nothing to add a child to yet
    frm.N_AddSibling->trigger();
    QCOMPARE(frm.edtParent1->text(), QString());
    typeAndConfirm(frm, u"办公设备"_s);
    // The action captions name the current node, so after the save the new item is current.
    QCOMPARE(frm.N_AddChild->text(), u"添加 \"办公设备\" 的子项..."_s);
    QCOMPARE(frm.N_AddSibling->text(), u"添加 \"办公设备\" 的同级项目..."_s);
    frm.N_AddChild->trigger();
    QCOMPARE(frm.edtParent1->text(), u"办公设备"_s);
    typeAndConfirm(frm, u"电脑"_s);
    frm.N_AddSibling->trigger(); // beside 电脑
    typeAndConfirm(frm, u"打印机"_s);
    frm.N_AddChild->trigger();
    typeAndConfirm(frm, u"激光"_s);
    // 电脑 came first and got 0000; 打印机 added beside it got 0001; 激光 under 打印机 got 0001 plus 00.
    QCOMPARE(rows(u"catalog"_s), (QStringList{u"00 办公设备"_s, u"0000 电脑"_s, u"0001 打印机"_s, u"000100 激光"_s}));

    // 打印机 moves above 电脑, its child with it.
    LedgerFixture::Save([] {
        // Saves one asset tied to catalog row Id 4 so the move can be checked against it: after
        // the move the asset's class must resolve to 000000, 激光's new code.
        RAsset a = LedgerFixture::Asset(u"L1"_s, 1, QDate(2020, 1, 1), 5, 10, 0);
        a.CataId = 4;
        return a;
    }());
    select(frm, u"打印机"_s);
    QTest::mouseClick(frm.btnUp1, Qt::LeftButton);
    // Moving swaps codes within the level and rewrites the subtree's prefix: 打印机 goes 0001 to
    // 0000, 激光 goes 000100 to 000000, 电脑 goes 0000 to 0001.
    QCOMPARE(rows(u"catalog"_s), (QStringList{u"00 办公设备"_s, u"0000 打印机"_s, u"000000 激光"_s, u"0001 电脑"_s}));
    QCOMPARE(shown(frm.TreeView1), (QStringList{u"办公设备(00)"_s, u"  打印机(0000)"_s, u"    激光(000000)"_s, u"  电脑(0001)"_s}));
    QCOMPARE(Scalar(u"select c.Code from assets a join catalog c on a.CataId=c.Id"_s).toString(), u"000000"_s);
    // 打印机 is now first in its level, so a second Up is refused with a message instead of leaving
    // the level.
    QTest::mouseClick(frm.btnUp1, Qt::LeftButton);
    QCOMPARE(ledger.Prompter().LastText(), u"\r\n已经到顶了,只允许在同一个级别内移动."_s);
    select(frm, u"电脑"_s);
    // 电脑 is now last among its siblings, so Down is refused the same way.
    QTest::mouseClick(frm.btnDown1, Qt::LeftButton);
    QCOMPARE(ledger.Prompter().LastText(), u"\r\n已经到尾了,只允许在同一个级别内移动."_s);

    // Edit keeps the code and writes name and description.
    QTest::mouseClick(frm.btnEdit1, Qt::LeftButton);
    // The editor is filled from the selected node, and its parent field names the parent 办公设备.
    QCOMPARE(frm.edtParent1->text(), u"办公设备"_s);
    TypeText(frm.findChild<TzoMemo *>(u"edtDescription1"_s), u"台式与笔记本"_s);
    typeAndConfirm(frm, u"计算机"_s);
    // The edited node keeps its code 0001; only its name and description change.
    QCOMPARE(Scalar(u"select Name || '/' || Description from catalog where Code='0001'"_s).toString(), u"计算机/台式与笔记本"_s);
    QCOMPARE(frm.TreeView1->currentItem()->text(0), u"计算机"_s);

    // Delete asks, removes the subtree and detaches its assets.
    select(frm, u"打印机"_s);
    // The first delete question is answered no, so the four rows must stay.
    ledger.Prompter().Answers = {false};
    QTest::mouseClick(frm.btnDelete1, Qt::LeftButton);
    QCOMPARE(ledger.Prompter().LastText(), u"\r您确定要删除 打印机 吗?\t\t"_s);
    QCOMPARE(rows(u"catalog"_s).size(), 4);
    QTest::mouseClick(frm.btnDelete1, Qt::LeftButton);
    // The second click deletes 打印机 and 激光 together; 计算机 keeps 0001, as codes are not renumbered to
    // close the gap.
    QCOMPARE(rows(u"catalog"_s), (QStringList{u"00 办公设备"_s, u"0001 计算机"_s}));
    // The asset that pointed at 激光 is not deleted with it; its class link is cleared to null.
    QVERIFY(Scalar(u"select CataId from assets"_s).isNull());
    QCOMPARE(shown(frm.TreeView1), (QStringList{u"办公设备(00)"_s, u"  计算机(0001)"_s}));
    QCOMPARE(frm.TreeView1->currentItem()->text(0), u"计算机"_s);
    // A screenshot is saved only when ZK_SHOT_DIR is set and not empty.
    if (const QString dir = qEnvironmentVariable("ZK_SHOT_DIR"); !dir.isEmpty())
        frm.grab().save(dir + u"/catalog.png"_s);
}

// Checks two refusals that must leave the window and the four seeded catalog rows unchanged: a
// blank name and a missing right.
void TestTreeWindows::emptyNameAndMissingRight()
{
    TLedger ledger;
    Seed();
    TCatalogFrm frm;
    frm.show();
    select(frm, u"电脑"_s);
    frm.N_AddChild->trigger();
    QVERIFY(frm.Editing());
    // While editing, the tree is disabled so the selection cannot change under the open editor.
    QVERIFY(!frm.TreeView1->isEnabled());
    // A name of only spaces counts as empty, so the save is refused and editing goes on.
    typeAndConfirm(frm, u"   "_s);
    QCOMPARE(ledger.Prompter().LastText(), u"\r对不起, 名称必须填写.\t"_s);
    QVERIFY(frm.Editing());
    QTest::mouseClick(frm.btnCancel1, Qt::LeftButton);
    QVERIFY(!frm.Editing());
    // Cancel ends editing and shows the selected node's own name again instead of the discarded
    // input.
    QCOMPARE(frm.edtName1->text(), u"电脑"_s);
    QCOMPARE(rows(u"catalog"_s).size(), 4);

    // The checker refuses only CatalogEdit; Edit, Delete and Add child each have to report it, so
    // the message is expected three times.
    Rights::SetChecker([](TRight r) { return r != TRight::CatalogEdit; });
    for (QPushButton *b : {frm.btnEdit1, frm.btnDelete1})
        QTest::mouseClick(b, Qt::LeftButton);
    frm.N_AddChild->trigger();
    // The checker is reset to allow everything before the asserts, so a failing compare cannot
    // leave rights refused.
    Rights::SetChecker([](TRight) { return true; });
    QCOMPARE(ledger.Prompter().Texts().count(u"\r\n对不起,您没有该功能的操作权限,请与管理员联系(20).\t"_s), 3);
    QVERIFY(!frm.Editing());
    QCOMPARE(rows(u"catalog"_s).size(), 4);
}

// Opens the department tree for picking: the choice function records each department offered and
// returns accept, which decides whether the window may close.
void TestTreeWindows::departmentPicking()
{
    TLedger ledger;
    Seed();
    TDepartmentFrm frm;
    QList<RDepartment> offered;
    bool accept = false;
    // The code 0100 selects that node when the window opens; in the seed data it is 出纳组.
    frm.SetChoice(u"0100"_s, [&](const RDepartment &d) {
        offered.append(d);
        return accept;
    });
    frm.show();
    QVERIFY(frm.btnSelect1->isVisible() && frm.btnNone1->isVisible());
    QCOMPARE(frm.TreeView1->currentItem()->text(0), u"出纳组"_s);
    QTest::mouseClick(frm.btnSelect1, Qt::LeftButton);
    QCOMPARE(offered.size(), 1);
    QCOMPARE(offered[0].Id, 2);
    // The offered record carries the path as parent name followed by own name and the parent's
    // code, 01 for 财务部.
    QCOMPARE(offered[0].Path, u"财务部出纳组"_s);
    QCOMPARE(offered[0].ParentCode, u"01"_s);
    QVERIFY(frm.isVisible()); // refused by the choice function

    // Double click chooses leaves only.
    QTreeWidgetItem *parent = frm.TreeView1->topLevelItem(0);
    // Double clicking the top-level item, which has children, offers nothing; only leaves are
    // chosen this way.
    QTest::mouseDClick(frm.TreeView1->viewport(), Qt::LeftButton, {}, frm.TreeView1->visualItemRect(parent).center());
    QCOMPARE(offered.size(), 1);
    accept = true;
    // None offers an empty department, Id 0 with no code, and with accept now true the dialog
    // closes as accepted.
    QTest::mouseClick(frm.btnNone1, Qt::LeftButton);
    QCOMPARE(offered.size(), 2);
    QCOMPARE(offered[1].Id, 0);
    QVERIFY(offered[1].Code.isEmpty());
    QCOMPARE(frm.result(), int(QDialog::Accepted));
}

// Checks that the department window hides the move buttons, stores the extra detail fields on
// edit, and shows them read-only as the selection changes.
void TestTreeWindows::departmentDetailsAndNoMoves()
{
    TLedger ledger;
    Seed();
    TDepartmentFrm frm;
    frm.show();
    QCOMPARE(frm.windowTitle(), u"部门机构"_s);
    QVERIFY(!frm.btnUp1->isVisible() && !frm.btnDown1->isVisible());
    QVERIFY(!frm.btnSelect1->isVisible());
    select(frm, u"行政部"_s);
    QTest::mouseClick(frm.btnEdit1, Qt::LeftButton);
    const QStringList details{u"edtManager1"_s, u"edtTel1"_s, u"edtFax1"_s, u"edtAddress1"_s, u"edtNote1"_s};
    // Each field gets three letters from its own object name, starting after the prefix:
    // edtManager1 gives Man, edtNote1 gives Not, edtAddress1 gives Add.
    for (const QString &name : details)
        TypeText(frm.findChild<TzoEdit *>(name), name.mid(3, 3));
    QTest::mouseClick(frm.btnOk1, Qt::LeftButton);
    TRecordSet rs;
    rs.Open(u"select Manager, Tel, Fax, Address, Note from department where Code='02'"_s);
    // The two single-row values joined give Man plus Not, which is ManNot.
    QCOMPARE(rs.JoinValues(u"Manager"_s, {}) + rs.JoinValues(u"Note"_s, {}), u"ManNot"_s);
    QCOMPARE(rs.JoinValues(u"Address"_s, {}), u"Add"_s);
    // The details follow the selection.
    select(frm, u"财务部"_s);
    // 财务部 has no manager, so the field is blank, showing the details were reloaded for the new
    // node.
    QVERIFY(frm.findChild<TzoEdit *>(u"edtManager1"_s)->text().isEmpty());
    select(frm, u"行政部"_s);
    QCOMPARE(frm.findChild<TzoEdit *>(u"edtTel1"_s)->text(), u"Tel"_s);
    // Outside editing the detail editors are read-only, so typing cannot change them unnoticed.
    QVERIFY(frm.findChild<TzoEdit *>(u"edtTel1"_s)->isReadOnly());
}

// Four rows cover both window kinds, each with and without picking mode.
void TestTreeWindows::mouseClickShowsNodeAndEnablesCommands_data()
{
    QTest::addColumn<bool>("catalog");
    QTest::addColumn<bool>("picking");
    QTest::addColumn<QString>("node");
    QTest::newRow("class") << true << false << u"电脑"_s;
    QTest::newRow("class, picking") << true << true << u"电脑"_s;
    QTest::newRow("department") << false << false << u"行政部"_s;
    QTest::newRow("department, picking") << false << true << u"行政部"_s;
}

void TestTreeWindows::mouseClickShowsNodeAndEnablesCommands()
{
    QFETCH(bool, catalog);
    QFETCH(bool, picking);
    QFETCH(QString, node);
    TLedger ledger;
    Seed();
    std::unique_ptr<TTreeFrm> frm;
    if (catalog)
        frm = std::make_unique<TCatalogFrm>();
    else
        frm = std::make_unique<TDepartmentFrm>();
    if (picking)
        frm->TTreeFrm::SetChoice(QString(), [](const RTreeNode &) { return false; });
    frm->show();
    // Clearing the selection first means the name and code fields and the enabled commands can
    // only come from the click below.
    frm->TreeView1->clearSelection();
    QVERIFY(frm->edtName1->text().isEmpty());
    QVERIFY(!frm->btnEdit1->isEnabled());

    select(*frm, node);
    QCOMPARE(frm->edtName1->text(), node);
    QVERIFY(!frm->edtCode1->text().isEmpty());
    QList<QWidget *> commands{frm->btnEdit1, frm->btnDelete1};
    // Only the catalog offers Up and Down; only picking mode shows Select, so these are added to
    // the list just for those rows.
    if (catalog)
        commands << frm->btnUp1 << frm->btnDown1;
    if (picking)
        commands << frm->btnSelect1;
    for (QWidget *w : commands)
        QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
    QVERIFY(frm->N_AddChild->isEnabled());
    QCOMPARE(frm->N_AddChild->text(), u"添加 \"%1\" 的子项..."_s.arg(node));
}

QTEST_MAIN(TestTreeWindows)
#include "tst_treewindows.moc"
