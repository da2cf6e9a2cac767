/*
 * Exercises the main window and several dialogs the way a user would. The tests cover the row
 * count in the status bar, the condition line as the tree, keyword and advanced search change the
 * list, keyboard shortcuts, Enter moving between fields, and window geometry and column widths
 * kept across a restart. They also cover a saved layout taking precedence, default buttons of
 * destructive questions, and Qt's own dialogs in Chinese. The helpers at the top find a row or
 * tree node by its text and click its centre, and TPrintMenus records print-menu requests instead
 * of showing them.
 */
#include "LedgerUi.h"
#include "ZkTest.h"
#include "app/GridLayout.h"
#include "app/KeyValue.h"
#include "app/ReportFrontEnd.h"
#include "app/Rights.h"
#include "app/Startup.h"
#include "data/BatchUpdate.h"
#include "data/Database.h"
#include "data/RecordSet.h"
#include "data/RecordSetModel.h"
#include "ledger/Asset.h"
#include "ledger/DemoLedger.h"
#include "reports/PrintMenu.h"
#include "reports/Rep.h"
#include "ui/framework/application/MessageBoxPrompter.h"
#include "ui/framework/application/WindowMemory.h"
#include "ui/framework/editors/Lookups.h"
#include "ui/framework/editors/ZoEdit.h"
#include "ui/framework/grid/KamoDBGrid.h"
#include "ui/windows/main/Finder.h"
#include "ui/windows/main/MainFrm.h"
#include "ui/windows/main/ToolEditor.h"
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>

using namespace ZkTest;
using namespace LedgerUi;
using namespace Qt::StringLiterals;

namespace {

// Returns the codes of the rows in the main window's data set, in order. The tests compare this
// list after each action.
QStringList listed(TmainFrm &frm) { return Codes(frm.Assets().DataSet()); }

// Returns null when no such child exists, and callers use the result directly.
TComboBox *box(TmainFrm &frm, const char *name) { return frm.findChild<TComboBox *>(QString::fromLatin1(name)); }

// Shows the window and makes it the active one, so that its shortcuts work.
void showActive(QWidget *w)
{
    w->show();
    // Makes the window active explicitly. The wait then fails the test if activation never
    // arrives.
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
}

void clickRow(TmainFrm &frm, const QString &code)
{
    // indexOf gives -1 when the code is not listed, and QVERIFY2 stops the helper before that row
    // is used.
    const int row = int(listed(frm).indexOf(code));
    QVERIFY2(row >= 0, qPrintable(code));
    TKamoDBGrid *grid = frm.Grid();
    // Finds the column by field name rather than position, so the click lands in the Code column
    // wherever it is placed.
    const QModelIndex cell = grid->model()->index(row, grid->RecordModel()->ColumnOf(u"Code"_s));
    // Scrolls first so that visualRect lies inside the viewport. For a row off screen, the click
    // would miss.
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
}

void clickNode(TmainFrm &frm, const QString &name)
{
    // Searches recursively with an exact match, so nested class nodes are found; the first match
    // is used.
    QTreeWidgetItem *item = frm.Tree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    QVERIFY2(item, qPrintable(name));
    QTest::mouseClick(frm.Tree()->viewport(), Qt::LeftButton, {}, frm.Tree()->visualItemRect(item).center());
}

// Drags with the left button from `from` to `to` inside `w`.
void drag(QWidget *w, QPoint from, QPoint to)
{
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    // Sends a move to the midpoint before the end point, so the widget sees movement between the
    // press and the release.
    QTest::mouseMove(w, (from + to) / 2);
    QTest::mouseMove(w, to);
    QTest::mouseRelease(w, Qt::LeftButton, {}, to);
}

// Records which print menus were asked for and over how many rows.
class TPrintMenus : public TReportFrontEnd {
public:
    // The list is not owned; it must outlive this front end.
    explicit TPrintMenus(QList<std::pair<int, int>> *shown) : m_shown(shown) {}
    void Preview(TRep &, const TRptDocument &) override {}
    void Design(TRep &) override {}
    // Records the menu's group and the record count of its report's "d" data set; no menu is
    // shown. Preview and Design do nothing.
    void ShowPrintMenu(TPrintMenu &menu) override
    {
        m_shown->append({menu.GroupId(), menu.Reper()->Sources().DataSet(u"d"_s)->RecordCount()});
    }

private:
    QList<std::pair<int, int>> *m_shown;
};

} // namespace

