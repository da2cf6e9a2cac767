/*
 * A Qt Test suite that drives the ledger's asset-life windows with simulated clicks and key
 * presses against a freshly seeded database. It covers the change, disposal and repair editors,
 * the repair and change reports, the card panels, closing along with the main window, and clearing
 * data followed by a restart. Most tests build a TLedger and call Seed, then check stored rows,
 * history counts and the exact texts the prompter was asked. A dialog that runs modally is
 * scripted with WhenModal before the press that opens it. main also serves as the restarted
 * program when the probe variable is set.
 */
#include "LedgerUi.h"
#include "ZkTest.h"
#include "app/Launcher.h"
#include "app/Operator.h"
#include "ledger/Accessories.h"
#include "ledger/AssetHistory.h"
#include "ledger/Modification.h"
#include "ledger/Repair.h"
#include "ui/commands/AssetLifeCommands.h"
#include "ui/commands/ExtrasCommands.h"
#include "ui/framework/editors/Edit.h"
#include "ui/framework/editors/Lookups.h"
#include "ui/framework/editors/ZoMemo.h"
#include "ui/framework/grid/KamoDBGrid.h"
#include "ui/framework/grid/ZoDBGrid.h"
#include "ui/windows/card/AccessoryEditor.h"
#include "ui/windows/card/AssetChangesPanel.h"
#include "ui/windows/card/AssetDisposalPanel.h"
#include "ui/windows/card/AssetEditPanel.h"
#include "ui/windows/card/AssetEditor.h"
#include "ui/windows/card/AssetRepairsPanel.h"
#include "ui/windows/changes/ModiReports.h"
#include "ui/windows/changes/ModifyEdit.h"
#include "ui/windows/changes/ReduceEdit.h"
#include "ui/windows/changes/RepairEdit.h"
#include "ui/windows/changes/RepairReports.h"
#include "ui/windows/main/HelpViewer.h"
#include "ui/windows/main/MainFrm.h"
#include "ui/windows/maintenance/ClearData2.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QToolBar>
#include <QToolButton>

using namespace ZkTest;
using namespace LedgerUi;
using namespace Qt::StringLiterals;

namespace {

// Clicks the tool-bar button of an action.
void pressAction(QWidget *window, QAction *action)
{
    // The first tool bar that has a widget for the action gets the click; later bars are not
    // searched.
    const auto bars = window->findChildren<QToolBar *>();
    for (QToolBar *bar : bars)
        if (QWidget *w = bar->widgetForAction(action)) {
            QTest::mouseClick(w, Qt::LeftButton);
            return;
        }
    // Reached only when no tool bar shows the action; the test fails with the action's object name
    // as its message.
    QFAIL(qPrintable(action->objectName()));
}

// Locate makes the matching row current in the main list, and the test fails when no asset has
// that code.
void selectCode(TmainFrm &frm, const QString &code) { QVERIFY(frm.Assets().DataSet()->Locate(u"Code"_s, code)); }

// Fetches the asset with that id from the database; when the fetch fails the returned record has
// Id 0, so a gone asset can be told from a found one.
RAsset stored(int id)
{
    RAsset a;
    a.Id = id;
    if (!TAssetsSet::FetchAsset(a, 1))
        a.Id = 0;
    return a;
}

// The 原值 sum the list's footer shows.
QString originTotal(TmainFrm &frm)
{
    // The footer text of the original-value column has its commas removed, so a shown "1,800.00"
    // compares as "1800.00".
    TzoDBGrid *grid = frm.Grid();
    return grid->FooterText(grid->FindColumn(frm.Assets().OriginValueFld)).remove(u',');
}

// Disposes of the asset again as it was, for the steps that follow.
void ReduceAgain(const RAsset &asset) { QVERIFY(TAssetsSet::SaveReduce(asset)); }

// The code is bound as a parameter rather than pasted into the SQL.
int assetId(const QString &code) { return QueryValue(u"select Id from assets where Code=:c"_s, {DBParam(u"c"_s, code)}).toInt(); }

// The kind goes into the SQL text as its integer value.
int historyCount(THistoryKind kind) { return Scalar(u"select count(*) from assethistory where Kind=%1"_s.arg(int(kind))).toInt(); }

// Answers Yes/No/Cancel questions from a script; the other questions as the fixture's prompter does.
class TThreeWayPrompter : public TScriptedPrompter {
public:
    // Scripted answers, taken front to back, one for each Yes/No/Cancel question.
    QList<Answer> ThreeWay;
    Answer YesNoCancel(Icon icon, const QString &text) override
    {
        // Records the question like the other prompts, so LastText and the other text checks see
        // it.
        Messages.append({icon, text});
        // Once the script is used up, every further three-way question is answered with Cancel.
        return ThreeWay.isEmpty() ? Answer::Cancel : ThreeWay.takeFirst();
    }
};

} // namespace

