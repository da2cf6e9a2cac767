#include "maintenance/LedgerCatchUp.h"
#include "extras/LinkColumns.h"
#include "ledger/AssetHistory.h"

namespace LedgerCatchUp {

void AfterConnect(TDatabase &db)
{
    AssetHistory::EnsureTable(db);
    LinkColumns::Widen(db);
}

} // namespace LedgerCatchUp
