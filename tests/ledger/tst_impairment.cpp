#include "LedgerFixture.h"
#include "ZkTest.h"
#include "data/Database.h"
#include "data/Exceptions.h"
#include "ledger/AssetBook.h"
#include "ledger/AssetHistory.h"
#include "ledger/DepreciationTable.h"
#include "ledger/Disposal.h"
#include "ledger/Impairment.h"
#include "ledger/MonthClose.h"
#include "ledger/Voucher.h"
#include "reports/RollForward.h"

using namespace ZkTest;
using namespace LedgerFixture;
using namespace Qt::StringLiterals;

// Impairment (减值准备) and opening balances (期初) in the depreciation book.
class TestImpairment : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void twoYearsByHand_data() { AddBackendRows(); }
    void twoYearsByHand();
    void refusalsWriteNothing_data() { AddBackendRows(); }
    void refusalsWriteNothing();
    void rollForwardAndVouchers_data() { AddBackendRows(); }
    void rollForwardAndVouchers();
    void editLeavingImpairmentUncoveredRefused_data() { AddBackendRows(); }
    void editLeavingImpairmentUncoveredRefused();
    void entryInErrorDeletedWhileOpen_data() { AddBackendRows(); }
    void entryInErrorDeletedWhileOpen();
};

namespace {

// Three assets, the months counted from January 2024 (month 1):
// I  年限平均法, 原值 12,000.00, 残值 600.00, 5 years from 2023-12-15: 190.00 a month.
//    Impaired 1,000.00 on 2024-06-20: June is depreciated as before (accumulated
//    1,140.00); from July (12,000 − 1,140 − 1,000 − 600) ÷ (60 − 6) = 9,260 ÷ 54
//    = 171.481… → 171.48 a month.
// S  年数总和法, 原值 15,000.00, no residual, 5 years from 2023-12-15. Year 1 is
//    15,000 × 5/15 = 5,000.00, 416.67 a month, December the rest (416.63); year 2
//    4,000.00, 333.33 a month, December 333.37. Impaired 3,000.00 on 2024-06-20,
//    when S(6) = 2,500.02; from July the schedule goes on scaled to what is left:
//    S'(k) = 2,500.02 + (S(k) − 2,500.02) × 9,499.98 ÷ 12,499.98, rounded once.
//    So July … November 2024 316.67, December 316.63; 2025 253.33 a month but
//    February 253.34 and December 253.36 (the rounding of the scaled accumulated
//    figure); accumulated at the end of 2025 7,440.00 (= S(24) scaled).
// O  年限平均法, 原值 24,000.00, 残值 1,200.00, 10 years from 2019-03-10, taken over
//    with 期初累计折旧 10,000.00, 已提月份 50 and 期初减值准备 2,000.00 at the start
//    of the ledger (January 2024): (24,000 − 10,000 − 2,000 − 1,200) ÷ (120 − 50)
//    = 10,800 ÷ 70 = 154.285… → 154.29 a month.
struct RExpected {
    QString Code;
    QList<double> Months; // the amounts of months 1 … 24
    double Impairment;    // standing from month 6 on (I, S) or from the start (O)
};

QList<double> repeated(std::initializer_list<std::pair<int, double>> runs)
{
    QList<double> months;
    for (const auto &[count, amount] : runs)
        for (int i = 0; i < count; ++i)
            months.append(amount);
    return months;
}

const QList<RExpected> &expected()
{
    static const QList<RExpected> rows = {
        {u"I"_s, repeated({{6, 190.00}, {18, 171.48}}), 1000},
        {u"S"_s, repeated({{6, 416.67}, {5, 316.67}, {1, 316.63}, {1, 253.33}, {1, 253.34}, {9, 253.33}, {1, 253.36}}), 3000},
        {u"O"_s, repeated({{24, 154.29}}), 2000},
    };
    return rows;
}

int idOf(const QString &code) { return Scalar(u"select Id from assets where Code='%1'"_s.arg(code)).toInt(); }

void threeAssets()
{
    Node(u"department"_s, 1, u"01"_s, u"财务部"_s);
    Node(u"catalog"_s, 1, u"01"_s, u"设备"_s);
    Node(u"catalog"_s, 2, u"02"_s, u"房屋"_s);
    for (RAsset a : {Asset(u"I"_s, 1, QDate(2023, 12, 15), 5, 12000, 600), Asset(u"S"_s, 2, QDate(2023, 12, 15), 5, 15000, 0),
                     Asset(u"O"_s, 1, QDate(2019, 3, 10), 10, 24000, 1200)}) {
        a.UseDeptId = 1;
        a.CataId = a.Code == u"O"_s ? 2 : 1;
        Save(a);
    }
    RAssetBook opening;
    opening.AssetId = idOf(u"O"_s);
    opening.OpenAccumulated = Yuan(10000);
    opening.OpenMonths = 50;
    opening.OpenImpairment = Yuan(2000);
    AssetBook::Write(AppDatabase(), opening);
}

void impairInJune()
{
    Impairment::Record(idOf(u"I"_s), QDate(2024, 6, 20), Yuan(1000), u"市价大幅下跌"_s);
    Impairment::Record(idOf(u"S"_s), QDate(2024, 6, 20), Yuan(3000), u"技术陈旧"_s);
}

// Month k of the two years, January 2024 being month 1.
RPeriod monthNo(int k) { return {2024 + (k - 1) / 12, (k - 1) % 12 + 1}; }

// The month's live table by asset code: 本月折旧 and 累计折旧.
QHash<QString, std::pair<TMoney, TMoney>> liveTable(RPeriod month)
{
    TDepreciation table;
    table.BuildTable(month.Year, month.Month, QString(), QString());
    QHash<QString, std::pair<TMoney, TMoney>> rows;
    const TDataSet *ds = table.DataSet();
    const int code = ds->FieldByName(u"AssetCode"_s)->Index();
    for (int r = 0; r < ds->RecordCount(); ++r)
        rows.insert(ds->ValueAt(r, code).toString(), {TMoney::FromCached(ds->ValueAt(r, table.DepreciatedFld->Index())),
                                                      TMoney::FromCached(ds->ValueAt(r, table.TotalDepreciationFld->Index()))});
    return rows;
}

int impairmentHistory() { return Scalar(u"select count(*) from assethistory where Kind=%1"_s.arg(int(THistoryKind::Impaired))).toInt(); }

} // namespace

