/*
 * Exercises Backup against a test ledger that TLedger makes, on each back end where a slot fetches
 * one. The slots cover manual BackupTo and RestoreFrom, restores refused for files that are not a
 * sound ledger or dump, a backup taken while another connection holds an open write, the names
 * that replaced ledgers are kept under, and the automatic plan with its pruning and settings. Each
 * test fills its ledger through LedgerFixture or raw SQL, then checks the ledger through
 * AppDatabase and the files on disk through QFile and stat. Helpers below open their own TDatabase
 * connections, so a file can be read or changed apart from the application's connection. A refused
 * operation must throw EZoError with a message naming the cause and leave the ledger and its
 * folder as they were.
 */
#include "LedgerFixture.h"
#include "ZkTest.h"
#include "app/Paths.h"
#include "data/ConnectionString.h"
#include "data/Database.h"
#include "data/LedgerFile.h"
#include "data/Schema.h"
#include "ledger/AssetBook.h"
#include "ledger/Impairment.h"
#include "ledger/MonthClose.h"
#include "ledger/TaxBook.h"
#include "ledger/Workload.h"
#include "maintenance/Backup.h"
#include "maintenance/PgTools.h"
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSqlRecord>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace ZkTest;

// Backup and restore on both back ends, refused restores, a backup during
// another connection's write, and the automatic plan.
class TestBackup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The backend column that the slot reads with QFETCH comes from AddBackendRows.
    void backupThenRestoreRoundTrip_data() { AddBackendRows(); }
    void backupThenRestoreRoundTrip();
    void restoreBringsBackTheOtherBooks_data() { AddBackendRows(); }
    void restoreBringsBackTheOtherBooks();
    void restoreRefusesWhatIsNoSoundLedger_data();
    void restoreRefusesWhatIsNoSoundLedger();
    void serverRestoreRefusesWhatIsNoSoundDump_data();
    void serverRestoreRefusesWhatIsNoSoundDump();
    void backupDuringAnotherWriteIsConsistent();
    void restoreKeepsEveryReplacedLedger();
    void backupOfADamagedLedgerKeepsTheGoodBackups();
    void failedBackupCopySaysWhatToCheck();
    void readOnlyLedgerIsNotReplaced();
    void planIsDueOnItsDays_data();
    void planIsDueOnItsDays();
    void automaticBackupKeepsTheNewestN();
    void settingsKeepOneTrailingSeparator();
};

