/*
 * Tests TAssetImporter on workbooks written here with libxlsxwriter: a sheet is read through
 * TWorkbook, AutoMap maps its titles to importer fields, Prepare converts and checks every row,
 * and SaveAll stores the rows. The slots cover conversion of names, numbers and dates, refusals
 * that name the sheet, row and column, leaving out rows with unknown names, opening balances, and
 * the tax and workload fields of assetbook. Two slots also go through the asset list's export and
 * import it again, checking that each asset's book comes back the same. Results are read back
 * through Scalar and AssetBook, and a refused import must leave the ledger as it was.
 */
#include "LedgerFixture.h"
#include "ZkTest.h"
#include "data/Database.h"
#include "data/Exceptions.h"
#include "ledger/AssetBook.h"
#include "ledger/AssetBookFields.h"
#include "ledger/AssetWhere.h"
#include "ledger/MonthClose.h"
#include "ledger/TaxBook.h"
#include "maintenance/AssetImporter.h"
#include "reports/ExportWriters.h"
#include <QTemporaryDir>
#include <xlsxwriter.h>

using namespace Qt::StringLiterals;
using namespace ZkTest;

// The asset import from a workbook the test writes: automatic mapping,
// conversions, names that match nothing, a bad value, and saving.
class TestImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The backend column that the slot reads with QFETCH comes from AddBackendRows.
    void workbookRowsBecomeAssets_data() { AddBackendRows(); }
    void workbookRowsBecomeAssets();
    void badValueNamesSheetRowAndColumn_data();
    void badValueNamesSheetRowAndColumn();
    void rowsWithUnknownNamesCanBeLeftOut();
    void openingBalancesImported_data() { AddBackendRows(); }
    void openingBalancesImported();
    void otherBooksRoundTrip_data();
    void otherBooksRoundTrip();
    void badOtherBookRowsRefused_data() { AddBackendRows(); }
    void badOtherBookRowsRefused();
};

namespace {

// Writes a sheet "资产清单" with the given titles and rows (strings; a cell
// starting with '#' is written as a number, one starting with '@' as a date).
QString writeWorkbook(const QString &path, const QStringList &titles, const QList<QStringList> &rows)
{
    // Row 0 of the sheet holds the titles, so data row r is written to sheet row r + 1, which
    // appears to the user as line r + 2.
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
                // A '#' cell becomes a number cell: "#4999.5" is written as 4999.5.
                worksheet_write_number(ws, lxw_row_t(r + 1), lxw_col_t(c), v.mid(1).toDouble(), nullptr);
            } else if (v.startsWith(u'@')) {
                // An '@' cell is parsed as yyyy-MM-dd and written as a date with the yyyy-mm-dd
                // format, so the sheet holds a date rather than text.
                const QDate d = QDate::fromString(v.mid(1), u"yyyy-MM-dd"_s);
                lxw_datetime dt = {d.year(), d.month(), d.day(), 0, 0, 0};
                worksheet_write_datetime(ws, lxw_row_t(r + 1), lxw_col_t(c), &dt, date);
            } else if (!v.isEmpty()) {
                worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(c), v.toUtf8().constData(), nullptr);
            }
        }
    // A failed close stops the run with qFatal instead of handing back the path of an unwritten
    // file.
    if (workbook_close(wb) != LXW_NO_ERROR)
        qFatal("workbook not written");
    return path;
}

// Reads sheet 0, the only sheet writeWorkbook adds.
TSheetTable readSheet(const QString &path) { return TWorkbook::Open(path)->ReadSheet(0); }

void addClassesAndDepartments()
{
    LedgerFixture::Node(u"catalog"_s, 1, u"01"_s, u"电子设备"_s);
    LedgerFixture::Node(u"catalog"_s, 2, u"02"_s, u"电子设备"_s); // the same name again: the first wins
    LedgerFixture::Node(u"department"_s, 7, u"01"_s, u"财务部"_s);
}

// The tax category of class 02, used both to set it up and in an expected message.
const QString machines = u"飞机、火车、轮船、机器、机械和其他生产设备"_s;

