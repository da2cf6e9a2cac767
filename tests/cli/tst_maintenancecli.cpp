/*
 * Runs the zokamo-cli binary as a child process for import, backup, restore and info, and checks
 * its exit status, standard output and standard error. Each test makes a fresh home with
 * TFreshHome, builds a ledger with newLedger, writes an input file, runs cli, and then opens the
 * ledger through its own TDatabase connection. Input files come from libxlsxwriter, from a python3
 * zipfile script, or from raw bytes. That connection counts rows, reads asset names or runs
 * SQLite's integrity check. Each data-driven test pairs a _data method that adds rows with a body
 * that QFETCHes them. The crash and fault cases put ZOKAMO_FAULT_AT into the child's environment
 * so the run stops at a named step.
 */
#include "ZkTest.h"
#include "app/Paths.h"
#include "data/ConnectionString.h"
#include "data/Database.h"
#include "data/Schema.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringEncoder>
#include <QTextCodec>
#include <xlsxwriter.h>

using namespace Qt::StringLiterals;
using namespace ZkTest;

// import, backup and restore as a scheduled job runs them: exit status and output.
class TestMaintenanceCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void importDryRunThenImport();
    void importStopsOnABadValue();
    void repairImportNeedsKnownAssets();
    void craftedWorkbooksAreRefused_data();
    void craftedWorkbooksAreRefused();
    void filesThatAreNoRegister_data();
    void filesThatAreNoRegister();
    void backupThenRestore();
    void restoreSurvivesACrashAtEveryStep_data();
    void restoreSurvivesACrashAtEveryStep();
    void faultOfTheProgramEndsWithAMessage_data();
    void faultOfTheProgramEndsWithAMessage();
    void missingLedgerWithRestoreCopiesIsNotMadeAnew_data();
    void missingLedgerWithRestoreCopiesIsNotMadeAnew();
    void restoreDuringAnotherWriter_data();
    void restoreDuringAnotherWriter();
    void usageErrors_data();
    void usageErrors();
};