void TestImpairment::twoYearsByHand()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    threeAssets();
    QHash<QString, TMoney> accumulated;
    for (const RExpected &e : expected())
        accumulated[e.Code] = e.Code == u"O"_s ? Yuan(10000) : TMoney();
    for (int k = 1; k <= 24; ++k) {
        const RPeriod month = monthNo(k);
        if (k == 6)
            impairInJune();
        const auto live = liveTable(month);
        for (const RExpected &e : expected()) {
            const TMoney amount = Yuan(e.Months[k - 1]);
            accumulated[e.Code] += amount;
            const QString where = u"%1 %2"_s.arg(e.Code, month.Text());
            QVERIFY2(live.value(e.Code) == std::pair(amount, accumulated[e.Code]),
                     qPrintable(where + u": "_s + live.value(e.Code).first.Format() + u" / "_s + live.value(e.Code).second.Format()));
        }
        MonthClose::Close(month);
        for (const RExpected &e : expected()) {
            QSqlQuery q = AppDatabase().Select(u"select Amount, Accumulated, Impairment from depreposted where Period=:P and AssetId=:A"_s,
                                               {DBParam(u"P"_s, month.Key()), DBParam(u"A"_s, idOf(e.Code))});
            QVERIFY(NextRow(q));
            QCOMPARE(TMoney::FromValue(q.value(0)), Yuan(e.Months[k - 1]));
            QCOMPARE(TMoney::FromValue(q.value(1)), accumulated[e.Code]);
            const double impaired = e.Code == u"O"_s || k >= 6 ? e.Impairment : 0;
            QCOMPARE(TMoney::FromValue(q.value(2)), Yuan(impaired));
        }
    }
    QCOMPARE(accumulated[u"I"_s], Yuan(4226.64));
    QCOMPARE(accumulated[u"S"_s], Yuan(7440));
    QCOMPARE(accumulated[u"O"_s], Yuan(13702.96));
    // 账面价值 = 原值 − 累计折旧 − 减值准备 at the end of 2025.
    const RCarryingAmount o = Impairment::CarryingAt(idOf(u"O"_s), {2025, 12});
    QCOMPARE(o.Carrying, Yuan(24000 - 13702.96 - 2000));
    QCOMPARE(Impairment::CarryingAt(idOf(u"I"_s), {2025, 12}).Carrying, Yuan(12000 - 4226.64 - 1000));
    QCOMPARE(impairmentHistory(), 2);
    QCOMPARE(int(Impairment::Of(AppDatabase(), idOf(u"S"_s)).size()), 1);
}

