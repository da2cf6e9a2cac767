/*
 * Qt Test cases that drive the ledger's analysis windows (depreciation, roll-forward, composition
 * and stocktaking) through their controls and check row counts, grid footers, prompter messages
 * and saved data. Each test builds a TLedger, calls Seed() and opens a window, so the expected
 * numbers come from the seeded assets: A001 to A005 worth 100 to 500, with A002 and A004 disposed
 * of. TRecordingFrontEnd replaces the report front end so print menus are captured, not shown, and
 * their group, variables and row count can be compared. Screenshots are taken only when
 * ZK_SHOT_DIR is set.
 */
#include "LedgerUi.h"
#include "ZkTest.h"
#include "app/ReportFrontEnd.h"
#include "app/Rights.h"
#include "ledger/DepreciationSummary.h"
#include "ledger/DepreciationTable.h"
#include "reports/AssetSum.h"
#include "reports/CollectedData.h"
#include "reports/PrintMenu.h"
#include "reports/Rep.h"
#include "reports/RollForward.h"
#include "ui/commands/AnalysisCommands.h"
#include "ui/framework/editors/Lookups.h"
#include "ui/framework/editors/ZoEdit.h"
#include "ui/framework/grid/KamoDBGrid.h"
#include "ui/framework/grid/ZoPopupMenu.h"
#include "ui/reportdesigner/ReportPreview.h"
#include "ui/windows/analysis/AssetsSum.h"
#include "ui/windows/analysis/Depreciation.h"
#include "ui/windows/analysis/Regulater.h"
#include "ui/windows/analysis/RollForwardFrm.h"
#include "ui/windows/main/Finder.h"
#include "ui/windows/main/MainFrm.h"
#include <QAction>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPieSeries>
#include <QPieSlice>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>

using namespace ZkTest;
using namespace LedgerUi;
using namespace Qt::StringLiterals;

namespace {
// Records the print menus that windows open instead of showing them.
class TRecordingFrontEnd : public TReportFrontEnd {
public:
    // One captured print menu: its group id, each report variable as "name=value", and the row
    // count of the report's data set named "d".
    struct Shown {
        int group;
        QStringList variables;
        int rows;
    };
    // Points to a list owned by the test, which reads it after printing; each ShowPrintMenu call
    // appends one entry.
    QList<Shown> *Menus;
    explicit TRecordingFrontEnd(QList<Shown> *menus) : Menus(menus) {}
    // Preview and Design do nothing, so a print never opens a window during the test.
    void Preview(TRep &, const TRptDocument &) override {}
    void Design(TRep &) override {}
    void ShowPrintMenu(TPrintMenu &menu) override
    {
        QStringList vars;
        // Names and values are paired by position, giving entries such as "m_Month=4" that the
        // tests look up with contains().
        for (int i = 0; i < menu.Reper()->VariableNames().size(); ++i)
            vars << menu.Reper()->VariableNames()[i] + u'=' + menu.Reper()->VariableValues()[i];
        Menus->append({menu.GroupId(), vars, menu.Reper()->Sources().DataSet(u"d"_s)->RecordCount()});
    }
};

// Selecting all and deleting first makes the text replace the edit's contents instead of being
// appended; an empty text leaves the edit empty.
void typeInto(TzoEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    TypeText(edit, text);
}

// Maps a field name to its field, then to the grid column showing it, and returns that column's
// footer text, e.g. "1,500.00".
QString footer(TzoDBGrid *grid, const QString &field) { return grid->FooterText(grid->FindColumn(grid->DataSet()->FieldByName(field))); }

// Screenshots are optional: with ZK_SHOT_DIR unset or empty nothing is saved.
void shot(QWidget *w, const QString &name)
{
    if (const QString dir = qEnvironmentVariable("ZK_SHOT_DIR"); !dir.isEmpty()) {
        // Leaving any maximised state and resizing gives every screenshot the same 1360×560 size;
        // processEvents lets the layout settle before the grab.
        w->setWindowState(Qt::WindowNoState);
        w->resize(1360, 560);
        QApplication::processEvents();
        w->grab().save(dir + u'/' + name);
    }
}
} // namespace

// QTEST_MAIN runs each private slot below as one test case.
class TestAnalysisWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void menuCommandsTestTheirRights();
    void depreciationWindowModes();
    void rollForwardWindow();
    void compositionTableChartAndRange();
    void stocktakingReadsAndWrites();
    void windowsFitTheScreen();
};