namespace {

// Result of one child run. exitCode is -1 when the process did not end normally, so a crash cannot
// match any status the tests expect (0, 1, 2 or 86).
struct Run {
    int exitCode;
    QString out, err;
};

// Starts the binary at ZK_CLI with args and waits up to 120 s. A run that outlasts this aborts the
// whole test program through qFatal instead of returning partial output. An empty faultAt leaves
// the child's environment untouched. Both output streams are decoded as UTF-8.
Run cli(const QStringList &args, const QString &faultAt = {})
{
    QProcess p;
    if (!faultAt.isEmpty()) {
        // The system environment is copied first because setProcessEnvironment replaces the
        // child's environment rather than adding to it.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"ZOKAMO_FAULT_AT"_s, faultAt);
        p.setProcessEnvironment(env);
    }
    p.start(QStringLiteral(ZK_CLI), args);
    if (!p.waitForFinished(120000))
        qFatal("zokamo-cli did not finish");
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Creates a ledger with the full schema at job.db under ZoPaths::DataHome() and returns its path.
// A second call in the same home targets the same path.
QString newLedger()
{
    const QString path = ZoPaths::DataHome() + u"/job.db"_s;
    ZoSchema::CreateDatabaseFile(path);
    return path;
}

// Counts rows through a separate connection. table is pasted into the SQL unchanged, so callers
// also pass a table followed by a where clause, as in "assets where Code = 'W1'". Returns -1 when
// the query yields no row.
int rowCount(const QString &ledger, const QString &table)
{
    TDatabase db;
    db.Connect(TConnectionString::LocalFile(ledger));
    QSqlQuery q = db.Select(u"select count(*) from %1"_s.arg(table));
    return NextRow(q) ? q.value(0).toInt() : -1;
}

int assetCount(const QString &ledger) { return rowCount(ledger, u"assets"_s); }

QString integrity(const QString &ledger)
{
    TDatabase db;
    db.Connect(TConnectionString::LocalFile(ledger));
    QSqlQuery q = db.Select(u"pragma integrity_check"_s);
    return NextRow(q) ? q.value(0).toString() : QString();
}

// Files named after the ledger beside it, but for the ledger and SQLite's own.
QStringList filesBeside(const QString &ledger)
{
    const QString name = QFileInfo(ledger).fileName();
    QStringList names = QDir(QFileInfo(ledger).absolutePath()).entryList(QDir::Files, QDir::Name);
    // Example: for job.db, a file named job.db.before-restore is kept. job.db itself, job.db-wal,
    // job.db-shm and any name not starting with job.db are dropped.
    names.removeIf([&](const QString &n) { return !n.startsWith(name) || n == name || n == name + u"-wal"_s || n == name + u"-shm"_s; });
    return names;
}

// A repair sheet: one repair of asset `code`.
QString repairWorkbook(const QString &path, const char *code)
{
    lxw_workbook *wb = workbook_new(path.toUtf8().constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "维修");
    worksheet_write_string(ws, 0, 0, "资产编码", nullptr);
    worksheet_write_string(ws, 0, 1, "故障描述", nullptr);
    worksheet_write_string(ws, 0, 2, "维修费用", nullptr);
    worksheet_write_string(ws, 1, 0, code, nullptr);
    worksheet_write_string(ws, 1, 1, "不能开机", nullptr);
    worksheet_write_number(ws, 1, 2, 320.5, nullptr);
    workbook_close(wb);
    return path;
}

// Builds an asset sheet with two data rows. C1 names a category the ledger lacks. C2 has no
// category and gets its original value from amount as a text cell, so callers choose between
// parsable text ("2,000", "1") and unparsable text ("两千").
QString workbook(const QString &path, const char *amount)
{
    lxw_workbook *wb = workbook_new(path.toUtf8().constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "资产");
    worksheet_write_string(ws, 0, 0, "资产编码", nullptr);
    worksheet_write_string(ws, 0, 1, "资产分类", nullptr);
    worksheet_write_string(ws, 0, 2, "原值", nullptr);
    worksheet_write_string(ws, 0, 3, "资产名称", nullptr);
    worksheet_write_string(ws, 1, 0, "C1", nullptr);
    worksheet_write_string(ws, 1, 1, "无此分类", nullptr);
    worksheet_write_number(ws, 1, 2, 100.5, nullptr);
    worksheet_write_string(ws, 1, 3, "台式机", nullptr);
    worksheet_write_string(ws, 2, 0, "C2", nullptr);
    worksheet_write_string(ws, 2, 2, amount, nullptr);
    worksheet_write_string(ws, 2, 3, "打印机", nullptr);
    workbook_close(wb);
    return path;
}

// Writes an .xlsx package by hand (python's zipfile): one sheet "资产" whose
// XML is `sheet`, followed by `padMiB` MiB of blanks.
QString craftedWorkbook(const QString &path, const QString &sheet, int padMiB = 0)
{
    // The script writes the workbook part, its relations and sheet1.xml. sheet1.xml holds the
    // bytes read from stdin followed by pad blocks of one MiB of spaces each. force_zip64 lets the
    // streamed part grow past the plain zip size limits, and the spaces deflate to little on disk.
    static const char *script = R"(
import sys, zipfile
out, pad = sys.argv[1], int(sys.argv[2])
sheet = sys.stdin.buffer.read()
ns = 'http://schemas.openxmlformats.org/'
wb = ('<workbook xmlns="%sspreadsheetml/2006/main" xmlns:r="%sofficeDocument/2006/relationships">'
      '<sheets><sheet name="资产" sheetId="1" r:id="rId1"/></sheets></workbook>') % (ns, ns)
rels = ('<Relationships xmlns="%spackage/2006/relationships"><Relationship Id="rId1" '
        'Type="%sofficeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>') % (ns, ns)
with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('xl/workbook.xml', wb.encode())
    z.writestr('xl/_rels/workbook.xml.rels', rels.encode())
    with z.open('xl/worksheets/sheet1.xml', 'w', force_zip64=True) as f:
        f.write(sheet)
        blanks = b' ' * (1 << 20)
        for _ in range(pad):
            f.write(blanks)
)";
    QProcess p;
    // The sheet XML reaches the script through stdin as UTF-8. The write channel must be closed,
    // or the script's read() would never return.
    p.start(u"python3"_s, {u"-c"_s, QString::fromUtf8(script), path, QString::number(padMiB)});
    p.write(sheet.toUtf8());
    p.closeWriteChannel();
    // A script that fails or runs past 120 s aborts the test program, printing python's error
    // text.
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        qFatal("workbook not written: %s", p.readAllStandardError().constData());
    return path;
}

// Builds an inline-string cell at ref. value goes into the XML without escaping, so callers pass
// text that is already escaped.
QString text(const QString &ref, const QString &value) { return u"<c r=\"%1\" t=\"inlineStr\"><is><t>%2</t></is></c>"_s.arg(ref, value); }

// Row 1 is always the header 资产名称, 原值. rows follows it inside sheetData, and tail (such as a
// mergeCells block) comes after sheetData.
QString sheetXml(const QString &rows, const QString &tail = {})
{
    return u"<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
           "<row r=\"1\">%1%2</row>%3</sheetData>%4</worksheet>"_s.arg(text(u"A1"_s, u"资产名称"_s), text(u"B1"_s, u"原值"_s), rows, tail);
}

// Returns the names of all assets in Id order joined with '|'. For example, two imported rows give
// "台式机|台式机", and no assets give an empty string.
QString nameOfAsset(const QString &ledger)
{
    TDatabase db;
    db.Connect(TConnectionString::LocalFile(ledger));
    QSqlQuery q = db.Select(u"select Name from assets order by Id"_s);
    QStringList names;
    while (NextRow(q))
        names.append(q.value(0).toString());
    return names.join(u'|');
}

} // namespace

