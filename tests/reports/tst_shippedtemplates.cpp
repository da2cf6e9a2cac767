/*
 * Renders each shipped report template over the data its window hands over and reads the result
 * back as text through the external pdftotext tool. The ledger classes fill a TPrintData, and
 * fillSources picks the sources by the template's group and hands them to a TProjRep. The report
 * then loads a template, prepares a document and writes it as a PDF under the ledger's path.
 * initTestCase builds one demo ledger that every test shares and records impairments on it. QtTest
 * runs the slots in declaration order, and later slots change rows of that ledger (the card's
 * money, the label's bar code), so earlier slots see the data as filled.
 */
#include "ZkTest.h"
#include "app/Company.h"
#include "data/DataSet.h"
#include "data/Database.h"
#include "ledger/Asset.h"
#include "ledger/AssetCardData.h"
#include "ledger/AssetWhere.h"
#include "ledger/DemoLedger.h"
#include "ledger/DepreciationSummary.h"
#include "ledger/DepreciationTable.h"
#include "ledger/Impairment.h"
#include "ledger/Modification.h"
#include "ledger/Repair.h"
#include "maintenance/LedgerCatchUp.h"
#include "reportengine/ReportPainter.h"
#include "reportengine/ReportPaper.h"
#include "reports/AssetSum.h"
#include "reports/CollectedData.h"
#include "reports/Rep.h"
#include "reports/RollForward.h"
#include "reports/VoucherSet.h"
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

// The shipped templates over the data their windows hand over, filled by the
// same ledger classes the windows use: every field a template names exists,
// every template renders to PDF, and the text of the card, the list and the
// label sheet reads as a user expects. Also the choice of the printer's paper.
class TestShippedTemplates : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before every other slot; fills the shared ledger and writes down impairments on
    // it.
    void initTestCase();
    void cleanupTestCase() { m_ledger.reset(); }
    void everyTemplateRendersItsWindowsData_data();
    void everyTemplateRendersItsWindowsData();
    void cardPrintsFormattedMoneyAndDates();
    void assetListHoldsThirtyFiveRowsToALandscapePage();
    void totalsCarryFromPageToPage_data();
    void totalsCarryFromPageToPage();
    void rollForwardPrintsItsImpairment();
    void voucherCarriesItsOwnTotals();
    void labelWithoutBarCodePrintsTheAssetCode();
    void anUnchangedEarlierTemplateIsRenewed_data();
    void anUnchangedEarlierTemplateIsRenewed();
    void printerPaper_data();
    void printerPaper();

private:
    // The temporary ledger every test prints from; its Path() also receives the written PDFs, and
    // cleanupTestCase releases it.
    std::unique_ptr<ZkTest::TLedger> m_ledger;
    // Lowest asset Id: the asset the card, the disposal tab and the first label print.
    int m_firstAsset = 0;
};

