#pragma once
#include "data/Money.h"
#include "ledger/Periods.h"
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

class TDatabase;

// An impairment loss (减值准备) recorded on an asset: 借 资产减值损失, 贷 固定资产减值准备.
// It is never reversed (企业会计准则第8号——资产减值 第十七条), so every amount is
// positive and an entry is never changed, nor removed once its month is closed
// (before that, an entry made in error may be deleted). From the month
// after its date the asset's depreciation spreads the carrying amount after it
// (原值 − 累计折旧 − 减值准备) less the residual value over the rest of the life
// (TDepreciationBook).
struct RImpairment {
    int Id = 0;
    int AssetId = 0;
    QDate Date;
    TMoney Amount;
    QString Reason, Operator;
    QDateTime Time;
};

// The carrying amount (账面价值) of the asset at the end of the month, as the books hold it.
struct RCarryingAmount {
    TMoney Origin, Accumulated, Reserve, Carrying; // 原值 − 累计折旧 − 减值准备 = 账面价值
};

namespace Impairment {
// The carrying amount at the end of the month; raises EZoError for an asset that does not exist.
RCarryingAmount CarryingAt(int assetId, RPeriod month);
// Records the impairment in one transaction with its history entry and returns
// its Id. Raises EZoError, writing nothing, for an amount of zero or below (a
// reversal), an amount above the carrying amount at the end of the date's month,
// a date in a closed month or before the start period, before the asset was put
// into use, a disposed asset, or no reason given.
int Record(int assetId, QDate date, TMoney amount, const QString &reason);
// Removes the asset's latest impairment, entered in error, while its month is
// still open, in one transaction with its history entry; returns what was
// removed. Once its month is closed the loss is booked and is never reversed:
// raises EZoError, writing nothing, as it does for an asset without one.
RImpairment DeleteLatest(int assetId);
// Raises EZoError when the asset as stored now leaves one of its impairments
// uncovered: dated before 启用日期, or more than the carrying amount at the end
// of its month. Called inside the transaction that changed the asset, after
// the change, so that a refused edit writes nothing.
void RequireCovered(int assetId);
// The asset's latest impairment (the one DeleteLatest removes); raises
// EZoError for an asset without one.
RImpairment Latest(int assetId);
// The asset's impairments in date order.
std::vector<RImpairment> Of(TDatabase &db, int assetId);
// "原值 12,000.00 − 累计折旧 1,100.00 − 减值准备 0.00 = 账面价值 10,900.00" at the end of
// the month of `date` (the month whose depreciation an impairment dated in it still follows).
QString CarryingText(int assetId, QDate date);
} // namespace Impairment