void TestMaintenanceCli::craftedWorkbooksAreRefused_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("padMiB");
    // Each row sets the sheet XML, the MiB of padding, and the text the error output must contain.
    QTest::addColumn<QString>("message"); // empty: imports, two assets of the same name
    // row2 is a complete asset. row3 has an original value but no name, so it imports only when a
    // merged range carries A2's name down into A3.
    const QString row2 = u"<row r=\"2\">%1<c r=\"B2\"><v>100</v></c></row>"_s.arg(text(u"A2"_s, u"台式机"_s));
    const QString row3 = u"<row r=\"3\"><c r=\"B3\"><v>200</v></c></row>"_s;
    auto merge = [](const char *ref) { return u"<mergeCells><mergeCell ref=\"%1\"/></mergeCells>"_s.arg(QLatin1String(ref)); };
    // ZZZZZZ lies past XFD, the last column an xlsx sheet allows. The expected message names the
    // offending cell.
    QTest::newRow("column beyond XFD") << sheetXml(row2 + u"<row r=\"3\">%1</row>"_s.arg(text(u"ZZZZZZ3"_s, u"x"_s))) << 0
                                       << u"单元格 ZZZZZZ3"_s;
    // 2147483647 is the largest 32-bit signed integer, used here as a row number.
    QTest::newRow("row beyond the last") << sheetXml(row2 + u"<row r=\"2147483647\">%1</row>"_s.arg(text(u"A9"_s, u"x"_s))) << 0
                                         << u"第 2147483647 行"_s;
    // Both merge rows span ranges beyond the sheet's limits, one in width and one in height. The
    // message must quote the range.
    QTest::newRow("merged too wide") << sheetXml(row2 + row3, merge("A2:ZZZZZ3")) << 0 << u"合并单元格 A2:ZZZZZ3"_s;
    QTest::newRow("merged too tall") << sheetXml(row2 + row3, merge("A2:A2147483647")) << 0 << u"合并单元格 A2:A2147483647"_s;
    // A str cell with a formula but no cached value. The message shows the formula with &amp;
    // unescaped to &, and an empty value.
    QTest::newRow("formula without result")
        << sheetXml(row2 + u"<row r=\"3\"><c r=\"A3\" t=\"str\"><f>A2&amp;\"-1\"</f></c><c r=\"B3\"><v>200</v></c></row>"_s) << 0
        << u"第 3 行“资产名称”列的值“”不能导入到“资产名称”: 是没有计算结果的公式“A2&\"-1\"”"_s;
    // 520 MiB of padding goes over the 512 MB limit on an unpacked part that the message names.
    QTest::newRow("part of 520 MiB") << sheetXml(row2) << 520 << u"解压后超过 512 MB"_s;
    QTest::newRow("merged within the sheet") << sheetXml(row2 + row3, merge("A2:A9")) << 0 << QString();
}

// An empty message means the import must succeed, with row 3 taking its name from the merge.
// Otherwise the test expects status 1 and no asset at all, so a refused file leaves nothing partly
// imported.
void TestMaintenanceCli::craftedWorkbooksAreRefused()
{
    QFETCH(QString, sheet);
    QFETCH(int, padMiB);
    QFETCH(QString, message);
    TFreshHome home;
    const QString ledger = newLedger();
    const QString file = craftedWorkbook(home.Path() + u"/c.xlsx"_s, sheet, padMiB);
    const Run r = cli({u"import"_s, u"--assets"_s, file, u"--database"_s, ledger});
    if (message.isEmpty()) {
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(nameOfAsset(ledger), u"台式机|台式机"_s);
        return;
    }
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QCOMPARE(assetCount(ledger), 0);
}

