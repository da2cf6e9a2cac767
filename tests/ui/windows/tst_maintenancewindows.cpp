/*
 * Drives the maintenance windows through their buttons: the import wizard over bundled templates
 * and a written CSV, the backup dialog with its plan and restore, and the upgrade window in run
 * and editor modes. Each test starts from a fresh TLedger. ledger.Prompter() supplies scripted
 * answers, file names and typed texts, and records every message shown, which the assertions
 * compare in order. click() fails on a hidden or disabled button, so each click also checks that
 * the window offered that button at that step. Pictures are written only when ZK_SHOTS is set.
 */
#include "LedgerFixture.h"
#include "LedgerUi.h"
#include "ZkTest.h"
#include "app/Launcher.h"
#include "app/Paths.h"
#include "data/Database.h"
#include "maintenance/AssetImporter.h"
#include "maintenance/Backup.h"
#include "maintenance/RepairImporter.h"
#include "ui/framework/application/WindowMemory.h"
#include "ui/windows/main/MainFrm.h"
#include "ui/windows/maintenance/Backup.h"
#include "ui/windows/maintenance/DataImport.h"
#include "ui/windows/maintenance/Upgrade.h"
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>

using namespace Qt::StringLiterals;
using namespace ZkTest;

// The import wizard on the shipped templates, the backup dialog and the upgrade window, driven by clicks.
class TestMaintenanceWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void importWizardImportsTheAssetTemplate();
    void importWizardMissingFileAndDeletedRows();
    void repairTemplateWithAnUnknownCodeLeftOut();
    void importListKeepsItsColumnWidths();
    void restoreSaysBeforeItRestarts();
    void backupDialogSavesPlanBacksUpAndRestores();
    void backupDialogNamesTheFileAndSaysWhereItGoes_data() { AddBackendRows(); }
    void backupDialogNamesTheFileAndSaysWhereItGoes();
    void upgradeWindowRunsAScriptAndHidesItsEditor();
    void editorDeletionCancelledKeepsTheScript();
    void editorAsksForVersionNames();
};

namespace {

// Fails with the button's name unless it exists, is visible and is enabled; only then is it
// clicked.
void click(QWidget *parent, const QString &name)
{
    auto *b = parent->findChild<QPushButton *>(name);
    QVERIFY2(b && b->isVisible() && b->isEnabled(), qPrintable(name));
    QTest::mouseClick(b, Qt::LeftButton);
}

// Saves a picture of the window into $ZK_SHOTS when it is set.
void shot(QWidget *w, const QString &name)
{
    const QString folder = qEnvironmentVariable("ZK_SHOTS");
    // When ZK_SHOTS is empty, nothing is grabbed.
    if (!folder.isEmpty())
        w->grab().save(folder + u'/' + name + u".png"_s);
}

// Seeds one catalog node and one department, each with id 1 and code 01, so the template row can
// resolve its class and department to id 1, as the final query of the first test checks.
void seedReferences()
{
    LedgerFixture::Node(u"catalog"_s, 1, u"01"_s, u"电子设备"_s);
    LedgerFixture::Node(u"department"_s, 1, u"01"_s, u"财务部"_s);
}

} // namespace

void TestMaintenanceWindows::importWizardImportsTheAssetTemplate()
{
    TLedger ledger;
    seedReferences();
    TAssetImporter importer;
    // The bundled template is both the example shown on page 0 and the file imported.
    const QString templ = ZoPaths::Resource(u"import/assets.xlsx"_s);
    TDataImportFrm wizard(importer, templ, nullptr);
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    QCOMPARE(wizard.edtExample1->text(), templ);
    wizard.edtExcelFile1->setText(templ);
    // Page 0 picks the file; btnNext1 reads it and moves to page 1, the sheet choice.
    click(wizard.pnlExcel1, u"btnNext1"_s);
    QCOMPARE(wizard.Page(), 1);
    QCOMPARE(wizard.cmbTables1->currentText(), u"资产清单"_s);
    shot(&wizard, u"import-sheet"_s);
    // The template sheet holds one data row.
    QCOMPARE(wizard.SourceDBGrid1->model()->rowCount(), 1);
    click(wizard.pnlTable1, u"btnNext2"_s);
    QCOMPARE(wizard.Page(), 2);
    // The mapping page has one row per field the importer lists.
    QCOMPARE(wizard.ValueListEditor1->rowCount(), importer.ListFields().size());
    // Mapping boxes are named cmbSource_ followed by the field name.
    auto *origin = wizard.findChild<QComboBox *>(u"cmbSource_OriginValue"_s);
    QVERIFY(origin);
    QCOMPARE(origin->currentText(), u"原值"_s); // every title of the template maps by itself
    shot(&wizard, u"import-mapping"_s);
    click(wizard.pnlFields1, u"btnNext3"_s);
    QCOMPARE(wizard.Page(), 3);
    QCOMPARE(wizard.DBGrid1->model()->rowCount(), 1);
    QVERIFY(!wizard.chkSkipNoted1->isVisible());
    shot(&wizard, u"import-confirm"_s);
    // btnOk4 saves the confirmed rows, shows the success message and accepts the dialog.
    click(wizard.pnlDone1, u"btnOk4"_s);
    QCOMPARE(ledger.Prompter().LastText(), u"\r\n恭喜,数据导入成功.\t\t"_s);
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    QCOMPARE(Scalar(u"select count(*) from assets where Code='ZC000001' and CataId=1 and UseDeptId=1 and MethodId=1"_s).toInt(), 1);
}