// Classes 01 电子设备, 02 机器设备 and 03 房屋 with their tax categories.
void addTaxClasses()
{
    // Each tuple is an id, a class name and its tax category; the code is the id with a leading 0.
    const QList<std::tuple<int, QString, QString>> classes = {
        {1, u"电子设备"_s, u"电子设备"_s}, {2, u"机器设备"_s, machines}, {3, u"房屋"_s, u"房屋、建筑物"_s}};
    for (const auto &[id, name, category] : classes) {
        LedgerFixture::Node(u"catalog"_s, id, u"0%1"_s.arg(id), name);
        AppDatabase().Execute(u"update catalog set TaxCategory=:T where Id=:Id"_s, {DBParam(u"T"_s, category), DBParam(u"Id"_s, id)});
    }
}

QString text(const RAssetBook &b)
{
    // Puts the assetbook fields these tests check into one string, in three groups of workload,
    // opening balances and tax book, so a mismatch shows them all.
    return u"%1 %2 | %3 %4 %5 | %6 %7 %8"_s.arg(b.WorkTotal.ToText(), b.WorkUnit, b.OpenAccumulated.ToText())
        .arg(b.OpenMonths)
        .arg(b.OpenImpairment.ToText())
        .arg(b.TaxMethodId)
        .arg(b.TaxUseYears)
        .arg(b.TaxOneTime);
}

// Every row of assetbook by the code of its asset, as text.
QMap<QString, QString> booksByCode()
{
    QMap<QString, QString> books;
    for (const RAssetBook &b : AssetBook::ReadAll(AppDatabase()))
        books.insert(Scalar(u"select Code from assets where Id=%1"_s.arg(b.AssetId)).toString(), text(b));
    return books;
}

// The whole asset list as the list window exports it: every visible column under its title.
void exportList(const QString &path)
{
    TAssetsSet list;
    RAssetWhere all;
    ClearWhere(all);
    list.Search(all);
    RExportColumns columns;
    // Only visible fields go out, each under its display label, the titles the import maps back.
    for (const TField *f : list.DataSet()->Fields())
        if (f->Visible())
            columns.append({f->DisplayLabel(), f->Index(), false});
    const TExportTable table(list.DataSet(), columns);
    // The extension picks the writer: a .csv path gives CSV, anything else xlsx.
    if (path.endsWith(u".csv"_s))
        ExportWriters::WriteCsv(table, path);
    else
        ExportWriters::WriteXlsx(table, path);
}

} // namespace

