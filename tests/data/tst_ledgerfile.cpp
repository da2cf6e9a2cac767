/*
 * Drives ledger files on disk through both the in-process database layer and the command-line
 * program built as ZK_CLI, which runs as a child process with ZOKAMO_HOME set to a fresh home.
 * Helpers build a ledger with demonstration assets, damage one leaf page of its assets table by
 * writing raw bytes laid out in the SQLite file format, and hash files. The hashes let a test
 * prove that reading or a refused write left the files byte for byte. makeLedger must close and
 * checkpoint before damageAssetsTable edits the file.
 */
#include "ZkTest.h"
#include "data/ConnectionString.h"
#include "data/RecordSet.h"
#include "data/Schema.h"
#include "ledger/Asset.h"
#include "ledger/AssetWhere.h"
#include "ledger/DemoLedger.h"
#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QtEndian>
#include <sys/stat.h>
#include <unistd.h>

using namespace ZkTest;

// Ledger files as they are met on disk: damaged, read-only, created by two
// programs at once.
class TestLedgerFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void damagedPageIsReportedNotReadShort();
    void readOnlyLedgerReadsButRefusesWrites_data();
    void readOnlyLedgerReadsButRefusesWrites();
    void simultaneousCreatorsLeaveOneWholeLedger();
    void simultaneousFirstRunsShareOneLedger();
};

