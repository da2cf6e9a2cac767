#include "maintenance/LedgerCatchUp.h"
#include "extras/LinkColumns.h"
#include "ledger/AssetHistory.h"
#include "maintenance/AssetCodesCatchUp.h"

namespace LedgerCatchUp {

void AfterConnect(TDatabase &db)
{
    AssetHistory::EnsureTable(db);
    LinkColumns::Widen(db);
    AssetCodesCatchUp::Run(db);
}

} // namespace LedgerCatchUp
