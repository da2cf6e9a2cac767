#include "maintenance/LedgerCatchUp.h"
#include "data/Schema.h"
#include "extras/LinkColumns.h"
#include "ledger/AccountMap.h"
#include "ledger/AssetHistory.h"
#include "ledger/RegisterAsOf.h"
#include "ledger/TaxBook.h"
#include "ledger/Voucher.h"
#include "ledger/Workload.h"
#include "maintenance/AssetCodesCatchUp.h"
#include "maintenance/IdCounter.h"

using namespace Qt::StringLiterals;

namespace LedgerCatchUp {

void AfterConnect(TDatabase &db)
{
    AssetHistory::EnsureTable(db);
    ZoSchema::EnsureTables(db, {u"monthclose"_s, u"depreposted"_s}); // the closed months and their posted depreciation
    ZoSchema::EnsureColumns(db, u"depreposted"_s);                   // impairment and the tax book, posted since
    ZoSchema::EnsureTables(db, {u"assetbook"_s, u"workload"_s, u"impairment"_s});
    Workload::EnsureMethod(db); // 工作量法
    IdCounter::EnsureTable(db); // after the history, whose asset keys it counts
    LinkColumns::Widen(db);
    AssetCodesCatchUp::Run(db);
    AccountMap::EnsureTables(db);
    for (int group : {Voucher::ReportGroup, RegisterAsOf::RollForwardReportGroup, TaxBook::DifferenceReportGroup})
        ZoSchema::EnsureGroupReports(db, group);
    ZoSchema::RenewShippedReports(db);
}

} // namespace LedgerCatchUp
