#pragma once
#include "ledger/DepreciationCalc.h"
#include "ledger/Periods.h"
#include "ledger/UnitsOfProduction.h"
#include <QHash>
#include <memory>
#include <optional>
#include <vector>

class TDatabase;
class TBookAdjustments;
struct RBookAdjustment;

// Depreciation as the books hold it. For a closed month it is what was posted;
// after the last closed month it continues from the posted accumulated
// depreciation, so a change of 原值, 残值, life or method made after a close
// is prospective: the posted months stay as they were and the months after
// them spread what is left (原值 − 累计折旧 − 残值) over the rest of the life,
// in the shape of the method (DepreciationBook.cpp, continued()). The months
// before the start period end at the balance its first posting took over, so
// such a change does not move the opening balances either (beforeStart()).
class TDepreciationBook {
public:
    // The columns of the posted rows a book reads: the accounting book's, or
    // the tax book's (TaxAmount, TaxAccumulated; a row posted before the tax
    // book was kept has none, and its month is computed by the formula).
    enum class TColumns { Accounting, Tax };
    explicit TDepreciationBook(TDatabase &db, TColumns columns = TColumns::Accounting);
    ~TDepreciationBook();
    const RClosedMonths &Closed() const { return m_closed; }
    // Reads the posted rows of the closed months among [from, to] (and of the
    // last closed month, which open months continue from, and of the start
    // period, which earlier months end at), and the workload of 工作量法. Call it before At().
    void Load(RPeriod from, RPeriod to);
    // The asset's depreciation of the month and its accumulated depreciation at
    // the month's end. An asset without a posted row in a closed month (taken
    // over later as an opening balance) is computed by the formula.
    RDepreciationAmounts At(int assetId, const RDepreciationInput &asset, RPeriod month);

    // The impairment (减值准备) standing at the end of `day`: the opening
    // impairment of an asset taken over and the impairments dated on or before it.
    TMoney ImpairmentOn(int assetId, QDate day);
    // 原值 − 累计折旧 − 减值准备 at the end of the month.
    TMoney CarryingAmount(int assetId, const RDepreciationInput &asset, RPeriod month);

private:
    // Impairments and opening balances (DepreciationAdjust.cpp), read with the book.
    const TBookAdjustments &adjustments() const;
    std::optional<RDepreciationAmounts> adjusted(int assetId, const RDepreciationInput &asset, const RBookAdjustment &adjustment,
                                                 RPeriod month);
    std::unique_ptr<TBookAdjustments> m_adjustments;

    struct RPosted {
        int AssetId;
        qint64 Amount, Accumulated; // money units
    };
    const std::vector<RPosted> *postedOf(RPeriod month) const;
    std::optional<RPosted> posted(int assetId, RPeriod month);
    static const RPosted *find(const std::vector<RPosted> &rows, int assetId);
    // 工作量法: the asset's workload; every such asset's is read at the first one asked for.
    const RWorkHistory *workOf(int assetId);

    TDatabase &m_db;
    QString m_amount, m_accumulated; // the column names
    RClosedMonths m_closed;
    std::vector<std::pair<int, std::vector<RPosted>>> m_months; // period key, rows by asset id
    std::optional<QHash<int, RWorkHistory>> m_work;
};