// Each refusal names its reason and leaves no impairment and no history entry.
// A (年限平均法, 12,000.00, 残值 600.00, from 2023-12-15: 190.00 a month) with
// January 2024 closed; B disposed of.
void TestImpairment::refusalsWriteNothing()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    const int a = Save(Asset(u"A"_s, 1, QDate(2023, 12, 15), 5, 12000, 600));
    const int b = Save(Asset(u"B"_s, 1, QDate(2023, 12, 15), 5, 5000, 0));
    RAsset disposed = Fetched(b);
    disposed.ReduceDate = QDateTime(QDate(2024, 2, 10), QTime(0, 0));
    disposed.ReduceWay = u"出售"_s;
    QVERIFY(Disposal::WriteDisposal(disposed));
    MonthClose::Close({2024, 1});
    struct RCase {
        const char *name;
        int asset;
        QDate date;
        double amount;
        QString reason, says;
    };
    // At the end of March 2024 A's carrying amount is 12,000 − 3 × 190 = 11,430.00.
    const QList<RCase> cases = {
        {"zero", a, QDate(2024, 3, 10), 0, u"减值"_s, u"不得转回(《企业会计准则第8号——资产减值》第十七条)"_s},
        {"negative: a reversal", a, QDate(2024, 3, 10), -100, u"减值"_s, u"不得转回"_s},
        {"above the carrying amount", a, QDate(2024, 3, 10), 11430.01, u"减值"_s,
         u"减值金额 11,430.01 大于资产 A 在2024年3月末的账面价值: 原值 12,000.00 − 累计折旧 570.00 − 减值准备 0.00 = 账面价值 11,430.00"_s},
        {"closed month", a, QDate(2024, 1, 31), 100, u"减值"_s, u"2024年1月已结账, 不能在该月计提减值准备"_s},
        {"before the start period", a, QDate(2023, 12, 20), 100, u"减值"_s, u"2023年12月已结账"_s},
        {"disposed asset", b, QDate(2024, 3, 10), 100, u"减值"_s, u"资产 B 已于 2024-02-10 减少, 不能再计提减值准备"_s},
        {"no reason", a, QDate(2024, 3, 10), 100, u" "_s, u"请填写减值原因"_s},
    };
    for (const RCase &c : cases) {
        try {
            Impairment::Record(c.asset, c.date, Yuan(c.amount), c.reason);
            QFAIL(c.name);
        } catch (const EZoError &e) {
            QVERIFY2(e.Message().contains(c.says), qPrintable(QString::fromLatin1(c.name) + u": "_s + e.Message()));
        }
        QCOMPARE(Scalar(u"select count(*) from impairment"_s).toInt(), 0);
        QCOMPARE(impairmentHistory(), 0);
    }
    // The whole carrying amount may go: nothing is left to depreciate from the next month.
    Impairment::Record(a, QDate(2024, 3, 10), Yuan(11430), u"毁损"_s);
    const auto april = liveTable({2024, 4});
    QCOMPARE(april.value(u"A"_s), std::pair(TMoney(), Yuan(570)));
    QCOMPARE(Impairment::CarryingAt(a, {2024, 4}).Carrying, TMoney());
}

