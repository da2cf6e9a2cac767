#include "ledger/DepreciationCalc.h"
#include "data/Exceptions.h"
#include "ledger/UnitsOfProduction.h"
#include <algorithm>
#include <limits>

namespace Depreciation {

namespace {

using TWide = Money::TWide;

[[noreturn]] void throwOverflow() { throw EConvertError(QStringLiteral("折旧计算时数值溢出")); }

// num ÷ den (den > 0) rounded to whole cents, ties to even, in currency units.
TWide roundToCents(TWide num, TWide den) { return Money::RoundQuotient(num, den, TRounding::CentsHalfEven); }

// A stored amount; amounts beyond the range of money are an error of the asset's data.
TMoney toMoney(TWide amount)
{
    try {
        return Money::FromWide(amount);
    } catch (const EMoneyOverflow &) {
        throwOverflow();
    }
}

// What `months` months of `perMonth` each write off of `amount` after `done`
// of them: each month its share until the amount is reached, the last month the rest.
TWide spread(TWide amount, TWide perMonth, qint64 done, qint64 months)
{
    if (done >= months)
        return amount;
    return std::min(TWide(done) * perMonth, amount);
}

int monthsFrom(int startYear, int startMonth, int year, int month)
{
    if (startYear < year)
        return (year - startYear) * 12 + (month - startMonth);
    if (startYear == year)
        return month - startMonth;
    return 0;
}

} // namespace

QDate StartOf(QDate accountDate) { return accountDate.isValid() ? accountDate : QDate(1899, 12, 30); }

int MonthsInUse(QDate accountDate, int year, int month)
{
    const QDate start = StartOf(accountDate);
    return monthsFrom(start.year(), start.month(), year, month);
}

TSchedule::TSchedule(const RDepreciationInput &asset) : m_in(asset)
{
    StartOf(asset.AccountDate).getDate(&m_startYear, &m_startMonth, nullptr);
    if (asset.ReduceDate.isValid())
        m_reduceMonth = std::max(0, monthsFrom(m_startYear, m_startMonth, asset.ReduceDate.year(), asset.ReduceDate.month()));
    const TWide depreciable = roundToCents(TWide(asset.OriginValue.Units()) - asset.EndValue.Units(), 1);
    // A residual value at or above the original value leaves nothing to depreciate.
    m_depreciable = std::max<TWide>(depreciable, 0);
}

void TSchedule::yearFraction(qint64 year, TWide before, TWide &num, TWide &den) const
{
    const qint64 life = m_in.UseYears;
    if (m_in.MethodId == SumOfYearsDigits) {
        num = m_depreciable * (life - year + 1);
        den = TWide(life) * (life + 1) / 2;
        return;
    }
    const qint64 declining = std::max<qint64>(0, life - 2);
    if (year <= declining) {
        num = std::max<TWide>(0, TWide(m_in.OriginValue.Units()) - before) * 2;
        den = life;
        return;
    }
    // The last two years (or the whole of a short life) share evenly what is left
    // when the declining years end; the second of them is the life's last year.
    num = m_depreciable - (declining > 0 ? m_yearEnd[size_t(declining - 1)] : 0);
    den = life - declining;
}

void TSchedule::reach(qint64 year)
{
    const qint64 life = m_in.UseYears;
    while (qint64(m_yearEnd.size()) < year) {
        const qint64 y = qint64(m_yearEnd.size()) + 1;
        const TWide before = m_yearEnd.empty() ? 0 : m_yearEnd.back();
        TWide num = 0, den = 1;
        yearFraction(y, before, num, den);
        const TWide left = m_depreciable - before;
        // The life's last year takes what is left; no year takes more than that.
        const TWide amount = y == life ? left : std::clamp<TWide>(roundToCents(num, den), 0, left);
        m_yearEnd.push_back(before + amount);
        m_perMonth.push_back(std::max<TWide>(0, roundToCents(num, den * 12)));
    }
}

TSchedule::TWide TSchedule::acceleratedAccumulated(qint64 n)
{
    const qint64 year = (n + 11) / 12;
    reach(year);
    const TWide before = year > 1 ? m_yearEnd[size_t(year - 2)] : 0;
    const TWide amount = m_yearEnd[size_t(year - 1)] - before;
    return before + spread(amount, m_perMonth[size_t(year - 1)], n - 12 * (year - 1), 12);
}

TSchedule::TWide TSchedule::accumulated(qint64 n)
{
    const qint64 months = 12 * qint64(std::max(0, m_in.UseYears));
    if (n <= 0)
        return 0;
    if (m_in.MethodId == UnitsOfProduction) {
        const qint64 through = qint64(m_startYear) * 12 + (m_startMonth - 1) + n;
        return ::UnitsOfProduction::Accumulated(m_depreciable, m_in.Work, {m_startYear, m_startMonth},
                                                {int(through / 12), int(through % 12) + 1});
    }
    if (n >= months) // the life is over (a life of no years ends with its first month)
        return m_depreciable;
    if (m_in.MethodId == StraightLine)
        return spread(m_depreciable, roundToCents(m_depreciable, months), n, months);
    return acceleratedAccumulated(n);
}

RDepreciationAmounts TSchedule::At(int year, int month)
{
    if ((m_in.MethodId < StraightLine || m_in.MethodId > DoubleDeclining) && m_in.MethodId != UnitsOfProduction)
        return {};
    const qint64 n = monthsFrom(m_startYear, m_startMonth, year, month);
    if (n <= 0)
        return {};
    RDepreciationAmounts a;
    if (m_reduceMonth >= 0 && n > m_reduceMonth) { // disposed of in an earlier month
        a.Total = toMoney(accumulated(m_reduceMonth));
        return a;
    }
    const TWide total = accumulated(n);
    a.Total = toMoney(total);
    a.Month = toMoney(total - accumulated(n - 1));
    return a;
}

RDepreciationAmounts Calculate(const RDepreciationInput &in, int year, int month) { return TSchedule(in).At(year, month); }

QDateTime EndDate(const QDateTime &accountDate, int useYears)
{
    return accountDate.isValid() ? accountDate.addMonths(12 * useYears) : QDateTime();
}

} // namespace Depreciation