void TestImport::workbookRowsBecomeAssets()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    addClassesAndDepartments();
    // Nine titles the importer knows plus 自编列, which it does not, and a blank row between the two
    // assets.
    const QString path = writeWorkbook(
        ledger.Path() + u"/a.xlsx"_s,
        {u"资产编码"_s, u"资产名称"_s, u"资产分类"_s, u"使用部门"_s, u"折旧法"_s, u"启用日期"_s, u"原值"_s, u"数量"_s, u"折旧年限"_s,
         u"自编列"_s},
        {{u"ZC001"_s, u"台式电脑"_s, u"电子设备"_s, u"财务部"_s, u"直线法"_s, u"@2012-11-21"_s, u"#4999.5"_s, u"#2"_s, u"5"_s, u""_s},
         {}, // a blank row
         {u"#1003"_s, u"打印机"_s, u"办公家具"_s, u"后勤部"_s, u""_s, u"2013/1/5"_s, u"1,200.25"_s, u""_s, u""_s, u""_s}});
    TAssetImporter importer;
    const TSheetTable sheet = readSheet(path);
    const QStringList mapping = importer.AutoMap(sheet.Columns);
    // mapping holds, for each importer field, the sheet title mapped to it or an empty string;
    // nine titles are recognised, so the empty entries number the field count less nine.
    QCOMPARE(mapping.count(QString()), importer.ListFields().size() - 9);
    importer.Prepare(sheet, mapping);
    // Two rows: the blank row is skipped.
    QCOMPARE(importer.Count(), 2);
    QCOMPARE(importer.SheetRow(1), 4);
    // An unknown class and department are noted rather than refused, and the row still counts.
    QCOMPARE(importer.NotedRows(), QStringList{u"第 4 行: 资产分类“办公家具”不存在; 使用部门“后勤部”不存在"_s});
    importer.AssignValue(1, u"CataName"_s, u"电子设备"_s); // a corrected class leaves no note behind
    QCOMPARE(importer.NotedRows(), QStringList{u"第 4 行: 使用部门“后勤部”不存在"_s});
    importer.AssignValue(1, u"CataName"_s, u"办公家具"_s); // and a wrong one again notes it again
    // The department's note stays first and the class note, added again, follows it.
    QCOMPARE(importer.NotedRows(), QStringList{u"第 4 行: 使用部门“后勤部”不存在; 资产分类“办公家具”不存在"_s});
    // Both rows are stored, the one with a note included.
    QCOMPARE(importer.SaveAll(false), 2);

    QCOMPARE(Scalar(u"select count(*) from assets"_s).toInt(), 2);
    QCOMPARE(Scalar(u"select count(*) from assethistory where Kind=1"_s).toInt(), 2); // as if saved one by one
    QCOMPARE(Scalar(u"select count(distinct AssetId) from assethistory h join assets a on a.Id=h.AssetId"_s).toInt(), 2);
    // The history text is the code and the name joined by a space.
    QCOMPARE(Scalar(u"select Details from assethistory where AssetId=(select min(Id) from assets)"_s).toString(), u"ZC001 台式电脑"_s);
    QCOMPARE(Scalar(u"select Details from assethistory where AssetId=(select max(Id) from assets)"_s).toString(), u"1003 打印机"_s);
    QSqlQuery q = AppDatabase().Select(u"select Code, Name, CataId, UseDeptId, MethodId, AccountDate, OriginValue, Qty, UseYears "
                                       "from assets order by Id"_s);
    QVERIFY(NextRow(q));
    QCOMPARE(q.value(0).toString(), u"ZC001"_s);
    QCOMPARE(q.value(2).toInt(), 1);
    QCOMPARE(q.value(3).toInt(), 7);
    // 直线法 is stored as method id 1.
    QCOMPARE(q.value(4).toInt(), 1);
    // The date cell comes back as 2012-11-21.
    QCOMPARE(ZoDate::Parse(q.value(5)).date(), QDate(2012, 11, 21));
    QCOMPARE(TMoney::FromValue(q.value(6)), TMoney::FromDouble(4999.5));
    QCOMPARE(q.value(7).toInt(), 2);
    QCOMPARE(q.value(8).toInt(), 5);
    QVERIFY(NextRow(q));
    QCOMPARE(q.value(0).toString(), u"1003"_s); // a number in a text field, without ".0"
    // The unknown class and department are stored as null ids.
    QVERIFY(q.value(2).isNull());
    QVERIFY(q.value(3).isNull());
    // The text 2013/1/5 is read as a date, and 1,200.25 with its thousands separator as money.
    QCOMPARE(ZoDate::Parse(q.value(5)).date(), QDate(2013, 1, 5));
    QCOMPARE(TMoney::FromValue(q.value(6)), TMoney::FromDouble(1200.25));
}

void TestImport::badValueNamesSheetRowAndColumn_data()
{
    // title is the column of the bad value, value is what the bad rows hold, and reason a part of
    // the expected message.
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("reason");
    QTest::newRow("amount") << u"原值"_s << u"一千元"_s << u"不是有效的金额"_s;
    QTest::newRow("integer") << u"数量"_s << u"2.5"_s << u"不是有效的整数"_s;
    QTest::newRow("date") << u"启用日期"_s << u"2012-13-40"_s << u"不是有效的日期"_s;
    // Values that read as numbers but no ledger keeps.
    QTest::newRow("inf") << u"原值"_s << u"inf"_s << u"不是有效的金额"_s;
    QTest::newRow("nan text") << u"单价"_s << u"nan"_s << u"不是有效的金额"_s; // 单价 is money
    // As a number cell, 1e15 is beyond the largest amount, 999,999,999,999.99.
    QTest::newRow("amount 1e15") << u"原值"_s << u"#1e15"_s << u"超出范围, 最大为 999,999,999,999.99"_s;
    // As text, 1e20 is refused as no amount at all.
    QTest::newRow("amount as text 1e20") << u"原值"_s << u"1e20"_s << u"不是有效的金额"_s;
    QTest::newRow("negative amount") << u"原值"_s << u"-5"_s << u"原值“-5”不能为负数"_s;
    QTest::newRow("negative quantity") << u"数量"_s << u"#-1"_s << u"数量“-1”不能为负数"_s;
    QTest::newRow("negative life") << u"折旧年限"_s << u"-3"_s << u"折旧年限“-3”不能为负数"_s;
    QTest::newRow("rate over 100") << u"残值率"_s << u"#150"_s << u"净残值率“150”超出范围"_s;
    // 600 is more than the 原值 of 500 that every row gets.
    QTest::newRow("residual above cost") << u"残值"_s << u"#600"_s << u"净残值“600”不能大于原值“500”"_s;
    // Opening balances of an asset taken over (原值 500, no residual, no life).
    QTest::newRow("negative opening") << u"期初累计折旧"_s << u"-5"_s << u"不能为负数"_s;
    QTest::newRow("opening beyond cost less residual")
        << u"期初累计折旧"_s << u"#501"_s << u"期初累计折旧 501.00 超过了原值减残值 500.00"_s;
    // With no life given, 13 months exceed 0 years.
    QTest::newRow("months beyond the life") << u"已提月份"_s << u"#13"_s << u"已提月份 13 超过了折旧年限 0 年(0 个月)"_s;
    QTest::newRow("months not whole") << u"已提月份"_s << u"2.5"_s << u"不是整数"_s;
    QTest::newRow("negative opening impairment") << u"期初减值准备"_s << u"#-1"_s << u"期初减值准备 -1.00 不能为负数"_s;
    // Dates: serials and texts outside 1900-01-01 .. 9999-12-31.
    QTest::newRow("serial 1e12") << u"启用日期"_s << u"#1e12"_s << u"不是 1900-01-01 至 9999-12-31 之间的日期"_s;
    QTest::newRow("serial -5") << u"启用日期"_s << u"#-5"_s << u"不是 1900-01-01 至 9999-12-31 之间的日期"_s;
    QTest::newRow("before 1900") << u"启用日期"_s << u"1899-12-31"_s << u"不是 1900-01-01 至 9999-12-31 之间的日期"_s;
}

