/*
 * Checks that CSV streamed row by row through `TCsvWriter` is byte for byte the CSV of the same
 * rows loaded whole into a data set, on each back end. `addAwkwardAssets` fills the ledger with
 * NULLs, extreme amounts and texts that need quoting. Custom labels containing a comma put quoted
 * text in the header as well. The same comparison is repeated for the monthly and yearly
 * depreciation tables. There the row sink receives the rows while the data set stays empty, and a
 * build failure must still be reported once.
 */
#include "LedgerFixture.h"
#include "ZkTest.h"
#include "app/CustomLabels.h"
#include "cli/Csv.h"
#include "ledger/Asset.h"
#include "ledger/AssetWhere.h"
#include "ledger/DepreciationTable.h"
#include "reports/ExportWriters.h"
#include <QTest>

using namespace ZkTest;
using namespace LedgerFixture;

// The CSV of rows read straight from the query must be the CSV of the same rows
// read into the cache first, byte for byte, on either back end.
class TestCliCsv : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Adds one data row per back end with a `backend` column, which the test fetches.
    void streamedRowsEqualTheCachedOnes_data() { AddBackendRows(); }
    void streamedRowsEqualTheCachedOnes();
};

// A cached table written cell by cell with the general formatting functions:
// what the lists' CSV has always been.
static QString cachedCsv(const TDataSet &ds)
{
    // Only visible fields are written, in data set order, with their display labels as the header.
    QStringList labels;
    QList<const TField *> fields;
    for (const TField *f : ds.Fields())
        if (f->Visible())
            fields.append(f), labels.append(f->DisplayLabel());
    QString text = ExportWriters::CsvLine(labels);
    for (int r = 0; r < ds.RecordCount(); ++r) {
        QStringList cells;
        for (const TField *f : fields) {
            const QVariant v = ds.ValueAt(r, f->Index());
            // Currency fields hold integer units and are shown through TMoney; a NULL currency
            // goes to FormatVariantText like any other value.
            cells.append(f->Kind() == TFieldKind::Currency && v.isValid() ? TMoney::FromUnits(v.toLongLong()).FormatPlain()
                                                                          : FormatVariantText(v));
        }
        text += ExportWriters::CsvLine(cells);
    }
    return text;
}

// Values no editor would make as well as ordinary ones: NULLs, fractions of a
// cent, negative and huge amounts, times of day, texts that need quoting.
static void addAwkwardAssets()
{
    // The catalog name holds a comma and double quotes, so its CSV cell must be quoted and its
    // quotes escaped.
    Node(QStringLiteral("catalog"), 1, QStringLiteral("01"), QStringLiteral("设备, \"专用\""));
    Node(QStringLiteral("department"), 1, QStringLiteral("01"), QStringLiteral("财务部"));
    // Method 9 is only used by the seventh row below.
    AppDatabase().Execute(QStringLiteral("insert into method(Id, Name) values(9, '未知的方法')"));
    const QString insert =
        QStringLiteral("insert into assets(Id, Code, Name, CataId, UseDeptId, MethodId, AccountDate, UseYears, OriginValue, EndValue, "
                       "EndValueRate, Price, Qty, Config, Str1, Float1, Float2, Date1, ReduceDate) values(:Id, :Code, :Name, :CataId, "
                       ":UseDeptId, :MethodId, :AccountDate, :UseYears, :OriginValue, :EndValue, :Rate, :Price, :Qty, :Config, :Str1, "
                       ":Float1, :Float2, :Date1, :ReduceDate)");
    // A default QVariant binds as SQL NULL.
    const QVariant null;
    struct Row {
        QVariant method, date, years, origin, end, price, text, float1, float2, date1;
    };
    const QList<Row> rows = {
        {1, QDate(2020, 2, 29), 5, 1234.565, 12.005, 7629.85, QStringLiteral("a,b"), 100000.0, 9999.0,
         QDateTime(QDate(2021, 3, 4), QTime(13, 5, 9))},
        {2, QDateTime(QDate(2019, 12, 31), QTime(23, 59, 59)), 10, -0.005, null, 1e21, QStringLiteral("引号\"和\r\n换行"), 0.1, -9999.0,
         null},
        {3, null, 4, 99999999.9999, 0.0, 0.0, QStringLiteral("😀 emoji"), -2.5e-7, 10000.0, QDate(1999, 1, 1)},
        {1, QDate(2024, 1, 31), null, null, null, null, QString(), null, -0.0, null},
        {2, QDate(2021, 6, 1), 0, 5000.0, 100.0, 3.0, QStringLiteral(" "), 123456789012345678.0, 1000.5, null},
        {3, QDate(2018, 7, 15), 1, 900000000000000.0, -900000000000000.0, null, QStringLiteral("溢出"), null, -1e-5, null},
        {9, QDate(2022, 5, 5), 3, 10.0, 1.0, null, null, null, 12.0, null},
        {null, QDate(2022, 5, 5), 3, 10.0, 1.0, null, null, null, null, null},
    };
    // Further columns vary with i. CataId is NULL when i % 3 == 0, and UseDeptId and Rate are NULL
    // for even i. Qty runs from −2 up to 5, and only the seventh row (i == 6) carries a reduce
    // date.
    for (int i = 0; i < rows.size(); ++i) {
        const Row &r = rows[i];
        AppDatabase().Execute(
            insert, {DBParam(QStringLiteral("Id"), i + 1), DBParam(QStringLiteral("Code"), QStringLiteral("ZC%1").arg(i + 1)),
                     DBParam(QStringLiteral("Name"), QStringLiteral("名称%1").arg(i + 1)),
                     DBParam(QStringLiteral("CataId"), i % 3 ? QVariant(1) : null),
                     DBParam(QStringLiteral("UseDeptId"), i % 2 ? QVariant(1) : null), DBParam(QStringLiteral("MethodId"), r.method),
                     DBParam(QStringLiteral("AccountDate"), r.date), DBParam(QStringLiteral("UseYears"), r.years),
                     DBParam(QStringLiteral("OriginValue"), r.origin), DBParam(QStringLiteral("EndValue"), r.end),
                     DBParam(QStringLiteral("Rate"), i % 2 ? QVariant(i) : null), DBParam(QStringLiteral("Price"), r.price),
                     DBParam(QStringLiteral("Qty"), i - 2), DBParam(QStringLiteral("Config"), r.text),
                     DBParam(QStringLiteral("Str1"), r.text), DBParam(QStringLiteral("Float1"), r.float1),
                     DBParam(QStringLiteral("Float2"), r.float2), DBParam(QStringLiteral("Date1"), r.date1),
                     DBParam(QStringLiteral("ReduceDate"), i == 6 ? QVariant(QDate(2023, 1, 1)) : null)});
    }
}

