/*
 * Checks that TWorkbook turns xlsx, xls and csv files into TSheetTable values: column titles from
 * the first non-empty row, data rows with their 1-based sheet row numbers, and cells typed as
 * strings, doubles, bools, dates or nulls. The xlsx inputs are written on the fly with
 * libxlsxwriter into a temporary directory shared by all tests. The csv input is written as raw
 * bytes in three encodings, and the xls input is a checked-in sample. Other tests call the
 * WorkbookParts helpers for date serials, number formats and cell references, and drive
 * TXmlScanner over small fragments through scanned(). Errors are checked as EZoError messages that
 * must name the offending file.
 */
#include "ZkTest.h"
#include "app/Gbk.h"
#include "data/Exceptions.h"
#include "maintenance/Workbook.h"
#include "maintenance/XmlScanner.h"
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

// Readers of the three source formats, on files the test writes itself.
class TestWorkbook : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void xlsxCellKindsSheetsAndMergedCells();
    void xlsxInlineTextAndDateTimes();
    void csvInEitherEncoding_data();
    void csvInEitherEncoding();
    void xlsCheckedInSample();
    void unreadableFilesAreNamed_data();
    void unreadableFilesAreNamed();
    void serialDatesAndDateFormats();
    void xmlScannerReadsWhatSheetsHold_data();
    void xmlScannerReadsWhatSheetsHold();

private:
    // Holds every file the tests write. The csv test reuses one file name for each encoding row
    // and truncates it each time.
    QTemporaryDir m_dir;
};

void TestWorkbook::xlsxCellKindsSheetsAndMergedCells()
{
    const QString path = m_dir.filePath(u"kinds.xlsx"_s);
    lxw_workbook *wb = workbook_new(path.toUtf8().constData());
    // The first sheet holds only a note, so the table under test is read with ReadSheet(1), not
    // index 0.
    lxw_worksheet *first = workbook_add_worksheet(wb, "说明");
    worksheet_write_string(first, 0, 0, "这一页不是数据", nullptr);
    lxw_worksheet *ws = workbook_add_worksheet(wb, "资产清单");
    lxw_format *date = workbook_add_format(wb);
    format_set_num_format(date, "yyyy-mm-dd");
    const char *titles[] = {"资产编码", "数量", "启用日期", "在用", "部门", "备注"};
    for (int c = 0; c < 6; ++c)
        worksheet_write_string(ws, 1, c, titles[c], nullptr); // a blank first row above the titles
    worksheet_write_string(ws, 2, 0, "ZC001", nullptr);
    worksheet_write_number(ws, 2, 1, 3, nullptr);
    lxw_datetime when = {2012, 11, 21, 0, 0, 0};
    worksheet_write_datetime(ws, 2, 2, &when, date);
    worksheet_write_boolean(ws, 2, 3, 1, nullptr);
    // Merges E3:E4 (0-based rows 2 and 3, column 4), so one value covers both data rows.
    worksheet_merge_range(ws, 2, 4, 3, 4, "财务部", nullptr);
    worksheet_write_string(ws, 3, 0, "ZC002", nullptr);
    worksheet_write_string(ws, 3, 1, "12", nullptr);    // a number stored as text
    worksheet_write_string(ws, 5, 0, "ZC003", nullptr); // row 5 (0-based 4) left empty
    QCOMPARE(workbook_close(wb), LXW_NO_ERROR);

    auto book = TWorkbook::Open(path);
    QCOMPARE(book->SheetNames(), (QStringList{u"说明"_s, u"资产清单"_s}));
    const TSheetTable t = book->ReadSheet(1);
    QCOMPARE(t.Name, u"资产清单"_s);
    QCOMPARE(t.Columns, (QStringList{u"资产编码"_s, u"数量"_s, u"启用日期"_s, u"在用"_s, u"部门"_s, u"备注"_s}));
    QCOMPARE(t.Rows.size(), 3);
    // Row numbers are 1-based sheet rows: the titles are in row 2 and the data in rows 3, 4 and 6.
    // The empty row 5 is left out instead of being returned as an empty row.
    QCOMPARE(t.RowNumbers, (QList<int>{3, 4, 6}));
    QCOMPARE(t.Rows[0][0], QVariant(u"ZC001"_s));
    // A plain number comes back as a double even when it is whole.
    QCOMPARE(t.Rows[0][1], QVariant(3.0));
    // The yyyy-mm-dd format marks the stored serial as a date, and because it has no time part it
    // reads as a QDate.
    QCOMPARE(t.Rows[0][2], QVariant(QDate(2012, 11, 21)));
    QCOMPARE(t.Rows[0][3], QVariant(true));
    QCOMPARE(t.Rows[0][4], QVariant(u"财务部"_s));
    QCOMPARE(t.Rows[1][4], QVariant(u"财务部"_s)); // the merged area covers both rows
    // Text that looks numeric is kept as text, not converted.
    QCOMPARE(t.Rows[1][1], QVariant(u"12"_s));
    // ZC003's row has no cell in column F, and that cell reads as a null QVariant, not an empty
    // string.
    QVERIFY(t.Rows[2][5].isNull());
}