namespace {

// The data of one print, owned together.
struct TPrintData {
    TAssetsSet Assets;
    TAssetCardData Card;
    TRepairSet Repairs;
    // The set the sum summarizes through a pointer; declared before Sum so it is destroyed after
    // it.
    TAssetsSet SumSource;
    TCustomAssetSumset Sum;
    TDepreciation Monthly;
    TDepreciationByYear Yearly;
    TDepreciationSummary Summary;
    TModificationSet Modifications;
    TRollForward RollForward;
    // Held by pointer and created only for the stocktaking groups 0, 12 and 13.
    std::unique_ptr<TCollectedData> Stocktaking;
    TVoucherSet Vouchers;
};

// A collector file: the first asset counted one more than held, the second as held,
// and a bar code of no asset; every other asset goes missing.
QByteArray collectorFile()
{
    // Assets with a bar code in Id order; only the first two are read.
    QSqlQuery q = AppDatabase().Select(u"select BarCode, Qty from assets where BarCode<>'' order by Id"_s);
    QByteArray bytes;
    for (int k = 0; k < 2 && q.next(); ++k)
        bytes += q.value(0).toString().toUtf8() + ',' + QByteArray::number(q.value(1).toInt() + (k == 0)) + '\n';
    // Appended whatever the query returned, so the surplus list always has an unknown bar code
    // even if fewer than two assets carry one.
    return bytes + "ZZ-UNKNOWN-01,2\n";
}

// The sources a template's window hands over, as the window fills them.
void fillSources(int group, int firstAsset, TPrintData &data, TRep &rep)
{
    // Cases follow the GrpId of the report table; a group not listed gets only the two variables
    // added at the end.
    switch (group) {
    case 1: { // the main list: the current search
        RAssetWhere where;
        ClearWhere(where);
        data.Assets.Search(where);
        rep.AddDataSet(u"d"_s, data.Assets.DataSet());
        break;
    }
    case 5: // the asset card: the asset, its accessories and photos
        data.Card.Open(firstAsset);
        rep.AddDataSets(data.Card.DataSets());
        break;
    case 6: { // the disposal tab: the one asset
        RAssetWhere where;
        ClearWhere(where);
        where.Id = firstAsset;
        data.Assets.Search(where);
        rep.AddDataSets({data.Assets.DataSet()});
        break;
    }
    case 4: { // the repair bill: the one repair
        RRepairWhere where;
        where.Id = ZkTest::Scalar(u"select min(Id) from repair"_s).toInt();
        data.Repairs.Search(where);
        rep.AddDataSets({data.Repairs.DataSet()});
        break;
    }
    case 7: { // the composition analysis by department
        RAssetWhere where;
        ClearWhere(where);
        data.SumSource.Search(where);
        // The pointer must be set before Summarize, which reads the assets from it.
        data.Sum.SourceSet = &data.SumSource;
        data.Sum.Summarize(u"UseDeptCode"_s);
        rep.AddDataSets({data.Sum.DataSet()});
        break;
    }
    case 17:
        // The whole of 2016 grouped by department; the caption becomes the m_Period variable.
        data.RollForward.Build(QDate(2016, 1, 1), QDate(2016, 12, 31), TRollForward::TBy::Department);
        rep.AddDataSet(u"d"_s, data.RollForward.GroupRows());
        rep.AddVariable(u"m_Period"_s, data.RollForward.Caption());
        break;
    case 2:
    case 11:
        // June 2016; group 11 prints the summary, which is built from this table, so BuildTable
        // must come first.
        data.Monthly.BuildTable(2016, 6, QString(), QString());
        if (group == 11)
            data.Summary.Summarize(data.Monthly);
        rep.AddDataSet(u"d"_s, group == 2 ? data.Monthly.DataSet() : data.Summary.DataSet());
        rep.AddVariable(u"m_Month"_s, u"6"_s);
        break;
    case 10:
        data.Yearly.BuildTable(2016, QString(), QString());
        rep.AddDataSet(u"d"_s, data.Yearly.DataSet());
        break;
    case 8: // the repair list, searched with nothing entered
        data.Repairs.Search(RRepairWhere{});
        rep.AddDataSets({data.Repairs.DataSet()});
        break;
    case 9: // the change list, searched with nothing entered
        data.Modifications.Search(RModificationWhere{});
        rep.AddDataSets({data.Modifications.DataSet()});
        break;
    case 20: { // the voucher window: two vouchers of a month
        // Each voucher number has one line with the amount in the first money slot and one with it
        // in the second, so each voucher balances: 1004.05 and 200 on both sides.
        const TMoney a = *TMoney::Parse(u"1004.05"_s), b = *TMoney::Parse(u"200"_s);
        data.Vouchers.SetLines({{u"201606-01"_s, u"计提2016年6月折旧"_s, u"6602"_s, u"管理费用—折旧费"_s, u"财务部"_s, u"设备"_s, a, {}},
                                {u"201606-01"_s, u"计提2016年6月折旧"_s, u"1602"_s, u"累计折旧"_s, u"财务部"_s, u"设备"_s, {}, a},
                                {u"201606-02"_s, u"2016年6月增加固定资产"_s, u"1601"_s, u"固定资产"_s, u"财务部"_s, u"设备"_s, b, {}},
                                {u"201606-02"_s, u"2016年6月增加固定资产"_s, u"1002"_s, u"银行存款"_s, u"财务部"_s, u"设备"_s, {}, b}});
        rep.AddDataSet(u"d"_s, data.Vouchers.DataSet());
        rep.AddVariable(u"m_Period"_s, u"2016年6月"_s);
        break;
    }
    case 0: // the stocktaking: the counts, the surplus and the missing lists
    case 12:
    case 13:
        // A fresh collector per call, so lines read by an earlier call are not counted twice.
        data.Stocktaking = std::make_unique<TCollectedData>();
        data.Stocktaking->ReadCollectorData(collectorFile(), u"collector.txt"_s);
        // The group picks which of the three lists is handed to the report from the same collected
        // data.
        data.Stocktaking->AddToReport(rep, group == 0    ? TStocktakingList::Counts
                                           : group == 12 ? TStocktakingList::Surplus
                                                         : TStocktakingList::Missing);
        break;
    }
    // Added for every group, whether or not its templates use them.
    rep.AddVariable(u"m_Year"_s, u"2016"_s);
    rep.AddVariable(u"m_AssetKind"_s, u"全部资产"_s);
}

// "ds.Field" names in the texts of a template's items.
QList<QPair<QString, QString>> namedFields(const TRptReport &report)
{
    // Matches a data set named d or d followed by digits, then a dot and an identifier;
    // "[d1.Code]" gives ("d1", "Code"), and \b keeps "xd.Code" from matching.
    static const QRegularExpression name(u"\\b(d\\d*)\\.([A-Za-z_]\\w*)"_s);
    QList<QPair<QString, QString>> fields;
    for (const TRptBand &band : report.Bands)
        for (const TRptItem &item : band.Items)
            for (const QRegularExpressionMatch &m : name.globalMatch(item.Text))
                fields.append({m.captured(1), m.captured(2)});
    return fields;
}

// Writes the PDF and converts it with -layout, so the cells of one table row stay on one text
// line, which amountsAfter relies on; page > 0 limits the output to that page through -f and -l,
// and "-" sends it to standard output. If pdftotext does not finish within a minute, the text is
// empty and every contains() check on it fails.
QString pdfText(const TRptDocument &doc, const QString &path, int page = 0)
{
    ReportPainter::SavePdf(doc, path);
    QStringList args{u"-layout"_s};
    if (page > 0)
        args << u"-f"_s << QString::number(page) << u"-l"_s << QString::number(page);
    QProcess p;
    p.start(u"pdftotext"_s, args << path << u"-"_s);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// A ledger still holding the roll-forward template as first shipped, or as
// shipped before it printed the impairment block, gets the current one when it
// is opened; one the user changed stays as it is.
void TestShippedTemplates::anUnchangedEarlierTemplateIsRenewed_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("first shipped") << u"rollforward-first-shipped.zrt"_s;
    QTest::newRow("without impairment") << u"rollforward-without-impairment.zrt"_s;
}

void TestShippedTemplates::anUnchangedEarlierTemplateIsRenewed()
{
    QFETCH(QString, file);
    // ZK_TEST_DATA is the directory of the stored template files.
    QFile old(QStringLiteral(ZK_TEST_DATA "/") + file);
    QVERIFY(old.open(QIODevice::ReadOnly));
    const QByteArray first = old.readAll();
    // Report 17 is the roll-forward template; both lambdas read and write its stored template
    // bytes.
    const auto stored = [] { return QueryValue(u"select Fr3File from report where Id = 17"_s).toByteArray(); };
    const auto store = [](const QByteArray &bytes) {
        AppDatabase().Execute(u"update report set Fr3File = :F where Id = 17"_s, {}, {DBBlobParam(u"F"_s, bytes)});
    };
    // What a freshly made ledger holds: the current template.
    const QByteArray current = stored();
    // Without this difference the final compare would prove nothing.
    QVERIFY(current != first);

    // One heading word changed stands in for a user's edit of the earlier template; the next check
    // confirms the word was there.
    const QByteArray changed = QByteArray(first).replace("期初原值", "年初原值");
    QVERIFY(changed != first);
    store(changed);
    LedgerCatchUp::AfterConnect(AppDatabase());
    // An edited template is left as the user saved it.
    QCOMPARE(stored(), changed);

    store(first);
    LedgerCatchUp::AfterConnect(AppDatabase());
    // The unchanged earlier template is replaced by the current one on connect.
    QCOMPARE(stored(), current);
}

void TestShippedTemplates::initTestCase()
{
    // Must come first: everything after it reads or writes through AppDatabase.
    m_ledger = std::make_unique<ZkTest::TLedger>();
    DemoLedger::Fill(80);
    // The name every printed header is checked for.
    AppDatabase().Execute(u"update Company set CompanyName='卓科机电设备有限公司'"_s);
    // Reloads the company so the reports pick up the new name.
    CurrentCompany().Load();
    m_firstAsset = ZkTest::Scalar(u"select min(Id) from assets"_s).toInt();
    // A tenth of the carrying amount written down on up to a dozen assets held
    // through 2016, at the end of 2015 where they were in use by then and in
    // September 2016: the roll-forward of 2016 has an impairment standing at
    // its start and impairments recorded in it.
    QSqlQuery q = AppDatabase().Select(
        u"select Id, AccountDate < '2015-12-01' from assets where AccountDate < '2016-06-01' and ReduceDate is null order by Id"_s);
    std::vector<std::pair<int, bool>> held;
    while (NextRow(q))
        held.emplace_back(q.value(0).toInt(), q.value(1).toBool());
    // At least four rows, so there are odd indexes (1 and 3) that can take the end-of-2015 date
    // and even ones that take September 2016.
    QVERIFY(held.size() >= 4);
    for (size_t i = 0; i < held.size() && i < 12; ++i) {
        // Odd index and booked early: 2015-12-31, which stands at the roll-forward's opening;
        // otherwise 2016-09-30, an addition. E.g. index 0 → September, index 1 booked in 2014 →
        // 2015-12-31, index 3 booked in 2016 → September.
        const QDate day = i % 2 && held[i].second ? QDate(2015, 12, 31) : QDate(2016, 9, 30);
        const TMoney carrying = Impairment::CarryingAt(held[i].first, RPeriod::Of(day)).Carrying;
        // A tenth of the carrying amount at that period, rounded half-even to cents: 1234.56 gives
        // 123.456, written down as 123.46.
        Impairment::Record(held[i].first, day, carrying.Divide(10, TRounding::CentsHalfEven), u"市价下跌"_s);
    }
}

void TestShippedTemplates::everyTemplateRendersItsWindowsData_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("shows"); // a value of the data the print must show
    // The first bar code in Id order, the first line of the collector file, so the count list
    // shows it.
    const QString counted =
        ZkTest::Scalar(u"select min(BarCode) from assets where Id=(select min(Id) from assets where BarCode<>'')"_s).toString();
    // The last held asset's code; the collector file names only the first two, so it appears in
    // the missing list.
    const QString missing =
        ZkTest::Scalar(u"select Code from assets where Id=(select max(Id) from assets where ReduceDate is null)"_s).toString();
    const QString repaired = ZkTest::Scalar(u"select min(Malfunction) from repair"_s).toString();
    const QString changed = ZkTest::Scalar(u"select min(ModifyReason) from modification"_s).toString();
    // Rows of (template id, group, value shown); an empty value is always contained, so those rows
    // check only the header.
    const QList<std::tuple<int, int, QString>> templates{{1, 1, {}},
                                                         {2, 1, {}},
                                                         {3, 2, {}},
                                                         {4, 10, {}},
                                                         {5, 0, counted},
                                                         {6, 4, {}},
                                                         {7, 5, {}},
                                                         {8, 6, {}},
                                                         {9, 7, {}},
                                                         {10, 8, repaired},
                                                         {11, 9, changed},
                                                         {12, 11, {}},
                                                         {13, 12, u"ZZ-UNKNOWN-01"_s},
                                                         {14, 13, missing},
                                                         {17, 17, u"合计"_s},
                                                         {20, 20, u"壹仟零肆元零伍分"_s}};
    for (const auto &[id, group, shows] : templates)
        QTest::newRow(qPrintable(u"default%1"_s.arg(id, 2, 10, QLatin1Char('0')))) << id << group << shows;
}