// Each private slot is one test; a slot ending in _data supplies the rows for the test of the same
// name.
class TestAssetLifeWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void changeFromMainList();
    void changeOfDeletedAssetSaysSo();
    void disposalRequiredAndUndo();
    void repairEditorModes();
    // AddBackendRows fills the "backend" column that the test reads with QFETCH, so the test runs
    // once for each backend.
    void repairEditKeepsWhatItDidNotChange_data() { AddBackendRows(); }
    void repairEditKeepsWhatItDidNotChange();
    void editorsKeepWhatTheyDidNotChange_data();
    void editorsKeepWhatTheyDidNotChange();
    void repairReportSearchAndOpen();
    void cardPanels();
    void windowsCloseWithTheMainWindow();
    void clearDataRestarts();
    void realRestartRunsTheProgramAgain();
};

void TestAssetLifeWindows::changeFromMainList()
{
    TLedger ledger;
    Seed();
    // The stored modification takes its Checkman from this login, as checked below.
    CurrentOperator().LoginId = u"clerk"_s;
    TmainFrm frm;
    frm.show();
    frm.ShowAll();
    selectCode(frm, u"A001"_s);
    // The script for the change dialog is in place before btnModify1 opens it; it fills in a new
    // place and reason and confirms.
    WhenModal("TModifyEditFrm", [](QWidget *dlg) {
        QCOMPARE(dlg->windowTitle(), u"资产变更"_s);
        QCOMPARE(dlg->findChild<QLineEdit *>(u"edtCode1"_s)->text(), u"A001"_s);
        TypeInto(dlg, "edtLayplace1", u"二楼"_s);
        TypeInto(dlg, "edtMoveReason1", u"搬迁"_s);
        Shot(dlg, u"change-editor"_s);
        PressButton(dlg, "Button1");
    });
    PressButton(&frm, "btnModify1");
    // After the dialog closes, the main window asks this confirmation before storing the change.
    QCOMPARE(ledger.Prompter().LastText(), u"\r\n确定要做此变更并更新到台账中吗?\t\t"_s);
    const int id = assetId(u"A001"_s);
    QCOMPARE(stored(id).LayPlace, u"二楼"_s);
    // The current row of the main list shows the new place without a reload.
    QCOMPARE(frm.Assets().LayPlaceFld->AsString(), u"二楼"_s); // the list row follows
    QCOMPARE(Scalar(u"select Checkman from modification"_s).toString(), u"clerk"_s);
    QCOMPARE(historyCount(THistoryKind::ChangeConfirmed), 1);

    // 维修 opens a new repair of the current asset in a window of its own;
    // closing it and answering Yes stores it.
    PressButton(&frm, "tbRepair1");
    TRepairEditFrm *ed = nullptr;
    // The last visible repair editor among the top-level widgets is the one taken.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *e = qobject_cast<TRepairEditFrm *>(w); e && e->isVisible())
            ed = e;
    // The editor is a separate top-level window but has the main window as its parent.
    QVERIFY(ed && ed->parentWidget() == &frm); // goes with the main window
    QCOMPARE(ed->windowTitle(), u"固定资产维修 - 新建"_s);
    QCOMPARE(ed->edtCode1->text(), u"A001"_s);
    // Closing the untouched new repair still stores it; the row's AssetId must be the asset
    // changed above.
    ed->close();
    QCOMPARE(Scalar(u"select AssetId from repair"_s).toInt(), id);

    // Actions are looked up by object name.
    frm.Action(u"N_ChangeReport"_s)->trigger();
    TModiReportsFrm *report = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *r = qobject_cast<TModiReportsFrm *>(w); r && r->isVisible())
            report = r;
    QVERIFY(report);
    // Printing before any search only shows the notice that data must be opened first.
    report->PrintClick(); // nothing searched yet
    QCOMPARE(ledger.Prompter().LastText(), u"\r\n系统提示: 请先打开数据再操作!\t"_s);
    // SpeedButton1 runs the search, which finds the single change stored above.
    PressButton(report, "SpeedButton1");
    QCOMPARE(report->Changes().DataSet()->RecordCount(), 1);
    report->close();
}

void TestAssetLifeWindows::changeOfDeletedAssetSaysSo()
{
    TLedger ledger;
    Seed();
    const RAsset a = stored(assetId(u"A003"_s));
    // The dialog is given ConfirmChange as the function that stores the change.
    TModifyEditFrm dlg(&TModificationSet::ConfirmChange);
    dlg.LoadAsset(a);
    dlg.show();
    TypeInto(&dlg, "edtDepositary1", u"王五"_s);
    // The asset is deleted behind the open dialog, so confirming must find it gone.
    AppDatabase().Execute(u"delete from assets where Id=:Id"_s, {DBParam(u"Id"_s, a.Id)});
    PressButton(&dlg, "Button1");
    // A failed confirm keeps the dialog open with the typed depositary, and no modification row is
    // written.
    QVERIFY(dlg.isVisible()); // stays open with its inputs
    QVERIFY(ledger.Prompter().LastText().contains(u"该资产已被删除"_s));
    QCOMPARE(dlg.edtDepositary1->currentText(), u"王五"_s);
    QCOMPARE(Scalar(u"select count(*) from modification"_s).toInt(), 0);
    // 取消 and Esc ask before the typed change goes.
    ledger.Prompter().Answers = {false};
    QTest::mouseClick(dlg.CancelBtn1, Qt::LeftButton);
    QCOMPARE(ledger.Prompter().LastText(), u"\r\n输入的内容尚未保存, 确定要放弃吗?\t"_s);
    QVERIFY(dlg.isVisible());
    // With the scripted answer used up, Escape closes the dialog.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    QVERIFY(!dlg.isVisible());
}

