#include "LedgerFixture.h"
#include "ZkTest.h"
#include "data/RecordSet.h"
#include "ledger/Disposal.h"
#include "ledger/Modification.h"
#include "ledger/MonthClose.h"
#include "ledger/RegisterAsOf.h"
#include "ledger/Voucher.h"
#include "reports/RollForward.h"
#include <QHash>
#include <QRandomGenerator>

using namespace ZkTest;
using namespace LedgerFixture;
using namespace Qt::StringLiterals;

namespace {

const QStringList departments = {u"财务部"_s, u"生产部"_s, u"销售部"_s};

// A confirmed change of 原值 and department, dated.
void confirm(int id, QDate date, TMoney value, int dept)
{
    RAsset a = Fetched(id);
    RModification m;
    m.AssetId = id;
    m.ModifyDate = QDateTime(date, QTime(0, 0));
    m.ModifyReason = u"调整"_s;
    m.OriginalValue1 = a.OriginValue;
    m.OriginalValue2 = value;
    m.UseDept1 = departments[a.UseDeptId - 1];
    m.UseDept2 = departments[dept - 1];
    a.OriginValue = value;
    a.UseDeptId = dept;
    QVERIFY(TModificationSet::ConfirmChange(a, m));
}

TMoney postedSum(RPeriod month)
{
    return TMoney::FromValue(QueryValue(u"select sum(Amount) from depreposted where Period=%1"_s.arg(month.Key())));
}

// Sums of the register at the end of a day by the roll-forward's groups.
struct RSums {
    TMoney Value, Depreciation;
};
QHash<QString, RSums> registerBy(QDate day, TRollForward::TBy by)
{
    QHash<int, QString> codeOf;
    const QString table = by == TRollForward::TBy::Class ? u"catalog"_s : u"department"_s;
    QSqlQuery q = AppDatabase().Select(u"select Id, Code from %1"_s.arg(table));
    while (NextRow(q))
        codeOf.insert(q.value(0).toInt(), q.value(1).toString());
    QHash<QString, RSums> sums;
    for (const RegisterAsOf::RHeldAsset &a : RegisterAsOf::Read(day)) {
        RSums &s = sums[codeOf.value(by == TRollForward::TBy::Class ? a.CataId : a.State.UseDeptId)];
        s.Value += a.State.OriginValue;
        s.Depreciation += a.Accumulated;
    }
    return sums;
}

} // namespace

class TestBookYear : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aYearClosedMonthByMonthAddsUp_data() { AddBackendRows(); }
    void aYearClosedMonthByMonthAddsUp();
};

// 200 assets and a year of additions, value changes up and down, department
// moves, disposals, a method change and a life change, closed month by month:
// every voucher balances, the depreciation voucher is the month's posting,
// the year's roll-forward reconciles on every row and its opening and closing
// columns are the register at the end of the day before and of the last day.
void TestBookYear::aYearClosedMonthByMonthAddsUp()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    for (int i = 0; i < 3; ++i) {
        Node(u"department"_s, i + 1, u"0%1"_s.arg(i + 1), departments[i]);
        Node(u"catalog"_s, i + 1, u"0%1"_s.arg(i + 1), QStringList{u"房屋"_s, u"设备"_s, u"车辆"_s}[i]);
    }
    QRandomGenerator random(20261213);
    QList<int> ids;
    const auto add = [&](const QString &code, QDate start) {
        RAsset a = Asset(code, 1 + int(random.bounded(3)), start, 3 + int(random.bounded(8)), 1000 + random.bounded(500000) / 100.0, 0);
        a.EndValue = TMoney::FromUnits(a.OriginValue->Units() / 20 / 100 * 100); // 5 %, whole cents
        a.CataId = 1 + int(random.bounded(3));
        a.UseDeptId = 1 + int(random.bounded(3));
        a.AddKind = u"购入"_s;
        ids.append(Save(a));
    };
    for (int i = 0; i < 200; ++i)
        add(u"A%1"_s.arg(i, 3, 10, QChar(u'0')), QDate(2022, 1, 1).addDays(int(random.bounded(1400))));
    const RPeriod start{2026, 1};
    for (RPeriod m = start; m <= RPeriod{2026, 12}; m = m.Next()) {
        const QDate day = m.First().addDays(9);
        if (m != start) { // the start period opens the books as they are
            add(u"N%1"_s.arg(m.Month), day);
            confirm(ids[m.Month * 7], day, TMoney::Yuan(5000 + 100 * m.Month), 1 + m.Month % 3); // a value up or down, a move
            confirm(ids[m.Month * 7 + 1], day, Fetched(ids[m.Month * 7 + 1]).OriginValue.value(), 1 + (m.Month + 1) % 3);
            RAsset gone = Fetched(ids[m.Month * 11]);
            if (!gone.ReduceDate) {
                gone.ReduceDate = QDateTime(day, QTime(0, 0));
                gone.ReduceWay = m.Month % 2 ? u"出售"_s : u"盘亏"_s;
                QVERIFY(Disposal::WriteDisposal(gone));
            }
            if (m.Month == 5) { // a method change and a life change, prospective
                RAsset x = Fetched(ids[3]);
                x.MethodId = x.MethodId == 2 ? 3 : 2;
                QVERIFY(TAssetsSet::SaveAsset(x));
                RAsset y = Fetched(ids[4]);
                y.UseYears = *y.UseYears + 2;
                QVERIFY(TAssetsSet::SaveAsset(y));
            }
        }
        MonthClose::Close(m);
        for (TVoucherKind kind : Voucher::Kinds()) {
            TMoney debit, credit;
            for (const RVoucherLine &l : Voucher::Lines(AppDatabase(), m, kind))
                debit += l.Debit, credit += l.Credit;
            QVERIFY2(debit == credit, qPrintable(m.Text() + Voucher::Title(kind)));
            if (kind == TVoucherKind::Depreciation)
                QVERIFY2(debit == postedSum(m) && debit.Units() > 0, qPrintable(m.Text()));
        }
    }

    TMoney postedInYear = TMoney::FromValue(QueryValue(u"select sum(Amount) from depreposted where Period between 202601 and 202612"_s));
    for (TRollForward::TBy by : {TRollForward::TBy::Class, TRollForward::TBy::Department}) {
        TRollForward table;
        table.Build(QDate(2026, 1, 1), QDate(2026, 12, 31), by);
        const QHash<QString, RSums> opening = registerBy(QDate(2025, 12, 31), by), closing = registerBy(QDate(2026, 12, 31), by);
        for (const TRollForward::RLine &line : table.Lines()) {
            QVERIFY2(line.Value.Reconciles() && line.Depreciation.Reconciles(), qPrintable(line.Name));
            QCOMPARE(line.Value.Opening, opening.value(line.Code).Value);
            QCOMPARE(line.Value.Closing, closing.value(line.Code).Value);
            QCOMPARE(line.Depreciation.Opening, opening.value(line.Code).Depreciation);
            QCOMPARE(line.Depreciation.Closing, closing.value(line.Code).Depreciation);
        }
        // The year's depreciation in the roll-forward is what was posted.
        QCOMPARE(table.Total().Depreciation.Additions, postedInYear);
    }
}

QTEST_GUILESS_MAIN(TestBookYear)
#include "tst_bookyear.moc"
