/*
 * Qt Test suite that checks the report engine from template to printed page. Each test builds a
 * template with the fixture's Band and Text helpers, or loads a shipped template file. It renders
 * the template with ReportEngine::Render, using a data set registered as "d", optional variables
 * and the fixed Now, and then inspects the shapes and texts on the resulting pages. The tests
 * cover band captions, line breaking, pagination with repeated headers and footers, page subtotals
 * and running totals, growing items, one and two group levels, expression formatting, empty input,
 * XML round trips against a golden dump, alignment parsing, label sheets and refused templates.
 */
#include "RptFixture.h"
#include "data/Exceptions.h"
#include "reportengine/ReportBandRenderer.h"
#include "reportengine/ReportEngine.h"
#include "reportengine/ReportXml.h"
#include <QFile>
#include <QTest>
#include <algorithm>

using namespace RptFixture;

namespace {
// A fixed render clock passed to every Render call, so the [Date] builtin and any date output
// print the same on each run.
const QDateTime Now(QDate(2012, 11, 21), QTime(9, 30));

// A list of assets the way users build one: title, column titles, rows, page numbers, sums.
TRptReport assetList()
{
    TRptReport r;
    // The MasterData band binds to the alias "d" that render() registers. The page footer prints
    // two sums: a plain Sum that restarts on each page, and a Sum with the report argument that
    // runs over the whole report.
    r.Bands = {
        Band(TRptBandKind::ReportTitle, 12, {Text(QStringLiteral("[u_Company]资产清单"), 0, 0, 190, 10)}),
        Band(TRptBandKind::PageHeader, 6, {Text(QStringLiteral("打印日期:[Date]"), 0, 0, 90)}),
        Band(TRptBandKind::DataHeader, 7,
             {Text(QStringLiteral("序号"), 0, 0, 15), Text(QStringLiteral("编号"), 15, 0, 30), Text(QStringLiteral("名称"), 45, 0, 60),
              Text(QStringLiteral("原值"), 105, 0, 40)}),
        Band(TRptBandKind::MasterData, 6,
             {Text(QStringLiteral("[Row#]"), 0, 0, 15), Text(QStringLiteral("[d.Code]"), 15, 0, 30),
              Text(QStringLiteral("[d.Name]"), 45, 0, 60), Text(QStringLiteral("[d.OriginValue]"), 105, 0, 40)},
             QStringLiteral("d")),
        Band(TRptBandKind::Summary, 8, {Text(QStringLiteral("合计 [Sum(d.OriginValue)]"), 0, 0, 145)}),
        Band(TRptBandKind::PageFooter, 10,
             {Text(QStringLiteral("本页小计 [Sum(d.OriginValue)] 累计 [Sum(d.OriginValue, report)]"), 0, 0, 120),
              Text(QStringLiteral("第[Page]页 共[TotalPages]页"), 120, 0, 70)}),
    };
    // Band 3 is MasterData and its item 3 is the [d.OriginValue] column. HAlign 2 right-aligns the
    // money, as the alignment test maps the name "right" to 2.
    r.Bands[3].Items[3].HAlign = 2;
    return r;
}

TRptDocument render(const TRptReport &r, TDataSet *d, const QList<QPair<QString, QString>> &variables = {})
{
    TRptSources sources;
    // The data set is registered only when one is given, so templates without data, such as the
    // empty one or the alignment probe, can render with a null pointer.
    if (d)
        sources.AddDataSet(QStringLiteral("d"), d);
    for (const auto &v : variables)
        sources.AddVariable(v.first, v.second);
    return ReportEngine::Render(r, sources, Now);
}

// A template as the program ships it.
TRptReport shippedTemplate(int id)
{
    // arg(id, 2, 10, '0') pads the id to two digits, so an id of 5 reads default05.zrt from the
    // resources beside the test data.
    QFile file(QStringLiteral(ZK_TEST_DATA "/../../../resources/reports/default%1.zrt").arg(id, 2, 10, QLatin1Char('0')));
    // qFatal aborts the whole test binary instead of failing a single test, because a missing
    // shipped template leaves nothing to check.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing template %d", id);
    return ReportXml::Load(file.readAll());
}

// Finds the lowest bottom edge among the shapes that start above the footer. The 0.01 tolerance
// keeps footer shapes placed exactly at footerTop out of the body despite floating-point rounding.
double bottomOfBody(const TRptDocPage &page, double footerTop)
{
    double bottom = 0;
    for (const TRptShape &s : page.Shapes)
        if (s.Rect.top() < footerTop - 0.01)
            bottom = qMax(bottom, s.Rect.bottom());
    return bottom;
}
} // namespace