// A sheet written as it streams (inline strings rather than shared ones),
// with text that needs its entities replaced and dates with and without a time.
void TestWorkbook::xlsxInlineTextAndDateTimes()
{
    const QString path = m_dir.filePath(u"inline.xlsx"_s);
    // The zero-initialised options keep every default except constant_memory, which makes
    // libxlsxwriter write inline strings instead of a shared-string table.
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *wb = workbook_new_opt(path.toUtf8().constData(), &options);
    lxw_worksheet *ws = workbook_add_worksheet(wb, "清单");
    lxw_format *date = workbook_add_format(wb);
    format_set_num_format(date, "yyyy-mm-dd hh:mm");
    const char *titles[] = {"名称", "原值", "启用日期", "盘点时间"};
    for (int c = 0; c < 4; ++c)
        worksheet_write_string(ws, 0, c, titles[c], nullptr);
    // The ampersand, angle brackets and quotes are stored as entities in the file and must come
    // back exactly as written.
    worksheet_write_string(ws, 1, 0, "A&B <打印机> \"甲\"", nullptr);
    worksheet_write_number(ws, 1, 1, 1234.25, nullptr);
    lxw_datetime day = {2012, 11, 21, 0, 0, 0};
    worksheet_write_datetime(ws, 1, 2, &day, date);
    lxw_datetime noon = {2012, 11, 21, 12, 30, 0};
    worksheet_write_datetime(ws, 1, 3, &noon, date);
    QCOMPARE(workbook_close(wb), LXW_NO_ERROR);

    const TSheetTable t = TWorkbook::Open(path)->ReadSheet(0);
    QCOMPARE(t.Columns, (QStringList{u"名称"_s, u"原值"_s, u"启用日期"_s, u"盘点时间"_s}));
    QCOMPARE(t.Rows.size(), 1);
    QCOMPARE(t.Rows[0][0], QVariant(u"A&B <打印机> \"甲\""_s));
    QCOMPARE(t.Rows[0][1], QVariant(1234.25));
    QCOMPARE(t.Rows[0][2], QVariant(QDate(2012, 11, 21)));
    // The same format on a value with 12:30 yields a QDateTime, while the midnight value beside it
    // yields a QDate.
    QCOMPARE(t.Rows[0][3], QVariant(QDateTime(QDate(2012, 11, 21), QTime(12, 30))));
}

void TestWorkbook::csvInEitherEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Quoted fields hold a comma and doubled quotes. The third line has only empty fields, and the
    // last line ends with LF instead of CRLF.
    const QString text = u"资产编码,资产名称,备注\r\nZC001,\"台式电脑, 联想\",\"说 \"\"好\"\"\"\r\n,,\r\nZC002,打印机,\n"_s;
    QTest::newRow("utf-8") << text.toUtf8();
    // EF BB BF is the UTF-8 byte-order mark, which must not leak into the first title.
    QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QTest::newRow("gbk") << Gbk::Encode(text);
}