void TestAnalysisWindows::menuCommandsTestTheirRights()
{
    TLedger ledger;
    Seed();
    TmainFrm frm;
    // Only Depreciation and Composition are withheld, yet all three commands, roll-forward
    // included, are expected to answer with the no-right message.
    Rights::SetChecker([](TRight r) { return r != TRight::Depreciation && r != TRight::Composition; });
    for (const char *name : {"N_Depreciation", "N_RollForward", "N_Composition"}) {
        frm.Action(QLatin1StringView(name))->trigger();
        QVERIFY(ledger.Prompter().LastText().contains(u"没有该功能的操作权限"_s));
    }
    // A refused command creates no window at all.
    QVERIFY(!frm.findChild<TDepreciationFrm *>() && !frm.findChild<TAssetsSumFrm *>() && !frm.findChild<TRollForwardFrm *>());
    frm.Action(u"N_StockByCollector"_s)->trigger(); // stocktaking asks for no right
    auto *stock = frm.findChild<TRegulaterFrm *>();
    // Stocktaking opens modeless, so the main window stays usable while it is shown.
    QVERIFY(stock && stock->isVisible() && !stock->isModal());
    Rights::SetChecker([](TRight) { return true; });
    frm.Action(u"N_Depreciation"_s)->trigger();
    frm.Action(u"N_Composition"_s)->trigger();
    frm.Action(u"N_RollForward"_s)->trigger();
    QVERIFY(frm.findChild<TDepreciationFrm *>() && frm.findChild<TAssetsSumFrm *>() && frm.findChild<TRollForwardFrm *>());
    stock->close();
    // Closing schedules deletion; delivering the deferred-delete events actually destroys the
    // window before findChild looks for it.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frm.findChild<TRegulaterFrm *>()); // frees itself when closed
}

void TestAnalysisWindows::rollForwardWindow()
{
    TLedger ledger;
    Seed(); // 出纳组 holds A001 (100.00); 行政部 A002 … A005, of which A002 and A004 went on 2024-06-30
    QList<TRecordingFrontEnd::Shown> menus;
    SetReportFrontEnd(std::make_unique<TRecordingFrontEnd>(&menus));
    TRollForwardFrm frm;
    frm.show();
    frm.cmbPeriod1->setCurrentIndex(TRollForwardFrm::ByYear);
    // By year, only the year spin box is shown; the part and date editors are hidden.
    QVERIFY(frm.edtPart1->isHidden() && frm.dtFrom1->isHidden() && frm.edtYear1->isVisible());
    frm.edtYear1->setValue(2024);
    QTest::mouseClick(frm.rbDept1, Qt::LeftButton);
    QTest::mouseClick(frm.btnOpen1, Qt::LeftButton);
    const TDataSet *ds = frm.Table().DataSet();
    // Two groups with assets plus the total row: 出纳组, 行政部, 合计.
    QCOMPARE(ds->RecordCount(), 3);
    const auto cell = [&](int row, const QString &field) { return ds->ValueAt(row, ds->FieldByName(field)->Index()); };
    const auto money = [&](int row, const QString &field) { return TMoney::FromCached(cell(row, field)).ToDouble(); };
    QCOMPARE(cell(1, u"GroupName"_s).toString(), u"行政部"_s);
    // 行政部 opens with 200+300+400+500 = 1400 and loses A002 and A004, 200+400 = 600; the total
    // closes at 100 + 1400 − 600 = 900.
    QCOMPARE(money(1, u"ValueOpening"_s), 1400.0);
    QCOMPARE(money(1, u"ValueDisposals"_s), 600.0);
    QCOMPARE(cell(2, u"GroupCode"_s).toString(), u"合计"_s);
    QCOMPARE(money(2, u"ValueClosing"_s), 900.0);
    // Every line, total included, must reconcile for both value and depreciation.
    for (const TRollForward::RLine &line : frm.Table().Lines())
        QVERIFY(line.Value.Reconciles() && line.Depreciation.Reconciles());

    // Two dates the wrong way round: the message, and the table stays as it was.
    frm.cmbPeriod1->setCurrentIndex(TRollForwardFrm::ByDates);
    QVERIFY(frm.dtFrom1->isVisible() && frm.edtYear1->isHidden());
    // From is later than to, so opening is refused and the earlier three-row table is kept.
    frm.dtFrom1->setDate(QDate(2024, 12, 31));
    frm.dtTo1->setDate(QDate(2024, 1, 1));
    QTest::mouseClick(frm.btnOpen1, Qt::LeftButton);
    QVERIFY(ledger.Prompter().LastText().contains(u"晚于"_s));
    QCOMPARE(ds->RecordCount(), 3);

    // Print goes through the recording front end; its data holds only the two group rows, without
    // the total row.
    frm.Print();
    QCOMPARE(menus.size(), 1);
    QCOMPARE(menus[0].group, TRollForwardFrm::ReportGroup);
    QCOMPARE(menus[0].rows, 2); // the groups; the template sums them, page by page
    QVERIFY(menus[0].variables.contains(u"m_Period=2024年1月1日至2024年12月31日, 按部门"_s));
}

