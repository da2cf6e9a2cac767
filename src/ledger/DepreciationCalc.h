#pragma once
#include "data/Money.h"
#include <QDateTime>
#include <vector>

struct RWorkHistory;

// The values of an asset that its depreciation is computed from.
struct RDepreciationInput {
    QDate AccountDate; // invalid = empty (reads as 1899-12-30)
    TMoney OriginValue;
    TMoney EndValue;
    int UseYears = 0;
    int MethodId = 0;
    QDate ReduceDate;                   // invalid = still held
    const RWorkHistory *Work = nullptr; // 工作量法: the asset's workload (TDepreciationBook sets it)
};

struct RDepreciationAmounts {
    TMoney Month; // depreciation of the target month
    TMoney Total; // accumulated up to and including the target month
};

namespace Depreciation {
// Method 4 is 不计提折旧 in the method table of every ledger: no amounts.
enum TMethodCode { StraightLine = 1, SumOfYearsDigits = 2, DoubleDeclining = 3, UnitsOfProduction = 5 };

// The depreciation of one asset month after month. Every amount is a whole
// number of cents, and the accumulated depreciation of a month is the sum of
// the amounts of the months up to it: the life's months add up to exactly
// 原值 − 残值 (the depreciable amount, rounded to cents once), the last month
// of the life taking what is left, and the accumulated depreciation never
// exceeds that amount nor goes back.
//
// Each amount is rounded once to cents, ties to even, from its exact value:
// - 年限平均法: a month is (原值 − 残值) ÷ (12 × years); months 1 … 12 × years − 1
//   take it (fewer when a month rounded up would write off the whole amount
//   early: the month that reaches it takes what is left, later months nothing),
//   the last month takes the rest.
// - 年数总和法 and 双倍余额递减法 work by years of the life: a year's amount is
//   rounded once; each of its months is the exact year amount ÷ 12, rounded once,
//   and the year's twelfth month takes what is left of the rounded year. The
//   last year of the life takes what is left of the depreciable amount.
//   年数总和法: year y of n is (原值 − 残值) × (n − y + 1) ÷ (n(n+1)/2).
//   双倍余额递减法: year y of the first n − 2 is (原值 − accumulated) × 2 ÷ n,
//   never more than what is left of the depreciable amount; the last two years
//   (the whole of a life of one or two years) share what is left evenly.
// 工作量法 follows the workload instead of the life (UnitsOfProduction.h).
// A life of no years writes off the whole amount in its first month. An asset
// disposed of is depreciated in the month of its disposal and no more after it.
class TSchedule {
public:
    explicit TSchedule(const RDepreciationInput &asset);
    // Calculate() of the asset for the target month.
    RDepreciationAmounts At(int year, int month);

private:
    // Currency units (1/10000 yuan) in the wide type: the depreciable amount and the sums
    // of a life may leave the range of money (an old ledger may hold such values) while
    // the months that stay inside it are still computed.
    using TWide = Money::TWide;

    // The depreciation accumulated after `n` months of the life (n >= 0).
    TWide accumulated(qint64 n);
    TWide acceleratedAccumulated(qint64 n);
    // Works out the amounts of the years of the life up to `year`.
    void reach(qint64 year);
    // The exact amount of year `year` as a fraction, given the depreciation before it.
    void yearFraction(qint64 year, TWide before, TWide &num, TWide &den) const;

    RDepreciationInput m_in;
    int m_startYear = 0, m_startMonth = 0;
    qint64 m_reduceMonth = -1; // the month of the life in which the asset was disposed of, -1 while held
    TWide m_depreciable = 0;   // 原值 − 残值 in whole cents; 0 when nothing is to be depreciated
    // Per year of the life worked out so far: the accumulated depreciation at its
    // end and its monthly amount.
    std::vector<TWide> m_yearEnd, m_perMonth;
};

// The day depreciation counts from: an empty date is day 0 of the original
// date system, 1899-12-30.
QDate StartOf(QDate accountDate);
// Months from the start month to the target month; the start month counts 0.
int MonthsInUse(QDate accountDate, int year, int month);
// Both amounts for the target month, in whole cents. Throws EConvertError
// when an amount leaves the range of a currency value.
RDepreciationAmounts Calculate(const RDepreciationInput &asset, int year, int month);
// The end of the depreciation life: the start date plus 12 x years months.
QDateTime EndDate(const QDateTime &accountDate, int useYears);
} // namespace Depreciation
