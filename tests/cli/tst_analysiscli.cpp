/*
 * Runs the command-line program as a child process against ledgers built in this process, and
 * checks its exit codes and its CSV output. The child inherits the fixture's data home, so each
 * test first makes a `TLedger` and fills it through `Node`, `addAsset` and `Save`. `runCli`
 * collects standard output both as split lines and as raw bytes. The line form is used for exact
 * comparisons, the raw form for byte-for-byte equality between two runs.
 */
#include "LedgerFixture.h"
#include "ZkTest.h"
#include <QFile>
#include <QProcess>

using namespace ZkTest;
using namespace LedgerFixture;

namespace {
// exitCode is -1 when the child crashed; lines are standard output split on CRLF with empty parts
// dropped, so the final line ending leaves no empty last entry.
struct CliResult {
    int exitCode;
    QStringList lines;
    QString errors;
    QByteArray out; // standard output as written
};

// Runs the command line on the fixture's default ledger (the child inherits ZOKAMO_HOME).
CliResult runCli(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(ZK_CLI), args);
    // Waits up to 300000 ms (five minutes); qFatal ends the whole run rather than letting a hung
    // child block it.
    if (!p.waitForFinished(300000))
        qFatal("zokamo-cli did not finish");
    const QByteArray out = p.readAllStandardOutput();
    // exitCode() means nothing after a crash, hence -1 for anything but a normal exit.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(out).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts), QString::fromUtf8(p.readAllStandardError()), out};
}

// Every asset gets the same account date and amounts, only the code, department, bar code and
// quantity vary; returns the Id that Save gives back.
int addAsset(const QString &code, int dept, const QString &barCode, int qty)
{
    RAsset a = Asset(code, 1, QDate(2020, 1, 1), 10, 1200, 0);
    a.UseDeptId = dept;
    a.BarCode = barCode;
    a.Qty = qty;
    return Save(a);
}

// The static counter gives each call a new name (counts1.txt, counts2.txt, ...), so a file kept
// for a later run, as `path` is below, is never overwritten.
QString counts(const QString &folder, const QByteArray &bytes)
{
    static int n = 0;
    const QString path = folder + QStringLiteral("/counts%1.txt").arg(++n);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}
} // namespace

class TestAnalysisCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void compositionAndSummary();
    void stocktakeExitsThreeOnDifferences();
    void laterDisposalLeavesPastMonthAlone();
};

// Department 0101 is shown indented under 01, since its code begins with 01.
void TestAnalysisCli::compositionAndSummary()
{
    TLedger ledger;
    Node(QStringLiteral("department"), 1, QStringLiteral("01"), QStringLiteral("财务部"));
    Node(QStringLiteral("department"), 2, QStringLiteral("0101"), QStringLiteral("会计组"));
    addAsset(QStringLiteral("A"), 1, QString(), 1);
    addAsset(QStringLiteral("B"), 2, QString(), 1);
    addAsset(QStringLiteral("C"), 2, QString(), 1);

    const CliResult dept =
        runCli({QStringLiteral("composition"), QStringLiteral("--by"), QStringLiteral("dept"), QStringLiteral("--held")});
    QVERIFY2(dept.exitCode == 0, qPrintable(dept.errors));
    QCOMPARE(dept.lines.value(0), QStringLiteral("项目,数量,原值,残值,净值,原值占有率(%),净值占有率(%)"));
    QCOMPARE(dept.lines.size(), 3);
    // A holds 1200 of the 3600 total, so both shares are 1200/3600 = 33.33%.
    QVERIFY2(dept.lines[1].startsWith(QStringLiteral("财务部,1,1200.00,0.00,")) && dept.lines[1].endsWith(QStringLiteral(",33.33,33.33")),
             qPrintable(dept.lines[1]));
    QVERIFY2(dept.lines[2].startsWith(QStringLiteral("  会计组,2,2400.00,")), qPrintable(dept.lines[2]));

    // Each of these must be refused with exit code 2: an unknown --by value, --held together with
    // --disposed, and --summary without --month.
    for (const QStringList &wrong :
         {QStringList{QStringLiteral("composition"), QStringLiteral("--by"), QStringLiteral("colour")},
          QStringList{QStringLiteral("composition"), QStringLiteral("--by"), QStringLiteral("dept"), QStringLiteral("--held"),
                      QStringLiteral("--disposed")},
          QStringList{QStringLiteral("depreciation"), QStringLiteral("--year"), QStringLiteral("2024"), QStringLiteral("--summary")}})
        QCOMPARE(runCli(wrong).exitCode, 2);

    const CliResult summary = runCli({QStringLiteral("depreciation"), QStringLiteral("--year"), QStringLiteral("2024"),
                                      QStringLiteral("--month"), QStringLiteral("1"), QStringLiteral("--summary")});
    QVERIFY2(summary.exitCode == 0, qPrintable(summary.errors));
    // Each asset depreciates 10.00 a month, and 48 months have run by January 2024: 48 × 10 = 480
    // accumulated and 1200 − 480 = 720 net. The subtotal of 财务部 also takes in its child 会计组: 3
    // assets, 3600.
    QCOMPARE(summary.lines, QStringList({QStringLiteral("使用部门,资产分类,数量,原值,本月折旧,累计折旧,净值"),
                                         QStringLiteral("财务部,(未分类),1,1200.00,10.00,480.00,720.00"),
                                         QStringLiteral("  会计组,(未分类),2,2400.00,20.00,960.00,1440.00"),
                                         QStringLiteral("  会计组,小计,2,2400.00,20.00,960.00,1440.00"),
                                         QStringLiteral("财务部,小计,3,3600.00,30.00,1440.00,2160.00"),
                                         QStringLiteral("合计,,3,3600.00,30.00,1440.00,2160.00")}));
}