// I and O of twoYearsByHand through June 2024 closed; the roll-forward's
// impairment block, the impairment voucher and a disposal of the impaired asset.
void TestImpairment::rollForwardAndVouchers()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    threeAssets();
    for (int k = 1; k <= 6; ++k) {
        if (k == 6)
            impairInJune();
        MonthClose::Close(monthNo(k));
    }
    using TBy = TRollForward::TBy;
    const auto [from, to] = TRollForward::Quarter(2024, 2);
    TRollForward quarter;
    quarter.Build(from, to, TBy::Class);
    QCOMPARE(int(quarter.Lines().size()), 2);
    const TRollForward::RLine &equipment = quarter.Lines()[0], &buildings = quarter.Lines()[1];
    QCOMPARE(equipment.Code, u"01"_s);
    // 期初, 本期增加, 本期减少, 变动增加, 变动减少, 期末.
    const auto block = [](const TRollForward::RBlock &b) {
        return QList<TMoney>{b.Opening, b.Additions, b.Disposals, b.ChangesUp, b.ChangesDown, b.Closing};
    };
    QCOMPARE(block(equipment.Impairment), (QList<TMoney>{{}, Yuan(4000), {}, {}, {}, Yuan(4000)}));
    QCOMPARE(block(buildings.Impairment), (QList<TMoney>{Yuan(2000), {}, {}, {}, {}, Yuan(2000)}));
    QVERIFY(quarter.Total().Impairment.Reconciles());
    QCOMPARE(quarter.Total().Carrying(), quarter.Total().Net() - Yuan(6000));
    const TDataSet *rows = quarter.DataSet();
    QCOMPARE(TMoney::FromCached(rows->ValueAt(rows->RecordCount() - 1, rows->FieldByName(u"ImpairClosing"_s)->Index())), Yuan(6000));
    QCOMPARE(rows->FieldByName(u"ImpairOpening"_s)->DisplayLabel(), u"期初减值准备"_s);

    // 借 6701 资产减值损失, 贷 1603 固定资产减值准备, by department and class.
    const std::vector<RVoucherLine> impairment = Voucher::Lines(AppDatabase(), {2024, 6}, TVoucherKind::Impairment);
    QCOMPARE(int(impairment.size()), 2);
    QCOMPARE(impairment[0].AccountCode, u"6701"_s);
    QCOMPARE(impairment[0].Debit, Yuan(4000));
    QCOMPARE(impairment[1].AccountCode, u"1603"_s);
    QCOMPARE(impairment[1].Credit, Yuan(4000));
    QVERIFY(Voucher::Lines(AppDatabase(), {2024, 5}, TVoucherKind::Impairment).empty());

    // I sold on 2024-07-15: July is still depreciated (171.48), so 1602 takes
    // 1,311.48, 1603 its 1,000.00 and the way's account the carrying amount 9,688.52.
    RAsset sold = Fetched(Scalar(u"select Id from assets where Code='I'"_s).toInt());
    sold.ReduceDate = QDateTime(QDate(2024, 7, 15), QTime(0, 0));
    sold.ReduceWay = u"出售"_s;
    QVERIFY(Disposal::WriteDisposal(sold));
    TMoney debit1602, debit1603, otherDebits, credits;
    for (const RVoucherLine &l : Voucher::Lines(AppDatabase(), {2024, 7}, TVoucherKind::Disposals)) {
        (l.AccountCode == u"1602"_s ? debit1602 : l.AccountCode == u"1603"_s ? debit1603 : otherDebits) += l.Debit;
        credits += l.Credit;
    }
    QCOMPARE(debit1602, Yuan(1311.48));
    QCOMPARE(debit1603, Yuan(1000));
    QCOMPARE(otherDebits, Yuan(9688.52));
    QCOMPARE(credits, Yuan(12000));
    TRollForward july;
    july.Build(QDate(2024, 7, 1), QDate(2024, 7, 31), TBy::Class);
    QCOMPARE(block(july.Lines()[0].Impairment), (QList<TMoney>{Yuan(4000), {}, Yuan(1000), {}, {}, Yuan(3000)}));
    for (const TRollForward::RLine &l : july.Lines())
        QVERIFY2(l.Impairment.Reconciles(), qPrintable(l.Code));
}

