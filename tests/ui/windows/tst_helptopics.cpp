/*
 * Checks that each window's help key and help button open that window's own page, and that every
 * help page can be reached from the contents. The first test builds each window in turn from a
 * list of topic and factory pairs. It replaces the help viewer with a lambda that records the
 * requested page, presses F1, clicks HelpBtn1 where one is visible, and compares the recorded page
 * with pageOf(topic). Topics of windows that are not TaFrm are checked through TaFrm::TopicPage
 * alone. The second test reads index.htm, lists every .htm file beside it, and requires each one
 * to be linked from the contents and to link back.
 */
#include "LedgerUi.h"
#include "ZkTest.h"
#include "app/Paths.h"
#include "ledger/Asset.h"
#include "ui/framework/export/DataExporterFrm.h"
#include "ui/framework/grid/BatchUpdateFrm.h"
#include "ui/framework/grid/FltrDlgFrm.h"
#include "ui/framework/grid/SortFrm.h"
#include "ui/framework/grid/VisibleFrm.h"
#include "ui/framework/photos/ImageDlg.h"
#include "ui/windows/analysis/AssetsSum.h"
#include "ui/windows/analysis/Depreciation.h"
#include "ui/windows/analysis/Regulater.h"
#include "ui/windows/analysis/RepDesigner.h"
#include "ui/windows/analysis/RollForwardFrm.h"
#include "ui/windows/card/AccessoryEditor.h"
#include "ui/windows/card/AssetEditor.h"
#include "ui/windows/changes/AssetPick.h"
#include "ui/windows/changes/ImpairEdit.h"
#include "ui/windows/changes/ModiReports.h"
#include "ui/windows/changes/ModifyEdit.h"
#include "ui/windows/changes/ReduceEdit.h"
#include "ui/windows/changes/RepairEdit.h"
#include "ui/windows/changes/RepairReports.h"
#include "ui/windows/main/About.h"
#include "ui/windows/main/Bugger.h"
#include "ui/windows/main/Feedback.h"
#include "ui/windows/main/Finder.h"
#include "ui/windows/main/KamoTips.h"
#include "ui/windows/main/Tips.h"
#include "ui/windows/main/ToolEditor.h"
#include "ui/windows/main/Tools.h"
#include "ui/windows/maintenance/Backup.h"
#include "ui/windows/maintenance/ClearData2.h"
#include "ui/windows/maintenance/DirPicker.h"
#include "ui/windows/settings/Catalog.h"
#include "ui/windows/settings/CompanyInfo.h"
#include "ui/windows/settings/Department.h"
#include "ui/windows/settings/Login.h"
#include "ui/windows/settings/OperatorEditor.h"
#include "ui/windows/settings/Operators.h"
#include "ui/windows/settings/OptionEditor.h"
#include "ui/windows/settings/PasswordChanger.h"
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

using namespace ZkTest;
using namespace Qt::StringLiterals;

// Qt Test runs each private slot as one test function, in declaration order.
class TestHelpTopics : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Covers every window in the list below, plus the topics in otherTopics.
    void everyWindowOpensItsOwnPage();
    // Works from the files on disk, so a page added without a contents entry fails here.
    void everyPageIsInTheContents();
};

namespace {

// Windows that are no TaFrm answer F1 through a topic of their own.
const QStringList otherTopics = {u"main"_s,     u"DBConfig"_s,      u"DBUpgrade"_s,      u"DataImport"_s,
                                 u"Reporter"_s, u"ReportPreview"_s, u"ReportDesigner"_s, u"faq"_s};

// Builds the resource path for a topic. For example, "Tips" becomes
// ZoPaths::Resource("help/Tips.htm"). The existence check and both comparisons use this one
// function, so the expected path always has the same form.
QString pageOf(const QString &topic) { return ZoPaths::Resource(u"help/%1.htm"_s.arg(topic)); }

} // namespace