void TestAssetLifeWindows::disposalRequiredAndUndo()
{
    TLedger ledger;
    Seed();
    TmainFrm frm;
    frm.show();
    frm.ShowAll();
    selectCode(frm, u"A001"_s);
    // The script first confirms an empty form to check the list of missing fields, then fills in
    // the way, the handler and the approver and confirms again.
    WhenModal("TReduceEditFrm", [&ledger](QWidget *dlg) {
        auto *frmReduce = static_cast<TReduceEditFrm *>(dlg);
        // Undo is off because A001 has not been disposed of yet.
        QVERIFY(!frmReduce->btnUndo1->isEnabled()); // a held asset
        QCOMPARE(frmReduce->cmbReductionWay1->currentIndex(), -1);
        PressButton(dlg, "Button1");
        // All three missing fields are named in one message, and the dialog stays open.
        QCOMPARE(ledger.Prompter().LastText(),
                 u"\r\n下列项目填写不正确:\t\t\r\n\r\n减少方式必需填写\r\n经手人必需填写\r\n批准人必需填写\r\n\r\n请补充完整.\t"_s);
        QVERIFY(dlg->isVisible());
        frmReduce->cmbReductionWay1->setFocus();
        // Key_Down on the empty combo selects an entry, so the way is no longer blank.
        QTest::keyClick(frmReduce->cmbReductionWay1, Qt::Key_Down);
        QVERIFY(!frmReduce->cmbReductionWay1->SelectedText().isEmpty());
        TypeInto(dlg, "cmbHandman1", u"张三"_s);
        TypeInto(dlg, "cmbSanctionman1", u"李四"_s);
        Shot(dlg, u"disposal-editor"_s);
        PressButton(dlg, "Button1");
    });
    PressButton(&frm, "btnReduce1");
    const int id = assetId(u"A001"_s);
    RAsset a = stored(id);
    QVERIFY(a.ReduceDate.has_value());
    QCOMPARE(a.ReduceHandman, u"张三"_s);
    // The disposed asset leaves the list of held assets at once: rows, count and 合计 follow.
    QVERIFY(!frm.Assets().DataSet()->Locate(u"Id"_s, id));
    QCOMPARE(frm.StatusText(2), u"共 2 条"_s);
    QCOMPARE(originTotal(frm), u"800.00"_s);

    // Its disposal undone from the list of disposed assets, it leaves that list the same way.
    auto *range = frm.findChild<QComboBox *>(u"cmbState1"_s);
    range->setFocus();
    // One step down the range combo switches the list from held to disposed assets, which now
    // number three.
    QTest::keyClick(range, Qt::Key_Down); // 已减少资产
    QCOMPARE(range->currentText(), u"已减少资产"_s);
    QCOMPARE(frm.StatusText(2), u"共 3 条"_s);
    selectCode(frm, u"A001"_s);
    // The single Yes confirms the undo question asked after btnUndo1.
    ledger.Prompter().Answers = {true};
    WhenModal("TReduceEditFrm", [](QWidget *dlg) { PressButton(dlg, "btnUndo1"); });
    PressButton(&frm, "btnReduce1");
    QVERIFY(!stored(id).ReduceDate.has_value());
    // After the undo, A001 leaves the disposed list; two disposed assets totalling 600.00 remain.
    QVERIFY(!frm.Assets().DataSet()->Locate(u"Id"_s, id));
    QCOMPARE(frm.StatusText(2), u"共 2 条"_s);
    QCOMPARE(originTotal(frm), u"600.00"_s);
    // A was fetched while disposed, so saving it again restores the disposal for the dialog below.
    ReduceAgain(a);

    // Undo answered with Cancel keeps the disposal and the editor.
    TReduceEditFrm dlg([](RAsset &r) { return TAssetsSet::SaveReduce(std::as_const(r)); });
    dlg.LoadAsset(a);
    dlg.show();
    QVERIFY(dlg.btnUndo1->isEnabled());
    QCOMPARE(dlg.cmbHandman1->currentText(), u"张三"_s);
    // No keeps both the disposal and the open dialog; the following Yes undoes it and closes the
    // dialog.
    ledger.Prompter().Answers = {false};
    PressButton(&dlg, "btnUndo1");
    QVERIFY(dlg.isVisible());
    QVERIFY(stored(id).ReduceDate.has_value());
    ledger.Prompter().Answers = {true};
    PressButton(&dlg, "btnUndo1");
    QVERIFY(!dlg.isVisible());
    QVERIFY(!stored(id).ReduceDate.has_value());
    // Two undos in all: one from the main list and one from this dialog.
    QCOMPARE(historyCount(THistoryKind::DisposalUndone), 2);
}

