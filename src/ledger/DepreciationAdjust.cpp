#include "ledger/DepreciationAdjust.h"
#include "data/Database.h"
#include "data/SqlDialect.h"
#include "ledger/AssetBook.h"
#include "ledger/DepreciationBook.h"
#include <algorithm>

using namespace Qt::StringLiterals;

TMoney RBookAdjustment::ImpairmentOn(QDate day) const
{
    TMoney sum = OpenImpairment;
    for (const auto &[date, amount] : Impairments)
        if (date <= day)
            sum += amount;
    return sum;
}

std::vector<RPeriod> RBookAdjustment::ImpairmentMonths() const
{
    std::vector<RPeriod> months;
    for (const auto &[date, amount] : Impairments)
        if (months.empty() || months.back() != RPeriod::Of(date))
            months.push_back(RPeriod::Of(date));
    return months;
}

TBookAdjustments::TBookAdjustments(TDatabase &db, bool read)
{
    if (!read)
        return;
    QSqlQuery q = db.Select(u"select AssetId, ImpairDate, Amount from impairment order by AssetId, ImpairDate, Id"_s);
    while (NextRow(q)) {
        QDate date;
        QTime time;
        ZoDate::Split(q.value(1), &date, &time);
        m_byAsset[q.value(0).toInt()].Impairments.emplace_back(date, TMoney::FromValue(q.value(2)));
    }
    bool openings = false;
    for (const RAssetBook &b : AssetBook::ReadAll(db)) {
        if (b.OpenAccumulated.IsZero() && b.OpenMonths == 0 && b.OpenImpairment.IsZero())
            continue;
        RBookAdjustment &a = m_byAsset[b.AssetId];
        a.HasOpening = openings = true;
        a.OpenAccumulated = b.OpenAccumulated;
        a.OpenMonths = b.OpenMonths;
        a.OpenImpairment = b.OpenImpairment;
    }
    if (!openings)
        return;
    QSqlQuery first = db.Select(u"select AssetId, min(Period) from depreposted group by AssetId"_s);
    while (NextRow(first)) {
        const auto it = m_byAsset.find(first.value(0).toInt());
        if (it != m_byAsset.end() && it->HasOpening)
            it->FirstPosted = RPeriod::FromKey(first.value(1).toInt());
    }
}

const RBookAdjustment *TBookAdjustments::Of(int assetId) const
{
    const auto it = m_byAsset.constFind(assetId);
    return it == m_byAsset.constEnd() ? nullptr : &*it;
}

namespace DepreciationAdjust {

RPeriod OpeningAnchor(QDate accountDate, std::optional<RPeriod> firstPosted, const RClosedMonths &closed, RPeriod month)
{
    const RPeriod before = firstPosted ? firstPosted->Previous() : closed.Last ? *closed.Last : month.Previous();
    return accountDate.isValid() ? std::max(RPeriod::Of(accountDate), before) : before;
}

QDate OpeningStart(RPeriod anchor, int usedMonths) { return anchor.First().addMonths(-std::max(0, usedMonths)); }

} // namespace DepreciationAdjust

TDepreciationBook::~TDepreciationBook() = default;

const TBookAdjustments &TDepreciationBook::adjustments() const { return *m_adjustments; }

TMoney TDepreciationBook::ImpairmentOn(int assetId, QDate day)
{
    const RBookAdjustment *a = adjustments().Of(assetId);
    return a ? a->ImpairmentOn(day) : TMoney();
}

TMoney TDepreciationBook::CarryingAmount(int assetId, const RDepreciationInput &asset, RPeriod month)
{
    return asset.OriginValue - At(assetId, asset, month).Total - ImpairmentOn(assetId, month.Last());
}

