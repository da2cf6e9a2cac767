/*
 * Keeps the monthly workload of assets on 工作量法 and checks what may be entered for a month.
 * Histories joins each asset's total workload from assetbook with its rows of table workload, and
 * both Lines and Store build on it, with notDepreciatedIn deciding which assets belong to a month.
 * Store checks every entry against the stored history and gathers all refusals before writing
 * anything; only when none remain does it replace each asset's row for the month, inside one
 * transaction. EnsureMethod adds the method row of 工作量法 to a ledger that lacks it.
 */
#include "ledger/Workload.h"
#include "data/Database.h"
#include "data/Exceptions.h"
#include "data/SqlDialect.h"
#include "ledger/AssetBook.h"
#include "ledger/DepreciationCalc.h"
#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using TWide = Money::TWide;

// An asset on 工作量法 as the entry needs it.
struct RWorkAsset {
    int Id = 0;
    QString Code, Name;
    int MethodId = 0;
    QDate AccountDate, ReduceDate;
};

// The column order is the one assetOf reads by index 0 to 5, so the two change together.
const QString assetColumns = u"Id, Code, Name, MethodId, AccountDate, ReduceDate"_s;

RWorkAsset assetOf(const QSqlQuery &q)
{
    // The two dates are filled by ZoDate::Split below; their time parts go into a scratch variable
    // and are dropped.
    RWorkAsset a{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt(), {}, {}};
    QTime time;
    ZoDate::Split(q.value(4), &a.AccountDate, &time);
    ZoDate::Split(q.value(5), &a.ReduceDate, &time);
    return a;
}

// Why the asset is not depreciated in `month`, empty when it is.
QString notDepreciatedIn(const RWorkAsset &a, RPeriod month)
{
    // A month for which MonthsInUse is below 1 is not yet depreciated; the message names the
    // period of Depreciation::StartOf the account date.
    if (Depreciation::MonthsInUse(a.AccountDate, month.Year, month.Month) < 1)
        return u"启用于%1, 从次月起计提折旧"_s.arg(RPeriod::Of(Depreciation::StartOf(a.AccountDate)).Text());
    // A reduction in the month itself still counts as depreciated: reduced in 2026-03, the asset
    // belongs to 2026-03 but not to 2026-04.
    if (a.ReduceDate.isValid() && RPeriod::Of(a.ReduceDate) < month)
        return u"已于%1减少"_s.arg(RPeriod::Of(a.ReduceDate).Text());
    return {};
}

// The asset's workload of every month but `month`, in units.
TWide otherMonths(const RWorkHistory *work, RPeriod month)
{
    // A null history (no total and no entries) sums to zero.
    TWide sum = 0;
    if (work)
        for (const auto &[key, amount] : work->Months)
            if (key != month.Key())
                sum += amount;
    return sum;
}

// Wide units are shown as a quantity with thousands separators and at most four decimals.
QString quantity(TWide units) { return Money::FromWide(units).Format(u",0.####"_s); }

} // namespace

