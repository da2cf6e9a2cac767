#include "ZkTest.h"
#include "app/Gbk.h"
#include "data/DataSet.h"
#include "data/Money.h"
#include "data/OutputFile.h"
#include "maintenance/Workbook.h"
#include "reportengine/XlsxSheet.h"
#include "reports/ExportWriters.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A list as the asset list holds it: texts, money, a rate, a count and a date.
struct TList {
    TDataSet ds;
    TList()
    {
        ds.AddField(TFieldKind::WideString, u"Code"_s)->SetDisplayLabel(u"资产编码"_s);
        ds.AddField(TFieldKind::WideString, u"Name"_s)->SetDisplayLabel(u"资产名称"_s);
        TField *price = ds.AddField(TFieldKind::Currency, u"Price"_s);
        price->SetDisplayLabel(u"原值"_s);
        price->SetDisplayFormat(u",0.00"_s);
        TField *rate = ds.AddField(TFieldKind::Float, u"Rate"_s);
        rate->SetDisplayLabel(u"残值率"_s);
        rate->SetDisplayFormat(u"0.##\"%\""_s);
        ds.AddField(TFieldKind::Integer, u"Qty"_s)->SetDisplayLabel(u"数量"_s);
        ds.AddField(TFieldKind::DateTime, u"AddDate"_s)->SetDisplayLabel(u"增加日期"_s);
        ds.EmptyDataSet();
        ds.AppendRow({u"02"_s, u"=cmd|' /C calc'!A0"_s, TMoney::FromDouble(5800).Units(), 5.0, qint64(2),
                      QDateTime(QDate(2024, 3, 15), QTime(0, 0))});
        ds.AppendRow({u"-1"_s, u"车床"_s, TMoney::FromDouble(-0.01).Units(), 3.5, qint64(1), QVariant()});
        ds.AppendRow(
            {u"@A1"_s, u"\tx"_s, TMoney::FromDouble(1234567.89).Units(), 0.0, qint64(7), QDateTime(QDate(2025, 12, 31), QTime(0, 0))});
    }
    TExportTable table() const
    {
        RExportColumns columns;
        for (const TField *f : ds.Fields())
            columns.append({f->DisplayLabel(), f->Index(), f->FieldName() != u"Rate"_s && f->IsNumeric()});
        TExportTable t(&ds, columns);
        t.SetCaption(u"资产列表 - 现有资产"_s);
        return t;
    }
};

QByteArray zipMember(const QString &zipPath, const QString &name)
{
    QProcess unzip;
    unzip.start(u"unzip"_s, {u"-p"_s, zipPath, name});
    if (!unzip.waitForFinished() || unzip.exitCode() != 0)
        return {};
    return unzip.readAllStandardOutput();
}

QString readGbk(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? Gbk::Decode(f.readAll()) : QString();
}

} // namespace

class TestExportFiles : public QObject {
    Q_OBJECT
private slots:
    void workbookHoldsTypedCells();
    void textFilesDefuseFormulas_data();
    void textFilesDefuseFormulas();
    void aFileIsReplacedWholeOrNotAtAll();
};

// The workbook as a spreadsheet shows it: a title, the column titles kept in
// view, numbers as numbers in the list's formats, dates as dates, formula-like
// texts as texts, and the 合计 of the summed columns, to the cent.
void TestExportFiles::workbookHoldsTypedCells()
{
    ZkTest::TFreshHome home;
    TList list;
    const QString path = home.Path() + u"/list.xlsx"_s;
    ExportWriters::WriteXlsx(list.table(), path);

    const TSheetTable sheet = TWorkbook::Open(path)->ReadSheet(0);
    QCOMPARE(sheet.Columns.value(0), u"资产列表 - 现有资产"_s);
    QCOMPARE(sheet.Rows.size(), 5); // titles, three records, 合计
    QCOMPARE(sheet.Rows[0], (QVariantList{u"资产编码"_s, u"资产名称"_s, u"原值"_s, u"残值率"_s, u"数量"_s, u"增加日期"_s}));
    const QVariantList first = sheet.Rows[1];
    QCOMPARE(first[0], QVariant(u"02"_s));                  // a code stays text, leading zero and all
    QCOMPARE(first[1], QVariant(u"'=cmd|' /C calc'!A0"_s)); // never a formula
    QCOMPARE(first[2].typeId(), QMetaType::Double);
    QCOMPARE(first[2].toDouble(), 5800.0);
    QCOMPARE(first[3].toDouble(), 5.0);
    QCOMPARE(first[4].toDouble(), 2.0);
    QCOMPARE(first[5].toDate(), QDate(2024, 3, 15));
    QCOMPARE(sheet.Rows[2][0], QVariant(u"'-1"_s));
    QCOMPARE(sheet.Rows[2][2].toDouble(), -0.01); // a negative amount stays a number
    QVERIFY(sheet.Rows[2][5].isNull());
    QCOMPARE(sheet.Rows[3][1], QVariant(u"'\tx"_s));
    const QVariantList total = sheet.Rows[4];
    QCOMPARE(total[0], QVariant(u"合计"_s));
    QCOMPARE(total[2].toDouble(), 1240367.88);
    QVERIFY(total[3].isNull()); // a rate is not summed
    QCOMPARE(total[4].toDouble(), 10.0);

    const QString styles = QString::fromUtf8(zipMember(path, u"xl/styles.xml"_s));
    const QString xml = QString::fromUtf8(zipMember(path, u"xl/worksheets/sheet1.xml"_s));
    // Money with thousands and cents; the rate keeps its percent sign without a trailing point.
    QVERIFY(styles.contains(u"formatCode=\"#,##0.00\""_s));
    QVERIFY(styles.contains(u"formatCode=\"General&quot;%&quot;\""_s));
    QVERIFY(styles.contains(u"formatCode=\"yyyy-mm-dd\""_s));
    QVERIFY(styles.contains(u"<b/>"_s));
    QVERIFY(xml.contains(u"<pane ySplit=\"2\" topLeftCell=\"A3\""_s)); // title and column titles stay
    QVERIFY(xml.contains(u"<col "_s));                                 // widths set
    QVERIFY(!xml.contains(u"<f>"_s));                                  // no formula anywhere
}

