/*
 * Computes units-of-production depreciation as accumulated totals: a month's figure comes from the
 * total workload entered between two periods, and Accumulated and ContinuedAccumulated each round
 * a single quotient, so monthly differences never drift.
 */
#include "ledger/UnitsOfProduction.h"
#include "ledger/DepreciationCalc.h"
#include <algorithm>

using TWide = Money::TWide;

TWide RWorkHistory::Between(RPeriod after, RPeriod through) const
{
    TWide sum = 0;
    for (const auto &[key, amount] : Months)
        if (key > after.Key() && key <= through.Key())
            sum += amount;
    return sum;
}

namespace UnitsOfProduction {

TWide Accumulated(TWide depreciable, const RWorkHistory *work, RPeriod start, RPeriod through)
{
    if (!work || work->Total.Units() <= 0 || depreciable <= 0)
        return 0;
    const TWide total = work->Total.Units();
    // Clamping keeps an overrun workload from writing off more than the depreciable amount: with
    // 10 000.00 to write off, a total of 1 000 and 250 done, the result is 2 500.00.
    const TWide done = std::clamp<TWide>(work->Between(start, through), 0, total);
    return Money::RoundQuotient(depreciable * done, total, TRounding::CentsHalfEven);
}

TWide ContinuedAccumulated(const RDepreciationInput &asset, RPeriod anchor, TMoney posted, RPeriod month)
{
    const TWide total = asset.Work ? asset.Work->Total.Units() : 0;
    if (total <= 0) // no workload to spread over: nothing more is written off
        return posted.Units();
    const RPeriod start = RPeriod::Of(Depreciation::StartOf(asset.AccountDate));
    const TWide depreciable =
        std::max<TWide>(0, Money::RoundQuotient(TWide(asset.OriginValue.Units()) - asset.EndValue.Units(), 1, TRounding::CentsHalfEven));
    const TWide left = std::max<TWide>(0, depreciable - posted.Units());
    // R is the workload still to come after the anchor; when what is done reaches the total, the
    // rest L is written off at once.
    const TWide rest = total - std::min(total, asset.Work->Between(start, anchor));
    if (rest <= 0)
        return posted.Units() + left;
    const TWide done = std::clamp<TWide>(asset.Work->Between(std::max(start, anchor), month), 0, rest);
    return posted.Units() + Money::RoundQuotient(left * done, rest, TRounding::CentsHalfEven);
}

} // namespace UnitsOfProduction
