/*
 * Drives the data grid through its own commands and checks what it leaves behind: the dataset's
 * sort and filter, the stored column layout, footer sums, the HTML and Excel files it exports, and
 * the batch update. Most tests build a TFixture of three records, bind it with SetDataSet and then
 * act through mouse, key or action triggers. Each test then reads back the grid's texts, the
 * dataset's cursor and values, or rows in the syscols table. ZkTest::TLedger and TFreshHome
 * provide a prompter whose queued FileNames and Answers reply to the grid's questions and whose
 * Messages record what it said. Launcher::SetOpener is swapped for a recorder around each export
 * and reset to {} afterwards.
 */
#include "ZkTest.h"
#include "app/CustomLabels.h"
#include "app/Gbk.h"
#include "app/Launcher.h"
#include "app/Rights.h"
#include "data/BatchUpdate.h"
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/Exceptions.h"
#include "data/RecordSetModel.h"
#include "ledger/Asset.h"
#include "reports/ExportFolder.h"
#include "ui/framework/grid/FltrDlgFrm.h"
#include "ui/framework/grid/KamoDBGrid.h"
#include "ui/framework/grid/SortFrm.h"
#include "ui/framework/grid/ZoGridParts.h"
#include "ui/framework/grid/ZoPopupMenu.h"
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <QXmlStreamReader>

namespace {

// Code, Name, Note (60, 120, 200 pixels) and an amount, three records.
struct TFixture {
    // Record order is insertion order, 02, 01, 03, so any test that sees 01 first has sorted the
    // set.
    TDataSet ds;
    // With withPrice false only the three text fields exist, which keeps Price out of layout texts
    // and exports.
    explicit TFixture(bool withPrice = true)
    {
        const struct {
            const char16_t *name;
            int width;
        } text[] = {{u"Code", 60}, {u"Name", 120}, {u"Note", 200}};
        // The display widths 60, 120 and 200 are the widths the layout texts expect, for example
        // "Name=True120".
        for (const auto &t : text)
            ds.AddField(TFieldKind::WideString, QString::fromUtf16(t.name))->SetDisplayWidth(t.width);
        if (withPrice) {
            TField *price = ds.AddField(TFieldKind::Currency, QStringLiteral("Price"));
            // A label containing '|' is what the Excel export later writes whole as the B2 title.
            price->SetDisplayLabel(QStringLiteral("原值|本币"));
            price->SetDisplayWidth(140); // wider than hundreds of millions need
        }
        // Clears any rows before the fixed three are appended, so each fixture starts with exactly
        // these records.
        ds.EmptyDataSet();
        add(QStringLiteral("02"), QStringLiteral("车床"), QStringLiteral("A&B"), 1234.5);
        add(QStringLiteral("01"), QStringLiteral("<b>"), QString(), 0.25);
        // The prices sum to 1234.5 + 0.25 + 1000000 = 1001234.75, the footer total the sum tests
        // expect.
        add(QStringLiteral("03"), QStringLiteral("车床"), QStringLiteral("旧"), 1000000);
    }
    // Prices are stored as TMoney units rather than doubles, and only when the set has its fourth
    // field, so the same helper works for the three-field fixture.
    void add(const QString &code, const QString &name, const QString &note, double price)
    {
        TDataSet::Row row{code, name, note};
        if (ds.FieldCount() > 3)
            row.push_back(TMoney::FromDouble(price).Units());
        ds.AppendRow(row);
    }
    // Reads one field of every record in record order, so comparisons see the dataset's own order
    // rather than the view's.
    QStringList column(int field) const
    {
        QStringList values;
        for (int r = 0; r < ds.RecordCount(); ++r)
            values.append(ds.ValueAt(r, field).toString());
        return values;
    }
};

// Clicks the middle of the section that shows the given model column, four pixels above the
// header's bottom edge. sectionViewportPosition follows moved sections, so this still hits the
// right title after a reorder.
void clickTitle(TzoDBGrid &grid, int modelColumn)
{
    QHeaderView *h = grid.horizontalHeader();
    const int x = h->sectionViewportPosition(modelColumn) + h->sectionSize(modelColumn) / 2;
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() - 4));
}

// QuaZip's unzip functions share their names with minizip's, which the
// program loads first for libxlsxwriter; the unzip tool reads the package instead.
QByteArray zipMember(const QString &zipPath, const QString &name)
{
    // Runs the external unzip tool with -p so the chosen member goes to standard output, and
    // blocks until it exits.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zipPath, name});
    // A tool that fails to start, times out or exits nonzero yields an empty array, which
    // readSheet then parses as an empty document.
    if (!unzip.waitForFinished() || unzip.exitCode() != 0)
        return {};
    return unzip.readAllStandardOutput();
}

// Cell reference -> (text, style index) of the first sheet of an .xlsx.
QMap<QString, QPair<QString, int>> readSheet(const QString &path)
{
    // Shared strings are collected in file order, so a cell of type "s" with value 3 takes the
    // fourth <t> text.
    QStringList shared;
    QXmlStreamReader ss(zipMember(path, QStringLiteral("xl/sharedStrings.xml")));
    while (!ss.atEnd())
        if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == QStringLiteral("t"))
            shared.append(ss.readElementText());
    QMap<QString, QPair<QString, int>> cells;
    QXmlStreamReader xml(zipMember(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref, type;
    int style = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Each <c> element starts a new entry with empty text and its s attribute as the style. A
        // cell without a <v> child stays in the map with empty text.
        if (xml.name() == QStringLiteral("c")) {
            ref = xml.attributes().value(QStringLiteral("r")).toString();
            type = xml.attributes().value(QStringLiteral("t")).toString();
            style = xml.attributes().value(QStringLiteral("s")).toInt();
            cells[ref] = {QString(), style};
        } else if (xml.name() == QStringLiteral("v")) {
            const QString v = xml.readElementText();
            // Numeric cells keep their raw text, so 1234.5 reads as "1234.5" rather than any
            // displayed format.
            cells[ref].first = type == QStringLiteral("s") ? shared.value(v.toInt()) : v;
        }
    }
    return cells;
}

// Exports are written in GBK, so the file is decoded with Gbk::Decode. A file that cannot be
// opened gives an empty string and fails the comparisons that follow.
QString readGbk(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? Gbk::Decode(f.readAll()) : QString();
}

} // namespace

