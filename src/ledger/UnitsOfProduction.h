#pragma once
#include "data/Money.h"
#include "ledger/Periods.h"
#include <vector>

struct RDepreciationInput;

// The workload of one 工作量法 asset: its total over the life (assetbook) and
// the amounts entered for its months (table workload). Workloads are
// quantities with four decimals, held in money units like the total.
struct RWorkHistory {
    TMoney Total;
    std::vector<std::pair<int, qint64>> Months; // period key, amount in units; sorted by period

    // The workload of the months after `after` up to and including `through`.
    Money::TWide Between(RPeriod after, RPeriod through) const;
};

// 工作量法 (units of production). The depreciation of a month is
// (原值 − 残值) ÷ 总工作量 × 当月工作量, and the months add up exactly:
// the accumulated depreciation after month m is
//     (原值 − 残值) × W(m) ÷ 总工作量, rounded once to cents (ties to even),
// W(m) being the workload of the months of use up to m (the months after the
// month the asset was put into use, up to its disposal), never beyond the
// total; a month's amount is the difference of two accumulated figures. So a
// month without an entry depreciates 0, and the total never passes 原值 − 残值.
// An asset without a positive total depreciates nothing.
//
// After a close, a change of 原值, 残值 or the total workload is prospective
// (ContinuedAccumulated): with P the accumulated depreciation posted for the last closed
// month a and W(a) the workload done by then, the months after it write off
// what is left, L = 原值 − 残值 − P, over the workload still to come,
// R = 总工作量 − W(a):
//     accumulated after month m = P + L × min(W(m) − W(a), R) ÷ R, rounded once;
// a total at or below the workload done (R ≤ 0) writes off L in the month
// after a, and without a total nothing more is written off. While the
// asset's data still give P for month a, the formula above goes on unchanged
// (TDepreciationBook), so a close never moves a later month.
namespace UnitsOfProduction {
// The accumulated depreciation (money units, whole cents) after the month
// `through`, for an asset put into use in `start` with `depreciable` (原值 − 残值
// in whole cents, not negative) to write off. `work` may be null (no workload).
Money::TWide Accumulated(Money::TWide depreciable, const RWorkHistory *work, RPeriod start, RPeriod through);
// The accumulated depreciation after `month`, a month after the last closed
// month `anchor`, whose posted accumulated depreciation was `posted`: the
// continuation described above.
Money::TWide ContinuedAccumulated(const RDepreciationInput &asset, RPeriod anchor, TMoney posted, RPeriod month);
} // namespace UnitsOfProduction
