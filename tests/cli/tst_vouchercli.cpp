/*
 * Checks the voucher command's CSV output against a ledger from the TLedger fixture; the child
 * finds that ledger through the inherited environment, and runCli puts "voucher" before the given
 * arguments. One test saves an asset, writes a close record and a posted depreciation row straight
 * into the database, and compares the exact lines for all kinds and for each --kind filter. The
 * other test checks the refusal of an open month and the usage errors.
 */
#include "LedgerFixture.h"
#include "ZkTest.h"
#include <QProcess>

using namespace ZkTest;
using namespace LedgerFixture;
using namespace Qt::StringLiterals;

namespace {
// lines holds stdout split on CRLF with empty lines dropped; exitCode is -1 after a crash.
struct CliResult {
    int exitCode;
    QStringList lines;
    QString errors;
};

// Runs the command line on the fixture's default ledger (the child inherits ZOKAMO_HOME).
CliResult runCli(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(ZK_CLI), QStringList{u"voucher"_s} + args);
    if (!p.waitForFinished(300000))
        qFatal("zokamo-cli did not finish");
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()).split(u"\r\n"_s, Qt::SkipEmptyParts), QString::fromUtf8(p.readAllStandardError())};
}
} // namespace

class TestVoucherCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void linesOfEveryKindAsCsv();
    void openMonthAndUsageErrors();
};

void TestVoucherCli::linesOfEveryKindAsCsv()
{
    TLedger ledger;
    Node(u"department"_s, 1, u"01"_s, u"财务部"_s);
    Node(u"catalog"_s, 1, u"01"_s, u"设备"_s);
    RAsset a = Asset(u"A1"_s, 1, QDate(2026, 3, 9), 5, 1234.5, 0);
    a.AddKind = u"自建"_s;
    a.UseDeptId = 1;
    a.CataId = 1;
    Save(a); // before the month is closed, which then refuses it
    // The close and the posted row are written directly rather than through the close command, so
    // the output holds exactly the one depreciation amount of 12.34.
    AppDatabase().Execute(u"insert into monthclose (Period, Operator, Time) values (202603, 'sa', '2026-03-31 18:00:00')"_s);
    AppDatabase().Execute(
        u"insert into depreposted (Period, AssetId, Amount, Accumulated, NetValue, OriginValue, EndValue, UseDeptId, CataId) "
        "values (202603, 9, 12.34, 12.34, 0, 0, 0, 1, 1)"_s);

    const CliResult all = runCli({u"--year"_s, u"2026"_s, u"--month"_s, u"3"_s});
    QVERIFY2(all.exitCode == 0, qPrintable(all.errors));
    // Each voucher line fills either the debit or the credit column and leaves the other empty.
    // Amounts show two decimals, so 1234.5 prints as 1234.50.
    QCOMPARE(all.lines, QStringList({
                            u"凭证号,摘要,科目编码,科目名称,部门,类别,借方金额,贷方金额"_s,
                            u"202603-01,计提2026年3月折旧,6602,管理费用—折旧费,财务部,设备,12.34,"_s,
                            u"202603-01,计提2026年3月折旧,1602,累计折旧,财务部,设备,,12.34"_s,
                            u"202603-02,2026年3月增加固定资产,1601,固定资产,财务部,设备,1234.50,"_s,
                            u"202603-02,2026年3月增加固定资产,1604,在建工程,财务部,设备,,1234.50"_s,
                        }));
    const CliResult one = runCli({u"--year"_s, u"2026"_s, u"--month"_s, u"3"_s, u"--kind"_s, u"additions"_s});
    QCOMPARE(one.exitCode, 0);
    // --kind additions keeps the header and voucher 02's two lines.
    QCOMPARE(one.lines, QStringList({all.lines[0], all.lines[3], all.lines[4]}));
    const CliResult none = runCli({u"--year"_s, u"2026"_s, u"--month"_s, u"3"_s, u"--kind"_s, u"disposals"_s});
    QCOMPARE(none.exitCode, 0);
    // An empty kind still exits 0 and prints only the header.
    QCOMPARE(none.lines, QStringList({all.lines[0]}));
}

void TestVoucherCli::openMonthAndUsageErrors()
{
    TLedger ledger;
    const CliResult open = runCli({u"--year"_s, u"2026"_s, u"--month"_s, u"4"_s});
    // Month 4 has no close record, so the plain command exits 1 and prints no lines.
    QCOMPARE(open.exitCode, 1);
    QVERIFY2(open.errors.contains(u"2026年4月尚未结账"_s), qPrintable(open.errors));
    QVERIFY(open.lines.isEmpty());
    // With --kind additions the same open month is accepted.
    QCOMPARE(runCli({u"--year"_s, u"2026"_s, u"--month"_s, u"4"_s, u"--kind"_s, u"additions"_s}).exitCode, 0);
    // A missing month, month 13 and an unknown kind each give status 2.
    for (const QStringList &wrong : {QStringList{u"--year"_s, u"2026"_s}, QStringList{u"--year"_s, u"2026"_s, u"--month"_s, u"13"_s},
                                     QStringList{u"--year"_s, u"2026"_s, u"--month"_s, u"3"_s, u"--kind"_s, u"salary"_s}})
        QCOMPARE(runCli(wrong).exitCode, 2);
}

QTEST_GUILESS_MAIN(TestVoucherCli)
#include "tst_vouchercli.moc"