void TestAssetLifeWindows::repairEditorModes()
{
    TLedger ledger;
    Seed();
    // SetPrompter returns the prompter it replaces; that one is kept in own and put back at the
    // end.
    auto own = SetPrompter(std::make_unique<TThreeWayPrompter>());
    // The static_cast holds because the prompter just installed is a TThreeWayPrompter.
    auto &prompter = static_cast<TThreeWayPrompter &>(Prompter());
    const RAsset a = stored(assetId(u"A001"_s));
    // Two repairs of A001, with faults 故障1 and 故障2, take Ids 1 and 2, as the query on Id=2 below
    // relies on.
    for (int i = 0; i < 2; ++i) {
        RRepair r = RRepair::ForAsset(a);
        r.Malfunction = u"故障%1"_s.arg(i + 1);
        QVERIFY(TRepairSet::SaveRepair(r));
    }
    RRepair first;
    first.Id = 1;
    QVERIFY(TRepairSet::FetchRepair(first, 1));

    // QPointer turns null once the editor deletes itself, which the QTRY_VERIFY checks below wait
    // for.
    QPointer<TRepairEditFrm> ed = new TRepairEditFrm;
    ed->SetFixedAsset(a);
    ed->Browse(first);
    ed->show();
    QCOMPARE(ed->windowTitle(), u"固定资产维修 - 浏览"_s);
    // Browse mode: saving is off and deleting is on.
    QVERIFY(!ed->btnSave1->isEnabled() && ed->actDelete1->isEnabled());
    // Prior on the first record stays on Id 1, and Next on the last stays on Id 2.
    pressAction(ed, ed->actPrior1); // nothing before the first
    QCOMPARE(ed->Current().Id, 1);
    pressAction(ed, ed->actNext1);
    QCOMPARE(ed->memMalfunction1->toPlainText(), u"故障2"_s);
    pressAction(ed, ed->actNext1); // nothing after the last
    QCOMPARE(ed->Current().Id, 2);

    // Typing switches to modify mode: the title changes, save is enabled and Prior is disabled.
    TypeInto(ed, "edtNote1", u"加急"_s);
    QCOMPARE(ed->windowTitle(), u"固定资产维修 - 修改"_s);
    QVERIFY(ed->btnSave1->isEnabled() && !ed->actPrior1->isEnabled());
    Shot(ed, u"repair-editor-modify"_s);
    // Cancel on the save question at close keeps the window open with the edit.
    prompter.ThreeWay = {TPrompter::Answer::Cancel};
    ed->close();
    QVERIFY(ed && ed->isVisible());
    QCOMPARE(prompter.LastText(), u"\r\n数据已修改,是否保存?\t\t"_s);
    // Saving returns the editor to browse mode and writes the note to repair 2.
    PressButton(ed, "btnSave1");
    QCOMPARE(ed->windowTitle(), u"固定资产维修 - 浏览"_s);
    QCOMPARE(Scalar(u"select Note from repair where Id=2"_s).toString(), u"加急"_s);

    // Add starts a new record already holding the asset given to SetFixedAsset.
    pressAction(ed, ed->actAdd1);
    QCOMPARE(ed->windowTitle(), u"固定资产维修 - 新建"_s);
    QCOMPARE(ed->edtCode1->text(), u"A001"_s);
    TypeInto(ed, "edtFund1", u"80"_s);
    // Yes on the save question makes Escape store the new repair, which gets Id 3, before the
    // window goes.
    prompter.ThreeWay = {TPrompter::Answer::Yes}; // closing saves
    QTest::keyClick(ed, Qt::Key_Escape);
    QTRY_VERIFY(!ed);
    QCOMPARE(Scalar(u"select Fund from repair where Id=3"_s).toDouble(), 80.0);

    // Deleting the only repair shown closes the editor.
    AppDatabase().Execute(u"delete from repair where Id<3"_s);
    RRepair only;
    only.Id = 3;
    QVERIFY(TRepairSet::FetchRepair(only, 1));
    ed = new TRepairEditFrm;
    ed->Browse(only);
    ed->show();
    // Deleting it leaves nothing to show, so the editor closes and is deleted, and one
    // RepairDeleted entry is written.
    pressAction(ed, ed->actDelete1);
    QTRY_VERIFY(!ed);
    QCOMPARE(Scalar(u"select count(*) from repair"_s).toInt(), 0);
    QCOMPARE(historyCount(THistoryKind::RepairDeleted), 1);
    SetPrompter(std::move(own));
}

