/*
 * Qt Test suite for the report expression language and the conversion of money to Chinese capital
 * amounts. The capitals are tested directly on TMoney::Parse results and through the
 * capital-amount function inside rendered templates. Other tests render expression rows and
 * aggregates over expressions at the fixed Now against a data set registered as "d" and compare
 * the printed texts. A final test covers conditional highlighting, alternate row shading, and how
 * both are saved to and read back from template XML.
 */
#include "RptFixture.h"
#include "data/Money.h"
#include "reportengine/ReportEngine.h"
#include "reportengine/ReportXml.h"
#include <QTest>

using namespace RptFixture;

namespace {
const QDateTime Now(QDate(2012, 11, 21), QTime(9, 30));

TRptDocument render(const TRptReport &r, TDataSet *d)
{
    TRptSources sources;
    // Unlike the helper in the engine tests, this one always registers "d", because every test
    // here passes a data set.
    sources.AddDataSet(QStringLiteral("d"), d);
    return ReportEngine::Render(r, sources, Now);
}

// Assets(n) rows with a quantity: row n holds n pieces of 100.50 * n.
std::unique_ptr<TDataSet> assetsWithQuantity(int rows, const QStringList &departments)
{
    // The Qty field is added after the fixture has built its rows. Row index r is then set to r +
    // 1 pieces, found by field index.
    auto d = Assets(rows, departments);
    d->AddField(TFieldKind::Integer, QStringLiteral("Qty"));
    for (int r = 0; r < rows; ++r)
        d->SetValueAt(r, d->FindField(QStringLiteral("Qty"))->Index(), r + 1);
    return d;
}

// The text shapes of the data rows: the shapes of items whose text starts with "ZK".
QList<TRptShape> rowShapes(const TRptDocPage &page)
{
    QList<TRptShape> rows;
    for (const TRptShape &s : page.Shapes)
        if (s.ShapeKind == TRptShape::Text && s.Lines.value(0).startsWith(QStringLiteral("ZK")))
            rows.append(s);
    return rows;
}
} // namespace

