/*
 * Loads the shipped report templates from a test ledger and renders them with TProjRep over demo
 * data. dataOfGroup supplies, per template group, the named queries whose columns each template
 * reads, so each template can be prepared without its own window. The tests check how templates
 * are spread over groups and that each one yields a page with several shapes. They also check that
 * the asset list's last page carries the ledger's total and that printed labels scan back through
 * zbarimg.
 */
#include "ZkTest.h"
#include "app/Company.h"
#include "data/Database.h"
#include "data/RecordSet.h"
#include "ledger/DemoLedger.h"
#include "reportengine/ReportPainter.h"
#include "reports/Rep.h"
#include "reports/RepSet.h"
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {
// Asset rows with the catalog, department and method names joined in, where left joins keep assets
// that lack them. The string ends in a space so a where or order by clause can be appended.
const QString AssetColumns = QStringLiteral(
    "select a.*, c.Name as CataName, p.Name as UseDeptName, m.Name as MethodName from assets a "
    "left join catalog c on c.Id=a.CataId left join department p on p.Id=a.UseDeptId left join method m on m.Id=a.MethodId ");

// The data each group's window hands over, read straight from the demo ledger.
QList<QPair<QString, QString>> dataOfGroup(int group)
{
    using P = QPair<QString, QString>;
    // Only the asset with the smallest Id, for templates that show one asset with its accessories
    // and pictures.
    const QString one = AssetColumns + QStringLiteral("where a.Id=(select min(Id) from assets)");
    // Straight-line figures computed in SQL for two years of use. An asset of 12000 over 5 years
    // gives 200 a month, 2400 a year, 4800 accumulated and 7200 net. Assets with no life are left
    // out, so UseYears is never zero in the divisions.
    const QString depreciation = QStringLiteral(
        "select a.Code as AssetCode, a.Name as AssetName, c.Name as AssetKind, p.Name as AssetUsedept, a.AccountDate, "
        "a.OriginValue, round(a.OriginValue/a.UseYears/12, 2) as Depreciated, round(a.OriginValue/a.UseYears, 2) as DepreYear, "
        "round(a.OriginValue/a.UseYears*2, 2) as TotalDepreciation, round(a.OriginValue - a.OriginValue/a.UseYears*2, 2) as NetValue "
        "from assets a left join catalog c on c.Id=a.CataId left join department p on p.Id=a.UseDeptId where a.UseYears > 0 order by "
        "a.Code");
    // The first member of each pair is the name the data set is registered under, which must match
    // the name the template uses.
    switch (group) {
    case 1:
        return {P(QStringLiteral("d"), AssetColumns + QStringLiteral("order by a.Code"))};
    case 2:
    case 10:
        return {P(QStringLiteral("d"), depreciation)};
    case 0:
        // Id % 3 − 1 cycles through −1, 0 and 1, so counted quantities come out below, equal to
        // and above the book quantity across rows.
        return {
            P(QStringLiteral("d"),
              QStringLiteral("select BarCode, Qty, Qty + (Id % 3) - 1 as Regulate, (Id % 3) - 1 as Discrepancy from assets order by Id"))};
    case 4:
    case 8:
        return {P(QStringLiteral("d0"), QStringLiteral("select * from repair order by SendDate"))};
    case 5:
        return {P(QStringLiteral("d0"), one),
                P(QStringLiteral("d1"), QStringLiteral("select * from accessories where AssetId=(select min(Id) from assets)")),
                P(QStringLiteral("d2"), QStringLiteral("select * from assetimages where AssetId=(select min(Id) from assets)"))};
    case 6:
        return {P(QStringLiteral("d0"), one)};
    case 7:
        // Each department's shares are its original value over the whole ledger's, rounded to two
        // places. Net value is taken as four fifths of original.
        return {P(
            QStringLiteral("d0"),
            QStringLiteral("select p.Name as ItemName, count(*) as Amount, sum(a.OriginValue) as OriginValue, sum(a.EndValue) as EndValue, "
                           "sum(a.OriginValue)*0.8 as NetValue, round(sum(a.OriginValue)*100.0/(select sum(OriginValue) from assets), 2) "
                           "as OriginValuePercent, "
                           "round(sum(a.OriginValue)*100.0/(select sum(OriginValue) from assets), 2) as NetValuePercent "
                           "from assets a join department p on p.Id=a.UseDeptId group by p.Name order by p.Name"))};
    case 9:
        return {P(QStringLiteral("d0"), QStringLiteral("select * from modification order by ModifyDate"))};
    case 20:
        // Ids split by parity over two voucher numbers. Debit equals credit on every line, so each
        // voucher balances.
        return {P(QStringLiteral("d"),
                  QStringLiteral(
                      "select '201211-0' || (Id % 2 + 1) as VoucherNo, '计提2012年11月折旧' as Summary, '6602' as AccountCode, "
                      "'管理费用—折旧费' as AccountName, Code as Department, '' as Catalog, OriginValue as Debit, OriginValue as Credit "
                      "from assets order by Id % 2, Id"))};
    case 12:
        return {P(QStringLiteral("d"),
                  QStringLiteral("select 'X' || Code as BarCode, Id % 4 as Regulate, Id as FirstLine from assets order by Id"))};
    case 13:
        return {
            P(QStringLiteral("d"),
              QStringLiteral("select a.*, p.Name as UseDeptName from assets a left join department p on p.Id=a.UseDeptId order by a.Id"))};
    case 11:
        // Monthly depreciation is 1/120 of each group's original value, accumulated depreciation
        // 1/4 and net value 3/4.
        return {P(QStringLiteral("d"),
                  QStringLiteral("select p.Name as Department, c.Name as Catalog, count(*) as Amount, sum(a.OriginValue) as OriginValue, "
                                 "round(sum(a.OriginValue)/120, 2) as Depreciated, round(sum(a.OriginValue)/4, 2) as TotalDepreciation, "
                                 "round(sum(a.OriginValue)*3/4, 2) as NetValue from assets a join department p on p.Id=a.UseDeptId "
                                 "join catalog c on c.Id=a.CataId group by p.Name, c.Name order by p.Name, c.Name"))};
    case 22:
        // Book and tax columns are fixed fractions of each catalog's original value. Adjustment is
        // one fifth minus one quarter, so an original of 1000 gives −50.
        return {P(QStringLiteral("d"),
                  QStringLiteral(
                      "select c.Name as RowName, sum(a.OriginValue) as OriginValue, round(sum(a.OriginValue)/5, 2) as BookYear, "
                      "round(sum(a.OriginValue)/2, 2) as BookAccumulated, sum(a.OriginValue) as TaxBasis, round(sum(a.OriginValue)/4, 2) "
                      "as TaxYear, "
                      "0 as AcceleratedTax, 0 as GeneralTax, 0 as AcceleratedExcess, round(sum(a.OriginValue)*5/8, 2) as TaxAccumulated, "
                      "round(sum(a.OriginValue)/5 - sum(a.OriginValue)/4, 2) as Adjustment from assets a join catalog c on c.Id=a.CataId "
                      "group by c.Name order by c.Name"))};
    }
    // Groups without a case, such as 17, get an empty list and so no data set at all.
    return {};
}
} // namespace