// Row 3 of a sheet of 资产编码, 资产名称, 原值 500 (unless the title is 原值) and the title.
void TestImport::badValueNamesSheetRowAndColumn()
{
    QFETCH(QString, title);
    QFETCH(QString, value);
    QFETCH(QString, reason);
    TLedger ledger;
    QStringList titles{u"资产编码"_s, u"资产名称"_s, title};
    QList<QStringList> rows{{u"ZC001"_s, u"台式机"_s, u""_s}, {u"ZC002"_s, u"打印机"_s, value}, {u"ZC003"_s, u"扫描仪"_s, value}};
    // Unless 原值 is the column under test, every row gets 原值 500, which the residual and
    // opening-balance cases are measured against.
    if (title != u"原值"_s) {
        titles.append(u"原值"_s);
        for (QStringList &row : rows)
            row.append(u"#500"_s);
    }
    const QString path = writeWorkbook(ledger.Path() + u"/bad.xlsx"_s, titles, rows);
    TAssetImporter importer;
    const TSheetTable sheet = readSheet(path);
    try {
        importer.Prepare(sheet, importer.AutoMap(sheet.Columns));
        QFAIL("the bad value was taken");
    } catch (const EConvertError &e) {
        // Both bad rows are listed, each with its row and column.
        QVERIFY2(e.Message().startsWith(u"工作表“资产清单”中有 2 处错误"_s), qPrintable(e.Message()));
        for (int row : {3, 4})
            QVERIFY2(e.Message().contains(u"第 %1 行“%2”列"_s.arg(row).arg(title)), qPrintable(e.Message()));
        QVERIFY2(e.Message().contains(reason), qPrintable(e.Message()));
    }
    // A refused Prepare leaves the importer with no rows and nothing in the ledger.
    QCOMPARE(importer.Count(), 0);
    QCOMPARE(Scalar(u"select count(*) from assets"_s).toInt(), 0);
}

void TestImport::rowsWithUnknownNamesCanBeLeftOut()
{
    TLedger ledger;
    addClassesAndDepartments();
    const QString path = writeWorkbook(ledger.Path() + u"/u.xlsx"_s, {u"资产编码"_s, u"资产名称"_s, u"资产分类"_s},
                                       {{u"A1"_s, u"甲"_s, u"电子设备"_s}, {u"A2"_s, u"乙"_s, u"无此分类"_s}, {u"A3"_s, u"丙"_s, u""_s}});
    TAssetImporter importer;
    const TSheetTable sheet = readSheet(path);
    importer.Prepare(sheet, importer.AutoMap(sheet.Columns));
    importer.RemoveRows({2});
    // Only one row is stored, and it is A1: the row with the unknown class is not among them.
    QCOMPARE(importer.SaveAll(true), 1);
    QCOMPARE(Scalar(u"select Code from assets"_s).toString(), u"A1"_s);
}

