#include "maintenance/LedgerCatchUp.h"
#include "data/Schema.h"
#include "extras/LinkColumns.h"
#include "ledger/AccountMap.h"
#include "ledger/AssetHistory.h"
#include "maintenance/IdCounter.h"
#include "ledger/Voucher.h"
#include "maintenance/AssetCodesCatchUp.h"

namespace LedgerCatchUp {

void AfterConnect(TDatabase &db)
{
    AssetHistory::EnsureTable(db);
    IdCounter::EnsureTable(db); // after the history, whose asset keys it counts
    LinkColumns::Widen(db);
    AssetCodesCatchUp::Run(db);
    AccountMap::EnsureTables(db);
    ZoSchema::EnsureGroupReports(db, Voucher::ReportGroup);
}

} // namespace LedgerCatchUp