void TestMaintenanceCli::filesThatAreNoRegister_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message"); // empty: the names read back as written
    // The encoder emits UTF-16 little-endian with a byte order mark. The file carries no other
    // hint of its encoding.
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    QTest::newRow("no column for the name") << QByteArray("foo,bar\n1,2\n3,4\n") << u"没有与“资产名称”对应的列"_s;
    QByteArray binary;
    // 4000 bytes from a fixed formula, so the input is identical on every run. The only
    // requirement is that no header names the name column.
    for (int i = 0; i < 4000; ++i)
        binary.append(char((i * 7919) % 251));
    QTest::newRow("binary") << binary << u"没有与“资产名称”对应的列"_s;
    QTest::newRow("empty name") << QByteArray("资产编码,资产名称\nA1,台式机\nA2,\n") << u"第 3 行“资产名称”列为空"_s;
    QTest::newRow("utf-16") << QByteArray(utf16.encode(u"资产名称,原值\r\n台式机,100\r\n打印机,200\r\n"_s)) << QString();
    // 𠮷 lies outside the Basic Multilingual Plane, so GB18030 stores it as a four-byte sequence.
    QTest::newRow("gb18030") << QTextCodec::codecForName("GB18030")->fromUnicode(u"资产名称,原值\r\n台式机,100\r\n𠮷祥物,200\r\n"_s)
                             << QString();
}

void TestMaintenanceCli::filesThatAreNoRegister()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    TFreshHome home;
    const QString ledger = newLedger();
    const QString file = home.Path() + u"/f.csv"_s;
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    const Run r = cli({u"import"_s, u"--assets"_s, file, u"--database"_s, ledger});
    if (message.isEmpty()) {
        QCOMPARE(r.exitCode, 0);
        // The expected names depend on the data tag, because only the GB18030 row writes 𠮷祥物.
        QCOMPARE(nameOfAsset(ledger), QString(QTest::currentDataTag() == QByteArray("gb18030") ? u"台式机|𠮷祥物"_s : u"台式机|打印机"_s));
        return;
    }
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QCOMPARE(assetCount(ledger), 0);
}

void TestMaintenanceCli::importDryRunThenImport()
{
    TFreshHome home;
    const QString ledger = newLedger();
    const QString file = workbook(home.Path() + u"/a.xlsx"_s, "2,000");
    // The dry run prints CSV with CRLF line ends to stdout. Amounts have two decimals ("2,000"
    // becomes 2000.00), and the unknown category is left blank. A warning goes to stderr, and no
    // row is written.
    const Run dry = cli({u"import"_s, u"--assets"_s, file, u"--dry-run"_s, u"--database"_s, ledger});
    QCOMPARE(dry.exitCode, 0);
    QCOMPARE(dry.out, u"行号,资产分类,资产编码,资产名称,原值\r\n2,,C1,台式机,100.50\r\n3,,C2,打印机,2000.00\r\n"_s);
    QVERIFY2(dry.err.contains(u"第 2 行: 资产分类“无此分类”不存在"_s), qPrintable(dry.err));
    QCOMPARE(assetCount(ledger), 0);

    // The real run imports both rows; the unknown category only produces a warning and does not
    // refuse the file.
    const Run real = cli({u"import"_s, u"--assets"_s, file, u"--database"_s, ledger});
    QCOMPARE(real.exitCode, 0);
    QVERIFY2(real.out.contains(u"导入 2 项资产"_s), qPrintable(real.out));
    QCOMPARE(assetCount(ledger), 2);
}

void TestMaintenanceCli::importStopsOnABadValue()
{
    TFreshHome home;
    const QString ledger = newLedger();
    const Run r = cli({u"import"_s, u"--assets"_s, workbook(home.Path() + u"/b.xlsx"_s, "两千"), u"--database"_s, ledger});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(u"工作表“资产”"_s) && r.err.contains(u"第 3 行“原值”列的值“两千”"_s), qPrintable(r.err));
    QCOMPARE(assetCount(ledger), 0);
}

