#include "ledger/LedgerInUse.h"
#include "data/RecordSet.h"

namespace LedgerInUse {

bool HoldsNoAssets()
{
    // Stops at the first row: as quick on a million assets as on none.
    return !QueryValue(QStringLiteral("select exists(select 1 from assets)")).toBool();
}

} // namespace LedgerInUse