void TestHelpTopics::everyWindowOpensItsOwnPage()
{
    TLedger ledger;
    LedgerUi::Seed();
    QString opened;
    // The viewer records the page instead of showing it. The viewer is static state on TaFrm, so
    // it is reset at the end of the function.
    TaFrm::SetHelpViewer([&opened](const QString &page) { opened = page; });
    // Accepts any arguments and returns true. It is handed to constructors that need a callback,
    // so those windows can be built without real handlers.
    const auto yes = [](auto &&...) { return true; };
    TAssetsSet assets;
    RAssetWhere all;
    // Clearing the condition before the search gives assets a loaded data set, which the exporter,
    // batch-update, filter and sort dialogs below are built over.
    ClearWhere(all);
    assets.Search(all);
    // Factories run inside the loop, so each window is created, tested and destroyed before the
    // next. Factories that capture by reference use yes and assets, and both outlive the loop.
    const std::vector<std::pair<QString, std::function<TaFrm *()>>> windows = {
        {u"about"_s, [] { return new TaboutFrm; }},
        {u"AccessoryEditor"_s, [&] { return new TAccessoryEditorFrm(yes); }},
        {u"AssetEditor"_s, [] { return new TAssetEditorFrm; }},
        {u"AssetPick"_s, [&] { return new TAssetPickFrm(yes); }},
        {u"AssetsSum"_s, [] { return new TAssetsSumFrm; }},
        {u"FrmBac"_s, [] { return new TFrmBackup; }}, // the window's name less its last three letters
        {u"Bugger"_s, [] { return new TBuggerFrm(u"错误"_s, u"TmainFrm"_s); }},
        {u"Catalog"_s, [] { return new TCatalogFrm; }},
        {u"ClearData2"_s, [&] { return new TClearData2Frm({u"全部数据"_s}, yes); }},
        {u"CompanyInfo"_s, [] { return new TCompanyInfoFrm(false); }},
        {u"Department"_s, [] { return new TDepartmentFrm; }},
        {u"Depreciation"_s, [] { return new TDepreciationFrm; }},
        {u"RollForward"_s, [] { return new TRollForwardFrm; }},
        {u"DirPicker"_s, [] { return new TDirPickerFrm(QDir::tempPath()); }},
        {u"Feedback"_s, [] { return new TFeedbackFrm; }},
        {u"Finder"_s, [&] { return new TFinderFrm(yes); }},
        {u"ImageDlg"_s, [] { return new TImageDlgFrm; }},
        {u"KamoTips"_s, [] { return new TKamoTipsFrm; }},
        {u"Login"_s, [] { return new TLoginFrm; }},
        {u"ImpairEdit"_s, [] { return new TImpairEditFrm; }},
        {u"ModiReports"_s, [] { return new TModiReportsFrm; }},
        {u"ModifyEdit"_s, [&] { return new TModifyEditFrm(yes); }},
        {u"OperatorEditor"_s, [] { return new TOperatorEditorFrm; }},
        {u"Operators"_s, [] { return new TOperatorsFrm; }},
        {u"OptionEditor"_s, [] { return new TOptionEditorFrm; }},
        {u"PasswordChanger"_s, [] { return new TPasswordChangerFrm; }},
        {u"ReduceEdit"_s, [&] { return new TReduceEditFrm(yes); }},
        {u"Regulater"_s, [] { return new TRegulaterFrm; }},
        {u"RepDesigner"_s, [] { return new TRepDesignerFrm; }},
        {u"RepairEdit"_s, [] { return new TRepairEditFrm; }},
        {u"RepairReports"_s, [] { return new TRepairReportsFrm; }},
        {u"Tips"_s, [] { return new TTipsFrm; }},
        {u"ToolEditor"_s, [] { return new TToolEditorFrm(-1); }},
        {u"Tools"_s, [] { return new TToolsFrm; }},
        {u"DataExporter"_s, [&] { return new TDataExporterFrm(assets.DataSet()); }},
        {u"BatchUpdate"_s, [&] { return new TBatchUpdateFrm({assets.NameFld}); }},
        {u"FltrDlg"_s, [&] { return new TFltrDlgFrm(assets.DataSet()); }},
        {u"Sort"_s, [&] { return new TSortFrm(assets.DataSet()); }},
        {u"xVisible"_s, [] { return new TxVisibleFrm({}); }},
    };
    for (const auto &[topic, make] : windows) {
        // Owns the window for this iteration only, so it is deleted before the next factory runs.
        std::unique_ptr<TaFrm> w(make());
        // Checked separately because the comparisons below would still pass if both sides named a
        // file that does not exist.
        QVERIFY2(QFileInfo::exists(pageOf(topic)), qPrintable(topic));
        w->show();
        w->activateWindow();
        // F1 is pressed only after the window is active, so the key reaches the window under test.
        // The topic is printed if activation never comes.
        QVERIFY2(QTest::qWaitForWindowActive(w.get()), qPrintable(topic));
        // Cleared before each press, so a window that opens nothing leaves an empty string and
        // fails the comparison.
        opened.clear();
        QTest::keyClick(w.get(), Qt::Key_F1);
        QCOMPARE(opened, pageOf(topic));
        // Windows without a HelpBtn1, or with a hidden one, are checked through F1 only.
        if (auto *help = w->findChild<QPushButton *>(u"HelpBtn1"_s); help && help->isVisible()) {
            opened.clear();
            QTest::mouseClick(help, Qt::LeftButton);
            QCOMPARE(opened, pageOf(topic));
        }
    }
    // No window is built for these topics; only the mapping from topic to path is compared.
    for (const QString &topic : otherTopics)
        QVERIFY2(TaFrm::TopicPage(topic) == pageOf(topic), qPrintable(topic));
    // Removes the lambda, which captures the local opened by reference, before that variable goes
    // out of scope.
    TaFrm::SetHelpViewer({});
}

void TestHelpTopics::everyPageIsInTheContents()
{
    // index.htm is both the contents being searched and the anchor for the folder that is listed.
    QFile index(pageOf(u"index"_s));
    QVERIFY(index.open(QIODevice::ReadOnly));
    const QString contents = QString::fromUtf8(index.readAll());
    // Only regular files ending in .htm in the folder of index.htm are listed; subfolders are not
    // searched.
    const QStringList pages = QDir(QFileInfo(index).path()).entryList({u"*.htm"_s}, QDir::Files);
    // Guards against a wrong or empty folder, which would let the loop pass without checking
    // anything.
    QVERIFY(pages.size() > 40);
    for (const QString &page : pages) {
        // The contents page is not required to link to itself.
        if (page == u"index.htm"_s)
            continue;
        // The link must be exactly href="name.htm". A link with a folder prefix or different
        // quoting does not count.
        QVERIFY2(contents.contains(u"href=\"%1\""_s.arg(page)), qPrintable(page));
        QFile f(QDir(QFileInfo(index).path()).filePath(page));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        // Every page needs a title tag and a link back to index.htm, so a reader can always return
        // to the contents.
        QVERIFY2(text.contains(u"<title>"_s) && text.contains(u"href=\"index.htm\""_s), qPrintable(page));
    }
}

QTEST_MAIN(TestHelpTopics)
#include "tst_helptopics.moc"