namespace {

// Tests take this count before and after a backup or restore to tell whether the ledger's rows
// changed.
int assetCount() { return Scalar(u"select count(*) from assets"_s).toInt(); }

// Only the code varies, so callers can add many assets with distinct codes, such as D0 to D199, to
// make the file larger.
void addAsset(const QString &code) { LedgerFixture::Save(LedgerFixture::Asset(code, 1, QDate(2020, 1, 1), 5, 1000, 50)); }

QByteArray contents(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty array; tests compare these bytes to show a good
    // backup was left untouched.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int mode(const QString &path)
{
    struct stat st {};
    // Masks st_mode to the nine permission bits, so a file readable and writable by its owner
    // alone gives 0600; -1 when stat fails.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// Files named after the ledger beside it, but for the ledger and SQLite's own.
QStringList filesBeside(const QString &ledger)
{
    const QString name = QFileInfo(ledger).fileName();
    QStringList names = QDir(QFileInfo(ledger).absolutePath()).entryList(QDir::Files, QDir::Name);
    // Keeps names that extend the ledger's name, such as one ending in .part or .restore, and
    // drops the ledger and its -wal and -shm files, so an empty list means a refused restore left
    // nothing behind.
    names.removeIf([&](const QString &n) { return !n.startsWith(name) || n == name || n == name + u"-wal"_s || n == name + u"-shm"_s; });
    return names;
}

// Changes a ledger file behind the program's back: `sql` run on its own connection.
void alter(const QString &file, const QString &sql)
{
    TDatabase other;
    // A connection of its own lets the test change the file without going through the
    // application's connection.
    other.Connect(TConnectionString::LocalFile(file));
    other.Execute(sql);
}

int assetsIn(const QString &file)
{
    TDatabase other;
    other.Connect(TConnectionString::LocalFile(file));
    QSqlQuery q = other.Select(u"select count(*) from assets"_s);
    // -1 means the query gave no row at all, which an empty table's count of 0 cannot be confused
    // with.
    return NextRow(q) ? q.value(0).toInt() : -1;
}

// Every row of a table in the order of `order`, each as its values' text.
QList<QStringList> rowsOf(const QString &table, const QString &order)
{
    QList<QStringList> rows;
    // The table and order are pasted into the SQL text; callers pass them only from otherBooks.
    QSqlQuery q = AppDatabase().Select(u"select * from %1 order by %2"_s.arg(table, order));
    while (NextRow(q)) {
        QStringList values;
        for (int c = 0; c < q.record().count(); ++c)
            values.append(q.record().fieldName(c).toLower() + u'=' + q.value(c).toString());
        rows.append(values);
    }
    return rows;
}

// The tables of the books beside the register with the order that lists their rows.
const QList<std::pair<QString, QString>> &otherBooks()
{
    // Built once as a function-local static; each pair is a table and an order-by list that makes
    // its row order stable, so rows before and after a restore compare position by position.
    static const QList<std::pair<QString, QString>> tables = {{u"assetbook"_s, u"AssetId"_s},
                                                              {u"workload"_s, u"Period, AssetId"_s},
                                                              {u"impairment"_s, u"Id"_s},
                                                              {u"depreposted"_s, u"Period, AssetId"_s},
                                                              {u"monthclose"_s, u"Period"_s}};
    return tables;
}

} // namespace

void TestBackup::backupThenRestoreRoundTrip()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    addAsset(u"A1"_s);
    addAsset(u"A2"_s);
    const QString file = ledger.Path() + u"/manual.bak"_s;
    // Sets umask 022 for this test; the guard puts the previous umask back when the function
    // returns, also when a failed check returns early.
    const mode_t umaskBefore = ::umask(022);
    const auto restoreUmask = qScopeGuard([&] { ::umask(umaskBefore); });
    Backup::BackupTo(file);
    Backup::BackupTo(file); // a second backup to the same name replaces the first
    QVERIFY(QFileInfo(file).size() > 0);
    // A staged file with the .part suffix must not remain after a successful backup.
    QVERIFY(!QFile::exists(file + u".part"_s));
    QCOMPARE(mode(file), 0600); // like the ledger, although the umask allows 0644

    // The ledger now differs from the backup both ways, A3 added and A1 removed, so the restore
    // must drop a row and bring one back.
    addAsset(u"A3"_s);
    AppDatabase().Execute(u"delete from assets where Code='A1'"_s);
    Backup::RestoreFrom(file);
    QVERIFY(AppDatabase().Connected());
    // Two assets, A1 and A2, is what the backup held; three would mean A3 survived the restore.
    QCOMPARE(assetCount(), 2);
    QCOMPARE(Scalar(u"select count(*) from assets where Code in ('A1', 'A2')"_s).toInt(), 2);
    addAsset(u"A4"_s); // the restored ledger is the one written to
    QCOMPARE(assetCount(), 3);
}

// A ledger with a 工作量法 asset and its workload, tax choices, opening
// balances, an impairment and a closed month: the restore brings back every
// row of those tables as the backup held it.
void TestBackup::restoreBringsBackTheOtherBooks()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    TDatabase &db = AppDatabase();
    LedgerFixture::Node(u"catalog"_s, 1, u"01"_s, u"电子设备"_s);
    // Class 1 gets a tax category so T1 and O1, put in that class below, can carry tax-book
    // figures.
    db.Execute(u"update catalog set TaxCategory='电子设备' where Id=1"_s);
    const auto asset = [](const QString &code, double origin) {
        RAsset a = LedgerFixture::Asset(code, 1, QDate(2024, 12, 15), 5, origin, origin / 20);
        a.CataId = 1;
        return LedgerFixture::Save(a);
    };
    LedgerFixture::WorkAsset(u"W1"_s, QDate(2024, 12, 15), 120000, 6000, 100000);
    RAssetBook tax = AssetBook::Read(db, asset(u"T1"_s, 30000));
    tax.TaxMethodId = Depreciation::DoubleDeclining;
    TaxBook::Save(db, tax);
    RAssetBook open = AssetBook::Read(db, asset(u"O1"_s, 24000));
    // O1 is taken over part depreciated, with opening accumulated depreciation, months and
    // impairment that assetbook must bring back.
    open.OpenAccumulated = LedgerFixture::Yuan(4000), open.OpenMonths = 10, open.OpenImpairment = LedgerFixture::Yuan(500);
    AssetBook::Write(db, open);
    // One workload entry for W1 in January 2025, so the workload table has a row to compare.
    Workload::Store(db, {2025, 1}, {{u"W1"_s, LedgerFixture::Yuan(1500.25), {}}});
    Impairment::Record(tax.AssetId, QDate(2025, 1, 20), LedgerFixture::Yuan(1000), u"市价下跌"_s);
    // Closing January 2025 posts the month's depreciation, which the check below looks for in
    // depreposted.
    MonthClose::Close({2025, 1});
    // T1's impairment and O1's opening one are posted with both books' figures.
    QCOMPARE(Scalar(u"select count(*) from depreposted where Impairment > 0 and TaxAmount > 0 and TaxAccumulated > 0"_s).toInt(), 2);
    QMap<QString, QList<QStringList>> backedUp;
    for (const auto &[table, order] : otherBooks()) {
        backedUp.insert(table, rowsOf(table, order));
        // An empty table would make the comparison after the restore prove nothing, so each must
        // hold rows first.
        QVERIFY2(!backedUp[table].isEmpty(), qPrintable(table));
    }
    const QString file = ledger.Path() + u"/books.bak"_s;
    Backup::BackupTo(file);