void TestShippedTemplates::everyTemplateRendersItsWindowsData()
{
    QFETCH(int, id);
    QFETCH(int, group);
    QFETCH(QString, shows);
    // The template's stored group must match, or fillSources would hand it the wrong sources.
    QCOMPARE(ZkTest::Scalar(u"select GrpId from report where Id=%1"_s.arg(id)).toInt(), group);
    TPrintData data;
    TProjRep rep;
    fillSources(group, m_firstAsset, data, rep);
    rep.Load(id);
    QVERIFY(!rep.Report().IsEmpty());
    // Every field a template's text names must resolve in its data set before the report is
    // prepared.
    for (const auto &[dataSet, field] : namedFields(rep.Report())) {
        const TDataSet *set = rep.Sources().DataSet(dataSet);
        QVERIFY2(set, qPrintable(u"no data set %1"_s.arg(dataSet)));
        QVERIFY2(set->FindField(field), qPrintable(u"%1 has no field %2"_s.arg(dataSet, field)));
    }
    const TRptDocument doc = rep.Prepare();
    QVERIFY(doc.PageCount() >= 1);
    const QString text = pdfText(doc, m_ledger->Path() + u"/template%1.pdf"_s.arg(id));
    // The company name in the header, or a page number; template 2, the label sheet, has neither.
    QVERIFY2(text.contains(u"卓科机电设备有限公司"_s) || id == 2 || text.contains(u"第1页"_s), qPrintable(text.left(400)));
    // For template 20 this is 1004.05 written out in capital numerals.
    QVERIFY2(text.contains(shows), qPrintable(shows + u" not in: "_s + text.left(600)));
    // Each of the two vouchers gets a page, and page 2 holds 200 in words.
    if (id == 20) { // one voucher to a page, each closed by its own 合计
        QCOMPARE(doc.PageCount(), 2);
        QVERIFY2(pdfText(doc, m_ledger->Path() + u"/voucher2.pdf"_s, 2).contains(u"贰佰元整"_s), qPrintable(text));
    }
    // ZK_SHOTS, when set, names a directory for page images.
    if (const QString shots = qEnvironmentVariable("ZK_SHOTS"); !shots.isEmpty())
        ReportPainter::SaveImages(doc, shots + u"/template%1.png"_s.arg(id, 2, 10, QLatin1Char('0')), 100);
}