void TestAnalysisCli::stocktakeExitsThreeOnDifferences()
{
    TLedger ledger;
    // Both assets sit in department 0; only their bar codes and quantities matter here.
    const int a = addAsset(QStringLiteral("A"), 0, QStringLiteral("A001"), 3);
    addAsset(QStringLiteral("B"), 0, QStringLiteral("B002"), 1);
    const QString file = QStringLiteral("--file");

    const CliResult clean = runCli({QStringLiteral("stocktake"), file, counts(ledger.Path(), "A001,3\nB002,1\n")});
    QVERIFY2(clean.exitCode == 0, qPrintable(clean.errors));
    QCOMPARE(clean.lines.size(), 1); // the header alone

    // Repeated bar codes are added up (A001: 2 + 2 = 4 against 3, difference 1). ZZZ9 is unknown,
    // so it shows as 盘盈, and the uncounted B002 shows as 盘亏 −1.
    const QString path = counts(ledger.Path(), "A001,2\nA001,2\nZZZ9,1\n");
    const CliResult found = runCli({QStringLiteral("stocktake"), file, path});
    QCOMPARE(found.exitCode, 3);
    QCOMPARE(found.lines,
             QStringList({QStringLiteral("类别,条形码,资产编码,资产名称,原来数量,盘点数量,相差"), QStringLiteral("差异,A001,A,资产A,3,4,1"),
                          QStringLiteral("盘盈,ZZZ9,,,,1,1"), QStringLiteral("盘亏,B002,B,资产B,1,,-1")}));
    // Without --apply the count only reports, so the stored quantity stays 3.
    QCOMPARE(Scalar(QStringLiteral("select Qty from assets where Id=%1").arg(a)).toInt(), 3);

    const CliResult bad =
        runCli({QStringLiteral("stocktake"), file, counts(ledger.Path(), "A001,9\nA001,many\n"), QStringLiteral("--apply")});
    QCOMPARE(bad.exitCode, 1);
    QVERIFY2(bad.errors.contains(QStringLiteral("第2行")), qPrintable(bad.errors));
    QCOMPARE(Scalar(QStringLiteral("select Qty from assets where Id=%1").arg(a)).toInt(), 3);

    const CliResult applied = runCli({QStringLiteral("stocktake"), file, path, QStringLiteral("--apply")});
    // With --apply the differences are still reported with exit code 3, and A's quantity is now
    // written as 4.
    QVERIFY2(applied.exitCode == 3, qPrintable(applied.errors));
    QCOMPARE(Scalar(QStringLiteral("select Qty from assets where Id=%1").arg(a)).toInt(), 4);
}

// A disposal in December leaves November's tables as they were, byte for byte;
// December still depreciates the asset (当月减少当月照提), January no longer lists it.
void TestAnalysisCli::laterDisposalLeavesPastMonthAlone()
{
    TLedger ledger;
    Node(QStringLiteral("department"), 1, QStringLiteral("01"), QStringLiteral("财务部"));
    addAsset(QStringLiteral("A"), 1, QString(), 1);
    // Quantity 2 makes the summary's 合计 count 3 (A's 1 plus B's 2), as checked below.
    RAsset sold = Asset(QStringLiteral("B"), 2, QDate(2022, 6, 1), 3, 5800, 290);
    sold.UseDeptId = 1;
    sold.Qty = 2;
    sold.Id = Save(sold);
    const auto table = [](int year, int month, bool summary) {
        QStringList args{QStringLiteral("depreciation"), QStringLiteral("--year"), QString::number(year)};
        if (month > 0)
            args << QStringLiteral("--month") << QString::number(month);
        if (summary)
            args << QStringLiteral("--summary");
        const CliResult r = runCli(args);
        if (r.exitCode != 0)
            qWarning("%s", qPrintable(r.errors));
        // Returns the raw bytes, so the later comparisons include line endings and every
        // character.
        return r.out;
    };
    const QByteArray november = table(2023, 11, false), novemberSummary = table(2023, 11, true), december = table(2023, 12, false);
    QVERIFY(november.contains(",B,") && novemberSummary.contains("合计,,3,"));

    sold.ReduceDate = QDateTime(QDate(2023, 12, 20), QTime(10, 0));
    QVERIFY(TAssetsSet::SaveReduce(std::as_const(sold)));
    QCOMPARE(table(2023, 11, false), november);
    QCOMPARE(table(2023, 11, true), novemberSummary);
    QCOMPARE(table(2023, 12, false), december);
    const QByteArray january = table(2024, 1, false);
    // Requiring non-empty output keeps a failed run, which prints nothing, from passing the "not
    // listed" check.
    QVERIFY(!january.isEmpty() && !january.contains(",B,"));
}

QTEST_GUILESS_MAIN(TestAnalysisCli)
#include "tst_analysiscli.moc"