// Every column of a row, as text, by lower-case name.
static QMap<QString, QString> rowOf(const QString &table, int id)
{
    // Table name and id are formatted into the SQL text directly.
    QSqlQuery q = AppDatabase().Select(u"select * from %1 where Id=%2"_s.arg(table).arg(id));
    QMap<QString, QString> row;
    // When no row matches, the map stays empty.
    if (NextRow(q))
        for (int i = 0; i < q.record().count(); ++i)
            row.insert(q.record().fieldName(i).toLower(), q.value(i).isNull() ? u"NULL"_s : q.value(i).toString());
    return row;
}

// Editing one field of a stored repair writes every other column back as it was (the
// repair date was wiped, the time of the send date cut off).
void TestAssetLifeWindows::repairEditKeepsWhatItDidNotChange()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    Seed();
    const int asset = assetId(u"A001"_s);
    // The row is inserted directly with a send date at 10:30 and a repair date at midnight, the
    // two cases named above.
    AppDatabase().Execute(u"insert into repair (Id, AssetId, SendDate, Malfunction, RepairDate, RepairKind, RepairDept, "
                          "RepairDetails, Fund, Handman, Sanctionman, Note) values (1, :A, :S, '不开机', :R, '大修', '维修站', "
                          "'换电源', 123.45, '张三', '李四', '旧')"_s,
                          {DBParam(u"A"_s, asset), DBParam(u"S"_s, QDateTime(QDate(2024, 3, 5), QTime(10, 30))),
                           DBParam(u"R"_s, QDateTime(QDate(2024, 3, 9), QTime(0, 0)))});
    // Snapshot of every column before the edit.
    QMap<QString, QString> before = rowOf(u"repair"_s, 1);
    RRepair stored;
    stored.Id = 1;
    QVERIFY(TRepairSet::FetchRepair(stored, 1));
    TRepairEditFrm ed;
    ed.Browse(stored);
    ed.show();
    TypeInto(&ed, "edtNote1", u"新"_s);
    PressButton(&ed, "btnSave1");
    QCOMPARE(ed.windowTitle(), u"固定资产维修 - 浏览"_s);
    // Only the note is expected to differ after the save.
    before.insert(u"note"_s, u"新"_s);
    QCOMPARE(rowOf(u"repair"_s, 1), before);
}

void TestAssetLifeWindows::editorsKeepWhatTheyDidNotChange_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("editor");
    // One row for each backend and editor, named backend/editor.
    for (const QString &backend : Backends())
        for (const char *editor : {"card", "change", "disposal", "accessory"})
            QTest::newRow(qPrintable(backend + u'/' + QString::fromLatin1(editor))) << backend << QString::fromLatin1(editor);
}

// Each editor of a stored record, opened and confirmed without a touch, writes
// back every column as it was: amounts to the last stored digit, dates with
// their time of day, the columns it does not show.
void TestAssetLifeWindows::editorsKeepWhatTheyDidNotChange()
{
    QFETCH(QString, backend);
    QFETCH(QString, editor);
    TLedger ledger(backend);
    Seed();
    const int id = assetId(u"A001"_s);
    // Every asset column gets a value, including four-decimal amounts, a tiny and a negative
    // float, dates with times of day, and the disposal fields.
    AppDatabase().Execute(
        u"update assets set BarCode='6901', PartNo='T480', GBCode='GB-1', Config='16G', Factory='联想', BuildDate='2019-12', "
        "Qty=3, Price=1234.5678, Unit='台', AddKind='购入', LayPlace='三楼', Depositary='张三', AccountDate=:acc, "
        "OriginValue=3703.7034, EndValue=185.1852, EndValueRate=5, UseYears=5, AssetNote='旧', ReduceDate=:red, "
        "ReduceWay='出售', ReduceHandman='甲', ReduceCheckman='乙', ReduceNote='卖了', Str1='s1', Str2='s2', Str3='s3', "
        "Str4='s4', Str5='s5', Str6='s6', Float1=1.25, Float2=0.000123, Float3=-7.5, Date1=:d1, Date2=:d2, MethodId=1 "
        "where Id=:id"_s,
        {DBParam(u"acc"_s, QDateTime(QDate(2020, 1, 15), QTime(9, 15))), DBParam(u"red"_s, QDateTime(QDate(2024, 6, 30), QTime(16, 45))),
         DBParam(u"d1"_s, QDateTime(QDate(2021, 2, 3), QTime(8, 0))), DBParam(u"d2"_s, QDateTime(QDate(2022, 4, 5), QTime(0, 0))),
         DBParam(u"id"_s, id)});
    // An accessory row with Id 1 for the accessory editor, with a four-decimal fund.
    AppDatabase().Execute(u"insert into accessories (Id, AssetId, ProductName, PartNo, Unit, Qty, Fund, Remark) "
                          "values (1, :id, '电源', 'P-90', '个', 2, 99.1234, '原装')"_s,
                          {DBParam(u"id"_s, id)});
    // The accessory editor is compared on accessory row 1, and the other editors on the asset's
    // row.
    const QString table = editor == u"accessory"_s ? u"accessories"_s : u"assets"_s;
    const int rowId = editor == u"accessory"_s ? 1 : id;
    const QMap<QString, QString> before = rowOf(table, rowId);
    const RAsset asset = stored(id);

    if (editor == u"card"_s) {
        TAssetEditorFrm card;
        // OnDone stores the asset when editing is confirmed.
        card.OnDone = [](RAsset &a) { return TAssetsSet::SaveAsset(a); };
        card.ViewAsset(asset);
        card.show();
        // EditAction1 enters editing, and OkBtn1 on the edit panel stores the record and leaves
        // editing.
        pressAction(&card, card.findChild<QAction *>(u"EditAction1"_s));
        QVERIFY(card.Editing());
        PressButton(card.EditPanel(), "OkBtn1");
        QVERIFY(!card.Editing());
    } else if (editor == u"change"_s) {
        // The dialog is confirmed without any input, so it stores what it loaded.
        TModifyEditFrm dlg([](const RAsset &a, RModification &m) { return TModificationSet::ConfirmChange(a, m); });
        dlg.LoadAsset(asset);
        dlg.show();
        PressButton(&dlg, "Button1");
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    } else if (editor == u"disposal"_s) {
        TReduceEditFrm dlg([](RAsset &a) { return TAssetsSet::SaveReduce(std::as_const(a)); });
        dlg.LoadAsset(asset);
        dlg.show();
        PressButton(&dlg, "Button1");
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    } else {
        // The accessory list is loaded for the asset, and its current row is read into the record
        // the editor shows.
        TAccessoriesSet list;
        list.LoadForAsset(id);
        RAccessory accessory;
        list.ReadCurrent(accessory);
        TAccessoryEditorFrm dlg([](RAccessory &a) { return TAccessoriesSet::SaveAccessory(a); });
        dlg.LoadRecord(accessory);
        dlg.show();
        PressButton(&dlg, "OkBtn1");
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }
    // No prompter text containing 错误 may appear.
    QCOMPARE(ledger.Prompter().Texts().filter(u"错误"_s), QStringList());
    // Every column, null or not, must read back exactly as before.
    QCOMPARE(rowOf(table, rowId), before);
}