void TestMaintenanceCli::repairImportNeedsKnownAssets()
{
    TFreshHome home;
    const QString ledger = newLedger();
    // Assets are imported first so that code C1 exists for the repair sheet.
    QCOMPARE(cli({u"import"_s, u"--assets"_s, workbook(home.Path() + u"/a.xlsx"_s, "1"), u"--database"_s, ledger}).exitCode, 0);
    const QString known = repairWorkbook(home.Path() + u"/r.xlsx"_s, "C1");
    const Run dry = cli({u"import"_s, u"--repairs"_s, known, u"--dry-run"_s, u"--database"_s, ledger});
    QCOMPARE(dry.exitCode, 0);
    QCOMPARE(dry.out, u"行号,资产编码,故障描述,维修费用\r\n2,C1,不能开机,320.50\r\n"_s);
    QCOMPARE(rowCount(ledger, u"repair"_s), 0);
    const Run real = cli({u"import"_s, u"--repairs"_s, known, u"--database"_s, ledger});
    QCOMPARE(real.exitCode, 0);
    QVERIFY2(real.out.contains(u"导入 1 条维修记录"_s), qPrintable(real.out));
    QCOMPARE(rowCount(ledger, u"repair"_s), 1);

    // A repair of no known asset would belong to nothing: nothing is imported.
    const Run unknown = cli({u"import"_s, u"--repairs"_s, repairWorkbook(home.Path() + u"/u.xlsx"_s, "ZZ9"), u"--database"_s, ledger});
    QCOMPARE(unknown.exitCode, 1);
    QVERIFY2(unknown.err.contains(u"第 2 行“资产编码”列的值“ZZ9”"_s) && unknown.err.contains(u"不存在"_s), qPrintable(unknown.err));
    QCOMPARE(rowCount(ledger, u"repair"_s), 1);
    // Nor does a repair with a blank code.
    const Run blank = cli({u"import"_s, u"--repairs"_s, repairWorkbook(home.Path() + u"/b.xlsx"_s, ""), u"--database"_s, ledger});
    QCOMPARE(blank.exitCode, 1);
    QVERIFY2(blank.err.contains(u"第 2 行“资产编码”列为空"_s), qPrintable(blank.err));
    QCOMPARE(rowCount(ledger, u"repair"_s), 1);
    // The where clause goes in through rowCount's table argument. It checks that no stored repair
    // points at no asset.
    QCOMPARE(rowCount(ledger, u"repair where AssetId is null or AssetId=0"_s), 0);
}

void TestMaintenanceCli::backupThenRestore()
{
    TFreshHome home;
    const QString ledger = newLedger();
    const QString dir = home.Path() + u"/backups"_s;
    const Run b = cli({u"backup"_s, u"--to"_s, dir, u"--database"_s, ledger});
    QCOMPARE(b.exitCode, 0);
    QVERIFY2(b.out.contains(u"只保留最新的 10 份"_s), qPrintable(b.out));
    // The expected name is bak, then the current date as yyyyMMdd, then .bak.
    const QString file = dir + u"/bak"_s + QDate::currentDate().toString(u"yyyyMMdd"_s) + u".bak"_s;
    QVERIFY2(QFile::exists(file), qPrintable(b.out + b.err));
    QCOMPARE(cli({u"import"_s, u"--assets"_s, workbook(home.Path() + u"/a.xlsx"_s, "1"), u"--database"_s, ledger}).exitCode, 0);
    QCOMPARE(assetCount(ledger), 2);
    // Restoring the backup taken before the import brings the asset count back to 0.
    QCOMPARE(cli({u"restore"_s, u"--from"_s, file, u"--database"_s, ledger}).exitCode, 0);
    QCOMPARE(assetCount(ledger), 0);

    // A source file that does not exist makes restore fail with status 1 and a message containing
    // 不存在.
    const Run refused = cli({u"restore"_s, u"--from"_s, ledger + u".nothing"_s, u"--database"_s, ledger});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY(refused.err.contains(u"不存在"_s));
}

// The restore is killed at each of its steps; the next command finds one
// complete ledger under its own name (the old one before the commit, the
// restored one after), and the next restore runs as usual.
void TestMaintenanceCli::restoreSurvivesACrashAtEveryStep_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("assets");
    QTest::newRow("file checked") << u"restore-checked"_s << 2;
    QTest::newRow("ledger locked") << u"restore-locked"_s << 2;
    QTest::newRow("copy of the ledger written, not named") << u"copy-written"_s << 2;
    QTest::newRow("copy of the ledger named") << u"restore-aside-written"_s << 2;
    QTest::newRow("half the pages written") << u"restore-half-copied"_s << 2;
    QTest::newRow("committed") << u"restore-committed"_s << 0;
}