void TestShippedTemplates::cardPrintsFormattedMoneyAndDates()
{
    // The values test formatting: a thousands separator, and a date stored with a time of day.
    AppDatabase().Execute(
        u"update assets set OriginValue=7629.85, AccountDate='2016-06-09 00:00:00', Qty=3 where Id=%1"_s.arg(m_firstAsset));
    // Template 7 is the card (group 5), template 8 the disposal tab (group 6).
    for (int id : {7, 8}) {
        TPrintData data;
        TProjRep rep;
        fillSources(id == 7 ? 5 : 6, m_firstAsset, data, rep);
        rep.Load(id);
        const QString text = pdfText(rep.Prepare(), m_ledger->Path() + u"/card.pdf"_s);
        QVERIFY2(text.contains(u"7,629.85"_s), qPrintable(text));
        QVERIFY2(text.contains(u"2016-06-09"_s), qPrintable(text));
        // Neither the time of day nor the unformatted amount may be printed.
        QVERIFY2(!text.contains(u"00:00:00"_s) && !text.contains(u"7629.85"_s), qPrintable(text));
    }
}

void TestShippedTemplates::assetListHoldsThirtyFiveRowsToALandscapePage()
{
    TPrintData data;
    TProjRep rep;
    fillSources(1, m_firstAsset, data, rep);
    rep.Load(1);
    const TRptDocument doc = rep.Prepare();
    QVERIFY(doc.PageCount() >= 2);
    // The list page is landscape.
    QVERIFY(doc.Pages[0].Width > doc.Pages[0].Height);
    const QString first = pdfText(doc, m_ledger->Path() + u"/list.pdf"_s, 1);
    for (const QString &title : {u"规格型号"_s, u"数量"_s, u"单位"_s, u"存放地点"_s, u"备注"_s})
        QVERIFY2(first.contains(title), qPrintable(title));
    // Counts asset codes of the form ZC and six digits, one per printed row.
    const int rows = int(first.count(QRegularExpression(u"\\bZC\\d{6}\\b"_s)));
    QVERIFY2(rows >= 35, qPrintable(u"%1 rows on the first page"_s.arg(rows)));
}

