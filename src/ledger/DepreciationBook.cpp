#include "ledger/DepreciationBook.h"
#include "data/Database.h"
#include "data/Exceptions.h"
#include "ledger/DepreciationAdjust.h"
#include "ledger/Workload.h"
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using TWide = Money::TWide;

TWide units(TMoney m) { return TWide(m.Units()); }

TMoney toMoney(TWide amount)
{
    try {
        return Money::FromWide(amount);
    } catch (const EMoneyOverflow &) {
        throw EConvertError(u"折旧计算时数值溢出"_s);
    }
}

RDepreciationAmounts formula(const RDepreciationInput &asset, RPeriod month)
{
    return Depreciation::Calculate(asset, month.Year, month.Month);
}

// The months after `anchor`, whose accumulated depreciation `posted` was
// posted. When the asset's data still give that figure, the formula goes on
// unchanged. Otherwise (原值, 残值, life or method changed after the posting)
// what is left to write off, 原值 − 残值 − posted, is spread over the months
// the schedule of the current data still has after the anchor, in the same
// proportions as that schedule's own months: for 年限平均法 evenly over the
// months of the life still to come, for 年数总和法 and 双倍余额递减法 in the
// shares their schedule gives the months after the anchor. The accumulated
// figure is rounded once per month to cents, so the months add up to exactly
// what was left. A schedule already at its end writes off what is left in the
// month after the anchor; nothing is ever written back.
//
// `reserve` is the impairment (减值准备) standing at the anchor's end: it is
// written off the carrying amount as well, so what is left is
// 原值 − 残值 − posted − reserve, spread the same way (DepreciationAdjust.cpp).
RDepreciationAmounts continued(const RDepreciationInput &asset, RPeriod anchor, TMoney posted, RPeriod month, TMoney reserve = TMoney())
{
    RDepreciationInput held = asset;
    held.ReduceDate = QDate(); // the disposal cuts the months below, not the shape
    Depreciation::TSchedule shape(held);
    const TWide atAnchor = units(shape.At(anchor.Year, anchor.Month).Total);
    if (atAnchor == units(posted) && reserve.IsZero())
        return formula(asset, month);
    RPeriod last = month;
    if (asset.ReduceDate.isValid()) {
        const RPeriod disposed = RPeriod::Of(asset.ReduceDate);
        if (disposed <= anchor)
            return {TMoney(), posted};
        last = std::min(last, disposed);
    }
    const TWide whole = units(shape.At(9999, 12).Total); // 原值 − 残值, in cents
    const TWide left = std::max<TWide>(0, whole - units(posted) - units(reserve));
    const TWide rest = whole - atAnchor; // what the schedule still has after the anchor
    // 年限平均法: the months of the life still to come, each (what is left) ÷ (their
    // number) rounded once, the last taking the rest.
    const qint64 lifeMonths = 12 * qint64(std::max(0, asset.UseYears));
    const qint64 usedAtAnchor = std::clamp<qint64>(Depreciation::MonthsInUse(asset.AccountDate, anchor.Year, anchor.Month), 0, lifeMonths);
    const qint64 monthsLeft = lifeMonths - usedAtAnchor;
    const auto accumulatedAt = [&](RPeriod p) -> TWide {
        if (p <= anchor)
            return units(posted);
        if (asset.MethodId == Depreciation::UnitsOfProduction) // over the workload still to come
            return UnitsOfProduction::ContinuedAccumulated(asset, anchor, posted, p);
        if (asset.MethodId == Depreciation::StraightLine && monthsLeft > 0) {
            const qint64 k = Depreciation::MonthsInUse(anchor.First(), p.Year, p.Month);
            const TWide perMonth = Money::RoundQuotient(left, monthsLeft, TRounding::CentsHalfEven);
            return units(posted) + (k >= monthsLeft ? left : std::min<TWide>(left, perMonth * k));
        }
        if (rest <= 0 || monthsLeft <= 0)
            return units(posted) + left;
        const TWide part = units(shape.At(p.Year, p.Month).Total) - atAnchor;
        return units(posted) + Money::RoundQuotient(part * left, rest, TRounding::CentsHalfEven);
    };
    RDepreciationAmounts a;
    a.Total = toMoney(accumulatedAt(last));
    if (last == month)
        a.Month = toMoney(accumulatedAt(month) - accumulatedAt(month.Previous()));
    return a;
}

// A month before the start period, for an asset whose first posted month took
// over `opening` (its accumulated depreciation less its amount) as the balance
// of the month before. While the asset's data still give that balance the
// formula stands. After a change made once months were posted, those months
// keep what the books took over: the current schedule's accumulated figures
// scaled so that the month before the start reaches `opening`, rounded once
// per month to cents. So a later change never moves an opening balance.
RDepreciationAmounts beforeStart(const RDepreciationInput &asset, RPeriod start, TMoney opening, RPeriod month)
{
    const RPeriod before = start.Previous();
    const TWide atStart = units(formula(asset, before).Total);
    if (atStart == units(opening))
        return formula(asset, month);
    const auto accumulatedAt = [&](RPeriod p) -> TWide {
        if (p == before)
            return units(opening);
        if (atStart == 0)
            return 0;
        return Money::RoundQuotient(units(formula(asset, p).Total) * units(opening), atStart, TRounding::CentsHalfEven);
    };
    return {toMoney(accumulatedAt(month) - accumulatedAt(month.Previous())), toMoney(accumulatedAt(month))};
}

} // namespace