void TestAnalysisWindows::depreciationWindowModes()
{
    TLedger ledger;
    Seed();
    QList<TRecordingFrontEnd::Shown> menus;
    SetReportFrontEnd(std::make_unique<TRecordingFrontEnd>(&menus));
    TDepreciationFrm frm;
    frm.show();
    // The year defaults to the current one and the kind combo has no selection.
    QCOMPARE(frm.Edit1->text(), QString::number(QDate::currentDate().year()));
    QCOMPARE(frm.MonthGrid1->LayoutKey(), 11);
    QCOMPARE(frm.YearGrid1->LayoutKey(), 2);
    QCOMPARE(frm.cmbAssetKind1->currentIndex(), -1);

    typeInto(frm.Edit1, u"2021"_s);
    typeInto(frm.Edit2, u"3"_s);
    // Year 2021, month 3: five assets of 100…500 over 60 months depreciate 1500/60 = 25.00 a
    // month, and 14 months give 350.00.
    QTest::mouseClick(frm.Button1, Qt::LeftButton);
    // All five assets (100 … 500 over five years from 2020-01; two disposed of in 2024): month 14.
    QCOMPARE(frm.Monthly().DataSet()->RecordCount(), 5);
    QCOMPARE(footer(frm.MonthGrid1, u"Depreciated"_s), u"25.00"_s);
    QCOMPARE(footer(frm.MonthGrid1, u"TotalDepreciation"_s), u"350.00"_s);
    QCOMPARE(footer(frm.MonthGrid1, u"OriginValue"_s), u"1,500.00"_s);
    QCOMPARE(footer(frm.MonthGrid1, u"EndValue"_s), u"0.00"_s);
    QVERIFY(frm.ProgressBar1->isHidden());
    shot(&frm, u"depreciation-monthly.png"_s);

    // Another mode keeps the bar where it is (a click meant for 打开 lands on 打开)
    // and shows its own table for the same period at once.
    QCoreApplication::sendPostedEvents(); // the bar's layout as it is shown
    // Positions are read after the posted layout events so they describe the bar as shown; hiding
    // the month editor must not shift the buttons.
    const QPoint openAt = frm.Button1->pos(), toolsAt = frm.Button2->pos();
    QTest::mouseClick(frm.RadioButton2, Qt::LeftButton);
    QVERIFY(frm.Edit2->isHidden() && frm.Label2->isHidden());
    QCoreApplication::sendPostedEvents();
    QCOMPARE(frm.Button1->pos(), openAt);
    QCOMPARE(frm.Button2->pos(), toolsAt);
    QCOMPARE(frm.Pages1->currentWidget(), frm.pnlYear1);
    // Switching mode builds the yearly table for the typed period at once, before 打开 is clicked.
    QCOMPARE(frm.Yearly().DataSet()->RecordCount(), 5);
    QTest::mouseClick(frm.Button1, Qt::LeftButton);
    QCOMPARE(frm.Yearly().DataSet()->RecordCount(), 5);
    QCOMPARE(footer(frm.YearGrid1, u"Depre12"_s), u"25.00"_s);
    // The year's depreciation is 12 × 25.00 = 300.00, and month 12 alone is 25.00.
    QCOMPARE(footer(frm.YearGrid1, u"DepreYear"_s), u"300.00"_s);
    QCOMPARE(footer(frm.YearGrid1, u"OriginValue"_s), u"1,500.00"_s);
    // The yearly grid's header is expected to be taller than the monthly grid's.
    QVERIFY(frm.YearGrid1->horizontalHeader()->sizeHint().height() > frm.MonthGrid1->horizontalHeader()->sizeHint().height());
    shot(&frm, u"depreciation-yearly.png"_s);

    QTest::mouseClick(frm.RadioButton1, Qt::LeftButton); // the monthly table as last built
    QVERIFY(frm.Edit2->isVisible());
    QCOMPARE(frm.Monthly().DataSet()->RecordCount(), 5);

    QTest::mouseClick(frm.RadioButton3, Qt::LeftButton);
    // Entering summary mode builds the eight-row summary at once, as the yearly mode did.
    QCOMPARE(frm.Summary().DataSet()->RecordCount(), 8); // built at once for the same period, as below
    QTest::mouseClick(frm.Button1, Qt::LeftButton);
    // 出纳组/电脑, 出纳组/小计, 财务部/小计, 行政部/办公设备, 行政部/车辆, 行政部/打印机, 行政部/小计, 合计
    const TDataSet *summary = frm.Summary().DataSet();
    QCOMPARE(summary->RecordCount(), 8);
    // The last row is the total; each of its sums, formatted as ",0.00", must equal the matching
    // monthly grid footer.
    const int total = summary->RecordCount() - 1;
    QCOMPARE(summary->ValueAt(total, frm.Summary().DepartmentFld->Index()).toString(), u"合计"_s);
    for (const QString &field : {u"OriginValue"_s, u"Depreciated"_s, u"TotalDepreciation"_s, u"NetValue"_s})
        QCOMPARE(Money::Format(summary->ValueAt(total, summary->FieldByName(field)->Index()).toLongLong(), u",0.00"_s),
                 footer(frm.MonthGrid1, field));
    shot(&frm, u"depreciation-summary.png"_s);

    // Printing hands the typed period, not the one last built.
    typeInto(frm.Edit2, u"4"_s);
    frm.SummaryGrid1->PopupMenuZo()->actions().first()->trigger();
    QTest::mouseClick(frm.RadioButton1, Qt::LeftButton);
    frm.MonthGrid1->PopupMenuZo()->actions().first()->trigger();
    QTest::mouseClick(frm.RadioButton2, Qt::LeftButton);
    frm.YearGrid1->PopupMenuZo()->actions().first()->trigger();
    QCOMPARE(menus.size(), 3);
    // Print groups differ from layout keys: summary prints as group 11, monthly as 2, yearly as
    // 10, and the yearly print has no month variable.
    QCOMPARE(menus[0].group, 11);
    QCOMPARE(menus[1].group, 2);
    QVERIFY(menus[1].variables.contains(u"m_Month=4"_s) && menus[1].variables.contains(u"m_Year=2021"_s));
    QCOMPARE(menus[1].rows, 5);
    QCOMPARE(menus[2].group, 10);
    QVERIFY(!menus[2].variables.join(u',').contains(u"m_Month"_s));

    // A year that is no number leaves the table as it was.
    typeInto(frm.Edit1, QString());
    QTest::mouseClick(frm.Button1, Qt::LeftButton);
    QVERIFY(ledger.Prompter().LastText().contains(u"不是有效的整数"_s));
    QCOMPARE(frm.Yearly().DataSet()->RecordCount(), 5);
    // Filtering by the kind whose text contains 车辆 leaves two rows.
    frm.cmbAssetKind1->setCurrentIndex(frm.cmbAssetKind1->findText(u"车辆"_s, Qt::MatchContains));
    typeInto(frm.Edit1, u"2021"_s);
    QTest::mouseClick(frm.Button1, Qt::LeftButton);
    QCOMPARE(frm.Yearly().DataSet()->RecordCount(), 2); // A003 and A004, disposed of only in 2024
}