class TestMainHabits : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        ZoStartup::LoadQtTranslations();
        WindowMemory::Watch(); // as the program's application object does
    }
    void countFollowsEveryChangeOfTheRows();
    void conditionLineAndFiltersSayWhatTheListHolds();
    void keysOfTheMainWindow();
    void enterMovesToTheNextFieldInDialogs();
    void geometrySplitterAndWidthsKeptAcrossARestart();
    void savedLayoutOverridesDraggedWidths();
    void destructiveQuestionsDefaultToCancel_data();
    void destructiveQuestionsDefaultToCancel();
    void qtDialogsSpeakChinese();
    void demoLedgerPicture();
};

void TestMainHabits::countFollowsEveryChangeOfTheRows()
{
    TLedger ledger;
    Seed();
    TmainFrm frm;
    frm.resize(1000, 700);
    showActive(&frm);
    // The seeded ledger lists three assets under the default condition; the count is in status
    // section 2.
    QCOMPARE(frm.StatusText(2), u"共 3 条"_s);

    // Delete on the list asks the question of 删除, with Cancel as the default.
    clickRow(frm, u"A003"_s);
    QTest::keyClick(frm.Grid(), Qt::Key_Delete);
    QCOMPARE(ledger.Prompter().LastText(), u"\r\n您确定要删除资产A003的档案资料吗?"_s);
    QVERIFY(ledger.Prompter().Messages.last().destructive);
    // A003 has been removed, so the count goes from 3 to 2.
    QCOMPARE(listed(frm), (QStringList{u"A001"_s, u"A005"_s}));
    QCOMPARE(frm.StatusText(2), u"共 2 条"_s);
    // In the tree the key deletes nothing.
    const qsizetype asked = ledger.Prompter().Messages.size();
    frm.Tree()->setFocus();
    // The same key in the tree must ask nothing, so the number of messages stays the same.
    QTest::keyClick(frm.Tree(), Qt::Key_Delete);
    QCOMPARE(ledger.Prompter().Messages.size(), asked);

    // An added asset, as the editor's save puts it into the list.
    frm.Assets().DataSet()->SetRecNo(0);
    RAsset copy = frm.Assets().AsData();
    copy.Id = 0;
    copy.Code = u"A009"_s;
    // Clearing BarCode keeps the copy from carrying the first row's bar code.
    copy.BarCode.clear();
    QVERIFY(frm.Assets().Save(copy));
    QCOMPARE(frm.StatusText(2), u"共 3 条"_s);

    // A batch update keeps the rows and the count.
    frm.Grid()->selectAll();
    TDataSet *ds = frm.Assets().DataSet();
    // Writes 库房 into LayPlace on every selected row. The rows stay listed, so the count stays at
    // 3.
    BatchUpdate::Apply(*ds, ds->FindField(u"LayPlace"_s), u"库房"_s, frm.Grid()->SelectedRows(), [] {});
    QCOMPARE(frm.StatusText(2), u"共 3 条"_s);

    // The grid's quick filter counts the rows it shows.
    frm.Grid()->SetQuickFilter(u"Code"_s, u"A009"_s);
    // Only A009 matches, which gives 1; an empty filter restores the 3 rows.
    QCOMPARE(frm.StatusText(2), u"共 1 条"_s);
    frm.Grid()->SetQuickFilter(u"Code"_s, QString());
    QCOMPARE(frm.StatusText(2), u"共 3 条"_s);
}