RDepreciationAmounts DepreciationAdjust::Continued(const RDepreciationInput &asset, RPeriod anchor, TMoney accumulated, TMoney reserve,
                                                   RPeriod month)
{
    return continued(asset, anchor, accumulated, month, reserve);
}

// The impairments and opening balances are read before any table streams its
// assets; the tax book has neither (an impairment is no tax deduction).
TDepreciationBook::TDepreciationBook(TDatabase &db, TColumns columns)
    : m_adjustments(std::make_unique<TBookAdjustments>(db, columns == TColumns::Accounting)), m_db(db),
      m_amount(columns == TColumns::Tax ? u"TaxAmount"_s : u"Amount"_s),
      m_accumulated(columns == TColumns::Tax ? u"TaxAccumulated"_s : u"Accumulated"_s), m_closed(Periods::Closed(db))
{
}

void TDepreciationBook::Load(RPeriod from, RPeriod to)
{
    // Read now: a table that streams its assets cannot run another query on a
    // server connection until it is done.
    workOf(0);
    if (!m_closed.Last)
        return;
    std::vector<RPeriod> wanted;
    for (RPeriod p = std::max(from, *m_closed.Start); p <= to && p <= *m_closed.Last; p = p.Next())
        wanted.push_back(p);
    if (to > *m_closed.Last)
        wanted.push_back(*m_closed.Last); // the months after it continue from it
    if (from < *m_closed.Start)
        wanted.push_back(*m_closed.Start); // the months before it end at the balance it took over
    for (const RPeriod p : wanted) {
        if (postedOf(p))
            continue;
        std::vector<RPosted> rows;
        QSqlQuery q = m_db.Select(
            u"select AssetId, %1, %2 from depreposted where Period=:P and %2 is not null order by AssetId"_s.arg(m_amount, m_accumulated),
            {DBParam(u"P"_s, p.Key())});
        while (NextRow(q))
            rows.push_back({q.value(0).toInt(), TMoney::FromValue(q.value(1)).Units(), TMoney::FromValue(q.value(2)).Units()});
        m_months.emplace_back(p.Key(), std::move(rows));
    }
}

const std::vector<TDepreciationBook::RPosted> *TDepreciationBook::postedOf(RPeriod month) const
{
    for (const auto &[key, rows] : m_months)
        if (key == month.Key())
            return &rows;
    return nullptr;
}

const TDepreciationBook::RPosted *TDepreciationBook::find(const std::vector<RPosted> &rows, int assetId)
{
    const auto it = std::lower_bound(rows.begin(), rows.end(), assetId, [](const RPosted &r, int id) { return r.AssetId < id; });
    return it != rows.end() && it->AssetId == assetId ? &*it : nullptr;
}

std::optional<TDepreciationBook::RPosted> TDepreciationBook::posted(int assetId, RPeriod month)
{
    if (const std::vector<RPosted> *rows = postedOf(month)) {
        const RPosted *row = find(*rows, assetId);
        return row ? std::optional<RPosted>(*row) : std::nullopt;
    }
    // A month not loaded: one asset's row (the card, a single asset).
    QSqlQuery q =
        m_db.Select(u"select %1, %2 from depreposted where Period=:P and AssetId=:A and %2 is not null"_s.arg(m_amount, m_accumulated),
                    {DBParam(u"P"_s, month.Key()), DBParam(u"A"_s, assetId)});
    if (!NextRow(q))
        return std::nullopt;
    return RPosted{assetId, TMoney::FromValue(q.value(0)).Units(), TMoney::FromValue(q.value(1)).Units()};
}

const RWorkHistory *TDepreciationBook::workOf(int assetId)
{
    if (!m_work)
        m_work = Workload::Histories(m_db);
    const auto it = m_work->constFind(assetId);
    return it != m_work->constEnd() ? &*it : nullptr;
}

RDepreciationAmounts TDepreciationBook::At(int assetId, const RDepreciationInput &given, RPeriod month)
{
    RDepreciationInput asset = given;
    if (asset.MethodId == Depreciation::UnitsOfProduction && !asset.Work)
        asset.Work = workOf(assetId);
    if (const RBookAdjustment *adjustment = adjustments().Of(assetId))
        if (const auto amounts = adjusted(assetId, asset, *adjustment, month))
            return *amounts;
    if (m_closed.Contains(month)) {
        if (const auto row = posted(assetId, month))
            return {TMoney::FromUnits(row->Amount), TMoney::FromUnits(row->Accumulated)};
        return formula(asset, month);
    }
    if (m_closed.Start && month < *m_closed.Start)
        if (const auto row = posted(assetId, *m_closed.Start))
            return beforeStart(asset, *m_closed.Start, TMoney::FromUnits(row->Accumulated - row->Amount), month);
    if (m_closed.Last && month > *m_closed.Last)
        if (const auto row = posted(assetId, *m_closed.Last))
            return continued(asset, *m_closed.Last, TMoney::FromUnits(row->Accumulated), month);
    return formula(asset, month);
}