void TestMaintenanceWindows::importWizardMissingFileAndDeletedRows()
{
    TLedger ledger;
    TAssetImporter importer;
    TDataImportFrm wizard(importer, QString(), nullptr);
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    const QString missing = ledger.Path() + u"/none.xlsx"_s;
    wizard.edtExcelFile1->setText(missing);
    click(wizard.pnlExcel1, u"btnNext1"_s);
    // A missing file keeps the wizard on page 0, and the message names the path.
    QCOMPARE(wizard.Page(), 0);
    QCOMPARE(ledger.Prompter().LastText(), u"\r\n源文件%1不存在,请检查."_s.arg(missing));

    // Two rows of the template, the first deleted in the confirmation list.
    const QString csv = ledger.Path() + u"/two.csv"_s;
    QFile f(csv);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A header line and two rows, K1 and K2, written as UTF-8.
    f.write(QStringLiteral("资产编码,资产名称\nK1,甲\nK2,乙\n").toUtf8());
    f.close();
    // FileNames scripts the answer to the browse dialog, so btnBrowse1 fills in this path.
    ledger.Prompter().FileNames = {csv};
    click(wizard.pnlExcel1, u"btnBrowse1"_s);
    QCOMPARE(wizard.edtExcelFile1->text(), csv);
    click(wizard.pnlExcel1, u"btnNext1"_s);
    click(wizard.pnlTable1, u"btnNext2"_s);
    click(wizard.pnlFields1, u"btnNext3"_s);
    QCOMPARE(wizard.DBGrid1->model()->rowCount(), 2);
    wizard.DBGrid1->selectRow(0);
    // Answers Yes to the delete confirmation.
    ledger.Prompter().Answers = {true};
    wizard.DBGrid1->findChild<QAction *>(u"N_DeleteRows"_s)->trigger();
    QCOMPARE(ledger.Prompter().LastText(), u"确定要删除所选中的行吗?"_s);
    QCOMPARE(wizard.DBGrid1->model()->rowCount(), 1);
    // Back to the mapping discards the prepared rows; preparing again does not add to them.
    click(wizard.pnlDone1, u"btnPrev4"_s);
    QCOMPARE(wizard.Page(), 2);
    click(wizard.pnlFields1, u"btnNext3"_s);
    // Two rows, not three: going back dropped the edited list, and preparing again rebuilt it from
    // the sheet.
    QCOMPARE(wizard.DBGrid1->model()->rowCount(), 2);
    wizard.DBGrid1->selectRow(0);
    // Answers is empty now, and the row is still deleted, as the saved result shows.
    wizard.DBGrid1->findChild<QAction *>(u"N_DeleteRows"_s)->trigger();
    click(wizard.pnlDone1, u"btnOk4"_s);
    // Only K2 reaches the table, so rows deleted from the confirmation list are not saved.
    QCOMPARE(Scalar(u"select Code from assets"_s).toString(), u"K2"_s);
    QCOMPARE(Scalar(u"select count(*) from assets"_s).toInt(), 1);
}

