#include "LedgerFixture.h"
#include "ZkTest.h"
#include "data/Database.h"
#include "data/Exceptions.h"
#include "maintenance/AssetImporter.h"
#include <QTemporaryDir>
#include <xlsxwriter.h>

using namespace Qt::StringLiterals;
using namespace ZkTest;

// The asset import from a workbook the test writes: automatic mapping,
// conversions, names that match nothing, a bad value, and saving.
class TestImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void workbookRowsBecomeAssets_data() { AddBackendRows(); }
    void workbookRowsBecomeAssets();
    void badValueNamesSheetRowAndColumn_data();
    void badValueNamesSheetRowAndColumn();
    void rowsWithUnknownNamesCanBeLeftOut();
};

namespace {

// Writes a sheet "资产清单" with the given titles and rows (strings; a cell
// starting with '#' is written as a number, one starting with '@' as a date).
QString writeWorkbook(const QString &path, const QStringList &titles, const QList<QStringList> &rows)
{
    lxw_workbook *wb = workbook_new(path.toUtf8().constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "资产清单");
    lxw_format *date = workbook_add_format(wb);
    format_set_num_format(date, "yyyy-mm-dd");
    for (int c = 0; c < titles.size(); ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), titles[c].toUtf8().constData(), nullptr);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            const QString v = rows[r][c];
            if (v.startsWith(u'#')) {
                worksheet_write_number(ws, lxw_row_t(r + 1), lxw_col_t(c), v.mid(1).toDouble(), nullptr);
            } else if (v.startsWith(u'@')) {
                const QDate d = QDate::fromString(v.mid(1), u"yyyy-MM-dd"_s);
                lxw_datetime dt = {d.year(), d.month(), d.day(), 0, 0, 0};
                worksheet_write_datetime(ws, lxw_row_t(r + 1), lxw_col_t(c), &dt, date);
            } else if (!v.isEmpty()) {
                worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(c), v.toUtf8().constData(), nullptr);
            }
        }
    if (workbook_close(wb) != LXW_NO_ERROR)
        qFatal("workbook not written");
    return path;
}

TSheetTable readSheet(const QString &path)
{
    return TWorkbook::Open(path)->ReadSheet(0);
}

void addClassesAndDepartments()
{
    LedgerFixture::Node(u"catalog"_s, 1, u"01"_s, u"电子设备"_s);
    LedgerFixture::Node(u"catalog"_s, 2, u"02"_s, u"电子设备"_s); // the same name again: the first wins
    LedgerFixture::Node(u"department"_s, 7, u"01"_s, u"财务部"_s);
}

} // namespace