// An asset with an impairment or an opening balance. A closed month keeps what
// was posted. An opening balance stands at the end of its anchor month
// (DepreciationAdjust::OpeningAnchor): up to it the asset holds 期初累计折旧 and
// is not depreciated by this ledger; after it the schedule is computed as if the
// asset had been put into use 已提月份 months before the anchor, and continued
// from 期初累计折旧 and 期初减值准备 (DepreciationAdjust::Continued):
// - 年限平均法: (原值 − 期初累计折旧 − 期初减值准备 − 残值) ÷ (life months − 已提月份)
//   a month, rounded once to cents, the last month of the life taking the rest;
// - 年数总和法 and 双倍余额递减法: the method's own schedule S(n) (accumulated after n
//   months of the life, on today's 原值, 残值 and life) from month 已提月份 + 1 on,
//   scaled to what is left: after k months the accumulated depreciation is
//   期初累计折旧 + (S(已提月份 + k) − S(已提月份)) × left ÷ (原值 − 残值 − S(已提月份)),
//   left = 原值 − 期初累计折旧 − 期初减值准备 − 残值, rounded once to cents.
// An impairment in month M leaves M as it was and starts a new continuation from
// the end of M in the same way: the carrying amount after it less the residual
// value, spread over the months of the life still to come in the shape of the
// method. The months after the last closed month go on along these anchors as
// long as the posted accumulated depreciation is what they give; when it is not
// (原值, 残值, life or method changed after a close), they continue from the
// posted row instead, as for any asset.
// Returns nothing where the book's plain rules hold (a month before the start
// period or closed, of an asset without an opening balance; no anchor before the month).
std::optional<RDepreciationAmounts> TDepreciationBook::adjusted(int assetId, const RDepreciationInput &asset,
                                                                const RBookAdjustment &adjustment, RPeriod month)
{
    const bool closed = m_closed.Contains(month);
    if (closed)
        if (const auto row = posted(assetId, month))
            return RDepreciationAmounts{TMoney::FromUnits(row->Amount), TMoney::FromUnits(row->Accumulated)};
    RDepreciationInput in = asset;
    std::optional<RPeriod> base;
    TMoney baseAccumulated;
    if (adjustment.HasOpening) {
        const RPeriod opening = DepreciationAdjust::OpeningAnchor(asset.AccountDate, adjustment.FirstPosted, m_closed, month);
        if (month <= opening)
            return RDepreciationAmounts{TMoney(), adjustment.OpenAccumulated};
        in.AccountDate = DepreciationAdjust::OpeningStart(opening, adjustment.OpenMonths);
        base = opening;
        baseAccumulated = adjustment.OpenAccumulated;
    } else if (closed || (m_closed.Start && month < *m_closed.Start)) {
        return std::nullopt;
    }
    // From `anchor` (none: the schedule from its start) over the impairments before `p`.
    const auto along = [&](std::optional<RPeriod> anchor, TMoney accumulated, RPeriod p) -> std::optional<RDepreciationAmounts> {
        for (const RPeriod impaired : adjustment.ImpairmentMonths()) {
            if (impaired >= p)
                break;
            if (anchor && impaired <= *anchor)
                continue; // its impairment is in the reserve standing at the anchor
            accumulated = anchor ? DepreciationAdjust::Continued(in, *anchor, accumulated, adjustment.ImpairmentAt(*anchor), impaired).Total
                                 : Depreciation::Calculate(in, impaired.Year, impaired.Month).Total;
            anchor = impaired;
        }
        if (!anchor)
            return std::nullopt;
        return DepreciationAdjust::Continued(in, *anchor, accumulated, adjustment.ImpairmentAt(*anchor), p);
    };
    if (m_closed.Last && month > *m_closed.Last)
        if (const auto row = posted(assetId, *m_closed.Last)) {
            const auto atLast = along(base, baseAccumulated, *m_closed.Last);
            const TMoney expected = atLast ? atLast->Total : Depreciation::Calculate(in, m_closed.Last->Year, m_closed.Last->Month).Total;
            if (expected.Units() != row->Accumulated)
                base = *m_closed.Last, baseAccumulated = TMoney::FromUnits(row->Accumulated);
        }
    return along(base, baseAccumulated, month);
}