namespace {
// The amounts on the one line of `label` in a page's text, from the label on.
QStringList amountsAfter(const QString &text, const QString &label)
{
    // An optional minus, digits with commas, and two decimals: "1,004.05" and "-12.30" match.
    static const QRegularExpression amount(u"-?\\d[\\d,]*\\.\\d\\d"_s);
    // The label must be on exactly one line; otherwise a one-item message comes back that equals
    // no expected list, so the compare fails and shows the count.
    QStringList lines = text.split(u'\n').filter(label);
    if (lines.size() != 1)
        return QStringList{u"%1 lines of %2"_s.arg(lines.size()).arg(label)};
    QStringList found;
    // Only the text from the label on is searched, so amounts to the label's left are ignored.
    for (const QRegularExpressionMatch &m : amount.globalMatch(lines[0].mid(lines[0].indexOf(label))))
        found.append(m.captured());
    return found;
}

// The sums of the money fields over the rows [first, last) of a data set, formatted.
QStringList sums(const TDataSet &rows, const QStringList &fields, int first = 0, int last = -1)
{
    QStringList formatted;
    for (const QString &field : fields) {
        Currency sum = 0;
        // Rows in [first, last); a negative last means every row.
        for (int r = first; r < (last < 0 ? rows.RecordCount() : last); ++r)
            sum += rows.ValueAt(r, rows.FieldByName(field)->Index()).toLongLong(); // cached money is scaled
        // The raw scaled integers are summed first and formatted once, so no rounding happens per
        // row.
        formatted.append(Money::Format(sum));
    }
    return formatted;
}
} // namespace