void TestAnalysisWindows::compositionTableChartAndRange()
{
    TLedger ledger;
    Seed();
    // Fifty years of use keeps every net value positive, so assets are not dropped from the chart
    // as worthless.
    AppDatabase().Execute(u"update assets set UseYears=50"_s); // still worth something this month
    TAssetsSumFrm frm;
    frm.show();
    // Defaults: current assets only, grouped by 使用部门.
    QCOMPARE(frm.edtRange1->text(), u"现有资产"_s);
    QCOMPARE(frm.cmbItem1->currentText(), u"使用部门"_s);
    QTest::mouseClick(frm.btnOk1, Qt::LeftButton);
    TDataSet *ds = frm.Result().DataSet();
    QCOMPARE(ds->RecordCount(), 3); // 财务部, 出纳组, 行政部
    // Item names are indented by two spaces.
    QCOMPARE(ds->ValueAt(1, frm.Result().ItemNameFld->Index()).toString(), u"  出纳组"_s);
    // Five assets less the two disposed of leave 3, and the percentages add up to 100.
    QCOMPARE(footer(frm.DBGrid1, u"Amount"_s), u"3"_s);
    QCOMPARE(footer(frm.DBGrid1, u"OriginValuePercent"_s), u"100"_s);
    QCOMPARE(frm.DBGrid1->LayoutKey(), 4);
    // A department without assets has no sector; the legend's last line says it was left out and why.
    QCOMPARE(frm.Series()->count(), 3);
    // 财务部 has no assets, so the third slice has value 0 and carries the legend note naming it.
    QCOMPARE(frm.Series()->slices().last()->value(), 0.0);
    QVERIFY2(frm.Series()->slices().last()->label().startsWith(u"未计入(净值为零或负数): 财务部"_s),
             qPrintable(frm.Series()->slices().last()->label()));
    shot(&frm, u"composition-table.png"_s);

    // Index 1 switches the page to the chart, whose title follows the chosen item.
    frm.cmbShowType1->setCurrentIndex(1);
    QCOMPARE(frm.Pages1->currentWidget(), frm.Chart1);
    QCOMPARE(frm.Chart1->chart()->title(), u"使用部门"_s);
    shot(&frm, u"composition-chart.png"_s);
    QTemporaryDir dir;
    for (const QString &name : {u"pie.png"_s, u"pie.pdf"_s}) {
        // The format follows the extension; the first four bytes are checked against the PDF and
        // PNG file signatures.
        frm.SaveChart(dir.filePath(name));
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(4) == (name.endsWith(u"pdf"_s) ? QByteArray("%PDF") : QByteArray("\x89PNG")));
    }

    // The search window's 范围 replaces the default: 不限 takes the disposed assets in.
    WhenModal("TFinderFrm", [](QWidget *w) {
        auto *finder = static_cast<TFinderFrm *>(w);
        finder->cmbReduced1->setCurrentIndex(0);
        QTest::mouseClick(finder->btnOk1, Qt::LeftButton);
    });
    QTest::mouseClick(frm.btnRange1, Qt::LeftButton);
    QVERIFY(frm.edtRange1->text() != u"现有资产"_s);
    // With disposed assets now included, grouping by 资产类别 counts all 5.
    frm.cmbItem1->setCurrentIndex(1); // 资产类别
    QTest::mouseClick(frm.btnOk1, Qt::LeftButton);
    QCOMPARE(footer(frm.DBGrid1, u"Amount"_s), u"5"_s);
    QCOMPARE(frm.Chart1->chart()->title(), u"资产类别"_s);
}

