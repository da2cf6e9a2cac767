/*
 * Renders small reports through the report engine and checks each output by reading it back with
 * outside tools: pdftotext and pdffonts for PDFs, zbarimg for barcodes in page pictures, unzip
 * plus an XML reader for workbooks, and raw pixels for clipping. Each test builds a TRptReport
 * from fixture bands and renders it against a data set registered as d. It then hands the same
 * TRptDocument to ReportPainter or ReportXlsx. The helper run blocks on each tool, so every check
 * needs those programs on the PATH.
 */
#include "RptFixture.h"
#include "data/Exceptions.h"
#include "reportengine/ReportEngine.h"
#include "reportengine/ReportPainter.h"
#include "reportengine/ReportXlsx.h"
#include <QDate>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace RptFixture;

namespace {
// Runs a tool to completion and returns only its standard output decoded as UTF-8. Standard error
// is dropped. A tool that does not finish within 60 seconds yields an empty string, so the
// caller's comparison fails instead of hanging.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Starts from a text item at 10, 5 mm so it keeps the text item's geometry and content handling,
// then switches its kind. The content may hold a field reference such as [d.Code], which is
// expanded like text.
TRptItem barcode(const QString &type, const QString &content, double w, double h)
{
    TRptItem i = Text(content, 10, 5, w, h);
    i.Kind = TRptItemKind::Barcode;
    i.BarcodeType = type;
    return i;
}

// The cells of the first sheet of a workbook: reference -> (value, number format).
QMap<QString, QPair<QString, QString>> workbookCells(const QString &xlsx)
{
    // Each part is read by piping one archive member out of unzip, so a missing member gives an
    // empty string and the matching reader finds nothing.
    auto member = [&](const QString &name) { return run(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, name}); };
    QStringList shared;
    // Shared strings are collected in document order, so a cell of type s whose value is 3 reads
    // the fourth t element.
    QXmlStreamReader ss(member(QStringLiteral("xl/sharedStrings.xml")));
    while (!ss.atEnd())
        if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == QStringLiteral("t"))
            shared.append(ss.readElementText());
    // Built-in number formats are not written to styles.xml. These three IDs are seeded so cells
    // using General, 0% or m/d/yyyy still resolve, and any numFmt element found below adds to them
    // or replaces them.
    QHash<int, QString> codes = {{0, QStringLiteral("General")}, {9, QStringLiteral("0%")}, {14, QStringLiteral("m/d/yyyy")}};
    QList<int> styles;
    QXmlStreamReader st(member(QStringLiteral("xl/styles.xml")));
    // xf elements also occur under cellStyleXfs. The flag keeps only those inside cellXfs, whose
    // position is what a cell's s attribute indexes.
    bool inXfs = false;
    while (!st.atEnd()) {
        const auto token = st.readNext();
        if (token == QXmlStreamReader::StartElement && st.name() == QStringLiteral("numFmt"))
            codes.insert(st.attributes().value(QStringLiteral("numFmtId")).toInt(),
                         st.attributes().value(QStringLiteral("formatCode")).toString());
        else if (token == QXmlStreamReader::StartElement && st.name() == QStringLiteral("cellXfs"))
            inXfs = true;
        else if (token == QXmlStreamReader::EndElement && st.name() == QStringLiteral("cellXfs"))
            inXfs = false;
        else if (inXfs && token == QXmlStreamReader::StartElement && st.name() == QStringLiteral("xf"))
            styles.append(st.attributes().value(QStringLiteral("numFmtId")).toInt());
    }
    QMap<QString, QPair<QString, QString>> cells;
    QXmlStreamReader xml(member(QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref, type;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QStringLiteral("c")) {
            ref = xml.attributes().value(QStringLiteral("r")).toString();
            type = xml.attributes().value(QStringLiteral("t")).toString();
            // A cell without an s attribute reads 0, and an index past the list also falls back to
            // 0, so both give General. The value is reset here because a cell may have no v child.
            cells[ref] = {QString(), codes.value(styles.value(xml.attributes().value(QStringLiteral("s")).toInt()))};
        } else if (xml.name() == QStringLiteral("v")) {
            const QString v = xml.readElementText();
            // ref and type still hold the most recent c element, which is the one enclosing this
            // v.
            cells[ref].first = type == QStringLiteral("s") ? shared.value(v.toInt()) : v;
        }
    }
    return cells;
}