    // The tables are emptied before restoring, so rows equal to the saved ones afterwards can only
    // have come from the backup.
    for (const auto &[table, order] : otherBooks())
        db.Execute(u"delete from %1"_s.arg(table));
    Backup::RestoreFrom(file);
    for (const auto &[table, order] : otherBooks())
        QCOMPARE(rowsOf(table, order), backedUp[table]);
}

void TestBackup::restoreRefusesWhatIsNoSoundLedger_data()
{
    // kind chooses how the candidate file is made: text, other, damaged, or else an SQL statement
    // run on a good backup; expected is a part the refusal message must contain.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("text file") << u"text"_s << u"不是 SQLite 数据库文件"_s;
    QTest::newRow("database without ledger tables") << u"other"_s << u"没有账套的数据表"_s;
    QTest::newRow("damaged ledger") << u"damaged"_s << u"损坏"_s;
    // Each extra-object row adds one object to an otherwise good backup, and the message must name
    // its kind and name.
    QTest::newRow("extra trigger") << u"create trigger wipe after insert on repair begin delete from assethistory; end"_s
                                   << u"本系统不会创建的对象, 恢复被拒绝: 触发器 wipe"_s;
    QTest::newRow("extra view") << u"create view v_all as select * from assets"_s << u"视图 v_all"_s;
    QTest::newRow("extra table") << u"create table notes(x integer)"_s << u"数据表 notes"_s;
    QTest::newRow("extra index") << u"create index ix_extra on assets(Code, Name)"_s << u"索引 ix_extra"_s;
    // The candidate's user_version is set to 99, and the message must give that number back.
    QTest::newRow("newer version") << u"pragma user_version = 99"_s << u"不认识的账套版本 99"_s;
}