void TestWorkbook::csvInEitherEncoding()
{
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath(u"资产.csv"_s);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    auto book = TWorkbook::Open(path);
    // The only sheet takes its name from the file's base name, without .csv.
    QCOMPARE(book->SheetNames(), QStringList{u"资产"_s});
    const TSheetTable t = book->ReadSheet(0);
    QCOMPARE(t.Columns, (QStringList{u"资产编码"_s, u"资产名称"_s, u"备注"_s}));
    // The three rows are ZC001, the line of empty fields, which is kept, and ZC002; the trailing
    // newline adds no row.
    QCOMPARE(t.Rows.size(), 3);
    QCOMPARE(t.Rows[0][1], QVariant(u"台式电脑, 联想"_s));
    QCOMPARE(t.Rows[0][2], QVariant(u"说 \"好\""_s));
    QCOMPARE(t.Rows[2][1], QVariant(u"打印机"_s));
}

void TestWorkbook::xlsCheckedInSample()
{
    // ZK_TEST_DATA is a string literal joined to the file name at compile time.
    auto book = TWorkbook::Open(QStringLiteral(ZK_TEST_DATA "/assets-sample.xls"));
    QCOMPARE(book->SheetNames(), QStringList{u"资产清单"_s});
    const TSheetTable t = book->ReadSheet(0);
    QCOMPARE(t.Columns, (QStringList{u"资产编码"_s, u"资产名称"_s, u"原值"_s}));
    QCOMPARE(t.Rows.size(), 2);
    QCOMPARE(t.Rows[0][0], QVariant(u"XLS001"_s));
    QCOMPARE(t.Rows[0][1], QVariant(u"复印机"_s));
    QCOMPARE(t.Rows[0][2], QVariant(12500.5));
    QCOMPARE(t.Rows[1][2], QVariant(800.0));
}

void TestWorkbook::unreadableFilesAreNamed_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    // An empty byte array means no file is written, so the path does not exist.
    QTest::newRow("missing") << u"nothing.xlsx"_s << QByteArray() << u"不存在"_s;
    QTest::newRow("text as xlsx") << u"text.xlsx"_s << QByteArray("not a zip") << u"不是 xlsx"_s;
    QTest::newRow("text as xls") << u"text.xls"_s << QByteArray("not a workbook") << u"不是 xls"_s;
    // An extension the reader does not handle must also be refused with a message that names the
    // path.
    QTest::newRow("other kind") << u"notes.doc"_s << QByteArray("x") << u"只支持"_s;
}

void TestWorkbook::unreadableFilesAreNamed()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    const QString path = m_dir.filePath(name);
    if (!bytes.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    try {
        // Either Open or ReadSheet may throw; the test only needs an EZoError from one of them.
        TWorkbook::Open(path)->ReadSheet(0);
        QFAIL("no error");
    } catch (const EZoError &e) {
        // Each message must name the path as well as the reason phrase for its row.
        QVERIFY2(e.Message().contains(expected) && e.Message().contains(path), qPrintable(e.Message()));
    }
}