// Old assets taken over at go-live carry 期初累计折旧, 已提月份 and 期初减值准备 into
// assetbook and may be dated before the start period; other assets may not.
void TestImport::openingBalancesImported()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    // P1 is saved and January 2024 closed, so new assets dated in that month are refused without
    // opening balances.
    LedgerFixture::Save(LedgerFixture::Asset(u"P1"_s, 1, QDate(2023, 12, 15), 5, 1000, 0));
    MonthClose::Close({2024, 1});
    const QStringList titles = {u"资产编码"_s, u"资产名称"_s, u"折旧法"_s,       u"启用日期"_s, u"原值"_s,
                                u"残值"_s,     u"折旧年限"_s, u"期初累计折旧"_s, u"已提月份"_s, u"期初减值准备"_s};
    const QString path = writeWorkbook(
        ledger.Path() + u"/open.xlsx"_s, titles,
        {{u"O1"_s, u"厂房"_s, u"直线法"_s, u"@2019-03-10"_s, u"#24000"_s, u"#1200"_s, u"10"_s, u"#10000.55"_s, u"#50"_s, u"2,000"_s},
         {u"N1"_s, u"电脑"_s, u"直线法"_s, u"@2024-03-01"_s, u"#5000"_s, u""_s, u"5"_s, u""_s, u""_s, u""_s}});
    TAssetImporter importer;
    const TSheetTable sheet = readSheet(path);
    const QStringList mapping = importer.AutoMap(sheet.Columns);
    for (const QString &title : {u"期初累计折旧"_s, u"已提月份"_s, u"期初减值准备"_s})
        QVERIFY2(mapping.contains(title), qPrintable(title)); // mapped by their titles
    importer.Prepare(sheet, mapping);
    // The number cell "#50" converts to the integer 50.
    QCOMPARE(importer.Value(0, u"OpenMonths"_s).toInt(), 50);
    QCOMPARE(importer.SaveAll(false), 2);
    // Only O1 gets an assetbook row; N1, with empty opening fields, gets none, and P1 had none.
    QCOMPARE(Scalar(u"select count(*) from assetbook"_s).toInt(), 1);
    const RAssetBook book = AssetBook::Read(AppDatabase(), Scalar(u"select Id from assets where Code='O1'"_s).toInt());
    QCOMPARE(book.OpenAccumulated, TMoney::FromDouble(10000.55));
    QCOMPARE(book.OpenMonths, 50);
    QCOMPARE(book.OpenImpairment, TMoney::FromDouble(2000));

    // The asset list exports them under the import's titles: deleted and imported
    // again from the export, the assets come back with the same balances.
    TAssetsSet list;
    RAssetWhere all;
    ClearWhere(all);
    // Three assets: P1, O1 and N1.
    QCOMPARE(list.Search(all), 3);
    RExportColumns columns;
    for (const TField *f : list.DataSet()->Fields())
        if (f->Visible())
            columns.append({f->DisplayLabel(), f->Index(), false});
    QList<int> taken; // O1 and N1; P1 stays, it is in the closed January's books
    for (int r = 0; r < list.DataSet()->RecordCount(); ++r)
        if (list.DataSet()->ValueAt(r, list.CodeFld->Index()).toString() != u"P1"_s)
            taken.append(r);
    const QString exported = ledger.Path() + u"/export.xlsx"_s;
    // Only the rows in taken are written, so P1 stays out of the export.
    ExportWriters::WriteXlsx(TExportTable(list.DataSet(), columns, taken), exported);
    for (const QString &code : {u"O1"_s, u"N1"_s})
        QVERIFY(TAssetsSet::PurgeAsset(Scalar(u"select Id from assets where Code='%1'"_s.arg(code)).toInt()));
    QCOMPARE(Scalar(u"select count(*) from assetbook"_s).toInt(), 0);
    TAssetImporter back;
    const TSheetTable round = readSheet(exported);
    back.Prepare(round, back.AutoMap(round.Columns));
    QCOMPARE(back.SaveAll(false), 2);
    RAssetBook again = AssetBook::Read(AppDatabase(), Scalar(u"select Id from assets where Code='O1'"_s).toInt());
    // The new id differs, so it is copied over before the whole book is compared.
    again.AssetId = book.AssetId;
    QVERIFY(again == book);
    QCOMPARE(Scalar(u"select count(*) from assetbook"_s).toInt(), 1);

    // Without opening balances a date in the closed January is refused, and nothing of the sheet is stored.
    const QString closed =
        writeWorkbook(ledger.Path() + u"/closed.xlsx"_s, titles,
                      {{u"O2"_s, u"仓库"_s, u"直线法"_s, u"@2018-05-01"_s, u"#9000"_s, u""_s, u"10"_s, u"#100"_s, u"#12"_s, u""_s},
                       {u"N2"_s, u"打印机"_s, u"直线法"_s, u"@2024-01-10"_s, u"#900"_s, u""_s, u"5"_s, u""_s, u""_s, u""_s}});
    TAssetImporter refused;
    const TSheetTable closedSheet = readSheet(closed);
    // Prepare takes the sheet; the closed month is caught only by SaveAll.
    refused.Prepare(closedSheet, refused.AutoMap(closedSheet.Columns));
    try {
        refused.SaveAll(false);
        QFAIL("a date in a closed month was taken");
    } catch (const EZoError &e) {
        // N2, dated 2024-01-10 with no opening balances, falls in the closed January; O2, with
        // them, is dated 2018.
        QVERIFY2(e.Message().contains(u"2024年1月已结账"_s), qPrintable(e.Message()));
    }
    // Still three assets and one assetbook row: O2 was not stored either.
    QCOMPARE(Scalar(u"select count(*) from assets"_s).toInt(), 3);
    QCOMPARE(Scalar(u"select count(*) from assetbook"_s).toInt(), 1);
}

