#include "ledger/DepreciationCalc.h"
#include "data/Exceptions.h"
#include <algorithm>
#include <cmath>

namespace Depreciation {

namespace {

[[noreturn]] void throwOverflow() { throw EConvertError(QStringLiteral("折旧计算时数值溢出")); }

// rint() into a currency value; amounts beyond its range are an error of the asset's data.
Currency toCurrency(long double amount)
{
    const long double r = std::nearbyintl(amount);
    if (!std::isfinite(double(r)) || r > 9.2e18L || r < -9.2e18L)
        throwOverflow();
    return Currency(r);
}

// Month and total of a year whose amount is spread over its twelve months.
RDepreciationAmounts inYear(long double yearAmount, Currency accumulated, int n)
{
    RDepreciationAmounts a;
    a.Month = toCurrency(yearAmount / 12);
    const int monthsAfter = (12 - n % 12) % 12;
    a.Total = toCurrency((long double)accumulated - (long double)monthsAfter * a.Month);
    return a;
}

RDepreciationAmounts straightLine(const RDepreciationInput &in, int n)
{
    RDepreciationAmounts a;
    const double o = Money::ToDouble(in.OriginValue), e = Money::ToDouble(in.EndValue);
    a.Month = toCurrency((long double)((o - e) / in.UseYears / 12 * Money::Scale));
    a.Total = toCurrency((long double)n * a.Month);
    return a;
}

} // namespace

namespace {
// An empty date is day 0 of the original date system: 1899-12-30.
QDate startOf(QDate accountDate) { return accountDate.isValid() ? accountDate : QDate(1899, 12, 30); }

int monthsFrom(int startYear, int startMonth, int year, int month)
{
    if (startYear < year)
        return (year - startYear) * 12 + (month - startMonth);
    if (startYear == year)
        return month - startMonth;
    return 0;
}
} // namespace

int MonthsInUse(QDate accountDate, int year, int month)
{
    const QDate start = startOf(accountDate);
    return monthsFrom(start.year(), start.month(), year, month);
}

TSchedule::TSchedule(const RDepreciationInput &asset) : m_in(asset)
{
    startOf(asset.AccountDate).getDate(&m_startYear, &m_startMonth, nullptr);
}

void TSchedule::reach(int year)
{
    if (year < m_year)
        m_year = 0, m_yearAmount = 0, m_accumulated = 0;
    if (m_overflowYear > 0 && year >= m_overflowYear)
        throwOverflow();
    const int life = m_in.UseYears;
    const long double digits = (long double)life * (life + 1) / 2;
    const long double depreciable = (long double)m_in.OriginValue - m_in.EndValue;
    try {
        while (m_year < year) {
            const int y = m_year + 1;
            m_yearAmount = m_in.MethodId == SumOfYearsDigits ? toCurrency(depreciable * ((life - y + 1) / digits))
                                                             : toCurrency(((long double)m_in.OriginValue - m_accumulated) * 2 / life);
            m_accumulated = toCurrency((long double)m_accumulated + m_yearAmount);
            m_year = y;
        }
    } catch (const EConvertError &) {
        m_overflowYear = m_year + 1;
        m_year = 0, m_yearAmount = 0, m_accumulated = 0;
        throw;
    }
}

RDepreciationAmounts TSchedule::sumOfYearsDigits(int n)
{
    reach((n + 11) / 12);
    return inYear(m_yearAmount, m_accumulated, n);
}

RDepreciationAmounts TSchedule::doubleDeclining(int n)
{
    const int declining = std::max(0, m_in.UseYears - 2);
    if (n <= 12 * declining) {
        reach((n + 11) / 12);
        return inYear(m_yearAmount, m_accumulated, n);
    }
    // The last two years (or the whole of a short life) write off the rest evenly.
    reach(declining);
    RDepreciationAmounts a;
    a.Month = toCurrency(((long double)m_in.OriginValue - m_accumulated - m_in.EndValue) / 2 / 12);
    a.Total = toCurrency((long double)m_accumulated + (long double)(n - 12 * declining) * a.Month);
    return a;
}

RDepreciationAmounts TSchedule::At(int year, int month)
{
    const RDepreciationInput &in = m_in;
    if (in.MethodId < StraightLine || in.MethodId > DoubleDeclining)
        return {};
    const int n = monthsFrom(m_startYear, m_startMonth, year, month);
    if (n <= 0)
        return {};
    RDepreciationAmounts a;
    if (n > 12 * in.UseYears) {
        a.Total = toCurrency((long double)in.OriginValue - in.EndValue);
    } else if (in.MethodId == StraightLine) {
        a = straightLine(in, n);
    } else if (in.MethodId == SumOfYearsDigits) {
        a = sumOfYearsDigits(n);
    } else {
        a = doubleDeclining(n);
    }
    a.Month = Money::RoundToCentsEven(a.Month);
    a.Total = Money::RoundToCentsEven(a.Total);
    return a;
}

RDepreciationAmounts Calculate(const RDepreciationInput &in, int year, int month)
{
    return TSchedule(in).At(year, month);
}

QDateTime EndDate(const QDateTime &accountDate, int useYears)
{
    return accountDate.isValid() ? accountDate.addMonths(12 * useYears) : QDateTime();
}

} // namespace Depreciation