void TestBackup::restoreRefusesWhatIsNoSoundLedger()
{
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    // This test uses the default back end only; the candidate files are SQLite files.
    TLedger ledger;
    addAsset(u"KEEP"_s);
    const QString file = ledger.Path() + u"/candidate.bak"_s;
    if (kind == u"text"_s) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("zokamo backup? no.\n");
    } else if (kind == u"other"_s) {
        // The database is built under a .new name and renamed into place, so the candidate appears
        // whole; it holds only a notes table.
        QFile(file + u".new"_s).open(QIODevice::WriteOnly);
        TDatabase other;
        other.ConnectNewFile(file + u".new"_s);
        other.Execute(u"create table notes(x integer)"_s);
        other.Connection().close();
        QVERIFY(QFile::rename(file + u".new"_s, file));
    } else if (kind != u"damaged"_s) {
        // Any kind that is not text, other or damaged is an SQL statement applied to a genuine
        // backup through alter.
        Backup::BackupTo(file);
        alter(file, kind);
    } else {
        // Two hundred extra assets make the file large enough that its middle falls in table and
        // index pages.
        for (int i = 0; i < 200; ++i)
            addAsset(u"D%1"_s.arg(i));
        Backup::BackupTo(file);
        // Overwrite the middle of the file: pages of the asset table and its indexes.
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        const qint64 size = f.size();
        f.seek(size / 2);
        // A quarter of the file from its midpoint is overwritten with one repeated byte; for a 400
        // KB file that is the bytes from 200 KB to 300 KB.
        f.write(QByteArray(int(size / 4), '\x5a'));
    }
    // The ledger's bytes and asset count are taken before the attempt, so the checks after it show
    // the refusal changed nothing.
    const QByteArray before = [] {
        QFile f(ZoPaths::DefaultDatabase());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const int count = assetCount();
    try {
        Backup::RestoreFrom(file);
        QFAIL("the file was restored");
    } catch (const EZoError &e) {
        QVERIFY2(e.Message().contains(expected), qPrintable(e.Message()));
        // The message must also name the candidate's path, so the user can tell which file was
        // refused.
        QVERIFY2(e.Message().contains(file), qPrintable(e.Message()));
    }
    QVERIFY(AppDatabase().Connected());
    QCOMPARE(assetCount(), count);
    QFile f(ZoPaths::DefaultDatabase());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    // Nothing is left beside the ledger: no staged copy, no copy of the unchanged ledger.
    QCOMPARE(filesBeside(ZoPaths::DefaultDatabase()), QStringList{});
}

void TestBackup::serverRestoreRefusesWhatIsNoSoundDump_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected");
    // Here kind is text, other (a dump of a database without ledger tables), cut (a dump shortened
    // at the end) or trigger (a dump carrying a function and a trigger).
    QTest::newRow("text file") << u"text"_s << u"不是本系统的 PostgreSQL 备份文件"_s;
    QTest::newRow("dump without ledger tables") << u"other"_s << u"没有账套的数据表"_s;
    QTest::newRow("dump cut short") << u"cut"_s << u"恢复失败, 数据库没有改变"_s;
    QTest::newRow("dump with a trigger") << u"trigger"_s
                                         << u"本系统不会创建的对象, 恢复被拒绝: FUNCTION public zk_wipe(), TRIGGER public repair wipe"_s;
}

