#pragma once
#include "data/Money.h"
#include "ledger/Periods.h"
#include <QDate>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

class TDatabase;
class TRowSink;
struct RAssetWhere;

// The register as it stood at the end of a day, rebuilt from today's rows and
// the confirmed changes dated after that day, walked back from the newest.
//
// - Held on day D: 启用日期 on or before D and not disposed of on or before D.
// - 原值: today's 原值 less the difference (变更后原值 − 变更前原值) of every
//   confirmed change dated after D. A correction made on the card, which has
//   no date, holds for every day.
// - 使用部门, 使用情况, 存放地点, 保管人, 数量: the "before" value of the earliest
//   confirmed change after D that changed it. A change names its departments
//   by name; a name that no department carries any more leaves the department
//   as it was (the change cannot say where the asset was).
// - 资产类别: a change does not move an asset between classes, so today's.
// - 累计折旧 at the end of day D: what the books hold (TDepreciationBook) for
//   the last month that ended on or before D; a month's depreciation is booked
//   at its end.

// What a confirmed change moved, in the order of their dates.
struct RRegisterChange {
    QDate Date;
    TMoney ValueDelta;   // 变更后原值 − 变更前原值
    int DeptBefore = -1; // -1: the department did not change (or cannot be told)
    std::optional<QString> UseStateBefore, LayPlaceBefore, DepositaryBefore;
    std::optional<int> QtyBefore;
};

// The values of an asset that change with the date.
struct RRegisterState {
    TMoney OriginValue;
    int UseDeptId = 0;
    QString UseState, LayPlace, Depositary;
    std::optional<int> Qty;
};

// The confirmed changes of the ledger dated after a day, by asset.
class TRegisterChanges {
public:
    // Reads the confirmed changes dated after `after` (every change when invalid).
    void Load(TDatabase &db, QDate after = QDate());
    // The asset's changes read, oldest first; null when it has none.
    const std::vector<RRegisterChange> *Of(int assetId) const;
    // `now` (today's row) walked back over the asset's changes dated after `day`.
    RRegisterState StateOn(int assetId, RRegisterState now, QDate day) const;
    // The department of a name (the first by code when several carry it); -1 for none.
    int DepartmentOf(const QString &name) const;
    qsizetype Count() const { return m_count; }

private:
    QHash<int, std::vector<RRegisterChange>> m_byAsset;
    QHash<QString, int> m_departments;
    qsizetype m_count = 0;
};

namespace RegisterAsOf {
// The report group of the roll-forward table (固定资产增减变动表) read from it.
constexpr int RollForwardReportGroup = 17;
// Held at the end of `day`; invalid dates are "never" for a disposal and "always" for 启用日期.
inline bool Held(QDate accountDate, QDate reduceDate, QDate day)
{
    return (!accountDate.isValid() || accountDate <= day) && (!reduceDate.isValid() || reduceDate > day);
}
// The month whose accumulated depreciation stands at the end of `day`.
inline RPeriod BookedMonth(QDate day) { return RPeriod::Of(day.addDays(1)).Previous(); }

// One asset held on the day, with its values of that day.
struct RHeldAsset {
    int AssetId = 0;
    int CataId = 0;
    RRegisterState State;
    TMoney Accumulated; // 累计折旧
};
// Every asset of the application's ledger held at the end of `day`, in Id order.
std::vector<RHeldAsset> Read(QDate day);

// The asset list of `where` as it stood at the end of `day`, one row per
// asset held then, to `sink` in the columns of TAssetsSet::SearchInto: the
// values above as of the day, the disposal columns empty. A department in
// `where` selects by the department of that day.
void SearchInto(QDate day, const RAssetWhere &where, TRowSink &sink);
} // namespace RegisterAsOf