void TestWorkbook::serialDatesAndDateFormats()
{
    using namespace WorkbookParts;
    // Serials count days in the 1900 system: 41234 is 2012-11-21, and 1 is 1900-01-01.
    QCOMPARE(FromSerial(41234), QDateTime(QDate(2012, 11, 21), QTime(0, 0)));
    QCOMPARE(FromSerial(1), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    // The fraction .5 is half a day, so the time is noon.
    QCOMPARE(FromSerial(41234.5), QDateTime(QDate(2012, 11, 21), QTime(12, 0)));
    // With the 1904 flag set, serial 0 is the first day of 1904.
    QCOMPARE(FromSerial(0, true), QDateTime(QDate(1904, 1, 1), QTime(0, 0)));
    // 14 is a built-in date format id and is recognised with no format string.
    QVERIFY(IsDateFormat(14, {}));
    // For the custom ids 164 and 165, the format string decides. Year, month and day codes make a
    // date, while a number pattern with quoted literal text, or a [Red] colour section, does not.
    QVERIFY(IsDateFormat(164, u"yyyy\"年\"m\"月\"d\"日\""_s));
    QVERIFY(!IsDateFormat(164, u"#,##0.00\"元\""_s));
    QVERIFY(!IsDateFormat(165, u"[Red]0.00"_s));
    // Column letters count in base 26 with A as 1, so AB is 1×26+2 = 28, returned 0-based as 27;
    // the row digits do not count.
    QCOMPARE(ColumnOfReference(u"AB12"), 27);
}

QTEST_GUILESS_MAIN(TestWorkbook)
// Tokens as "<name r>" (the attribute r when present), "</name>", "text", or "!" for an error.
static QString scanned(const QByteArray &xml)
{
    TXmlScanner scanner(xml);
    QStringList out;
    // The loop stops at Finished. An Error token is recorded as "!" and also ends the loop, so
    // nothing after the first error appears.
    for (auto token = scanner.Next(); token != TXmlScanner::Finished; token = scanner.Next()) {
        // Name() is read for every token before its kind is checked, but only start and end tags
        // use it.
        const QString name = QString::fromUtf8(scanner.Name());
        if (token == TXmlScanner::Error) {
            out.append(u"!"_s);
            break;
        }
        if (token == TXmlScanner::StartElement) {
            // A null Attribute result means r is absent, which selects the bare "<name>" form.
            const QString r = scanner.Attribute("r");
            out.append(r.isNull() ? u"<%1>"_s.arg(name) : u"<%1 %2>"_s.arg(name, r));
        } else if (token == TXmlScanner::EndElement) {
            out.append(u"</%1>"_s.arg(name));
        } else {
            // Any other token is text and is appended as the scanner decoded it.
            out.append(scanner.Text());
        }
    }
    return out.join(u' ');
}

void TestWorkbook::xmlScannerReadsWhatSheetsHold_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("tokens");
    // Named entities and decimal and hex character references are decoded in both text and
    // attribute values, while an unknown entity passes through unchanged.
    QTest::newRow("entities and references") << QByteArray("<t r=\"x&amp;y\">A&lt;B&#x4E2D;&#25991;&gt;&quot;&apos;&unknown;</t>")
                                             << u"<t x&y> A<B中文>\"'&unknown; </t>"_s;
    // The namespace prefix is dropped and single-quoted values are accepted. A self-closing tag
    // yields both a start token and an end token.
    QTest::newRow("prefixes and self-closing") << QByteArray("<x:row r=\"2\"><x:c r='B2'/></x:row>") << u"<row 2> <c B2> </c> </row>"_s;
    // The declaration and the comment yield no tokens, even though the comment contains ">". CDATA
    // content comes through as text with no entity decoding.
    QTest::newRow("declaration, comment, CDATA")
        << QByteArray("<?xml version=\"1.0\"?><!-- a > b --><t><![CDATA[<raw&>]]></t>") << u"<t> <raw&> </t>"_s;
    // A ">" inside a quoted value does not end the tag.
    QTest::newRow("'>' inside a value") << QByteArray("<c r=\"a>b\" t=\"s\">1</c>") << u"<c a>b> 1 </c>"_s;
    // An end tag that does not match the open element is an error.
    QTest::newRow("end tag of another element") << QByteArray("<a><b></a>") << u"<a> <b> !"_s;
    // Input that ends with an element still open gives an error after the last token.
    QTest::newRow("element never closed") << QByteArray("<a><b/>") << u"<a> <b> </b> !"_s;
    // A tag cut off inside a value gives an error before any token for b.
    QTest::newRow("tag cut off") << QByteArray("<a><b r=\"1") << u"<a> !"_s;
}

void TestWorkbook::xmlScannerReadsWhatSheetsHold()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, tokens);
    QCOMPARE(scanned(xml), tokens);
}

#include "tst_workbook.moc"