namespace {

// exitCode stays -1 when the process times out or does not exit normally, so callers can tell that
// apart from a failure the program reported.
struct CliResult {
    int exitCode = -1;
    QString out, errors;
};

// Runs zokamo-cli; `asUser` drops to an ordinary user where the test runs as
// root, for whom no file is read-only.
CliResult runCli(const QStringList &args, const QString &home, bool asUser = false)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZOKAMO_HOME"), home);
    p.setProcessEnvironment(env);
    // Where the effective uid is 0, setpriv switches the real and effective uid and gid and clears
    // supplementary groups before running the program.
    if (asUser && ::geteuid() == 0)
        p.start(QStringLiteral("setpriv"), QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                                       QStringLiteral("--clear-groups"), QStringLiteral(ZK_CLI)} +
                                               args);
    else
        p.start(QStringLiteral(ZK_CLI), args);
    CliResult r;
    // After 300 s without finishing, the default result is returned: exitCode -1 and empty output.
    if (!p.waitForFinished(300000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.errors = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QByteArray fileHash(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened hashes to an empty array, so two unreadable files compare
    // equal.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A ledger file with `assets` demonstration assets, closed and checkpointed.
void makeLedger(const QString &path, int assets)
{
    // CreateDatabaseFile must report that it made a new file. After ResetAppDatabase no -wal file
    // may remain, so every page is in the main file that later raw edits change.
    QVERIFY(ZoSchema::CreateDatabaseFile(path));
    AppDatabase().Connect(TConnectionString::LocalFile(path));
    if (assets > 0)
        DemoLedger::Fill(assets, 7);
    ResetAppDatabase();
    QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
}

// Overwrites a leaf page in the middle of the assets table's b-tree.
void damageAssetsTable(const QString &path)
{
    int pageSize = 0, root = 0;
    {
        // The page size and the assets root page are read through a separate QSQLITE connection,
        // which is closed and removed before the file is opened raw.
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        raw.setDatabaseName(path);
        QVERIFY(raw.open());
        QSqlQuery q(raw);
        QVERIFY(q.exec(QStringLiteral("pragma page_size")) && q.next());
        pageSize = q.value(0).toInt();
        QVERIFY(q.exec(QStringLiteral("select rootpage from sqlite_master where name='assets'")) && q.next());
        root = q.value(0).toInt();
        q = QSqlQuery();
        raw.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    int page = root;
    for (;;) {
        // SQLite page numbers start at 1, so page n begins at byte (n-1) × pageSize.
        QVERIFY(f.seek(qint64(page - 1) * pageSize));
        const QByteArray bytes = f.read(pageSize);
        const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
        if (p[0] == 0x0d)
            break;                 // a leaf
        QCOMPARE(int(p[0]), 0x05); // an interior page: go down its middle child
        // In the SQLite format an interior table page holds its cell count at offset 3 and its
        // 2-byte cell pointers from offset 12. Each interior cell starts with a 4-byte left child
        // page number. With more than two cells, cells/2 picks a middle child, which is followed
        // down to a leaf.
        const int cells = qFromBigEndian<quint16>(p + 3);
        QVERIFY(cells > 2);
        const int cell = qFromBigEndian<quint16>(p + 12 + 2 * (cells / 2));
        page = int(qFromBigEndian<quint32>(p + cell));
    }
    // The damaged page must sit below the root, so the assets table still opens and the scan meets
    // the damage partway through.
    QVERIFY(page != root);
    QVERIFY(f.seek(qint64(page - 1) * pageSize));
    f.write(QByteArray(pageSize, char(0xab)));
}

} // namespace

// The damaged ledger is searched first in process and then through the program. Both must fail
// instead of returning the rows before the bad page.
void TestLedgerFile::damagedPageIsReportedNotReadShort()
{
    TFreshHome home;
    const QString path = home.Path() + QStringLiteral("/damaged.db");
    makeLedger(path, 500);
    damageAssetsTable(path);

    AppDatabase().Connect(TConnectionString::LocalFile(path));
    TAssetsSet assets;
    RAssetWhere where;
    ClearWhere(where);
    try {
        assets.Search(where);
        QFAIL("the damaged list was taken as complete");
    } catch (const EDatabaseError &e) {
        QVERIFY2(e.Message().startsWith(QStringLiteral("SQL语句错误,原文如下:")), qPrintable(e.Message()));
        QVERIFY2(e.ProviderMessage().contains(QStringLiteral("malformed")), qPrintable(e.ProviderMessage()));
    }
    // The failed search leaves the assets set empty rather than holding a partial list.
    QCOMPARE(assets.DataSet()->RecordCount(), 0);
    ResetAppDatabase();

    const CliResult cli = runCli({QStringLiteral("assets"), QStringLiteral("--database"), path}, home.Path());
    // An exit code other than 0 and -1 means the program ran to its end and reported the failure
    // itself.
    QVERIFY2(cli.exitCode != 0 && cli.exitCode != -1, qPrintable(cli.errors));
    QVERIFY2(cli.errors.contains(QStringLiteral("malformed")), qPrintable(cli.errors));
    QCOMPARE(cli.out, QString()); // no list at all rather than part of one
}

void TestLedgerFile::readOnlyLedgerReadsButRefusesWrites_data()
{
    QTest::addColumn<bool>("folderReadOnly");
    QTest::newRow("read-only file") << false;
    QTest::newRow("read-only folder") << true;
}

void TestLedgerFile::readOnlyLedgerReadsButRefusesWrites()
{
    QFETCH(bool, folderReadOnly);
    TFreshHome home;
    const QString dir = home.Path() + QStringLiteral("/ledgers");
    QVERIFY(QDir().mkpath(dir));
    const QString filled = dir + QStringLiteral("/filled.db"), empty = dir + QStringLiteral("/empty.db");
    makeLedger(filled, 30);
    makeLedger(empty, 0);
    // The owner's listing is taken as the baseline before any permissions change.
    const CliResult writable = runCli({QStringLiteral("assets"), QStringLiteral("--database"), filled}, home.Path());
    QCOMPARE(writable.exitCode, 0);

    // The ordinary user needs a way in and a home of its own.
    const QString userHome = home.Path() + QStringLiteral("/user");
    QVERIFY(QDir().mkpath(userHome));
    // The home must be passable for the other user, and userHome writable as its own home. The
    // file case uses 0444 files in a writable folder, and the folder case uses 0666 files in a
    // 0555 folder.
    QCOMPARE(::chmod(QFile::encodeName(home.Path()).constData(), 0755), 0);
    QCOMPARE(::chmod(QFile::encodeName(userHome).constData(), 0777), 0);
    const mode_t fileMode = folderReadOnly ? 0666 : 0444;
    for (const QString &f : {filled, empty})
        QCOMPARE(::chmod(QFile::encodeName(f).constData(), fileMode), 0);
    QCOMPARE(::chmod(QFile::encodeName(dir).constData(), folderReadOnly ? 0555 : 0777), 0);
    const QByteArray filledHash = fileHash(filled), emptyHash = fileHash(empty);

    const CliResult list = runCli({QStringLiteral("assets"), QStringLiteral("--database"), filled}, userHome, true);
    QVERIFY2(list.exitCode == 0, qPrintable(list.errors));
    // The read-only listing must match the owner's listing exactly.
    QCOMPARE(list.out, writable.out);
    const CliResult report =
        runCli({QStringLiteral("depreciation"), QStringLiteral("--year"), QStringLiteral("2026"), QStringLiteral("--database"), filled},
               userHome, true);
    QVERIFY2(report.exitCode == 0, qPrintable(report.errors));
    QVERIFY(report.out.count(u'\n') > 1);
    const CliResult write = runCli(
        {QStringLiteral("demo"), QStringLiteral("--assets"), QStringLiteral("3"), QStringLiteral("--database"), empty}, userHome, true);
    // The demo command must fail, and its error names the read-only ledger.
    QVERIFY(write.exitCode != 0);
    QVERIFY2(write.errors.contains(QStringLiteral("账套“%1”是只读的, 不能保存修改.").arg(empty)), qPrintable(write.errors));

    // The folder is made writable for its owner again. The hashes then show that neither the reads
    // nor the refused write changed either file.
    QCOMPARE(::chmod(QFile::encodeName(dir).constData(), 0755), 0);
    QCOMPARE(fileHash(filled), filledHash);
    QCOMPARE(fileHash(empty), emptyHash);
}

// Creators racing for one name: exactly one ledger is put in place, whole,
// readable by its owner only, and no creator's work file is left behind.
void TestLedgerFile::simultaneousCreatorsLeaveOneWholeLedger()
{
    // Four threads call CreateDatabaseFile on one path. Exactly one must get true, and the others
    // must get false without throwing.
    TFreshHome home;
    const QString path = home.Path() + QStringLiteral("/race.db");
    constexpr int creators = 4;
    QAtomicInt created = 0, failures = 0;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < creators; ++i)
        threads.emplace_back(QThread::create([&] {
            try {
                if (ZoSchema::CreateDatabaseFile(path))
                    created.ref();
            } catch (const EZoError &) {
                failures.ref();
            }
        }));
    for (auto &t : threads)
        t->start();
    for (auto &t : threads)
        QVERIFY(t->wait(120000));
    QCOMPARE(failures.loadRelaxed(), 0);
    QCOMPARE(created.loadRelaxed(), 1);
    // Only race.db is in the home, so none of the creators left a work file next to it.
    QCOMPARE(QDir(home.Path()).entryList(QDir::Files), QStringList{QStringLiteral("race.db")});
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0600)); // it holds password hashes
    AppDatabase().Connect(TConnectionString::LocalFile(path));
    // Five method rows show the ledger that won was fully seeded, not cut off midway.
    QCOMPARE(Scalar(QStringLiteral("select count(*) from method")).toInt(), 5);
    // A later creator finds the ledger and leaves it alone.
    ResetAppDatabase();
    const QByteArray closed = fileHash(path);
    // On an existing ledger CreateDatabaseFile returns false, and the hash shows the file is
    // unchanged.
    QVERIFY(!ZoSchema::CreateDatabaseFile(path));
    QCOMPARE(fileHash(path), closed);
}