void TestMainHabits::conditionLineAndFiltersSayWhatTheListHolds()
{
    TLedger ledger;
    Seed();
    TmainFrm frm;
    frm.resize(1000, 700);
    showActive(&frm);
    QCOMPARE(frm.ConditionText(), u"当前条件: 现有资产"_s);
    clickNode(frm, u"车辆"_s);
    QCOMPARE(frm.ConditionText(), u"当前条件: 资产分类是车辆, 现有资产"_s);

    // The keyword in every class under the boxes' 范围: the tree stops claiming a class.
    auto *keyword = frm.findChild<TzoEdit *>(u"cmbPartNo1"_s);
    TypeText(keyword, u"laserjet"_s);
    QTest::keyClick(keyword, Qt::Key_Return);
    QCOMPARE(listed(frm), QStringList{u"A005"_s});
    // Only A005 matches. The tree returns to its root (checked below) and the condition line names
    // the keyword instead of the class.
    QCOMPARE(frm.ConditionText(), u"当前条件: 关键字包含laserjet, 现有资产"_s);
    // The export caption ends with the same condition text as the condition line.
    QVERIFY(frm.Grid()->ExportCaption().endsWith(u"  当前条件: 关键字包含laserjet, 现有资产"_s)); // an export's title row
    QCOMPARE(box(frm, "cmbState1")->currentText(), u"现有资产"_s);
    QCOMPARE(box(frm, "cmbUseState1")->currentText(), u"所有"_s);
    QCOMPARE(frm.Tree()->currentItem(), frm.Tree()->topLevelItem(0));
    // A click on the root, although it is selected already, lists what the boxes say.
    clickNode(frm, u"资产分类"_s);
    QCOMPARE(listed(frm).size(), 3);
    QCOMPARE(frm.ConditionText(), u"当前条件: 现有资产"_s);
    QCOMPARE(keyword->text(), QString());

    // The advanced search sets the boxes to its own state and use state.
    WhenModal("TFinderFrm", [](QWidget *w) {
        auto *finder = static_cast<TFinderFrm *>(w);
        finder->cmbReduced1->setCurrentIndex(finder->cmbReduced1->findText(u"已减少资产"_s));
        TypeInto(finder, "edtUseState1", u"在用"_s);
        QTest::mouseClick(finder->btnOk1, Qt::LeftButton);
        QTest::mouseClick(finder->btnCancel1, Qt::LeftButton);
    });
    // Button2 opens the finder as a modal dialog, which the handler above answers.
    QTest::mouseClick(frm.findChild<QPushButton *>(u"Button2"_s), Qt::LeftButton);
    QCOMPARE(listed(frm), (QStringList{u"A002"_s, u"A004"_s}));
    QCOMPARE(frm.ConditionText(), u"当前条件: 已减少资产, 使用情况是在用"_s);
    QCOMPARE(box(frm, "cmbState1")->currentText(), u"已减少资产"_s);
    QCOMPARE(box(frm, "cmbUseState1")->currentText(), u"在用"_s);
    QCOMPARE(frm.StatusText(2), u"共 2 条"_s);
}

void TestMainHabits::keysOfTheMainWindow()
{
    TLedger ledger;
    Seed();
    QList<std::pair<int, int>> menus;
    // Replaces the report front end, so Ctrl+P appends to menus instead of opening a menu.
    SetReportFrontEnd(std::make_unique<TPrintMenus>(&menus));
    TmainFrm frm;
    frm.resize(1000, 700);
    showActive(&frm);
    auto *keyword = frm.findChild<TzoEdit *>(u"cmbPartNo1"_s);
    frm.Grid()->setFocus();

    box(frm, "cmbState1")->setCurrentIndex(0); // 不限: the keyword finds the disposed ones too
    QTest::keyClick(frm.Grid(), Qt::Key_F, Qt::ControlModifier);
    // Ctrl+F moves focus from the grid to the keyword edit.
    QCOMPARE(QApplication::focusWidget(), keyword);
    TypeText(keyword, u"A00"_s);
    QTest::keyClick(keyword, Qt::Key_Return);
    // With 不限, the keyword A00 matches all five seeded codes.
    QCOMPARE(listed(frm).size(), 5);

    // F5 runs the same search again and sees what changed meanwhile.
    AppDatabase().Execute(u"delete from assets where Code='A004'"_s);
    QTest::keyClick(frm.Grid(), Qt::Key_F5);
    QCOMPARE(listed(frm), (QStringList{u"A001"_s, u"A002"_s, u"A003"_s, u"A005"_s}));
    QCOMPARE(frm.ConditionText(), u"当前条件: 关键字包含A00"_s);

    // Ctrl+P: the print menu of the list's templates over the rows shown.
    QTest::keyClick(frm.Grid(), Qt::Key_P, Qt::ControlModifier);
    // One menu was asked for: group 1, over the 4 rows then shown.
    QCOMPARE(menus, (QList<std::pair<int, int>>{{1, 4}}));

    // Delete: the right of 删除 is tested first.
    Rights::SetChecker([](TRight r) { return r != TRight::AssetDelete; });
    clickRow(frm, u"A002"_s);
    QTest::keyClick(frm.Grid(), Qt::Key_Delete);
    QCOMPARE(ledger.Prompter().LastText(), u"\r\n对不起,您没有该功能的操作权限,请与管理员联系(10).\t"_s);
    QCOMPARE(listed(frm).size(), 4);
}