// On the server the file is checked by its table of contents first; a dump
// that passes it but fails part-way is restored in one transaction, so the
// ledger stays as it was.
void TestBackup::serverRestoreRefusesWhatIsNoSoundDump()
{
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    // Runs only when HasPostgres finds a test server; otherwise the row is skipped.
    if (!HasPostgres())
        QSKIP("no PostgreSQL test server (ZOKAMO_TEST_PG)");
    TLedger ledger(u"postgresql"_s);
    addAsset(u"KEEP"_s);
    const QString file = ledger.Path() + u"/candidate.bak"_s;
    if (kind == u"text"_s) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("zokamo backup? no.\n");
    } else if (kind == u"other"_s) {
        // The process id in the name keeps runs on the same server from using the same database.
        const QString name = u"zk_not_a_ledger_%1"_s.arg(QCoreApplication::applicationPid());
        TDatabase admin;
        admin.Connect(PgConnectionString(u"postgres"_s));
        admin.Execute(u"drop database if exists %1"_s.arg(name));
        // template0 with UTF8 gives an empty database whatever template1 holds.
        admin.Execute(u"create database %1 encoding 'UTF8' template template0"_s.arg(name));
        {
            TDatabase other;
            other.Connect(PgConnectionString(name));
            other.Execute(u"create table notes(x integer)"_s);
            // The dump is taken inside the block, while the notes table exists, before the
            // database is dropped.
            PgTools::Dump(PgConnectionString(name), file);
        }
        admin.Execute(u"drop database %1 with (force)"_s.arg(name));
    } else if (kind == u"trigger"_s) {
        // The function and trigger exist only while the backup is taken and are dropped after it,
        // so only the dump carries them.
        AppDatabase().Execute(
            u"create function zk_wipe() returns trigger language plpgsql as $$ begin delete from assethistory; return null; end $$"_s);
        AppDatabase().Execute(u"create trigger wipe after insert on repair for each statement execute function zk_wipe()"_s);
        Backup::BackupTo(file);
        AppDatabase().Execute(u"drop trigger wipe on repair"_s);
        AppDatabase().Execute(u"drop function zk_wipe()"_s);
    } else {
        // Three hundred assets make the data long enough that cutting the last quarter leaves the
        // table of contents at the front.
        for (int i = 0; i < 300; ++i)
            addAsset(u"D%1"_s.arg(i));
        Backup::BackupTo(file);
        // The table of contents stays whole; the data after it ends early.
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.resize(f.size() * 3 / 4));
        // The D assets are deleted after the backup, so a restore that applied part of the dump
        // would change the count checked below.
        AppDatabase().Execute(u"delete from assets where Code like 'D%'"_s);
    }
    const int count = assetCount();
    try {
        Backup::RestoreFrom(file);
        QFAIL("the file was restored");
    } catch (const EZoError &e) {
        QVERIFY2(e.Message().contains(expected), qPrintable(e.Message()));
    }
    QVERIFY(AppDatabase().Connected());
    QCOMPARE(assetCount(), count);
    // KEEP, added before the attempt, must still be there.
    QCOMPARE(Scalar(u"select count(*) from assets where Code = 'KEEP'"_s).toInt(), 1);
    addAsset(u"AFTER"_s); // the connection still writes to the same ledger
    QCOMPARE(assetCount(), count + 1);
}

void TestBackup::backupDuringAnotherWriteIsConsistent()
{
    TLedger ledger;
    addAsset(u"BEFORE"_s);
    TDatabase writer;
    writer.Connect(ledger.ConnectionString());
    // The writer's transaction stays open across the backup; at that moment only BEFORE is
    // committed.
    writer.BeginTrans();
    writer.Execute(u"insert into assets(Id, Code) values(100, 'UNCOMMITTED')"_s);
    const QString file = ledger.Path() + u"/during.bak"_s;
    Backup::BackupTo(file);
    writer.CommitTrans();

    TDatabase copy;
    copy.Connect(TConnectionString::LocalFile(file));
    QSqlQuery q = copy.Select(u"select Code from assets order by Id"_s);
    QStringList codes;
    while (NextRow(q))
        codes.append(q.value(0).toString());
    // The uncommitted row must not be in the copy, even though it is committed right after the
    // backup.
    QCOMPARE(codes, QStringList{u"BEFORE"_s});
    // integrity_check gives one row reading ok on a sound file.
    QSqlQuery check = copy.Select(u"pragma integrity_check"_s);
    QVERIFY(NextRow(check));
    QCOMPARE(check.value(0).toString(), u"ok"_s);
}

// A backup named like a staged restore is read, not deleted; every replaced
// ledger is kept under a name of its own, never overwritten.
void TestBackup::restoreKeepsEveryReplacedLedger()
{
    TLedger ledger;
    const QString path = ZoPaths::DefaultDatabase();
    // The first backup goes to the ledger's path plus .restore, a name a staged restore could
    // take.
    const QString oddlyNamed = path + u".restore"_s, plain = ledger.Path() + u"/plain.bak"_s;
    Backup::BackupTo(oddlyNamed); // no asset
    addAsset(u"P1"_s);
    Backup::BackupTo(plain); // one asset
    addAsset(u"P2"_s);

    // RestoreFrom returns the name the replaced ledger was kept under; the first time it is
    // LedgerFile::BeforeRestoreName.
    const QString first = Backup::RestoreFrom(oddlyNamed);
    QCOMPARE(first, LedgerFile::BeforeRestoreName(path));
    QCOMPARE(assetCount(), 0);
    const QString second = Backup::RestoreFrom(plain);
    // With that name taken, the next replaced ledger gets .2 appended rather than overwriting the
    // first.
    QCOMPARE(second, LedgerFile::BeforeRestoreName(path) + u".2"_s);
    QCOMPARE(assetCount(), 1);
    QVERIFY(QFile::exists(oddlyNamed));
    // The first kept ledger held P1 and P2; the second is the restored empty backup it replaced,
    // so 0.
    QCOMPARE(assetsIn(first), 2);
    QCOMPARE(assetsIn(second), 0);
    // A kept ledger has mode 0600, like the ledger.
    QCOMPARE(mode(first), 0600);
    addAsset(u"P3"_s); // the restored ledger is the one written to
    QCOMPARE(assetCount(), 2);
}