void TestMaintenanceCli::restoreSurvivesACrashAtEveryStep()
{
    QFETCH(QString, step);
    QFETCH(int, assets);
    TFreshHome home;
    const QString ledger = newLedger();
    const QString dir = home.Path() + u"/backups"_s;
    QCOMPARE(cli({u"backup"_s, u"--to"_s, dir, u"--database"_s, ledger}).exitCode, 0);
    // The backup directory holds only this run's file, so its first entry is the backup.
    const QString file = QDir(dir).filePath(QDir(dir).entryList(QDir::Files).value(0));
    QCOMPARE(cli({u"import"_s, u"--assets"_s, workbook(home.Path() + u"/a.xlsx"_s, "1"), u"--database"_s, ledger}).exitCode, 0);

    // step becomes ZOKAMO_FAULT_AT, naming the step at which the child ends.
    const Run crashed = cli({u"restore"_s, u"--from"_s, file, u"--database"_s, ledger}, step);
    QCOMPARE(crashed.exitCode, 86); // the process ended at that step
    // A plain info run must open the ledger. It must show 2 assets for every step before the
    // commit and 0 for the commit step itself.
    const Run info = cli({u"info"_s, u"--database"_s, ledger});
    QCOMPARE(info.exitCode, 0);
    QVERIFY2(info.out.contains(u"Assets: %1\n"_s.arg(assets)), qPrintable(info.out + info.err));
    QCOMPARE(integrity(ledger), u"ok"_s);

    // A later restore must still succeed. Any files left beside the ledger must be .before-restore
    // copies, never a .part file.
    const Run again = cli({u"restore"_s, u"--from"_s, file, u"--database"_s, ledger});
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(assetCount(ledger), 0);
    for (const QString &left : filesBeside(ledger))
        QVERIFY2(left.contains(u".before-restore"_s) && !left.endsWith(u".part"_s), qPrintable(left));
}

void TestMaintenanceCli::faultOfTheProgramEndsWithAMessage_data()
{
    // fault has the form kind@step. message must equal the whole of stderr, including the trailing
    // newline.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("out of memory halfway") << u"bad_alloc@restore-half-copied"_s << u"内存不足, 命令没有完成.\n"_s;
    QTest::newRow("a fault of the program") << u"exception@restore-locked"_s
                                            << u"程序内部错误, 命令没有完成: fault point restore-locked\n"_s;
}

// Not one of the program's own errors: a message in Chinese and status 1, not
// an abort, and the ledger as it was.
void TestMaintenanceCli::faultOfTheProgramEndsWithAMessage()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    TFreshHome home;
    const QString ledger = newLedger();
    const QString dir = home.Path() + u"/backups"_s;
    QCOMPARE(cli({u"backup"_s, u"--to"_s, dir, u"--database"_s, ledger}).exitCode, 0);
    const QString file = QDir(dir).filePath(QDir(dir).entryList(QDir::Files).value(0));
    QCOMPARE(cli({u"import"_s, u"--assets"_s, workbook(home.Path() + u"/a.xlsx"_s, "1"), u"--database"_s, ledger}).exitCode, 0);

    // The test expects status 1 and the message, not the 86 of the crash steps. The ledger must
    // still hold both assets and pass the integrity check.
    const Run failed = cli({u"restore"_s, u"--from"_s, file, u"--database"_s, ledger}, fault);
    QCOMPARE(failed.exitCode, 1);
    QCOMPARE(failed.err, message);
    QCOMPARE(assetCount(ledger), 2);
    QCOMPARE(integrity(ledger), u"ok"_s);
}

// A ledger gone with copies of a restore beside it (as an interrupted restore
// of an earlier version left it) is reported, never replaced by an empty one.
void TestMaintenanceCli::missingLedgerWithRestoreCopiesIsNotMadeAnew_data()
{
    QTest::addColumn<bool>("defaultLedger");
    QTest::addColumn<QString>("leftover");
    QTest::newRow("default ledger, replaced copy") << true << u".before-restore"_s;
    QTest::newRow("default ledger, staged copy") << true << u".restore"_s;
    QTest::newRow("--database, numbered copy") << false << u".before-restore.2"_s;
}