void TestImport::otherBooksRoundTrip_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("format");
    // One row per back end and format, named like backend/xlsx.
    for (const QString &backend : Backends())
        for (const QString &format : {u"xlsx"_s, u"csv"_s})
            QTest::newRow(qPrintable(backend + u'/' + format)) << backend << format;
}

// The data of the other books goes out with the asset list and comes back in
// through the import: exported from one ledger and imported into an empty one,
// every asset has the same row of assetbook.
void TestImport::otherBooksRoundTrip()
{
    QFETCH(QString, backend);
    QFETCH(QString, format);
    // The temporary folder outlives the first ledger, which ends with the block, so its export can
    // be read into the second, empty one.
    QTemporaryDir dir;
    const QString exported = dir.filePath(u"assets."_s + format);
    QMap<QString, QString> before;
    {
        TLedger ledger(backend);
        addTaxClasses();
        TDatabase &db = AppDatabase();
        const auto add = [](const QString &code, int cata, QDate start, double origin, double end) {
            RAsset a = LedgerFixture::Asset(code, 1, start, 10, origin, end);
            a.CataId = cata;
            return LedgerFixture::Save(a);
        };
        const auto tax = [&db](int id, int method, int years, bool oneTime) {
            RAssetBook b = AssetBook::Read(db, id);
            b.TaxMethodId = method, b.TaxUseYears = years, b.TaxOneTime = oneTime;
            TaxBook::Save(db, b);
        };
        // 工作量法 with its total and unit.
        const int work = LedgerFixture::WorkAsset(u"W1"_s, QDate(2024, 3, 10), 300000, 15000, 200000.5);
        // W1 moves to class 2, which has a tax category.
        db.Execute(u"update assets set CataId=2 where Id=:Id"_s, {DBParam(u"Id"_s, work)});
        // Taken over part depreciated.
        RAssetBook open = AssetBook::Read(db, add(u"O1"_s, 3, QDate(2019, 3, 10), 24000, 1200));
        open.OpenAccumulated = LedgerFixture::Yuan(10000.55), open.OpenMonths = 50, open.OpenImpairment = LedgerFixture::Yuan(2000);
        AssetBook::Write(db, open);
        // 年数总和法 over a shortened life (6 of the category's 10 years), 双倍余额递减法, deducted at once.
        tax(add(u"S1"_s, 2, QDate(2024, 5, 1), 120000, 6000), Depreciation::SumOfYearsDigits, 6, false);
        tax(add(u"D1"_s, 1, QDate(2024, 6, 1), 30000, 1500), Depreciation::DoubleDeclining, 0, false);
        // T1 takes the one-time deduction, with no tax method and no life.
        tax(add(u"T1"_s, 1, QDate(2024, 12, 15), 12000, 600), 0, 0, true);
        add(u"P1"_s, 1, QDate(2024, 1, 1), 5000, 250);                     // no row: the defaults
        db.Execute(u"update assets set EndValueRate=5 where Code='P1'"_s); // the CSV writes "5%"
        before = booksByCode();
        // Five books: W1, O1, S1, D1 and T1; P1 has none.
        QCOMPARE(before.size(), 5);
        exportList(exported);
    }
    TLedger ledger(backend);
    addTaxClasses();
    TAssetImporter importer;
    const TSheetTable sheet = readSheet(exported);
    const QStringList mapping = importer.AutoMap(sheet.Columns);
    // Every assetbook column title must be among the mapped titles.
    for (const auto &[field, title] : AssetBookFields::Columns())
        QVERIFY2(mapping.contains(title), qPrintable(title)); // the export's titles are the import's
    importer.Prepare(sheet, mapping);
    // Six assets come back: the five with books and P1.
    QCOMPARE(importer.SaveAll(false), 6);
    const QMap<QString, QString> after = booksByCode();
    QCOMPARE(after.keys(), before.keys());
    for (const QString &code : before.keys())
        QCOMPARE(code + u": "_s + after[code], code + u": "_s + before[code]);
    // The rate 5, written as "5%" in the CSV, reads back as 5.
    QCOMPARE(Scalar(u"select EndValueRate from assets where Code='P1'"_s).toInt(), 5);
}