// The copy is checked before it counts: a damaged ledger's copy replaces
// neither the day's good backup nor lets older ones be pruned.
void TestBackup::backupOfADamagedLedgerKeepsTheGoodBackups()
{
    TLedger ledger;
    for (int i = 0; i < 300; ++i)
        addAsset(u"G%1"_s.arg(i));
    const QString dir = ledger.Path() + u"/auto"_s;
    const QDate day(2026, 12, 13);
    QVERIFY(QDir().mkpath(dir));
    // Copies of the ledger named for the 11th and 12th act as two earlier automatic backups.
    for (const QString &old : {u"bak20261211.bak"_s, u"bak20261212.bak"_s})
        QFile::copy(ZoPaths::DefaultDatabase(), dir + u'/' + old);
    // Plan 1 is due on every day, as the plan test shows, and keeps three backups.
    Backup::WriteSettings({1, dir, 3});
    const QString today = Backup::AutoBackup(day);
    const QByteArray good = contents(today);
    Backup::WriteSettings({1, dir, 1}); // a backup that counted would remove the two older ones

    // Damage the pages of one index of the asset table.
    const int root = Scalar(u"select rootpage from sqlite_master where name='ix_assets_name'"_s).toInt();
    const int pageSize = Scalar(u"pragma page_size"_s).toInt();
    // The application connection is set disconnected and the WAL is checkpointed and truncated, so
    // the index pages are in the main file when they are overwritten.
    AppDatabase().SetConnected(false);
    alter(ZoPaths::DefaultDatabase(), u"pragma wal_checkpoint(truncate)"_s);
    {
        QFile f(ZoPaths::DefaultDatabase());
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.seek(qint64(root - 1) * pageSize + 8);
        f.write(QByteArray(pageSize - 8, '\x7f'));
    }
    // Reconnecting lets AutoBackup run against the damaged file.
    AppDatabase().SetConnected(true);
    try {
        Backup::AutoBackup(day);
        QFAIL("a damaged ledger was backed up");
    } catch (const EZoError &e) {
        QVERIFY2(e.Message().contains(u"账套本身已损坏"_s), qPrintable(e.Message()));
    }
    QCOMPARE(contents(today), good);
    // All three files remain: the failed copy neither replaced the day's backup nor pruned to one.
    QCOMPARE(QDir(dir).entryList(QDir::Files, QDir::Name), (QStringList{u"bak20261211.bak"_s, u"bak20261212.bak"_s, u"bak20261213.bak"_s}));
}

// A folder that does not exist, and a name taken by a folder: the copy fails
// with the program's message and leaves no partial file.
void TestBackup::failedBackupCopySaysWhatToCheck()
{
    TLedger ledger;
    const QString taken = ledger.Path() + u"/taken.bak"_s;
    // A folder at the target name makes the copy fail although its parent exists.
    QVERIFY(QDir().mkpath(taken));
    for (const QString &target : {ledger.Path() + u"/no such folder/x.bak"_s, taken}) {
        try {
            Backup::BackupTo(target);
            QFAIL("the backup succeeded");
        } catch (const EZoError &e) {
            // Each failure must start with the program's copy message; the text after the line
            // break is not checked.
            QVERIFY2(e.Message().startsWith(u"备份时,复制文件失败,请检查备份路径是否正确,或者目标文件已存在.\r\n"_s),
                     qPrintable(e.Message()));
        }
        // Neither target leaves a .part file behind.
        QVERIFY(!QFile::exists(target + u".part"_s));
    }
}