// Each private slot is one QtTest case. Pairs such as storedLayoutWithNewField and
// storedLayoutWithNewField_data run once per data row.
class TestZoGrid : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaultColumnsFollowVisibleFields();
    void titleClicksCycleTheSortMarkers();
    void sortDialogBuildsDirectionText();
    void layoutSavedTwiceKeepsOneRow();
    void storedLayoutWithNewField_data();
    void storedLayoutWithNewField();
    void malformedLayoutsApplyAsFarAsTheyGo_data();
    void malformedLayoutsApplyAsFarAsTheyGo();
    void footerSumsCurrencyExactly();
    void arrowKeysSkipHiddenColumnsAndMoveRecords();
    void dataCheckStopsCommandsOnClosedSet();
    void refusedRightShowsDenialOnce();
    void htmlExportOfEmptySet();
    void htmlExportEscapesMarkup();
    void excelExportAsksWhereAndWritesTypedCells();
    void footerFollowsScrollingAndResizingAndNeverClips();
    void firstShowFormatsAndWidthsOfTheAssetList();
    void dialogsShowLabelsNeverInternalNames();
    void quickFilterKeepsMatchingRecords();
    void modelContractHoldsWhileRowsChange();
    void filteredOutRecordsAreNeverActedOn();
    void filterHidingEveryRecordLeavesNoCurrent();
    void batchUpdateIsAllOrNothing();
    void staleExportsAreCleared();
};

void TestZoGrid::defaultColumnsFollowVisibleFields()
{
    // Hiding Note before binding checks that the default columns are built from the fields'
    // visibility when the set is attached.
    TFixture f;
    f.ds.Field(2)->SetVisible(false);
    TzoDBGrid grid;
    grid.SetDataSet(&f.ds);
    // Room for amounts up to hundreds of millions in the money column.
    const int amount = grid.fontMetrics().horizontalAdvance(QStringLiteral("-888,888,888.88"));
    QVERIFY(grid.columnWidth(3) > amount);
    // A hidden field is left out of the layout text entirely, so only Code, Name and Price appear.
    // Price's width is read back because the grid widened it past the fixture's 140.
    QCOMPARE(grid.LayoutText(), QStringLiteral("Code=True60\r\nName=True120\r\nPrice=True%1\r\n").arg(grid.columnWidth(3)));
    QVERIFY(grid.isColumnHidden(2));
    QCOMPARE(grid.FindColumn(f.ds.Field(1)), 1);
    // FindColumn returns -1 for the hidden field even though its model column 2 still exists and
    // is merely hidden.
    QCOMPARE(grid.FindColumn(f.ds.Field(2)), -1);
    // The default popup menu has seven actions, with the sort command first.
    QCOMPARE(grid.PopupMenuZo()->actions().size(), 7);
    QCOMPARE(grid.PopupMenuZo()->actions().first()->text(), QStringLiteral("排序"));
    // A "-" added by a window is a plain separator line, never an item or a heading called "-".
    grid.PopupMenuZo()->AddItem(QStringLiteral("-"), true, {});
    // The added "-" goes to the front of the menu and becomes a separator, and no action anywhere
    // keeps "-" as its text.
    QVERIFY(grid.PopupMenuZo()->actions().first()->isSeparator());
    for (const QAction *a : grid.PopupMenuZo()->actions())
        QVERIFY(a->isSeparator() ? a->text().isEmpty() : a->text() != QStringLiteral("-"));
}