void TestMaintenanceCli::missingLedgerWithRestoreCopiesIsNotMadeAnew()
{
    QFETCH(bool, defaultLedger);
    QFETCH(QString, leftover);
    TFreshHome home;
    // The default ledger path comes from ZoPaths and is created here. In the other case newLedger
    // makes the file and the command names it with --database.
    const QString ledger = defaultLedger ? ZoPaths::DefaultDatabase() : newLedger();
    if (defaultLedger)
        ZoSchema::CreateDatabaseFile(ledger);
    // After the rename, no ledger exists at its own name; only the leftover with the row's suffix
    // sits beside it.
    QVERIFY(QFile::rename(ledger, ledger + leftover));
    const QStringList where = defaultLedger ? QStringList{} : QStringList{u"--database"_s, ledger};
    const Run info = cli(QStringList{u"info"_s} + where);
    QCOMPARE(info.exitCode, 1);
    QVERIFY2(info.err.contains(u"恢复账套时留下的账套副本"_s) && info.err.contains(ledger + leftover), qPrintable(info.err));
    // The ledger must still be absent afterwards, showing that info did not create an empty one.
    QVERIFY(!QFile::exists(ledger));
}

// A restore while another program holds a write transaction waits, then
// refuses; the writer's work stays in the ledger. A connection opened before
// a restore writes into the restored ledger afterwards, where it is kept.
void TestMaintenanceCli::restoreDuringAnotherWriter_data()
{
    QTest::addColumn<bool>("inTransaction");
    QTest::newRow("writer in a transaction") << true;
    QTest::newRow("writer connected before") << false;
}

void TestMaintenanceCli::restoreDuringAnotherWriter()
{
    QFETCH(bool, inTransaction);
    TFreshHome home;
    const QString ledger = newLedger();
    const QString dir = home.Path() + u"/backups"_s;
    QCOMPARE(cli({u"backup"_s, u"--to"_s, dir, u"--database"_s, ledger}).exitCode, 0);
    const QString file = QDir(dir).filePath(QDir(dir).entryList(QDir::Files).value(0));

    // writer stays connected in this test process for the whole restore.
    TDatabase writer;
    writer.Connect(TConnectionString::LocalFile(ledger));
    // In the transaction case, the uncommitted insert keeps the write open while the restore runs.
    if (inTransaction) {
        writer.BeginTrans();
        writer.Execute(u"insert into assets(Id, Code) values(500, 'W1')"_s);
    }
    const Run restore = cli({u"restore"_s, u"--from"_s, file, u"--database"_s, ledger});
    if (inTransaction) {
        QCOMPARE(restore.exitCode, 1);
        QVERIFY2(restore.err.contains(u"恢复时,复制文件失败,请检查数据文件是否正在使用."_s), qPrintable(restore.err));
        // The writer's row is committed only after the refused restore, and it must then be in the
        // ledger.
        writer.CommitTrans();
    } else {
        QCOMPARE(restore.exitCode, 0);
        // Without a transaction the restore succeeds. The connection opened before it then
        // inserts, and the count shows the row landed in the ledger on disk.
        writer.Execute(u"insert into assets(Id, Code) values(500, 'W1')"_s);
    }
    QCOMPARE(rowCount(ledger, u"assets where Code = 'W1'"_s), 1);
    QCOMPARE(integrity(ledger), u"ok"_s);
}

void TestMaintenanceCli::usageErrors_data()
{
    // Each row leaves out a required option or adds a conflicting option or an extra word.
    QTest::addColumn<QStringList>("args");
    QTest::newRow("import without file") << QStringList{u"import"_s};
    QTest::newRow("import of both kinds") << QStringList{u"import"_s, u"--assets"_s, u"a.xlsx"_s, u"--repairs"_s, u"r.xlsx"_s};
    QTest::newRow("backup without dir") << QStringList{u"backup"_s};
    QTest::newRow("restore without file") << QStringList{u"restore"_s};
    QTest::newRow("restore with an extra word") << QStringList{u"restore"_s, u"--from"_s, u"a"_s, u"b"_s};
}

void TestMaintenanceCli::usageErrors()
{
    QFETCH(QStringList, args);
    TFreshHome home;
    // Every row must end with status 2.
    QCOMPARE(cli(args).exitCode, 2);
}

// Runs the slots under a console application object, so the tests need no display.
QTEST_GUILESS_MAIN(TestMaintenanceCli)
#include "tst_maintenancecli.moc"