void TestAssetLifeWindows::repairReportSearchAndOpen()
{
    TLedger ledger;
    Seed();
    const RAsset a = stored(assetId(u"A005"_s));
    // One fault contains a single quote, so the keyword search must cope with quotes in its input.
    for (const QString &fault : {u"屏幕'碎"_s, u"卡纸"_s}) {
        RRepair r = RRepair::ForAsset(a);
        r.Malfunction = fault;
        QVERIFY(TRepairSet::SaveRepair(r));
    }
    QPointer<TRepairReportsFrm> rep = new TRepairReportsFrm;
    rep->show();
    // The quoted keyword finds only the first repair.
    TypeInto(rep, "edtKeywords1", u"'碎"_s);
    PressButton(rep, "SpeedButton1");
    QCOMPARE(rep->Repairs().DataSet()->RecordCount(), 1);
    // Button7 clears the keywords; searching again lists both repairs.
    PressButton(rep, "Button7");
    QCOMPARE(rep->edtKeywords1->text(), QString());
    PressButton(rep, "SpeedButton1");
    QCOMPARE(rep->Repairs().DataSet()->RecordCount(), 2);
    Shot(rep, u"repair-report"_s);

    // A row opened in the editor and saved updates the grid without a new search.
    rep->Repairs().DataSet()->First();
    rep->OpenClick();
    // The editor opened from the report is a child of it.
    auto *ed = rep->findChild<TRepairEditFrm *>();
    QVERIFY(ed);
    TypeInto(ed, "edtFund1", u"12.5"_s);
    PressButton(ed, "btnSave1");
    // The report's field shows the saved fund without a new search.
    QCOMPARE(rep->Repairs().FieldByName(u"Fund"_s)->AsFloat(), 12.5);
    // The 合计 row sums the costs of the rows shown.
    QVERIFY(rep->DBGrid1->FooterVisible());
    QCOMPARE(rep->DBGrid1->FooterText(rep->DBGrid1->FindColumn(rep->Repairs().FieldByName(u"Fund"_s))), u"12.50"_s);
    ed->close();
    rep->close();
    // QPointer turns null only once the report is deleted after closing.
    QTRY_VERIFY(!rep);

    QPointer<TModiReportsFrm> changes = new TModiReportsFrm;
    changes->show();
    // An apostrophe in the reason must give an empty result rather than an error.
    TypeInto(changes, "edtModiReason1", u"O'Brien"_s); // bound, not pasted
    PressButton(changes, "SpeedButton1");
    QCOMPARE(changes->Changes().DataSet()->RecordCount(), 0);
    Shot(changes, u"change-report"_s);
    changes->close();
}