// An impairment typed in error goes while its month is open; once the month is
// closed the loss is booked and stays (no reversal), and nothing is written.
void TestImpairment::entryInErrorDeletedWhileOpen()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    const int a = Save(Asset(u"A"_s, 1, QDate(2023, 12, 15), 5, 12000, 600));
    const auto refused = [&](const QString &says) {
        const int before = Scalar(u"select count(*) from assethistory"_s).toInt();
        try {
            Impairment::DeleteLatest(a);
            QFAIL("deleted");
        } catch (const EZoError &e) {
            QVERIFY2(e.Message().contains(says), qPrintable(e.Message()));
        }
        QCOMPARE(Scalar(u"select count(*) from assethistory"_s).toInt(), before);
    };
    refused(u"资产 A 没有计提减值准备"_s);
    Impairment::Record(a, QDate(2024, 1, 20), Yuan(1000), u"市价下跌"_s);
    Impairment::Record(a, QDate(2024, 2, 10), Yuan(500), u"录错"_s);
    QCOMPARE(Impairment::DeleteLatest(a).Amount, Yuan(500)); // the latest only
    QCOMPARE(Scalar(u"select count(*) from impairment"_s).toInt(), 1);
    QCOMPARE(Scalar(u"select Details from assethistory where Kind=%1"_s.arg(int(THistoryKind::ImpairmentDeleted))).toString(),
             u"删除录入错误的减值: 减值日期: 2024-02-10; 减值金额: 500.00; 原因: 录错"_s);
    MonthClose::Close({2024, 1});
    refused(u"所在的2024年1月已结账, 不能删除: 减值准备一经确认, 不得转回"_s);
    QCOMPARE(Scalar(u"select count(*) from impairment"_s).toInt(), 1);
    QCOMPARE(Impairment::CarryingAt(a, {2024, 2}).Reserve, Yuan(1000));
}

// The card cannot take an impaired asset below its impairment: a lower 原值 or a
// later 启用日期 that leaves the impairment uncovered is refused, writing nothing.
void TestImpairment::editLeavingImpairmentUncoveredRefused()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    const int a = Save(Asset(u"A"_s, 1, QDate(2023, 12, 15), 5, 12000, 600));
    // March: 12,000 − 570 − 10,000 = 1,430.00 left; at a cost of 10,300 it would be 10,300 − 485.01 − 10,000 < 0.
    Impairment::Record(a, QDate(2024, 3, 10), Yuan(10000), u"毁损"_s);
    struct RCase {
        const char *name;
        double origin;
        QDate start;
        QString says;
    };
    const QList<RCase> cases = {
        {"cost below the impairment", 10300, QDate(2023, 12, 15), u"减值准备不能超过账面价值"_s},
        {"put into use after the impairment", 12000, QDate(2024, 4, 1), u"启用日期不能改到 2024-03-10 之后"_s},
    };
    for (const RCase &c : cases) {
        RAsset edited = Fetched(a);
        edited.OriginValue = Yuan(c.origin);
        edited.AccountDate = QDateTime(c.start, QTime(0, 0));
        try {
            TAssetsSet::SaveAsset(edited);
            QFAIL(c.name);
        } catch (const EZoError &e) {
            QVERIFY2(e.Message().contains(c.says), qPrintable(QString::fromLatin1(c.name) + u": "_s + e.Message()));
        }
        QCOMPARE(Fetched(a).OriginValue, Yuan(12000));
        QCOMPARE(Fetched(a).AccountDate->date(), QDate(2023, 12, 15));
    }
    RAsset fine = Fetched(a);
    fine.OriginValue = Yuan(11000); // 11,000 − 9,900 ÷ 60 × 3 − 10,000 ≥ 0
    QVERIFY(TAssetsSet::SaveAsset(fine));
}

QTEST_GUILESS_MAIN(TestImpairment)
#include "tst_impairment.moc"