void TestCliCsv::streamedRowsEqualTheCachedOnes()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    addAwkwardAssets();
    // A label containing a comma checks quoting in the header line.
    CustomLabels::SetLabel(0, QStringLiteral("合同号,编号"));
    CustomLabels::SetLabel(6, QStringLiteral("面积"));
    const auto streamed = [](const TDataSet &fields, const std::function<void(TCsvWriter &)> &read) {
        QByteArray bytes;
        // The callback appends each chunk. Flush at the end pushes out whatever the 64-byte buffer
        // still holds.
        TCsvWriter csv([&](QByteArrayView chunk) { bytes += chunk; }, 64); // flushes after nearly every row
        csv.Header(fields);
        read(csv);
        csv.Flush();
        return QString::fromUtf8(bytes);
    };

    RAssetWhere all;
    ClearWhere(all);
    TAssetsSet cached;
    // ClearWhere leaves no filter, so all 8 rows are found, the disposed one included.
    QCOMPARE(cached.Search(all), 8);
    const QString expected = cachedCsv(*cached.DataSet());
    QVERIFY(expected.contains(QStringLiteral("合同号,编号")));
    QCOMPARE(Csv::FromDataSet(*cached.DataSet()), expected);
    TAssetsSet assets;
    // This set's data set only supplies the header fields; SearchInto sends the rows straight to
    // the writer.
    QCOMPARE(streamed(*assets.DataSet(), [&](TCsvWriter &csv) { assets.SearchInto(all, csv); }), expected);

    const auto compare = [&](TDepreciationTableBase &whole, TDepreciationTableBase &rowByRow,
                             const std::function<void(TDepreciationTableBase &)> &build) {
        build(whole);
        QVERIFY(whole.DataSet()->RecordCount() >= 4);
        QList<RDepreciationFailure> failures = whole.Failures();
        QCOMPARE(failures.size(), 1); // the overflowing asset
        // Cleared so that the count below covers only the streamed build.
        ledger.Prompter().Messages.clear();
        const QString text = streamed(*rowByRow.DataSet(), [&](TCsvWriter &csv) {
            rowByRow.SetRowSink(&csv);
            build(rowByRow);
        });
        QCOMPARE(text, cachedCsv(*whole.DataSet()));
        // With a sink set, the rows go to the writer and none are kept in the data set.
        QCOMPARE(rowByRow.DataSet()->RecordCount(), 0);
        QCOMPARE(rowByRow.Failures().size(), 1);
        QCOMPARE(ledger.Prompter().Messages.size(), 1); // told once, after the table
        QCOMPARE(rowByRow.Failures()[0].AssetCode, failures[0].AssetCode);
        QCOMPARE(rowByRow.Failures()[0].Message, failures[0].Message);
    };
    // Runs once with no class filter and once limited to class 01.
    for (const QString &catalog : {QString(), QStringLiteral("01")}) {
        TDepreciation m1, m2;
        compare(m1, m2, [&](TDepreciationTableBase &t) { static_cast<TDepreciation &>(t).BuildTable(2024, 2, catalog, QString()); });
        TDepreciationByYear y1, y2;
        compare(y1, y2, [&](TDepreciationTableBase &t) { static_cast<TDepreciationByYear &>(t).BuildTable(2023, catalog, QString()); });
    }
}

QTEST_GUILESS_MAIN(TestCliCsv)
#include "tst_clicsv.moc"