void TestAnalysisWindows::stocktakingReadsAndWrites()
{
    TLedger ledger;
    Seed();
    // Setting every bar code to the asset code and quantity to 1 lets counts from the file be
    // matched by code against a book quantity of 1.
    AppDatabase().Execute(u"update assets set BarCode=Code, Qty=1"_s);
    QTemporaryDir dir;
    // Writes the bytes to a file in the temporary directory and returns its path for the prompter
    // to hand out.
    auto file = [&](const QString &name, const QByteArray &bytes) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    };
    TRegulaterFrm frm;
    frm.show();
    QCOMPARE(frm.DBGrid1->LayoutKey(), 5);
    QCOMPARE(frm.Data().DataSet()->RecordCount(), 5);
    QStringList titles; // the code and name stand beside the bar code
    // Walks the header in visual order and skips hidden sections, so titles lists the visible
    // columns as the user sees them.
    for (int v = 0; v < frm.DBGrid1->horizontalHeader()->count(); ++v)
        if (const int c = frm.DBGrid1->horizontalHeader()->logicalIndex(v); !frm.DBGrid1->horizontalHeader()->isSectionHidden(c))
            titles << frm.DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(titles.mid(0, 3), QStringList({u"条形码"_s, u"资产编码"_s, u"资产名称"_s}));

    // A001 counts 1 as booked; A003 appears twice and counts 2+1 = 3 against 1; X999 is unknown
    // and becomes the one surplus; A005 is not counted and is missing.
    ledger.Prompter().FileNames << file(u"c.txt"_s, "A001,1\nA003,2\nA003,1\nX999,4\n");
    QTest::mouseClick(frm.btnRead1, Qt::LeftButton);
    QCOMPARE(frm.Tabs1->tabText(1), u"盘盈 (1)"_s);
    QCOMPARE(frm.Tabs1->tabText(2), u"盘亏 (1)"_s); // A005; the disposed ones are not missed
    QVERIFY(frm.StatusText->text().contains(u"差异 1 项"_s));
    QTest::mouseClick(frm.cbDiscrepancy1, Qt::LeftButton);
    // With the discrepancy filter on, only A003 is shown.
    QCOMPARE(frm.DBGrid1->ShownRows().size(), 1);
    shot(&frm, u"stocktaking.png"_s);
    frm.Tabs1->setCurrentIndex(1);
    shot(&frm, u"stocktaking-surplus.png"_s);
    frm.Tabs1->setCurrentIndex(0);

    // A second file adds to the earlier counts; reading stops at the bad second line, after A001's
    // first line was added.
    ledger.Prompter().FileNames << file(u"bad.txt"_s, "A001,1\nA001,one\n");
    QTest::mouseClick(frm.btnRead1, Qt::LeftButton);
    QVERIFY(ledger.Prompter().LastText().contains(u"第2行"_s));
    QVERIFY(frm.StatusText->text().contains(u"差异 2 项"_s)); // the line before the bad one was added: A001 counts 2

    // The first update is answered no and writes nothing; the second goes ahead and stores A003's
    // counted 3.
    ledger.Prompter().Answers << false;
    QTest::mouseClick(frm.btnUpdate1, Qt::LeftButton);
    QVERIFY(ledger.Prompter().LastText().contains(u"更新当前列表资产的盘点数量"_s));
    QCOMPARE(Scalar(u"select Qty from assets where Code='A003'"_s).toInt(), 1);
    QTest::mouseClick(frm.btnUpdate1, Qt::LeftButton);
    QCOMPARE(Scalar(u"select Qty from assets where Code='A003'"_s).toInt(), 3);
    QCOMPARE(Scalar(u"select sum(Qty) from assets"_s).toInt(), 8);

    // The last popup action resets: the filter is cleared, the surplus emptied and the five rows
    // kept.
    frm.DBGrid1->PopupMenuZo()->actions().last()->trigger(); // 重置
    QVERIFY(!frm.cbDiscrepancy1->isChecked());
    QCOMPARE(frm.Tabs1->tabText(1), u"盘盈 (0)"_s);
    QCOMPARE(frm.Data().DataSet()->RecordCount(), 5);
}

