#include "ledger/UnitsOfProduction.h"
#include "data/Exceptions.h"
#include "ledger/DepreciationCalc.h"
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using TWide = Money::TWide;

TMoney toMoney(TWide amount)
{
    try {
        return Money::FromWide(amount);
    } catch (const EMoneyOverflow &) {
        throw EConvertError(u"折旧计算时数值溢出"_s);
    }
}

} // namespace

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
    const TWide done = std::clamp<TWide>(work->Between(start, through), 0, total);
    return Money::RoundQuotient(depreciable * done, total, TRounding::CentsHalfEven);
}

RDepreciationAmounts Continued(const RDepreciationInput &asset, RPeriod anchor, TMoney posted, RPeriod month)
{
    if (Depreciation::Calculate(asset, anchor.Year, anchor.Month).Total == posted)
        return Depreciation::Calculate(asset, month.Year, month.Month);
    RPeriod last = month;
    if (asset.ReduceDate.isValid()) {
        const RPeriod disposed = RPeriod::Of(asset.ReduceDate);
        if (disposed <= anchor)
            return {TMoney(), posted};
        last = std::min(last, disposed);
    }
    const TWide total = asset.Work ? asset.Work->Total.Units() : 0;
    if (total <= 0) // no workload to spread over: nothing more is written off
        return {TMoney(), posted};
    const RPeriod start = RPeriod::Of(Depreciation::StartOf(asset.AccountDate));
    const RPeriod after = std::max(start, anchor);
    const TWide depreciable =
        std::max<TWide>(0, Money::RoundQuotient(TWide(asset.OriginValue.Units()) - asset.EndValue.Units(), 1, TRounding::CentsHalfEven));
    const TWide left = std::max<TWide>(0, depreciable - posted.Units());
    const TWide rest = total - std::min(total, asset.Work->Between(start, anchor));
    const auto accumulatedAt = [&](RPeriod p) -> TWide {
        if (p <= anchor)
            return posted.Units();
        if (rest <= 0)
            return posted.Units() + left;
        const TWide done = std::clamp<TWide>(asset.Work->Between(after, p), 0, rest);
        return posted.Units() + Money::RoundQuotient(left * done, rest, TRounding::CentsHalfEven);
    };
    RDepreciationAmounts a;
    a.Total = toMoney(accumulatedAt(last));
    if (last == month)
        a.Month = toMoney(accumulatedAt(month) - accumulatedAt(month.Previous()));
    return a;
}

} // namespace UnitsOfProduction