void TestAssetLifeWindows::cardPanels()
{
    TLedger ledger;
    Seed();
    // A plain widget hosts the three panels, as a card would.
    QWidget card;
    card.resize(700, 300);
    auto *changes = new TAssetChangesPanel(&card);
    auto *repairs = new TAssetRepairsPanel(&card);
    auto *disposal = new TAssetDisposalPanel(&card);
    RAsset a = stored(assetId(u"A003"_s));
    for (auto *p : std::initializer_list<QWidget *>{changes, repairs, disposal})
        p->setMinimumSize(600, 200);
    changes->ShowAsset(a);
    repairs->ShowAsset(a);
    disposal->ShowAsset(a);
    card.show();

    // The spy counts the AssetChanged signals of the changes panel.
    QSignalSpy changed(changes, &TAssetChangesPanel::AssetChanged);
    WhenModal("TModifyEditFrm", [](QWidget *dlg) {
        TypeInto(dlg, "edtDepositary1", u"赵六"_s);
        PressButton(dlg, "Button1");
    });
    // ModifyNewAction1 opens the change dialog; the confirmed change emits AssetChanged once, adds
    // one row and stores the new depositary.
    PressButton(changes, "ModifyNewAction1");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changes->Changes().DataSet()->RecordCount(), 1);
    QCOMPARE(stored(a.Id).Depositary, u"赵六"_s);
    Shot(changes, u"panel-changes"_s);
    // Deleting the change record removes its row, but the stored depositary keeps the new value.
    PressButton(changes, "ModifyDeleteAction1");
    QCOMPARE(changes->Changes().DataSet()->RecordCount(), 0);
    QCOMPARE(stored(a.Id).Depositary, u"赵六"_s);

    // RepairAddAction1 opens a new repair editor as a child of the card.
    PressButton(repairs, "RepairAddAction1");
    auto *ed = card.findChild<TRepairEditFrm *>();
    QVERIFY(ed);
    QCOMPARE(ed->windowTitle(), u"固定资产维修 - 新建"_s);
    TypeInto(ed, "edtNote1", u"面板"_s);
    PressButton(ed, "btnSave1");
    QCOMPARE(repairs->Repairs().DataSet()->RecordCount(), 1);
    Shot(repairs, u"panel-repairs"_s);
    ed->close();

    // A held asset shows pnlReduce1.
    QCOMPARE(disposal->ShownPanel()->objectName(), u"pnlReduce1"_s);
    Shot(disposal, u"panel-disposal-held"_s);
    QSignalSpy storedSpy(disposal, &TAssetDisposalPanel::AssetStored);
    // OnReduce is set before Button8, and it stores the disposal that the dialog confirms.
    disposal->OnReduce = [](RAsset &r) { return TAssetsSet::SaveReduce(std::as_const(r)); };
    WhenModal("TReduceEditFrm", [](QWidget *dlg) {
        auto *f = static_cast<TReduceEditFrm *>(dlg);
        f->cmbReductionWay1->setFocus();
        QTest::keyClick(f->cmbReductionWay1, Qt::Key_Down);
        TypeInto(dlg, "cmbHandman1", u"甲"_s);
        TypeInto(dlg, "cmbSanctionman1", u"乙"_s);
        PressButton(dlg, "Button1");
    });
    // Button8 opens the disposal dialog; once it is stored, AssetStored fires once and the panel
    // switches to pnlReduced1 with the handler in Edit39.
    PressButton(disposal, "Button8");
    QCOMPARE(storedSpy.count(), 1);
    QCOMPARE(disposal->ShownPanel()->objectName(), u"pnlReduced1"_s);
    QCOMPARE(disposal->Edit39->text(), u"甲"_s);
    Shot(disposal, u"panel-disposal-disposed"_s);
    // Undoing the disposal switches back to pnlReduce1 and clears the stored ReduceDate.
    PressButton(disposal, "Button6"); // the scripted prompter answers OK
    QCOMPARE(disposal->ShownPanel()->objectName(), u"pnlReduce1"_s);
    QVERIFY(!stored(a.Id).ReduceDate.has_value());
}

// The reports and the repair editor opened from the asset commands belong to
// the main window, and the help window goes with it too: after 退出系统 no
// window is left open to keep the program running.
void TestAssetLifeWindows::windowsCloseWithTheMainWindow()
{
    TLedger ledger;
    Seed();
    // The help viewer is installed so that N_HelpFile opens THelpFrm; it is removed again at the
    // end so later tests run without it.
    ExtrasCommands::InstallHelpViewer();
    auto *frm = new TmainFrm;
    // WA_DeleteOnClose makes N_Exit destroy the main window, which the QPointer main observes.
    frm->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<TmainFrm> main = frm;
    frm->show();
    frm->ShowAll();
    selectCode(*frm, u"A001"_s);
    frm->Action(u"N_RepairReport"_s)->trigger();
    frm->Action(u"N_ChangeReport"_s)->trigger();
    frm->Action(u"N_RepairAsset"_s)->trigger();
    // findChild on the main window confirms that each window is its child.
    QPointer<TRepairReportsFrm> repairs = frm->findChild<TRepairReportsFrm *>();
    QPointer<TModiReportsFrm> changes = frm->findChild<TModiReportsFrm *>();
    QPointer<TRepairEditFrm> repair = frm->findChild<TRepairEditFrm *>();
    QVERIFY(repairs && repairs->isVisible() && changes && changes->isVisible() && repair && repair->isVisible());
    frm->Action(u"N_HelpFile"_s)->trigger();
    // The help window is reached through THelpFrm::Instance.
    QPointer<THelpFrm> help = THelpFrm::Instance();
    QVERIFY(help && help->isVisible());

    frm->Action(u"N_Exit"_s)->trigger();
    QTRY_VERIFY(!main);
    QTRY_VERIFY(!help);
    // The child windows went with the main window.
    QVERIFY(!repairs && !changes && !repair);
    const QWidgetList left = QApplication::topLevelWidgets();
    // Any top-level widget still alive must be hidden; a visible one fails with its class name.
    for (QWidget *w : left)
        QVERIFY2(!w->isVisible(), w->metaObject()->className());
    TaFrm::SetHelpViewer({});
}