// No window opens larger than the screen: the stocktake window's controls
// fit a 1366×768 screen, and the preview gives way on a smaller one.
void TestAnalysisWindows::windowsFitTheScreen()
{
    TLedger ledger;
    Seed();
    // Available geometry excludes taskbars and docks, so it bounds how large a window may open.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    TRegulaterFrm stock;
    // The minimum size is checked against a 1366×768 screen, independent of the screen the test
    // runs on; the shown frame is then checked against the real one.
    QVERIFY2(stock.minimumSizeHint().width() <= 1366, qPrintable(QString::number(stock.minimumSizeHint().width())));
    QVERIFY(stock.minimumSizeHint().height() <= 768);
    stock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&stock));
    QVERIFY(stock.frameGeometry().width() <= available.width());
    shot(&stock, u"stocktake.png"_s);
    // Even an empty document's preview must open within the available area.
    TReportPreview preview{TRptDocument()};
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QVERIFY2(preview.width() <= available.width() && preview.height() <= available.height(),
             qPrintable(u"%1x%2 on %3x%4"_s.arg(preview.width()).arg(preview.height()).arg(available.width()).arg(available.height())));
}

// Creates the application object and runs the test slots; the moc include supplies the Q_OBJECT
// code for this class.
QTEST_MAIN(TestAnalysisWindows)
#include "tst_analysiswindows.moc"