TRptDocument renderWith(const TRptReport &r, TDataSet *d)
{
    TRptSources sources;
    sources.AddDataSet(QStringLiteral("d"), d);
    return ReportEngine::Render(r, sources);
}
} // namespace

class TstReportOutput : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void testPdfHasChineseTextAndEmbeddedFont()
    {
        QTemporaryDir dir;
        auto d = Assets(60);
        TRptReport r;
        r.Bands = {Band(TRptBandKind::PageHeader, 10, {Text(QStringLiteral("固定资产清单"), 0, 0, 100, 8)}),
                   Band(TRptBandKind::MasterData, 6, {Text(QStringLiteral("[d.Code] [d.Name] [d.Dept]"), 0, 0, 120)}, QStringLiteral("d")),
                   Band(TRptBandKind::PageFooter, 6, {Text(QStringLiteral("第[Page]页"), 0, 0, 40)})};
        const TRptDocument doc = renderWith(r, d.get());
        // The output path itself has Chinese characters, so a non-ASCII file name is exercised as
        // well.
        const QString pdf = dir.filePath(QStringLiteral("清单.pdf"));
        ReportPainter::SavePdf(doc, pdf);
        // -enc UTF-8 and the trailing - make pdftotext write the text to standard output, which
        // run captures.
        const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("固定资产清单")), qPrintable(text.left(300)));
        // The master band joins code, name and department with single spaces, so the name and
        // department of row 60 must appear side by side.
        QVERIFY(text.contains(QStringLiteral("资产60 财务部")));
        // The page header repeats on every page, so with 60 rows the number of title occurrences
        // must equal the page count.
        QCOMPARE(text.count(QStringLiteral("固定资产清单")), doc.PageCount());
        const QString fonts = run(QStringLiteral("pdffonts"), {pdf});
        const QStringList lines = fonts.split(u'\n');
        bool embeddedCjk = false;
        // pdffonts prints one line per font. After collapsing whitespace, a line naming the CJK
        // family must hold a yes column for the font to count as embedded.
        for (const QString &line : lines)
            if (line.contains(QStringLiteral("WenQuanYi"), Qt::CaseInsensitive)) {
                const QStringList cols = line.simplified().split(u' ');
                embeddedCjk = embeddedCjk || cols.contains(QStringLiteral("yes"));
            }
        QVERIFY2(embeddedCjk, qPrintable(fonts));
    }

    void testBarcodesScanBack_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("scanned");
        QTest::addColumn<double>("width");
        QTest::newRow("code128") << QStringLiteral("Code128") << QStringLiteral("ZK0001-A") << QStringLiteral("CODE-128:ZK0001-A") << 60.0;
        // EAN-13 takes 12 digits and the encoder is expected to append the check digit. Weighting
        // the digits 1,3,1,3… gives 6+27+0+3+2+9+4+15+6+21+8+27 = 128, and 10 − 8 = 2, hence
        // 6901234567892.
        QTest::newRow("ean13") << QStringLiteral("EAN13") << QStringLiteral("690123456789") << QStringLiteral("EAN-13:6901234567892")
                               << 40.0;
        // zbarimg reports the symbology followed by the decoded data, so QR content with Chinese
        // characters must survive the round trip unchanged.
        QTest::newRow("qr") << QStringLiteral("QRCode") << QStringLiteral("资产ZK0001") << QStringLiteral("QR-Code:资产ZK0001") << 30.0;
    }
    void testBarcodesScanBack()
    {
        QFETCH(QString, type);
        QFETCH(QString, content);
        QFETCH(QString, scanned);
        QFETCH(double, width);
        QTemporaryDir dir;
        auto d = Assets(1);
        TRptReport r;
        // An 80 × 50 mm page with no margins holds one 45 mm data band. With one data row the
        // document has one page, which the size check below relies on.
        r.Page.Paper = QStringLiteral("Custom");
        r.Page.Width = 80;
        r.Page.Height = 50;
        r.Page.LeftMargin = r.Page.TopMargin = r.Page.RightMargin = r.Page.BottomMargin = 0;
        r.Bands = {Band(TRptBandKind::MasterData, 45, {barcode(type, content, width, 30)}, QStringLiteral("d"))};
        const TRptDocument doc = renderWith(r, d.get());
        // The same document goes to the PDF; its page is scanned as a picture.
        ReportPainter::SavePdf(doc, dir.filePath(QStringLiteral("label.pdf")));
        // 300 dpi gives about 12 pixels per millimetre, which the scanner needs to tell the bars
        // apart.
        const QStringList png = ReportPainter::SaveImages(doc, dir.filePath(QStringLiteral("label.png")), 300);
        QCOMPARE(png.size(), 1);
        const QString out = run(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), png.first()}).trimmed();
        // The whole trimmed output is compared, so a second symbol or any extra decode would fail
        // the test.
        QCOMPARE(out, scanned);
    }

    void testContentFromField()
    {
        QTemporaryDir dir;
        auto d = Assets(1);
        TRptReport r;
        // The content is a field reference, so the encoded value comes from the first data row
        // rather than a literal.
        r.Bands = {Band(TRptBandKind::MasterData, 45, {barcode(QStringLiteral("Code128"), QStringLiteral("[d.Code]"), 60, 20)},
                        QStringLiteral("d"))};
        const QStringList png = ReportPainter::SaveImages(renderWith(r, d.get()), dir.filePath(QStringLiteral("p.png")), 300);
        QCOMPARE(run(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), png.first()}).trimmed(), QStringLiteral("CODE-128:ZK0001"));
    }

    void testUnwrappedTextIsCutAtItsCell()
    {
        // The text is far wider than the 20 mm cell, so with wrapping off it would run past the
        // right edge unless the painter clips it.
        TRptItem cell = Text(QStringLiteral("规格型号 Precision 3660 i9/64G/2T"), 10, 0, 20, 6);
        cell.WordWrap = false;
        TRptReport r;
        r.Bands = {Band(TRptBandKind::PageHeader, 10, {cell})};
        const TRptDocument doc = ReportEngine::Render(r, TRptSources());
        // The rendered shape gives the box in millimetres, and each bound is multiplied by 10 to
        // reach pixels.
        const QRectF box = doc.Pages.first().Shapes.first().Rect;
        const QImage page = ReportPainter::PageImage(doc.Pages.first(), 254); // 10 px to the mm
        const auto inked = [&](double fromMm, double toMm) {
            int dark = 0;
            // Counts pixels with gray below 128 over the given column range and the box's vertical
            // span. For a box from 10 to 30 mm that is x from 100 to 299.
            for (int x = int(fromMm * 10); x < int(toMm * 10); ++x)
                for (int y = int(box.top() * 10); y < int(box.bottom() * 10); ++y)
                    dark += qGray(page.pixel(x, y)) < 128;
            return dark;
        };
        QVERIFY(inked(box.left(), box.right()) > 0);
        // The scan starts half a millimetre past the right edge, so pixels on the boundary itself
        // are left out. It runs 60 mm further, where unclipped text would have landed.
        QCOMPARE(inked(box.right() + 0.5, box.right() + 60), 0);
    }

    void testImagesArePagedAndXlsxHasRows()
    {
        QTemporaryDir dir;
        auto d = Assets(80);
        TRptReport r;
        r.Bands = {Band(TRptBandKind::DataHeader, 6, {Text(QStringLiteral("编号"), 0, 0, 30), Text(QStringLiteral("原值"), 30, 0, 30)}),
                   Band(TRptBandKind::MasterData, 6,
                        {Text(QStringLiteral("[d.OriginValue]"), 30, 0, 30), Text(QStringLiteral("[d.Code]"), 0, 0, 30)},
                        QStringLiteral("d"))};
        const TRptDocument doc = renderWith(r, d.get());
        // SaveImages writes one file per page, suffixing the name with an underscore and the page
        // number, and returns the list.
        const QStringList files = ReportPainter::SaveImages(doc, dir.filePath(QStringLiteral("list.jpg")), 72);
        QCOMPARE(files.size(), doc.PageCount());
        QVERIFY(files.last().endsWith(QStringLiteral("list_%1.jpg").arg(doc.PageCount())));
        // At 72 dpi an A4 page of 210 × 297 mm is 595 × 842 pixels, so the default paper is
        // expected to be A4.
        QCOMPARE(QImage(files.first()).size(), QSize(595, 842));

        QCOMPARE(doc.DataRows.size(), 81); // the header once, then every row
        // The master band lists the value item before the code item, yet the code comes first, so
        // cells follow horizontal position rather than declaration order.
        QCOMPARE(doc.DataRows[1].Cells, (QStringList{QStringLiteral("ZK0001"), QStringLiteral("100.50")}));
        const QString xlsx = dir.filePath(QStringLiteral("list.xlsx"));
        ReportXlsx::Save(doc, xlsx);
        const QString sheet = run(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")});
        // The printed text is 100.50, but the sheet stores the number, so the value element holds
        // 100.5.
        QVERIFY2(sheet.contains(QStringLiteral("<v>100.5</v>")), qPrintable(sheet.left(400)));
        // One row element per data row, header included, matching the 81 entries above.
        QCOMPARE(sheet.count(QStringLiteral("<row ")), 81);
    }

    // The workbook of a report: its title, the column titles (frozen), the
    // amounts, dates and percentages as typed cells in their printed formats,
    // and the summary's 合计 row.
    void testWorkbookHasTitleTypedCellsAndTotal()
    {
        QTemporaryDir dir;
        auto d = Assets(3);
        TRptItem value = Text(QStringLiteral("[d.OriginValue]"), 30, 0, 30);
        // The report format ,0.00 is expected to become the workbook code #,##0.00, while the date
        // format is carried over unchanged.
        value.Format = QStringLiteral(",0.00");
        TRptItem date = Text(QStringLiteral("[d.AccountDate]"), 60, 0, 30);
        date.Format = QStringLiteral("yyyy-mm-dd");
        TRptItem total = Text(QStringLiteral("[Sum(d.OriginValue)]"), 30, 0, 30);
        total.Format = QStringLiteral(",0.00");
        TRptReport r;
        r.Bands = {Band(TRptBandKind::ReportTitle, 10, {Text(QStringLiteral("资产清单"), 0, 0, 60)}),
                   Band(TRptBandKind::DataHeader, 6,
                        {Text(QStringLiteral("编号"), 0, 0, 30), Text(QStringLiteral("原值"), 30, 0, 30),
                         Text(QStringLiteral("启用日期"), 60, 0, 30), Text(QStringLiteral("残值率"), 90, 0, 20)}),
                   Band(TRptBandKind::MasterData, 6,
                        {Text(QStringLiteral("[d.Code]"), 0, 0, 30), value, date, Text(QStringLiteral("5%"), 90, 0, 20)},
                        QStringLiteral("d")),
                   Band(TRptBandKind::Summary, 6, {Text(QStringLiteral("合计"), 0, 0, 30), total})};
        const TRptDocument doc = renderWith(r, d.get());
        const QString xlsx = dir.filePath(QStringLiteral("清单.xlsx"));
        ReportXlsx::Save(doc, xlsx);
        const auto cells = workbookCells(xlsx);
        // Row 1 is the title, row 2 the column titles, rows 3 to 5 the three assets and row 6 the
        // summary, which is why the total sits in B6.
        QCOMPARE(cells.value(QStringLiteral("A1")).first, QStringLiteral("资产清单"));
        QCOMPARE(cells.value(QStringLiteral("B2")).first, QStringLiteral("原值"));
        QCOMPARE(cells.value(QStringLiteral("A3")).first, QStringLiteral("ZK0001"));
        // Amounts are stored as numbers with the format kept apart, so 201 is not text but a value
        // shown as #,##0.00.
        QCOMPARE(cells.value(QStringLiteral("B4")), (QPair<QString, QString>{QStringLiteral("201"), QStringLiteral("#,##0.00")}));
        QCOMPARE(cells.value(QStringLiteral("C3")).second, QStringLiteral("yyyy-mm-dd"));
        // Dates are stored as day serials counted from 1899-12-30, the workbook convention, so
        // 2012-01-02 is compared as that many days.
        QCOMPARE(cells.value(QStringLiteral("C3")).first.toDouble(), double(QDate(1899, 12, 30).daysTo(QDate(2012, 1, 2))));
        // The literal text 5% becomes the number 0.05 with built-in format 9, which workbookCells
        // maps to 0%.
        QCOMPARE(cells.value(QStringLiteral("D3")), (QPair<QString, QString>{QStringLiteral("0.05"), QStringLiteral("0%")}));
        QCOMPARE(cells.value(QStringLiteral("A6")).first, QStringLiteral("合计"));
        QCOMPARE(cells.value(QStringLiteral("B6")), (QPair<QString, QString>{QStringLiteral("603"), QStringLiteral("#,##0.00")}));
        const QString sheet = run(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")});
        // ySplit of 2 freezes the title and column title rows. A cols element shows column widths
        // were written.
        QVERIFY2(sheet.contains(QStringLiteral("ySplit=\"2\"")), qPrintable(sheet.left(600)));
        QVERIFY(sheet.contains(QStringLiteral("<cols>")));
    }

    // A file that cannot be written is raised with its name; the PDF writer
    // used to report failure with no text at all.
    void testUnwritableFileIsRaised()
    {
        QTemporaryDir dir;
        TRptReport r;
        r.Bands = {Band(TRptBandKind::PageHeader, 10, {Text(QStringLiteral("标题"), 0, 0, 40)})};
        const TRptDocument doc = ReportEngine::Render(r, TRptSources());
        QCOMPARE(doc.PageCount(), 1);
        // The subfolder is never created, so each writer must fail when it opens its file.
        const QString folder = dir.filePath(QStringLiteral("missing/"));
        const QList<std::pair<QString, std::function<void(const QString &)>>> writers = {
            {QStringLiteral("a.pdf"), [&](const QString &path) { ReportPainter::SavePdf(doc, path); }},
            {QStringLiteral("a.png"), [&](const QString &path) { ReportPainter::SaveImages(doc, path); }},
            {QStringLiteral("a.xlsx"), [&](const QString &path) { ReportXlsx::Save(doc, path); }},
        };
        for (const auto &[name, write] : writers) {
            QString message;
            try {
                // A writer that does not throw leaves message empty, which fails the check below
                // with the file name in the log.
                write(folder + name);
            } catch (const EZoError &e) {
                message = e.Message();
            }
            // The message must begin with the fixed prefix followed by the full path, which ties
            // the error to the file.
            QVERIFY2(message.startsWith(QStringLiteral("无法写入文件 ") + folder + name), qPrintable(name + u' ' + message));
        }
    }
};

QTEST_MAIN(TstReportOutput)
#include "tst_reportoutput.moc"
