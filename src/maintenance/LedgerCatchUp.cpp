#include "maintenance/LedgerCatchUp.h"
#include "extras/LinkColumns.h"
#include "ledger/AssetHistory.h"
#include "maintenance/IdCounter.h"
#include "maintenance/AssetCodesCatchUp.h"
#include "data/Schema.h"

using namespace Qt::StringLiterals;

namespace LedgerCatchUp {

void AfterConnect(TDatabase &db)
{
    AssetHistory::EnsureTable(db);
    ZoSchema::EnsureTables(db, {u"monthclose"_s, u"depreposted"_s}); // the closed months and their posted depreciation
    IdCounter::EnsureTable(db); // after the history, whose asset keys it counts
    LinkColumns::Widen(db);
    AssetCodesCatchUp::Run(db);
}

} // namespace LedgerCatchUp
