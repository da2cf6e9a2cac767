#pragma once
#include "ledger/DepreciationCalc.h"
#include "ledger/Periods.h"
#include <QHash>
#include <optional>
#include <utility>
#include <vector>

class TDatabase;

// What moves an asset's depreciation off its schedule besides the posted months:
// the impairments recorded on it (减值准备) and the opening balances of an asset
// taken over part depreciated (期初累计折旧, 已提月份, 期初减值准备).
struct RBookAdjustment {
    bool HasOpening = false;
    TMoney OpenAccumulated, OpenImpairment;
    int OpenMonths = 0;
    std::optional<RPeriod> FirstPosted;                // the first month posted for it (assets with an opening only)
    std::vector<std::pair<QDate, TMoney>> Impairments; // in date order

    // The impairment standing at the end of `day` (the opening one included).
    TMoney ImpairmentOn(QDate day) const;
    TMoney ImpairmentAt(RPeriod month) const { return ImpairmentOn(month.Last()); }
    // The months with an impairment, in order, each once.
    std::vector<RPeriod> ImpairmentMonths() const;
};

// Every asset's adjustment of the ledger, read at once (impairments and opening
// balances are few beside the assets).
class TBookAdjustments {
public:
    // With `read` false, none (the tax book, which knows no impairment).
    explicit TBookAdjustments(TDatabase &db, bool read = true);
    const RBookAdjustment *Of(int assetId) const;

private:
    QHash<int, RBookAdjustment> m_byAsset;
};

namespace DepreciationAdjust {
// The book's continuation (DepreciationBook.cpp): from `anchor`, whose
// accumulated depreciation is `accumulated` and whose impairment standing is
// `reserve`, what is left of the carrying amount above the residual value,
// 原值 − 累计折旧 − 减值准备 − 残值, is spread over the rest of the life in the
// shape of the method. The same continuation serves a change of 原值, 残值,
// life or method after a close, an impairment and an opening balance.
RDepreciationAmounts Continued(const RDepreciationInput &asset, RPeriod anchor, TMoney accumulated, TMoney reserve, RPeriod month);

// The month at whose end an opening balance stands: the month before the
// ledger's first open month for the asset, and never before the month it was
// put into use (an asset taken over later is first depreciated the month after).
// The first open month is the month after the last closed one when the asset
// was taken over; once it is posted, its first posted month. On a ledger never
// closed every month is the month a first close would post, so the opening
// stands at the end of the month before the month asked.
RPeriod OpeningAnchor(QDate accountDate, std::optional<RPeriod> firstPosted, const RClosedMonths &closed, RPeriod month);
// The start the schedule is computed from for an opening balance: `usedMonths`
// months before the anchor, so that the months-in-use rule counts 已提月份 at
// the anchor and the rest of the life after it.
QDate OpeningStart(RPeriod anchor, int usedMonths);
} // namespace DepreciationAdjust