void TestExportFiles::textFilesDefuseFormulas_data()
{
    QTest::addColumn<bool>("csv");
    QTest::addColumn<QString>("expected");
    QTest::newRow("csv") << true
                         << u"资产编码,资产名称,原值,残值率,数量,增加日期\r\n"
                            "02,'=cmd|' /C calc'!A0,\"5,800.00\",5%,2,2024-03-15\r\n"
                            "'-1,车床,-0.01,3.5%,1,\r\n"
                            "'@A1,'\tx,\"1,234,567.89\",0%,7,2025-12-31\r\n"_s;
    QTest::newRow("tab-separated") << false
                                   << u"资产编码\t资产名称\t原值\t残值率\t数量\t增加日期\t\r\n"
                                      "02\t'=cmd|' /C calc'!A0\t5,800.00\t5%\t2\t2024-03-15\t\r\n"
                                      "'-1\t车床\t-0.01\t3.5%\t1\t\t\r\n"
                                      "'@A1\t' x\t1,234,567.89\t0%\t7\t2025-12-31\t\r\n"_s;
}

// Texts that a spreadsheet would run come after an apostrophe; numbers,
// negative amounts included, are written as they are.
void TestExportFiles::textFilesDefuseFormulas()
{
    QFETCH(bool, csv);
    QFETCH(QString, expected);
    ZkTest::TFreshHome home;
    TList list;
    const QString path = home.Path() + u"/list.txt"_s;
    if (csv)
        ExportWriters::WriteCsv(list.table(), path);
    else
        ExportWriters::WriteDelimited(list.table(), path);
    QCOMPARE(readGbk(path), expected);
}

// Exports are written beside the file and renamed over it when complete: a new
// file is its owner's only, a file the user had keeps its mode, and a writer
// that fails leaves the earlier file as it was and nothing half written.
void TestExportFiles::aFileIsReplacedWholeOrNotAtAll()
{
    ZkTest::TFreshHome home;
    TList list;
    const QDir folder(home.Path());
    const QString fresh = folder.filePath(u"fresh.csv"_s), kept = folder.filePath(u"kept.html"_s);
    ExportWriters::WriteCsv(list.table(), fresh);
    QCOMPARE(QFile::permissions(fresh) & 0x7077, QFile::ReadOwner | QFile::WriteOwner);

    QFile old(kept);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("earlier export") > 0);
    old.close();
    QVERIFY(old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    QVERIFY_EXCEPTION_THROWN(OutputFile::Place(kept,
                                               [](const QString &partial) {
                                                   OutputFile::Write(partial, "half");
                                                   throw EZoError(u"磁盘已满"_s);
                                               }),
                             EZoError);
    {
        TXlsxSheet abandoned(kept); // never closed (an error on the way): dropped
        abandoned.PutText(0, 0, u"x"_s);
    }
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("earlier export"));
    old.close();

    ExportWriters::WriteHtml(list.table(), kept);
    QVERIFY(readGbk(kept).contains(u"车床"_s));
    QCOMPARE(QFile::permissions(kept) & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QCOMPARE(folder.entryList(QDir::Files), (QStringList{u"fresh.csv"_s, u"kept.html"_s}));
}

QTEST_GUILESS_MAIN(TestExportFiles)
#include "tst_exportfiles.moc"
