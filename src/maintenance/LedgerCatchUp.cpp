#include "maintenance/LedgerCatchUp.h"
#include "extras/LinkColumns.h"
#include "ledger/AssetHistory.h"
#include "maintenance/IdCounter.h"
#include "maintenance/AssetCodesCatchUp.h"

namespace LedgerCatchUp {

void AfterConnect(TDatabase &db)
{
    AssetHistory::EnsureTable(db);
    IdCounter::EnsureTable(db); // after the history, whose asset keys it counts
    LinkColumns::Widen(db);
    AssetCodesCatchUp::Run(db);
}

} // namespace LedgerCatchUp