void TestMaintenanceWindows::repairTemplateWithAnUnknownCodeLeftOut()
{
    TLedger ledger;
    TRepairImporter importer;
    const QString templ = ZoPaths::Resource(u"import/repairs.xlsx"_s);
    TDataImportFrm wizard(importer, templ, nullptr);
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    wizard.edtExcelFile1->setText(templ);
    click(wizard.pnlExcel1, u"btnNext1"_s);
    click(wizard.pnlTable1, u"btnNext2"_s);
    // A repair of no asset in the register is an error of its row: the wizard stays on the mapping.
    click(wizard.pnlFields1, u"btnNext3"_s);
    // The wizard stays on page 2. The message names the row, the column title and the value, and
    // nothing is prepared or saved.
    QCOMPARE(wizard.Page(), 2);
    QVERIFY2(ledger.Prompter().LastText().contains(u"第 2 行“资产编码”列的值“ZC000001”"_s) &&
                 ledger.Prompter().LastText().contains(u"资产编码“ZC000001”不存在"_s),
             qPrintable(ledger.Prompter().LastText()));
    QCOMPARE(wizard.DBGrid1->model()->rowCount(), 0);
    QCOMPARE(Scalar(u"select count(*) from repair"_s).toInt(), 0);

    // With the asset in the register the same sheet is saved with its asset.
    const int assetId = LedgerFixture::Save(LedgerFixture::Asset(u"ZC000001"_s, 1, QDate(2012, 1, 1), 5, 1000, 0));
    TRepairImporter second;
    // Runs the importer without the wizard: read sheet 0, map its columns automatically, prepare
    // the rows, then save.
    const TSheetTable sheet = TWorkbook::Open(templ)->ReadSheet(0);
    second.Prepare(sheet, second.AutoMap(sheet.Columns));
    // SaveAll returns how many rows were saved, here the one template row.
    QCOMPARE(second.SaveAll(true), 1);
    QCOMPARE(Scalar(u"select AssetId from repair"_s).toInt(), assetId);
    // Fund comes from the template row.
    QCOMPARE(Scalar(u"select Fund from repair"_s).toDouble(), 260.0);
}

// The import list keeps the column widths the user dragged, per kind of list.
void TestMaintenanceWindows::importListKeepsItsColumnWidths()
{
    TLedger ledger;
    TRepairImporter importer;
    {
        TDataImportFrm wizard(importer, QString(), nullptr);
        // Widens section 2 to 222 pixels; the window memory keeps it for the repair importer's
        // list.
        wizard.DBGrid1->horizontalHeader()->resizeSection(2, 222);
        WindowMemory::Save(&wizard);
    }
    TDataImportFrm again(importer, QString(), nullptr);
    // RestoreParts applies the stored widths without the window being shown.
    WindowMemory::RestoreParts(&again);
    QCOMPARE(again.DBGrid1->horizontalHeader()->sectionSize(2), 222);
    TAssetImporter assets; // other columns: widths of their own
    TDataImportFrm other(assets, QString(), nullptr);
    WindowMemory::RestoreParts(&other);
    // The asset importer's list does not take the repair list's width.
    QVERIFY(other.DBGrid1->horizontalHeader()->sectionSize(2) != 222);
}

// After a restore from 自动备份与恢复 the program says that it restarts, and why, before it does.
void TestMaintenanceWindows::restoreSaysBeforeItRestarts()
{
    TLedger ledger;
    // One asset is saved so the backup has content.
    LedgerFixture::Save(LedgerFixture::Asset(u"B1"_s, 1, QDate(2012, 1, 1), 5, 1000, 0));
    const QString file = ledger.Path() + u"/before.bak"_s;
    Backup::BackupTo(file);
    QStringList started;
    // Replaces the real process start with a recorder that reports success, so the restart can be
    // checked without launching anything; it is reset at the end of the test.
    Launcher::SetStarter([&started](const QString &program, const QStringList &) {
        started.append(program);
        return true;
    });
    // The window is on the heap with WA_DeleteOnClose because the restart closes it; the QPointer
    // becomes null if it is deleted.
    auto *frm = new TmainFrm;
    QPointer<TmainFrm> alive = frm;
    frm->setAttribute(Qt::WA_DeleteOnClose);
    frm->show();
    ledger.Prompter().FileNames = {file};
    ledger.Prompter().Answers = {true};
    // When the backup dialog opens modally from N_Backup, the handler clicks restore; FileNames
    // and Answers supply the file and the Yes to the restore question.
    LedgerUi::WhenModal("TFrmBackup", [](QWidget *dlg) { click(dlg, u"btnRestore1"_s); });
    frm->Action(u"N_Backup"_s)->trigger();
    const QStringList texts = ledger.Prompter().Texts();
    // The success message must be followed by another message that gives the restart and its
    // reason, so the order is checked by position.
    const qsizetype done = texts.indexOf(u"\r\n恢复操作执行成功!"_s);
    QVERIFY(done >= 0 && done + 1 < texts.size());
    QVERIFY2(texts[done + 1].contains(u"程序将重新启动: 恢复的数据在重新登录后才能使用."_s), qPrintable(texts[done + 1]));
    // The program started is this executable's own path.
    QCOMPARE(started, QStringList{QCoreApplication::applicationFilePath()});
    // Waits until the window is hidden or deleted after the restart.
    QTRY_VERIFY(!alive || !alive->isVisible());
    Launcher::SetStarter({});
}