namespace Workload {

QString TotalRefusal(int methodId, TMoney total)
{
    // A negative total is refused for any method; a zero total is refused only on 工作量法.
    if (total.Units() < 0)
        return u"总工作量不能为负数."_s;
    if (methodId == Depreciation::UnitsOfProduction && total.Units() == 0)
        return u"折旧方法为工作量法的资产必须填写总工作量, 且总工作量必须大于零."_s;
    return {};
}

void RequireTotal(int methodId, TMoney total)
{
    if (const QString refusal = TotalRefusal(methodId, total); !refusal.isEmpty())
        throw EZoError(refusal);
}

void EnsureMethod(TDatabase &db)
{
    // Nothing is written to a read-only ledger or one without a method table.
    if (db.ReadOnly() || !db.Connection().tables().contains(u"method"_s, Qt::CaseInsensitive))
        return; // no ledger here (yet): the seed of a new one holds the row
    const TDBParameters id{DBParam(u"M"_s, int(Depreciation::UnitsOfProduction))};
    // The same check runs before the insert and again after a failed insert.
    const auto present = [&] {
        QSqlQuery q = db.Select(u"select count(*) from method where Id = :M"_s, id);
        return NextRow(q) && q.value(0).toInt() > 0;
    };
    if (present())
        return;
    try {
        db.Execute(u"insert into method (Id, Name) values (:M, '工作量法')"_s, id);
    } catch (const EDatabaseError &) {
        // A failed insert is taken as success when the row is there afterwards; otherwise the
        // error goes on.
        if (!present()) // another program added it at the same moment
            throw;
    }
}

QHash<int, RWorkHistory> Histories(TDatabase &db)
{
    QHash<int, RWorkHistory> histories;
    const QHash<int, RAssetBook> books = AssetBook::ReadAll(db);
    // Only nonzero totals start an entry here; assets with workload rows but no total still get
    // one below, with a default Total.
    for (const RAssetBook &b : books)
        if (b.WorkTotal.Units() != 0)
            histories[b.AssetId].Total = b.WorkTotal;
    // Ordering by AssetId and Period leaves each Months vector in period order.
    QSqlQuery q = db.Select(u"select AssetId, Period, Amount from workload order by AssetId, Period"_s);
    while (NextRow(q))
        histories[q.value(0).toInt()].Months.emplace_back(q.value(1).toInt(), TMoney::FromValue(q.value(2)).Units());
    return histories;
}

std::vector<RWorkloadLine> Lines(TDatabase &db, RPeriod month)
{
    const QHash<int, RWorkHistory> work = Histories(db);
    const QHash<int, RAssetBook> books = AssetBook::ReadAll(db);
    std::vector<RWorkloadLine> lines;
    QSqlQuery q = db.Select(u"select %1 from assets where MethodId = :M order by Code"_s.arg(assetColumns),
                            {DBParam(u"M"_s, int(Depreciation::UnitsOfProduction))});
    while (NextRow(q)) {
        const RWorkAsset a = assetOf(q);
        if (!notDepreciatedIn(a, month).isEmpty())
            continue;
        // books.value gives a default book for an asset without an assetbook row, so its unit and
        // total stay empty.
        RWorkloadLine line{a.Id, a.Code, a.Name, books.value(a.Id).WorkUnit, books.value(a.Id).WorkTotal, {}, {}};
        if (const auto it = work.constFind(a.Id); it != work.constEnd()) {
            // DoneBefore is the history's Between from period {0, 1} up to the month before.
            line.DoneBefore = Money::FromWide(it->Between({0, 1}, month.Previous()));
            // Amount stays empty when the month has no row; Missing relies on this.
            for (const auto &[key, amount] : it->Months)
                if (key == month.Key())
                    line.Amount = TMoney::FromUnits(amount);
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<RWorkloadLine> Missing(TDatabase &db, RPeriod month)
{
    std::vector<RWorkloadLine> missing;
    for (const RWorkloadLine &line : Lines(db, month))
        if (!line.Amount)
            missing.push_back(line);
    return missing;
}

QString MissingText(const std::vector<RWorkloadLine> &missing, RPeriod month)
{
    QString text = u"以下%1项工作量法资产没有录入%2的工作量, 本月折旧为0:"_s.arg(missing.size()).arg(month.Text());
    for (const RWorkloadLine &line : missing)
        text += u"\n%1 %2"_s.arg(line.Code, line.Name);
    return text;
}

int Store(TDatabase &db, RPeriod month, const std::vector<RWorkloadEntry> &entries)
{
    // All reads and writes share this transaction, and Commit is reached only when no entry was
    // refused.
    TTransaction work(db);
    if (Periods::Closed(db).Contains(month))
        throw EZoError(u"%1已结账, 不能录入该月的工作量."_s.arg(month.Text()));
    // Histories is read once, so each entry is checked against the stored state; two entries for
    // one asset never meet, as duplicates are refused.
    const QHash<int, RWorkHistory> histories = Histories(db);
    QStringList errors;
    QSet<QString> seen;
    std::vector<std::pair<int, std::optional<TMoney>>> rows;
    for (const RWorkloadEntry &e : entries) {
        // The trimmed code is used for the duplicate check and the lookup, so " A1" and "A1" count
        // as the same code.
        const QString code = e.Code.trimmed();
        const QString where = e.Where.isEmpty() ? QString() : e.Where + u": "_s;
        const auto refuse = [&](const QString &why) { errors << where + why; };
        if (code.isEmpty()) {
            refuse(u"资产编码必须填写."_s);
            continue;
        }
        if (seen.contains(code)) {
            refuse(u"资产编码 %1 重复."_s.arg(code));
            continue;
        }
        // The code is marked as seen before it is looked up, so an unknown code given twice gets
        // both a "不存在" and a "重复" message.
        seen.insert(code);
        QSqlQuery q = db.Select(u"select %1 from assets where Code = :C"_s.arg(assetColumns), {DBParam(u"C"_s, code)});
        if (!NextRow(q)) {
            refuse(u"资产编码 %1 不存在."_s.arg(code));
            continue;
        }
        const RWorkAsset a = assetOf(q);
        const QString asset = u"资产 %1 (%2)"_s.arg(a.Code, a.Name);
        if (a.MethodId != Depreciation::UnitsOfProduction) {
            refuse(u"%1的折旧方法不是工作量法, 不能录入工作量."_s.arg(asset));
            continue;
        }
        if (const QString why = notDepreciatedIn(a, month); !why.isEmpty()) {
            refuse(u"%1%2, %3不计提折旧, 不能录入该月的工作量."_s.arg(asset, why, month.Text()));
            continue;
        }
        // An empty Amount asks for removal and skips the amount checks.
        if (e.Amount && e.Amount->Units() < 0) {
            refuse(u"%1的工作量不能为负数: %2."_s.arg(asset, quantity(e.Amount->Units())));
            continue;
        }
        const auto found = histories.constFind(a.Id);
        const RWorkHistory *history = found != histories.constEnd() ? &*found : nullptr;
        const TWide total = history ? history->Total.Units() : 0;
        // Entering an amount needs a positive total; removing an entry does not.
        if (e.Amount && total <= 0) {
            refuse(u"%1没有填写总工作量, 请先在资产卡片中填写."_s.arg(asset));
            continue;
        }
        // Example: total 1000, other months 700; an entry of 350 gives 1050 and is refused, 300
        // gives exactly 1000 and passes. With a removal the sum is the other months alone, so it
        // is refused only if they already exceed the total.
        const TWide cumulative = otherMonths(history, month) + (e.Amount ? e.Amount->Units() : 0);
        if (cumulative > total) {
            refuse(u"%1的累计工作量 %2 超过总工作量 %3."_s.arg(asset, quantity(cumulative), quantity(total)));
            continue;
        }
        rows.emplace_back(a.Id, e.Amount);
    }
    if (!errors.isEmpty())
        throw EZoError(u"工作量没有保存, 以下%1处有误:\n"_s.arg(errors.size()) + errors.join(u'\n'));
    // Each accepted asset's month row is deleted and, when an amount is given, inserted again; a
    // removal only deletes.
    for (const auto &[assetId, amount] : rows) {
        const TDBParameters key{DBParam(u"P"_s, month.Key()), DBParam(u"A"_s, assetId)};
        db.Execute(u"delete from workload where Period = :P and AssetId = :A"_s, key);
        if (amount)
            db.Execute(u"insert into workload (Period, AssetId, Amount) values (:P, :A, :W)"_s,
                       key + TDBParameters{DBParam(u"W"_s, amount->ToDouble())});
    }
    work.Commit();
    // Removals are not counted, only the workloads written.
    return int(std::count_if(rows.begin(), rows.end(), [](const auto &row) { return row.second.has_value(); }));
}

} // namespace Workload