void TestImport::workbookRowsBecomeAssets()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    addClassesAndDepartments();
    const QString path = writeWorkbook(ledger.Path() + u"/a.xlsx"_s,
        {u"资产编码"_s, u"资产名称"_s, u"资产分类"_s, u"使用部门"_s, u"折旧法"_s, u"启用日期"_s, u"原值"_s, u"数量"_s, u"折旧年限"_s, u"自编列"_s},
        {{u"ZC001"_s, u"台式电脑"_s, u"电子设备"_s, u"财务部"_s, u"直线法"_s, u"@2012-11-21"_s, u"#4999.5"_s, u"#2"_s, u"5"_s, u""_s},
         {},                                                                 // a blank row
         {u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"x"_s}, // only an unmapped column: an empty asset
         {u"#1003"_s, u"打印机"_s, u"办公家具"_s, u"后勤部"_s, u""_s, u"2013/1/5"_s, u"1,200.25"_s, u""_s, u""_s, u""_s}});
    TAssetImporter importer;
    const TSheetTable sheet = readSheet(path);
    const QStringList mapping = importer.AutoMap(sheet.Columns);
    QCOMPARE(mapping.count(QString()), importer.ListFields().size() - 9);
    importer.Prepare(sheet, mapping);
    QCOMPARE(importer.Count(), 3);
    QCOMPARE(importer.SheetRow(2), 5);
    QCOMPARE(importer.NotedRows(), QStringList{u"第 5 行: 资产分类“办公家具”不存在; 使用部门“后勤部”不存在"_s});
    QCOMPARE(importer.SaveAll(false), 3);

    QCOMPARE(Scalar(u"select count(*) from assets"_s).toInt(), 3);
    QCOMPARE(Scalar(u"select count(*) from assethistory where Kind=1"_s).toInt(), 3); // as if saved one by one
    QCOMPARE(Scalar(u"select count(distinct AssetId) from assethistory h join assets a on a.Id=h.AssetId"_s).toInt(), 3);
    QCOMPARE(Scalar(u"select Details from assethistory where AssetId=(select min(Id) from assets)"_s).toString(), u"ZC001 台式电脑"_s);
    QCOMPARE(Scalar(u"select Details from assethistory where AssetId=(select max(Id) from assets)"_s).toString(), u"1003 打印机"_s);
    QSqlQuery q = AppDatabase().Select(u"select Code, Name, CataId, UseDeptId, MethodId, AccountDate, OriginValue, Qty, UseYears "
                                       "from assets order by Id"_s);
    QVERIFY(NextRow(q));
    QCOMPARE(q.value(0).toString(), u"ZC001"_s);
    QCOMPARE(q.value(2).toInt(), 1);
    QCOMPARE(q.value(3).toInt(), 7);
    QCOMPARE(q.value(4).toInt(), 1);
    QCOMPARE(ZoDate::Parse(q.value(5)).date(), QDate(2012, 11, 21));
    QCOMPARE(Money::FromVariant(q.value(6)), Money::FromDouble(4999.5));
    QCOMPARE(q.value(7).toInt(), 2);
    QCOMPARE(q.value(8).toInt(), 5);
    QVERIFY(NextRow(q));
    QCOMPARE(q.value(0).toString(), u"ZC0001"_s); // a row without a code is numbered
    QVERIFY(NextRow(q));
    QCOMPARE(q.value(0).toString(), u"1003"_s); // a number in a text field, without ".0"
    QVERIFY(q.value(2).isNull());
    QVERIFY(q.value(3).isNull());
    QCOMPARE(ZoDate::Parse(q.value(5)).date(), QDate(2013, 1, 5));
    QCOMPARE(Money::FromVariant(q.value(6)), Money::FromDouble(1200.25));
}

void TestImport::badValueNamesSheetRowAndColumn_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("reason");
    QTest::newRow("amount") << u"原值"_s << u"一千元"_s << u"不是有效的金额"_s;
    QTest::newRow("integer") << u"数量"_s << u"2.5"_s << u"不是有效的整数"_s;
    QTest::newRow("date") << u"启用日期"_s << u"2012-13-40"_s << u"不是有效的日期"_s;
}

void TestImport::badValueNamesSheetRowAndColumn()
{
    QFETCH(QString, title);
    QFETCH(QString, value);
    QFETCH(QString, reason);
    TLedger ledger;
    const QString path = writeWorkbook(ledger.Path() + u"/bad.xlsx"_s, {u"资产编码"_s, title},
                                       {{u"ZC001"_s, u""_s}, {u"ZC002"_s, value}});
    TAssetImporter importer;
    const TSheetTable sheet = readSheet(path);
    try {
        importer.Prepare(sheet, importer.AutoMap(sheet.Columns));
        QFAIL("the bad value was taken");
    } catch (const EConvertError &e) {
        const QString expected = u"工作表“资产清单”第 3 行“%1”列的值“%2”"_s.arg(title, value);
        QVERIFY2(e.Message().contains(expected) && e.Message().contains(reason), qPrintable(e.Message()));
    }
    QCOMPARE(importer.Count(), 0);
    QCOMPARE(Scalar(u"select count(*) from assets"_s).toInt(), 0);
}

void TestImport::rowsWithUnknownNamesCanBeLeftOut()
{
    TLedger ledger;
    addClassesAndDepartments();
    const QString path = writeWorkbook(ledger.Path() + u"/u.xlsx"_s, {u"资产编码"_s, u"资产分类"_s},
                                       {{u"A1"_s, u"电子设备"_s}, {u"A2"_s, u"无此分类"_s}, {u"A3"_s, u""_s}});
    TAssetImporter importer;
    const TSheetTable sheet = readSheet(path);
    importer.Prepare(sheet, importer.AutoMap(sheet.Columns));
    importer.RemoveRows({2});
    QCOMPARE(importer.SaveAll(true), 1);
    QCOMPARE(Scalar(u"select Code from assets"_s).toString(), u"A1"_s);
}

QTEST_GUILESS_MAIN(TestImport)
#include "tst_import.moc"
