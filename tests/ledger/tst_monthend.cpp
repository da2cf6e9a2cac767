#include "LedgerFixture.h"
#include "ZkTest.h"
#include "ledger/DepreciationSummary.h"
#include "ledger/DepreciationTable.h"
#include "reports/Rep.h"

using namespace ZkTest;
using namespace LedgerFixture;

namespace {
Currency columnSum(const TDataSet &ds, const QString &field)
{
    const int column = ds.FieldByName(field)->Index();
    Currency total = 0;
    for (int r = 0; r < ds.RecordCount(); ++r)
        total += ds.ValueAt(r, column).toLongLong(); // cached money is already scaled
    return total;
}
} // namespace

class TestMonthEnd : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void summaryTotalsEqualMonthlyFooter_data() { AddBackendRows(); }
    void summaryTotalsEqualMonthlyFooter();
    void yearlyTableEndsWithYearEndFigures();
};

void TestMonthEnd::summaryTotalsEqualMonthlyFooter()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    Node(QStringLiteral("department"), 1, QStringLiteral("01"), QStringLiteral("财务部"));
    Node(QStringLiteral("department"), 2, QStringLiteral("02"), QStringLiteral("仓储部"));
    Node(QStringLiteral("catalog"), 1, QStringLiteral("01"), QStringLiteral("设备"));
    Node(QStringLiteral("catalog"), 2, QStringLiteral("02"), QStringLiteral("车辆"));
    struct Spec {
        int dept, cata, method;
        double origin, end;
    };
    const QList<Spec> specs = {{1, 1, 1, 10000, 400}, {1, 1, 2, 15000, 0}, {1, 2, 3, 10000, 1000},
                               {2, 1, 1, 7777.77, 0}, {0, 2, 1, 3000, 0},  {2, 0, 4, 500, 0}};
    int n = 0;
    for (const Spec &s : specs) {
        RAsset a = Asset(QStringLiteral("M%1").arg(++n), s.method, QDate(2020, 3, 15), 5, s.origin, s.end);
        a.UseDeptId = s.dept;
        a.CataId = s.cata;
        Save(a);
    }
    TDepreciation monthly;
    monthly.BuildTable(2022, 7, QString(), QString());
    TDepreciationSummary summary;
    summary.Summarize(monthly);
    TDataSet *ds = summary.DataSet();
    QStringList groups;
    for (int r = 0; r < ds->RecordCount(); ++r)
        groups << ds->ValueAt(r, 0).toString() + u'/' + ds->ValueAt(r, 1).toString() + u'/' + ds->ValueAt(r, 2).toString();
    // In pinyin order, the groups without a department or class first.
    QCOMPARE(groups, QStringList({QStringLiteral("(无)/车辆/1"), QStringLiteral("财务部/车辆/1"), QStringLiteral("财务部/设备/2"),
                                  QStringLiteral("仓储部/(未分类)/1"), QStringLiteral("仓储部/设备/1")}));
    for (const QString &field : {QStringLiteral("OriginValue"), QStringLiteral("Depreciated"), QStringLiteral("TotalDepreciation"),
                                 QStringLiteral("NetValue")})
        QCOMPARE(columnSum(*ds, field), columnSum(*monthly.DataSet(), field));
    QVERIFY(columnSum(*ds, QStringLiteral("Depreciated")) > 0);
    QCOMPARE(columnSum(*ds, QStringLiteral("OriginValue")), Yuan(10000 + 15000 + 10000 + 7777.77 + 3000 + 500));
    QCOMPARE(summary.DepreciatedFld->DisplayLabel(), QStringLiteral("本月折旧"));
}

void TestMonthEnd::yearlyTableEndsWithYearEndFigures()
{
    TLedger ledger;
    Save(Asset(QStringLiteral("Y1"), 1, QDate(2005, 3, 15), 5, 10000, 400));
    TDepreciationByYear table;
    table.BuildTable(2005, QString(), QString());
    QCOMPARE(table.TotalDepreciationFld->AsCurrency(), Yuan(9 * 160)); // December is month 9 of the life
    QCOMPARE(table.NetValueFld->AsCurrency(), Yuan(10000 - 9 * 160));

    // The shipped yearly template prints the months and the year-end figures of this table.
    TProjRep rep;
    rep.AddDataSet(QStringLiteral("d"), table.DataSet());
    rep.AddVariable(QStringLiteral("m_Year"), QStringLiteral("2005"));
    rep.Load(Scalar(QStringLiteral("select Id from report where GrpId=10")).toInt());
    const QString dump = rep.Prepare().Dump();
    for (const QString &shown : {QStringLiteral("12月"), QStringLiteral("年度折旧"), QStringLiteral("累计折旧"), QStringLiteral("1,440.00"),
                                 QStringLiteral("8,560.00"), QStringLiteral("160.00"), QStringLiteral("2005年度")})
        QVERIFY2(dump.contains(shown), qPrintable(shown + u'\n' + dump));
}

QTEST_MAIN(TestMonthEnd) // the report layout measures text
#include "tst_monthend.moc"
