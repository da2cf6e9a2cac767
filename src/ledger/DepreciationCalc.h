#pragma once
#include "data/Money.h"
#include <QDateTime>

// The five values of an asset that its depreciation is computed from.
struct RDepreciationInput {
    QDate AccountDate; // invalid = empty (reads as 1899-12-30)
    Currency OriginValue = 0;
    Currency EndValue = 0;
    int UseYears = 0;
    int MethodId = 0;
};

struct RDepreciationAmounts {
    Currency Month = 0; // depreciation of the target month
    Currency Total = 0; // accumulated up to and including the target month
};

namespace Depreciation {
enum TMethodCode { StraightLine = 1, SumOfYearsDigits = 2, DoubleDeclining = 3 };

// The depreciation of one asset month after month: the yearly amounts of its
// life are worked out once, as far as the months asked for need them, instead
// of from its first year for every month (a year's table asks twelve).
class TSchedule {
public:
    explicit TSchedule(const RDepreciationInput &asset);
    // Calculate() of the asset for the target month.
    RDepreciationAmounts At(int year, int month);

private:
    // The amount and the accumulated depreciation of the years up to `year`.
    void reach(int year);
    RDepreciationAmounts sumOfYearsDigits(int n);
    RDepreciationAmounts doubleDeclining(int n);

    RDepreciationInput m_in;
    int m_startYear = 0, m_startMonth = 0;
    int m_year = 0;             // the last year worked out,
    Currency m_yearAmount = 0;  // its amount
    Currency m_accumulated = 0; // and the depreciation up to its end
    int m_overflowYear = 0;     // the first year whose amounts leave the range, 0 while none did
};

// Months from the start month to the target month; the start month counts 0.
int MonthsInUse(QDate accountDate, int year, int month);
// Both amounts for the target month, rounded to cents. Throws EConvertError
// when an amount leaves the range of a currency value.
RDepreciationAmounts Calculate(const RDepreciationInput &asset, int year, int month);
// The end of the depreciation life: the start date plus 12 x years months.
QDateTime EndDate(const QDateTime &accountDate, int useYears);
} // namespace Depreciation