void TestMainHabits::enterMovesToTheNextFieldInDialogs()
{
    TLedger ledger;
    TToolEditorFrm dlg(-1);
    showActive(&dlg);
    auto *title = dlg.findChild<QLineEdit *>(u"edtTitle1"_s);
    auto *url = dlg.findChild<QLineEdit *>(u"edtUrl1"_s);
    title->setFocus();
    TypeText(title, u"税务局"_s);
    QTest::keyClick(title, Qt::Key_Return);
    // Return moves focus forward from the title to the URL. Shift+Return, below, moves it back.
    QCOMPARE(QApplication::focusWidget(), url);
    QVERIFY(dlg.isVisible()); // Enter neither confirmed nor pressed 浏览
    QVERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == &dlg);
    QTest::keyClick(url, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), title);
}

void TestMainHabits::geometrySplitterAndWidthsKeptAcrossARestart()
{
    TLedger ledger;
    Seed();
    KeyValues().SetFeedbackPrompt(false); // closing asks nothing
    QRect geometry;
    QList<int> splitterSizes;
    int codeWidth = 0;
    {
        TmainFrm first;
        first.ShowAsLastTime(); // nothing remembered yet: maximised
        QVERIFY(first.isMaximized());
        // The window is returned to normal size before being placed, so the restored geometry
        // below is not maximised.
        first.showNormal();
        first.setGeometry(60, 50, 900, 640);
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        auto *splitter = first.findChild<QSplitter *>(u"Splitter1"_s);
        QSplitterHandle *handle = splitter->handle(1);
        // Handle 1 lies between the first two panes and is dragged 90 pixels to the right.
        drag(handle, handle->rect().center(), handle->rect().center() + QPoint(90, 0));
        splitterSizes = splitter->sizes();
        QVERIFY(splitterSizes.first() > 200);
        // Dragging the right edge of the 资产编码 title widens the column.
        QHeaderView *header = first.Grid()->horizontalHeader();
        const int logical = first.Grid()->RecordModel()->ColumnOf(u"Code"_s);
        // The last pixel of the Code section. Dragging it 57 pixels to the right widens the
        // column, so its width must exceed 57.
        const int edge = header->sectionViewportPosition(logical) + header->sectionSize(logical) - 1;
        const int y = header->height() / 2;
        drag(header->viewport(), QPoint(edge, y), QPoint(edge + 57, y));
        codeWidth = header->sectionSize(logical);
        QVERIFY(codeWidth > 57);
        geometry = first.geometry();
        first.close();
    }
    AppDatabase().SetConnected(true); // closing the main window disconnected the ledger

    TmainFrm second;
    second.ShowAsLastTime();
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    QVERIFY(!second.isMaximized());
    // Only the size is compared, not the position.
    QCOMPARE(second.geometry().size(), geometry.size());
    QCOMPARE(second.findChild<QSplitter *>(u"Splitter1"_s)->sizes(), splitterSizes);
    QHeaderView *header = second.Grid()->horizontalHeader();
    QCOMPARE(header->sectionSize(second.Grid()->RecordModel()->ColumnOf(u"Code"_s)), codeWidth);
    second.close();
    // Reconnects again after the second close, as after the first one.
    AppDatabase().SetConnected(true);

    // Any other resizable window keeps its size; it places itself as before.
    {
        TToolEditorFrm dlg(-1);
        dlg.show();
        // The size is set after showing, and Cancel closes the dialog. The next dialog of the same
        // class must come back at 610 by 390.
        dlg.resize(610, 390);
        QTest::mouseClick(dlg.CancelBtn1, Qt::LeftButton);
    }
    TToolEditorFrm again(-1);
    again.show();
    QCOMPARE(again.size(), QSize(610, 390));
}