class TstReportExpressions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void testCapitalAmount_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("capitals");
        // Zeros between units collapse into a single 零, and 整 ends an amount that stops at yuan or
        // jiao but never one that has fen. For example, 100100 reads 壹拾万零壹佰元整.
        const QList<std::pair<const char *, const char16_t *>> rows = {
            {"1234.56", u"壹仟贰佰叁拾肆元伍角陆分"},
            {"100", u"壹佰元整"},
            {"1004.05", u"壹仟零肆元零伍分"},
            {"0.50", u"伍角整"},
            {"0", u"零元整"},
            {"0.004", u"零元整"}, // rounds to no fen at all
            {"0.05", u"伍分"},    // fen only: no leading zero, no 整
            {"0.005", u"壹分"},   // half a fen rounds up
            {"3.20", u"叁元贰角整"},
            {"10.50", u"壹拾元伍角整"},
            {"1000.05", u"壹仟元零伍分"},
            {"1680.32", u"壹仟陆佰捌拾元叁角贰分"},
            {"100100", u"壹拾万零壹佰元整"},
            {"100001", u"壹拾万零壹元整"},
            {"1010101", u"壹佰零壹万零壹佰零壹元整"},
            {"10000", u"壹万元整"},
            {"100000000", u"壹亿元整"},
            {"100010000", u"壹亿零壹万元整"},
            {"100000001", u"壹亿零壹元整"},
            {"110000000", u"壹亿壹仟万元整"},
            {"1000000000000", u"壹万亿元整"},
            {"1234500000000", u"壹万贰仟叁佰肆拾伍亿元整"},
            {"-1234.56", u"负壹仟贰佰叁拾肆元伍角陆分"},
            {"-0.50", u"负伍角整"},
        };
        for (const auto &[amount, capitals] : rows)
            QTest::newRow(amount) << QString::fromLatin1(amount) << QString::fromUtf16(capitals);
    }
    void testCapitalAmount()
    {
        QFETCH(QString, amount);
        QFETCH(QString, capitals);
        // Parse returns an empty optional for unparseable text, and QVERIFY stops the test before
        // it dereferences one.
        const std::optional<TMoney> value = TMoney::Parse(amount);
        QVERIFY(value);
        QCOMPARE(value->Capitals(), capitals);
    }

    void testFunctions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("capitals of a money field") << QStringLiteral("[大写金额(d.OriginValue)]") << QStringLiteral("壹佰元伍角整");
        // The function name is matched in any letter case, and 100.50 × 3 = 301.50.
        QTest::newRow("english alias, any case")
            << QStringLiteral("[capitalamount(d.OriginValue * 3)]") << QStringLiteral("叁佰零壹元伍角整");
        QTest::newRow("capitals of a text") << QStringLiteral("[大写金额('1004.05')]") << QStringLiteral("壹仟零肆元零伍分");
        // In binary floating point, 0.1 + 0.2 falls just above 0.3. Money arithmetic keeps it at
        // exactly 0.30, so no stray fen appears.
        QTest::newRow("capitals of a binary fraction stay exact") << QStringLiteral("[大写金额(0.1 + 0.2)]") << QStringLiteral("叁角整");
        QTest::newRow("capitals of nothing") << QStringLiteral("<[大写金额(d.Nope)]>") << QStringLiteral("<>");
        QTest::newRow("FormatFloat money") << QStringLiteral("[FormatFloat(',0.000', d.OriginValue * 100)]")
                                           << QStringLiteral("10,050.000");
        QTest::newRow("FormatFloat number") << QStringLiteral("[FormatFloat('0.0', 2 / 3)]") << QStringLiteral("0.7");
        QTest::newRow("FormatDateTime date") << QStringLiteral("[FormatDateTime('yyyy年m月d日', d.AccountDate)]")
                                             << QStringLiteral("2012年1月2日");
        QTest::newRow("FormatDateTime text") << QStringLiteral("[FormatDateTime('yyyy-mm-dd hh:nn', '2016-06-09 08:05:00')]")
                                             << QStringLiteral("2016-06-09 08:05");
        // After hh, mm means minutes rather than month.
        QTest::newRow("FormatDateTime minutes after hours")
            << QStringLiteral("[FormatDateTime('hh:mm', '2016-06-09 08:05:00')]") << QStringLiteral("08:05");
        QTest::newRow("FormatDateTime capitals")
            << QStringLiteral("[FormatDateTime('YYYY-MM-DD', d.AccountDate)]") << QStringLiteral("2012-01-02");
        // Copy counts from 1, so characters 3 and 4 of the code "ZK0001" are "00".
        QTest::newRow("Copy from 1") << QStringLiteral("[Copy(d.Code, 3, 2)]") << QStringLiteral("00");
        QTest::newRow("Copy past the end") << QStringLiteral("[Copy(d.Name, 2, 10)]") << QStringLiteral("产1");
        QTest::newRow("Length counts characters") << QStringLiteral("[Length(d.Name)]") << QStringLiteral("3");
        QTest::newRow("UpperCase") << QStringLiteral("[UpperCase('zk-a1')]") << QStringLiteral("ZK-A1");
        QTest::newRow("LowerCase") << QStringLiteral("[LowerCase(d.Code)]") << QStringLiteral("zk0001");
        // Copy('abc', 2, 1) gives "b", which becomes "B". Trim leaves "x", whose Length is 1, and
        // & joins the two into "B1".
        QTest::newRow("nested") << QStringLiteral("[UpperCase(Copy('abc', 2, 1)) & Length(Trim('  x '))]") << QStringLiteral("B1");
        QTest::newRow("unknown function prints nothing") << QStringLiteral("<[NoSuch(1)]>") << QStringLiteral("<>");
    }
    void testFunctions()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        TRptReport r;
        r.Bands = {Band(TRptBandKind::MasterData, 6, {Text(text, 0, 0, 150)}, QStringLiteral("d"))};
        auto d = Assets(1);
        QCOMPARE(Texts(render(r, d.get()).Pages.first()), QStringList{expected});
    }

    // Sums over expressions are kept apart from the plain sums of the same field, per group and in total.
    void testAggregatesOverExpressions()
    {
        TRptReport r;
        TRptBand group = Band(TRptBandKind::GroupHeader, 6, {}, QString());
        group.Condition = QStringLiteral("[d.Dept]");
        r.Bands = {
            group, Band(TRptBandKind::MasterData, 6, {Text(QStringLiteral("[d.Code]"), 0, 0, 30)}, QStringLiteral("d")),
            Band(TRptBandKind::GroupFooter, 6,
                 {Text(QStringLiteral("[d.Dept] [Sum(d.Qty * d.OriginValue)] [Sum(d.OriginValue)]"), 0, 0, 150)}),
            Band(TRptBandKind::Summary, 6,
                 {Text(QStringLiteral("[Sum(d.Qty*d.OriginValue)] [Sum(d.OriginValue)] [Max(d.Qty * 2)] "
                                      "[Avg(d.Qty + 1, report)] [Count(IIF(d.Qty > 2, 1, d.Nope))] [大写金额(Sum(d.Qty * d.OriginValue))]"),
                       0, 0, 190)})};
        auto d = assetsWithQuantity(4, {QStringLiteral("财务部"), QStringLiteral("技术部")});
        // Values 100.50 * n with n pieces: 100.50 + 402.00 | 904.50 + 1608.00.
        const QStringList expected{QStringLiteral("ZK0001"),
                                   QStringLiteral("ZK0002"),
                                   QStringLiteral("财务部 502.50 301.50"),
                                   QStringLiteral("ZK0003"),
                                   QStringLiteral("ZK0004"),
                                   QStringLiteral("技术部 2,512.50 703.50"),
                                   QStringLiteral("3,015.00 1,005.00 8 3.5 2 叁仟零壹拾伍元整")};
        // Summary: Sum(Qty × value) = 3,015.00, Sum(value) = 1,005.00, Max(Qty × 2) = 8 and
        // Avg(Qty + 1) = 14 / 4 = 3.5. Count is 2, because rows 1–2 yield the empty d.Nope and are
        // not counted.
        QCOMPARE(Texts(render(r, d.get()).Pages.first()), expected);
    }

    void testHighlightAndAlternateRows()
    {
        TRptItem code = Text(QStringLiteral("[d.Code]"), 0, 0, 30);
        code.Highlight = QStringLiteral("[d.OriginValue >= 300]");
        code.HighlightBackground = QColor(Qt::yellow);
        code.HighlightBold = true;
        TRptBand rows = Band(TRptBandKind::MasterData, 6, {code}, QStringLiteral("d"));
        rows.AlternateColor = QColor(QStringLiteral("#eeeeee"));
        TRptReport r;
        r.Bands = {rows};
        // Only the third and fourth rows meet the ≥ 300 condition, so row indices 2 and 3 are
        // highlighted.
        auto d = Assets(4); // 100.50, 201.00, 301.50, 402.00
        const TRptDocPage page = render(r, d.get()).Pages.first();
        const QList<TRptShape> shown = rowShapes(page);
        QCOMPARE(shown.size(), 4);
        for (int row = 0; row < 4; ++row) {
            const bool high = row >= 2;
            // Highlighted text turns red even though no highlight colour is set, since red is the
            // default. Other rows keep black text and no background.
            QCOMPARE(shown[row].Color, high ? QColor(Qt::red) : QColor(Qt::black));
            QCOMPARE(shown[row].Background, high ? QColor(Qt::yellow) : QColor());
            QCOMPARE(shown[row].Bold, high);
        }
        // The shading: one band-wide strip behind the 2nd and the 4th row.
        QList<double> shadedTops;
        for (const TRptShape &s : page.Shapes)
            if (s.ShapeKind == TRptShape::Text && s.Lines.isEmpty() && s.Background == QColor(QStringLiteral("#eeeeee"))) {
                QCOMPARE(s.Rect.width(), 190.0);
                shadedTops.append(s.Rect.top());
            }
        QCOMPARE(shadedTops, (QList<double>{shown[1].Rect.top(), shown[3].Rect.top()}));

        // Stored and read back; a template without them is saved as it was.
        const QByteArray saved = ReportXml::Save(r);
        // The XML writer escapes ">" as &gt; inside the attribute value.
        QVERIFY(saved.contains("Highlight=\"[d.OriginValue &gt;= 300]\""));
        QVERIFY(saved.contains("HighlightBackground=\"#ffff00\""));
        QVERIFY(saved.contains("HighlightBold=\"1\""));
        QVERIFY(saved.contains("AlternateColor=\"#eeeeee\""));
        QVERIFY(!saved.contains("HighlightColor")); // red is the default
        QVERIFY(ReportXml::Load(saved) == r);
        // A template written without the highlight and shading attributes must load with them
        // unset.
        const QByteArray old = "<zoreport><band kind=\"MasterData\" Height=\"6\" DataSet=\"d\">"
                               "<item kind=\"Text\" Text=\"[d.Code]\"/></band></zoreport>";
        const TRptReport oldReport = ReportXml::Load(old);
        QVERIFY(oldReport.Bands[0].Items[0].Highlight.isEmpty());
        QVERIFY(!oldReport.Bands[0].AlternateColor.isValid());
        const QByteArray resaved = ReportXml::Save(oldReport);
        // Re-saving such a template adds none of the new attributes, so templates that never used
        // them round-trip without change.
        QVERIFY(!resaved.contains("Highlight") && !resaved.contains("AlternateColor"));
    }
};

// QTEST_MAIN supplies main() and runs the slots. The .moc include is required because a Q_OBJECT
// class is declared in a .cpp file.
QTEST_MAIN(TstReportExpressions)
#include "tst_reportexpressions.moc"
