#include "ZkTest.h"
#include "app/Paths.h"
#include "data/ConnectionString.h"
#include "data/Database.h"
#include "data/Schema.h"
#include <QDir>
#include <QFile>
#include <QProcess>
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
    void backupThenRestore();
    void restoreSurvivesACrashAtEveryStep_data();
    void restoreSurvivesACrashAtEveryStep();
    void missingLedgerWithRestoreCopiesIsNotMadeAnew_data();
    void missingLedgerWithRestoreCopiesIsNotMadeAnew();
    void restoreDuringAnotherWriter_data();
    void restoreDuringAnotherWriter();
    void usageErrors_data();
    void usageErrors();
};

namespace {

struct Run {
    int exitCode;
    QString out, err;
};

Run cli(const QStringList &args, const QString &faultAt = {})
{
    QProcess p;
    if (!faultAt.isEmpty()) {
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

QString newLedger()
{
    const QString path = ZoPaths::DataHome() + u"/job.db"_s;
    ZoSchema::CreateDatabaseFile(path);
    return path;
}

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

QString workbook(const QString &path, const char *amount)
{
    lxw_workbook *wb = workbook_new(path.toUtf8().constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "资产");
    worksheet_write_string(ws, 0, 0, "资产编码", nullptr);
    worksheet_write_string(ws, 0, 1, "资产分类", nullptr);
    worksheet_write_string(ws, 0, 2, "原值", nullptr);
    worksheet_write_string(ws, 1, 0, "C1", nullptr);
    worksheet_write_string(ws, 1, 1, "无此分类", nullptr);
    worksheet_write_number(ws, 1, 2, 100.5, nullptr);
    worksheet_write_string(ws, 2, 0, "C2", nullptr);
    worksheet_write_string(ws, 2, 2, amount, nullptr);
    workbook_close(wb);
    return path;
}

} // namespace

void TestMaintenanceCli::importDryRunThenImport()
{
    TFreshHome home;
    const QString ledger = newLedger();
    const QString file = workbook(home.Path() + u"/a.xlsx"_s, "2,000");
    const Run dry = cli({u"import"_s, u"--assets"_s, file, u"--dry-run"_s, u"--database"_s, ledger});
    QCOMPARE(dry.exitCode, 0);
    QCOMPARE(dry.out, u"行号,资产分类,资产编码,原值\r\n2,,C1,100.50\r\n3,,C2,2000.00\r\n"_s);
    QVERIFY2(dry.err.contains(u"第 2 行: 资产分类“无此分类”不存在"_s), qPrintable(dry.err));
    QCOMPARE(assetCount(ledger), 0);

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
    QVERIFY2(r.err.contains(u"工作表“资产”第 3 行“原值”列的值“两千”"_s), qPrintable(r.err));
    QCOMPARE(assetCount(ledger), 0);
}

void TestMaintenanceCli::repairImportNeedsKnownAssets()
{
    TFreshHome home;
    const QString ledger = newLedger();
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
    QVERIFY2(unknown.err.contains(u"第 2 行: 资产编码“ZZ9”不存在"_s), qPrintable(unknown.err));
    QCOMPARE(rowCount(ledger, u"repair"_s), 1);
}

void TestMaintenanceCli::backupThenRestore()
{
    TFreshHome home;
    const QString ledger = newLedger();
    const QString dir = home.Path() + u"/backups"_s;
    const Run b = cli({u"backup"_s, u"--to"_s, dir, u"--database"_s, ledger});
    QCOMPARE(b.exitCode, 0);
    QVERIFY2(b.out.contains(u"只保留最新的 10 份"_s), qPrintable(b.out));
    const QString file = dir + u"/bak"_s + QDate::currentDate().toString(u"yyyyMMdd"_s) + u".bak"_s;
    QVERIFY2(QFile::exists(file), qPrintable(b.out + b.err));
    QCOMPARE(cli({u"import"_s, u"--assets"_s, workbook(home.Path() + u"/a.xlsx"_s, "1"), u"--database"_s, ledger}).exitCode, 0);
    QCOMPARE(assetCount(ledger), 2);
    QCOMPARE(cli({u"restore"_s, u"--from"_s, file, u"--database"_s, ledger}).exitCode, 0);
    QCOMPARE(assetCount(ledger), 0);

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
    const QString file = QDir(dir).filePath(QDir(dir).entryList(QDir::Files).value(0));
    QCOMPARE(cli({u"import"_s, u"--assets"_s, workbook(home.Path() + u"/a.xlsx"_s, "1"), u"--database"_s, ledger}).exitCode, 0);

    const Run crashed = cli({u"restore"_s, u"--from"_s, file, u"--database"_s, ledger}, step);
    QCOMPARE(crashed.exitCode, 86); // the process ended at that step
    const Run info = cli({u"info"_s, u"--database"_s, ledger});
    QCOMPARE(info.exitCode, 0);
    QVERIFY2(info.out.contains(u"Assets: %1\n"_s.arg(assets)), qPrintable(info.out + info.err));
    QCOMPARE(integrity(ledger), u"ok"_s);

    const Run again = cli({u"restore"_s, u"--from"_s, file, u"--database"_s, ledger});
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(assetCount(ledger), 0);
    for (const QString &left : filesBeside(ledger))
        QVERIFY2(left.contains(u".before-restore"_s) && !left.endsWith(u".part"_s), qPrintable(left));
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
    const QString ledger = defaultLedger ? ZoPaths::DefaultDatabase() : newLedger();
    if (defaultLedger)
        ZoSchema::CreateDatabaseFile(ledger);
    QVERIFY(QFile::rename(ledger, ledger + leftover));
    const QStringList where = defaultLedger ? QStringList{} : QStringList{u"--database"_s, ledger};
    const Run info = cli(QStringList{u"info"_s} + where);
    QCOMPARE(info.exitCode, 1);
    QVERIFY2(info.err.contains(u"恢复账套时留下的账套副本"_s) && info.err.contains(ledger + leftover), qPrintable(info.err));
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

    TDatabase writer;
    writer.Connect(TConnectionString::LocalFile(ledger));
    if (inTransaction) {
        writer.BeginTrans();
        writer.Execute(u"insert into assets(Id, Code) values(500, 'W1')"_s);
    }
    const Run restore = cli({u"restore"_s, u"--from"_s, file, u"--database"_s, ledger});
    if (inTransaction) {
        QCOMPARE(restore.exitCode, 1);
        QVERIFY2(restore.err.contains(u"恢复时,复制文件失败,请检查数据文件是否正在使用."_s), qPrintable(restore.err));
        writer.CommitTrans();
    } else {
        QCOMPARE(restore.exitCode, 0);
        writer.Execute(u"insert into assets(Id, Code) values(500, 'W1')"_s);
    }
    QCOMPARE(rowCount(ledger, u"assets where Code = 'W1'"_s), 1);
    QCOMPARE(integrity(ledger), u"ok"_s);
}

void TestMaintenanceCli::usageErrors_data()
{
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
    QCOMPARE(cli(args).exitCode, 2);
}

QTEST_GUILESS_MAIN(TestMaintenanceCli)
#include "tst_maintenancecli.moc"
