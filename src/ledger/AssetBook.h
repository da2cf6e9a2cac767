#pragma once
#include "data/Money.h"
#include <QHash>
#include <QString>

class TDatabase;

// An asset's data for the books beside the register (table assetbook): the
// total workload of 工作量法, the opening balances of an asset taken over part
// depreciated, and the tax book's choices. An asset without a row has the
// defaults below.
struct RAssetBook {
    int AssetId = 0;
    TMoney WorkTotal;        // total workload over the life (a quantity, four decimals, not money)
    QString WorkUnit;        // 公里, 台时, ...
    TMoney OpenAccumulated;  // 期初累计折旧 at the start of the ledger's first open month
    int OpenMonths = 0;      // 已提月份: months already depreciated before it
    TMoney OpenImpairment;   // 期初减值准备
    int TaxMethodId = 0;     // 0: straight line, the tax rule's default
    int TaxUseYears = 0;     // 0: the minimum life of the class's tax category
    bool TaxOneTime = false; // deducted in full in the month after it is put into use

    bool IsDefault() const;
    bool operator==(const RAssetBook &) const = default;
};

namespace AssetBook {
// The asset's row, or the defaults (with AssetId set) when it has none.
RAssetBook Read(TDatabase &db, int assetId);
// Every row of the ledger by asset id (assets without a row are absent).
QHash<int, RAssetBook> ReadAll(TDatabase &db);
// Stores the row (none when every value is the default). Runs inside the
// caller's transaction when there is one.
void Write(TDatabase &db, const RAssetBook &book);
} // namespace AssetBook