// Two first runs of the program at once on a fresh data home: both open the one default ledger.
void TestLedgerFile::simultaneousFirstRunsShareOneLedger()
{
    // Each of the five rounds uses a fresh home and starts both processes back to back, so their
    // first runs overlap.
    for (int round = 0; round < 5; ++round) {
        TFreshHome home;
        QProcess a, b;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZOKAMO_HOME"), home.Path());
        a.setProcessEnvironment(env);
        b.setProcessEnvironment(env);
        a.start(QStringLiteral(ZK_CLI), {QStringLiteral("info")});
        b.start(QStringLiteral(ZK_CLI), {QStringLiteral("info")});
        for (QProcess *p : {&a, &b}) {
            QVERIFY(p->waitForFinished(120000));
            QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0, p->readAllStandardError().constData());
            QVERIFY(QString::fromUtf8(p->readAllStandardOutput()).contains(QStringLiteral("Assets: 0")));
        }
        // Only the default ledger file may match the pattern, so no journal, WAL or temporary
        // sibling is left behind.
        const QStringList left = QDir(home.Path()).entryList({QStringLiteral("zokamo.db*")}, QDir::Files);
        QCOMPARE(left, QStringList{QStringLiteral("zokamo.db")});
        AppDatabase().Connect(TConnectionString::LocalFile(home.Path() + QStringLiteral("/zokamo.db")));
        // Exactly one sa operator shows the seed ran once, even though both runs started on an
        // empty home.
        QCOMPARE(Scalar(QStringLiteral("select count(*) from operator where LoginId='sa'")).toInt(), 1);
    }
}

QTEST_GUILESS_MAIN(TestLedgerFile)
#include "tst_ledgerfile.moc"
