/*
 * Runs the command-line program as a child process on a fresh ledger file to check month close and
 * reopen: the exit statuses, the messages, the order in which months may be closed and reopened,
 * and what the depreciation tables hold afterwards. A second test kills a close at several delays
 * and checks that the database holds both the close record and its posted rows, or neither. The
 * helper scalar bypasses the program and opens the file directly to read back one count.
 */
#include "CliRun.h"
#include "ZkTest.h"
#include "data/ConnectionString.h"
#include "data/Database.h"
#include <QProcess>
#include <QThread>

using namespace ZkTest;
using namespace Qt::StringLiterals;

namespace {

using Run = RCliRun;
const auto cli = RunCli;

// Returns the first column of the first row as an integer, or -1 when the query yields no row, so
// a missing row is told apart from a count of zero.
qint64 scalar(const QString &file, const QString &sql)
{
    TDatabase db;
    db.Connect(TConnectionString::LocalFile(file));
    QSqlQuery q = db.Select(sql);
    return NextRow(q) ? q.value(0).toLongLong() : -1;
}

} // namespace

class TestPeriodCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void closeAndReopenExitStatus();
    void killedDuringACloseLeavesAllOrNothing();
};

void TestPeriodCli::closeAndReopenExitStatus()
{
    TFreshHome home;
    const QString file = home.Path() + u"/账套.db"_s;
    const QStringList db{u"--database"_s, file};
    // init and then demo with 300 assets must succeed first. Each step below depends on the state
    // the previous one left, so the table runs in order.
    QCOMPARE(cli(QStringList{u"init"_s} + db).exitCode, 0);
    QCOMPARE(cli(QStringList{u"demo"_s, u"--assets"_s, u"300"_s} + db).exitCode, 0);
    // Expected status 2 is for bad arguments (no month, month 13); 1 is for refusals: reopen
    // before any close, a second close of January, skipping February, and reopening January while
    // February is closed. The table ends with January closed and February open again.
    const struct {
        QStringList args;
        int status;
        QString says;
    } steps[] = {
        {{u"close"_s, u"--year"_s, u"2026"_s}, 2, u"--month"_s},
        {{u"close"_s, u"--year"_s, u"2026"_s, u"--month"_s, u"13"_s}, 2, {}},
        {{u"reopen"_s, u"--year"_s, u"2026"_s, u"--month"_s, u"1"_s}, 1, u"还没有结账"_s},
        {{u"close"_s, u"--year"_s, u"2026"_s, u"--month"_s, u"1"_s}, 0, u"2026年1月已结账"_s},
        {{u"close"_s, u"--year"_s, u"2026"_s, u"--month"_s, u"1"_s}, 1, u"已经结账"_s},
        {{u"close"_s, u"--year"_s, u"2026"_s, u"--month"_s, u"3"_s}, 1, u"下一个要结账的月份是2026年2月"_s},
        {{u"close"_s, u"--year"_s, u"2026"_s, u"--month"_s, u"2"_s}, 0, u"2026年2月已结账"_s},
        {{u"reopen"_s, u"--year"_s, u"2026"_s, u"--month"_s, u"1"_s}, 1, u"只能反结账最后一个"_s},
        {{u"reopen"_s, u"--year"_s, u"2026"_s, u"--month"_s, u"2"_s}, 0, u"2026年2月已反结账"_s},
    };
    for (const auto &s : steps) {
        const Run r = cli(s.args + db);
        // The failure message carries the arguments and the program's stderr.
        QVERIFY2(r.exitCode == s.status, qPrintable(s.args.join(u' ') + u": "_s + r.errors));
        // The expected text may be on stdout or stderr, so both are searched.
        QVERIFY2((r.out + r.errors).contains(s.says), qPrintable(r.out + r.errors));
    }
    // January's rows are those of the live table of January.
    const Run monthly = cli(QStringList{u"depreciation"_s, u"--year"_s, u"2026"_s, u"--month"_s, u"1"_s} + db);
    QCOMPARE(monthly.exitCode, 0);
    // Each printed line ends with CRLF and the first is a header, so the CRLF count minus one is
    // the number of data rows. It must match the posted rows for 202601.
    QCOMPARE(scalar(file, u"select count(*) from depreposted where Period=202601"_s), monthly.out.count(u"\r\n"_s) - 1);
    // February's posted rows are gone after its reopen.
    QCOMPARE(scalar(file, u"select count(*) from depreposted where Period=202602"_s), 0);
    QCOMPARE(scalar(file, u"select count(*) from assethistory where AssetId=0"_s), 3); // two closes, one reopen
}

// A close killed at any moment leaves the month posted and closed, or untouched.
void TestPeriodCli::killedDuringACloseLeavesAllOrNothing()
{
    TFreshHome home;
    const QString file = home.Path() + u"/账套.db"_s;
    const QStringList db{u"--database"_s, file};
    QCOMPARE(cli(QStringList{u"init"_s} + db).exitCode, 0);
    // 40000 assets make the close long enough for the kills to land part way through, and a
    // finished close must post more than 30000 rows.
    QCOMPARE(cli(QStringList{u"demo"_s, u"--assets"_s, u"40000"_s} + db).exitCode, 0);
    const QStringList close = QStringList{u"close"_s, u"--year"_s, u"2026"_s, u"--month"_s, u"1"_s} + db;
    // Delays are milliseconds between start and kill.
    for (int delay : {30, 120, 250, 400, 700}) {
        QProcess p;
        p.start(QStringLiteral(ZK_CLI), close);
        QVERIFY(p.waitForStarted());
        QThread::msleep(delay);
        p.kill(); // SIGKILL
        p.waitForFinished();
        const qint64 closed = scalar(file, u"select count(*) from monthclose"_s);
        const qint64 rows = scalar(file, u"select count(*) from depreposted"_s);
        // Any partial state fails, for example a close record with too few rows, or rows with no
        // close record.
        QVERIFY2((closed == 0 && rows == 0) || (closed == 1 && rows > 30000),
                 qPrintable(u"%1 ms: %2 %3"_s.arg(delay).arg(closed).arg(rows)));
        // Reopening returns the ledger to open so each delay starts from the same state.
        if (closed == 1)
            QCOMPARE(cli(QStringList{u"reopen"_s, u"--year"_s, u"2026"_s, u"--month"_s, u"1"_s} + db).exitCode, 0);
    }
    // After every kill, a normal close must still succeed.
    QCOMPARE(cli(close).exitCode, 0);
}

QTEST_GUILESS_MAIN(TestPeriodCli)
#include "tst_periodcli.moc"