void TestZoGrid::titleClicksCycleTheSortMarkers()
{
    TFixture f;
    TzoDBGrid grid;
    grid.SetDataSet(&f.ds);
    grid.resize(600, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // The first click sorts Code ascending, the second adds Name ascending and the third turns
    // Name to DESC. The space after DESC is part of the expected sort text.
    clickTitle(grid, 0);
    clickTitle(grid, 1);
    clickTitle(grid, 1);
    QCOMPARE(f.ds.SortText(), QStringLiteral("Code, Name DESC "));
    QCOMPARE(f.column(0), (QStringList{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")}));
    // A fourth click on an already descending title drops that field, leaving just "Code".
    clickTitle(grid, 1);
    QCOMPARE(f.ds.SortText(), QStringLiteral("Code"));
    // The layout survives the re-sorting of the rows.
    QCOMPARE(grid.LayoutText(), QStringLiteral("Code=True60\r\nName=True120\r\nNote=True200\r\nPrice=True140\r\n"));
}

void TestZoGrid::sortDialogBuildsDirectionText()
{
    TFixture f;
    // The dialog must parse the text as title clicks produce it, trailing space included, into
    // Note 升序 and Name 降序.
    f.ds.Sort(QStringLiteral("Note, Name DESC ")); // as title clicks leave it
    TSortFrm dlg(&f.ds);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTreeWidget *list = dlg.List;
    QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("升序"));
    QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("降序"));
    // A single click first makes the row current, then the double click cycles its direction from
    // 升序 to 降序 to none.
    auto doubleClick = [&](int row) {
        const QRect r = list->visualItemRect(list->topLevelItem(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    };
    doubleClick(0); // Note: 降序
    doubleClick(0); // Note: none
    QCOMPARE(list->topLevelItem(2)->text(0), QStringLiteral("Code"));
    // Code, not in the starting sort, is listed third with no direction and joins the sort when
    // given one.
    doubleClick(2); // Code: 升序
    list->setCurrentItem(list->topLevelItem(2));
    // With Code as the last row the Down button must be disabled, unless the list has more than
    // three rows.
    QVERIFY(!dlg.btnDown->isEnabled() || list->topLevelItemCount() > 3);
    QTest::mouseClick(dlg.btnUp, Qt::LeftButton);
    QTest::mouseClick(dlg.btnUp, Qt::LeftButton);
    // Two Up presses move Code to the top, where Up disables itself. The resulting text drops
    // Note, whose direction was cleared, and spells out ASC.
    QVERIFY(!dlg.btnUp->isEnabled());
    QCOMPARE(dlg.SortText(), QStringLiteral("Code ASC,Name DESC"));
}

void TestZoGrid::layoutSavedTwiceKeepsOneRow()
{
    ZkTest::TLedger ledger;
    TFixture f(false);
    TzoDBGrid grid;
    grid.SetDataSet(&f.ds);
    grid.SetColumnVisible(QStringLiteral("Note"), false);
    // Layout id 7 becomes the F02 key of the syscols row, and F06 holds the layout text.
    grid.KeepLayoutAs(7);
    grid.SaveLayoutClick();
    // Saving twice must update the one row rather than add a second. Both saves report success,
    // hence two messages.
    grid.SaveLayoutClick();
    QCOMPARE(ZkTest::Scalar(QStringLiteral("select count(*) from syscols")).toInt(), 1);
    QCOMPARE(ZkTest::Scalar(QStringLiteral("select F06 from syscols where F02=7")).toString(),
             QStringLiteral("Code=True60\r\nName=True120\r\nNote=False200\r\n"));
    QCOMPARE(ledger.Prompter().Messages.size(), 2);
    QCOMPARE(PlainMessageText(ledger.Prompter().LastText()), QStringLiteral("列样式保存成功."));
}

void TestZoGrid::storedLayoutWithNewField_data()
{
    QTest::addColumn<bool>("hideMissing");
    QTest::addColumn<QString>("layout");
    // The stored layout predates Price. Price is appended after the stored columns, visible or
    // hidden depending on SetHideMissingColumns.
    QTest::newRow("new column stays visible") << false << "Note=True200\r\nCode=True60\r\nName=False120\r\nPrice=True140\r\n";
    QTest::newRow("new column hidden") << true << "Note=True200\r\nCode=True60\r\nName=False120\r\nPrice=False140\r\n";
}

void TestZoGrid::storedLayoutWithNewField()
{
    QFETCH(bool, hideMissing);
    QFETCH(QString, layout);
    ZkTest::TLedger ledger;
    AppDatabase().ExecSQL(QStringLiteral("insert into syscols (F02,F06) values (1, :S)"),
                          {DBParam(QStringLiteral("S"), QStringLiteral("Note=True200\r\nCode=True60\r\nName=False120\r\n"))});
    TFixture f;
    TzoDBGrid grid;
    // SetHideMissingColumns is set before SetDataSet and SetLayoutId, so it is in force when the
    // stored row is applied.
    grid.SetHideMissingColumns(hideMissing);
    grid.SetDataSet(&f.ds);
    grid.SetLayoutId(1);
    QCOMPARE(grid.LayoutText(), layout);
    // The stored order is applied to the header, so model column 2 (Note) is shown in visual
    // position 0.
    QCOMPARE(grid.horizontalHeader()->visualIndex(2), 0);
    grid.LoadLayout(99); // no row: the default columns
    QCOMPARE(grid.LayoutText(), QStringLiteral("Code=True60\r\nName=True120\r\nNote=True200\r\nPrice=True140\r\n"));
}

void TestZoGrid::malformedLayoutsApplyAsFarAsTheyGo_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("applied");
    // Every case below uses the three-field fixture, whose untouched layout is this text.
    const QString defaults = QStringLiteral("Code=True60\r\nName=True120\r\nNote=True200\r\n");
    QTest::newRow("lower-case word hides, width still read") << "Name=true120"
                                                             << "Name=False120\r\nCode=True60\r\nNote=True200\r\n";
    QTest::newRow("width not a number stops there") << "Code=False30\r\nName=TrueXL\r\nNote=False5\r\n"
                                                    << "Code=False30\r\nName=True120\r\nNote=True200\r\n";
    QTest::newRow("line without '='") << "Code\r\nName=True10"
                                      << "Code=False60\r\nName=True120\r\nNote=True200\r\n";
    QTest::newRow("garbage") << QStringLiteral("==\r\n\x01\x02=\r\n=True=False-") << defaults;
    QTest::newRow("unknown fields only") << "Foo=True10\r\nBar=False20\r\n" << defaults;
    // A width too large for an integer leaves the layout at its defaults rather than applying part
    // of it.
    QTest::newRow("huge width") << "Code=True99999999999999999999" << defaults;
    QTest::newRow("position beyond the last column") << "A=True1\r\nB=True1\r\nC=True1\r\nNote=True9\r\n"
                                                     << "Code=True60\r\nName=True120\r\nNote=True9\r\n";
}

void TestZoGrid::malformedLayoutsApplyAsFarAsTheyGo()
{
    QFETCH(QString, stored);
    QFETCH(QString, applied);
    TFixture f(false);
    TzoDBGrid grid;
    grid.SetDataSet(&f.ds);
    grid.ApplyLayout(stored);
    QCOMPARE(grid.LayoutText(), applied);
}

void TestZoGrid::footerSumsCurrencyExactly()
{
    TFixture f;
    TzoDBGrid grid;
    grid.SetDataSet(&f.ds);
    grid.SetFooterVisible(true);
    // SetFooterSum gives the Price footer a grouped two-decimal total, and columns without a sum
    // show empty text.
    grid.SetFooterSum(f.ds.Field(3));
    QCOMPARE(grid.FooterText(3), QStringLiteral("1,001,234.75"));
    QCOMPARE(grid.FooterText(1), QString());
    f.add(QStringLiteral("04"), QStringLiteral("x"), QString(), 0.01);
    // The footer follows appended records: 1001234.75 + 0.01 = 1001234.76.
    QCOMPARE(grid.FooterText(3), QStringLiteral("1,001,234.76"));
    grid.AddFooterSum(f.ds.Field(3));
    // After AddFooterSum the same total is shown without group separators, "1001234.76".
    QCOMPARE(grid.FooterText(3), QStringLiteral("1001234.76"));

    grid.resize(560, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // Screenshots are only written when ZK_SHOT_DIR is set. The labels set there give two columns
    // a shared 原值 band for the picture and change no assertion.
    const QString shots = qEnvironmentVariable("ZK_SHOT_DIR");
    if (!shots.isEmpty()) {
        f.ds.SetRecNo(1);
        f.ds.Field(3)->SetDisplayLabel(QStringLiteral("原值|本币"));
        f.ds.Field(2)->SetDisplayLabel(QStringLiteral("原值|备注"));
        grid.horizontalHeader()->resizeSection(3, 110);
        grid.updateGeometry();
        QTest::qWait(50);
        grid.grab().save(shots + QStringLiteral("/grid.png"));
    }
}

void TestZoGrid::arrowKeysSkipHiddenColumnsAndMoveRecords()
{
    TFixture f;
    TzoDBGrid grid;
    grid.SetDataSet(&f.ds);
    grid.SetColumnVisible(QStringLiteral("Name"), false);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // KeyDown fires for every key handled below, including keys that cannot move any further: 1 +
    // 1 + 2 + 1 + 2 = 7.
    QSignalSpy keys(&grid, &TzoDBGrid::KeyDown);
    grid.setCurrentIndex(grid.model()->index(0, 0));
    // Left at column 0 stays at 0, and Right from 0 skips the hidden Name column straight to 2.
    QTest::keyClick(&grid, Qt::Key_Left);
    QCOMPARE(grid.currentIndex().column(), 0);
    QTest::keyClick(&grid, Qt::Key_Right);
    QCOMPARE(grid.currentIndex().column(), 2);
    QTest::keyClick(&grid, Qt::Key_Right);
    QTest::keyClick(&grid, Qt::Key_Right);
    // The second of the two Right presses from 2 reaches Price at 3, the last column, and the
    // third would have nowhere to go.
    QCOMPARE(grid.currentIndex().column(), 3);
    QTest::keyClick(&grid, Qt::Key_Down);
    // Moving the view's current row also moves the dataset cursor. The second Up at record 0
    // leaves it at 0.
    QCOMPARE(f.ds.RecNo(), 1);
    QCOMPARE(grid.currentIndex().row(), 1);
    QTest::keyClick(&grid, Qt::Key_Up);
    QTest::keyClick(&grid, Qt::Key_Up);
    QCOMPARE(f.ds.RecNo(), 0);
    QCOMPARE(keys.count(), 7);
}

void TestZoGrid::dataCheckStopsCommandsOnClosedSet()
{
    ZkTest::TFreshHome home;
    TzoDBGrid grid;
    // Sorting with no dataset bound produces the first message. The following calls use a closed
    // set.
    grid.SortClick();
    TFixture f;
    f.ds.Close();
    grid.SetDataSet(&f.ds);
    grid.SortClick();
    // The batch update without a BatchProc is cancelled with its own message, so three messages in
    // all in this order.
    grid.BatchUpdateClick();
    QCOMPARE(home.Prompter().Texts(), (QStringList{QStringLiteral("\r\n系统错误: 没有为DBGrid.DataSource指定DataSet对象,请与作者联系!\t"),
                                                   QStringLiteral("\r\n系统提示: 请先打开数据再操作!\t"),
                                                   QStringLiteral("\r\n没有指定更新过程BatchProc, 操作被取消.\t")}));
}

void TestZoGrid::refusedRightShowsDenialOnce()
{
    ZkTest::TLedger ledger;
    // The checker refuses only SaveColumnStyle, so every other right check in the grid still
    // passes.
    Rights::SetChecker([](TRight r) { return r != TRight::SaveColumnStyle; });
    TFixture f;
    TKamoDBGrid grid;
    grid.SetDataSet(&f.ds);
    grid.KeepLayoutAs(3);
    // The save action is used rather than SaveLayoutClick, so the right check runs and its refusal
    // is shown exactly once.
    grid.ActionTableStyleSave->trigger(); // the refusal ends at the boundary, shown once
    // The checker is restored before any assertion can return early, so a failure here cannot
    // leave the right refused for later tests.
    Rights::SetChecker([](TRight) { return true; });
    QCOMPARE(ledger.Prompter().Messages.size(), 1);
    QVERIFY(ledger.Prompter().LastText().contains(QStringLiteral("(10006)")));
    // The refused save writes nothing to syscols.
    QCOMPARE(ZkTest::Scalar(QStringLiteral("select count(*) from syscols")).toInt(), 0);
}

void TestZoGrid::htmlExportOfEmptySet()
{
    ZkTest::TFreshHome home;
    TFixture f(false);
    f.ds.EmptyDataSet();
    TzoDBGrid grid;
    grid.SetDataSet(&f.ds);
    grid.SetColumnVisible(QStringLiteral("Note"), false);
    // The path is given without an extension and the export adds ".html". The false answer
    // declines opening the file afterwards.
    const QString path = home.Path() + QStringLiteral("/empty");
    home.Prompter().FileNames = {path};
    home.Prompter().Answers = {false};
    grid.SaveToHtmlClick();
    // The expected text shows the export format: CRLF line ends, one <td nowrap> per visible
    // column with &nbsp; after its text, and only the title row for an empty set. The hidden Note
    // column is absent.
    QCOMPARE(readGbk(path + QStringLiteral(".html")),
             QStringLiteral("<html>\r\n<head>\r\n<title></title>\r\n</head>\r\n<body>\r\n<table>\r\n<tr>\r\n"
                            "<td nowrap>Code&nbsp;</td>\r\n<td nowrap>Name&nbsp;</td>\r\n</tr>\r\n"
                            "</table>\r\n</body>\r\n</html>\r\n"));
    QCOMPARE(home.Prompter().LastText(), QStringLiteral("\r\n导出成功,是否现在就打开?    "));
}

void TestZoGrid::htmlExportEscapesMarkup()
{
    ZkTest::TFreshHome home;
    TFixture f(false);
    TzoDBGrid grid;
    grid.SetDataSet(&f.ds);
    // A path that already ends in ".htm" is used as given, with no ".html" added.
    const QString path = home.Path() + QStringLiteral("/list.htm");
    home.Prompter().FileNames = {path};
    QStringList opened;
    Launcher::SetOpener([&](const QString &p) {
        opened.append(p);
        return true;
    });
    grid.SaveToHtmlClick();
    Launcher::SetOpener({});
    // No answer is queued here, and the test expects the written file to be passed to the opener
    // once.
    QCOMPARE(opened, QStringList{path});
    const QString html = readGbk(path);
    // Cell text is HTML-escaped, so "A&B" and "<b>" arrive as entities, while Chinese text is
    // written as is through the GBK encoding.
    QVERIFY(html.contains(QStringLiteral("<td nowrap>A&amp;B&nbsp;</td>")));
    QVERIFY(html.contains(QStringLiteral("<td nowrap>&lt;b&gt;&nbsp;</td>")));
    QVERIFY(html.contains(QStringLiteral("<td nowrap>车床&nbsp;</td>")));
    QVERIFY(!html.contains(QStringLiteral("<b>")));
}

// 导出到Excel文档 asks where the workbook goes (offering the folder chosen
// last) and writes what the list shows: its title, the column titles, the
// amounts as numbers and the footer's sum as the 合计 row.
void TestZoGrid::excelExportAsksWhereAndWritesTypedCells()
{
    ZkTest::TFreshHome home;
    TFixture f;
    TzoDBGrid grid;
    grid.SetDataSet(&f.ds);
    grid.SetColumnVisible(QStringLiteral("Name"), false);
    grid.SetColumnVisible(QStringLiteral("Note"), false);
    grid.SetFooterSum(f.ds.Field(3));
    grid.SetFooterVisible(true);
    grid.setWindowTitle(QStringLiteral("资产列表 - 车床"));
    grid.SetCondition(QStringLiteral("当前条件: 使用状况是在用"));
    QStringList opened;
    Launcher::SetOpener([&](const QString &p) {
        opened.append(p);
        return true;
    });

    // With no file name queued the export is cancelled before anything is written or any message
    // shown.
    grid.SaveToExcelClick(); // cancelled: nothing written, nothing asked
    QVERIFY(home.Prompter().Messages.isEmpty());

    QDir(home.Path()).mkpath(QStringLiteral("chosen"));
    const QString path = home.Path() + QStringLiteral("/chosen/list");
    home.Prompter().FileNames = {path};
    // The true answer makes the export pass the finished workbook to the opener, recorded in
    // opened.
    home.Prompter().Answers = {true};
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // The Excel action is triggered on the shown grid, taking the same path a user's menu choice
    // would.
    grid.ActionExport2Excel->trigger();
    Launcher::SetOpener({});
    QCOMPARE(opened, QStringList{path + QStringLiteral(".xlsx")});
    QCOMPARE(home.Prompter().LastText(), QStringLiteral("\r\n导出成功,是否现在就打开?    "));
    // The folder chosen for this export is remembered, so later suggestions point into "chosen".
    QCOMPARE(ExportFolder::SuggestedPath(QStringLiteral("x.xlsx")), home.Path() + QStringLiteral("/chosen/x.xlsx"));

    const auto cells = readSheet(opened[0]);
    // Row 1 holds the window title and the condition joined by two spaces. Row 2 holds the titles
    // of the visible columns only, Code and Price.
    QCOMPARE(cells[QStringLiteral("A1")].first, QStringLiteral("资产列表 - 车床  当前条件: 使用状况是在用"));
    QCOMPARE(cells[QStringLiteral("A2")].first, QStringLiteral("Code"));
    QCOMPARE(cells[QStringLiteral("B2")].first, QStringLiteral("原值|本币"));
    QCOMPARE(cells[QStringLiteral("A3")].first, QStringLiteral("02"));
    QCOMPARE(cells[QStringLiteral("B3")].first, QStringLiteral("1234.5")); // a number, not the text "1,234.50"
    // Rows 3 to 5 follow record order, so B5 is the third record's 1000000. Row 6 is the footer:
    // 合计 and the sum 1001234.75.
    QCOMPARE(cells[QStringLiteral("B5")].first, QStringLiteral("1000000"));
    QCOMPARE(cells[QStringLiteral("A6")].first, QStringLiteral("合计"));
    QCOMPARE(cells[QStringLiteral("B6")].first.toDouble(), 1001234.75);
    // With Name and Note hidden only columns A and B exist.
    QVERIFY(!cells.contains(QStringLiteral("C2")));
}

void TestZoGrid::quickFilterKeepsMatchingRecords()
{
    ZkTest::TFreshHome home;
    TFixture f;
    TzoDBGrid grid;
    grid.SetDataSet(&f.ds);
    // FilterClick opens a modal dialog and does not return until it closes. The zero-delay timer
    // runs the dialog steps from inside that dialog's event loop.
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<TFltrDlgFrm *>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        // Only the three text fields are offered. Row 1 is Name.
        QCOMPARE(dlg->lstFields->count(), 3); // the text fields
        dlg->lstFields->setCurrentRow(1);
        QTest::mouseClick(dlg->btnNext, Qt::LeftButton);
        // sendKeyEvent with a text and no key code types the Chinese character that keyClick
        // cannot produce.
        QTest::sendKeyEvent(QTest::Click, dlg->edtKeyword, Qt::Key_unknown, QStringLiteral("车"), Qt::NoModifier);
        QTest::keyClicks(dlg->edtKeyword, QStringLiteral("'"));
        // The typed quote is removed again before Return, so the keyword is just 车.
        QTest::keyClick(dlg->edtKeyword, Qt::Key_Backspace);
        QTest::keyClick(dlg->edtKeyword, Qt::Key_Return);
    });
    grid.FilterClick();
    // Records 0 (02 车床) and 2 (03 车床) contain 车, and record 1 (<b>) does not.
    QCOMPARE(grid.FilterText(), QStringLiteral("Name like '%车%'"));
    QCOMPARE(grid.ShownRows(), (QList<int>{0, 2}));
    grid.SetQuickFilter(QStringLiteral("Name"), QStringLiteral("a'b"));
    // A quote in the keyword is doubled inside the like pattern: a'b becomes '%a''b%'.
    QCOMPARE(grid.FilterText(), QStringLiteral("Name like '%a''b%'"));
    // An empty keyword removes the filter altogether and shows every record again.
    grid.SetQuickFilter(QStringLiteral("Name"), QString());
    QCOMPARE(grid.FilterText(), QString());
    QCOMPARE(grid.ShownRows(), (QList<int>{0, 1, 2}));
}

void TestZoGrid::modelContractHoldsWhileRowsChange()
{
    TFixture f;
    TzoDBGrid grid;
    grid.SetDataSet(&f.ds);
    // One tester watches the record model and another the model the view shows, so the model
    // signals are checked on both sides of the filter.
    QAbstractItemModelTester source(grid.RecordModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester shown(grid.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    // Count so far: 3 + 1 (04) + 1 (05 through Append and Post) = 5. Insert then Delete leaves 5,
    // and deleting record 0 (02) gives 4.
    f.add(QStringLiteral("04"), QStringLiteral("刨床"), QString(), 5);
    f.ds.Append();
    f.ds.Field(0)->SetValue(QStringLiteral("05"));
    f.ds.Post();
    f.ds.Insert(1);
    f.ds.Delete();
    f.ds.SetRecNo(0);
    f.ds.Delete();
    QCOMPARE(grid.model()->rowCount(), 4);
    clickTitle(grid, 0);
    QCOMPARE(f.column(0).first(), QStringLiteral("01"));
    // Of 01 <b>, 03 车床, 04 刨床 and 05 with no name, only 03 and 04 contain 床, so 2 rows remain.
    grid.SetQuickFilter(QStringLiteral("Name"), QStringLiteral("床"));
    QCOMPARE(grid.model()->rowCount(), 2);
    f.add(QStringLiteral("06"), QStringLiteral("钻床"), QString(), 1); // passes the filter
    f.add(QStringLiteral("07"), QStringLiteral("桌"), QString(), 1);   // does not
    QCOMPARE(grid.model()->rowCount(), 3);
    // Renaming 07 to 车床 lets it pass the filter without any new record being added, 3 → 4.
    f.ds.SetValueAt(f.ds.IndexOf(QStringLiteral("Code"), QStringLiteral("07")), 1, QStringLiteral("车床")); // now passes
    QCOMPARE(grid.model()->rowCount(), 4);
    f.ds.SetRecNo(f.ds.IndexOf(QStringLiteral("Code"), QStringLiteral("06")));
    // Deleting 06, which is shown, drops the view to 3.
    f.ds.Delete();
    QCOMPARE(grid.model()->rowCount(), 3);
    grid.SetQuickFilter(QStringLiteral("Name"), QString());
    // Without the filter the view again has one row per record.
    QCOMPARE(grid.model()->rowCount(), f.ds.RecordCount());
    f.ds.EmptyDataSet();
    QCOMPARE(grid.model()->rowCount(), 0);
    f.add(QStringLiteral("08"), QStringLiteral("x"), QString(), 1);
    QCOMPARE(grid.model()->rowCount(), 1);
}

// Records 0 and 2 are 车床; record 1 is filtered out.
void TestZoGrid::filteredOutRecordsAreNeverActedOn()
{
    ZkTest::TLedger ledger;
    TFixture f;
    TzoDBGrid grid;
    grid.SetDataSet(&f.ds);
    grid.SetFooterSum(f.ds.Field(3));
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // The cursor is put on record 1 (<b>), which the filter is about to hide.
    f.ds.SetRecNo(1);
    grid.SetQuickFilter(QStringLiteral("Name"), QStringLiteral("车"));
    QCOMPARE(f.ds.RecNo(), 0); // the hidden current record gave way to the first shown one

    // Down from record 0 jumps over the hidden record 1 to record 2.
    QTest::keyClick(&grid, Qt::Key_Down);
    QCOMPARE(f.ds.RecNo(), 2);
    // Shift+Up extends the selection back to record 0, so both shown records are selected and
    // record 1 never is.
    QTest::keyClick(&grid, Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(f.ds.RecNo(), 0);
    QCOMPARE(grid.SelectedRows(), (QList<int>{0, 2}));
    // selectAll selects only what is shown.
    grid.selectAll();
    QCOMPARE(grid.SelectedRows(), (QList<int>{0, 2}));
    // The footer sums only shown records: 1234.5 + 1000000 = 1,001,234.50, without record 1's
    // 0.25.
    QCOMPARE(grid.FooterText(3), QStringLiteral("1,001,234.50"));

    const QString path = ledger.Path() + QStringLiteral("/shown.html");
    ledger.Prompter().FileNames = {path};
    ledger.Prompter().Answers = {false};
    grid.SaveToHtmlClick();
    const QString html = readGbk(path);
    // Three <tr> rows means the title row plus the two shown records. The hidden <b> record is not
    // written.
    QCOMPARE(html.count(QStringLiteral("<tr>")), 3);
    QVERIFY(!html.contains(QStringLiteral("&lt;b&gt;")));

    QList<int> written;
    grid.BatchProc = [&] { written.append(f.ds.RecNo()); };
    // BatchProc runs once per selected record with the cursor on it, which is how written records
    // the RecNo of each record visited.
    BatchUpdate::Apply(f.ds, f.ds.Field(2), QStringLiteral("已改"), grid.SelectedRows(), grid.BatchProc);
    QCOMPARE(written, (QList<int>{0, 2}));
    // Record 1's empty Note is untouched.
    QCOMPARE(f.column(2), (QStringList{QStringLiteral("已改"), QString(), QStringLiteral("已改")}));
}

void TestZoGrid::filterHidingEveryRecordLeavesNoCurrent()
{
    TFixture f;
    TzoDBGrid grid;
    grid.SetDataSet(&f.ds);
    grid.SetQuickFilter(QStringLiteral("Code"), QStringLiteral("99"));
    // With no record shown the cursor goes to -1 and Eof is reported, and nothing is selected.
    QCOMPARE(f.ds.RecNo(), -1);
    QVERIFY(f.ds.Eof());
    QVERIFY(grid.SelectedRows().isEmpty());
    grid.SetQuickFilter(QStringLiteral("Code"), QStringLiteral("03"));
    // Once 03 shows again the cursor moves to it and it becomes the sole selection.
    QCOMPARE(f.ds.RecNo(), 2);
    QCOMPARE(grid.SelectedRows(), QList<int>{2});
}

void TestZoGrid::batchUpdateIsAllOrNothing()
{
    ZkTest::TLedger ledger;
    TFixture f;
    TzoDBGrid grid;
    grid.SetDataSet(&f.ds);
    // The default selection is cleared so only rows 0 and 2 end up selected.
    grid.selectionModel()->clearSelection();
    for (int r : {0, 2})
        grid.selectionModel()->select(grid.model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QList<int> visited;
    grid.BatchProc = [&] {
        visited.append(f.ds.RecNo());
        // The procedure throws only on its second visit and only once Price holds 9, so the first
        // update below passes and the second fails halfway.
        if (visited.size() == 2 && f.ds.Field(3)->AsCurrency() == TMoney::FromDouble(9))
            throw EZoError(QStringLiteral("写入失败"));
    };
    QCOMPARE(grid.SelectedRows(), (QList<int>{0, 2}));
    BatchUpdate::Apply(f.ds, f.ds.Field(1), QStringLiteral("铣床"), grid.SelectedRows(), grid.BatchProc);
    // Both selected records get the new Name, and record 1 keeps <b>.
    QCOMPARE(f.column(1), (QStringList{QStringLiteral("铣床"), QStringLiteral("<b>"), QStringLiteral("铣床")}));
    QCOMPARE(visited, (QList<int>{0, 2}));

    visited.clear();
    // Record 0 took the 9 and record 2 threw. The check below requires record 0 to be back at
    // 1234.5 after the exception.
    QVERIFY_THROWS_EXCEPTION(EZoError, BatchUpdate::Apply(f.ds, f.ds.Field(3), QStringLiteral("9"), {0, 2}, grid.BatchProc));
    QCOMPARE(f.ds.ValueAt(0, 3).toLongLong(), TMoney::FromDouble(1234.5).Units()); // restored
    // A value that cannot be converted raises EConvertError. No BatchProc is passed, and record 0
    // must still hold 1234.5 afterwards.
    QVERIFY_THROWS_EXCEPTION(EConvertError, BatchUpdate::Apply(f.ds, f.ds.Field(3), QStringLiteral("九"), {0}, {}));
    QCOMPARE(f.ds.ValueAt(0, 3).toLongLong(), TMoney::FromDouble(1234.5).Units());
}

void TestZoGrid::staleExportsAreCleared()
{
    ZkTest::TFreshHome home;
    // Each NewFile call gives a distinct path for the extension. Both files are created empty
    // below.
    const QString stale = ExportFolder::NewFile(QStringLiteral("xlsx"));
    const QString fresh = ExportFolder::NewFile(QStringLiteral("xlsx"));
    QVERIFY(stale != fresh);
    for (const QString &path : {stale, fresh}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QFile old(stale);
    QVERIFY(old.open(QIODevice::ReadWrite));
    // The stale file is dated 25 hours back, and the fresh one keeps its current time.
    QVERIFY(old.setFileTime(QDateTime::currentDateTime().addSecs(-25 * 3600), QFileDevice::FileModificationTime));
    old.close();
    // ClearStale returns how many files it removed: only the backdated one.
    QCOMPARE(ExportFolder::ClearStale(), 1);
    QVERIFY(!QFile::exists(stale));
    QVERIFY(QFile::exists(fresh));
}

// Dark pixels (text) inside `area` of an image.
static int inkIn(const QImage &image, const QRect &area)
{
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 100)
                ++ink;
    return ink;
}

void TestZoGrid::footerFollowsScrollingAndResizingAndNeverClips()
{
    TFixture f;
    // The added price makes the total 1001234.75 + 46447368.46 = 47448603.21, wide enough to
    // overflow a narrow column.
    f.add(QStringLiteral("04"), QStringLiteral("大楼"), QString(), 47448603.21 - 1001234.75);
    const QString total = QStringLiteral("47,448,603.21");
    TzoDBGrid grid;
    grid.SetDataSet(&f.ds);
    QHeaderView *header = grid.horizontalHeader();
    // Moving Price to the second visual place means the footer must find its cell by the section's
    // position, not by model column order.
    header->moveSection(3, 1);                        // Code, 原值, Name, Note
    grid.SetColumnWidth(QStringLiteral("Price"), 40); // far too narrow for the sum
    grid.SetFooterSum(f.ds.Field(3));
    grid.SetFooterVisible(true);
    grid.resize(300, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    auto *footer = grid.findChild<TzoGridFooter *>();
    QVERIFY(footer && footer->isVisible());
    QFont bold = footer->font();
    bold.setBold(true);
    QCOMPARE(grid.FooterText(3), total);
    // The footer widens the Price column to fit the bold total, despite the 40 set above.
    QVERIFY(grid.columnWidth(3) >= QFontMetrics(bold).horizontalAdvance(total)); // the column widened
    const int left = grid.viewport()->geometry().left();
    // The footer starts at the grid's left edge, while sections are measured from the viewport's
    // left, so the viewport offset is added. The rectangle spans the footer's height below its
    // first pixel row.
    auto priceCell = [&] { return QRect(left + header->sectionViewportPosition(3), 1, header->sectionSize(3), footer->height() - 1); };
    QCOMPARE(footer->TextAt(priceCell().center()), total);

    // The first cell says 合计 and keeps its place.
    QVERIFY(left >= QFontMetrics(bold).horizontalAdvance(QStringLiteral("合计")));
    const QRect caption(0, 1, left - 1, footer->height() - 2);
    QVERIFY(inkIn(footer->grab().toImage(), caption) > 0);
    // A tooltip event on the caption must show 合计 as the tooltip.
    QHelpEvent tip(QEvent::ToolTip, caption.center(), footer->mapToGlobal(caption.center()));
    QApplication::sendEvent(footer, &tip);
    QCOMPARE(QToolTip::text(), QStringLiteral("合计"));

    // Widen Code by dragging its right edge: the sum moves along with its column.
    const int edge = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
    const int before = header->sectionViewportPosition(3);
    const int y = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    QTest::mouseMove(header->viewport(), QPoint(edge + 30, y));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 30, y));
    // Dragging Code's right edge 30 pixels widens it from 60 to 90 and shifts Price by the same
    // 30. The layout's Columns record the new width.
    QCOMPARE(header->sectionViewportPosition(3), before + 30);
    QCOMPARE(grid.Columns()[0].Width, 90);
    QCOMPARE(footer->TextAt(priceCell().center()), total);

    // Scroll sideways with a click in the scroll bar's track: still under its column.
    QScrollBar *bar = grid.horizontalScrollBar();
    QVERIFY(bar->maximum() > 0);
    // The click lands in the track near the right end, so the bar moves right by a step rather
    // than staying at 0.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 24, bar->height() / 2));
    QVERIFY(bar->value() > 0);
    QCOMPARE(footer->TextAt(priceCell().center()), total);
    const QImage scrolled = footer->grab().toImage();
    QVERIFY(inkIn(scrolled, caption) > 0);
    const QRect shown = priceCell().intersected(QRect(left, 0, grid.viewport()->width(), footer->height()));
    // The price cell may be partly or wholly scrolled out of view, so ink is only checked on the
    // part inside the viewport. One pixel is trimmed on each side to keep the grid lines out.
    if (!shown.isEmpty()) // the part of the sum in sight is drawn there
        QVERIFY(inkIn(scrolled, shown.adjusted(1, 1, -1, -1)) > 0);

    const QString shots = qEnvironmentVariable("ZK_SHOT_DIR");
    if (!shots.isEmpty())
        grid.grab().save(shots + QStringLiteral("/grid-footer-scrolled.png"));
}

// Money with separators and two decimals, rates with %, counts whole, keys
// and unnamed custom fields out of sight, columns wide enough on first show.
void TestZoGrid::firstShowFormatsAndWidthsOfTheAssetList()
{
    ZkTest::TFreshHome home;
    CustomLabels::Reset();
    TAssetsSet assets;
    // The asset set brings its own fields and formats, so this test checks the grid's first show
    // of that list rather than the fixture's.
    TDataSet *ds = assets.DataSet();
    ds->EmptyDataSet();
    TDataSet::Row row(ds->FieldCount());
    row[assets.IdFld->Index()] = 7;
    row[assets.NameFld->Index()] = QStringLiteral("服务器");
    // A plain double goes into Price and TMoney units into the original value. The second record
    // changes only Price, to 2969.376, which must show rounded to 2,969.38.
    row[assets.PriceFld->Index()] = 4547744.8;
    row[assets.QtyFld->Index()] = qint64(3);
    row[assets.OriginValueFld->Index()] = TMoney::FromDouble(471633012.5).Units();
    row[assets.EndValueRateFld->Index()] = qint64(5);
    ds->AppendRow(row);
    row[assets.PriceFld->Index()] = 2969.376;
    ds->AppendRow(row);
    TzoDBGrid grid;
    grid.SetDataSet(ds);
    grid.resize(900, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    const struct {
        TField *field;
        QString first, second;
    } cases[] = {
        {assets.PriceFld, QStringLiteral("4,547,744.80"), QStringLiteral("2,969.38")},
        {assets.OriginValueFld, QStringLiteral("471,633,012.50"), QStringLiteral("471,633,012.50")},
        {assets.EndValueRateFld, QStringLiteral("5%"), QStringLiteral("5%")},
        {assets.QtyFld, QStringLiteral("3"), QStringLiteral("3")},
    };
    QAbstractItemModel *model = grid.model();
    for (const auto &c : cases) {
        const int column = c.field->Index();
        QCOMPARE(model->index(0, column).data().toString(), c.first);
        QCOMPARE(model->index(1, column).data().toString(), c.second);
        QVERIFY(model->index(0, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
        // Each formatted value must be right-aligned and narrower than its column on first show. A
        // failure names the field.
        QVERIFY2(grid.columnWidth(column) > grid.fontMetrics().horizontalAdvance(c.first), qPrintable(c.field->FieldName()));
    }
    // The original value column allows for amounts up to 999,999,999.99, beyond the largest value
    // present.
    QVERIFY(grid.columnWidth(assets.OriginValueFld->Index()) > grid.fontMetrics().horizontalAdvance(QStringLiteral("999,999,999.99")));
    // Every shown title fits its column.
    for (const RLayoutColumn &c : grid.Columns())
        if (c.Visible)
            QVERIFY2(c.Width >= grid.horizontalHeader()->fontMetrics().horizontalAdvance(ds->FieldByName(c.FieldName)->DisplayLabel()),
                     qPrintable(c.FieldName));
    // Keys are no columns; custom fields still called 字符型1 ... start hidden.
    for (const QString &key : {QStringLiteral("Id"), QStringLiteral("CataId"), QStringLiteral("UseDeptId")})
        QCOMPARE(grid.FindColumn(ds->FieldByName(key)), -1);
    // Str1 is one of the custom fields still under its default label, so it starts hidden while
    // Name is shown.
    QVERIFY(!grid.IsColumnVisible(QStringLiteral("Str1")));
    QVERIFY(grid.IsColumnVisible(QStringLiteral("Name")));

    // Naming one (as the options window does) shows its column.
    CustomLabels::SetLabel(0, QStringLiteral("资产标签"));
    // After one label is set, ApplyLabels has to run for the grid to show Str1. Str2 has no label
    // and stays hidden.
    assets.ApplyLabels();
    QVERIFY(grid.IsColumnVisible(QStringLiteral("Str1")));
    QVERIFY(!grid.IsColumnVisible(QStringLiteral("Str2")));
    // Labels are reset at the end so later tests start with unnamed custom fields.
    CustomLabels::Reset();
}

// The labels users see in the sort dialog, the column chooser and the export wizard.
static QStringList dialogTexts(QWidget *dialog)
{
    // Only the first column of each tree item is read, along with every list item.
    QStringList texts;
    for (const QTreeWidget *tree : dialog->findChildren<QTreeWidget *>())
        for (int r = 0; r < tree->topLevelItemCount(); ++r)
            texts.append(tree->topLevelItem(r)->text(0));
    for (const QListWidget *list : dialog->findChildren<QListWidget *>())
        for (int r = 0; r < list->count(); ++r)
            texts.append(list->item(r)->text());
    return texts;
}

void TestZoGrid::dialogsShowLabelsNeverInternalNames()
{
    ZkTest::TFreshHome home;
    CustomLabels::Reset();
    TAssetsSet assets;
    assets.DataSet()->EmptyDataSet();
    TzoDBGrid grid;
    grid.SetDataSet(assets.DataSet());
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // A text made only of ASCII letters and digits is treated as a field name that leaked through
    // instead of its label.
    const QRegularExpression internal(QStringLiteral("^[A-Za-z0-9]+$"));
    for (QAction *action : {grid.ActionSort, grid.ActionColVisible, grid.ActionExport}) {
        QStringList texts;
        // The timer is queued before trigger and fires inside the modal dialog's loop. It reads
        // the labels and closes the dialog with Escape. If no dialog is open, texts stays empty
        // and the size check fails.
        QTimer::singleShot(0, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            texts = dialogTexts(dialog);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        action->trigger();
        // More than 20 texts shows the dialog listed the asset fields at all, so the label check
        // below has something to check.
        QVERIFY2(texts.size() > 20, qPrintable(action->text()));
        for (const QString &text : std::as_const(texts))
            QVERIFY2(!internal.match(text).hasMatch(), qPrintable(action->text() + u' ' + text));
        // The unnamed custom fields are offered under their default labels, so that they can be shown.
        if (action == grid.ActionColVisible)
            QVERIFY(texts.contains(QStringLiteral("字符型1")));
    }
}

QTEST_MAIN(TestZoGrid)
#include "tst_zogrid.moc"
