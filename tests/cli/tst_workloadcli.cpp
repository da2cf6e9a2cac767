/*
 * Checks the workload command on each backend: importing per-asset amounts from CSV and xlsx
 * files, rejecting a whole file when any row is bad, refusing a closed month, and the close
 * command warning about assets without workload while still posting. stored() reads the month's
 * table back as one comparable string.
 */
#include "CliRun.h"
#include "LedgerFixture.h"
#include "ZkTest.h"
#include "data/Database.h"
#include "ledger/Periods.h"
#include "reportengine/XlsxSheet.h"
#include <QFile>
#include <QProcess>

using namespace ZkTest;
using namespace LedgerFixture;
using namespace Qt::StringLiterals;

namespace {

using Run = RCliRun;
const auto cli = RunCli;

// Overwrites the file with UTF-8 text and returns its path so the call can sit inline; aborts the
// run if the file cannot be opened.
QString csvFile(const QString &path, const QString &text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write(text.toUtf8());
    return path;
}

// The month's workload as "code=amount;..." in code order.
QString stored(RPeriod month)
{
    // Joined to assets for the codes and ordered by code, so the string is stable, for example
    // "W1=10;W2=20.5".
    QSqlQuery q = AppDatabase().Select(u"select a.Code, w.Amount from workload w join assets a on a.Id = w.AssetId "
                                       "where w.Period = :P order by a.Code"_s,
                                       {DBParam(u"P"_s, month.Key())});
    QStringList rows;
    while (NextRow(q))
        rows << q.value(0).toString() + u'=' + TMoney::FromValue(q.value(1)).ToText();
    return rows.join(u';');
}

} // namespace

class TestWorkloadCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // AddBackendRows supplies the backend column, so the test runs once per row.
    void workloadFromFilesThenClose_data() { AddBackendRows(); }
    void workloadFromFilesThenClose();
};

void TestWorkloadCli::workloadFromFilesThenClose()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    // start is the first day of the month three months back, and month is the one after it. For
    // example, a run in May 2026 gives start 2026-02-01 and month 2026-03.
    const QDate start = RPeriod::Of(QDate::currentDate()).First().addMonths(-3);
    const RPeriod month = RPeriod::Of(start).Next();
    WorkAsset(u"W1"_s, start, 1000, 0, 100);
    WorkAsset(u"W2"_s, start, 1000, 0, 100);
    // S1 is saved through Asset rather than WorkAsset; a row naming it is refused because its
    // method is not the workload method.
    Save(Asset(u"S1"_s, 1, start, 5, 1000, 0));
    // The connection arguments for the chosen backend, appended to every command.
    const QStringList where = ledger.CliConnection();
    const QStringList monthArgs{u"--year"_s, QString::number(month.Year), u"--month"_s, QString::number(month.Month)};
    const auto workload = [&](const QString &file) {
        return cli(QStringList{u"workload"_s} + monthArgs + QStringList{u"--file"_s, file} + where);
    };

    Run r = workload(csvFile(ledger.Path() + u"/good.csv"_s, u"资产编码,工作量\nW1,10\nW2,20.5\n"_s));
    QVERIFY2(r.exitCode == 0, qPrintable(r.errors));
    QVERIFY(r.out.contains(u"2 项"_s));
    // Amounts read back without padding: 20.5 stays 20.5.
    QCOMPARE(stored(month), u"W1=10;W2=20.5"_s);

    const QString xlsx = ledger.Path() + u"/工作量.xlsx"_s;
    {
        TXlsxSheet sheet(xlsx);
        sheet.PutText(0, 0, u"资产编码"_s);
        sheet.PutText(0, 1, u"工作量"_s);
        sheet.PutText(1, 0, u"W1"_s);
        sheet.PutNumber(1, 1, 12.25);
        sheet.Close();
    }
    r = workload(xlsx);
    QVERIFY2(r.exitCode == 0, qPrintable(r.errors));
    // The xlsx named only W1, so W2 keeps 20.5: an import replaces only the rows it names.
    QCOMPARE(stored(month), u"W1=12.25;W2=20.5"_s);

    // One bad row keeps every row out; the message names the rows.
    const struct {
        QString text;
        QString says;
    } bad[] = {
        {u"资产编码,工作量\nW1,5\nW2,200\n"_s, u"第3行: 资产 W2 (资产W2)的累计工作量 200 超过总工作量 100"_s},
        {u"资产编码,工作量\nW1,5\nS1,1\nW2,abc\n"_s, u"第4行: 工作量“abc”"_s},
        {u"资产编码,工作量\nW1,5\nS1,1\n"_s, u"第3行: 资产 S1 (资产S1)的折旧方法不是工作量法"_s},
        {u"编码,数量\nW1,5\n"_s, u"“资产编码”和“工作量”"_s},
    };
    for (const auto &b : bad) {
        r = workload(csvFile(ledger.Path() + u"/bad.csv"_s, b.text));
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.errors.contains(b.says), qPrintable(r.errors));
        // After each bad file the stored values are unchanged, so its valid rows such as W1,5 are
        // not kept either.
        QCOMPARE(stored(month), u"W1=12.25;W2=20.5"_s);
    }
    // Leaving out --file is an argument error with status 2.
    r = cli(QStringList{u"workload"_s} + monthArgs + where);
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.errors.contains(u"--file"_s), qPrintable(r.errors));

    // The close names the assets without a workload and still closes.
    QCOMPARE(cli(QStringList{u"close"_s, u"--year"_s, QString::number(start.year()), u"--month"_s, QString::number(start.month())} + where)
                 .exitCode,
             0);
    // start is closed first because months close in order; then month is closed, which makes it
    // refuse further workload.
    QCOMPARE(cli(QStringList{u"close"_s} + monthArgs + where).exitCode, 0);
    const RPeriod next = month.Next();
    r = workload(csvFile(ledger.Path() + u"/next.csv"_s, u"资产编码,工作量\nW1,1\n"_s));
    QVERIFY2(r.exitCode == 1 && r.errors.contains(u"已结账"_s), qPrintable(r.errors));
    // The next month is still open, so the same file is accepted.
    r = cli(QStringList{u"workload"_s, u"--year"_s, QString::number(next.Year), u"--month"_s, QString::number(next.Month), u"--file"_s,
                        ledger.Path() + u"/next.csv"_s} +
            where);
    QVERIFY2(r.exitCode == 0, qPrintable(r.errors));
    r = cli(QStringList{u"close"_s, u"--year"_s, QString::number(next.Year), u"--month"_s, QString::number(next.Month)} + where);
    QVERIFY2(r.exitCode == 0, qPrintable(r.errors));
    // The close warns on stderr about W2, which has no workload for that month, leaves W1 out, and
    // still exits 0.
    QVERIFY2(r.errors.contains(u"没有录入%1的工作量"_s.arg(next.Text())) && r.errors.contains(u"W2 资产W2"_s) &&
                 !r.errors.contains(u"W1"_s),
             qPrintable(r.errors));
    // All three assets are posted for the month, including W2 without a workload.
    QCOMPARE(Scalar(u"select count(*) from depreposted where Period = %1"_s.arg(next.Key())).toInt(), 3);
}

QTEST_GUILESS_MAIN(TestWorkloadCli)
#include "tst_workloadcli.moc"