void TestShippedTemplates::totalsCarryFromPageToPage_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("group");
    QTest::addColumn<QStringList>("fields"); // the summed columns, left to right
    // Template 3 over the monthly table of group 2.
    QTest::newRow("monthly table") << 3 << 2 << QStringList{u"OriginValue"_s, u"Depreciated"_s, u"TotalDepreciation"_s, u"NetValue"_s};
    QStringList rollForward;
    // Builds the 20 roll-forward columns: six each for value, depreciation and impairment,
    // NetValue after depreciation and CarryingValue last.
    for (const QString &block : {u"Value"_s, u"Depre"_s, u"Impair"_s}) {
        for (const QString &part : {u"Opening"_s, u"Additions"_s, u"Disposals"_s, u"ChangesUp"_s, u"ChangesDown"_s, u"Closing"_s})
            rollForward.append(block + part);
        if (block == u"Depre"_s)
            rollForward.append(u"NetValue"_s);
    }
    QTest::newRow("roll-forward") << 17 << 17 << (rollForward << u"CarryingValue"_s);
}

// A table of many pages, as printed: each page but the first opens with 承前页,
// the totals the page before closed with as 过次页, and the last page's 合计 is
// the table's grand total; no page carries its totals twice.
void TestShippedTemplates::totalsCarryFromPageToPage()
{
    QFETCH(int, id);
    QFETCH(int, group);
    QFETCH(QStringList, fields);
    TPrintData data;
    TProjRep rep;
    fillSources(group, m_firstAsset, data, rep);
    TDataSet *rows = rep.Sources().DataSet(u"d"_s);
    // Copying every row twelve times makes the table run to at least three pages.
    if (group == 17) { // the ledger's departments fill one page: the same groups twelve times over fill three
        std::vector<TDataSet::Row> longer;
        for (int copy = 0; copy < 12; ++copy)
            for (int r = 0; r < rows->RecordCount(); ++r) {
                TDataSet::Row row;
                for (int f = 0; f < rows->FieldCount(); ++f)
                    row.push_back(rows->ValueAt(r, f));
                longer.push_back(std::move(row));
            }
        // Replaces the rows of the set the report already holds, before the template is loaded.
        rows->LoadRows(std::move(longer));
    }
    rep.Load(id);
    const TRptDocument doc = rep.Prepare();
    QVERIFY(doc.PageCount() >= 3);
    QStringList carried;
    for (int page = 1; page <= doc.PageCount(); ++page) {
        const QString text = pdfText(doc, m_ledger->Path() + u"/carry.pdf"_s, page);
        const bool last = page == doc.PageCount();
        // Brought-forward only after the first page, carried-forward on every page but the last.
        QCOMPARE(text.contains(u"承前页"_s), page > 1);
        QCOMPARE(text.contains(u"过次页"_s), !last);
        if (page > 1)
            QCOMPARE(amountsAfter(text, u"承前页"_s), carried);
        // The last page closes with 合计 instead of 过次页.
        carried = amountsAfter(text, last ? u"合计"_s : u"过次页"_s);
        QCOMPARE(carried.size(), fields.size());
    }
    // The grand total covers every row, the copies included.
    QCOMPARE(carried, sums(*rows, fields));
    if (const QString shots = qEnvironmentVariable("ZK_SHOTS"); !shots.isEmpty())
        ReportPainter::SaveImages(doc, shots + u"/carried%1.png"_s.arg(id), 100);
}