void TestMaintenanceWindows::backupDialogSavesPlanBacksUpAndRestores()
{
    TLedger ledger;
    LedgerFixture::Save(LedgerFixture::Asset(u"B1"_s, 1, QDate(2012, 1, 1), 5, 1000, 0));
    const QString file = ledger.Path() + u"/now.bak"_s;
    {
        TFrmBackup dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Defaults: the first plan button is checked and the keep count is 10.
        QVERIFY(dialog.rgPlan1->button(0)->isChecked());
        QCOMPARE(dialog.edtKeep1->value(), 10);
        shot(&dialog, u"backup"_s);
        ledger.Prompter().FileNames = {file};
        click(&dialog, u"btnBackup1"_s);
        QCOMPARE(ledger.Prompter().LastText(), u"\r\n备份操作执行成功!"_s);
        QVERIFY(QFile::exists(file));

        // Clicks 8 pixels in from the left edge of the third plan button, halfway down.
        QTest::mouseClick(dialog.rgPlan1->button(2), Qt::LeftButton, {}, QPoint(8, dialog.rgPlan1->button(2)->height() / 2));
        dialog.edtBackDir1->setText(ledger.Path());
        dialog.edtKeep1->setValue(4);
        // OK stores the plan, and ReadSettings confirms it after the dialog is gone.
        click(&dialog, u"OkBtn1"_s);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    const Backup::RBackupSettings s = Backup::ReadSettings();
    QCOMPARE(s.TypeId, 2);
    // The stored folder gets a trailing slash.
    QCOMPARE(s.BackDir, ledger.Path() + u'/');
    QCOMPARE(s.Keep, 4);

    // A second asset is added after the backup; the restore must remove it.
    LedgerFixture::Save(LedgerFixture::Asset(u"B2"_s, 1, QDate(2012, 1, 1), 5, 1000, 0));
    TFrmBackup dialog;
    dialog.show();
    ledger.Prompter().FileNames = {file};
    ledger.Prompter().Answers = {true};
    click(&dialog, u"btnRestore1"_s);
    // The last two messages are the restore question, then success.
    QCOMPARE(ledger.Prompter().Texts().mid(ledger.Prompter().Texts().size() - 2),
             (QStringList{u"\r\n您确定要进行数据恢复操作吗?\t"_s, u"\r\n恢复操作执行成功!"_s}));
    QVERIFY(dialog.Restored());
    // The table is back to the single asset in the backup.
    QCOMPARE(Scalar(u"select count(*) from assets"_s).toInt(), 1);
}

// ".bak" is added to a name without an extension, also in a folder whose name
// holds a dot; on the server back end the note says the file is written on
// this computer, where pg_dump runs.
void TestMaintenanceWindows::backupDialogNamesTheFileAndSaysWhereItGoes()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    const QString folder = ledger.Path() + u"/backups.2026"_s;
    QVERIFY(QDir().mkpath(folder));
    TFrmBackup dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QString note = dialog.lblDirNote1->text();
    // On sqlite the note speaks of a folder on the database's machine; on the server back end it
    // speaks of this computer.
    QVERIFY2(note.contains(backend == u"sqlite"_s ? u"数据库所在机器的目录"_s : u"运行本程序的这台电脑上"_s), qPrintable(note));
    ledger.Prompter().FileNames = {folder + u"/month-end"_s};
    click(&dialog, u"btnBackup1"_s);
    QCOMPARE(ledger.Prompter().LastText(), u"\r\n备份操作执行成功!"_s);
    // The file gets .bak even though the folder name has a dot, and no file without the extension
    // is left.
    QVERIFY(QFile::exists(folder + u"/month-end.bak"_s));
    QVERIFY(!QFile::exists(folder + u"/month-end"_s));
}