void TestAssetLifeWindows::clearDataRestarts()
{
    TLedger ledger;
    Seed();
    CurrentOperator().LoginId = u"sa"_s;
    QStringList started;
    // The starter is replaced by a recorder that returns true without starting anything; it is
    // reset at the end.
    Launcher::SetStarter([&started](const QString &program, const QStringList &arguments) {
        started.append(program + u'|' + arguments.join(u' '));
        return true;
    });
    auto *frm = new TmainFrm;
    QPointer<TmainFrm> alive = frm;
    frm->setAttribute(Qt::WA_DeleteOnClose);
    frm->show();
    WhenModal("TClearData2Frm", [&ledger](QWidget *dlg) {
        auto *list = dlg->findChild<QListWidget *>(u"CheckListBox1"_s);
        // The clear-data dialog lists three ranges; confirming with none checked only shows a
        // prompt.
        QCOMPARE(list->count(), 3);
        PressButton(dlg, "Button1");
        QCOMPARE(ledger.Prompter().LastText(), u"\r\n请选择您要清除的数据范围!\t"_s);
        // Item 2 is the department table: the click makes it current and Space checks it.
        const QListWidgetItem *departments = list->item(2);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(departments).topLeft() + QPoint(8, 8));
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(departments->checkState(), Qt::Checked);
        Shot(dlg, u"clear-data"_s);
        PressButton(dlg, "Button1");
    });
    frm->Action(u"N_ClearData"_s)->trigger();
    const QStringList texts = ledger.Prompter().Texts();
    // The confirmation lists 部门表, the only range checked.
    QVERIFY(texts.contains(u"\r\n您确定要清除以下数据吗?\t\t\r\n\r\n部门表"_s));
    QCOMPARE(ledger.Prompter().LastText(), u"\r\n数据清理完成,软件需要重新启动!\t"_s);
    // Only the department table is emptied; the five assets remain.
    QCOMPARE(Scalar(u"select count(*) from department"_s).toInt(), 0);
    QCOMPARE(Scalar(u"select count(*) from assets"_s).toInt(), 5);
    // A single restart of this program with no arguments: the empty join leaves the path followed
    // by "|".
    QCOMPARE(started, QStringList{QCoreApplication::applicationFilePath() + u'|'});
    // The main window closes, or is already deleted, after the clear.
    QTRY_VERIFY(!alive || !alive->isVisible());
    Launcher::SetStarter({});
}

// The restart starts this very program again, with no arguments: here the
// test program, which answers by writing the probe file named in its environment.
void TestAssetLifeWindows::realRestartRunsTheProgramAgain()
{
    TLedger ledger;
    QTemporaryDir dir;
    const QString probe = dir.filePath(u"restarted"_s);
    // The variable is set before Restart so the started program inherits it, and it is unset again
    // right after.
    qputenv("ZK_RESTART_PROBE", probe.toLocal8Bit());
    auto *frm = new TmainFrm;
    frm->setAttribute(Qt::WA_DeleteOnClose);
    frm->show();
    // Here the real starter runs and launches this test program again.
    AssetLifeCommands::Restart(*frm);
    qunsetenv("ZK_RESTART_PROBE");
    // Waits up to ten seconds for the child to write the probe file.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(probe), 10000);
    QFile f(probe);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("no arguments"));
}

int main(int argc, char **argv)
{
    // When the probe variable is set, this process is the restarted copy: it writes "no arguments"
    // when argc is 1, otherwise "arguments", and exits before any QApplication or test starts.
    if (const QByteArray probe = qgetenv("ZK_RESTART_PROBE"); !probe.isEmpty()) {
        QFile f(QString::fromLocal8Bit(probe));
        if (f.open(QIODevice::WriteOnly))
            f.write(argc == 1 ? "no arguments" : "arguments");
        return 0;
    }
    // Without the probe, the tests run as usual.
    QApplication app(argc, argv);
    TestAssetLifeWindows test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_assetlifewindows.moc"