// The roll-forward prints its impairment block and 期末账面价值 beside 原值 and
// 累计折旧, on one A3 sheet across; its 合计 is the table's total, column by column.
void TestShippedTemplates::rollForwardPrintsItsImpairment()
{
    TPrintData data;
    TProjRep rep;
    fillSources(17, m_firstAsset, data, rep);
    rep.Load(17);
    const TRptDocument doc = rep.Prepare();
    // The whole department table fits one sheet.
    QCOMPARE(doc.PageCount(), 1);
    // 420 by 297 mm: A3 across.
    QCOMPARE(QSizeF(doc.Pages[0].Width, doc.Pages[0].Height), QSizeF(420, 297));
    const QString text = pdfText(doc, m_ledger->Path() + u"/rollforward.pdf"_s);
    for (const QString &title : {u"减值准备"_s, u"期初减值准备"_s, u"期末减值准备"_s, u"期末账面价值"_s})
        QVERIFY2(text.contains(title), qPrintable(title));
    const TRollForward::RLine &total = data.RollForward.Total();
    // Both amounts are above zero only because of the write-downs made in initTestCase.
    QVERIFY(total.Impairment.Opening > TMoney() && total.Impairment.Additions > TMoney());
    QStringList expected;
    // Same order as the template's columns: net value after the depreciation block, carrying value
    // last.
    for (const TRollForward::RBlock *b : {&total.Value, &total.Depreciation, &total.Impairment}) {
        for (const TMoney &m : {b->Opening, b->Additions, b->Disposals, b->ChangesUp, b->ChangesDown, b->Closing})
            expected.append(m.Format());
        if (b == &total.Depreciation)
            expected.append(total.Net().Format());
    }
    expected.append(total.Carrying().Format());
    QCOMPARE(amountsAfter(text, u"合计"_s), expected);
    if (const QString shots = qEnvironmentVariable("ZK_SHOTS"); !shots.isEmpty())
        ReportPainter::SavePdf(doc, shots + u"/rollforward.pdf"_s);
}

// A voucher longer than its page carries its own running totals to its next
// page; the next voucher starts on a page of its own with nothing carried.
void TestShippedTemplates::voucherCarriesItsOwnTotals()
{
    TPrintData data;
    std::vector<RVoucherLine> lines;
    // Debits of 101.25 up to 145.25; their total is (101 + 145) × 45 / 2 + 45 × 0.25 = 5546.25,
    // the credit line below.
    for (int i = 1; i <= 45; ++i) {
        const TMoney amount = *TMoney::Parse(QString::number(100 + i) + u".25"_s);
        lines.push_back(
            {u"201606-01"_s, u"计提2016年6月折旧"_s, u"6602"_s, u"管理费用—折旧费"_s, u"部门%1"_s.arg(i), u"设备"_s, amount, {}});
    }
    lines.push_back({u"201606-01"_s, u"计提2016年6月折旧"_s, u"1602"_s, u"累计折旧"_s, {}, {}, {}, *TMoney::Parse(u"5546.25"_s)});
    lines.push_back({u"201606-02"_s, u"2016年6月增加固定资产"_s, u"1601"_s, u"固定资产"_s, {}, {}, *TMoney::Parse(u"200"_s), {}});
    lines.push_back({u"201606-02"_s, u"2016年6月增加固定资产"_s, u"1002"_s, u"银行存款"_s, {}, {}, {}, *TMoney::Parse(u"200"_s)});
    data.Vouchers.SetLines(lines);
    TProjRep rep;
    rep.AddDataSet(u"d"_s, data.Vouchers.DataSet());
    rep.AddVariable(u"m_Period"_s, u"2016年6月"_s);
    rep.Load(20);
    const TRptDocument doc = rep.Prepare();
    // The first voucher takes two pages and the second its own third page.
    QCOMPARE(doc.PageCount(), 3);
    const TDataSet &rows = *data.Vouchers.DataSet();
    QStringList texts;
    for (int page = 1; page <= 3; ++page)
        texts.append(pdfText(doc, m_ledger->Path() + u"/voucher-carry.pdf"_s, page));
    const QStringList closed = amountsAfter(texts[0], u"过次页"_s);
    // Each debit line names this account once, so the count gives the rows printed on page 1.
    const int onFirst = int(texts[0].count(u"管理费用—折旧费"_s));
    // Page 1 closes with the debit and credit of only its own rows.
    QCOMPARE(closed, sums(rows, {u"Debit"_s, u"Credit"_s}, 0, onFirst));
    QVERIFY(!texts[0].contains(u"承前页"_s));
    QCOMPARE(amountsAfter(texts[1], u"承前页"_s), closed);
    QVERIFY(!texts[1].contains(u"过次页"_s));
    // Page 2's 合计 is the whole voucher's total, not the page's.
    QCOMPARE(amountsAfter(texts[1], u"合计"_s), (QStringList{u"5,546.25"_s, u"5,546.25"_s}));
    QVERIFY(!texts[2].contains(u"承前页"_s) && !texts[2].contains(u"过次页"_s));
    QCOMPARE(amountsAfter(texts[2], u"合计"_s), (QStringList{u"200.00"_s, u"200.00"_s}));
}