void TestMaintenanceWindows::upgradeWindowRunsAScriptAndHidesItsEditor()
{
    TLedger ledger;
    // The msg: line becomes the message 开始 shown before success; the insert is executed, as the
    // last query confirms.
    AppDatabase().Execute(u"insert into upgrade(Id, Version, SqlText) values(1, '1.0', :Script)"_s,
                          {DBParam(u"Script"_s, u"old\r\nmsg:开始\r\ninsert into method(Id, Name) values(70, '旧方法')"_s)});
    TDBUpgradeFrm frm(TDBUpgradeFrm::TMode::Upgrade);
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    QCOMPARE(frm.windowTitle(), u"数据升级"_s);
    // OK starts disabled; choosing a version below enables it, which click() requires.
    QVERIFY(!frm.btnOk1->isEnabled());
    QVERIFY(!frm.btnSetup1->isVisible());
    // Three double-clicks on the image reveal the setup button.
    for (int i = 0; i < 3; ++i)
        QTest::mouseDClick(frm.imgUpgrade1, Qt::LeftButton);
    QVERIFY(frm.btnSetup1->isVisible());
    shot(&frm, u"upgrade"_s);
    frm.cmbVersion1->setCurrentIndex(0);
    click(&frm, u"btnOk1"_s);
    // These two messages are the only ones shown.
    QCOMPARE(ledger.Prompter().Texts(), (QStringList{u"\r\n开始"_s, u"\r\n恭喜! 数据库升级成功,软件将重新启动!"_s}));
    QVERIFY(frm.Upgraded());
    QCOMPARE(Scalar(u"select Name from method where Id=70"_s).toString(), u"旧方法"_s);
}

void TestMaintenanceWindows::editorDeletionCancelledKeepsTheScript()
{
    TLedger ledger;
    AppDatabase().Execute(u"insert into upgrade(Id, Version, SqlText) values(1, '1.0', 'a'), (2, '2.0', 'b')"_s);
    {
        // Opens the editor on version 2.0, selected with its script.
        TDBUpgradeFrm frm(TDBUpgradeFrm::TMode::Editor, u"2.0"_s);
        frm.show();
        QCOMPARE(frm.lstVersions2->currentItem()->text(), u"2.0"_s);
        QCOMPARE(frm.memScript2->toPlainText(), u"b"_s);
        click(&frm, u"btnDelete2"_s);
        QCOMPARE(frm.lstVersions2->count(), 1);
        // Cancel discards the deletion, so both rows remain in the table.
        click(&frm, u"btnCancel2"_s);
    }
    QCOMPARE(Scalar(u"select count(*) from upgrade"_s).toInt(), 2);
    TDBUpgradeFrm frm(TDBUpgradeFrm::TMode::Editor);
    frm.show();
    // Without a version argument, the editor selects 1.0.
    QCOMPARE(frm.lstVersions2->currentItem()->text(), u"1.0"_s);
    frm.memScript2->setFocus();
    frm.memScript2->setPlainText(u"x\r\nmsg:ok"_s);
    click(&frm, u"btnTest2"_s); // the click takes the focus: the memo's text goes into the row
    QCOMPARE(ledger.Prompter().LastText(), u"\r\nOK! 测试成功!!!"_s);
    // OK saves the edited script for 1.0.
    click(&frm, u"btnOk2"_s);
    QCOMPARE(ledger.Prompter().LastText(), u"保存成功"_s);
    QCOMPARE(Scalar(u"select SqlText from upgrade where Id=1"_s).toString(), u"x\r\nmsg:ok"_s);
}

void TestMaintenanceWindows::editorAsksForVersionNames()
{
    TLedger ledger;
    AppDatabase().Execute(u"insert into upgrade(Id, Version, SqlText) values(1, '1.0', 'a')"_s);
    TDBUpgradeFrm frm(TDBUpgradeFrm::TMode::Editor);
    frm.show();
    // TypedTexts answers the first two name prompts, and the spaces around 3.0 are trimmed. The
    // third prompt finds no answer and counts as cancelled.
    ledger.Prompter().TypedTexts = {u" 3.0 "_s, u"1.1"_s};
    click(&frm, u"btnAdd2"_s);
    QCOMPARE(frm.lstVersions2->currentItem()->text(), u"3.0"_s);
    click(&frm, u"btnRename2"_s);
    QCOMPARE(frm.lstVersions2->currentItem()->text(), u"1.1"_s);
    click(&frm, u"btnAdd2"_s); // cancelled: nothing added
    QCOMPARE(frm.lstVersions2->count(), 2);
    // Each question is recorded as title|prompt|default, and the rename offers the current name
    // 3.0.
    QCOMPARE(ledger.Prompter().TextQuestions, (QStringList{u"新增|版本代号 |"_s, u"重命名|版本代号 |3.0"_s, u"新增|版本代号 |"_s}));
    click(&frm, u"btnOk2"_s);
    // OK saves the list: 3.0 was renamed to 1.1, so both 1.0 and 1.1 are stored.
    QCOMPARE(Scalar(u"select count(*) from upgrade where Version in ('1.0', '1.1')"_s).toInt(), 2);
}

QTEST_MAIN(TestMaintenanceWindows)
#include "tst_maintenancewindows.moc"
