#pragma once
#include "data/Money.h"
#include "ledger/Periods.h"
#include "ledger/UnitsOfProduction.h"
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

class TDatabase;

// One 工作量法 asset as the month's workload entry shows it.
struct RWorkloadLine {
    int AssetId = 0;
    QString Code, Name, Unit;
    TMoney Total;                 // 总工作量
    TMoney DoneBefore;            // entered for the months before this one
    std::optional<TMoney> Amount; // this month's; none while not entered
};

// A workload to store: the asset by its code, and where it came from for the
// messages ("第3行"; empty: the code alone names it).
struct RWorkloadEntry {
    QString Code;
    std::optional<TMoney> Amount; // none: the month's entry is removed
    QString Where;
};

// The workload of the 工作量法 assets month by month (table workload).
namespace Workload {
// Why an asset of the method cannot carry this total workload, empty when it
// can: a negative total, or none (or zero) on 工作量法.
QString TotalRefusal(int methodId, TMoney total);
// Raises EZoError with TotalRefusal().
void RequireTotal(int methodId, TMoney total);
// Adds the method row of 工作量法 to a ledger made before it existed.
void EnsureMethod(TDatabase &db);
// The workload of every asset with a total or an entry, by asset id.
QHash<int, RWorkHistory> Histories(TDatabase &db);
// The 工作量法 assets depreciated in `month` (put into use before it, not
// disposed of before it), in the order of their codes.
std::vector<RWorkloadLine> Lines(TDatabase &db, RPeriod month);
// Those of Lines() without an entry for the month: they depreciate 0.
std::vector<RWorkloadLine> Missing(TDatabase &db, RPeriod month);
// "以下N项工作量法资产没有录入2026年3月的工作量, 本月折旧为0:" and a line per asset.
QString MissingText(const std::vector<RWorkloadLine> &missing, RPeriod month);
// Stores the month's entries in one transaction and returns the number of workloads stored.
// Refuses them all, writing nothing, with one EZoError that names every
// faulty entry: a closed month, a code not in the ledger or twice among the
// entries, an asset not on 工作量法 or not depreciated in the month, a
// negative workload, or a cumulative workload beyond the asset's total.
int Store(TDatabase &db, RPeriod month, const std::vector<RWorkloadEntry> &entries);
} // namespace Workload