void TestShippedTemplates::labelWithoutBarCodePrintsTheAssetCode()
{
    // Read before the bar code is cleared.
    const QString code = ZkTest::Scalar(u"select Code from assets where Id=%1"_s.arg(m_firstAsset)).toString();
    AppDatabase().Execute(u"update assets set BarCode=NULL where Id=%1"_s.arg(m_firstAsset));
    TPrintData data;
    TProjRep rep;
    fillSources(1, m_firstAsset, data, rep);
    rep.Load(2);
    const TRptDocument doc = rep.Prepare();
    // The first label: its bars and, under them, the code as their text.
    int bars = 0;
    bool caption = false;
    for (const TRptShape &s : doc.Pages[0].Shapes) {
        // Only shapes within the first 45 units from the page top, the first row of labels.
        if (s.Rect.top() > 45)
            continue;
        // Counts bar shapes left of 70 that drew bars, i.e. the first label's.
        bars += s.ShapeKind == TRptShape::Bars && s.Rect.left() < 70 && !s.BarRects.isEmpty();
        // A text shape whose only line is the asset code, printed under the bars.
        caption = caption || (s.ShapeKind == TRptShape::Text && s.Lines == QStringList{code});
    }
    // Exactly one set of bars on the first label.
    QCOMPARE(bars, 1);
    QVERIFY(caption);
}

void TestShippedTemplates::printerPaper_data()
{
    QTest::addColumn<QSizeF>("report");
    QTest::addColumn<QList<QPageSize>>("printer");
    QTest::addColumn<int>("paper");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("note");
    const QPageSize a4(QPageSize::A4), letter(QPageSize::Letter), a3(QPageSize::A3), a5(QPageSize::A5);
    // An empty list of sizes accepts any paper, so the report's own A4 is used.
    QTest::newRow("any size (pdf)") << QSizeF(210, 297) << QList<QPageSize>{} << int(QPageSize::A4) << false << 1.0 << QString();
    QTest::newRow("printer has A4") << QSizeF(210, 297) << QList<QPageSize>{letter, a4} << int(QPageSize::A4) << false << 1.0 << QString();
    QTest::newRow("landscape A4") << QSizeF(297, 210) << QList<QPageSize>{a4, a3} << int(QPageSize::A4) << true << 1.0 << QString();
    // Letter is 279.4 mm tall, so a 297 mm page is scaled by 279.4 / 297 ≈ 0.941, and the note
    // reads 94%.
    QTest::newRow("letter only: scaled") << QSizeF(210, 297) << QList<QPageSize>{letter, a5} << int(QPageSize::Letter) << false
                                         << 279.4 / 297 << u"缩小到94%"_s;
    // A3 across is 420 mm wide, so on A4 it is scaled by 297 / 420 ≈ 0.707, and the note reads
    // 70%.
    QTest::newRow("A3 across on A4: scaled") << QSizeF(420, 297) << QList<QPageSize>{letter, a4} << int(QPageSize::A4) << true
                                             << 297.0 / 420 << u"缩小到70%"_s;
    // An A5 page goes on the smallest larger paper, A4, at full size, with a note saying so.
    QTest::newRow("larger paper: as it is") << QSizeF(148, 210) << QList<QPageSize>{a4, a3} << int(QPageSize::A4) << false << 1.0
                                            << u"按原大小"_s;
}

void TestShippedTemplates::printerPaper()
{
    QFETCH(QSizeF, report);
    QFETCH(QList<QPageSize>, printer);
    QFETCH(int, paper);
    QFETCH(bool, landscape);
    QFETCH(double, scale);
    QFETCH(QString, note);
    const TRptPaperChoice choice = ReportPaper::Choose(report.width(), report.height(), printer);
    QCOMPARE(int(choice.Size.id()), paper);
    QCOMPARE(choice.Orientation == QPageLayout::Landscape, landscape);
    QVERIFY2(qAbs(choice.Scale - scale) < 0.001, qPrintable(QString::number(choice.Scale)));
    // An empty expected note requires an empty note; otherwise the note must contain it.
    QCOMPARE(choice.Note.isEmpty(), note.isEmpty());
    QVERIFY2(choice.Note.contains(note), qPrintable(choice.Note));
}

// Creates the application and runs every private slot in declaration order.
QTEST_MAIN(TestShippedTemplates)
#include "tst_shippedtemplates.moc"