// Rows that break a rule of the other books, each in a sheet of its own
// beside a good row: the sheet is refused naming the row, the column and the
// reason, and the ledger keeps what it held. The import checks as the card does.
void TestImport::badOtherBookRowsRefused()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    addTaxClasses();
    // K1 is held before any sheet; every refused sheet must leave it and its book as they are.
    const int kept = LedgerFixture::WorkAsset(u"K1"_s, QDate(2024, 1, 10), 1000, 0, 500);
    const QMap<QString, QString> held = booksByCode();
    // A QMap keeps its keys sorted, so keys() and values() come in matching order, which the good
    // sheet below depends on.
    const QMap<QString, QString> good = {{u"资产编码"_s, u"G1"_s},   {u"资产名称"_s, u"电脑"_s},        {u"资产分类"_s, u"电子设备"_s},
                                         {u"折旧法"_s, u"直线法"_s}, {u"启用日期"_s, u"@2024-03-10"_s}, {u"原值"_s, u"#12000"_s},
                                         {u"残值"_s, u"#600"_s},     {u"折旧年限"_s, u"#5"_s}};
    struct RCase {
        const char *name;
        QMap<QString, QString> bad; // the row's values beside those of the good row
        QString column, reason;
    };
    const QString oneTimeTitle = u"一次性税前扣除"_s, yearsTitle = u"税法折旧年限"_s, methodTitle = u"税法折旧方法"_s;
    // Each case gives the values that differ in the bad row, the column the refusal must name and
    // a part of its reason.
    const QList<RCase> cases = {
        {"life below 60 % of the minimum",
         {{u"资产分类"_s, u"机器设备"_s}, {yearsTitle, u"#5"_s}},
         yearsTitle,
         u"税法折旧年限 5 年低于“%1”最低折旧年限 10 年的 60%"_s.arg(machines)},
        {"life beyond 100 years", {{yearsTitle, u"101"_s}}, yearsTitle, u"税法折旧年限必须是 0 到 100 之间的整数"_s},
        {"life not whole", {{yearsTitle, u"2.5"_s}}, yearsTitle, u"税法折旧年限“2.5”不是整数"_s},
        {"method of no tax book",
         {{methodTitle, u"工作量法"_s}},
         methodTitle,
         u"税法折旧方法只能是年限平均法、年数总和法、双倍余额递减法, 没有“工作量法”"_s},
        {"one-time building", {{u"资产分类"_s, u"房屋"_s}, {oneTimeTitle, u"是"_s}}, oneTimeTitle, u"房屋、建筑物不能一次性税前扣除"_s},
        {"one-time above 5 million", {{u"原值"_s, u"5000000.01"_s}, {oneTimeTitle, u"是"_s}}, oneTimeTitle, u"超过 500 万元"_s},
        {"one-time before 2018",
         {{u"启用日期"_s, u"2017-12-31"_s}, {oneTimeTitle, u"是"_s}},
         oneTimeTitle,
         u"启用日期 2017-12-31 不在 2018-01-01 至 2027-12-31 之间"_s},
        {"one-time after 2027",
         {{u"启用日期"_s, u"2028-01-01"_s}, {oneTimeTitle, u"是"_s}},
         oneTimeTitle,
         u"启用日期 2028-01-01 不在 2018-01-01 至 2027-12-31 之间"_s},
        {"one-time with a method",
         {{methodTitle, u"双倍余额递减法"_s}, {oneTimeTitle, u"是"_s}},
         oneTimeTitle,
         u"不再按税法折旧方法和年限计提"_s},
        {"one-time neither yes nor no", {{oneTimeTitle, u"也许"_s}}, oneTimeTitle, u"只能填“是”或“否”, 不能是“也许”"_s},
        {"工作量法 without a total", {{u"折旧法"_s, u"工作量法"_s}}, u"总工作量"_s, u"工作量法的资产必须填写总工作量"_s},
        {"negative total", {{u"总工作量"_s, u"#-5"_s}}, u"总工作量"_s, u"总工作量不能为负数"_s},
        {"total not a number", {{u"总工作量"_s, u"很多"_s}}, u"总工作量"_s, u"“很多”不是有效的数字"_s},
        {"unit too long", {{u"工作量单位"_s, QString(21, u'米')}}, u"工作量单位"_s, u"超过了 20 个字"_s},
    };
    for (const RCase &c : cases) {
        // The titles are the good row's, with any title found only in the bad case appended; the
        // good row leaves that cell blank.
        QStringList titles = good.keys();
        for (const QString &title : c.bad.keys())
            if (!titles.contains(title))
                titles.append(title);
        QList<QStringList> rows(2);
        for (const QString &title : titles) {
            rows[0].append(good.value(title));
            // The bad row takes the case's value where there is one and the good row's otherwise.
            rows[1].append(c.bad.value(title, good.value(title)));
        }
        // The bad row gets code B1 so it does not repeat G1.
        rows[1][titles.indexOf(u"资产编码"_s)] = u"B1"_s;
        // Every case overwrites the same bad.xlsx.
        const QString path = writeWorkbook(ledger.Path() + u"/bad.xlsx"_s, titles, rows);
        TAssetImporter importer;
        const TSheetTable sheet = readSheet(path);
        try {
            importer.Prepare(sheet, importer.AutoMap(sheet.Columns));
            QFAIL(c.name);
        } catch (const EConvertError &e) {
            const QString expected = u"第 3 行“%1”列"_s.arg(c.column);
            QVERIFY2(e.Message().startsWith(u"工作表“资产清单”中有 1 处错误"_s),
                     qPrintable(QString::fromUtf8(c.name) + u": "_s + e.Message()));
            QVERIFY2(e.Message().contains(expected) && e.Message().contains(c.reason),
                     qPrintable(QString::fromUtf8(c.name) + u": "_s + e.Message()));
        }
        // A refused sheet leaves the importer with no rows.
        QCOMPARE(importer.Count(), 0);
    }
    // A row changed after it was read is checked again when the import is saved: nothing is stored.
    const QString path = writeWorkbook(ledger.Path() + u"/good.xlsx"_s, good.keys(), {good.values()});
    TAssetImporter importer;
    const TSheetTable sheet = readSheet(path);
    importer.Prepare(sheet, importer.AutoMap(sheet.Columns));
    // The one-time deduction and a 2016 date are set after Prepare; SaveAll checks the row again
    // and refuses that date.
    importer.AssignValue(0, u"TaxOneTime"_s, u"是"_s);
    importer.AssignValue(0, u"AccountDate"_s, u"2016-06-01"_s);
    try {
        importer.SaveAll(false);
        QFAIL("a one-time deduction of 2016 was stored");
    } catch (const EZoError &e) {
        QVERIFY2(e.Message().contains(u"资产 G1 电脑 的“一次性税前扣除”不正确: 启用日期 2016-06-01 不在"_s), qPrintable(e.Message()));
    }
    // Only K1 remains, and every book is as it was held before.
    QCOMPARE(Scalar(u"select count(*) from assets"_s).toInt(), 1);
    QCOMPARE(Scalar(u"select Id from assets"_s).toInt(), kept);
    QCOMPARE(booksByCode(), held);
}

// Runs the slots without a GUI application; the moc include supplies the Q_OBJECT code for a class
// declared in this source file.
QTEST_GUILESS_MAIN(TestImport)
#include "tst_import.moc"