class TstDefaultReports : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void testEachGroupHasItsTemplate()
    {
        ZkTest::TLedger ledger;
        TRepSet set;
        // Group 1 holds two templates, whose titles are checked joined with commas.
        set.OpenGroup(1);
        QCOMPARE(set.DataSet()->RecordCount(), 2);
        QCOMPARE(set.JoinValues(QStringLiteral("Title"), QStringLiteral(",")), QStringLiteral("资产标签,资产清单"));
        for (int group : {2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 17, 20, 22}) {
            set.OpenGroup(group);
            QVERIFY2(set.DataSet()->RecordCount() == 1, qPrintable(QString::number(group)));
        }
        QCOMPARE(ZkTest::Scalar(QStringLiteral("select Title from report where Id=5")).toString(), QStringLiteral("盘点表"));
        // Added templates continue after the shipped ones (the last is 22, the tax difference table).
        QCOMPARE(TRep::AddReport(QStringLiteral("新"), 1), 23);
    }

    // Every shipped template renders over demo data; with ZK_SHOTS set the pages are kept as pictures.
    void testEveryTemplateRendersDemoData()
    {
        ZkTest::TLedger ledger;
        DemoLedger::Fill(60);
        // The name is written to the table and then reloaded, so CurrentCompany holds it while
        // templates render.
        AppDatabase().Execute(QStringLiteral("update Company set CompanyName='卓科机电设备有限公司'"));
        CurrentCompany().Load();
        const QString shots = qEnvironmentVariable("ZK_SHOTS");
        QSqlQuery q = AppDatabase().Select(QStringLiteral("select Id, GrpId, Title from report order by Id"));
        int rendered = 0;
        while (q.next()) {
            const int id = q.value(0).toInt(), group = q.value(1).toInt();
            TProjRep rep;
            // The year and month match the 2012-11 period written into the voucher query of group
            // 20.
            rep.AddVariable(QStringLiteral("m_Year"), QStringLiteral("2012"));
            rep.AddVariable(QStringLiteral("m_Month"), QStringLiteral("11"));
            rep.AddVariable(QStringLiteral("m_AssetKind"), QStringLiteral("全部资产"));
            // Each TRecordSet sits behind its own pointer, so its data set stays at a fixed
            // address while more are added and until Prepare has run.
            std::vector<std::unique_ptr<TRecordSet>> sets;
            for (const auto &source : dataOfGroup(group)) {
                sets.push_back(std::make_unique<TRecordSet>());
                sets.back()->Open(source.second);
                rep.AddDataSet(source.first, sets.back()->DataSet());
            }
            rep.Load(id);
            QVERIFY(!rep.Report().IsEmpty());
            const TRptDocument doc = rep.Prepare();
            QVERIFY(doc.PageCount() >= 1);
            // The first page must carry more than five shapes, and the template title is printed
            // on failure.
            QVERIFY2(doc.Pages[0].Shapes.size() > 5, qPrintable(q.value(2).toString()));
            if (!shots.isEmpty()) {
                QDir().mkpath(shots);
                // Files are named by template Id padded to two digits, such as template05.png.
                ReportPainter::SaveImages(doc, shots + QStringLiteral("/template%1.png").arg(id, 2, 10, QLatin1Char('0')), 100);
            }
            ++rendered;
        }
        // Counts every report row read, so adding or removing a shipped template changes this
        // number.
        QCOMPARE(rendered, 17);
    }

    void testAssetListSumsTheLedger()
    {
        ZkTest::TLedger ledger;
        // 120 assets make the list run past one page, so the total is looked for on the last page.
        DemoLedger::Fill(120);
        TRecordSet d;
        d.Open(AssetColumns + QStringLiteral("order by a.Code"));
        TProjRep rep;
        rep.AddDataSet(QStringLiteral("d"), d.DataSet());
        rep.Load(1);
        const TRptDocument doc = rep.Prepare();
        QVERIFY(doc.PageCount() > 1);
        const double total = ZkTest::Scalar(QStringLiteral("select sum(OriginValue) from assets")).toDouble();
        bool found = false;
        for (const TRptShape &s : doc.Pages.last().Shapes)
            found = found || s.Lines.join(QString()) == FormatFloat(QStringLiteral(",0.00"), total);
        QVERIFY(found);
    }

    void testLabelsScan()
    {
        ZkTest::TLedger ledger;
        DemoLedger::Fill(10);
        TRecordSet d;
        d.Open(AssetColumns + QStringLiteral("order by a.Code"));
        TProjRep rep;
        rep.AddDataSet(QStringLiteral("d"), d.DataSet());
        rep.Load(2);
        QTemporaryDir dir;
        // Only the first page is scanned, so every label must land on it for the count below to
        // match.
        const QStringList files = ReportPainter::SaveImages(rep.Prepare(), dir.filePath(QStringLiteral("labels.png")), 300);
        QProcess zbar;
        zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), files.first()});
        QVERIFY(zbar.waitForFinished(60000));
        // zbarimg prints one line per symbol found.
        const QStringList scanned = QString::fromUtf8(zbar.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        // Every label scans: an asset without a bar code carries its code instead.
        QCOMPARE(scanned.size(), ZkTest::Scalar(QStringLiteral("select count(*) from assets")).toInt());
        const QString noBarCode =
            ZkTest::Scalar(QStringLiteral("select min(Code) from assets where coalesce(BarCode, '') = ''")).toString();
        // When every asset has a bar code the query returns an empty string and this check is
        // skipped.
        if (!noBarCode.isEmpty())
            QVERIFY(scanned.contains(QStringLiteral("CODE-128:") + noBarCode));
        // The first asset in code order must scan as its own BarCode value.
        QVERIFY(scanned.contains(QStringLiteral("CODE-128:") +
                                 d.DataSet()->ValueAt(0, d.FieldByName(QStringLiteral("BarCode"))->Index()).toString()));
    }
};

QTEST_MAIN(TstDefaultReports)
#include "tst_defaultreports.moc"
