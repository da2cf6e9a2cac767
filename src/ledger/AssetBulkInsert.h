#pragma once
#include "ledger/Asset.h"
#include <QList>
#include <functional>

// Inserts many new assets at once: one prepared statement, consecutive keys
// above the largest stored one, one transaction (the caller's, when one is
// open). Reduce columns are written too, so a disposed asset needs no second
// statement. Each asset gets its "added" history entry, as a single save
// gives it. Raises EDatabaseError with nothing written when a row fails.
namespace AssetBulkInsert {
// Sets the Id of every asset to its new key. `progress` gets the rows written so far.
// An asset dated in a closed month is refused unless `takenOver` says it is
// taken over with opening balances (an old asset entered at go-live).
void Insert(QList<RAsset> &assets, const std::function<void(int done)> &progress = {},
            const std::function<bool(qsizetype index)> &takenOver = {});
} // namespace AssetBulkInsert