void TestMainHabits::savedLayoutOverridesDraggedWidths()
{
    TLedger ledger;
    Seed();
    KeyValues().SetFeedbackPrompt(false);
    {
        TmainFrm first;
        first.show();
        // A width of 222 is dragged in and remembered when the window closes.
        first.Grid()->horizontalHeader()->resizeSection(first.Grid()->RecordModel()->ColumnOf(u"Code"_s), 222);
        first.close();
    }
    AppDatabase().SetConnected(true);
    // Someone saves the list's layout explicitly afterwards.
    {
        TmainFrm other;
        // The layout is saved explicitly under id 1 with a width of 111. The next window shows
        // 111, not the 222 it remembered.
        other.Grid()->SetColumnWidth(u"Code"_s, 111);
        QVERIFY(GridLayout::Save(1, other.Grid()->LayoutText()));
    }
    TmainFrm second;
    second.show();
    QCOMPARE(second.Grid()->horizontalHeader()->sectionSize(second.Grid()->RecordModel()->ColumnOf(u"Code"_s)), 111);
}

void TestMainHabits::destructiveQuestionsDefaultToCancel_data()
{
    QTest::addColumn<bool>("destructive");
    QTest::addColumn<QString>("defaultCaption");
    QTest::addColumn<bool>("enterAnswers");
    // Each row gives the kind of question, the caption expected on its default button, and what
    // pressing Return should answer.
    QTest::newRow("plain question") << false << u"确定"_s << true;
    QTest::newRow("delete or clear") << true << u"取消"_s << false;
}

void TestMainHabits::destructiveQuestionsDefaultToCancel()
{
    QFETCH(bool, destructive);
    QFETCH(QString, defaultCaption);
    QFETCH(bool, enterAnswers);
    QString shownDefault;
    // Records the default button's caption, then presses Return, which chooses that default.
    WhenModal("QMessageBox", [&shownDefault](QWidget *w) {
        auto *msg = static_cast<QMessageBox *>(w);
        shownDefault = msg->defaultButton()->text();
        QTest::keyClick(msg, Qt::Key_Return);
    });
    TMessageBoxPrompter prompter;
    const QString text = u"\r\n您确定要删除该记录吗?\t\t"_s;
    const bool answer =
        destructive ? prompter.OkCancelDestructive(TPrompter::Icon::Warning, text) : prompter.OkCancel(TPrompter::Icon::Warning, text);
    QCOMPARE(shownDefault, defaultCaption);
    QCOMPARE(answer, enterAnswers);
}

void TestMainHabits::qtDialogsSpeakChinese()
{
    TFreshHome home;
    QFileDialog dlg(nullptr, u"选择文件"_s, home.Path());
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.resize(640, 420);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // The labels are Qt's own, translated by the translations loaded in initTestCase. The
    // non-native dialog is used so these widgets exist to be found.
    QCOMPARE(dlg.findChild<QLabel *>(u"lookInLabel"_s)->text(), u"查找范围："_s);
    QCOMPARE(dlg.findChild<QLabel *>(u"fileTypeLabel"_s)->text(), u"文件类型："_s);
    QStringList buttons;
    for (const QAbstractButton *b : dlg.findChild<QDialogButtonBox *>()->buttons())
        buttons << b->text();
    QCOMPARE(buttons, (QStringList{u"打开(&O)"_s, u"取消"_s}));
    Shot(&dlg, u"file-dialog"_s);
}

void TestMainHabits::demoLedgerPicture()
{
    // Skipped unless ZK_SHOTS is set.
    if (qEnvironmentVariableIsEmpty("ZK_SHOTS"))
        QSKIP("pictures only when ZK_SHOTS names a folder");
    TLedger ledger;
    // Fills a larger demonstration ledger than Seed does, so the pictures show a full list and
    // tree.
    DemoLedger::Fill(400);
    TmainFrm frm;
    frm.resize(1280, 760);
    frm.show();
    frm.Tree()->expandAll();
    QApplication::processEvents();
    Shot(&frm, u"main-demo"_s);
    auto *keyword = frm.findChild<TzoEdit *>(u"cmbPartNo1"_s);
    TypeText(keyword, u"服务器"_s);
    QTest::keyClick(keyword, Qt::Key_Return);
    QApplication::processEvents();
    Shot(&frm, u"main-keyword"_s);
}

QTEST_MAIN(TestMainHabits)
#include "tst_mainhabits.moc"