void TestBackup::readOnlyLedgerIsNotReplaced()
{
    TLedger ledger;
    const QString file = ledger.Path() + u"/r.bak"_s;
    Backup::BackupTo(file);
    addAsset(u"R1"_s);
    const QString path = ZoPaths::DefaultDatabase();
    // Owner and group may read but no one may write.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
    try {
        Backup::RestoreFrom(file);
        QFAIL("a read-only ledger was replaced");
    } catch (const EZoError &e) {
        QVERIFY2(e.Message().contains(u"只读"_s), qPrintable(e.Message()));
    }
    // Write permission is given back before the remaining checks read the ledger.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    // One asset, R1, added after the backup, shows nothing was restored.
    QCOMPARE(assetCount(), 1);
    QCOMPARE(filesBeside(path), QStringList{});
}

void TestBackup::planIsDueOnItsDays_data()
{
    // By the row names, plan 0 is none, 1 every exit, 2 Mondays and 3 the first of the month;
    // 2026-12-07 is a Monday and 2027-01-01 a first.
    QTest::addColumn<int>("plan");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<bool>("due");
    const QDate monday(2026, 12, 7), tuesday(2026, 12, 8), first(2027, 1, 1);
    QTest::newRow("none") << 0 << monday << false;
    QTest::newRow("every exit") << 1 << tuesday << true;
    QTest::newRow("monday on a monday") << 2 << monday << true;
    QTest::newRow("monday on a tuesday") << 2 << tuesday << false;
    QTest::newRow("first on the first") << 3 << first << true;
    QTest::newRow("first on a monday the 7th") << 3 << monday << false;
}

void TestBackup::planIsDueOnItsDays()
{
    QFETCH(int, plan);
    QFETCH(QDate, day);
    QFETCH(bool, due);
    TLedger ledger;
    const QString dir = ledger.Path() + u"/auto"_s;
    Backup::WriteSettings({plan, dir, 10});
    const QString written = Backup::AutoBackup(day);
    // An empty result means no backup was written that day.
    QCOMPARE(!written.isEmpty(), due);
    // AutoFileName gives the path the day's file would have; for 2026-12-08 in dir that is
    // dir/bak20261208.bak, as the next check spells out.
    QCOMPARE(QFile::exists(Backup::AutoFileName(dir, day)), due);
    if (due)
        QCOMPARE(written, dir + u"/bak"_s + day.toString(u"yyyyMMdd"_s) + u".bak"_s);
}

void TestBackup::automaticBackupKeepsTheNewestN()
{
    TLedger ledger;
    const QString dir = ledger.Path() + u"/keep"_s;
    QVERIFY(QDir().mkpath(dir));
    for (int d = 1; d <= 5; ++d) {
        // arg(d, 2, 10, '0') pads the day to two digits, so d = 1 makes bak20261101.bak.
        QFile f(u"%1/bak202611%2.bak"_s.arg(dir).arg(d, 2, 10, QLatin1Char('0')));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // manual.bak does not fit the bakyyyyMMdd pattern and must survive the pruning.
    QFile other(dir + u"/manual.bak"_s);
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();
    Backup::WriteSettings({1, dir, 3});
    QCOMPARE(Backup::ReadSettings().Keep, 3);
    Backup::AutoBackup(QDate(2026, 12, 1));
    QStringList left = QDir(dir).entryList(QDir::Files, QDir::Name);
    // With three kept, the new 20261201 and the two newest old ones, 04 and 05, remain; 01 to 03
    // are removed and manual.bak is untouched.
    QCOMPARE(left, (QStringList{u"bak20261104.bak"_s, u"bak20261105.bak"_s, u"bak20261201.bak"_s, u"manual.bak"_s}));
}

void TestBackup::settingsKeepOneTrailingSeparator()
{
    TLedger ledger;
    // With or without a trailing slash, the stored folder reads back ending in exactly one.
    for (const QString &dir : {u"/data/zk"_s, u"/data/zk/"_s}) {
        Backup::WriteSettings({2, dir, 10});
        QCOMPARE(Backup::ReadSettings().BackDir, u"/data/zk/"_s);
        QCOMPARE(Backup::ReadSettings().TypeId, 2);
    }
}

// Runs the slots without a GUI application; the moc include supplies the Q_OBJECT code for a class
// declared in this source file.
QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