// Each private slot is one test case that QTest runs in declaration order. A slot ending in _data
// supplies the rows that the slot of the same name without the suffix fetches with QFETCH.
class TstReportEngine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Wrapped text keeps a paragraph's leading spaces (the composition report
    // indents its class tree with them); the blanks at a break go.
    // The designer names bands in Chinese, keeping the number of a generated name.
    void testBandCaptions()
    {
        // Generated names such as MasterData1 map to the Chinese kind name and keep their trailing
        // number. Any other name, whether Chinese or not generated, gets the kind name followed by
        // ": " and the name as written.
        const struct {
            TRptBandKind kind;
            const char *name, *caption;
        } cases[] = {{TRptBandKind::MasterData, "MasterData1", "主数据1"},
                     {TRptBandKind::ReportTitle, "ReportTitle", "报表标题"},
                     {TRptBandKind::PageFooter, "PageFooter12", "页脚12"},
                     {TRptBandKind::MasterData, "明细", "主数据: 明细"},
                     {TRptBandKind::MasterData, "MasterDataX", "主数据: MasterDataX"}};
        for (const auto &c : cases) {
            TRptBand band;
            band.Kind = c.kind;
            band.Name = QString::fromUtf8(c.name);
            QCOMPARE(BandCaption(band), QString::fromUtf8(c.caption));
        }
    }

    void testWrappedTextKeepsItsIndent()
    {
        TRptItem item;
        item.W = 200;
        // "\r\n" splits the text into two paragraphs. Each paragraph keeps its leading spaces,
        // while the two trailing blanks of the second paragraph are dropped.
        QCOMPARE(ReportBandRenderer::BreakLines(QStringLiteral("    计算机设备\r\n  通用设备  "), item, item.W),
                 (QStringList{QStringLiteral("    计算机设备"), QStringLiteral("  通用设备")}));
        // A width of 12 is too narrow for the whole text, so the line must break at the gaps
        // between words.
        item.W = 12;
        const QStringList lines = ReportBandRenderer::BreakLines(QStringLiteral("  alpha beta gamma delta"), item, item.W);
        QVERIFY(lines.size() > 1);
        QVERIFY(lines.first().startsWith(QStringLiteral("  alpha")));
        // Only the first line may begin with the indent; every continuation line loses the blanks
        // at its break on both sides.
        for (const QString &line : lines.mid(1))
            QVERIFY2(!line.startsWith(u' ') && !line.endsWith(u' '), qPrintable(line));
    }

    void testPaginationRepeatsDataHeaderAndKeepsFooterFree()
    {
        auto d = Assets(100);
        const TRptDocument doc = render(assetList(), d.get(), {{QStringLiteral("u_Company"), QStringLiteral("卓科")}});
        QVERIFY(doc.PageCount() >= 3);
        // 277: the 297 mm page height less a 10 mm bottom margin and the 10 mm page footer band.
        // Body shapes must end at or above this line.
        const double footerTop = 297 - 10 - 10;
        int rows = 0;
        for (int p = 0; p < doc.PageCount(); ++p) {
            const TRptDocPage &page = doc.Pages[p];
            const QStringList texts = Texts(page);
            QVERIFY2(texts.contains(QStringLiteral("编号")), qPrintable(QStringLiteral("page %1 lacks the data header").arg(p + 1)));
            // The report title appears only on the first page. The data header, by contrast,
            // repeats on every page.
            QCOMPARE(texts.contains(QStringLiteral("卓科资产清单")), p == 0);
            // [TotalPages] matches the final page count, so the engine must fill it in only after
            // the whole document has been laid out.
            QVERIFY(texts.contains(QStringLiteral("第%1页 共%2页").arg(p + 1).arg(doc.PageCount())));
            QVERIFY(bottomOfBody(page, footerTop) <= footerTop + 0.01);
            // Row codes are counted in print order across pages, so a row dropped or repeated at a
            // page break shifts the numbering and fails the comparison.
            for (const QString &t : texts)
                if (t.startsWith(QStringLiteral("ZK")))
                    QCOMPARE(t, QStringLiteral("ZK%1").arg(++rows, 4, 10, QLatin1Char('0')));
        }
        QCOMPARE(rows, 100);
        // Row k holds 100.50 × k, so 100 rows sum to 100.50 × 5050 = 507,525.00. This total prints
        // only on the last page.
        QVERIFY(Texts(doc.Pages.last()).contains(QStringLiteral("合计 507,525.00")));
    }

    void testPageSubtotalAndCarriedForward()
    {
        auto d = Assets(100);
        const TRptDocument doc = render(assetList(), d.get());
        Currency carried = 0;
        for (const TRptDocPage &page : doc.Pages) {
            Currency pageSum = 0;
            for (const QString &t : Texts(page))
                if (t.startsWith(QStringLiteral("ZK")))
                    pageSum += Currency(t.mid(2).toInt()) * 1005000;
            // The carried total is the sum of this page and every earlier page. It must match the
            // report-wide Sum printed after 累计.
            carried += pageSum;
            const QString expected = QStringLiteral("本页小计 %1 累计 %2").arg(Money::Format(pageSum), Money::Format(carried));
            QVERIFY2(Texts(page).contains(expected), qPrintable(expected));
        }
    }

    void testCanGrowPushesItemsBelowDown()
    {
        // Forty wide characters cannot fit in a 30-wide box, so the CanGrow memo needs several
        // lines and a taller rectangle.
        TRptItem memo = Text(QString(40, QChar(u'长')), 0, 0, 30, 6);
        memo.CanGrow = true;
        memo.Borders = SideAll;
        TRptItem beside = Text(QStringLiteral("旁"), 30, 0, 20, 6);
        beside.Borders = SideAll;
        TRptReport r;
        r.Bands = {Band(TRptBandKind::MasterData, 14, {memo, beside, Text(QStringLiteral("下"), 0, 8, 30)}, QStringLiteral("d")),
                   Band(TRptBandKind::Summary, 6, {Text(QStringLiteral("末"), 0, 0, 30)})};
        auto d = Assets(1);
        const TRptDocPage page = render(r, d.get()).Pages.first();
        // The memo is the band's first item, so it renders as the page's first shape.
        const TRptShape *grown = &page.Shapes[0];
        QVERIFY(grown->Lines.size() > 2);
        const double growth = grown->Rect.height() - 6;
        QVERIFY(growth > 0);
        QCOMPARE(FindText(page, QStringLiteral("旁"))->Rect.height(), grown->Rect.height()); // a cell of the same row
        // Top margin 10 plus the item's y of 8 plus the growth: the item below moves down by
        // exactly the amount the memo grew.
        QVERIFY(qAbs(FindText(page, QStringLiteral("下"))->Rect.top() - (10 + 8 + growth)) < 0.01);
        // The Summary band starts after the grown master band, at the top margin 10 plus the band
        // height 14 plus the growth.
        QVERIFY(qAbs(FindText(page, QStringLiteral("末"))->Rect.top() - (10 + 14 + growth)) < 0.01);
    }

    void testGroupSumsAndReportSum()
    {
        // From the expected output, the six rows fall two per department in the given order, with
        // values 100.50 × k.
        auto d = Assets(6, {QStringLiteral("财务部"), QStringLiteral("技术部"), QStringLiteral("行政部")});
        TRptBand header = Band(TRptBandKind::GroupHeader, 6, {Text(QStringLiteral("部门:[d.Dept]"), 0, 0, 60)});
        // The Condition is the grouping key. A new group header prints, and the previous group
        // footer closes, whenever this value changes between rows.
        header.Condition = QStringLiteral("[d.Dept]");
        TRptReport r;
        r.Bands = {
            header, Band(TRptBandKind::MasterData, 6, {Text(QStringLiteral("[d.Code] [d.OriginValue]"), 0, 0, 80)}, QStringLiteral("d")),
            Band(TRptBandKind::GroupFooter, 6,
                 {Text(QStringLiteral("[d.Dept]小计 [Sum(d.OriginValue)] [Count(d)]项 均[Avg(d.OriginValue)] 最大[Max(d.OriginValue)]"), 0,
                       0, 190)}),
            Band(TRptBandKind::Summary, 6,
                 {Text(QStringLiteral("总计 [Sum(d.OriginValue)] [Count(d)]项 最小[Min(d.OriginValue)]"), 0, 0, 190)})};
        // Each footer's aggregates cover only its own group, for example Avg = 301.50 / 2 =
        // 150.75. The Summary aggregates cover all six rows.
        const QStringList texts = Texts(render(r, d.get()).Pages.first());
        const QStringList expected{QStringLiteral("部门:财务部"),
                                   QStringLiteral("ZK0001 100.50"),
                                   QStringLiteral("ZK0002 201.00"),
                                   QStringLiteral("财务部小计 301.50 2项 均150.75 最大201.00"),
                                   QStringLiteral("部门:技术部"),
                                   QStringLiteral("ZK0003 301.50"),
                                   QStringLiteral("ZK0004 402.00"),
                                   QStringLiteral("技术部小计 703.50 2项 均351.75 最大402.00"),
                                   QStringLiteral("部门:行政部"),
                                   QStringLiteral("ZK0005 502.50"),
                                   QStringLiteral("ZK0006 603.00"),
                                   QStringLiteral("行政部小计 1,105.50 2项 均552.75 最大603.00"),
                                   QStringLiteral("总计 2,110.50 6项 最小100.50")};
        QCOMPARE(texts, expected);
    }

    void testTwoGroupLevelsEachFooterTotalsItsOwnGroup()
    {
        TDataSet d;
        d.AddField(TFieldKind::WideString, QStringLiteral("Dept"));
        d.AddField(TFieldKind::WideString, QStringLiteral("Kind"));
        d.AddField(TFieldKind::Currency, QStringLiteral("OriginValue"));
        d.EmptyDataSet();
        const QList<std::tuple<const char *, const char *, int>> rows = {{"财务部", "电脑", 100}, {"财务部", "电脑", 200},
                                                                         {"财务部", "家具", 50},  {"技术部", "电脑", 400},
                                                                         {"技术部", "家具", 30},  {"技术部", "家具", 70}};
        for (const auto &[dept, kind, yuan] : rows)
            d.AppendRow({QString::fromUtf8(dept), QString::fromUtf8(kind), QVariant(qint64(yuan) * 10000)});
        TRptBand outer = Band(TRptBandKind::GroupHeader, 6, {Text(QStringLiteral("部门:[d.Dept]"), 0, 0, 60)});
        outer.Condition = QStringLiteral("[d.Dept]");
        TRptBand inner = Band(TRptBandKind::GroupHeader, 6, {Text(QStringLiteral("类别:[d.Kind]"), 0, 0, 60)});
        inner.Condition = QStringLiteral("[d.Kind]");
        TRptReport r;
        // The outer header comes before the inner one, and the inner footer before the outer one,
        // so the bands nest: a Kind group closes before its Dept group closes.
        r.Bands = {outer,
                   inner,
                   Band(TRptBandKind::MasterData, 6, {Text(QStringLiteral("[d.OriginValue]"), 0, 0, 80)}, QStringLiteral("d")),
                   Band(TRptBandKind::GroupFooter, 6, {Text(QStringLiteral("[d.Kind]小计 [Sum(d.OriginValue)] [Count(d)]项"), 0, 0, 190)}),
                   Band(TRptBandKind::GroupFooter, 6, {Text(QStringLiteral("[d.Dept]合计 [Sum(d.OriginValue)] [Count(d)]项"), 0, 0, 190)}),
                   Band(TRptBandKind::Summary, 6, {Text(QStringLiteral("总计 [Sum(d.OriginValue)] [Count(d)]项"), 0, 0, 190)})};
        const QStringList expected{QStringLiteral("部门:财务部"), QStringLiteral("类别:电脑"), QStringLiteral("100.00"),
                                   QStringLiteral("200.00"), QStringLiteral("电脑小计 300.00 2项"), QStringLiteral("类别:家具"),
                                   QStringLiteral("50.00"), QStringLiteral("家具小计 50.00 1项"), QStringLiteral("财务部合计 350.00 3项"),
                                   // The same class under the next department is a new inner group.
                                   QStringLiteral("部门:技术部"), QStringLiteral("类别:电脑"), QStringLiteral("400.00"),
                                   QStringLiteral("电脑小计 400.00 1项"), QStringLiteral("类别:家具"), QStringLiteral("30.00"),
                                   QStringLiteral("70.00"), QStringLiteral("家具小计 100.00 2项"), QStringLiteral("技术部合计 500.00 3项"),
                                   QStringLiteral("总计 850.00 6项")};
        QCOMPARE(Texts(render(r, &d).Pages.first()), expected);
    }

    void testExpressions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unknown field of u prints its name") << QStringLiteral("[u.NoSuchVar]") << QString() << QStringLiteral("NoSuchVar");
        QTest::newRow("u field") << QStringLiteral("[u.u_Company]") << QString() << QStringLiteral("卓科");
        // The variable holds a single space, which prints as that blank between the brackets.
        QTest::newRow("empty variable is a blank") << QStringLiteral("<[u_Empty]>") << QString() << QStringLiteral("< >");
        QTest::newRow("money default") << QStringLiteral("[d.OriginValue]") << QString() << QStringLiteral("100.50");
        QTest::newRow("money format") << QStringLiteral("[d.OriginValue]") << QStringLiteral("0.0") << QStringLiteral("100.5");
        QTest::newRow("date format") << QStringLiteral("[d.AccountDate]") << QStringLiteral("yyyy年mm月dd日")
                                     << QStringLiteral("2012年01月02日");
        // 100.50 − 5.025 = 95.475, which the ",0.00" format rounds half up to 95.48. Money
        // arithmetic keeps the exact decimal, so no binary error tips the rounding.
        QTest::newRow("money arithmetic stays exact")
            << QStringLiteral("[d.OriginValue - d.OriginValue * 0.05]") << QStringLiteral(",0.00") << QStringLiteral("95.48");
        QTest::newRow("iif") << QStringLiteral("[IIF(d.OriginValue > 100, '高', '低')]") << QString() << QStringLiteral("高");
        QTest::newRow("concatenation") << QStringLiteral("[d.Code & '-' & d.Name]") << QString() << QStringLiteral("ZK0001-资产1");
        QTest::newRow("date builtin") << QStringLiteral("[Date]") << QString() << QStringLiteral("2012-11-21");
        // A text that fails to parse is printed as written, brackets included, rather than
        // dropped.
        QTest::newRow("bad syntax shown as written") << QStringLiteral("[d.Code +]") << QString() << QStringLiteral("[d.Code +]");
        // An unknown field of the data set evaluates to empty, so only the text around it remains.
        QTest::newRow("unknown data field is empty") << QStringLiteral("a[d.Nope]b") << QString() << QStringLiteral("ab");
    }
    void testExpressions()
    {
        QFETCH(QString, text);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        TRptItem item = Text(text, 0, 0, 150);
        item.Format = format;
        TRptReport r;
        r.Bands = {Band(TRptBandKind::MasterData, 6, {item}, QStringLiteral("d"))};
        auto d = Assets(1);
        // Every expression row renders with the same two variables: u_Company for the u-field row
        // and a one-space u_Empty for the blank row.
        const TRptDocument doc =
            render(r, d.get(), {{QStringLiteral("u_Company"), QStringLiteral("卓科")}, {QStringLiteral("u_Empty"), QStringLiteral(" ")}});
        QCOMPARE(Texts(doc.Pages.first()), QStringList{expected});
    }

    void testEmptyTemplateIsOneEmptyPage()
    {
        // Loading an empty byte array gives an empty report rather than an error, unlike the
        // malformed input in testBrokenTemplateIsRefused.
        const TRptReport r = ReportXml::Load(QByteArray());
        QVERIFY(r.IsEmpty());
        const TRptDocument doc = render(r, nullptr);
        QCOMPARE(doc.PageCount(), 1);
        QVERIFY(doc.Pages.first().Shapes.isEmpty());
        // Without a template, the one blank page still has the 210 mm portrait width.
        QCOMPARE(doc.Pages.first().Width, 210.0);
    }

    void testNoRowsPrintsNoDataBands()
    {
        auto d = Assets(0);
        const TRptDocument doc = render(assetList(), d.get());
        QCOMPARE(doc.PageCount(), 1);
        // With zero rows, the data header is skipped along with the master band, yet the Summary
        // still prints, with a sum of 0.00.
        QVERIFY(!Texts(doc.Pages.first()).contains(QStringLiteral("编号")));
        QVERIFY(Texts(doc.Pages.first()).contains(QStringLiteral("合计 0.00")));
    }

    void testSavedTemplateRendersTheSameDocument()
    {
        TRptReport r = assetList();
        r.Page.Landscape = true;
        r.Bands[0].Items[0].FontSize = 16;
        r.Bands[0].Items[0].Bold = true;
        r.Bands[0].Items[0].Background = QColor(QStringLiteral("#eeeeee"));
        // Landscape, font size, bold and background are changed first, so the equality check
        // covers fields that a default template would not exercise.
        const TRptReport loaded = ReportXml::Load(ReportXml::Save(r));
        QVERIFY(loaded == r);
        auto d = Assets(40);
        const QString dump = render(loaded, d.get()).Dump();
        // Both documents render from the same data set, so any difference between the dumps comes
        // from the save and load round trip.
        QCOMPARE(dump, render(r, d.get()).Dump());

        const QString golden = QStringLiteral(ZK_TEST_DATA "/asset_list_landscape.txt");
        // With the environment variable set, the current dump overwrites the golden file before
        // the comparison, which creates it on a first run.
        if (qEnvironmentVariableIsSet("ZK_UPDATE_GOLDEN")) {
            QFile out(golden);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(dump.toUtf8());
        }
        QFile in(golden);
        QVERIFY2(in.open(QIODevice::ReadOnly), "golden file missing: run with ZK_UPDATE_GOLDEN=1 once");
        QCOMPARE(dump, QString::fromUtf8(in.readAll()));
    }

    void testAlignmentReadsNumberOrName_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<int>("hAlign");
        QTest::addColumn<int>("vAlign");
        // Numbers, names in any letter case, an absent attribute and out-of-range values are all
        // parsed. Names map right and bottom to 2 and center to 1; out-of-range numbers fall back
        // to 0.
        QTest::newRow("numbers") << "HAlign=\"2\" VAlign=\"1\"" << 2 << 1;
        QTest::newRow("names") << "HAlign=\"right\" VAlign=\"bottom\"" << 2 << 2;
        QTest::newRow("mixed case") << "HAlign=\"Center\" VAlign=\"CENTER\"" << 1 << 1;
        QTest::newRow("absent") << "" << 0 << 0;
        QTest::newRow("out of range") << "HAlign=\"9\" VAlign=\"-1\"" << 0 << 0;
    }

    void testAlignmentReadsNumberOrName()
    {
        QFETCH(QString, attributes);
        QFETCH(int, hAlign);
        QFETCH(int, vAlign);
        const QByteArray xml = QStringLiteral("<zoreport><band kind=\"ReportTitle\" Height=\"7\"><item kind=\"Text\" "
                                              "W=\"20\" H=\"7\" Text=\"x\" %1/></band></zoreport>")
                                   .arg(attributes)
                                   .toUtf8();
        const TRptReport loaded = ReportXml::Load(xml);
        const TRptItem &item = loaded.Bands[0].Items[0];
        QCOMPARE(item.HAlign, hAlign);
        QCOMPARE(item.VAlign, vAlign);
        // Saved once, by name, and read back the same.
        const QByteArray saved = ReportXml::Save(loaded);
        // VAlign is written only when it is non-zero, and then as a name rather than a number, so
        // "1" never appears.
        QCOMPARE(saved.count("VAlign="), vAlign ? 1 : 0);
        QVERIFY(!saved.contains("VAlign=\"1\""));
        QVERIFY(ReportXml::Load(saved) == loaded);
        // And the printed text sits where the template says.
        const TRptDocument doc = render(loaded, nullptr);
        const auto shape = std::find_if(doc.Pages[0].Shapes.begin(), doc.Pages[0].Shapes.end(),
                                        [](const TRptShape &s) { return s.ShapeKind == TRptShape::Text; });
        QVERIFY(shape != doc.Pages[0].Shapes.end());
        QCOMPARE(shape->VAlign, vAlign);
    }

    void testShippedStocktakeCountsPrintAsWholeNumbersUnderTheirColumns()
    {
        const TRptReport r = shippedTemplate(5);
        TDataSet d;
        d.AddField(TFieldKind::String, QStringLiteral("BarCode"));
        for (const char *count : {"Qty", "Regulate", "Discrepancy"})
            d.AddField(TFieldKind::Integer, QString::fromLatin1(count));
        d.EmptyDataSet();
        for (int n = 1; n <= 3; ++n)
            d.AppendRow({QStringLiteral("BC%1").arg(n), n * 10, n * 10 + 1, -1});
        const TRptDocPage page = render(r, &d).Pages.first();
        const TRptShape *header = FindText(page, QStringLiteral("账面数量"));
        QVERIFY(header);
        QCOMPARE(header->VAlign, 1);
        QVERIFY(FindText(page, QStringLiteral("本页小计")));
        QVERIFY(FindText(page, QStringLiteral("合计")));
        // The page's subtotal and the report's total: whole numbers, each under its column.
        for (const auto &[caption, total] : {std::pair{"账面数量", "60"}, {"盘点数量", "63"}, {"差异", "-3"}}) {
            const TRptShape *column = FindText(page, QString::fromUtf8(caption));
            int under = 0;
            for (const TRptShape &s : page.Shapes)
                if (s.ShapeKind == TRptShape::Text && s.Lines.join(u'|') == QLatin1String(total)) {
                    QCOMPARE(s.Rect.left(), column->Rect.left());
                    ++under;
                }
            QVERIFY2(under == 2, caption);
        }
        // Integer fields must never pick up the two-decimal money format.
        for (const QString &text : Texts(page))
            QVERIFY2(!text.contains(QStringLiteral(".00")), qPrintable(text));
    }

    void testBrokenTemplateIsRefused()
    {
        // An unknown band kind and input that is not XML both raise EZoError, rather than loading
        // as an empty report.
        QVERIFY_THROWS_EXCEPTION(EZoError, ReportXml::Load("<zoreport><band kind='Nonsense'/></zoreport>"));
        QVERIFY_THROWS_EXCEPTION(EZoError, ReportXml::Load("not xml at all"));
    }

    void testLabelSheetFillsColumns()
    {
        TRptReport r;
        r.Page.Columns = 3;
        r.Page.LeftMargin = r.Page.RightMargin = r.Page.TopMargin = r.Page.BottomMargin = 0;
        r.Bands = {Band(TRptBandKind::MasterData, 37, {Text(QStringLiteral("[d.Code]"), 2, 2, 60)}, QStringLiteral("d"))};
        auto d = Assets(25);
        const TRptDocument doc = render(r, d.get());
        // With zero margins, 297 / 37 gives eight 37 mm rows of three labels, so 24 labels fit on
        // a page and the 25th starts page 2.
        QCOMPARE(doc.PageCount(), 2); // 8 rows of 3 labels on a page
        // The second label sits in the second column: 210 / 3 = 70 plus the item's x of 2 gives
        // 72.
        QCOMPARE(FindText(doc.Pages[0], QStringLiteral("ZK0002"))->Rect.topLeft(), QPointF(72, 2));
        // The fourth label wraps to the next row at 37 + 2 = 39.
        QCOMPARE(FindText(doc.Pages[0], QStringLiteral("ZK0004"))->Rect.topLeft(), QPointF(2, 39));
        QCOMPARE(FindText(doc.Pages[1], QStringLiteral("ZK0025"))->Rect.topLeft(), QPointF(2, 2));
    }

    void testShippedLabelSheetKeepsFramesOffThePaperEdge()
    {
        const TRptReport r = shippedTemplate(2);
        TDataSet d;
        for (const char *field : {"Code", "Name", "UseDeptName", "BarCode"})
            d.AddField(TFieldKind::WideString, QString::fromLatin1(field));
        d.EmptyDataSet();
        for (int n = 1; n <= 6; ++n)
            d.AppendRow({QStringLiteral("ZK%1").arg(n), QStringLiteral("资产%1").arg(n), QStringLiteral("财务部"),
                         QStringLiteral("69%1").arg(n, 5, 10, QLatin1Char('0'))});
        const TRptDocPage page = render(r, &d).Pages.first();
        int frames = 0;
        QList<double> lefts;
        for (const TRptShape &s : page.Shapes) {
            if (s.ShapeKind != TRptShape::Frame && s.ShapeKind != TRptShape::Bars)
                continue;
            // Printers leave about 4 mm at each side unprinted.
            QVERIFY2(s.Rect.left() >= 5 && s.Rect.right() <= page.Width - 5, qPrintable(QString::number(s.Rect.right())));
            if (s.ShapeKind == TRptShape::Frame) {
                lefts.append(s.Rect.left());
                ++frames;
            }
        }
        QCOMPARE(frames, 6);
        // Three labels side by side that do not overlap.
        std::sort(lefts.begin(), lefts.end());
        // Sorted, indices 0–1, 2–3 and 4–5 hold the two frames of each column, so this checks that
        // the second and third columns start more than 64 mm apart.
        QVERIFY(lefts[2] + 64 < lefts[4]);
    }
};

// QTEST_MAIN supplies main() and runs the slots. The .moc include is required because a Q_OBJECT
// class is declared in a .cpp file.
QTEST_MAIN(TstReportEngine)
#include "tst_reportengine.moc"
